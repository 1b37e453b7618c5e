// On a real X server, where activation, focus and the clipboard go through the
// window system: activate a code window by its caption and paste into it with
// Shift+Insert, and answer a message box from the keyboard.
#include "desktop.h"
#include "qt_desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace platform;

class TestDesktopX11 : public QObject {
    Q_OBJECT

private slots:
    void activateAndPaste();
    void messageBoxFromTheKeyboard();
};

void TestDesktopX11::activateAndPaste()
{
    QPlainTextEdit code;
    code.setWindowTitle(QStringLiteral("Module1 (Code)"));
    code.setPlainText(QStringLiteral("Sub Main()\n"));
    code.moveCursor(QTextCursor::End);
    QPlainTextEdit other;
    other.setWindowTitle(QStringLiteral("Module2 (Code)"));
    code.show();
    QVERIFY(QTest::qWaitForWindowExposed(&code));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    QtDesktop desktop;
    desktop.ClipboardSetText(QStringLiteral("MsgBox \"Hello\"\r\n"));
    desktop.AppActivate(QStringLiteral("Module1 (Code)"));
    QCOMPARE(QApplication::activeWindow(), &code);
    desktop.SendKeys(QStringLiteral("+{INSERT}"), true);
    QCOMPARE(code.toPlainText(), QStringLiteral("Sub Main()\nMsgBox \"Hello\"\n"));
    QCOMPARE(other.toPlainText(), QString());
    QVERIFY_THROWS_EXCEPTION(Error, desktop.AppActivate(QStringLiteral("Module3 (Code)")));
}

void TestDesktopX11::messageBoxFromTheKeyboard()
{
    QString title;
    auto* timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, [timer, &title] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow() || !QApplication::focusWidget())
            return;
        timer->stop();
        title = box->windowTitle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    timer->start();
    QtDesktop desktop(AppInfo{"Quipster", "Quipster 32", "", 1, 10, 3201});
    QCOMPARE(desktop.MsgBox(QStringLiteral("Retry?"), 5 + 48 + 256 + 4096), int(vbCancel));
    QCOMPARE(title, QStringLiteral("Quipster 32"));
}

QTEST_MAIN(TestDesktopX11)
#include "tst_desktop_x11.moc"
