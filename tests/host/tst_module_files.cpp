// The host IDE's module files: bytes to code window and back unchanged, the
// module's name, characters the file's encoding cannot hold, files that cannot
// be read or written, unsaved changes when a window or the host closes, and
// the recent files.
#include "codewindows.h"
#include "fake_desktop.h"
#include "hostide.h"
#include "modulefile.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using hostide::FileEncoding;

namespace {

// Returns the whole file, or the marker text when the file cannot be opened. An empty file still
// reads as empty, so a missing file can never pass the empty-file round trip.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// WriteOnly truncates a file that is already there. The result is true only when opening succeeds
// and every byte is written.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every byte value, the CR LF pair standing as the line end of each line.
QByteArray AllBytesCrLf()
{
    // The VB_Name line names the module "Bytes". Values 13 and 10 are skipped so that CR and LF
    // appear only as line ends, which leaves 254 byte values.
    QByteArray bytes = "Attribute VB_Name = \"Bytes\"\r\n";
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        bytes.append(char(b));
        // A CR LF goes in after values 31, 63, … 255, which makes eight lines of byte values.
        if (b % 32 == 31)
            bytes.append("\r\n");
    }
    // The CR LF already written after 255, plus this one, leaves an empty last line. The file
    // therefore ends in "\r\n\r\n".
    return bytes + "\r\n";
}

// Types `text` character by character, any character (QTest::keyClicks only knows ASCII).
void Type(QWidget* widget, const QString& text)
{
    // Each character is sent as its own key event that carries it as text. The editor then inserts
    // characters such as U+2192 that keyClicks cannot produce.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Answers the next standard message box with `button`, recording its text.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text)
{
    // The question is modal and holds the caller until it is answered, so a timer polls every 10
    // ms inside the box's own event loop. It stops and deletes itself at the first visible box,
    // and records the box's text before clicking the button.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A modal widget that is not yet shown is skipped, and the timer tries again on its next
        // tick.
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (text)
            *text = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    timer->start(10);
}

} // namespace

// Each test gets a fresh host over a fake desktop. Read and write errors are counted in
// mDesktop->msgBoxes. The unsaved-changes questions are real QMessageBoxes, answered by
// AnswerNextBox.
class tst_ModuleFiles : public QObject {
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
    void unreadableAndUnwritableFilesAreNamed();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void hostClosingAsksAndCancelKeepsEverything();
    void recentFilesAreKeptAndOpen();
    void openingAnOpenFileShowsItsWindow();

private:
    QString File(const QString& name, const QByteArray& bytes);

    // Holds the module files and the config folder. It lives for the whole run.
    QTemporaryDir mDir;
    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
    // cleanup resets this before mScope and mDesktop, so the host is gone before the desktop it
    // reports to.
    std::unique_ptr<hostide::HostIde> mIde;
};

void tst_ModuleFiles::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Settings written through the XDG config location, such as the recent files, land inside the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", mDir.filePath(QStringLiteral("config")).toLocal8Bit());
}

void tst_ModuleFiles::init()
{
    // Each test starts with no recent files. recentFilesAreKeptAndOpen expects exactly the paths
    // it opened itself.
    QFile::remove(hostide::HostIde::RecentFilesPath());
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    mIde = std::make_unique<hostide::HostIde>(QStringList{});
    mIde->StartUp({});
}

void tst_ModuleFiles::cleanup()
{
    // Windows are closed before the host is destroyed. The deferred deletes are then run, so
    // windows closed with deleteLater are really gone before the check below.
    mIde->Code().CloseAll();
    mIde.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Any top-level widget left visible fails the test, and its title is named in the message.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
    mScope.reset();
    mDesktop.reset();
}

