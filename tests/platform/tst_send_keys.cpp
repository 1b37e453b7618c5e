// SendKeys: the notation parsed into key strokes, and strokes delivered to the
// focused widget as a keyboard would.
#include "desktop.h"
#include "qt_desktop.h"
#include "send_keys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

using namespace platform;

using Strokes = QList<KeyStroke>;
// Registers QList<KeyStroke> so it can be a test data column.
Q_DECLARE_METATYPE(Strokes)

namespace QTest {
// Lets QCOMPARE print a stroke that differs as its key and modifiers in hex plus its text.
template <>
char* toString(const KeyStroke& stroke)
{
    return qstrdup(QStringLiteral("{key 0x%1 mods 0x%2 text \"%3\"}")
                       .arg(stroke.key, 0, 16)
                       .arg(int(stroke.modifiers), 0, 16)
                       .arg(stroke.text)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

namespace {

// Keys that type nothing are given with an empty text.
KeyStroke S(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return KeyStroke{key, mods, text};
}

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;

} // namespace

class TestSendKeys : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void unknownNotation_data();
    void unknownNotation();
    void deliversToTheFocusedWidget();
    void noTarget();
};

void TestSendKeys::parse_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Strokes>("strokes");

    QTest::newRow("empty") << "" << Strokes{};
    // Ctrl and Alt strokes carry an empty text, while Shift on a letter gives its capital as the
    // text.
    QTest::newRow("plain characters") << "ab 1!"
        << Strokes{S(Qt::Key_A, "a"), S(Qt::Key_B, "b"), S(Qt::Key_Space, " "), S(Qt::Key_1, "1"),
                   S(Qt::Key_Exclam, "!")};
    QTest::newRow("capital letter is shifted") << "A" << Strokes{S(Qt::Key_A, "A", kShift)};
    QTest::newRow("Shift+Insert") << "+{INSERT}" << Strokes{S(Qt::Key_Insert, "", kShift)};
    QTest::newRow("Ctrl+C") << "^c" << Strokes{S(Qt::Key_C, "", kCtrl)};
    QTest::newRow("Alt+F") << "%f" << Strokes{S(Qt::Key_F, "", kAlt)};
    QTest::newRow("Shift+a types A") << "+a" << Strokes{S(Qt::Key_A, "A", kShift)};
    QTest::newRow("Ctrl+Shift+End") << "^+{END}" << Strokes{S(Qt::Key_End, "", kCtrl | kShift)};
    // "~" is a second spelling of {ENTER}; both give Return with the text "\r".
    QTest::newRow("ENTER and tilde") << "{ENTER}~"
        << Strokes{S(Qt::Key_Return, "\r"), S(Qt::Key_Return, "\r")};
    QTest::newRow("named keys, any case") << "{tab}{Esc}{BS}{BACKSPACE}{DEL}{HOME}{End}{LEFT}{up}{F1}{F12}"
        << Strokes{S(Qt::Key_Tab, "\t"), S(Qt::Key_Escape), S(Qt::Key_Backspace), S(Qt::Key_Backspace),
                   S(Qt::Key_Delete), S(Qt::Key_Home), S(Qt::Key_End), S(Qt::Key_Left), S(Qt::Key_Up),
                   S(Qt::Key_F1), S(Qt::Key_F12)};
    // Characters that have a meaning in the notation are typed by putting them in braces.
    QTest::newRow("special characters in braces") << "{+}{^}{%}{~}{(}{)}{{}{}}{[}"
        << Strokes{S(Qt::Key_Plus, "+"), S(Qt::Key_AsciiCircum, "^"), S(Qt::Key_Percent, "%"),
                   S(Qt::Key_AsciiTilde, "~"), S(Qt::Key_ParenLeft, "("), S(Qt::Key_ParenRight, ")"),
                   S(Qt::Key_BraceLeft, "{"), S(Qt::Key_BraceRight, "}"), S(Qt::Key_BracketLeft, "[")};
    // A count after a blank repeats the key inside the braces.
    QTest::newRow("repeat a named key") << "{LEFT 3}"
        << Strokes{S(Qt::Key_Left), S(Qt::Key_Left), S(Qt::Key_Left)};
    // In "{} 2}" the first '}' is the character itself and the last one closes the braces.
    QTest::newRow("repeat a character") << "{x 2}{} 2}"
        << Strokes{S(Qt::Key_X, "x"), S(Qt::Key_X, "x"), S(Qt::Key_BraceRight, "}"),
                   S(Qt::Key_BraceRight, "}")};
    // A count of zero gives no stroke at all.
    QTest::newRow("repeat zero times") << "{DOWN 0}a" << Strokes{S(Qt::Key_A, "a")};
    // A modifier before parentheses holds for every key inside them and ends at ')'.
    QTest::newRow("group holds the modifier") << "+(ab)c"
        << Strokes{S(Qt::Key_A, "A", kShift), S(Qt::Key_B, "B", kShift), S(Qt::Key_C, "c")};
    // Modifiers of nested groups add up: 'b' gets Ctrl and Alt.
    QTest::newRow("nested groups") << "^(a%(b))"
        << Strokes{S(Qt::Key_A, "", kCtrl), S(Qt::Key_B, "", kCtrl | kAlt)};
    QTest::newRow("modifier with a repeat") << "+{TAB 2}"
        << Strokes{S(Qt::Key_Tab, "\t", kShift), S(Qt::Key_Tab, "\t", kShift)};
    // This makes exactly kMaxKeyGroupNesting groups: with a limit of 3, the text is "+(+(^(a))"
    // followed by one more ')'.
    QTest::newRow("groups nested as deep as allowed")
        << QStringLiteral("+(").repeated(kMaxKeyGroupNesting - 1) + QStringLiteral("^(a)")
               + QStringLiteral(")").repeated(kMaxKeyGroupNesting - 1)
        << Strokes{S(Qt::Key_A, "", kShift | kCtrl)};
}

void TestSendKeys::parse()
{
    QFETCH(QString, keys);
    QTEST(ParseSendKeys(keys), "strokes");
}

// Each row must raise Error, and the description must quote the input.
void TestSendKeys::unknownNotation_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("unknown name") << "{NOPE}";
    QTest::newRow("unclosed brace") << "{ENTER";
    QTest::newRow("stray closing brace") << "ENTER}";
    QTest::newRow("empty braces") << "{}";
    QTest::newRow("lone modifier") << "+";
    QTest::newRow("trailing modifier") << "a^";
    QTest::newRow("modifier before a closing parenthesis") << "+(a%)";
    QTest::newRow("unclosed group") << "+(ab";
    QTest::newRow("stray closing parenthesis") << "ab)";
    QTest::newRow("empty group") << "+()";
    QTest::newRow("count not a number") << "{LEFT x}";
    QTest::newRow("negative count") << "{LEFT -1}";
    QTest::newRow("count too large") << "{LEFT 99999999999}";
    // A raw tab character is refused; it has to be written as {TAB}.
    QTest::newRow("control character") << "a\tb";
    // Deeper nesting is refused before it can use up the stack.
    QTest::newRow("groups nested one too deep")
        << QStringLiteral("(").repeated(kMaxKeyGroupNesting + 1) + QStringLiteral("a")
               + QStringLiteral(")").repeated(kMaxKeyGroupNesting + 1);
    QTest::newRow("30000 nested groups")
        << QStringLiteral("(").repeated(30000) + QStringLiteral("a") + QStringLiteral(")").repeated(30000);
    QTest::newRow("30000 unclosed groups") << QStringLiteral("+(").repeated(30000);
}

