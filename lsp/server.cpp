#include "server.h"

#include "tolva_version.h"

#include <stdexcept>

namespace lsp {

using nlohmann::json;

namespace {

// An error reply to a request.
struct RequestError : std::runtime_error {
    RequestError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

// The line break the document uses, for a line that the server adds.
std::string_view LineBreakOf(std::string_view text)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\r\n"; // Visual Basic's own
    if (text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

std::string FirstLine(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

bool KindWanted(const json& context, std::string_view kind)
{
    if (!context.is_object() || !context.contains("only"))
        return true;
    for (const json& only : context.at("only")) {
        const std::string prefix = only.get<std::string>();
        if (kind == prefix || (kind.starts_with(prefix) && kind.size() > prefix.size() && kind[prefix.size()] == '.'))
            return true;
    }
    return false;
}

} // namespace

Server::Server(Hooks hooks) : mHooks(std::move(hooks)) {}

void Server::SendResult(const json& id, const json& result)
{
    mHooks.send(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Server::SendError(const json& id, int code, const std::string& message)
{
    mHooks.send(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}.dump(
        -1, ' ', false, json::error_handler_t::replace));
}

void Server::Notify(const std::string& method, const json& params)
{
    mHooks.send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump(-1, ' ', false,
                                                                                    json::error_handler_t::replace));
}

void Server::ShowMessage(int type, const std::string& message)
{
    Notify("window/showMessage", {{"type", type}, {"message", message}});
}

void Server::ReceiveBadHeader(std::string_view why)
{
    SendError(nullptr, kParseError, "the message's header cannot be read: " + std::string(why));
}

void Server::Receive(std::string_view body)
{
    json message;
    try {
        message = json::parse(body);
    } catch (const json::exception&) {
        SendError(nullptr, kParseError, "the message is not JSON");
        return;
    }
    if (!message.is_object()) {
        SendError(nullptr, kInvalidRequest, "a message must be a JSON object");
        return;
    }
    json id = nullptr;
    const bool hasId = message.contains("id");
    if (hasId) {
        id = message["id"];
        if (!id.is_string() && !id.is_number_integer()) {
            SendError(nullptr, kInvalidRequest, "the id must be a number or a string");
            return;
        }
    }
    if (!message.contains("jsonrpc") || message["jsonrpc"] != "2.0") {
        SendError(id, kInvalidRequest, "the message must have \"jsonrpc\": \"2.0\"");
        return;
    }
    if (!message.contains("method")) {
        if (hasId && (message.contains("result") || message.contains("error")))
            return; // the client's reply to a request of the server's
        SendError(id, kInvalidRequest, "the message has no method");
        return;
    }
    if (!message["method"].is_string()) {
        SendError(id, kInvalidRequest, "the method must be a string");
        return;
    }
    const std::string method = message["method"].get<std::string>();
    const json params = message.contains("params") ? message["params"] : json(nullptr);
    if (!params.is_null() && !params.is_object() && !params.is_array()) {
        if (hasId)
            SendError(id, kInvalidRequest, "the params must be an object or an array");
        return;
    }
    if (!hasId) {
        try {
            Notification(method, params);
        } catch (const std::exception&) {
            // A notification gets no reply: one that cannot be read is dropped.
        }
        return;
    }
    if (!mInitialized && method != "initialize") {
        SendError(id, kServerNotInitialized, "the server is not initialized yet");
        return;
    }
    if (mShutdown) {
        SendError(id, kInvalidRequest, "the server is shut down");
        return;
    }
    try {
        SendResult(id, Request(method, params));
    } catch (const RequestError& e) {
        SendError(id, e.code, e.what());
    } catch (const json::exception& e) {
        SendError(id, kInvalidParams, std::string("the params are not as ") + method + " needs them: " + e.what());
    } catch (const std::exception& e) {
        SendError(id, kInternalError, e.what());
    }
}

json Server::Request(const std::string& method, const json& params)
{
    if (method == "initialize")
        return Initialize(params);
    if (method == "shutdown") {
        mShutdown = true;
        return nullptr;
    }
    if (method == "textDocument/hover")
        return Hover(params);
    if (method == "textDocument/codeAction")
        return CodeAction(params);
    if (method == "workspace/executeCommand")
        return ExecuteCommand(params);
    throw RequestError(kMethodNotFound, "unknown method " + method);
}

void Server::Notification(const std::string& method, const json& params)
{
    if (method == "exit") {
        mExited = true;
        return;
    }
    if (!mInitialized || mShutdown)
        return;
    if (method == "textDocument/didOpen")
        DidOpen(params);
    else if (method == "textDocument/didChange")
        DidChange(params);
    else if (method == "textDocument/didClose")
        DidClose(params);
    // initialized, didSave, $/ notifications and any other need nothing.
}

json Server::Initialize(const json& params)
{
    if (mInitialized)
        throw RequestError(kInvalidRequest, "the server is initialized already");
    if (!params.is_object())
        throw RequestError(kInvalidParams, "initialize needs its params");
    mEncoding = PositionEncoding::Utf16;
    const json* encodings = nullptr;
    if (const auto c = params.find("capabilities"); c != params.end() && c->is_object())
        if (const auto g = c->find("general"); g != c->end() && g->is_object())
            if (const auto e = g->find("positionEncodings"); e != g->end() && e->is_array())
                encodings = &*e;
    if (encodings) {
        for (const json& e : *encodings) {
            if (e == "utf-8")
                mEncoding = PositionEncoding::Utf8;
        }
    }
    mInitialized = true;
    json commands = json::array({std::string(kEditCommand), std::string(kInsertCommand)});
    return {{"capabilities",
             {{"positionEncoding", mEncoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
              {"hoverProvider", true},
              {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix", "refactor.rewrite"})}}},
              {"executeCommandProvider", {{"commands", commands}}}}},
            {"serverInfo", {{"name", "msgbox-lsp"}, {"version", TOLVA_VERSION}}}};
}

Server::Document& Server::DocumentOf(const json& textDocument)
{
    const std::string uri = textDocument.at("uri").get<std::string>();
    const auto found = mDocuments.find(uri);
    if (found == mDocuments.end())
        throw RequestError(kInvalidParams, "the document " + uri + " is not open");
    return found->second;
}

const Analysis& Server::AnalysisOf(Document& document)
{
    if (!document.analysis)
        document.analysis = Analyze(document.text.Text());
    return *document.analysis;
}

std::size_t Server::OffsetOf(const TextDocument& text, const json& position) const
{
    return text.OffsetOf({position.at("line").get<long long>(), position.at("character").get<long long>()}, mEncoding);
}

json Server::RangeJson(const TextDocument& text, std::size_t begin, std::size_t end) const
{
    const Position from = text.PositionOf(begin, mEncoding);
    const Position to = text.PositionOf(end, mEncoding);
    return {{"start", {{"line", from.line}, {"character", from.character}}},
            {"end", {{"line", to.line}, {"character", to.character}}}};
}

json Server::DiagnosticJson(const TextDocument& text, const Finding& f) const
{
    return {{"range", RangeJson(text, f.begin, f.end)},
            {"severity", static_cast<int>(f.severity)},
            {"code", f.code},
            {"source", "msgbox"},
            {"message", f.message}};
}

void Server::PublishDiagnostics(const std::string& uri, Document& document)
{
    json diagnostics = json::array();
    for (const Finding& f : AnalysisOf(document).findings)
        diagnostics.push_back(DiagnosticJson(document.text, f));
    Notify("textDocument/publishDiagnostics",
           {{"uri", uri}, {"version", document.text.Version()}, {"diagnostics", diagnostics}});
}

void Server::DidOpen(const json& params)
{
    const json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    Document document{TextDocument(item.at("text").get<std::string>(), item.at("version").get<long long>()), {}};
    // Opened again, a document starts over from the client's text.
    const auto at = mDocuments.insert_or_assign(uri, std::move(document)).first;
    PublishDiagnostics(uri, at->second);
}

void Server::DidChange(const json& params)
{
    const json& item = params.at("textDocument");
    Document& document = DocumentOf(item);
    TextDocument& text = document.text;
    document.analysis.reset();
    for (const json& change : params.at("contentChanges")) {
        if (change.contains("range")) {
            const json& range = change.at("range");
            const std::size_t begin = OffsetOf(text, range.at("start"));
            const std::size_t end = OffsetOf(text, range.at("end"));
            text.Replace(begin, std::max(begin, end), change.at("text").get<std::string>());
        } else {
            text.SetText(change.at("text").get<std::string>());
        }
    }
    if (item.contains("version") && item["version"].is_number_integer())
        text.SetVersion(item["version"].get<long long>());
    else
        text.SetVersion(text.Version() + 1);
    PublishDiagnostics(item.at("uri").get<std::string>(), document);
}

void Server::DidClose(const json& params)
{
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    if (mDocuments.erase(uri) > 0)
        Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
}

json Server::Hover(const json& params)
{
    Document& document = DocumentOf(params.at("textDocument"));
    const std::size_t offset = OffsetOf(document.text, params.at("position"));
    const auto* box = BoxOnLine(AnalysisOf(document), offset);
    if (!box)
        return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", HoverText(*box)}}},
            {"range", RangeJson(document.text, box->call.begin, box->call.end)}};
}

json Server::CodeAction(const json& params)
{
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    Document& document = DocumentOf(params.at("textDocument"));
    const TextDocument& text = document.text;
    const json& range = params.at("range");
    const std::size_t begin = OffsetOf(text, range.at("start"));
    const std::size_t end = std::max(begin, OffsetOf(text, range.at("end")));
    const json context = params.contains("context") ? params["context"] : json(nullptr);
    const Analysis& analysis = AnalysisOf(document);
    json actions = json::array();
    if (KindWanted(context, "quickfix")) {
        // The fixes of the findings on the range's lines: a client asks with
        // the cursor's place, anywhere on the line.
        const long long firstLine = text.PositionOf(begin, mEncoding).line;
        const long long lastLine = text.PositionOf(end, mEncoding).line;
        for (const Finding& f : analysis.findings) {
            if (!f.fix || text.PositionOf(f.end, mEncoding).line < firstLine
                || text.PositionOf(f.begin, mEncoding).line > lastLine)
                continue;
            json edit = {{"range", RangeJson(text, f.fix->edit.begin, f.fix->edit.end)}, {"newText", f.fix->edit.text}};
            actions.push_back({{"title", f.fix->title},
                               {"kind", "quickfix"},
                               {"isPreferred", true},
                               {"diagnostics", json::array({DiagnosticJson(text, f)})},
                               {"edit", {{"changes", {{uri, json::array({edit})}}}}}});
        }
    }
    if (KindWanted(context, "refactor.rewrite")) {
        auto command = [&](std::string_view title, std::string_view name, long long line) {
            const json argument = {{"uri", uri}, {"version", text.Version()}, {"line", line}};
            return json{{"title", title},
                        {"kind", "refactor.rewrite"},
                        {"command", {{"title", title}, {"command", name}, {"arguments", json::array({argument})}}}};
        };
        if (const auto* box = BoxAround(analysis, begin))
            actions.push_back(command("Edit message box...", kEditCommand, text.PositionOf(box->callLine.begin, mEncoding).line));
        actions.push_back(command("Insert message box...", kInsertCommand, text.PositionOf(begin, mEncoding).line));
    }
    return actions;
}

json Server::ExecuteCommand(const json& params)
{
    const std::string command = params.at("command").get<std::string>();
    if (command != kEditCommand && command != kInsertCommand)
        throw RequestError(kInvalidParams, "unknown command " + command);
    const json& argument = params.at("arguments").at(0);
    const std::string uri = argument.at("uri").get<std::string>();
    const long long version = argument.at("version").get<long long>();
    const long long line = argument.at("line").get<long long>();
    Document& document = DocumentOf(argument);
    const TextDocument& text = document.text;
    if (text.Version() != version) {
        ShowMessage(2, "The document changed since the action was offered: ask for it again.");
        return nullptr;
    }
    if (!mJobs.empty()) {
        ShowMessage(2, "The wizard is open already.");
        return nullptr;
    }
    Job job{uri, version, 0, 0, command == kInsertCommand};
    const std::size_t lineStart = text.OffsetOf({line, 0}, mEncoding);
    if (job.insert) {
        job.begin = job.end = lineStart;
    } else {
        const auto* box = BoxOnLine(AnalysisOf(document), lineStart);
        if (!box) {
            ShowMessage(2, "No message box stands on line " + std::to_string(line + 1) + ".");
            return nullptr;
        }
        job.begin = box->piece.begin;
        job.end = box->piece.end;
    }
    const std::string input = text.Text().substr(job.begin, job.end - job.begin);
    const int id = mNextJob++;
    std::string why;
    if (!mHooks.startWizard || !mHooks.startWizard(id, input, why)) {
        ShowMessage(1, "The wizard could not be started: " + why);
        return nullptr;
    }
    mJobs.emplace(id, std::move(job));
    return nullptr;
}

void Server::WizardDone(int id, int exitCode, const std::string& output, const std::string& errors)
{
    const auto found = mJobs.find(id);
    if (found == mJobs.end())
        return;
    const Job job = std::move(found->second);
    mJobs.erase(found);
    if (exitCode == 1)
        return; // closed: nothing changes
    if (exitCode != 0) {
        const std::string why = FirstLine(errors);
        ShowMessage(1, exitCode == 2 && !why.empty() ? "The wizard could not open the message box: " + why
                                                     : "The wizard ended with exit code " + std::to_string(exitCode)
                                                           + (why.empty() ? "." : ": " + why));
        return;
    }
    if (output.empty() && !job.insert) {
        // The filter writes the whole text: nothing at all is no edit of it.
        ShowMessage(1, "The wizard gave back no text: the message box was left as it is.");
        return;
    }
    const auto document = mDocuments.find(job.uri);
    if (document == mDocuments.end()) {
        ShowMessage(2, "The document was closed while the wizard was open: its result was not applied.");
        return;
    }
    const TextDocument& text = document->second.text;
    if (text.Version() != job.version) {
        ShowMessage(2, "The document changed while the wizard was open: its result was not applied.");
        return;
    }
    std::string newText = output;
    // A new box goes on lines of its own, before the line it was asked on.
    if (job.insert && !newText.empty() && newText.back() != '\n' && newText.back() != '\r')
        newText += LineBreakOf(text.Text());
    const json edit = {{"range", RangeJson(text, job.begin, job.end)}, {"newText", newText}};
    mHooks.send(json{{"jsonrpc", "2.0"},
                     {"id", mNextRequest++},
                     {"method", "workspace/applyEdit"},
                     {"params",
                      {{"label", job.insert ? "Insert message box" : "Edit message box"},
                       {"edit", {{"changes", {{job.uri, json::array({edit})}}}}}}}}
                    .dump(-1, ' ', false, json::error_handler_t::replace));
}

} // namespace lsp
