// msgbox-wizard, the real program, pasting into a real editor (FeatherPad)
// on an X server, with openbox and without a window manager. The test drives
// both from outside as a user would (xdotool: focus, typed keys), saves in
// the editor with Ctrl+S and reads the file back. FeatherPad stores the
// pasted CR LF line ends as LF. No clipboard manager runs: the code stays on
// the clipboard after the program has ended because a copy of the program
// keeps serving it, until something else is copied.
#include "window_manager.h"
#include "codegen.h"

#include "desktop_session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace session;

namespace {

const QString kWizardTitle = QStringLiteral("Tolva Message Box Wizard");
const QString kPrompt = QStringLiteral("Save \"all\" changes?");
const QByteArray kModuleText = "Sub Main()\n";

// The code of a Finish at step 1 with the stored defaults and kPrompt.
QString ExpectedCode()
{
    codegen::GenerationInputs inputs;
    inputs.step = 1;
    inputs.prompt = kPrompt.toStdString();
    return QString::fromStdString(codegen::BuildCodeText(inputs));
}

// The module file as FeatherPad saves it after the paste at its end.
QByteArray SavedWithCode()
{
    return kModuleText + ExpectedCode().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
}

} // namespace

class TestMsgBoxWizardX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pastesIntoTheWindowActiveAtStart_data();
    void pastesIntoTheWindowActiveAtStart();
    void targetClosedBeforeFinishKeepsTheCodeOnTheClipboard_data();
    void targetClosedBeforeFinishKeepsTheCodeOnTheClipboard();
    void targetTitleMustNameExactlyOneWindow_data();
    void targetTitleMustNameExactlyOneWindow();
    void newWindowWithTheClosedTargetsIdGetsNothing_data();
    void newWindowWithTheClosedTargetsIdGetsNothing();

private:
    // Opens an editor on `path` (a new file holding kModuleText) and waits
    // for its window; 0 when it did not come.
    quint64 OpenEditor(Program& editor, const QString& path, int sameTitle = 1);
    // Starts the wizard and waits until its window has the focus.
    bool StartWizard(const QStringList& arguments = {});
    // Types the prompt and presses Finish with the keyboard (Alt+F moves the
    // focus to Finish, which shares the key with the File menu; Space presses it).
    void TypePromptAndFinish();
    // The copies of the wizard that keep the clipboard's text, of this test.
    QList<qint64> ClipboardServers() const { return session::ClipboardServers(QStringLiteral(MSGBOX_WIZARD), mHome); }

    std::optional<QTemporaryDir> mDir;
    QString mHome;
    Program mWizard;
};

void TestMsgBoxWizardX11::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("featherpad")).isEmpty(), "featherpad is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    QVERIFY(QFile::exists(QStringLiteral(MSGBOX_WIZARD)));
}

void TestMsgBoxWizardX11::init()
{
    mDir.emplace();
    QVERIFY(mDir->isValid());
    // The programs' own settings (the wizard's, the editor's) stay in here.
    mHome = mDir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(mHome + QStringLiteral("/.config")));
}

void TestMsgBoxWizardX11::cleanup()
{
    // A picture of the screen of a failed test, where one is asked for.
    const QString shots = qEnvironmentVariable("TOLVA_TEST_SHOTS");
    if (QTest::currentTestFailed() && !shots.isEmpty()) {
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QDir(shots).filePath(QStringLiteral("%1-%2.png")
                                                    .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                         QString::fromLatin1(QTest::currentDataTag()))
                                                    .replace(u' ', u'_'))});
    }
    mWizard.Stop();
    // A copy that still keeps the clipboard's text ends with the test.
    EndProcesses(ClipboardServers());
    mDir.reset();
}

quint64 TestMsgBoxWizardX11::OpenEditor(Program& editor, const QString& path, int sameTitle)
{
    if (!QFile::exists(path) && !WriteFile(path, kModuleText))
        return 0;
    if (!StartEditor(editor, path, mHome))
        return 0;
    return WaitForWindows(path, sameTitle);
}

bool TestMsgBoxWizardX11::StartWizard(const QStringList& arguments)
{
    if (!mWizard.Start(QStringLiteral(MSGBOX_WIZARD), arguments, mHome))
        return false;
    const quint64 window = WaitForWindows(kWizardTitle);
    return window && WaitForFocus(window);
}

void TestMsgBoxWizardX11::TypePromptAndFinish()
{
    Type(kPrompt);
    Keys(QStringLiteral("alt+f"));
    Keys(QStringLiteral("space"));
}

