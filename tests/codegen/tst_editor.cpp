// Rewriting a message box in its module: each shape of hand-written code,
// edited with one option changed, gives the expected module byte for byte;
// editing without a change gives the module back; what cannot be edited
// safely is refused with its place, the module left as it is.

#include "decoder.h"
#include "editor.h"

#include <QTest>

#include <string>
#include <variant>

using codegen::DecodedMessageBox;
using codegen::DecodeError;
using codegen::GenerationInputs;

namespace {

// One option changed, as msgbox-codegen's options name them.
void Change(GenerationInputs& in, const QString& field, const QString& value)
{
    const std::string text = value.toStdString();
    const auto number = [&] { return static_cast<msgbox::Int16>(value.toInt()); };
    if (field == u"icon")
        in.icon = number();
    else if (field == u"buttons")
        in.buttonGroup = number();
    else if (field == u"default")
        in.defaultButton = number();
    else if (field == u"modal")
        in.systemModal = number();
    else if (field == u"prompt")
        in.prompt = text;
    else if (field == u"title") {
        // A text typed in takes the place of a kept expression.
        in.title = text;
        in.titleExpression.clear();
    }
    else if (field == u"help")
        in.helpFile = text;
    else if (field == u"context")
        in.contextId = text;
    else if (field == u"icon, asked for in LibreOffice's form") {
        in.icon = number();
        in.dialect = codegen::Dialect::LibreOffice;
    }
    else
        QVERIFY2(field.isEmpty(), qPrintable(field));
}

QString Shown(const QByteArray& text)
{
    QString out = QString::fromUtf8(text);
    out.replace(u'\r', QStringLiteral("\\r"));
    out.replace(u'\n', QStringLiteral("\\n\n"));
    return out;
}

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    void edit_data();
    void edit();
    void refused_data();
    void refused();
};

