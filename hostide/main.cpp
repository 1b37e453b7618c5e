// host-ide: the stand-in host IDE that loads add-ins.
#include "desktop.h"
#include "hostide.h"
#include "tolva_version.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("host-ide"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.HostIde"));
    QApplication::setWindowIcon(hostide::ProgramIcon());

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
    parser.process(app);

    hostide::HostIde ide;
    QObject::connect(&ide.MainWindow(), &hostide::HostMainWindow::Closing, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ide.StartUp(parser.values(connect));
    ide.NewCodeWindow();
    return app.exec();
}
