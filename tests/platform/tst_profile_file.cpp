// Private profile files: classic reading rules, and writes that change one
// line and keep every other byte.
#include "file_size_limit.h"
#include "file_permissions.h"
#include "profile_file.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace platform::profile;

namespace {

// Sample profile with CR LF line ends that covers the reading rules: a comment line, blanks around
// name and value, double and single quotes, quotes that do not match, an empty value, a key behind
// ';', a blank line, and a second section whose "Key" must not be found from [Add-Ins32]. The
// write rows build their expected bytes from it with replace(), so changing a line here changes
// those expectations too.
const QByteArray kVbIni =
    "; settings of the host IDE\r\n"
    "[Add-Ins32]\r\n"
    "TolvaMsgBox.clsConnector=0\r\n"
    "  Spaced Key  =   spaced value   \r\n"
    "Quoted=\"  inner  \"\r\n"
    "Single='x'\r\n"
    "Mismatched=\"abc'\r\n"
    "Empty=\r\n"
    "; Commented=yes\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key=other\r\n";

// Fails when the file cannot be opened or fewer bytes than given were written;
// QIODevice::WriteOnly truncates a file that is already there.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be read gives the marker "<missing>" rather than an empty array, so a missing
// file never compares equal to an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// concurrentWriters starts this program twice more as writers.
constexpr char kWriterOption[] = "--profile-writer";
// With 50 keys, each key gets 200 / 50 = 4 writes, and its last value is the largest i with i % 50
// equal to its number, which is always in 150..199.
constexpr int kWrites = 200;    // per writer
constexpr int kKeys = 50;       // per writer: every key is written more than once

// Maps a write number onto one of kKeys names, e.g. prefix "a" and write 137 give "a37".
QString WriterKey(const QString& prefix, int write)
{
    return prefix + QString::number(write % kKeys);
}

// Waits for a line on standard input, so that both writers start together,
// then writes kWrites values into the shared section. Fails when a write does.
int RunWriter(const QString& path, const QString& prefix)
{
    // Standard input is opened through its FILE*, so readLine() below blocks until the parent
    // sends a line or closes the pipe.
    QFile in;
    // Exit code 2 for a stdin that cannot be opened keeps it apart from a failed write, which
    // exits with 1.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 2;
    in.readLine();
    for (int i = 0; i < kWrites; ++i) {
        // concurrentWriters requires exit code 0, so a single refused write fails the whole run.
        if (!WritePrivateProfileString(QStringLiteral("Shared"), WriterKey(prefix, i), QString::number(i), path)) {
            fprintf(stderr, "write %d of %s failed\n", i, qPrintable(prefix));
            return 1;
        }
    }
    return 0;
}

} // namespace

class TestProfileFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void read_data();
    void read();
    void sectionKeys_data();
    void sectionKeys();
    void copiedCount_data();
    void copiedCount();
    void write_data();
    void write();
    void othersReadTheSame_data();
    void othersReadTheSame();
    void refusesToBreakTheFile_data();
    void refusesToBreakTheFile();
    void unwritableSaysWhy_data();
    void unwritableSaysWhy();
    void concurrentWriters();
    void lockFile();
    void bareNames();
};

// The test run stops here unless HonourFilePermissions() returns true; unwritableSaysWhy needs the
// permission bits it sets with QFile::setPermissions to take effect.
void TestProfileFile::initTestCase()
{
    QVERIFY(HonourFilePermissions());
}

