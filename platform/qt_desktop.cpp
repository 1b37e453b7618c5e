#include "qt_desktop.h"

#include "message_box.h"
#include "profile_file.h"
#include "send_keys.h"
#include "twips.h"
#include "user_settings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <sys/sysinfo.h>

namespace platform {

QtDesktop::QtDesktop(AppInfo info) : mInfo(std::move(info)) {}

int QtDesktop::MsgBox(const QString& prompt, int style, const std::optional<QString>& title,
                      const QString& helpFile, qint32 context)
{
    QString caption = title ? *title : mInfo.title;
    if (!title && caption.isEmpty())
        caption = QCoreApplication::applicationName();
    return ShowMessageBox(prompt, style, caption, helpFile, context);
}

void QtDesktop::ClipboardClear()
{
    QGuiApplication::clipboard()->clear();
}

void QtDesktop::ClipboardSetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtDesktop::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

QString QtDesktop::GetSetting(const QString& app, const QString& section, const QString& key,
                              const QString& defaultValue)
{
    return ReadUserSetting(app, section, key, defaultValue);
}

bool QtDesktop::SaveSetting(const QString& app, const QString& section, const QString& key,
                            const QString& value)
{
    return WriteUserSetting(app, section, key, value);
}

bool QtDesktop::DeleteSetting(const QString& app, const QString& section)
{
    return DeleteUserSection(app, section);
}

int QtDesktop::GetPrivateProfileString(const QString& section, const QString& key,
                                       const QString& defaultValue, QString& buffer, int size,
                                       const QString& fileName)
{
    return profile::GetPrivateProfileString(section, key, defaultValue, buffer, size,
                                            profile::ResolvePath(fileName));
}

bool QtDesktop::WritePrivateProfileString(const QString& section, const QString& key,
                                          const QString& value, const QString& fileName)
{
    const QString path = profile::ResolvePath(fileName);
    if (path != fileName)
        QDir().mkpath(profile::HostIdeFolder());
    return profile::WritePrivateProfileString(section, key, value, path);
}

void QtDesktop::AppActivate(const QString& caption)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isWindow() || !window->isVisible())
            continue;
        // The shown title, with any "[*]" placeholder resolved.
        const QString shown = window->windowHandle() ? window->windowHandle()->title()
                                                     : window->windowTitle();
        if (shown != caption)
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        // The window system may activate later; the program's own idea of the
        // active window must be right at once, for the keys that follow.
        if (QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
        if (QWidget* focus = window->focusWidget())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        else
            window->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    throw Error(QStringLiteral("No window with the title \"%1\" is open.").arg(caption));
}

void QtDesktop::SendKeys(const QString& keys, bool wait)
{
    DeliverKeys(ParseSendKeys(keys), wait);
}

QString ResolveProgram(const QString& program)
{
    if (program.compare(QStringLiteral("Clipbrd.exe"), Qt::CaseInsensitive) == 0) {
        const QString besideUs = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral("clipboard-viewer"));
        const QFileInfo info(besideUs);
        if (info.isFile() && info.isExecutable())
            return besideUs;
        return QStandardPaths::findExecutable(QStringLiteral("clipboard-viewer"));
    }
    if (program.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(program);
}

void QtDesktop::Shell(const QString& program, int windowStyle)
{
    Q_UNUSED(windowStyle);   // a started program shows its own window, normal and focused
    const QString path = ResolveProgram(program);
    if (path.isEmpty())
        throw Error(QStringLiteral("Cannot start \"%1\": the program was not found.").arg(program));
    // Started directly, never through a shell: the name is not a command line.
    if (!QProcess::startDetached(path, QStringList()))
        throw Error(QStringLiteral("Cannot start \"%1\": the program did not start.").arg(program));
}

void QtDesktop::DoEvents()
{
    QCoreApplication::processEvents();
}

QSize QtDesktop::ScreenSizeTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(0, 0);
    const QSize pixels = screen->geometry().size();
    return QSize(Twips(pixels.width()), Twips(pixels.height()));
}

AppInfo QtDesktop::Application()
{
    return mInfo;
}

quint64 QtDesktop::TotalPhysicalMemory()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    return quint64(info.totalram) * quint64(info.mem_unit);
}

} // namespace platform
