// msgbox-codegen run as a program: options in, code text out byte for byte,
// and usage errors reported on one line with exit status 2.

#include "worked_examples.h"
#include "code_text.h"
#include "code_limits.h"
#include "msgbox_model.h"
#include "tolva_version.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using code_text::Bytes;
using code_text::Lines;

struct Result {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

// How a program's standard streams are set up besides the defaults.
struct Streams {
    QString inputFile = {}; // standard input reads this file, not the input given
    int closedStream = -1;  // this standard stream is closed before the program starts
};

// Runs `program` with `input` on its standard input, which then ends.
Result RunWithInput(const QString& program, const QStringList& arguments, const QByteArray& input,
                    const Streams& streams = {})
{
    QProcess process;
    if (!streams.inputFile.isEmpty())
        process.setStandardInputFile(streams.inputFile);
    if (streams.closedStream >= 0)
        process.setChildProcessModifier([fd = streams.closedStream] { ::close(fd); });
    process.start(program, arguments);
    if (streams.inputFile.isEmpty())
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

// Runs msgbox-codegen the same way.
Result Run(const QStringList& arguments, const QByteArray& input = {}, const Streams& streams = {})
{
    return RunWithInput(QStringLiteral(MSGBOX_CODEGEN_PROGRAM), arguments, input, streams);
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
    void promptFromFile_data();
    void promptFromFile();
    void unreadablePrompt_data();
    void unreadablePrompt();
    void closedStandardStreams_data();
    void closedStandardStreams();
    void help();
    void version();
    void manPage();
    void completion_data();
    void completion();

    void decodeThenGenerate_data();
    void decodeThenGenerate();
    void decodeErrors_data();
    void decodeErrors();
    void decodeAsJson_data();
    void decodeAsJson();
    void decodeFromFile();
    void edit_data();
    void edit();

private:
    // A file of the test's folder holding `content`; its path.
    QString WriteFile(const QString& name, const QByteArray& content);
    QTemporaryDir mFiles;
};

QString TestCodegenCli::WriteFile(const QString& name, const QByteArray& content)
{
    QFile file(mFiles.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return file.fileName();
}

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
    QTest::newRow("kept expressions and extra style terms")
        << QStringList{"--use-variables=0", "--step=3", "--prompt-expression=Err.Description",
                       "--title-expression=-LoadResString(101)", "--extra-style", "vbMsgBoxSetForeground + vbMsgBoxRight"}
        << Lines({"", "", "\tMsgBox Err.Description, vbInformation + vbOKOnly + vbMsgBoxSetForeground + vbMsgBoxRight, "
                  "-LoadResString(101)", "", ""});
    QTest::newRow("written in Windows-1252")
        << QStringList{"--use-variables=0", "--encoding", "windows-1252", "--prompt=Gr\u00fc\u00df \u20ac\u0081"}
        << Lines({"", "", "\tMsgBox \"Gr\xfc\xdf \x80\x81\", vbInformation + vbOKOnly", "", ""});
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
    QTest::newRow("negative and edge numbers, raw")
        << QStringList{"--use-variables=0", "--icon", "-5", "--buttons=-32768", "--step=1",
                       "--use-settings=32767", "--prompt=x", "--raw-values"}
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

    // Names and button places stand for the table values.
    const QByteArray questionYesNoCancel2 = Lines(
        {"Dim nReply      As Integer", "", "",
         "\tnReply = MsgBox (\"x\", vbQuestion + vbYesNoCancel + vbDefaultButton2 + vbSystemModal)", "",
         "\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:", "\t\tCase vbCancel:", "\tEnd Select",
         ""});
    QTest::newRow("names, place and switch")
        << QStringList{"--use-variables=0", "--icon", "question", "--buttons", "yes-no-cancel", "--default",
                       "2", "--system-modal", "--prompt", "x"}
        << questionYesNoCancel2;
    QTest::newRow("names in any case, switch last")
        << QStringList{"--use-variables=0", "--icon=QUESTION", "--buttons=Yes-No-Cancel",
                       "--default-button=2", "--prompt=x", "--system-modal"}
        << questionYesNoCancel2;
    QTest::newRow("numbers as before")
        << QStringList{"--use-variables=0", "--icon=32", "--buttons=3", "--default-button", "256",
                       "--system-modal", "1", "--prompt=x"}
        << questionYesNoCancel2;
    QTest::newRow("third place, every icon and group name")
        << QStringList{"--use-variables=0", "--icon=none", "--icon=critical", "--buttons=ok",
                       "--buttons=abort-retry-ignore", "--default=3", "--prompt=x", "--step=2"}
        << Lines({"Dim nReply      As Integer", "", "",
                  "\tnReply = MsgBox (\"x\", vbCritical + vbAbortRetryIgnore + vbDefaultButton3)", "",
                  "\tSelect Case nReply", "\t\tCase vbAbort:", "\t\tCase vbRetry:", "\t\tCase vbIgnore:",
                  "\tEnd Select", ""});
    QTest::newRow("first place and the last names")
        << QStringList{"--use-variables=0", "--icon=exclamation", "--icon=information", "--buttons=ok-cancel",
                       "--buttons=yes-no", "--buttons=retry-cancel", "--default=1", "--prompt=x", "--step=2"}
        << Lines({"Dim nReply      As Integer", "", "",
                  "\tnReply = MsgBox (\"x\", vbInformation + vbRetryCancel + vbDefaultButton1)", "",
                  "\tSelect Case nReply", "\t\tCase vbRetry:", "\t\tCase vbCancel:", "\tEnd Select", ""});
    const QByteArray applicationModal =
        Lines({"", "", "\tMsgBox \"x\", vbInformation + vbOKOnly", "", ""});
    QTest::newRow("switch given 0") << QStringList{"--use-variables=0", "--prompt=x", "--system-modal", "0"}
                                    << applicationModal;
    QTest::newRow("switch given =0, then nothing")
        << QStringList{"--use-variables=0", "--system-modal=0", "--prompt=x"} << applicationModal;
    QTest::newRow("switch spelled in a prompt stays text")
        << QStringList{"--use-variables=0", "--prompt", "--system-modal", "--title", "--system-modal"}
        << Lines({"", "", "\tMsgBox \"--system-modal\", vbInformation + vbOKOnly, \"--system-modal\"", "", ""});
    QTest::newRow("values outside the tables, raw")
        << QStringList{"--use-variables=0", "--icon=8", "--buttons=9", "--default-button=768",
                       "--system-modal=4096", "--prompt=x", "--raw-values"}
        << Lines({"Dim nReply      As Integer", "", "", "\tnReply = MsgBox (\"x\")", "", "\tSelect Case nReply",
                  "\tEnd Select", ""});
    // Arguments are taken exactly: a lone LF in an argument is no line break,
    // a last line end stays.
    QTest::newRow("prompt argument exact")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt", "a\nb\n"}
        << Lines({"", "", "\tMsgBox \"a\" & vbLf & \"b\" & vbLf, vbOKOnly", "", ""});
    QTest::newRow("prompt - is standard input, here empty")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt", "-"}
        << Lines({"", "", "\tMsgBox \"\", vbOKOnly", "", ""});
    // "--prompt=-" is a prompt of one hyphen, so that every prompt can be an
    // argument; the last --prompt counts.
    QTest::newRow("prompt=- is the text -")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt=-"}
        << Lines({"", "", "\tMsgBox \"-\", vbOKOnly", "", ""});
    QTest::newRow("prompt - then prompt=-")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt", "-", "--prompt=-"}
        << Lines({"", "", "\tMsgBox \"-\", vbOKOnly", "", ""});
    // A U+FEFF at the start of an argument is a character like any other.
    QTest::newRow("byte order marks in texts stay")
        << QStringList{"--use-variables=0", "--icon=0", "--prompt", QStringLiteral("\ufeffHi"), "--title",
                       QStringLiteral("\ufeffT"), "--help-file", QStringLiteral("\ufeff")}
        << Lines({"", "", "\tMsgBox \"\xef\xbb\xbfHi\", vbOKOnly, \"\xef\xbb\xbfT\", \"\xef\xbb\xbf\"", "", ""});
    QTest::newRow("LibreOffice Basic")
        << QStringList{"--dialect", "libreoffice", "--use-variables=0", "--icon=question", "--buttons=yes-no",
                       "--default=2", "--system-modal", "--prompt", "Sure?\r\nReally", "--title=T"}
        << Lines({"Dim nReply      As Integer", "", "",
                  "\tnReply = MsgBox (\"Sure?\" & Chr(13) & Chr(10) & \"Really\", MB_ICONQUESTION + MB_YESNO + "
                  "MB_DEFBUTTON2 + MB_SYSTEMMODAL, \"T\")",
                  "", "\tSelect Case nReply", "\t\tCase IDYES:", "\t\tCase IDNO:", "\tEnd Select", ""});
    QTest::newRow("LibreOffice Basic: its application modality kept")
        << QStringList{"--dialect=libreoffice", "--use-variables=0", "--icon=0", "--prompt=x", "--extra-style=MB_APPLMODAL"}
        << Lines({"", "", "\tMsgBox \"x\", MB_OK + MB_APPLMODAL", "", ""});
    QTest::newRow("Visual Basic asked for by name")
        << QStringList{"--dialect=vb", "--use-variables=0", "--icon=0", "--prompt=x"}
        << Lines({"", "", "\tMsgBox \"x\", vbOKOnly", "", ""});
    QTest::newRow("the form's name in any case, as msgbox-wizard takes it")
        << QStringList{"--dialect=LibreOffice", "--use-variables=0", "--icon=0", "--prompt=x"}
        << Lines({"", "", "\tMsgBox \"x\", MB_OK", "", ""});
    QTest::newRow("default past the group's buttons, raw")
        << QStringList{"--use-variables=0", "--icon=0", "--buttons=yes-no", "--default=3", "--prompt=x",
                       "--raw-values"}
        << Lines({"Dim nReply      As Integer", "", "", "\tnReply = MsgBox (\"x\", vbYesNo + vbDefaultButton3)", "",
                  "\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:", "\tEnd Select", ""});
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
    QTest::newRow("expression with a second statement") << QStringList{"--title-expression=App.Title: Kill f"}
                                                        << "title-expression";
    QTest::newRow("expression with a comment") << QStringList{"--prompt-expression=s ' x"} << "prompt-expression";
    QTest::newRow("expression over two lines") << QStringList{"--help-file-expression=a &\nb"}
                                               << "help-file-expression";
    QTest::newRow("expression and its text") << QStringList{"--context-id=1", "--context-expression=ID"}
                                             << "context-expression";
    QTest::newRow("prompt file and prompt expression") << QStringList{"--prompt-file=/dev/null", "--prompt-expression=s"}
                                                       << "prompt-expression";
    QTest::newRow("vbDefaultButton4 with two buttons") << QStringList{"--buttons=yes-no", "--extra-style=vbDefaultButton4"}
                                                       << "extra-style";
    QTest::newRow("no extra style term") << QStringList{"--extra-style=vbYesNo"} << "extra-style";
    QTest::newRow("a character Windows-1252 cannot hold") << QStringList{"--encoding=windows-1252", "--prompt=\u0416"}
                                                          << "encoding";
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
    // Values outside the model's tables, unless --raw-values.
    QTest::newRow("unknown icon name") << QStringList{"--icon=questions"} << "icon";
    QTest::newRow("constant name for an icon") << QStringList{"--icon", "vbQuestion"} << "icon";
    QTest::newRow("icon 8") << QStringList{"--icon=8"} << "icon";
    QTest::newRow("icon -64") << QStringList{"--icon=-64"} << "icon";
    QTest::newRow("button group 9") << QStringList{"--buttons", "9"} << "buttons";
    QTest::newRow("button group -1") << QStringList{"--buttons=-1"} << "buttons";
    QTest::newRow("button name with a space") << QStringList{"--buttons", "yes no"} << "buttons";
    QTest::newRow("icon name for buttons") << QStringList{"--buttons=question"} << "buttons";
    QTest::newRow("default place 4") << QStringList{"--default", "4"} << "default-button";
    QTest::newRow("default 768") << QStringList{"--default-button=768"} << "default-button";
    QTest::newRow("default by a word") << QStringList{"--default=second"} << "default-button";
    QTest::newRow("system modal 2") << QStringList{"--system-modal", "2"} << "system-modal";
    QTest::newRow("system modal 4096") << QStringList{"--system-modal=4096"} << "system-modal";
    QTest::newRow("system modal -1") << QStringList{"--system-modal", "-1"} << "system-modal";
    QTest::newRow("switch before a word") << QStringList{"--system-modal", "yes"} << "system-modal";
    QTest::newRow("raw values take no value") << QStringList{"--raw-values=1"} << "raw-values";
    QTest::newRow("raw values still need numbers")
        << QStringList{"--raw-values", "--buttons=nine"} << "buttons";
    QTest::newRow("prompt and prompt file")
        << QStringList{"--prompt=x", "--prompt-file", "p.txt"} << "prompt-file";
    // A default button past the group's last one would be left out of the code.
    QTest::newRow("second place with OK alone") << QStringList{"--default", "2"} << "default-button";
    QTest::newRow("third place of two buttons") << QStringList{"--buttons=yes-no", "--default=3"}
                                                << "default-button";
    QTest::newRow("value 512 with two buttons")
        << QStringList{"--buttons", "ok-cancel", "--default-button=512", "--step=2"} << "default-button";
    QTest::newRow("unknown dialect") << QStringList{"--dialect=vba"} << "neither vb nor libreoffice";
    // LibreOffice's MsgBox would ignore them without a word.
    QTest::newRow("help file in LibreOffice's form")
        << QStringList{"--dialect", "libreoffice", "--help-file=a.hlp"} << "--help-file: LibreOffice Basic's MsgBox ignores";
    QTest::newRow("context expression in LibreOffice's form")
        << QStringList{"--help-file-expression=App.HelpFile", "--context-expression=7", "--dialect=libreoffice"}
        << "--help-file-expression: LibreOffice";
    QTest::newRow("extra style term that LibreOffice leaves Empty")
        << QStringList{"--dialect=libreoffice", "--extra-style", "MB_APPLMODAL + vbMsgBoxRight"}
        << "--extra-style: vbMsgBoxRight is Empty in LibreOffice Basic";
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
        << QStringList{"--step=1\t\x1b[2J\x7f"}
        << QByteArray("msgbox-codegen: --step: '1\\t\\x1b[2J\\x7f' is not a 16-bit signed integer\n");
    QTest::newRow("escape in a name")
        << QStringList{"--buttons=ok\x1b[2J"}
        << QByteArray("msgbox-codegen: --buttons: 'ok\\x1b[2J' is neither a name (ok 0, ok-cancel 1, "
                      "abort-retry-ignore 2, yes-no-cancel 3, yes-no 4, retry-cancel 5) nor a 16-bit signed "
                      "integer\n");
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

void TestCodegenCli::promptFromFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("call"); // the MsgBox line

    QTest::newRow("LF line ends, the last one ends the text")
        << QByteArray("Save changes\nto the file?\n") << QByteArray("\"Save changes\" & vbCrLf & \"to the file?\"");
    QTest::newRow("CR LF line ends stay one break each")
        << QByteArray("Save changes\r\nto the file?\r\n")
        << QByteArray("\"Save changes\" & vbCrLf & \"to the file?\"");
    QTest::newRow("no last line end") << QByteArray("a\nb") << QByteArray("\"a\" & vbCrLf & \"b\"");
    QTest::newRow("an empty last line stays") << QByteArray("a\n\n") << QByteArray("\"a\" & vbCrLf");
    QTest::newRow("mixed line ends") << QByteArray("a\r\n\nb\n") << QByteArray("\"a\" & vbCrLf & vbCrLf & \"b\"");
    QTest::newRow("a lone CR stays a CR") << QByteArray("a\rb\r\n") << QByteArray("\"a\" & vbCr & \"b\"");
    QTest::newRow("a CR before CR LF") << QByteArray("a\r\r\nb") << QByteArray("\"a\" & vbCr & vbCrLf & \"b\"");
    QTest::newRow("byte order mark dropped") << QByteArray("\xef\xbb\xbfHi\n") << QByteArray("\"Hi\"");
    QTest::newRow("UTF-8 text") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80\n")
                                << QByteArray("\"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80\"");
    QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
    QTest::newRow("one line end only") << QByteArray("\r\n") << QByteArray("\"\"");
    QTest::newRow("quotes and tabs as typed") << QByteArray("say \"hi\"\tnow\n")
                                              << QByteArray("\"say \"\"hi\"\"\tnow\"");
}

// The same text read from a file, from standard input for --prompt - and
// for --prompt-file -.
void TestCodegenCli::promptFromFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, call);

