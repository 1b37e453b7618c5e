#include "msgbox_model.h"
#include "text_rules.h"

#include "msgbox_decision.h"

#include <array>
#include <cstddef>

namespace msgbox {

namespace {

using namespace std::string_view_literals;

constexpr std::array<StyleConstant, 15> kStyleConstants = {{
    {"vbCritical"sv, StylePart::Icon, kIconCritical},
    {"vbQuestion"sv, StylePart::Icon, kIconQuestion},
    {"vbExclamation"sv, StylePart::Icon, kIconExclamation},
    {"vbInformation"sv, StylePart::Icon, kIconInformation},
    {"vbOKOnly"sv, StylePart::ButtonGroup, kOKOnly},
    {"vbOKCancel"sv, StylePart::ButtonGroup, kOKCancel},
    {"vbAbortRetryIgnore"sv, StylePart::ButtonGroup, kAbortRetryIgnore},
    {"vbYesNoCancel"sv, StylePart::ButtonGroup, kYesNoCancel},
    {"vbYesNo"sv, StylePart::ButtonGroup, kYesNo},
    {"vbRetryCancel"sv, StylePart::ButtonGroup, kRetryCancel},
    {"vbDefaultButton1"sv, StylePart::DefaultButton, kDefaultButton1},
    {"vbDefaultButton2"sv, StylePart::DefaultButton, kDefaultButton2},
    {"vbDefaultButton3"sv, StylePart::DefaultButton, kDefaultButton3},
    {"vbApplicationModal"sv, StylePart::Modality, kApplicationModal},
    {"vbSystemModal"sv, StylePart::Modality, kSystemModal},
}};

struct TextConstant {
    std::string_view name;
    std::string_view value;
};

constexpr std::array<TextConstant, 6> kTextConstants = {{
    {kCrLfConstant, "\r\n"sv},
    {kCrConstant, "\r"sv},
    {kLfConstant, "\n"sv},
    {"vbNewLine"sv, "\r\n"sv},
    {"vbTab"sv, "\t"sv},
    {"vbNullString"sv, ""sv},
}};

std::string_view NameOf(StylePart part, Int16 value)
{
    for (const StyleConstant& c : kStyleConstants) {
        if (c.part == part && c.value == value)
            return c.name;
    }
    return {};
}

constexpr std::array<std::string_view, 2> kRepliesOKCancel = {
    "Case vbOK:"sv, "Case vbCancel:"sv};
constexpr std::array<std::string_view, 3> kRepliesAbortRetryIgnore = {
    "Case vbAbort:"sv, "Case vbRetry:"sv, "Case vbIgnore:"sv};
constexpr std::array<std::string_view, 3> kRepliesYesNoCancel = {
    "Case vbYes:"sv, "Case vbNo:"sv, "Case vbCancel:"sv};
constexpr std::array<std::string_view, 2> kRepliesYesNo = {
    "Case vbYes:"sv, "Case vbNo:"sv};
constexpr std::array<std::string_view, 2> kRepliesRetryCancel = {
    "Case vbRetry:"sv, "Case vbCancel:"sv};

constexpr std::array<NamedValue, 5> kIconNames = {{
    {"none"sv, kIconNone},
    {"critical"sv, kIconCritical},
    {"question"sv, kIconQuestion},
    {"exclamation"sv, kIconExclamation},
    {"information"sv, kIconInformation},
}};

constexpr std::array<NamedValue, 6> kButtonGroupNamesForInput = {{
    {"ok"sv, kOKOnly},
    {"ok-cancel"sv, kOKCancel},
    {"abort-retry-ignore"sv, kAbortRetryIgnore},
    {"yes-no-cancel"sv, kYesNoCancel},
    {"yes-no"sv, kYesNo},
    {"retry-cancel"sv, kRetryCancel},
}};

constexpr std::array<Int16, 3> kDefaultButtons = {kDefaultButton1, kDefaultButton2, kDefaultButton3};

} // namespace

bool IsIcon(Int16 value)
{
    return IsTableValue(StylePart::Icon, value);
}

bool IsButtonGroup(Int16 value)
{
    return IsTableValue(StylePart::ButtonGroup, value);
}

bool IsDefaultButton(Int16 value)
{
    return IsTableValue(StylePart::DefaultButton, value);
}

std::optional<Int16> DefaultButtonOfPlace(int place)
{
    if (place < 1 || place > static_cast<int>(kDefaultButtons.size()))
        return std::nullopt;
    return kDefaultButtons[static_cast<std::size_t>(place - 1)];
}

int DefaultButtonPlace(Int16 value)
{
    for (std::size_t i = 0; i < kDefaultButtons.size(); ++i) {
        if (kDefaultButtons[i] == value)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::span<const NamedValue> IconNames()
{
    return kIconNames;
}

std::span<const NamedValue> ButtonGroupNames()
{
    return kButtonGroupNamesForInput;
}

std::optional<Int16> ValueOfName(std::span<const NamedValue> names, std::string_view name)
{
    for (const NamedValue& entry : names) {
        if (EqualNoCase(entry.name, name))
            return entry.value;
    }
    return std::nullopt;
}

std::string_view IconConstantName(Int16 value)
{
    return NameOf(StylePart::Icon, value);
}

std::string_view ButtonGroupConstantName(Int16 value)
{
    return NameOf(StylePart::ButtonGroup, value);
}

std::string_view DefaultButtonConstantName(Int16 value)
{
    return NameOf(StylePart::DefaultButton, value);
}

std::string_view ModalityConstantName(Int16 value)
{
    // Application modality is the default and goes without a name in code.
    return value == kApplicationModal ? std::string_view{} : NameOf(StylePart::Modality, value);
}

std::span<const std::string_view> ReplyCases(Int16 buttonGroup)
{
    switch (buttonGroup) {
    case kOKCancel: return kRepliesOKCancel;
    case kAbortRetryIgnore: return kRepliesAbortRetryIgnore;
    case kYesNoCancel: return kRepliesYesNoCancel;
    case kYesNo: return kRepliesYesNo;
    case kRetryCancel: return kRepliesRetryCancel;
    default: return {};
    }
}

int ButtonCount(Int16 buttonGroup)
{
    return static_cast<int>(GroupButtons(buttonGroup).size());
}

Int16 StyleNumber(Int16 icon, Int16 buttonGroup, Int16 defaultButton, Int16 modality)
{
    // Values read back from a damaged settings store may lie outside the
    // tables; their sum wraps around like the 16-bit integer it is, instead
    // of overflowing.
    const int sum = int{icon} + int{buttonGroup} + int{defaultButton} + int{modality};
    return static_cast<Int16>(static_cast<std::uint16_t>(sum & 0xFFFF));
}

std::span<const StyleConstant> StyleConstants()
{
    return kStyleConstants;
}

const StyleConstant* FindStyleConstant(std::string_view name)
{
    for (const StyleConstant& c : kStyleConstants) {
        if (EqualNoCase(c.name, name))
            return &c;
    }
    return nullptr;
}

bool IsTableValue(StylePart part, Int16 value)
{
    return (part == StylePart::Icon && value == kIconNone) || !NameOf(part, value).empty();
}

StyleSplit SplitStyle(long long style)
{
    // The bits of each part as the message box reads them: the button group
    // in the lowest four, then the icon, the default button and the modality.
    StyleSplit split;
    split.buttonGroup = static_cast<int>(style & 0xF);
    split.icon = static_cast<int>(style & 0xF0);
    split.defaultButton = static_cast<int>(style & 0xF00);
    split.modality = static_cast<int>(style & 0x3000);
    split.rest = style & ~0x3FFFLL;
    return split;
}

const std::string_view* FindTextConstant(std::string_view name)
{
    for (const TextConstant& c : kTextConstants) {
        if (EqualNoCase(c.name, name))
            return &c.value;
    }
    return nullptr;
}

} // namespace msgbox
