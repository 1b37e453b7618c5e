// The stand-in host IDE on its own: its object model's errors, the active code
// window, menu-line clicks that fail, pasting, the Add-In Manager's list and
// file, and the windows' icon.
#include "addinmanager.h"
#include "addins.h"
#include "fake_desktop.h"
#include "hostide.h"
#include "registration.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Counts every click before running the optional callback, so a callback that throws still has its
// click counted.
struct Sink : vbide::IMenuClickSink {
    std::function<void()> onClick;
    int clicks = 0;
    void AfterClick() override
    {
        ++clicks;
        if (onClick)
            onClick();
    }
};

// Marker values that WriteSettings acts on instead of writing them; ReadSettings returns kNoFile
// when the file cannot be opened, so a test can compare what it read with its row's value even
// when no file exists.
const QByteArray kNoFile = QByteArrayLiteral("<no file>");
const QByteArray kFolder = QByteArrayLiteral("<folder>");

// Puts `text` in the host's settings file; kNoFile leaves no file there,
// kFolder puts a folder in its place so that no write can reach it.
bool WriteSettings(const QByteArray& text)
{
    const QString path = vbide::VbIniPath();
    // A folder left by an earlier kFolder row must be removed recursively, because QFile::remove
    // deletes only files.
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    QFile::remove(path);
    // Succeeds only if nothing is left at the path after the removal above.
    if (text == kNoFile)
        return !QFile::exists(path);
    if (text == kFolder)
        return QDir().mkpath(path);
    QFile file(path);
    // Fails on a short write; the file is closed when `file` goes out of scope, before any host
    // reads it.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Returns the whole settings file as bytes, or kNoFile when it cannot be opened.
QByteArray ReadSettings()
{
    QFile file(vbide::VbIniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : kNoFile;
}

QString EntryOf(platform::IDesktop& desktop, const QString& classId)
{
    // The profile call fills a string that already exists with the given size, so it is pre-filled
    // with 64 null characters.
    QString value(64, QChar(u'\0'));
    value.truncate(desktop.GetPrivateProfileString(vbide::AddInsSection(), classId,
                                                   QStringLiteral("<none>"), value, 64,
                                                   vbide::VbIniFileName()));
    return value;
}

// Opens the Add-In Manager from its menu line and hands the dialog to `use`;
// a dialog that `use` leaves open is cancelled.
void WithManager(hostide::HostIde& ide, const std::function<void(hostide::AddInManagerDialog&)>& use)
{
    // The timer is queued before the trigger because the trigger opens a modal dialog; the
    // dialog's own event loop then runs the timer.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<hostide::AddInManagerDialog*>(QApplication::activeModalWidget());
        // With no modal Add-In Manager open, `seen` stays false and the check below fails.
        if (!dialog)
            return;
        seen = true;
        use(*dialog);
        // Rejecting ends the modal loop, so that trigger() returns.
        if (dialog->isVisible())
            dialog->reject();
    });
    ide.MainWindow().AddInManagerAction()->trigger();
    // A failing QVERIFY here returns only from this helper; the test is still marked as failed.
    QVERIFY2(seen, "the Add-In Manager did not open");
}

// Ticks or unticks the check box from the keyboard: focus on it, then Space.
void Toggle(QCheckBox* box)
{
    box->setFocus(Qt::TabFocusReason);
    // Space toggles the focused box, as a keyboard user would.
    QTest::keyClick(box, Qt::Key_Space);
}

// Matches the box's object name, which holds the class identifier, with case; returns null when no
// box matches, and callers check for that.
QCheckBox* BoxOf(hostide::AddInManagerDialog& dialog, const QString& classId)
{
    for (QCheckBox* box : dialog.Boxes()) {
        if (box->objectName() == classId)
            return box;
    }
    return nullptr;
}

// Only platform::Error is caught, so any other exception escapes and fails the test. A call that
// does not throw yields an empty string, which callers treat as "did not fail".
QString FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::Error& error) {
        return error.Description();
    }
    return QString();
}

} // namespace

