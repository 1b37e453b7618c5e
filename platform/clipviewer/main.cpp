// The clipboard viewer: shows the clipboard's text and follows its changes.
#include "clipboard_viewer.h"
#include "tolva_version.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("clipboard-viewer"));
    QApplication::setApplicationDisplayName(QStringLiteral("Clipboard Viewer"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    // --help and --version end the program before the window is made.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the clipboard's text and follows its changes."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    QApplication::setWindowIcon(ClipboardViewer::ProgramIcon());

    ClipboardViewer viewer;
    viewer.show();
    return app.exec();
}
