// The wizard window as the user meets it: steps, the prompt rule, Finish and
// its hand-over, closing, the tab order, the step-3 fields and the previews.
#include "wizard_fixture.h"

#include "captions.h"

#include "codegen.h"
#include "fonts.h"
#include "syscolor.h"
#include "vbide.h"
#include "vbinst.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Expected prompt of the box shown when no code window can take the paste; finish and handOver
// compare it verbatim, so any change to the wizard's wording must be made here too.
const QString kNotice = QStringLiteral("Unable to find active code window -- generated code copied to clipboard only.");
// Title the preview shows when no usable title comes from page 3, as the preview rows expect.
const QString kDefaultTitle = QStringLiteral("Name of your application");

// A host IDE whose active code window has a given caption, or whose chain of
// calls fails at the first step.
class StandInHost : public vbide::Application, vbide::Project, vbide::Component, vbide::CodeWindow {
public:
    // Returned by Caption(); handOver sets it per row, and the wizard looks for a desktop window
    // with this caption.
    QString caption;
    // When set, ActiveProject throws, so the wizard's walk along the host chain fails before any
    // caption is read.
    bool fails = false;
    vbide::Menu* AddInMenu() override { return nullptr; }
    // Every link of the chain returns this same object, so one instance answers the whole walk
    // from application to code window caption.
    vbide::Project* ActiveProject() override
    {
        if (fails)
            throw platform::Error(QStringLiteral("The host IDE did not answer."));
        return this;
    }
    vbide::CodePane* ActiveCodePane() override { return nullptr; } // the caption chain only
    vbide::Component* ActiveComponent() override { return this; }
    // The index is ignored; any requested code window is this object.
    vbide::CodeWindow* CodeWindows(qint32) override { return this; }
    QString Caption() override { return caption; }
};

} // namespace

// Each private slot is a test, and a slot with a _data partner runs once per row of that table;
// Q_OBJECT and the moc include at the end let QtTest find them.
class TestWizardWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the substitutions are in place before any window is
    // built or any caption is measured.
    void initTestCase() { platform::RegisterFontSubstitutions(); }

    void freshWindow_data();
    void freshWindow();
    void promptRule_data();
    void promptRule();
    void steps();
    void finish_data();
    void finish();
    void handOver_data();
    void handOver();
    void enterInPromptGivesLineBreakInCode();
    void promptKeepsWhatIsTyped_data();
    void promptKeepsWhatIsTyped();
    void layoutAndCaptions();
    void unload_data();
    void unload();
    void unloadWhileMinimizedKeepsStoredPosition();
    void tabOrder_data();
    void tabOrder();
    void accessKeys();
    void helpFileRule();
    void contextBox_data();
    void contextBox();
    void preview_data();
    void preview();
    void clipboardViewer_data();
    void clipboardViewer();
    void aboutBox();
};

void TestWizardWindow::freshWindow_data()
{
    // "load" picks how the window under test came to be: first load, reload right away, or reload
    // after idle time.
    QTest::addColumn<QString>("load");
    QTest::newRow("first load") << "first";
    // Used, closed and loaded again by the next menu pick: the same fresh
    // window, whether it is built at the pick or was built ahead while the
    // program was idle.
    QTest::newRow("loaded again at once") << "again";
    QTest::newRow("loaded again after an idle moment") << "idle";
}

