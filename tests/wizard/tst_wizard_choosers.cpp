// The icon strip and the button-group chooser, driven by keys and clicks, and
// what the wizard restores into them from the store.
#include "wizard_fixture.h"

#include "fonts.h"
#include "syscolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QStringList kSampleButtons = {
    "cmdOK", "cmdOKCancel_1", "cmdOKCancel_2", "cmdYesNo_1", "cmdYesNo_2", "cmdRetryCancel_1", "cmdRetryCancel_2",
    "cmdAbortRetryIgnore_1", "cmdAbortRetryIgnore_2", "cmdAbortRetryIgnore_3",
    "cmdYesNoCancel_1", "cmdYesNoCancel_2", "cmdYesNoCancel_3"};

// The names of the sample buttons shown bold.
QStringList BoldButtons(const WizardRun& run)
{
    QStringList bold;
    for (const QString& name : kSampleButtons)
        if (run.child<QPushButton>(name)->font().bold())
            bold << name;
    return bold;
}

void GoToStep2(WizardRun& run)
{
    Type("p");
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
}

} // namespace

class TestWizardChoosers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::RegisterFontSubstitutions(); }

    void offsets();
    void iconKeys_data();
    void iconKeys();
    void iconClicks_data();
    void iconClicks();
    void iconTakesOnlyAWholeLeftClick_data();
    void iconTakesOnlyAWholeLeftClick();
    void highlightColours();
    void storedIcon_data();
    void storedIcon();
    void buttonClicks_data();
    void buttonClicks();
    void buttonByKeyboard();
    void storedButtons_data();
    void storedButtons();
    void storedPosition_data();
    void storedPosition();
    void storedLists();
};

void TestWizardChoosers::offsets()
{
    // With nothing stored: the highlight behind the first icon, OK-only bold,
    // the pointer beside the first row.
    WizardRun run;
    QCOMPARE(run.wizard().Icon(), 64);
    QCOMPARE(LeftTwips(run.child<SysShape>("shpIconHighlight")), 180);
    QCOMPARE(LeftTwips(run.child<QWidget>("imgIcon_0")), 300);
    QCOMPARE(run.wizard().ButtonGroup(), 0);
    QCOMPARE(run.wizard().DefaultButton(), 0);
    QCOMPARE(BoldButtons(run), QStringList{"cmdOK"});
    QCOMPARE(TopTwips(run.child<QWidget>("imgPointer")), 180);
    QCOMPARE(LeftTwips(run.child<QWidget>("imgPointer")), 135);
    QCOMPARE(run.child<SysShape>("shpIconBackground")->BackColor(), platform::kSysWindowBackground);
    QCOMPARE(run.child<SysLabel>("lblNoIcon")->ForeColor(), platform::kSysWindowText);
    QVERIFY(!run.child<QLabel>("lblNoIcon")->font().bold());
}

void TestWizardChoosers::iconKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("left");   // highlight's left edge, twips
    QTest::newRow("Right once") << QList<int>{Qt::Key_Right} << 48 << 840;
    QTest::newRow("Right three times") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 16 << 2220;
    QTest::newRow("Right five times wraps around")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 64 << 180;
    QTest::newRow("Left from the first icon") << QList<int>{Qt::Key_Left} << 0 << 2940;
    QTest::newRow("Left twice") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 16 << 2220;
    QTest::newRow("End twice") << QList<int>{Qt::Key_End, Qt::Key_End} << 0 << 2940;
    QTest::newRow("End then Home twice") << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Home} << 64 << 180;
    QTest::newRow("Right then Left") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 48 << 840;
    QTest::newRow("letters, digits, Up and Down change nothing")
        << QList<int>{Qt::Key_A, Qt::Key_7, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space} << 64 << 180;
}

void TestWizardChoosers::iconKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, icon);
    QFETCH(int, left);
    WizardRun run;
    Type("p");
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    for (int key : keys)
        Key(Qt::Key(key));
    QCOMPARE(run.wizard().Icon(), icon);
    QCOMPARE(LeftTwips(run.child<SysShape>("shpIconHighlight")), left);
    QCOMPARE(run.child<QLabel>("lblNoIcon")->font().bold(), icon == 0);
    QCOMPARE(run.child<SysLabel>("lblNoIcon")->ForeColor(),
             icon == 0 ? platform::kSysHighlightText : platform::kSysWindowText);
    QVERIFY(run.child<QLineEdit>("txtHiddenIcon")->text().isEmpty());
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    // Tab moves on to the step-1 Preview button.
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("cmdPreview_0"));
}

