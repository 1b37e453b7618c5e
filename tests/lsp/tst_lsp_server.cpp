// The language server's core: the base protocol's framing, positions in
// UTF-16 and UTF-8 over a document, JSON-RPC requests, errors and the
// shutdown, documents kept in step with the client's changes, the code
// actions and the wizard runs they start.

#include "code_text.h"
#include "framing.h"
#include "server.h"
#include "text_document.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// A client of the server: what it sent back, and the wizard runs it asked for.
struct Client {
    std::vector<json> sent;
    struct Run {
        int job;
        std::string input;
    };
    std::vector<Run> runs;
    bool wizardStarts = true;
    lsp::Server server{{[this](const std::string& body) { sent.push_back(json::parse(body)); },
                        [this](int job, const std::string& input, std::string& why) {
                            if (!wizardStarts) {
                                why = "no such program";
                                return false;
                            }
                            runs.push_back({job, input});
                            return true;
                        }}};
    long long nextId = 100;

    void Send(const json& message) { server.Receive(message.dump()); }
    json Request(const std::string& method, const json& params)
    {
        const long long id = nextId++;
        sent.clear();
        Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        for (const json& m : sent) {
            if (m.contains("id") && m["id"] == id && !m.contains("method"))
                return m;
        }
        return nullptr;
    }
    void Notify(const std::string& method, const json& params)
    {
        sent.clear();
        Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    void Initialize(const json& capabilities = json::object())
    {
        Request("initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}});
        Notify("initialized", json::object());
    }
    void Open(const std::string& uri, const std::string& text, long long version = 1)
    {
        Notify("textDocument/didOpen",
               {{"textDocument", {{"uri", uri}, {"languageId", "vb"}, {"version", version}, {"text", text}}}});
    }
    // The messages of a method sent since the last request or notification.
    std::vector<json> Sent(const std::string& method) const
    {
        std::vector<json> out;
        for (const json& m : sent) {
            if (m.value("method", "") == method)
                out.push_back(m);
        }
        return out;
    }
};

json Pos(long long line, long long character)
{
    return {{"line", line}, {"character", character}};
}

json Range(long long l1, long long c1, long long l2, long long c2)
{
    return {{"start", Pos(l1, c1)}, {"end", Pos(l2, c2)}};
}

// The diagnostics last published for a document, as "line:char-line:char code".
QStringList Diagnostics(const std::vector<json>& published)
{
    QStringList out;
    if (published.empty())
        return {QStringLiteral("none published")};
    for (const json& d : published.back()["params"]["diagnostics"]) {
        const json& r = d["range"];
        out.append(QStringLiteral("%1:%2-%3:%4 %5")
                       .arg(r["start"]["line"].get<int>())
                       .arg(r["start"]["character"].get<int>())
                       .arg(r["end"]["line"].get<int>())
                       .arg(r["end"]["character"].get<int>())
                       .arg(QString::fromStdString(d["code"].get<std::string>())));
    }
    return out;
}

const std::string kUri = "file:///tmp/Module1.bas";

// JSON values compared as values; QCOMPARE would try to convert them.
#define JSON_COMPARE(actual, expected)                                                                          \
    do {                                                                                                        \
        const json actualValue = (actual);                                                                      \
        const json expectedValue = (expected);                                                                  \
        QVERIFY2(actualValue == expectedValue,                                                                  \
                 qPrintable(QString::fromStdString(actualValue.dump() + " != " + expectedValue.dump())));       \
    } while (false)

} // namespace

class TestLspServer : public QObject {
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void positions_data();
    void positions();
    void protocol_data();
    void protocol();
    void positionEncoding_data();
    void positionEncoding();
    void incrementalSync();
    void manyDocuments();
    void codeActions();
    void wizardRuns_data();
    void wizardRuns();
    void wizardRefusals();
};

void TestLspServer::framing_data()
{
    QTest::addColumn<QByteArrayList>("chunks");   // fed one after the other
    QTest::addColumn<QStringList>("messages");    // bodies, or "error: ..." for a header refused
    QTest::addColumn<int>("pending");             // bytes left over

    QTest::newRow("one message") << QByteArrayList{"Content-Length: 2\r\n\r\n{}"} << QStringList{"{}"} << 0;
    QTest::newRow("split everywhere")
        << QByteArrayList{"Content-Len", "gth: 5\r", "\n\r\n", "[1,", "2]Content-Length: 1\r\n\r\n7"}
        << QStringList{"[1,2]", "7"} << 0;
    QTest::newRow("other headers, any case, spaces")
        << QByteArrayList{"content-type: application/vscode-jsonrpc; charset=utf-8\r\nCONTENT-LENGTH:  3 \r\n\r\nabc"}
        << QStringList{"abc"} << 0;
    QTest::newRow("a body not yet whole") << QByteArrayList{"Content-Length: 10\r\n\r\n12345"} << QStringList{} << 5;
    QTest::newRow("no length, then a good one")
        << QByteArrayList{"Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\nA"}
        << QStringList{"error: the header has no Content-Length", "A"} << 0;
    QTest::newRow("a length that is no number")
        << QByteArrayList{"Content-Length: -1\r\n\r\n", "Content-Length: 12x\r\n\r\n"}
        << QStringList{"error: the Content-Length is not a number", "error: the Content-Length is not a number"} << 0;
    QTest::newRow("a line without a colon") << QByteArrayList{"Hello\r\n\r\n"}
                                            << QStringList{"error: a header line without a colon"} << 0;
    QTest::newRow("two lengths that differ") << QByteArrayList{"Content-Length: 1\r\nContent-Length: 2\r\n\r\n"}
                                             << QStringList{"error: two different Content-Length headers"} << 0;
    QTest::newRow("a length past the limit") << QByteArrayList{"Content-Length: 99999999999999999999\r\n\r\n"}
                                             << QStringList{"error: the Content-Length is not a number"} << 0;
    QTest::newRow("a body too long") << QByteArrayList{"Content-Length: 1000000000\r\n\r\n"}
                                     << QStringList{"error: the message is too long"} << 0;
    QTest::newRow("a header that never ends")
        << QByteArrayList{QByteArray(9000, 'x'), "\r\nContent-Length: 1\r\n\r\nB"}
        << QStringList{"error: the header is too long", "B"} << 0;
    QTest::newRow("a line of garbage, then a header")
        << QByteArrayList{QByteArray("\x00\xff\r\nContent-Length: 1\r\n\r\nC", 26)}
        << QStringList{"error: a header line without a colon", "C"} << 0;
    QTest::newRow("a long line of garbage in pieces, then a header")
        << QByteArrayList{QByteArray(5000, '\x01'), QByteArray(5000, '\x01'), QByteArray(5000, '\x01') + "\r\n",
                          "Content-Length: 1\r\n\r\nD"}
        << QStringList{"error: the header is too long", "D"} << 0;
    QTest::newRow("an empty body") << QByteArrayList{"Content-Length: 0\r\n\r\n"} << QStringList{""} << 0;
}

void TestLspServer::framing()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, messages);
    QFETCH(int, pending);
    lsp::MessageReader reader;
    QStringList got;
    for (const QByteArray& chunk : chunks) {
        reader.Feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
        while (auto message = reader.Next())
            got.append(message->error.empty() ? QString::fromStdString(message->body)
                                              : QStringLiteral("error: ") + QString::fromStdString(message->error));
    }
    QCOMPARE(got, messages);
    QCOMPARE(reader.Pending(), static_cast<std::size_t>(pending));
}