// init gives each test a fresh fake desktop, desktop scope and host IDE, and cleanup destroys them
// in the reverse order.
class TestHostIde : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void objectModelCallsFailReadably_data();
    void objectModelCallsFailReadably();
    void activeCodeWindowIsTheMostRecentlyActive();
    void codePaneSelectionAndLines_data();
    void codePaneSelectionAndLines();
    void clickErrorsAreShownAndTheHostGoesOn_data();
    void clickErrorsAreShownAndTheHostGoesOn();
    void shiftInsertPastesAtTheCursor();
    void managerWritesOnlyChangedChoices();
    void releasedConnectorGetsNoMoreClicks();
    void unusableCopiesDoNotHideTheAddIn();
    void addInWithoutAUsableCopyIsReported();
    void managerNamesAddInsByDescription_data();
    void managerNamesAddInsByDescription();
    void tickingAnInstalledAddInRegistersIt_data();
    void tickingAnInstalledAddInRegistersIt();

private:
    // A temporary folder used as the configuration home for the whole run; init also passes it to
    // the host as a plugin folder.
    QTemporaryDir mConfig;
    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
    std::unique_ptr<hostide::HostIde> mIde;
};

void TestHostIde::initTestCase()
{
    QVERIFY(mConfig.isValid());
    // Set once, before init builds the first host, and kept for every test.
    qputenv("XDG_CONFIG_HOME", mConfig.path().toLocal8Bit());
}

void TestHostIde::init()
{
    mDesktop = std::make_unique<platform::FakeDesktop>();
    // Points the fake desktop's profile folder at the folder that holds the settings file, the
    // same path WriteSettings and ReadSettings use.
    mDesktop->profileFolder = QFileInfo(vbide::VbIniPath()).path();
    QVERIFY(QDir().mkpath(mDesktop->profileFolder));
    // The scope is made before the host and released only after the host is destroyed in cleanup.
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    // Every test starts without the settings file that an earlier one left.
    QVERIFY(WriteSettings(kNoFile));
    // Two plugin folders: the configuration folder and the folder of the Leaky add-in.
    mIde = std::make_unique<hostide::HostIde>(QStringList{mConfig.path(), QStringLiteral(LEAKY_ADDIN_DIR)});
    mIde->StartUp({});
    // The tests that follow activate windows, so the main window must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&mIde->MainWindow()));
}

void TestHostIde::cleanup()
{
    // The host goes first; flushing deferred deletions then destroys the widgets it scheduled for
    // deletion, and the loop checks that no top-level window stays visible.
    mIde.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!widget->isVisible());
    // Reverse order of init: the scope before the desktop it refers to.
    mScope.reset();
    mDesktop.reset();
}

void TestHostIde::objectModelCallsFailReadably_data()
{
    // Each row names a setup; the test maps it to a prepared call that must throw.
    QTest::addColumn<QString>("call");
    QTest::newRow("add a line without caption") << "add blank";
    QTest::newRow("remove a removed line") << "remove twice";
    QTest::newRow("connect a removed line") << "connect removed";
    QTest::newRow("disconnect an unknown number") << "disconnect unknown";
    QTest::newRow("disconnect twice") << "disconnect twice";
    QTest::newRow("second code window of a component") << "code window 1";
    QTest::newRow("caption of a closed code window") << "closed window";
    QTest::newRow("selection of a closed code window") << "closed pane";
    QTest::newRow("lines of a closed code window") << "closed module";
    QTest::newRow("selection beyond the last line") << "select line 3";
    QTest::newRow("selection beyond the line's end") << "select column 5";
    QTest::newRow("selection ending before its start") << "select backwards";
    QTest::newRow("lines beyond the module") << "lines 2 to 3";
    QTest::newRow("delete beyond the module") << "delete 3";
    QTest::newRow("insert beyond the end") << "insert 4";
}