void TestWizardChoosers::iconClicks_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("left");
    QTest::newRow("exclamation") << "" << "imgIcon_1" << 48 << 840;
    QTest::newRow("question") << "" << "imgIcon_2" << 32 << 1500;
    QTest::newRow("critical") << "" << "imgIcon_3" << 16 << 2220;
    QTest::newRow("No Icon") << "" << "lblNoIcon" << 0 << 2940;
    QTest::newRow("information after No Icon") << "lblNoIcon" << "imgIcon_0" << 64 << 180;
    QTest::newRow("the icon already chosen") << "" << "imgIcon_0" << 64 << 180;
}

void TestWizardChoosers::iconClicks()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, icon);
    QFETCH(int, left);
    WizardRun run;
    if (!first.isEmpty())
        QTest::mouseClick(run.child<QWidget>(first), Qt::LeftButton);
    QTest::mouseClick(run.child<QWidget>(then), Qt::LeftButton);
    QCOMPARE(run.wizard().Icon(), icon);
    QCOMPARE(LeftTwips(run.child<SysShape>("shpIconHighlight")), left);
    QCOMPARE(run.child<QLabel>("lblNoIcon")->font().bold(), icon == 0);
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    QCOMPARE(run.child<SysShape>("shpIconHighlight")->BackColor(), platform::k3DDarkShadow);
}

void TestWizardChoosers::iconTakesOnlyAWholeLeftClick_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("icon");   // chosen by a whole left click afterwards
    for (const char* gesture : {"released outside", "right button"}) {
        QTest::addRow("picture, %s", gesture) << "imgIcon_2" << gesture << 32;
        QTest::addRow("No Icon, %s", gesture) << "lblNoIcon" << gesture << 0;
    }
}

void TestWizardChoosers::iconTakesOnlyAWholeLeftClick()
{
    QFETCH(QString, item);
    QFETCH(QString, gesture);
    QFETCH(int, icon);
    WizardRun run;
    auto* target = run.child<QWidget>(item);
    const QPoint inside = target->rect().center();
    if (gesture == QLatin1String("released outside")) {
        QTest::mousePress(target, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(target->width() + 5, inside.y()));
    } else {
        QTest::mouseClick(target, Qt::RightButton, {}, inside);
    }
    QCOMPARE(run.wizard().Icon(), 64);
    QCOMPARE(LeftTwips(run.child<SysShape>("shpIconHighlight")), 180);

    QTest::mouseClick(target, Qt::LeftButton, {}, inside);
    QCOMPARE(run.wizard().Icon(), icon);
}

void TestWizardChoosers::highlightColours()
{
    WizardRun run;
    auto* highlight = run.child<SysShape>("shpIconHighlight");
    QCOMPARE(highlight->BackColor(), platform::kSysHighlight);   // set at creation
    Key(Qt::Key_Tab);
    QCOMPARE(highlight->BackColor(), platform::k3DDarkShadow);
    Key(Qt::Key_Tab);
    QCOMPARE(highlight->BackColor(), platform::kSysActiveTitleBar);

    // A window loaded anew starts from the design colour.
    run.wizard().UnloadWindow();
    run.wizard().Show();
    run.window = run.wizard().Window();
    QVERIFY(run.window);
    QCOMPARE(run.child<SysShape>("shpIconHighlight")->BackColor(), platform::kSysActiveTitleBar);
}

void TestWizardChoosers::storedIcon_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("afterRight");
    QTest::addColumn<int>("afterLeft");
    QTest::newRow("question") << "32" << 32 << 1500 << 16 << 48;
    QTest::newRow("no icon, label bold") << "0" << 0 << 2940 << 64 << 16;
    // Not one of the five: kept, the highlight stays in its place, and the
    // arrow keys act as if the first icon were chosen.
    QTest::newRow("outside the five") << "7" << 7 << 180 << 48 << 0;
    QTest::newRow("not a number") << "abc" << 0 << 2940 << 64 << 16;
}

