// The message box model: the style values of icons, button groups, default
// buttons and modality, their Visual Basic constant names and the reply cases
// of each button group. Plain C++, no toolkit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace msgbox {

using Int16 = std::int16_t;

// Icon values.
inline constexpr Int16 kIconNone = 0;
inline constexpr Int16 kIconCritical = 16;
inline constexpr Int16 kIconQuestion = 32;
inline constexpr Int16 kIconExclamation = 48;
inline constexpr Int16 kIconInformation = 64;

// Button group values.
inline constexpr Int16 kOKOnly = 0;
inline constexpr Int16 kOKCancel = 1;
inline constexpr Int16 kAbortRetryIgnore = 2;
inline constexpr Int16 kYesNoCancel = 3;
inline constexpr Int16 kYesNo = 4;
inline constexpr Int16 kRetryCancel = 5;

// Default button values.
inline constexpr Int16 kDefaultButton1 = 0;
inline constexpr Int16 kDefaultButton2 = 256;
inline constexpr Int16 kDefaultButton3 = 512;

// Modality values.
inline constexpr Int16 kApplicationModal = 0;
inline constexpr Int16 kSystemModal = 4096;

// Constant names; empty for icon 0, application modality and any value that
// the table does not hold.
std::string_view IconConstantName(Int16 value);
std::string_view ButtonGroupConstantName(Int16 value);
std::string_view DefaultButtonConstantName(Int16 value);
std::string_view ModalityConstantName(Int16 value);

// The "Case ...:" lines of a button group, in button order; empty for group 0
// and for any value outside 0 to 5.
std::span<const std::string_view> ReplyCases(Int16 buttonGroup);

// Number of buttons of a group (1 to 3), 0 for a value outside the table.
int ButtonCount(Int16 buttonGroup);

// Sum of the four parts in 16-bit signed arithmetic.
Int16 StyleNumber(Int16 icon, Int16 buttonGroup, Int16 defaultButton, Int16 modality);

// The four parts of a style, and the constants that name their values.
enum class StylePart { Icon, ButtonGroup, DefaultButton, Modality };

struct StyleConstant {
    std::string_view name;
    StylePart part;
    Int16 value;
};

// Every named value of the tables, vbApplicationModal (0) included, which the
// name functions above leave out.
std::span<const StyleConstant> StyleConstants();
// The style constant of that name, letter case ignored; nullptr for none.
const StyleConstant* FindStyleConstant(std::string_view name);
// Whether the tables hold `value` for `part` (icon 0, no icon, included).
bool IsTableValue(StylePart part, Int16 value);

// A style number split along the bits of its parts; `rest` holds the bits
// that belong to none of them.
struct StyleSplit {
    int icon = 0;
    int buttonGroup = 0;
    int defaultButton = 0;
    int modality = 0;
    long long rest = 0;
};
StyleSplit SplitStyle(long long style);

// The constants that stand for line-break and other texts in an expression.
inline constexpr std::string_view kCrLfConstant = "vbCrLf";
inline constexpr std::string_view kCrConstant = "vbCr";
inline constexpr std::string_view kLfConstant = "vbLf";

// The value of a text constant (vbCrLf, vbCr, vbLf, vbNewLine, vbTab,
// vbNullString), letter case ignored; nullptr for any other name.
const std::string_view* FindTextConstant(std::string_view name);

} // namespace msgbox