    const QString path = WriteFile(QStringLiteral("prompt.txt"), content);
    QVERIFY(!path.isEmpty());
    const QByteArray code = Lines({"", "", QByteArray("\tMsgBox " + call + ", vbOKOnly").constData(), "", ""});
    const QStringList common{"--use-variables=0", "--icon=none"};

    const Result fromFile = Run(common + QStringList{"--prompt-file", path});
    QCOMPARE(fromFile.err, QByteArray());
    QCOMPARE(fromFile.exitCode, 0);
    QCOMPARE(fromFile.out, code);
    for (const QStringList& stdinOption : {QStringList{"--prompt", "-"}, QStringList{"--prompt-file=-"}}) {
        const Result fromInput = Run(common + stdinOption, content);
        QCOMPARE(fromInput.err, QByteArray());
        QCOMPARE(fromInput.exitCode, 0);
        QCOMPARE(fromInput.out, code);
    }
}

void TestCodegenCli::unreadablePrompt_data()
{
    QTest::addColumn<QString>("file"); // "-": standard input
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QVERIFY(mFiles.isValid());
    const QString missing = mFiles.filePath(QStringLiteral("missing.txt"));
    QTest::newRow("missing file") << missing << QByteArray()
                                  << "--prompt-file: cannot read '" + missing + "': No such file or directory";
    QTest::newRow("a folder") << mFiles.path() << QByteArray()
                              << "--prompt-file: cannot read '" + mFiles.path() + "': ";
    const QString odd = mFiles.filePath(QStringLiteral("new\nline"));
    QTest::newRow("a line break in the name stays on the line")
        << odd << QByteArray() << "--prompt-file: cannot read '" + mFiles.filePath(QStringLiteral("new\\nline")) + "'";
    QTest::newRow("stray byte in a file") << QStringLiteral("latin1.txt") << QByteArray("caf\xe9\n")
                                          << "latin1.txt' is not valid UTF-8";
    QTest::newRow("overlong form in a file") << QStringLiteral("overlong.txt") << QByteArray("a\xc0\xaf")
                                             << "overlong.txt' is not valid UTF-8";
    QTest::newRow("encoded surrogate in a file") << QStringLiteral("surrogate.txt") << QByteArray("\xed\xa0\x80")
                                                 << "surrogate.txt' is not valid UTF-8";
    QTest::newRow("cut short at the end of standard input") << QStringLiteral("-") << QByteArray("ab\xe2\x82")
                                                            << "--prompt: standard input is not valid UTF-8";
    QTest::newRow("NUL in standard input") << QStringLiteral("-") << QByteArray("a\0b", 3)
                                           << "--prompt: standard input holds a NUL character";
    QTest::newRow("more than 1 MiB") << QStringLiteral("large.txt") << QByteArray((1 << 20) + 1, 'a')
                                     << "large.txt' is larger than 1048576 bytes";
    // Only regular files: a device can be endless, a FIFO blocks on opening.
    QTest::newRow("a character device") << QStringLiteral("/dev/zero") << QByteArray()
                                        << "--prompt-file: cannot read '/dev/zero': it is not a regular file but a "
                                           "character device";
    const QString fifo = mFiles.filePath(QStringLiteral("fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::newRow("a FIFO") << fifo << QByteArray()
                            << "--prompt-file: cannot read '" + fifo + "': it is not a regular file but a FIFO";
    QTest::newRow("an empty name") << QStringLiteral("") << QByteArray()
                                   << "--prompt-file: cannot read '': No such file or directory";
}

// A prompt file that cannot be read or is not UTF-8 text: one line naming
// it, exit status 2, no code.
void TestCodegenCli::unreadablePrompt()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    QStringList arguments{"--prompt", "-"};
    if (file != QStringLiteral("-")) {
        if (!content.isEmpty())
            file = WriteFile(file, content);
        arguments = QStringList{"--prompt-file", file};
    }
    const Result result = Run(arguments, content);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.startsWith("msgbox-codegen: ") && result.err.endsWith('\n')
                 && result.err.count('\n') == 1,
             result.err.constData());
    QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
}

