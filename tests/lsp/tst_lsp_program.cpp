// msgbox-lsp as a program over pipes: the framing of a real byte stream, the
// errors, the exit codes of the shutdown, and the wizard run as a child
// process (a stand-in filter) while the server goes on answering.

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

QByteArray Framed(const json& message)
{
    const QByteArray body = QByteArray::fromStdString(message.dump());
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A client of the program, reading its framed messages back.
class Session {
public:
    explicit Session(const QStringList& arguments, const QString& program = QStringLiteral(MSGBOX_LSP_PROGRAM),
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        mProcess.setProcessEnvironment(environment);
        mProcess.start(program, arguments);
    }
    ~Session()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }
    bool Started() { return mProcess.waitForStarted(); }
    void Write(const QByteArray& bytes) { mProcess.write(bytes); }
    void Send(const json& message) { Write(Framed(message)); }
    void Request(int id, const std::string& method, const json& params = json::object())
    {
        Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    }
    void Notify(const std::string& method, const json& params = json::object())
    {
        Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    void Initialize()
    {
        Request(1, "initialize", {{"capabilities", json::object()}});
        Next();
        Notify("initialized");
    }
    // The next message, or null after `timeout` ms.
    json Next(int timeout = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const int end = mBuffer.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray header = mBuffer.left(end);
                const int length = header.mid(header.indexOf(':') + 1).trimmed().toInt();
                if (mBuffer.size() >= end + 4 + length) {
                    const QByteArray body = mBuffer.mid(end + 4, length);
                    mBuffer.remove(0, end + 4 + length);
                    return json::parse(body.toStdString());
                }
            }
            if (timer.elapsed() > timeout)
                return nullptr;
            if (!mProcess.waitForReadyRead(100) && mProcess.state() == QProcess::NotRunning && mProcess.bytesAvailable() == 0)
                return nullptr;
            mBuffer += mProcess.readAllStandardOutput();
        }
    }
    // The next message of a method, skipping others (diagnostics).
    json NextOf(const std::string& method, int timeout = 10000)
    {
        for (json m = Next(timeout); !m.is_null(); m = Next(timeout)) {
            if (m.value("method", "") == method)
                return m;
        }
        return nullptr;
    }
    void CloseInput() { mProcess.closeWriteChannel(); }
    // The exit code, or -1 where the program does not end in time.
    int ExitCode()
    {
        if (mProcess.state() != QProcess::NotRunning && !mProcess.waitForFinished(10000))
            return -1;
        return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -2;
    }

private:
    QProcess mProcess;
    QByteArray mBuffer;
};

// "id code" for an error reply, "id ok" for a result.
QString Reply(const json& m)
{
    if (m.is_null())
        return QStringLiteral("nothing");
    if (m.contains("error"))
        return QString::fromStdString(m["id"].dump()) + u' ' + QString::number(m["error"]["code"].get<int>());
    return QString::fromStdString(m["id"].dump()) + QStringLiteral(" ok");
}

const std::string kUri = "file:///tmp/Module1.bas";
const std::string kModule = "Sub A()\r\n    MsgBox \"Save?\", vbYesNo\r\nEnd Sub\r\n";

} // namespace

class TestLspProgram : public QObject {
    Q_OBJECT

private slots:
    void session_data();
    void session();
    void helpAndOptions();
    void wizardWhileAnswering_data();
    void wizardWhileAnswering();
    void wizardBesideTheServer();
    void wizardEndsWithTheServer();
};

