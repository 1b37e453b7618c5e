// Every window as the toolkit's accessibility layer shows it to a screen
// reader: the interfaces of the real widgets, their names, roles, states and
// values. (The events that announce a change reach a reader only through the
// platform's bridge; atspi_wizard reads them there.)
#include "wizard_fixture.h"
#include "fake_host.h"
#include "accessibility.h"
#include "addinmanager.h"
#include "addins.h"
#include "codewindows.h"
#include "frmAbout.h"
#include "frmAboutBox.h"
#include "frmConfigure.h"
#include "frmMain.h"
#include "hostide.h"
#include "mainwindow.h"
#include "message_box.h"
#include "msgbox_model.h"
#include "registration.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QAccessibleInterface* Iface(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// The objects a screen reader would meet without a name: leaves of the tree
// with no name, outside an editor's own parts (its scroll bars), and any
// decorative widget that made it into the tree.
void FindUnnamed(QAccessibleInterface* iface, bool insideEditor, QStringList& found)
{
    QObject* object = iface->object();
    const QString where = object ? QStringLiteral("%1 (%2)").arg(object->objectName(), object->metaObject()->className())
                                 : QStringLiteral("(no object)");
    if (auto* widget = qobject_cast<QWidget*>(object); widget && platform::IsDecorative(widget))
        found.append(QStringLiteral("decoration ") + where);
    const int count = iface->childCount();
    const bool visible = !iface->state().invisible;
    if (count == 0 && visible && !insideEditor && iface->role() != QAccessible::Separator
        && iface->text(QAccessible::Name).trimmed().isEmpty())
        found.append(where);
    const bool editor = iface->role() == QAccessible::EditableText;
    for (int i = 0; i < count; ++i)
        if (QAccessibleInterface* child = iface->child(i))
            FindUnnamed(child, insideEditor || editor, found);
}

bool Reaches(QAccessibleInterface* iface, QObject* object)
{
    if (iface->object() == object)
        return true;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i); child && Reaches(child, object))
            return true;
    return false;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void partNames_data();
    void partNames();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void controls_data();
    void controls();
    void iconStripValueFollowsKeysAndClicks_data();
    void iconStripValueFollowsKeysAndClicks();
    void sampleButtonsMarkTheChosenOne_data();
    void sampleButtonsMarkTheChosenOne();
    void decorationIsLeftOut();
    void messageBoxIconIsNamed_data();
    void messageBoxIconIsNamed();

private:
    // Builds the window called `kind`, shows it and returns it; the window
    // lives until the end of the test.
    QWidget* Open(const QString& kind);

    QTemporaryDir mHome;
    std::unique_ptr<WizardRun> mWizard;
    std::unique_ptr<fakehost::Application> mHost; // the module the wizard edits
    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
    std::unique_ptr<hostide::HostIde> mIde;
    std::vector<std::unique_ptr<QWidget>> mWindows;
};

void TestAccessibility::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("XDG_CONFIG_HOME", mHome.path().toLocal8Bit());
}

