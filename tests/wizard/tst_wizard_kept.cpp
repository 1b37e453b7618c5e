// A message box read back from code with values the wizard keeps as written:
// a prompt that is an expression, style terms beyond the wizard's choices.
// Driven as a user does (mouse, keys) on a box in a fake host's module; what
// Finish pastes is read from the clipboard.
#include "fake_host.h"
#include "wizard_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kCaption = QStringLiteral("Module1 (Code)");

// Opens the wizard's edit on `module` with the cursor on `line`.
void EditAt(WizardRun& run, fakehost::Application& host, const QStringList& module, int line)
{
    host.project.component.window.caption = kCaption;
    host.pane.module.lines = module;
    host.pane.selection = {line, 1, line, 1};
    run.fake.windows = QStringList{kCaption};
    run.wizard().EditActiveCode(&host);
}

void Click(WizardRun& run, const QString& name)
{
    auto* control = run.child<QWidget>(name);
    QVERIFY2(control->isVisible() && control->isEnabled(), qPrintable(name));
    QTest::mouseClick(control, Qt::LeftButton);
}

// Whether Finish pasted over the box: the range selected and the paste keys sent.
bool Pasted(const WizardRun& run, const fakehost::Application& host)
{
    return host.log.calls.join(u' ').contains(QStringLiteral("SetSelection"))
        && run.fake.sentKeys == platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}};
}

QStringList Prompts(const WizardRun& run)
{
    QStringList prompts;
    for (const auto& box : run.fake.msgBoxes)
        prompts << box.prompt;
    return prompts;
}

} // namespace

class TestWizardKept : public QObject {
    Q_OBJECT

private slots:
    void keptPromptIsShownAsCode();
    void keptStyleTermsAreShownOnPage3();
    void finishWritesWhatIsKept_data();
    void finishWritesWhatIsKept();
    void contradictedStyleTermsAreAskedAbout_data();
    void contradictedStyleTermsAreAskedAbout();
    void keptValuesAreNeverStored();
};

void TestWizardKept::keptPromptIsShownAsCode()
{
    WizardRun run;
    fakehost::Application host;
    EditAt(run, host, {"Sub A()", "\tMsgBox Err.Description, vbCritical", "End Sub"}, 2);
    QVERIFY(run.fake.msgBoxes.isEmpty());
    auto* prompt = run.child<PromptEdit>("txtPrompt");
    auto* replace = run.child<QPushButton>("cmdReplacePrompt");

    // Code, not text: read-only, set apart in italics and a greyed colour.
    QCOMPARE(prompt->Text(), QStringLiteral("Kept as written: Err.Description"));
    QVERIFY(prompt->isReadOnly());
    QVERIFY(prompt->font().italic());
    QVERIFY(prompt->palette().color(QPalette::Text) != run.window->palette().color(QPalette::Text));
    QVERIFY(replace->isVisible());
    QCOMPARE(replace->accessibleName(), QStringLiteral("Replace with Text"));
    QVERIFY(!replace->accessibleDescription().isEmpty());
    QVERIFY(run.child<QPushButton>("cmdFinish")->isEnabled());
    prompt->setFocus();
    Type(QStringLiteral("typed"));
    QCOMPARE(prompt->Text(), QStringLiteral("Kept as written: Err.Description"));

    // The preview cannot work the expression out: it shows it as the text.
    Click(run, QStringLiteral("cmdPreview_0"));
    QCOMPARE(Prompts(run), QStringList{QStringLiteral("Err.Description")});

    // Replace with Text: an ordinary empty prompt with the focus in it.
    QTest::keyClick(replace, Qt::Key_Space);
    QVERIFY(!replace->isVisible());
    QVERIFY(!prompt->isReadOnly());
    QVERIFY(!prompt->font().italic());
    QCOMPARE(prompt->palette().color(QPalette::Text), run.window->palette().color(QPalette::Text));
    QVERIFY(prompt->Text().isEmpty());
    QCOMPARE(FocusName(), QStringLiteral("txtPrompt"));
    QVERIFY(!run.child<QPushButton>("cmdFinish")->isEnabled());
    Type(QStringLiteral("Disk full"));
    host.log.calls.clear();
    Click(run, QStringLiteral("cmdFinish"));
    QCOMPARE(run.fake.clipboard, QStringLiteral("\tMsgBox \"Disk full\", vbCritical\r\n"));
    QVERIFY(Pasted(run, host));
}