void TestLspProgram::session_data()
{
    QTest::addColumn<QByteArray>("bytes");      // after initialize
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<int>("exitCode");          // after the input closes

    const QByteArray shutdown = Framed({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    const QByteArray exit = Framed({{"jsonrpc", "2.0"}, {"method", "exit"}});
    QTest::newRow("shutdown and exit") << shutdown + exit << QStringList{"2 ok"} << 0;
    QTest::newRow("exit alone") << exit << QStringList{} << 1;
    QTest::newRow("the input closes without exit") << QByteArray() << QStringList{} << 1;
    QTest::newRow("shutdown, the input closes") << shutdown << QStringList{"2 ok"} << 0;
    QTest::newRow("a bad header, then a request")
        << "Content-Type: x\r\n\r\n" + shutdown + exit << QStringList{"null -32700", "2 ok"} << 0;
    QTest::newRow("a body that is no JSON, an unknown method")
        << "Content-Length: 3\r\n\r\n{{{" + Framed({{"jsonrpc", "2.0"}, {"id", "x"}, {"method", "nope"}}) + exit
        << QStringList{"null -32700", "\"x\" -32601"} << 1;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\r\n\r\n", 6) + QByteArray(20000, '\x01') + "\r\n" + shutdown + exit
                                    << QStringList{"null -32700", "null -32700", "2 ok"} << 0;
    QTest::newRow("after exit nothing is read")
        << exit + Framed({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}}) << QStringList{} << 1;
}

void TestLspProgram::session()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, replies);
    QFETCH(int, exitCode);
    Session session({});
    QVERIFY(session.Started());
    session.Initialize();
    session.Write(bytes);
    session.CloseInput();
    QStringList got;
    for (json m = session.Next(3000); !m.is_null(); m = session.Next(3000))
        got.append(Reply(m));
    QCOMPARE(got, replies);
    QCOMPARE(session.ExitCode(), exitCode);
}

void TestLspProgram::helpAndOptions()
{
    QProcess help;
    help.start(QStringLiteral(MSGBOX_LSP_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished());
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.readAllStandardOutput().contains("--wizard PROGRAM"));
    QProcess wrong;
    wrong.start(QStringLiteral(MSGBOX_LSP_PROGRAM), {QStringLiteral("--frobnicate")});
    QVERIFY(wrong.waitForFinished());
    QCOMPARE(wrong.exitCode(), 2);
    const QByteArray errors = wrong.readAllStandardError();
    QVERIFY(errors.contains("unknown option --frobnicate"));
    QCOMPARE(errors.count('\n'), 1);
    QCOMPARE(wrong.readAllStandardOutput(), QByteArray());
}

void TestLspProgram::wizardWhileAnswering_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected"); // the applyEdit's newText, or "message: <type>"

    QTest::newRow("finished") << QStringLiteral("finish") << QStringLiteral("    MSGBOX \"SAVE?\", VBYESNO\r\n");
    QTest::newRow("bad input") << QStringLiteral("bad") << QStringLiteral("message: 1");
}

void TestLspProgram::wizardWhileAnswering()
{
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate"));
    const QString record = dir.filePath(QStringLiteral("record"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STAND_IN_MODE"), mode);
    environment.insert(QStringLiteral("STAND_IN_WAIT"), gate);
    environment.insert(QStringLiteral("STAND_IN_RECORD"), record);
    Session session({QStringLiteral("--wizard"), QStringLiteral(STAND_IN_FILTER)}, QStringLiteral(MSGBOX_LSP_PROGRAM),
                    environment);
    QVERIFY(session.Started());
    session.Initialize();
    session.Notify("textDocument/didOpen",
                   {{"textDocument", {{"uri", kUri}, {"languageId", "vb"}, {"version", 1}, {"text", kModule}}}});
    session.Request(2, "workspace/executeCommand",
                    {{"command", "msgbox.editMessageBox"},
                     {"arguments", json::array({{{"uri", kUri}, {"version", 1}, {"line", 1}}})}});
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("2 ok"));
    // The window is open (the stand-in waits): the server answers.
    session.Request(3, "textDocument/hover",
                    {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 1}, {"character", 6}}}});
    const json hover = session.NextOf("");
    QCOMPARE(Reply(hover), QStringLiteral("3 ok"));
    QVERIFY(hover["result"]["contents"]["value"].get<std::string>().find("Save?") != std::string::npos);
    QVERIFY(!QFile::exists(gate));
    QFile(gate).open(QIODevice::WriteOnly);

    QString got;
    while (got.isEmpty()) {
        const json m = session.Next();
        if (m.is_null())
            break;
        if (m.value("method", "") == "workspace/applyEdit") {
            const json& edit = m["params"]["edit"]["changes"][kUri][0];
            QVERIFY(edit["range"] == json({{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 2}, {"character", 0}}}}));
            got = QString::fromStdString(edit["newText"].get<std::string>());
            // The client's answer is taken without a reply.
            session.Send({{"jsonrpc", "2.0"}, {"id", m["id"]}, {"result", {{"applied", true}}}});
        } else if (m.value("method", "") == "window/showMessage") {
            got = QStringLiteral("message: %1").arg(m["params"]["type"].get<int>());
        }
    }
    QCOMPARE(got, expected);
    // The wizard was run with --filter on the box's piece.
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("--filter\n    MsgBox \"Save?\", vbYesNo\r\n"));

    session.Request(4, "shutdown");
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("4 ok"));
    session.Notify("exit");
    QCOMPARE(session.ExitCode(), 0);
}

