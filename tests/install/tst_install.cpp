// The install: cmake --install into a temporary prefix puts every program, the
// add-in and the desktop files in their folders, the desktop entries and
// AppStream metadata pass their validators, and an installed program's desktop
// layer starts the installed clipboard viewer.
#include "installed_files.h"
#include "tolva_version.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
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

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryProgramTheAddInAndDesktopFiles();
    void installedProgramStartsTheInstalledViewer();
    void manPagesDescribeThePrograms_data();
    void manPagesDescribeThePrograms();
    void desktopEntryStartsAnInstalledProgram();
    void installedFilesFindTheirLibraries_data();
    void installedFilesFindTheirLibraries();
    void bashFindsTheInstalledCompletion();
    void desktopMetadataIsValid_data();
    void desktopMetadataIsValid();
    void pngIconsHaveTheirSize_data();
    void pngIconsHaveTheirSize();
    void uninstallRemovesOnlyThePrefix();

private:
    QTemporaryDir mPrefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(mPrefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The project's component, so that the build folder's install_manifest.txt
    // (the list of the user's own install) stays as it is.
    install.start(QStringLiteral(CMAKE_PROGRAM),
                  {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                   mPrefix.path(), QStringLiteral("--component"), QStringLiteral(INSTALL_COMPONENT)});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void TestInstall::installsEveryProgramTheAddInAndDesktopFiles()
{
    QStringList installed;
    QDirIterator files(mPrefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        installed.append(QDir(mPrefix.path()).relativeFilePath(files.next()));
    installed.sort();

    const QStringList expected = InstalledFiles(kBin, kLib, kData);
    QCOMPARE(installed, expected);
    for (const QString& file : expected) {
        if (file.startsWith(kBin + u'/'))
            QVERIFY2(QFileInfo(mPrefix.filePath(file)).isExecutable(), qPrintable(file));
    }
}

void TestInstall::installedProgramStartsTheInstalledViewer()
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

void TestInstall::manPagesDescribeThePrograms_data()
{
    QTest::addColumn<QString>("program");
    for (const QString& program : InstalledPrograms())
        QTest::newRow(qPrintable(program)) << program;
}

// Each installed program has its manual page; groff reads it without a
// warning, it describes every option that the program's --help lists, and
// the suite's pages it refers to are there.
void TestInstall::manPagesDescribeThePrograms()
{
    QFETCH(QString, program);
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"),
               {QStringLiteral("-dc"), mPrefix.filePath(kMan + QStringLiteral("/man1/%1.1.gz").arg(program))});
    QVERIFY(gzip.waitForFinished(30000));
    QVERIFY2(gzip.exitCode() == 0, gzip.readAllStandardError().constData());

    QProcess groff;
    groff.start(QStringLiteral("groff"),
                {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou")});
    groff.write(gzip.readAllStandardOutput());
    groff.closeWriteChannel();
    QVERIFY2(groff.waitForFinished(30000), "groff did not run");
    QCOMPARE(groff.exitCode(), 0);
    QCOMPARE(groff.readAllStandardError(), QByteArray());
    const QString page = QString::fromUtf8(groff.readAllStandardOutput());
    QVERIFY2(page.contains(QStringLiteral("EXIT STATUS")), qPrintable(page));
    // Every page of the suite that it refers to (as "host-ide(1)") is installed.
    const QRegularExpression reference(QStringLiteral("(?<![\\w-])([A-Za-z][\\w.-]*)\\(([1-8])\\)"));
    for (auto match = reference.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (InstalledPrograms().contains(found.captured(1)))
            QVERIFY2(QFileInfo::exists(mPrefix.filePath(
                         kMan + QStringLiteral("/man%2/%1.%2.gz").arg(found.captured(1), found.captured(2)))),
                     qPrintable(found.captured()));
    }

    QProcess run;
    run.start(mPrefix.filePath(kBin + u'/' + program), {QStringLiteral("--help")});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    const QString help = QString::fromUtf8(run.readAllStandardOutput());
    const QRegularExpression optionName(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    QStringList options;
    for (auto match = optionName.globalMatch(help.section(QStringLiteral("Options:"), 1)); match.hasNext();)
        options << match.next().captured();
    QVERIFY(options.contains(QStringLiteral("--version")));
    for (const QString& option : std::as_const(options))
        QVERIFY2(page.contains(QRegularExpression(QRegularExpression::escape(option) + QStringLiteral("(?![\\w-])"))),
                 qPrintable(option));
}

// The wizard's desktop entry: its program and icon are the installed ones.
void TestInstall::desktopEntryStartsAnInstalledProgram()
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

void TestInstall::installedFilesFindTheirLibraries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("libraries");   // the project's shared libraries it loads
    const QString desktop = QStringLiteral("libtolva-desktop.so");
    const QString forms = QStringLiteral("libtolva-forms.so");
    const QString platform = QStringLiteral("libtolva-platform.so");
    for (const char* program : {"TolvaMsgBox", "host-ide", "clipboard-viewer"})
        QTest::newRow(program) << kBin + u'/' + QLatin1String(program) << QStringList{desktop, platform};
    for (const char* program : {"Quipster32", "msgbox-wizard"})
        QTest::newRow(program) << kBin + u'/' + QLatin1String(program) << QStringList{desktop, forms, platform};
    QTest::newRow("add-in plugin") << kLib + QStringLiteral("/tolva/addins/libTolvaMsgBox.so")
                                   << QStringList{desktop, forms, platform};
    QTest::newRow("desktop layer") << kLib + QStringLiteral("/tolva/") + platform << QStringList{desktop};
    QTest::newRow("forms kit") << kLib + QStringLiteral("/tolva/") + forms << QStringList{desktop};
    QTest::newRow("desktop interface") << kLib + QStringLiteral("/tolva/") + desktop << QStringList{};
    QTest::newRow("msgbox-codegen") << kBin + QStringLiteral("/msgbox-codegen") << QStringList{};
}

// Each installed file finds the project's shared libraries in the install
// itself (its run path), never in the build tree; files that do not use them
// carry no run path.
void TestInstall::installedFilesFindTheirLibraries()
{
    QFETCH(QString, file);
    QFETCH(QStringList, libraries);
    QProcess ldd;
    ldd.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    ldd.setProcessEnvironment(environment);
    ldd.start(QStringLiteral("ldd"), {mPrefix.filePath(file)});
    QVERIFY(ldd.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(ldd.readAll());
    QVERIFY2(!out.contains(QStringLiteral("not found")), qPrintable(out));
    const QRegularExpression resolved(QStringLiteral("(libtolva-[a-z]+\\.so) => (\\S+)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : resolved.globalMatch(out)) {
        found.append(match.captured(1));
        const QString installed = mPrefix.filePath(kLib + QStringLiteral("/tolva/") + match.captured(1));
        QCOMPARE(QFileInfo(match.captured(2)).canonicalFilePath(), QFileInfo(installed).canonicalFilePath());
    }
    found.sort();
    QCOMPARE(found, libraries);
    QVERIFY2(!out.contains(QStringLiteral(BUILD_DIR)), qPrintable(out));

    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), mPrefix.filePath(file)});
    QVERIFY(readelf.waitForFinished(30000));
    const QByteArray dynamic = readelf.readAllStandardOutput();
    QCOMPARE(dynamic.contains("RUNPATH") || dynamic.contains("RPATH"), !libraries.isEmpty());
}

// bash-completion loads msgbox-codegen's completion from the install's data
// folder once that folder is among the data folders (XDG_DATA_DIRS).
void TestInstall::bashFindsTheInstalledCompletion()
{
#ifndef BASH_COMPLETION_SCRIPT
    QSKIP("bash-completion is not installed");
#else
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), mPrefix.filePath(kData));
    environment.insert(QStringLiteral("BASH_COMPLETION_USER_DIR"), mPrefix.filePath(QStringLiteral("none")));
    QProcess bash;
    bash.setProcessEnvironment(environment);
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("source \"$1\" && __load_completion msgbox-codegen && complete -p msgbox-codegen"),
                QStringLiteral("bash"), QStringLiteral(BASH_COMPLETION_SCRIPT)});
    QVERIFY(bash.waitForFinished(30000));
    QCOMPARE(bash.readAllStandardError(), QByteArray());
    QCOMPARE(bash.readAllStandardOutput(), QByteArray("complete -F _msgbox_codegen msgbox-codegen\n"));
    QCOMPARE(bash.exitCode(), 0);