void TestCodegenCli::closedStandardStreams_data()
{
    QTest::addColumn<int>("closed");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("prompt from closed standard input")
        << 0 << QStringList{"--prompt", "-"} << 2
        << QByteArray("msgbox-codegen: --prompt: cannot read standard input: it is closed\n");
    QTest::newRow("prompt file - from closed standard input")
        << 0 << QStringList{"--prompt-file=-"} << 2
        << QByteArray("msgbox-codegen: --prompt-file: cannot read standard input: it is closed\n");
    QTest::newRow("code from closed standard input")
        << 0 << QStringList{"--decode"} << 2
        << QByteArray("msgbox-codegen: cannot read standard input: it is closed\n");
    // Nothing the program opens takes the place of a closed output: the code
    // is not written elsewhere, and the failure is told.
    QTest::newRow("code to closed standard output")
        << 1 << QStringList{"--prompt=x"} << 1
        << QByteArray("msgbox-codegen: cannot write to standard output: it is closed\n");
    QTest::newRow("options to closed standard output")
        << 1 << QStringList{"--decode", "--input", WriteFile(QStringLiteral("closed.bas"), "MsgBox \"x\"")} << 1
        << QByteArray("msgbox-codegen: cannot write to standard output: it is closed\n");
}

void TestCodegenCli::closedStandardStreams()
{
    QFETCH(int, closed);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    const Result result = Run(arguments, {}, Streams{.closedStream = closed});
    QCOMPARE(result.exitCode, exitCode);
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
                               "--prompt", "--title", "--help-file", "--context-id", "--help",
                               "--default", "--prompt-file", "--raw-values", "--version", "yes-no-cancel",
                               "exclamation", "--dialect", "libreoffice"}) {
        QVERIFY2(text.contains(QLatin1String(option)), option);
    }
    QCOMPARE(result.err, QByteArray());
}

