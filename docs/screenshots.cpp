// tolva-screenshots: opens every window of the programs the way a user gets to
// it and saves a picture of each into a folder (scripts/screenshots.sh runs it
// on a virtual X server and writes docs/*.png). It uses the real host IDE, the
// real add-in plugin from the build's bin folder and the real Quipster window.
#include "clipboard_viewer.h"
#include "desktop.h"
#include "fonts.h"
#include "frmMain.h"
#include "hostide.h"
#include "program_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QDir gOut;
int gFailures = 0;

void Save(QWidget* window, const QString& name)
{
    QTest::qWait(300); // let the window settle and paint
    const QString file = gOut.filePath(name + QStringLiteral(".png"));
    if (!window || !window->grab().save(file)) {
        std::fprintf(stderr, "tolva-screenshots: could not take %s\n", qPrintable(file));
        ++gFailures;
        return;
    }
    std::printf("%s\n", qPrintable(file));
}

// Runs `open`, which shows a modal window, and saves that window as `name`
// before closing it with Escape, as a user would.
void SaveModal(const QString& name, const std::function<void()>& open)
{
    QTimer::singleShot(500, [name] {
        QWidget* dialog = QApplication::activeModalWidget();
        Save(dialog, name);
        if (dialog)
            dialog->close();
    });
    open();
}

// The wizard is a window of the plugin, which has its own copy of the wizard's
// code: it is found by its name, its controls by theirs.
QWidget* ShownWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

template <typename T> T* Child(QWidget* window, const char* name)
{
    T* child = window->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("tolva-screenshots: the wizard has no %s", name);
    return child;
}

void HostAndWizard()
{
    QApplication::setWindowIcon(hostide::ProgramIcon());
    platform::AppInfo info;
    info.productName = QStringLiteral("Host IDE");
    info.title = QStringLiteral("Host IDE");
    info.major = 1;
    platform::InitDesktop(info);

    hostide::HostIde ide;
    ide.StartUp({QStringLiteral("TolvaMsgBox.clsConnector")});
    QPlainTextEdit* code = ide.NewCodeWindow();
    code->setPlainText(QStringLiteral("Private Sub Form_Unload(Cancel As Integer)\n\nEnd Sub\n"));
    // The cursor on the empty line inside the procedure, where Finish pastes.
    QTextCursor cursor = code->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::Down);
    code->setTextCursor(cursor);
    code->activateWindow();
    QTest::qWait(200);
    Save(&ide.MainWindow(), QStringLiteral("host-ide"));
    SaveModal(QStringLiteral("add-in-manager"), [&ide] { ide.MainWindow().AddInManagerAction()->trigger(); });

    QAction* wizardLine = nullptr;
    for (QAction* action : ide.MainWindow().AddInMenu()->actions()) {
        if (action->text() == QStringLiteral("Tolva Message Box Wizard..."))
            wizardLine = action;
    }
    if (!wizardLine) {
        std::fputs("tolva-screenshots: the add-in did not connect (build TolvaMsgBoxAddIn first)\n", stderr);
        ++gFailures;
        return;
    }
    wizardLine->trigger();
    QWidget* wizard = ShownWindow(QStringLiteral("frmWizard"));
    if (!wizard) {
        ++gFailures;
        return;
    }
    QTest::keyClicks(Child<QWidget>(wizard, "txtPrompt"), QStringLiteral("Save the changes to Form1?"));
    QTest::mouseClick(Child<QWidget>(wizard, "imgIcon_2"), Qt::LeftButton); // the question mark
    Save(wizard, QStringLiteral("wizard-step1"));
    SaveModal(QStringLiteral("message-box-preview"),
              [wizard] { QTest::mouseClick(Child<QPushButton>(wizard, "cmdPreview_0"), Qt::LeftButton); });
    auto* next = Child<QPushButton>(wizard, "cmdNext");
    QTest::mouseClick(next, Qt::LeftButton);
    // Yes, No, Cancel with Yes as the default: the code gets a Select Case over the reply.
    QTest::mouseClick(Child<QPushButton>(wizard, "cmdYesNoCancel_1"), Qt::LeftButton);
    Save(wizard, QStringLiteral("wizard-step2"));
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::keyClicks(Child<QWidget>(wizard, "cboTitle"), QStringLiteral("Editor"));
    Save(wizard, QStringLiteral("wizard-step3"));
    SaveModal(QStringLiteral("wizard-options"), [wizard] { Child<QAction>(wizard, "mnuFileConfigure")->trigger(); });
    SaveModal(QStringLiteral("wizard-about"), [wizard] { Child<QAction>(wizard, "mnuHelpAbout")->trigger(); });
    // Finish pastes the code into the code window. A notice that it could
    // not is answered, and the picture is missing.
    QTimer::singleShot(3000, [] {
        if (QWidget* notice = QApplication::activeModalWidget()) {
            std::fputs("tolva-screenshots: Finish could not paste into the code window\n", stderr);
            ++gFailures;
            notice->close();
        }
    });
    QTest::mouseClick(Child<QPushButton>(wizard, "cmdFinish"), Qt::LeftButton);
    QTest::qWait(1000);
    if (wizard->isVisible())
        wizard->close();
    code->resize(820, 360); // wide enough for the MsgBox line
    Save(code, QStringLiteral("code-window"));
    ide.ShutDown();
}

void Quipster()
{
    QApplication::setWindowIcon(quipster::ProgramIcon());
    platform::InitDesktop(quipster::ProgramInfo());
    frmMain window;
    window.show();
    Save(&window, QStringLiteral("quipster"));
    SaveModal(QStringLiteral("quipster-about"),
              [&window] { QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdAbout")), Qt::LeftButton); });
    window.close();
}

void Viewer()
{
    QApplication::setWindowIcon(ClipboardViewer::ProgramIcon());
    QGuiApplication::clipboard()->setText(
        QStringLiteral("MsgBox \"Save the changes to Form1?\", vbYesNoCancel, \"Editor\""));
    ClipboardViewer viewer;
    viewer.show();
    Save(&viewer, QStringLiteral("clipboard-viewer"));
    viewer.close();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("host-ide"));
    platform::RegisterFontSubstitutions();
    if (argc != 2) {
        std::fputs("usage: tolva-screenshots <output folder>\n", stderr);
        return 2;
    }
    gOut = QDir(QString::fromLocal8Bit(argv[1]));
    if (!gOut.mkpath(QStringLiteral(".")))
        return 1;
    HostAndWizard();
    Quipster();
    Viewer();
    return gFailures == 0 ? 0 : 1;
}
