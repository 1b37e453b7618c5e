// Reading code back into the generator's inputs: every code text the wizard
// can produce decodes to its inputs and regenerates to the same text;
// hand-written pieces decode to what they show; what cannot be represented is
// an error with its place; and a message box is found in a module by the line
// of its MsgBox.

#include "worked_examples.h"
#include "code_text.h"
#include "codegen.h"
#include "decoder.h"
#include "editor.h"

#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using codegen::CodePosition;
using codegen::CodeRange;
using codegen::DecodedMessageBox;
using codegen::DecodeError;
using codegen::GenerationInputs;
using msgbox::Int16;

Q_DECLARE_METATYPE(DecodedMessageBox)

namespace {

// The decoder reads plain strings.
std::string Lines(std::initializer_list<const char*> lines)
{
    return code_text::LinesText(lines);
}

QString Quoted(std::string_view text)
{
    QString out = QStringLiteral("\"");
    for (const char c : text) {
        if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else
            out += QString::fromUtf8(&c, 1);
    }
    return out + u'"';
}

QString Describe(const GenerationInputs& in)
{
    return QStringLiteral("step %1 useSettings %2 useVariables %3 declare %4 icon %5 buttons %6 default %7 "
                          "modal %8 prompt %9 title %10 help %11 context %12 names %13")
        .arg(in.step)
        .arg(in.useSettings)
        .arg(in.useVariables)
        .arg(in.declareVariables)
        .arg(in.icon)
        .arg(in.buttonGroup)
        .arg(in.defaultButton)
        .arg(in.systemModal)
        .arg(Quoted(in.prompt), Quoted(in.title), Quoted(in.helpFile), Quoted(in.contextId),
             QString::fromStdString(in.promptVariable + ' ' + in.titleVariable + ' ' + in.helpFileVariable + ' '
                                    + in.contextVariable + ' ' + in.replyVariable))
        + QStringLiteral(" kept %1 %2 %3 %4 extra %5")
              .arg(Quoted(in.promptExpression), Quoted(in.titleExpression), Quoted(in.helpFileExpression),
                   Quoted(in.contextExpression), Quoted(in.extraStyle))
        + (in.dialect == codegen::Dialect::LibreOffice ? QStringLiteral(" LibreOffice") : QStringLiteral(" VB"));
}

QString Describe(const DecodedMessageBox& box)
{
    QString tested;
    for (const Int16 reply : box.testedReplies)
        tested += QString::number(reply);
    return Describe(box.inputs)
           + QStringLiteral(" | form %1 tests [%2]").arg(static_cast<int>(box.replyForm)).arg(tested)
           + QStringLiteral(" | vars %1 decl %2 reply %3 buttons %4 last %5 expr %6 code %7")
                 .arg(box.usesVariables)
                 .arg(box.declaresVariables)
                 .arg(box.hasReply)
                 .arg(box.hasButtons)
                 .arg(box.hasLastStep)
                 .arg(box.callInExpression)
                 .arg(box.replyBlockHasCode);
}

QString Describe(const codegen::DecodeResult& result)
{
    if (const auto* error = std::get_if<DecodeError>(&result))
        return QStringLiteral("error at %1:%2: %3")
            .arg(error->where.line)
            .arg(error->where.column)
            .arg(QString::fromStdString(error->message));
    return Describe(std::get<DecodedMessageBox>(result));
}

using code_text::TrimmedLines;

// What the code text of `in` carries, as the decoder gives it back: the
// sections that the step leaves out are absent, the texts trimmed, and the
// step the lowest one that writes the same text.
DecodedMessageBox Carried(const GenerationInputs& in)
{
    const bool buttonSection = in.useSettings == 1 || in.step > 1;
    const bool lastStep = in.useSettings == 1 || in.step > 2;
    const bool reply = buttonSection && in.buttonGroup != msgbox::kOKOnly;

    DecodedMessageBox box;
    GenerationInputs& out = box.inputs;
    out.icon = in.icon;
    out.prompt = TrimmedLines(in.prompt);
    out.buttonGroup = buttonSection ? in.buttonGroup : msgbox::kOKOnly;
    out.defaultButton = reply ? in.defaultButton : msgbox::kDefaultButton1;
    // LibreOffice's MsgBox ignores a help file: its form leaves it out.
    const bool libreOffice = in.dialect == codegen::Dialect::LibreOffice;
    if (lastStep) {
        out.systemModal = in.systemModal;
        out.title = codegen::TrimSpaces(in.title);
        out.helpFile = libreOffice ? std::string() : std::string(codegen::TrimSpaces(in.helpFile));
        if (!out.helpFile.empty())
            out.contextId = codegen::TrimSpaces(in.contextId);
    } else {
        out.systemModal = 0;
    }
    // The form shows in the constants of the style and the line-break terms;
    // code with neither reads as Visual Basic's (and is the same text in both).
    const bool named = out.icon != msgbox::kIconNone || buttonSection || out.systemModal == 1;
    const bool breaks = (out.prompt + out.title).find_first_of("\r\n") != std::string::npos;
    out.dialect = libreOffice && (named || breaks) ? codegen::Dialect::LibreOffice : codegen::Dialect::VisualBasic;
    box.hasButtons = buttonSection;
    box.hasLastStep = out.systemModal == 1 || !out.title.empty() || !out.helpFile.empty();
    box.hasReply = reply;
    if (reply) {
        box.replyForm = codegen::ReplyForm::SelectCase;
        box.testedReplies = codegen::RepliesOf(in.buttonGroup);
        std::sort(box.testedReplies.begin(), box.testedReplies.end());
    }
    box.usesVariables = in.useVariables == 1;
    box.declaresVariables = in.declareVariables == 1 && (in.useVariables == 1 || reply);
    out.step = box.hasLastStep ? 3 : buttonSection ? 2 : 1;
    out.useSettings = 0;
    out.useVariables = box.usesVariables ? 1 : 0;
    out.declareVariables = box.declaresVariables ? 1 : 0;
    return box;
}

// A byte offset from a line and column (code points) of `text`.
std::size_t OffsetOf(std::string_view text, CodePosition where)
{
    std::size_t i = 0;
    for (int line = 1; line < where.line && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
    }
    for (int column = 1; column < where.column && i < text.size(); ++column) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

// The module of the search rows: two message boxes, one written by the
// generator (with code added in its reply block), one by hand inside an If,
// amid other code. Line numbers are given in the comments.
const std::string kModule = Lines({
    "Option Explicit",                                                                  // 1
    "",                                                                                 // 2
    "Private Sub cmdSave_Click()",                                                      // 3
    "Dim sPrompt     As String",                                                        // 4
    "Dim sTitle      As String",                                                        // 5
    "Dim nReply      As Integer",                                                       // 6
    "",                                                                                 // 7
    "\tsPrompt = \"Save changes to \u00abdoc\u00bb?\"",                                 // 8
    "\tsTitle = \"Editor\"",                                                            // 9
    "",                                                                                 // 10
    "\tnReply = MsgBox (sPrompt, vbQuestion + vbYesNoCancel + vbDefaultButton1, sTitle)", // 11
    "",                                                                                 // 12
    "\tSelect Case nReply",                                                             // 13
    "\t\tCase vbYes:",                                                                  // 14
    "\t\t\tSaveFile",                                                                   // 15
    "\t\tCase vbNo:",                                                                   // 16
    "\t\tCase vbCancel:",                                                               // 17
    "\tEnd Select",                                                                     // 18
    "",                                                                                 // 19
    "End Sub",                                                                          // 20
    "",                                                                                 // 21
    "Private Sub cmdQuit_Click()",                                                      // 22
    "    Dim bDirty As Boolean",                                                        // 23
    "    bDirty = True",                                                                // 24
    "    ' Ask before leaving",                                                         // 25
    "    sMsg = \"Really quit?\" & vbCrLf & _",                                         // 26
    "           \"Unsaved work is lost.\"",                                             // 27
    "    If MsgBox(sMsg, _",                                                            // 28
    "              vbExclamation + vbYesNo) = vbYes Then",                              // 29
    "        End",                                                                      // 30
    "    End If",                                                                       // 31
    "End Sub",                                                                          // 32
});

} // namespace

class TestDecoder : public QObject {
    Q_OBJECT

private slots:
    void generatedCodeRoundTrips();
    void handWritten_data();
    void handWritten();
    void broken_data();
    void broken();
    void findMessageBox_data();
    void findMessageBox();
    void findMessageBoxErrors_data();
    void findMessageBoxErrors();
    void moduleConstants_data();
    void moduleConstants();
    void sharedNames_data();
    void sharedNames();
    void largeInputs_data();
    void largeInputs();
    void everyBoxOfAModule_data();
    void everyBoxOfAModule();
    void boxPlaces_data();
    void boxPlaces();
};

void TestDecoder::generatedCodeRoundTrips()
{
    const std::vector<std::string> prompts = {
        "Save changes?",
        "  First line  \r\n\r\n  \"Quoted\" line, ends blank   ",
        "\r\nStarts with an empty line\r\n",
        "Gr\u00fc\u00dfe, \u4e16\u754c \u2014 fine?",
        "",
    };
    const std::vector<std::string> titles = {"", "  Editor  ", "T\u00eftle \"x\""};
    const std::vector<std::pair<std::string, std::string>> helps = {
        {"", ""}, {"app.hlp", ""}, {" help file.chm ", " 0042 "}, {"", "12"}};
    const Int16 icons[] = {0, 16, 32, 48, 64};
    const Int16 defaults[] = {0, 256, 512};

    GenerationInputs in;
    for (const codegen::Dialect dialect : {codegen::Dialect::VisualBasic, codegen::Dialect::LibreOffice})
    for (Int16 step = 1; step <= 3; ++step)
    for (Int16 useSettings = 0; useSettings <= 1; ++useSettings)
    for (Int16 useVariables = 0; useVariables <= 1; ++useVariables)
    for (Int16 declare = 0; declare <= 1; ++declare)
    for (const Int16 icon : icons)
    for (Int16 group = 0; group <= 5; ++group)
    for (const Int16 defaultButton : defaults)
    for (Int16 modal = 0; modal <= 1; ++modal)
    for (const std::string& prompt : prompts)
    for (const std::string& title : titles)
    for (const auto& [helpFile, contextId] : helps) {
        // With useSettings every step writes step 3's text, which the
        // form's pass does not read differently: LibreOffice's pass leaves
        // those out, which keeps the run short under the sanitizers.
        if (dialect == codegen::Dialect::LibreOffice && useSettings == 1)
            continue;
        in = GenerationInputs{step, useSettings, useVariables, declare, icon, group, defaultButton,
                              prompt, modal, title, helpFile, contextId};
        in.dialect = dialect;
        const std::string code = codegen::BuildCodeText(in);
        const codegen::DecodeResult result = codegen::DecodeCodeText(code);
        const DecodedMessageBox expected = Carried(in);
        const auto* decoded = std::get_if<DecodedMessageBox>(&result);
        if (!decoded || !(*decoded == expected)) {
            QFAIL(qPrintable(QStringLiteral("inputs: %1\ncode:\n%2\ngot:      %3\nexpected: %4")
                                 .arg(Describe(in), QString::fromStdString(code), Describe(result),
                                      Describe(expected))));
        }
        const std::string again = codegen::BuildCodeText(decoded->inputs);
        if (again != code) {
            QFAIL(qPrintable(QStringLiteral("inputs: %1\ncode:\n%2\nregenerated:\n%3")
                                 .arg(Describe(in), QString::fromStdString(code), QString::fromStdString(again))));
        }

        // Inside a procedure, the cursor on the call finds the code's lines
        // from the first to the last that is not blank.
        const std::string module = "Sub Ask()\r\n" + code + "End Sub\r\n";
        const std::size_t firstText = code.find_first_not_of("\r\n");
        const std::size_t lastText = code.find_last_not_of("\r\n");
        const auto lineOf = [&](std::size_t offset) {
            return 2 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        };
        const CodeRange expectedRange{{lineOf(firstText), 1}, {lineOf(lastText) + 1, 1}};
        const auto found = codegen::FindMessageBoxAt(module, CodePosition{lineOf(code.find("MsgBox")), 3});
        const auto* range = std::get_if<CodeRange>(&found);
        if (!range || !(*range == expectedRange)) {
            QFAIL(qPrintable(QStringLiteral("inputs: %1\ncode:\n%2\nfound: %3")
                                 .arg(Describe(in), QString::fromStdString(code),
                                      range ? QStringLiteral("lines %1 to %2").arg(range->start.line).arg(range->end.line)
                                            : QString::fromStdString(std::get<DecodeError>(found).message))));
        }
        // Editing it without a change gives the module back.
        const codegen::EditResult same = codegen::EditMessageBox(module, lineOf(code.find("MsgBox")), decoded->inputs);
        const auto* edited = std::get_if<codegen::EditedModule>(&same);
        if (!edited || edited->module != module)
            QFAIL(qPrintable(QStringLiteral("inputs: %1\ncode:\n%2\nedited without a change:\n%3")
                                 .arg(Describe(in), QString::fromStdString(code),
                                      edited ? QString::fromStdString(edited->module)
                                             : QString::fromStdString(std::get<DecodeError>(same).message))));
    }
}

void TestDecoder::handWritten_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<DecodedMessageBox>("expected");

