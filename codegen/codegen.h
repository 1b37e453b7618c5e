// Building the Visual Basic (or LibreOffice Basic) code text of a message box
// from the wizard's choices. Plain C++, no toolkit; texts are UTF-8 and line
// breaks are CR LF.
#pragma once

#include "msgbox_model.h"
#include "text_rules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codegen {

using msgbox::Int16;

// The form of Basic the code is written for: Visual Basic (4 to 6, VBA,
// VBScript) with its vb... constants, or LibreOffice Basic without VBA
// support, which has the MB_... and ID... constants instead.
using msgbox::Dialect;

// Everything the code text depends on; nothing else is read.
struct GenerationInputs {
    Int16 step = 3;               // current wizard step, 1 to 3
    Int16 useSettings = 0;        // 1: later steps' choices count at an earlier step
    Int16 useVariables = 1;       // 1: texts are first assigned to variables
    Int16 declareVariables = 1;   // 1: declaration lines are written
    Int16 icon = msgbox::kIconInformation;
    Int16 buttonGroup = msgbox::kOKOnly;
    Int16 defaultButton = msgbox::kDefaultButton1;
    std::string prompt;           // as typed, not trimmed; CR LF line breaks
    Int16 systemModal = 0;        // check-box value, 1 = checked
    std::string title;
    std::string helpFile;
    std::string contextId;        // digits as typed
    // The names of the variables that the code writes. A message box read
    // back from code keeps the names its code used.
    std::string promptVariable = "sPrompt";
    std::string titleVariable = "sTitle";
    std::string helpFileVariable = "sHelpFile";
    std::string contextVariable = "sContextID";
    std::string replyVariable = "nReply";
    // Values that no field holds as text (App.Title, a constant of another
    // module, "Delete " & sName & "?"), kept as the code wrote them: one
    // expression on one line (see ExpressionProblem). Empty for none; where
    // set, it stands in place of its text, in the variable's assignment when
    // variables are used, else in the call.
    std::string promptExpression = {};
    std::string titleExpression = {};
    std::string helpFileExpression = {};
    std::string contextExpression = {};
    // Style terms beyond the wizard's choices (vbMsgBoxSetForeground), as
    // written and joined by " + ", added after the wizard's terms.
    std::string extraStyle = {};
    // The constants and line-break terms the code is written with. With
    // LibreOffice, whose MsgBox ignores a help file and context number
    // without a word, those two are left out of the code.
    Dialect dialect = Dialect::VisualBasic;

    bool operator==(const GenerationInputs&) const = default;
};

// The complete code text; AppendCodeText appends it to `out`, reserving room
// first, so that a reused buffer needs no allocation. An empty prompt is
// written as the empty literal "", never as a missing argument.
std::string BuildCodeText(const GenerationInputs& in);
void AppendCodeText(const GenerationInputs& in, std::string& out);

// The expression builders, which AppendCodeText uses to write the call line.
// Adds ", " and the argument to an argument list, the argument's trailing
// spaces left out; an argument with nothing left adds a bare ",".
void AppendArgument(std::string& list, std::string_view argument);
// Adds a constant name to a style expression, " + " between names; an empty
// name adds nothing. With `styleStart` the expression is the end of `buffer`
// from that position on, and what comes before it does not count.
void AddStyleTerm(std::string& style, std::string_view term);
void AddStyleTerm(std::string& buffer, std::size_t styleStart, std::string_view term);
// Removes the commas at the end of an argument list, those of its empty last
// arguments. With `listStart` the list is the end of `buffer` from that
// position on, and nothing before it is removed.
void TrimTrailingCommas(std::string& text);
void TrimTrailingCommas(std::string& buffer, std::size_t listStart);
// The trimmed text as a string literal, double quotes doubled; a CR LF, lone
// CR or lone LF in it becomes the term vbCrLf, vbCr or vbLf joined by " & "
// (in LibreOffice's form Chr(13) & Chr(10), Chr(13) or Chr(10)), so that the
// expression's value is the trimmed text. Empty for empty text, "" for
// spaces alone.
std::string QuoteText(std::string_view text, Dialect dialect = Dialect::VisualBasic);
// Each CR LF line trimmed and quoted, the breaks written as vbCrLf (or
// Chr(13) & Chr(10)); an empty line gives its break alone (a leading one
// without a join before it).
std::string BuildPromptExpression(std::string_view prompt, Dialect dialect = Dialect::VisualBasic);

// Why `expression` cannot be written into code as one argument, or empty when
// it can: it must be a single expression on one line, never a statement (no
// line break, no ':' outside a text but in ':=', no ' comment, its quotes and
// parentheses balanced, nothing but spaces around it).
std::string_view ExpressionProblem(std::string_view expression);

// Removes leading and trailing space characters (code 32) only.
using msgbox::TrimSpaces;

} // namespace codegen
