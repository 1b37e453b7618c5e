// The host IDE's module files: bytes to code window and back unchanged, the
// module's name, characters the file's encoding cannot hold, files that cannot
// be read or written, unsaved changes when a window or the host closes, and
// the recent files.
#include "file_size_limit.h"
#include "file_bytes.h"
#include "code_limits.h"
#include "codewindows.h"
#include "fake_desktop.h"
#include "hostide.h"
#include "modulefile.h"
#include "objectmodel.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using hostide::FileEncoding;

namespace {

// Every byte value, the CR LF pair standing as the line end of each line.
QByteArray AllBytesCrLf()
{
    // The name line comes first so the module has a name; every other line holds raw byte values,
    // with CR and LF only as the pair that ends a line.
    QByteArray bytes = "Attribute VB_Name = \"Bytes\"\r\n";
    for (int b = 0; b < 256; ++b) {
        // CR and LF are skipped so the only breaks in the file are the CR LF pairs added below; a
        // lone one would make the line ends mixed.
        if (b == '\r' || b == '\n')
            continue;
        bytes.append(char(b));
        // A break follows 31, 63, …, 255, giving eight byte lines: the first holds 30 bytes
        // because 10 and 13 fall in it, and the other seven hold 32.
        if (b % 32 == 31)
            bytes.append("\r\n");
    }
    // The break after 255 already ended the last byte line, so this extra CR LF leaves one empty
    // line at the end of the file.
    return bytes + "\r\n";
}

// Types `text` character by character, any character (QTest::keyClicks only knows ASCII).
void Type(QWidget* widget, const QString& text)
{
    // Each QChar goes as the event's text with an unknown key code, so the editor inserts exactly
    // that character.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Answers the next standard message box with `button`, recording its text.
// The watch ends with the answer; delete it to end it sooner.
QPointer<QTimer> AnswerNextBox(QMessageBox::StandardButton button, QString* text)
{
    // The timer has no parent, so only the answer or the caller's delete ends it.
    auto* timer = new QTimer;
    // A modal box runs its own event loop, so this timer keeps firing while the code under test
    // waits for the answer; polling every 10 ms finds the box once it shows.
    QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box shows, or while it is hidden, do nothing and wait for the
        // next tick.
        if (!box || !box->isVisible())
            return;
        // The timer stops before the click so a tick during the click cannot answer a second box;
        // deleteLater is used because the timer is still running this slot.
        timer->stop();
        timer->deleteLater();
        if (text)
            *text = box->text();
        // Clicking the standard button ends the box's loop and hands that button back to the
        // waiting code.
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    timer->start(10);
    return timer;
}

} // namespace

class TestModuleFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roundTripKeepsEveryByte_data();
    void roundTripKeepsEveryByte();
    void readsFormatAndLines_data();
    void readsFormatAndLines();
    void moduleName_data();
    void moduleName();
    void unencodableCharacterIsNeverLost_data();
    void unencodableCharacterIsNeverLost();
    void heldCharactersSurviveEdits();
    void mixedLineEndsSurviveEdits_data();
    void mixedLineEndsSurviveEdits();
    void unreadableAndUnwritableFilesAreNamed();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void failedWriteKeepsTheFile_data();
    void failedWriteKeepsTheFile();
    void changedOnDiskIsAskedAbout_data();
    void changedOnDiskIsAskedAbout();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void hostClosingAsksAndCancelKeepsEverything();
    void recentFilesAreKeptAndOpen();
    void openingAnOpenFileShowsItsWindow();

private:
    QString File(const QString& name, const QByteArray& bytes);

    // Holds the fixture files and the config folder for the whole run.
    QTemporaryDir mDir;
    std::unique_ptr<platform::FakeDesktop> mDesktop;
    // The scope installs the fake desktop, which records message boxes and gives replies, for as
    // long as the scope lives.
    std::unique_ptr<platform::DesktopScope> mScope;
    // The IDE is created in init after the scope, so its message boxes go to the fake desktop.
    std::unique_ptr<hostide::HostIde> mIde;
};

void TestModuleFiles::initTestCase()
{
    QVERIFY(mDir.isValid());
    // XDG_CONFIG_HOME points into the temporary folder before any host starts, so configuration
    // looked up through it stays out of the user's own folder.
    qputenv("XDG_CONFIG_HOME", mDir.filePath(QStringLiteral("config")).toLocal8Bit());
}

