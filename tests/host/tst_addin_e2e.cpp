// End to end in one process: the real host IDE loads the real add-in plugin
// from the build's bin folder; the user registers it, connects it with the
// Add-In Manager, opens the wizard from the Add-Ins menu and finishes a
// message box into the active code window.
#include "worked_examples.h"
#include "addinmanager.h"
#include "addins.h"
#include "desktop.h"
#include "hostide.h"
#include "registration.h"

#include <QSettings>
#include <QTextBlock>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString kBin = QStringLiteral(TOLVA_BIN_DIR);
const QString kClassId = QStringLiteral("TolvaMsgBox.clsConnector");
const QString kLine = QStringLiteral("Tolva Message Box Wizard...");
const QString kNotice =
    QStringLiteral("Unable to find active code window -- generated code copied to clipboard only.");

// The code text of the "Save changes?" example: a finish at step 3 with
// nothing stored but the choices that OpenWizardAndFinish makes.
const QString kSaveChangesCode = QString::fromUtf8(worked_examples::kSaveChangesCode);

QString Lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Entry(const QString& key)
{
    QString buffer(256, QChar(u'\0'));
    const int copied = platform::Desktop().GetPrivateProfileString(
        vbide::AddInsSection(), key, QStringLiteral("<none>"), buffer, 256,
        vbide::VbIniFileName());
    return buffer.left(copied);
}

// Answers every message box that comes up while armed, like a user pressing
// its first button, and records what it showed.
class BoxAnswerer : public QObject {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    QList<Seen> seen;

    BoxAnswerer()
    {
        connect(&mTimer, &QTimer::timeout, this, &BoxAnswerer::Poll);
        mTimer.start(20);
    }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || mAnswered.contains(box))
            return;
        mAnswered.append(box);
        seen.append({box->windowTitle(), box->text(), box->icon()});
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    }

    QTimer mTimer;
    QList<QPointer<QMessageBox>> mAnswered;
};

// Runs `step` once a modal dialog of type T is up, from the dialog's own loop.
template <typename T>
void WhenModal(std::function<void(T*)> step)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start(20);
}

QAction* FindAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (QString(action->text()).remove(u'&') == text)
            return action;
    }
    return nullptr;
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
bool ChooseMenuItem(QMainWindow& window, QMenu* menu, const QString& text)
{
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return false;
    QAction* action = FindAction(menu, text);
    if (!action || !action->isVisible())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return true;
}

QWidget* WizardWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("frmWizard") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

template <typename T = QWidget>
T* Control(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

class TestAddInEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void registrationAndAddInManager();
    void finishPastesAtCursorOfActiveCodeWindow();
    void noCodeWindowGivesOneNoticeAndKeepsClipboard();
    void anotherProgramsWindowIsNeverTheCodeWindow();
    void editMessageBoxInModuleFile();
    void unreadableMessageBoxGivesNoticeAndKeepsCode();
    void boxWithCodeAroundItIsEditedInPlace_data();
    void boxWithCodeAroundItIsEditedInPlace();

private:
    // Opens `bytes` as a module file and puts the cursor at the start of
    // `line` (from 1) with the keyboard; the code window stays active.
    hostide::CodeEditor* OpenModuleAt(hostide::HostIde& ide, const QByteArray& bytes, int line);
    // From the host's Add-Ins menu to the wizard window, shown (a notice may
    // still be in front of it).
    QWidget* WizardFromMenu(hostide::HostIde& ide);
    // From the host's Add-Ins menu to the wizard window, active.
    QWidget* OpenWizard(hostide::HostIde& ide);
    // From the host's Add-Ins menu to a clicked Finish, composing the
    // "Save changes?" box as a user does.
    void OpenWizardAndFinish(hostide::HostIde& ide);

    QTemporaryDir mConfig;
    QByteArray mRegistered; // the host's settings file right after registration
};