void TestCodegenCli::version()
{
    const Result result = Run({QStringLiteral("--version")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("msgbox-codegen " TOLVA_VERSION "\n"));
    QCOMPARE(result.err, QByteArray());
}

// The manual page: groff reads it without a warning, and it describes every
// option that --help lists.
void TestCodegenCli::manPage()
{
    QProcess groff;
    groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-Tutf8"),
                                          QStringLiteral("-P-cbou"), QStringLiteral(MSGBOX_CODEGEN_MAN_PAGE)});
    QVERIFY2(groff.waitForFinished(30000), "groff (package groff-base) did not run");
    QCOMPARE(groff.exitCode(), 0);
    QCOMPARE(groff.readAllStandardError(), QByteArray());
    const QString page = QString::fromUtf8(groff.readAllStandardOutput());

    const QString help = QString::fromUtf8(Run({QStringLiteral("--help")}).out);
    const QRegularExpression optionName(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    QStringList options;
    for (auto match = optionName.globalMatch(help.section(QStringLiteral("Options:"), 1)); match.hasNext();)
        options << match.next().captured();
    QVERIFY(options.contains(QStringLiteral("--raw-values")));
    for (const QString& option : std::as_const(options))
        QVERIFY2(page.contains(QRegularExpression(QRegularExpression::escape(option) + QStringLiteral("(?![\\w-])"))),
                 qPrintable(option));
    // The other mode of the program, and the exit codes.
    for (const char* text : {"--decode", "--input", "--format", "--edit", "--line", "EXIT STATUS"})
        QVERIFY2(page.contains(QLatin1String(text)), text);
}

// Names of a model table, as completions are listed.
static QStringList Names(std::span<const msgbox::NamedValue> table)
{
    QStringList names;
    for (const msgbox::NamedValue& entry : table)
        names << QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
    names.sort();
    return names;
}

