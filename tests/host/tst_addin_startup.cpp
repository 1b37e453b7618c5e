// The add-in's start-up routine: registration in the host IDE's settings file,
// and the program TolvaMsgBox that runs it and says what it did.
#include "fake_desktop.h"
#include "registration.h"
#include "startup.h"
#include "tolva_version.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Marks a file that does not exist: ReadFile returns it when opening fails, a "before" row with it
// writes no file, and an "after" row with it demands that none was created.
const QByteArray kNoFile = QByteArrayLiteral("<no file>");

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoFile;
    return file.readAll();
}

// The file without the add-in's own line (and without its section's header
// when `header` is set): what must stay byte for byte.
QByteArray WithoutEntry(const QByteArray& text, bool header = false)
{
    // Splitting on '\n' keeps each '\r', so CRLF files are compared byte for byte. The empty piece
    // after the final newline also gains a '\n', which is harmless because both sides of a
    // comparison pass through here.
    QByteArray rest;
    for (const QByteArray& line : text.split('\n')) {
        // Matched in lower case, so a line such as " tolvamsgbox.CLSCONNECTOR = x " is dropped as
        // well.
        if (line.toLower().contains("tolvamsgbox.clsconnector"))
            continue;
        // Only the file after StartUp is called with `header` set, and only when the file before
        // had no such section, so the header that StartUp added is removed before the comparison.
        if (header && line.trimmed().toLower() == "[add-ins32]")
            continue;
        rest += line + '\n';
    }
    return rest;
}

QString ReadEntry(platform::FakeDesktop& desktop)
{
    // The 256-character buffer is passed as the size. The long-value row expects 255 characters
    // back from a 300-character value, which leaves one place for the terminator.
    QString buffer(256, QChar(u'\0'));
    const int copied = desktop.GetPrivateProfileString(vbide::AddInsSection(),
                                                       QStringLiteral("TolvaMsgBox.clsConnector"),
                                                       QStringLiteral("<none>"), buffer, 256,
                                                       vbide::VbIniFileName());
    return buffer.left(copied);
}

} // namespace

class TestAddInStartup : public QObject {
    Q_OBJECT

private slots:
    void registersOnlyWhenUnregistered_data();
    void registersOnlyWhenUnregistered();
    void failedWriteIsIgnored_data();
    void failedWriteIsIgnored();
    void programSaysWhatItDid_data();
    void programSaysWhatItDid();
    void programHelpAndVersionChangeNothing_data();
    void programHelpAndVersionChangeNothing();
};

namespace {

struct Run {
    // Stays -1, with empty output, when the program times out or does not exit normally, so no row
    // expecting 0 or 1 can pass by accident.
    int exitCode = -1;
    QString out;
    QString err;
};

// TolvaMsgBox with `home` as the user's home folder and no other
// configuration folder, the way a user or an installer script starts it.
Run RunProgram(const QString& home, const QStringList& arguments = {})
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without XDG_CONFIG_HOME the program falls back to HOME/.config, which the expected paths
    // "%1/.config/host-ide/VB.INI" rely on.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(QStringLiteral("HOME"), home);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOLVA_MSGBOX_PROGRAM), arguments);
    Run run;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

} // namespace

void TestAddInStartup::registersOnlyWhenUnregistered_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QString>("entry");

    const QByteArray others = "; host settings\r\n[Options]\r\nTabWidth=4\r\n\r\n";
    // Missing file, section or key, and an empty or all-blank value, all count as unregistered and
    // end with the value "0". Any non-blank value is left alone.
    QTest::newRow("missing file") << kNoFile << true << "0";
    QTest::newRow("missing section")
        << others + "[Recent]\r\nFile1=C:\\a.vbp\r\n" << true << "0";
    QTest::newRow("missing key")
        << others + "[Add-Ins32]\r\nOther.Connect=1\r\n[Recent]\r\nFile1=a\r\n" << true << "0";
    QTest::newRow("empty value")
        << others + "[Add-Ins32]\r\nTolvaMsgBox.clsConnector=\r\nOther.Connect=1\r\n" << true << "0";
    QTest::newRow("blank value, LF endings")
        << QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=   \nOther.Connect=1\n") << true << "0";
    QTest::newRow("value 1 kept")
        << others + "[Add-Ins32]\r\nTolvaMsgBox.clsConnector=1\r\n" << false << "1";
    QTest::newRow("value 0 kept")
        << QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n") << false << "0";
    // Section and key match in any case, and the spaces around the key and the value are trimmed,
    // so the entry reads back as "x".
    QTest::newRow("any other value kept, names in other case")
        << QByteArray("[add-ins32]\r\n tolvamsgbox.CLSCONNECTOR = x \r\n") << false << "x";
    QTest::newRow("value longer than the buffer kept")
        << QByteArray("[Add-Ins32]\r\nTolvaMsgBox.clsConnector=") + QByteArray(300, '7') + "\r\n" << false
        << QString(255, u'7');
}

