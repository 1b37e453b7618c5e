// msgbox-wizard --filter, in the program's own process on the recording
// desktop: the wizard opens on the bytes given, is driven with keys, and the
// bytes it gives back keep everything but the box's code -- encoding, line
// breaks, indentation -- or are the input itself when it is closed or cannot
// read the input. Nothing goes to the clipboard and no keys are sent.
#include "wizard_fixture.h"
#include "text_modes.h"

#include <QPushButton>
#include <QTest>

using desktopwizard::FilterRun;
using desktopwizard::TextEdit;

namespace {

// A box whose code holds more than the generator writes (the reply tested in
// an If with a statement in its branch, a comment): it is rewritten in place.
const QByteArray kAskLf = "Sub Ask()\n"
                          "    ' keep this comment\n"
                          "    If MsgBox(\"Save changes?\", vbQuestion + vbYesNo, \"Editor\") = vbYes Then\n"
                          "        SaveAll\n"
                          "    End If\n"
                          "End Sub\n";

QByteArray WithCrLf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// The input with `from` written as `to`, every other byte as it was.
QByteArray Replaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    return text.replace(from, to);
}

// Alt+F would take turns between Finish and the File menu, which share the
// key, from one test to the next: Finish is clicked.
void PressFinish(const WizardRun& run)
{
    QTest::mouseClick(run.child<QPushButton>(QStringLiteral("cmdFinish")), Qt::LeftButton);
}

// Moves the icon choice one place to the right in the strip.
void NextIcon()
{
    Key(Qt::Key_I, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("txtHiddenIcon"));
    Key(Qt::Key_Right);
}

bool Ended(FilterRun& run)
{
    return QTest::qWaitFor([&run] { return run.Edit().GetState() != TextEdit::State::Open; }, 5000);
}

} // namespace

class TestFilter : public QObject {
    Q_OBJECT

private slots:
    void finishGivesTheEditedText_data();
    void finishGivesTheEditedText();
    void newBoxAfterTextWithoutOne_data();
    void newBoxAfterTextWithoutOne();
    void closeGivesTheInputUnchanged_data();
    void closeGivesTheInputUnchanged();
    void badInputIsEchoedWithOneLine_data();
    void badInputIsEchoedWithOneLine();
    void textTheEncodingCannotHoldIsLeftAsItIs();
    void boxThatCannotBeReplacedIsLeftAsItIs();
    void unreachableReplyIsAskedAbout_data();
    void unreachableReplyIsAskedAbout();

private:
    // Checks what every run shares: no clipboard change, no keys sent.
    static void VerifyNothingPasted(const platform::FakeDesktop& fake);
};

void TestFilter::VerifyNothingPasted(const platform::FakeDesktop& fake)
{
    QVERIFY(fake.clipboardWrites.isEmpty());
    QCOMPARE(fake.clipboardClears, 0);
    QVERIFY(fake.sentKeys.isEmpty());
    QVERIFY(fake.activated.isEmpty());
}

void TestFilter::finishGivesTheEditedText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("editing"); // the wizard's status line

    QTest::newRow("LF") << kAskLf << Replaced(kAskLf, "vbQuestion", "vbCritical")
                        << QStringLiteral("Editing the message box in the text, lines 3 to 5");
    QTest::newRow("CR LF") << WithCrLf(kAskLf) << Replaced(WithCrLf(kAskLf), "vbQuestion", "vbCritical")
                           << QStringLiteral("Editing the message box in the text, lines 3 to 5");
    // é as one byte, a box at the start without a line break at the end.
    const QByteArray cp1252 = "    If MsgBox(\"Caf\xe9?\", vbQuestion + vbYesNo) = vbNo Then Exit Sub\r\n"
                              "    ' d\xe9j\xe0 vu\r\n"
                              "    Beep";
    QTest::newRow("Windows-1252") << cp1252 << Replaced(cp1252, "vbQuestion", "vbCritical")
                                  << QStringLiteral("Editing the message box in the text, line 1");
    const QByteArray bom = "\xef\xbb\xbf" "Sub Ask()\n"
                           "\tIf MsgBox(\"Caf\xc3\xa9?\", vbQuestion + vbYesNo) = vbYes Then Beep\n"
                           "End Sub\n";
    QTest::newRow("UTF-8 with a byte order mark") << bom << Replaced(bom, "vbQuestion", "vbCritical")
                                                  << QStringLiteral("Editing the message box in the text, line 2");
    // A box that the generator could have written is replaced by new code:
    // its first line keeps the indentation, the lines around it stay.
    const QByteArray plain = "Sub Tell()\n"
                             "    MsgBox \"Saved.\", vbQuestion\n"
                             "End Sub\n";
    QTest::newRow("new code in place of a plain box")
        << plain << QByteArray("Sub Tell()\n"
                               "    MsgBox \"Saved.\", vbCritical\n"
                               "End Sub\n")
        << QStringLiteral("Editing the message box in the text, line 2");
}