void TestCodegenCli::completion_data()
{
    QTest::addColumn<QStringList>("words"); // after the program; the last is completed
    QTest::addColumn<QString>("line");      // as typed after the program, if not the words joined
    QTest::addColumn<QStringList>("replies");

    QTest::newRow("option prefix") << QStringList{"--pro"} << QString()
                                   << QStringList{"--prompt", "--prompt-expression", "--prompt-file"};
    QTest::newRow("a new option") << QStringList{"--icon=0", "--ra"} << QString() << QStringList{"--raw-values"};
    QTest::newRow("icon name") << QStringList{"--icon", "q"} << QString() << QStringList{"question"};
    QTest::newRow("icon name after =") << QStringList{"--icon", "=", "e"} << QStringLiteral("--icon=e")
                                       << QStringList{"exclamation"};
    QTest::newRow("every icon") << QStringList{"--icon", ""} << QString() << Names(msgbox::IconNames());
    QTest::newRow("every button group") << QStringList{"--buttons", ""} << QString()
                                        << Names(msgbox::ButtonGroupNames());
    QTest::newRow("button groups starting yes") << QStringList{"--buttons", "yes"} << QString()
                                                << QStringList{"yes-no", "yes-no-cancel"};
    QTest::newRow("default places") << QStringList{"--default", ""} << QString() << QStringList{"1", "2", "3"};
    QTest::newRow("prompt file") << QStringList{"--prompt-file", ""} << QString()
                                 << QStringList{"notes.txt", "prompt.txt", "sub"};
    QTest::newRow("prompt file by prefix") << QStringList{"--prompt=x", "--prompt-file", "p"} << QString()
                                           << QStringList{"prompt.txt"};
    QTest::newRow("prompt text is free") << QStringList{"--prompt", ""} << QString() << QStringList{};
    QTest::newRow("decode formats") << QStringList{"--decode", "--format", ""} << QString()
                                    << QStringList{"json", "options"};
    QTest::newRow("encodings") << QStringList{"--encoding", ""} << QString() << QStringList{"utf-8", "windows-1252"};
    QTest::newRow("an expression is free") << QStringList{"--title-expression", ""} << QString() << QStringList{};
    QTest::newRow("dialects") << QStringList{"--dialect", ""} << QString() << QStringList{"libreoffice", "vb"};
}

// The bash completion, sourced into bash with bash-completion and called as
// bash would call it, in a folder with two files and a subfolder.
void TestCodegenCli::completion()
{
#ifndef BASH_COMPLETION_SCRIPT
    QSKIP("bash-completion is not installed");
#else
    QFETCH(QStringList, words);
    QFETCH(QString, line);
    QFETCH(QStringList, replies);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name : {"notes.txt", "prompt.txt"})
        QVERIFY(QFile(folder.filePath(QLatin1String(name))).open(QIODevice::WriteOnly));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));

    const QString program = QStringLiteral(MSGBOX_CODEGEN_PROGRAM);
    const QString script = QStringLiteral(
        "source \"$1\" && source \"$2\" || exit 3\n"
        "COMP_LINE=$3; COMP_POINT=${#COMP_LINE}; shift 3\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
        "_msgbox_codegen \"${COMP_WORDS[0]}\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.setWorkingDirectory(folder.path());
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"), QStringLiteral(BASH_COMPLETION_SCRIPT),
                           QStringLiteral(MSGBOX_CODEGEN_COMPLETION),
                           program + u' ' + (line.isNull() ? words.join(u' ') : line), program}
                   + words);
    QVERIFY(bash.waitForFinished(30000));
    QCOMPARE(bash.readAllStandardError(), QByteArray());
    QCOMPARE(bash.exitCode(), 0);
    QStringList got = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    got.sort();
    QCOMPARE(got, replies);
#endif
}

