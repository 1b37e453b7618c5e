// Reading the code text of a message box back into the generator's inputs:
// what this project's generator writes and what people write by hand. Plain
// C++, no toolkit; texts are UTF-8.
#pragma once

#include "codegen.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace codegen {

// A place in a piece of code: lines and columns count from 1; a column counts
// characters (Unicode code points), not bytes.
struct CodePosition {
    int line = 1;
    int column = 1;
    bool operator==(const CodePosition&) const = default;
};

// Why a piece could not be read, and where.
struct DecodeError {
    CodePosition where;
    std::string message; // one line, e.g. "the prompt is a function call"
    // The code holds no MsgBox call at all (or none at the cursor): a
    // comment, a text or a member of that name are no call.
    bool noMsgBox = false;
    bool operator==(const DecodeError&) const = default;
};

// How the code acts on the reply: not at all, a Select Case over it (after
// r = MsgBox(...) or Select Case MsgBox(...)), If / ElseIf tests of the
// variable that holds it, or the call inside the condition of an If.
enum class ReplyForm : std::uint8_t { None, SelectCase, IfChain, InCondition };

// The reply values (vbOK 1 to vbNo 7) and their constant names, in Visual
// Basic's or LibreOffice's form (IDOK to IDNO); an empty name for any other
// value.
std::string_view ReplyConstantName(Int16 reply, Dialect dialect = Dialect::VisualBasic);
// The replies that a button group's buttons return, in button order.
std::vector<Int16> RepliesOf(Int16 buttonGroup);

// A message box read from code. `inputs` holds what the code carries; the
// step and the options are chosen so that BuildCodeText(inputs) writes the
// same message box again (fields the code does not carry keep their
// defaults and are marked absent below).
struct DecodedMessageBox {
    GenerationInputs inputs;
    bool usesVariables = false;     // the texts were assigned to variables first
    bool declaresVariables = false; // the variables were declared in the piece
    bool hasReply = false;          // nReply = MsgBox (...) with a reply block
    bool hasButtons = false;        // the style names a button group
    bool hasLastStep = false;       // modality, title, help file or context ID
    bool callInExpression = false;  // the MsgBox call stands inside a larger expression or an If
    bool replyBlockHasCode = false; // the reply block holds statements besides its Case lines
    ReplyForm replyForm = ReplyForm::None;
    // The replies that the code compares the reply with (Case vbYes,
    // If r = vbNo, If vbCancel = MsgBox(...)), ascending, each once.
    std::vector<Int16> testedReplies;
    bool operator==(const DecodedMessageBox&) const = default;
};

using DecodeResult = std::variant<DecodedMessageBox, DecodeError>;

// Reads the one message box of `code`: its declarations, assignments, the
// MsgBox statement or call and the reply block after it. Texts come back as
// the generator writes them: prompt lines, title and help file without the
// spaces at their ends, and a lone CR or LF in the prompt as CR LF. The step
// is 3 when the code carries a title, help file or system modality, 2 when
// it names a button group or default button, else 1; useSettings is 0.
// The dialect is LibreOffice where the code names one of LibreOffice Basic's
// MB_... or ID... constants (in the style, a Case line or an If comparison),
// whatever vb... constants stand beside it: such code runs in LibreOffice
// alone, and LibreOffice's form runs there with VBA support as well as
// without. An MB_ name that the code declares itself is its own constant and
// does not count. Code that names no constant at all is LibreOffice's where
// it writes a line break as Chr(13) or Chr(10); anything else is Visual
// Basic's.
DecodeResult DecodeCodeText(std::string_view code);

// The extent of a piece of code, `end` just past its last character.
struct CodeRange {
    CodePosition start;
    CodePosition end;
    bool operator==(const CodeRange&) const = default;
};

// The piece of `module` (a whole module's text, any line ends) that belongs
// to the message box whose MsgBox line holds `cursor`: the statement with its
// reply block and the assignments and declarations above it that belong to
// it. Whole lines: `start` is column 1 of the first, `end` the start of the
// line after the last (its line break included), or the end of the module.
// A DecodeError (at the cursor) when no MsgBox stands there, when two do, or
// when another statement follows it on its line.
std::variant<CodeRange, DecodeError> FindMessageBoxAt(std::string_view module, CodePosition cursor);

// Every message box of a module, with the places of its parts: byte offsets
// into the module, each `end` just past the last byte.
struct ModuleMessageBox {
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool operator==(const Span&) const = default;
    };
    Span piece;     // whole lines, as FindMessageBoxAt gives them
    Span call;      // the name MsgBox
    Span callLine;  // the logical line of the call, without its line break
    DecodeResult box; // as DecodeCodeText(module, piece) reads it, an error at its place in the module
    // Where the box could not be read: the offending term or token. A style
    // that names a part twice or a default button past the last button is
    // `styleFault`; the other reasons are no fault of the code.
    Span error;
    bool styleFault = false;
    // Each reply value the code compares the reply with or cases on.
    struct ReplyTest {
        Span span;
        Int16 reply = 0;
        bool operator==(const ReplyTest&) const = default;
    };
    std::vector<ReplyTest> replyTests;
    // The style's terms written in the piece: a constant, or a number
    // (`constant` empty) with its value.
    struct StyleTerm {
        Span span;
        long long value = 0;
        std::string_view constant;
        bool operator==(const StyleTerm&) const = default;
    };
    std::vector<StyleTerm> styleTerms;
};

// Reads the module once and every message box in it, in the order of the
// code; a MsgBox line that FindMessageBoxAt refuses gives no box.
std::vector<ModuleMessageBox> FindMessageBoxes(std::string_view module);

// The message box of `piece` of `module` (a range as FindMessageBoxAt gives
// it), read as DecodeCodeText reads the piece's text, positions counted from
// the piece's start, but a name that the piece does not assign is read
// through a Const of the module: one outside the procedures or in the
// piece's procedure, whose value becomes the text. Another module's constant
// stays a kept expression.
DecodeResult DecodeCodeText(std::string_view module, CodeRange piece);

// A variable that a piece of a module shares with the rest of the module.
struct SharedName {
    std::string name;
    CodePosition where; // its first use outside the piece
    // With Option Explicit, no place of the module declares it: it is
    // another module's (or the code does not compile); `where` is the
    // piece's start.
    bool elsewhere = false;
    bool operator==(const SharedName&) const = default;
};

// Whether replacing `piece` of `module` with `replacement` could change code
// outside the piece: a variable that the piece or the replacement declares
// or assigns and that is used outside the piece, within the variable's
// reach. A variable declared in the piece's procedure (or by the piece or
// the replacement), or one that without Option Explicit the module does not
// declare, reaches to the procedure's ends, header included; any other
// reaches over the whole module, and with Option Explicit and no
// declaration in the module, beyond it. Members (obj.name) and named
// arguments do not count as uses.
std::optional<SharedName> FindSharedName(std::string_view module, CodeRange piece, std::string_view replacement);

} // namespace codegen
