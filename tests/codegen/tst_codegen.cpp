// The expression builders and the code text built from the generation
// inputs. Expected texts are written line by line; CR LF ends every line.
// The worked examples' inputs and texts are shared with the other tests and
// the benchmark.

#include "worked_examples.h"
#include "code_text.h"
#include "codegen.h"
#include "text_encoding.h"
#include "utf8.h"

#include <QTest>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using codegen::GenerationInputs;

Q_DECLARE_METATYPE(GenerationInputs)

namespace {

using code_text::Bytes;
using code_text::Lines;
using code_text::TrimmedLines;

// Inputs shared by most rows: a plain prompt, every field of the last step
// filled, and values whose names show in the code text when they count.
GenerationInputs Full(short step, short useSettings, short useVariables, short declareVariables)
{
    GenerationInputs in;
    in.step = step;
    in.useSettings = useSettings;
    in.useVariables = useVariables;
    in.declareVariables = declareVariables;
    in.icon = 64;
    in.buttonGroup = 3;
    in.defaultButton = 256;
    in.prompt = "Hi";
    in.systemModal = 1;
    in.title = "T";
    in.helpFile = "h.hlp";
    in.contextId = "7";
    return in;
}

// The value of a string expression made of literals, the constants vbCrLf,
// vbCr and vbLf and the operator " & ", as Visual Basic would compute it; no
// value when the expression is not of that form (a raw line break or a lone
// double quote inside a literal, a dangling join, an unknown term).
std::optional<std::string> Evaluate(std::string_view expression)
{
    std::string value;
    if (expression.empty())
        return value;
    for (;;) {
        if (expression.starts_with('"')) {
            std::size_t i = 1;
            for (;;) {
                if (i >= expression.size() || expression[i] == '\r' || expression[i] == '\n')
                    return std::nullopt;
                if (expression[i] == '"') {
                    if (i + 1 < expression.size() && expression[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += expression[i++];
            }
            expression.remove_prefix(i);
        } else if (expression.starts_with("vbCrLf")) {
            value += "\r\n";
            expression.remove_prefix(6);
        } else if (expression.starts_with("vbCr")) {
            value += '\r';
            expression.remove_prefix(4);
        } else if (expression.starts_with("vbLf")) {
            value += '\n';
            expression.remove_prefix(4);
        } else {
            return std::nullopt;
        }
        if (expression.empty())
            return value;
        if (!expression.starts_with(" & "))
            return std::nullopt;
        expression.remove_prefix(3);
    }
}

// Every text of up to `length` characters drawn from `alphabet`.
std::vector<std::string> AllTexts(std::string_view alphabet, int length)
{
    std::vector<std::string> texts{std::string()};
    for (std::size_t from = 0; length-- > 0;) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    return texts;
}

GenerationInputs With(GenerationInputs in, void (*change)(GenerationInputs&))
{
    change(in);
    return in;
}

} // namespace

class TestCodegen : public QObject {
    Q_OBJECT

private slots:
    void appendArgument_data();
    void appendArgument();
    void addStyleTerm_data();
    void addStyleTerm();
    void trimTrailingCommas_data();
    void trimTrailingCommas();
    void quoteText_data();
    void quoteText();
    void promptExpression_data();
    void promptExpression();
    void expressionsKeepTheValue();
    void workedExamples_data();
    void workedExamples();
    void codeText_data();
    void codeText();
    void utf8SequenceAt_data();
    void utf8SequenceAt();
    void expressionProblem_data();
    void expressionProblem();
    void textEncoding_data();
    void textEncoding();
};

void TestCodegen::appendArgument_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("name") << QByteArray("sPrompt") << QByteArray("vbOKOnly")
                          << QByteArray("sPrompt, vbOKOnly");
    QTest::newRow("empty") << QByteArray("sPrompt, vbOKOnly") << QByteArray()
                           << QByteArray("sPrompt, vbOKOnly,");
    QTest::newRow("after empty") << QByteArray("sPrompt, vbOKOnly,") << QByteArray("sHelpFile")
                                 << QByteArray("sPrompt, vbOKOnly,, sHelpFile");
    QTest::newRow("spaces alone") << QByteArray("a") << QByteArray("   ") << QByteArray("a,");
    QTest::newRow("trailing spaces go") << QByteArray("a") << QByteArray("x  ")
                                        << QByteArray("a, x");
    QTest::newRow("leading spaces stay") << QByteArray("a") << QByteArray("  x")
                                         << QByteArray("a,   x");
    QTest::newRow("list not trimmed") << QByteArray("a ") << QByteArray() << QByteArray("a ,");
}

void TestCodegen::appendArgument()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, result);

