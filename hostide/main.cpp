// host-ide: the stand-in host IDE that loads add-ins.
#include "desktop.h"
#include "hostide.h"
#include "program_options.h"
#include "tolva_version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The name and version are set on the class before any QApplication exists, so they are
    // already in place when the options are read below.
    QApplication::setApplicationName(QStringLiteral("host-ide"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    platform::ProgramOptions options(QStringLiteral("A small IDE: a Visual Basic module editor that hosts add-ins."),
                                     platform::ProgramOptions::Kind::Window);
    const QCommandLineOption connect(QStringLiteral("connect"),
                                     QStringLiteral("Connects the add-in <ClassId> at start."),
                                     QStringLiteral("ClassId"));
    options.Parser().addOption(connect);
    options.AddArguments(QStringLiteral("files"),
                         QStringLiteral("Module files (.bas, .cls, .frm) to open in code windows; a file that does not exist yet starts a new module of that name."),
                         QStringLiteral("[FILE...]"));
    // The command line is read before the QApplication is built; a returned status ends the
    // program at once, before any window is created.
    if (const std::optional<int> status = options.Read(argc, argv))
        return *status;

    QApplication app(argc, argv);
    platform::AppInfo info;
    info.productName = QStringLiteral("Host IDE");
    info.title = QStringLiteral("Host IDE");
    info.description = QStringLiteral("Stand-in host IDE for add-ins");
    info.major = 1;
    platform::InitDesktop(info);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.HostIde"));
    QApplication::setWindowIcon(hostide::ProgramIcon());

    hostide::HostIde ide;
    // The connection is queued, so quit runs from the event loop after the close event has been
    // handled, not from inside closeEvent.
    QObject::connect(&ide.MainWindow(), &hostide::HostMainWindow::Closing, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Every --connect given is passed, in command-line order; the list is empty when none was
    // given.
    ide.StartUp(options.Parser().values(connect));
    const QStringList files = options.Parser().positionalArguments();
    // Each file is opened or started in the order given on the command line.
    for (const QString& file : files)
        ide.OpenOrStartFile(file);
    // Without a file to show, a new module is ready for typing.
    if (ide.Code().Windows().isEmpty())
        ide.NewCodeWindow();
    return app.exec();
}