void TestHostIde::objectModelCallsFailReadably()
{
    QFETCH(QString, call);
    vbide::Application& app = mIde->Application();
    vbide::MenuLines* items = app.AddInMenu()->MenuItems();
    // One live line with one connection gives every case a valid line and connection number to
    // misuse.
    vbide::MenuLine* line = items->Add(QStringLiteral("Probe"));
    Sink sink;
    const qint32 id = line->ConnectEvents(&sink);

    std::function<void()> failing;
    if (call == "add blank") {
        failing = [&] { items->Add(QStringLiteral("  ")); };
    } else if (call == "remove twice") {
        items->Remove(line);
        failing = [&] { items->Remove(line); };
    } else if (call == "connect removed") {
        items->Remove(line);
        failing = [&] { line->ConnectEvents(&sink); };
    } else if (call == "disconnect unknown") {
        // Only one connection is made on this line, so id + 100 was never handed out.
        failing = [&] { line->DisconnectEvents(id + 100); };
    } else if (call == "disconnect twice") {
        line->DisconnectEvents(id);
        failing = [&] { line->DisconnectEvents(id); };
    } else if (call == "code window 1") {
        // Only one code window exists, and index 0 names it, so index 1 lies past the end.
        mIde->NewCodeWindow();
        failing = [&] { app.ActiveProject()->ActiveComponent()->CodeWindows(1); };
    } else if (call == "closed window") {
        QPlainTextEdit* window = mIde->NewCodeWindow();
        vbide::CodeWindow* codeWindow = app.ActiveProject()->ActiveComponent()->CodeWindows(0);
        QCOMPARE(codeWindow->Caption(), QStringLiteral("Module1 (Code)"));
        // The widget is destroyed while the object-model window is kept; the lambda copies the
        // pointer because the local goes out of scope before the call.
        delete window;
        failing = [codeWindow] { codeWindow->Caption(); };
    }
    // A code window holding "abc" and "de" for the pane's calls.
    if (call.startsWith(QStringLiteral("select")) || call.startsWith(QStringLiteral("lines"))
        || call.startsWith(QStringLiteral("delete")) || call.startsWith(QStringLiteral("insert"))
        || call.startsWith(QStringLiteral("closed p")) || call.startsWith(QStringLiteral("closed m"))) {
        QPlainTextEdit* window = mIde->NewCodeWindow();
        window->setPlainText(QStringLiteral("abc\nde"));
        vbide::CodePane* pane = app.ActiveCodePane();
        QVERIFY(pane);
        vbide::CodeModule* module = pane->CodeModule();
        if (call == "closed pane") {
            delete window;
            // `pane` is copied into the lambda, since this block's locals are gone when the call
            // runs.
            failing = [pane] { vbide::SelectionOf(*pane); };
        } else if (call == "closed module") {
            delete window;
            failing = [module] { module->Lines(1, 1); };
        } else if (call == "select line 3") {
            failing = [pane] { pane->SetSelection(1, 1, 3, 1); };
        } else if (call == "select column 5") {
            failing = [pane] { pane->SetSelection(1, 5, 1, 5); };
        } else if (call == "select backwards") {
            failing = [pane] { pane->SetSelection(2, 1, 1, 2); };
        } else if (call == "lines 2 to 3") {
            failing = [module] { module->Lines(2, 2); };
        } else if (call == "delete 3") {
            failing = [module] { module->DeleteLines(3, 1); };
        } else if (call == "insert 4") {
            failing = [module] { module->InsertLines(4, QStringLiteral("x")); };
        }
        if (window && !call.startsWith(QStringLiteral("closed")))
            QCOMPARE(window->toPlainText(), QStringLiteral("abc\nde")); // a failing call changes nothing
    }
    // A description made only of spaces counts as none.
    const QString description = FailureOf(failing);
    QVERIFY2(!description.trimmed().isEmpty(), "the call must fail with a description");
}

void TestHostIde::codePaneSelectionAndLines_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text"); // after the edit
    // The module starts as the three lines "a\tb😀c", "second line" and "last"; each row gives the
    // whole text after one edit.
    QTest::newRow("replace a line with two") << "replace 2" << "a\tb\U0001F600c\none\ntwo\nlast";
    QTest::newRow("delete the middle line") << "delete 2" << "a\tb\U0001F600c\nlast";
    QTest::newRow("delete the last lines") << "delete 2,2" << "a\tb\U0001F600c";
    // This insert splits on a plain "\n", while the other edits use "\r\n"; both become separate
    // lines.
    QTest::newRow("insert before the first line") << "insert 1" << "one\ntwo\na\tb\U0001F600c\nsecond line\nlast";
    QTest::newRow("append") << "insert 4" << "a\tb\U0001F600c\nsecond line\nlast\none\ntwo";
}