void TestLspServer::positions_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("offset");     // a byte offset
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("utf16");      // its character in UTF-16 units
    QTest::addColumn<int>("utf8");       // and in bytes
    QTest::addColumn<int>("back16");     // the offset that the UTF-16 position gives back

    // "é" is 2 bytes and 1 unit; the emoji 4 bytes and 2 units.
    const QByteArray text = "ab\r\n\xC3\xA9" "x\xF0\x9F\x98\x80y\rz\n";
    QTest::newRow("first line") << text << 1 << 0 << 1 << 1 << 1;
    QTest::newRow("inside CR LF is the line's end") << text << 3 << 0 << 2 << 2 << 2;
    QTest::newRow("after a two-byte character") << text << 6 << 1 << 1 << 2 << 6;
    QTest::newRow("after the emoji") << text << 11 << 1 << 4 << 7 << 11;
    QTest::newRow("inside the emoji is its start") << text << 9 << 1 << 2 << 3 << 7;
    QTest::newRow("a lone CR ends a line") << text << 13 << 2 << 0 << 0 << 13;
    QTest::newRow("the end, after the last LF") << text << 15 << 3 << 0 << 0 << 15;
    QTest::newRow("a stray byte counts once") << QByteArray("a\xFFz") << 2 << 0 << 2 << 2 << 2;
}

