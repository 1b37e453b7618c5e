// The clipboard viewer: shows the clipboard's text and follows its changes.
#include "clipboard_viewer.h"
#include "program_options.h"
#include "tolva_version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("clipboard-viewer"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    platform::ProgramOptions options(QStringLiteral("Shows the clipboard's text and follows its changes."),
                                     platform::ProgramOptions::Kind::Window);
    if (const std::optional<int> status = options.Read(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Clipboard Viewer"));
    QApplication::setWindowIcon(ClipboardViewer::ProgramIcon());

    ClipboardViewer viewer;
    viewer.show();
    return app.exec();
}