    auto row = [](const char* name, const std::string& code, const DecodedMessageBox& box) {
        QTest::newRow(name) << QByteArray::fromStdString(code) << box;
    };
    // Inputs with nothing but the prompt: step 1, no icon, literals.
    auto plain = [](std::string prompt) {
        DecodedMessageBox box;
        box.inputs = GenerationInputs{.step = 1, .useSettings = 0, .useVariables = 0, .declareVariables = 0,
                                      .icon = 0, .buttonGroup = 0, .defaultButton = 0,
                                      .prompt = std::move(prompt), .systemModal = 0, .title = {},
                                      .helpFile = {}, .contextId = {}};
        return box;
    };
    auto with = [](DecodedMessageBox box, auto change) {
        change(box);
        return box;
    };

    row("statement", "MsgBox \"Hello\"", plain("Hello"));
    row("keywords in any case, parentheses round the prompt", "msgbox (\"Hi\"), VBINFORMATION",
        with(plain("Hi"), [](auto& b) { b.inputs.icon = 64; }));
    row("If with the call",
        "If MsgBox(\"Sure?\", vbYesNo) = vbYes Then",
        with(plain("Sure?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 4;
            b.hasButtons = true;
            b.callInExpression = true;
            b.replyForm = codegen::ReplyForm::InCondition;
            b.testedReplies = {6};
        }));
    row("statement of a single-line If", "If bAsk Then MsgBox \"Done\", vbInformation Else Beep: Exit Sub",
        with(plain("Done"), [](auto& b) {
            b.inputs.icon = 64;
            b.callInExpression = true;
        }));
    row("block If with its body",
        Lines({"If MsgBox(\"Delete?\", vbQuestion Or vbOKCancel Or vbDefaultButton2) = vbOK Then",
               "    Kill sFile", "    If bLog Then", "        LogIt", "    End If", "End If"}),
        with(plain("Delete?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.icon = 32;
            b.inputs.buttonGroup = 1;
            b.inputs.defaultButton = 256;
            b.hasButtons = true;
            b.callInExpression = true;
            b.replyForm = codegen::ReplyForm::InCondition;
            b.testedReplies = {1};
        }));
    row("empty places, title only", "MsgBox \"x\", , \"Title\"", with(plain("x"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.title = "Title";
            b.hasLastStep = true;
        }));
    row("continued lines and comments",
        Lines({"' ask first", "Rem really", "MsgBox \"One\" & vbCrLf _", "     & \"Two\", _  ",
               "     vbCritical ' the icon"}),
        with(plain("One\r\nTwo"), [](auto& b) { b.inputs.icon = 16; }));
    row("variables with Dim and Let, joined with + and &",
        Lines({"Dim sMsg As String, sHead$", "Let sMsg = \"He said \"\"no\"\"\" + \".\"",
               "sHead = \"Note\"", "sMsg = sMsg & vbNewLine & \"Line 2\"", "MsgBox sMsg, 48, sHead$"}),
        with(plain("He said \"no\".\r\nLine 2"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.useVariables = 1;
            b.inputs.declareVariables = 1;
            b.inputs.icon = 48;
            b.inputs.title = "Note";
            b.inputs.promptVariable = "sMsg";
            b.inputs.titleVariable = "sHead";
            b.usesVariables = true;
            b.declaresVariables = true;
            b.hasLastStep = true;
        }));
    row("Chr codes; CR and LF alone become CR LF; blanks at line ends go",
        "MsgBox \"a \" & Chr(13) & Chr$(10) & \" b\" & vbLf & \"c\" & vbCr & ChrW(233) & Chr(9) & \"d\"",
        plain("a\r\nb\r\nc\r\n\u00e9\td"));
    row("style as a decimal number", "MsgBox \"n\", 4164",
        with(plain("n"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.icon = 64;
            b.inputs.buttonGroup = 4;
            b.inputs.systemModal = 1;
            b.hasButtons = true;
            b.hasLastStep = true;
        }));
    row("style as &H and constants mixed", "MsgBox \"n\", &H20& + vbRetryCancel + 512",
        with(plain("n"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.icon = 32;
            b.inputs.buttonGroup = 5;
            b.inputs.defaultButton = 512;
            b.hasButtons = true;
        }));
    row("style from a variable, help file and context as text",
        Lines({"nStyle = vbExclamation + vbAbortRetryIgnore", "sCtx = \"0815\"",
               "x = MsgBox(\"Disk\", nStyle, \"\", \"disk.hlp\", sCtx) + 1"}),
        with(plain("Disk"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.useVariables = 1;
            b.inputs.icon = 48;
            b.inputs.buttonGroup = 2;
            b.inputs.helpFile = "disk.hlp";
            b.inputs.contextId = "0815";
            b.inputs.contextVariable = "sCtx";
            b.usesVariables = true;
            b.hasButtons = true;
            b.hasLastStep = true;
            b.callInExpression = true;
        }));
    row("named arguments", "Call MsgBox(Title:=\"T\", Prompt:=\"P\", Buttons:=vbSystemModal)",
        with(plain("P"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.systemModal = 1;
            b.inputs.title = "T";
            b.hasLastStep = true;
        }));
    row("reply and a filled reply block",
        Lines({"Dim r As Integer", "r = MSGBOX(\"Go?\", vbYesNo)", "Select Case r", "Case vbYes: Go",
               "Case Else", "End Select"}),
        with(plain("Go?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.declareVariables = 1;
            b.inputs.buttonGroup = 4;
            b.inputs.replyVariable = "r";
            b.declaresVariables = true;
            b.hasButtons = true;
            b.hasReply = true;
            b.replyBlockHasCode = true;
            b.replyForm = codegen::ReplyForm::SelectCase;
            b.testedReplies = {6};
        }));
    row("Select Case over the call",
        Lines({"Select Case MsgBox(\"Save?\", vbYesNoCancel)", "Case vbYes", "End Select"}),
        with(plain("Save?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 3;
            b.hasButtons = true;
            b.hasReply = true;
            b.callInExpression = true;
            b.replyForm = codegen::ReplyForm::SelectCase;
            b.testedReplies = {6};
        }));
    row("assignment after a failing one is read; unused failures do not count",
        Lines({"sOther = GetIt()", "sP = Mid(\"x\", 1)", "sP = \"ok\"", "MsgBox sP"}),
        with(plain("ok"), [](auto& b) {
            b.inputs.useVariables = 1;
            b.inputs.promptVariable = "sP";
            b.usesVariables = true;
        }));
    // Each variable holds one value: a name that another variable of the
    // regenerated code takes gets a number.
    row("the generator's name of a text taken by the prompt's variable",
        Lines({"sTitle = \"Body\"", "MsgBox (sTitle), , \"Head\""}), with(plain("Body"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.useVariables = 1;
            b.inputs.title = "Head";
            b.inputs.promptVariable = "sTitle";
            b.inputs.titleVariable = "sTitle2";
            b.usesVariables = true;
            b.hasLastStep = true;
        }));
    row("one variable for two texts: the second gets the generator's name",
        Lines({"s = \"Same\"", "MsgBox s, vbOKOnly, s"}), with(plain("Same"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.useVariables = 1;
            b.inputs.title = "Same";
            b.inputs.promptVariable = "s";
            b.hasButtons = true;
            b.usesVariables = true;
            b.hasLastStep = true;
        }));
    // A comment that ends in " _" goes on over the next line.
    row("comment continued over the next line",
        Lines({"x = \"safe\" ' note _", "x = \"evil\"", "Rem and _", "   x = \"worse\"", "MsgBox x"}),
        with(plain("safe"), [](auto& b) {
            b.inputs.useVariables = 1;
            b.inputs.promptVariable = "x";
            b.usesVariables = true;
        }));
    row("&H and &O up to FFFF are Integers, with a trailing & Longs",
        "MsgBox \"n\", &H0040%, , \"h.hlp\", &HFFFF&",
        with(plain("n"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.icon = 64;
            b.inputs.helpFile = "h.hlp";
            b.inputs.contextId = "65535";
            b.hasLastStep = true;
        }));
    row("a large &O Long", "MsgBox \"n\", , , \"h.hlp\", &O200000", with(plain("n"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.helpFile = "h.hlp";
            b.inputs.contextId = "65536";
            b.hasLastStep = true;
        }));
    row("a number as the prompt; a large context keeps its digits",
        "MsgBox 42, , , \"h.hlp\", 00099999999999999999999",
        with(plain("42"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.helpFile = "h.hlp";
            b.inputs.contextId = "00099999999999999999999";
            b.hasLastStep = true;
        }));
    row("a line of spaces alone reads as an empty line", "MsgBox \"a\" & vbCrLf & \"\" & vbCrLf & \"b\"",
        plain("a\r\n\r\nb"));
    row("vbApplicationModal names no section and is kept as written", "MsgBox \"m\", vbApplicationModal",
        with(plain("m"), [](auto& b) { b.inputs.extraStyle = "vbApplicationModal"; }));