    std::string text = list.toStdString();
    codegen::AppendArgument(text, argument.toStdString());
    QCOMPARE(Bytes(text), result);
}

void TestCodegen::addStyleTerm_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("term");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("first term") << QByteArray() << QByteArray("vbQuestion")
                                << QByteArray("vbQuestion");
    QTest::newRow("second term") << QByteArray("vbQuestion") << QByteArray("vbYesNo")
                                 << QByteArray("vbQuestion + vbYesNo");
    QTest::newRow("empty term") << QByteArray("vbQuestion") << QByteArray()
                                << QByteArray("vbQuestion");
    QTest::newRow("empty both") << QByteArray() << QByteArray() << QByteArray();
}

void TestCodegen::addStyleTerm()
{
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, term);
    QFETCH(QByteArray, result);

    std::string text = style.toStdString();
    codegen::AddStyleTerm(text, term.toStdString());
    QCOMPARE(Bytes(text), result);

    // The same style at the end of a call line: the text before it does not
    // count as a term.
    const std::string line = "\tMsgBox sPrompt, ";
    std::string buffer = line + style.toStdString();
    codegen::AddStyleTerm(buffer, line.size(), term.toStdString());
    QCOMPARE(Bytes(buffer), Bytes(line) + result);
}

void TestCodegen::trimTrailingCommas_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("three") << QByteArray("sPrompt, vbOKOnly,,,") << QByteArray("sPrompt, vbOKOnly");
    QTest::newRow("four") << QByteArray("sPrompt,,,,") << QByteArray("sPrompt");
    QTest::newRow("middle kept") << QByteArray("a,, b") << QByteArray("a,, b");
    QTest::newRow("commas alone") << QByteArray(",,,") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("only commas go") << QByteArray("a, ") << QByteArray("a, ");
}

void TestCodegen::trimTrailingCommas()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, result);

    std::string s = text.toStdString();
    codegen::TrimTrailingCommas(s);
    QCOMPARE(Bytes(s), result);

    // The same list at the end of a buffer that itself ends in commas: those
    // stay.
    const std::string before = "kept,,";
    std::string buffer = before + text.toStdString();
    codegen::TrimTrailingCommas(buffer, before.size());
    QCOMPARE(Bytes(buffer), Bytes(before) + result);
}

void TestCodegen::quoteText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("plain") << QByteArray("Editor") << QByteArray("\"Editor\"");
    QTest::newRow("trimmed") << QByteArray(" Hello ") << QByteArray("\"Hello\"");
    QTest::newRow("spaces alone") << QByteArray("   ") << QByteArray("\"\"");
    QTest::newRow("tabs stay") << QByteArray("\tx \t") << QByteArray("\"\tx \t\"");
    QTest::newRow("inner spaces stay") << QByteArray(" a  b ") << QByteArray("\"a  b\"");
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e") << QByteArray("\"Gr\xc3\xbc\xc3\x9f" "e\"");
    // A double quote is doubled inside the literal.
    QTest::newRow("quotes doubled") << QByteArray("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("trim before doubling") << QByteArray(" \"a\" ") << QByteArray("\"\"\"a\"\"\"");
    QTest::newRow("quote alone") << QByteArray("\"") << QByteArray("\"\"\"\"");
    // Line-break characters become constants joined to the quoted runs.
    QTest::newRow("lone CR") << QByteArray("x\ry") << QByteArray("\"x\" & vbCr & \"y\"");
    QTest::newRow("lone LF") << QByteArray("x\ny") << QByteArray("\"x\" & vbLf & \"y\"");
    QTest::newRow("CR LF then CR") << QByteArray("a\r\n\r") << QByteArray("\"a\" & vbCrLf & vbCr");
    QTest::newRow("title ending in LF") << QByteArray("T\n") << QByteArray("\"T\" & vbLf");
    QTest::newRow("LF then CR is no pair") << QByteArray("a\n\rb")
                                           << QByteArray("\"a\" & vbLf & vbCr & \"b\"");
    QTest::newRow("CR alone") << QByteArray("\r") << QByteArray("vbCr");
    QTest::newRow("CR in spaces") << QByteArray("  \r  ") << QByteArray("vbCr");
    QTest::newRow("spaces inside kept") << QByteArray(" a \r b ")
                                        << QByteArray("\"a \" & vbCr & \" b\"");
    QTest::newRow("quote after break") << QByteArray("\n\"") << QByteArray("vbLf & \"\"\"\"");
}

void TestCodegen::quoteText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, result);

    QCOMPARE(Bytes(codegen::QuoteText(text.toStdString())), result);
}