// For "again" and "idle", the first window is used (prompt typed, two steps taken, a help file
// typed), then unloaded and shown again; the later checks then apply to every row alike.
void TestWizardWindow::freshWindow()
{
    QFETCH(QString, load);
    WizardRun run;
    if (load != "first") {
        QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Used?"));
        QTest::mouseClick(run.window->cmdNext, Qt::LeftButton);
        QTest::mouseClick(run.window->cmdNext, Qt::LeftButton);
        QTest::keyClicks(run.window->cboHelpfile->lineEdit(), QStringLiteral("typed.hlp"));
        // Held in a QPointer so the old window can be told apart from the new one after unloading.
        const QPointer<frmWizard> used = run.window;
        run.wizard().UnloadWindow();
        QPointer<frmWizard> ahead;
        if (load == "idle") {
            // Scans top-level widgets for a wizard window other than the unloaded one; QTRY_VERIFY
            // polls it while the event loop does its idle work.
            auto builtAhead = [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* window = qobject_cast<frmWizard*>(widget); window && window != used)
                        ahead = window;
                return bool(ahead);
            };
            QTRY_VERIFY(builtAhead());
            // Unknown to the window system until it is loaded.
            QVERIFY(!ahead->isVisible());
            QVERIFY(!ahead->windowHandle());
        }
        // Show followed by SetFormLoaded acts like the menu pick that reloads the wizard; Reattach
        // points run at the new window.
        run.wizard().Show();
        run.wizard().SetFormLoaded(true);
        run.Reattach();
        QVERIFY(run.window && run.window != used);
        // A window built during idle time must be the very one that is shown, not a second one.
        if (ahead)
            QCOMPARE(run.window.data(), ahead.data());
        // The help file typed into the old window must not carry over into the new one.
        QCOMPARE(run.child<QComboBox>("cboHelpfile")->currentText(), QString());
        QVERIFY(run.child<PromptEdit>("txtPrompt")->Text().isEmpty());
    }
    QVERIFY(run.window);
    QVERIFY(run.activeWindow);
    frmWizard* w = run.window;
    QCOMPARE(w->windowTitle(), QStringLiteral("Tolva Message Box Wizard"));
    QVERIFY(!w->windowIcon().isNull());
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the window fixed-size.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    // The client area is 5250 by 2910 twips, which at 15 twips per pixel is 350 by 194 pixels.
    QCOMPARE(w->centralWidget()->size(), QSize(5250 / 15, 2910 / 15));

    // Options as with an empty store.
    const clsWizard& z = run.wizard();
    // kEmptyStoreOptions is what the wizard reads when nothing has been stored.
    QCOMPARE(OptionsOf(z), kEmptyStoreOptions);
    QCOMPARE(z.Step(), 1);
    QVERIFY(z.FormLoaded());

    // Centred, in whole twips with the fraction dropped.
    const QSize size = w->SizeTwips();
    // Centred on a screen taken as 1024 by 768 pixels (15360 by 11520 twips). The leftover space
    // is halved with integer division, so an odd leftover drops half a twip, and the result then
    // passes through Px and Twips.
    QCOMPARE(w->PositionTwips(), QPoint(platform::Twips(platform::Px((1024 * 15 - size.width()) / 2)),
                                        platform::Twips(platform::Px((768 * 15 - size.height()) / 2))));

    QCOMPARE(run.child<QLabel>("lblStepInfo")->text(), QStringLiteral("Step 1 of 3"));
    // With an empty prompt only Close can act; promptRule covers how typing changes this.
    for (const char* name : {"cmdBack", "cmdNext", "cmdFinish", "cmdPreview_0"})
        QVERIFY2(!run.child<QPushButton>(name)->isEnabled(), name);
    QVERIFY(run.child<QPushButton>("cmdCancel")->isEnabled());
    QVERIFY(run.child<QWidget>("frmStep_1")->isEnabled());
    QVERIFY(!run.child<QWidget>("frmStep_2")->isEnabled());
    QVERIFY(!run.child<QWidget>("frmStep_3")->isEnabled());
    QVERIFY(InFront(run.child<QWidget>("frmStep_1")));
    QCOMPARE(FocusName(), QStringLiteral("txtPrompt"));
    // Context ID stays disabled until a help file is given, as helpFileRule checks.
    QVERIFY(!run.child<QLineEdit>("txtContextID")->isEnabled());
    QVERIFY(!run.child<QLabel>("lblContextID")->isEnabled());

    // The key catcher is empty and lies beyond page 1's right edge.
    auto* hidden = run.child<QLineEdit>("txtHiddenIcon");
    QVERIFY(hidden->text().isEmpty());
    // Placed at or beyond page 1's width, the catcher can take focus and keys without showing
    // inside the page.
    QVERIFY(hidden->x() >= run.child<QWidget>("frmStep_1")->width());
}

void TestWizardWindow::promptRule_data()
{
    // Each row types some text, erases part of it with Backspace, and says whether the buttons
    // that depend on the prompt end up enabled.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("one character") << "a" << 0 << true;
    // Spaces alone still count, so the rule is "not empty" rather than "not blank".
    QTest::newRow("blanks only count as a prompt") << "   " << 0 << true;
    QTest::newRow("everything deleted") << "ab" << 2 << false;
    QTest::newRow("part deleted") << "ab" << 1 << true;
}

void TestWizardWindow::promptRule()
{
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(bool, enabled);
    WizardRun run;
    Type(typed);
    for (int i = 0; i < backspaces; ++i)
        Key(Qt::Key_Backspace);
    // Next, Finish and the step-1 Preview follow the prompt together, while Back stays off on step
    // 1 whatever is typed.
    for (const char* name : {"cmdNext", "cmdFinish", "cmdPreview_0"})
        QVERIFY2(run.child<QPushButton>(name)->isEnabled() == enabled, name);
    QVERIFY(!run.child<QPushButton>("cmdBack")->isEnabled());
}

void TestWizardWindow::steps()
{
    WizardRun run;
    auto* next = run.child<QPushButton>("cmdNext");
    auto* back = run.child<QPushButton>("cmdBack");
    auto* finish = run.child<QPushButton>("cmdFinish");
    auto* caption = run.child<QLabel>("lblStepInfo");
    // Index 0 is unused, so page[step] matches the step number.
    QWidget* page[4] = {nullptr, run.child<QWidget>("frmStep_1"), run.child<QWidget>("frmStep_2"),
                        run.child<QWidget>("frmStep_3")};
    Type("Hello");

    struct Expect { int step; bool back, next, finish; const char* focus; };
    // Checks one step state: Step(), the caption, that only the current page is enabled and in
    // front, the three navigation buttons, and where focus lands.
    auto check = [&](const Expect& e) {
        QCOMPARE(run.wizard().Step(), e.step);
        QCOMPARE(caption->text(), QStringLiteral("Step %1 of 3").arg(e.step));
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(page[i]->isEnabled(), i == e.step);
        }
        QVERIFY(InFront(page[e.step]));
        QCOMPARE(back->isEnabled(), e.back);
        QCOMPARE(next->isEnabled(), e.next);
        QCOMPARE(finish->isEnabled(), e.finish);
        QCOMPARE(FocusName(), QString::fromLatin1(e.focus));
    };

    QTest::mouseClick(next, Qt::LeftButton);
    // Arriving on step 2 puts focus on cmdOK, the first button of the group picker.
    check({2, true, true, true, "cmdOK"});
    QTest::mouseClick(next, Qt::LeftButton);
    // On the last step Next turns off and focus goes to the title box.
    check({3, true, false, true, "cboTitle"});
    QTest::mouseClick(back, Qt::LeftButton);
    check({2, true, true, true, "cmdOK"});
    QTest::mouseClick(back, Qt::LeftButton);
    // Back on step 1, focus returns to the prompt, and Next and Finish stay on because the prompt
    // still holds text.
    check({1, false, true, true, "txtPrompt"});
    // The access key of Next works from the prompt (the button animates its click).
    Key(Qt::Key_N, Qt::AltModifier);
    // QTRY_COMPARE polls, because the step changes only once the animated click has finished.
    QTRY_COMPARE(run.wizard().Step(), 2);
    check({2, true, true, true, "cmdOK"});
}