    // Values that no field holds as text are kept as written.
    auto lastStep = [](auto& b) {
        b.inputs.step = 3;
        b.hasLastStep = true;
    };
    row("kept title: a property of App", "MsgBox \"Saved\", vbInformation, App.Title",
        with(plain("Saved"), [&](auto& b) {
            lastStep(b);
            b.inputs.icon = 64;
            b.inputs.titleExpression = "App.Title";
        }));
    row("kept prompt: texts joined with a name the piece does not assign", "MsgBox \"Delete \" & sName & \"?\"",
        with(plain(""), [](auto& b) { b.inputs.promptExpression = "\"Delete \" & sName & \"?\""; }));
    row("kept title through its variable, which keeps its name",
        Lines({"Dim sCap As String", "sCap = Me.Caption", "MsgBox \"x\", , sCap"}), with(plain("x"), [&](auto& b) {
            lastStep(b);
            b.inputs.useVariables = 1;
            b.inputs.declareVariables = 1;
            b.inputs.titleVariable = "sCap";
            b.inputs.titleExpression = "Me.Caption";
            b.usesVariables = true;
            b.declaresVariables = true;
        }));
    row("kept prompt, title, help file and context: Err, a function, App",
        "MsgBox Err.Description, vbCritical, LoadResString(101), App.HelpFile, Err.HelpContext",
        with(plain(""), [&](auto& b) {
            lastStep(b);
            b.inputs.icon = 16;
            b.inputs.promptExpression = "Err.Description";
            b.inputs.titleExpression = "LoadResString(101)";
            b.inputs.helpFileExpression = "App.HelpFile";
            b.inputs.contextExpression = "Err.HelpContext";
        }));
    row("kept title: a constant of another module", "MsgBox \"x\", , TITLE_APP", with(plain("x"), [&](auto& b) {
            lastStep(b);
            b.inputs.titleExpression = "TITLE_APP";
        }));
    row("a kept expression continued over two lines is kept on one",
        Lines({"MsgBox \"Hello \" & _", "    txtName.Text"}),
        with(plain(""), [](auto& b) { b.inputs.promptExpression = "\"Hello \" & txtName.Text"; }));
    row("a name that a kept expression reads is no variable's name",
        Lines({"s = \"T\"", "MsgBox sPrompt & \"!\", , s"}), with(plain(""), [&](auto& b) {
            lastStep(b);
            b.inputs.useVariables = 1;
            b.inputs.promptExpression = "sPrompt & \"!\"";
            b.inputs.promptVariable = "sPrompt2";
            b.inputs.titleVariable = "s";
            b.inputs.title = "T";
            b.usesVariables = true;
        }));
    row("a real constant outside the tables in a text is kept", "MsgBox \"x\" & vbNullChar",
        with(plain(""), [](auto& b) { b.inputs.promptExpression = "\"x\" & vbNullChar"; }));

