// A recording desktop for tests: every message box, clipboard write, keystroke,
// activation and program start is kept in order for the test to read back.
// Settings live in memory; profile files are real files (the classic module),
// with bare names resolved in `profileFolder`.
#pragma once

#include "desktop.h"

#include <QDebug>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace platform {

class FakeDesktop : public IDesktop {
public:
    struct MsgBoxCall {
        QString prompt;
        int style = 0;
        std::optional<QString> title;
        QString helpFile;
        qint32 context = 0;
    };
    struct SendKeysCall {
        QString keys;
        bool wait = false;
        friend bool operator==(const SendKeysCall&, const SendKeysCall&) = default;
    };
    using SendKeysCalls = QVector<SendKeysCall>;

    // --- what the test reads back
    QVector<MsgBoxCall> msgBoxes;
    QString clipboard;
    int clipboardClears = 0;
    QStringList clipboardWrites;   // every text set, in order
    QStringList activated;         // captions passed to AppActivate that succeeded
    QList<WindowHandle> activatedHandles;   // handles passed to AppActivateWindow that succeeded
    SendKeysCalls sentKeys;        // every SendKeys call, in order (also those that threw)
    QStringList started;           // programs passed to Shell that succeeded
    int doEventsCalls = 0;
    // section -> key -> value, per application; keys kept as given
    QMap<QString, QMap<QString, QMap<QString, QString>>> settings;
    // Every settings write ("section/key=value") and section deletion
    // ("-section"), in order, also those that failed.
    QStringList settingsLog;
    int storeWrites = 0;           // how often the store was written: once per save of several changes

    // --- what the test arranges
    QVector<int> replies;          // answers to the next message boxes (front first); default vbOK
    // Called inside MsgBox after the call is recorded, before it returns (e.g. to inspect state).
    std::function<void(const MsgBoxCall&)> onMsgBox;
    QStringList windows;           // captions that AppActivate finds
    QList<WindowHandle> windowHandles;   // other programs' windows that AppActivateWindow finds
    QMap<WindowHandle, QString> foreignTitles;   // other programs' windows by title (ForeignWindowsTitled)
    // What ActiveWindowHandle gives; with `unreachable` set it throws
    // TargetWindowError with that text instead.
    WindowHandle activeWindow = 0;
    QString unreachable;
    bool failSendKeys = false;
    bool failShell = false;
    bool failSettingsWrites = false;
    QString profileFolder;         // where bare profile file names live
    QSize screenTwips{1024 * 15, 768 * 15};
    AppInfo info;
    quint64 physicalMemory = 16ull * 1024 * 1024;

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
    void Shell(const QString& program, int windowStyle = vbNormalFocus) override;
    void DoEvents() override;
    QSize ScreenSizeTwips() override;
    AppInfo Application() override;
    quint64 TotalPhysicalMemory() override;

private:
    bool Write(const QString& app, const QString& section, const QString& key, const QString& value);
    bool Delete(const QString& app, const QString& section);
};

// For test failure messages: {"+{INSERT}", wait}.
QDebug operator<<(QDebug debug, const FakeDesktop::SendKeysCall& call);

} // namespace platform