void TestLspServer::positions()
{
    QFETCH(QByteArray, text);
    QFETCH(int, offset);
    QFETCH(int, line);
    QFETCH(int, utf16);
    QFETCH(int, utf8);
    QFETCH(int, back16);
    const lsp::TextDocument document(text.toStdString(), 1);
    const auto at = static_cast<std::size_t>(offset);
    QCOMPARE(document.PositionOf(at, lsp::PositionEncoding::Utf16), (lsp::Position{line, utf16}));
    QCOMPARE(document.PositionOf(at, lsp::PositionEncoding::Utf8), (lsp::Position{line, utf8}));
    QCOMPARE(document.OffsetOf({line, utf16}, lsp::PositionEncoding::Utf16), static_cast<std::size_t>(back16));
    QCOMPARE(document.OffsetOf({line, utf8}, lsp::PositionEncoding::Utf8), static_cast<std::size_t>(back16));
}

void TestLspServer::protocol_data()
{
    QTest::addColumn<bool>("initialized");
    QTest::addColumn<QStringList>("messages");  // bodies sent to the server
    QTest::addColumn<QStringList>("replies");   // "id code" of each reply, "id ok" for a result
    QTest::addColumn<int>("exitCode");          // -1: not exited

    QTest::newRow("not JSON") << true << QStringList{"{\"jsonrpc\": \"2.0\", \"id\": 1,"}
                              << QStringList{"null -32700"} << -1;
    QTest::newRow("a batch is not taken") << true << QStringList{"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}]"}
                                          << QStringList{"null -32600"} << -1;
    QTest::newRow("a number") << true << QStringList{"42"} << QStringList{"null -32600"} << -1;
    QTest::newRow("no jsonrpc") << true << QStringList{"{\"id\":3,\"method\":\"shutdown\"}"} << QStringList{"3 -32600"}
                                << -1;
    QTest::newRow("an object as id") << true << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"x\"}"}
                                     << QStringList{"null -32600"} << -1;
    QTest::newRow("a method that is no string") << true << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":\"a\",\"method\":7}"}
                                                << QStringList{"\"a\" -32600"} << -1;
    QTest::newRow("no method") << true << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":4}"} << QStringList{"4 -32600"} << -1;
    QTest::newRow("params that are a string")
        << true << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"textDocument/hover\",\"params\":\"x\"}"}
        << QStringList{"5 -32600"} << -1;
    QTest::newRow("unknown method") << true << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":\"q\",\"method\":\"textDocument/rename\",\"params\":{}}"}
                                    << QStringList{"\"q\" -32601"} << -1;
    QTest::newRow("unknown notification, a reply to the server: no answer")
        << true
        << QStringList{"{\"jsonrpc\":\"2.0\",\"method\":\"$/setTrace\",\"params\":{}}",
                       "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{\"applied\":true}}",
                       "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":{\"textDocument\":7}}"}
        << QStringList{} << -1;
    QTest::newRow("params of the wrong type")
        << true
        << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"textDocument/hover\",\"params\":{\"textDocument\":"
                       "{\"uri\":\"file:///a\"},\"position\":{\"line\":\"1\",\"character\":0}}}",
                       "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/codeAction\",\"params\":{}}"}
        << QStringList{"6 -32602", "7 -32602"} << -1;
    QTest::newRow("a document that is not open")
        << true
        << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":8,\"method\":\"textDocument/hover\",\"params\":{\"textDocument\":"
                       "{\"uri\":\"file:///a\"},\"position\":{\"line\":0,\"character\":0}}}"}
        << QStringList{"8 -32602"} << -1;
    QTest::newRow("a request before initialize")
        << false << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}"} << QStringList{"1 -32002"}
        << -1;
    QTest::newRow("initialize twice")
        << true << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"initialize\",\"params\":{\"capabilities\":{}}}"}
        << QStringList{"2 -32600"} << -1;
    QTest::newRow("initialize without params")
        << false << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"initialize\"}"} << QStringList{"2 -32602"}
        << -1;
    QTest::newRow("shutdown, then a request, then exit")
        << true
        << QStringList{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}",
                       "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"textDocument/hover\",\"params\":{}}",
                       "{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}"}
        << QStringList{"1 ok", "2 -32600"} << 0;
    QTest::newRow("exit without shutdown") << true << QStringList{"{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}"}
                                           << QStringList{} << 1;
    QTest::newRow("exit before initialize") << false << QStringList{"{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}"}
                                            << QStringList{} << 1;
}