void TestEditor::edit_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<int>("line"); // of the MsgBox
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("unreachable");

    // The classic help's sample: a variable for every argument, comments on
    // the lines, an If chain with code in its branches. CR LF.
    const QByteArray sample = "Sub Demo()\r\n"
                              "    Dim Msg, Style, Title, Help, Ctxt, Response, MyString\r\n"
                              "    Msg = \"Do you want to continue ?\"    ' Define message.\r\n"
                              "    Style = vbYesNo + vbCritical + vbDefaultButton2    ' Define buttons.\r\n"
                              "    Title = \"MsgBox Demonstration\"    ' Define title.\r\n"
                              "    Help = \"DEMO.HLP\"    ' Define Help file.\r\n"
                              "    Ctxt = 1000    ' Define topic context.\r\n"
                              "    Response = MsgBox(Msg, Style, Title, Help, Ctxt)\r\n"
                              "    If Response = vbYes Then    ' User chose Yes.\r\n"
                              "        MyString = \"Yes\"    ' Perform some action.\r\n"
                              "    Else    ' User chose No.\r\n"
                              "        MyString = \"No\"    ' Perform some action.\r\n"
                              "    End If\r\n"
                              "End Sub\r\n";
    auto replaced = [](QByteArray text, const char* from, const char* to) {
        const qsizetype at = text.indexOf(from);
        return at < 0 ? QByteArray("(fixture does not hold the text)") : text.replace(at, qstrlen(from), to);
    };
    QTest::newRow("help sample: title, in its variable's assignment")
        << sample << 8 << "title" << "Demo"
        << replaced(sample, "Title = \"MsgBox Demonstration\"", "Title = \"Demo\"") << QStringList{};
    QTest::newRow("help sample: buttons; the If tests a reply they cannot return")
        << sample << 8 << "buttons" << "1"
        << replaced(sample, "Style = vbYesNo + vbCritical + vbDefaultButton2",
                    "Style = vbCritical + vbOKCancel + vbDefaultButton2")
        << QStringList{"vbYes"};
    QTest::newRow("help sample: no change") << sample << 8 << "" << "" << sample << QStringList{};

    // Line numbers, a label, LF line ends with one CR LF line, the reply
    // tested in an If with code, a literal prompt joined from two texts.
    const QByteArray numbered = "Private Sub cmdDelete_Click()\n"
                                "10  On Error GoTo Failed\n"
                                "20  r = MsgBox(\"Delete \" & \"the file?\", vbQuestion + vbYesNo, \"Files\")\r\n"
                                "30  If r = vbNo Then\n"
                                "40      Exit Sub\n"
                                "50  End If\n"
                                "60  Kill sFile\n"
                                "Failed:\n"
                                "End Sub\n";
    QTest::newRow("line numbers: icon")
        << numbered << 3 << "icon" << "48"
        << replaced(numbered, "vbQuestion + vbYesNo,", "vbExclamation + vbYesNo,") << QStringList{};
    QTest::newRow("line numbers: buttons without the tested reply")
        << numbered << 3 << "buttons" << "5"
        << replaced(numbered, "vbQuestion + vbYesNo,", "vbQuestion + vbRetryCancel,")
        << QStringList{"vbNo"};
    QTest::newRow("line numbers: prompt, the other texts as written")
        << numbered << 3 << "prompt" << "Remove it?"
        << replaced(numbered, "\"Delete \" & \"the file?\"", "\"Remove it?\"") << QStringList{};

    // A Select Case gains the new buttons' replies before its Case Else.
    const QByteArray select = "Sub Ask()\r\n"
                              "    sPrompt = \"Save?\"\r\n"
                              "    nReply = MsgBox(sPrompt, vbYesNo)\r\n"
                              "    Select Case nReply\r\n"
                              "        Case vbYes: SaveIt\r\n"
                              "        Case Else\r\n"
                              "            Beep\r\n"
                              "    End Select\r\n"
                              "End Sub\r\n";
    QTest::newRow("Select Case: a Case line for the added reply")
        << select << 3 << "buttons" << "3"
        << replaced(replaced(select, "vbYesNo)", "vbYesNoCancel)"), "        Case Else",
                    "        Case vbCancel:\r\n        Case Else")
        << QStringList{};
    QTest::newRow("Select Case: the prompt in its variable")
        << select << 3 << "prompt" << "Keep?" << replaced(select, "\"Save?\"", "\"Keep?\"") << QStringList{};
    const QByteArray selectNoElse = "\tr = MsgBox(\"Go?\", vbOKCancel)\n\tSelect Case r\n\tCase vbOK\n\t\tGo\n\tEnd Select\n";
    QTest::newRow("Select Case without Case Else: before End Select")
        << selectNoElse << 1 << "buttons" << "2"
        << QByteArray("\tr = MsgBox(\"Go?\", vbAbortRetryIgnore)\n\tSelect Case r\n\tCase vbOK\n\t\tGo\n"
                      "\tCase vbAbort:\n\tCase vbRetry:\n\tCase vbIgnore:\n\tEnd Select\n")
        << QStringList{"vbOK"};

    // VBScript: &_ continuation, MsgBox without parentheses inside an If.
    const QByteArray script = "If WScript.Arguments.Count = 0 Then\n"
                              "    MsgBox \"Drop files on me\" &_\n"
                              "        vbCrLf & \"to convert them.\", vbExclamation, \"Convert\"\n"
                              "    WScript.Quit\n"
                              "End If\n";
    QTest::newRow("VBScript: title")
        << script << 2 << "title" << "Converter" << replaced(script, "\"Convert\"", "\"Converter\"")
        << QStringList{};
    QTest::newRow("VBScript: no change") << script << 3 << "" << "" << script << QStringList{};

    QTest::newRow("parenthesised prompt in statement position gains a style")
        << QByteArray("10 MsgBox (\"Done\")\r\n") << 1 << "icon" << "64"
        << QByteArray("10 MsgBox (\"Done\"), vbInformation\r\n") << QStringList{};
    QTest::newRow("a title added keeps the empty style place")
        << QByteArray("  MsgBox \"x\"\n") << 1 << "title" << "T" << QByteArray("  MsgBox \"x\", , \"T\"\n")
        << QStringList{};
    QTest::newRow("a title removed")
        << QByteArray("MsgBox \"x\", vbCritical, \"T\"\n") << 1 << "title" << ""
        << QByteArray("MsgBox \"x\", vbCritical\n") << QStringList{};
    QTest::newRow("named arguments: one added")
        << QByteArray("MsgBox Prompt:=\"x\", Title:=\"T\"\n") << 1 << "icon" << "16"
        << QByteArray("MsgBox Prompt:=\"x\", Buttons:=vbCritical, Title:=\"T\"\n") << QStringList{};
    QTest::newRow("spaces the user wrote in the prompt stay when the title changes")
        << QByteArray("MsgBox \"   Indented  \", , \"T\"\n") << 1 << "title" << "U"
        << QByteArray("MsgBox \"   Indented  \", , \"U\"\n") << QStringList{};
    QTest::newRow("call in the If's condition, single line")
        << QByteArray("If MsgBox(\"Quit?\", vbYesNo) = vbYes Then End\r\n") << 1 << "buttons" << "1"
        << QByteArray("If MsgBox(\"Quit?\", vbOKCancel) = vbYes Then End\r\n")
        << QStringList{"vbYes"};
    // Values kept as written: expressions, extra style terms, a constant of
    // the module read through.
    const QByteArray kept = "\tr = MsgBox(\"Go?\", vbYesNo + vbMsgBoxSetForeground, App.Title)\n"
                            "\tIf r = vbYes Then Go\n";
    QTest::newRow("kept title and extra style term stay when the icon changes")
        << kept << 1 << "icon" << "16"
        << replaced(kept, "vbYesNo + vbMsgBoxSetForeground", "vbCritical + vbYesNo + vbMsgBoxSetForeground")
        << QStringList{};
    QTest::newRow("a text in place of a kept title")
        << kept << 1 << "title" << "Go on" << replaced(kept, "App.Title", "\"Go on\"") << QStringList{};
    const QByteArray constant = "Const ASK = \"Save?\"\r\n"
                                "Sub S()\r\n"
                                "    r = MsgBox(ASK, vbYesNo)\r\n"
                                "    If r = vbYes Then SaveIt\r\n"
                                "End Sub\r\n";
    QTest::newRow("the module's constant stays the prompt when the icon changes")
        << constant << 3 << "icon" << "32" << replaced(constant, "vbYesNo)", "vbQuestion + vbYesNo)")
        << QStringList{};
    // LibreOffice Basic's constants are written back into code that names
    // them, its Case lines and Chr line breaks too.
    const QByteArray libreOffice = "Sub Ask\n"
                                   "  r = MsgBox(\"Go?\", MB_YESNO, \"T\")\n"
                                   "  Select Case r\n"
                                   "    Case IDYES\n"
                                   "      Go\n"
                                   "    Case IdNo\n"
                                   "  End Select\n"
                                   "End Sub\n";
    QTest::newRow("LibreOffice: more buttons, a Case line in its form")
        << libreOffice << 2 << "buttons" << "3"
        << replaced(replaced(libreOffice, "MB_YESNO", "MB_YESNOCANCEL"), "  End Select",
                    "    Case IDCANCEL:\n  End Select")
        << QStringList{};
    QTest::newRow("LibreOffice: fewer buttons, the replies it cannot return")
        << libreOffice << 2 << "buttons" << "1"
        << replaced(replaced(libreOffice, "MB_YESNO", "MB_OKCANCEL"), "  End Select",
                    "    Case IDOK:\n    Case IDCANCEL:\n  End Select")
        << QStringList{"IDYES", "IDNO"};
    QTest::newRow("LibreOffice: a prompt of two lines")
        << libreOffice << 2 << "prompt" << "Go\r\nnow?"
        << replaced(libreOffice, "\"Go?\"", "\"Go\" & Chr(13) & Chr(10) & \"now?\"") << QStringList{};
    QTest::newRow("LibreOffice: the code's form wins over the one asked for")
        << QByteArray("MsgBox \"Hi\", vbOKOnly\n") << 1 << "icon, asked for in LibreOffice's form" << "16"
        << QByteArray("MsgBox \"Hi\", vbCritical\n") << QStringList{};
    QTest::newRow("LibreOffice: code without constants takes the form asked for")
        << QByteArray("MsgBox \"Hi\"\n") << 1 << "icon, asked for in LibreOffice's form" << "16"
        << QByteArray("MsgBox \"Hi\", MB_ICONSTOP\n") << QStringList{};
    QTest::newRow("a variable read twice keeps its value; the argument changes")
        << QByteArray("s = \"Disk\"\nMsgBox s & \" full\", , s\n") << 2 << "title" << "Alert"
        << QByteArray("s = \"Disk\"\nMsgBox s & \" full\", , \"Alert\"\n") << QStringList{};
}