void TestHostIde::codePaneSelectionAndLines()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QPlainTextEdit* window = mIde->NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->setPlainText(QStringLiteral("a\tb\U0001F600c\nsecond line\nlast"));
    vbide::CodePane* pane = mIde->Application().ActiveCodePane();
    QVERIFY(pane);
    // Asking again returns the same pane object.
    QCOMPARE(mIde->Application().ActiveCodePane(), pane); // one pane per window
    QCOMPARE(pane->Window()->Caption(), QStringLiteral("Module1 (Code)"));

    // The user selects from after the tab over the emoji with the keyboard:
    // columns count characters, a tab and an emoji one each.
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Right);
    // Ctrl+Home and two Right presses pass 'a' and the tab, leaving the cursor at column 3; two
    // Shift+Right presses select 'b' and the emoji. The emoji is two UTF-16 units in QString but a
    // single column, so the selection ends at column 5.
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(window->textCursor().selectedText(), QStringLiteral("b\U0001F600"));
    QCOMPARE(vbide::SelectionOf(*pane), (vbide::CodeSelection{1, 3, 1, 5}));

    // From before 'c' (column 5) to after "second", whose six characters end at column 7.
    pane->SetSelection(1, 5, 2, 7);
    // QTextCursor::selectedText marks a line break with U+2029, while TextOfRange below gives
    // "\r\n".
    QCOMPARE(window->textCursor().selectedText(), QStringLiteral("c\u2029second"));
    QCOMPARE(vbide::SelectionOf(*pane), (vbide::CodeSelection{1, 5, 2, 7}));
    vbide::CodeModule* module = pane->CodeModule();
    QCOMPARE(vbide::TextOfRange(*module, {1, 5, 2, 7}), QStringLiteral("c\r\nsecond"));
    QCOMPARE(module->CountOfLines(), 3);
    QCOMPARE(module->Lines(2, 2), QStringLiteral("second line\r\nlast"));

    if (edit == "replace 2")
        module->ReplaceLine(2, QStringLiteral("one\r\ntwo"));
    else if (edit == "delete 2")
        module->DeleteLines(2, 1);
    else if (edit == "delete 2,2")
        module->DeleteLines(2, 2);
    else if (edit == "insert 1")
        module->InsertLines(1, QStringLiteral("one\ntwo"));
    else if (edit == "insert 4")
        module->InsertLines(4, QStringLiteral("one\r\ntwo"));
    QCOMPARE(window->toPlainText(), text);
    // Clears the modified flag that the edits set, before cleanup destroys the host.
    window->document()->setModified(false);
}

void TestHostIde::activeCodeWindowIsTheMostRecentlyActive()
{
    vbide::Application* app = &mIde->Application();
    // With no code window open, the caption is empty.
    QCOMPARE(vbide::ActiveCodeWindowCaption(app), QString());

    QPlainTextEdit* one = mIde->NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowActive(one));
    QPlainTextEdit* two = mIde->NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowActive(two));
    // The second window of the project is named Module2.
    QCOMPARE(vbide::ActiveCodeWindowCaption(app), QStringLiteral("Module2 (Code)"));

    one->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(one));
    QCOMPARE(vbide::ActiveCodeWindowCaption(app), QStringLiteral("Module1 (Code)"));

    // Another window of the host taking the focus leaves the active code window.
    mIde->MainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mIde->MainWindow()));
    // Activating the main window does not change the answer: the most recently active code window
    // is still reported.
    QCOMPARE(vbide::ActiveCodeWindowCaption(app), QStringLiteral("Module1 (Code)"));

    one->close();
    // Flushing deferred deletions lets a window that closing scheduled for deletion be destroyed
    // before the check, so the answer falls back to the other window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(vbide::ActiveCodeWindowCaption(app), QStringLiteral("Module2 (Code)"));
    two->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(vbide::ActiveCodeWindowCaption(app), QString());
}

void TestHostIde::clickErrorsAreShownAndTheHostGoesOn_data()
{
    QTest::addColumn<bool>("hostError");
    QTest::newRow("host error") << true;
    QTest::newRow("other exception") << false;
}