void TestAddInStartup::registersOnlyWhenUnregistered()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, writes);
    QFETCH(QString, entry);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("VB.INI"));
    // The kNoFile row writes nothing, so StartUp has to create VB.INI itself.
    if (before != kNoFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    platform::FakeDesktop desktop;
    desktop.profileFolder = folder.path();
    platform::DesktopScope scope(desktop);

    addin::StartUp();

    const QByteArray after = ReadFile(path);
    QCOMPARE(ReadEntry(desktop), entry);
    if (writes) {
        QVERIFY(after != before);
        if (before != kNoFile) {
            // A section that was missing before must appear in the new file, so its header is
            // stripped from `after` as well as the entry line. Every other byte must match.
            const bool newSection = !before.toLower().contains("[add-ins32]");
            QCOMPARE(WithoutEntry(after, newSection), WithoutEntry(before));
        }
    } else {
        QCOMPARE(after, before);
    }
    // Registration is silent: no message box through the fake, and no window of its own.
    QVERIFY(desktop.msgBoxes.isEmpty());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestAddInStartup::failedWriteIsIgnored_data()
{
    QTest::addColumn<QString>("blocker"); // what stands where the write must go
    QTest::addColumn<QString>("reason");  // the reason given to the caller; %1 is the temporary folder
    // The first row puts a plain file where a parent folder of the profile folder should be. The
    // second row puts a folder where VB.INI should be.
    QTest::newRow("folder is a file") << QStringLiteral("folder") << QStringLiteral("%1/plain is not a folder");
    QTest::newRow("VB.INI is a folder") << QStringLiteral("VB.INI") << QStringLiteral("it is a folder, not a file");
}

void TestAddInStartup::failedWriteIsIgnored()
{
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QString profileFolder = root.filePath(QStringLiteral("host"));
    QVERIFY(QDir().mkpath(profileFolder));
    if (blocker == QStringLiteral("folder")) {
        QFile file(root.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The profile folder becomes root/plain/host. Its parent is a file, so the expected reason
        // names "%1/plain".
        profileFolder = file.fileName() + QStringLiteral("/host");
    } else {
        QVERIFY(QDir(profileFolder).mkdir(QStringLiteral("VB.INI")));
    }

    platform::FakeDesktop desktop;
    desktop.profileFolder = profileFolder;
    platform::DesktopScope scope(desktop);
    // Checks that the blocker stops a write through the fake before StartUp is judged, so a
    // passing row cannot come from a path that was writable.
    QVERIFY(!desktop.WritePrivateProfileString(vbide::AddInsSection(), QStringLiteral("probe"),
                                               QStringLiteral("1"), vbide::VbIniFileName()));

    QString why;
    // The failure comes back as a return value with the reason in `why`. StartUp returns normally
    // rather than ending the test.
    QCOMPARE(addin::StartUp(&why), vbide::Registration::Failed); // returns normally, tells nobody
    QCOMPARE(why, reason.arg(root.path()));

    QVERIFY(desktop.msgBoxes.isEmpty());
    // Nothing was written, so the read falls back to its default.
    QCOMPARE(ReadEntry(desktop), QStringLiteral("<none>"));
}

void TestAddInStartup::programSaysWhatItDid_data()
{
    QTest::addColumn<QString>("before"); // "fresh", "registered" or "blocked"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QByteArray>("after");

    // %1 is replaced by the temporary home folder in the expected output lines.
    const QString file = QStringLiteral("%1/.config/host-ide/VB.INI");
    QTest::newRow("fresh") << "fresh" << 0 << "Registered TolvaMsgBox.clsConnector in " + file + ".\n" << ""
                           << QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n");
    QTest::newRow("already registered")
        << "registered" << 0 << "TolvaMsgBox.clsConnector is already registered in " + file + "; nothing was changed.\n"
        << "" << QByteArray("[Add-Ins32]\r\nTolvaMsgBox.clsConnector=1\r\n");
    // Exit status 1, the message on standard error only, and no VB.INI left behind.
    QTest::newRow("VB.INI folder cannot be written")
        << "blocked" << 1 << ""
        << "TolvaMsgBox: could not write " + file
               + " (%1/.config/host-ide is not a folder); TolvaMsgBox.clsConnector is not registered.\n"
        << kNoFile;
}

// The program run by itself registers the add-in, says so on standard output
// and opens no window; a failure names the file on standard error and ends
// with status 1, so that a script can tell.
void TestAddInStartup::programSaysWhatItDid()
{
    QFETCH(QString, before);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QByteArray, after);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral(".config"));
    const QString iniFile = config + QStringLiteral("/host-ide/VB.INI");
    // The "registered" row writes its expected `after` bytes beforehand, so the check at the end
    // proves the file is untouched. For "fresh", the program must create .config/host-ide itself.
    if (before == QStringLiteral("registered")) {
        QVERIFY(QDir().mkpath(config + QStringLiteral("/host-ide")));
        QFile file(iniFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(after);
    } else if (before == QStringLiteral("blocked")) {
        // A plain file where the host's folder belongs: not even root can write there.
        QVERIFY(QDir().mkpath(config));
        // A file named host-ide makes creating the folder fail whatever the user's permissions.
        QFile file(config + QStringLiteral("/host-ide"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const Run run = RunProgram(home.path());
    QCOMPARE(run.exitCode, exitCode);
    // Both outputs must match exactly, including the final newline and with the home path filled
    // in.
    QCOMPARE(run.out, out.arg(home.path()));
    QCOMPARE(run.err, err.arg(home.path()));
    QCOMPARE(ReadFile(iniFile), after);
}

void TestAddInStartup::programHelpAndVersionChangeNothing_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected"); // a line of its output
    // The version is joined to the literal at compile time, so the line must carry the exact built
    // version.
    QTest::newRow("--version") << "--version" << "TolvaMsgBox " TOLVA_VERSION;
    QTest::newRow("--help") << "--help" << "  -v, --version  Displays version information.";
}

void TestAddInStartup::programHelpAndVersionChangeNothing()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const Run run = RunProgram(home.path(), {option});
    QCOMPARE(run.exitCode, 0);
    // The expected text need only be one whole line of the output, not all of it.
    QVERIFY2(run.out.split(u'\n').contains(expected), qPrintable(run.out));
    // An empty home folder shows that neither option created .config or VB.INI.
    QVERIFY(QDir(home.path()).isEmpty());
}

QTEST_MAIN(TestAddInStartup)
#include "tst_addin_startup.moc"
