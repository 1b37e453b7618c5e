// The Debian package: cpack -G DEB builds it from the build tree into a
// temporary folder, leaving the build's install list alone; it holds the
// install's files under /usr with Debian's documentation folder and
// compressed files, depends on the libraries its programs use, has no
// maintainer scripts, and its programs run from an unpacked copy.
#include "installed_files.h"
#include "tolva_version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QString& workingDirectory = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = process.readAllStandardError() + "\n(" + program.toLocal8Bit() + " did not finish)";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The build folder's install list (of the user's own cmake --install), or
// a note that there is none.
QByteArray InstallList()
{
    QFile file(QStringLiteral(BUILD_DIR "/install_manifest.txt"));
    if (!file.exists())
        return QByteArrayLiteral("(none)");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)");
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void leavesTheBuildsInstallListAlone();
    void holdsTheInstallUnderUsr();
    void controlFields();
    void noMaintainerScripts();
    void compressedAsDebianDoes_data();
    void compressedAsDebianDoes();
    void changelogAndCopyright();
    void unpackedProgramsRun_data();
    void unpackedProgramsRun();

private:
    QString Field(const QString& name) const;

    QTemporaryDir mOutput;
    QTemporaryDir mRoot; // the package unpacked
    QString mPackage;
    QByteArray mInstallListBefore;
    QByteArray mInstallListAfter;
};

void TestPackage::initTestCase()
{
    QVERIFY(mOutput.isValid() && mRoot.isValid());
    mInstallListBefore = InstallList();
    const Run cpack = RunProgram(QStringLiteral(CPACK_PROGRAM),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                  QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                  mOutput.path()},
                                 QProcessEnvironment::systemEnvironment(), mOutput.path());
    mInstallListAfter = InstallList();
    QVERIFY2(cpack.exitCode == 0, (cpack.out + cpack.err).constData());
    const QStringList packages = QDir(mOutput.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    mPackage = QDir(mOutput.path()).filePath(packages.first());
    const Run extract = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), mPackage, mRoot.path()});
    QVERIFY2(extract.exitCode == 0, extract.err.constData());
}

QString TestPackage::Field(const QString& name) const
{
    return QString::fromUtf8(RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), mPackage, name}).out)
        .trimmed();
}

// Packing installs into a staging folder of its own; the build folder's list
// of the user's install, which the README's uninstall reads, keeps naming
// that install (a list of the package's /usr paths would make the uninstall
// delete the installed package's files).
void TestPackage::leavesTheBuildsInstallListAlone()
{
    QCOMPARE(mInstallListAfter, mInstallListBefore);
}

void TestPackage::holdsTheInstallUnderUsr()
{
    const Run list = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), mPackage});
    QCOMPARE(list.exitCode, 0);
    // Lines like "-rwxr-xr-x root/root  1234 2026-01-01 00:00 ./usr/bin/host-ide".
    QStringList files;
    QStringList executables;
    for (const QString& line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'-'))
            continue; // folders
        const QString path = line.section(QStringLiteral(" ./"), 1);
        files.append(path);
        if (line.startsWith(QStringLiteral("-rwxr-xr-x")))
            executables.append(path);
    }
    files.sort();
    const QString usr = QStringLiteral("usr/");
    QCOMPARE(files, InstalledFiles(usr + QStringLiteral(INSTALL_BINDIR), usr + QStringLiteral(INSTALL_LIBDIR),
                                   usr + QStringLiteral(INSTALL_DATADIR)));
    for (const QString& file : std::as_const(files)) {
        if (file.startsWith(usr + QStringLiteral(INSTALL_BINDIR "/")))
            QVERIFY2(executables.contains(file), qPrintable(file));
    }
}

void TestPackage::controlFields()
{
    QCOMPARE(Field(QStringLiteral("Package")), QStringLiteral("tolva-msgbox"));
    QCOMPARE(Field(QStringLiteral("Version")), QStringLiteral(TOLVA_VERSION));
    QVERIFY(!Field(QStringLiteral("Maintainer")).isEmpty());
    // The summary line, then the long text as one paragraph (a CMake list would leave ';' in it).
    const QString description = Field(QStringLiteral("Description"));
    QVERIFY2(description.startsWith(QStringLiteral("Visual Basic MsgBox code tools")), qPrintable(description));
    QVERIFY2(description.endsWith(QStringLiteral("msgbox-codegen for scripts.")) && !description.contains(u';'),
             qPrintable(description));
    // Worked out from the programs' libraries: Qt's widgets and SVG, the C++
    // library; never the project's own desktop layer, which the package holds.
    const QString depends = Field(QStringLiteral("Depends"));
    for (const char* package : {"libqt6widgets6", "libqt6svg6", "libstdc++6", "qt6-qpa-plugins"})
        QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(depends));
    QVERIFY2(!depends.contains(QStringLiteral("tolva")), qPrintable(depends));
}

