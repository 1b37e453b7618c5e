// msgbox-wizard: the message box wizard as a program of its own. It pastes
// the generated code into the window that was active when it started (or the
// one window with the title given), through the clipboard and Shift+Insert.
// The code stays on the clipboard after the program has ended.
#include "clipboard_server.h"
#include "clsWizard.h"
#include "desktop.h"
#include "fonts.h"
#include "frmConfigure.h"
#include "target_host.h"
#include "tolva_version.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// How long the program keeps serving the clipboard after it has sent the
// paste keys, for the target to fetch the code, before it ends.
constexpr int kClipboardServeMs = 5000;
// How long the copy that keeps the clipboard's text may take to take it over.
constexpr int kClipboardHandOverMs = 5000;

} // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("msgbox-wizard"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Composes a Visual Basic message box in a three-step wizard and pastes the generated code into the window "
        "that was active when the wizard started."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption targetTitle(
        QStringLiteral("target-title"),
        QStringLiteral("Paste into the one window of another program whose title is exactly <title> instead."),
        QStringLiteral("title"));
    parser.addOption(targetTitle);
    QCommandLineOption serveClipboard(QString::fromLatin1(desktopwizard::kServeClipboardOption));
    serveClipboard.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(serveClipboard);
    // Read before the window system is reached, so that --help and --version
    // work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Every mistake on the command line is one line and exit status 2.
    if (!parser.parse(arguments)) {
        QString error = parser.errorText();
        if (error.endsWith(u'.'))
            error.chop(1);
        std::fprintf(stderr, "msgbox-wizard: %s (see --help)\n", qPrintable(error));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // Without an application object the parser does not know the
        // program's name.
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), QStringLiteral("msgbox-wizard"));
        std::fputs(qPrintable(help), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "msgbox-wizard: unexpected argument \"%s\" (see --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    if (parser.isSet(targetTitle) && parser.value(targetTitle).isEmpty()) {
        std::fprintf(stderr, "msgbox-wizard: --target-title needs a title (see --help)\n");
        return 2;
    }
    if (parser.isSet(serveClipboard))
        return desktopwizard::ServeClipboard(argc, argv);

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.MsgBoxWizard"));
    platform::RegisterFontSubstitutions();
    platform::AppInfo info;
    info.productName = QStringLiteral("Tolva Message Box Wizard");
    info.title = QStringLiteral("Tolva Message Box Wizard");
    info.description = QStringLiteral("Tolva Message Box Wizard");
    info.major = 1;
    platform::InitDesktop(info);

    // The window the user was working in, before any window of ours shows.
    desktopwizard::TargetHost host(parser.isSet(targetTitle)
                                       ? desktopwizard::TitledTarget(parser.value(targetTitle))
                                       : desktopwizard::ActiveWindowTarget());
    goVBInst = &host;
    InstallOptionsDialog();
    clsWizard::Create();
    goWizard->SetFormLoaded(true);

    const int status = app.exec();
    if (goWizard && goWizard->FormLoaded())
        goWizard->UnloadWindow();
    goWizard.reset();
    goVBInst = nullptr;
    // The clipboard lives in this process: the target fetches the code from
    // it after the keys, perhaps after the wizard window has closed.
    platform::Desktop().WaitForClipboardFetch(kClipboardServeMs);
    // Then the code stays on the clipboard when this process has gone.
    QString error;
    if (!desktopwizard::KeepClipboardText(kClipboardHandOverMs, &error))
        std::fprintf(stderr, "msgbox-wizard: the clipboard's text is lost at the end: %s\n", qPrintable(error));
    return status;
}