void TestWizardWindow::finish_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("finishOption");
    // Steps 1 to 3 crossed with finish options 0, 1 and 2 give nine rows, and one row adds an
    // option outside that range.
    for (int step = 1; step <= 3; ++step)
        for (int option = 0; option <= 2; ++option)
            QTest::addRow("step %d, finish option %d", step, option) << step << option;
    // Option 7 takes neither the option-1 nor the option-2 path and skips the checks made only for
    // 0, so only the common reset is checked for it.
    QTest::newRow("step 3, finish option 7 does nothing more") << 3 << 7;
}

void TestWizardWindow::finish()
{
    QFETCH(int, step);
    QFETCH(int, finishOption);
    // The lambda writes the finish option into the fake store; the FinishOption() comparison below
    // confirms that the wizard read it.
    WizardRun run([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyFinishOption, QString::number(finishOption));
    });
    QCOMPARE(run.wizard().FinishOption(), finishOption);
    Type("Save changes?");
    for (int i = 1; i < step; ++i)
        QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    if (step == 3) {
        // Title and system modal are set only on step 3, so only that row's generated code carries
        // them.
        Type("My Title");   // the focus is in the title box
        QTest::mouseClick(run.child<QCheckBox>("chkSystemModal"), Qt::LeftButton);
    }

    // The generator inputs the wizard should hand over. Icon, group and default are read back from
    // the wizard, because the test leaves them as they start.
    codegen::GenerationInputs expected;
    expected.step = msgbox::Int16(step);
    expected.prompt = "Save changes?";
    expected.title = step == 3 ? "My Title" : "";
    expected.systemModal = step == 3 ? 1 : 0;
    expected.icon = run.wizard().Icon();
    expected.buttonGroup = run.wizard().ButtonGroup();
    expected.defaultButton = run.wizard().DefaultButton();

    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);

    // The code is on the clipboard; with no host IDE the notice shows once.
    QCOMPARE(run.fake.clipboard, QString::fromStdString(codegen::BuildCodeText(expected)));
    QVERIFY(run.fake.clipboard.contains(QStringLiteral("MsgBox")));
    // The clipboard is cleared exactly once during Finish.
    QCOMPARE(run.fake.clipboardClears, 1);
    QCOMPARE(run.fake.msgBoxes.size(), 1);
    QCOMPARE(run.fake.msgBoxes[0].prompt, kNotice);
    // msgBoxes records the boxes the wizard asked for; the notice goes out with style 16 and no
    // title.
    QCOMPARE(run.fake.msgBoxes[0].style, 16);
    QVERIFY(!run.fake.msgBoxes[0].title.has_value());
    QVERIFY(run.fake.sentKeys.isEmpty());
    // Whatever the option, Finish sends the wizard back to step 1.
    QCOMPARE(run.wizard().Step(), 1);

    // The position is written at every Finish.
    QVERIFY(!run.stored(settings::kSectionSettings, settings::kKeyWindowPosition).isEmpty());

    // Option 1 unloads the window, and the stored icon is 64, the icon the run started with.
    if (finishOption == 1) {
        QVERIFY(!run.wizard().Window());
        QVERIFY(!run.wizard().FormLoaded());
        QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyIcon), QStringLiteral("64"));
        return;
    }
    QVERIFY(run.wizard().Window());
    // Option 2 keeps the window but minimizes it; the other options leave it in its normal state.
    QCOMPARE(run.window->isMinimized(), finishOption == 2);
    QVERIFY(run.wizard().FormLoaded());
    QVERIFY(run.child<PromptEdit>("txtPrompt")->Text().isEmpty());
    QCOMPARE(run.child<QLabel>("lblStepInfo")->text(), QStringLiteral("Step 1 of 3"));
    for (const char* name : {"cmdBack", "cmdNext", "cmdFinish", "cmdPreview_0"})
        QVERIFY2(!run.child<QPushButton>(name)->isEnabled(), name);
    QVERIFY(run.child<QWidget>("frmStep_1")->isEnabled());
    QVERIFY(InFront(run.child<QWidget>("frmStep_1")));
    QVERIFY(!run.child<QWidget>("frmStep_2")->isEnabled());
    QVERIFY(!run.child<QWidget>("frmStep_3")->isEnabled());
    if (finishOption == 0)
        QCOMPARE(FocusName(), QStringLiteral("txtPrompt"));
    // Page 3 keeps its fields for the next message box.
    QCOMPARE(run.child<QComboBox>("cboTitle")->currentText(), step == 3 ? QStringLiteral("My Title") : QString());
    QCOMPARE(run.child<QCheckBox>("chkSystemModal")->isChecked(), step == 3);

    // A following Next (after a new prompt) leads to step 2 as usual.
    if (finishOption == 0) {
        Type("Again");
        QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
        QCOMPARE(run.wizard().Step(), 2);
        // Only page 2 is active, so the fields page 3 kept do not enable it early.
        QVERIFY(!run.child<QWidget>("frmStep_3")->isEnabled());
    }
}

