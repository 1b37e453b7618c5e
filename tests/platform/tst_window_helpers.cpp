// The desktop layer's helpers for windows: centring by the outer size, caption
// fitting and the line breaks at the editors' boundary.
#include "line_breaks.h"
#include "window_place.h"

#include <QLabel>
#include <QCheckBox>
#include <QtTest>

class TestWindowHelpers : public QObject {
    Q_OBJECT
private slots:
    void centredTwips_data();
    void centredTwips();
    void centredPixelsRounded_data();
    void centredPixelsRounded();
    void lineBreaks_data();
    void lineBreaks();
    void fitCaption_data();
    void fitCaption();
};

void TestWindowHelpers::centredTwips_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");

    // The expected point is half the difference in each axis with the half dropped: (15360 − 3975)
    // / 2 = 5692.5 gives 5692, and (11520 − 4335) / 2 = 3592.5 gives 3592.
    QTest::newRow("halves dropped") << QSize(15360, 11520) << QSize(3975, 4335) << QPoint(5692, 3592);
    QTest::newRow("even difference") << QSize(15360, 11520) << QSize(5250, 2910) << QPoint(5055, 4305);
    // A window larger than the screen gives a negative origin: (15360 − 16000) / 2 = −320, (11520
    // − 12000) / 2 = −240.
    QTest::newRow("window larger") << QSize(15360, 11520) << QSize(16000, 12000) << QPoint(-320, -240);
    // Negative halves are cut toward zero, not down: (100 − 103) / 2 = −1.5 gives −1, and (100 −
    // 105) / 2 = −2.5 gives −2.
    QTest::newRow("odd negative toward zero") << QSize(100, 100) << QSize(103, 105) << QPoint(-1, -2);
}

void TestWindowHelpers::centredTwips()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(platform::CentredTwips(screen, window), expected);
}

void TestWindowHelpers::centredPixelsRounded_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");   // pixels

    // 9600 - 2460 = 7140 twips = 476 px; 7200 - 2047.5 = 5152.5 twips = 343.5 px, rounded up.
    QTest::newRow("half a pixel rounds away from zero") << QSize(19200, 14400) << QSize(4920, 4095)
                                                        << QPoint(476, 344);
    // At 15 twips a pixel, (1500 − 3000) / 2 = −750 twips = −50 px, and (1500 − 3045) / 2 = −772.5
    // twips = −51.5 px, which rounds away from zero to −52.
    QTest::newRow("window larger") << QSize(1500, 1500) << QSize(3000, 3045) << QPoint(-50, -52);
}

void TestWindowHelpers::centredPixelsRounded()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(platform::CentredPixelsRounded(screen, window), expected);
}

void TestWindowHelpers::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lf");

    // A CR LF pair, a lone CR, a lone LF and the Unicode line and paragraph separators each become
    // one LF; only CR followed by LF is a pair, so LF followed by CR counts as two breaks, while a
    // no-break space is no break at all.
    QTest::newRow("CR LF") << QString("a\r\nb") << QString("a\nb");
    QTest::newRow("lone CR") << QString("a\rb") << QString("a\nb");
    QTest::newRow("lone LF") << QString("a\nb") << QString("a\nb");
    QTest::newRow("LF CR is two breaks") << QString("a\n\rb") << QString("a\n\nb");
    QTest::newRow("paragraph separator") << QString("a") + QChar(QChar::ParagraphSeparator) + "b"
                                         << QString("a\nb");
    QTest::newRow("line separator") << QString("a") + QChar(QChar::LineSeparator) + "b" << QString("a\nb");
    QTest::newRow("no-break space kept") << QString("a\u00a0b") << QString("a\u00a0b");
    QTest::newRow("breaks at the ends") << QString("\r\na\r") << QString("\na\n");
}

void TestWindowHelpers::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, lf);
    QCOMPARE(platform::ToLf(text), lf);
    // The CR LF form is built from the LF form by turning each LF into CR LF, so both conversions
    // must find the same breaks in the same places.
    QString crlf = lf;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QCOMPARE(platform::ToCrLf(text), crlf);
}

void TestWindowHelpers::fitCaption_data()
{
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("neighbour");   // left edge of a sibling in the same row, or -1
    QTest::addColumn<QRect>("expected");  // -1 width: the caption's whole width

    // The label is 300 wide and its text needs less than 200, so nothing changes.
    QTest::newRow("wide enough: unchanged") << false << 10 << 300 << -1 << QRect(10, 10, 300, 20);
    QTest::newRow("grows to the right") << false << 10 << 20 << -1 << QRect(10, 10, -1, 20);
    // A label at x 250 in a parent 300 wide can grow only to 50, short of its text's width.
    QTest::newRow("stops at the parent's edge") << false << 250 << 20 << -1 << QRect(250, 10, 50, 20);
    // A check box whose left edge is at 60 in the label's row stops the label at 60 − 10 = 50.
    QTest::newRow("stops at the next control") << false << 10 << 20 << 60 << QRect(10, 10, 50, 20);
    // A right-aligned label keeps its right edge at 200 + 20 = 220 and grows leftward to the
    // text's whole width.
    QTest::newRow("right-aligned grows to the left") << true << 200 << 20 << -1 << QRect(-1, 10, -1, 20);
    // The right edge is at 30, and the label cannot move left of the parent's edge at 0, so it
    // gets x 0 and width 30.
    QTest::newRow("right-aligned stops at the parent's edge") << true << 10 << 20 << -1 << QRect(0, 10, 30, 20);
}

void TestWindowHelpers::fitCaption()
{
    QFETCH(bool, rightAligned);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, neighbour);
    QFETCH(QRect, expected);

    QWidget parent;
    parent.resize(300, 100);
    auto* label = new QLabel(QStringLiteral("A caption wider than its box"), &parent);
    label->setGeometry(left, 10, width, 20);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (neighbour >= 0)
        (new QCheckBox(&parent))->setGeometry(neighbour, 5, 30, 30);
    const int whole = label->sizeHint().width();
    // The rows' numbers depend on this range: above 50 so the limits of 50 and 30 really cut the
    // caption short, below 200 so the 300-wide row already fits and the right-aligned row stays
    // right of x 0.
    QVERIFY(whole > 50 && whole < 200);   // the rows rely on it

    platform::FitCaption(label);
    const int right = left + width;
    // The −1 placeholders in the expected rectangle are filled from the measured width: whole
    // width, and a left edge of right − whole for right-aligned rows.
    if (expected.width() < 0)
        expected.setWidth(whole);
    if (expected.x() < 0)
        expected.moveLeft(right - whole);
    QCOMPARE(label->geometry(), expected);
}

QTEST_MAIN(TestWindowHelpers)
#include "tst_window_helpers.moc"
