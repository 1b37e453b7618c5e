// Saves pictures of the wizard's pages, About box and options dialog (light and dark
// palettes) for a person to look at. Not a test: run it by hand under an X
// server with the folder to write to, e.g.
//   xvfb-run -a env QT_QPA_PLATFORM=xcb wizard_shots /tmp/shots
#include "clsWizard.h"
#include "fake_desktop.h"
#include "fonts.h"
#include "frmAbout.h"
#include "frmConfigure.h"
#include "fake_host.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPalette>
#include <QPushButton>
#include <QTest>

namespace {

void Shoot(QWidget* widget, const QString& file)
{
    QCoreApplication::processEvents();
    widget->grab().save(file);
}

void Run(const QString& folder, const QString& tag)
{
    clsWizard& wizard = clsWizard::Create();
    wizard.SetFormLoaded(true);
    frmWizard* window = wizard.Window();
    (void)QTest::qWaitForWindowExposed(window);
    QTest::keyClicks(window->txtPrompt, QStringLiteral("Do you want to save the changes?"));
    Shoot(window, QStringLiteral("%1/%2-step1.png").arg(folder, tag));
    window->lblNoIcon->setFocus();
    QTest::mouseClick(window->lblNoIcon, Qt::LeftButton);
    Shoot(window, QStringLiteral("%1/%2-step1-noicon.png").arg(folder, tag));
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    QTest::mouseClick(window->cmdAbortRetryIgnore[3], Qt::LeftButton);
    Shoot(window, QStringLiteral("%1/%2-step2.png").arg(folder, tag));
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    QTest::keyClicks(window->cboTitle, QStringLiteral("Save"));
    Shoot(window, QStringLiteral("%1/%2-step3.png").arg(folder, tag));
    {
        frmAbout about(window);
        about.show();
        (void)QTest::qWaitForWindowExposed(&about);
        Shoot(&about, QStringLiteral("%1/%2-about.png").arg(folder, tag));
    }
    {
        frmConfigure options(window);
        options.show();
        (void)QTest::qWaitForWindowExposed(&options);
        Shoot(&options, QStringLiteral("%1/%2-options.png").arg(folder, tag));
    }
    wizard.UnloadWindow();
    goWizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The wizard opened on a message box in a module, as a pick of the menu line
// with the cursor on its MsgBox line does.
void RunEdit(const QString& folder, const QString& tag)
{
    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Orders (Code)");
    host.pane.module.lines = QStringList{
        "Public Sub AskResize()", "Dim sPrompt As String", "Dim sTitle As String", "Dim nReply As Integer", "",
        "\tsPrompt = \"Gr\u00F6\u00DFe \u00E4ndern?\"", "\tsTitle = \"Bestellung\"",
        "\tnReply = MsgBox(sPrompt, vbQuestion + vbYesNo, sTitle)", "\tSelect Case nReply", "\t\tCase vbYes",
        "\t\tCase vbNo", "\tEnd Select", "End Sub"};
    host.pane.selection = {8, 3, 8, 3};
    clsWizard& wizard = clsWizard::Create();
    wizard.SetFormLoaded(true);
    frmWizard* window = wizard.Window();
    wizard.EditActiveCode(&host);
    (void)QTest::qWaitForWindowExposed(window);
    Shoot(window, QStringLiteral("%1/%2-edit-step1.png").arg(folder, tag));
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    Shoot(window, QStringLiteral("%1/%2-edit-step3.png").arg(folder, tag));
    wizard.UnloadWindow();
    goWizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A box whose prompt and some style terms are code kept as written.
void RunKept(const QString& folder, const QString& tag)
{
    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Orders (Code)");
    host.pane.module.lines = QStringList{
        "Public Sub Report()",
        "\tMsgBox \"Could not save \" & sFile & \": \" & Err.Description, vbYesNoCancel + vbMsgBoxSetForeground + "
        "vbMsgBoxHelpButton + vbDefaultButton4, App.Title",
        "End Sub"};
    host.pane.selection = {2, 3, 2, 3};
    clsWizard& wizard = clsWizard::Create();
    wizard.SetFormLoaded(true);
    frmWizard* window = wizard.Window();
    wizard.EditActiveCode(&host);
    (void)QTest::qWaitForWindowExposed(window);
    Shoot(window, QStringLiteral("%1/%2-kept-step1.png").arg(folder, tag));
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    Shoot(window, QStringLiteral("%1/%2-kept-step3.png").arg(folder, tag));
    wizard.UnloadWindow();
    goWizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::RegisterFontSubstitutions();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    platform::FakeDesktop fake;
    platform::DesktopScope scope(fake);
    Run(folder, QStringLiteral("light"));
    RunEdit(folder, QStringLiteral("light"));
    RunKept(folder, QStringLiteral("light"));

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(90, 90, 95));
    dark.setColor(QPalette::Dark, QColor(20, 20, 22));
    dark.setColor(QPalette::Shadow, QColor(0, 0, 0));
    QApplication::setPalette(dark);
    Run(folder, QStringLiteral("dark"));
    RunEdit(folder, QStringLiteral("dark"));
    RunKept(folder, QStringLiteral("dark"));
    return 0;
}
