// The host IDE's code window as an editor: a fixed-pitch font, tab stops and
// auto-indent, Visual Basic colours, find, replace and go to line from the
// keyboard, the cursor's place in the status bar, the unsaved mark in the
// title, the hidden Attribute lines, the Window menu and where new windows open.
#include "codewindows.h"
#include "file_bytes.h"
#include "fake_desktop.h"
#include "hostide.h"
#include "qt_desktop.h"
#include "vbhighlighter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using hostide::CodeEditor;
using hostide::VbToken;

namespace {

// One letter for each character of a line: k keyword, s string, c comment,
// n number, . plain.
QString Mask(int length, const QList<hostide::VbSpan>& spans)
{
    // The mask starts as all '.', and each span overwrites its characters. The letters "kscn" are
    // indexed by the span's kind, so their order must match VbToken's order. For example, "Dim x"
    // with a keyword span at 0 of length 3 gives "kkk..".
    QString mask(length, u'.');
    for (const hostide::VbSpan& span : spans) {
        const QChar letter = QStringLiteral("kscn")[int(span.kind)];
        for (int i = span.start; i < span.start + span.length; ++i)
            mask[i] = letter;
    }
    return mask;
}

// WCAG contrast of two colours.
double Contrast(const QColor& a, const QColor& b)
{
    // Each channel is linearised first: small values are divided by 12.92, larger ones raised to
    // the power 2.4.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black on white, since (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The place of the cursor's selection as the file counts: line, first and
// last column (the end just past the selection).
QString SelectionPlace(const CodeEditor* code)
{
    const QTextCursor cursor = code->textCursor();
    // FileLine maps a shown block to its line in the file, counting the hidden Attribute lines.
    // Columns count from 1 and the last is exclusive, so "Total" at the start of a line gives
    // "3:1-6".
    const QTextBlock block = code->document()->findBlock(cursor.selectionStart());
    return QStringLiteral("%1:%2-%3")
        .arg(code->FileLine(block))
        .arg(cursor.selectionStart() - block.position() + 1)
        .arg(cursor.selectionEnd() - block.position() + 1);
}

} // namespace

class TestCodeWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void highlighting_data();
    void highlighting();
    void coloursSuitThePalette_data();
    void coloursSuitThePalette();
    void fixedPitchFontAndTabStops();
    void enterKeepsTheIndent_data();
    void enterKeepsTheIndent();
    void findFromTheKeyboard_data();
    void findFromTheKeyboard();
    void replaceFromTheKeyboard();
    void goToLineFromTheKeyboard_data();
    void goToLineFromTheKeyboard();
    void attributeLinesAreHiddenAndKept_data();
    void attributeLinesAreHiddenAndKept();
    void objectModelCountsTheFileLines();
    void titleMarksUnsavedChanges();
    void windowMenuTileAndCascade();
    void newWindowsOpenOnTheScreen();
    void placeForNewWindow_data();
    void placeForNewWindow();
    void missingFileStartsANewModule();

private:
    CodeEditor* Open(const QByteArray& bytes, const QString& name = QStringLiteral("Module.bas"));
    QString File(const QString& name, const QByteArray& bytes);

    // The config folder is kept for the whole run. mDir is remade by each init, so every test
    // starts with an empty folder of modules.
    QTemporaryDir mConfig;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
    std::unique_ptr<hostide::HostIde> mIde;
};

void TestCodeWindow::initTestCase()
{
    QVERIFY(mConfig.isValid());
    qputenv("XDG_CONFIG_HOME", mConfig.path().toLocal8Bit());
}

void TestCodeWindow::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    QFile::remove(hostide::HostIde::RecentFilesPath());
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    mIde = std::make_unique<hostide::HostIde>(QStringList{});
    mIde->StartUp({});
    // Tests that activate windows, move focus or measure geometry start from a main window that is
    // already on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&mIde->MainWindow()));
}

// Unlike the module-file test, cleanup drops the scope and the fake desktop before checking that
// no top-level widget is left visible.
void TestCodeWindow::cleanup()
{
    mIde->Code().CloseAll();
    mIde.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mScope.reset();
    mDesktop.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
    mDir.reset();
}

