// msgbox-codegen run as a program: options in, code text out byte for byte,
// and usage errors reported on one line with exit status 2.

#include "../common/worked_examples.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <vector>

#include <unistd.h>

namespace {

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray text;
    for (const char* line : lines)
        text.append(line).append("\r\n");
    return text;
}

struct Result {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

Result Run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(MSGBOX_CODEGEN_PROGRAM), arguments);
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitCode();
    return result;
}

Result RunWithInput(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitCode();
    return result;
}

// Runs the program with arguments byte for byte: QProcess takes its arguments
// as text and would encode them as UTF-8, so the child replaces itself with
// the program and these arguments once QProcess has set up its channels.
Result RunBytes(const QByteArrayList& arguments)
{
    QByteArrayList kept{QByteArrayLiteral(MSGBOX_CODEGEN_PROGRAM)};
    kept += arguments;
    std::vector<char*> argv;
    for (QByteArray& argument : kept)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QProcess process;
    process.setChildProcessModifier([&argv] {
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    });
    process.start(QStringLiteral(MSGBOX_CODEGEN_PROGRAM), {});
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitCode();
    return result;
}

} // namespace

class TestCodegenCli : public QObject {
    Q_OBJECT

private slots:
    void codeText_data();
    void codeText();
    void usageErrors_data();
    void usageErrors();
    void quotedValuesStayOnOneLine_data();
    void quotedValuesStayOnOneLine();
    void bytesThatAreNotUtf8_data();
    void bytesThatAreNotUtf8();
    void help();
    void decodeThenGenerate_data();
    void decodeThenGenerate();
    void decodeErrors_data();
    void decodeErrors();
    void decodeAsJson();
    void decodeFromFile();
};

void TestCodegenCli::codeText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("defaults")
        << QStringList{}
        << Lines({"Dim sPrompt     As String", "", "\tsPrompt = \"\"", "",
                  "\tMsgBox sPrompt, vbInformation + vbOKOnly", "", ""});
    QTest::newRow("example 1, name=value")
        << QStringList{"--step=3", "--use-settings=0", "--use-variables=1", "--declare-variables=1",
                       "--icon=32", "--buttons=3", "--default-button=0", "--prompt=Save changes?",
                       "--system-modal=0", "--title=Editor"}
        << Bytes(worked_examples::kSaveChangesCode);
    QTest::newRow("example 2, CR LF in the prompt")
        << QStringList{"--step", "1", "--use-variables", "0", "--icon", "64", "--buttons", "3",
                       "--prompt", "Hello\r\nWorld"}
        << Bytes(worked_examples::kHelloWorldCode);
    QTest::newRow("example 3, name value")
        << QStringList{"--use-variables", "0", "--icon", "16", "--prompt", "Disk full",
                       "--system-modal", "1", "--help-file", "app.hlp", "--context-id", "12"}
        << Bytes(worked_examples::kDiskFullCode);
    QTest::newRow("texts as given")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt=  say \"hi\"  ",
                       "--title=Gr\u00fc\u00dfe", "--help-file", " ", "--context-id= 5 "}
        << Lines({"", "",
                  "\tMsgBox \"say \"\"hi\"\"\", vbOKOnly, \"Gr\xc3\xbc\xc3\x9f" "e\", \"\", 5",
                  "", ""});
    QTest::newRow("negative and edge numbers")
        << QStringList{"--use-variables=0", "--icon", "-5", "--buttons=-32768", "--step=1",
                       "--use-settings=32767", "--prompt=x"}
        << Lines({"", "", "\tMsgBox \"x\"", "", ""});
    QTest::newRow("last value counts")
        << QStringList{"--use-variables=0", "--icon=16", "--icon=48", "--prompt=x", "--step=1"}
        << Lines({"", "", "\tMsgBox \"x\", vbExclamation", "", ""});
    QTest::newRow("replacement character and a character beyond 16 bits are text")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt=\ufffd \U0001F600"}
        << Lines({"", "", "\tMsgBox \"\xef\xbf\xbd \xf0\x9f\x98\x80\", vbOKOnly", "", ""});
    QTest::newRow("plain spaces, plus sign and leading zeros around numbers")
        << QStringList{"--use-variables= 0", "--icon", "  +048 ", "--buttons=004  ", "--step=+3",
                       "--default-button= 000", "--prompt=x", "--help-file=a.hlp",
                       "--context-id=  0012  "}
        << Lines({"Dim nReply      As Integer", "", "",
                  "\tnReply = MsgBox (\"x\", vbExclamation + vbYesNo + vbDefaultButton1,, \"a.hlp\", 0012)",
                  "", "\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:", "\tEnd Select", ""});
}

