// The language server's protocol: JSON-RPC 2.0 requests and notifications
// over message bodies, the documents the client opened, and the wizard runs
// that the code actions start. The program around it moves the bytes and
// runs the wizard; this class never blocks.
#pragma once

#include "analysis.h"
#include "text_document.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lsp {

// The protocol's error codes.
enum ErrorCode : int {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
};

// The commands of the code actions that open the wizard.
inline constexpr std::string_view kEditCommand = "msgbox.editMessageBox";
inline constexpr std::string_view kInsertCommand = "msgbox.insertMessageBox";

class Server {
public:
    struct Hooks {
        // Sends one message body to the client.
        std::function<void(const std::string& body)> send;
        // Starts the wizard on `input` as job `job`; false, with why, where it
        // cannot start. WizardDone tells how it ended.
        std::function<bool(int job, const std::string& input, std::string& why)> startWizard;
    };
    explicit Server(Hooks hooks);

    // One message body as the client sent it.
    void Receive(std::string_view body);
    // A message whose header could not be read.
    void ReceiveBadHeader(std::string_view why);
    // A wizard run ended: its exit code (-1: killed), standard output and error.
    void WizardDone(int job, int exitCode, const std::string& output, const std::string& errors);

    // After the exit notification: the process ends with this code.
    bool Exited() const { return mExited; }
    int ExitCode() const { return mShutdown ? 0 : 1; }
    bool ShutDown() const { return mShutdown; }
    bool WizardOpen() const { return !mJobs.empty(); }

private:
    struct Document {
        TextDocument text;
        std::optional<Analysis> analysis;
    };
    struct Job {
        std::string uri;
        long long version = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        bool insert = false;
    };

    void SendResult(const nlohmann::json& id, const nlohmann::json& result);
    void SendError(const nlohmann::json& id, int code, const std::string& message);
    void Notify(const std::string& method, const nlohmann::json& params);
    void ShowMessage(int type, const std::string& message);

    // A request's result; throws a RequestError for an error reply.
    nlohmann::json Request(const std::string& method, const nlohmann::json& params);
    void Notification(const std::string& method, const nlohmann::json& params);

    nlohmann::json Initialize(const nlohmann::json& params);
    void DidOpen(const nlohmann::json& params);
    void DidChange(const nlohmann::json& params);
    void DidClose(const nlohmann::json& params);
    nlohmann::json Hover(const nlohmann::json& params);
    nlohmann::json CodeAction(const nlohmann::json& params);
    nlohmann::json ExecuteCommand(const nlohmann::json& params);

    Document& DocumentOf(const nlohmann::json& textDocument);
    const Analysis& AnalysisOf(Document& document);
    void PublishDiagnostics(const std::string& uri, Document& document);
    nlohmann::json RangeJson(const TextDocument& text, std::size_t begin, std::size_t end) const;
    nlohmann::json DiagnosticJson(const TextDocument& text, const Finding& finding) const;
    std::size_t OffsetOf(const TextDocument& text, const nlohmann::json& position) const;

    Hooks mHooks;
    PositionEncoding mEncoding = PositionEncoding::Utf16;
    bool mInitialized = false;
    bool mShutdown = false;
    bool mExited = false;
    std::map<std::string, Document> mDocuments;
    std::map<int, Job> mJobs;
    int mNextJob = 1;
    long long mNextRequest = 1;
};

} // namespace lsp
