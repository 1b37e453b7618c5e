// The connector against a recording fake of the host IDE's object model.
#include "clsConnector.h"
#include "clsWizard.h"
#include "fake_desktop.h"
#include "fake_host.h"
#include "frmWizard.h"
#include "settings_layout.h"
#include "vbinst.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(vbide::CodeSelection)

namespace {

const QString kAdd = QStringLiteral("Add(Tolva Message Box Wizard...)");
const QString kNotSet = QStringLiteral("Object variable or With block variable not set");
const QString kNotice =
    QStringLiteral("Unable to find active code window -- generated code copied to clipboard only.");
// Finish at step 1 with nothing stored: information icon, prompt "Hi", variables declared.
const QString kHiCode = QStringLiteral("Dim sPrompt     As String\r\n"
                                       "\r\n"
                                       "\tsPrompt = \"Hi\"\r\n"
                                       "\r\n"
                                       "\tMsgBox sPrompt, vbInformation\r\n"
                                       "\r\n"
                                       "\r\n");

// Stored choices that differ from the defaults: the exclamation icon is
// stored; the tests that expect the stored choices look for it.
void StoreExclamation(platform::FakeDesktop& desktop)
{
    desktop.settings[settings::kAppName][settings::kSectionSettings][settings::kKeyIcon] = QStringLiteral("48");
}

QList<frmWizard*> WizardWindows()
{
    QList<frmWizard*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmWizard*>(widget))
            windows.append(window);
    }
    return windows;
}

} // namespace

class TestConnector : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void connectAndDisconnectBeforeAnyClick();
    void reconnectDisconnectsTheNewConnection();
    void twoClicksMakeOneWizard();
    void closedWindowReloadsOnSameWizard();
    void hostCallFailures_data();
    void hostCallFailures();
    void handOverThroughHost_data();
    void handOverThroughHost();
    void editReplacesExactlyTheCodeRead_data();
    void editReplacesExactlyTheCodeRead();
    void codeChangedMeanwhileIsNotReplaced();
    void codeThatCannotBeEditedLeavesTheWizardAsUsual_data();
    void codeThatCannotBeEditedLeavesTheWizardAsUsual();
    void codeBeyondTheBoxIsLeftAsItIs_data();
    void codeBeyondTheBoxIsLeftAsItIs();
    void codeAroundTheBoxIsKept_data();
    void codeAroundTheBoxIsKept();
    void untestableReplyIsAskedAbout();
    void newVariableUsedElsewhereIsNotPutIn();
    void typedMessageBoxIsNotReplacedByTheCode();

private:
    QStringList Prompts() const;
    // Whether Finish left the code pane alone: no selection made in it, no
    // keys sent to paste.
    bool PastedNothing(const fakehost::Application& host) const;

    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
};

void TestConnector::init()
{
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    goVBInst = nullptr;
}

void TestConnector::cleanup()
{
    goWizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(WizardWindows().isEmpty());
    mScope.reset();
    mDesktop.reset();
}

QStringList TestConnector::Prompts() const
{
    QStringList prompts;
    for (const auto& box : mDesktop->msgBoxes)
        prompts.append(box.prompt);
    return prompts;
}

bool TestConnector::PastedNothing(const fakehost::Application& host) const
{
    return !host.log.calls.join(u' ').contains(QStringLiteral("SetSelection")) && mDesktop->sentKeys.isEmpty();
}

