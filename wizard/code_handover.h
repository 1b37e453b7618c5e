// Handing the generated code over to the host IDE: it goes on the clipboard,
// then is pasted into the active code window, or over the code it was read
// from when the wizard edits a message box. Whatever cannot be pasted waits
// on the clipboard, and a notice says why.
#pragma once

#include "code_edit.h"
#include "vbide.h"

#include <QString>

#include <optional>

namespace code_handover {

// Takes Finish's code in place of the clipboard and the host's code window:
// a program that hands the code on itself (writing the edited text out, say)
// gives the wizard one.
class CodeTaker {
public:
    virtual ~CodeTaker() = default;
    // The code of a Finish: for the range of `edit` where there is one (see
    // WhyNotReplaced before putting it there), else new code.
    virtual void Take(const std::optional<code_edit::CodeEdit>& edit, const QString& code) = 0;
    // The edited code could not be rewritten: `why`, a sentence ready to be
    // shown. The code stays as it is.
    virtual void LeftAsIs(const QString& why) = 0;
};

// Puts `code` on the clipboard in place of whatever it held.
void PutOnClipboard(const QString& code);

// Pastes the clipboard into the active code window of `host` (none: no
// window), which is activated by its handle where it has one, else by its
// caption. Without a window, or when it cannot be reached, the notice that
// the code is on the clipboard only.
void PasteIntoActiveCodeWindow(vbide::Application* host);

// Pastes the clipboard, which holds `code`, over the range that `edit` was
// read from. The range is left as it is, with a notice saying why, when the
// edited code must not be replaced, when it has changed since it was read
// (the wizard is not modal), or when `code` names a variable that the rest
// of the module uses.
void ReplaceEditedRange(const code_edit::CodeEdit& edit, const QString& code);

// Why `code` must not go over the range that `edit` was read from (as
// ReplaceEditedRange tells it, without what becomes of the code): the
// edited code must not be replaced, it has changed since it was read, or
// `code` names a variable that the rest of the module uses. Empty where it
// may.
QString WhyNotReplaced(const code_edit::CodeEdit& edit, const QString& code);

// The notice that the code is on the clipboard only; `reason`, when there is
// one (another program's window), on a line of its own below, then how to
// paste by hand.
void ShowClipboardOnlyNotice(const QString& reason = QString());

} // namespace code_handover