void TestAddInEndToEnd::initTestCase()
{
    QVERIFY(QFile::exists(kBin + QStringLiteral("/libTolvaMsgBox.so")));
    QVERIFY(mConfig.isValid());
    // Host, add-in and the registration program all use this folder.
    qputenv("XDG_CONFIG_HOME", mConfig.path().toLocal8Bit());
    const QString settings = vbide::VbIniPath();
    QVERIFY(settings.startsWith(mConfig.path()));
    QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
    const QByteArray before = "; host settings\r\n[Options]\r\nTabWidth=4\r\n\r\n"
                              "[Add-Ins32]\r\nOther.Connect=0\r\n";
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    // Run by itself the add-in registers and ends, with no window system at all.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none"));
    program.setProcessEnvironment(environment);
    program.start(kBin + QStringLiteral("/TolvaMsgBox"), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    QCOMPARE(Entry(kClassId), QStringLiteral("0"));
    mRegistered = ReadFile(settings);
    QVERIFY(mRegistered.startsWith(before));
    QCOMPARE(QString::fromUtf8(mRegistered.mid(before.size())).trimmed(),
             QStringLiteral("TolvaMsgBox.clsConnector=0"));

    // A second start changes nothing.
    program.start(kBin + QStringLiteral("/TolvaMsgBox"), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(ReadFile(settings), mRegistered);
}

void TestAddInEndToEnd::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + u' ' + widget->windowTitle()));
}

void TestAddInEndToEnd::registrationAndAddInManager()
{
    hostide::HostIde ide({kBin});
    ide.StartUp({});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
    QMenu* addIns = ide.MainWindow().AddInMenu();
    QVERIFY(!FindAction(addIns, kLine)); // registered with "0": not loaded at start

    // Tick the add-in in the Add-In Manager, where it is shown by the
    // description in its plugin's metadata.
    QStringList listed;
    WhenModal<hostide::AddInManagerDialog>([&listed](hostide::AddInManagerDialog* dialog) {
        for (QCheckBox* box : dialog->Boxes()) {
            listed.append(box->text());
            if (box->objectName() == kClassId)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    QVERIFY(ChooseMenuItem(ide.MainWindow(), addIns, QStringLiteral("Add-In Manager...")));
    QCOMPARE(listed, (QStringList{"Other.Connect", "Tolva Message Box Wizard VB 4.0 Add-In"}));

    QVERIFY(ide.AddInList().IsConnected(kClassId));
    QAction* line = FindAction(addIns, kLine);
    QVERIFY(line && line->isVisible());
    const QList<QAction*> actions = addIns->actions();
    const qsizetype at = actions.indexOf(line);
    QVERIFY(at >= 2);
    QVERIFY(actions[at - 1]->isSeparator() && actions[at - 1]->isVisible());
    QByteArray expected = mRegistered;
    expected.replace("TolvaMsgBox.clsConnector=0", "TolvaMsgBox.clsConnector=1");
    QCOMPARE(ReadFile(vbide::VbIniPath()), expected);

    // Untick it again: the line goes, the file says "0" again.
    WhenModal<hostide::AddInManagerDialog>([](hostide::AddInManagerDialog* dialog) {
        for (QCheckBox* box : dialog->Boxes()) {
            if (box->objectName() == kClassId) {
                QVERIFY(box->isChecked());
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
        }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    QVERIFY(ChooseMenuItem(ide.MainWindow(), addIns, QStringLiteral("Add-In Manager...")));
    QVERIFY(!ide.AddInList().IsConnected(kClassId));
    QVERIFY(!FindAction(addIns, kLine));
    QCOMPARE(ReadFile(vbide::VbIniPath()), mRegistered);
}

void TestAddInEndToEnd::OpenWizardAndFinish(hostide::HostIde& ide)
{
    QVERIFY(ChooseMenuItem(ide.MainWindow(), ide.MainWindow().AddInMenu(), kLine));
    QWidget* wizard = nullptr;
    QVERIFY(QTest::qWaitFor([&wizard] { return (wizard = WizardWindow()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowActive(wizard));

    auto* prompt = Control<QPlainTextEdit>(wizard, "txtPrompt");
    QVERIFY(prompt);
    QTRY_VERIFY(prompt->hasFocus());
    QTest::keyClicks(prompt, QStringLiteral("Save changes?"));
    QTest::mouseClick(Control(wizard, "imgIcon_2"), Qt::LeftButton);
    QTest::mouseClick(Control(wizard, "cmdNext"), Qt::LeftButton);
    QTest::mouseClick(Control(wizard, "cmdYesNoCancel_1"), Qt::LeftButton);
    QTest::mouseClick(Control(wizard, "cmdNext"), Qt::LeftButton);
    auto* title = Control<QComboBox>(wizard, "cboTitle");
    QVERIFY(title);
    QTRY_VERIFY(title->hasFocus());
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(title, QStringLiteral("Editor"));
    QCOMPARE(title->currentText(), QStringLiteral("Editor"));
    auto* finish = Control<QPushButton>(wizard, "cmdFinish");
    QVERIFY(finish && finish->isEnabled());
    QTest::mouseClick(finish, Qt::LeftButton);
}

void TestAddInEndToEnd::finishPastesAtCursorOfActiveCodeWindow()
{
    BoxAnswerer boxes;
    hostide::HostIde ide({kBin});
    ide.StartUp({kClassId});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));

    QPlainTextEdit* other = ide.NewCodeWindow();
    QPlainTextEdit* code = ide.NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowActive(code));
    QCOMPARE(code->windowTitle(), QStringLiteral("Module2 (Code)"));
    const QString before = QStringLiteral("Sub Form_Load()\n");
    code->setPlainText(before + QStringLiteral("\nEnd Sub"));
    QTextCursor cursor = code->textCursor();
    cursor.setPosition(int(before.size()));
    code->setTextCursor(cursor);

    ide.MainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ide.MainWindow()));
    OpenWizardAndFinish(ide);

    QTRY_COMPARE(code->toPlainText(), before + Lf(kSaveChangesCode) + QStringLiteral("\nEnd Sub"));
    QTRY_VERIFY(code->isActiveWindow());
    QVERIFY(other->toPlainText().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), kSaveChangesCode);
    QTest::qWait(100); // nothing more arrives
    QCOMPARE(code->toPlainText(), before + Lf(kSaveChangesCode) + QStringLiteral("\nEnd Sub"));
    QCOMPARE(boxes.seen.size(), 0);
}

void TestAddInEndToEnd::noCodeWindowGivesOneNoticeAndKeepsClipboard()
{
    BoxAnswerer boxes;
    hostide::HostIde ide({kBin});
    ide.StartUp({kClassId});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
    ide.MainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ide.MainWindow()));
    QGuiApplication::clipboard()->clear();

    OpenWizardAndFinish(ide);

    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, kNotice);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Tolva Message Box Wizard"));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(QGuiApplication::clipboard()->text(), kSaveChangesCode);
    QTest::qWait(100);
    QCOMPARE(boxes.seen.size(), 1);
}