void TestFilter::finishGivesTheEditedText()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QString, editing);

    WizardRun run;
    FilterRun filter(input);
    QVERIFY(!filter.Edit().Problem());
    filter.Edit().Open();
    QCOMPARE(run.child<QLabel>(QStringLiteral("lblEditing"))->text(), editing);
    NextIcon();
    PressFinish(run);
    QVERIFY(Ended(filter));

    QCOMPARE(filter.Status(), 0);
    QCOMPARE(filter.Output(), output);
    QCOMPARE(filter.ErrorLine(), QString());
    VerifyNothingPasted(run.fake);
}

void TestFilter::newBoxAfterTextWithoutOne_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("finishOption"); // stored: 1 closes, 0 leaves the wizard open
    QTest::addColumn<QByteArray>("output");

    // The stored options' code: variables, declared.
    const QByteArray code = "Dim sPrompt     As String\n\n\tsPrompt = \"Hi\"\n\n\tMsgBox sPrompt, vbInformation\n";
    QTest::newRow("empty") << QByteArray() << QStringLiteral("1") << code;
    QTest::newRow("empty, the wizard set to stay open") << QByteArray() << QStringLiteral("0") << code;
    QTest::newRow("blank lines") << QByteArray("  \n\n") << QStringLiteral("1") << code;
    QTest::newRow("code without a box, CR LF") << QByteArray("x = 1\r\n' MsgBox in a comment\r\n")
                                               << QStringLiteral("1")
                                               << QByteArray("x = 1\r\n' MsgBox in a comment\r\n") + WithCrLf(code);
    QTest::newRow("no line break at the end") << QByteArray("x = 1") << QStringLiteral("1")
                                              << QByteArray("x = 1\n") + code;
}

void TestFilter::newBoxAfterTextWithoutOne()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, finishOption);
    QFETCH(QByteArray, output);

    WizardRun run([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyFinishOption, finishOption);
    });
    FilterRun filter(input);
    filter.Edit().Open();
    QVERIFY(run.child<QLabel>(QStringLiteral("lblEditing"))->text().isEmpty());
    Type(QStringLiteral("Hi"));
    PressFinish(run);
    QVERIFY(Ended(filter));

    QCOMPARE(filter.Status(), 0);
    QCOMPARE(filter.Output(), output);
    VerifyNothingPasted(run.fake);
}

void TestFilter::closeGivesTheInputUnchanged_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Escape on a box") << WithCrLf(kAskLf) << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Close on a box") << kAskLf << int(Qt::Key_C) << int(Qt::AltModifier);
    QTest::newRow("Escape on an empty input") << QByteArray() << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

void TestFilter::closeGivesTheInputUnchanged()
{
    QFETCH(QByteArray, input);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    WizardRun run;
    FilterRun filter(input);
    filter.Edit().Open();
    NextIcon();
    Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(Ended(filter));

    QCOMPARE(filter.Status(), 1);
    QCOMPARE(filter.Output(), input);
    QCOMPARE(filter.ErrorLine(), QString());
    VerifyNothingPasted(run.fake);
}

void TestFilter::badInputIsEchoedWithOneLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("error");

    QTest::newRow("call cut short")
        << QByteArray("Sub A()\n    MsgBox(\"a\", vbYesNo\nEnd Sub\n")
        << QStringLiteral("msgbox-wizard: 2:11: the parenthesis is not closed");
    QTest::newRow("too many arguments")
        << QByteArray("Sub A()\n    MsgBox \"a\", vbYesNo, \"t\", \"h\", 1, 2\nEnd Sub\n")
        << QStringLiteral("msgbox-wizard: 2:39: MsgBox takes at most five arguments");
    QTest::newRow("two calls on a line")
        << QByteArray("x = 1\r\nMsgBox \"a\": MsgBox \"b\"\r\n")
        << QStringLiteral("msgbox-wizard: 2:1: more than one MsgBox stands on this line");
}