void TestCodegen::promptExpression_data()
{
    QTest::addColumn<QByteArray>("prompt");
    QTest::addColumn<QByteArray>("expression");

    QTest::newRow("one line") << QByteArray("Hello") << QByteArray("\"Hello\"");
    QTest::newRow("one line trimmed") << QByteArray(" Hello ") << QByteArray("\"Hello\"");
    QTest::newRow("two lines") << QByteArray("Line one\r\nLine two")
                               << QByteArray("\"Line one\" & vbCrLf & \"Line two\"");
    QTest::newRow("empty line between") << QByteArray("a\r\n\r\nb")
                                        << QByteArray("\"a\" & vbCrLf & vbCrLf & \"b\"");
    QTest::newRow("ends in break") << QByteArray("a\r\n") << QByteArray("\"a\" & vbCrLf");
    QTest::newRow("last line spaces") << QByteArray("a\r\n  ") << QByteArray("\"a\" & vbCrLf & \"\"");
    QTest::newRow("middle line spaces") << QByteArray("a\r\n  \r\nb")
                                        << QByteArray("\"a\" & vbCrLf & \"\" & vbCrLf & \"b\"");
    QTest::newRow("spaces alone") << QByteArray("   ") << QByteArray("\"\"");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("each line trimmed") << QByteArray(" a b \r\n c ")
                                       << QByteArray("\"a b\" & vbCrLf & \"c\"");
    QTest::newRow("first line spaces") << QByteArray("  \r\nb") << QByteArray("\"\" & vbCrLf & \"b\"");
    // An empty first line gives its line break alone, without a join before it.
    QTest::newRow("empty first line") << QByteArray("\r\na") << QByteArray("vbCrLf & \"a\"");
    QTest::newRow("two empty first lines") << QByteArray("\r\n\r\na")
                                           << QByteArray("vbCrLf & vbCrLf & \"a\"");
    QTest::newRow("break alone") << QByteArray("\r\n") << QByteArray("vbCrLf");
    QTest::newRow("empty line at both ends") << QByteArray("\r\na\r\n")
                                             << QByteArray("vbCrLf & \"a\" & vbCrLf");
    // Lone CR and LF do not break the prompt; they stay in their line as constants.
    QTest::newRow("lone CR in line") << QByteArray("a\rb\r\nc")
                                     << QByteArray("\"a\" & vbCr & \"b\" & vbCrLf & \"c\"");
    QTest::newRow("lone LF alone") << QByteArray("a\nb") << QByteArray("\"a\" & vbLf & \"b\"");
    QTest::newRow("CR before the pair") << QByteArray("a\r\r\nb")
                                        << QByteArray("\"a\" & vbCr & vbCrLf & \"b\"");
    QTest::newRow("quotes in lines") << QByteArray("say \"hi\"\r\n\"ok\"")
                                     << QByteArray("\"say \"\"hi\"\"\" & vbCrLf & \"\"\"ok\"\"\"");
}

void TestCodegen::promptExpression()
{
    QFETCH(QByteArray, prompt);
    QFETCH(QByteArray, expression);

    QCOMPARE(Bytes(codegen::BuildPromptExpression(prompt.toStdString())), expression);
}

// Over every short text of letters, spaces, quotes, CRs and LFs: the quoted
// text is a valid expression whose value is the trimmed text, and the prompt
// expression's value is the prompt with each line trimmed.
void TestCodegen::expressionsKeepTheValue()
{
    for (const std::string& text : AllTexts("a \"\r\n", 6)) {
        const QByteArray shown = QByteArray::fromStdString(text).toPercentEncoding();

        const std::string quoted = codegen::QuoteText(text);
        const auto quotedValue = Evaluate(quoted);
        QVERIFY2(quotedValue.has_value(), shown.constData());
        QVERIFY2(*quotedValue == codegen::TrimSpaces(text), shown.constData());
        QCOMPARE(quoted.empty(), text.empty());

        const auto promptValue = Evaluate(codegen::BuildPromptExpression(text));
        QVERIFY2(promptValue.has_value(), shown.constData());
        QVERIFY2(*promptValue == TrimmedLines(text), shown.constData());
    }
}

void TestCodegen::workedExamples_data()
{
    QTest::addColumn<GenerationInputs>("inputs");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("chars");

    QTest::newRow("1 variables, reply block")
        << worked_examples::kSaveChanges << Bytes(worked_examples::kSaveChangesCode) << 15 << 302;
    QTest::newRow("2 step 1, two-line prompt")
        << worked_examples::kHelloWorld << Bytes(worked_examples::kHelloWorldCode) << 5 << 59;
    QTest::newRow("3 group 0, help file")
        << worked_examples::kDiskFull << Bytes(worked_examples::kDiskFullCode) << 5 << 84;
    QTest::newRow("4 step 2, reply only declared")
        << worked_examples::kRetry << Bytes(worked_examples::kRetryCode) << 10 << 178;
}