    // Style terms beyond the wizard's choices are kept as written.
    row("extra style terms, joined by + and Or",
        "MsgBox \"x\", vbYesNoCancel + vbMsgBoxHelpButton + vbDefaultButton4 Or vbMsgBoxSetForeground",
        with(plain("x"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 3;
            b.inputs.extraStyle = "vbMsgBoxHelpButton + vbDefaultButton4 + vbMsgBoxSetForeground";
            b.hasButtons = true;
        }));
    row("right-to-left terms with an icon", "MsgBox \"x\", vbMsgBoxRtlReading + vbExclamation + vbMsgBoxRight",
        with(plain("x"), [](auto& b) {
            b.inputs.icon = 48;
            b.inputs.extraStyle = "vbMsgBoxRtlReading + vbMsgBoxRight";
        }));

    // The reply as people handle it: the statements in the branches are the
    // code's own (a MsgBox among them too) and are not read.
    const auto yesNo = [&](std::string prompt, const char* reply) {
        return with(plain(std::move(prompt)), [&](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 4;
            b.inputs.replyVariable = reply;
            b.hasButtons = true;
        });
    };
    row("If chain after the assignment, code and a MsgBox in the branches",
        Lines({"Response = MsgBox(\"Continue?\", vbYesNo)", "If Response = vbYes Then", "    MsgBox \"Going on\"",
               "    If bLog Then LogIt", "ElseIf Response = vbNo Then", "    Exit Sub", "Else", "    Beep", "End If"}),
        with(yesNo("Continue?", "Response"), [](auto& b) {
            b.replyForm = codegen::ReplyForm::IfChain;
            b.testedReplies = {6, 7};
            b.replyBlockHasCode = true;
        }));
    row("a single-line If over the reply, a test the buttons cannot return",
        Lines({"r = MsgBox(\"Sure?\", vbYesNo)", "If r = vbCancel Then Exit Sub Else MsgBox \"ok\""}),
        with(yesNo("Sure?", "r"), [](auto& b) {
            b.replyForm = codegen::ReplyForm::IfChain;
            b.testedReplies = {2};
            b.replyBlockHasCode = true;
        }));
    row("the constant before the call, a MsgBox in the body",
        Lines({"If vbCancel = MsgBox(\"Stop?\", vbOKCancel) Then", "    MsgBox \"Stopped\"", "End If"}),
        with(plain("Stop?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 1;
            b.hasButtons = true;
            b.callInExpression = true;
            b.replyForm = codegen::ReplyForm::InCondition;
            b.testedReplies = {2};
        }));
    row("single-line If over the call with a MsgBox after Else",
        "If MsgBox(\"Quit?\", vbYesNo) = vbNo Then Exit Sub Else MsgBox \"Bye\"",
        with(yesNo("Quit?", "nReply"), [](auto& b) {
            b.callInExpression = true;
            b.replyForm = codegen::ReplyForm::InCondition;
            b.testedReplies = {7};
        }));
    row("Select Case with a list, a number and a MsgBox under a Case",
        Lines({"r = MsgBox(\"Save?\", vbYesNoCancel)", "Select Case r", "    Case vbYes, 7", "        MsgBox \"x\"",
               "    Case Else", "End Select"}),
        with(plain("Save?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 3;
            b.inputs.replyVariable = "r";
            b.hasButtons = true;
            b.hasReply = true;
            b.replyBlockHasCode = true;
            b.replyForm = codegen::ReplyForm::SelectCase;
            b.testedReplies = {6, 7};
        }));
    row("line number in front of the statement", "10 MsgBox \"x\"", plain("x"));
    row("line numbers and a label in front of the lines",
        Lines({"100 sMsg = \"Try again?\"", "Retry: r = MsgBox(sMsg, vbRetryCancel)", "230 If r = vbRetry Then GoTo Retry"}),
        with(plain("Try again?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 5;
            b.inputs.useVariables = 1;
            b.inputs.promptVariable = "sMsg";
            b.inputs.replyVariable = "r";
            b.usesVariables = true;
            b.hasButtons = true;
            b.replyBlockHasCode = true;
            b.replyForm = codegen::ReplyForm::IfChain;
            b.testedReplies = {4};
        }));
    row("VBScript's &_ continuation", Lines({"MsgBox \"a\" &_", "    \"b\", vbInformation"}),
        with(plain("ab"), [](auto& b) { b.inputs.icon = 64; }));
    row("parentheses round the prompt alone in statement position", "MsgBox (\"x\")", plain("x"));

    // LibreOffice Basic's constants, in any letter case, and its Chr line breaks.
    auto libreOffice = [](DecodedMessageBox box) {
        box.inputs.dialect = codegen::Dialect::LibreOffice;
        return box;
    };
    row("LibreOffice constants in the style and the Case lines",
        Lines({"r = MsgBox(\"a\" & Chr(13) & Chr(10) & \"b\", mb_YesNoCancel + MB_ICONSTOP + MB_DEFBUTTON3 + "
               "MB_SYSTEMMODAL, \"T\")",
               "Select Case r", "Case IDYES:", "Case idno", "Case IDCANCEL:", "End Select"}),
        libreOffice(with(plain("a\r\nb"), [](auto& b) {
            b.inputs.step = 3;
            b.inputs.icon = 16;
            b.inputs.buttonGroup = 3;
            b.inputs.defaultButton = 512;
            b.inputs.systemModal = 1;
            b.inputs.title = "T";
            b.inputs.replyVariable = "r";
            b.hasButtons = true;
            b.hasLastStep = true;
            b.hasReply = true;
            b.replyForm = codegen::ReplyForm::SelectCase;
            b.testedReplies = {2, 6, 7};
        })));
    row("Chr$ line breaks alone tell LibreOffice's form", "MsgBox \"a\" & CHR$(13) & chr(10) & \"b\"",
        libreOffice(plain("a\r\nb")));
    row("mixed: an MB_ constant beside vb constants is LibreOffice's form",
        "MsgBox \"a\" & vbCrLf & \"b\", vbExclamation + MB_OKCANCEL + MB_APPLMODAL",
        libreOffice(with(plain("a\r\nb"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.icon = 48;
            b.inputs.buttonGroup = 1;
            b.inputs.extraStyle = "MB_APPLMODAL";
            b.hasButtons = true;
        })));
    row("an ID reply in the If of the call", "If MsgBox(\"Sure?\", 4) = IDNO Then",
        libreOffice(with(plain("Sure?"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 4;
            b.hasButtons = true;
            b.callInExpression = true;
            b.replyForm = codegen::ReplyForm::InCondition;
            b.testedReplies = {7};
        })));
    // Visual Basic code that declares the system's constants itself.
    row("an MB_ constant the piece declares is its own",
        Lines({"Const MB_YESNO = 4", "MsgBox \"x\", MB_YESNO"}),
        with(plain("x"), [](auto& b) {
            b.inputs.step = 2;
            b.inputs.buttonGroup = 4;
            b.inputs.declareVariables = 1;
            b.hasButtons = true;
            b.declaresVariables = true;
        }));
}