void TestModuleFiles::init()
{
    // Each test starts with no recent files, whatever an earlier test left.
    QFile::remove(hostide::HostIde::RecentFilesPath());
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    mIde = std::make_unique<hostide::HostIde>(QStringList{});
    // Every test gets a freshly started host, with no files given at start-up.
    mIde->StartUp({});
}

void TestModuleFiles::cleanup()
{
    // Windows are closed through the host before it is deleted, and the deferred deletes are
    // flushed, so only a widget a test left open is still visible at the check below.
    mIde->Code().CloseAll();
    mIde.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window or message box still visible here fails the test and is named by its title.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
    // The scope goes before the desktop it was built on.
    mScope.reset();
    mDesktop.reset();
}

QString TestModuleFiles::File(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    // A fixture that cannot be written ends the run instead of letting a test continue on a
    // missing file.
    if (!WriteBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestModuleFiles::roundTripKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252, all 256 byte values, CR LF") << AllBytesCrLf();
    QTest::newRow("CR LF, no final line end") << QByteArray("Sub A()\r\n\tMsgBox \"caf\xE9\"\r\nEnd Sub");
    QTest::newRow("LF lines") << QByteArray("Sub A()\n\tx = 1\n\nEnd Sub\n");
    QTest::newRow("CR lines") << QByteArray("a\rb\r");
    QTest::newRow("UTF-8 without BOM") << QByteArray("' caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80\r\nx = 1\r\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF' \xC3\xA9t\xC3\xA9\nx = 1\n");
    QTest::newRow("BOM and ASCII only") << QByteArray("\xEF\xBB\xBFx = 1\r\n");
    QTest::newRow("no-break space and tabs") << QByteArray("\ta\xA0=\xA0\x31\t' x\r\n");
    QTest::newRow("empty lines at the end") << QByteArray("x\r\n\r\n\r\n");
    // The empty file and the file holding only a line end both show no text, yet they must come
    // back as zero and two bytes.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("only a line end") << QByteArray("\r\n");
    // Not UTF-8 after the mark: Windows-1252 throughout, the mark's bytes included.
    QTest::newRow("BOM, then a byte that is not UTF-8") << QByteArray("\xEF\xBB\xBF' caf\xE9\r\n");
    // The first mark sets the encoding and the second is part of the text, as readsFormatAndLines
    // checks.
    QTest::newRow("two BOMs") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx = 1\r\n");
    QTest::newRow("U+FEFF inside a line") << QByteArray("x = \"a\xEF\xBB\xBF" "b\"\n");
    // Characters that a text document takes for its own structure.
    QTest::newRow("U+2029 in a string") << QByteArray("x = \"a\xE2\x80\xA9" "b\"\r\nEnd Sub\r\n");
    QTest::newRow("U+FDD0 and U+FDD1") << QByteArray("x = \"\xEF\xB7\x90\xEF\xB7\x91\"\r\n'\xEF\xB7\x91");
    QTest::newRow("U+2029 at the ends of lines")
        << QByteArray("\xEF\xBB\xBF\xE2\x80\xA9\n\xE2\x80\xA9\xE2\x80\xA9\n\xE2\x80\xA9");
    QTest::newRow("U+FFFD beside them")
        << QByteArray("' \xEF\xBF\xBD\xE2\x80\xA9\xEF\xBF\xBD\xEF\xB7\x90\xEF\xBF\xBD\r\n");
    // Each break keeps its own kind, including CR LF followed by a lone CR at "d\r\n\re".
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\re\n\nf");
    QTest::newRow("mixed, the last one of another kind") << QByteArray("a\nb\nc\r\n");
    // The NUL is appended on its own because a char literal would end the string at it.
    QTest::newRow("U+2028, form feed, NUL")
        << QByteArray("' a\xE2\x80\xA8" "b\x0C" "c\r\n' \xC3\xA9") + '\0' + "\r\n";
}

void TestModuleFiles::roundTripKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    // The codec pair alone, then through a code window and its Save.
    const hostide::ModuleText text = hostide::DecodeModuleFile(bytes);
    // Decoding and then encoding again with the format and the per-line ends that were found must
    // give back the same bytes, before any window is involved.
    QCOMPARE(hostide::EncodeModuleFile(text.text, text.format, text.lineEnds), bytes);

    const QString path = File(QStringLiteral("roundtrip.bas"), bytes);
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    // Opening must not mark the window as changed, even where its text holds characters that the
    // document keeps for itself.
    QVERIFY(!window->Modified());
    QCOMPARE(window->Text(), text.text);
    // The file is removed first, so the bytes read back can only come from this Save.
    QVERIFY(QFile::remove(path));
    QVERIFY(mIde->Code().Save(window));
    QCOMPARE(ReadBytes(path), bytes);
    // No row may raise any message box along the way.
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestModuleFiles::readsFormatAndLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("finalLineEnd");
    QTest::addColumn<QString>("text");
    // 0x80 reads as U+20AC, and 0x81, which the row maps to U+0081, comes through as its own
    // value.
    QTest::newRow("Windows-1252 CR LF") << QByteArray("a\x80\x81\r\nb\r\n") << int(FileEncoding::Windows1252)
                                        << "\r\n" << true << QStringLiteral("a\u20AC\u0081\nb");
    QTest::newRow("UTF-8 LF") << QByteArray("\xE2\x82\xAC\nb") << int(FileEncoding::Utf8) << "\n" << false
                              << QStringLiteral("\u20AC\nb");
    // Bytes that are not UTF-8 make the file Windows-1252 even where some look like UTF-8.
    QTest::newRow("mixed bytes") << QByteArray("\xC3\xA9 \xE9\n") << int(FileEncoding::Windows1252) << "\n" << true
                                 << QStringLiteral("\u00C3\u00A9 \u00E9");
    // A file with no break at all reports CR LF as its kind and no final line end.
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBFx") << int(FileEncoding::Utf8Bom) << "\r\n" << false
                         << QStringLiteral("x");
    // Since the whole file is Windows-1252, the mark's three bytes become three characters of
    // text.
    QTest::newRow("BOM, then not UTF-8") << QByteArray("\xEF\xBB\xBF\xE9\n") << int(FileEncoding::Windows1252)
                                         << "\n" << true << QStringLiteral("\u00EF\u00BB\u00BF\u00E9");
    // The first mark sets the encoding and is dropped, while the second stays in the text as
    // U+FEFF.
    QTest::newRow("two BOMs") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << int(FileEncoding::Utf8Bom) << "\r\n"
                              << false << QStringLiteral("\uFEFFx");
    // U+2029 stays inside the line's text; only the LF counts as a line end.
    QTest::newRow("paragraph separator") << QByteArray("a\xE2\x80\xA9" "b\n") << int(FileEncoding::Utf8) << "\n"
                                         << true << QStringLiteral("a\u2029b");
}