void TestAccessibility::cleanup()
{
    // Children before their parents.
    while (!mWindows.empty())
        mWindows.pop_back();
    mWizard.reset();
    mHost.reset();
    mIde.reset();
    mScope.reset();
    mDesktop.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

QWidget* TestAccessibility::Open(const QString& kind)
{
    auto keep = [this, &kind](QWidget* window) {
        mWindows.emplace_back(window);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("%s was not exposed", qPrintable(kind));
        return window;
    };
    if (kind == "wizard" || kind == "options" || kind == "wizard about") {
        mWizard = std::make_unique<WizardRun>();
        if (kind == "wizard")
            return mWizard->window;
        if (kind == "options")
            return keep(new frmConfigure(mWizard->window));
        return keep(new frmAbout(mWizard->window));
    }
    if (kind == "wizard, kept values") {
        // A box read back whose prompt and some style terms are code kept
        // as written: their controls show.
        mWizard = std::make_unique<WizardRun>();
        mHost = std::make_unique<fakehost::Application>();
        mHost->project.component.window.caption = QStringLiteral("Module1 (Code)");
        mHost->pane.module.lines = QStringList{"\tMsgBox Err.Description, vbYesNo + vbMsgBoxSetForeground"};
        mHost->pane.selection = {1, 1, 1, 1};
        mWizard->wizard().EditActiveCode(mHost.get());
        return mWizard->window;
    }
    if (kind == "Quipster32")
        return keep(new frmMain);
    if (kind == "Quipster32 about") {
        QWidget* main = keep(new frmMain);
        return keep(new frmAboutBox(main));
    }
    // The host IDE, with one add-in registered.
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mDesktop->profileFolder = QFileInfo(vbide::VbIniPath()).path();
    QDir().mkpath(mDesktop->profileFolder);
    QFile file(vbide::VbIniPath());
    if (file.open(QIODevice::WriteOnly))
        file.write("[Add-Ins32]\nSample.Connect=0\n");
    file.close();
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    mIde = std::make_unique<hostide::HostIde>(QStringList{mHome.path()});
    mIde->StartUp({});
    if (kind == "host IDE")
        return &mIde->MainWindow();
    if (kind == "code window") {
        QWidget* code = mIde->Code().NewWindow();
        if (!QTest::qWaitForWindowExposed(code))
            qWarning("the code window was not exposed");
        return code;
    }
    if (kind == "code window bars") {
        // The find, replace and go-to fields and the status bar, below the
        // text: the editor's own parts are not looked into, so they are on
        // their own here.
        auto* code = mIde->Code().NewWindow();
        if (!QTest::qWaitForWindowExposed(code))
            qWarning("the code window was not exposed");
        code->ShowFind(true);
        return code->StatusBar()->parentWidget();
    }
    return keep(new hostide::AddInManagerDialog(mIde->AddInList(), &mIde->MainWindow()));
}

// ---------------------------------------------------------------- names

void TestAccessibility::partNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("icon information") << "icon" << int(msgbox::kIconInformation) << 0 << "Information";
    QTest::newRow("icon question") << "icon" << int(msgbox::kIconQuestion) << 0 << "Question";
    QTest::newRow("icon exclamation") << "icon" << int(msgbox::kIconExclamation) << 0 << "Exclamation";
    QTest::newRow("icon critical") << "icon" << int(msgbox::kIconCritical) << 0 << "Critical";
    QTest::newRow("no icon") << "icon" << int(msgbox::kIconNone) << 0 << "No icon";
    QTest::newRow("icon of a whole style") << "icon" << (32 + 3 + 256) << 0 << "Question";
    QTest::newRow("group yes no cancel") << "group" << int(msgbox::kYesNoCancel) << 0 << "Yes, No, Cancel";
    QTest::newRow("group abort retry ignore") << "group" << int(msgbox::kAbortRetryIgnore) << 0
                                              << "Abort, Retry, Ignore";
    QTest::newRow("sample second of three") << "sample" << int(msgbox::kYesNoCancel) << 2
                                            << "Yes, No, Cancel group: No, second button";
    QTest::newRow("sample first of two") << "sample" << int(msgbox::kRetryCancel) << 1
                                         << "Retry, Cancel group: Retry, first button";
    QTest::newRow("sample third") << "sample" << int(msgbox::kAbortRetryIgnore) << 3
                                  << "Abort, Retry, Ignore group: Ignore, third button";
    QTest::newRow("sample of a one-button group") << "sample" << int(msgbox::kOKOnly) << 1
                                                  << "OK group: OK, only button";
    QTest::newRow("sample beyond the group") << "sample" << int(msgbox::kYesNo) << 3 << "";
    QTest::newRow("sample before the first") << "sample" << int(msgbox::kOKCancel) << 0 << "";
    QTest::newRow("sample of an unknown group") << "sample" << 6 << 1 << "";
}

void TestAccessibility::partNames()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(int, index);
    QFETCH(QString, expected);
    if (kind == "icon")
        QCOMPARE(platform::IconName(value), expected);
    else if (kind == "group")
        QCOMPARE(platform::ButtonGroupName(value), expected);
    else
        QCOMPARE(platform::SampleButtonName(value, index), expected);
}

// ---------------------------------------------------------------- windows