void TestDecoder::handWritten()
{
    QFETCH(QByteArray, code);
    QFETCH(DecodedMessageBox, expected);
    const codegen::DecodeResult result = codegen::DecodeCodeText(code.toStdString());
    const auto* decoded = std::get_if<DecodedMessageBox>(&result);
    if (!decoded || !(*decoded == expected))
        QFAIL(qPrintable(QStringLiteral("got:      %1\nexpected: %2").arg(Describe(result), Describe(expected))));

    // The regenerated code reads back the same.
    const codegen::DecodeResult again = codegen::DecodeCodeText(codegen::BuildCodeText(decoded->inputs));
    const auto* reread = std::get_if<DecodedMessageBox>(&again);
    QVERIFY2(reread, qPrintable(Describe(again)));
    QCOMPARE(Describe(reread->inputs), Describe(decoded->inputs));
}

void TestDecoder::broken_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    auto row = [](const char* name, const std::string& code, int line, int column, const char* message) {
        QTest::newRow(name) << QByteArray::fromStdString(code) << line << column << QString::fromUtf8(message);
    };
    row("no MsgBox", "x = 1", 1, 6, "there is no MsgBox in the piece");
    row("style from a function call", Lines({"sS = GetStyle()", "", "MsgBox \"x\", sS"}), 1, 6,
        "GetStyle(...) is a function call; only texts, numbers and constants are read");
    // A kept expression must not drop a variable that the piece assigns.
    row("kept expression reading a variable of the piece", Lines({"s = \"a\"", "MsgBox s & App.Title"}), 2, 12,
        "App.Title is a property of the object App, not a text of this piece");
    row("kept variable reading another variable of the piece",
        Lines({"a = \"x\"", "t = a & Me.Caption", "MsgBox \"p\", , t"}), 2, 9,
        "Me.Caption is a property of the object Me, not a text of this piece");
    row("form control in a style", "MsgBox \"x\", txtName.Text", 1, 13,
        "txtName.Text is a property of the object txtName, not a text of this piece");
    // The code a message quotes is shown on one line, a continuation as a space.
    row("member across a continued line", Lines({"MsgBox \"x\", frmMain _", "    !txtName"}), 1, 13,
        "frmMain !txtName is a property of the object frmMain, not a text of this piece");
    row("object in a style", "MsgBox \"x\", Err", 1, 13, "Err is an object, not a variable of this piece");
    row("real constant outside the tables", "MsgBox \"x\", vbYesNo + vbAbort", 1, 23,
        "vbAbort is a Visual Basic constant that is not one of the wizard's choices");
    row("vbDefaultButton4 with three buttons", "MsgBox \"x\", vbYesNoCancel + vbDefaultButton4", 1, 13,
        "vbDefaultButton4 needs four buttons: three and vbMsgBoxHelpButton");
    row("vbDefaultButton4 and another default button",
        "MsgBox \"x\", vbYesNoCancel + vbMsgBoxHelpButton + vbDefaultButton4 + vbDefaultButton2", 1, 69,
        "the style names a second default button");
    row("vbApplicationModal with system modality", "MsgBox \"x\", vbSystemModal + vbApplicationModal", 1, 29,
        "the style names a second modality");
    row("an extra style term twice", "MsgBox \"x\", vbMsgBoxRight + vbMsgBoxRight", 1, 13,
        "vbMsgBoxRight is named twice");
    row("style from an unassigned variable", "MsgBox \"x\", nStyle", 1, 13, "nStyle is not assigned in this piece");
    row("second MsgBox", Lines({"MsgBox \"a\"", "MsgBox \"b\""}), 2, 1, "a second MsgBox in the piece");
    row("MsgBox inside the arguments", "x = MsgBox(MsgBox(\"a\"))", 1, 12, "a second MsgBox in the piece");
    row("style bit outside the tables", "MsgBox \"x\", vbYesNo + 16384", 1, 23,
        "the style number 16384 is outside the tables");
    row("group value outside the tables", "MsgBox \"x\", 7", 1, 13,
        "the style holds 7, which is no button group of the tables");
    row("two icons", "MsgBox \"x\", vbCritical + vbQuestion", 1, 26, "the style names a second icon");
    row("number and constant of one part", "MsgBox \"x\", 4 Or vbOKOnly", 1, 18,
        "the style names a second button group");
    row("unknown constant", "MsgBox \"x\", vbFooBar", 1, 13, "unknown constant vbFooBar");
    row("default button without buttons", "MsgBox \"x\", vbInformation + vbDefaultButton2", 1, 29,
        "a default button other than the first needs a group of more than one button");
    row("open text, column in characters", "MsgBox \"\u00e4\u00e4\", \"open", 1, 14,
        "the text has no closing quote");
    row("no prompt", "MsgBox , vbYesNo", 1, 1, "the MsgBox has no prompt");
    row("text as style", "MsgBox \"x\", \"4\"", 1, 13, "the style is a text, not a number");
    row("context without help file", "MsgBox \"x\", , , , 12", 1, 19, "a context ID needs a help file");
    row("context not digits", "MsgBox \"x\", , , \"h.hlp\", \"12a\"", 1, 26, "the context ID is not a number");
    row("code after the message box", Lines({"MsgBox \"x\"", "DoMore"}), 2, 1,
        "the piece goes on after the message box");
    row("other statement before", Lines({"For i = 1 To 3", "MsgBox \"x\""}), 1, 1,
        "'For' is not part of a message box: only declarations and assignments may stand before the MsgBox");
    row("subtraction", "MsgBox \"x\", vbYesNo - 1", 1, 21, "unexpected '-'");
    row("six arguments", "MsgBox \"x\", 0, \"t\", \"h\", 1, 2", 1, 29, "MsgBox takes at most five arguments");
    row("fraction", "MsgBox \"x\", 1.5", 1, 13, "'1.5' is not a whole number");
    row("Chr of a control character", "MsgBox Chr(7)", 1, 12, "Chr(7) is a character that is not read");
    row("reply block without its end", Lines({"r = MsgBox(\"x\", vbYesNo)", "Select Case r", "Case vbYes"}), 2,
        1, "the Select Case has no End Select");
    row("If chain without its end", Lines({"r = MsgBox(\"x\", vbYesNo)", "If r = vbYes Then", "Beep"}), 2, 1,
        "the If has no End If");
    row("second MsgBox after a label", Lines({"10 MsgBox \"a\"", "Again: MsgBox \"b\""}), 2, 8,
        "a second MsgBox in the piece");
    row("second MsgBox in the condition", "If MsgBox(\"a\") = vbOK And MsgBox(\"b\") = vbOK Then Beep", 1, 27,
        "a second MsgBox in the piece");
    row("invalid UTF-8", "MsgBox \"a\xff\"", 1, 10, "the code is not valid UTF-8");
    row("unknown character", "MsgBox \"x\", [vbYesNo]", 1, 13, "unexpected character '['");
    row("a selection of other code", Lines({"For i = 1 To 3", "' TODO: MsgBox here", "x = \"MsgBox\""}), 4, 1,
        "there is no MsgBox in the piece");
    // Hexadecimal and octal literals are Integers up to FFFF: their bits in
    // two's complement.
    row("&HFFFF is -1", "MsgBox \"x\", &HFFFF", 1, 13, "the style -1 is outside the tables");
    row("&H8000 is -32768", "MsgBox \"x\", vbYesNo + &H8000", 1, 13,
        "the style -32764 is outside the tables");
    row("&O177777 is -1", "MsgBox \"x\", , , \"h.hlp\", &O177777", 1, 26, "the context ID is negative");
    row("&H beyond 32 bits", "MsgBox \"x\", &H100000000", 1, 13, "the number &H100000000 is too large");
    row("&H10000% is no Integer", "MsgBox \"x\", &H10000%", 1, 13, "the number &H10000% is too large");
    // Names quoted in a message are cut to a readable length.
    row("long unknown name", "MsgBox \"x\", " + std::string(100000, 'n'), 1, 13,
        std::string(std::string(40, 'n') + "... is not assigned in this piece").c_str());
    row("unknown LibreOffice constant", "MsgBox \"x\", MB_YESNO + MB_DEFBUTTON4", 1, 24,
        "unknown constant MB_DEFBUTTON4");
    row("long unknown constant", "MsgBox \"x\", vb" + std::string(5000, 'Z'), 1, 13,
        std::string("unknown constant vb" + std::string(38, 'Z') + "...").c_str());
}