QString TestCodeWindow::File(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir->filePath(name);
    // An empty path is returned when writing fails, so OpenFile gets no real file and Open returns
    // null.
    return WriteBytes(path, bytes) ? path : QString();
}

CodeEditor* TestCodeWindow::Open(const QByteArray& bytes, const QString& name)
{
    CodeEditor* code = mIde->OpenFile(File(name, bytes));
    // Open returns null unless the window opened and became active. Keyboard tests rely on their
    // keys reaching the code window.
    if (!code || !QTest::qWaitForWindowActive(code))
        return nullptr;
    return code;
}

// --- colours

void TestCodeWindow::highlighting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("mask");
    // Keywords are matched in any case: "DIM", "as" and "Integer" all get k.
    QTest::newRow("keywords in any case") << "DIM x as Integer" << "kkk...kk.kkkkkkk";
    QTest::newRow("a name holding a keyword") << "Dimension = Endless" << "...................";
    QTest::newRow("string with doubled quotes, then a comment")
        << "s = \"a \"\"b\"\" c\" ' note" << "....sssssssssss.cccccc";
    QTest::newRow("apostrophe in a string") << "MsgBox \"it's\"" << ".......ssssss";
    QTest::newRow("string open to the line's end") << "s = \"abc" << "....ssss";
    QTest::newRow("Rem starts a statement") << "Rem note" << "cccccccc";
    // After a colon a new statement starts, so Rem there begins a comment. The 1 before the colon
    // is a number.
    QTest::newRow("Rem after a colon") << "x = 1: Rem a" << "....n..ccccc";
    QTest::newRow("Rem inside a statement is a name") << "x = Rem" << ".......";
    QTest::newRow("numbers") << "x = 12 + 3.5E+2 + &HFF& + &O17 + .5#"
                             << "....nn...nnnnnn...nnnnn...nnnn...nnn";
    QTest::newRow("digits in names") << "x1 = y2" << ".......";
    QTest::newRow("member after a point") << "Me.Print Debug.Print" << "kk.......kkkkk......";
    QTest::newRow("type character") << "Dim s$, n%" << "kkk.......";
    // "&H" with no digits after it is not a number, so it stays plain.
    QTest::newRow("&H without digits") << "x = &H" << "......";
}

void TestCodeWindow::highlighting()
{
    QFETCH(QString, line);
    QFETCH(QString, mask);
    QCOMPARE(mask.size(), line.size()); // the table's own check
    QCOMPARE(Mask(int(line.size()), hostide::VbTokens(line)), mask);

    // A code window lays the same colours over the line.
    CodeEditor* code = mIde->NewCodeWindow();
    code->setPlainText(line);
    const QTextBlock block = code->document()->firstBlock();
    QString shown(line.size(), u'.');
    // Each format range is matched back to a token kind by comparing its foreground with the
    // highlighter's format for that kind. The matched kind's letter fills the range in the mask.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        for (int kind = 0; kind < 4; ++kind) {
            if (range.format.foreground() == code->Highlighter()->Format(VbToken(kind)).foreground()) {
                for (int i = range.start; i < range.start + range.length; ++i)
                    shown[i] = QStringLiteral("kscn")[kind];
            }
        }
    }
    QCOMPARE(shown, mask);
}

void TestCodeWindow::coloursSuitThePalette_data()
{
    QTest::addColumn<QColor>("base");
    QTest::newRow("light") << QColor(Qt::white);
    QTest::newRow("dark") << QColor(0x2a, 0x2a, 0x2a);
}

void TestCodeWindow::coloursSuitThePalette()
{
    QFETCH(QColor, base);
    CodeEditor* code = mIde->NewCodeWindow();
    QPalette palette = code->palette();
    palette.setColor(QPalette::Base, base);
    // The text colour is set opposite to the base: white on a base with lightness below 0.5, black
    // otherwise.
    palette.setColor(QPalette::Text, base.lightnessF() < 0.5 ? Qt::white : Qt::black);
    code->setPalette(palette);
    // Colouring is no change of the text.
    QVERIFY(!code->Modified());
    for (int kind = 0; kind < 4; ++kind) {
        const QColor colour = code->Highlighter()->Format(VbToken(kind)).foreground().color();
        // Each of the four token colours must reach a contrast of 4.5 against the base. A failure
        // names both colours and the ratio.
        QVERIFY2(Contrast(colour, base) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(colour.name(), base.name()).arg(Contrast(colour, base))));
    }
}