void TestModuleFiles::readsFormatAndLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(bool, finalLineEnd);
    QFETCH(QString, text);
    const hostide::ModuleText read = hostide::DecodeModuleFile(bytes);
    // The format is compared as an int because the data column holds the enum that way.
    QCOMPARE(int(read.format.encoding), encoding);
    QCOMPARE(read.format.lineEnd, lineEnd);
    QCOMPARE(read.format.finalLineEnd, finalLineEnd);
    QCOMPARE(read.text, text);
}

void TestModuleFiles::moduleName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    // With no VB_Name attribute, the title is the file's base name without its extension.
    QTest::newRow("base name") << "Utils.bas" << QByteArray("Sub A()\r\nEnd Sub\r\n") << "Utils (Code)";
    // The attribute's name wins even though it differs from the file name.
    QTest::newRow("VB_Name wins") << "utils_v2.bas" << QByteArray("Attribute VB_Name = \"modUtils\"\r\nSub A()\r\n")
                                  << "modUtils (Code)";
    QTest::newRow("form header") << "frmMain.frm"
                                 << QByteArray("VERSION 5.00\r\nBegin VB.Form frmMain\r\nEnd\r\n"
                                               "Attribute VB_Name = \"frmMain\"\r\n")
                                 << "frmMain (Code)";
    // Only a real attribute line counts; the same words after a comment mark leave the file name
    // in charge.
    QTest::newRow("VB_Name in a comment does not count") << "Mod.bas"
                                                         << QByteArray("' Attribute VB_Name = \"X\"\r\n")
                                                         << "Mod (Code)";
}

void TestModuleFiles::moduleName()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    hostide::CodeEditor* window = mIde->OpenFile(File(fileName, bytes));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(mIde->Code().Active(), window);
    // The title must match both on the widget and in the object model's active code pane, which
    // add-ins read.
    QCOMPARE(mIde->Application().ActiveCodePane()->Window()->Caption(), title);
}

void TestModuleFiles::unencodableCharacterIsNeverLost_data()
{
    QTest::addColumn<int>("reply");
    QTest::newRow("save as UTF-8") << 6;
    QTest::newRow("keep the file as it is") << 7;
}