void TestCodegenCli::codeText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, code);

    const Result result = Run(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, code);
}

void TestCodegenCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    QTest::newRow("letters") << QStringList{"--icon=abc"} << "icon";
    QTest::newRow("empty number") << QStringList{"--buttons="} << "buttons";
    QTest::newRow("fraction") << QStringList{"--default-button=1.5"} << "default-button";
    QTest::newRow("above 16 bits") << QStringList{"--system-modal=32768"} << "system-modal";
    QTest::newRow("below 16 bits") << QStringList{"--use-settings", "-32769"} << "use-settings";
    QTest::newRow("flag not a number") << QStringList{"--use-variables=yes"} << "use-variables";
    QTest::newRow("declare not a number") << QStringList{"--declare-variables=x"} << "declare-variables";
    QTest::newRow("step 0") << QStringList{"--step=0"} << "step";
    QTest::newRow("step 4") << QStringList{"--step", "4"} << "step";
    QTest::newRow("step not a number") << QStringList{"--step=three"} << "step";
    QTest::newRow("unknown option") << QStringList{"--colour=red"} << "colour";
    QTest::newRow("missing value") << QStringList{"--prompt=x", "--title"} << "title";
    QTest::newRow("stray argument") << QStringList{"--prompt=x", "extra"} << "extra";
    QTest::newRow("context not digits")
        << QStringList{"--help-file=a.hlp", "--context-id=12: Kill \"x\""} << "context-id";
    QTest::newRow("context negative") << QStringList{"--context-id=-5"} << "context-id";
    // Only plain spaces may stand around a number; other blanks would reach the
    // source text or hide a line break.
    QTest::newRow("context after a tab")
        << QStringList{"--help-file", "a.hlp", "--context-id", "\t12"} << "context-id";
    QTest::newRow("context after a vertical tab")
        << QStringList{"--help-file", "a.hlp", "--context-id", "\v12"} << "context-id";
    QTest::newRow("context after a line feed")
        << QStringList{"--help-file", "a.hlp", "--context-id", "\n12"} << "context-id";
    QTest::newRow("context before CR LF")
        << QStringList{"--help-file", "a.hlp", "--context-id", "12\r\n"} << "context-id";
    QTest::newRow("context after a no-break space")
        << QStringList{"--help-file", "a.hlp", "--context-id", "\u00a012"} << "context-id";
    QTest::newRow("context in full-width digits")
        << QStringList{"--help-file", "a.hlp", "--context-id", "\uff11\uff12"} << "context-id";
    QTest::newRow("number after a tab") << QStringList{"--icon=\t16"} << "icon";
    QTest::newRow("number before a line feed") << QStringList{"--buttons", "1\n"} << "buttons";
    QTest::newRow("number before CR LF") << QStringList{"--default-button=256\r\n"} << "default-button";
    QTest::newRow("number after a vertical tab") << QStringList{"--system-modal", "\v1"} << "system-modal";
    QTest::newRow("number after a form feed") << QStringList{"--step=\f3"} << "step";
    QTest::newRow("number after a no-break space") << QStringList{"--use-variables=\u00a00"} << "use-variables";
}

void TestCodegenCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    const Result result = Run(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.endsWith('\n') && result.err.count('\n') == 1, result.err.constData());
    for (const char c : result.err.chopped(1))
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, result.err.toPercentEncoding().constData());
    QVERIFY2(result.err.contains(named.toUtf8()), result.err.constData());
}

void TestCodegenCli::quotedValuesStayOnOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("CR LF in the context")
        << QStringList{"--help-file=a.hlp", "--context-id", "a\r\nb"}
        << QByteArray("msgbox-codegen: --context-id: 'a\\r\\nb' is not a number of digits only\n");
    QTest::newRow("tab, escape and delete in a number")
        << QStringList{"--icon=1\t\x1b[2J\x7f"}
        << QByteArray("msgbox-codegen: --icon: '1\\t\\x1b[2J\\x7f' is not a 16-bit signed integer\n");
    QTest::newRow("line feed in a stray argument")
        << QStringList{"--prompt=x", "a\nb"}
        << QByteArray("msgbox-codegen: unexpected argument 'a\\nb'\n");
    QTest::newRow("line feed in an unknown option")
        << QStringList{"--col\nour=red"}
        << QByteArray("msgbox-codegen: Unknown option 'col\\nour'.\n");
    QTest::newRow("next line and line separator")
        << QStringList{"--context-id=1\u2028\u00852"}
        << QByteArray("msgbox-codegen: --context-id: '1\\u2028\\u00852' is not a number of digits only\n");
    QTest::newRow("a backslash is not taken for an escape")
        << QStringList{"--context-id=a\\nb"}
        << QByteArray("msgbox-codegen: --context-id: 'a\\\\nb' is not a number of digits only\n");
}

