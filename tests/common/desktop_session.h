// Other programs on the test's X server, driven from outside as a user would
// drive them: a real editor (Debian's FeatherPad) on a file, the wizard
// program itself (also as another program's child), and xdotool for finding windows, moving the focus and
// typing (through XTest, to whatever has the focus).
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>

namespace session {

inline constexpr int kWindowTimeoutMs = 20000;

// Runs xdotool and gives its standard output, trimmed.
inline QString Xdo(const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"), arguments);
    if (!xdo.waitForFinished(10000)) {
        xdo.kill();
        xdo.waitForFinished();
    }
    if (exitCode)
        *exitCode = xdo.exitStatus() == QProcess::NormalExit ? xdo.exitCode() : -1;
    return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
}

// The mapped windows whose title is exactly `title`.
inline QList<quint64> WindowsTitled(const QString& title)
{
    const QString pattern = u'^' + QRegularExpression::escape(title) + u'$';
    QList<quint64> found;
    const QString out = Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        // The search matches by pattern; the title must be exactly the same.
        if (Xdo({QStringLiteral("getwindowname"), line}) == title)
            found.append(line.toULongLong());
    }
    return found;
}

// Waits until exactly `count` mapped windows have the title; the first of them.
inline quint64 WaitForWindows(const QString& title, int count = 1, int timeoutMs = kWindowTimeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QList<quint64> found = WindowsTitled(title);
        if (found.size() == count)
            return count ? found.first() : 1;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return 0;
}

inline quint64 FocusedWindow()
{
    return Xdo({QStringLiteral("getwindowfocus")}).toULongLong();
}

inline bool WaitForFocus(quint64 window, int timeoutMs = kWindowTimeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (FocusedWindow() != window) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Gives `window` the focus as a user's click would: through the window
// manager where one runs.
inline bool Focus(quint64 window, bool windowManager)
{
    Xdo({windowManager ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"), QStringLiteral("--sync"),
         QString::number(window)});
    return WaitForFocus(window);
}

inline void Type(const QString& text)
{
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

inline void Keys(const QString& keys)
{
    Xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A program of its own under the test: ended (if still running) when the
// object goes.
class Program {
public:
    Program() = default;
    ~Program() { Stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Start(const QString& program, const QStringList& arguments, const QString& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No session bus: nothing talks to an editor already running elsewhere.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        mProcess.setProcessEnvironment(environment);
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.setStandardOutputFile(QProcess::nullDevice());
        mProcess.start(program, arguments);
        return mProcess.waitForStarted(10000);
    }
    void Stop()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.terminate();
        if (!mProcess.waitForFinished(5000)) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }
    // Waits for the program to end by itself; its exit code, -1 when it did not.
    int WaitForExit(int timeoutMs = kWindowTimeoutMs)
    {
        if (!mProcess.waitForFinished(timeoutMs))
            return -1;
        return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -1;
    }
    bool Running() const { return mProcess.state() != QProcess::NotRunning; }

private:
    QProcess mProcess;
};

// FeatherPad on `path`, its own process with its own window, the cursor at
// the end of the text. Its window's title is the file's path, with "*"
// before it once the text is changed.
inline bool StartEditor(Program& editor, const QString& path, const QString& home)
{
    const QString featherpad = QStandardPaths::findExecutable(QStringLiteral("featherpad"));
    return !featherpad.isEmpty()
        && editor.Start(featherpad, {QStringLiteral("--standalone"), QStringLiteral("+"), path}, home);
}

// The running copies of `program` started with `home` as their home folder
// (whoever started them): their process ids.
inline QList<qint64> ProcessesOf(const QString& program, const QString& home)
{
    const QString executable = QFileInfo(program).canonicalFilePath();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        if (QFileInfo(folder + QStringLiteral("/exe")).canonicalFilePath() != executable)
            continue;
        const QList<QByteArray> environment = ReadFile(folder + QStringLiteral("/environ")).split('\0');
        if (environment.contains("HOME=" + home.toLocal8Bit()))
            found.append(pid);
    }
    return found;
}

// Those of them that keep the clipboard's text after the program has ended
// (`--serve-clipboard`).
inline QList<qint64> ClipboardServers(const QString& program, const QString& home)
{
    QList<qint64> found = ProcessesOf(program, home);
    found.removeIf([](qint64 pid) {
        return !ReadFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0').contains("--serve-clipboard");
    });
    return found;
}

// Field `index` (from 1, as proc(5) counts) of /proc/<pid>/stat; -1 when the
// process is gone.
inline qint64 StatField(qint64 pid, int index)
{
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype name = stat.lastIndexOf(')');   // the command's name may hold anything
    if (name < 0 || index < 3)
        return -1;
    const QList<QByteArray> fields = stat.mid(name + 2).split(' ');
    return index - 3 < fields.size() ? fields[index - 3].toLongLong() : -1;
}

// Whether the process runs (is there and has not ended as a zombie).
inline bool ProcessRuns(qint64 pid)
{
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype name = stat.lastIndexOf(')');
    return name >= 0 && stat.mid(name + 2, 1) != "Z";
}

// Waits until the process has ended and its parent has collected its exit
// status (no entry left in /proc).
inline bool WaitUntilCollected(qint64 pid, int timeoutMs = kWindowTimeoutMs)
{
    return QTest::qWaitFor([pid] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }, timeoutMs);
}

// Ends the processes (SIGTERM) and waits until they are gone.
inline void EndProcesses(const QList<qint64>& pids)
{
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGTERM);
    for (qint64 pid : pids)
        (void)QTest::qWaitFor([pid] { return !ProcessRuns(pid); }, 5000);
}

} // namespace session