void TestModuleFiles::unencodableCharacterIsNeverLost()
{
    QFETCH(int, reply);
    // The byte 0xE9 is not UTF-8, so the file opens as Windows-1252, which cannot hold the arrow
    // typed below.
    const QByteArray before("x = \"caf\xE9\"\r\n");
    const QString path = File(QStringLiteral("enc.bas"), before);
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    QTextCursor cursor = window->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    Type(window, QStringLiteral("' \u2192 next"));
    QCOMPARE(window->Text(), QStringLiteral("x = \"caf\u00E9\"' \u2192 next"));

    // The fake desktop answers the single expected question with this row's reply.
    mDesktop->replies = {reply};
    const bool saved = mIde->Code().Save(window);
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    const QString prompt = mDesktop->msgBoxes.first().prompt;
    QVERIFY2(prompt.contains(path) && prompt.contains(QStringLiteral("\u2192")) && prompt.contains(QStringLiteral("line 1, column 13")),
             qPrintable(prompt));
    // Saving as UTF-8 writes é and the arrow as multi-byte sequences, keeps CR LF and the final
    // line end, and switches the window's format.
    if (reply == 6) {
        QVERIFY(saved);
        QCOMPARE(ReadBytes(path), QByteArray("x = \"caf\xC3\xA9\"' \xE2\x86\x92 next\r\n"));
        QCOMPARE(window->Format().encoding, FileEncoding::Utf8);
        QVERIFY(!window->Modified());
    } else {
        // Keeping the file writes nothing: the window stays changed and its text, arrow included,
        // is untouched.
        QVERIFY(!saved);
        QCOMPARE(ReadBytes(path), before);
        QVERIFY(window->Modified());
        QCOMPARE(window->Text(), QStringLiteral("x = \"caf\u00E9\"' \u2192 next"));
    }
}

void TestModuleFiles::unreadableAndUnwritableFilesAreNamed()
{
    const QString missing = mDir.filePath(QStringLiteral("missing.bas"));
    // A missing file gives no window and one message that starts with its path.
    QVERIFY(!mIde->OpenFile(missing));
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    QVERIFY(mDesktop->msgBoxes[0].prompt.startsWith(QStringLiteral("The file %1 could not be read").arg(missing)));

    hostide::CodeEditor* window = mIde->NewCodeWindow();
    QTest::keyClicks(window, QStringLiteral("Sub Kept()"));
    const QString noFolder = mDir.filePath(QStringLiteral("no/such/folder/Kept.bas"));
    // The folder does not exist, so Save As fails with a message naming the full path.
    QVERIFY(!mIde->Code().SaveAs(window, noFolder));
    QCOMPARE(mDesktop->msgBoxes.size(), 2);
    QVERIFY(mDesktop->msgBoxes[1].prompt.startsWith(QStringLiteral("The file %1 could not be saved").arg(noFolder)));
    QCOMPARE(window->Text(), QStringLiteral("Sub Kept()"));
    QVERIFY(window->Modified());
    // The failed Save As leaves the window without a path.
    QVERIFY(window->FilePath().isEmpty());
}

// A character that the text document keeps for itself stays that character
// through edits beside it, for the add-ins too; text typed next to it stays
// as typed.
void TestModuleFiles::heldCharactersSurviveEdits()
{
    const QString path = File(QStringLiteral("held.bas"), "x = \"a\xE2\x80\xA9" "b\"\r\ny = 1\r\n");
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    QCOMPARE(window->document()->blockCount(), 2);
    QTextCursor cursor = window->textCursor();
    cursor.setPosition(7); // just after the held character
    window->setTextCursor(cursor);
    Type(window, QStringLiteral("\uFFFDZ")); // a U+FFFD of one's own stays one

    vbide::CodeModule* module = mIde->Application().ActiveCodePane()->CodeModule();
    // The object model reads the held character back as U+2029 next to the typed U+FFFD, which
    // stays U+FFFD and is not taken for a held character.
    QCOMPARE(module->Lines(1, 1), QStringLiteral("x = \"a\u2029\uFFFDZb\""));
    // Edits through ReplaceLine and InsertLines bring U+FDD0 and U+FDD1 into the text, and these
    // must be saved as themselves too.
    module->ReplaceLine(2, QStringLiteral("y = \"\uFDD0\""));
    module->InsertLines(3, QStringLiteral("' \uFDD1"));
    QCOMPARE(module->CountOfLines(), 3);
    QVERIFY(mIde->Code().Save(window));
    // The file was UTF-8, so every character, held or typed, is written as UTF-8, with CR LF on
    // each line, the new third line included.
    QCOMPARE(ReadBytes(path),
             QByteArray("x = \"a\xE2\x80\xA9\xEF\xBF\xBDZb\"\r\ny = \"\xEF\xB7\x90\"\r\n' \xEF\xB7\x91\r\n"));
}