void TestAccessibility::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"wizard", "wizard, kept values", "options", "wizard about", "Quipster32", "Quipster32 about", "host IDE",
                               "code window", "code window bars", "Add-In Manager"})
        QTest::newRow(window) << window;
}

void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QString, window);
    QWidget* shown = Open(window);
    QVERIFY(shown);
    QAccessibleInterface* root = Iface(shown);
    QVERIFY(!root->text(QAccessible::Name).isEmpty());
    QStringList unnamed;
    FindUnnamed(root, false, unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("described");

    using A = QAccessible;
    QTest::newRow("wizard prompt") << "wizard" << "txtPrompt" << int(A::EditableText) << "Prompt" << true;
    QTest::newRow("wizard icon strip") << "wizard" << "txtHiddenIcon" << int(A::ComboBox) << "Icon" << true;
    QTest::newRow("wizard icon image") << "wizard" << "imgIcon_1" << int(A::Graphic) << "Exclamation" << true;
    QTest::newRow("wizard no-icon item") << "wizard" << "lblNoIcon" << int(A::StaticText) << "No Icon" << true;
    QTest::newRow("wizard sample button") << "wizard" << "cmdYesNoCancel_3" << int(A::PushButton)
                                          << "Yes, No, Cancel group: Cancel, third button" << false;
    QTest::newRow("wizard step button") << "wizard" << "cmdNext" << int(A::PushButton) << "Next" << false;
    QTest::newRow("wizard preview") << "wizard" << "cmdPreview_0" << int(A::PushButton) << "Preview" << true;
    QTest::newRow("wizard context number") << "wizard" << "txtContextID" << int(A::EditableText) << "Context ID"
                                           << true;
    QTest::newRow("wizard replace kept prompt") << "wizard, kept values" << "cmdReplacePrompt" << int(A::PushButton)
                                                << "Replace with Text" << true;
    QTest::newRow("wizard kept style terms")
        << "wizard, kept values" << "lblKeptStyle" << int(A::StaticText)
        << "Also in the style, kept as written: vbMsgBoxSetForeground" << false;
    QTest::newRow("wizard remove kept style terms") << "wizard, kept values" << "cmdRemoveStyle" << int(A::PushButton)
                                                    << "Remove the kept style terms" << true;
    QTest::newRow("options number box") << "options" << "txtMaxItems" << int(A::EditableText)
                                        << "Maximum items in drop-down lists" << true;
    QTest::newRow("options scroll bar") << "options" << "vscMaxItems" << int(A::ScrollBar) << "Maximum items"
                                        << true;
    QTest::newRow("wizard about picture") << "wizard about" << "imgIcon" << int(A::Graphic)
                                          << "Tolva Message Box Wizard icon" << false;
    QTest::newRow("Quipster32 clipboard button") << "Quipster32" << "cmdClipboard" << int(A::PushButton)
                                                 << "To Clipboard" << true;
    QTest::newRow("Quipster32 option") << "Quipster32" << "optButtons(3)" << int(A::RadioButton)
                                       << "Yes, No, Cancel" << false;
    QTest::newRow("Quipster32 about picture") << "Quipster32 about" << "AboutIcon" << int(A::Graphic)
                                              << "Program icon" << false;
    QTest::newRow("code window") << "code window" << "Module1" << int(A::EditableText) << "Module1 (Code)" << true;
    QTest::newRow("Add-In Manager entry") << "Add-In Manager" << "Sample.Connect" << int(A::CheckBox)
                                          << "Sample.Connect" << true;
}

void TestAccessibility::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(bool, described);

    QWidget* shown = Open(window);
    QWidget* widget = shown->objectName() == control ? shown : shown->findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    QAccessibleInterface* iface = Iface(widget);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    if (described)
        QVERIFY(!iface->text(QAccessible::Description).isEmpty());
    // The control can be reached from the window, as a reader walks the tree.
    QVERIFY(Reaches(Iface(shown), widget));
}

// ---------------------------------------------------------------- the icon strip

