// host-ide: the stand-in host IDE that loads add-ins.
#include "desktop.h"
#include "hostide.h"
#include "svg_icon.h"
#include "tolva_version.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("host-ide"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    QApplication::setWindowIcon(platform::SvgIcon(QStringLiteral(":/icons/host-ide.svg")));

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
    parser.process(app);

    hostide::HostIde ide;
    QObject::connect(&ide.MainWindow(), &hostide::HostMainWindow::Closing, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ide.StartUp(parser.values(connect));
    const QStringList files = parser.positionalArguments();
    for (const QString& file : files)
        ide.OpenFile(file);
    // Without a file to show, a new module is ready for typing.
    if (ide.Code().Windows().isEmpty())
        ide.NewCodeWindow();
    return app.exec();
}