void TestWizardKept::keptStyleTermsAreShownOnPage3()
{
    WizardRun run;
    fakehost::Application host;
    EditAt(run, host,
           {"\tMsgBox \"Go\", vbYesNoCancel + vbMsgBoxSetForeground + vbMsgBoxHelpButton + vbDefaultButton4"}, 1);
    QVERIFY(run.fake.msgBoxes.isEmpty());
    auto* terms = run.child<QLabel>("lblKeptStyle");
    auto* remove = run.child<QPushButton>("cmdRemoveStyle");
    QVERIFY(run.window->frmStep[3]->isAncestorOf(terms));
    Click(run, QStringLiteral("cmdNext"));
    Click(run, QStringLiteral("cmdNext"));
    const QString shown =
        QStringLiteral("Also in the style, kept as written: vbMsgBoxSetForeground + vbMsgBoxHelpButton + "
                       "vbDefaultButton4");
    QVERIFY(terms->isVisible());
    QCOMPARE(terms->text(), shown);
    QCOMPARE(terms->accessibleName(), shown);
    QVERIFY(remove->isVisible());
    QVERIFY(!remove->accessibleName().isEmpty());
    // The whole text shows: it fits the label's room and stays off the
    // controls around it.
    QVERIFY(terms->heightForWidth(terms->width()) <= terms->height());
    for (const char* other : {"txtContextID", "cboHelpfile", "chkSystemModal", "cmdPreview_2"})
        QVERIFY2(!terms->geometry().intersects(run.child<QWidget>(other)->geometry()), other);
    QVERIFY(!remove->geometry().intersects(run.child<QWidget>("cmdPreview_2")->geometry()));
    QVERIFY(!remove->geometry().intersects(run.child<QWidget>("chkSystemModal")->geometry()));

    // Remove with the keyboard: the terms go, the focus stays on the page.
    remove->setFocus();
    Key(Qt::Key_Space);
    QVERIFY(!terms->isVisible());
    QVERIFY(!remove->isVisible());
    QCOMPARE(FocusName(), QStringLiteral("cboTitle"));
}

void TestWizardKept::finishWritesWhatIsKept_data()
{
    QTest::addColumn<QStringList>("module");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("clicks"); // before Finish
    QTest::addColumn<QString>("code");       // pasted over the box

    const QStringList rtl{"\tMsgBox \"Go\", vbYesNoCancel + vbMsgBoxRtlReading Or vbMsgBoxRight, \"T\""};
    QTest::newRow("kept prompt") << QStringList{"\tMsgBox \"Delete \" & sName & \"?\", vbQuestion"} << 1
                                 << QStringList{} << "\tMsgBox \"Delete \" & sName & \"?\", vbQuestion";
    QTest::newRow("kept prompt, other icon")
        << QStringList{"\tMsgBox Err.Description, vbQuestion"} << 1 << QStringList{"imgIcon_3"}
        << "\tMsgBox Err.Description, vbCritical";
    // The prompt of a variable keeps its expression in the assignment.
    QTest::newRow("kept prompt in its variable")
        << QStringList{"Sub A()", "Dim sPrompt As String", "\tsPrompt = Err.Description & vbCrLf & sWhere",
                       "\tMsgBox sPrompt, vbExclamation", "End Sub"}
        << 4 << QStringList{}
        << "Dim sPrompt     As String\r\n\r\n\tsPrompt = Err.Description & vbCrLf & sWhere\r\n\r\n"
           "\tMsgBox sPrompt, vbExclamation\r\n";
    // The terms are joined by " + " as the generator joins its own.
    const QString yesNoCancel = QStringLiteral("\r\n\r\n\tSelect Case nReply\r\n\t\tCase vbYes:\r\n\t\tCase vbNo:\r\n"
                                               "\t\tCase vbCancel:\r\n\tEnd Select");
    QTest::newRow("style terms")
        << rtl << 1 << QStringList{}
        << "\tnReply = MsgBox (\"Go\", vbYesNoCancel + vbDefaultButton1 + vbMsgBoxRtlReading + vbMsgBoxRight, \"T\")"
               + yesNoCancel;
    QTest::newRow("style terms removed")
        << rtl << 1 << QStringList{"cmdNext", "cmdNext", "cmdRemoveStyle"}
        << "\tnReply = MsgBox (\"Go\", vbYesNoCancel + vbDefaultButton1, \"T\")" + yesNoCancel;
    QTest::newRow("style terms with other buttons")
        << rtl << 1 << QStringList{"cmdNext", "cmdOKCancel_2"}
        << "\tnReply = MsgBox (\"Go\", vbOKCancel + vbDefaultButton2 + vbMsgBoxRtlReading + vbMsgBoxRight, \"T\")"
           "\r\n\r\n\tSelect Case nReply\r\n\t\tCase vbOK:\r\n\t\tCase vbCancel:\r\n\tEnd Select";
}

void TestWizardKept::finishWritesWhatIsKept()
{
    QFETCH(QStringList, module);
    QFETCH(int, line);
    QFETCH(QStringList, clicks);
    QFETCH(QString, code);

    WizardRun run;
    fakehost::Application host;
    EditAt(run, host, module, line);
    QVERIFY2(run.fake.msgBoxes.isEmpty(), qPrintable(Prompts(run).join(u'\n')));
    QVERIFY(run.window->lblEditing->text().startsWith(QStringLiteral("Editing the message box in Module1")));
    for (const QString& name : clicks)
        Click(run, name);
    host.log.calls.clear();
    Click(run, QStringLiteral("cmdFinish"));
    QCOMPARE(run.fake.clipboard, code);
    QVERIFY(Pasted(run, host));
    QVERIFY2(run.fake.msgBoxes.isEmpty(), qPrintable(Prompts(run).join(u'\n')));
    QCOMPARE(host.pane.module.lines, module); // only the paste changes the code
}