void TestConnector::connectAndDisconnectBeforeAnyClick()
{
    fakehost::Application host;
    clsConnector connector;
    connector.ConnectAddIn(&host);

    QCOMPARE(host.log.calls, (QStringList{"AddInMenu", "MenuItems", kAdd, "ConnectEvents"}));
    QCOMPARE(goVBInst, &host);
    QVERIFY(host.OnlyLine());
    QCOMPARE(host.OnlyLine()->Sink(), static_cast<vbide::IMenuClickSink*>(&connector));

    host.log.calls.clear();
    qint16 mode = 0;
    connector.DisconnectAddIn(mode);

    QCOMPARE(host.log.calls, (QStringList{"DisconnectEvents(42)", "Remove"}));
    QVERIFY(host.menu.items.lines.empty());
    QVERIFY(!goWizard);
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestConnector::reconnectDisconnectsTheNewConnection()
{
    // The host hands out a new connection number for the new line; the old
    // one is gone with the old line.
    fakehost::Application host;
    clsConnector connector;
    qint16 mode = 0;
    for (const char* disconnect : {"DisconnectEvents(42)", "DisconnectEvents(43)"}) {
        connector.ConnectAddIn(&host);
        QVERIFY(host.OnlyLine());
        host.log.calls.clear();
        connector.DisconnectAddIn(mode);
        QCOMPARE(host.log.calls, (QStringList{disconnect, "Remove"}));
        QVERIFY(host.menu.items.lines.empty());
    }
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestConnector::twoClicksMakeOneWizard()
{
    fakehost::Application host;
    clsConnector connector;
    connector.ConnectAddIn(&host);

    host.OnlyLine()->Click();
    QVERIFY(goWizard);
    clsWizard* first = goWizard.get();
    QVERIFY(goWizard->FormLoaded());
    QPointer<frmWizard> window = goWizard->Window();
    QVERIFY(window && window->isVisible());
    QCOMPARE(goWizard->Step(), Int16(1));

    // The second choice only brings the same window back: restored, nothing reset.
    QTest::keyClicks(window->txtPrompt, QStringLiteral("Kept"));
    window->showMinimized();
    QCoreApplication::processEvents();
    host.OnlyLine()->Click();
    QCOMPARE(goWizard.get(), first);
    QVERIFY(window);
    QCOMPARE(goWizard->Window(), window.data());
    QVERIFY(!window->isMinimized());
    QCOMPARE(window->txtPrompt->toPlainText(), QStringLiteral("Kept"));
    QVERIFY(goWizard->FormLoaded());
    QCOMPARE(WizardWindows().size(), 1);

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!goWizard);
    QVERIFY(!window || !window->isVisible());
    QVERIFY(host.menu.items.lines.empty());
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestConnector::closedWindowReloadsOnSameWizard()
{
    fakehost::Application host;
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    clsWizard* wizard = goWizard.get();

    QTest::mouseClick(goWizard->Window()->cmdCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!goWizard->FormLoaded());
    QVERIFY(WizardWindows().isEmpty() || !WizardWindows().first()->isVisible());

    host.OnlyLine()->Click();
    QCOMPARE(goWizard.get(), wizard);
    QVERIFY(goWizard->FormLoaded());
    QVERIFY(goWizard->Window() && goWizard->Window()->isVisible());
    QCOMPARE(goWizard->Step(), Int16(1));

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
    QVERIFY(!goWizard);
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestConnector::hostCallFailures_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<bool>("withStd");
    QTest::addColumn<QStringList>("connectCalls");
    QTest::addColumn<QString>("connectBox");    // empty: none
    QTest::addColumn<QStringList>("disconnectCalls");
    QTest::addColumn<QString>("disconnectBox"); // empty: none

    const QStringList all{"AddInMenu", "MenuItems", kAdd, "ConnectEvents"};
    QTest::newRow("AddInMenu") << "AddInMenu" << false << QStringList{"AddInMenu"}
                               << "AddInMenu failed" << QStringList{} << kNotSet;
    QTest::newRow("MenuItems") << "MenuItems" << false << QStringList{"AddInMenu", "MenuItems"}
                               << "MenuItems failed" << QStringList{} << kNotSet;
    QTest::newRow("Add") << "Add" << false << QStringList{"AddInMenu", "MenuItems", kAdd}
                         << "Add failed" << QStringList{} << kNotSet;
    QTest::newRow("Add, not a host error") << "Add" << true << QStringList{"AddInMenu", "MenuItems", kAdd}
                                           << "Add broke" << QStringList{} << kNotSet;
    // The line never got a connection number: the host refuses to disconnect
    // number 0, and the steps after the failing one are skipped.
    QTest::newRow("ConnectEvents") << "ConnectEvents" << false << all << "ConnectEvents failed"
                                   << QStringList{"DisconnectEvents(0)"}
                                   << "The menu line \"Tolva Message Box Wizard...\" has no connection number 0.";
    QTest::newRow("DisconnectEvents") << "DisconnectEvents" << false << all << QString()
                                      << QStringList{"DisconnectEvents(42)"} << "DisconnectEvents failed";
    QTest::newRow("Remove") << "Remove" << false << all << QString()
                            << QStringList{"DisconnectEvents(42)", "Remove"} << "Remove failed";
}

void TestConnector::hostCallFailures()
{
    QFETCH(QString, failAt);
    QFETCH(bool, withStd);
    QFETCH(QStringList, connectCalls);
    QFETCH(QString, connectBox);
    QFETCH(QStringList, disconnectCalls);
    QFETCH(QString, disconnectBox);

    fakehost::Application host;
    host.log.failAt = failAt;
    host.log.failWithStd = withStd;
    clsConnector connector;

    connector.ConnectAddIn(&host); // returns normally
    QCOMPARE(host.log.calls, connectCalls);
    QCOMPARE(goVBInst, &host); // kept: nothing before the failure is undone
    QCOMPARE(Prompts(), connectBox.isEmpty() ? QStringList() : QStringList{connectBox});

    // Where the line is connected, the wizard is open when the host disconnects;
    // it goes whatever fails afterwards.
    const bool connected = host.OnlyLine() && host.OnlyLine()->Sink();
    if (connected)
        host.OnlyLine()->Click();

    mDesktop->msgBoxes.clear();
    host.log.calls.clear();
    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
    QCOMPARE(host.log.calls, disconnectCalls);
    QCOMPARE(Prompts(), disconnectBox.isEmpty() ? QStringList() : QStringList{disconnectBox});
    QVERIFY(!goWizard);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (frmWizard* window : WizardWindows())
        QVERIFY(!window->isVisible());

    // Each box carries the description alone: OK only, no icon, the add-in's title.
    for (const auto& box : mDesktop->msgBoxes) {
        QCOMPARE(box.style, 0);
        QVERIFY(!box.title.has_value());
        QVERIFY(box.helpFile.isEmpty());
    }
}

void TestConnector::handOverThroughHost_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<bool>("hasCodeWindow");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("windowExists");
    QTest::addColumn<bool>("failSendKeys");
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("failWithStd");

    const QString module = QStringLiteral("Module1 (Code)");
    const QStringList chain{"ActiveProject", "ActiveComponent", "CodeWindows(0)", "Caption"};
    QTest::newRow("code window") << QString() << true << module << true << false << chain << true << false;
    QTest::newRow("no code window") << QString() << false << module << true << false
                                    << chain.mid(0, 2) << false << false;
    QTest::newRow("empty caption") << QString() << true << QString() << true << false << chain << false << false;
    QTest::newRow("ActiveProject fails") << "ActiveProject" << true << module << true << false
                                         << chain.mid(0, 1) << false << false;
    QTest::newRow("ActiveComponent fails") << "ActiveComponent" << true << module << true << false
                                           << chain.mid(0, 2) << false << false;
    QTest::newRow("CodeWindows fails") << "CodeWindows" << true << module << true << false
                                       << chain.mid(0, 3) << false << false;
    QTest::newRow("Caption fails") << "Caption" << true << module << true << false << chain << false << false;
    QTest::newRow("no window has the caption") << QString() << true << module << false << false
                                               << chain << false << false;
    QTest::newRow("keystroke fails") << QString() << true << module << true << true << chain << false << false;
    QTest::newRow("host call fails with another exception")
        << "Caption" << true << module << true << false << chain << false << true;
}

void TestConnector::handOverThroughHost()
{
    QFETCH(QString, failAt);
    QFETCH(bool, hasCodeWindow);
    QFETCH(QString, caption);
    QFETCH(bool, windowExists);
    QFETCH(bool, failSendKeys);
    QFETCH(QStringList, chain);
    QFETCH(bool, pasted);
    QFETCH(bool, failWithStd);

    fakehost::Application host;
    host.project.hasCodeWindow = hasCodeWindow;
    host.project.component.window.caption = caption;
    if (windowExists)
        mDesktop->windows = QStringList{caption};
    mDesktop->failSendKeys = failSendKeys;

    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QVERIFY(window);

    host.log.failAt = failAt;
    host.log.failWithStd = failWithStd;
    host.log.calls.clear();
    QTest::keyClicks(window->txtPrompt, QStringLiteral("Hi"));
    QVERIFY(window->cmdFinish->isEnabled());
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);

    QCOMPARE(host.log.calls, chain);
    QCOMPARE(mDesktop->clipboard, kHiCode);
    if (pasted) {
        QCOMPARE(mDesktop->activated, QStringList{caption});
        QCOMPARE(mDesktop->sentKeys, (platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}}));
        QVERIFY(mDesktop->msgBoxes.isEmpty());
    } else {
        QCOMPARE(Prompts(), QStringList{kNotice});
        QCOMPARE(mDesktop->msgBoxes.first().style, 16);
        QVERIFY(!mDesktop->msgBoxes.first().title.has_value());
    }

    host.log.failAt.clear();
    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::editReplacesExactlyTheCodeRead_data()
{
    QTest::addColumn<QStringList>("module");
    QTest::addColumn<vbide::CodeSelection>("selection");
    QTest::addColumn<QString>("place");        // the window's editing line
    QTest::addColumn<QString>("prompt");       // loaded into page 1
    QTest::addColumn<QString>("setSelection"); // the range selected for the paste
    QTest::addColumn<QString>("code");         // pasted over it
    QTest::addColumn<QString>("keptTitle");    // the title field's placeholder
    QTest::addColumn<QString>("typedTitle");   // typed before Finish, if any

    const QStringList literal{"Sub A()", "\tMsgBox \"Hi\", vbExclamation, \"T\"", "End Sub"};
    // The cursor anywhere on the MsgBox line: the whole box, whole lines. A
    // title without buttons is written in the generator's form (vbOKOnly).
    QTest::newRow("cursor, literals") << literal << vbide::CodeSelection{2, 5, 2, 5}
                                      << "Editing the message box in Module1, line 2" << "Hi" << "2,1,3,1"
                                      << "\tMsgBox \"Hi\", vbExclamation + vbOKOnly, \"T\"\r\n" << QString() << QString();
    // A selection from after the indent to the next line's start: the new
    // code starts there without its own indent and ends with the line break.
    QTest::newRow("selection without the indent") << literal << vbide::CodeSelection{2, 2, 3, 1}
                                                  << "Editing the message box in Module1, line 2" << "Hi" << "2,2,3,1"
                                                  << "MsgBox \"Hi\", vbExclamation + vbOKOnly, \"T\"\r\n" << QString() << QString();
    // A constant of the module is read through: its value is the text.
    QTest::newRow("cursor, prompt from a constant of the module")
        << QStringList{"Private Const PROMPT_HI = \"Hi\"", "Sub A()", "\tMsgBox PROMPT_HI, vbExclamation", "End Sub"}
        << vbide::CodeSelection{3, 1, 3, 1} << "Editing the message box in Module1, line 3" << "Hi" << "3,1,4,1"
        << "\tMsgBox \"Hi\", vbExclamation\r\n" << QString() << QString();
    // A title kept as written shows in its empty field and is written back,
    // unless a text is typed in its place.
    const QStringList keptTitle{"Sub A()", "\tMsgBox \"Hi\", vbExclamation, App.Title", "End Sub"};
    QTest::newRow("cursor, title kept as written") << keptTitle << vbide::CodeSelection{2, 1, 2, 1}
                                                   << "Editing the message box in Module1, line 2" << "Hi" << "2,1,3,1"
                                                   << "\tMsgBox \"Hi\", vbExclamation + vbOKOnly, App.Title\r\n"
                                                   << "Kept as written: App.Title" << QString();
    QTest::newRow("cursor, a title typed in place of the kept one")
        << keptTitle << vbide::CodeSelection{2, 1, 2, 1} << "Editing the message box in Module1, line 2" << "Hi"
        << "2,1,3,1" << "\tMsgBox \"Hi\", vbExclamation + vbOKOnly, \"Orders\"\r\n" << "Kept as written: App.Title"
        << "Orders";
    // Extra style terms and a kept title are written back: the box is replaced.
    QTest::newRow("cursor, an extra style term and a kept title")
        << QStringList{"\tMsgBox \"Go\", vbOKCancel + vbMsgBoxSetForeground, Me.Caption"}
        << vbide::CodeSelection{1, 1, 1, 1} << "Editing the message box in Module1, line 1" << "Go" << "1,1,1,61"
        << "\tnReply = MsgBox (\"Go\", vbOKCancel + vbDefaultButton1 + vbMsgBoxSetForeground, Me.Caption)\r\n\r\n"
           "\tSelect Case nReply\r\n\t\tCase vbOK:\r\n\t\tCase vbCancel:\r\n\tEnd Select"
        << "Kept as written: Me.Caption" << QString();
    const QStringList variables{"Sub B()", "Dim sPrompt As String", "", "    sPrompt = \"Go on?\"",
                                "    nReply = MsgBox(sPrompt, vbYesNo)", "    Select Case nReply",
                                "    Case vbYes", "    End Select", "End Sub"};
    // Declared prompt variable, undeclared reply: declarations are written for
    // all or none, so the reply's is added (the generator's form).
    // The code's own variable names are kept.
    const QStringList ownNames{"Sub C()", "    Dim r As Integer", "    Msg = \"Go on?\"", "    r = MsgBox(Msg, vbYesNo)",
                               "    Select Case r", "    Case vbYes", "    End Select", "End Sub"};
    QTest::newRow("cursor, own variable names") << ownNames << vbide::CodeSelection{4, 1, 4, 1}
                                                << "Editing the message box in Module1, lines 2 to 7" << "Go on?"
                                                << "2,1,8,1"
                                                << "    Dim Msg         As String\r\nDim r           As Integer\r\n\r\n"
                                                   "\tMsg = \"Go on?\"\r\n\r\n\tr = MsgBox (Msg, vbYesNo + vbDefaultButton1)\r\n\r\n"
                                                   "\tSelect Case r\r\n\t\tCase vbYes:\r\n\t\tCase vbNo:\r\n\tEnd Select\r\n" << QString() << QString();
    QTest::newRow("cursor, variables") << variables << vbide::CodeSelection{5, 1, 5, 1}
                                       << "Editing the message box in Module1, lines 2 to 8" << "Go on?" << "2,1,9,1"
                                       << "Dim sPrompt     As String\r\nDim nReply      As Integer\r\n\r\n\tsPrompt = \"Go on?\"\r\n\r\n"
                                          "\tnReply = MsgBox (sPrompt, vbYesNo + vbDefaultButton1)\r\n\r\n"
                                          "\tSelect Case nReply\r\n\t\tCase vbYes:\r\n\t\tCase vbNo:\r\n\tEnd Select\r\n" << QString() << QString();
}

