// The desktop layer and windows of another program on a real X server, with
// openbox and without a window manager. The other program is the project's
// clipboard viewer, started as a process of its own. Activation by title
// finds it only when exactly one window has the title; keys are refused once
// the focus has moved away from it; a window that has gone cannot be
// activated by its handle.
#include "../common/window_manager.h"
#include "desktop.h"
#include "qt_desktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>

using namespace platform;

namespace {

const QString kViewerTitle = QStringLiteral("Clipboard Viewer");

// A clipboard viewer of its own process, ended with the object.
class Viewer {
public:
    Viewer()
    {
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral(CLIPBOARD_VIEWER), {});
    }
    ~Viewer() { Stop(); }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    void Stop()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.terminate();
        if (!mProcess.waitForFinished(5000))
            mProcess.kill();
        mProcess.waitForFinished();
    }

private:
    QProcess mProcess;
};

// What AppActivate says about `title`: empty when it activated a window.
QString TryActivate(QtDesktop& desktop, const QString& title)
{
    try {
        desktop.AppActivate(title);
        return QString();
    } catch (const Error& error) {
        return error.Description();
    }
}

} // namespace

class TestForeignWindowsX11 : public QObject {
    Q_OBJECT

private slots:
    void keysGoOnlyWhileTheFocusIsInTheTarget_data();
    void keysGoOnlyWhileTheFocusIsInTheTarget();
    void twoWindowsWithTheTitleAreNeitherActivated();
};

void TestForeignWindowsX11::keysGoOnlyWhileTheFocusIsInTheTarget_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("openbox") << true;
    QTest::newRow("no window manager") << false;
}

void TestForeignWindowsX11::keysGoOnlyWhileTheFocusIsInTheTarget()
{
    QFETCH(bool, windowManager);
    std::optional<WindowManager> manager;
    if (windowManager) {
        manager.emplace();
        QVERIFY(manager->running());
    }
    QLineEdit own;
    own.setWindowTitle(QStringLiteral("Own window"));
    own.show();
    own.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&own));

    auto viewer = std::make_unique<Viewer>();
    QtDesktop desktop;
    QTRY_COMPARE_WITH_TIMEOUT(TryActivate(desktop, kViewerTitle), QString(), 20000);
    // The activated window is the one the user now works in.
    const WindowHandle handle = desktop.ActiveWindowHandle();
    QVERIFY(handle != 0);
    QVERIFY(handle != own.winId());

    // The focus goes back to our own window before the keys, as a click
    // would move it (a click's fresh time stamp lets it move without a
    // window manager too): nothing is typed.
    QProcess::execute(QStringLiteral("xdotool"), {windowManager ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
                                                  QStringLiteral("--sync"), QString::number(own.winId())});
    QTRY_VERIFY(desktop.ActiveWindowHandle() != handle);
    QVERIFY_THROWS_EXCEPTION(TargetWindowError, desktop.SendKeys(QStringLiteral("abc"), true));
    QTest::qWait(200);
    QCOMPARE(own.text(), QString());

    // By its handle while it is there; refused once it has gone.
    desktop.AppActivateWindow(handle);
    QCOMPARE(desktop.ActiveWindowHandle(), handle);
    viewer.reset();
    QVERIFY_THROWS_EXCEPTION(TargetWindowError, desktop.AppActivateWindow(handle));
    QVERIFY_THROWS_EXCEPTION(TargetWindowError, desktop.AppActivate(kViewerTitle));
}

void TestForeignWindowsX11::twoWindowsWithTheTitleAreNeitherActivated()
{
    WindowManager manager;
    QVERIFY(manager.running());
    Viewer first;
    QtDesktop desktop;
    QTRY_COMPARE_WITH_TIMEOUT(TryActivate(desktop, kViewerTitle), QString(), 20000);
    Viewer second;
    QTRY_VERIFY_WITH_TIMEOUT(TryActivate(desktop, kViewerTitle).startsWith(QStringLiteral("2 windows")), 20000);
    QVERIFY_THROWS_EXCEPTION(TargetWindowError, desktop.AppActivate(kViewerTitle));
}

QTEST_MAIN(TestForeignWindowsX11)
#include "tst_foreign_windows_x11.moc"