void TestWizardKept::contradictedStyleTermsAreAskedAbout_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("clicks"); // the contradicting choice
    QTest::addColumn<QString>("question");   // its reason
    QTest::addColumn<int>("reply");          // to the question
    QTest::addColumn<QString>("code");       // pasted; empty: back to the pages

    const QString help = QStringLiteral("\tMsgBox \"Go\", vbYesNoCancel + vbMsgBoxHelpButton + vbDefaultButton4");
    const QStringList twoButtons{"cmdNext", "cmdYesNo_1"};
    const QString fourButtons = QStringLiteral("vbDefaultButton4 needs four buttons: three and vbMsgBoxHelpButton");
    QTest::newRow("default button 4 of two, back") << help << twoButtons << fourButtons << 7 << QString();
    QTest::newRow("default button 4 of two, finish without")
        << help << twoButtons << fourButtons << 6
        << "\tnReply = MsgBox (\"Go\", vbYesNo + vbDefaultButton1)\r\n\r\n\tSelect Case nReply\r\n"
           "\t\tCase vbYes:\r\n\t\tCase vbNo:\r\n\tEnd Select";
    QTest::newRow("default button 4 and another")
        << help << QStringList{"cmdNext", "cmdYesNoCancel_2"}
        << "vbDefaultButton4 and another default button are both named" << 7 << QString();
    QTest::newRow("application modal, system modal checked")
        << "\tMsgBox \"Go\", vbOKOnly + vbApplicationModal, \"T\"" << QStringList{"cmdNext", "cmdNext", "chkSystemModal"}
        << "vbApplicationModal contradicts system modality" << 6
        << "\tMsgBox \"Go\", vbOKOnly + vbSystemModal, \"T\"";
}

void TestWizardKept::contradictedStyleTermsAreAskedAbout()
{
    QFETCH(QString, box);
    QFETCH(QStringList, clicks);
    QFETCH(QString, question);
    QFETCH(int, reply);
    QFETCH(QString, code);

    WizardRun run;
    fakehost::Application host;
    EditAt(run, host, {box}, 1);
    QVERIFY2(run.fake.msgBoxes.isEmpty(), qPrintable(Prompts(run).join(u'\n')));
    for (const QString& name : clicks)
        Click(run, name);
    const msgbox::Int16 step = run.wizard().Step();
    run.fake.replies = {reply};
    host.log.calls.clear();
    Click(run, QStringLiteral("cmdFinish"));
    QCOMPARE(run.fake.msgBoxes.size(), 1);
    QVERIFY2(run.fake.msgBoxes[0].prompt.contains(QStringLiteral(": %1. Finish without them?").arg(question)),
             qPrintable(run.fake.msgBoxes[0].prompt));
    QCOMPARE(run.fake.msgBoxes[0].style, 4 + 48);
    if (code.isEmpty()) {
        // Back to the pages as they were; nothing is handed over.
        QVERIFY(run.window && run.window->isVisible());
        QCOMPARE(run.wizard().Step(), step);
        QVERIFY(run.child<QLabel>("lblKeptStyle")->text().endsWith(box.section(u'+', 1).trimmed()));
        QVERIFY(run.fake.clipboardWrites.isEmpty());
        QVERIFY(!Pasted(run, host));
    } else {
        QCOMPARE(run.fake.clipboard, code);
        QVERIFY(Pasted(run, host));
    }
    QCOMPARE(host.pane.module.lines, QStringList{box});
}

void TestWizardKept::keptValuesAreNeverStored()
{
    WizardRun run;
    fakehost::Application host;
    EditAt(run, host,
           {"\tMsgBox Err.Description, vbOKCancel + vbMsgBoxSetForeground, App.Title, App.HelpFile, HELP_ID"}, 1);
    QVERIFY2(run.fake.msgBoxes.isEmpty(), qPrintable(Prompts(run).join(u'\n')));
    // The title's field is visited and left: its kept value joins no list.
    Click(run, QStringLiteral("cmdNext"));
    Click(run, QStringLiteral("cmdNext"));
    QCOMPARE(FocusName(), QStringLiteral("cboTitle"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Click(run, QStringLiteral("cmdFinish"));
    QVERIFY2(run.fake.clipboard.contains(
                 QStringLiteral("MsgBox (Err.Description, vbOKCancel + vbDefaultButton1 + vbMsgBoxSetForeground, "
                                "App.Title, App.HelpFile, HELP_ID)")),
             qPrintable(run.fake.clipboard));
    QTRY_VERIFY(!goWizard->Window()); // Finish closes the window, which saves
    const auto stored = run.fake.settings.value(settings::kAppName);
    QVERIFY(!stored.isEmpty());
    for (auto section = stored.cbegin(); section != stored.cend(); ++section)
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            for (const char* kept : {"Err.", "App.", "HELP_ID", "vbMsgBox", "Kept as written"})
                QVERIFY2(!entry.value().contains(QLatin1String(kept)),
                         qPrintable(section.key() + u'/' + entry.key() + u'=' + entry.value()));
}

QTEST_MAIN(TestWizardKept)
#include "tst_wizard_kept.moc"
