// The desktop facilities on Linux with Qt: real message boxes, the system
// clipboard, INI files for the settings, our own profile-file module, key events
// for SendKeys and detached processes for Shell.
#pragma once

#include "desktop.h"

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
    int GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, QString& buffer, int size,
                                const QString& fileName) override;
    bool WritePrivateProfileString(const QString& section, const QString& key,
                                   const QString& value, const QString& fileName) override;
    void AppActivate(const QString& caption) override;
    void SendKeys(const QString& keys, bool wait) override;
    void Shell(const QString& program, int windowStyle = vbNormalFocus) override;
    void DoEvents() override;
    QSize ScreenSizeTwips() override;
    AppInfo Application() override;
    quint64 TotalPhysicalMemory() override;

private:
    AppInfo mInfo;
};

// The program that Shell starts for `program`: "Clipbrd.exe" (any case) is our
// clipboard viewer, found next to the running program or on PATH; any other
// name is looked up on PATH. Empty when there is none.
QString ResolveProgram(const QString& program);

} // namespace platform
