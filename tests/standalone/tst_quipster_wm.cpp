// Quipster32's windows under a real window manager, which frames a window only
// once it is shown: each still stands centred by its outer size.
#include "window_manager.h"

#include "fake_desktop.h"
#include "fonts.h"
#include "frmAboutBox.h"
#include "frmMain.h"

#include <QApplication>
#include <QtTest>

class TestQuipsterWindowManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void centredByOuterSize_data();
    void centredByOuterSize();

private:
    std::unique_ptr<WindowManager> mManager;
};

void TestQuipsterWindowManager::initTestCase()
{
    platform::RegisterFontSubstitutions();
    mManager = std::make_unique<WindowManager>();
    QVERIFY2(mManager->running(), "openbox did not start");
}

void TestQuipsterWindowManager::centredByOuterSize_data()
{
    QTest::addColumn<bool>("aboutBox");
    QTest::newRow("main window") << false;
    QTest::newRow("about box") << true;
}

void TestQuipsterWindowManager::centredByOuterSize()
{
    QFETCH(bool, aboutBox);
    platform::FakeDesktop desktop;
    desktop.screenTwips = QGuiApplication::primaryScreen()->geometry().size() * 15;
    platform::DesktopScope scope(desktop);

    frmMain main;
    main.show();
    std::unique_ptr<frmAboutBox> box;
    if (aboutBox) {
        box = std::make_unique<frmAboutBox>(&main);
        box->show();
    }
    QWidget* shown = box ? static_cast<QWidget*>(box.get()) : &main;
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QTRY_VERIFY(shown->windowHandle()->frameMargins().top() > 0);
    QTRY_VERIFY2(Centred(shown), qPrintable(QStringLiteral("off centre by ") + OffCentreText(shown)));
}

QTEST_MAIN(TestQuipsterWindowManager)
#include "tst_quipster_wm.moc"