void TestCodegen::workedExamples()
{
    QFETCH(GenerationInputs, inputs);
    QFETCH(QByteArray, code);
    QFETCH(int, lines);
    QFETCH(int, chars);

    // The expected text itself must match the stated counts.
    QCOMPARE(code.count("\r\n"), lines);
    QCOMPARE(code.size(), chars);

    QCOMPARE(Bytes(codegen::BuildCodeText(inputs)), code);

    // AppendCodeText adds the same text after what the buffer holds.
    std::string buffer = "kept\r\n";
    codegen::AppendCodeText(inputs, buffer);
    QCOMPARE(Bytes(buffer), "kept\r\n" + code);
}

void TestCodegen::codeText_data()
{
    QTest::addColumn<GenerationInputs>("inputs");
    QTest::addColumn<QByteArray>("code");

    // Every field counts: the code text of a finish at step 3.
    const QByteArray allVariables = Lines({
        "Dim sPrompt     As String",
        "Dim sTitle      As String",
        "Dim sHelpFile   As String",
        "Dim sContextID  As String",
        "Dim nReply      As Integer",
        "",
        "\tsPrompt = \"Hi\"",
        "\tsTitle = \"T\"",
        "\tsHelpFile = \"h.hlp\"",
        "\tsContextID = 7",
        "",
        "\tnReply = MsgBox (sPrompt, vbInformation + vbYesNoCancel + vbDefaultButton2 + vbSystemModal, "
        "sTitle, sHelpFile, sContextID)",
        "",
        "\tSelect Case nReply",
        "\t\tCase vbYes:",
        "\t\tCase vbNo:",
        "\t\tCase vbCancel:",
        "\tEnd Select",
        "",
    });
    const QByteArray allLiterals = Lines({
        "Dim nReply      As Integer",
        "",
        "",
        "\tnReply = MsgBox (\"Hi\", vbInformation + vbYesNoCancel + vbDefaultButton2 + vbSystemModal, "
        "\"T\", \"h.hlp\", 7)",
        "",
        "\tSelect Case nReply",
        "\t\tCase vbYes:",
        "\t\tCase vbNo:",
        "\t\tCase vbCancel:",
        "\tEnd Select",
        "",
    });
    const QByteArray yesNoCancelBlock = Lines({
        "\tSelect Case nReply",
        "\t\tCase vbYes:",
        "\t\tCase vbNo:",
        "\t\tCase vbCancel:",
        "\tEnd Select",
        "",
    });

    // Steps and UseSettings.
    QTest::newRow("step 3") << Full(3, 0, 1, 1) << allVariables;
    QTest::newRow("step 1 with UseSettings") << Full(1, 1, 1, 1) << allVariables;
    QTest::newRow("step 2 with UseSettings") << Full(2, 1, 0, 1) << allLiterals;
    QTest::newRow("step 1 uses prompt and icon alone")
        << Full(1, 0, 1, 1)
        << Lines({"Dim sPrompt     As String", "", "\tsPrompt = \"Hi\"", "",
                  "\tMsgBox sPrompt, vbInformation", "", ""});
    QTest::newRow("step 2 ignores the last step")
        << Full(2, 0, 1, 1)
        << Lines({"Dim sPrompt     As String", "Dim nReply      As Integer", "",
                  "\tsPrompt = \"Hi\"", "",
                  "\tnReply = MsgBox (sPrompt, vbInformation + vbYesNoCancel + vbDefaultButton2)",
                  ""}) + yesNoCancelBlock;
    QTest::newRow("UseSettings -1 is off")
        << Full(1, -1, 0, 0) << Lines({"", "", "\tMsgBox \"Hi\", vbInformation", "", ""});

    // UseVariables and DeclareVariables: only 1 is on.
    QTest::newRow("variables, no declarations")
        << Full(3, 0, 1, 0)
        << Lines({"", "\tsPrompt = \"Hi\"", "\tsTitle = \"T\"", "\tsHelpFile = \"h.hlp\"",
                  "\tsContextID = 7", "",
                  "\tnReply = MsgBox (sPrompt, vbInformation + vbYesNoCancel + vbDefaultButton2 + "
                  "vbSystemModal, sTitle, sHelpFile, sContextID)",
                  ""}) + yesNoCancelBlock;
    QTest::newRow("UseVariables 2 is off") << Full(3, 0, 2, 1) << allLiterals;
    QTest::newRow("DeclareVariables -1 is off")
        << Full(3, 0, 0, -1)
        << Lines({"", "",
                  "\tnReply = MsgBox (\"Hi\", vbInformation + vbYesNoCancel + vbDefaultButton2 + "
                  "vbSystemModal, \"T\", \"h.hlp\", 7)",
                  ""}) + yesNoCancelBlock;
    QTest::newRow("system modal 2 is off")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) { in.systemModal = 2; })
        << Lines({"", "",
                  "\tnReply = MsgBox (\"Hi\", vbInformation + vbYesNoCancel + vbDefaultButton2, "
                  "\"T\", \"h.hlp\", 7)",
                  ""}) + yesNoCancelBlock;

    // Button group 0.
    QTest::newRow("group 0: statement, no default")
        << With(Full(3, 0, 0, 1), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.defaultButton = 512;
               in.systemModal = 0;
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly, \"T\", \"h.hlp\", 7", "", ""});
    QTest::newRow("group 0 at step 2 with variables")
        << With(Full(2, 0, 1, 1), [](GenerationInputs& in) { in.buttonGroup = 0; })
        << Lines({"Dim sPrompt     As String", "", "\tsPrompt = \"Hi\"", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly", "", ""});

    // Empty style and trailing arguments.
    QTest::newRow("no icon at step 1: prompt alone")
        << With(Full(1, 0, 0, 1), [](GenerationInputs& in) { in.icon = 0; })
        << Lines({"", "", "\tMsgBox \"Hi\"", "", ""});
    QTest::newRow("no icon at step 1 with variables")
        << With(Full(1, 0, 1, 0), [](GenerationInputs& in) { in.icon = 0; })
        << Lines({"", "\tsPrompt = \"Hi\"", "", "\tMsgBox sPrompt", "", ""});
    QTest::newRow("no style before a title")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.icon = 0;
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.helpFile.clear();
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbOKOnly, \"T\"", "", ""});

    // Title, help file and context ID.
    QTest::newRow("empty title before help file")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.title.clear();
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly,, \"h.hlp\", 7", "", ""});
    QTest::newRow("empty title before help file, variables")
        << With(Full(3, 0, 1, 1), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.title.clear();
           })
        << Lines({"Dim sPrompt     As String", "Dim sHelpFile   As String",
                  "Dim sContextID  As String", "", "\tsPrompt = \"Hi\"",
                  "\tsHelpFile = \"h.hlp\"", "\tsContextID = 7", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly,, sHelpFile, sContextID", "", ""});
    QTest::newRow("no help file: context ignored")
        << With(Full(3, 0, 1, 1), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.helpFile.clear();
           })
        << Lines({"Dim sPrompt     As String", "Dim sTitle      As String", "",
                  "\tsPrompt = \"Hi\"", "\tsTitle = \"T\"", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly, sTitle", "", ""});
    QTest::newRow("help file, empty context")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.contextId.clear();
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly, \"T\", \"h.hlp\"", "", ""});
    QTest::newRow("context trimmed, not quoted")
        << With(Full(3, 0, 1, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.title.clear();
               in.contextId = "  12 ";
           })
        << Lines({"", "\tsPrompt = \"Hi\"", "\tsHelpFile = \"h.hlp\"", "\tsContextID = 12", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly,, sHelpFile, sContextID", "", ""});
    QTest::newRow("context of spaces is empty")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.contextId = "   ";
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly, \"T\", \"h.hlp\"", "", ""});
    QTest::newRow("blank title and help file, variables")
        << With(Full(3, 0, 1, 1), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.title = " ";
               in.helpFile = "  ";
           })
        << Lines({"Dim sPrompt     As String", "Dim sTitle      As String",
                  "Dim sHelpFile   As String", "Dim sContextID  As String", "",
                  "\tsPrompt = \"Hi\"", "\tsTitle = \"\"", "\tsHelpFile = \"\"",
                  "\tsContextID = 7", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly, sTitle, sHelpFile, sContextID", "",
                  ""});
    QTest::newRow("blank help file lets context count")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.title.clear();
               in.helpFile = "  ";
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly,, \"\", 7", "", ""});

    // The names of the variables, as code read back gives them: "As" stays
    // in its column, one space after a longer name.
    QTest::newRow("variable names of the edited code")
        << With(Full(3, 0, 1, 1), [](GenerationInputs& in) {
               in.promptVariable = "Msg";
               in.titleVariable = "sWindowTitleText";
               in.helpFileVariable = "h";
               in.contextVariable = "nTopic";
               in.replyVariable = "r";
           })
        << Lines({"Dim Msg         As String", "Dim sWindowTitleText As String", "Dim h           As String",
                  "Dim nTopic      As String", "Dim r           As Integer", "", "\tMsg = \"Hi\"",
                  "\tsWindowTitleText = \"T\"", "\th = \"h.hlp\"", "\tnTopic = 7", "",
                  "\tr = MsgBox (Msg, vbInformation + vbYesNoCancel + vbDefaultButton2 + vbSystemModal, "
                  "sWindowTitleText, h, nTopic)",
                  "", "\tSelect Case r", "\t\tCase vbYes:", "\t\tCase vbNo:", "\t\tCase vbCancel:", "\tEnd Select",
                  ""});

    // Values outside the tables.
    QTest::newRow("group outside table")
        << With(Full(3, 0, 0, 1), [](GenerationInputs& in) {
               in.buttonGroup = 7;
               in.systemModal = 0;
               in.title.clear();
               in.helpFile.clear();
           })
        << Lines({"Dim nReply      As Integer", "", "",
                  "\tnReply = MsgBox (\"Hi\", vbInformation + vbDefaultButton2)", "",
                  "\tSelect Case nReply", "\tEnd Select", ""});
    QTest::newRow("every value outside tables")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.icon = 8;
               in.buttonGroup = -1;
               in.defaultButton = 100;
               in.systemModal = 0;
               in.title.clear();
               in.helpFile.clear();
           })
        << Lines({"", "", "\tnReply = MsgBox (\"Hi\")", "", "\tSelect Case nReply",
                  "\tEnd Select", ""});

    // Texts that need more than quotes around them.
    QTest::newRow("empty prompt is an empty literal")
        << With(Full(1, 0, 0, 0), [](GenerationInputs& in) { in.prompt.clear(); })
        << Lines({"", "", "\tMsgBox \"\", vbInformation", "", ""});
    QTest::newRow("empty prompt assigned")
        << With(Full(1, 0, 1, 0), [](GenerationInputs& in) { in.prompt.clear(); })
        << Lines({"", "\tsPrompt = \"\"", "", "\tMsgBox sPrompt, vbInformation", "", ""});
    QTest::newRow("prompt of spaces")
        << With(Full(1, 0, 0, 0), [](GenerationInputs& in) { in.prompt = "   "; })
        << Lines({"", "", "\tMsgBox \"\", vbInformation", "", ""});
    QTest::newRow("prompt with empty first line")
        << With(Full(1, 0, 1, 0), [](GenerationInputs& in) { in.prompt = "\r\n\r\nHi there \r\n"; })
        << Lines({"", "\tsPrompt = vbCrLf & vbCrLf & \"Hi there\" & vbCrLf", "",
                  "\tMsgBox sPrompt, vbInformation", "", ""});
    QTest::newRow("quotes and breaks in texts")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.prompt = "Open \"a\"?\r\nNow";
               in.title = "T\n";
               in.helpFile = "my \"help\".hlp";
           })
        << Lines({"", "",
                  "\tMsgBox \"Open \"\"a\"\"?\" & vbCrLf & \"Now\", vbInformation + vbOKOnly, "
                  "\"T\" & vbLf, \"my \"\"help\"\".hlp\", 7",
                  "", ""});
    QTest::newRow("title with a CR LF, variables")
        << With(Full(3, 0, 1, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.title = "One\r\nTwo";
               in.helpFile.clear();
           })
        << Lines({"", "\tsPrompt = \"Hi\"", "\tsTitle = \"One\" & vbCrLf & \"Two\"", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly, sTitle", "", ""});

    // Kept expressions stand in place of their texts: in the assignments
    // with variables, in the call without; extra style terms come last.
    QTest::newRow("kept expressions, variables")
        << With(Full(3, 0, 1, 1), [](GenerationInputs& in) {
               in.promptExpression = "\"Delete \" & sName & \"?\"";
               in.titleExpression = "App.Title";
               in.helpFileExpression = "App.HelpFile";
               in.contextExpression = "HELP_DELETE";
               in.extraStyle = "vbMsgBoxSetForeground + vbMsgBoxHelpButton";
           })
        << Lines({
               "Dim sPrompt     As String",
               "Dim sTitle      As String",
               "Dim sHelpFile   As String",
               "Dim sContextID  As String",
               "Dim nReply      As Integer",
               "",
               "\tsPrompt = \"Delete \" & sName & \"?\"",
               "\tsTitle = App.Title",
               "\tsHelpFile = App.HelpFile",
               "\tsContextID = HELP_DELETE",
               "",
               "\tnReply = MsgBox (sPrompt, vbInformation + vbYesNoCancel + vbDefaultButton2 + vbSystemModal + "
               "vbMsgBoxSetForeground + vbMsgBoxHelpButton, sTitle, sHelpFile, sContextID)",
               "",
           }) + yesNoCancelBlock;
    QTest::newRow("kept expressions, literals; an empty text with its expression")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.prompt.clear();
               in.promptExpression = "Err.Description";
               in.title.clear();
               in.titleExpression = "LoadResString(101)";
               in.contextExpression = "Err.HelpContext";
           })
        << Lines({"", "",
                  "\tMsgBox Err.Description, vbInformation + vbOKOnly, LoadResString(101), \"h.hlp\", "
                  "Err.HelpContext",
                  "", ""});
    QTest::newRow("kept title counts only at the last step")
        << With(Full(2, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.titleExpression = "App.Title";
               in.extraStyle = "vbMsgBoxSetForeground";
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly + vbMsgBoxSetForeground", "", ""});
    QTest::newRow("kept context without a help file is left out")
        << With(Full(3, 0, 0, 0), [](GenerationInputs& in) {
               in.buttonGroup = 0;
               in.systemModal = 0;
               in.helpFile.clear();
               in.contextExpression = "HELP_ID";
           })
        << Lines({"", "", "\tMsgBox \"Hi\", vbInformation + vbOKOnly, \"T\"", "", ""});

    // LibreOffice Basic's form: its constants and Chr line breaks; the help
    // file and context number, which its MsgBox ignores, are left out.
    QTest::newRow("LibreOffice, step 3 with variables")
        << With(Full(3, 0, 1, 1), [](GenerationInputs& in) {
               in.dialect = codegen::Dialect::LibreOffice;
               in.prompt = "Save \"a\"?\r\n\r\nGr\u00fc\u00dfe";
               in.title = "A\nB\rC";
           })
        << Lines({
               "Dim sPrompt     As String",
               "Dim sTitle      As String",
               "Dim nReply      As Integer",
               "",
               "\tsPrompt = \"Save \"\"a\"\"?\" & Chr(13) & Chr(10) & Chr(13) & Chr(10) & \"Gr\u00fc\u00dfe\"",
               "\tsTitle = \"A\" & Chr(10) & \"B\" & Chr(13) & \"C\"",
               "",
               "\tnReply = MsgBox (sPrompt, MB_ICONINFORMATION + MB_YESNOCANCEL + MB_DEFBUTTON2 + MB_SYSTEMMODAL, "
               "sTitle)",
               "",
               "\tSelect Case nReply",
               "\t\tCase IDYES:",
               "\t\tCase IDNO:",
               "\t\tCase IDCANCEL:",
               "\tEnd Select",
               "",
           });
    QTest::newRow("LibreOffice, literals, every reply constant")
        << With(Full(3, 0, 0, 1), [](GenerationInputs& in) {
               in.dialect = codegen::Dialect::LibreOffice;
               in.icon = 16;
               in.buttonGroup = 2;
               in.defaultButton = 512;
               in.systemModal = 0;
               in.helpFile = "h.hlp";
               in.helpFileExpression = "App.HelpFile";
           })
        << Lines({"Dim nReply      As Integer", "", "",
                  "\tnReply = MsgBox (\"Hi\", MB_ICONSTOP + MB_ABORTRETRYIGNORE + MB_DEFBUTTON3, \"T\")", "",
                  "\tSelect Case nReply", "\t\tCase IDABORT:", "\t\tCase IDRETRY:", "\t\tCase IDIGNORE:",
                  "\tEnd Select", ""});
    QTest::newRow("LibreOffice, the other groups and icons")
        << With(Full(2, 0, 0, 0), [](GenerationInputs& in) {
               in.dialect = codegen::Dialect::LibreOffice;
               in.icon = 32;
               in.buttonGroup = 5;
           })
        << Lines({"", "", "\tnReply = MsgBox (\"Hi\", MB_ICONQUESTION + MB_RETRYCANCEL + MB_DEFBUTTON2)", "",
                  "\tSelect Case nReply", "\t\tCase IDRETRY:", "\t\tCase IDCANCEL:", "\tEnd Select", ""});
}

void TestCodegen::codeText()
{
    QFETCH(GenerationInputs, inputs);
    QFETCH(QByteArray, code);

    QCOMPARE(Bytes(codegen::BuildCodeText(inputs)), code);
}

void TestCodegen::expressionProblem_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QByteArray>("problem");

    QTest::newRow("none") << QByteArray() << QByteArray();
    QTest::newRow("property") << QByteArray("App.Title") << QByteArray();
    QTest::newRow("call with a named argument") << QByteArray("Fmt(x, Style:=1)") << QByteArray();
    QTest::newRow("quotes, colon and apostrophe in a text")
        << QByteArray("\"a: \"\"b\"\" 'c\" & s") << QByteArray();
    QTest::newRow("line break") << QByteArray("a &\r\nb") << QByteArray("the expression holds a line break");
    QTest::newRow("statement separator")
        << QByteArray("App.Title: Kill f") << QByteArray("the expression holds a ':' that would end the statement");
    QTest::newRow("comment") << QByteArray("App.Title ' x") << QByteArray("the expression holds a ' comment");
    QTest::newRow("open text") << QByteArray("\"abc") << QByteArray("the expression has a text without its closing quote");
    QTest::newRow("open parenthesis") << QByteArray("F(1") << QByteArray("the expression leaves a parenthesis open");
    QTest::newRow("closing parenthesis first")
        << QByteArray("a) + (b") << QByteArray("the expression closes a parenthesis it did not open");
    QTest::newRow("blank at an end") << QByteArray("a ") << QByteArray("the expression has blanks at its ends");
    QTest::newRow("continuation") << QByteArray("a & _") << QByteArray("the expression ends in a line continuation");
}