// The active code window's caption is found on no window of the host, but on
// a window of another program (the clipboard viewer, a process of its own):
// that window is neither activated nor typed into, and the notice is the one
// line, as for no code window at all.
void TestAddInEndToEnd::anotherProgramsWindowIsNeverTheCodeWindow()
{
    const QString title = QStringLiteral("Clipboard Viewer");
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    viewer.start(kBin + QStringLiteral("/clipboard-viewer"), {});
    QVERIFY(viewer.waitForStarted());
    const auto stopViewer = qScopeGuard([&viewer] {
        viewer.terminate();
        if (!viewer.waitForFinished(5000))
            viewer.kill();
        viewer.waitForFinished();
    });
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (x11)
        QTRY_COMPARE_WITH_TIMEOUT(platform::Desktop().ForeignWindowsTitled(title).size(), 1, 20000);

    BoxAnswerer boxes;
    hostide::HostIde ide({kBin});
    ide.StartUp({kClassId});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
    QPlainTextEdit* code = ide.NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowActive(code));
    code->setWindowTitle(title);
    code->hide();
    ide.MainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ide.MainWindow()));
    QGuiApplication::clipboard()->clear();

    OpenWizardAndFinish(ide);

    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, kNotice);
    QCOMPARE(QGuiApplication::clipboard()->text(), kSaveChangesCode);
    QVERIFY(code->toPlainText().isEmpty());
    QCOMPARE(viewer.state(), QProcess::Running);
}