void TestDecoder::broken()
{
    QFETCH(QByteArray, code);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    const codegen::DecodeResult result = codegen::DecodeCodeText(code.toStdString());
    const auto* error = std::get_if<DecodeError>(&result);
    QVERIFY2(error, qPrintable(Describe(result)));
    QCOMPARE(QString::fromStdString(error->message), message);
    QCOMPARE(error->where.line, line);
    QCOMPARE(error->where.column, column);
    // Only code without any MsgBox call is marked as such.
    QCOMPARE(error->noMsgBox, message == QStringLiteral("there is no MsgBox in the piece"));
}

void TestDecoder::findMessageBox_data()
{
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("endLine");
    QTest::addColumn<int>("step");

    // The range runs from column 1 of its first line to column 1 of the line
    // after its last.
    QTest::newRow("generated, on the call") << 11 << 4 << 19 << 3;
    QTest::newRow("hand-written If, first line") << 28 << 26 << 32 << 2;
    QTest::newRow("hand-written If, continued line") << 29 << 26 << 32 << 2;
}

void TestDecoder::findMessageBox()
{
    QFETCH(int, cursorLine);
    QFETCH(int, firstLine);
    QFETCH(int, endLine);
    QFETCH(int, step);

    const auto found = codegen::FindMessageBoxAt(kModule, CodePosition{cursorLine, 5});
    const auto* range = std::get_if<CodeRange>(&found);
    QVERIFY2(range, range ? "" : std::get<DecodeError>(found).message.c_str());
    QCOMPARE(range->start, (CodePosition{firstLine, 1}));
    QCOMPARE(range->end, (CodePosition{endLine, 1}));

    const std::size_t begin = OffsetOf(kModule, range->start);
    const std::size_t end = OffsetOf(kModule, range->end);
    const std::string piece = kModule.substr(begin, end - begin);
    const codegen::DecodeResult result = codegen::DecodeCodeText(piece);
    const auto* decoded = std::get_if<DecodedMessageBox>(&result);
    QVERIFY2(decoded, qPrintable(Describe(result)));
    QCOMPARE(int{decoded->inputs.step}, step);
}

void TestDecoder::moduleConstants_data()
{
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<bool>("withModule");
    QTest::addColumn<QByteArray>("prompt");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("titleExpression");

    // Lines: 4 the Save box, 10 the Other box, 13 the Third box.
    QTest::newRow("module and procedure constants read through") << 6 << true << QByteArray("Save?")
                                                                  << QByteArray("Tolva") << QByteArray();
    QTest::newRow("the piece alone keeps them") << 6 << false << QByteArray() << QByteArray()
                                                << QByteArray("TITLE_APP");
    QTest::newRow("another module's constant in a sum stays kept")
        << 10 << true << QByteArray("x") << QByteArray() << QByteArray("APP_NAME & \" \" & OTHER_TITLE");
    QTest::newRow("another procedure's constant stays kept")
        << 13 << true << QByteArray("y") << QByteArray() << QByteArray("PROMPT_SAVE");
}

void TestDecoder::moduleConstants()
{
    QFETCH(int, cursorLine);
    QFETCH(bool, withModule);
    QFETCH(QByteArray, prompt);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, titleExpression);
    const std::string module = Lines({
        "Option Explicit",                                 // 1
        "Private Const TITLE_APP = \"Tol\" & \"va\"",        // 2
        "Public Sub Save()",                               // 3
        "    Const PROMPT_SAVE As String = \"Save?\"",      // 4
        "    ' ask first",                                 // 5
        "    MsgBox PROMPT_SAVE, vbYesNo, TITLE_APP",      // 6
        "End Sub",                                         // 7
        "Const APP_NAME = \"Editor\"",                     // 8
        "Public Sub Other()",                              // 9
        "    MsgBox \"x\", , APP_NAME & \" \" & OTHER_TITLE", // 10
        "End Sub",                                         // 11
        "Sub Third()",                                     // 12
        "    MsgBox \"y\", , PROMPT_SAVE",                  // 13
        "End Sub",                                         // 14
    });
    const auto found = codegen::FindMessageBoxAt(module, CodePosition{cursorLine, 5});
    const auto* range = std::get_if<CodeRange>(&found);
    QVERIFY(range);
    const std::size_t begin = OffsetOf(module, range->start);
    const std::string piece = module.substr(begin, OffsetOf(module, range->end) - begin);
    const codegen::DecodeResult result
        = withModule ? codegen::DecodeCodeText(module, *range) : codegen::DecodeCodeText(piece);
    const auto* decoded = std::get_if<DecodedMessageBox>(&result);
    QVERIFY2(decoded, qPrintable(Describe(result)));
    QCOMPARE(QByteArray::fromStdString(decoded->inputs.prompt), prompt);
    QCOMPARE(QByteArray::fromStdString(decoded->inputs.title), title);
    QCOMPARE(QByteArray::fromStdString(decoded->inputs.titleExpression), titleExpression);
}

void TestDecoder::findMessageBoxErrors_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<QString>("message");

    const QByteArray module = QByteArray::fromStdString(kModule);
    QTest::newRow("reply block") << module << 13 << "no MsgBox stands at the cursor";
    QTest::newRow("other code") << module << 24 << "no MsgBox stands at the cursor";
    QTest::newRow("blank line") << module << 12 << "no MsgBox stands at the cursor";
    QTest::newRow("beyond the end") << module << 400 << "no MsgBox stands at the cursor";
    QTest::newRow("MsgBox in a comment or text")
        << QByteArray("x = \"MsgBox\" ' MsgBox\r\n") << 1 << "no MsgBox stands at the cursor";
    QTest::newRow("two on one line") << QByteArray("MsgBox \"a\": MsgBox \"b\"") << 1
                                     << "more than one MsgBox stands on this line";
    QTest::newRow("statement after it") << QByteArray("MsgBox \"a\": Exit Sub") << 1
                                        << "other statements follow the MsgBox on its line";
    QTest::newRow("comment continued over the MsgBox line")
        << QByteArray("' Show a MsgBox here _\r\nMsgBox \"x\"\r\n") << 2 << "no MsgBox stands at the cursor";
    QTest::newRow("member of that name") << QByteArray("oForm.MsgBox \"a\"") << 1 << "no MsgBox stands at the cursor";
}