void TestWizardWindow::handOver_data()
{
    // Each row sets what the host reports, whether the fake desktop has a window with that
    // caption, and which call fails; pasted says whether the code should go in by keystrokes.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("windowExists");
    QTest::addColumn<bool>("hostFails");
    QTest::addColumn<bool>("sendFails");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("code window active") << "Module1 (Code)" << true << false << false << true;
    QTest::newRow("no code window") << "" << false << false << false << false;
    // The host names a code window, but the desktop has no window with that caption, so there is
    // nothing to activate.
    QTest::newRow("no window with that caption") << "Form1 (Code)" << false << false << false << false;
    QTest::newRow("host call fails") << "Module1 (Code)" << true << true << false << false;
    QTest::newRow("keystrokes fail") << "Module1 (Code)" << true << false << true << false;
}

void TestWizardWindow::handOver()
{
    QFETCH(QString, caption);
    QFETCH(bool, windowExists);
    QFETCH(bool, hostFails);
    QFETCH(bool, sendFails);
    QFETCH(bool, pasted);
    StandInHost host;
    host.caption = caption;
    host.fails = hostFails;
    // Sets the global host pointer for this test and clears it on scope exit, so later tests run
    // without a host. Because it is built before run, it also outlives the window's teardown.
    struct Connected {
        explicit Connected(vbide::Application* app) { goVBInst = app; }
        ~Connected() { goVBInst = nullptr; }
    } connected(&host);
    // Finish option 0 keeps the window open after Finish, which the Window() check below relies
    // on.
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyFinishOption, QStringLiteral("0"));
    });
    if (windowExists)
        run.fake.windows << caption;
    run.fake.failSendKeys = sendFails;
    Type("Hi");
    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);

    // The code reaches the clipboard in every row; pasting it into the code window is extra.
    QVERIFY(run.fake.clipboard.contains(QStringLiteral("\"Hi\"")));
    QVERIFY(run.wizard().Window());
    if (pasted) {
        // Exactly one window is activated, the one the host named, and then Shift+Insert is sent
        // with waiting switched on.
        QCOMPARE(run.fake.activated, QStringList{caption});
        // Waits, so that the paste is done before the wizard goes on.
        QCOMPARE(run.fake.sentKeys, (platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}}));
        QVERIFY(run.fake.msgBoxes.isEmpty());
    } else {
        // Any break in the chain (no matching window, a host throw, a failed send) ends in the
        // single notice instead of a paste.
        QCOMPARE(run.fake.msgBoxes.size(), 1);
        QCOMPARE(run.fake.msgBoxes[0].prompt, kNotice);
        QCOMPARE(run.fake.msgBoxes[0].style, 16);
    }
}

void TestWizardWindow::enterInPromptGivesLineBreakInCode()
{
    // Finish option 0 keeps the window, and UseVariables 0 makes the prompt appear as a literal in
    // the code, which the last check looks for.
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyFinishOption, QStringLiteral("0"));
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyUseVariables, QStringLiteral("0"));
    });
    Type("Line one");
    Key(Qt::Key_Return);
    Type("Line two");
    auto* prompt = run.child<PromptEdit>("txtPrompt");
    // Text() reports each typed Enter as CR LF, and Enter leaves the step unchanged.
    QCOMPARE(prompt->Text(), QStringLiteral("Line one\r\nLine two"));
    QCOMPARE(run.wizard().Step(), 1);   // Enter pressed no button
    QVERIFY(run.fake.msgBoxes.isEmpty());

    // Text given with CR LF comes back the same.
    prompt->SetText(QStringLiteral("a\r\nb"));
    // SetText stores CR LF as a single newline in the editor, and Text() turns it back, so the two
    // calls mirror each other.
    QCOMPARE(prompt->toPlainText(), QStringLiteral("a\nb"));
    prompt->SetText(QStringLiteral("Line one\r\nLine two"));

    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);
    // A line break becomes two quoted literals joined by vbCrLf; on failure the clipboard text is
    // printed.
    QVERIFY2(run.fake.clipboard.contains(QStringLiteral("\"Line one\" & vbCrLf & \"Line two\"")),
             qPrintable(run.fake.clipboard));
}

void TestWizardWindow::promptKeepsWhatIsTyped_data()
{
    // Each row types "before", optionally presses one key, types "after", and gives the literal
    // expected right after "MsgBox " in the code.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");   // pressed between the two texts, 0 for none
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("prompt");   // as the code writes it

    // A no-break space is neither a line break nor an ordinary blank, and it must reach the code
    // unchanged.
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << 0 << 0 << QString()
                                    << QStringLiteral("\"a\u00a0b\"");
    // No-break spaces at both ends survive too, so they are not trimmed away.
    QTest::newRow("no-break spaces at the ends")
        << QStringLiteral("\u00a0a\u00a0") << 0 << 0 << QString() << QStringLiteral("\"\u00a0a\u00a0\"");
    // Shift+Enter breaks the line just as Enter does.
    QTest::newRow("Shift+Enter") << QStringLiteral("one") << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                                 << QStringLiteral("two") << QStringLiteral("\"one\" & vbCrLf & \"two\"");
}