// A classic module: CR LF, Windows-1252 ("Größe ändern?"), two message boxes
// typed by hand; the second is the one edited.
const QByteArray kModuleHead = "Attribute VB_Name = \"Orders\"\r\n"
                               "Option Explicit\r\n"
                               "\r\n"
                               "Public Sub Saved()\r\n"
                               "\tMsgBox \"Auftrag gespeichert.\", vbInformation\r\n"
                               "End Sub\r\n"
                               "\r\n"
                               "Public Sub AskResize()\r\n";
const QByteArray kModuleTail = "\r\n"
                               "End Sub\r\n";
const QByteArray kHandWritten = "Dim sPrompt As String\r\n"
                                "Dim sTitle As String\r\n"
                                "Dim nReply As Integer\r\n"
                                "\r\n"
                                "\tsPrompt = \"Gr\xF6\xDF" "e \xE4ndern?\"\r\n"
                                "\tsTitle = \"Bestellung\"\r\n"
                                "\tnReply = MsgBox(sPrompt, vbQuestion + vbYesNo, sTitle)\r\n"
                                "\tSelect Case nReply\r\n"
                                "\t\tCase vbYes\r\n"
                                "\t\tCase vbNo\r\n"
                                "\tEnd Select";
// Lines 9 to 19 after the edit: the critical icon and the title "Orders".
const QByteArray kEdited = "Dim sPrompt     As String\r\n"
                           "Dim sTitle      As String\r\n"
                           "Dim nReply      As Integer\r\n"
                           "\r\n"
                           "\tsPrompt = \"Gr\xF6\xDF" "e \xE4ndern?\"\r\n"
                           "\tsTitle = \"Orders\"\r\n"
                           "\r\n"
                           "\tnReply = MsgBox (sPrompt, vbCritical + vbYesNo + vbDefaultButton1, sTitle)\r\n"
                           "\r\n"
                           "\tSelect Case nReply\r\n"
                           "\t\tCase vbYes:\r\n"
                           "\t\tCase vbNo:\r\n"
                           "\tEnd Select";

hostide::CodeEditor* TestAddInEndToEnd::OpenModuleAt(hostide::HostIde& ide, const QByteArray& bytes, int line)
{
    const QString path = mConfig.filePath(QStringLiteral("Orders.bas"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return nullptr;
    file.close();
    hostide::CodeEditor* code = ide.OpenFile(path);
    if (!code || !QTest::qWaitForWindowActive(code))
        return nullptr;
    // Line numbers are the file's: the Attribute line is hidden but counts.
    QTest::keyClick(code, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::number(line));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return code->textCursor().blockNumber() + code->HiddenLineCount() + 1 == line ? code : nullptr;
}

QWidget* TestAddInEndToEnd::WizardFromMenu(hostide::HostIde& ide)
{
    ide.MainWindow().activateWindow();
    if (!QTest::qWaitForWindowActive(&ide.MainWindow()))
        return nullptr;
    if (!ChooseMenuItem(ide.MainWindow(), ide.MainWindow().AddInMenu(), kLine))
        return nullptr;
    QWidget* wizard = nullptr;
    return QTest::qWaitFor([&wizard] { return (wizard = WizardWindow()) != nullptr; }) ? wizard : nullptr;
}

QWidget* TestAddInEndToEnd::OpenWizard(hostide::HostIde& ide)
{
    QWidget* wizard = WizardFromMenu(ide);
    return wizard && QTest::qWaitForWindowActive(wizard) ? wizard : nullptr;
}

void TestAddInEndToEnd::editMessageBoxInModuleFile()
{
    BoxAnswerer boxes;
    hostide::HostIde ide({kBin});
    ide.StartUp({kClassId});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
    // The cursor on the MsgBox line of the second box (line 15).
    hostide::CodeEditor* code = OpenModuleAt(ide, kModuleHead + kHandWritten + kModuleTail, 15);
    QVERIFY(code);
    QCOMPARE(code->windowTitle(), QStringLiteral("Orders (Code)"));
    QCOMPARE(code->textCursor().block().text(),
             QStringLiteral("\tnReply = MsgBox(sPrompt, vbQuestion + vbYesNo, sTitle)"));

    QWidget* wizard = OpenWizard(ide);
    QVERIFY(wizard);
    auto* editing = Control<QLabel>(wizard, "lblEditing");
    QVERIFY(editing && editing->isVisible());
    QCOMPARE(editing->text(), QStringLiteral("Editing the message box in Orders, lines 9 to 19"));
    QCOMPARE(editing->accessibleName(), editing->text());
    auto* prompt = Control<QPlainTextEdit>(wizard, "txtPrompt");
    QCOMPARE(prompt->toPlainText(), QStringLiteral("Gr\u00F6\u00DFe \u00E4ndern?"));

    // The critical icon with the mouse; the title on step 3 with the keyboard.
    QTest::mouseClick(Control(wizard, "imgIcon_3"), Qt::LeftButton);
    QTest::mouseClick(Control(wizard, "cmdNext"), Qt::LeftButton);
    QTest::mouseClick(Control(wizard, "cmdNext"), Qt::LeftButton);
    auto* title = Control<QComboBox>(wizard, "cboTitle");
    QTRY_VERIFY(title->hasFocus());
    QCOMPARE(title->currentText(), QStringLiteral("Bestellung"));
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(title, QStringLiteral("Orders"));
    QTest::mouseClick(Control(wizard, "cmdFinish"), Qt::LeftButton);

    const QByteArray expected = kModuleHead + kEdited + kModuleTail;
    QTRY_VERIFY(code->isActiveWindow());
    QTRY_VERIFY(code->Modified());
    QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier); // File > Save
    QTRY_VERIFY(!code->Modified());
    QCOMPARE(ReadFile(code->FilePath()), expected);
    QCOMPARE(boxes.seen.size(), 0);

    // The edited choices are now the stored ones, as after any Finish.
    QTRY_VERIFY(!WizardWindow());
    const QSettings stored(mConfig.filePath(QStringLiteral("Tolva Message Box Wizard.ini")), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("Settings/Icon")).toString(), QStringLiteral("16"));
    QCOMPARE(stored.value(QStringLiteral("Settings/Buttons")).toString(), QStringLiteral("4"));
}