// Only Error is caught here; any other exception is left to QtTest.
void TestSendKeys::unknownNotation()
{
    QFETCH(QString, keys);
    try {
        const Strokes strokes = ParseSendKeys(keys);
        QFAIL(qPrintable(QStringLiteral("accepted, %1 strokes").arg(strokes.size())));
    } catch (const Error& error) {
        QVERIFY2(error.Description().contains(keys), qPrintable(error.Description()));
    }
}

// A Ctrl+K action is added so the test can tell a shortcut from typed text; the window is made
// active and focused before any keys are sent.
void TestSendKeys::deliversToTheFocusedWidget()
{
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("Module1 (Code)"));
    int shortcutHits = 0;
    auto* action = new QAction(&edit);
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    edit.addAction(action);
    connect(action, &QAction::triggered, [&shortcutHits] { ++shortcutHits; });
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QCOMPARE(QApplication::focusWidget(), &edit);

    QApplication::clipboard()->setText(QStringLiteral("MsgBox \"Hi\""));
    QtDesktop desktop;
    // "+{INSERT}" pastes the clipboard, {ENTER} starts a new line, "C" is typed, and "^k" triggers
    // the action without typing anything.
    desktop.SendKeys(QStringLiteral("ab+{INSERT}{ENTER}C^k"), true);
    // With wait, everything has arrived before the call returns.
    QCOMPARE(edit.toPlainText(), QStringLiteral("abMsgBox \"Hi\"\nC"));
    QCOMPARE(shortcutHits, 1);

    // Without wait, nothing has arrived right after the call; QTRY_COMPARE keeps the event loop
    // running until {BS} removes 'C' and "xy" follows.
    desktop.SendKeys(QStringLiteral("{BS}xy"), false);
    QCOMPARE(edit.toPlainText(), QStringLiteral("abMsgBox \"Hi\"\nC"));
    QTRY_COMPARE(edit.toPlainText(), QStringLiteral("abMsgBox \"Hi\"\nxy"));
}

// No window is active here; both a notation that parses and one that does not must end in Error.
void TestSendKeys::noTarget()
{
    QVERIFY(!QApplication::activeWindow());
    QtDesktop desktop;
    QVERIFY_THROWS_EXCEPTION(Error, desktop.SendKeys(QStringLiteral("+{INSERT}"), true));
    QVERIFY_THROWS_EXCEPTION(Error, desktop.SendKeys(QStringLiteral("{NOPE}"), true));
}

QTEST_MAIN(TestSendKeys)
#include "tst_send_keys.moc"