void TestHostIde::clickErrorsAreShownAndTheHostGoesOn()
{
    QFETCH(bool, hostError);
    vbide::MenuLines* items = mIde->Application().AddInMenu()->MenuItems();
    vbide::MenuLine* line = items->Add(QStringLiteral("Failing..."));
    Sink failing;
    // The first sink throws; the second sink, connected after it on the same line, must still
    // receive the click.
    failing.onClick = [hostError] {
        if (hostError)
            throw platform::Error(QStringLiteral("The wizard could not start."));
        throw std::runtime_error("out of resources");
    };
    Sink second;
    line->ConnectEvents(&failing);
    line->ConnectEvents(&second);

    // A newly added line is the last action of the menu.
    QAction* action = mIde->MainWindow().AddInMenu()->actions().last();
    QCOMPARE(action->text(), QStringLiteral("Failing..."));
    action->trigger();

    QCOMPARE(failing.clicks, 1);
    QCOMPARE(second.clicks, 1);
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    // The prompt is the platform::Error description or the std::exception message, under the title
    // "Host IDE".
    QCOMPARE(mDesktop->msgBoxes[0].prompt, hostError ? QStringLiteral("The wizard could not start.")
                                                     : QStringLiteral("out of resources"));
    QCOMPARE(mDesktop->msgBoxes[0].title.value_or(QString()), QStringLiteral("Host IDE"));

    // The host still works: the next click arrives, a removed line is gone.
    action->trigger();
    QCOMPARE(second.clicks, 2);
    items->Remove(line);
    // Removing the line also takes its action off the menu.
    QVERIFY(!mIde->MainWindow().AddInMenu()->actions().contains(action));
}

void TestHostIde::shiftInsertPastesAtTheCursor()
{
    QPlainTextEdit* code = mIde->NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowActive(code));
    code->setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = code->textCursor();
    cursor.setPosition(1);
    code->setTextCursor(cursor);
    // The clipboard holds a "\r\n" break, and the cursor sits between 'a' and 'b'.
    QGuiApplication::clipboard()->setText(QStringLiteral("X\r\nY"));

    QTest::keyClick(code, Qt::Key_Insert, Qt::ShiftModifier);

    // The pasted "\r\n" becomes a single line break at the cursor.
    QCOMPARE(code->toPlainText(), QStringLiteral("aX\nYb"));
}

