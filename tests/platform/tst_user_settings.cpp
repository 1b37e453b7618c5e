// The per-user settings store: real INI files in a private configuration folder.
#include "file_permissions.h"
#include "qt_desktop.h"
#include "user_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace platform;

namespace {
// Application name the store files are named after: roundTrip expects the file mHome/kApp.ini, so
// the blanks in the name also try a file name with spaces.
const QString kApp = QStringLiteral("Tolva Message Box Wizard");
}

class TestUserSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void missingGivesDefault();
    void deleteSection();
    void readOnlyFolder();
    void readOnlyFile();
    void fileWithUnparsableLine_data();
    void fileWithUnparsableLine();

private:
    // A new temporary folder for each test function, made in init and dropped in cleanup, so no
    // test ever sees a file left by another; the pointer lets each test replace it.
    std::unique_ptr<QTemporaryDir> mHome;
    // One desktop object outlives every folder, so these tests only pass if it finds the files
    // under the XDG_CONFIG_HOME in force at each call.
    QtDesktop mDesktop;
};

void TestUserSettings::initTestCase()
{
    // readOnlyFolder, readOnlyFile and the read-only row of fileWithUnparsableLine rely on
    // permission bits being obeyed; a false result here fails the run before any of them.
    QVERIFY(HonourFilePermissions());
}

void TestUserSettings::init()
{
    mHome = std::make_unique<QTemporaryDir>();
    QVERIFY(mHome->isValid());
    // Points the per-user configuration folder at the fresh temporary folder, which is where the
    // tests then look for kApp.ini.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mHome->path()));
}

void TestUserSettings::cleanup()
{
    // readOnlyFolder takes the write bit off the folder, and without it the files inside could not
    // be removed when the QTemporaryDir is destroyed, so write access is given back before the
    // reset.
    QFile::setPermissions(mHome->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    mHome.reset();
}

void TestUserSettings::roundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row holds a value that is awkward in an INI file: commas, which QSettings reads back as
    // a list; outer blanks; quotes; line breaks; non-ASCII text; an empty value; a leading @,
    // which QSettings uses for its own typed values; INI syntax characters; and the section
    // General, which QSettings treats as its default group.
    QTest::newRow("plain") << "Options" << "FinishOption" << "1";
    QTest::newRow("commas") << "Titles" << "Item1" << "Hello, world, again";
    QTest::newRow("blanks") << "Titles" << "Item2" << "  padded  ";
    QTest::newRow("quotes") << "Help Files" << "Item1" << "say \"hi\" and 'bye'";
    QTest::newRow("CR LF") << "Settings" << "Prompt" << "line 1\r\nline 2\r\n";
    QTest::newRow("non-ASCII") << "Settings" << "Title" << QStringLiteral("Grüße – ünïcødé ✓");
    QTest::newRow("empty") << "Settings" << "Empty" << "";
    QTest::newRow("at sign") << "Settings" << "At" << "@ByteArray(x)";
    QTest::newRow("ini syntax") << "Settings" << "Syntax" << "a=b; c [d] # e \\ f";
    QTest::newRow("section General") << "General" << "Key" << "value";
}

void TestUserSettings::roundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY(mDesktop.SaveSetting(kApp, section, key, value));
    // The same key in a second section proves sections are kept apart: writing Other must not
    // overwrite the row's value.
    QVERIFY(mDesktop.SaveSetting(kApp, QStringLiteral("Other"), key, QStringLiteral("other")));
    QVERIFY(QFileInfo::exists(mHome->filePath(kApp + QStringLiteral(".ini"))));
    // The default differs from every row's value, the empty one included, so an empty stored value
    // must come back empty and not as the default.
    QCOMPARE(mDesktop.GetSetting(kApp, section, key, QStringLiteral("default")), value);
    QCOMPARE(mDesktop.GetSetting(kApp, QStringLiteral("Other"), key), QStringLiteral("other"));

    // A copy under another name is parsed afresh from the disk.
    QVERIFY(QFile::copy(mHome->filePath(kApp + QStringLiteral(".ini")),
                        mHome->filePath(QStringLiteral("Copy.ini"))));
    // Reading the application name Copy loads the copied file, so a matching value shows the text
    // survived being written to disk and parsed again.
    QCOMPARE(mDesktop.GetSetting(QStringLiteral("Copy"), section, key, QStringLiteral("default")), value);
}

