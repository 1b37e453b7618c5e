// The wizard's settings as the user meets them: what an empty or damaged
// store gives, where the window opens, what is written at Finish and unload,
// the recent-entry lists, a real settings file, and a store that cannot be
// written. Driven through the real wizard object and window.
#include "wizard_fixture.h"

#include "clsWizard.h"
#include "fake_desktop.h"
#include "fonts.h"
#include "frmConfigure.h"
#include "frmWizard.h"
#include "settings_store.h"
#include "window_position.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>

using StoredKeys = QMap<QString, QString>;
Q_DECLARE_METATYPE(StoredKeys)

namespace {

const QString kApp = QStringLiteral("Tolva Message Box Wizard");


QWidget* Focus()
{
    return QApplication::focusWidget();
}

void Click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// The wizard window active again after a dialog over it has closed.
void Reactivate(WizardRun& run)
{
    run.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(run.window));
}

// Types a prompt and goes to step 3, where the title box has the focus.
void GoToStep3(WizardRun& run)
{
    QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Save?"));
    Click(run.window->cmdNext);
    Click(run.window->cmdNext);
}

// Types `text` into the combo box and leaves it with Tab.
void EnterAndLeave(QComboBox* combo, const QString& text)
{
    combo->setFocus(Qt::TabFocusReason);
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), text);
    QTest::keyClick(Focus(), Qt::Key_Tab);
}

QStringList Entries(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList BoldSampleButtons(const frmWizard* window)
{
    QStringList out;
    const auto buttons = window->frmStep[2]->findChildren<QPushButton*>();
    for (const QPushButton* b : buttons)
        if (b->font().bold())
            out << b->objectName();
    return out;
}

// What a real message box showed, answered by a key.
struct SeenBox {
    QString text;
    QString title;
    bool seen = false;
    bool wizardShown = false;   // a wizard window was on the screen beside it
};

// Watches for the next modal box and answers it with `key`. The watch ends by
// itself after five seconds; the caller may end it sooner by deleting it.
QPointer<QTimer> AnswerNextBox(SeenBox* seen, Qt::Key key)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, key, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++*tries > 250)   // five seconds: give up, the test fails on `seen`
                timer->deleteLater();
            return;
        }
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->seen = true;
        const QWidgetList windows = QApplication::topLevelWidgets();
        seen->wizardShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) {
            return qobject_cast<const frmWizard*>(w) && w->isVisible();
        });
        timer->stop();
        timer->deleteLater();
        QTest::keyClick(box, key);
    });
    timer->start();
    return timer;
}

int StoreNotices(const platform::FakeDesktop& fake)
{
    return int(std::count_if(fake.msgBoxes.cbegin(), fake.msgBoxes.cend(), [](const auto& box) {
        return box.prompt.contains(QStringLiteral("could not be saved"));
    }));
}

QString RealStoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kApp
           + QStringLiteral(".ini");
}

void RemoveRealStore()
{
    const QString path = RealStoreFile();
    const QFileInfo info(path);
    if (info.isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

class TestWizardSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void emptyStoreGivesEveryDefault();
    void damagedStoredValues_data();
    void damagedStoredValues();
    void damagedChoiceChangedByTheUserIsWritten_data();
    void damagedChoiceChangedByTheUserIsWritten();
    void positionRules_data();
    void positionRules();
    void positionWrittenAtEveryFinish();
    void finishThatClosesWritesInOrder();
    void showOnALoadedWindow_data();
    void showOnALoadedWindow();
    void optionsFromTheMenuCountAtTheNextFinish();
    void listUpdates_data();
    void listUpdates();
    void roundTripThroughARealFile();
    void twoWizardsShareOneFile_data();
    void twoWizardsShareOneFile();
    void previewShownAsARealBox();
    void failingStoreTellsOnceAndTheWizardStaysUsable();
    void unwritableRealStoreTellsOnce();
};

void TestWizardSettings::initTestCase()
{
    platform::RegisterFontSubstitutions();
    InstallOptionsDialog();
    // The real store lives under this test's own configuration folder.
    QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    RemoveRealStore();
}

void TestWizardSettings::cleanup()
{
    RemoveRealStore();
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget* w) { return w->isVisible(); }));
}