// Rows that find nothing expect "default", the value passed to every lookup in read().
void TestProfileFile::read_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << true << "Add-Ins32" << "TolvaMsgBox.clsConnector" << "0";
    // Section and key names are compared without regard to case.
    QTest::newRow("names in other case") << true << "ADD-INS32" << "tolvamsgbox.CLSCONNECTOR" << "0";
    QTest::newRow("blanks around name and value") << true << "Add-Ins32" << "Spaced Key" << "spaced value";
    QTest::newRow("double quotes") << true << "Add-Ins32" << "Quoted" << "  inner  ";
    QTest::newRow("single quotes") << true << "Add-Ins32" << "Single" << "x";
    // When the quote marks at the two ends differ, the value is returned as written, quotes
    // included.
    QTest::newRow("quotes that do not match") << true << "Add-Ins32" << "Mismatched" << "\"abc'";
    QTest::newRow("empty value") << true << "Add-Ins32" << "Empty" << "";
    // A line starting with ';' is a comment even when the rest looks like a key.
    QTest::newRow("commented out") << true << "Add-Ins32" << "Commented" << "default";
    QTest::newRow("missing key") << true << "Add-Ins32" << "Nothing" << "default";
    QTest::newRow("key of another section") << true << "Add-Ins32" << "Key" << "default";
    QTest::newRow("second section") << true << "other" << "key" << "other";
    QTest::newRow("missing section") << true << "Add-Ins16" << "TolvaMsgBox.clsConnector" << "default";
    QTest::newRow("missing file") << false << "Add-Ins32" << "TolvaMsgBox.clsConnector" << "default";
}

// The buffer starts as "stale", so a lookup that fails must still replace it with the default. The
// returned count must equal the length of the expected text, e.g. 12 for "spaced value".
void TestProfileFile::read()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    if (fileExists)
        QVERIFY(WriteFile(path, kVbIni));
    QString buffer = QStringLiteral("stale");
    const int copied = GetPrivateProfileString(section, key, QStringLiteral("default"), buffer, 255, path);
    QCOMPARE(buffer, expected);
    QCOMPARE(copied, int(expected.size()));
}

// A null QByteArray() means that no file is written; an empty literal would not be null.
void TestProfileFile::sectionKeys_data()
{
    QTest::addColumn<QByteArray>("content");   // no file when null
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("keys in file order, comments and other sections left out")
        << kVbIni << "Add-Ins32"
        << QStringList{"TolvaMsgBox.clsConnector", "Spaced Key", "Quoted", "Single", "Mismatched", "Empty"};
    QTest::newRow("section name in other case and with blanks")
        << QByteArray("[ add-ins32 ]\nA=1\n") << " ADD-INS32 " << QStringList{"A"};
    QTest::newRow("only the first section of that name")
        << QByteArray("[S]\nx=1\n[T]\ny=2\n[s]\nz=3\n") << "S" << QStringList{"x"};
    // Duplicate names are matched without regard to case and listed once, with the spelling of
    // their first line.
    QTest::newRow("a key twice: once, first spelling")
        << QByteArray("[S]\nKey=1\nkey=2\nOther=3\nKEY=4\n") << "S" << QStringList{"Key", "Other"};
    // "junk" has no '=', and "=v" and "  = w" have an empty name once blanks are trimmed, so only
    // "k=" counts, even with an empty value.
    QTest::newRow("lines without a name are no keys")
        << QByteArray("[S]\njunk\n=v\n  = w\nk=\n") << "S" << QStringList{"k"};
    QTest::newRow("byte order mark, CR LF, no last line break")
        << QByteArray("\xEF\xBB\xBF[S]\r\nk1=1\r\nk2=2") << "S" << QStringList{"k1", "k2"};
    QTest::newRow("keys before any section belong to none")
        << QByteArray("a=1\n[S]\nb=2\n") << "S" << QStringList{"b"};
    QTest::newRow("empty section") << QByteArray("[S]\n[T]\nx=1\n") << "S" << QStringList();
    QTest::newRow("missing section") << kVbIni << "Add-Ins16" << QStringList();
    QTest::newRow("missing file") << QByteArray() << "Add-Ins32" << QStringList();
}

// Besides the list itself, each listed name is read back with a distinct default, so the lister
// and the reader must agree on every key, including one whose value is empty.
void TestProfileFile::sectionKeys()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    if (!content.isNull())
        QVERIFY(WriteFile(path, content));
    const QStringList keys = ProfileSectionKeys(section, path);
    QCOMPARE(keys, expected);
    // Every listed name reads a value of its own, not the default.
    for (const QString& key : keys) {
        QString buffer;
        GetPrivateProfileString(section, key, QStringLiteral("<default>"), buffer, 255, path);
        QVERIFY2(buffer != QLatin1String("<default>"), qPrintable(key));
    }
}