void TestLspServer::protocol()
{
    QFETCH(bool, initialized);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, replies);
    QFETCH(int, exitCode);
    Client client;
    if (initialized)
        client.Initialize();
    client.sent.clear();
    for (const QString& message : messages)
        client.server.Receive(message.toStdString());
    QStringList got;
    for (const json& m : client.sent) {
        QVERIFY(!m.contains("method"));
        JSON_COMPARE(m["jsonrpc"], "2.0");
        if (m.contains("error")) {
            QVERIFY(!m["error"]["message"].get<std::string>().empty());
            got.append(QString::fromStdString(m["id"].dump()) + u' ' + QString::number(m["error"]["code"].get<int>()));
        } else {
            got.append(QString::fromStdString(m["id"].dump()) + QStringLiteral(" ok"));
        }
    }
    QCOMPARE(got, replies);
    QCOMPARE(client.server.Exited(), exitCode >= 0);
    if (exitCode >= 0)
        QCOMPARE(client.server.ExitCode(), exitCode);
}

void TestLspServer::positionEncoding_data()
{
    QTest::addColumn<QStringList>("offered");  // the client's positionEncodings; "none" for no field
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("character");        // of the number after "Grüße 😀"

    QTest::newRow("UTF-16 when nothing is offered") << QStringList{"none"} << QStringLiteral("utf-16") << 19;
    QTest::newRow("UTF-16 alone") << QStringList{"utf-16"} << QStringLiteral("utf-16") << 19;
    QTest::newRow("UTF-8 offered") << QStringList{"utf-16", "utf-8"} << QStringLiteral("utf-8") << 23;
    QTest::newRow("UTF-32 alone is not taken") << QStringList{"utf-32"} << QStringLiteral("utf-16") << 19;
}

void TestLspServer::positionEncoding()
{
    QFETCH(QStringList, offered);
    QFETCH(QString, chosen);
    QFETCH(int, character);
    Client client;
    json capabilities = json::object();
    if (offered != QStringList{"none"}) {
        json list = json::array();
        for (const QString& e : offered)
            list.push_back(e.toStdString());
        capabilities["general"]["positionEncodings"] = list;
    }
    const json reply = client.Request("initialize", {{"capabilities", capabilities}});
    QCOMPARE(QString::fromStdString(reply["result"]["capabilities"]["positionEncoding"].get<std::string>()), chosen);
    client.Open(kUri, "MsgBox \"Gr\u00fc\u00dfe \U0001F600\", 36\r\n");
    QCOMPARE(Diagnostics(client.Sent("textDocument/publishDiagnostics")),
             QStringList{QStringLiteral("0:%1-0:%2 numeric-style").arg(character).arg(character + 2)});
    // The hover is found at the client's own character of the number.
    const json hover = client.Request("textDocument/hover",
                                      {{"textDocument", {{"uri", kUri}}}, {"position", Pos(0, character)}});
    JSON_COMPARE(hover["result"]["range"], Range(0, 0, 0, 6));
}