void TestWizardSettings::emptyStoreGivesEveryDefault()
{
    WizardRun run;
    clsWizard& z = run.wizard();
    QCOMPARE(OptionsOf(z), kEmptyStoreOptions);

    // Centred on the fake's 1024 x 768 screen by the integer rule.
    const QSize size = run.window->SizeTwips();
    const QPoint centred((15360 - size.width()) / 2, (11520 - size.height()) / 2);
    QCOMPARE(run.window->pos(), platform::TwipsPoint(centred.x(), centred.y()));

    QCOMPARE(z.Icon(), 64);
    QCOMPARE(run.window->shpIconHighlight->x(),
             platform::Px(platform::Twips(run.window->imgIcon[0]->x()) - 120));
    QCOMPARE(z.ButtonGroup(), 0);
    QCOMPARE(z.DefaultButton(), 0);
    QCOMPARE(BoldSampleButtons(run.window), QStringList{"cmdOK"});
    QCOMPARE(run.window->imgPointer->y(),
             platform::Px(platform::Twips(run.window->cmdOK->y()) - 45));
    QCOMPARE(run.window->txtContextID->text(), QString());
    QVERIFY(!run.window->chkSystemModal->isChecked());
    QCOMPARE(run.window->cboTitle->count(), 0);
    QCOMPARE(run.window->cboHelpfile->count(), 0);
    QVERIFY(run.fake.msgBoxes.isEmpty());

    // The first unload writes every choice with its default; no list keys.
    z.UnloadWindow();
    QCOMPARE(run.section("Settings"),
             (StoredKeys{{"Icon", "64"},
                         {"Buttons", "0"},
                         {"Default Button", "0"},
                         {"Window Position", settings::FormatWindowPosition(centred)},
                         {"Help Context ID", ""},
                         {"System Modal", "0"}}));
    QVERIFY(run.section("Titles").isEmpty());
    QVERIFY(run.section("Help Files").isEmpty());
    QVERIFY(run.section("Options").isEmpty());   // written only by the options dialog
}

void TestWizardSettings::damagedStoredValues_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<StoredKeys>("alongside");   // further keys of "Settings"
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bold");           // the sample button shown, if it matters

    const StoredKeys none;
    // Choices: read by their leading number and shown as the nearest chooser
    // state; the unload writes the values the wizard holds.
    QTest::newRow("icon not a number") << "Settings" << "Icon" << "abc" << none << "Icon" << 0 << "";
    QTest::newRow("icon empty") << "Settings" << "Icon" << "" << none << "Icon" << 0 << "";
    QTest::newRow("icon outside the five") << "Settings" << "Icon" << "7" << none << "Icon" << 7 << "";
    QTest::newRow("icon with a fraction") << "Settings" << "Icon" << "16.5" << none << "Icon" << 16 << "";
    QTest::newRow("icon beyond 16 bits") << "Settings" << "Icon" << "99999" << none << "Icon" << 32767 << "";
    QTest::newRow("group outside the table") << "Settings" << "Buttons" << "9" << none << "ButtonGroup" << 9
                                             << "cmdOK";
    QTest::newRow("group not a number") << "Settings" << "Buttons" << "many" << none << "ButtonGroup" << 0
                                        << "cmdOK";
    QTest::newRow("default with no sample button")
        << "Settings" << "Default Button" << "512" << StoredKeys{{"Buttons", "1"}} << "DefaultButton" << 512
        << "cmdOK";
    QTest::newRow("default outside the table")
        << "Settings" << "Default Button" << "100" << StoredKeys{{"Buttons", "3"}} << "DefaultButton" << 100
        << "cmdOK";
    QTest::newRow("system modal other than 0 or 1") << "Settings" << "System Modal" << "5" << none
                                                    << "SystemModal" << 0 << "";
    QTest::newRow("system modal as a word") << "Settings" << "System Modal" << "yes" << none
                                            << "SystemModal" << 0 << "";
    // Options: the options dialog alone writes them.
    QTest::newRow("max items above 20") << "Options" << "Max Items" << "99" << none << "MaxItems" << 20 << "";
    QTest::newRow("max items negative") << "Options" << "Max Items" << "-3" << none << "MaxItems" << 0 << "";
    QTest::newRow("max items not a number") << "Options" << "Max Items" << "lots" << none << "MaxItems" << 5
                                            << "";
    QTest::newRow("finish option 7") << "Options" << "Finish Option" << "7" << none << "FinishOption" << 7
                                     << "";
    QTest::newRow("use variables 5") << "Options" << "Use Variables" << "5" << none << "UseVariables" << 5
                                     << "";
}