QString tst_ModuleFiles::File(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    // The whole run stops here, because a fixture that cannot be written would make every later
    // comparison meaningless.
    if (!WriteBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Each row must survive decoding and encoding byte for byte. The rows cover each line-end style,
// files with and without a final line end, a BOM, non-ASCII bytes in both encodings, and empty
// input.
void tst_ModuleFiles::roundTripKeepsEveryByte_data()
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
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("only a line end") << QByteArray("\r\n");
}

void tst_ModuleFiles::roundTripKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    // The codec pair alone, then through a code window and its Save.
    const hostide::ModuleText text = hostide::DecodeModuleFile(bytes);
    QCOMPARE(hostide::EncodeModuleFile(text.text, text.format), bytes);

    const QString path = File(QStringLiteral("roundtrip.bas"), bytes);
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    // Loading a file is not an edit.
    QVERIFY(!window->Modified());
    QCOMPARE(window->Text(), text.text);
    // The file is removed before Save, so whatever is read afterwards can only have been written
    // by Save.
    QVERIFY(QFile::remove(path));
    QVERIFY(mIde->Code().Save(window));
    QCOMPARE(ReadBytes(path), bytes);
    // No row may raise a message box, for instance about a character the encoding cannot hold.
    QVERIFY(mDesktop->msgBoxes.isEmpty());
}

void tst_ModuleFiles::readsFormatAndLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("finalLineEnd");
    QTest::addColumn<QString>("text");
    // Every line end in the file decodes to "\n" in the text, and the last line end is kept only
    // as finalLineEnd. Here "b\r\n" gives text ending in "b" with finalLineEnd true.
    QTest::newRow("Windows-1252 CR LF") << QByteArray("a\x80\x81\r\nb\r\n") << int(FileEncoding::Windows1252)
                                        << "\r\n" << true << QStringLiteral("a\u20AC\u0081\nb");
    QTest::newRow("UTF-8 LF") << QByteArray("\xE2\x82\xAC\nb") << int(FileEncoding::Utf8) << "\n" << false
                              << QStringLiteral("\u20AC\nb");
    // Bytes that are not UTF-8 make the file Windows-1252 even where some look like UTF-8.
    QTest::newRow("mixed bytes") << QByteArray("\xC3\xA9 \xE9\n") << int(FileEncoding::Windows1252) << "\n" << true
                                 << QStringLiteral("\u00C3\u00A9 \u00E9");
    // This file has no line end at all, yet its format reports "\r\n". CR LF is the line end a BOM
    // file without lines is given.
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBFx") << int(FileEncoding::Utf8Bom) << "\r\n" << false
                         << QStringLiteral("x");
}

void tst_ModuleFiles::readsFormatAndLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(bool, finalLineEnd);
    QFETCH(QString, text);
    const hostide::ModuleText read = hostide::DecodeModuleFile(bytes);
    QCOMPARE(int(read.format.encoding), encoding);
    QCOMPARE(read.format.lineEnd, lineEnd);
    QCOMPARE(read.format.finalLineEnd, finalLineEnd);
    QCOMPARE(read.text, text);
}

void tst_ModuleFiles::moduleName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    // The title is the module name followed by " (Code)". The name is the file's base name unless
    // a VB_Name attribute line supplies one.
    QTest::newRow("base name") << "Utils.bas" << QByteArray("Sub A()\r\nEnd Sub\r\n") << "Utils (Code)";
    QTest::newRow("VB_Name wins") << "utils_v2.bas" << QByteArray("Attribute VB_Name = \"modUtils\"\r\nSub A()\r\n")
                                  << "modUtils (Code)";
    QTest::newRow("form header") << "frmMain.frm"
                                 << QByteArray("VERSION 5.00\r\nBegin VB.Form frmMain\r\nEnd\r\n"
                                               "Attribute VB_Name = \"frmMain\"\r\n")
                                 << "frmMain (Code)";
    // Only a real Attribute line names the module. Behind the apostrophe the line is a comment, so
    // the base name "Mod" stays.
    QTest::newRow("VB_Name in a comment does not count") << "Mod.bas"
                                                         << QByteArray("' Attribute VB_Name = \"X\"\r\n")
                                                         << "Mod (Code)";
}

void tst_ModuleFiles::moduleName()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    hostide::CodeEditor* window = mIde->OpenFile(File(fileName, bytes));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    // The new window becomes the active one. The object model's active code pane reports the same
    // caption.
    QCOMPARE(mIde->Code().Active(), window);
    QCOMPARE(mIde->Application().ActiveCodePane()->Window()->Caption(), title);
}

void tst_ModuleFiles::unencodableCharacterIsNeverLost_data()
{
    QTest::addColumn<int>("reply");
    // The reply is queued on the fake desktop for the prompt that Save raises. The row names and
    // the checks below tie 6 to saving as UTF-8 and 7 to leaving the file as it is.
    QTest::newRow("save as UTF-8") << 6;
    QTest::newRow("keep the file as it is") << 7;
}

