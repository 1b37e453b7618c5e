// The desktop layer and windows of another program on a real X server, with
// openbox and without a window manager. The other program is the project's
// clipboard viewer, started as a process of its own. It is found by its title
// and reached only by its handle, never by AppActivate (the host's way to its
// own code windows); keys are refused once the focus has moved away from it;
// a window that has gone cannot be activated by its handle.
#include "window_manager.h"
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

// The windows of other programs with the title, once there are `count`.
QList<WindowHandle> WaitForForeignWindows(QtDesktop& desktop, const QString& title, qsizetype count)
{
    QList<WindowHandle> found;
    (void)QTest::qWaitFor([&] { return (found = desktop.ForeignWindowsTitled(title)).size() == count; }, 20000);
    return found;
}

} // namespace

class TestForeignWindowsX11 : public QObject {
    Q_OBJECT

private slots:
    void keysGoOnlyWhileTheFocusIsInTheTarget_data();
    void keysGoOnlyWhileTheFocusIsInTheTarget();
    void byTitleOnlyAmongOtherProgramsWindows();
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
    const QList<WindowHandle> found = WaitForForeignWindows(desktop, kViewerTitle, 1);
    QCOMPARE(found.size(), 1);
    desktop.AppActivateWindow(found.first());
    // The activated window is the one the user now works in. The focus is
    // there when AppActivateWindow returns; the window manager may name the
    // active window a moment later (openbox clears the name in between).
    QTRY_COMPARE(desktop.ActiveWindowHandle(), found.first());
    const WindowHandle handle = desktop.ActiveWindowHandle();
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
    // The window manager may announce the active window a moment after the
    // focus has arrived.
    QTRY_COMPARE(desktop.ActiveWindowHandle(), handle);
    viewer.reset();
    QVERIFY_THROWS_EXCEPTION(TargetWindowError, desktop.AppActivateWindow(handle));
    QCOMPARE(desktop.ForeignWindowsTitled(kViewerTitle), QList<WindowHandle>());
}

// The search by title counts other programs' windows only, each one; the
// host's AppActivate never takes another program's window for one of its
// own, however it is titled.
void TestForeignWindowsX11::byTitleOnlyAmongOtherProgramsWindows()
{
    WindowManager manager;
    QVERIFY(manager.running());
    QLineEdit own;
    own.setWindowTitle(QStringLiteral("Own window"));
    QLineEdit ownTwin;
    ownTwin.setWindowTitle(kViewerTitle);
    ownTwin.show();
    own.show();

    Viewer first;
    QtDesktop desktop;
    QCOMPARE(WaitForForeignWindows(desktop, kViewerTitle, 1).size(), 1);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(own.winId())});
    QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindowHandle(), WindowHandle(own.winId()), 20000);

    ownTwin.hide();
    QVERIFY_THROWS_EXCEPTION(Error, desktop.AppActivate(kViewerTitle));
    QTest::qWait(200);
    QCOMPARE(desktop.ActiveWindowHandle(), WindowHandle(own.winId()));

    Viewer second;
    QCOMPARE(WaitForForeignWindows(desktop, kViewerTitle, 2).size(), 2);
}

QTEST_MAIN(TestForeignWindowsX11)
#include "tst_foreign_windows_x11.moc"