// size counts one slot for a terminator, so at most size - 1 characters are copied: size 4 gives
// "abc", size 7 is the first size that holds all six. Defaults are cut the same way ("default" at
// size 4 gives "def"). For "Wide", size 3 leaves two UTF-16 units; 'a' takes one and the next
// character needs two, so only "a" is copied.
void TestProfileFile::copiedCount_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");
    QTest::newRow("size 0") << "Value" << 0 << "";
    QTest::newRow("size 1") << "Value" << 1 << "";
    QTest::newRow("size 4") << "Value" << 4 << "abc";
    QTest::newRow("size 6") << "Value" << 6 << "abcde";
    QTest::newRow("size 7, all six") << "Value" << 7 << "abcdef";
    QTest::newRow("roomy") << "Value" << 255 << "abcdef";
    QTest::newRow("default, size 4") << "Missing" << 4 << "def";
    QTest::newRow("default, size 1") << "Missing" << 1 << "";
    QTest::newRow("no half character") << "Wide" << 3 << "a";
}

void TestProfileFile::copiedCount()
{
    QFETCH(QString, key);
    QFETCH(int, size);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    // LF line ends and no byte order mark; "Wide" holds 'a', one four-byte UTF-8 sequence, then
    // 'z'.
    QVERIFY(WriteFile(path, "[S]\nValue=abcdef\nWide=a\xF0\x9F\x98\x80z\n"));
    QString buffer;
    QCOMPARE(GetPrivateProfileString("S", key, "default", buffer, size, path), int(expected.size()));
    QCOMPARE(buffer, expected);
}

// "after" holds the exact bytes expected, so every row also checks which line ends, blanks and
// spellings are kept.
void TestProfileFile::write_data()
{
    QTest::addColumn<QByteArray>("before");   // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A new file gets LF line ends, the section header first and then the key.
    QTest::newRow("new file")
        << QByteArray() << "Add-Ins32" << "TolvaMsgBox.clsConnector" << "0"
        << QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n");
    // The names are found without regard to case, but the line keeps the file's own spelling; only
    // the value changes.
    QTest::newRow("replace, CR LF, everything else kept")
        << kVbIni << "add-ins32" << "TOLVAMSGBOX.clsConnector" << "1"
        << QByteArray(kVbIni).replace("TolvaMsgBox.clsConnector=0", "TolvaMsgBox.clsConnector=1");
    // Blanks before the name and after '=' stay, while the old value's trailing blanks go with it.
    QTest::newRow("replace keeps the blanks before the value")
        << kVbIni << "Add-Ins32" << "Spaced Key" << "new"
        << QByteArray(kVbIni).replace("  Spaced Key  =   spaced value   ", "  Spaced Key  =   new");
    // The new line goes directly after "Empty=", the last key of the section, ahead of the
    // commented key and the blank line, and uses the file's CR LF.
    QTest::newRow("new key after the section's last key, CR LF")
        << kVbIni << "Add-Ins32" << "Added" << "yes"
        << QByteArray(kVbIni).replace("Empty=\r\n", "Empty=\r\nAdded=yes\r\n");
    // The last line gets an LF, as the file uses, but the added line itself has no line end, so
    // the file still ends without one.
    QTest::newRow("new key in the last section, no final line break")
        << QByteArray("[A]\na=1\n\n[B]\nb=2") << "B" << "c" << "3"
        << QByteArray("[A]\na=1\n\n[B]\nb=2\nc=3");
    // With no key in the section, the new line follows the header directly, ahead of the comment.
    QTest::newRow("new key in an empty section")
        << QByteArray("[A]\n; only a comment\n[B]\n") << "A" << "k" << "v"
        << QByteArray("[A]\nk=v\n; only a comment\n[B]\n");
    QTest::newRow("new section, LF")
        << QByteArray("; top\n[A]\na=1\n") << "Add-Ins32" << "X" << "0"
        << QByteArray("; top\n[A]\na=1\n[Add-Ins32]\nX=0\n");
    // Unlike the LF row above, a new section here leaves the file ending in CR LF.
    QTest::newRow("new section, CR LF, no final line break")
        << QByteArray("[A]\r\na=1") << "B" << "b" << "2"
        << QByteArray("[A]\r\na=1\r\n[B]\r\nb=2\r\n");
    QTest::newRow("empty value")
        << QByteArray("[A]\r\na=1\r\n") << "A" << "a" << ""
        << QByteArray("[A]\r\na=\r\n");
    // The byte order mark stays, and the non-ASCII name and value are written as UTF-8.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[A]\r\nä=1\r\n") << "A" << "ä" << "ö"
        << QByteArray("\xEF\xBB\xBF[A]\r\nä=ö\r\n");
    // The lone CR stays on its line and CR LF is added after it; the new key ends without a line
    // break.
    QTest::newRow("new key after a last line that ends in a lone CR")
        << QByteArray("[A]\na=1\r") << "A" << "b" << "2"
        << QByteArray("[A]\na=1\r\r\nb=2");
    // After the added CR LF, the new section and its key end in LF.
    QTest::newRow("new section after a last line that ends in a lone CR")
        << QByteArray("[A]\na=1\r") << "B" << "b" << "2"
        << QByteArray("[A]\na=1\r\r\n[B]\nb=2\n");
    // Built with QChar: a UTF-8 literal would lose its leading U+FEFF.
    const QString feff(QChar(0xFEFF));
    // In a new file, a leading U+FEFF in any name or value is written as its UTF-8 bytes and not
    // taken for a byte order mark.
    QTest::newRow("names and value starting with U+FEFF")
        << QByteArray() << feff + "S" << feff + "k" << feff + "v"
        << QByteArray("[\xEF\xBB\xBFS]\n\xEF\xBB\xBFk=\xEF\xBB\xBFv\n");
    // A key that begins with U+FEFF is not the key "k", so it is added as a line of its own.
    QTest::newRow("U+FEFF makes another key")
        << QByteArray("[A]\nk=1\n") << "A" << feff + "k" << "2"
        << QByteArray("[A]\nk=1\n\xEF\xBB\xBFk=2\n");
    // Only the first line whose name matches is changed; the later duplicate keeps "2".
    QTest::newRow("first of two keys of that name")
        << QByteArray("[A]\nk=1\nk=2\n") << "A" << "K" << "9"
        << QByteArray("[A]\nk=9\nk=2\n");
}

