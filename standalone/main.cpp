// Quipster32: composes a message box from option buttons, shows it, and copies
// a MsgBox statement for it to the clipboard.
#include "desktop.h"
#include "fonts.h"
#include "frmMain.h"
#include "program_icon.h"
#include "quipster_version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quipster32"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(quipster::kVersionMajor)
                                            .arg(quipster::kVersionMinor)
                                            .arg(quipster::kVersionRevision));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.Quipster32"));
    QApplication::setWindowIcon(quipster::ProgramIcon());
    platform::RegisterFontSubstitutions();

    platform::AppInfo info;
    info.productName = QStringLiteral("Quipster");
    info.title = QStringLiteral("Quipster 32");
    info.description = QStringLiteral("MsgBox Code Generator");
    info.major = quipster::kVersionMajor;
    info.minor = quipster::kVersionMinor;
    info.revision = quipster::kVersionRevision;
    platform::InitDesktop(info);

    quipster::frmMain window;
    window.show();
    return app.exec();
}
