// Quipster32: composes a message box from option buttons, shows it, and copies
// a MsgBox statement for it to the clipboard.
#include "desktop.h"
#include "fonts.h"
#include "frmMain.h"
#include "program_icon.h"
#include "quipster_version.h"
#include "tolva_version.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quipster32"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(quipster::kVersionMajor)
                                            .arg(quipster::kVersionMinor)
                                            .arg(quipster::kVersionRevision));

    // --help and --version answer on standard output and end the program
    // before any window is made. The program carries its own version (the one
    // its about box shows); the suite's follows it.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Composes a message box from option buttons, shows it, and copies a MsgBox "
                       "statement for it to the clipboard."));
    parser.addHelpOption();
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Displays version information."));
    parser.addOption(versionOption);
    parser.process(app);
    if (parser.isSet(versionOption)) {
        std::printf("%s %s (Tolva Message Box tools %s)\n", qUtf8Printable(QApplication::applicationName()),
                    qUtf8Printable(QApplication::applicationVersion()), TOLVA_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.Quipster32"));
    QApplication::setWindowIcon(quipster::ProgramIcon());
    platform::RegisterFontSubstitutions();

    platform::InitDesktop(quipster::ProgramInfo());

    quipster::frmMain window;
    window.show();
    return app.exec();
}
