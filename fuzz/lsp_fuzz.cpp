// libFuzzer target of the language server's message reader and protocol.
// The input is a byte stream as a client would send it, fed in pieces whose
// sizes come from the input itself; every message read goes to the server.
// Nothing may crash or hang; every message the server sends must be JSON-RPC
// (an object with "jsonrpc": "2.0"); and a body read must frame back to the
// bytes it was read from. A wizard run that a command starts ends at once,
// finished with its input changed, so that the edits are applied too.

#include "framing.h"
#include "server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Broken(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "lsp_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    struct Run {
        int job;
        std::string input;
    };
    std::vector<Run> runs;
    lsp::Server::Hooks hooks;
    hooks.send = [](const std::string& body) {
        const auto message = nlohmann::json::parse(body, nullptr, false);
        if (message.is_discarded() || !message.is_object() || message.value("jsonrpc", "") != "2.0")
            Broken("the server sent something that is no JSON-RPC message", body);
    };
    hooks.startWizard = [&](int job, const std::string& in, std::string&) {
        runs.push_back({job, in});
        return true;
    };
    lsp::Server server(std::move(hooks));
    lsp::MessageReader reader;
    // The piece sizes: the first byte's bits, 1 to 256 bytes.
    const std::size_t piece = size > 0 ? std::size_t{data[0]} + 1 : 1;
    for (std::size_t at = 0; at < size && !server.Exited(); at += piece) {
        reader.Feed(input.substr(at, piece));
        while (auto message = reader.Next()) {
            if (!message->error.empty()) {
                server.ReceiveBadHeader(message->error);
                continue;
            }
            // The body framed again reads back the same.
            lsp::MessageReader again;
            again.Feed(lsp::Frame(message->body));
            const auto back = again.Next();
            if (!back || back->body != message->body || again.Pending() != 0)
                Broken("a body does not frame back to itself", message->body);
            server.Receive(message->body);
            for (const Run& run : runs) {
                std::string output = run.input + "'\r\n";
                server.WizardDone(run.job, static_cast<int>(run.input.size() % 3), output, "no box\n");
            }
            runs.clear();
            if (server.Exited())
                break;
        }
    }
    return 0;
}
