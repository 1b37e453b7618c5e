// Rewriting the message box of a module in place: only what the box owns
// (the MsgBox call's arguments and the assignments of the variables it reads)
// is replaced; every other byte of the module is kept. Plain C++, no toolkit.
#pragma once

#include "decoder.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace codegen {

// The message box whose MsgBox stands on line `line` of `module`, read from
// the piece that FindMessageBoxAt finds there; errors at their place in the
// module.
DecodeResult DecodeMessageBoxAt(std::string_view module, int line);

struct EditedModule {
    std::string module; // the whole module, the box rewritten
    // The replies that the code tests and the new buttons cannot return, as
    // constant names (vbCancel, or IDCANCEL in LibreOffice's form), ascending
    // by value.
    std::vector<std::string> unreachableReplies;
};

using EditResult = std::variant<EditedModule, DecodeError>;

// Rewrites the message box on line `line` of `module` so that it shows what
// `inputs` holds: a field that equals the box's own keeps its code as
// written; a changed one gets the generator's expression, in the assignment
// of the variable that the call reads for it where the call reads a
// variable alone, else in the argument. The names, the reply's handling (a
// Select Case or an If chain, every statement in its branches), comments,
// labels, indentation and line ends stay. A Select Case gains empty Case
// lines for the replies that a new button group adds. The step and the
// variable options of `inputs` do not count: the code keeps its form. What
// is written names the constants of the code's own form of Basic (MB_... for
// code that names them, see DecodedMessageBox); `inputs.dialect` counts only
// for code that names no constant and writes no line break.
// A DecodeError, nothing changed, where the box cannot be read or where a
// variable whose assignment would change is used outside the box.
EditResult EditMessageBox(std::string_view module, int line, const GenerationInputs& inputs);

} // namespace codegen
