// The message box model: the style values of icons, button groups, default
// buttons and modality, their constant names in the two forms of Basic and the
// reply cases of each button group. Plain C++, no toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace msgbox {

using Int16 = std::int16_t;

// The form of Basic that code is written for: Visual Basic (4 to 6, VBA,
// VBScript, LibreOffice Basic with VBA support) with its vb... constants, or
// LibreOffice Basic without VBA support, where those are Empty and the MB_...
// and ID... constants stand for the same numbers.
enum class Dialect : std::uint8_t { VisualBasic, LibreOffice };

// The names of the forms for text input such as command lines: "vb" and
// "libreoffice".
std::string_view DialectName(Dialect dialect);
// The form of such a name, its ASCII letters in any case; nothing for any
// other text.
std::optional<Dialect> DialectOfName(std::string_view name);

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
std::string_view IconConstantName(Int16 value, Dialect dialect = Dialect::VisualBasic);
std::string_view ButtonGroupConstantName(Int16 value, Dialect dialect = Dialect::VisualBasic);
std::string_view DefaultButtonConstantName(Int16 value, Dialect dialect = Dialect::VisualBasic);
std::string_view ModalityConstantName(Int16 value, Dialect dialect = Dialect::VisualBasic);

// Whether a value is one of its table's: the five icons, the six button
// groups, the three default buttons.
bool IsIcon(Int16 value);
bool IsButtonGroup(Int16 value);
bool IsDefaultButton(Int16 value);

// The default button value of a button's place in its group (1 to 3), and
// the place of a default button value; nothing, or 0, outside the table.
std::optional<Int16> DefaultButtonOfPlace(int place);
int DefaultButtonPlace(Int16 value);

// Plain names of the icons and button groups for text input such as command
// lines ("question", "yes-no-cancel"), one for each value of the table, in
// the table's order.
struct NamedValue {
    std::string_view name;
    Int16 value;
};
std::span<const NamedValue> IconNames();
std::span<const NamedValue> ButtonGroupNames();

// The value of a name of `names`, its ASCII letters in any case; nothing for
// any other text.
std::optional<Int16> ValueOfName(std::span<const NamedValue> names, std::string_view name);

// The "Case ...:" lines of a button group, in button order; empty for group 0
// and for any value outside 0 to 5.
std::span<const std::string_view> ReplyCases(Int16 buttonGroup, Dialect dialect = Dialect::VisualBasic);

// The constant of a reply value (1 to 7): vbOK ... vbNo, or IDOK ... IDNO;
// empty for any other value.
std::string_view ReplyConstantName(int reply, Dialect dialect = Dialect::VisualBasic);
// The reply value of a reply constant of `dialect`, letter case ignored; 0
// for any other name.
int ReplyOfConstant(std::string_view name, Dialect dialect);

// Number of buttons of a group (1 to 3), 0 for a value outside the table.
int ButtonCount(Int16 buttonGroup);

// Sum of the four parts in 16-bit signed arithmetic.
Int16 StyleNumber(Int16 icon, Int16 buttonGroup, Int16 defaultButton, Int16 modality);

// The four parts of a style, and the constants that name their values.
enum class StylePart { Icon, ButtonGroup, DefaultButton, Modality };

struct StyleConstant {
    std::string_view name; // Visual Basic's
    StylePart part;
    Int16 value;
    std::string_view libreOfficeName = {}; // LibreOffice Basic's, where it has one

    std::string_view NameIn(Dialect dialect) const
    {
        return dialect == Dialect::LibreOffice ? libreOfficeName : name;
    }
};

// Every named value of the tables, vbApplicationModal (0) included, which the
// name functions above leave out.
std::span<const StyleConstant> StyleConstants();
// The style constant of that name in `dialect`, letter case ignored; nullptr
// for none.
const StyleConstant* FindStyleConstant(std::string_view name, Dialect dialect = Dialect::VisualBasic);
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

// The terms that write the line-break characters in an expression: Visual
// Basic's constants, or LibreOffice Basic's Chr terms (it has no such
// constants without VBA support; its message box shows CR LF, CR and LF each
// as one line break).
struct LineBreakTerms {
    std::string_view crLf;
    std::string_view cr;
    std::string_view lf;
};
const LineBreakTerms& LineBreakTermsOf(Dialect dialect);

// The value of a text constant (vbCrLf, vbCr, vbLf, vbNewLine, vbTab,
// vbNullString), letter case ignored; nullptr for any other name.
const std::string_view* FindTextConstant(std::string_view name);

} // namespace msgbox
