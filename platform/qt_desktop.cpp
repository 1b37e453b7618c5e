#include "qt_desktop.h"

#include "key_delivery.h"
#include "message_box.h"
#include "profile_file.h"
#include "twips.h"
#include "user_settings.h"
#include "x11_windows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <optional>

#include <sys/sysinfo.h>
#include <unistd.h>

namespace platform {

namespace {

QtDesktop& QtInstance()
{
    static QtDesktop instance;
    return instance;
}

IDesktop& DefaultDesktop()
{
    return QtInstance();
}

// Loading this library makes the Qt implementation the process's default
// desktop.
[[maybe_unused]] const bool kDefaultInstalled = (SetDefaultDesktop(&DefaultDesktop), true);

} // namespace

void InitDesktop(const AppInfo& info)
{
    SetDefaultDesktop(&DefaultDesktop);
    QtInstance().SetApplication(info);
}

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

bool QtDesktop::SaveSettings(const QString& app, const QList<SettingChange>& changes)
{
    return WriteUserSettings(app, changes);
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

namespace {

// How long another program's window may take to get the focus.
constexpr int kForeignActivationMs = 3000;

} // namespace

void QtDesktop::AppActivate(const QString& caption)
{
    mForeignTarget = 0;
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
    // Only this program's own windows: a window of another program is reached
    // only by the handle that the program chose to target.
    throw Error(QStringLiteral("No window with the title \"%1\" is open.").arg(caption));
}

WindowHandle QtDesktop::ActiveWindowHandle()
{
    const QString unavailable = x11::UnavailableReason();
    if (!unavailable.isEmpty())
        throw TargetWindowError(unavailable);
    const WindowHandle window = x11::ActiveWindow();
    x11::Watch(window);
    return window;
}

QList<WindowHandle> QtDesktop::ForeignWindowsTitled(const QString& title)
{
    const QString unavailable = x11::UnavailableReason();
    if (!unavailable.isEmpty())
        throw TargetWindowError(unavailable);
    const QList<WindowHandle> found = x11::ForeignWindowsTitled(title);
    for (WindowHandle window : found)
        x11::Watch(window);
    return found;
}

void QtDesktop::AppActivateWindow(WindowHandle window)
{
    mForeignTarget = 0;
    const QString unavailable = x11::UnavailableReason();
    if (!unavailable.isEmpty())
        throw TargetWindowError(unavailable);
    // A closed window's id may already belong to a new window, of this or
    // any other program.
    if (!x11::IsForeignWindow(window) || !x11::IsWatchedWindow(window))
        throw TargetWindowError(QStringLiteral("The target window is no longer open."));
    if (!x11::Activate(window, kForeignActivationMs)) {
        throw TargetWindowError(
            QStringLiteral("The window \"%1\" did not take the focus.").arg(x11::WindowTitle(window)));
    }
    mForeignTarget = window;
}

void QtDesktop::SendKeys(const QString& keys, bool wait)
{
    const QList<KeyStroke> strokes = ParseSendKeys(keys);
    if (!mForeignTarget) {
        DeliverKeys(strokes, wait);
        return;
    }
    // Another program's window: typed through the window system, and only
    // while the focus is still in that window.
    const quint64 fetches = x11::ClipboardFetches();
    x11::TypeInto(mForeignTarget, strokes);
    if (!mFetchesAtForeignKeys)
        mFetchesAtForeignKeys = fetches;
}

bool QtDesktop::WaitForClipboardFetch(int timeoutMs)
{
    if (!mFetchesAtForeignKeys)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    // Nothing to serve once another program owns the clipboard.
    while (x11::ClipboardFetches() == *mFetchesAtForeignKeys && QGuiApplication::clipboard()->ownsClipboard()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // The request is counted before the toolkit answers it: one more round.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    mFetchesAtForeignKeys.reset();
    return true;
}

namespace {

const QString kViewerName = QStringLiteral("clipboard-viewer");

bool IsClipboardViewer(const QString& program)
{
    return program.compare(QStringLiteral("Clipbrd.exe"), Qt::CaseInsensitive) == 0;
}

// What Shell calls the program in its messages: our viewer by its own name.
QString ShownName(const QString& program)
{
    return IsClipboardViewer(program) ? kViewerName : program;
}

bool IsExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The folders of PATH that do not depend on the current folder. An empty or
// relative entry (".", "bin") names a folder relative to wherever the program
// was started, where anyone may have put a program of that name.
QStringList AbsolutePathFolders()
{
    QByteArray path = qgetenv("PATH");
    if (path.isNull()) {
        // No PATH at all: the system's default, as the C library does.
        const size_t size = confstr(_CS_PATH, nullptr, 0);
        if (size > 0) {
            path.resize(qsizetype(size));
            confstr(_CS_PATH, path.data(), size);
            path.truncate(path.indexOf('\0'));
        }
    }
    QStringList folders;
    for (const QString& entry : QFile::decodeName(path).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            folders.append(QDir::cleanPath(entry));
    }
    return folders;
}

// `dir` less its trailing `relative` folder path ("/usr" for "/usr/bin" and
// "bin"); none when it does not end so.
std::optional<QString> StripFolder(const QString& dir, const QString& relative)
{
    const QString tail = QDir::cleanPath(relative);
    if (tail.isEmpty() || tail == u'.' || QDir::isAbsolutePath(tail) || tail.startsWith(QStringLiteral("..")))
        return std::nullopt;
    if (!dir.endsWith(u'/' + tail))
        return std::nullopt;
    return dir.chopped(tail.size() + 1);
}

} // namespace

QStringList OwnProgramFolders(const QString& programDir)
{
    // Without a known, absolute folder of the program there is nothing of
    // ours to look at: a relative one would mean the current folder.
    if (!QDir::isAbsolutePath(programDir))
        return {};
    const QString dir = QDir::cleanPath(programDir);
    QStringList folders{dir};
    const QString installBin = QStringLiteral(TOLVA_INSTALL_BINDIR);
    const QString installLibexec = QStringLiteral(TOLVA_INSTALL_LIBEXECDIR);
    std::optional<QString> prefix = StripFolder(dir, installBin);
    if (!prefix)
        prefix = StripFolder(dir, installLibexec);
    for (const QString& installed : {installBin, installLibexec}) {
        QString folder;
        if (QDir::isAbsolutePath(installed))
            folder = QDir::cleanPath(installed);
        else if (prefix)
            folder = QDir::cleanPath(*prefix + u'/' + installed);
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString ResolveProgram(const QString& program)
{
    return ResolveProgram(program, QCoreApplication::applicationDirPath());
}

QString ResolveProgram(const QString& program, const QString& programDir)
{
    if (IsClipboardViewer(program)) {
        for (const QString& folder : OwnProgramFolders(programDir)) {
            const QString candidate = QDir(folder).filePath(kViewerName);
            if (IsExecutableFile(candidate))
                return candidate;
        }
        return QString();
    }
    if (program.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(program))
        return IsExecutableFile(program) ? QDir::cleanPath(program) : QString();
    const QStringList folders = AbsolutePathFolders();
    // findExecutable() falls back to PATH itself when given no folders.
    if (folders.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(program, folders);
}

void QtDesktop::Shell(const QString& program, int windowStyle)
{
    Q_UNUSED(windowStyle);   // a started program shows its own window, normal and focused
    const QString path = ResolveProgram(program);
    if (path.isEmpty()) {
        if (IsClipboardViewer(program)) {
            const QStringList looked = OwnProgramFolders(QCoreApplication::applicationDirPath());
            throw Error(QStringLiteral("Cannot start \"%1\": the program was not found in %2.")
                            .arg(kViewerName,
                                 looked.isEmpty() ? QStringLiteral("the program's folder")
                                                  : looked.join(QStringLiteral(", "))));
        }
        throw Error(QStringLiteral("Cannot start \"%1\": the program was not found.").arg(program));
    }
    // Started directly, never through a shell: the name is not a command line.
    if (!QProcess::startDetached(path, QStringList()))
        throw Error(QStringLiteral("Cannot start \"%1\": the program did not start.").arg(ShownName(program)));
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