// After the byte comparison, the value must read back unchanged, including an empty value and a
// leading U+FEFF.
void TestProfileFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    if (!before.isNull())
        QVERIFY(WriteFile(path, before));
    QVERIFY(WritePrivateProfileString(section, key, value, path));
    QTEST(ReadFile(path), "after");
    QString buffer;
    GetPrivateProfileString(section, key, QStringLiteral("default"), buffer, 255, path);
    QCOMPARE(buffer, value);
}

// Each sample lists every key in the file as "section/key". Every sample yields a "new section"
// row; an "existing key" row is added only when "s/k" is present, and a "new key" row only when
// the bytes contain "[s]". So "lone CR after a section header" gets a new key row but no existing
// key row, and the empty file gets only a new section row.
void TestProfileFile::othersReadTheSame_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("keys");     // every key of the file, "section/key"
    QTest::addColumn<QString>("section");      // what the write sets
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("replaces");

    struct Sample {
        const char* name;
        QByteArray bytes;
        QStringList keys;
    };
    const Sample samples[] = {
        {"lone CR at the end", "[s]\nk=a\r", {"s/k"}},
        {"lone CR at the end, CR LF", "[s]\r\nj=1\r\nk=a\r", {"s/j", "s/k"}},
        {"lone CR after another section", "[s]\nk=a\n[u]\nk=c\r", {"s/k", "u/k"}},
        {"lone CR after a section header", "[u]\nk=c\n[s]\r", {"u/k"}},
        {"LF", "; c\n[s]\nk=a\nj= b \n\n[u]\nk=c\n", {"s/k", "s/j", "u/k"}},
        {"CR LF", "[s]\r\nk=a\r\nj=\"b\"\r\n\r\n[u]\r\nk=c\r\n", {"s/k", "s/j", "u/k"}},
        {"no final line break", "[u]\nk=c\n[s]\nk=a", {"u/k", "s/k"}},
        {"no final line break, CR LF", "[s]\r\nk=a\r\n[u]\r\nk=c", {"s/k", "u/k"}},
        {"empty file", "", {}},
        {"byte order mark", "\xEF\xBB\xBF[s]\r\nk=a\r\n", {"s/k"}},
        {"only a byte order mark", "\xEF\xBB\xBF", {}},
    };
    for (const Sample& sample : samples) {
        if (sample.keys.contains(QStringLiteral("s/k")))
            QTest::addRow("%s: existing key", sample.name)
                << sample.bytes << sample.keys << "s" << "k" << true;
        if (sample.bytes.contains("[s]"))
            QTest::addRow("%s: new key", sample.name)
                << sample.bytes << sample.keys << "s" << "added" << false;
        QTest::addRow("%s: new section", sample.name)
            << sample.bytes << sample.keys << "new" << "added" << false;
    }
}