// --- font, tabs, indent

void TestCodeWindow::fixedPitchFontAndTabStops()
{
    // Even where the desktop's own font is proportional.
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 11));
    // The guard restores the application font even when a check below returns early.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    CodeEditor* code = mIde->NewCodeWindow();
    QVERIFY(QFontInfo(code->font()).fixedPitch());
    const QFontMetricsF metrics(code->font());
    QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    // A tab stop is exactly four space widths.
    QCOMPARE(code->tabStopDistance(), 4 * metrics.horizontalAdvance(u' '));
    // Four spaces and a tab reach the same column.
    code->setPlainText(QStringLiteral("\tx\n    x"));
    const QTextBlock first = code->document()->firstBlock();
    // The cursor x after the tab, at position 1, must equal the x after four spaces, at position
    // 4.
    QCOMPARE(first.layout()->lineAt(0).cursorToX(1), first.next().layout()->lineAt(0).cursorToX(4));
}

void TestCodeWindow::enterKeepsTheIndent_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column"); // where Enter is pressed, from 0
    QTest::addColumn<QString>("after");
    QTest::newRow("tabs") << "\t\tIf x Then" << 11 << "\t\tIf x Then\n\t\t";
    QTest::newRow("spaces") << "    x = 1" << 9 << "    x = 1\n    ";
    QTest::newRow("none") << "End Sub" << 7 << "End Sub\n";
    // Enter at offset 3 leaves "\tx " on the first line. The new line gets the tab, then "= 1".
    QTest::newRow("in the middle") << "\tx = 1" << 3 << "\tx \n\t= 1";
    // Only the part of the indent before the cursor is copied. With one tab copied plus the
    // remaining "\tx", the new line is "\t\tx", not three tabs.
    QTest::newRow("inside the indent") << "\t\tx" << 1 << "\t\n\t\tx";
}

void TestCodeWindow::enterKeepsTheIndent()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, after);
    CodeEditor* code = mIde->NewCodeWindow();
    // The window must be active so the key events reach it.
    QVERIFY(QTest::qWaitForWindowActive(code));
    code->setPlainText(line);
    QTextCursor cursor = code->textCursor();
    cursor.setPosition(column);
    code->setTextCursor(cursor);
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(code->toPlainText(), after);
    // One step for Undo.
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code->toPlainText(), line);
}

// --- find, replace, go to line

void TestCodeWindow::findFromTheKeyboard_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("next");     // F3 presses after Enter
    QTest::addColumn<int>("previous"); // then Shift+F3 presses
    QTest::addColumn<QString>("place"); // line:first-last column of the selection, or "" when not found
    QTest::addColumn<QString>("status"); // the cursor's place in the status bar
    QTest::addColumn<QString>("message"); // the status bar's note, its start
    // Line 1 is the hidden Attribute line; the window shows lines 2 to 4.
    QTest::newRow("first match") << "total" << false << false << 0 << 0 << "2:5-10" << "Ln 2, Col 10" << "";
    QTest::newRow("F3 goes on") << "total" << false << false << 2 << 0 << "3:9-14" << "Ln 3, Col 14" << "";
    // Four presses of F3 from 2:5 go to 3:1, 3:9 and 4:8, then wrap to 2:5 with a note.
    QTest::newRow("past the end, from the top") << "total" << false << false << 4 << 0 << "2:5-10" << "Ln 2, Col 10"
                                                << "Passed the end";
    // After two F3 presses the selection is at 3:9. One Shift+F3 returns to 3:1.
    QTest::newRow("Shift+F3 goes back") << "total" << false << false << 2 << 1 << "3:1-6" << "Ln 3, Col 6" << "";
    QTest::newRow("Shift+F3 past the top") << "total" << false << false << 0 << 1 << "4:8-13" << "Ln 4, Col 13"
                                           << "Passed the top";
    QTest::newRow("match case") << "total" << true << false << 0 << 0 << "3:9-14" << "Ln 3, Col 14" << "";
    // Whole word excludes "Totals". Three F3 presses go 3:1, 3:9, then wrap to 2:5.
    QTest::newRow("whole word") << "Total" << false << true << 3 << 0 << "2:5-10" << "Ln 2, Col 10" << "Passed the end";
    // With no match, the cursor stays at the start of the first shown line.
    QTest::newRow("not found") << "Sum" << false << false << 0 << 0 << "" << "Ln 2, Col 1" << "\"Sum\" was not found.";
}

