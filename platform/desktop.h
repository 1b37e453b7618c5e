// The desktop facilities that both programs use, behind one small interface.
// Windows call these, never the toolkit's global facilities directly, so that a
// test can see every message box, clipboard write and keystroke.
#pragma once

#include "msgbox_decision.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

namespace platform {

// Visual Basic's reply numbers, by their names in the language.
enum VbReply : int {
    vbOK = msgbox::kReplyOK,
    vbCancel = msgbox::kReplyCancel,
    vbAbort = msgbox::kReplyAbort,
    vbRetry = msgbox::kReplyRetry,
    vbIgnore = msgbox::kReplyIgnore,
    vbYes = msgbox::kReplyYes,
    vbNo = msgbox::kReplyNo,
};

// A failure that a caller can trap; carries a readable description.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description)
        : std::runtime_error(description.toStdString()), mDescription(description) {}
    const QString& Description() const noexcept { return mDescription; }
private:
    QString mDescription;
};

// A window to activate or to send keys to could not be reached (gone, not
// unique, not focused, or out of this window system's reach). The description
// says why, in words for the user.
class TargetWindowError : public Error {
public:
    using Error::Error;
};

// A top-level window of any program by its window system handle (the X11
// window id); 0 is none.
using WindowHandle = quint64;

// Compiled-in information about the running program.
struct AppInfo {
    QString productName;   // e.g. "Tolva Message Box Wizard"
    QString title;         // application title, the default message box title
    QString description;   // file description
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// One change of a settings save: a value written, or a whole section deleted.
struct SettingChange {
    QString section;
    QString key;
    QString value;
    bool deleteSection = false;
};

// Window style of Shell: 1 = normal window with the focus.
inline constexpr int vbNormalFocus = 1;

class IDesktop {
public:
    virtual ~IDesktop() = default;

    // Modal message box. `style` is the sum of the style parts. No title (nullopt)
    // means the application's title. A help file with a context number lets F1
    // (and a Help button) open the help. Returns a VbReply.
    virtual int MsgBox(const QString& prompt, int style = 0,
                       const std::optional<QString>& title = std::nullopt,
                       const QString& helpFile = QString(), qint32 context = 0) = 0;

    // Clipboard, text only.
    virtual void ClipboardClear() = 0;
    virtual void ClipboardSetText(const QString& text) = 0;
    virtual QString ClipboardText() = 0;

    // Per-user settings store: application, section, key -> text.
    // Writes and deletes return false when the store could not be written.
    virtual QString GetSetting(const QString& app, const QString& section, const QString& key,
                               const QString& defaultValue = QString()) = 0;
    virtual bool SaveSetting(const QString& app, const QString& section, const QString& key,
                             const QString& value) = 0;
    virtual bool DeleteSetting(const QString& app, const QString& section) = 0;
    // Applies `changes` in their order with one write of the store: values
    // written, sections deleted (deleting a section that is not there is no
    // failure). False when the store could not be written. The default applies
    // them one at a time.
    virtual bool SaveSettings(const QString& app, const QList<SettingChange>& changes);

    // Private profile files with the classic semantics. A bare file name means the
    // file in the host IDE's folder. The read copies at most size - 1 characters
    // into `buffer` and returns how many it copied. The write returns false when
    // the file could not be written.
    virtual int GetPrivateProfileString(const QString& section, const QString& key,
                                        const QString& defaultValue, QString& buffer, int size,
                                        const QString& fileName) = 0;
    virtual bool WritePrivateProfileString(const QString& section, const QString& key,
                                           const QString& value, const QString& fileName) = 0;

    // Raises, activates and focuses the top-level window of this process whose
    // title equals `caption`. Windows of other programs never count, whatever
    // their title. Throws Error when there is none.
    virtual void AppActivate(const QString& caption) = 0;

    // Keystrokes in the classic notation ("+{INSERT}", "^c", "%f", "{ENTER}", ...)
    // delivered to the focused widget of the active window; with `wait`, returns
    // once they are processed. After another program's window was activated,
    // the keys go to it through the window system, each only while the focus is
    // still in that window (else TargetWindowError, and nothing more is sent).
    // Throws Error on unknown notation or no target.
    virtual void SendKeys(const QString& keys, bool wait) = 0;

    // The top-level window the user is working in, of whatever program: on X11
    // the window manager's active window, or the top level of the input focus
    // when no window manager runs. 0 when no window has the focus. Throws
    // TargetWindowError when the window system does not tell (Wayland,
    // offscreen); the default does so.
    virtual WindowHandle ActiveWindowHandle();

    // The top-level windows of other programs whose title is exactly `title`
    // (case-sensitive; hidden windows left out). Throws TargetWindowError when
    // the window system does not tell; the default does so.
    virtual QList<WindowHandle> ForeignWindowsTitled(const QString& title);

    // Activates another program's `window`, a handle that ActiveWindowHandle
    // or ForeignWindowsTitled gave, waiting until it has the focus; the keys of
    // SendKeys then go to it. Only a program that means to reach other
    // programs' windows calls this. Throws TargetWindowError when that window
    // has closed since its handle was given (even when the window system has
    // given its number to a new window), does not take the focus, or the
    // window system does not allow it; the default does so.
    virtual void AppActivateWindow(WindowHandle window);

    // After keys were sent to another program's window: serves the clipboard
    // (runs the event loop) until that program has fetched the clipboard's text
    // or `timeoutMs` have passed. True when nothing is pending any more. The
    // default has nothing to wait for.
    virtual bool WaitForClipboardFetch(int timeoutMs);

    // Starts a program detached. "Clipbrd.exe" stands for the project's own
    // clipboard viewer, taken only from the program's own folders; other names
    // are looked up on PATH. Throws Error on failure.
    virtual void Shell(const QString& program, int windowStyle = vbNormalFocus) = 0;

    virtual void DoEvents() = 0;

    // Primary screen size in twips.
    virtual QSize ScreenSizeTwips() = 0;

    virtual AppInfo Application() = 0;

    // Total physical memory in bytes.
    virtual quint64 TotalPhysicalMemory() = 0;
};

// The desktop that the program's windows use: one per process, held by this
// shared library. Until SetDesktop is called this is the default desktop (the
// Qt implementation, with the application information given to InitDesktop).
// Throws Error when there is none (a program of Qt Core alone that has set
// no desktop).
IDesktop& Desktop();
// Replaces the current desktop (not owned); returns the previous one. Passing
// nullptr restores the default desktop.
IDesktop* SetDesktop(IDesktop* desktop);

// The default desktop: the Qt implementation (libtolva-platform) installs
// itself here when it is loaded.
using DefaultDesktopSource = IDesktop& (*)();
void SetDefaultDesktop(DefaultDesktopSource source);

// Makes the Qt implementation describe this program (qt_desktop.cpp).
void InitDesktop(const AppInfo& info);

// Switches the desktop for the lifetime of a scope (tests).
class DesktopScope {
public:
    explicit DesktopScope(IDesktop& desktop) : mPrevious(SetDesktop(&desktop)) {}
    ~DesktopScope() { SetDesktop(mPrevious); }
    DesktopScope(const DesktopScope&) = delete;
    DesktopScope& operator=(const DesktopScope&) = delete;
private:
    IDesktop* mPrevious;
};

} // namespace platform