// A write changes the one line it is about (and gives the line before it a
// line end when that line had none): every other key reads back as before.
void TestProfileFile::othersReadTheSame()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, replaces);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    QVERIFY(WriteFile(path, before));
    const auto read = [&path](const QString& entry) {
        const QStringList parts = entry.split(QLatin1Char('/'));
        QString buffer;
        GetPrivateProfileString(parts.at(0), parts.at(1), QStringLiteral("<none>"), buffer, 255, path);
        return buffer;
    };
    // All values are read before the write, for comparison afterwards.
    QStringList values;
    for (const QString& entry : keys)
        values << read(entry);

    QVERIFY(WritePrivateProfileString(section, key, QStringLiteral("v"), path));

    const QString written = section + QLatin1Char('/') + key;
    QCOMPARE(read(written), QStringLiteral("v"));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i) != written)
            QCOMPARE(read(keys.at(i)), values.at(i));
    }

    // The bytes that the write took away: none for a new line, part of the
    // one line for a replaced value.
    const QByteArray after = ReadFile(path);
    // The common prefix and suffix of the old and new bytes bound the changed region; the suffix
    // is kept from overlapping the prefix in either array. For "[s]\nk=a\n" becoming "[s]\nk=v\n",
    // the prefix is 6, the suffix 1, and removed is "a".
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const QByteArray removed = before.mid(prefix, before.size() - prefix - suffix);
    // A replaced value may take away only part of one line, so no '\n'; an added line or section
    // takes away nothing.
    if (replaces)
        QVERIFY2(!removed.contains('\n'), removed.constData());
    else
        QCOMPARE(removed, QByteArray());
}

// Each row would add a line, split or end a name early, leave a name empty after trimming, or turn
// the key into a comment.
void TestProfileFile::refusesToBreakTheFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("line break in value") << "A" << "a" << "x\r\n[Evil]\r\nb=1";
    QTest::newRow("line break in key") << "A" << "a\nb" << "x";
    QTest::newRow("= in key") << "A" << "a=b" << "x";
    QTest::newRow("] in section") << "A]x" << "a" << "x";
    QTest::newRow("empty key") << "A" << " " << "x";
    QTest::newRow("empty section") << "" << "a" << "x";
    QTest::newRow("key like a comment") << "A" << ";a" << "x";
    // Text that UTF-8 cannot hold would not read back as written.
    QTest::newRow("lone surrogate in section") << QStringLiteral("A") + QChar(0xD800) << "a" << "x";
    QTest::newRow("lone surrogate in key") << "A" << QStringLiteral("a") + QChar(0xDC00) << "x";
    QTest::newRow("lone surrogate in value") << "A" << "a" << QChar(0xD800) + QStringLiteral("x");
    // A low surrogate followed by a high one is no valid pair either.
    QTest::newRow("surrogates in the wrong order") << "A" << "a" << QString(QChar(0xDC00)) + QChar(0xD800);
}

// The write must fail, LastWriteError() must give the reason, and the file must keep every byte.
void TestProfileFile::refusesToBreakTheFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    QVERIFY(WriteFile(path, kVbIni));
    QVERIFY(!WritePrivateProfileString(section, key, value, path));
    QVERIFY2(LastWriteError().contains(QStringLiteral("cannot be stored in the file")), qPrintable(LastWriteError()));
    QCOMPARE(ReadFile(path), kVbIni);
}