void TestCodeWindow::findFromTheKeyboard()
{
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, next);
    QFETCH(int, previous);
    QFETCH(QString, place);
    QFETCH(QString, status);
    QFETCH(QString, message);
    CodeEditor* code = Open("Attribute VB_Name = \"Sums\"\r\nDim Total\r\nTotal = total + 1\r\nMsgBox Totals\r\n");
    QVERIFY(code);
    QTest::keyClick(code, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F both shows the find field and gives it the focus.
    QVERIFY(code->FindField()->isVisible());
    QCOMPARE(QApplication::focusWidget(), code->FindField());
    QTest::keyClicks(code->FindField(), what);
    if (matchCase)
        QTest::keyClick(code->FindField(), Qt::Key_C, Qt::AltModifier);
    if (wholeWord)
        QTest::keyClick(code->FindField(), Qt::Key_W, Qt::AltModifier);
    // A check box's mnemonic clicks it a moment later, as a mouse would.
    QTRY_COMPARE(code->MatchCaseBox()->isChecked(), matchCase);
    QTRY_COMPARE(code->WholeWordBox()->isChecked(), wholeWord);
    QTest::keyClick(code->FindField(), Qt::Key_Return);
    // Back in the code, F3 and Shift+F3 go on.
    QTest::keyClick(code->FindField(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), code);
    QVERIFY(!code->FindField()->isVisible());
    for (int i = 0; i < next; ++i)
        QTest::keyClick(code, Qt::Key_F3);
    for (int i = 0; i < previous; ++i)
        QTest::keyClick(code, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(code->textCursor().hasSelection() ? SelectionPlace(code) : QString(), place);
    // The status bar column is the cursor's column, which lies at the selection's end; 2:5-10
    // gives Col 10.
    QCOMPARE(code->PlaceLabel()->text(), status);
    // Only the start of the note is compared, as far as the expected text goes.
    QCOMPARE(code->StatusBar()->currentMessage().left(message.size()), message);
    // Searching selects text but changes none of it.
    QVERIFY(!code->Modified());
}

void TestCodeWindow::replaceFromTheKeyboard()
{
    const QByteArray head = "Attribute VB_Name = \"Sums\"\r\n";
    const QString path = File(QStringLiteral("Sums.bas"), head + "n = 1\r\nMsgBox n\r\nnn = n\r\n");
    CodeEditor* code = mIde->OpenFile(path);
    QVERIFY(code && QTest::qWaitForWindowActive(code));
    QTest::keyClick(code, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(code->ReplaceField()->isVisible());
    QTest::keyClicks(code->FindField(), QStringLiteral("n"));
    // With whole word on, "nn" on the last line is skipped and only the separate "n" words are
    // found.
    QTest::keyClick(code->FindField(), Qt::Key_W, Qt::AltModifier); // whole word: not nn
    QTRY_VERIFY(code->WholeWordBox()->isChecked());
    // Alt+P moves the focus to the replace field.
    QTest::keyClick(code->FindField(), Qt::Key_P, Qt::AltModifier); // to "Replace with"
    QCOMPARE(QApplication::focusWidget(), code->ReplaceField());
    QTest::keyClicks(code->ReplaceField(), QStringLiteral("count"));
    // Enter finds the first match, then replaces it and finds the next.
    QTest::keyClick(code->ReplaceField(), Qt::Key_Return);
    QCOMPARE(SelectionPlace(code), QStringLiteral("2:1-2"));
    QTest::keyClick(code->ReplaceField(), Qt::Key_Return);
    QCOMPARE(code->toPlainText(), QStringLiteral("count = 1\nMsgBox n\nnn = n"));
    QCOMPARE(SelectionPlace(code), QStringLiteral("3:8-9"));
    // Replace All takes the rest, as one step of Undo.
    QTest::keyClick(code->ReplaceField(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(code->toPlainText(), QStringLiteral("count = 1\nMsgBox count\nnn = count"));
    // Replace All handles the two remaining matches.
    QCOMPARE(code->StatusBar()->currentMessage(), QStringLiteral("2 matches replaced."));
    QTest::keyClick(code->ReplaceField(), Qt::Key_Escape);
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code->toPlainText(), QStringLiteral("count = 1\nMsgBox n\nnn = n"));
    // Redo restores the replace-all, so the saved text below holds every replacement.
    QTest::keyClick(code, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    // The hidden line is written back as it was.
    QVERIFY(mIde->Code().Save(code));
    // The Attribute line comes back in front of the shown lines unchanged. Every line ends in the
    // file's CR LF.
    QCOMPARE(ReadBytes(path), head + "count = 1\r\nMsgBox count\r\nnn = count\r\n");
}

void TestCodeWindow::goToLineFromTheKeyboard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");  // the cursor's place afterwards
    QTest::addColumn<QString>("message"); // the status bar's note
    QTest::addColumn<bool>("fieldStays");
    // The file has five lines: the hidden Attribute line, "Sub A()", two indented lines and "End
    // Sub".
    QTest::newRow("a shown line") << "4" << "Ln 4, Col 1" << "" << false;
    QTest::newRow("the first shown line") << "2" << "Ln 2, Col 1" << "" << false;
    // A hidden line is refused. The cursor stays where it was, and the field stays open with the
    // focus so another number can be typed.
    QTest::newRow("the hidden line") << "1" << "Ln 3, Col 3"
                                     << "Line 1 is one of the module's Attribute lines, which are not shown." << true;
    QTest::newRow("past the end") << "9" << "Ln 3, Col 3" << "Line 9 is not in the module: it has 5 lines." << true;
}

void TestCodeWindow::goToLineFromTheKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(bool, fieldStays);
    CodeEditor* code = Open("Attribute VB_Name = \"Lines\"\nSub A()\n\tx = 1\n\ty = 2\nEnd Sub\n");
    QVERIFY(code);
    QTest::keyClick(code, Qt::Key_Down);
    QTest::keyClick(code, Qt::Key_Right);
    QTest::keyClick(code, Qt::Key_Right);
    QCOMPARE(code->PlaceLabel()->text(), QStringLiteral("Ln 3, Col 3"));
    QTest::keyClick(code, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), code->LineField());
    // The field opens holding the current line selected, so typing replaces "3" rather than adding
    // to it.
    QCOMPARE(code->LineField()->text(), QStringLiteral("3")); // the cursor's line, selected
    QTest::keyClicks(code->LineField(), typed);
    QTest::keyClick(code->LineField(), Qt::Key_Return);
    QCOMPARE(code->PlaceLabel()->text(), status);
    QCOMPARE(code->StatusBar()->currentMessage(), message);
    QCOMPARE(code->LineField()->isVisible(), fieldStays);
    QCOMPARE(QApplication::focusWidget() == code, !fieldStays);
}

// --- the hidden header

void TestCodeWindow::attributeLinesAreHiddenAndKept_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("hidden");
    // Only the VB_Name line is hidden here.
    QTest::newRow("module") << "Module1.bas"
                            << QByteArray("Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n") << 1;
    // The six hidden lines are VERSION, BEGIN, the MultiUse line, END and two Attribute lines,
    // whichever line end each uses.
    QTest::newRow("class, mixed line ends") << "Class1.cls"
                                            << QByteArray("VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                                          "Attribute VB_Name = \"Class1\"\n"
                                                          "Attribute VB_Exposed = False\r\n"
                                                          "Option Explicit\nPublic X As Long")
                                            << 6;
    // The eleven hidden lines run from VERSION through the form's closing End and its Attribute
    // line.
    QTest::newRow("form with controls") << "Form1.frm"
                                        << QByteArray("VERSION 5.00\r\nObject = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
                                                      "Begin VB.Form Form1\r\n   Caption = \"Form1\"\r\n"
                                                      "   BeginProperty Font\r\n      Name = \"Arial\"\r\n   EndProperty\r\n"
                                                      "   Begin VB.CommandButton Command1\r\n   End\r\nEnd\r\n"
                                                      "Attribute VB_Name = \"Form1\"\r\n"
                                                      "Private Sub Command1_Click()\r\nEnd Sub\r\n")
                                        << 11;
    // In these rows the header is left visible, with zero hidden lines: nothing follows the
    // attributes, an attribute comes below code, the description has no attributes, or the
    // description is never ended.
    QTest::newRow("attributes only: shown") << "Empty.bas" << QByteArray("Attribute VB_Name = \"Empty\"\r\n") << 0;
    QTest::newRow("attribute below code: shown") << "Late.bas" << QByteArray("Option Explicit\r\nAttribute VB_Name = \"Late\"\r\n")
                                                 << 0;
    QTest::newRow("description without attributes: shown") << "Odd.cls"
                                                           << QByteArray("VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nOption Explicit\r\n")
                                                           << 0;
    QTest::newRow("unended description: shown") << "Cut.frm"
                                                << QByteArray("VERSION 5.00\r\nBegin VB.Form Form1\r\nAttribute VB_Name = \"Cut\"\r\nx\r\n")
                                                << 0;
}