void TestDecoder::findMessageBoxErrors()
{
    QFETCH(QByteArray, module);
    QFETCH(int, cursorLine);
    QFETCH(QString, message);
    const auto found = codegen::FindMessageBoxAt(module.toStdString(), CodePosition{cursorLine, 1});
    const auto* error = std::get_if<DecodeError>(&found);
    QVERIFY(error);
    QCOMPARE(QString::fromStdString(error->message), message);
    QCOMPARE(error->where, (CodePosition{cursorLine, 1}));
    QCOMPARE(error->noMsgBox, message == QStringLiteral("no MsgBox stands at the cursor"));
}

void TestDecoder::sharedNames_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<int>("cursorLine");      // on the MsgBox; the piece is what FindMessageBoxAt finds
    QTest::addColumn<QByteArray>("replacement"); // empty: the piece itself
    QTest::addColumn<QString>("name");        // empty: nothing shared
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("elsewhere");

    auto module = [](std::initializer_list<const char*> lines) { return QByteArray::fromStdString(Lines(lines)); };
    const QByteArray none;
    QTest::newRow("reply read after the piece")
        << module({"Option Explicit", "Sub Ask()", "Dim r As Integer", "r = MsgBox(\"Go?\", vbOKCancel)",
                   "If r = vbCancel Then End", "Debug.Print r", "End Sub"})
        << 4 << none << "r" << 6 << false;
    QTest::newRow("reply read before the piece, in a loop")
        << module({"Sub Ask()", "Do While r <> vbNo", "", "r = MsgBox(\"Again?\", vbYesNo)", "Loop", "End Sub"})
        << 4 << none << "r" << 2 << false;
    QTest::newRow("each procedure declares its own")
        << module({"Option Explicit", "Sub A()", "Dim sPrompt As String", "Dim nReply As Integer",
                   "sPrompt = \"a\"", "nReply = MsgBox(sPrompt, vbYesNo)", "End Sub", "Sub B()",
                   "Dim sPrompt As String", "Dim nReply As Integer", "sPrompt = \"b\"",
                   "nReply = MsgBox(sPrompt, vbYesNo)", "If nReply = vbYes Then Beep", "End Sub"})
        << 6 << none << "" << 0 << false;
    QTest::newRow("undeclared without Option Explicit: the procedure's own")
        << module({"Sub A()", "s = \"a\"", "MsgBox s", "End Sub", "Sub B()", "s = 1", "End Sub"})
        << 3 << none << "" << 0 << false;
    QTest::newRow("declared in the module: used by its other procedures")
        << module({"Dim s As String", "Sub A()", "s = \"a\"", "MsgBox s", "End Sub"})
        << 4 << none << "s" << 1 << false;
    QTest::newRow("Option Explicit and no declaration: another module's")
        << module({"Option Explicit", "Sub A()", "s = \"a\"", "MsgBox s", "End Sub"})
        << 4 << none << "s" << 3 << true;
    QTest::newRow("the function's own value")
        << module({"Function Ask() As Integer", "Ask = MsgBox(\"Go?\", vbYesNo)", "End Function"})
        << 2 << none << "Ask" << 1 << false;
    QTest::newRow("members and named arguments are other names")
        << module({"Sub A()", "r = MsgBox(\"Go?\", vbYesNo)", "oForm.r = 1", "Show r:=2", "End Sub"})
        << 2 << none << "" << 0 << false;
    // New code that names a variable of the procedure for a new text.
    QTest::newRow("the replacement's new variable")
        << module({"Sub A()", "Dim sTitle As Integer", "sTitle = 5", "' ask", "Dim sPrompt As String",
                   "sPrompt = \"x\"", "MsgBox sPrompt", "End Sub"})
        << 7
        << QByteArray("Dim sPrompt     As String\r\nDim sTitle      As String\r\n\r\n\tsPrompt = \"x\"\r\n"
                      "\tsTitle = \"T\"\r\n\r\n\tMsgBox sPrompt, vbOKOnly, sTitle\r\n")
        << "sTitle" << 2 << false;
}

void TestDecoder::sharedNames()
{
    QFETCH(QByteArray, module);
    QFETCH(int, cursorLine);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(bool, elsewhere);

    const std::string text = module.toStdString();
    const auto found = codegen::FindMessageBoxAt(text, CodePosition{cursorLine, 1});
    const auto* range = std::get_if<CodeRange>(&found);
    QVERIFY2(range, range ? "" : std::get<DecodeError>(found).message.c_str());
    const std::string piece =
        text.substr(OffsetOf(text, range->start), OffsetOf(text, range->end) - OffsetOf(text, range->start));
    const auto shared =
        codegen::FindSharedName(text, *range, replacement.isEmpty() ? piece : replacement.toStdString());
    if (name.isEmpty()) {
        QVERIFY2(!shared, shared ? shared->name.c_str() : "");
        return;
    }
    QVERIFY(shared);
    QCOMPARE(QString::fromStdString(shared->name), name);
    QCOMPARE(shared->where.line, line);
    QCOMPARE(shared->elsewhere, elsewhere);
}

void TestDecoder::largeInputs_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("prompt");

    // About 2 MB each: inputs whose reading once grew faster than their size
    // (many names, long chains, long declarations, a text built up line by
    // line, blank lines). They must be read at all within the test's time.
    constexpr std::size_t kSize = 2 << 20;
    std::string distinct;
    for (int n = 0; distinct.size() < kSize; ++n)
        distinct += "v" + std::to_string(n) + " = \"a\"\r\n";
    QTest::newRow("distinct names") << QByteArray::fromStdString(distinct + "MsgBox v7\r\n") << QByteArray("a");
    std::string chain = "v0 = \"a\"\r\n";
    int last = 0;
    for (; chain.size() < kSize; ++last)
        chain += "v" + std::to_string(last + 1) + " = v" + std::to_string(last) + "\r\n";
    QTest::newRow("chain") << QByteArray::fromStdString(chain + "MsgBox v" + std::to_string(last) + "\r\n")
                           << QByteArray("a");
    std::string dim = "Dim v0";
    for (int n = 1; dim.size() < kSize; ++n)
        dim += ", v" + std::to_string(n);
    QTest::newRow("long Dim") << QByteArray::fromStdString(dim + "\r\nv0 = \"b\"\r\nMsgBox v0\r\n")
                              << QByteArray("b");
    std::string built = "s = \"\"\r\n";
    std::size_t count = 0;
    for (; built.size() < kSize; ++count)
        built += "s = s & \"c\"\r\n";
    QTest::newRow("text built line by line") << QByteArray::fromStdString(built + "MsgBox s\r\n")
                                             << QByteArray(static_cast<qsizetype>(count), 'c');
    QTest::newRow("blank lines") << QByteArray::fromStdString(std::string(kSize, '\n') + "MsgBox \"d\"")
                                 << QByteArray("d");
}

void TestDecoder::largeInputs()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, prompt);
    const std::string text = code.toStdString();
    const codegen::DecodeResult result = codegen::DecodeCodeText(text);
    const auto* decoded = std::get_if<DecodedMessageBox>(&result);
    QVERIFY2(decoded, qPrintable(Describe(result)));
    QCOMPARE(QByteArray::fromStdString(decoded->inputs.prompt), prompt);
    // The cursor on the MsgBox, the last line.
    const int lastLine = 1 + static_cast<int>(std::count(text.begin(), text.end() - 1, '\n'));
    const auto found = codegen::FindMessageBoxAt(text, CodePosition{lastLine, 1});
    QVERIFY2(std::holds_alternative<CodeRange>(found),
             std::holds_alternative<DecodeError>(found) ? std::get<DecodeError>(found).message.c_str() : "");
}