void tst_ModuleFiles::unencodableCharacterIsNeverLost()
{
    QFETCH(int, reply);
    const QByteArray before("x = \"caf\xE9\"\r\n");
    const QString path = File(QStringLiteral("enc.bas"), before);
    hostide::CodeEditor* window = mIde->OpenFile(path);
    QVERIFY(window);
    QTextCursor cursor = window->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    Type(window, QStringLiteral("' \u2192 next"));
    QCOMPARE(window->Text(), QStringLiteral("x = \"caf\u00E9\"' \u2192 next"));

    mDesktop->replies = {reply};
    const bool saved = mIde->Code().Save(window);
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    const QString prompt = mDesktop->msgBoxes.first().prompt;
    QVERIFY2(prompt.contains(path) && prompt.contains(QStringLiteral("\u2192")) && prompt.contains(QStringLiteral("line 1, column 13")),
             qPrintable(prompt));
    if (reply == 6) {
        QVERIFY(saved);
        // The whole file is rewritten as UTF-8, so é becomes two bytes. The format's final CR LF
        // is kept, and the window takes the new encoding.
        QCOMPARE(ReadBytes(path), QByteArray("x = \"caf\xC3\xA9\"' \xE2\x86\x92 next\r\n"));
        QCOMPARE(window->Format().encoding, FileEncoding::Utf8);
        QVERIFY(!window->Modified());
    } else {
        // Refusing leaves the file's bytes and the window's text as they were. The window still
        // counts as unsaved.
        QVERIFY(!saved);
        QCOMPARE(ReadBytes(path), before);
        QVERIFY(window->Modified());
        QCOMPARE(window->Text(), QStringLiteral("x = \"caf\u00E9\"' \u2192 next"));
    }
}

void tst_ModuleFiles::unreadableAndUnwritableFilesAreNamed()
{
    const QString missing = mDir.filePath(QStringLiteral("missing.bas"));
    // A missing file yields no window and exactly one message that starts with its path.
    QVERIFY(!mIde->OpenFile(missing));
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
    QVERIFY(mDesktop->msgBoxes[0].prompt.startsWith(QStringLiteral("The file %1 could not be read").arg(missing)));

    hostide::CodeEditor* window = mIde->NewCodeWindow();
    QTest::keyClicks(window, QStringLiteral("Sub Kept()"));
    const QString noFolder = mDir.filePath(QStringLiteral("no/such/folder/Kept.bas"));
    // Saving into a folder that does not exist fails. The window keeps its text, its unsaved state
    // and its empty path, so the failed name is not adopted.
    QVERIFY(!mIde->Code().SaveAs(window, noFolder));
    QCOMPARE(mDesktop->msgBoxes.size(), 2);
    QVERIFY(mDesktop->msgBoxes[1].prompt.startsWith(QStringLiteral("The file %1 could not be saved").arg(noFolder)));
    QCOMPARE(window->Text(), QStringLiteral("Sub Kept()"));
    QVERIFY(window->Modified());
    QVERIFY(window->FilePath().isEmpty());
}

void tst_ModuleFiles::unsavedChangesAreAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("file");
    // Saving writes the typed text onto the end of the only line and keeps its CR LF. Discard and
    // Cancel leave the file untouched.
    QTest::newRow("Save") << int(QMessageBox::Save) << true << QByteArray("x = 1' more\r\n");
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << QByteArray("x = 1\r\n");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << QByteArray("x = 1\r\n");
}

void tst_ModuleFiles::unsavedChangesAreAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QByteArray, file);
    const QString path = File(QStringLiteral("ask.bas"), "x = 1\r\n");
    // A QPointer is used because the window may be deleted on close. After the deferred deletes
    // run it then reads null instead of dangling.
    QPointer<hostide::CodeEditor> window = mIde->OpenFile(path);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextCursor cursor = window->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->setTextCursor(cursor);
    QTest::keyClicks(window, QStringLiteral("' more"));

    QString asked;
    // The answer is armed before close() because close() shows the modal question and does not
    // return until it is answered.
    AnswerNextBox(QMessageBox::StandardButton(answer), &asked);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(asked, QStringLiteral("Save the changes to %1?").arg(path));
    // The window counts as closed when it is either deleted or hidden.
    QCOMPARE(!window || !window->isVisible(), closes);
    QCOMPARE(ReadBytes(path), file);
    if (!closes)
        QCOMPARE(window->Text(), QStringLiteral("x = 1' more"));

    // An unchanged window closes without a question.
    if (window) {
        window->document()->setModified(false);
        window->close();
        QVERIFY(!window || !window->isVisible());
    }
}