void TestLspServer::incrementalSync()
{
    Client client;
    client.Initialize();
    client.Open(kUri, "Sub A()\r\n    MsgBox \"\U0001F600\", vbYesNo\r\nEnd Sub\r\n");
    QCOMPARE(Diagnostics(client.Sent("textDocument/publishDiagnostics")), QStringList{});
    // The constant after the emoji, found by UTF-16 characters (17 to 24).
    auto change = [&](long long version, const json& changes) {
        client.Notify("textDocument/didChange",
                      {{"textDocument", {{"uri", kUri}, {"version", version}}}, {"contentChanges", changes}});
        const auto published = client.Sent("textDocument/publishDiagnostics");
        if (!published.empty() && published.back()["params"]["version"].get<long long>() != version)
            return QStringList{QStringLiteral("published for another version")};
        return Diagnostics(published);
    };
    QCOMPARE(change(2, json::array({{{"range", Range(1, 17, 1, 24)}, {"text", "4"}}})),
             QStringList{"1:17-1:18 numeric-style"});
    // Two changes in one notification, the second over the first's result:
    // a line added above, then the number replaced on its new line.
    QCOMPARE(change(3, json::array({{{"range", Range(1, 0, 1, 0)}, {"text", "    ' ask\r\n"}},
                                    {{"range", Range(2, 17, 2, 18)}, {"text", "vbYesNo + vbDefaultButton3"}}})),
             QStringList{"2:27-2:43 default-button"});
    // A change over a line end: the comment line and the indent go.
    QCOMPARE(change(4, json::array({{{"range", Range(1, 0, 2, 4)}, {"text", ""}}})),
             QStringList{"1:23-1:39 default-button"});
    // The whole text at once.
    QCOMPARE(change(5, json::array({{{"text", "If MsgBox(\"x\") = vbNo Then Beep"}}})),
             QStringList{"0:17-0:21 unreachable-reply"});
    const json hover = client.Request("textDocument/hover", {{"textDocument", {{"uri", kUri}}}, {"position", Pos(0, 5)}});
    QVERIFY(hover["result"]["contents"]["value"].get<std::string>().find("[**OK**]") != std::string::npos);
}

void TestLspServer::manyDocuments()
{
    Client client;
    client.Initialize();
    const int count = 50;
    for (int n = 0; n < count; ++n) {
        client.Open("file:///m" + std::to_string(n) + ".bas", "MsgBox \"" + std::to_string(n) + "\", " + std::to_string(n % 6));
        const auto published = client.Sent("textDocument/publishDiagnostics");
        QCOMPARE(published.size(), std::size_t{1});
        JSON_COMPARE(published.front()["params"]["uri"], "file:///m" + std::to_string(n) + ".bas");
    }
    // Each document keeps its own text.
    for (int n = 0; n < count; n += 7) {
        const json hover = client.Request("textDocument/hover", {{"textDocument", {{"uri", "file:///m" + std::to_string(n) + ".bas"}}},
                                                                 {"position", Pos(0, 1)}});
        QVERIFY(hover["result"]["contents"]["value"].get<std::string>().find("> " + std::to_string(n) + "\n")
                != std::string::npos);
    }
    client.Notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///m3.bas"}}}});
    QCOMPARE(Diagnostics(client.Sent("textDocument/publishDiagnostics")), QStringList{});
    const json closed = client.Request("textDocument/hover", {{"textDocument", {{"uri", "file:///m3.bas"}}}, {"position", Pos(0, 1)}});
    JSON_COMPARE(closed["error"]["code"], static_cast<int>(lsp::kInvalidParams));
    const json open = client.Request("textDocument/hover", {{"textDocument", {{"uri", "file:///m4.bas"}}}, {"position", Pos(0, 1)}});
    QVERIFY(open["result"].is_object());
}