// The package's control archive holds its fields and checksums only: its
// private libraries are found through the programs' run path, so nothing runs
// ldconfig (no postinst, postrm or trigger).
void TestPackage::noMaintainerScripts()
{
    const Run info = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), mPackage});
    QCOMPARE(info.exitCode, 0);
    QStringList members;
    // Lines like " 1234 bytes,    12 lines      control".
    for (const QString& line : QString::fromUtf8(info.out).split(u'\n')) {
        if (line.contains(QStringLiteral(" bytes,")))
            members.append(line.simplified().section(u' ', -1));
    }
    members.sort();
    QCOMPARE(members, (QStringList{QStringLiteral("control"), QStringLiteral("md5sums")}));
}

void TestPackage::compressedAsDebianDoes_data()
{
    QTest::addColumn<QString>("file");
    QDirIterator files(mRoot.path(), {QStringLiteral("*.gz")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QTest::newRow(qPrintable(QDir(mRoot.path()).relativeFilePath(file))) << file;
    }
}

// The manual pages and the changelog, compressed with gzip -9n.
void TestPackage::compressedAsDebianDoes()
{
    QFETCH(QString, file);
    const QString fault = GzipFault(ReadAll(file));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// /usr/share/doc/tolva-msgbox: the copyright in Debian's machine-readable
// form, and the changelog in Debian's form, whose newest entry is this version
// of this package by its maintainer.
void TestPackage::changelogAndCopyright()
{
    const QString doc = mRoot.filePath(QStringLiteral("usr/" INSTALL_DATADIR "/doc/tolva-msgbox/"));
    const QByteArray copyright = ReadAll(doc + QStringLiteral("copyright"));
    QVERIFY2(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
             copyright.constData());
    for (const char* field : {"\nFiles: *\n", "\nCopyright: ", "\nLicense: "})
        QVERIFY2(copyright.contains(field), field);

    const Run unpacked =
        RunProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), doc + QStringLiteral("changelog.gz")});
    QCOMPARE(unpacked.exitCode, 0);
    QCOMPARE(unpacked.out, ReadAll(QStringLiteral(SOURCE_DIR "/share/doc/changelog")));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile changelog(folder.filePath(QStringLiteral("changelog")));
    QVERIFY(changelog.open(QIODevice::WriteOnly) && changelog.write(unpacked.out) == unpacked.out.size());
    changelog.close();
    const auto entry = [&changelog](const char* field) {
        const Run parsed = RunProgram(QStringLiteral("dpkg-parsechangelog"),
                                      {QStringLiteral("-l"), changelog.fileName(), QStringLiteral("-S"),
                                       QLatin1String(field)});
        return parsed.exitCode == 0 && parsed.err.isEmpty() ? QString::fromUtf8(parsed.out).trimmed()
                                                             : QString::fromUtf8("(error) " + parsed.err);
    };
    QCOMPARE(entry("Source"), Field(QStringLiteral("Package")));
    QCOMPARE(entry("Version"), QStringLiteral(TOLVA_VERSION));
    QCOMPARE(entry("Maintainer"), Field(QStringLiteral("Maintainer")));
}

void TestPackage::unpackedProgramsRun_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the start of its standard output
    QTest::newRow("msgbox-codegen")
        << "msgbox-codegen"
        << QStringList{"--step", "3", "--icon", "32", "--buttons", "3", "--prompt", "Save changes?", "--title", "Editor"}
        << "<same as the build's>";
    QTest::newRow("TolvaMsgBox --version") << "TolvaMsgBox" << QStringList{"--version"} << "TolvaMsgBox " TOLVA_VERSION;
    QTest::newRow("TolvaMsgBox registers") << "TolvaMsgBox" << QStringList{} << "Registered TolvaMsgBox.clsConnector in ";
    QTest::newRow("host-ide --help, offscreen") << "host-ide" << QStringList{"--help"} << "Usage: ";
}

// The unpacked programs run with their own desktop layer (found through their
// run path inside the unpacked tree) and give what the build's programs give.
void TestPackage::unpackedProgramsRun()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QString unpacked = mRoot.filePath(QStringLiteral("usr/" INSTALL_BINDIR "/") + program);
    const Run run = RunProgram(unpacked, arguments, environment);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    if (expected == QStringLiteral("<same as the build's>")) {
        const Run built = RunProgram(QStringLiteral(BUILD_DIR "/bin/") + program, arguments, environment);
        QCOMPARE(built.exitCode, 0);
        QVERIFY(!run.out.isEmpty());
        QCOMPARE(run.out, built.out);
    } else {
        QVERIFY2(run.out.startsWith(expected.toUtf8()), run.out.constData());
    }
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