void TestCodeWindow::attributeLinesAreHiddenAndKept()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, hidden);
    const QString path = File(fileName, bytes);
    CodeEditor* code = mIde->OpenFile(path);
    QVERIFY(code && QTest::qWaitForWindowActive(code));
    QCOMPARE(code->HiddenLineCount(), hidden);
    const hostide::ModuleText file = hostide::DecodeModuleFile(bytes);
    const QStringList lines = file.text.split(u'\n');
    // The window shows only the lines after the hidden ones. Text() still returns the whole file's
    // text.
    QCOMPARE(code->toPlainText(), lines.mid(hidden).join(u'\n'));
    QCOMPARE(code->Text(), file.text);

    // Saved unchanged, saved after an edit at the top and after its Undo: the
    // header is the same bytes each time.
    QVERIFY(QFile::remove(path));
    QVERIFY(mIde->Code().Save(code));
    QCOMPARE(ReadBytes(path), bytes);
    QTest::keyClick(code, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(code, QStringLiteral("' top"));
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(mIde->Code().Save(code));
    const QByteArray edited = ReadBytes(path);
    // headerBytes is where the first shown line starts in the file. For the module row, that is
    // just past the Attribute line's CR LF.
    const int headerBytes = hidden == 0 ? 0 : int(bytes.indexOf(lines[hidden].toLatin1()));
    QCOMPARE(edited.left(headerBytes), bytes.left(headerBytes));
    // The new top line is written right after the header, ending in the file's own line-end style.
    QVERIFY2(edited.mid(headerBytes).startsWith("' top" + file.format.lineEnd.toLatin1()), edited.constData());
    // The line break and the typing are separate undo steps, so two Ctrl+Z presses bring back the
    // original bytes.
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier); // the line break
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier); // the typing
    QVERIFY(mIde->Code().Save(code));
    QCOMPARE(ReadBytes(path), bytes);
    // Select All and Delete cannot reach the hidden lines either.
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(code, Qt::Key_Delete);
    QVERIFY(mIde->Code().Save(code));
    // Select All and Delete remove every shown line but leave the header bytes in front.
    QVERIFY(ReadBytes(path).startsWith(bytes.left(headerBytes)));
}

