// Handing the generated code over to the host IDE: it goes on the clipboard,
// then is pasted into the active code window, or over the code it was read
// from when the wizard edits a message box. Whatever cannot be pasted waits
// on the clipboard, and a notice says why.
#pragma once

#include "code_edit.h"
#include "vbide.h"

#include <QString>

namespace code_handover {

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

// The notice that the code is on the clipboard only; `reason`, when there is
// one (another program's window), on a line of its own below, then how to
// paste by hand.
void ShowClipboardOnlyNotice(const QString& reason = QString());

} // namespace code_handover