void TestModuleFiles::mixedLineEndsSurviveEdits_data()
{
    QTest::addColumn<int>("line");   // where the edit is, from 1
    QTest::addColumn<int>("column"); // from 0
    QTest::addColumn<int>("key");    // 0: types "X"
    QTest::addColumn<QByteArray>("expected");
    // The file: "aa\r\nbb\ncc\rdd\nee"; a new break takes the first kind, CR LF.
    QTest::newRow("typing in a line") << 2 << 2 << 0 << QByteArray("aa\r\nbbX\ncc\rdd\nee");
    QTest::newRow("Enter in a line") << 2 << 1 << int(Qt::Key_Return) << QByteArray("aa\r\nb\r\nb\ncc\rdd\nee");
    QTest::newRow("Enter at a line's end") << 3 << 2 << int(Qt::Key_Return) << QByteArray("aa\r\nbb\ncc\r\n\rdd\nee");
    QTest::newRow("Delete at a line's end") << 2 << 2 << int(Qt::Key_Delete) << QByteArray("aa\r\nbbcc\rdd\nee");
    QTest::newRow("Backspace at a line's start") << 3 << 0 << int(Qt::Key_Backspace)
                                                 << QByteArray("aa\r\nbbcc\rdd\nee");
}

// In a file that mixes kinds of line ends, an edit keeps the kind of every
// break that it does not touch, in this save and the next.
void TestModuleFiles::mixedLineEndsSurviveEdits()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(QByteArray, expected);
    const QString path = File(QStringLiteral("mixed.bas"), "aa\r\nbb\ncc\rdd\nee");
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    QTextCursor cursor = window->textCursor();
    cursor.setPosition(window->document()->findBlockByNumber(line - 1).position() + column);
    window->setTextCursor(cursor);
    if (key)
        QTest::keyClick(window, Qt::Key(key));
    else
        QTest::keyClicks(window, QStringLiteral("X"));
    QVERIFY(mIde->Code().Save(window));
    QCOMPARE(ReadBytes(path), expected);

    // The second edit adds a break at the end of a file that had none; it takes CR LF, and the
    // first edit's breaks must keep their kinds in this second save.
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClicks(window, QStringLiteral("ff"));
    QVERIFY(mIde->Code().Save(window));
    QCOMPARE(ReadBytes(path), expected + "\r\nff");
}

void TestModuleFiles::specialFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "pipe" << "it is a pipe (FIFO), not a file";
    QTest::newRow("device") << "device" << "it is a device, not a file";
    QTest::newRow("folder") << "folder" << "it is a folder, not a file";
    // The huge file goes one byte past kMaxModuleBytes, the limit this reason names.
    QTest::newRow("larger than a module may hold") << "huge" << "it is larger than 64 MiB, the most that a module may hold";
}

