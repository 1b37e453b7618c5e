#include "code_handover.h"

#include "desktop.h"

#include <exception>

namespace code_handover {

namespace {

// The keys that paste in the host's code window.
const QString kPasteKeys = QStringLiteral("+{INSERT}");

// A notice that the code was not put in, with the exclamation icon.
void ShowLeftAsIs(const QString& text)
{
    platform::Desktop().MsgBox(text, 48);
}

} // namespace

void PutOnClipboard(const QString& code)
{
    platform::Desktop().ClipboardClear();
    platform::Desktop().ClipboardSetText(code);
}

void PasteIntoActiveCodeWindow(vbide::Application* host)
{
    try {
        vbide::CodeWindow* codeWindow = vbide::ActiveCodeWindow(host);
        // A window known by its handle is activated by it, so that no other
        // window of the same title can take the keys.
        const platform::WindowHandle handle = codeWindow ? codeWindow->HWnd() : 0;
        if (handle != 0) {
            platform::Desktop().AppActivateWindow(handle);
        } else {
            const QString caption = codeWindow ? codeWindow->Caption() : QString();
            if (caption.isEmpty()) {
                ShowClipboardOnlyNotice();
                return;
            }
            platform::Desktop().AppActivate(caption);
        }
        platform::Desktop().SendKeys(kPasteKeys, true);
    } catch (const platform::TargetWindowError& error) {
        // The desktop tells why the window could not be reached.
        ShowClipboardOnlyNotice(error.Description());
    } catch (const std::exception&) {
        // Every failure of the insertion (a host call, the activation or the
        // keystroke) ends in the one notice; the code is on the clipboard.
        ShowClipboardOnlyNotice();
    }
}

QString WhyNotReplaced(const code_edit::CodeEdit& edit, const QString& code)
{
    // Code that new code must not replace stays as it is.
    if (!edit.replace)
        return QStringLiteral("The message box in %1 is left as it is").arg(code_edit::PlaceText(edit));
    // The code may have been edited while the wizard was open: then nothing
    // is replaced.
    bool unchanged = false;
    try {
        unchanged = code_edit::Unchanged(edit);
    } catch (const std::exception&) {
        unchanged = false;
    }
    if (!unchanged) {
        return QStringLiteral("The code in %1 has changed since the wizard read it, so it was not replaced")
            .arg(code_edit::PlaceText(edit));
    }
    // New code may name a variable that the rest of the module uses (one
    // for a text that the old code did not have, say): then it is not put in.
    QString shared;
    try {
        // Code rewritten in place was checked for shared variables as it was
        // written.
        if (!edit.inPlace)
            shared = code_edit::SharedVariable(edit, code);
    } catch (const std::exception&) {
        shared = QStringLiteral("the module can no longer be read");
    }
    if (!shared.isEmpty())
        return QStringLiteral("The code in %1 was not replaced: %2").arg(code_edit::PlaceText(edit), shared);
    return QString();
}

void ReplaceEditedRange(const code_edit::CodeEdit& edit, const QString& code)
{
    if (const QString why = WhyNotReplaced(edit, code); !why.isEmpty()) {
        ShowLeftAsIs(why + QStringLiteral(" -- generated code copied to clipboard only."));
        return;
    }
    try {
        // Select the old code, then paste over it as any Finish pastes.
        edit.pane->SetSelection(edit.range.startLine, edit.range.startColumn, edit.range.endLine,
                                edit.range.endColumn);
        const QString caption = edit.pane->Window()->Caption();
        platform::Desktop().AppActivate(caption);
        platform::Desktop().SendKeys(kPasteKeys, true);
    } catch (const std::exception&) {
        ShowClipboardOnlyNotice();
    }
}

void ShowClipboardOnlyNotice(const QString& reason)
{
    QString notice = QStringLiteral("Unable to find active code window -- generated code copied to clipboard only.");
    // A reason comes with another program's window, which the user pastes
    // into by hand.
    if (!reason.isEmpty())
        notice += QStringLiteral("\n\n") + reason + QStringLiteral("\n\nPaste the code with Ctrl+V.");
    platform::Desktop().MsgBox(notice, 16);
}

} // namespace code_handover