void TestLspServer::codeActions()
{
    Client client;
    client.Initialize();
    client.Open(kUri, code_text::LinesText({"Sub A()", "    s = \"Go?\"", "    MsgBox s, 36", "End Sub"}), 7);
    auto actions = [&](const json& range, const json& only) {
        json context = {{"diagnostics", json::array()}};
        if (!only.is_null())
            context["only"] = only;
        const json reply = client.Request("textDocument/codeAction",
                                          {{"textDocument", {{"uri", kUri}}}, {"range", range}, {"context", context}});
        QStringList titles;
        for (const json& a : reply["result"])
            titles.append(QString::fromStdString(a["title"].get<std::string>()));
        return std::make_pair(titles, reply["result"]);
    };
    // On the number's line: its fix, and both wizard actions.
    auto [titles, result] = actions(Range(2, 4, 2, 4), nullptr);
    QCOMPARE(titles, (QStringList{"Write the style as vbQuestion + vbYesNo", "Edit message box...", "Insert message box..."}));
    JSON_COMPARE(result[0]["kind"], "quickfix");
    JSON_COMPARE(result[0]["edit"]["changes"][kUri],
             json::array({{{"range", Range(2, 14, 2, 16)}, {"newText", "vbQuestion + vbYesNo"}}}));
    JSON_COMPARE(result[0]["diagnostics"][0]["code"], "numeric-style");
    // The edit action names the box by its MsgBox line and the version.
    JSON_COMPARE(result[1]["command"]["command"], "msgbox.editMessageBox");
    JSON_COMPARE(result[1]["command"]["arguments"][0], (json{{"uri", kUri}, {"version", 7}, {"line", 2}}));
    JSON_COMPARE(result[2]["command"]["arguments"][0], (json{{"uri", kUri}, {"version", 7}, {"line", 2}}));
    // On an assignment of the box: edit; outside it: insert alone; the
    // client asks for fixes alone.
    QCOMPARE(actions(Range(1, 0, 1, 3), nullptr).first, (QStringList{"Edit message box...", "Insert message box..."}));
    QCOMPARE(actions(Range(3, 0, 3, 0), nullptr).first, QStringList{"Insert message box..."});
    QCOMPARE(actions(Range(2, 0, 2, 20), json::array({"quickfix"})).first,
             QStringList{"Write the style as vbQuestion + vbYesNo"});
    QCOMPARE(actions(Range(2, 0, 2, 20), json::array({"refactor"})).first,
             (QStringList{"Edit message box...", "Insert message box..."}));
}

void TestLspServer::wizardRuns_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("line");         // the command's line
    QTest::addColumn<QByteArray>("input"); // what the wizard is fed
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::addColumn<QString>("edit");     // "range newText" of the applyEdit, or "message: <type>"; empty: nothing

    const QByteArray piece = code_text::Lines({"    s = \"Go?\"", "    MsgBox s, 36"});
    QTest::newRow("edit, finished") << "msgbox.editMessageBox" << 2 << piece << 0
                                    << QByteArray("    MsgBox \"Gone\"\r\n") << false
                                    << QStringLiteral("1:0-3:0 \"    MsgBox \\\"Gone\\\"\\r\\n\"");
    QTest::newRow("edit, closed") << "msgbox.editMessageBox" << 2 << piece << 1 << piece << false << QString();
    QTest::newRow("edit, bad input") << "msgbox.editMessageBox" << 2 << piece << 2 << piece << false
                                     << QStringLiteral("message: 1");
    QTest::newRow("edit, the document changed meanwhile")
        << "msgbox.editMessageBox" << 2 << piece << 0 << QByteArray("MsgBox \"Gone\"\r\n") << true
        << QStringLiteral("message: 2");
    QTest::newRow("edit, finished with no text: the box stays")
        << "msgbox.editMessageBox" << 2 << piece << 0 << QByteArray() << false << QStringLiteral("message: 1");
    QTest::newRow("edit, killed") << "msgbox.editMessageBox" << 2 << piece << -1 << QByteArray() << false
                                  << QStringLiteral("message: 1");
    // A new box goes before the line, a line break added where it has none.
    QTest::newRow("insert, finished") << "msgbox.insertMessageBox" << 3 << QByteArray() << 0
                                      << QByteArray("MsgBox \"New\"") << false
                                      << QStringLiteral("3:0-3:0 \"MsgBox \\\"New\\\"\\r\\n\"");
    QTest::newRow("insert, closed") << "msgbox.insertMessageBox" << 0 << QByteArray() << 1 << QByteArray() << false
                                    << QString();
}