// What is not a regular file is neither opened nor read, and no more than a
// module may hold is read: a pipe would keep the host waiting for a writer,
// and a device such as /dev/zero never ends.
void TestModuleFiles::specialFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path;
    if (kind == QStringLiteral("pipe")) {
        path = mDir.filePath(QStringLiteral("pipe.bas"));
        // mkfifo makes a named pipe that has no writer yet.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QStringLiteral("device")) {
        // /dev/zero is a character device whose reads never reach an end of file.
        path = QStringLiteral("/dev/zero");
    } else if (kind == QStringLiteral("folder")) {
        path = mDir.filePath(QStringLiteral("folder.bas"));
        // A folder whose name ends in .bas, so only its kind, not its name, can get it refused.
        QVERIFY(QDir().mkpath(path));
    } else {
        path = File(QStringLiteral("huge.bas"), QByteArray());
        QFile file(path);
        // File() wrote an empty file; resize makes it one byte longer than a module may hold,
        // without writing data.
        QVERIFY(file.resize(qint64(codegen::kMaxModuleBytes) + 1)); // sparse: takes no room
    }

    // Should the host wait for a writer, one comes after a while, so that the
    // test fails instead of waiting for ever.
    std::atomic<bool> finished{false};
    // The encoded path is captured by value, while the flag and kind are captured by reference;
    // both outlive the thread because it is joined below.
    std::thread writer([&finished, &kind, native = QFile::encodeName(path)] {
        // Only the pipe row loops: up to 300 tries 10 ms apart, about three seconds, while other
        // kinds leave at once.
        for (int i = 0; i < 300 && !finished && kind == QStringLiteral("pipe"); ++i) {
            // A non-blocking open for writing succeeds only while some reader has the FIFO open,
            // so success means the host opened the pipe; closing it right away gives that reader
            // an end of file.
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    QElapsedTimer clock;
    clock.start();
    QPointer<hostide::CodeEditor> window = mIde->OpenFile(path);
    // Setting the flag stops the writer's loop, so join does not wait out the three seconds.
    finished = true;
    writer.join();
    QVERIFY(!window);
    // Under a second: a host that waited on the pipe would be freed only by the late writer.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Not even an empty window is left behind.
    QVERIFY(mIde->Code().Windows().isEmpty());
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    QCOMPARE(mDesktop->msgBoxes[0].prompt, QStringLiteral("The file %1 could not be read: %2.").arg(path, reason));

    // Nor is a pipe or a folder replaced by a saved module.
    if (kind == QStringLiteral("pipe") || kind == QStringLiteral("folder")) {
        // A new untitled window with typed text, so that it has something to save.
        hostide::CodeEditor* other = mIde->NewCodeWindow();
        QTest::keyClicks(other, QStringLiteral("x = 1"));
        // Save As onto the pipe or folder is refused, with the same reason as the read.
        QVERIFY(!mIde->Code().SaveAs(other, path));
        QCOMPARE(mDesktop->msgBoxes.size(), 2);
        QCOMPARE(mDesktop->msgBoxes[1].prompt, QStringLiteral("The file %1 could not be saved: %2.").arg(path, reason));
        QVERIFY(other->Modified());
        // The path is still not a regular file, so the pipe or folder was not replaced.
        QVERIFY(!QFileInfo(path).isFile());
    }
}

void TestModuleFiles::failedWriteKeepsTheFile_data()
{
    QTest::addColumn<int>("room"); // bytes that a file may have
    QTest::newRow("cut in the middle") << 20480;
    // The saved file would be 41815 bytes (41798 kept plus the 17-byte typed line with its CR LF),
    // so 41000 leaves only the last 815 bytes out.
    QTest::newRow("only a short tail missing") << 41000;
    QTest::newRow("nothing fits") << 0;
}

// A disk that fills up while the module is written: the save fails and says
// why, the file keeps every byte it had, the window keeps its changes.
void TestModuleFiles::failedWriteKeepsTheFile()
{
    QFETCH(int, room);
    QByteArray module = "Attribute VB_Name = \"Big\"\r\n";
    // Each line is 26 bytes after a 27-byte name line; the loop stops within 26 bytes past 41760,
    // leaving room for the padding below.
    for (int line = 1; module.size() < 41800 - 40; ++line)
        module += QByteArray("    x = x + ") + QByteArray::number(line).rightJustified(6, '0') + " ' sum\r\n";
    // A last line of apostrophes brings the size to exactly 41800 bytes, CR LF included, wherever
    // the loop stopped.
    module += QByteArray(41800 - module.size() - 2, '\'') + "\r\n";
    QCOMPARE(module.size(), 41800);
    const QString path = File(QStringLiteral("Big.bas"), module);
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    QTextCursor cursor = window->textCursor();
    // The window text has no final line end, so the typed words join the apostrophe line.
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    QTest::keyClicks(window, QStringLiteral("' one more line"));
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // as a difference.
    const QStringList filesBefore = QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden);

    bool saved = true;
    {
        // The limit holds only inside this block; with room 0 no byte may be written.
        const FileSizeLimit limit{rlim_t(room)};
        QVERIFY(limit.Active());
        saved = mIde->Code().Save(window);
    }
    QVERIFY(!saved);
    QCOMPARE(ReadBytes(path), module);
    QCOMPARE(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QVERIFY(window->Modified());
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    const QString prompt = mDesktop->msgBoxes[0].prompt;
    // The reason after the path is the system's own text for a write past the file-size limit.
    QVERIFY2(prompt.startsWith(QStringLiteral("The file %1 could not be saved: File too large.").arg(path)),
             qPrintable(prompt));

    // With room again, the same save works.
    QVERIFY(mIde->Code().Save(window));
    // The typed words end the apostrophe line, and the final line end is put back on save.
    QCOMPARE(ReadBytes(path), module.chopped(2) + "' one more line\r\n");
    QVERIFY(!window->Modified());
}

void TestModuleFiles::changedOnDiskIsAskedAbout_data()
{
    QTest::addColumn<bool>("saveFirst");       // the window saved once before the other program wrote
    QTest::addColumn<QByteArray>("other");     // what the other program wrote; empty: the same bytes again
    QTest::addColumn<int>("answer");           // the answer to the question; 0: no question
    QTest::addColumn<bool>("savedOver");

    const QByteArray other = "x = 2\r\n' from another program\r\n";
    QTest::newRow("changed since opened, Cancel") << false << other << int(QMessageBox::Cancel) << false;
    QTest::newRow("changed since opened, Save") << false << other << int(QMessageBox::Save) << true;
    QTest::newRow("changed since last saved, Cancel") << true << other << int(QMessageBox::Cancel) << false;
    // The same bytes written again with a newer time raise no question and are saved over.
    QTest::newRow("the same bytes written again") << false << QByteArray() << 0 << true;
}

// A module that another program changed since the window read or wrote it is
// not overwritten without a question; Cancel leaves file and window as they are.
void TestModuleFiles::changedOnDiskIsAskedAbout()
{
    QFETCH(bool, saveFirst);
    QFETCH(QByteArray, other);
    QFETCH(int, answer);
    QFETCH(bool, savedOver);
    const QString path = File(QStringLiteral("shared.bas"), "x = 1\r\n");
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    QTextCursor cursor = window->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    QTest::keyClicks(window, QStringLiteral("' mine"));
    if (saveFirst) {
        QVERIFY(mIde->Code().Save(window)); // its own earlier version: no question
        QTest::keyClicks(window, QStringLiteral(" again"));
    }

    // The other program writes, two seconds later as file times go.
    const QByteArray onDisk = other.isEmpty() ? ReadBytes(path) : other;
    QVERIFY(WriteBytes(path, onDisk));
    {
        QFile file(path);
        // The file is opened read-write only to set its time; nothing is written through this
        // handle.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime));
    }

    QString asked;
    // With no question expected, a Cancel is still armed, so a box that should not appear gets
    // answered and shows up in asked instead of the test waiting on it.
    QPointer<QTimer> watch = AnswerNextBox(answer ? QMessageBox::StandardButton(answer) : QMessageBox::Cancel, &asked);
    const QString before = window->Text();
    const bool saved = mIde->Code().Save(window);
    // Deleting the watch ends it when no box came; if a box came, the watch is already stopped and
    // scheduled for deletion.
    delete watch;
    if (answer) {
        // The question says "opened" or "last saved" depending on whether the window had already
        // written the file itself.
        QCOMPARE(asked, QStringLiteral("%1 was changed by another program since it was %2. Save over it?")
                            .arg(path, saveFirst ? QStringLiteral("last saved") : QStringLiteral("opened")));
    } else {
        QCOMPARE(asked, QString());
    }
    QCOMPARE(saved, savedOver);
    QCOMPARE(window->Text(), before);
    QCOMPARE(window->Modified(), !savedOver);
    // When saved over, the file holds the window's text in the window's format; otherwise the
    // other program's bytes stay.
    QCOMPARE(ReadBytes(path), savedOver ? hostide::EncodeModuleFile(before, window->Format()) : onDisk);
    // The question came as a real QMessageBox that the timer answered, so the fake desktop
    // recorded no message boxes.
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void TestModuleFiles::unsavedChangesAreAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("file");
    // Save writes the typed text; Discard and Cancel leave the file as it was, and only Cancel
    // keeps the window open.
    QTest::newRow("Save") << int(QMessageBox::Save) << true << QByteArray("x = 1' more\r\n");
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << QByteArray("x = 1\r\n");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << QByteArray("x = 1\r\n");
}

void TestModuleFiles::unsavedChangesAreAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QByteArray, file);
    const QString path = File(QStringLiteral("ask.bas"), "x = 1\r\n");
    QPointer<hostide::CodeEditor> window = mIde->OpenFile(path);
    // Waits until the window is on screen, so close() goes through a shown window's close event.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextCursor cursor = window->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    QTest::keyClicks(window, QStringLiteral("' more"));

    QString asked;
    // The returned watch is not kept, because it ends itself with the answer.
    AnswerNextBox(QMessageBox::StandardButton(answer), &asked);
    window->close();
    // Flushing deferred deletes removes a window that deleted itself on close, so the QPointer
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(asked, QStringLiteral("Save the changes to %1?").arg(path));
    // A window that closed is either deleted or hidden; either one counts.
    QCOMPARE(!window || !window->isVisible(), closes);
    QCOMPARE(ReadBytes(path), file);
    if (!closes)
        QCOMPARE(window->Text(), QStringLiteral("x = 1' more"));

    // An unchanged window closes without a question.
    if (window) {
        // Clearing the document's modified flag makes the window count as unchanged, and no answer
        // is armed for this close.
        window->document()->setModified(false);
        window->close();
        QVERIFY(!window || !window->isVisible());
    }
}