void TestWizardChoosers::storedIcon()
{
    QFETCH(QString, stored);
    QFETCH(int, icon);
    QFETCH(int, left);
    QFETCH(int, afterRight);
    QFETCH(int, afterLeft);
    auto arrange = [&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyIcon, stored);
    };
    {
        WizardRun run(arrange);
        QCOMPARE(run.wizard().Icon(), icon);
        QCOMPARE(LeftTwips(run.child<SysShape>("shpIconHighlight")), left);
        QCOMPARE(run.child<QLabel>("lblNoIcon")->font().bold(), icon == 0);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Right);
        QCOMPARE(run.wizard().Icon(), afterRight);
    }
    {
        WizardRun run(arrange);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Left);
        QCOMPARE(run.wizard().Icon(), afterLeft);
    }
}

void TestWizardChoosers::buttonClicks_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("pointerTop");
    QTest::newRow("Ignore") << "" << "cmdAbortRetryIgnore_3" << 2 << 512 << 1680;
    QTest::newRow("OK after No") << "cmdYesNo_2" << "cmdOK" << 0 << 0 << 180;
    QTest::newRow("Cancel of OK, Cancel") << "" << "cmdOKCancel_2" << 1 << 256 << 555;
    QTest::newRow("No of Yes, No, Cancel") << "" << "cmdYesNoCancel_2" << 3 << 256 << 2055;
    QTest::newRow("Retry of Retry, Cancel") << "" << "cmdRetryCancel_1" << 5 << 0 << 1305;
    QTest::newRow("Yes of Yes, No after Abort") << "cmdAbortRetryIgnore_1" << "cmdYesNo_1" << 4 << 0 << 930;
    QTest::newRow("the bold button again") << "cmdYesNo_2" << "cmdYesNo_2" << 4 << 256 << 930;
}

void TestWizardChoosers::buttonClicks()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, group);
    QFETCH(int, defaultButton);
    QFETCH(int, pointerTop);
    WizardRun run;
    GoToStep2(run);
    if (!first.isEmpty())
        QTest::mouseClick(run.child<QPushButton>(first), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>(then), Qt::LeftButton);
    QCOMPARE(run.wizard().ButtonGroup(), group);
    QCOMPARE(run.wizard().DefaultButton(), defaultButton);
    QCOMPARE(BoldButtons(run), QStringList{then});
    QCOMPARE(TopTwips(run.child<QWidget>("imgPointer")), pointerTop);
    QCOMPARE(LeftTwips(run.child<QWidget>("imgPointer")), 135);
    QCOMPARE(FocusName(), then);
}

void TestWizardChoosers::buttonByKeyboard()
{
    WizardRun run;
    GoToStep2(run);
    QCOMPARE(FocusName(), QStringLiteral("cmdOK"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("cmdOKCancel_2"));
    Key(Qt::Key_Space);
    QCOMPARE(run.wizard().ButtonGroup(), 1);
    QCOMPARE(run.wizard().DefaultButton(), 256);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    QCOMPARE(run.wizard().ButtonGroup(), 4);
    QCOMPARE(run.wizard().DefaultButton(), 0);
    QCOMPARE(BoldButtons(run), QStringList{"cmdYesNo_1"});

    // Back and Next return the focus to the bold button.
    QTest::mouseClick(run.child<QPushButton>("cmdBack"), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("cmdYesNo_1"));
}

void TestWizardChoosers::storedButtons_data()
{
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<QString>("bold");
    QTest::addColumn<int>("pointerTop");
    QTest::newRow("Ignore") << "2" << "512" << 2 << 512 << "cmdAbortRetryIgnore_3" << 1680;
    QTest::newRow("No of Yes, No") << "4" << "256" << 4 << 256 << "cmdYesNo_2" << 930;
    QTest::newRow("OK only ignores the default") << "0" << "512" << 0 << 512 << "cmdOK" << 180;
    // Stored values without a sample button are kept; the OK-only row is shown.
    QTest::newRow("third button of a two-button row") << "1" << "512" << 1 << 512 << "cmdOK" << 180;
    QTest::newRow("group outside the table") << "9" << "0" << 9 << 0 << "cmdOK" << 180;
    QTest::newRow("default outside the table") << "3" << "100" << 3 << 100 << "cmdOK" << 180;
}

void TestWizardChoosers::storedButtons()
{
    QFETCH(QString, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(int, group);
    QFETCH(int, defaultValue);
    QFETCH(QString, bold);
    QFETCH(int, pointerTop);
    WizardRun run([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyButtons, buttons);
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeyDefaultButton, defaultButton);
    });
    QCOMPARE(run.wizard().ButtonGroup(), group);
    QCOMPARE(run.wizard().DefaultButton(), defaultValue);
    QCOMPARE(BoldButtons(run), QStringList{bold});
    QCOMPARE(TopTwips(run.child<QWidget>("imgPointer")), pointerTop);
    GoToStep2(run);
    QCOMPARE(FocusName(), bold);
}

