// The install: cmake --install into a temporary prefix puts every program, the
// add-in and the desktop files in their folders, and an installed program's
// desktop layer starts the installed clipboard viewer.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kBin = QStringLiteral(INSTALL_BINDIR);
const QString kLib = QStringLiteral(INSTALL_LIBDIR);
const QString kData = QStringLiteral(INSTALL_DATADIR);
const QString kMan = QStringLiteral(INSTALL_MANDIR);

// Processes whose program is the file `path`.
QList<pid_t> ProcessesOf(const QString& path)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget() == path)
            found.append(pid);
    }
    return found;
}

} // namespace

class tst_Install : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryProgramTheAddInAndDesktopFiles();
    void installedProgramStartsTheInstalledViewer();
    void manPageRendersWithoutWarnings();
    void desktopEntryStartsAnInstalledProgram();
    void installedFilesFindTheirLibraries_data();
    void installedFilesFindTheirLibraries();

private:
    QTemporaryDir mPrefix;
};

void tst_Install::initTestCase()
{
    QVERIFY(mPrefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CMAKE_PROGRAM),
                  {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                   mPrefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void tst_Install::installsEveryProgramTheAddInAndDesktopFiles()
{
    QStringList installed;
    QDirIterator files(mPrefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        installed.append(QDir(mPrefix.path()).relativeFilePath(files.next()));
    installed.sort();

    QStringList expected{
        kBin + QStringLiteral("/Quipster32"),
        kBin + QStringLiteral("/TolvaMsgBox"),
        kBin + QStringLiteral("/clipboard-viewer"),
        kBin + QStringLiteral("/host-ide"),
        kBin + QStringLiteral("/msgbox-codegen"),
        kBin + QStringLiteral("/msgbox-wizard"),
        kLib + QStringLiteral("/tolva/addins/libTolvaMsgBox.so"),
        kLib + QStringLiteral("/tolva/libtolva-platform.so"),
        kData + QStringLiteral("/applications/host-ide.desktop"),
        kData + QStringLiteral("/applications/org.tolva.MsgBoxWizard.desktop"),
        kData + QStringLiteral("/applications/quipster32.desktop"),
        kData + QStringLiteral("/icons/hicolor/scalable/apps/host-ide.svg"),
        kData + QStringLiteral("/icons/hicolor/scalable/apps/quipster32.svg"),
        kData + QStringLiteral("/icons/hicolor/scalable/apps/tolva-msgbox.svg"),
        kMan + QStringLiteral("/man1/msgbox-wizard.1"),
    };
    expected.sort();
    QCOMPARE(installed, expected);
    for (const QString& file : expected) {
        if (file.startsWith(kBin + u'/'))
            QVERIFY2(QFileInfo(mPrefix.filePath(file)).isExecutable(), qPrintable(file));
    }
}

void tst_Install::installedProgramStartsTheInstalledViewer()
{
    // A program of the install's program folder, built on the same desktop
    // layer as the add-in: its File > Clipboard Viewer call, made from there.
    const QString bin = mPrefix.filePath(kBin);
    const QString probe = QDir(bin).filePath(QStringLiteral("tst_shell_probe"));
    QVERIFY(QFile::copy(QStringLiteral(SHELL_PROBE), probe));
    const QString viewer = QDir(bin).filePath(QStringLiteral("clipboard-viewer"));

    // The viewer inherits the probe's output channels and may write to them
    // after the probe has ended: files, not pipes that close under it.
    QTemporaryDir output;
    QVERIFY(output.isValid());
    QProcess run;
    run.setWorkingDirectory(output.path());
    run.setStandardOutputFile(output.filePath(QStringLiteral("out")));
    run.setStandardErrorFile(output.filePath(QStringLiteral("err")));
    run.start(probe, {});
    const bool finished = run.waitForFinished(30000);
    QFile::remove(probe);
    QVERIFY(finished);
    const auto read = [&output](const char* name) {
        QFile file(output.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, read("err").constData());
    QCOMPARE(QString::fromUtf8(read("out")).trimmed(), viewer);

    // The installed viewer is running now; it is ended here.
    QList<pid_t> started;
    QTRY_VERIFY_WITH_TIMEOUT(!(started = ProcessesOf(viewer)).isEmpty(), 10000);
    for (const pid_t pid : started)
        ::kill(pid, SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessesOf(viewer).isEmpty(), 10000);
}

void tst_Install::manPageRendersWithoutWarnings()
{
    QProcess groff;
    groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"),
                                          mPrefix.filePath(kMan + QStringLiteral("/man1/msgbox-wizard.1"))});
    QVERIFY2(groff.waitForFinished(30000), "groff did not run");
    QCOMPARE(groff.exitCode(), 0);
    QCOMPARE(groff.readAllStandardError(), QByteArray());
}

// The wizard's desktop entry: its program and icon are the installed ones.
void tst_Install::desktopEntryStartsAnInstalledProgram()
{
    QFile entry(mPrefix.filePath(kData + QStringLiteral("/applications/org.tolva.MsgBoxWizard.desktop")));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString exec;
    QString icon;
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            exec = QString::fromUtf8(line.mid(5));
        else if (line.startsWith("Icon="))
            icon = QString::fromUtf8(line.mid(5));
    }
    QVERIFY(QFileInfo(mPrefix.filePath(kBin + u'/' + exec.section(u' ', 0, 0))).isExecutable());
    QVERIFY(QFile::exists(mPrefix.filePath(kData + QStringLiteral("/icons/hicolor/scalable/apps/") + icon
                                           + QStringLiteral(".svg"))));
}

void tst_Install::installedFilesFindTheirLibraries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("usesPlatform");   // links the project's desktop layer
    for (const char* program : {"Quipster32", "TolvaMsgBox", "host-ide", "msgbox-wizard"})
        QTest::newRow(program) << kBin + u'/' + QLatin1String(program) << true;
    QTest::newRow("add-in plugin") << kLib + QStringLiteral("/tolva/addins/libTolvaMsgBox.so") << true;
    for (const char* program : {"msgbox-codegen", "clipboard-viewer"})
        QTest::newRow(program) << kBin + u'/' + QLatin1String(program) << false;
}

// Each installed file finds the project's shared library in the install
// itself (its run path), never in the build tree; files that do not use it
// carry no run path.
void tst_Install::installedFilesFindTheirLibraries()
{
    QFETCH(QString, file);
    QFETCH(bool, usesPlatform);
    QProcess ldd;
    ldd.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    ldd.setProcessEnvironment(environment);
    ldd.start(QStringLiteral("ldd"), {mPrefix.filePath(file)});
    QVERIFY(ldd.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(ldd.readAll());
    QVERIFY2(!out.contains(QStringLiteral("not found")), qPrintable(out));
    const QString platform = mPrefix.filePath(kLib + QStringLiteral("/tolva/libtolva-platform.so"));
    const QRegularExpression resolved(QStringLiteral("libtolva-platform\\.so => (\\S+)"));
    const QRegularExpressionMatch match = resolved.match(out);
    QCOMPARE(match.hasMatch(), usesPlatform);
    if (usesPlatform)
        QCOMPARE(QFileInfo(match.captured(1)).canonicalFilePath(), QFileInfo(platform).canonicalFilePath());
    QVERIFY2(!out.contains(QStringLiteral(BUILD_DIR)), qPrintable(out));

    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), mPrefix.filePath(file)});
    QVERIFY(readelf.waitForFinished(30000));
    const QByteArray dynamic = readelf.readAllStandardOutput();
    QCOMPARE(dynamic.contains("RUNPATH") || dynamic.contains("RPATH"), usesPlatform);
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