void TestWizardSettings::damagedStoredValues()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(StoredKeys, alongside);
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(QString, bold);

    WizardRun run([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, section, key, text);
        for (auto it = alongside.cbegin(); it != alongside.cend(); ++it)
            WizardRun::store(fake, "Settings", it.key(), it.value());
        WizardRun::store(fake, "Options", "Finish Option", section == "Options" && key == "Finish Option" ? text : "0");
    });
    QVERIFY(run.window && run.window->isVisible());
    QCOMPARE(run.wizard().Step(), 1);

    const clsWizard& z = run.wizard();
    const QMap<QString, int> properties{
        {"Icon", z.Icon()},
        {"ButtonGroup", z.ButtonGroup()},
        {"DefaultButton", z.DefaultButton()},
        {"SystemModal", run.window->chkSystemModal->isChecked() ? 1 : 0},
        {"MaxItems", z.MaxItems()},
        {"FinishOption", z.FinishOption()},
        {"UseVariables", z.UseVariables()},
    };
    QCOMPARE(properties.value(property, -99999), value);
    if (!bold.isEmpty())
        QCOMPARE(BoldSampleButtons(run.window), QStringList{bold});

    // The wizard stays usable: a preview and a Finish run to the end.
    QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Go on?"));
    Click(run.window->cmdPreview[0]);
    QCOMPARE(run.fake.msgBoxes.size(), 1);
    Click(run.window->cmdFinish);
    QVERIFY(run.fake.clipboard.contains(QStringLiteral("Go on?")));
    QVERIFY(run.window);   // Finish option 0 (or 7) leaves it open
    run.wizard().UnloadWindow();

    // The unload writes the choices as the wizard holds them; the options
    // are the options dialog's to write.
    QCOMPARE(run.stored(section, key), section == "Settings" ? QString::number(value) : text);
    for (auto it = alongside.cbegin(); it != alongside.cend(); ++it)
        QCOMPARE(run.stored("Settings", it.key()), it.value());

    // And the next load finds the same state.
    run.wizard().Show();
    run.wizard().SetFormLoaded(true);
    run.Reattach();
    const clsWizard& again = run.wizard();
    const QMap<QString, int> reloaded{
        {"Icon", again.Icon()},
        {"ButtonGroup", again.ButtonGroup()},
        {"DefaultButton", again.DefaultButton()},
        {"SystemModal", run.window->chkSystemModal->isChecked() ? 1 : 0},
        {"MaxItems", again.MaxItems()},
        {"FinishOption", again.FinishOption()},
        {"UseVariables", again.UseVariables()},
    };
    QCOMPARE(reloaded.value(property, -99999), value);
}

void TestWizardSettings::damagedChoiceChangedByTheUserIsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("change");   // what the user does
    QTest::addColumn<QString>("written");

    QTest::newRow("icon picked") << "Icon" << "abc" << "icon 16" << "16";
    QTest::newRow("icon picked where it was read") << "Icon" << "abc" << "no icon" << "0";
    QTest::newRow("buttons picked") << "Buttons" << "9" << "Yes No" << "4";
    QTest::newRow("system modal ticked") << "System Modal" << "5" << "tick" << "1";
}

void TestWizardSettings::damagedChoiceChangedByTheUserIsWritten()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, change);
    QFETCH(QString, written);

    WizardRun run([&](platform::FakeDesktop& fake) { WizardRun::store(fake, "Settings", key, text); });
    if (change == "icon 16")
        Click(run.window->imgIcon[3]);
    else if (change == "no icon")
        Click(run.window->lblNoIcon);
    else if (change == "Yes No") {
        QTest::keyClicks(run.window->txtPrompt, QStringLiteral("x"));
        Click(run.window->cmdNext);
        Click(run.child<QPushButton>("cmdYesNo_1"));
    } else {
        GoToStep3(run);
        Click(run.window->chkSystemModal);
    }
    run.wizard().UnloadWindow();
    QCOMPARE(run.stored("Settings", key), written);
}

void TestWizardSettings::positionRules_data()
{
    QTest::addColumn<QString>("saveWindowPos");   // null: not stored
    QTest::addColumn<QString>("position");        // null: not stored
    QTest::addColumn<QSize>("screen");            // twips
    QTest::addColumn<QString>("expected");        // "centred", "far corner" or x,y in twips

    const QSize normal(15360, 11520);
    const QSize small(3000, 1500);   // smaller than the window both ways
    QTest::newRow("stored") << "1" << "3000,1500" << normal << "3000,1500";
    // Halves go to the even neighbour: 22.5 -> 22 (1 pixel), 52.5 -> 52 (3 pixels);
    // rounding halves up would give 2 and 4 pixels.
    QTest::newRow("fractions half to even") << "1" << "22.5,52.5" << normal << "22,52";
    QTest::newRow("two commas") << "1" << "3000,1500,99" << normal << "3000,1500";
    QTest::newRow("no comma: top 0") << "1" << "3000" << normal << "3000,0";
    QTest::newRow("blanks inside") << "1" << "1 500 , 7 50" << normal << "1500,750";
    QTest::newRow("not numbers") << "1" << "left,top" << normal << "0,0";
    QTest::newRow("left of and above") << "1" << "-300,-20" << normal << "0,0";
    QTest::newRow("beyond the far edges") << "1" << "99999999999,99999" << normal << "far corner";
    QTest::newRow("larger than the screen") << "1" << "100,100" << small << "far corner";
    // Centred first, then clamped: a window larger than the screen stands at
    // screen size minus window size.
    QTest::newRow("centred on a smaller screen") << QString() << QString() << small << "far corner";
    QTest::newRow("option 0 ignores the stored") << "0" << "3000,1500" << normal << "centred";
    QTest::newRow("option 1.4 reads as 1") << "1.4" << "3000,1500" << normal << "3000,1500";
    QTest::newRow("option 2 ignores the stored") << "2" << "3000,1500" << normal << "centred";
}