void TestAddInEndToEnd::unreadableMessageBoxGivesNoticeAndKeepsCode()
{
    BoxAnswerer boxes;
    hostide::HostIde ide({kBin});
    ide.StartUp({kClassId});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
    const QByteArray bytes = kModuleHead + "\tMsgBox \"Saved\", GetStyle()\r\n" + kModuleTail;
    hostide::CodeEditor* code = OpenModuleAt(ide, bytes, 9);
    QVERIFY(code);
    const QString before = code->Text();

    QWidget* wizard = WizardFromMenu(ide);
    QVERIFY(wizard);
    QTRY_COMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("The code in Orders at line 9 could not be read as a message box: ")),
             qPrintable(boxes.seen[0].text));
    QVERIFY(!Control<QLabel>(wizard, "lblEditing")->isVisible());
    QVERIFY(Control<QPlainTextEdit>(wizard, "txtPrompt")->toPlainText().isEmpty());
    QCOMPARE(code->Text(), before);
    QVERIFY(!code->Modified());
    QTest::mouseClick(Control(wizard, "cmdCancel"), Qt::LeftButton);
    QTRY_VERIFY(!WizardWindow());
}

void TestAddInEndToEnd::boxWithCodeAroundItIsEditedInPlace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line"); // the cursor's, on the MsgBox
    QTest::addColumn<QStringList>("clicks"); // the wizard's controls, in order
    QTest::addColumn<QByteArray>("expected");

    const QStringList critical{"imgIcon_3"};
    const QByteArray head = "Attribute VB_Name = \"Orders\"\r\nOption Explicit\r\n\r\n";
    // The reply handled by an If with code in its branches.
    const QByteArray ask = head + "Public Sub Ask()\r\n"
                                  "\tDim r As Integer\r\n"
                                  "\tr = MsgBox(\"Continue?\", vbYesNo + vbQuestion)\r\n"
                                  "\tIf r = vbYes Then\r\n"
                                  "\t\tGoOn ' next\r\n"
                                  "\tElse\r\n"
                                  "\t\tEnd\r\n"
                                  "\tEnd If\r\n"
                                  "End Sub\r\n";
    QByteArray askEdited = ask;
    askEdited.replace("vbYesNo + vbQuestion", "vbCritical + vbYesNo");
    QTest::newRow("If over the reply") << ask << 6 << critical << askEdited;
    // The call in an If's condition, with its body.
    const QByteArray quit = head + "Public Sub Quit()\r\n"
                                   "\tIf MsgBox(\"Save changes?\", vbYesNo + vbQuestion, \"Editor\") = vbYes Then\r\n"
                                   "\t\tSaveAll\r\n"
                                   "\tEnd If\r\n"
                                   "End Sub\r\n";
    QByteArray quitEdited = quit;
    quitEdited.replace("vbYesNo + vbQuestion", "vbCritical + vbYesNo");
    QTest::newRow("call in an If") << quit << 5 << critical << quitEdited;
    // A module as a German Windows saved it (Windows-1252), its branches
    // with code and comments: other buttons, every other byte kept.
    const QByteArray german = "Attribute VB_Name = \"Dateien\"\r\n"
                              "Public Sub L\xf6schen(ByVal sDatei As String)\r\n"
                              "\tDim r As Integer\r\n"
                              "\tr = MsgBox(\"Datei \" & \"l\xf6schen?\", vbYesNo + vbQuestion, \"\xc4nderung\")\r\n"
                              "\tIf r = vbYes Then\r\n"
                              "\t\tKill sDatei ' wirklich \xfc" "berall\r\n"
                              "\tElseIf r = vbNo Then\r\n"
                              "\t\tBeep\r\n"
                              "\tEnd If\r\n"
                              "End Sub\r\n";
    QByteArray germanEdited = german;
    germanEdited.replace("vbYesNo + vbQuestion", "vbQuestion + vbYesNoCancel");
    QTest::newRow("Windows-1252 module, other buttons")
        << german << 4 << QStringList{"cmdNext", "cmdYesNoCancel_1"} << germanEdited;
    // No code around it, but a prompt and a style term kept as written: the
    // box is replaced with the generator's code, which writes them back byte
    // for byte (the prompt's Windows-1252 text too).
    const QByteArray kept = "Attribute VB_Name = \"Dateien\"\r\n"
                            "Public Sub Fehler(ByVal sDatei As String)\r\n"
                            "\tMsgBox \"Datei \" & sDatei & \" nicht gel\xf6scht: \" & Err.Description, "
                            "vbExclamation + vbMsgBoxSetForeground\r\n"
                            "End Sub\r\n";
    QByteArray keptEdited = kept;
    keptEdited.replace("vbExclamation + ", "vbCritical + ");
    QTest::newRow("kept prompt and style term") << kept << 3 << critical << keptEdited;
}

