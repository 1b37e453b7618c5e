// Message boxes: what each style number asks for, and real boxes answered by
// key presses and clicks.
#include "desktop.h"
#include "message_box.h"
#include "qt_desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace platform;

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Runs `act` on the next message box that becomes the active modal window.
void OnNextBox(std::function<void(QMessageBox*)> act, QWidget* notThis = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, notThis] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == notThis || !box->isActiveWindow() || !QApplication::focusWidget())
            return;
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

QString Plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// The captions of the box's buttons, left to right as they are on screen.
QStringList CaptionsLeftToRight(QMessageBox* box)
{
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [box](QPushButton* a, QPushButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList captions;
    for (QPushButton* button : buttons)
        if (button->isVisible())
            captions << Plain(button->text());
    return captions;
}

QPushButton* ButtonCaptioned(QMessageBox* box, const QString& caption)
{
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (Plain(button->text()) == caption)
            return button;
    return nullptr;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void escapeWithoutCancelDoesNothing_data();
    void escapeWithoutCancelDoesNothing();
    void titleModalityAndPrompt();
    void helpKeepsTheBoxOpen();
    void cleanup();
};

void TestMessageBox::answers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("captions");   // left to right
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("action");         // "Return", "Escape", "close" or "click:<caption>"
    QTest::addColumn<int>("reply");

    const QStringList ok{"OK"}, okCancel{"OK", "Cancel"}, ari{"Abort", "Retry", "Ignore"},
        ync{"Yes", "No", "Cancel"}, yn{"Yes", "No"}, rc{"Retry", "Cancel"};
    QTest::newRow("OK, Enter") << 0 << ok << "OK" << "Return" << int(vbOK);
    QTest::newRow("OK, Escape") << 0 << ok << "OK" << "Escape" << int(vbOK);
    QTest::newRow("OK Cancel, Escape") << 1 << okCancel << "OK" << "Escape" << int(vbCancel);
    QTest::newRow("OK Cancel second, Enter") << 1 + 256 << okCancel << "Cancel" << "Return" << int(vbCancel);
    QTest::newRow("ARI, Enter") << 2 << ari << "Abort" << "Return" << int(vbAbort);
    QTest::newRow("ARI second, Enter") << 2 + 256 << ari << "Retry" << "Return" << int(vbRetry);
    QTest::newRow("ARI third, Enter") << 2 + 512 << ari << "Ignore" << "Return" << int(vbIgnore);
    QTest::newRow("ARI, click Ignore") << 2 << ari << "Abort" << "click:Ignore" << int(vbIgnore);
    QTest::newRow("YNC third, Enter") << 3 + 512 << ync << "Cancel" << "Return" << int(vbCancel);
    QTest::newRow("YNC, Escape") << 3 + 256 << ync << "No" << "Escape" << int(vbCancel);
    QTest::newRow("YNC, click No") << 32 + 3 << ync << "Yes" << "click:No" << int(vbNo);
    QTest::newRow("YN second, Enter") << 4 + 256 << yn << "No" << "Return" << int(vbNo);
    QTest::newRow("RC, Escape") << 5 << rc << "Retry" << "Escape" << int(vbCancel);
    QTest::newRow("RC, click Retry") << 5 + 4096 << rc << "Retry" << "click:Retry" << int(vbRetry);
    QTest::newRow("OK Cancel, closed") << 1 << okCancel << "OK" << "close" << int(vbCancel);
    QTest::newRow("YNC, closed") << 3 + 512 << ync << "Cancel" << "close" << int(vbCancel);
    QTest::newRow("OK, closed") << 0 << ok << "OK" << "close" << int(vbOK);
    QTest::newRow("unknown group, Escape") << 9 << ok << "OK" << "Escape" << int(vbOK);
}

