// The generated code run in LibreOffice Basic: LibreOffice's form in a plain
// module, Visual Basic's in a module with Option VBASupport 1. What reaches
// MsgBox (prompt, style number, title) is what the choices mean, and the
// reply of each button lands in its own Case.
//
// A headless office shows no message box, so the module defines its own
// Function MsgBox, which records its arguments and answers with the reply
// the row chooses: a procedure of the module comes before the runtime's
// function of the same name (in both kinds of module), so the generated
// lines run as they stand. The only change made to them: a marker statement
// after each Case line, which records the Case taken.

#include "codegen.h"
#include "msgbox_decision.h"
#include "msgbox_model.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>


using codegen::Dialect;
using codegen::GenerationInputs;
using msgbox::Int16;

Q_DECLARE_METATYPE(GenerationInputs)

namespace {

// What the recording MsgBox saw, as the test module's Main returns it.
struct Recorded {
    int calls = 0;
    QString prompt;
    QString style;
    QString title;
    QString caseTaken; // the reply constant of the Case that ran, empty for none
};

// The module: the recorder, Main, and the generated lines in a Sub of their own.
QString Module(const std::string& generated, int reply)
{
    QString body = QString::fromStdString(generated);
    // A marker after each Case line: the Case that runs records its name.
    static const QRegularExpression caseLine(QStringLiteral("^(\\t\\tCase (\\w+):)\\r$"),
                                             QRegularExpression::MultilineOption);
    body.replace(caseLine, QStringLiteral("\\1\r\n\t\t\tgCase = \"\\2\"\r"));
    return QStringLiteral("Public gCalls As Integer\n"
                          "Public gPrompt As String\n"
                          "Public gStyle As String\n"
                          "Public gTitle As String\n"
                          "Public gCase As String\n"
                          "Public gReply As Integer\n"
                          "\n"
                          "Function MsgBox(Optional Prompt, Optional Buttons, Optional Title, Optional HelpFile, "
                          "Optional Context) As Integer\n"
                          "    gCalls = gCalls + 1\n"
                          "    gPrompt = Prompt\n"
                          "    If IsMissing(Buttons) Then gStyle = \"missing\" Else gStyle = CStr(CLng(Buttons))\n"
                          "    If Not IsMissing(Title) Then gTitle = Title\n"
                          "    MsgBox = gReply\n"
                          "End Function\n"
                          "\n"
                          "Function Main() As String\n"
                          "    gReply = %1\n"
                          "    Generated\n"
                          "    Main = gCalls & Chr(1) & gPrompt & Chr(1) & gStyle & Chr(1) & gTitle & Chr(1) & gCase\n"
                          "End Function\n"
                          "\n"
                          "Sub Generated()\n")
               .arg(reply)
           + body + QStringLiteral("End Sub\n");
}

// The processes, not zombies, whose command line holds `text`.
QStringList ProcessesWith(const QString& text)
{
    QStringList found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        entry.toLongLong(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!number || !cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains(text.toUtf8()))
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().split(')').constLast().trimmed().startsWith('Z'))
            continue;
        found << entry;
    }
    return found;
}

// The texts of the rows: quotes, non-ASCII letters, several lines.
const char* const kPrompts[] = {
    "Save the changes to \"Report \u00e9t\u00e9\"?",
    "First line\r\nSecond line with \"quotes\"\r\n\r\nFourth: \u00e4\u00f6\u00fc \u4e16\u754c \u20ac",
    "One line",
    "\r\nStarts with a break",
};
const char* const kTitles[] = {"", "Caf\u00e9 \"Menu\"", "Title", "\u00c4rger"};

} // namespace

class TestLibreOfficeBasic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void generatedCodeRuns_data();
    void generatedCodeRuns();

private:
    // Runs Main of `module` in the office; the error of the driver, if any,
    // goes into `error`.
    Recorded Run(const QString& module, bool vbaSupport, QString& error);

    QProcess mDriver;
    QString mOfficePipe; // on the command line of each of the office's processes
};

void TestLibreOfficeBasic::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/soffice")),
             "LibreOffice is not installed: make test-libreoffice installs it");
    mDriver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The interpreter that Debian's python3-uno belongs to, not the first on PATH.
    mDriver.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LIBREOFFICE_DRIVER)});
    QVERIFY2(mDriver.waitForStarted(30000), "the driver did not start");
    QVERIFY2(mDriver.waitForReadyRead(180000), "the office did not start");
    const QJsonObject ready = QJsonDocument::fromJson(mDriver.readLine()).object();
    QVERIFY2(ready.value(QStringLiteral("ready")).toBool(), qPrintable(ready.value(QStringLiteral("error")).toString()));
    mOfficePipe = ready.value(QStringLiteral("pipe")).toString();
    QVERIFY(!mOfficePipe.isEmpty());
    QVERIFY2(!ProcessesWith(mOfficePipe).isEmpty(), "no office process carries the pipe's name");
}

void TestLibreOfficeBasic::cleanupTestCase()
{
    if (mDriver.state() == QProcess::NotRunning)
        return;
    mDriver.closeWriteChannel(); // the driver ends the office, then itself
    if (!mDriver.waitForFinished(60000)) {
        mDriver.kill();
        mDriver.waitForFinished();
    }
    QCOMPARE(mDriver.exitCode(), 0);
    // No process of the office is left running.
    QCOMPARE(ProcessesWith(mOfficePipe), QStringList());
}

