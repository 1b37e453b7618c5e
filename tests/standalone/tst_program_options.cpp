// The window programs' --help and --version: run as real programs, they
// print their text and end at once, before any window is made; a window
// would keep them running until the time-out.
#include "quipster_version.h"
#include "tolva_version.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

class TestProgramOptions : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
};

void TestProgramOptions::answersWithoutAWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");  // the whole text, or its start with `startsWith`
    QTest::addColumn<bool>("startsWith");
    QTest::addColumn<QByteArray>("err");  // a part of it; Qt may add notes of its own

    const QString quipster = QStringLiteral(QUIPSTER32_PROGRAM);
    const QString viewer = QStringLiteral(CLIPBOARD_VIEWER_PROGRAM);
    // Quipster32 has a version of its own, the one its about box shows.
    const QByteArray quipsterVersion = QStringLiteral("Quipster32 %1.%2.%3 (Tolva Message Box tools %4)\n")
                                           .arg(quipster::kVersionMajor)
                                           .arg(quipster::kVersionMinor)
                                           .arg(quipster::kVersionRevision)
                                           .arg(QLatin1String(TOLVA_VERSION))
                                           .toUtf8();
    QTest::newRow("Quipster32 --version")
        << quipster << QStringList{"--version"} << 0 << quipsterVersion << false << QByteArray();
    QTest::newRow("Quipster32 -v") << quipster << QStringList{"-v"} << 0 << QByteArray("Quipster32 ") << true
                                   << QByteArray();
    QTest::newRow("Quipster32 --help") << quipster << QStringList{"--help"} << 0
                                       << QByteArray("Usage: " QUIPSTER32_PROGRAM " [options]\nComposes a message box")
                                       << true << QByteArray();
    QTest::newRow("Quipster32 unknown option") << quipster << QStringList{"--colour"} << 1 << QByteArray() << false
                                               << QByteArray("Unknown option 'colour'.");
    QTest::newRow("clipboard-viewer --version") << viewer << QStringList{"--version"} << 0
                                                << QByteArray("clipboard-viewer " TOLVA_VERSION "\n") << false
                                                << QByteArray();
    QTest::newRow("clipboard-viewer --help") << viewer << QStringList{"--help"} << 0
                                             << QByteArray("Usage: " CLIPBOARD_VIEWER_PROGRAM " [options]\nShows the clipboard")
                                             << true << QByteArray();
    QTest::newRow("clipboard-viewer unknown option") << viewer << QStringList{"-x"} << 1 << QByteArray() << false
                                                     << QByteArray("Unknown option 'x'.");
}

void TestProgramOptions::answersWithoutAWindow()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(bool, startsWith);
    QFETCH(QByteArray, err);

    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const bool finished = process.waitForFinished(10000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(finished, "still running: a window was made");
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray gotOut = process.readAllStandardOutput();
    const QByteArray gotErr = process.readAllStandardError();
    if (startsWith)
        QVERIFY2(gotOut.startsWith(out), gotOut.constData());
    else
        QCOMPARE(gotOut, out);
    QVERIFY2(gotErr.contains(err), gotErr.constData());
}

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
