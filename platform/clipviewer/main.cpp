// The clipboard viewer: shows the clipboard's text and follows its changes.
#include "clipboard_viewer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Clipboard Viewer"));
    QApplication::setWindowIcon(ClipboardViewer::ProgramIcon());
    ClipboardViewer viewer;
    viewer.show();
    return app.exec();
}
