// Run from an install's program folder, as the host IDE with the add-in is:
// starts "Clipbrd.exe" through the desktop layer, as the wizard's
// File > Clipboard Viewer does, and prints the program it started, or the
// error the wizard would show.
#include "desktop.h"
#include "qt_desktop.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString program = QStringLiteral("Clipbrd.exe");
    try {
        platform::Desktop().Shell(program, platform::vbNormalFocus);
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.Description()));
        return 1;
    }
    std::printf("%s\n", qUtf8Printable(platform::ResolveProgram(program)));
    return 0;
}