void TestCodegen::expressionProblem()
{
    QFETCH(QByteArray, expression);
    QFETCH(QByteArray, problem);
    QCOMPARE(Bytes(std::string(codegen::ExpressionProblem(expression.toStdString()))), problem);
}

void TestCodegen::textEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("text"); // as UTF-8

    using codegen::TextEncoding;
    QTest::newRow("ASCII") << QByteArray("MsgBox \"x\"") << int(TextEncoding::Windows1252) << QByteArray("MsgBox \"x\"");
    QTest::newRow("UTF-8") << QByteArray("\xc3\xa9") << int(TextEncoding::Utf8) << QByteArray("\xc3\xa9");
    QTest::newRow("UTF-8 with its mark, a second mark kept")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx") << int(TextEncoding::Utf8Bom) << QByteArray("\xef\xbb\xbfx");
    QTest::newRow("Windows-1252, the undefined bytes kept")
        << QByteArray("\x80\x81\x8d\x8f\x90\x9d\x9f\xe9") << int(TextEncoding::Windows1252)
        << QByteArray("\xe2\x82\xac\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d\xc5\xb8\xc3\xa9");
    QTest::newRow("a mark, then not UTF-8: its bytes are characters")
        << QByteArray("\xef\xbb\xbf\xe9") << int(TextEncoding::Windows1252) << QByteArray("\xc3\xaf\xc2\xbb\xc2\xbf\xc3\xa9");
}