void TestLspProgram::wizardBesideTheServer()
{
    // Without --wizard the server runs msgbox-wizard from its own folder,
    // never one found through PATH.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("path")));
    const QString server = dir.filePath(QStringLiteral("bin/msgbox-lsp"));
    QVERIFY(QFile::copy(QStringLiteral(MSGBOX_LSP_PROGRAM), server));
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_FILTER), dir.filePath(QStringLiteral("bin/msgbox-wizard"))));
    const QString decoy = dir.filePath(QStringLiteral("path/msgbox-wizard"));
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_FILTER), decoy));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("path")) + u':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("STAND_IN_RECORD"), dir.filePath(QStringLiteral("record")));
    environment.remove(QStringLiteral("STAND_IN_WAIT"));

    Session session({}, server, environment);
    QVERIFY(session.Started());
    session.Initialize();
    session.Notify("textDocument/didOpen",
                   {{"textDocument", {{"uri", kUri}, {"languageId", "vb"}, {"version", 1}, {"text", kModule}}}});
    session.Request(2, "workspace/executeCommand",
                    {{"command", "msgbox.insertMessageBox"},
                     {"arguments", json::array({{{"uri", kUri}, {"version", 1}, {"line", 2}}})}});
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("2 ok"));
    const json edit = session.NextOf("workspace/applyEdit");
    QVERIFY(!edit.is_null());
    QCOMPARE(QString::fromStdString(edit["params"]["edit"]["changes"][kUri][0]["newText"].get<std::string>()),
             QStringLiteral("MsgBox \"New\"\r\n"));
    QFile recorded(dir.filePath(QStringLiteral("record")));
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("--filter\n"));

    // A wizard that is not there: the server says so and goes on.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("bin/msgbox-wizard"))));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("record"))));
    session.Request(3, "workspace/executeCommand",
                    {{"command", "msgbox.insertMessageBox"},
                     {"arguments", json::array({{{"uri", kUri}, {"version", 1}, {"line", 2}}})}});
    const json message = session.NextOf("window/showMessage");
    QVERIFY(!message.is_null());
    QVERIFY(message["params"]["message"].get<std::string>().find("bin/msgbox-wizard") != std::string::npos);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("record")))); // the decoy on PATH never ran
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("3 ok"));
    session.Request(4, "shutdown");
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("4 ok"));
}

void TestLspProgram::wizardEndsWithTheServer()
{
    // A window still open when the client shuts the server down is closed:
    // the wizard (a copy of the stand-in, waiting for a file that never
    // comes) ends with the server.
    QTemporaryDir dir;
    const QString wizard = dir.filePath(QStringLiteral("wizard"));
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_FILTER), wizard));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STAND_IN_WAIT"), dir.filePath(QStringLiteral("never")));
    environment.insert(QStringLiteral("STAND_IN_RECORD"), dir.filePath(QStringLiteral("record")));
    Session session({QStringLiteral("--wizard"), wizard}, QStringLiteral(MSGBOX_LSP_PROGRAM), environment);
    QVERIFY(session.Started());
    session.Initialize();
    session.Notify("textDocument/didOpen",
                   {{"textDocument", {{"uri", kUri}, {"languageId", "vb"}, {"version", 1}, {"text", kModule}}}});
    session.Request(2, "workspace/executeCommand",
                    {{"command", "msgbox.editMessageBox"},
                     {"arguments", json::array({{{"uri", kUri}, {"version", 1}, {"line", 1}}})}});
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("2 ok"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("record"))), 10000);
    auto running = [&] {
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == wizard)
                return true;
        }
        return false;
    };
    QVERIFY(running());
    session.Request(3, "shutdown");
    QCOMPARE(Reply(session.NextOf("")), QStringLiteral("3 ok"));
    session.Notify("exit");
    QCOMPARE(session.ExitCode(), 0);
    QVERIFY(!running());
}

QTEST_GUILESS_MAIN(TestLspProgram)
#include "tst_lsp_program.moc"
