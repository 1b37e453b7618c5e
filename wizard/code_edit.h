// Editing a message box that is already in a module: reading it from the
// active code pane of the host IDE (the selection, or the message box whose
// MsgBox line holds the cursor) and fitting the new code into its place.
#pragma once

#include "decoder.h"
#include "vbide.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace code_edit {

// The code that the wizard edits: where it stands and what it was when read.
struct CodeEdit {
    vbide::CodePane* pane = nullptr;
    vbide::CodeSelection range;
    QString original;   // the range's text as read, CR LF line breaks
    QString moduleName; // "Module1" of "Module1 (Code)"
    // False for code that new code must not replace (see Found::leftAsIs):
    // Finish then puts the new code on the clipboard only.
    bool replace = true;
    // A box found at the cursor whose code holds more than the generator
    // writes (a reply handled by an If, statements in its branches,
    // comments): Finish rewrites only what the box owns, on the MsgBox's
    // line `cursorLine`, and keeps the rest of the range as it is.
    bool inPlace = false;
    int cursorLine = 0;
};

// The range's new text where the box is rewritten in place with `inputs`, and
// the replies its code tests that the new buttons cannot return.
struct InPlaceCode {
    QString code;
    QStringList unreachableReplies;
};

// Reads the module again and rewrites the box; the reason, ready to be
// shown, where it cannot. Throws vbide::Error when the module can no longer
// be read.
std::variant<InPlaceCode, QString> RewriteInPlace(const CodeEdit& edit, const codegen::GenerationInputs& inputs);

struct Found {
    CodeEdit edit;
    codegen::DecodedMessageBox box;
    // Why new code would change more than the message box, so that the
    // code is left as it is (empty where it may be replaced): its call
    // stands inside a larger statement, it holds comments or statements of
    // its own, or a variable of it is used outside it. Values kept as
    // written (a prompt expression, extra style terms) are no reason: the
    // new code writes them back.
    QString leftAsIs;
};

// Why the code could not be read, ready to be shown.
struct Problem {
    QString message;
};

// Nothing to edit: no code window, an empty selection away from any MsgBox,
// or a selection of blanks.
struct Nothing {};

using ReadResult = std::variant<Nothing, Found, Problem>;

// Reads what the user points at in the active code pane of `app`.
ReadResult ReadActiveCode(vbide::Application* app);

// The module name of a code window's caption.
QString ModuleNameOfCaption(const QString& caption);

// "Module1, lines 3 to 12" (or "line 3").
QString PlaceText(const CodeEdit& edit);

// The generated code as it replaces `original`: without the blank lines that
// the generator writes at its start and end, and with the line breaks that
// the original began and ended with, so the module keeps its spacing; its
// first line is indented as the original's first line was.
QString FitReplacement(const QString& generated, const QString& original);

// The first step at which the generator writes every field of `in` that is
// filled in: 3 with a title, help file or system modality, 2 with a button
// group other than OK only, else 1.
msgbox::Int16 StepNeeded(const codegen::GenerationInputs& in);

// Whether the range still holds the original text. Throws vbide::Error when
// the pane or the range can no longer be read.
bool Unchanged(const CodeEdit& edit);

// Why putting `replacement` in the place of the edited code would change
// code outside it (a variable that either declares or assigns is used
// outside the range), or an empty text. Throws vbide::Error when the module
// can no longer be read.
QString SharedVariable(const CodeEdit& edit, const QString& replacement);

// The variable names of `from` (those the edited code used), given to `to`.
void KeepVariableNames(const codegen::GenerationInputs& from, codegen::GenerationInputs& to);
// The values that `from` keeps as written, put into `to` where the field
// they stand for is still empty: a prompt, title, help file or context ID
// left as the code had it is written back as its expression; a text typed in
// its place replaces it. Extra style terms go with them while they agree with
// the choices of `to` (the wizard asks before it lets them go).
void KeepExpressions(const codegen::GenerationInputs& from, codegen::GenerationInputs& to);

} // namespace code_edit
