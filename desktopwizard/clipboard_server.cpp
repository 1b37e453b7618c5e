#include "clipboard_server.h"

#include "code_limits.h"
#include "x11_windows.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>

namespace desktopwizard {

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

bool KeepClipboardText(int timeoutMs, QString* error)
{
    if (!OnX11() || !platform::x11::UnavailableReason().isEmpty())
        return true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() || clipboard->text().isEmpty())
        return true;
    // The toolkit hands the text to a clipboard manager as the program ends.
    if (platform::x11::ClipboardManagerRunning())
        return true;

    const QByteArray text = clipboard->text().toUtf8();
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("msgbox-wizard.XXXXXX")));
    if (!file.open() || file.write(text) != text.size() || !file.flush()) {
        *error = QStringLiteral("the text could not be written to %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    QProcess server;
    server.setProgram(QCoreApplication::applicationFilePath());
    server.setArguments({QStringLiteral("--") + QLatin1String(kServeClipboardOption)});
    server.setStandardInputFile(file.fileName());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.setWorkingDirectory(QStringLiteral("/"));
    // On the X server that this process uses, whatever the session prefers.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    server.setProcessEnvironment(environment);
    if (!server.startDetached()) {
        *error = QStringLiteral("%1 did not start").arg(server.program());
        return false;
    }
    // Until it has taken the clipboard over, the text is still served here
    // (and the file must stay for it to read).
    const QDeadlineTimer deadline(timeoutMs);
    while (clipboard->ownsClipboard()) {
        if (deadline.hasExpired()) {
            *error = QStringLiteral("the program serving it did not take the clipboard over");
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

int ServeClipboard(int& argc, char** argv)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QByteArray text = input.read(qint64(codegen::kMaxModuleBytes) + 1);
    if (text.isEmpty() || text.size() > qsizetype(codegen::kMaxModuleBytes))
        return 1;
    input.close();
    // Nothing more to read: the file it came from goes, the process keeps no
    // stream of its starter.
    if (!std::freopen("/dev/null", "r", stdin))
        return 1;

    QGuiApplication app(argc, argv);
    if (!OnX11())
        return 1;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto quitOnceLost = [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    };
    QObject::connect(clipboard, &QClipboard::changed, &app, [quitOnceLost](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            quitOnceLost();
    });
    clipboard->setText(QString::fromUtf8(text));
    if (!clipboard->ownsClipboard())
        return 1;
    // Lost before the loop ran, the clipboard is checked once more in it.
    QTimer::singleShot(0, &app, quitOnceLost);
    return app.exec();
}

} // namespace desktopwizard