void TestCodegenCli::quotedValuesStayOnOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    const Result result = Run(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, message);
}

void TestCodegenCli::bytesThatAreNotUtf8_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("stray byte in the prompt")
        << QByteArrayList{"--prompt", "caf\xe9"}
        << QByteArray("msgbox-codegen: --prompt: 'caf\\xe9' is not valid UTF-8\n");
    QTest::newRow("sequence cut short in the title")
        << QByteArrayList{"--title=\xe2\x82", "--prompt=x"}
        << QByteArray("msgbox-codegen: --title: '\\xe2\\x82' is not valid UTF-8\n");
    QTest::newRow("overlong slash in the help file")
        << QByteArrayList{"--help-file=a\xc0\xaf" "b"}
        << QByteArray("msgbox-codegen: --help-file: 'a\\xc0\\xafb' is not valid UTF-8\n");
    QTest::newRow("encoded surrogate in the prompt")
        << QByteArrayList{"--prompt=\xed\xa0\x80"}
        << QByteArray("msgbox-codegen: --prompt: '\\xed\\xa0\\x80' is not valid UTF-8\n");
    QTest::newRow("beyond U+10FFFF in the context")
        << QByteArrayList{"--help-file=a.hlp", "--context-id", "\xf4\x90\x80\x80"}
        << QByteArray("msgbox-codegen: --context-id: '\\xf4\\x90\\x80\\x80' is not valid UTF-8\n");
    QTest::newRow("earlier of a repeated option")
        << QByteArrayList{"--title=\xff", "--title=Editor"}
        << QByteArray("msgbox-codegen: --title: '\\xff' is not valid UTF-8\n");
    QTest::newRow("in a stray argument")
        << QByteArrayList{"--prompt=x", "\xfe"}
        << QByteArray("msgbox-codegen: unexpected argument '\\xfe'\n");
    QTest::newRow("in an option name")
        << QByteArrayList{"--pr\xffompt=x"}
        << QByteArray("msgbox-codegen: Unknown option 'pr\\xffompt'.\n");
}

void TestCodegenCli::bytesThatAreNotUtf8()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, message);

    const Result result = RunBytes(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, message);
}

void TestCodegenCli::help()
{
    const Result result = Run({QStringLiteral("--help")});
    QCOMPARE(result.exitCode, 0);
    const QString text = QString::fromUtf8(result.out);
    for (const char* option : {"--step", "--use-settings", "--use-variables", "--declare-variables",
                               "--icon", "--buttons", "--default-button", "--system-modal",
                               "--prompt", "--title", "--help-file", "--context-id", "--help"}) {
        QVERIFY2(text.contains(QLatin1String(option)), option);
    }
    QCOMPARE(result.err, QByteArray());
}

// --decode prints options on one line; bash reads them back and the program
// writes the same code text again, byte for byte.
void TestCodegenCli::decodeThenGenerate_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("regenerated");

    for (const auto& [name, code] : {std::pair{"example 1", worked_examples::kSaveChangesCode},
                                     std::pair{"example 2", worked_examples::kHelloWorldCode},
                                     std::pair{"example 3", worked_examples::kDiskFullCode},
                                     std::pair{"example 4", worked_examples::kRetryCode}})
        QTest::newRow(name) << Bytes(code) << Bytes(code);
    QTest::newRow("quotes, shell characters and non-ASCII, by hand")
        << QByteArray("msgbox \"It's $HOME `id` \\\\ !x \"\"q\"\" \xc3\xa9\", vbYesNo, \"a'b\"\n")
        << Lines({"", "",
                  "\tnReply = MsgBox (\"It's $HOME `id` \\\\ !x \"\"q\"\" \xc3\xa9\", vbYesNo + vbDefaultButton1, \"a'b\")",
                  "", "\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:", "\tEnd Select", ""});
    QTest::newRow("control characters in the title and an empty prompt")
        << QByteArray("MsgBox \"\", , \"a\" & vbTab & \"b\" & vbCr & \"c\" & Chr(10) & \"'\"")
        << Lines({"", "", "\tMsgBox \"\", vbOKOnly, \"a\tb\" & vbCr & \"c\" & vbLf & \"'\"", "", ""});
}

