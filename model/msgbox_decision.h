// What a message box of a given style shows and how it answers: its icon, its
// buttons left to right, the default button and the answer of Escape. Plain
// C++, no toolkit; the desktop layer builds its boxes from this.
#pragma once

#include "msgbox_model.h"

#include <span>
#include <vector>

namespace msgbox {

// The reply numbers of the buttons.
enum Reply : int {
    kReplyOK = 1,
    kReplyCancel = 2,
    kReplyAbort = 3,
    kReplyRetry = 4,
    kReplyIgnore = 5,
    kReplyYes = 6,
    kReplyNo = 7,
};

enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

// The buttons of a button group (0 to 5), left to right; empty for any other
// value.
std::span<const Reply> GroupButtons(int buttonGroup);

// What a style number asks for.
struct MsgBoxLayout {
    std::vector<int> buttons;         // Reply of each button, left to right
    int defaultIndex = 0;             // index into `buttons` of the default, focused button
    int escapeReply = 0;              // the answer of Escape; 0: Escape does nothing
    MsgBoxIcon icon = MsgBoxIcon::None;
    bool systemModal = false;         // 4096: application-modal and always on top
};

// Icon 16/32/48/64, button group 0..5, default button 0/256/512, modality 4096.
// Values outside these tables mean no icon, OK only, the first button.
// Escape answers Cancel where the group has one, OK for the OK-only box and
// nothing otherwise (the box then has to be answered with a button).
MsgBoxLayout DecideMsgBox(int style);

} // namespace msgbox