void TestWizardWindow::promptKeepsWhatIsTyped()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(QString, prompt);
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyUseVariables, QStringLiteral("0"));
    });
    Type(before);
    if (key)
        Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    Type(after);
    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);
    QVERIFY2(run.fake.clipboard.contains(QStringLiteral("MsgBox ") + prompt), qPrintable(run.fake.clipboard));
}

void TestWizardWindow::layoutAndCaptions()
{
    WizardRun run;
    QVERIFY(run.window);
    QStringList captions;
    // For each page, every direct child must lie wholly inside the page's rectangle.
    for (int i = 1; i <= 3; ++i) {
        QWidget* page = run.child<QWidget>(QStringLiteral("frmStep_%1").arg(i));
        // Every control stands inside its page; the icon strip's key catcher
        // alone lies beyond it on purpose.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->objectName() == QLatin1String("txtHiddenIcon"))
                continue;
            QVERIFY2(page->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
    }
    // No caption is cut off.
    const auto labels = run.window->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text().isEmpty())
            continue;
        captions << label->text();
        // ClippedCaption returns an empty string when the caption fits its widget; otherwise its
        // text becomes the failure message.
        const QString clipped = test_captions::ClippedCaption(label);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
    }
    // Button captions are collected even when empty, and they feed the list check below.
    const auto buttons = run.window->findChildren<QAbstractButton*>();
    for (const QAbstractButton* button : buttons) {
        captions << button->text();
        const QString clipped = test_captions::ClippedCaption(button);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
    }
    // Every listed caption must appear on some label or button; & marks the access key, so
    // "&Prompt:" means Alt+P.
    for (const char* caption : {"&Prompt:", "&Icon:", "No Icon", "Click a button to select the button group and default.",
                                "&Title:", "&Help file:", "Context ID:", "System modal", "Step 1 of 3", "< &Back",
                                "&Next >", "&Finish", "&Close", "Pre&view", "OK", "Cancel", "Yes", "No", "Retry",
                                "Abort", "Ignore"})
        QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);
}

void TestWizardWindow::unload_data()
{
    // Seven ways of closing, each at a step that decides whether a button group was picked before
    // closing.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("step");
    QTest::newRow("Escape on step 1") << "escape" << 1;
    QTest::newRow("Escape on step 2") << "escape" << 2;
    QTest::newRow("Escape on step 3") << "escape" << 3;
    QTest::newRow("Close") << "cmdCancel" << 1;
    QTest::newRow("File Exit") << "exit" << 2;
    QTest::newRow("close box") << "closebox" << 1;
    QTest::newRow("UnloadWindow") << "unload" << 3;
}

void TestWizardWindow::unload()
{
    QFETCH(QString, how);
    QFETCH(int, step);
    WizardRun run;
    // Typing enables the buttons; Tab reaches the icon key catcher, and End picks the last entry,
    // No Icon, whose value is 0.
    Type("x");
    Key(Qt::Key_Tab);
    Key(Qt::Key_End);   // "No Icon"
    QCOMPARE(run.wizard().Icon(), 0);
    for (int i = 1; i < step; ++i) {
        QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
        // On step 2 the second Yes/No button is clicked, stored below as group 4 with default 256;
        // rows closed at step 1 never pick a group and store 0 for both.
        if (i == 1)
            QTest::mouseClick(run.child<QPushButton>("cmdYesNo_2"), Qt::LeftButton);
    }
    // Set directly because the box is disabled without a help file; the value is still saved when
    // the window unloads.
    run.child<QLineEdit>("txtContextID")->setText(QStringLiteral("42"));

    if (how == "escape")
        Key(Qt::Key_Escape);
    else if (how == "cmdCancel")
        QTest::mouseClick(run.child<QPushButton>("cmdCancel"), Qt::LeftButton);
    else if (how == "exit")
        run.window->findChild<QAction*>("mnuFileExit")->trigger();
    else if (how == "closebox")
        run.window->close();
    else
        run.wizard().UnloadWindow();

    QVERIFY(!run.wizard().FormLoaded());
    QVERIFY(!run.wizard().Window());
    // The window is deleted later, and flushing deferred deletes is what lets the QPointer in run
    // go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!run.window);   // discarded
    // Every closing path saves the choices in the same way and shows no box.
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyIcon), QStringLiteral("0"));
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyButtons), step >= 2 ? QStringLiteral("4") : QStringLiteral("0"));
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyDefaultButton),
             step >= 2 ? QStringLiteral("256") : QStringLiteral("0"));
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyHelpContextID), QStringLiteral("42"));
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeySystemModal), QStringLiteral("0"));
    QVERIFY(!run.stored(settings::kSectionSettings, settings::kKeyWindowPosition).isEmpty());
    QVERIFY(run.fake.msgBoxes.isEmpty());

    // Show brings it back at step 1 with an empty prompt and the saved choices.
    run.wizard().Show();
    run.wizard().SetFormLoaded(true);
    run.window = run.wizard().Window();
    QVERIFY(run.window);
    QVERIFY(QTest::qWaitForWindowActive(run.window));
    QCOMPARE(run.wizard().Step(), 1);
    QVERIFY(run.child<PromptEdit>("txtPrompt")->Text().isEmpty());
    QCOMPARE(run.wizard().Icon(), 0);
    QCOMPARE(run.wizard().ButtonGroup(), step >= 2 ? 4 : 0);
    QCOMPARE(run.child<QLineEdit>("txtContextID")->text(), QStringLiteral("42"));
    Type("y");
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QCOMPARE(run.wizard().Step(), 2);
    // When a group was saved, step 2 puts focus on its saved default button instead of on cmdOK.
    QCOMPARE(FocusName(), step >= 2 ? QStringLiteral("cmdYesNo_2") : QStringLiteral("cmdOK"));
}