#endif
}

void TestInstall::desktopMetadataIsValid_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("installed");
    const QDir data(mPrefix.filePath(kData));
    QStringList names;
    for (const char* folder : {"applications", "metainfo"}) {
        const QString sub = QString::fromLatin1(folder);
        const QStringList files = QDir(data.filePath(sub)).entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            QTest::newRow(qPrintable(name)) << data.filePath(sub + u'/' + name) << true;
            names.append(name);
        }
    }
    // Files of share/ that are not installed yet (the wizard's metadata
    // before its program is there) are checked all the same.
    const QDir share(QStringLiteral(SOURCE_DIR "/share"));
    for (const QString& name : share.entryList({QStringLiteral("*.desktop"), QStringLiteral("*.metainfo.xml")},
                                               QDir::Files)) {
        if (!names.contains(name))
            QTest::newRow(qPrintable(QStringLiteral("share/") + name)) << share.filePath(name) << false;
    }
}

// Each desktop entry and metadata file passes its validator (desktop-file-utils,
// AppStream), and they agree with each other: the metadata launches the entry
// of its own id and names the project's version as its newest release; the
// entry's icon has that id too. Installed, each comes with its partner and icons.
void TestInstall::desktopMetadataIsValid()
{
    QFETCH(QString, file);
    QFETCH(bool, installed);
    const bool entry = file.endsWith(QStringLiteral(".desktop"));
    const QString validator = entry ? QStringLiteral("desktop-file-validate") : QStringLiteral("appstreamcli");
    QStringList options;
    if (!entry)
        options = QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic")};
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(validator, options << file);
    QVERIFY2(run.waitForFinished(60000), qPrintable(validator));
    const QByteArray out = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, out.constData());
    // desktop-file-validate exits 0 on hints too; none are expected.
    QVERIFY2(!out.contains("error:") && !out.contains("warning:"), out.constData());

    QFile text(file);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(text.readAll());
    const QString id = QFileInfo(file).fileName().section(u'.', 0, 2);
    const QString data = mPrefix.filePath(kData);
    if (entry) {
        QVERIFY2(content.contains(QStringLiteral("\nIcon=%1\n").arg(id)), qPrintable(content));
        if (installed) {
            for (const char* icon : {"scalable/apps/%1.svg", "48x48/apps/%1.png"})
                QVERIFY(QFileInfo::exists(data + QStringLiteral("/icons/hicolor/") + QString::fromLatin1(icon).arg(id)));
            QVERIFY(QFileInfo::exists(data + QStringLiteral("/metainfo/%1.metainfo.xml").arg(id)));
        }
    } else {
        if (installed)
            QVERIFY(QFileInfo::exists(data + QStringLiteral("/applications/%1.desktop").arg(id)));
        QVERIFY(content.contains(QStringLiteral("<id>%1</id>").arg(id)));
        QVERIFY(content.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id)));
        QVERIFY2(content.contains(QStringLiteral("<release version=\"" TOLVA_VERSION "\"")),
                 "the newest release must be the project's version");
    }
}