// "place" picks the setup in unwritableSaysWhy; "reason" is matched as a substring, with %1
// replaced by the folder in native separators.
void TestProfileFile::unwritableSaysWhy_data()
{
    QTest::addColumn<QString>("place");    // what stands in the way
    QTest::addColumn<QString>("fileName"); // the file written, in the folder "host"
    QTest::addColumn<QString>("reason");   // part of LastWriteError(); %1 is the folder

    // The file itself is writable, but a safe replacement needs the folder.
    QTest::newRow("folder cannot be written, file there")
        << "read-only folder" << "VB.INI" << "the folder %1 cannot be written: Permission denied";
    QTest::newRow("folder cannot be written, new file")
        << "read-only folder" << "new.ini" << "the folder %1 cannot be written: Permission denied";
    // A read-only file stays as it is.
    QTest::newRow("read-only file") << "read-only file" << "VB.INI" << "the file cannot be written: Permission denied";
    QTest::newRow("file where the folder belongs") << "file for folder" << "VB.INI" << "%1 is not a folder";
    QTest::newRow("folder that cannot be made")
        << "missing folder in read-only folder" << "VB.INI" << "the folder %1 cannot be created: Permission denied";
    QTest::newRow("folder where the file belongs") << "folder for file" << "sub.ini" << "it is a folder, not a file";
    // The size limit is set below the file's size; see unwritableSaysWhy.
    QTest::newRow("disk full") << "disk full" << "VB.INI" << "File too large";
}

void TestProfileFile::unwritableSaysWhy()
{
    QFETCH(QString, place);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder "host" holds a copy of the sample file as VB.INI.
    QString folder = dir.filePath(QStringLiteral("host"));
    const QString existing = folder + QStringLiteral("/VB.INI");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(existing, kVbIni));
    if (place == QStringLiteral("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (place == QStringLiteral("read-only file")) {
        QVERIFY(QFile::setPermissions(existing, QFile::ReadOwner));
    } else if (place == QStringLiteral("file for folder")) {
        // The file stands where the folder should be, so the path becomes VB.INI/VB.INI.
        folder = existing;
    } else if (place == QStringLiteral("missing folder in read-only folder")) {
        // The temporary folder itself is made read-only, so the folder "other" inside it cannot be
        // created.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        folder = dir.filePath(QStringLiteral("other"));
    } else if (place == QStringLiteral("folder for file")) {
        // A folder named like the file occupies the file's path.
        QVERIFY(QDir(folder).mkdir(fileName));
    }
    const QString path = folder + u'/' + fileName;
    // For a path that cannot be read this is the "<missing>" marker, so the check after the write
    // also shows that nothing appeared there.
    const QByteArray before = ReadFile(path);
    bool written = true;
    {
        // Room for a little less than the file, which keeps its size.
        std::optional<FileSizeLimit> limit;
        if (place == QStringLiteral("disk full")) {
            limit.emplace(kVbIni.size() - 8);
            QVERIFY(limit->Active());
        }
        written = WritePrivateProfileString("Add-Ins32", "TolvaMsgBox.clsConnector", "1", path);
    }
    // Taken right away, before the successful write further down replaces it.
    const QString why = LastWriteError();
    // Write permission comes back before any QVERIFY can return early, so that QTemporaryDir can
    // remove the tree.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(dir.filePath(QStringLiteral("host")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    if (reason.contains(QStringLiteral("%1")))
        reason = reason.arg(QDir::toNativeSeparators(folder));
    QVERIFY2(why.contains(reason), qPrintable(why));
    QCOMPARE(ReadFile(path), before);
    // No lock or temporary file is left behind.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("host"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("VB.INI")});

    // Reading is not affected, and a write that works says nothing.
    QString buffer;
    // The failed write left "0", so one character is copied.
    QCOMPARE(GetPrivateProfileString("Add-Ins32", "TolvaMsgBox.clsConnector", "", buffer, 10, existing), 1);
    QVERIFY(WritePrivateProfileString("Add-Ins32", "Other", "1", dir.filePath(QStringLiteral("fine.ini"))));
    QCOMPARE(LastWriteError(), QString());
}

