// The programs' command lines, run as real programs without a display (no
// DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM): --help and --version print
// their text and end, and a mistake gets one line on standard error and exit
// status 2, before any connection to the window system (which would abort
// there) and before anything is written.
#include "quipster_version.h"
#include "tolva_version.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestProgramOptions : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void filterWithoutADisplayGivesTheInputBack();
};

void TestProgramOptions::answersWithoutADisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");  // the whole text, or its start with `startsWith`
    QTest::addColumn<bool>("startsWith");
    QTest::addColumn<QByteArray>("err");  // the whole text

    const QString quipster = QStringLiteral(QUIPSTER32_PROGRAM);
    const QString viewer = QStringLiteral(CLIPBOARD_VIEWER_PROGRAM);
    const QString hostIde = QStringLiteral(HOST_IDE_PROGRAM);
    const QString registrar = QStringLiteral(TOLVAMSGBOX_PROGRAM);
    const QString wizard = QStringLiteral(MSGBOX_WIZARD_PROGRAM);
    // Quipster32 has a version of its own, written as its about box writes
    // it (major and minor, "1.10"), and the suite's.
    const QByteArray quipsterVersion = QStringLiteral("Quipster32 %1.%2 (Tolva Message Box tools %3)\n")
                                           .arg(quipster::kVersionMajor)
                                           .arg(quipster::kVersionMinor)
                                           .arg(QLatin1String(TOLVA_VERSION))
                                           .toUtf8();
    const auto usage = [](const char* program, const char* rest) {
        return QByteArray("Usage: ") + program + rest;
    };

    QTest::newRow("Quipster32 --version") << quipster << QStringList{"--version"} << 0 << quipsterVersion << false
                                          << QByteArray();
    QTest::newRow("Quipster32 -v") << quipster << QStringList{"-v"} << 0 << quipsterVersion << false << QByteArray();
    QTest::newRow("Quipster32 --help") << quipster << QStringList{"--help"} << 0
                                       << usage(QUIPSTER32_PROGRAM, " [options]\nComposes a message box") << true
                                       << QByteArray();
    QTest::newRow("Quipster32 unknown option") << quipster << QStringList{"--colour"} << 2 << QByteArray() << false
                                               << QByteArray("Quipster32: Unknown option 'colour'.\n");
    QTest::newRow("Quipster32 argument") << quipster << QStringList{"Module1.bas"} << 2 << QByteArray() << false
                                         << QByteArray("Quipster32: unexpected argument 'Module1.bas'\n");
    QTest::newRow("Quipster32 option with a line break") << quipster << QStringList{"--a\nb\\"} << 2 << QByteArray()
                                                         << false
                                                         << QByteArray("Quipster32: Unknown option 'a\\nb\\\\'.\n");
    // Qt's own window-system options are left to the application object.
    QTest::newRow("Quipster32 Qt options, --version")
        << quipster << QStringList{"-reverse", "-platform", "xcb", "--style=fusion", "--version"} << 0
        << quipsterVersion << false << QByteArray();

    QTest::newRow("clipboard-viewer --version") << viewer << QStringList{"--version"} << 0
                                                << QByteArray("clipboard-viewer " TOLVA_VERSION "\n") << false
                                                << QByteArray();
    QTest::newRow("clipboard-viewer --help") << viewer << QStringList{"--help"} << 0
                                             << usage(CLIPBOARD_VIEWER_PROGRAM, " [options]\nShows the clipboard")
                                             << true << QByteArray();
    QTest::newRow("clipboard-viewer unknown option") << viewer << QStringList{"-x"} << 2 << QByteArray() << false
                                                     << QByteArray("clipboard-viewer: Unknown option 'x'.\n");

    QTest::newRow("host-ide --version") << hostIde << QStringList{"--version"} << 0
                                        << QByteArray("host-ide " TOLVA_VERSION "\n") << false << QByteArray();
    QTest::newRow("host-ide --help") << hostIde << QStringList{"--help"} << 0
                                     << usage(HOST_IDE_PROGRAM, " [options] [FILE...]\nA small IDE") << true
                                     << QByteArray();
    QTest::newRow("host-ide --help after a file") << hostIde << QStringList{"Module1.bas", "-h"} << 0
                                                  << usage(HOST_IDE_PROGRAM, " [options]") << true << QByteArray();
    QTest::newRow("host-ide unknown option") << hostIde << QStringList{"--bogus", "Module1.bas"} << 2 << QByteArray()
                                             << false << QByteArray("host-ide: Unknown option 'bogus'.\n");
    QTest::newRow("host-ide --connect without a value")
        << hostIde << QStringList{"--connect"} << 2 << QByteArray() << false
        << QByteArray("host-ide: Missing value after '--connect'.\n");

    QTest::newRow("TolvaMsgBox --version") << registrar << QStringList{"--version"} << 0
                                           << QByteArray("TolvaMsgBox " TOLVA_VERSION "\n") << false << QByteArray();
    QTest::newRow("TolvaMsgBox unknown option") << registrar << QStringList{"--bogus"} << 2 << QByteArray() << false
                                                << QByteArray("TolvaMsgBox: Unknown option 'bogus'.\n");
    QTest::newRow("TolvaMsgBox argument") << registrar << QStringList{"now"} << 2 << QByteArray() << false
                                          << QByteArray("TolvaMsgBox: unexpected argument 'now'\n");

    QTest::newRow("msgbox-wizard --version") << wizard << QStringList{"--version"} << 0
                                             << QByteArray("msgbox-wizard " TOLVA_VERSION "\n") << false
                                             << QByteArray();
    QTest::newRow("msgbox-wizard --help") << wizard << QStringList{"--help"} << 0
                                          << usage(MSGBOX_WIZARD_PROGRAM, " [options]\nComposes a Visual Basic")
                                          << true << QByteArray();
    QTest::newRow("msgbox-wizard unknown option") << wizard << QStringList{"--target"} << 2 << QByteArray() << false
                                                  << QByteArray("msgbox-wizard: Unknown option 'target'.\n");
    QTest::newRow("msgbox-wizard --target-title without a value")
        << wizard << QStringList{"--target-title"} << 2 << QByteArray() << false
        << QByteArray("msgbox-wizard: Missing value after '--target-title'.\n");
    QTest::newRow("msgbox-wizard --target-title with an empty value")
        << wizard << QStringList{"--target-title", ""} << 2 << QByteArray() << false
        << QByteArray("msgbox-wizard: --target-title needs a title\n");
    QTest::newRow("msgbox-wizard --target-title= with nothing after it")
        << wizard << QStringList{"--target-title="} << 2 << QByteArray() << false
        << QByteArray("msgbox-wizard: --target-title needs a title\n");
    QTest::newRow("msgbox-wizard --dialect without a value")
        << wizard << QStringList{"--dialect"} << 2 << QByteArray() << false
        << QByteArray("msgbox-wizard: Missing value after '--dialect'.\n");
    for (const char* value : {"", "vba", "libre office", "LibreOffice Basic", "vb\nlibreoffice"})
        QTest::addRow("msgbox-wizard --dialect '%s'", value)
            << wizard << QStringList{"--dialect", value} << 2 << QByteArray() << false
            << QByteArray("msgbox-wizard: --dialect must be vb or libreoffice\n");
    QTest::newRow("msgbox-wizard --dialect= with nothing after it")
        << wizard << QStringList{"--dialect="} << 2 << QByteArray() << false
        << QByteArray("msgbox-wizard: --dialect must be vb or libreoffice\n");
    QTest::newRow("msgbox-wizard stray argument") << wizard << QStringList{"Module1.bas"} << 2 << QByteArray() << false
                                                  << QByteArray("msgbox-wizard: unexpected argument 'Module1.bas'\n");
    for (const char* other : {"--edit-clipboard", "--target-title=Module1.bas"})
        QTest::addRow("msgbox-wizard --filter with %s", other)
            << wizard << QStringList{"--filter", QString::fromLatin1(other)} << 2 << QByteArray() << false
            << QByteArray("msgbox-wizard: --filter goes with neither --edit-clipboard nor --target-title\n");
}

void TestProgramOptions::answersWithoutADisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(bool, startsWith);
    QFETCH(QByteArray, err);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(10000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(finished, "still running: a window was made");
    const QByteArray gotErr = process.readAllStandardError();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit, gotErr.constData());
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray gotOut = process.readAllStandardOutput();
    if (startsWith)
        QVERIFY2(gotOut.startsWith(out), gotOut.constData());
    else
        QCOMPARE(gotOut, out);
    QCOMPARE(gotErr, err);
    // Nothing was written: no settings, no registration.
    const QStringList written = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
}

// An editor puts what --filter writes in place of the text: a wizard that
// cannot open writes the input back, with one line on standard error.
void TestProgramOptions::filterWithoutADisplayGivesTheInputBack()
{
    const QByteArray input = "Sub A()\r\n    MsgBox \"Caf\xe9\", vbYesNo\r\nEnd Sub\r\n";
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MSGBOX_WIZARD_PROGRAM), {QStringLiteral("--filter")});
    QVERIFY(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardOutput(), input);
    QVERIFY2(err.startsWith("msgbox-wizard: ") && err.endsWith('\n') && err.count('\n') == 1, err.constData());
}

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