void TestInstall::pngIconsHaveTheirSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QDirIterator icons(mPrefix.filePath(kData + QStringLiteral("/icons/hicolor")), {QStringLiteral("*.png")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext()) {
        const QString file = icons.next();
        const QString folder = QFileInfo(file).dir().absolutePath().section(u'/', -2, -2); // "<N>x<N>"
        QTest::newRow(qPrintable(QDir(mPrefix.path()).relativeFilePath(file)))
            << file << folder.section(u'x', 0, 0).toInt();
    }
}

// Each PNG icon is a square picture of its folder's size, with transparency, that is not blank.
void TestInstall::pngIconsHaveTheirSize()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QImageReader reader(file);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    QVERIFY2(opaque > size * size / 4, "the picture is (nearly) empty");
}

// The README's uninstall (scripts/uninstall.sh) removes the files of the
// install list that lie under the prefix it is given, and nothing else: the
// list may name files of another install (another prefix, a package's /usr).
void TestInstall::uninstallRemovesOnlyThePrefix()
{
    QTemporaryDir other;
    QTemporaryDir outside;
    QVERIFY(other.isValid() && outside.isValid());
    const QString prefix = other.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // Given with a ".." part, which cmake keeps in the paths it lists; the
    // uninstall below is given the prefix written another way.
    install.start(QStringLiteral(CMAKE_PROGRAM),
                  {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                   other.filePath(QStringLiteral("x/../prefix")), QStringLiteral("--component"),
                   QStringLiteral(INSTALL_COMPONENT)});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    // The list as cmake writes it: absolute paths, one a line, no line end
    // after the last.
    QStringList installed;
    QDirIterator files(prefix, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        installed.append(other.filePath(QStringLiteral("x/../prefix/")) + QDir(prefix).relativeFilePath(files.next()));
    QCOMPARE(installed.size(), InstalledFiles(kBin, kLib, kData).size());
    QByteArray list = installed.join(u'\n').toUtf8();

    // Files of the list that are not under the prefix: one of another install,
    // one beside the prefix whose name starts like it.
    const QString elsewhere = mPrefix.filePath(kBin + QStringLiteral("/host-ide"));
    const QString beside = prefix + QStringLiteral("2/bin/host-ide");
    QVERIFY(QDir().mkpath(QFileInfo(beside).path()));
    QVERIFY(QFile::copy(elsewhere, beside));
    list = elsewhere.toUtf8() + '\n' + list + '\n' + beside.toUtf8() + '\n';
    const QString manifest = outside.filePath(QStringLiteral("install_manifest.txt"));
    QFile file(manifest);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(list) == list.size());
    file.close();

    QProcess uninstall;
    uninstall.start(QStringLiteral("bash"),
                    {QStringLiteral(SOURCE_DIR "/scripts/uninstall.sh"), prefix + QStringLiteral("/"), manifest});
    QVERIFY(uninstall.waitForFinished(30000));
    QCOMPARE(uninstall.readAllStandardError(), QByteArray());
    QCOMPARE(uninstall.exitCode(), 0);
    QCOMPARE(uninstall.readAllStandardOutput(),
             QStringLiteral("Removed %1 files under %2; left alone 2 files of the list that are not under it.\n")
                 .arg(InstalledFiles(kBin, kLib, kData).size())
                 .arg(prefix)
                 .toUtf8());
    QDirIterator left(prefix, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    QVERIFY(QFileInfo::exists(elsewhere));
    QVERIFY(QFileInfo::exists(beside));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