void TestAccessibility::iconStripValueFollowsKeysAndClicks_data()
{
    QTest::addColumn<QString>("storedIcon");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("keys");      // R right, L left, H home, E end, C click on Critical
    QTest::addColumn<QStringList>("values");

    QTest::newRow("stored information, right twice") << "64" << "Information" << "RR"
                                                     << QStringList{"Exclamation", "Question"};
    QTest::newRow("left wraps to no icon") << "64" << "Information" << "L" << QStringList{"No icon"};
    QTest::newRow("right wraps to information") << "0" << "No icon" << "R" << QStringList{"Information"};
    QTest::newRow("end and home") << "32" << "Question" << "EH" << QStringList{"No icon", "Information"};
    QTest::newRow("a click on a picture") << "64" << "Information" << "C" << QStringList{"Critical"};
    // A value outside the five leaves the highlight on the first picture,
    // and the keys act as from there.
    QTest::newRow("stored value outside the five") << "17" << "Information" << "R"
                                                   << QStringList{"Exclamation"};
}

void TestAccessibility::iconStripValueFollowsKeysAndClicks()
{
    QFETCH(QString, storedIcon);
    QFETCH(QString, atStart);
    QFETCH(QString, keys);
    QFETCH(QStringList, values);

    mWizard = std::make_unique<WizardRun>([&storedIcon](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyIcon, storedIcon);
    });
    frmWizard* window = mWizard->window;
    QVERIFY(window);
    QAccessibleInterface* strip = Iface(window->txtHiddenIcon);
    QCOMPARE(strip->text(QAccessible::Value), atStart);
    QVERIFY(strip->textInterface());
    QCOMPARE(strip->textInterface()->text(0, strip->textInterface()->characterCount()), atStart);

    window->txtHiddenIcon->setFocus(Qt::TabFocusReason);
    QVERIFY(strip->state().focused);
    QStringList seen;
    for (QChar key : keys) {
        switch (key.unicode()) {
        case 'R': Key(Qt::Key_Right); break;
        case 'L': Key(Qt::Key_Left); break;
        case 'H': Key(Qt::Key_Home); break;
        case 'E': Key(Qt::Key_End); break;
        case 'C': QTest::mouseClick(window->imgIcon[3], Qt::LeftButton); break;
        default: QFAIL("unknown key in the table");
        }
        seen.append(strip->text(QAccessible::Value));
    }
    QCOMPARE(seen, values);
    // (The announcements of the changes are read over AT-SPI: atspi_wizard.)
    QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("Icon"));
    // The key catcher itself stays empty.
    QVERIFY(window->txtHiddenIcon->text().isEmpty());
}

// ---------------------------------------------------------------- the sample buttons

void TestAccessibility::sampleButtonsMarkTheChosenOne_data()
{
    QTest::addColumn<QString>("storedGroup");
    QTest::addColumn<QString>("storedDefault");
    QTest::addColumn<QString>("chosenAtStart");

    QTest::newRow("nothing stored") << "" << "" << "cmdOK";
    QTest::newRow("stored yes-no, second") << "4" << "256" << "cmdYesNo_2";
    // A stored group beyond the table shows the OK-only row as chosen.
    QTest::newRow("stored group beyond the table") << "9" << "0" << "cmdOK";
}