void TestCodeWindow::objectModelCountsTheFileLines()
{
    CodeEditor* code = Open("Attribute VB_Name = \"Lines\"\r\nSub A()\r\nEnd Sub\r\n");
    QVERIFY(code);
    vbide::CodePane* pane = mIde->Application().ActiveCodePane();
    vbide::CodeModule* module = pane->CodeModule();
    // The object model counts every line of the file, including the hidden one, and joins lines
    // with CR LF.
    QCOMPARE(module->CountOfLines(), 3);
    QCOMPARE(module->Lines(1, 2), QStringLiteral("Attribute VB_Name = \"Lines\"\r\nSub A()"));
    qint32 line = 0, column = 0, endLine = 0, endColumn = 0;
    pane->GetSelection(line, column, endLine, endColumn);
    QCOMPARE(line, 2); // the first line shown
    // The end column is exclusive, so columns 1 to 4 select "End".
    pane->SetSelection(3, 1, 3, 4);
    QCOMPARE(code->textCursor().selectedText(), QStringLiteral("End"));
    QCOMPARE(code->PlaceLabel()->text(), QStringLiteral("Ln 3, Col 4"));
    module->InsertLines(2, QStringLiteral("Option Explicit"));
    module->ReplaceLine(4, QStringLiteral("End Sub ' A"));
    module->DeleteLines(3, 1);
    QCOMPARE(code->Text(), QStringLiteral("Attribute VB_Name = \"Lines\"\nOption Explicit\nEnd Sub ' A"));
    // The hidden line is read only: each change of it fails and changes nothing.
    const QString before = code->Text();
    QVERIFY_THROWS_EXCEPTION(platform::Error, module->ReplaceLine(1, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(platform::Error, module->DeleteLines(1, 2));
    QVERIFY_THROWS_EXCEPTION(platform::Error, module->InsertLines(1, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(platform::Error, pane->SetSelection(1, 1, 2, 1));
    QCOMPARE(code->Text(), before);
}

// --- the title, the Window menu and placing

void TestCodeWindow::titleMarksUnsavedChanges()
{
    const QString path = File(QStringLiteral("Marked.bas"), "x = 1\r\n");
    CodeEditor* code = mIde->OpenFile(path);
    QVERIFY(code && QTest::qWaitForWindowActive(code));
    QCOMPARE(code->windowHandle()->title(), QStringLiteral("Marked (Code)"));
    QTest::keyClicks(code, QStringLiteral("y"));
    // A star in the window title marks unsaved changes.
    QCOMPARE(code->windowHandle()->title(), QStringLiteral("Marked (Code)*"));
    // The object model's caption never shows the star. AppActivate can therefore find the window
    // by its plain caption.
    QCOMPARE(mIde->Application().ActiveCodePane()->Window()->Caption(), QStringLiteral("Marked (Code)"));
    // The add-in brings the window to the front by its caption, before it pastes.
    mIde->MainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mIde->MainWindow()));
    platform::QtDesktop().AppActivate(QStringLiteral("Marked (Code)"));
    QCOMPARE(QApplication::activeWindow(), code);
    QVERIFY(mIde->Code().Save(code));
    QCOMPARE(code->windowHandle()->title(), QStringLiteral("Marked (Code)"));
    // Undo after saving makes the text differ from the saved file again, so the star comes back.
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code->windowHandle()->title(), QStringLiteral("Marked (Code)*"));
}

void TestCodeWindow::windowMenuTileAndCascade()
{
    CodeEditor* first = mIde->NewCodeWindow();
    CodeEditor* second = mIde->NewCodeWindow();
    CodeEditor* third = mIde->NewCodeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(third));
    second->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second));
    QMenu* menu = mIde->MainWindow().WindowMenu();
    // The Window menu lists its windows when it is about to show. Emitting the signal fills it
    // without opening it.
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isChecked() ? QStringLiteral("+") : QString()));
    // The windows are numbered in the order they were made, and the active one is checked.
    QCOMPARE(items, (QStringList{"&Tile", "&Cascade", "-", "&1 Module1 (Code)", "&2 Module2 (Code)+",
                                 "&3 Module3 (Code)"}));
    // Choosing a window brings it to the front.
    menu->actions().at(5)->trigger();
    QVERIFY(QTest::qWaitForWindowActive(third));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    mIde->Code().Tile(area);
    for (CodeEditor* a : {first, second, third}) {
        // Tiled windows all lie inside the area, and no two frames overlap.
        QVERIFY(area.contains(a->frameGeometry()));
        for (CodeEditor* b : {first, second, third})
            QVERIFY(a == b || !a->frameGeometry().intersects(b->frameGeometry()));
    }
    mIde->Code().Cascade(area);
    QVERIFY(area.contains(third->frameGeometry()));
    // Cascade moves each window by the same step down from the one before. The active window stays
    // active.
    QCOMPARE(second->frameGeometry().topLeft() - first->frameGeometry().topLeft(),
             third->frameGeometry().topLeft() - second->frameGeometry().topLeft());
    QVERIFY(second->frameGeometry().top() > first->frameGeometry().top());
    QCOMPARE(mIde->Code().Active(), third); // still the active one
}