void TestMsgBoxWizardX11::pastesIntoTheWindowActiveAtStart_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("openbox") << true;
    QTest::newRow("no window manager") << false;
}

// The editor the user was typing in gets the code; a second editor whose
// title differs only by a suffix gets nothing.
void TestMsgBoxWizardX11::pastesIntoTheWindowActiveAtStart()
{
    QFETCH(bool, windowManager);
    std::optional<WindowManager> manager;
    if (windowManager) {
        manager.emplace();
        QVERIFY(manager->running());
    }

    const QString module = mDir->filePath(QStringLiteral("Module1.bas"));
    const QString twin = module + QStringLiteral(".bak");
    Program twinEditor;
    QVERIFY(OpenEditor(twinEditor, twin));
    Program editor;
    const quint64 target = OpenEditor(editor, module);
    QVERIFY(target);
    QVERIFY(Focus(target, windowManager));

    QVERIFY(StartWizard());
    TypePromptAndFinish();

    // Finish closes the wizard (the stored default); the paste is complete
    // before the program ends.
    QCOMPARE(mWizard.WaitForExit(), 0);
    QVERIFY(WaitForWindows(u'*' + module));
    QVERIFY(WaitForFocus(target));
    Keys(QStringLiteral("ctrl+s"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(module), SavedWithCode(), kWindowTimeoutMs);

    QCOMPARE(WindowsTitled(twin).size(), 1);   // not marked as changed
    QCOMPARE(ReadFile(twin), kModuleText);
    // The code stays on the clipboard after a paste too. (Read once this
    // process has seen the clipboard change hands: the toolkit's request
    // carries the time of its last event, and an owner refuses requests from
    // before it took the clipboard.)
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), ExpectedCode());
}

void TestMsgBoxWizardX11::targetClosedBeforeFinishKeepsTheCodeOnTheClipboard_data()
{
    pastesIntoTheWindowActiveAtStart_data();
}

void TestMsgBoxWizardX11::targetClosedBeforeFinishKeepsTheCodeOnTheClipboard()
{
    QFETCH(bool, windowManager);
    std::optional<WindowManager> manager;
    if (windowManager) {
        manager.emplace();
        QVERIFY(manager->running());
    }

    const QString module = mDir->filePath(QStringLiteral("Module1.bas"));
    const QString other = mDir->filePath(QStringLiteral("Module2.bas"));
    Program otherEditor;
    const quint64 otherWindow = OpenEditor(otherEditor, other);
    QVERIFY(otherWindow);
    Program editor;
    const quint64 target = OpenEditor(editor, module);
    QVERIFY(target);
    QVERIFY(Focus(target, windowManager));
    QVERIFY(StartWizard());

    editor.Stop();
    QVERIFY(WaitForWindows(module, 0));
    const quint64 wizard = WaitForWindows(kWizardTitle);
    QVERIFY(wizard);
    QVERIFY(Focus(wizard, windowManager));
    QGuiApplication::clipboard()->clear();
    TypePromptAndFinish();

    // The notice (titled like the wizard) comes up; the code is on the clipboard.
    QVERIFY(WaitForWindows(kWizardTitle, 2));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), ExpectedCode(), kWindowTimeoutMs);
    QVERIFY(mWizard.Running());
    Keys(QStringLiteral("Return"));   // OK, and Finish closes the wizard
    QCOMPARE(mWizard.WaitForExit(), 0);

    QCOMPARE(WindowsTitled(other).size(), 1);   // not marked as changed
    QCOMPARE(ReadFile(other), kModuleText);

    // The program has ended; the code is still there to paste, served by a
    // copy of it in the background, detached from the terminal: a session
    // of its own, and no standard stream of the wizard's.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), ExpectedCode());
    const QList<qint64> servers = ClipboardServers();
    QCOMPARE(servers.size(), 1);
    QVERIFY(StatField(servers[0], 6) != qint64(getsid(0)));
    for (int stream = 0; stream < 3; ++stream)
        QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(servers[0]).arg(stream)),
                 QStringLiteral("/dev/null"));
    // Something else is copied (in the other editor): the copy has nothing
    // more to keep and ends.
    QVERIFY(Focus(otherWindow, windowManager));
    Keys(QStringLiteral("ctrl+a"));
    Keys(QStringLiteral("ctrl+c"));
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessRuns(servers[0]), kWindowTimeoutMs);
    QCOMPARE(ClipboardServers(), QList<qint64>());
    QTRY_COMPARE(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("Sub Main()"));
}