void TestWizardSettings::positionRules()
{
    QFETCH(QString, saveWindowPos);
    QFETCH(QString, position);
    QFETCH(QSize, screen);
    QFETCH(QString, expected);

    WizardRun run([&](platform::FakeDesktop& fake) {
        fake.screenTwips = screen;
        if (!saveWindowPos.isNull())
            WizardRun::store(fake, "Options", "Save Window Position", saveWindowPos);
        if (!position.isNull())
            WizardRun::store(fake, "Settings", "Window Position", position);
    });
    const QSize size = run.window->SizeTwips();
    QPoint want;
    if (expected == "centred")
        want = QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    else if (expected == "far corner")
        want = QPoint(screen.width() - size.width(), screen.height() - size.height());
    else
        want = settings::ParseWindowPosition(expected);
    // A window moved partly off the screen may be put back by the width of
    // its frame, which the window system adds; nothing more.
    const QPoint got = run.window->pos();
    const QPoint asked = platform::TwipsPoint(want.x(), want.y());
    const int frame = qMax(run.window->geometry().left() - run.window->frameGeometry().left(),
                           run.window->geometry().top() - run.window->frameGeometry().top());
    const int slack = (asked.x() < 0 || asked.y() < 0) ? frame : 0;
    QVERIFY2(qAbs(got.x() - asked.x()) <= slack && qAbs(got.y() - asked.y()) <= slack,
             qPrintable(QStringLiteral("at %1,%2, asked for %3,%4")
                            .arg(got.x()).arg(got.y()).arg(asked.x()).arg(asked.y())));

    // Unload writes where the window stands, whatever the option says.
    const QPoint at = run.window->PositionTwips();
    run.wizard().UnloadWindow();
    QCOMPARE(run.stored("Settings", "Window Position"), settings::FormatWindowPosition(at));
}

void TestWizardSettings::positionWrittenAtEveryFinish()
{
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, "Options", "Save Window Position", "0");
        WizardRun::store(fake, "Options", "Finish Option", "0");
    });
    const QList<QPoint> places{{40, 30}, {80, 20}};
    for (const QPoint& place : places) {
        run.window->move(place);
        QTRY_COMPARE(run.window->pos(), place);
        QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Done?"));
        Click(run.window->cmdFinish);
        QCOMPARE(run.stored("Settings", "Window Position"),
                 QStringLiteral("%1,%2").arg(place.x() * 15).arg(place.y() * 15));
        QVERIFY(run.window->isVisible());
    }
}

// Finish with option 1: the position at Finish, then the whole unload in its
// order, the position once more among it.
void TestWizardSettings::finishThatClosesWritesInOrder()
{
    WizardRun run([](platform::FakeDesktop& fake) { WizardRun::store(fake, "Titles", "0", "Old"); });
    run.window->move(40, 30);
    QTRY_COMPARE(run.window->pos(), QPoint(40, 30));
    GoToStep3(run);
    EnterAndLeave(run.child<QComboBox>("cboTitle"), QStringLiteral("New"));
    EnterAndLeave(run.child<QComboBox>("cboHelpfile"), QStringLiteral("app.hlp"));
    QTest::keyClicks(run.child<QLineEdit>("txtContextID"), QStringLiteral("12"));
    run.fake.settingsLog.clear();
    run.fake.storeWrites = 0;
    Click(run.window->cmdFinish);
    QVERIFY(!run.wizard().Window());
    // One write of the store at Finish, one for the whole unload.
    QCOMPARE(run.fake.storeWrites, 2);
    QCOMPARE(run.fake.settingsLog, (QStringList{
        "Settings/Window Position=600,450",
        "Settings/Icon=64", "Settings/Buttons=0", "Settings/Default Button=0",
        "Settings/Window Position=600,450", "Settings/Help Context ID=12", "Settings/System Modal=0",
        "-Titles", "-Help Files", "Titles/0=New", "Titles/1=Old", "Help Files/0=app.hlp"}));
}

