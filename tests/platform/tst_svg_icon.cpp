// Pictures drawn from SVG files: sizes, what they show, and files that are
// not SVG.
#include "svg_icon.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

// A square of 10 x 10 units: red left half, blue right half, with a
// transparent band of one unit around it.
const QByteArray kHalves =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
    "<rect x=\"1\" y=\"1\" width=\"4\" height=\"8\" fill=\"#ff0000\"/>"
    "<rect x=\"5\" y=\"1\" width=\"4\" height=\"8\" fill=\"#0000ff\"/>"
    "</svg>";

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestSvgIcon : public QObject {
    Q_OBJECT

private slots:
    void drawsThePictureAtEverySize_data();
    void drawsThePictureAtEverySize();
    void unreadableFilesGiveNothing_data();
    void unreadableFilesGiveNothing();
};

void TestSvgIcon::drawsThePictureAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestSvgIcon::drawsThePictureAtEverySize()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("halves.svg"));
    QVERIFY(WriteFile(path, kHalves));

    const QIcon icon = SvgIcon(path);
    QVERIFY(!icon.isNull());
    // Each size is drawn for itself, not scaled from another.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage fromIcon = icon.pixmap(QSize(size, size)).toImage();
    const QImage drawn = SvgPixmap(path, size).toImage();
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(fromIcon.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));

    // The picture fills the square: the band stays clear, the halves keep their colours.
    QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(drawn.pixelColor(size - 1, size - 1).alpha(), 0);
    QCOMPARE(drawn.pixelColor(size * 3 / 10, size / 2), QColor(255, 0, 0));
    QCOMPARE(drawn.pixelColor(size * 7 / 10, size / 2), QColor(0, 0, 255));
}

void TestSvgIcon::unreadableFilesGiveNothing_data()
{
    QTest::addColumn<QByteArray>("content");   // no file when null
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("not SVG") << QByteArray("\x89PNG\r\n\x1a\n not a picture");
    QTest::newRow("empty file") << QByteArray("");
}

void TestSvgIcon::unreadableFilesGiveNothing()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.svg"));
    if (!content.isNull())
        QVERIFY(WriteFile(path, content));
    // Qt SVG says why, once for each call.
    const QRegularExpression why(QStringLiteral("^Cannot (open|read) file"));
    QTest::ignoreMessage(QtWarningMsg, why);
    QVERIFY(SvgIcon(path).isNull());
    QTest::ignoreMessage(QtWarningMsg, why);
    QVERIFY(SvgPixmap(path, 32).isNull());
}

QTEST_MAIN(TestSvgIcon)
#include "tst_svg_icon.moc"