void TestMsgBoxWizardX11::targetTitleMustNameExactlyOneWindow_data()
{
    QTest::addColumn<int>("editorsOfTheTitle");
    QTest::newRow("one window") << 1;
    QTest::newRow("two windows") << 2;
}

// --target-title: the exact title, never a window whose title merely begins
// with it, and nothing at all when two windows share it. The window active at
// the start is a third one, which gets nothing either.
void TestMsgBoxWizardX11::targetTitleMustNameExactlyOneWindow()
{
    QFETCH(int, editorsOfTheTitle);
    WindowManager manager;
    QVERIFY(manager.running());

    const QString module = mDir->filePath(QStringLiteral("Module1.bas"));
    const QString twin = module + QStringLiteral(".bak");
    Program twinEditor;
    const quint64 active = OpenEditor(twinEditor, twin);
    QVERIFY(active);
    Program editors[2];
    for (int i = 0; i < editorsOfTheTitle; ++i)
        QVERIFY(OpenEditor(editors[i], module, i + 1));
    QVERIFY(Focus(active, true));

    QVERIFY(StartWizard({QStringLiteral("--target-title"), module}));
    TypePromptAndFinish();

    if (editorsOfTheTitle == 1) {
        QCOMPARE(mWizard.WaitForExit(), 0);
        const quint64 target = WaitForWindows(u'*' + module);
        QVERIFY(target);
        QVERIFY(WaitForFocus(target));
        Keys(QStringLiteral("ctrl+s"));
        QTRY_COMPARE_WITH_TIMEOUT(ReadFile(module), SavedWithCode(), kWindowTimeoutMs);
    } else {
        QVERIFY(WaitForWindows(kWizardTitle, 2));   // the notice
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), ExpectedCode(), kWindowTimeoutMs);
        Keys(QStringLiteral("Return"));
        QCOMPARE(mWizard.WaitForExit(), 0);
        QCOMPARE(WindowsTitled(module).size(), 2);   // neither marked as changed
        QCOMPARE(ReadFile(module), kModuleText);
    }
    QCOMPARE(WindowsTitled(twin).size(), 1);
    QCOMPARE(ReadFile(twin), kModuleText);
}

void TestMsgBoxWizardX11::newWindowWithTheClosedTargetsIdGetsNothing_data()
{
    pastesIntoTheWindowActiveAtStart_data();
}

// The editor the wizard was started from is quit, and one on another file
// opens: the X server gives the new window the closed window's id. The
// wizard pastes into neither; the code stays on the clipboard.
void TestMsgBoxWizardX11::newWindowWithTheClosedTargetsIdGetsNothing()
{
    QFETCH(bool, windowManager);
    std::optional<WindowManager> manager;
    if (windowManager) {
        manager.emplace();
        QVERIFY(manager->running());
    }

    const QString first = mDir->filePath(QStringLiteral("a.txt"));
    const QString second = mDir->filePath(QStringLiteral("b.txt"));
    Program editor;
    const quint64 target = OpenEditor(editor, first);
    QVERIFY(target);
    QVERIFY(Focus(target, windowManager));
    QVERIFY(StartWizard());

    editor.Stop();
    QVERIFY(WaitForWindows(first, 0));
    // The X server gives the closed window's id to a new window once the
    // closed program's connection slot is free again (other clients may hold
    // it for a moment): the editor on the other file is started until its
    // window has that id.
    Program next;
    quint64 reused = 0;
    for (int attempt = 0; attempt < 5 && reused != target; ++attempt) {
        next.Stop();
        QVERIFY(WaitForWindows(second, 0));
        reused = OpenEditor(next, second);
    }
    QCOMPARE(reused, target);   // the same id, a new window

    const quint64 wizard = WaitForWindows(kWizardTitle);
    QVERIFY(wizard);
    QVERIFY(Focus(wizard, windowManager));
    TypePromptAndFinish();
    QVERIFY(WaitForWindows(kWizardTitle, 2));   // the notice
    Keys(QStringLiteral("Return"));
    QCOMPARE(mWizard.WaitForExit(), 0);

    QCOMPARE(WindowsTitled(second).size(), 1);   // not marked as changed
    QCOMPARE(ReadFile(second), kModuleText);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), ExpectedCode());
}

QTEST_MAIN(TestMsgBoxWizardX11)
#include "tst_msgbox_wizard_x11.moc"