// --decode prints options on one line; bash reads them back and the program
// writes the same code text again, byte for byte.
void TestCodegenCli::decodeThenGenerate_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("regenerated");
    QTest::addColumn<QByteArray>("warning"); // on standard error, the exit status 0 all the same

    for (const auto& [name, code] : {std::pair{"example 1", worked_examples::kSaveChangesCode},
                                     std::pair{"example 2", worked_examples::kHelloWorldCode},
                                     std::pair{"example 3", worked_examples::kDiskFullCode},
                                     std::pair{"example 4", worked_examples::kRetryCode}})
        QTest::newRow(name) << Bytes(code) << Bytes(code) << QByteArray();
    QTest::newRow("quotes, shell characters and non-ASCII, by hand")
        << QByteArray("msgbox \"It's $HOME `id` \\\\ !x \"\"q\"\" \xc3\xa9\", vbYesNo, \"a'b\"\n")
        << Lines({"", "",
                  "\tnReply = MsgBox (\"It's $HOME `id` \\\\ !x \"\"q\"\" \xc3\xa9\", vbYesNo + vbDefaultButton1, \"a'b\")",
                  "", "\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:", "\tEnd Select", ""})
        << QByteArray();
    QTest::newRow("control characters in the title and an empty prompt")
        << QByteArray("MsgBox \"\", , \"a\" & vbTab & \"b\" & vbCr & \"c\" & Chr(10) & \"'\"")
        << Lines({"", "", "\tMsgBox \"\", vbOKOnly, \"a\tb\" & vbCr & \"c\" & vbLf & \"'\"", "", ""})
        << QByteArray();
    // "--prompt -" would read standard input.
    QTest::newRow("a prompt of one hyphen")
        << QByteArray("MsgBox \"-\"\r\n") << Lines({"", "", "\tMsgBox \"-\"", "", ""}) << QByteArray();
    QTest::newRow("byte order marks at the start of the texts")
        << QByteArray("MsgBox \"\xef\xbb\xbfHi\", , \"\xef\xbb\xbfT\", \"\xef\xbb\xbf\"\r\n")
        << Lines({"", "", "\tMsgBox \"\xef\xbb\xbfHi\", vbOKOnly, \"\xef\xbb\xbfT\", \"\xef\xbb\xbf\"", "", ""})
        << QByteArray();
    // Values that are code and extra style terms are kept as written.
    QTest::newRow("kept expressions and extra style terms")
        << Lines({"sCap = Me.Caption",
                  "MsgBox \"Delete \" & sName & \"?\", vbYesNoCancel + vbMsgBoxHelpButton + vbDefaultButton4, sCap, "
                  "App.HelpFile, HELP_BASE + 1"})
        << Lines({"", "\tsPrompt = \"Delete \" & sName & \"?\"", "\tsTitle = Me.Caption", "\tsHelpFile = App.HelpFile",
                  "\tsContextID = HELP_BASE + 1", "",
                  "\tnReply = MsgBox (sPrompt, vbYesNoCancel + vbDefaultButton1 + vbMsgBoxHelpButton + "
                  "vbDefaultButton4, sTitle, sHelpFile, sContextID)",
                  ""})
               + Lines({"\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:", "\t\tCase vbCancel:",
                        "\tEnd Select", ""})
        << QByteArray();
    // Windows-1252 text comes back in Windows-1252, byte for byte, the five
    // bytes that it leaves undefined (0x81 here) among them.
    QTest::newRow("Windows-1252 written back byte for byte")
        << Lines({"", "", "\tMsgBox \"Gr\xfc\xdf \x84\x80\x93 a\x81" "z\", vbOKOnly, \"\xc4rger\"", "", ""})
        << Lines({"", "", "\tMsgBox \"Gr\xfc\xdf \x84\x80\x93 a\x81" "z\", vbOKOnly, \"\xc4rger\"", "", ""})
        << QByteArray();
    // LibreOffice Basic's form comes back in its form, and code that mixes
    // the two in LibreOffice's.
    QTest::newRow("LibreOffice Basic")
        << Lines({"r = MsgBox(\"Go\" & Chr(13) & Chr(10) & \"on?\", MB_YESNOCANCEL + MB_ICONSTOP + MB_DEFBUTTON3, \"T\")",
                  "Select Case r", "Case IDYES", "Case IDNO", "Case IDCANCEL", "End Select"})
        << Lines({"", "",
                  "\tnReply = MsgBox (\"Go\" & Chr(13) & Chr(10) & \"on?\", MB_ICONSTOP + MB_YESNOCANCEL + "
                  "MB_DEFBUTTON3, \"T\")",
                  "", "\tSelect Case nReply", "\t\tCase IDYES:", "\t\tCase IDNO:", "\t\tCase IDCANCEL:",
                  "\tEnd Select", ""})
        << QByteArray();
    QTest::newRow("mixed: LibreOffice's form wins")
        << QByteArray("MsgBox \"a\" & vbCrLf & \"b\", vbCritical + MB_OK\n")
        << Lines({"", "", "\tMsgBox \"a\" & Chr(13) & Chr(10) & \"b\", MB_ICONSTOP + MB_OK", "", ""}) << QByteArray();
    QTest::newRow("UTF-8 with a byte order mark: the mark is the file's, not the code's")
        << QByteArray("\xef\xbb\xbfMsgBox \"\xc3\xa9\"\r\n") << Lines({"", "", "\tMsgBox \"\xc3\xa9\"", "", ""})
        << QByteArray();
    // Code that the generator's form leaves out: said on standard error, so
    // that a script can stop before it writes the code again.
    const QByteArray yesNoReply = Lines({"", "", "\tnReply = MsgBox (\"Save changes?\", vbQuestion + vbYesNo + "
                                                 "vbDefaultButton1, \"Editor\")",
                                         "", "\tSelect Case nReply", "\t\tCase vbYes:", "\t\tCase vbNo:",
                                         "\tEnd Select", ""});
    QTest::newRow("call in an If, with its body")
        << Lines({"If MsgBox(\"Save changes?\", vbYesNo + vbQuestion, \"Editor\") = vbYes Then", "\tSaveAll",
                  "End If"})
        << yesNoReply
        << QByteArray("msgbox-codegen: warning: code generated from these options leaves out the expression or If "
                      "that holds the MsgBox call (an If's body included)\n");
    QTest::newRow("statements in the reply block")
        << Lines({"nReply = MsgBox(\"Save changes?\", vbYesNo + vbQuestion, \"Editor\")", "Select Case nReply",
                  "\tCase vbYes: SaveAll", "\tCase vbNo", "\t\tDiscard", "End Select"})
        << yesNoReply
        << QByteArray("msgbox-codegen: warning: code generated from these options leaves out the statements in the "
                      "reply block\n");
}