void TestWizardWindow::unloadWhileMinimizedKeepsStoredPosition()
{
    WizardRun run([](platform::FakeDesktop& fake) {
        // The stored position, in twips, is where the window must first appear.
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyWindowPosition, QStringLiteral("1425,4455"));
    });
    QCOMPARE(run.window->PositionTwips(), QPoint(1425, 4455));
    // Moved in pixels and then minimized, so the window's current position no longer matches the
    // stored one.
    run.window->move(10, 10);
    run.window->showMinimized();
    QVERIFY(run.window->isMinimized());

    // Show restores the window as it was: no reload.
    Type("kept");
    frmWizard* before = run.window;
    // On a window that is loaded but minimized, Show restores it in place: the same object, the
    // typed text kept, and pending events allowed to run.
    run.wizard().Show();
    QCOMPARE(run.wizard().Window(), before);
    QVERIFY(!run.window->isMinimized());
    QCOMPARE(run.child<PromptEdit>("txtPrompt")->Text(), QStringLiteral("kept"));
    QVERIFY(run.fake.doEventsCalls >= 1);

    run.window->showMinimized();
    run.wizard().UnloadWindow();
    // Unloading while minimized leaves the stored position untouched, while the other choices,
    // such as the icon, are still written.
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyWindowPosition), QStringLiteral("1425,4455"));
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyIcon), QStringLiteral("64"));
}

void TestWizardWindow::tabOrder_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("walk");
    // Each walk starts where focus lands on reaching the step and ends back at its first control,
    // proving the cycle closes; disabled controls such as Back on step 1, and Next and Context ID
    // on step 3, are skipped.
    QTest::newRow("step 1") << 1 << QStringList{"txtPrompt", "txtHiddenIcon", "cmdPreview_0", "cmdNext", "cmdFinish",
                                                "cmdCancel", "txtPrompt"};
    QTest::newRow("step 2") << 2 << QStringList{"cmdOK", "cmdOKCancel_1", "cmdOKCancel_2", "cmdYesNo_1", "cmdYesNo_2",
                                                "cmdRetryCancel_1", "cmdRetryCancel_2", "cmdAbortRetryIgnore_1",
                                                "cmdAbortRetryIgnore_2", "cmdAbortRetryIgnore_3", "cmdYesNoCancel_1",
                                                "cmdYesNoCancel_2", "cmdYesNoCancel_3", "cmdPreview_1", "cmdBack",
                                                "cmdNext", "cmdFinish", "cmdCancel", "cmdOK"};
    QTest::newRow("step 3") << 3 << QStringList{"cboTitle", "cboHelpfile", "chkSystemModal", "cmdPreview_2", "cmdBack",
                                                "cmdFinish", "cmdCancel", "cboTitle"};
}

void TestWizardWindow::tabOrder()
{
    QFETCH(int, step);
    QFETCH(QStringList, walk);
    WizardRun run;
    Type("p");
    // Typing one character enables Next so the loop can advance.
    for (int i = 1; i < step; ++i)
        QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QCOMPARE(FocusName(), walk.first());
    for (qsizetype i = 1; i < walk.size(); ++i) {
        Key(Qt::Key_Tab);
        QCOMPARE(FocusName(), walk[i]);
    }
}

void TestWizardWindow::accessKeys()
{
    WizardRun run;
    auto* highlight = run.child<SysShape>("shpIconHighlight");
    Key(Qt::Key_I, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    QCOMPARE(highlight->BackColor(), platform::k3DDarkShadow);
    QCOMPARE(run.wizard().Icon(), 64);
    // The key catcher takes no character, whatever the modifiers.
    auto* hidden = run.child<QLineEdit>("txtHiddenIcon");
    // Letters, a digit and space, each with four modifier combinations, must all leave the catcher
    // empty and keep focus there.
    for (const Qt::KeyboardModifiers modifiers : std::initializer_list<Qt::KeyboardModifiers>{
             Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier,
                                                   Qt::AltModifier | Qt::ShiftModifier})
        for (const Qt::Key key : {Qt::Key_Q, Qt::Key_Z, Qt::Key_5, Qt::Key_Space})
            Key(key, modifiers);
    QVERIFY2(hidden->text().isEmpty(), qPrintable(hidden->text()));
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    // Alt+P leaves the icon strip and gives the highlight back its title-bar colour.
    Key(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("txtPrompt"));
    QCOMPARE(highlight->BackColor(), platform::kSysActiveTitleBar);

    Type("p");
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    // Tab first moves focus off the title box, so that Alt+T is shown to bring it back.
    Key(Qt::Key_Tab);
    Key(Qt::Key_T, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("cboTitle"));
    // Alt+P is no access key while page 1 is disabled.
    Key(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("cboTitle"));
}

void TestWizardWindow::helpFileRule()
{
    // Seeds context ID 77 and a single entry in the stored help file list.
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyHelpContextID, QStringLiteral("77"));
        WizardRun::store(fake, settings::kSectionHelpFiles, QStringLiteral("0"), QStringLiteral("app.hlp"));
    });
    auto* context = run.child<QLineEdit>("txtContextID");
    auto* label = run.child<QLabel>("lblContextID");
    auto* help = run.child<QComboBox>("cboHelpfile");
    // Loaded with the stored number, disabled until a help file is given.
    QCOMPARE(context->text(), QStringLiteral("77"));
    QVERIFY(!context->isEnabled());
    // The stored file fills the list but is not selected, so the edit text starts empty.
    QCOMPARE(help->count(), 1);
    QVERIFY(help->currentText().isEmpty());

    Type("p");
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("cboHelpfile"));
    // Two spaces count as a help file and enable Context ID with its label; erasing them disables
    // both again but keeps the number.
    Type("  ");
    QVERIFY(context->isEnabled());
    QVERIFY(label->isEnabled());
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    QVERIFY(!context->isEnabled());
    QVERIFY(!label->isEnabled());
    QCOMPARE(context->text(), QStringLiteral("77"));

    // Picking an entry from the list enables the box too.
    help->setCurrentIndex(0);
    QCOMPARE(help->currentText(), QStringLiteral("app.hlp"));
    QVERIFY(context->isEnabled());
}