// Through the host and the add-in: the cursor on a box whose code holds more
// than the generator writes (code around it, values kept as written),
// another icon or other buttons, Finish, Save: only the style changed.
void TestAddInEndToEnd::boxWithCodeAroundItIsEditedInPlace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QStringList, clicks);
    QFETCH(QByteArray, expected);

    BoxAnswerer boxes;
    hostide::HostIde ide({kBin});
    ide.StartUp({kClassId});
    QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
    hostide::CodeEditor* code = OpenModuleAt(ide, bytes, line);
    QVERIFY(code);

    QWidget* wizard = OpenWizard(ide);
    QVERIFY(wizard);
    QVERIFY(Control<QLabel>(wizard, "lblEditing")->isVisible());
    QVERIFY(Control<QLabel>(wizard, "lblEditing")->text().startsWith(QStringLiteral("Editing the message box in ")));
    for (const QString& name : clicks) {
        QWidget* control = Control(wizard, qPrintable(name));
        QVERIFY2(control && control->isEnabled(), qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton);
    }
    QTest::mouseClick(Control(wizard, "cmdFinish"), Qt::LeftButton);

    QTRY_VERIFY(code->isActiveWindow());
    QTRY_VERIFY(code->Modified());
    QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier); // File > Save
    QTRY_VERIFY(!code->Modified());
    QCOMPARE(ReadFile(code->FilePath()), expected);
    QCOMPARE(boxes.seen.size(), 0);
    QTRY_VERIFY(!WizardWindow());
}

QTEST_MAIN(TestAddInEndToEnd)
#include "tst_addin_e2e.moc"
