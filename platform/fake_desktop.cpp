/*
 * Stands in for the desktop in tests: each call is recorded in a public field the test reads back,
 * and the answer comes from fields the test set beforehand. Settings sit in a nested in-memory map
 * per application; every public save adds one to storeWrites, and all changes go through Write and
 * Delete, which log first and then honour failSettingsWrites. Profile calls reach real files, with
 * bare names resolved against profileFolder. Window calls throw TargetWindowError as long as
 * unreachable is non-empty.
 */
#include "fake_desktop.h"

#include "profile_file.h"
#include "send_keys.h"

#include <QDir>

namespace platform {

int FakeDesktop::MsgBox(const QString& prompt, int style, const std::optional<QString>& title,
                        const QString& helpFile, qint32 context)
{
    // Recorded before onMsgBox runs, so the callback finds this call as msgBoxes.back().
    msgBoxes.append(MsgBoxCall{prompt, style, title, helpFile, context});
    if (onMsgBox)
        onMsgBox(msgBoxes.back());
    // Replies are used front first and then run out: with replies {vbYes}, the first box answers
    // vbYes and every later one answers vbOK.
    if (replies.isEmpty())
        return vbOK;
    return replies.takeFirst();
}

void FakeDesktop::ClipboardClear()
{
    clipboard.clear();
    ++clipboardClears;
}

void FakeDesktop::ClipboardSetText(const QString& text)
{
    clipboard = text;
    clipboardWrites.append(text);
}

QString FakeDesktop::ClipboardText()
{
    return clipboard;
}

QString FakeDesktop::GetSetting(const QString& app, const QString& section, const QString& key,
                                const QString& defaultValue)
{
    // A missing application, section or key (the last through value()) all give defaultValue.
    const auto appIt = settings.constFind(app);
    if (appIt == settings.constEnd())
        return defaultValue;
    const auto sectionIt = appIt->constFind(section);
    if (sectionIt == appIt->constEnd())
        return defaultValue;
    return sectionIt->value(key, defaultValue);
}

bool FakeDesktop::SaveSetting(const QString& app, const QString& section, const QString& key,
                              const QString& value)
{
    // Counted before the write, so refused writes count too.
    ++storeWrites;
    return Write(app, section, key, value);
}

bool FakeDesktop::DeleteSetting(const QString& app, const QString& section)
{
    ++storeWrites;
    return Delete(app, section);
}

bool FakeDesktop::SaveSettings(const QString& app, const QList<SettingChange>& changes)
{
    // One store write for the whole batch: three changes here add 1, while three SaveSetting calls
    // add 3.
    ++storeWrites;
    for (const SettingChange& change : changes) {
        if (change.deleteSection)
            Delete(app, change.section);   // a missing section is no failure
        else
            Write(app, change.section, change.key, change.value);
    }
    // The results of single changes are not kept; only failSettingsWrites decides the batch's
    // result.
    return !failSettingsWrites;
}

bool FakeDesktop::Write(const QString& app, const QString& section, const QString& key, const QString& value)
{
    // Logged before the failure check, so settingsLog also holds writes that were refused.
    settingsLog << section + u'/' + key + u'=' + value;
    if (failSettingsWrites)
        return false;
    settings[app][section][key] = value;
    return true;
}

bool FakeDesktop::Delete(const QString& app, const QString& section)
{
    settingsLog << u'-' + section;
    if (failSettingsWrites)
        return false;
    const auto appIt = settings.find(app);
    // remove() gives the number of sections removed, so 0 means the section was not there.
    if (appIt == settings.end() || appIt->remove(section) == 0)
        return false;
    return true;
}

int FakeDesktop::GetPrivateProfileString(const QString& section, const QString& key,
                                         const QString& defaultValue, QString& buffer, int size,
                                         const QString& fileName)
{
    return profile::GetPrivateProfileString(section, key, defaultValue, buffer, size,
                                            profile::ResolvePath(fileName, profileFolder));
}

bool FakeDesktop::WritePrivateProfileString(const QString& section, const QString& key,
                                            const QString& value, const QString& fileName)
{
    const QString path = profile::ResolvePath(fileName, profileFolder);
    // ResolvePath returns the name unchanged when it is empty or contains a slash; any other
    // result is a bare name placed in a folder, which is created first. For example, "VB.INI" with
    // an empty profileFolder goes to the host IDE folder.
    if (path != fileName)
        QDir().mkpath(profileFolder.isEmpty() ? profile::HostIdeFolder() : profileFolder);
    return profile::WritePrivateProfileString(section, key, value, path);
}

void FakeDesktop::AppActivate(const QString& caption)
{
    if (!windows.contains(caption))
        throw Error(QStringLiteral("No window with the title \"%1\" is open.").arg(caption));
    activated.append(caption);
}

WindowHandle FakeDesktop::ActiveWindowHandle()
{
    // Checked first, so no window call succeeds while unreachable is set.
    if (!unreachable.isEmpty())
        throw TargetWindowError(unreachable);
    return activeWindow;
}

QList<WindowHandle> FakeDesktop::ForeignWindowsTitled(const QString& title)
{
    if (!unreachable.isEmpty())
        throw TargetWindowError(unreachable);
    QList<WindowHandle> found;
    // Compares titles exactly, including case. The handles come out in QMap key order.
    for (auto it = foreignTitles.cbegin(); it != foreignTitles.cend(); ++it) {
        if (it.value() == title)
            found.append(it.key());
    }
    return found;
}

void FakeDesktop::AppActivateWindow(WindowHandle window)
{
    // This check comes before the handle lookup, so unreachable's text wins over the "no longer
    // open" message.
    if (!unreachable.isEmpty())
        throw TargetWindowError(unreachable);
    if (!windowHandles.contains(window))
        throw TargetWindowError(QStringLiteral("The target window is no longer open."));
    activatedHandles.append(window);
}

void FakeDesktop::SendKeys(const QString& keys, bool wait)
{
    // Recorded before parsing, so calls that throw stay in sentKeys.
    sentKeys.append(SendKeysCall{keys, wait});
    (void)ParseSendKeys(keys);   // unknown notation fails here as it does on the desktop
    if (failSendKeys)
        throw Error(QStringLiteral("Cannot send keystrokes: no window of this program is active."));
}

void FakeDesktop::Shell(const QString& program, int windowStyle)
{
    Q_UNUSED(windowStyle);
    // A failed start is not added to started.
    if (failShell)
        throw Error(QStringLiteral("Cannot start \"%1\": the program was not found.").arg(program));
    started.append(program);
}

void FakeDesktop::DoEvents()
{
    ++doEventsCalls;
}

QSize FakeDesktop::ScreenSizeTwips()
{
    return screenTwips;
}

AppInfo FakeDesktop::Application()
{
    return info;
}

quint64 FakeDesktop::TotalPhysicalMemory()
{
    return physicalMemory;
}

QDebug operator<<(QDebug debug, const FakeDesktop::SendKeysCall& call)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << '{' << call.keys << ", " << (call.wait ? "wait" : "no wait") << '}';
    return debug;
}

} // namespace platform