void TestEditor::edit()
{
    QFETCH(QByteArray, module);
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, unreachable);

    const std::string text = module.toStdString();
    const codegen::DecodeResult decoded = codegen::DecodeMessageBoxAt(text, line);
    const auto* box = std::get_if<DecodedMessageBox>(&decoded);
    QVERIFY2(box, box ? "" : std::get<DecodeError>(decoded).message.c_str());

    // The wizard reads the box through FindMessageBoxAt and the module's
    // constants: the same inputs, so that what it did not change stays.
    const auto range = codegen::FindMessageBoxAt(text, codegen::CodePosition{line, 1});
    QVERIFY(std::holds_alternative<codegen::CodeRange>(range));
    const codegen::DecodeResult read = codegen::DecodeCodeText(text, std::get<codegen::CodeRange>(range));
    QVERIFY(std::holds_alternative<DecodedMessageBox>(read));
    QVERIFY(std::get<DecodedMessageBox>(read).inputs == box->inputs);

    // Without a change the module comes back byte for byte.
    const codegen::EditResult same = codegen::EditMessageBox(text, line, box->inputs);
    QVERIFY(std::holds_alternative<codegen::EditedModule>(same));
    QCOMPARE(Shown(QByteArray::fromStdString(std::get<codegen::EditedModule>(same).module)), Shown(module));

    GenerationInputs in = box->inputs;
    Change(in, field, value);
    const codegen::EditResult result = codegen::EditMessageBox(text, line, in);
    const auto* edited = std::get_if<codegen::EditedModule>(&result);
    QVERIFY2(edited, edited ? "" : std::get<DecodeError>(result).message.c_str());
    QCOMPARE(Shown(QByteArray::fromStdString(edited->module)), Shown(expected));
    QStringList names;
    for (const std::string& name : edited->unreachableReplies)
        names << QString::fromStdString(name);
    QCOMPARE(names, unreachable);

    // The edited box reads back as asked for.
    const codegen::DecodeResult again = codegen::DecodeMessageBoxAt(edited->module, line);
    const auto* reread = std::get_if<DecodedMessageBox>(&again);
    QVERIFY2(reread, reread ? "" : std::get<DecodeError>(again).message.c_str());
    const GenerationInputs& out = reread->inputs;
    QCOMPARE(out.icon, in.icon);
    QCOMPARE(out.buttonGroup, in.buttonGroup);
    QCOMPARE(out.defaultButton, in.defaultButton);
    QCOMPARE(out.systemModal, in.systemModal);
    QCOMPARE(out.prompt, in.prompt);
    QCOMPARE(out.title, in.title);
    QCOMPARE(out.helpFile, in.helpFile);
    QCOMPARE(out.contextId, in.contextId);
    QCOMPARE(out.promptExpression, in.promptExpression);
    QCOMPARE(out.titleExpression, in.titleExpression);
    QCOMPARE(out.extraStyle, in.extraStyle);
}