Recorded TestLibreOfficeBasic::Run(const QString& module, bool vbaSupport, QString& error)
{
    const QJsonObject request{{QStringLiteral("source"), module}, {QStringLiteral("vba"), vbaSupport}};
    mDriver.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    Recorded recorded;
    while (!mDriver.canReadLine()) {
        if (!mDriver.waitForReadyRead(60000)) {
            error = QStringLiteral("no answer from the office");
            return recorded;
        }
    }
    const QJsonObject answer = QJsonDocument::fromJson(mDriver.readLine()).object();
    if (answer.contains(QStringLiteral("error"))) {
        error = answer.value(QStringLiteral("error")).toString();
        return recorded;
    }
    const QStringList parts = answer.value(QStringLiteral("result")).toString().split(QChar(1));
    if (parts.size() != 5) {
        error = QStringLiteral("unexpected result: %1").arg(answer.value(QStringLiteral("result")).toString());
        return recorded;
    }
    recorded = {parts[0].toInt(), parts[1], parts[2], parts[3], parts[4]};
    return recorded;
}

void TestLibreOfficeBasic::generatedCodeRuns_data()
{
    QTest::addColumn<GenerationInputs>("inputs");
    QTest::addColumn<bool>("vbaSupport"); // the module has Option VBASupport 1
    QTest::addColumn<int>("reply");       // what the recording MsgBox answers
    QTest::addColumn<QString>("prompt");  // as MsgBox receives them
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caseTaken");

    const Int16 icons[] = {msgbox::kIconNone, msgbox::kIconCritical, msgbox::kIconQuestion,
                           msgbox::kIconExclamation, msgbox::kIconInformation};
    // Every button of every group, in each form: the reply of the button
    // lands in its own Case. Icons, the default button, modality, texts and
    // the variable options change from row to row.
    for (const Dialect dialect : {Dialect::LibreOffice, Dialect::VisualBasic}) {
        const bool libreOffice = dialect == Dialect::LibreOffice;
        int n = 0;
        for (Int16 group = msgbox::kOKOnly; group <= msgbox::kRetryCancel; ++group) {
            const auto buttons = msgbox::GroupButtons(group);
            for (std::size_t place = 0; place < buttons.size(); ++place, ++n) {
                GenerationInputs in;
                in.dialect = dialect;
                in.icon = icons[n % 5];
                in.buttonGroup = group;
                in.defaultButton = group == msgbox::kOKOnly ? msgbox::kDefaultButton1
                                                            : *msgbox::DefaultButtonOfPlace(static_cast<int>(place) + 1);
                in.systemModal = n % 2;
                in.useVariables = (n / 2) % 2;
                in.declareVariables = (n / 3) % 2 == 0 ? 1 : 0;
                in.prompt = kPrompts[n % 4];
                in.title = kTitles[n % 4];
                const int reply = buttons[place];
                const int style = msgbox::StyleNumber(in.icon, group, in.defaultButton,
                                                      in.systemModal == 1 ? msgbox::kSystemModal : msgbox::kApplicationModal);
                const QString caseTaken = group == msgbox::kOKOnly
                                              ? QString()
                                              : QString::fromLatin1(msgbox::ReplyConstantName(reply, dialect).data());
                QTest::addRow("%s, group %d, button %d", libreOffice ? "LibreOffice in a plain module" : "Visual Basic with VBA support",
                              group, int(place) + 1)
                    << in << !libreOffice << reply << QString::fromUtf8(in.prompt.c_str()) << style
                    << QString::fromUtf8(in.title.c_str()) << caseTaken;
            }
        }
    }

    // LibreOffice's form runs with VBA support too, mixed code's form.
    GenerationInputs both;
    both.dialect = Dialect::LibreOffice;
    both.icon = msgbox::kIconQuestion;
    both.buttonGroup = msgbox::kYesNo;
    both.defaultButton = msgbox::kDefaultButton2;
    both.prompt = "Line one\r\nLine two";
    both.title = "T";
    QTest::newRow("LibreOffice with VBA support")
        << both << true << int(msgbox::kReplyNo) << QStringLiteral("Line one\r\nLine two") << 292 << QStringLiteral("T")
        << QStringLiteral("IDNO");

    // Why the form matters: Visual Basic's constants are Empty in a plain
    // module. The box would show OK alone without an icon, the line break is
    // gone and no Case is taken, without an error.
    GenerationInputs vb = both;
    vb.dialect = Dialect::VisualBasic;
    QTest::newRow("Visual Basic in a plain module: the fault")
        << vb << false << int(msgbox::kReplyNo) << QStringLiteral("Line oneLine two") << 0 << QStringLiteral("T")
        << QString();
}

void TestLibreOfficeBasic::generatedCodeRuns()
{
    QFETCH(GenerationInputs, inputs);
    QFETCH(bool, vbaSupport);
    QFETCH(int, reply);
    QFETCH(QString, prompt);
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QString, caseTaken);

    const std::string code = codegen::BuildCodeText(inputs);
    QString error;
    const Recorded got = Run(Module(code, reply), vbaSupport, error);
    QVERIFY2(error.isEmpty(), qPrintable(error + QStringLiteral("\ncode:\n") + QString::fromStdString(code)));
    QCOMPARE(got.calls, 1);
    QCOMPARE(got.prompt, prompt);
    QCOMPARE(got.style, QString::number(style));
    QCOMPARE(got.title, title);
    QCOMPARE(got.caseTaken, caseTaken);
}

QTEST_GUILESS_MAIN(TestLibreOfficeBasic)
#include "tst_libreoffice_basic.moc"