void tst_ModuleFiles::hostClosingAsksAndCancelKeepsEverything()
{
    hostide::CodeEditor* window = mIde->NewCodeWindow();
    QTest::keyClicks(window, QStringLiteral("Sub Unsaved()"));
    AnswerNextBox(QMessageBox::Cancel, nullptr);
    // Cancel makes the main window's close() return false. Both windows stay visible with their
    // text.
    QVERIFY(!mIde->MainWindow().close());
    QVERIFY(mIde->MainWindow().isVisible());
    QVERIFY(window->isVisible());
    QCOMPARE(window->Text(), QStringLiteral("Sub Unsaved()"));

    // Saving from the question: an untitled module asks for its name.
    const QString path = mDir.filePath(QStringLiteral("Unsaved.bas"));
    // The untitled module gets its path from this hook instead of a file dialog. The Save answer
    // then writes "Sub Unsaved()" with a CR LF added.
    mIde->Code().askSavePath = [path](hostide::CodeEditor*) { return path; };
    AnswerNextBox(QMessageBox::Save, nullptr);
    QVERIFY(mIde->MainWindow().close());
    QCOMPARE(ReadBytes(path), QByteArray("Sub Unsaved()\r\n"));
}

void tst_ModuleFiles::recentFilesAreKeptAndOpen()
{
    QStringList paths;
    // Two more files than the list can hold are made. Prepending makes paths[0] the last file
    // made.
    for (int i = 0; i < hostide::HostIde::kMaxRecentFiles + 2; ++i)
        paths.prepend(File(QStringLiteral("r%1.bas").arg(i), "x\r\n"));
    // Files are opened from the back of the list, so paths[0] is opened last and heads the recent
    // files. The two opened first, r0 and r1, fall off the end.
    for (qsizetype i = paths.size(); i-- > 0;)
        QVERIFY(mIde->OpenFile(paths[i]));
    // The list is checked after the windows close, since closing must not drop or reorder entries.
    mIde->Code().CloseAll();
    const QStringList expected = paths.mid(0, hostide::HostIde::kMaxRecentFiles);
    QCOMPARE(mIde->RecentFiles(), expected);

    // A new run of the host shows them in its File menu; choosing one opens it.
    mIde.reset();
    mIde = std::make_unique<hostide::HostIde>(QStringList{});
    mIde->StartUp({});
    QMenu* recent = mIde->MainWindow().RecentFilesMenu();
    QCOMPARE(recent->actions().size(), expected.size());
    // Entries are numbered from 1 with an & mnemonic, followed by the full path.
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("&1 %1").arg(expected.first()));
    // Choosing the third entry opens that file and moves it to the front of the recent files.
    recent->actions().at(2)->trigger();
    QVERIFY(mIde->Code().Active());
    QCOMPARE(mIde->Code().Active()->FilePath(), expected.at(2));
    QCOMPARE(mIde->RecentFiles().first(), expected.at(2));
}

void tst_ModuleFiles::openingAnOpenFileShowsItsWindow()
{
    const QString path = File(QStringLiteral("Once.bas"), "x\r\n");
    hostide::CodeEditor* first = mIde->OpenFile(path);
    hostide::CodeEditor* other = mIde->NewCodeWindow();
    QCOMPARE(mIde->Code().Active(), other);
    // Opening a path that is already open returns its existing window and makes it active. No
    // second window is made, so the count stays at 2.
    QCOMPARE(mIde->OpenFile(path), first);
    QCOMPARE(mIde->Code().Windows().size(), 2);
    QCOMPARE(mIde->Code().Active(), first);
}

QTEST_MAIN(tst_ModuleFiles)
#include "tst_module_files.moc"