void TestWizardWindow::contextBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("result");
    // Typed non-digits are dropped one by one, so "1a2-b3 " leaves "123".
    QTest::newRow("letters typed are discarded") << "1a2-b3 " << "" << 0 << "123";
    QTest::newRow("backspace works") << "456" << "" << 1 << "45";
    // A paste that holds any non-digit is refused as a whole, so "12" stays as it was.
    QTest::newRow("pasted letters are refused") << "12" << "3x4" << 0 << "12";
    QTest::newRow("pasted digits are taken") << "12" << "34" << 0 << "1234";
}

void TestWizardWindow::contextBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, backspaces);
    QFETCH(QString, result);
    // 99 is stored so the box already holds text to be selected on arrival.
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyHelpContextID, QStringLiteral("99"));
    });
    Type("p");
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    // Tab moves to the help file box; typing a name there enables Context ID, so the next Tab
    // reaches it.
    Key(Qt::Key_Tab);
    Type("help.hlp");
    Key(Qt::Key_Tab);
    auto* context = run.child<QLineEdit>("txtContextID");
    QCOMPARE(FocusName(), QStringLiteral("txtContextID"));
    // The whole text is selected, so the first typed character replaces 99.
    QCOMPARE(context->selectedText(), QStringLiteral("99"));   // all selected on arrival
    Type(typed);
    if (!pasted.isEmpty()) {
        // Ctrl+V reads the real application clipboard, not the fake desktop's.
        QGuiApplication::clipboard()->setText(pasted);
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    for (int i = 0; i < backspaces; ++i)
        Key(Qt::Key_Backspace);
    QCOMPARE(context->text(), result);
}

void TestWizardWindow::preview_data()
{
    QTest::addColumn<int>("page");           // the page whose Preview is clicked
    QTest::addColumn<int>("useSettings");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("context");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownHelp");
    QTest::addColumn<int>("shownContext");
    QTest::addColumn<bool>("notice");
    // The choices in every row: prompt "  Hello  ", exclamation (48), Yes No
    // Cancel with No as default (3 + 256).
    QTest::newRow("step 1: icon only") << 1 << 0 << "Title" << "a.hlp" << "5" << true << 48 << kDefaultTitle << "" << 0 << false;
    // 307 is 48 + 3 + 256; the step-2 preview ignores page 3's title, help and modal flag.
    QTest::newRow("step 2: buttons, no title") << 2 << 0 << "Title" << "a.hlp" << "5" << true << 307 << kDefaultTitle << "" << 0 << false;
    // 4403 is 307 + 4096, the extra 4096 coming from the modal box (the next row, modal off, gives
    // 307); the title is trimmed to "Title".
    QTest::newRow("step 3: everything") << 3 << 0 << " Title " << "a.hlp" << "5" << true << 4403 << "Title" << "a.hlp" << 5 << false;
    // A blank title falls back to the default, and a blank help file disables the context, so
    // context 0 is shown.
    QTest::newRow("step 3: blank title, blank help") << 3 << 0 << "   " << "  " << "5" << false << 307 << kDefaultTitle << "" << 0 << false;
    // 99999999999 is above 2147483647, the largest signed 32-bit value, so a notice comes first,
    // followed by the preview with no help file and context 0.
    QTest::newRow("step 3: context too large") << 3 << 0 << "" << "a.hlp" << "99999999999" << false << 307 << kDefaultTitle << "" << 0 << true;
    // The 32-bit maximum itself is accepted together with its help file.
    QTest::newRow("step 3: largest context") << 3 << 0 << "" << "a.hlp" << "2147483647" << false << 307 << kDefaultTitle << "a.hlp" << 2147483647 << false;
    // With Use Settings 1 the step-1 preview also takes page 3's title, help, context and modal
    // flag, giving 4403.
    QTest::newRow("step 1 with Use Settings") << 1 << 1 << "T" << "h.hlp" << "12" << true << 4403 << "T" << "h.hlp" << 12 << false;
}

