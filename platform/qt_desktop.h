// The desktop facilities on Linux with Qt: real message boxes, the system
// clipboard, INI files for the settings, our own profile-file module, key events
// for SendKeys and detached processes for Shell.
#pragma once

#include "desktop.h"

#include <QStringList>

#include <optional>

namespace platform {

class QtDesktop : public IDesktop {
public:
    explicit QtDesktop(AppInfo info = AppInfo());

    void SetApplication(const AppInfo& info) { mInfo = info; }

    int MsgBox(const QString& prompt, int style = 0,
               const std::optional<QString>& title = std::nullopt,
               const QString& helpFile = QString(), qint32 context = 0) override;
    void ClipboardClear() override;
    void ClipboardSetText(const QString& text) override;
    QString ClipboardText() override;
    QString GetSetting(const QString& app, const QString& section, const QString& key,
                       const QString& defaultValue = QString()) override;
    bool SaveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override;
    bool DeleteSetting(const QString& app, const QString& section) override;
    bool SaveSettings(const QString& app, const QList<SettingChange>& changes) override;
    int GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, QString& buffer, int size,
                                const QString& fileName) override;
    bool WritePrivateProfileString(const QString& section, const QString& key,
                                   const QString& value, const QString& fileName) override;
    void AppActivate(const QString& caption) override;
    void SendKeys(const QString& keys, bool wait) override;
    WindowHandle ActiveWindowHandle() override;
    QList<WindowHandle> ForeignWindowsTitled(const QString& title) override;
    void AppActivateWindow(WindowHandle window) override;
    bool WaitForClipboardFetch(int timeoutMs) override;
    void Shell(const QString& program, int windowStyle = vbNormalFocus) override;
    void DoEvents() override;
    QSize ScreenSizeTwips() override;
    AppInfo Application() override;
    quint64 TotalPhysicalMemory() override;

private:
    AppInfo mInfo;
    // The other program's window that the last activation reached; 0 when it
    // was one of ours. Keys go to it through the window system.
    WindowHandle mForeignTarget = 0;
    // The clipboard fetches counted when keys last went to another program,
    // while that program has not fetched the clipboard since.
    std::optional<quint64> mFetchesAtForeignKeys;
};

// The program that Shell starts for `program`, for the running program.
// "Clipbrd.exe" (any case) is our clipboard viewer, looked for only in
// OwnProgramFolders(), never on PATH. Any other name is looked up on the
// absolute entries of PATH; relative ones (".", "bin") are skipped, since they
// depend on the current folder. Empty when there is none.
QString ResolveProgram(const QString& program);
// The same for a program running from `programDir`.
QString ResolveProgram(const QString& program, const QString& programDir);

// Where our own programs may stand, for a program running from `programDir`:
// that folder, and when it is the program or helper folder of an install (its
// CMake install folders), the install's program and helper folders. None when
// `programDir` is not an absolute path.
QStringList OwnProgramFolders(const QString& programDir);

} // namespace platform
