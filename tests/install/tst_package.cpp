// The Debian package: cpack -G DEB builds it from the build tree into a
// temporary folder; it holds the install's files under /usr, depends on the
// libraries its programs use, and its programs run from an unpacked copy.
#include "installed_files.h"
#include "tolva_version.h"

#include <QDir>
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

} // namespace

class tst_Package : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsTheInstallUnderUsr();
    void controlFields();
    void unpackedProgramsRun_data();
    void unpackedProgramsRun();

private:
    QString Field(const QString& name) const;

    QTemporaryDir mOutput;
    QTemporaryDir mRoot; // the package unpacked
    QString mPackage;
};

void tst_Package::initTestCase()
{
    QVERIFY(mOutput.isValid() && mRoot.isValid());
    const Run cpack = RunProgram(QStringLiteral(CPACK_PROGRAM),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                  QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                  mOutput.path()},
                                 QProcessEnvironment::systemEnvironment(), mOutput.path());
    QVERIFY2(cpack.exitCode == 0, (cpack.out + cpack.err).constData());
    const QStringList packages = QDir(mOutput.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    mPackage = QDir(mOutput.path()).filePath(packages.first());
    const Run extract = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), mPackage, mRoot.path()});
    QVERIFY2(extract.exitCode == 0, extract.err.constData());
}

QString tst_Package::Field(const QString& name) const
{
    return QString::fromUtf8(RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), mPackage, name}).out)
        .trimmed();
}

void tst_Package::holdsTheInstallUnderUsr()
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

void tst_Package::controlFields()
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

void tst_Package::unpackedProgramsRun_data()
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
void tst_Package::unpackedProgramsRun()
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

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_package.moc"