void TestConnector::editReplacesExactlyTheCodeRead()
{
    QFETCH(QStringList, module);
    QFETCH(vbide::CodeSelection, selection);
    QFETCH(QString, place);
    QFETCH(QString, prompt);
    QFETCH(QString, setSelection);
    QFETCH(QString, code);
    QFETCH(QString, keptTitle);
    QFETCH(QString, typedTitle);

    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = module;
    host.pane.selection = selection;
    mDesktop->windows = QStringList{QStringLiteral("Module1 (Code)")};
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QVERIFY(window);
    QVERIFY(mDesktop->msgBoxes.isEmpty());
    QVERIFY(window->lblEditing->isVisibleTo(window));
    QCOMPARE(window->lblEditing->text(), place);
    QCOMPARE(window->lblEditing->accessibleName(), place);
    QCOMPARE(window->txtPrompt->Text(), prompt);
    QCOMPARE(window->cboTitle->lineEdit()->placeholderText(), keptTitle);
    if (!typedTitle.isEmpty())
        window->cboTitle->setEditText(typedTitle);

    host.log.calls.clear();
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QVERIFY(host.log.calls.contains(QStringLiteral("SetSelection(%1)").arg(setSelection)));
    QCOMPARE(mDesktop->clipboard, code);
    QCOMPARE(mDesktop->activated, QStringList{QStringLiteral("Module1 (Code)")});
    QCOMPARE(mDesktop->sentKeys, (platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}}));
    QVERIFY(mDesktop->msgBoxes.isEmpty());
    QCOMPARE(host.pane.module.lines, module); // only the paste changes the code
    QVERIFY(window->cboTitle->lineEdit()->placeholderText().isEmpty()); // the edit is over

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::codeChangedMeanwhileIsNotReplaced()
{
    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = QStringList{"Sub A()", "\tMsgBox \"Hi\"", "End Sub"};
    host.pane.selection = {2, 3, 2, 3};
    mDesktop->windows = QStringList{QStringLiteral("Module1 (Code)")};
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QCOMPARE(window->txtPrompt->Text(), QStringLiteral("Hi"));

    // The user types above the box while the wizard is open.
    host.pane.module.lines.insert(1, QStringLiteral("\tx = 1"));
    host.log.calls.clear();
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QCOMPARE(Prompts(), QStringList{"The code in Module1, line 2 has changed since the wizard read it, so it was "
                                    "not replaced -- generated code copied to clipboard only."});
    QCOMPARE(mDesktop->clipboard, QStringLiteral("\tMsgBox \"Hi\"\r\n"));
    QVERIFY(PastedNothing(host));

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::codeThatCannotBeEditedLeavesTheWizardAsUsual_data()
{
    QTest::addColumn<QStringList>("module");
    QTest::addColumn<vbide::CodeSelection>("selection");
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QString>("notice"); // its start; empty: none

    const QStringList call{"Sub A()", "", "\tMsgBox \"x\", GetStyle()", "End Sub"};
    QTest::newRow("style is a call, cursor") << call << vbide::CodeSelection{3, 1, 3, 1} << QString()
                                              << "The code in Module1 at line 3 could not be read as a message box: ";
    QTest::newRow("style is a call, selection") << call << vbide::CodeSelection{2, 1, 4, 1} << QString()
                                                 << "The code in Module1 at line 3 could not be read as a message box: ";
    QTest::newRow("cursor on no MsgBox") << call << vbide::CodeSelection{1, 1, 1, 1} << QString() << QString();
    QTest::newRow("selection of blanks") << call << vbide::CodeSelection{2, 1, 3, 2} << QString() << QString();
    // A MsgBox that is no call: nothing to edit, and nothing to warn of.
    const QStringList mentions{"Sub A()", "    ' Show a MsgBox here", "    s = \"Use MsgBox\"", "    ' TODO", "End Sub"};
    QTest::newRow("cursor on a comment naming MsgBox") << mentions << vbide::CodeSelection{2, 5, 2, 5} << QString()
                                                       << QString();
    QTest::newRow("cursor on a text naming MsgBox") << mentions << vbide::CodeSelection{3, 5, 3, 5} << QString()
                                                    << QString();
    QTest::newRow("selection without a MsgBox call") << mentions << vbide::CodeSelection{4, 7, 4, 11} << QString()
                                                     << QString();
    QTest::newRow("selection of lines without a MsgBox call") << mentions << vbide::CodeSelection{1, 1, 5, 8}
                                                              << QString() << QString();
    QTest::newRow("host call fails") << call << vbide::CodeSelection{3, 1, 3, 1} << "Lines"
                                     << "The code at the cursor could not be read: Lines failed";
}

void TestConnector::codeThatCannotBeEditedLeavesTheWizardAsUsual()
{
    QFETCH(QStringList, module);
    QFETCH(vbide::CodeSelection, selection);
    QFETCH(QString, failAt);
    QFETCH(QString, notice);

    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = module;
    host.pane.selection = selection;
    StoreExclamation(*mDesktop);
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.log.failAt = failAt;
    host.OnlyLine()->Click();
    host.log.failAt.clear();
    frmWizard* window = goWizard->Window();
    QVERIFY(window);

    if (notice.isEmpty()) {
        QVERIFY(mDesktop->msgBoxes.isEmpty());
    } else {
        QCOMPARE(mDesktop->msgBoxes.size(), 1);
        QVERIFY2(mDesktop->msgBoxes[0].prompt.startsWith(notice), qPrintable(mDesktop->msgBoxes[0].prompt));
        QVERIFY(mDesktop->msgBoxes[0].prompt.endsWith(QStringLiteral("The wizard shows your last choices.")));
    }
    // The stored choices, as any opening shows them; nothing is edited.
    QVERIFY(!window->lblEditing->isVisibleTo(window));
    QVERIFY(window->txtPrompt->Text().isEmpty());
    QCOMPARE(goWizard->Icon(), Int16(msgbox::kIconExclamation));
    QVERIFY(!host.log.calls.join(u' ').contains(QStringLiteral("SetSelection")));
    QCOMPARE(host.pane.module.lines, module);

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::codeBeyondTheBoxIsLeftAsItIs_data()
{
    QTest::addColumn<QStringList>("module");
    QTest::addColumn<vbide::CodeSelection>("selection");
    QTest::addColumn<int>("line");       // the notice's: the first of the box
    QTest::addColumn<QString>("reason"); // in the notice
    QTest::addColumn<QString>("place");  // of the Finish notice
    QTest::addColumn<QString>("prompt"); // loaded from the code
    QTest::addColumn<QString>("call");   // the new code's call, on the clipboard

    // A selection is replaced whole: code in it that the generator does not
    // write is left as it is.
    QTest::newRow("call in an If, selected")
        << QStringList{"Sub Quit()", "    If MsgBox(\"Save changes?\", vbYesNo + vbQuestion, \"Editor\") = vbYes Then",
                       "        SaveAll", "    End If", "End Sub"}
        << vbide::CodeSelection{2, 1, 5, 1} << 2
        << "its MsgBox call stands inside a larger statement (an expression, an If or a Select Case), which new "
           "code would not keep"
        << "Module1, lines 2 to 4" << "Save changes?"
        << "nReply = MsgBox (\"Save changes?\", vbQuestion + vbYesNo + vbDefaultButton1, \"Editor\")";
    QTest::newRow("reply read after the selection")
        << QStringList{"Option Explicit", "", "Sub Ask()", "    Dim r As Integer",
                       "    r = MsgBox(\"Continue?\", vbOKCancel)", "    If r = vbCancel Then End", "    Beep",
                       "End Sub"}
        << vbide::CodeSelection{4, 1, 6, 1} << 4 << "its variable r is also used at line 6" << "Module1, lines 4 to 5"
        << "Continue?" << "r = MsgBox (\"Continue?\", vbOKCancel + vbDefaultButton1)";
    QTest::newRow("statements in the reply block, selected")
        << QStringList{"\tnReply = MsgBox(\"Go?\", vbYesNo)", "\tSelect Case nReply", "\t\tCase vbYes",
                       "\t\t\tGo", "\tEnd Select"}
        << vbide::CodeSelection{1, 1, 5, 12} << 1
        << "it has comments or statements of its own at line 4, which new code would not keep"
        << "Module1, lines 1 to 5" << "Go?" << "nReply = MsgBox (\"Go?\", vbYesNo + vbDefaultButton1)";
}

void TestConnector::codeBeyondTheBoxIsLeftAsItIs()
{
    QFETCH(QStringList, module);
    QFETCH(vbide::CodeSelection, selection);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QFETCH(QString, place);
    QFETCH(QString, prompt);
    QFETCH(QString, call);

    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = module;
    host.pane.selection = selection;
    mDesktop->windows = QStringList{QStringLiteral("Module1 (Code)")};
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QVERIFY(window);

    // The notice names the module, the line and the reason; the wizard shows
    // the code's choices.
    QCOMPARE(Prompts(), QStringList{QStringLiteral("The message box in Module1 at line %1 cannot be replaced: %2. It is "
                                                   "left as it is; the wizard shows its choices, and Finish puts new "
                                                   "code on the clipboard only.")
                                        .arg(line)
                                        .arg(reason)});
    QCOMPARE(window->txtPrompt->Text(), prompt);
    QVERIFY(window->lblEditing->isVisibleTo(window));
    QCOMPARE(window->lblEditing->text(), QStringLiteral("Showing the message box in %1, which is left as it is").arg(place));

    // Finish: the new code goes to the clipboard only; the module keeps every byte.
    mDesktop->msgBoxes.clear();
    host.log.calls.clear();
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QCOMPARE(Prompts(), QStringList{QStringLiteral("The message box in %1 is left as it is -- generated code copied to "
                                                   "clipboard only.")
                                        .arg(place)});
    QVERIFY2(mDesktop->clipboard.contains(call), qPrintable(mDesktop->clipboard));
    QVERIFY(PastedNothing(host));
    QCOMPARE(host.pane.module.lines, module);

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::codeAroundTheBoxIsKept_data()
{
    QTest::addColumn<QStringList>("module");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<QString>("place");        // the window's editing line
    QTest::addColumn<QString>("prompt");       // loaded from the code
    QTest::addColumn<QString>("setSelection"); // the range selected for the paste

    // The cursor on a box whose code holds more than the generator writes:
    // Finish without a change pastes the range back as it was.
    QTest::newRow("call in an If")
        << QStringList{"Sub Quit()", "    If MsgBox(\"Save changes?\", vbYesNo + vbQuestion, \"Editor\") = vbYes Then",
                       "        SaveAll", "    End If", "End Sub"}
        << 2 << "Module1, lines 2 to 4" << "Save changes?" << "2,1,5,1";
    QTest::newRow("If over the reply, read after the box too")
        << QStringList{"Option Explicit", "", "Sub Ask()", "    Dim r As Integer",
                       "    r = MsgBox(\"Continue?\", vbOKCancel)", "    If r = vbCancel Then End", "    Beep r",
                       "End Sub"}
        << 5 << "Module1, lines 4 to 6" << "Continue?" << "4,1,7,1";
    QTest::newRow("Select Case over the call")
        << QStringList{"Select Case MsgBox(\"Retry?\", vbRetryCancel)", "Case vbRetry", "End Select"} << 1
        << "Module1, lines 1 to 3" << "Retry?" << "1,1,3,11";
    QTest::newRow("statements in the reply block")
        << QStringList{"\tnReply = MsgBox(\"Go?\", vbYesNo)", "\tSelect Case nReply", "\t\tCase vbYes",
                       "\t\t\tGo", "\tEnd Select"}
        << 1 << "Module1, lines 1 to 5" << "Go?" << "1,1,5,12";
    QTest::newRow("a comment") << QStringList{"\tMsgBox \"Hi\" ' greet"} << 1 << "Module1, line 1" << "Hi"
                               << "1,1,1,21";
}

void TestConnector::codeAroundTheBoxIsKept()
{
    QFETCH(QStringList, module);
    QFETCH(int, cursorLine);
    QFETCH(QString, place);
    QFETCH(QString, prompt);
    QFETCH(QString, setSelection);

    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = module;
    host.pane.selection = {cursorLine, 1, cursorLine, 1};
    mDesktop->windows = QStringList{QStringLiteral("Module1 (Code)")};
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QVERIFY(window);
    QVERIFY(mDesktop->msgBoxes.isEmpty());
    QCOMPARE(window->lblEditing->text(), QStringLiteral("Editing the message box in %1").arg(place));
    QCOMPARE(window->txtPrompt->Text(), prompt);

    host.log.calls.clear();
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QVERIFY(mDesktop->msgBoxes.isEmpty());
    QVERIFY2(host.log.calls.contains(QStringLiteral("SetSelection(%1)").arg(setSelection)),
             qPrintable(host.log.calls.join(u' ')));
    // The range's own text, byte for byte.
    const QStringList parts = setSelection.split(u',');
    const int first = parts[0].toInt();
    const int endLine = parts[2].toInt();
    const int endColumn = parts[3].toInt();
    QString original = module.mid(first - 1, endLine - first).join(QStringLiteral("\r\n"));
    if (endColumn == 1)
        original += QStringLiteral("\r\n");
    else
        original += (endLine > first ? QStringLiteral("\r\n") : QString()) + module[endLine - 1].left(endColumn - 1);
    QCOMPARE(mDesktop->clipboard, original);
    QCOMPARE(mDesktop->sentKeys, (platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}}));

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

// New buttons that cannot return a reply the code tests: Finish asks, No goes
// back to the pages with nothing put in, Yes puts in the rewritten box.
void TestConnector::untestableReplyIsAskedAbout()
{
    const QStringList module{"Sub Ask()", "    r = MsgBox(\"Delete?\", vbYesNo)", "    If r = vbNo Then",
                             "        Exit Sub ' keep", "    End If", "    Kill f", "End Sub"};
    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = module;
    host.pane.selection = {2, 1, 2, 1};
    mDesktop->windows = QStringList{QStringLiteral("Module1 (Code)")};
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QVERIFY(window);
    QTest::mouseClick(window->cmdNext, Qt::LeftButton); // the buttons' page
    QPushButton* ok = window->SampleButton(msgbox::kOKCancel, 1);
    QVERIFY(ok && ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);

    mDesktop->replies = {7}; // No
    host.log.calls.clear();
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QCOMPARE(Prompts(), QStringList{QStringLiteral(
                            "The code in Module1, lines 2 to 5 tests vbNo, which the new buttons cannot return; that "
                            "code would never run. Put the new message box in all the same?\n\nChoose No to go back "
                            "and change the buttons.")});
    QVERIFY(PastedNothing(host));
    QCOMPARE(window->txtPrompt->Text(), QStringLiteral("Delete?"));

    mDesktop->msgBoxes.clear();
    mDesktop->replies = {6}; // Yes
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QCOMPARE(Prompts().size(), 1);
    QCOMPARE(mDesktop->clipboard, QStringLiteral("    r = MsgBox(\"Delete?\", vbOKCancel)\r\n    If r = vbNo Then\r\n"
                                                 "        Exit Sub ' keep\r\n    End If\r\n"));
    QVERIFY(host.log.calls.contains(QStringLiteral("SetSelection(2,1,6,1)")));

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::newVariableUsedElsewhereIsNotPutIn()
{
    // The box itself may be replaced, but a title added in the wizard needs a
    // variable whose name the procedure already uses.
    const QStringList module{"Sub A()", "    Dim sTitle As Integer", "    sTitle = 5", "    ' ask first",
                             "    Dim sPrompt As String", "    sPrompt = \"Sure?\"", "    MsgBox sPrompt", "End Sub"};
    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = module;
    host.pane.selection = {7, 1, 7, 1};
    mDesktop->windows = QStringList{QStringLiteral("Module1 (Code)")};
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QVERIFY(mDesktop->msgBoxes.isEmpty());
    QCOMPARE(window->lblEditing->text(), QStringLiteral("Editing the message box in Module1, lines 5 to 7"));

    window->cboTitle->setEditText(QStringLiteral("Question"));
    host.log.calls.clear();
    QTest::mouseClick(window->cmdFinish, Qt::LeftButton);
    QCOMPARE(Prompts(), QStringList{"The code in Module1, lines 5 to 7 was not replaced: its variable sTitle is also "
                                    "used at line 2 -- generated code copied to clipboard only."});
    QVERIFY(mDesktop->clipboard.contains(QStringLiteral("\tsTitle = \"Question\"\r\n")));
    QVERIFY(PastedNothing(host));
    QCOMPARE(host.pane.module.lines, module);

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

void TestConnector::typedMessageBoxIsNotReplacedByTheCode()
{
    fakehost::Application host;
    host.project.component.window.caption = QStringLiteral("Module1 (Code)");
    host.pane.module.lines = QStringList{"\tMsgBox \"From code\", vbCritical"};
    host.pane.selection = {1, 1, 1, 1};
    host.project.hasCodeWindow = false;
    StoreExclamation(*mDesktop);
    clsConnector connector;
    connector.ConnectAddIn(&host);
    host.OnlyLine()->Click();
    frmWizard* window = goWizard->Window();
    QTest::keyClicks(window->txtPrompt, QStringLiteral("Typed"));

    // A second pick of the menu line with the cursor on a box keeps what was typed.
    host.project.hasCodeWindow = true;
    host.OnlyLine()->Click();
    QCOMPARE(window->txtPrompt->Text(), QStringLiteral("Typed"));
    QVERIFY(!window->lblEditing->isVisibleTo(window));
    QCOMPARE(Prompts(), QStringList{"The wizard holds a message box that is not finished; finish or close it first "
                                    "to edit the code in Module1, line 1."});

    // Closing an edit without Finish keeps the stored choices as they were.
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    mDesktop->msgBoxes.clear();
    host.OnlyLine()->Click();
    window = goWizard->Window();
    QCOMPARE(window->txtPrompt->Text(), QStringLiteral("From code"));
    QCOMPARE(goWizard->Icon(), Int16(msgbox::kIconCritical));
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    QCOMPARE(mDesktop->settings.value(settings::kAppName).value(settings::kSectionSettings).value(settings::kKeyIcon),
             QStringLiteral("48"));

    qint16 mode = 0;
    connector.DisconnectAddIn(mode);
}

QTEST_MAIN(TestConnector)
#include "tst_connector.moc"
