// msgbox-wizard: the message box wizard as a program of its own. It pastes
// the generated code into the window that was active when it started (or the
// one window with the title given), through the clipboard and Shift+Insert.
// The code stays on the clipboard after the program has ended. With --filter
// or --edit-clipboard it works on a text instead (see text_modes.h).
#include "clipboard_server.h"
#include "clsWizard.h"
#include "desktop.h"
#include "fonts.h"
#include "frmConfigure.h"
#include "program_options.h"
#include "settings_layout.h"
#include "target_host.h"
#include "text_modes.h"
#include "tolva_version.h"
#include "vbinst.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {

// How long the program keeps serving the clipboard after it has sent the
// paste keys, for the target to fetch the code, before it ends.
constexpr int kClipboardServeMs = 5000;
// How long the copy that keeps the clipboard's text may take to take it over.
constexpr int kClipboardHandOverMs = 5000;

void KeepClipboard()
{
    // The clipboard lives in this process: the target fetches the code from
    // it after the keys, perhaps after the wizard window has closed.
    platform::Desktop().WaitForClipboardFetch(kClipboardServeMs);
    // Then the code stays on the clipboard when this process has gone.
    QString error;
    if (!desktopwizard::KeepClipboardText(kClipboardHandOverMs, &error))
        std::fprintf(stderr, "msgbox-wizard: the clipboard's text is lost at the end: %s\n", qPrintable(error));
}

// The code form that --dialect names, or none for another value.
std::optional<msgbox::Int16> CodeFormOfName(const QString& name)
{
    const std::optional<msgbox::Dialect> dialect = msgbox::DialectOfName(name.toStdString());
    if (!dialect)
        return std::nullopt;
    return *dialect == msgbox::Dialect::LibreOffice ? settings::kCodeFormLibreOffice : settings::kCodeFormVisualBasic;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("msgbox-wizard"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));

    platform::ProgramOptions options(QStringLiteral(
        "Composes a Visual Basic message box in a three-step wizard and pastes the generated code into the window "
        "that was active when the wizard started; with --filter or --edit-clipboard, edits the message box of a "
        "text."), platform::ProgramOptions::Kind::Window);
    QCommandLineParser& parser = options.Parser();
    const QCommandLineOption targetTitle(
        QStringLiteral("target-title"),
        QStringLiteral("Paste into the one window of another program whose title is exactly <title> instead."),
        QStringLiteral("title"));
    parser.addOption(targetTitle);
    const QCommandLineOption filter(
        QStringLiteral("filter"),
        QStringLiteral("Edits the message box of the text on standard input (none: composes a new one after it) and "
                       "writes the whole text to standard output, unchanged but for the box. Exit status: 0 after "
                       "Finish, 1 when closed (the input written back as it came), 2 when the input holds a MsgBox "
                       "that cannot be read (the input written back, the reason on standard error)."));
    parser.addOption(filter);
    const QCommandLineOption editClipboard(
        QStringLiteral("edit-clipboard"),
        QStringLiteral("Edits the message box of the clipboard's text as --filter does; Finish puts the edited text "
                       "on the clipboard and pastes it into the window that was active at the start, over the "
                       "selection it was copied from."));
    parser.addOption(editClipboard);
    const QCommandLineOption dialect(
        QStringLiteral("dialect"),
        QStringLiteral("Write the code for <form> in this run, whatever the options say: vb (Visual Basic 4 to 6, "
                       "VBA, VBScript) or libreoffice (LibreOffice Basic without VBA support)."),
        QStringLiteral("form"));
    parser.addOption(dialect);
    // Hidden: the detached copy that keeps the code on the clipboard after the
    // wizard has ended.
    QCommandLineOption serveClipboard(QString::fromLatin1(desktopwizard::kServeClipboardOption));
    serveClipboard.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(serveClipboard);
    if (const std::optional<int> status = options.Read(argc, argv))
        return *status;
    if (parser.isSet(targetTitle) && parser.value(targetTitle).isEmpty()) {
        std::fprintf(stderr, "msgbox-wizard: --target-title needs a title\n");
        return 2;
    }
    if (parser.isSet(filter) && (parser.isSet(editClipboard) || parser.isSet(targetTitle))) {
        std::fprintf(stderr, "msgbox-wizard: --filter goes with neither --edit-clipboard nor --target-title\n");
        return 2;
    }
    std::optional<msgbox::Int16> runCodeForm;
    if (parser.isSet(dialect)) {
        runCodeForm = CodeFormOfName(parser.value(dialect));
        if (!runCodeForm) {
            std::fprintf(stderr, "msgbox-wizard: --dialect must be vb or libreoffice\n");
            return 2;
        }
    }
    if (parser.isSet(serveClipboard))
        return desktopwizard::ServeClipboard(argc, argv);
    if (parser.isSet(filter)) {
        if (const std::optional<int> status = desktopwizard::StartFilter())
            return *status;
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolva.MsgBoxWizard"));
    platform::RegisterFontSubstitutions();
    platform::AppInfo info;
    info.productName = QStringLiteral("Tolva Message Box Wizard");
    info.title = QStringLiteral("Tolva Message Box Wizard");
    info.description = QStringLiteral("Tolva Message Box Wizard");
    info.major = 1;
    platform::InitDesktop(info);
    InstallOptionsDialog();
    if (parser.isSet(filter))
        return desktopwizard::RunFilter(runCodeForm);

    // The window the user was working in, before any window of ours shows.
    desktopwizard::TargetHost host(parser.isSet(targetTitle)
                                       ? desktopwizard::TitledTarget(parser.value(targetTitle))
                                       : desktopwizard::ActiveWindowTarget());
    goVBInst = &host;
    if (parser.isSet(editClipboard)) {
        const int status = desktopwizard::RunEditClipboard(host, runCodeForm);
        goVBInst = nullptr;
        // Closed: the clipboard was not touched and is not this program's.
        if (status != desktopwizard::kTextFinished)
            return status;
        KeepClipboard();
        return status;
    }
    clsWizard::Create();
    if (runCodeForm)
        goWizard->SetRunCodeForm(*runCodeForm);
    goWizard->SetFormLoaded(true);

    const int status = app.exec();
    if (goWizard && goWizard->FormLoaded())
        goWizard->UnloadWindow();
    goWizard.reset();
    goVBInst = nullptr;
    KeepClipboard();
    return status;
}