void TestWizardSettings::showOnALoadedWindow_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("finish");   // Finish first, which minimizes the window
    QTest::newRow("open at step 1") << 1 << false;
    QTest::newRow("open at step 3") << 3 << false;
    QTest::newRow("minimized by Finish at step 2") << 2 << true;
    QTest::newRow("minimized by Finish at step 3") << 3 << true;
}

// A later menu pick while the window is loaded brings it back as it is: no
// second load of the settings, nothing reset, no list entry twice.
void TestWizardSettings::showOnALoadedWindow()
{
    QFETCH(int, step);
    QFETCH(bool, finish);
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, "Options", "Finish Option", "2");
        WizardRun::store(fake, "Titles", "0", "Old");
    });
    QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Go?"));
    Click(run.window->imgIcon[3]);
    for (int i = 1; i < step; ++i)
        Click(run.window->cmdNext);
    auto* titles = run.child<QComboBox>("cboTitle");
    if (step == 3)
        EnterAndLeave(titles, QStringLiteral("New"));
    if (finish) {
        Click(run.window->cmdFinish);
        QVERIFY(run.window->isMinimized());
    }
    const int stepBefore = run.wizard().Step();
    const QString promptBefore = run.window->txtPrompt->Text();
    QStringList listBefore;
    for (int i = 0; i < titles->count(); ++i)
        listBefore << titles->itemText(i);

    // Changed behind the wizard's back: a second load would show it.
    WizardRun::store(run.fake, "Settings", "Icon", "48");
    WizardRun::store(run.fake, "Titles", "1", "Other");
    run.fake.settingsLog.clear();
    const QPointer<frmWizard> before = run.window;
    run.wizard().Show();

    QCOMPARE(run.wizard().Window(), before.data());
    QTRY_VERIFY(!run.window->isMinimized());
    QVERIFY(run.window->isVisible());
    QCOMPARE(run.wizard().Step(), stepBefore);
    QCOMPARE(run.window->txtPrompt->Text(), promptBefore);
    QCOMPARE(run.wizard().Icon(), 16);
    QStringList listAfter;
    for (int i = 0; i < titles->count(); ++i)
        listAfter << titles->itemText(i);
    QCOMPARE(listAfter, listBefore);
    QVERIFY(run.fake.settingsLog.isEmpty());
}

