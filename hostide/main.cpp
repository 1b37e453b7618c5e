// host-ide: the stand-in host IDE that loads add-ins.
#include "desktop.h"
#include "hostide.h"
#include "tolva_version.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

namespace {

// --help and --version print and end before any window system is needed.
bool AnswersOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("host-ide"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    std::unique_ptr<QCoreApplication> app;
    if (AnswersOnly(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);

    platform::AppInfo info;
    info.productName = QStringLiteral("Host IDE");
    info.title = QStringLiteral("Host IDE");
    info.description = QStringLiteral("Stand-in host IDE for add-ins");
    info.major = 1;
    platform::InitDesktop(info);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A small IDE that loads add-ins."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption connect(QStringLiteral("connect"),
                                     QStringLiteral("Connects the add-in <ClassId> at start."),
                                     QStringLiteral("ClassId"));
    parser.addOption(connect);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Module files (.bas, .cls, .frm) to open in code windows."),
                                 QStringLiteral("[FILE...]"));
    parser.process(*app);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.HostIde"));
    QApplication::setWindowIcon(hostide::ProgramIcon());

    hostide::HostIde ide;
    QObject::connect(&ide.MainWindow(), &hostide::HostMainWindow::Closing, app.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ide.StartUp(parser.values(connect));
    const QStringList files = parser.positionalArguments();
    for (const QString& file : files)
        ide.OpenFile(file);
    // Without a file to show, a new module is ready for typing.
    if (ide.Code().Windows().isEmpty())
        ide.NewCodeWindow();
    return app->exec();
}