void TestUserSettings::missingGivesDefault()
{
    // Nothing is written yet, so there is no file at all and the default comes back.
    QCOMPARE(mDesktop.GetSetting(kApp, "Settings", "Top", "-1"), QStringLiteral("-1"));
    QVERIFY(mDesktop.SaveSetting(kApp, "Settings", "Left", "120"));
    // Now the file and the section exist, but the key Top does not, which must still give the
    // default.
    QCOMPARE(mDesktop.GetSetting(kApp, "Settings", "Top", "-1"), QStringLiteral("-1"));
    QCOMPARE(mDesktop.GetSetting(kApp, "Nowhere", "Left", "d"), QStringLiteral("d"));
    // Another application name means another file, which does not exist, so its default comes back
    // too.
    QCOMPARE(mDesktop.GetSetting("Another App", "Settings", "Left", "d"), QStringLiteral("d"));
    // An application name never leads out of the configuration folder.
    QVERIFY(!mDesktop.SaveSetting("../escape", "S", "K", "V"));
    QVERIFY(!QFileInfo::exists(mHome->filePath("../escape.ini")));
}

void TestUserSettings::deleteSection()
{
    QVERIFY(mDesktop.SaveSetting(kApp, "Titles", "Item1", "a"));
    QVERIFY(mDesktop.SaveSetting(kApp, "Titles", "Item2", "b"));
    QVERIFY(mDesktop.SaveSetting(kApp, "Help Files", "Item1", "c"));
    // Deleting by section alone removes every key of that section and leaves the other sections
    // untouched.
    QVERIFY(mDesktop.DeleteSetting(kApp, "Titles"));
    QCOMPARE(mDesktop.GetSetting(kApp, "Titles", "Item1", "gone"), QStringLiteral("gone"));
    QCOMPARE(mDesktop.GetSetting(kApp, "Titles", "Item2", "gone"), QStringLiteral("gone"));
    QCOMPARE(mDesktop.GetSetting(kApp, "Help Files", "Item1"), QStringLiteral("c"));
    // A second deletion finds nothing to remove and reports false, as does a deletion in a file
    // that was never created.
    QVERIFY(!mDesktop.DeleteSetting(kApp, "Titles"));
    QVERIFY(!mDesktop.DeleteSetting("Never Written", "Titles"));
}

void TestUserSettings::readOnlyFolder()
{
    // Read and search only: the folder can be listed but no file can be created in it.
    QVERIFY(QFile::setPermissions(mHome->path(), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(!mDesktop.SaveSetting(kApp, "Settings", "Top", "10"));
    QVERIFY(!QFileInfo::exists(mHome->filePath(kApp + QStringLiteral(".ini"))));
    // The failed save must leave nothing behind that a read could find.
    QCOMPARE(mDesktop.GetSetting(kApp, "Settings", "Top", "none"), QStringLiteral("none"));
}

void TestUserSettings::readOnlyFile()
{
    QVERIFY(mDesktop.SaveSetting(kApp, "Settings", "Top", "10"));
    const QString file = mHome->filePath(kApp + QStringLiteral(".ini"));
    // Here the folder stays writable and only the file is read-only, so both the save and the
    // deletion must report failure and the value 10 from the first save must survive.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    QVERIFY(!mDesktop.SaveSetting(kApp, "Settings", "Top", "20"));
    QVERIFY(!mDesktop.DeleteSetting(kApp, "Settings"));
    QCOMPARE(mDesktop.GetSetting(kApp, "Settings", "Top"), QStringLiteral("10"));
}

void TestUserSettings::fileWithUnparsableLine_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable") << true;
    QTest::newRow("read-only") << false;
}

// A line that QSettings cannot parse (edited by hand, say) must not make a
// write that went through look failed, nor a failed one look good.
void TestUserSettings::fileWithUnparsableLine()
{
    QFETCH(bool, writable);
    const QString file = mHome->filePath(kApp + QStringLiteral(".ini"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A valid key before the bad line, a line with no equals sign, then a second section, so the
    // results show what happens around it.
    out.write("[Settings]\nIcon=16\na line without an equals sign\n[Titles]\n0=Old\n");
    out.close();
    if (!writable)
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));

    // The return values must follow whether the file can be written, not whether the bad line was
    // parsed.
    QCOMPARE(mDesktop.SaveSetting(kApp, "Settings", "Buttons", "3"), writable);
    QCOMPARE(mDesktop.DeleteSetting(kApp, "Titles"), writable);
    QCOMPARE(mDesktop.GetSetting(kApp, "Settings", "Buttons", "none"), QString(writable ? "3" : "none"));
    // With a read-only file the failed deletion leaves Titles in place, so its old value Old is
    // still read.
    QCOMPARE(mDesktop.GetSetting(kApp, "Titles", "0", "none"), QString(writable ? "none" : "Old"));
    // The key above the bad line survives either way, including when a writable file is rewritten
    // by the save and the deletion.
    QCOMPARE(mDesktop.GetSetting(kApp, "Settings", "Icon"), QStringLiteral("16"));
}

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_user_settings.moc"