void TestWizardChoosers::storedPosition_data()
{
    QTest::addColumn<QString>("saveWindowPos");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("expected");   // "centred", "max" or "x,y"
    QTest::newRow("nothing stored") << "" << "" << "centred";
    QTest::newRow("stored position") << "1" << "1425,4455" << "1425,4455";
    QTest::newRow("option off") << "0" << "1425,4455" << "centred";
    QTest::newRow("option other than 1") << "2" << "1425,4455" << "centred";
    QTest::newRow("left of and above the screen") << "1" << "-300,-20" << "0,0";
    QTest::newRow("beyond the screen") << "1" << "99999,99999" << "max";
}

void TestWizardChoosers::storedPosition()
{
    QFETCH(QString, saveWindowPos);
    QFETCH(QString, position);
    QFETCH(QString, expected);
    WizardRun run([&](platform::FakeDesktop& fake) {
        if (!saveWindowPos.isEmpty())
            WizardRun::store(fake, settings::kSectionOptions, settings::kKeySaveWindowPos, saveWindowPos);
        if (!position.isEmpty())
            WizardRun::store(fake, settings::kSectionSettings, settings::kKeyWindowPosition, position);
    });
    const QSize screen(1024 * 15, 768 * 15);
    const QSize size = run.window->SizeTwips();
    QPoint want;
    if (expected == "centred")
        want = QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    else if (expected == "max")
        want = QPoint(screen.width() - size.width(), screen.height() - size.height());
    else
        want = QPoint(expected.section(',', 0, 0).toInt(), expected.section(',', 1, 1).toInt());
    // The window sits on whole pixels: within one pixel of the twips asked for.
    const QPoint got = run.window->PositionTwips();
    QVERIFY2(qAbs(got.x() - want.x()) < 15 && qAbs(got.y() - want.y()) < 15,
             qPrintable(QStringLiteral("%1,%2 for %3,%4").arg(got.x()).arg(got.y()).arg(want.x()).arg(want.y())));
}

void TestWizardChoosers::storedLists()
{
    WizardRun run([](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionTitles, QStringLiteral("0"), QStringLiteral("A"));
        WizardRun::store(fake, settings::kSectionTitles, QStringLiteral("2"), QStringLiteral("C"));
        WizardRun::store(fake, settings::kSectionSettings, settings::kKeySystemModal, QStringLiteral("1"));
    });
    auto* title = run.window->findChild<QComboBox*>("cboTitle");
    QVERIFY(title);
    QCOMPARE(title->count(), 2);
    QCOMPARE(title->itemText(0), QStringLiteral("A"));
    QCOMPARE(title->itemText(1), QStringLiteral("C"));
    QVERIFY(title->currentText().isEmpty());
    QVERIFY(run.window->chkSystemModal->isChecked());

    // A new title goes to the top when the box is left, and is saved at unload.
    GoToStep2(run);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    Type("B");
    Key(Qt::Key_Tab);
    QCOMPARE(title->itemText(0), QStringLiteral("B"));
    run.wizard().UnloadWindow();
    QCOMPARE(run.stored(settings::kSectionTitles, QStringLiteral("0")), QStringLiteral("B"));
    QCOMPARE(run.stored(settings::kSectionTitles, QStringLiteral("1")), QStringLiteral("A"));
    QCOMPARE(run.stored(settings::kSectionTitles, QStringLiteral("2")), QStringLiteral("C"));
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeySystemModal), QStringLiteral("1"));
}

QTEST_MAIN(TestWizardChoosers)
#include "tst_wizard_choosers.moc"