void TestLspServer::wizardRuns()
{
    QFETCH(QString, command);
    QFETCH(int, line);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(bool, changedMeanwhile);
    QFETCH(QString, edit);
    Client client;
    client.Initialize();
    client.Open(kUri, code_text::LinesText({"Sub A()", "    s = \"Go?\"", "    MsgBox s, 36", "End Sub"}), 3);
    const json reply = client.Request("workspace/executeCommand",
                                      {{"command", command.toStdString()},
                                       {"arguments", json::array({{{"uri", kUri}, {"version", 3}, {"line", line}}})}});
    QVERIFY(reply.contains("result"));
    QCOMPARE(client.runs.size(), std::size_t{1});
    QCOMPARE(QByteArray::fromStdString(client.runs.front().input), input);
    QVERIFY(client.server.WizardOpen());
    // The server answers while the wizard is open.
    const json hover = client.Request("textDocument/hover", {{"textDocument", {{"uri", kUri}}}, {"position", Pos(2, 6)}});
    QVERIFY(hover["result"].is_object());
    if (changedMeanwhile)
        client.Notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 4}}},
                                                 {"contentChanges", json::array({{{"range", Range(0, 0, 0, 0)}, {"text", "'"}}})}});
    client.sent.clear();
    client.server.WizardDone(client.runs.front().job, exitCode, output.toStdString(), "msgbox-wizard: no box\n");
    QVERIFY(!client.server.WizardOpen());
    QString got;
    for (const json& m : client.sent) {
        if (m["method"] == "workspace/applyEdit") {
            QVERIFY(m.contains("id"));
            const json& edits = m["params"]["edit"]["changes"][kUri];
            QCOMPARE(edits.size(), std::size_t{1});
            const json& r = edits[0]["range"];
            got += QStringLiteral("%1:%2-%3:%4 ")
                       .arg(r["start"]["line"].get<int>())
                       .arg(r["start"]["character"].get<int>())
                       .arg(r["end"]["line"].get<int>())
                       .arg(r["end"]["character"].get<int>())
                   + QString::fromStdString(edits[0]["newText"].dump());
        } else if (m["method"] == "window/showMessage") {
            QVERIFY(!m["params"]["message"].get<std::string>().empty());
            got += QStringLiteral("message: %1").arg(m["params"]["type"].get<int>());
        }
    }
    QCOMPARE(got, edit);
}

void TestLspServer::wizardRefusals()
{
    Client client;
    client.Initialize();
    client.Open(kUri, "Sub A()\r\n    MsgBox \"x\"\r\nEnd Sub\r\n", 5);
    auto execute = [&](const std::string& command, long long version, long long line) {
        client.Request("workspace/executeCommand",
                       {{"command", command}, {"arguments", json::array({{{"uri", kUri}, {"version", version}, {"line", line}}})}});
        const auto shown = client.Sent("window/showMessage");
        return shown.empty() ? QString() : QString::fromStdString(shown.back()["params"]["message"].get<std::string>());
    };
    // An action offered for an older version, a line without a box: no run.
    QVERIFY(execute("msgbox.editMessageBox", 4, 1).contains(QStringLiteral("changed")));
    QVERIFY(execute("msgbox.editMessageBox", 5, 2).contains(QStringLiteral("line 3")));
    QVERIFY(client.runs.empty());
    // One window at a time.
    QCOMPARE(execute("msgbox.editMessageBox", 5, 1), QString());
    QVERIFY(execute("msgbox.insertMessageBox", 5, 0).contains(QStringLiteral("open already")));
    QCOMPARE(client.runs.size(), std::size_t{1});
    client.server.WizardDone(client.runs.front().job, 1, "", "");
    // A wizard that cannot start says why.
    client.wizardStarts = false;
    QVERIFY(execute("msgbox.insertMessageBox", 5, 0).contains(QStringLiteral("no such program")));
    QVERIFY(!client.server.WizardOpen());
    // An unknown command is an error of the request.
    const json reply = client.Request("workspace/executeCommand", {{"command", "rm"}, {"arguments", json::array({{{"uri", kUri}, {"version", 5}, {"line", 0}}})}});
    JSON_COMPARE(reply["error"]["code"], static_cast<int>(lsp::kInvalidParams));
}

QTEST_APPLESS_MAIN(TestLspServer)
#include "tst_lsp_server.moc"