// Two processes writing to one file at once: no write may undo another.
void TestProfileFile::concurrentWriters()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    // This key is written by neither writer and must still read "0" at the end.
    QVERIFY(WriteFile(path, "[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n"));
    const QStringList prefixes{QStringLiteral("a"), QStringLiteral("b")};
    // Ended (killed, if need be) before the folder goes.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& prefix : prefixes) {
        auto& writer = writers.emplace_back(std::make_unique<QProcess>());
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same binary with the writer option, which main() hands to RunWriter.
        writer->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kWriterOption), path, prefix});
        QVERIFY(writer->waitForStarted());
    }
    // "go" is sent only once both writers are running, so their writes overlap.
    for (const auto& writer : writers) {
        writer->write("go\n");
        QVERIFY(writer->waitForBytesWritten());
    }
    for (const auto& writer : writers) {
        QVERIFY(writer->waitForFinished(120000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }

    for (const QString& prefix : prefixes) {
        // The last kKeys writes, i from 150 to 199, set each key's final value; a write made from
        // a stale copy of the file would leave one of them missing or old.
        for (int i = kWrites - kKeys; i < kWrites; ++i) {
            QString buffer;
            GetPrivateProfileString("Shared", WriterKey(prefix, i), "<missing>", buffer, 255, path);
            QCOMPARE(buffer, QString::number(i));
        }
    }
    QString buffer;
    GetPrivateProfileString("Add-Ins32", "TolvaMsgBox.clsConnector", "<missing>", buffer, 255, path);
    QCOMPARE(buffer, QStringLiteral("0"));
    // The lock file next to the profile must be gone once both writers are done.
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestProfileFile::lockFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VB.INI"));
    const QString lockPath = path + QStringLiteral(".lock");
    QVERIFY(WriteFile(path, kVbIni));

    // Another writer holds the lock for longer than a write waits.
    {
        // The test holds the lock itself for the whole block, so the write waits, gives up and
        // names the lock file.
        QLockFile other(lockPath);
        QVERIFY(other.tryLock());
        QVERIFY(!WritePrivateProfileString("Add-Ins32", "TolvaMsgBox.clsConnector", "1", path));
        QCOMPARE(LastWriteError(), QStringLiteral("another program kept it locked for more than 3 seconds (lock file %1)")
                                       .arg(lockPath));
        QCOMPARE(ReadFile(path), kVbIni);
        // The lock is still held by the test, so its file is still there.
        QVERIFY(QFile::exists(lockPath));
    }

    // A lock left behind by a writer that ended without removing it.
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const QByteArray pid = ended.readAllStandardOutput().trimmed();
    QVERIFY(pid.toLongLong() > 0);
    QVERIFY(WriteFile(lockPath, pid + "\n\n\n"));
    QVERIFY(WritePrivateProfileString("Add-Ins32", "TolvaMsgBox.clsConnector", "1", path));
    QCOMPARE(ReadFile(path), QByteArray(kVbIni).replace("clsConnector=0", "clsConnector=1"));
    QVERIFY(!QFile::exists(lockPath));
}

void TestProfileFile::bareNames()
{
    QTemporaryDir dir;
    // XDG_CONFIG_HOME points at the temporary folder, so the host IDE folder is "host-ide" inside
    // it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QCOMPARE(HostIdeFolder(), dir.filePath(QStringLiteral("host-ide")));
    QCOMPARE(ResolvePath(QStringLiteral("VB.INI")), dir.filePath(QStringLiteral("host-ide/VB.INI")));
    // A second argument replaces that folder for a bare name.
    QCOMPARE(ResolvePath(QStringLiteral("VB.INI"), QStringLiteral("/x/y")), QStringLiteral("/x/y/VB.INI"));
    // A path with a folder part, absolute or relative, is returned unchanged.
    QCOMPARE(ResolvePath(QStringLiteral("/etc/VB.INI")), QStringLiteral("/etc/VB.INI"));
    QCOMPARE(ResolvePath(QStringLiteral("sub/VB.INI")), QStringLiteral("sub/VB.INI"));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Called with exactly the writer option, a path and a prefix, the program acts as one of
    // concurrentWriters' writers and runs no tests.
    if (argc == 4 && qstrcmp(argv[1], kWriterOption) == 0)
        return RunWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestProfileFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_profile_file.moc"