QTEST_APPLESS_MAIN(TestDecoder)
void TestDecoder::everyBoxOfAModule_data()
{
    QTest::addColumn<QByteArray>("module");

    QTest::newRow("generated and hand-written boxes") << QByteArray::fromStdString(kModule);
    // Module and procedure constants read through, each box with its own.
    QTest::newRow("constants of the module and of procedures") << QByteArray::fromStdString(Lines({
        "Private Const TITLE_APP = \"Tol\" & \"va\"",
        "Sub Save()",
        "    Const PROMPT_SAVE As String = \"Save?\"",
        "    MsgBox PROMPT_SAVE, vbYesNo, TITLE_APP",
        "End Sub",
        "Sub Other()",
        "    Const PROMPT_SAVE = \"Other\"",
        "    MsgBox PROMPT_SAVE, , TITLE_APP",
        "End Sub",
        "Sub Third()",
        "    MsgBox \"y\", , PROMPT_SAVE",
        "End Sub",
    }));
    // A box in another's reply block, a line with two boxes, which is left
    // out, a box that cannot be read and one at the module's last line.
    QTest::newRow("nested, refused and unreadable boxes") << QByteArray::fromStdString(Lines({
        "Sub A()",
        "    r = MsgBox(\"Go?\", vbYesNo)",
        "    Select Case r",
        "    Case vbYes",
        "        MsgBox \"Going\", vbInformation",
        "    End Select",
        "    MsgBox \"a\": MsgBox \"b\"",
        "    MsgBox Format(Now), vbCritical + vbQuestion",
        "End Sub",
    }) + "MsgBox \"last\"");
}

void TestDecoder::everyBoxOfAModule()
{
    // The one pass over the module finds what a search at each MsgBox line
    // finds, and reads each box as the module's piece is read alone.
    QFETCH(QByteArray, module);
    const std::string text = module.toStdString();
    const std::vector<codegen::ModuleMessageBox> boxes = codegen::FindMessageBoxes(text);

    std::vector<const codegen::ModuleMessageBox*> expected;
    std::size_t next = 0;
    int line = 1;
    for (std::size_t lineStart = 0; lineStart <= text.size(); ++line) {
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string_view lineText = std::string_view(text).substr(lineStart, lineEnd - lineStart);
        if (lineText.find("MsgBox") != std::string_view::npos) {
            const auto found = codegen::FindMessageBoxAt(text, CodePosition{line, 1});
            if (const auto* range = std::get_if<CodeRange>(&found)) {
                QVERIFY2(next < boxes.size(), qPrintable(QStringLiteral("no box for line %1").arg(line)));
                const codegen::ModuleMessageBox& box = boxes[next++];
                QCOMPARE(box.piece.begin, OffsetOf(text, range->start));
                QCOMPARE(box.piece.end, OffsetOf(text, range->end));
                QCOMPARE(text.substr(box.call.begin, box.call.end - box.call.begin), std::string("MsgBox"));
                QVERIFY(box.call.begin >= lineStart && box.call.end <= lineEnd);
                codegen::DecodeResult alone = codegen::DecodeCodeText(text, *range);
                // The piece alone counts its lines from its start; the box
                // of the module, from the module's.
                if (auto* error = std::get_if<DecodeError>(&alone))
                    error->where.line += range->start.line - 1;
                QVERIFY2(box.box == alone, qPrintable(Describe(box.box) + QStringLiteral(" != ") + Describe(alone)));
            }
        }
        if (lineEnd == text.size())
            break;
        lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
    QCOMPARE(boxes.size(), next);
}

void TestDecoder::boxPlaces_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QStringList>("replyTests");  // "spelling=value", in the order of the code
    QTest::addColumn<QStringList>("styleTerms");  // "spelling=value"
    QTest::addColumn<QByteArray>("error");        // the offending token, for a box that is refused
    QTest::addColumn<bool>("styleFault");

    QTest::newRow("the call in a condition") << QByteArray("If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep")
                                             << QStringList{"vbOK=1"} << QStringList{"vbYesNo=4"} << QByteArray()
                                             << false;
    QTest::newRow("the reply first, a number") << QByteArray("If 2 = MsgBox(\"Sure?\", 4 + vbQuestion) Then Beep")
                                                 << QStringList{"2=2"} << QStringList{"4=4", "vbQuestion=32"}
                                                 << QByteArray() << false;
    QTest::newRow("Case lines")
        << QByteArray::fromStdString(Lines({"r = MsgBox(\"Go?\", 3)", "Select Case r", "Case vbYes, vbAbort",
                                            "Case Else", "End Select"}))
        << QStringList{"vbYes=6", "vbAbort=3"} << QStringList{"3=3"} << QByteArray() << false;
    QTest::newRow("If chain over the variable")
        << QByteArray::fromStdString(Lines({"n = MsgBox(\"Go?\", vbOKCancel)", "If n = vbOK Then", "Beep",
                                            "ElseIf n = vbRetry Then", "End If"}))
        << QStringList{"vbOK=1", "vbRetry=4"} << QStringList{"vbOKCancel=1"} << QByteArray() << false;
    QTest::newRow("a style through a variable of the piece")
        << QByteArray::fromStdString(Lines({"s = vbCritical + 256", "MsgBox \"x\", s + vbYesNo"}))
        << QStringList{} << QStringList{"vbCritical=16", "256=256", "vbYesNo=4"} << QByteArray() << false;
    QTest::newRow("a style through a module constant has no place in the piece")
        << QByteArray::fromStdString(Lines({"Const STYLE = 36", "Sub A()", "    MsgBox \"x\", STYLE", "End Sub"}))
        << QStringList{} << QStringList{} << QByteArray() << false;
    // The constant's number stands at an offset of the module that the
    // piece's other number happens to have: it is no term of the style.
    QTest::newRow("a style through a module constant, a number where its offset falls")
        << QByteArray::fromStdString(Lines({"Const S = 36", "' ask", "MsgBox    123, S"})) << QStringList{}
        << QStringList{} << QByteArray() << false;
    QTest::newRow("two icons") << QByteArray("MsgBox \"x\", vbCritical + vbQuestion") << QStringList{}
                               << QStringList{} << QByteArray("vbQuestion") << true;
    QTest::newRow("two button groups as numbers") << QByteArray("MsgBox \"x\", 4 + 1") << QStringList{}
                                                  << QStringList{} << QByteArray("1") << true;
    QTest::newRow("a default button of a lone OK") << QByteArray("MsgBox \"x\", vbDefaultButton2")
                                                   << QStringList{} << QStringList{} << QByteArray("vbDefaultButton2")
                                                   << true;
    QTest::newRow("a style of text is refused, but is no fault of the parts")
        << QByteArray("MsgBox \"x\", \"big\"") << QStringList{} << QStringList{} << QByteArray("\"big\"") << false;
}

void TestDecoder::boxPlaces()
{
    QFETCH(QByteArray, module);
    QFETCH(QStringList, replyTests);
    QFETCH(QStringList, styleTerms);
    QFETCH(QByteArray, error);
    QFETCH(bool, styleFault);
    const std::string text = module.toStdString();
    const auto boxes = codegen::FindMessageBoxes(text);
    QCOMPARE(boxes.size(), std::size_t{1});
    const codegen::ModuleMessageBox& box = boxes.front();
    auto spelled = [&](const codegen::ModuleMessageBox::Span& span) {
        return QString::fromStdString(text.substr(span.begin, span.end - span.begin));
    };
    QStringList tests;
    for (const auto& test : box.replyTests)
        tests.append(spelled(test.span) + u'=' + QString::number(test.reply));
    QCOMPARE(tests, replyTests);
    QStringList terms;
    for (const auto& term : box.styleTerms) {
        terms.append(spelled(term.span) + u'=' + QString::number(term.value));
        QCOMPARE(term.constant.empty(), !spelled(term.span).startsWith(QStringLiteral("vb")));
    }
    QCOMPARE(terms, styleTerms);
    QCOMPARE(std::holds_alternative<DecodeError>(box.box), !error.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(spelled(box.error), QString::fromLatin1(error));
    QCOMPARE(box.styleFault, styleFault);
}

#include "tst_decoder.moc"