void TestWizardWindow::preview()
{
    QFETCH(int, page);
    QFETCH(int, useSettings);
    QFETCH(QString, title);
    QFETCH(QString, helpFile);
    QFETCH(QString, context);
    QFETCH(bool, modal);
    QFETCH(int, style);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownHelp);
    QFETCH(int, shownContext);
    QFETCH(bool, notice);
    WizardRun run([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyUseSettings, QString::number(useSettings));
    });
    // The prompt has blanks at both ends; Tab and Right then pick icon 48.
    Type("  Hello  ");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Right);
    QCOMPARE(run.wizard().Icon(), 48);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    // No of Yes No Cancel: group 3 with default 256.
    QTest::mouseClick(run.child<QPushButton>("cmdYesNoCancel_2"), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    Type(title);
    Key(Qt::Key_Tab);
    Type(helpFile);
    run.child<QLineEdit>("txtContextID")->setText(context);
    run.child<QCheckBox>("chkSystemModal")->setChecked(modal);
    // Back down from step 3 to the page under test; the Preview buttons are numbered from 0, so
    // page 1 uses cmdPreview_0.
    for (int i = 3; i > page; --i)
        QTest::mouseClick(run.child<QPushButton>("cmdBack"), Qt::LeftButton);

    QTest::mouseClick(run.child<QPushButton>(QStringLiteral("cmdPreview_%1").arg(page - 1)), Qt::LeftButton);

    // back() is the preview itself; in the too-large row front() is the notice, shown without a
    // help file.
    QCOMPARE(run.fake.msgBoxes.size(), notice ? 2 : 1);
    if (notice) {
        QVERIFY(run.fake.msgBoxes.front().prompt.contains(QStringLiteral("too large")));
        QVERIFY(run.fake.msgBoxes.front().helpFile.isEmpty());
    }
    const auto& shown = run.fake.msgBoxes.back();
    // The preview trims the prompt's ordinary blanks.
    QCOMPARE(shown.prompt, QStringLiteral("Hello"));
    QCOMPARE(shown.style, style);
    QCOMPARE(shown.title, std::optional<QString>(shownTitle));
    QCOMPARE(shown.helpFile, shownHelp);
    QCOMPARE(shown.context, shownContext);
    QCOMPARE(run.wizard().Step(), page);   // the preview changes nothing
}

void TestWizardWindow::clipboardViewer_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("started") << false;
    QTest::newRow("cannot be started") << true;
}

void TestWizardWindow::clipboardViewer()
{
    QFETCH(bool, fails);
    WizardRun run;
    // failShell makes the fake desktop refuse to start a program.
    run.fake.failShell = fails;
    run.window->findChild<QAction*>("mnuFileClipboardViewer")->trigger();
    // The started list records only programs that did start.
    QCOMPARE(run.fake.started, fails ? QStringList() : QStringList{QStringLiteral("Clipbrd.exe")});
    QCOMPARE(run.fake.msgBoxes.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY(run.fake.msgBoxes[0].prompt.startsWith(QStringLiteral("The clipboard viewer could not be started")));
    // The wizard stays usable.
    QVERIFY(run.wizard().Window());
    // Typing after the attempt shows that the wizard still takes input.
    Type("still here");
    QVERIFY(run.child<QPushButton>("cmdNext")->isEnabled());
}

void TestWizardWindow::aboutBox()
{
    WizardRun run;
    bool seen = false;
    // Triggering About runs a modal loop, so this zero-delay timer fires inside it to inspect the
    // box. A failing QVERIFY returns only from this lambda, which leaves seen false.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
        // 5715 by 2115 twips is 381 by 141 pixels, centred on the same 1024 by 768 screen as the
        // wizard window.
        QCOMPARE(box->size(), QSize(5715 / 15, 2115 / 15));
        QCOMPARE(box->pos(), QPoint(platform::Px((1024 * 15 - 5715) / 2), platform::Px((768 * 15 - 2115) / 2)));
        // The picture is the wizard window's icon at 32 x 32.
        auto* picture = box->findChild<QLabel*>("imgIcon");
        QVERIFY(picture);
        QCOMPARE(picture->pixmap().size(), QSize(32, 32));
        // Images are compared rather than pixmap objects, so the pixels themselves must match.
        QCOMPARE(picture->pixmap().toImage(), run.window->windowIcon().pixmap(QSize(32, 32)).toImage());
        auto* title = box->findChild<SysLabel*>("lblTitle");
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Message Box Wizard"));
        QVERIFY(title->font().bold() && title->font().italic());
        // The title text uses the window background colour, and a second label underneath uses the
        // button shadow colour.
        QCOMPARE(title->ForeColor(), platform::kSysWindowBackground);
        QCOMPARE(box->findChild<SysLabel*>("lblTitleShadow")->ForeColor(), platform::kSysButtonShadow);
        QCOMPARE(box->findChild<SysLabel*>("lblName")->text(), QStringLiteral("Tolva Message Box Wizard"));
        auto* ok = box->findChild<QPushButton*>("cmdOK");
        QVERIFY(ok && ok->isDefault());
        // Return reaches OK as the default button and closes the box, which ends the modal loop so
        // that trigger returns.
        QTest::keyClick(box, Qt::Key_Return);   // Enter presses OK
        QVERIFY(!box->isVisible());
    });
    run.window->findChild<QAction*>("mnuHelpAbout")->trigger();
    // Fails if the timer never ran inside the modal loop or stopped at its first check.
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
}

// QTEST_MAIN builds the application and runs every slot; the moc include compiles the Q_OBJECT
// class defined in this file.
QTEST_MAIN(TestWizardWindow)
#include "tst_wizard_window.moc"