void TestMessageBox::answers()
{
    QFETCH(int, style);
    QFETCH(QStringList, captions);
    QFETCH(QString, focused);
    QFETCH(QString, action);

    QStringList seenCaptions;
    QString seenFocus;
    OnNextBox([&](QMessageBox* box) {
        seenCaptions = CaptionsLeftToRight(box);
        if (QWidget* focus = QApplication::focusWidget(); qobject_cast<QPushButton*>(focus))
            seenFocus = Plain(static_cast<QPushButton*>(focus)->text());
        if (action.startsWith(QLatin1String("click:"))) {
            if (QPushButton* button = ButtonCaptioned(box, action.mid(6)))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                box->done(0);   // the test fails below on the reply
        } else if (action == QLatin1String("close")) {
            box->close();
        } else {
            QTest::keyClick(QApplication::focusWidget(),
                            action == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
        }
    });
    const int reply = ShowMessageBox(QStringLiteral("Prompt"), style, QStringLiteral("Title"),
                                     QString(), 0);
    QCOMPARE(seenCaptions, captions);
    QCOMPARE(seenFocus, focused);
    QTEST(reply, "reply");
}

void TestMessageBox::escapeWithoutCancelDoesNothing_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("reply");
    QTest::newRow("Abort Retry Ignore") << 2 << "Retry" << int(vbRetry);
    QTest::newRow("Yes No") << 4 << "No" << int(vbNo);
}

void TestMessageBox::escapeWithoutCancelDoesNothing()
{
    QFETCH(int, style);
    QFETCH(QString, answer);
    bool openAfterEscape = false;
    bool openAfterClose = false;
    OnNextBox([&](QMessageBox* box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        openAfterEscape = box->isVisible();
        box->close();   // the title bar's close button
        openAfterClose = box->isVisible();
        if (QPushButton* button = ButtonCaptioned(box, answer))
            QTest::mouseClick(button, Qt::LeftButton);
        if (box->isVisible())
            box->done(0);
    });
    const int reply = ShowMessageBox(QStringLiteral("Prompt"), style, QString(), QString(), 0);
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
    QTEST(reply, "reply");
}

void TestMessageBox::titleModalityAndPrompt()
{
    QtDesktop desktop(AppInfo{"Tolva Message Box Wizard", "Wizard Title", "", 1, 0, 0});
    struct Seen {
        QString title, text;
        bool onTop = false;
        Qt::WindowModality modality = Qt::NonModal;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    auto watch = [](Seen& seen) {
        OnNextBox([&seen](QMessageBox* box) {
            seen = Seen{box->windowTitle(), box->text(),
                        box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                        box->windowModality(), box->icon()};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    };

    Seen seen;
    watch(seen);
    QCOMPARE(desktop.MsgBox(QStringLiteral("one\r\ntwo <b>three</b>"), 16 + 4096), int(vbOK));
    QCOMPARE(seen.title, QStringLiteral("Wizard Title"));
    QCOMPARE(seen.text, QStringLiteral("one\ntwo <b>three</b>"));
    QVERIFY(seen.onTop);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.icon, QMessageBox::Critical);

    watch(seen);
    QCOMPARE(desktop.MsgBox(QStringLiteral("x"), 64, QStringLiteral("Given")), int(vbOK));
    QCOMPARE(seen.title, QStringLiteral("Given"));
    QVERIFY(!seen.onTop);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.icon, QMessageBox::Information);
}

void TestMessageBox::helpKeepsTheBoxOpen()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.hlp"));
    QStringList captions;
    QStringList notices;
    bool openAfterF1 = false;
    bool openAfterHelp = false;
    OnNextBox([&](QMessageBox* box) {
        captions = CaptionsLeftToRight(box);
        auto readNotice = [&notices, box] {
            OnNextBox([&notices](QMessageBox* notice) {
                notices << notice->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }, box);
        };
        readNotice();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        openAfterF1 = box->isVisible();
        readNotice();
        if (QPushButton* help = ButtonCaptioned(box, QStringLiteral("Help")))
            QTest::mouseClick(help, Qt::LeftButton);
        openAfterHelp = box->isVisible();
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            box->done(0);
    });
    const int reply = ShowMessageBox(QStringLiteral("Prompt"), 1, QStringLiteral("T"), missing, 42);
    QCOMPARE(captions, (QStringList{"OK", "Cancel", "Help"}));
    QVERIFY(openAfterF1);
    QVERIFY(openAfterHelp);
    QCOMPARE(notices.size(), 2);
    for (const QString& notice : notices) {
        QVERIFY2(notice.contains(missing), qPrintable(notice));
        QVERIFY2(notice.contains(QLatin1String("does not exist")), qPrintable(notice));
    }
    QCOMPARE(reply, int(vbCancel));
}

void TestMessageBox::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