void TestCodeWindow::newWindowsOpenOnTheScreen()
{
    // The main window at the top of the screen: new windows open below it,
    // inside the screen, each a step on.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window sits at the top-left corner of the screen's free area.
    QCOMPARE(mIde->MainWindow().frameGeometry().topLeft(), area.topLeft());
    QList<CodeEditor*> windows;
    for (int i = 0; i < 3; ++i)
        windows.append(mIde->NewCodeWindow());
    const QRect main = mIde->MainWindow().frameGeometry();
    for (CodeEditor* code : windows) {
        QVERIFY(QTest::qWaitForWindowExposed(code));
        QVERIFY2(area.contains(code->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(code->frameGeometry().x())
                                                                       .arg(code->frameGeometry().y())
                                                                       .arg(code->frameGeometry().width())
                                                                       .arg(code->frameGeometry().height())));
        // Each new window lies inside the free area, below the main window without overlapping it.
        QVERIFY(!code->frameGeometry().intersects(main));
    }
    // The second window is stepped away from the first rather than placed on top of it.
    QVERIFY(windows[1]->pos() != windows[0]->pos());
}

void TestCodeWindow::placeForNewWindow_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("avoid");
    QTest::addColumn<QRect>("place");
    const QSize size(560, 392);
    // There is room below the 192-pixel-high main window, so the default 560x392 size fits at (0,
    // 192).
    QTest::newRow("1024x768: below the main window") << QRect(0, 0, 1024, 768) << QRect(0, 0, 480, 192)
                                                      << QRect(QPoint(0, 192), size);
    // Only 512 wide and 384 - 192 = 192 high remain below the main window. The window is clipped
    // to 512x192.
    QTest::newRow("twice the scale: below it, shorter") << QRect(0, 0, 512, 384) << QRect(0, 0, 480, 192)
                                                         << QRect(0, 192, 512, 192);
    // Only 108 rows remain below the main window. That is too few, so the window takes the whole
    // area.
    QTest::newRow("no room below: the area's corner") << QRect(0, 0, 512, 300) << QRect(0, 0, 480, 192)
                                                      << QRect(0, 0, 512, 300);
    // With no main window to avoid, the window goes at the area's top-left at its full size.
    QTest::newRow("no main window") << QRect(10, 20, 1000, 700) << QRect() << QRect(QPoint(10, 20), size);
}