void TestCodegenCli::decodeThenGenerate()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, regenerated);

    const QString program = QStringLiteral(MSGBOX_CODEGEN_PROGRAM);
    const Result decoded = RunWithInput(program, {QStringLiteral("--decode")}, code);
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.exitCode, 0);
    QVERIFY2(decoded.out.endsWith('\n') && decoded.out.count('\n') == 1, decoded.out.constData());

    const Result again = RunWithInput(QStringLiteral("bash"),
                                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + QString::fromUtf8(decoded.out),
                                       program},
                                      {});
    QCOMPARE(again.err, QByteArray());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, regenerated);
}

void TestCodegenCli::decodeErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("message");

    const QStringList decode{QStringLiteral("--decode")};
    QTest::newRow("decoder error with its place")
        << decode << QByteArray("sP = \"x\"\r\n\r\nMsgBox sP, vbQuestion + vbOops\r\n")
        << QByteArray("msgbox-codegen: line 3, column 25: unknown constant vbOops\n");
    QTest::newRow("control character quoted on one line")
        << decode << QByteArray("MsgBox \"x\", \x1b")
        << QByteArray("msgbox-codegen: line 1, column 13: unexpected character '\\x1b'\n");
    QTest::newRow("empty input") << decode << QByteArray()
                                 << QByteArray("msgbox-codegen: line 1, column 1: there is no MsgBox in the piece\n");
    QTest::newRow("unknown format") << QStringList{"--decode", "--format=xml"} << QByteArray("MsgBox \"x\"")
                                    << QByteArray("msgbox-codegen: --format: 'xml' is neither options nor json\n");
    QTest::newRow("generation option") << QStringList{"--decode", "--icon=16"} << QByteArray("MsgBox \"x\"")
                                       << QByteArray("msgbox-codegen: --decode cannot be combined with --icon\n");
    QTest::newRow("input without decode") << QStringList{"--input=/dev/null"} << QByteArray()
                                          << QByteArray("msgbox-codegen: --input and --format need --decode\n");
}

void TestCodegenCli::decodeErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, message);

    const Result result = RunWithInput(QStringLiteral(MSGBOX_CODEGEN_PROGRAM), arguments, code);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, message);
}

void TestCodegenCli::decodeAsJson()
{
    const Result result = RunWithInput(QStringLiteral(MSGBOX_CODEGEN_PROGRAM),
                                       {QStringLiteral("--decode"), QStringLiteral("--format"), QStringLiteral("json")},
                                       Bytes(worked_examples::kDiskFullCode));
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.endsWith('\n') && result.out.count('\n') == 1);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(result.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const codegen::GenerationInputs& in = worked_examples::kDiskFull;
    QCOMPARE(object.value(QStringLiteral("step")).toInt(), 3);
    QCOMPARE(object.value(QStringLiteral("use-variables")).toInt(), int{in.useVariables});
    QCOMPARE(object.value(QStringLiteral("icon")).toInt(), int{in.icon});
    QCOMPARE(object.value(QStringLiteral("buttons")).toInt(), int{in.buttonGroup});
    QCOMPARE(object.value(QStringLiteral("system-modal")).toInt(), int{in.systemModal});
    QCOMPARE(object.value(QStringLiteral("prompt")).toString().toStdString(), in.prompt);
    QCOMPARE(object.value(QStringLiteral("help-file")).toString().toStdString(), in.helpFile);
    QCOMPARE(object.value(QStringLiteral("context-id")).toString().toStdString(), in.contextId);
}

void TestCodegenCli::decodeFromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Module1.bas"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("MsgBox \"From a file\", vbCritical\r\n");
    file.close();

    const QString program = QStringLiteral(MSGBOX_CODEGEN_PROGRAM);
    const Result result = RunWithInput(program, {QStringLiteral("--decode"), QStringLiteral("--input"), path},
                                       QByteArray("MsgBox \"not this one\""));
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray("--step 1 --use-variables 0 --declare-variables 0 --icon 16 --buttons 0 "
                                    "--default-button 0 --prompt 'From a file'\n"));

    const Result missing = RunWithInput(program, {QStringLiteral("--decode"), QStringLiteral("--input"),
                                                  dir.filePath(QStringLiteral("none.bas"))}, {});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.startsWith("msgbox-codegen: cannot read ") && missing.err.count('\n') == 1,
             missing.err.constData());
}

QTEST_GUILESS_MAIN(TestCodegenCli)
#include "tst_codegen_cli.moc"
