// Style constants of Visual Basic beyond the wizard's choices, which code
// may hold and which are kept as written (vbMsgBoxSetForeground), and the
// names of Visual Basic's other constants. Plain C++, no toolkit.
#pragma once

#include "msgbox_model.h"

#include <span>
#include <string>
#include <string_view>

namespace msgbox {

// A style constant that the wizard offers no choice for.
struct ExtraStyleConstant {
    std::string_view name; // Visual Basic's
    long value;
    std::string_view libreOfficeName = {}; // LibreOffice Basic's, where it has one
};

inline constexpr long kDefaultButton4 = 768;
inline constexpr long kMsgBoxHelpButton = 16384;

// vbApplicationModal 0, vbDefaultButton4 768, vbMsgBoxHelpButton 16384,
// vbMsgBoxSetForeground 65536, vbMsgBoxRight 524288, vbMsgBoxRtlReading
// 1048576.
std::span<const ExtraStyleConstant> ExtraStyleConstants();
// The constant of that name, letter case ignored; nullptr for none.
const ExtraStyleConstant* FindExtraStyleConstant(std::string_view name);

// The constant of that name in LibreOffice Basic (MB_APPLMODAL), letter case
// ignored; nullptr for none.
const ExtraStyleConstant* FindLibreOfficeExtraStyleConstant(std::string_view name);

// Why extra style terms, joined by "+" or "Or" (as GenerationInputs'
// extraStyle holds them), do not go with the wizard's choices; empty where
// they do. Each term must be one of ExtraStyleConstants, by either of its
// names, named once.
// vbDefaultButton4 needs four buttons (a group of three with
// vbMsgBoxHelpButton) and the first default button among the choices;
// vbApplicationModal contradicts system modality.
std::string ExtraStyleConflict(std::string_view extraStyle, Int16 buttonGroup, Int16 defaultButton,
                               bool systemModal);

// The first extra style term that LibreOffice Basic without VBA support
// leaves Empty, so that it adds nothing to the style there (vbMsgBoxRight);
// empty where there is none.
std::string_view TermUndefinedInLibreOffice(std::string_view extraStyle);

// Whether `name` (letter case ignored) is one of Visual Basic's own
// constants that no style or text of the wizard holds (vbAbort, vbYes,
// vbNullChar, vbBlack...).
bool IsOtherVisualBasicConstant(std::string_view name);

} // namespace msgbox
