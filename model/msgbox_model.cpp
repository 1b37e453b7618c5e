#include "msgbox_model.h"

#include <array>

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

bool IsButtonGroup(Int16 value)
{
    return value >= kOKOnly && value <= kRetryCancel;
}

} // namespace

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
