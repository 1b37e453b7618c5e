// The wizard's windows under a real window manager, which frames a window
// only once it is shown: each still stands centred by its outer size.
#include "wizard_fixture.h"
#include "window_manager.h"

#include "fonts.h"
#include "frmAbout.h"
#include "frmConfigure.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class TestWizardWindowManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void centredByOuterSize_data();
    void centredByOuterSize();

private:
    std::unique_ptr<WindowManager> mManager;
};

void TestWizardWindowManager::initTestCase()
{
    platform::RegisterFontSubstitutions();
    mManager = std::make_unique<WindowManager>();
    QVERIFY2(mManager->running(), "openbox did not start");
}

void TestWizardWindowManager::centredByOuterSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("wizard") << "wizard";
    QTest::newRow("options dialog") << "options";
    QTest::newRow("about box") << "about";
}

void TestWizardWindowManager::centredByOuterSize()
{
    QFETCH(QString, window);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    WizardRun run([&](platform::FakeDesktop& fake) { fake.screenTwips = screen * 15; });
    QVERIFY(run.window);

    std::unique_ptr<QDialog> dialog;
    if (window == "options")
        dialog = std::make_unique<frmConfigure>(run.window);
    else if (window == "about")
        dialog = std::make_unique<frmAbout>(run.window);
    QWidget* shown = dialog ? static_cast<QWidget*>(dialog.get()) : run.window.data();
    if (dialog)
        dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    // The frame is there, and counts (the wizard's About box has none).
    if (window != "about")
        QTRY_VERIFY(shown->windowHandle()->frameMargins().top() > 0);
    QTRY_VERIFY2(Centred(shown), qPrintable(window + QStringLiteral(" off centre by ") + OffCentreText(shown)));
}

QTEST_MAIN(TestWizardWindowManager)
#include "tst_wizard_wm.moc"
