// Quipster32: composes a message box from option buttons, shows it, and copies
// a MsgBox statement for it to the clipboard.
#include "desktop.h"
#include "fonts.h"
#include "frmMain.h"
#include "program_icon.h"
#include "program_options.h"
#include "quipster_version.h"
#include "tolva_version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("Quipster32"));
    // The program carries its own version, written as its about box writes
    // it (the revision is not shown); the suite's follows it.
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(quipster::kVersionMajor).arg(quipster::kVersionMinor));

    platform::ProgramOptions options(
        QStringLiteral("Composes a message box from option buttons, shows it, and copies a MsgBox "
                       "statement for it to the clipboard."),
        platform::ProgramOptions::Kind::Window);
    options.SetVersionText(QStringLiteral("%1 %2 (Tolva Message Box tools %3)")
                               .arg(QApplication::applicationName(), QApplication::applicationVersion(),
                                    QStringLiteral(TOLVA_VERSION)));
    if (const std::optional<int> status = options.Read(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.Quipster32"));
    QApplication::setWindowIcon(quipster::ProgramIcon());
    platform::RegisterFontSubstitutions();

    platform::InitDesktop(quipster::ProgramInfo());

    frmMain window;
    window.show();
    return app.exec();
}