void TestCodegen::textEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QByteArray, text);
    const std::string_view raw(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(int(codegen::DetectEncoding(raw)), encoding);
    const std::optional<std::string> decoded = codegen::DecodeText(raw, codegen::TextEncoding(encoding));
    QVERIFY(decoded);
    QCOMPARE(Bytes(*decoded), text);
    // Written back in its encoding, byte for byte.
    const std::optional<std::string> encoded = codegen::EncodeText(*decoded, codegen::TextEncoding(encoding));
    QVERIFY(encoded);
    QCOMPARE(Bytes(*encoded), bytes);
}

QTEST_APPLESS_MAIN(TestCodegen)
// The bounds of valid UTF-8: each first byte's range, each second byte's
// range where the first narrows it, sequences cut short at the end.
void TestCodegen::utf8SequenceAt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("length");

    QTest::newRow("ASCII") << QByteArray("ab") << 1 << 1;
    QTest::newRow("NUL") << QByteArray("\0", 1) << 0 << 1;
    QTest::newRow("two bytes, lowest") << QByteArray("\xC2\x80") << 0 << 2;
    QTest::newRow("two bytes, overlong") << QByteArray("\xC1\xBF") << 0 << 0;
    QTest::newRow("stray continuation") << QByteArray("a\x80") << 1 << 0;
    QTest::newRow("three bytes, lowest") << QByteArray("\xE0\xA0\x80") << 0 << 3;
    QTest::newRow("three bytes, overlong") << QByteArray("\xE0\x9F\xBF") << 0 << 0;
    QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF") << 0 << 3;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 0 << 0;
    QTest::newRow("three bytes, cut short") << QByteArray("\xE2\x82") << 0 << 0;
    QTest::newRow("three bytes, ASCII inside") << QByteArray("\xE2\x82" "a") << 0 << 0;
    QTest::newRow("four bytes, lowest") << QByteArray("\xF0\x90\x80\x80") << 0 << 4;
    QTest::newRow("four bytes, overlong") << QByteArray("\xF0\x8F\xBF\xBF") << 0 << 0;
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << 0 << 4;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0 << 0;
    QTest::newRow("F5 lead byte") << QByteArray("\xF5\x80\x80\x80") << 0 << 0;
    QTest::newRow("four bytes, cut short") << QByteArray("\xF0\x90\x80") << 0 << 0;
}

void TestCodegen::utf8SequenceAt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    QFETCH(int, length);

    QCOMPARE(codegen::Utf8SequenceAt(std::string_view(bytes.constData(), std::size_t(bytes.size())), std::size_t(at)),
             std::size_t(length));
}

#include "tst_codegen.moc"