void TestCodegenCli::decodeThenGenerate()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, regenerated);
    QFETCH(QByteArray, warning);

    const QString program = QStringLiteral(MSGBOX_CODEGEN_PROGRAM);
    const Result decoded = RunWithInput(program, {QStringLiteral("--decode")}, code);
    QCOMPARE(decoded.err, warning);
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
    QTest::addColumn<QString>("inputFile"); // read on standard input instead of the code, if given
    QTest::addColumn<QByteArray>("message");

    const QStringList decode{QStringLiteral("--decode")};
    QTest::newRow("decoder error with its place")
        << decode << QByteArray("sP = \"x\"\r\n\r\nMsgBox sP, vbQuestion + vbOops\r\n") << QString()
        << QByteArray("msgbox-codegen: line 3, column 25: unknown constant vbOops\n");
    QTest::newRow("control character quoted on one line")
        << decode << QByteArray("MsgBox \"x\", \x1b") << QString()
        << QByteArray("msgbox-codegen: line 1, column 13: unexpected character '\\x1b'\n");
    QTest::newRow("Windows-1252 read as UTF-8 by --encoding")
        << QStringList{"--decode", "--encoding=utf-8"} << QByteArray("MsgBox \"\xe9\"") << QString()
        << QByteArray("msgbox-codegen: standard input is not valid UTF-8; --encoding windows-1252 reads it\n");
    QTest::newRow("unknown encoding") << QStringList{"--decode", "--encoding=latin-9"} << QByteArray("MsgBox \"x\"")
                                      << QString()
                                      << QByteArray("msgbox-codegen: --encoding: 'latin-9' is neither utf-8 nor "
                                                    "windows-1252\n");
    QTest::newRow("empty input") << decode << QByteArray() << QString()
                                 << QByteArray("msgbox-codegen: line 1, column 1: there is no MsgBox in the piece\n");
    QTest::newRow("unknown format") << QStringList{"--decode", "--format=xml"} << QByteArray("MsgBox \"x\"")
                                    << QString()
                                    << QByteArray("msgbox-codegen: --format: 'xml' is neither options nor json\n");
    QTest::newRow("generation option") << QStringList{"--decode", "--icon=16"} << QByteArray("MsgBox \"x\"")
                                       << QString()
                                       << QByteArray("msgbox-codegen: --decode cannot be combined with --icon\n");
    QTest::newRow("input without decode") << QStringList{"--input=/dev/null"} << QByteArray() << QString()
                                          << QByteArray("msgbox-codegen: --input and --format need --decode\n");
    // A NUL cannot be passed in an argument: bash would cut the text there.
    QTest::newRow("NUL in the prompt")
        << decode << QByteArray("MsgBox \"a\0b\"", 12) << QString()
        << QByteArray("msgbox-codegen: the prompt holds a NUL character, which no option can carry\n");
    QTest::newRow("NUL in the title, as JSON")
        << QStringList{"--decode", "--format=json"} << QByteArray("MsgBox \"a\", , \"\0\"", 17) << QString()
        << QByteArray("msgbox-codegen: the title holds a NUL character, which no option can carry\n");
    // Only regular files are read, and at most 64 MiB of code from a file or
    // standard input.
    QTest::newRow("a character device") << QStringList{"--decode", "--input", "/dev/zero"} << QByteArray()
                                        << QString()
                                        << QByteArray("msgbox-codegen: cannot read '/dev/zero': it is not a regular "
                                                      "file but a character device\n");
    const QString fifo = mFiles.filePath(QStringLiteral("code-fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::newRow("a FIFO") << QStringList{"--decode", "--input=" + fifo} << QByteArray() << QString()
                            << "msgbox-codegen: cannot read '" + fifo.toUtf8() + "': it is not a regular file but a FIFO\n";
    QTest::newRow("a folder") << QStringList{"--decode", "--input", mFiles.path()} << QByteArray() << QString()
                              << "msgbox-codegen: cannot read '" + mFiles.path().toUtf8()
                                     + "': it is not a regular file but a folder\n";
    QTest::newRow("an empty name") << QStringList{"--decode", "--input", ""} << QByteArray() << QString()
                                   << QByteArray("msgbox-codegen: cannot read '': No such file or directory\n");
    const QString large = mFiles.filePath(QStringLiteral("large.bas"));
    QFile largeFile(large);
    QVERIFY(largeFile.open(QIODevice::WriteOnly) && largeFile.resize(qint64(codegen::kMaxModuleBytes) + 1));
    QTest::newRow("a file past the limit") << QStringList{"--decode", "--input", large} << QByteArray() << QString()
                                           << "msgbox-codegen: '" + large.toUtf8() + "' is larger than 67108864 bytes\n";
    QTest::newRow("endless standard input") << decode << QByteArray() << QStringLiteral("/dev/zero")
                                            << QByteArray("msgbox-codegen: standard input is larger than 67108864 "
                                                          "bytes\n");
    QTest::newRow("standard input past the limit") << decode << QByteArray() << large
                                                   << QByteArray("msgbox-codegen: standard input is larger than "
                                                                 "67108864 bytes\n");
}

void TestCodegenCli::decodeErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, code);
    QFETCH(QString, inputFile);
    QFETCH(QByteArray, message);

    const Result result = Run(arguments, code, Streams{.inputFile = inputFile});
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, message);
}

void TestCodegenCli::decodeAsJson_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QJsonObject>("expected"); // the values of these keys

    const codegen::GenerationInputs& in = worked_examples::kDiskFull;
    QTest::newRow("example 3") << Bytes(worked_examples::kDiskFullCode)
                               << QJsonObject{{"step", 3},
                                              {"use-variables", in.useVariables},
                                              {"icon", in.icon},
                                              {"buttons", in.buttonGroup},
                                              {"system-modal", in.systemModal},
                                              {"prompt", QString::fromStdString(in.prompt)},
                                              {"help-file", QString::fromStdString(in.helpFile)},
                                              {"context-id", QString::fromStdString(in.contextId)},
                                              {"call-in-expression", false},
                                              {"reply-block-has-code", false}};
    QTest::newRow("call in an expression")
        << QByteArray("x = MsgBox(\"Sure?\", vbYesNo) + 1") << QJsonObject{{"prompt", "Sure?"},
                                                                          {"buttons", 4},
                                                                          {"call-in-expression", true},
                                                                          {"reply-block-has-code", false}};
    QTest::newRow("statements in the reply block")
        << Lines({"r = MsgBox(\"Sure?\", vbYesNo)", "Select Case r", "Case vbYes", "Beep", "End Select"})
        << QJsonObject{{"prompt", "Sure?"}, {"call-in-expression", false}, {"reply-block-has-code", true}};
    QTest::newRow("kept expressions in place of their texts")
        << QByteArray("MsgBox Err.Description, vbCritical Or vbMsgBoxSetForeground, App.Title")
        << QJsonObject{{"prompt-expression", "Err.Description"},
                       {"title-expression", "App.Title"},
                       {"extra-style", "vbMsgBoxSetForeground"},
                       {"icon", 16}};
    QTest::newRow("Windows-1252 read as the host IDE reads it")
        << QByteArray("MsgBox \"\x80 \xe9\"") << QJsonObject{{"prompt", QStringLiteral("\u20ac \u00e9")}, {"dialect", "vb"}};
    QTest::newRow("LibreOffice Basic")
        << QByteArray("MsgBox \"x\", mb_iconstop") << QJsonObject{{"icon", 16}, {"dialect", "libreoffice"}};
    QTest::newRow("byte order marks at the start of the texts")
        << QByteArray("MsgBox \"\xef\xbb\xbfHi\", , \"\xef\xbb\xbfT\", \"\xef\xbb\xbf\"")
        << QJsonObject{{"prompt", QStringLiteral("\ufeffHi")},
                       {"title", QStringLiteral("\ufeffT")},
                       {"help-file", QStringLiteral("\ufeff")}};
}

