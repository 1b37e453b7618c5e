#include "msgbox_decision.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace msgbox {

namespace {

constexpr std::array<Reply, 1> kOKOnlyButtons = {kReplyOK};
constexpr std::array<Reply, 2> kOKCancelButtons = {kReplyOK, kReplyCancel};
constexpr std::array<Reply, 3> kAbortRetryIgnoreButtons = {kReplyAbort, kReplyRetry, kReplyIgnore};
constexpr std::array<Reply, 3> kYesNoCancelButtons = {kReplyYes, kReplyNo, kReplyCancel};
constexpr std::array<Reply, 2> kYesNoButtons = {kReplyYes, kReplyNo};
constexpr std::array<Reply, 2> kRetryCancelButtons = {kReplyRetry, kReplyCancel};

// By group value.
constexpr std::array<std::span<const Reply>, 6> kGroupButtons = {
    kOKOnlyButtons, kOKCancelButtons, kAbortRetryIgnoreButtons,
    kYesNoCancelButtons, kYesNoButtons, kRetryCancelButtons,
};

MsgBoxIcon IconOf(int style)
{
    switch (style & 0x70) {
    case kIconCritical: return MsgBoxIcon::Critical;
    case kIconQuestion: return MsgBoxIcon::Question;
    case kIconExclamation: return MsgBoxIcon::Exclamation;
    case kIconInformation: return MsgBoxIcon::Information;
    default: return MsgBoxIcon::None;
    }
}

} // namespace

std::span<const Reply> GroupButtons(int buttonGroup)
{
    if (buttonGroup < 0 || buttonGroup >= static_cast<int>(kGroupButtons.size()))
        return {};
    return kGroupButtons[static_cast<std::size_t>(buttonGroup)];
}

MsgBoxLayout DecideMsgBox(int style)
{
    MsgBoxLayout layout;
    layout.icon = IconOf(style);

    std::span<const Reply> buttons = GroupButtons(style & 0x0F);
    if (buttons.empty())
        buttons = GroupButtons(kOKOnly);
    layout.buttons.assign(buttons.begin(), buttons.end());

    if (std::find(buttons.begin(), buttons.end(), kReplyCancel) != buttons.end())
        layout.escapeReply = kReplyCancel;
    else if (buttons.size() == 1)
        layout.escapeReply = kReplyOK;

    // A default beyond the group's last button falls back to the first one.
    const int wanted = DefaultButtonPlace(static_cast<Int16>(style & 0xF00));
    const int index = wanted > 0 ? wanted - 1 : 0;
    layout.defaultIndex = index < static_cast<int>(layout.buttons.size()) ? index : 0;

    layout.systemModal = (style & kSystemModal) != 0;
    return layout;
}

} // namespace msgbox
