// The about box of Quipster32 and its memory figure.
#include "fake_desktop.h"
#include "frmAboutBox.h"
#include "fonts.h"
#include "frmMain.h"
#include "memory_text.h"
#include "quipster_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using quipster::MemoryText;

class TestQuipsterAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::RegisterFontSubstitutions(); }
    void init();
    void cleanup();

    void memoryText_data();
    void memoryText();
    void texts_data();
    void texts();
    void closes_data();
    void closes();
    void readableOnAnyPalette_data();
    void readableOnAnyPalette();
    void captionsFit_data();
    void captionsFit();

private:
    QLabel* Label(QWidget& box, const char* name);

    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
    std::unique_ptr<frmMain> mMain;
};

void TestQuipsterAbout::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mDesktop->screenTwips = QSize(19200, 14400);
    mDesktop->info = {QStringLiteral("Quipster"), QStringLiteral("Quipster 32"),
                      QStringLiteral("MsgBox Code Generator"), 1, 10, 3201};
    mDesktop->physicalMemory = 16ull * 1024 * 1024;
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    mMain = std::make_unique<frmMain>();
}

void TestQuipsterAbout::cleanup()
{
    mMain.reset();
    mScope.reset();
    mDesktop.reset();
    QApplication::setPalette(QPalette());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QLabel* TestQuipsterAbout::Label(QWidget& box, const char* name)
{
    auto* label = box.findChild<QLabel*>(QLatin1String(name));
    if (!label)
        qFatal("no label %s", name);
    return label;
}

void TestQuipsterAbout::memoryText_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("none") << quint64(0) << c << "0 KB";
    QTest::newRow("under half a kilobyte") << quint64(511) << c << "0 KB";
    QTest::newRow("half a kilobyte rounds up") << quint64(512) << c << "1 KB";
    QTest::newRow("just under one") << quint64(1023) << c << "1 KB";
    QTest::newRow("one and a half") << quint64(1536) << c << "2 KB";
    QTest::newRow("three digits") << quint64(999 * 1024) << c << "999 KB";
    QTest::newRow("rounds up into a group") << quint64(999 * 1024 + 512) << c << "1,000 KB";
    QTest::newRow("16 MB") << quint64(16ull * 1024 * 1024) << c << "16,384 KB";
    QTest::newRow("16 MB, dot grouping") << quint64(16ull * 1024 * 1024) << german << "16.384 KB";
    QTest::newRow("64 GB, dot grouping") << quint64(64ull << 30) << german << "67.108.864 KB";
    QTest::newRow("odd machine") << quint64(16'316'412ull * 1024 + 300) << c << "16,316,412 KB";
    QTest::newRow("largest") << ~quint64(0) << c << "18,014,398,509,481,984 KB";
}

void TestQuipsterAbout::memoryText()
{
    QFETCH(quint64, bytes);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(MemoryText(bytes, locale), expected);
}

void TestQuipsterAbout::texts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("program");

    QTest::newRow("Quipster 32") << "Quipster 32" << "MsgBox Code Generator" << 1 << 10
                                 << "About Quipster 32" << "MsgBox Code Generator, 1.10";
    QTest::newRow("other information") << "Other" << "Something Else" << 2 << 5 << "About Other"
                                       << "Something Else, 2.5";
}

void TestQuipsterAbout::texts()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, caption);
    QFETCH(QString, program);
    mDesktop->info.title = title;
    mDesktop->info.description = description;
    mDesktop->info.major = major;
    mDesktop->info.minor = minor;

    frmAboutBox box(mMain.get());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.windowTitle(), caption);
    QCOMPARE(Label(box, "lblProgram")->text(), program);
    QCOMPARE(Label(box, "Label3")->text(), QStringLiteral("Physical Memory Available to Windows:"));
    QCOMPARE(Label(box, "lblMemory")->text(), QStringLiteral("16,384 KB"));
    QCOMPARE(Label(box, "Label5")->text(), QStringLiteral("System Resources:"));
    QCOMPARE(Label(box, "lblResorces")->text(), QStringLiteral("FreeRes"));
    QVERIFY(!Label(box, "Label5")->isVisible());
    QVERIFY(!Label(box, "lblResorces")->isVisible());

    // The icon of the main window, at 32 x 32.
    const QPixmap icon = Label(box, "AboutIcon")->pixmap();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.toImage(), mMain->windowIcon().pixmap(QSize(32, 32)).toImage());

    QCOMPARE(box.size(), QSize(340, 256));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    // Centred by its outer size on a 19200 x 14400 twips screen.
    const QSize outer = box.frameGeometry().size();
    QVERIFY(outer.width() > box.width());   // the frame counts
    QCOMPARE(box.pos(), QPoint(int(std::lround((9600 - outer.width() * 7.5) / 15)),
                               int(std::lround((7200 - outer.height() * 7.5) / 15))));
    QCOMPARE(box.palette().color(QPalette::Window), QColor(192, 192, 192));
    QVERIFY(box.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isDefault());
}

void TestQuipsterAbout::closes_data()
{
    QTest::addColumn<int>("key");   // 0: a click on OK
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("OK clicked") << 0;
}

void TestQuipsterAbout::closes()
{
    QFETCH(int, key);
    frmAboutBox box(mMain.get());
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        seen = QApplication::activeModalWidget() == &box;
        if (key)
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key(key));
        else
            quipster_test::Click(box.findChild<QPushButton*>(QStringLiteral("cmdOK")));
    });
    QTimer::singleShot(5000, &box, &QDialog::reject);   // never hang the run
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QVERIFY(seen);
}

void TestQuipsterAbout::readableOnAnyPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QPalette(QColor(239, 239, 239));
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    QTest::newRow("dark") << dark;
}

void TestQuipsterAbout::readableOnAnyPalette()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);

    frmAboutBox box(mMain.get());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage picture = box.grab().toImage();

    // The background is the box's own grey, and the label texts are drawn dark on it.
    QCOMPARE(picture.pixelColor(5, 5), QColor(192, 192, 192));
    for (const char* name : {"lblProgram", "Label3", "lblMemory"}) {
        QLabel* label = Label(box, name);
        int dark = 0;
        const QRect area(label->pos(), label->size());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += picture.pixelColor(x, y).lightness() < 64;
        QVERIFY2(dark > 20, name);
    }
}

void TestQuipsterAbout::captionsFit_data()
{
    QTest::addColumn<quint64>("memory");
    QTest::newRow("16 MB") << quint64(16ull << 20);
    QTest::newRow("64 GB") << quint64(64ull << 30);
    QTest::newRow("4 TB") << quint64(4ull << 40);
}

void TestQuipsterAbout::captionsFit()
{
    QFETCH(quint64, memory);
    mDesktop->physicalMemory = memory;
    frmAboutBox box(mMain.get());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    quipster_test::VerifyLayout(&box);
    // The separator and OK keep their place against the right edge.
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QCOMPARE(box.width() - (ok->x() + ok->width()), 340 - 329);
    auto* line = box.findChild<QWidget*>(QStringLiteral("Line2"));
    QCOMPARE(box.width() - (line->x() + line->width()), 340 - 328);
    QVERIFY(!Label(box, "lblMemory")->geometry().intersects(Label(box, "Label3")->geometry()));
}

QTEST_MAIN(TestQuipsterAbout)
#include "tst_quipster_about.moc"
