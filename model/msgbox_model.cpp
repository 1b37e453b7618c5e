#include "msgbox_model.h"

#include <array>
#include <cstddef>

namespace msgbox {

namespace {

using namespace std::string_view_literals;

constexpr std::array<std::string_view, 6> kButtonGroupNames = {
    "vbOKOnly"sv, "vbOKCancel"sv, "vbAbortRetryIgnore"sv,
    "vbYesNoCancel"sv, "vbYesNo"sv, "vbRetryCancel"sv,
};

constexpr std::array<int, 6> kButtonCounts = {1, 2, 3, 3, 2, 2};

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

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool IsIcon(Int16 value)
{
    for (const NamedValue& icon : kIconNames) {
        if (icon.value == value)
            return true;
    }
    return false;
}

bool IsButtonGroup(Int16 value)
{
    return value >= kOKOnly && value <= kRetryCancel;
}

bool IsDefaultButton(Int16 value)
{
    return DefaultButtonPlace(value) != 0;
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
        if (EqualIgnoringAsciiCase(entry.name, name))
            return entry.value;
    }
    return std::nullopt;
}

std::string_view IconConstantName(Int16 value)
{
    switch (value) {
    case kIconInformation: return "vbInformation";
    case kIconExclamation: return "vbExclamation";
    case kIconQuestion: return "vbQuestion";
    case kIconCritical: return "vbCritical";
    default: return {};
    }
}

std::string_view ButtonGroupConstantName(Int16 value)
{
    return IsButtonGroup(value) ? kButtonGroupNames[static_cast<std::size_t>(value)]
                                : std::string_view{};
}

std::string_view DefaultButtonConstantName(Int16 value)
{
    switch (value) {
    case kDefaultButton1: return "vbDefaultButton1";
    case kDefaultButton2: return "vbDefaultButton2";
    case kDefaultButton3: return "vbDefaultButton3";
    default: return {};
    }
}

std::string_view ModalityConstantName(Int16 value)
{
    return value == kSystemModal ? std::string_view{"vbSystemModal"} : std::string_view{};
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
    return IsButtonGroup(buttonGroup) ? kButtonCounts[static_cast<std::size_t>(buttonGroup)] : 0;
}

Int16 StyleNumber(Int16 icon, Int16 buttonGroup, Int16 defaultButton, Int16 modality)
{
    // Values read back from a damaged settings store may lie outside the
    // tables; their sum wraps around like the 16-bit integer it is, instead
    // of overflowing.
    const int sum = int{icon} + int{buttonGroup} + int{defaultButton} + int{modality};
    return static_cast<Int16>(static_cast<std::uint16_t>(sum & 0xFFFF));
}

} // namespace msgbox