void TestFilter::badInputIsEchoedWithOneLine()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, error);

    WizardRun run;
    FilterRun filter(input);
    QVERIFY(filter.Edit().Problem());
    filter.Edit().Open(); // opens nothing
    QVERIFY(run.child<QLabel>(QStringLiteral("lblEditing"))->text().isEmpty());

    QCOMPARE(filter.Status(), 2);
    QCOMPARE(filter.Output(), input);
    QCOMPARE(filter.ErrorLine(), error);
    VerifyNothingPasted(run.fake);
}

void TestFilter::textTheEncodingCannotHoldIsLeftAsItIs()
{
    // A Windows-1252 text and a prompt with a character it has no byte for.
    const QByteArray input = "' \xe9t\xe9\r\n";
    WizardRun run;
    FilterRun filter(input);
    filter.Edit().Open();
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("\u2192"),
                        Qt::NoModifier);
    PressFinish(run);
    QVERIFY(Ended(filter));

    QCOMPARE(filter.Status(), 1);
    QCOMPARE(filter.Output(), input);
    const QString why = QStringLiteral("The new code holds \"\u2192\", which the text's encoding (Windows-1252) cannot hold.");
    QCOMPARE(filter.ErrorLine(), QStringLiteral("msgbox-wizard: ") + why);
    QCOMPARE(run.fake.msgBoxes.size(), 1);
    QCOMPARE(run.fake.msgBoxes[0].prompt, why + QStringLiteral(" Nothing was changed."));
    VerifyNothingPasted(run.fake);
}

void TestFilter::boxThatCannotBeReplacedIsLeftAsItIs()
{
    // New code would assign sPrompt, which the text uses after the box.
    const QByteArray input = "sPrompt = \"Hi\"\n"
                             "MsgBox sPrompt\n"
                             "Debug.Print sPrompt\n";
    WizardRun run;
    FilterRun filter(input);
    filter.Edit().Open();
    QCOMPARE(run.fake.msgBoxes.size(), 1);
    QVERIFY2(run.fake.msgBoxes[0].prompt.endsWith(QStringLiteral("and Finish leaves the code unchanged.")),
             qPrintable(run.fake.msgBoxes[0].prompt));
    NextIcon();
    PressFinish(run);
    QVERIFY(Ended(filter));

    QCOMPARE(filter.Status(), 1);
    QCOMPARE(filter.Output(), input);
    QCOMPARE(filter.ErrorLine(),
             QStringLiteral("msgbox-wizard: The message box in the text, lines 1 to 2 is left as it is."));
    QCOMPARE(run.fake.msgBoxes.size(), 2);
    VerifyNothingPasted(run.fake);
}

void TestFilter::unreachableReplyIsAskedAbout_data()
{
    QTest::addColumn<int>("answer"); // to the question: vbYes 6, vbNo 7
    QTest::addColumn<int>("status");

    QTest::newRow("Yes: the new box all the same") << 6 << 0;
    QTest::newRow("No: back to the pages, then closed") << 7 << 1;
}

void TestFilter::unreachableReplyIsAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(int, status);

    WizardRun run;
    run.fake.replies = {answer};
    FilterRun filter(kAskLf);
    filter.Edit().Open();
    // Step 2, then from the Yes/No row back to OK alone.
    QTest::mouseClick(run.child<QPushButton>(QStringLiteral("cmdNext")), Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("cmdYesNo_1"));
    for (int n = 0; n < 3; ++n)
        Key(Qt::Key_Backtab);
    QCOMPARE(FocusName(), QStringLiteral("cmdOK"));
    Key(Qt::Key_Space);
    PressFinish(run);

    QCOMPARE(run.fake.msgBoxes.size(), 1);
    QVERIFY2(run.fake.msgBoxes[0].prompt.startsWith(
                 QStringLiteral("The code in the text, lines 3 to 5 tests vbYes, which the new buttons cannot return")),
             qPrintable(run.fake.msgBoxes[0].prompt));
    if (answer == 7) {
        QVERIFY(run.window); // still open on the pages
        QCOMPARE(filter.Edit().GetState(), TextEdit::State::Open);
        Key(Qt::Key_Escape);
    }
    QVERIFY(Ended(filter));
    QCOMPARE(filter.Status(), status);
    QCOMPARE(filter.Output(), status == 0 ? Replaced(kAskLf, "vbQuestion + vbYesNo", "vbQuestion") : kAskLf);
    VerifyNothingPasted(run.fake);
}

QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