void TestHostIde::managerWritesOnlyChangedChoices()
{
    // The section header is lower-case and one entry has spaces around '='; both registered
    // entries are still listed, and the [Other] section's entry is not.
    const QByteArray before = "; settings of the host\r\n"
                              "[add-ins32]\r\n"
                              "Missing.Connect = 1\r\n"
                              "Idle.Connect=0\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "Kept.Connect=1\r\n";
    {
        QFile file(vbide::VbIniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    hostide::AddIns& addIns = mIde->AddInList();
    QCOMPARE(vbide::RegisteredAddIns(), (QStringList{"Missing.Connect", "Idle.Connect"}));

    // "1" asks for a load at start; a plugin that is not there is reported.
    addIns.ConnectAtStart({});
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    QVERIFY(mDesktop->msgBoxes[0].prompt.contains(QStringLiteral("Missing.Connect")));
    QVERIFY(!addIns.IsConnected(QStringLiteral("Missing.Connect")));

    // Cancel changes nothing; OK with both unticked writes "0" for the one that said "1".
    QList<bool> shown;
    // The first pass cancels and the second presses OK; each timer is queued before
    // ShowAddInManager opens the modal dialog.
    for (bool ok : {false, true}) {
        QTimer::singleShot(0, [&shown, ok] {
            auto* dialog = qobject_cast<hostide::AddInManagerDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QCheckBox* box : dialog->Boxes())
                shown.append(box->isChecked());
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(
                                  ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        mIde->ShowAddInManager();
        QFile file(vbide::VbIniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        if (ok) {
            // That one line changes (its layout is the profile functions' affair).
            const auto others = [](const QByteArray& text) {
                QList<QByteArray> lines = text.split('\n');
                lines.removeIf([](const QByteArray& line) { return line.startsWith("Missing.Connect"); });
                return lines;
            };
            QCOMPARE(others(after), others(before));
            QVERIFY(!vbide::AddInLoadsAtStart(QStringLiteral("Missing.Connect")));
            // A 16-character buffer with an empty default, read through the fake desktop's profile
            // function.
            QString value(16, QChar(u'\0'));
            value.truncate(mDesktop->GetPrivateProfileString(vbide::AddInsSection(),
                                                             QStringLiteral("Missing.Connect"), QString(),
                                                             value, 16, vbide::VbIniFileName()));
            QCOMPARE(value, QStringLiteral("0"));
        } else {
            QCOMPARE(after, before);
        }
    }
    // Two registered add-ins and the installed Leaky one, twice.
    QCOMPARE(shown, QList<bool>(6, false));
    // Still only the start-up report: neither dialog pass added a message box.
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
}

void TestHostIde::releasedConnectorGetsNoMoreClicks()
{
    hostide::AddIns& addIns = mIde->AddInList();
    // Connected under one spelling and checked under another, so class identifiers are compared
    // without case.
    addIns.Connect(QStringLiteral("Leaky.clsConnector"));
    QVERIFY(addIns.IsConnected(QStringLiteral("leaky.CLSCONNECTOR")));
    QAction* line = mIde->MainWindow().AddInMenu()->actions().last();
    QCOMPARE(line->text(), QStringLiteral("Leaky..."));
    line->trigger();
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    // The Leaky add-in adds a "Leaky..." line, and clicking it shows this prompt.
    QCOMPARE(mDesktop->msgBoxes[0].prompt, QStringLiteral("Leaky clicked"));

    // Its disconnect leaves the line connected; the host has released the
    // connector, so a click must not reach it any more.
    addIns.Disconnect(QStringLiteral("Leaky.clsConnector"));
    QVERIFY(!addIns.IsConnected(QStringLiteral("Leaky.clsConnector")));
    line->trigger();
    // No new prompt after the disconnect.
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
}

void TestHostIde::unusableCopiesDoNotHideTheAddIn()
{
    // The folder holds a copy that does not load and a foreign one, both
    // naming the add-in's class and sorting before the working file.
    const QDir twins(QStringLiteral(TWIN_ADDIN_DIR));
    const QString damaged = twins.filePath(QStringLiteral("libtwin_1_damaged.so"));
    const QString foreign = twins.filePath(QStringLiteral("libtwin_2_foreign.so"));
    const QString working = twins.filePath(QStringLiteral("libtwin_3.so"));
    // Checks the name order, so that both unusable copies sort before the working file.
    QCOMPARE(twins.entryList(QDir::Files, QDir::Name),
             (QStringList{"libtwin_1_damaged.so", "libtwin_2_foreign.so", "libtwin_3.so"}));

    // A separate add-in list over the twin folder alone, sharing the host's application and menu
    // lines.
    hostide::AddIns addIns(mIde->Application(), mIde->Application().MenuLines(), {twins.path()});
    // Connecting must succeed through the third, working file.
    QVERIFY(hostide::Guarded([&] { addIns.Connect(QStringLiteral("Twin.clsConnector")); }));
    QVERIFY(addIns.IsConnected(QStringLiteral("Twin.clsConnector")));

    // The copies that could not be used are named, once.
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    const QString report = mDesktop->msgBoxes[0].prompt;
    QCOMPARE(mDesktop->msgBoxes[0].title.value_or(QString()), QStringLiteral("Host IDE"));
    // Each unusable copy appears as its path followed by ": "; the working file does not.
    QVERIFY2(report.contains(damaged + QStringLiteral(": ")) && report.contains(foreign + QStringLiteral(": ")),
             qPrintable(report));
    QVERIFY2(!report.contains(working + QStringLiteral(": ")), qPrintable(report));
}

void TestHostIde::addInWithoutAUsableCopyIsReported()
{
    // The damaged copy and the foreign one without the working file. The
    // foreign one is linked, not copied, so that it is not loaded twice.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Renamed so that the only files left are the damaged and the foreign copy.
    const QString damaged = folder.filePath(QStringLiteral("libtwin_1.so"));
    const QString foreign = folder.filePath(QStringLiteral("libtwin_2.so"));
    QVERIFY(QFile::copy(QStringLiteral(TWIN_ADDIN_DIR "/libtwin_1_damaged.so"), damaged));
    QVERIFY(QFile::link(QStringLiteral(TWIN_ADDIN_DIR "/libtwin_2_foreign.so"), foreign));

    hostide::AddIns addIns(mIde->Application(), mIde->Application().MenuLines(), {folder.path()});
    // The failure quotes the identifier as it was passed, with its case.
    const QString failure = FailureOf([&] { addIns.Connect(QStringLiteral("twin.CLSCONNECTOR")); });
    QVERIFY2(failure.contains(QStringLiteral("\"twin.CLSCONNECTOR\" could not be loaded")), qPrintable(failure));
    QVERIFY2(failure.contains(damaged + QStringLiteral(": ")) && failure.contains(foreign + QStringLiteral(": ")),
             qPrintable(failure));
    QVERIFY(!addIns.IsConnected(QStringLiteral("Twin.clsConnector")));
    // The failure is thrown to the caller instead of being shown in a message box.
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestHostIde::managerNamesAddInsByDescription_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("classIds"); // the boxes, in order
    QTest::addColumn<QStringList>("captions");
    // "&&" is how the caption shows a single ampersand of the description; the test turns it back
    // into one ampersand for the accessible name.
    const QString described = QStringLiteral("Sample && Son Add-In");
    // Without a settings file, only the installed add-ins are listed, Leaky's folder before
    // Described's.
    QTest::newRow("no settings file")
        << kNoFile << QStringList{"Leaky.clsConnector", "Described.clsConnector"}
        << QStringList{"Leaky.clsConnector", described};
    // Registered entries come first, even Gone.Connect, which has no plugin; Leaky.clsConnector is
    // registered, so it is not listed again among the installed ones.
    QTest::newRow("registered first, installed after")
        << QByteArray("[Add-Ins32]\nGone.Connect=0\nLeaky.clsConnector=0\n")
        << QStringList{"Gone.Connect", "Leaky.clsConnector", "Described.clsConnector"}
        << QStringList{"Gone.Connect", "Leaky.clsConnector", described};
    // The registered spelling is kept as the box's identifier, but the caption is still the
    // plugin's description.
    QTest::newRow("registered under another case, listed once")
        << QByteArray("[Add-Ins32]\r\ndescribed.CLSCONNECTOR=0\r\n")
        << QStringList{"described.CLSCONNECTOR", "Leaky.clsConnector"} << QStringList{described, "Leaky.clsConnector"};
}

// Each add-in is listed once, by its description where its plugin has one
// (an ampersand in it is shown, not taken as an access key) and by its class
// identifier otherwise; only OK changes the settings file.
void TestHostIde::managerNamesAddInsByDescription()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, classIds);
    QFETCH(QStringList, captions);
    // The old host is destroyed before the row's settings are written, so that the new host reads
    // them when it starts.
    mIde.reset();
    QVERIFY(WriteSettings(settings));
    mIde = std::make_unique<hostide::HostIde>(
        QStringList{QStringLiteral(LEAKY_ADDIN_DIR), QStringLiteral(DESCRIBED_ADDIN_DIR)});
    mIde->StartUp({});

    QStringList shownIds, shownCaptions, names;
    WithManager(*mIde, [&](hostide::AddInManagerDialog& dialog) {
        for (QCheckBox* box : dialog.Boxes()) {
            shownIds.append(box->objectName());
            shownCaptions.append(box->text());
            names.append(box->accessibleName());
            // No box starts ticked: every row holds only "0" entries or no file, and nothing has
            // been connected.
            QVERIFY(!box->isChecked());
        }
        // Ticked and cancelled: nothing is registered or connected.
        for (QCheckBox* box : dialog.Boxes()) {
            Toggle(box);
            QVERIFY(box->isChecked());
        }
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(shownIds, classIds);
    QCOMPARE(shownCaptions, captions);
    for (QString& caption : captions)
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    QCOMPARE(names, captions);
    // Byte for byte the same, including no file at all for the kNoFile row.
    QCOMPARE(ReadSettings(), settings);
    QVERIFY(!mIde->AddInList().IsConnected(QStringLiteral("Described.clsConnector")));
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestHostIde::tickingAnInstalledAddInRegistersIt_data()
{
    QTest::addColumn<QString>("plugin"); // the installed plugin file
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("entry");   // its value in the settings file afterwards
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("error");   // part of the one error box; none when empty

    // Plugin paths come from the folder macros defined for the build.
    const QString described = QStringLiteral(DESCRIBED_ADDIN_DIR "/libtst_described_addin.so");
    const QString damaged = QStringLiteral(TWIN_ADDIN_DIR "/libtwin_1_damaged.so");
    QTest::newRow("no settings file") << described << "Described.clsConnector" << kNoFile << "1" << true << "";
    QTest::newRow("beside other entries")
        << described << "Described.clsConnector" << QByteArray("; host\r\n[Add-Ins32]\r\nGone.Connect=0\r\n")
        << "1" << true << "";
    QTest::newRow("fails to load: registered, not loaded at start")
        << damaged << "Twin.clsConnector" << kNoFile << "0" << false << "could not be loaded";
    QTest::newRow("settings file cannot be written: connected for this run")
        << described << "Described.clsConnector" << kFolder << "<none>" << true
        << "could not be registered in " + vbide::VbIniPath() + ": it is a folder, not a file.";
}

// Ticking an add-in that is installed but not registered registers it the way
// its own start-up does ("0"), connects it, and then stores the choice ("1").
void TestHostIde::tickingAnInstalledAddInRegistersIt()
{
    QFETCH(QString, plugin);
    QFETCH(QString, classId);
    QFETCH(QByteArray, settings);
    QFETCH(QString, entry);
    QFETCH(bool, connected);
    QFETCH(QString, error);

    QTemporaryDir installed;
    QVERIFY(installed.isValid());
    // The plugin is copied into a folder of its own, so that the host finds only that one add-in.
    QVERIFY(QFile::copy(plugin, installed.filePath(QFileInfo(plugin).fileName())));
    mIde.reset();
    // Written after the previous host is gone and before the new one starts.
    QVERIFY(WriteSettings(settings));
    mIde = std::make_unique<hostide::HostIde>(QStringList{installed.path()});
    mIde->StartUp({});

    WithManager(*mIde, [&](hostide::AddInManagerDialog& dialog) {
        QCheckBox* box = BoxOf(dialog, classId);
        QVERIFY(box);
        // An add-in that is installed but not registered says so in its tooltip; once registered,
        // the tooltip is just the class identifier.
        QVERIFY(box->toolTip().contains(QStringLiteral("installed")));
        Toggle(box);
        QVERIFY(box->isChecked());
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });

    QCOMPARE(EntryOf(*mDesktop, classId), entry);
    QCOMPARE(mIde->AddInList().IsConnected(classId), connected);
    if (error.isEmpty()) {
        QVERIFY2(mDesktop->msgBoxes.isEmpty(), qPrintable(mDesktop->msgBoxes.value(0).prompt));
    } else {
        QCOMPARE(mDesktop->msgBoxes.size(), 1);
        QVERIFY2(mDesktop->msgBoxes[0].prompt.contains(error), qPrintable(mDesktop->msgBoxes[0].prompt));
    }
    // Only for rows that hold real file contents; the marker rows have no lines to compare.
    if (settings != kNoFile && settings != kFolder) {
        // Only the add-in's own line is new.
        QList<QByteArray> lines = ReadSettings().split('\n');
        lines.removeIf([&classId](const QByteArray& line) { return line.startsWith(classId.toUtf8()); });
        QCOMPARE(lines, settings.split('\n'));
    }
    if (connected) {
        // A connected Described add-in adds its "Described..." line to the menu.
        const QList<QAction*> lines = mIde->MainWindow().AddInMenu()->actions();
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QAction* line) { return line->text() == QStringLiteral("Described..."); }));
    }

    // Once registered it is listed as registered, ticked while connected.
    if (entry != QStringLiteral("<none>")) {
        WithManager(*mIde, [&](hostide::AddInManagerDialog& dialog) {
            QCheckBox* box = BoxOf(dialog, classId);
            QVERIFY(box);
            // Registered now, so the tooltip is only the class identifier.
            QCOMPARE(box->toolTip(), classId);
            QCOMPARE(box->isChecked(), connected);
        });
    }
}

// Because QApplication is included, QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestHostIde)
#include "tst_hostide.moc"