// Where the first new window goes: inside the free area always, below the
// main window wherever a few lines of code fit there.
void TestCodeWindow::placeForNewWindow()
{
    QFETCH(QRect, area);
    QFETCH(QRect, avoid);
    QFETCH(QRect, place);
    QCOMPARE(mIde->Code().PlaceForNew(area, avoid, QSize(560, 392)), place);
}

void TestCodeWindow::missingFileStartsANewModule()
{
    const QString path = mDir->filePath(QStringLiteral("Fresh.bas"));
    // A missing path starts an empty module named after the file. Nothing is written until it is
    // saved.
    CodeEditor* code = mIde->OpenOrStartFile(path);
    QVERIFY(code);
    QCOMPARE(code->windowTitle(), QStringLiteral("Fresh (Code)"));
    QCOMPARE(code->FilePath(), path);
    QVERIFY(!code->Modified());
    QVERIFY(!QFile::exists(path));
    QTest::keyClicks(code, QStringLiteral("x = 1"));
    QVERIFY(mIde->Code().Save(code)); // no name to ask for
    // The new module is written with a CR LF line end.
    QCOMPARE(ReadBytes(path), QByteArray("x = 1\r\n"));
    // The Open dialog starts where a module was last opened or saved.
    QCOMPARE(mIde->LastFolder(), mDir->path());
    // A name that is there but is no file is still refused, not replaced.
    const QString folder = mDir->filePath(QStringLiteral("folder.bas"));
    QVERIFY(QDir().mkdir(folder));
    // A folder with a module's name is refused with one message, and no window is started for it.
    QVERIFY(!mIde->OpenOrStartFile(folder));
    QCOMPARE(mDesktop->msgBoxes.size(), 1);
}

QTEST_MAIN(TestCodeWindow)
#include "tst_code_window.moc"
