// The wizard under a real X server: focus on opening, keys through the
// window system, closing by Escape and the stored position coming back.
#include "wizard_fixture.h"

#include "fonts.h"
#include "syscolor.h"

#include <QPushButton>
#include <QtTest>

class TestWizardX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::RegisterFontSubstitutions(); }
    void focusKeysAndReopen();
};

void TestWizardX11::focusKeysAndReopen()
{
    WizardRun run([](platform::FakeDesktop& fake) { fake.screenTwips = QSize(1280 * 15, 1024 * 15); });
    QVERIFY(run.activeWindow);
    QTRY_COMPARE(FocusName(), QStringLiteral("txtPrompt"));
    Type("Ready?");
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    QCOMPARE(run.child<SysShape>("shpIconHighlight")->BackColor(), platform::k3DDarkShadow);
    Key(Qt::Key_Left);
    QCOMPARE(run.wizard().Icon(), 0);

    // Moved by the user, closed by Escape: the position is stored ...
    run.window->move(100, 80);
    QTRY_COMPARE(run.window->pos(), QPoint(100, 80));
    Key(Qt::Key_Escape);
    QVERIFY(!run.wizard().FormLoaded());
    QCOMPARE(run.stored(settings::kSectionSettings, settings::kKeyWindowPosition), QStringLiteral("1500,1200"));

    // ... and the reopened window stands there again, at step 1, focus in the prompt.
    run.wizard().Show();
    run.wizard().SetFormLoaded(true);
    run.window = run.wizard().Window();
    QVERIFY(run.window);
    QVERIFY(QTest::qWaitForWindowActive(run.window));
    QTRY_COMPARE(run.window->pos(), QPoint(100, 80));
    QTRY_COMPARE(FocusName(), QStringLiteral("txtPrompt"));
    QCOMPARE(run.wizard().Icon(), 0);
    QVERIFY(!run.child<QPushButton>("cmdNext")->isEnabled());
}

QTEST_MAIN(TestWizardX11)
#include "tst_wizard_x11.moc"