void TestAccessibility::sampleButtonsMarkTheChosenOne()
{
    QFETCH(QString, storedGroup);
    QFETCH(QString, storedDefault);
    QFETCH(QString, chosenAtStart);

    mWizard = std::make_unique<WizardRun>([&](platform::FakeDesktop& fake) {
        if (!storedGroup.isEmpty()) {
            WizardRun::store(fake, settings::kSectionSettings, settings::kKeyButtons, storedGroup);
            WizardRun::store(fake, settings::kSectionSettings, settings::kKeyDefaultButton, storedDefault);
        }
    });
    frmWizard* window = mWizard->window;
    QVERIFY(window);
    const QList<QPushButton*> samples = window->frmStep[2]->findChildren<QPushButton*>(
        QRegularExpression(QStringLiteral("^cmd(OK|OKCancel|YesNo|RetryCancel|AbortRetryIgnore|YesNoCancel)(_\\d)?$")));
    QCOMPARE(samples.size(), 13);

    auto chosen = [&samples] {
        QStringList names;
        for (QPushButton* button : samples) {
            const QAccessible::State state = Iface(button)->state();
            if (!state.checkable)
                return QStringList{QStringLiteral("not checkable: ") + button->objectName()};
            if (state.checked)
                names.append(button->objectName());
        }
        return names;
    };
    QCOMPARE(chosen(), QStringList{chosenAtStart});

    // Step 2, then a click on the second button of Yes, No, Cancel.
    window->txtPrompt->setFocus();
    Type(QStringLiteral("Save?"));
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    QCOMPARE(goWizard->Step(), Int16(2));
    QPushButton* no = window->cmdYesNoCancel[2];
    QAccessibleInterface* noIface = Iface(no);
    QCOMPARE(noIface->text(QAccessible::Name), QStringLiteral("Yes, No, Cancel group: No, second button"));
    QPushButton* before = window->findChild<QPushButton*>(chosenAtStart);

    QTest::mouseClick(no, Qt::LeftButton);
    QCOMPARE(chosen(), QStringList{no->objectName()});
    QCOMPARE(goWizard->ButtonGroup(), msgbox::kYesNoCancel);
    QVERIFY(!Iface(before)->state().checked || before == no);
    // The look is untouched: still an ordinary push button.
    QVERIFY(!no->isCheckable());

    // The press action chooses too, as a reader's "activate" does.
    QVERIFY(noIface->actionInterface());
    QPushButton* retry = window->cmdRetryCancel[1];
    Iface(retry)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen(), QStringList{retry->objectName()});
}

// ---------------------------------------------------------------- decoration

void TestAccessibility::decorationIsLeftOut()
{
    mWizard = std::make_unique<WizardRun>();
    frmWizard* window = mWizard->window;
    QVERIFY(window);
    QAccessibleInterface* page = Iface(window->frmStep[2]);
    QList<QObject*> listed;
    for (int i = 0; i < page->childCount(); ++i) {
        QAccessibleInterface* child = page->child(i);
        QVERIFY(child);
        QCOMPARE(page->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), window->frmStep[2]);
        listed.append(child->object());
    }
    QVERIFY(!listed.contains(window->imgPointer));
    QVERIFY(!listed.contains(window->shpNote));
    QVERIFY(listed.contains(window->Label4));
    QVERIFY(listed.contains(window->cmdOK));
    QCOMPARE(page->indexOfChild(Iface(window->imgPointer)), -1);
    // Pointing at the pointer finds no object for it.
    const QPoint centre = window->imgPointer->mapToGlobal(window->imgPointer->rect().center());
    QAccessibleInterface* hit = page->childAt(centre.x(), centre.y());
    QVERIFY(!hit || hit->object() != window->imgPointer);
    // Page 1: the strip's drawing is gone, its pictures are there.
    QAccessibleInterface* first = Iface(window->frmStep[1]);
    QList<QObject*> onFirst;
    for (int i = 0; i < first->childCount(); ++i)
        onFirst.append(first->child(i)->object());
    QVERIFY(!onFirst.contains(window->shpIconHighlight));
    QVERIFY(!onFirst.contains(window->Image2));
    QVERIFY(onFirst.contains(window->imgIcon[0]));
    QVERIFY(onFirst.contains(window->txtHiddenIcon));
}

// ---------------------------------------------------------------- the message box

void TestAccessibility::messageBoxIconIsNamed_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("icon");
    QTest::newRow("critical") << 16 << "Critical";
    QTest::newRow("question with yes no") << (32 + 4) << "Question";
    QTest::newRow("exclamation") << 48 << "Exclamation";
    QTest::newRow("information") << 64 << "Information";
}

void TestAccessibility::messageBoxIconIsNamed()
{
    QFETCH(int, style);
    QFETCH(QString, icon);
    QString iconName;
    QString boxName;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            iconName = Iface(label)->text(QAccessible::Name);
        boxName = Iface(box)->text(QAccessible::Name);
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    platform::ShowMessageBox(QStringLiteral("Sure?"), style, QStringLiteral("Editor"), QString(), 0);
    QCOMPARE(iconName, icon);
    QCOMPARE(boxName, QStringLiteral("Editor"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