void TestModuleFiles::hostClosingAsksAndCancelKeepsEverything()
{
    hostide::CodeEditor* window = mIde->NewCodeWindow();
    QTest::keyClicks(window, QStringLiteral("Sub Unsaved()"));
    // Cancelling the question about the unsaved window makes the main window refuse to close.
    AnswerNextBox(QMessageBox::Cancel, nullptr);
    QVERIFY(!mIde->MainWindow().close());
    QVERIFY(mIde->MainWindow().isVisible());
    QVERIFY(window->isVisible());
    QCOMPARE(window->Text(), QStringLiteral("Sub Unsaved()"));

    // Saving from the question: an untitled module asks for its name.
    const QString path = mDir.filePath(QStringLiteral("Unsaved.bas"));
    // The path prompt for an untitled module is replaced by this fixed path.
    mIde->Code().askSavePath = [path](hostide::CodeEditor*) { return path; };
    AnswerNextBox(QMessageBox::Save, nullptr);
    // Answering Save saves the untitled module and lets the host close; a new module is written
    // with CR LF and a final line end.
    QVERIFY(mIde->MainWindow().close());
    QCOMPARE(ReadBytes(path), QByteArray("Sub Unsaved()\r\n"));
}

void TestModuleFiles::recentFilesAreKeptAndOpen()
{
    QStringList paths;
    // Prepending makes paths[0] the file created last; there are two more files than the list
    // keeps.
    for (int i = 0; i < hostide::HostIde::kMaxRecentFiles + 2; ++i)
        paths.prepend(File(QStringLiteral("r%1.bas").arg(i), "x\r\n"));
    // Opening from the end means paths[0] is opened last and so ranks as most recent, while r0 and
    // r1, opened first, fall off the list.
    for (qsizetype i = paths.size(); i-- > 0;)
        QVERIFY(mIde->OpenFile(paths[i]));
    // Closing every window does not shrink the recent list.
    mIde->Code().CloseAll();
    const QStringList expected = paths.mid(0, hostide::HostIde::kMaxRecentFiles);
    QCOMPARE(mIde->RecentFiles(), expected);

    // A new run of the host shows them in its File menu; choosing one opens it.
    mIde.reset();
    mIde = std::make_unique<hostide::HostIde>(QStringList{});
    mIde->StartUp({});
    QMenu* recent = mIde->MainWindow().RecentFilesMenu();
    QCOMPARE(recent->actions().size(), expected.size());
    // Entries are numbered from 1, with & marking the digit as the menu accelerator, followed by
    // the full path.
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("&1 %1").arg(expected.first()));
    // Choosing the third entry opens that file, makes its window active and moves the file to the
    // front of the list.
    recent->actions().at(2)->trigger();
    QVERIFY(mIde->Code().Active());
    QCOMPARE(mIde->Code().Active()->FilePath(), expected.at(2));
    QCOMPARE(mIde->RecentFiles().first(), expected.at(2));
}

void TestModuleFiles::openingAnOpenFileShowsItsWindow()
{
    const QString path = File(QStringLiteral("Once.bas"), "x\r\n");
    hostide::CodeEditor* first = mIde->OpenFile(path);
    hostide::CodeEditor* other = mIde->NewCodeWindow();
    // A new code window becomes the active one.
    QCOMPARE(mIde->Code().Active(), other);
    // Opening the same path again returns the existing window, creates no second one, and makes it
    // active.
    QCOMPARE(mIde->OpenFile(path), first);
    QCOMPARE(mIde->Code().Windows().size(), 2);
    QCOMPARE(mIde->Code().Active(), first);
}

QTEST_MAIN(TestModuleFiles)
#include "tst_module_files.moc"