void TestCodegenCli::decodeAsJson()
{
    QFETCH(QByteArray, code);
    QFETCH(QJsonObject, expected);

    const Result result = RunWithInput(QStringLiteral(MSGBOX_CODEGEN_PROGRAM),
                                       {QStringLiteral("--decode"), QStringLiteral("--format"), QStringLiteral("json")},
                                       code);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.endsWith('\n') && result.out.count('\n') == 1);
    // QJsonDocument drops a U+FEFF written as UTF-8 at the start of some
    // strings, but not the same character as an escape.
    QByteArray json = result.out;
    json.replace("\xef\xbb\xbf", "\\ufeff");
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(object.value(it.key()), it.value());
    // A kept expression's text has no key of its own.
    for (const char* text : {"prompt", "title"})
        QVERIFY(!(object.contains(QLatin1String(text)) && object.contains(QLatin1String(text) + QStringLiteral("-expression"))));
    // The warning line goes with a flag that is set.
    const bool drops = object.value(QStringLiteral("call-in-expression")).toBool()
                       || object.value(QStringLiteral("reply-block-has-code")).toBool();
    QCOMPARE(result.err.startsWith("msgbox-codegen: warning: "), drops);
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

// --edit rewrites the box at a line of a module read from standard input:
// the whole module out, the options given changed and nothing else.
void TestCodegenCli::edit_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QStringList>("arguments"); // besides --edit --input -
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("exitCode");

    const QByteArray module = "Sub Ask()\r\n"
                              "10  r = MsgBox(\"Delete?\", vbQuestion + vbYesNo + vbDefaultButton2, \"Files\")\n"
                              "20  If r = vbNo Then\r\n"
                              "        Exit Sub ' keep\r\n"
                              "    End If\r\n"
                              "End Sub\r\n";
    QByteArray titled = module;
    titled.replace("\"Files\"", "\"Disk\"");
    QTest::newRow("title given, the rest as the code has it")
        << module << QStringList{"--line", "2", "--title", "Disk"} << titled << QByteArray() << 0;
    QByteArray okCancel = module;
    okCancel.replace("vbYesNo + vbDefaultButton2", "vbOKCancel + vbDefaultButton2");
    QTest::newRow("fewer replies: a warning for the one tested")
        << module << QStringList{"--line=2", "--buttons", "ok-cancel"} << okCancel
        << QByteArray("msgbox-codegen: warning: the code tests vbNo, which the new buttons cannot return\n") << 0;
    QByteArray okOnly = module;
    okOnly.replace("vbQuestion + vbYesNo + vbDefaultButton2", "vbQuestion");
    QTest::newRow("one button: the code's default button goes")
        << module << QStringList{"--line", "2", "--buttons", "ok"} << okOnly
        << QByteArray("msgbox-codegen: warning: the code tests vbNo, which the new buttons cannot return\n") << 0;
    QTest::newRow("no MsgBox on the line")
        << module << QStringList{"--line", "1", "--icon", "16"} << QByteArray()
        << QByteArray("msgbox-codegen: line 1, column 1: no MsgBox stands at the cursor\n") << 2;
    QTest::newRow("no line") << module << QStringList{} << QByteArray()
                             << QByteArray("msgbox-codegen: --edit needs --input and --line\n") << 2;
    QTest::newRow("not a line number") << module << QStringList{"--line", "0"} << QByteArray()
                                       << QByteArray("msgbox-codegen: --line: '0' is not a line number\n") << 2;
    // A Windows-1252 module comes back in Windows-1252, its other bytes as they were.
    const QByteArray latin = "' Gr\xfc\xdf" "e\r\nr = MsgBox(\"L\xf6schen?\", vbYesNo, App.Title)\r\nIf r = vbNo Then End\r\n";
    QByteArray latinTitled = latin;
    latinTitled.replace("App.Title", "\"D\xe9j\xe0\"");
    QTest::newRow("Windows-1252 module: a text title in place of a kept one")
        << latin << QStringList{"--line", "2", "--title", "D\u00e9j\u00e0"} << latinTitled << QByteArray() << 0;
    QByteArray latinIcon = latin;
    latinIcon.replace("vbYesNo,", "vbCritical + vbYesNo,");
    QTest::newRow("Windows-1252 module: the kept title stays")
        << latin << QStringList{"--line", "2", "--icon", "critical"} << latinIcon << QByteArray() << 0;
    QTest::newRow("Windows-1252 module: a character it cannot hold")
        << latin << QStringList{"--line", "2", "--title", "\u20ac\u4e2d"} << QByteArray()
        << QByteArray("msgbox-codegen: the new code holds a character that Windows-1252 cannot hold; the module is "
                      "left as it is\n")
        << 2;
    // Code in LibreOffice Basic's form is written back in it.
    const QByteArray libreOffice = "r = MsgBox(\"Go?\", MB_YESNO)\nSelect Case r\nCase IDYES\nEnd Select\n";
    QTest::newRow("LibreOffice Basic: its constants written back")
        << libreOffice << QStringList{"--line", "1", "--buttons", "ok-cancel", "--icon", "exclamation"}
        << QByteArray("r = MsgBox(\"Go?\", MB_ICONEXCLAMATION + MB_OKCANCEL)\nSelect Case r\nCase IDYES\n"
                      "Case IDOK:\nCase IDCANCEL:\nEnd Select\n")
        << QByteArray("msgbox-codegen: warning: the code tests IDYES, which the new buttons cannot return\n") << 0;
    QTest::newRow("LibreOffice Basic: a help file refused")
        << libreOffice << QStringList{"--line", "1", "--help-file", "x.hlp"} << QByteArray()
        << QByteArray("msgbox-codegen: --help-file: LibreOffice Basic's MsgBox ignores a help file and its context "
                      "number; its form leaves them out\n")
        << 2;
    QTest::newRow("with --format") << module << QStringList{"--line", "2", "--format", "json"} << QByteArray()
                                   << QByteArray("msgbox-codegen: --edit cannot be combined with --format\n") << 2;
}

void TestCodegenCli::edit()
{
    QFETCH(QByteArray, module);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(int, exitCode);

    const Result result = Run(QStringList{"--edit", "--input", "-"} + arguments, module);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(TestCodegenCli)
#include "tst_codegen_cli.moc"