// File > Options... from the menu with the keyboard: the options take effect
// at the next Finish and are stored.
void TestWizardSettings::optionsFromTheMenuCountAtTheNextFinish()
{
    WizardRun run([](platform::FakeDesktop& fake) { WizardRun::store(fake, "Options", "Finish Option", "0"); });
    // Alt+F opens the File menu while Finish, which shares the key, is disabled.
    QTest::keyClick(run.window, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    bool seen = false;
    // Runs inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<frmConfigure*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        // Whatever fails below, the dialog's loop ends.
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        // The offscreen platform does not move the activation by itself.
        QApplication::setActiveWindow(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        // "Use variables" off, then Enter presses OK.
        QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!dialog->findChild<QCheckBox*>("chkUseVariables")->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
    QVERIFY(seen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(run.wizard().UseVariables(), 0);
    QCOMPARE(run.stored("Options", "Use Variables"), QStringLiteral("0"));

    Reactivate(run);
    QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Save?"));
    Click(run.window->cmdFinish);
    // No variables: the prompt stands in the call itself.
    QVERIFY2(run.fake.clipboard.contains(QStringLiteral("\tMsgBox \"Save?\", vbInformation\r\n")),
             qPrintable(run.fake.clipboard));
    QVERIFY(!run.fake.clipboard.contains(QStringLiteral("sPrompt")));
}

void TestWizardSettings::listUpdates_data()
{
    QTest::addColumn<QString>("maxItems");
    QTest::addColumn<StoredKeys>("titles");
    QTest::addColumn<int>("lowerTo");          // a new MaxItems from the options, or -1
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<StoredKeys>("written");

    const StoredKeys five{{"0", "A"}, {"1", "B"}, {"2", "C"}, {"3", "D"}, {"4", "E"}};
    QTest::newRow("max 5, six new titles")
        << "5" << StoredKeys{} << -1 << QStringList{"a", "b", "c", "d", "e", "f"}
        << QStringList{"f", "e", "d", "c", "b"}
        << StoredKeys{{"0", "f"}, {"1", "e"}, {"2", "d"}, {"3", "c"}, {"4", "b"}};
    QTest::newRow("max 5, entry 2 re-used") << "5" << five << -1 << QStringList{"C"}
                                            << QStringList{"C", "A", "B", "D", "E"}
                                            << StoredKeys{{"0", "C"}, {"1", "A"}, {"2", "B"},
                                                          {"3", "D"}, {"4", "E"}};
    QTest::newRow("max 0: grows, nothing saved, old keys gone")
        << "0" << StoredKeys{{"0", "A"}} << -1 << QStringList{"x", "y"} << QStringList{"y", "x"}
        << StoredKeys{};
    QTest::newRow("lowered to 2") << "5" << five << 2 << QStringList{"N"}
                                  << QStringList{"N", "A", "C", "D", "E"}
                                  << StoredKeys{{"0", "N"}, {"1", "A"}};
    QTest::newRow("gaps closed up") << "5" << StoredKeys{{"0", "A"}, {"2", "C"}, {"4", "E"}, {"5", "F"}}
                                    << -1 << QStringList{} << QStringList{"A", "C", "E"}
                                    << StoredKeys{{"0", "A"}, {"1", "C"}, {"2", "E"}};
    QTest::newRow("empty text changes nothing") << "5" << StoredKeys{{"0", "A"}} << -1 << QStringList{""}
                                                << QStringList{"A"} << StoredKeys{{"0", "A"}};
}

void TestWizardSettings::listUpdates()
{
    QFETCH(QString, maxItems);
    QFETCH(StoredKeys, titles);
    QFETCH(int, lowerTo);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(StoredKeys, written);

    WizardRun run([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, "Options", "Max Items", maxItems);
        fake.settings[kApp]["Titles"] = titles;
    });
    if (lowerTo >= 0) {
        // Lowered in the options dialog while the window is open; the dialog
        // is released before anything else happens, as after its modal run.
        frmConfigure dialog(run.window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* text = dialog.findChild<QLineEdit*>("txtMaxItems");
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(text, QString::number(lowerTo));
        Click(dialog.findChild<QPushButton*>("cmdOK"));
        QCOMPARE(int(run.wizard().MaxItems()), lowerTo);
        Reactivate(run);
    }
    GoToStep3(run);
    QComboBox* combo = run.window->cboTitle;
    QCOMPARE(Focus(), combo);
    for (const QString& text : typed)
        EnterAndLeave(combo, text);
    QCOMPARE(Entries(combo), shown);
    run.wizard().UnloadWindow();
    QCOMPARE(run.section("Titles"), written);
}

void TestWizardSettings::roundTripThroughARealFile()
{
    QPoint placed;
    {
        WizardRun run({}, /*real=*/true);
        QVERIFY(run.window);
        {
            frmConfigure dialog(run.window);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            Click(dialog.findChild<QCheckBox*>("chkUseSettings"));
            Click(dialog.findChild<QCheckBox*>("chkDeclareVariables"));
            Click(dialog.findChild<QRadioButton*>("optFinish0"));
            auto* bar = dialog.findChild<QScrollBar*>("vscMaxItems");
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 1));
            Click(dialog.findChild<QPushButton*>("cmdOK"));
        }
        Reactivate(run);

        Click(run.window->imgIcon[2]);   // question, 32
        QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Keep it?"));
        Click(run.window->cmdNext);
        Click(run.child<QPushButton>("cmdYesNoCancel_3"));
        Click(run.window->cmdNext);
        EnterAndLeave(run.window->cboTitle, QStringLiteral("Title, with comma"));
        EnterAndLeave(run.window->cboHelpfile, QStringLiteral("help file.hlp"));
        QCOMPARE(Focus(), run.window->txtContextID);
        QTest::keyClicks(run.window->txtContextID, QStringLiteral("4711"));
        Click(run.window->chkSystemModal);
        run.window->move(30, 40);
        QTRY_COMPARE(run.window->pos(), QPoint(30, 40));
        placed = run.window->pos();
        run.wizard().UnloadWindow();
    }

    // The file holds every key as the wizard writes it.
    QVERIFY(QFileInfo(RealStoreFile()).isFile());
    QCOMPARE(settings::StoreLocation(), RealStoreFile());
    QSettings file(RealStoreFile(), QSettings::IniFormat);
    const QList<QPair<QString, QString>> expected{
        {"Options/Save Window Position", "1"}, {"Options/Use Settings", "1"},
        {"Options/Use Variables", "1"},        {"Options/Declare Variables", "0"},
        {"Options/Finish Option", "0"},        {"Options/Max Items", "10"},
        {"Settings/Window Position", "450,600"}, {"Settings/Icon", "32"},
        {"Settings/Buttons", "3"},             {"Settings/Default Button", "512"},
        {"Settings/Help Context ID", "4711"},  {"Settings/System Modal", "1"},
        {"Titles/0", "Title, with comma"},     {"Help Files/0", "help file.hlp"},
    };
    for (const auto& [key, value] : expected)
        QCOMPARE(settings::ReadSetting(key.section('/', 0, 0), key.section('/', 1), "(none)"), value);
    QCOMPARE(file.childGroups(), (QStringList{"Help Files", "Options", "Settings", "Titles"}));

    // A new wizard reads it all back.
    WizardRun run({}, /*real=*/true);
    clsWizard& z = run.wizard();
    QCOMPARE(z.SaveWindowPos(), 1);
    QCOMPARE(z.UseSettings(), 1);
    QCOMPARE(z.UseVariables(), 1);
    QCOMPARE(z.DeclareVariables(), 0);
    QCOMPARE(z.FinishOption(), 0);
    QCOMPARE(z.MaxItems(), 10);
    QCOMPARE(run.window->pos(), placed);
    QCOMPARE(z.Icon(), 32);
    QCOMPARE(z.ButtonGroup(), 3);
    QCOMPARE(z.DefaultButton(), 512);
    QCOMPARE(BoldSampleButtons(run.window), QStringList{"cmdYesNoCancel_3"});
    QCOMPARE(run.window->txtContextID->text(), QString("4711"));
    QVERIFY(run.window->chkSystemModal->isChecked());
    QCOMPARE(Entries(run.window->cboTitle), QStringList{"Title, with comma"});
    QCOMPARE(Entries(run.window->cboHelpfile), QStringList{"help file.hlp"});
    QCOMPARE(run.window->cboTitle->currentText(), QString());
    QCOMPARE(run.window->cboHelpfile->currentText(), QString());
}

void TestWizardSettings::twoWizardsShareOneFile_data()
{
    QTest::addColumn<QString>("section");          // the list both wizards use
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<QStringList>("stored");       // in the file before both open
    QTest::addColumn<QStringList>("firstUses");    // left in the box of the wizard that closes first
    QTest::addColumn<QStringList>("secondUses");   // ... of the one that closes last
    QTest::addColumn<QStringList>("saved");        // in the file at the end

    QTest::newRow("a new title each") << "Titles" << 5 << QStringList{"Old"} << QStringList{"A"}
                                      << QStringList{"B"} << QStringList{"B", "A", "Old"};
    QTest::newRow("a new help file each")
        << "Help Files" << 5 << QStringList{"old.hlp"} << QStringList{"a.hlp"} << QStringList{"b.hlp"}
        << QStringList{"b.hlp", "a.hlp", "old.hlp"};
    QTest::newRow("the first moved an entry up, the last used none")
        << "Titles" << 5 << QStringList{"X", "Y", "Z"} << QStringList{"Z"} << QStringList{}
        << QStringList{"Z", "X", "Y"};
    QTest::newRow("the last's entries first, in its order")
        << "Titles" << 5 << QStringList{"Old"} << QStringList{"a"} << QStringList{"b1", "b2"}
        << QStringList{"b2", "b1", "a", "Old"};
    QTest::newRow("both used the same text") << "Titles" << 5 << QStringList{"Old"} << QStringList{"T"}
                                             << QStringList{"T"} << QStringList{"T", "Old"};
    QTest::newRow("within Max Items") << "Help Files" << 3 << QStringList{"1", "2", "3"} << QStringList{"a"}
                                      << QStringList{"b"} << QStringList{"b", "a", "1"};
}

// The add-in's wizard and msgbox-wizard open at once on one settings file:
// two wizard objects, each with its window and its own copy of the lists
// (goWizard is switched to the one the user acts in, as each program has its
// own). What the first saved at its close is still there after the second's.
void TestWizardSettings::twoWizardsShareOneFile()
{
    QFETCH(QString, section);
    QFETCH(int, maxItems);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, firstUses);
    QFETCH(QStringList, secondUses);
    QFETCH(QStringList, saved);

    settings::SettingsWrite fill;
    fill.Write("Options", "Max Items", QString::number(maxItems));
    for (int i = 0; i < stored.size(); ++i)
        fill.Write(section, QString::number(i), stored.at(i));
    QVERIFY(fill.Commit());

    std::unique_ptr<clsWizard> other;
    const auto release = qScopeGuard([&] {
        for (int i = 0; i < 2; ++i) {
            if (goWizard && goWizard->Window())
                goWizard->UnloadWindow();
            goWizard.reset();
            std::swap(goWizard, other);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    auto openAndUse = [&](const QStringList& texts) {
        clsWizard::Create();
        goWizard->SetFormLoaded(true);
        frmWizard* window = goWizard->Window();
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        QTest::keyClicks(window->txtPrompt, QStringLiteral("Save?"));
        Click(window->cmdNext);
        Click(window->cmdNext);
        for (const QString& text : texts)
            EnterAndLeave(section == "Titles" ? window->cboTitle : window->cboHelpfile, text);
    };

    openAndUse(firstUses);   // both read the file as it was
    std::swap(goWizard, other);
    openAndUse(secondUses);
    if (QTest::currentTestFailed())
        return;
    std::swap(goWizard, other);
    goWizard->UnloadWindow();   // the first closes, then the second
    std::swap(goWizard, other);
    goWizard->UnloadWindow();

    QStringList file;
    for (int i = 0; i < settings::kMaxItemsLimit; ++i) {
        const QString entry = settings::ReadSetting(section, QString::number(i), QString());
        if (!entry.isNull())
            file << entry;
    }
    QCOMPARE(file, saved);
}

void TestWizardSettings::previewShownAsARealBox()
{
    WizardRun run({}, /*real=*/true);
    QTest::keyClicks(run.window->txtPrompt, QStringLiteral("  Hello  "));
    SeenBox seen;
    AnswerNextBox(&seen, Qt::Key_Return);
    Click(run.window->cmdPreview[0]);
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, QString("Hello"));
    QCOMPARE(seen.title, QString("Name of your application"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(run.window->isVisible());
    QCOMPARE(run.wizard().Step(), 1);
    QVERIFY(run.window->cmdNext->isEnabled());
}

void TestWizardSettings::failingStoreTellsOnceAndTheWizardStaysUsable()
{
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, "Options", "Finish Option", "0");
        WizardRun::store(fake, "Settings", "Icon", "16");
        WizardRun::store(fake, "Titles", "0", "Kept title");
        fake.failSettingsWrites = true;
    });
    QCOMPARE(run.wizard().Icon(), 16);

    // Finish writes the position: the user is told, once.
    QTest::keyClicks(run.window->txtPrompt, QStringLiteral("Fine?"));
    Click(run.window->cmdFinish);
    QCOMPARE(StoreNotices(run.fake), 1);
    const QString notice = run.fake.msgBoxes.back().prompt;
    QVERIFY2(notice.contains("could not be saved") && notice.contains(settings::StoreLocation()),
             qPrintable(notice));
    QVERIFY(run.fake.clipboard.contains("Fine?"));

    // Options, unload and a second opening: no second notice, nothing lost.
    {
        frmConfigure dialog(run.window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Click(dialog.findChild<QPushButton*>("cmdOK"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    Reactivate(run);
    run.Reopen();
    QVERIFY(run.window && run.window->isVisible());
    QCOMPARE(run.wizard().Icon(), 16);
    QCOMPARE(Entries(run.window->cboTitle), QStringList{"Kept title"});
    QCOMPARE(StoreNotices(run.fake), 1);

    // Once the store works again, the settings are written without a word.
    run.fake.failSettingsWrites = false;
    Click(run.window->imgIcon[1]);
    run.wizard().UnloadWindow();
    QCOMPARE(run.stored("Settings", "Icon"), QString("48"));
    QCOMPARE(run.stored("Titles", "0"), QString("Kept title"));
    QCOMPARE(StoreNotices(run.fake), 1);
}

void TestWizardSettings::unwritableRealStoreTellsOnce()
{
    // A folder where the settings file should be: no write can succeed, even
    // for a user whom file permissions do not stop.
    QVERIFY(QDir().mkpath(RealStoreFile()));
    WizardRun run({}, /*real=*/true);
    QCOMPARE(run.wizard().MaxItems(), 5);

    SeenBox seen;
    AnswerNextBox(&seen, Qt::Key_Return);
    run.wizard().UnloadWindow();
    QVERIFY(seen.seen);
    QVERIFY2(seen.text.contains("could not be saved"), qPrintable(seen.text));
    // The window left the screen before the write; the failure is told
    // before the close returns.
    QVERIFY(!seen.wizardShown);
    QVERIFY2(seen.text.contains(QDir::toNativeSeparators(RealStoreFile())), qPrintable(seen.text));
    QVERIFY(!run.wizard().FormLoaded());

    // Reopened and closed again: usable, and not told a second time.
    run.wizard().Show();
    run.wizard().SetFormLoaded(true);
    run.Reattach();
    QVERIFY(run.window && run.window->isVisible());
    SeenBox second;
    QPointer<QTimer> watch = AnswerNextBox(&second, Qt::Key_Return);
    run.wizard().UnloadWindow();   // a box would show, modal, before this returns
    QVERIFY(!second.seen);
    delete watch;
    QVERIFY(QFileInfo(RealStoreFile()).isDir());
}

QTEST_MAIN(TestWizardSettings)
#include "tst_wizard_settings.moc"