void TestEditor::refused_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<int>("errorColumn");
    QTest::addColumn<QString>("message");

    QTest::newRow("the title's variable is read after the box")
        << QByteArray("Sub A()\nsTitle = \"Files\"\nMsgBox \"x\", , sTitle\nCaption = sTitle\nEnd Sub\n") << 3 << "title"
        << "Disks" << 4 << 11 << "sTitle is used here too, outside the message box; its value is left as it is";
    QTest::newRow("no MsgBox on the line") << QByteArray("x = 1\nMsgBox \"a\"\n") << 1 << "" << "" << 1 << 1
                                           << "no MsgBox stands at the cursor";
    QTest::newRow("an unreadable box, at its place in the module")
        << QByteArray("Sub A()\n  MsgBox \"x\", vbOops\nEnd Sub\n") << 2 << "icon" << "16" << 2 << 15
        << "unknown constant vbOops";
}

void TestEditor::refused()
{
    QFETCH(QByteArray, module);
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, errorLine);
    QFETCH(int, errorColumn);
    QFETCH(QString, message);

    const std::string text = module.toStdString();
    GenerationInputs in;
    if (const auto decoded = codegen::DecodeMessageBoxAt(text, line); std::holds_alternative<DecodedMessageBox>(decoded))
        in = std::get<DecodedMessageBox>(decoded).inputs;
    Change(in, field, value);
    const codegen::EditResult result = codegen::EditMessageBox(text, line, in);
    const auto* error = std::get_if<DecodeError>(&result);
    QVERIFY(error);
    QCOMPARE(QString::fromStdString(error->message), message);
    QCOMPARE(error->where.line, errorLine);
    QCOMPARE(error->where.column, errorColumn);
}

QTEST_APPLESS_MAIN(TestEditor)
#include "tst_editor.moc"
