// The language server's answers on a large module: a module of 50,000 lines
// with 1,000 message boxes of several shapes (reply blocks, If chains,
// conditions, numeric styles, module constants), analysed whole as after
// each change (Diagnostics: every box found and read, the findings made and
// turned into the protocol's ranges), and a hover on a box of its middle
// (Hover: the analysis kept, the box found and its text made).

#include "analysis.h"
#include "text_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 50000;
constexpr int kBoxes = 1000;

// Each procedure holds one box and plain code around it, so that the module
// has about kLines lines.
std::string LargeModule()
{
    std::string module = "Attribute VB_Name = \"Large\"\r\nOption Explicit\r\nPrivate Const APP_TITLE = \"Large\"\r\n";
    int lines = 3;
    const int perBox = kLines / kBoxes;
    for (int box = 0; box < kBoxes; ++box) {
        const std::string n = std::to_string(box);
        std::string body = "Public Sub Work" + n + "()\r\n    Dim nReply As Integer\r\n    Dim sPrompt As String\r\n";
        switch (box % 4) {
        case 0:
            body += "    sPrompt = \"Save changes to item " + n + "?\"\r\n"
                    "    nReply = MsgBox(sPrompt, vbQuestion + vbYesNoCancel + vbDefaultButton2, APP_TITLE)\r\n"
                    "    Select Case nReply\r\n    Case vbYes\r\n        SaveItem " + n + "\r\n    Case vbNo\r\n"
                    "    Case vbCancel\r\n        Exit Sub\r\n    End Select\r\n";
            break;
        case 1:
            body += "    If MsgBox(\"Delete item " + n + "?\", vbYesNo) = vbOK Then\r\n        DeleteItem " + n
                    + "\r\n    End If\r\n";
            break;
        case 2:
            body += "    MsgBox \"Item \" & \"" + n + " done\", 64, APP_TITLE\r\n";
            break;
        default:
            body += "    nReply = MsgBox(\"Retry item " + n + "?\", vbRetryCancel + vbCritical)\r\n"
                    "    If nReply = vbRetry Then\r\n        RetryItem\r\n    ElseIf nReply = vbIgnore Then\r\n"
                    "    End If\r\n";
            break;
        }
        int bodyLines = 0;
        for (const char c : body)
            bodyLines += c == '\n';
        module += body;
        for (int filler = bodyLines + 1; filler < perBox; ++filler)
            module += "    Counter = Counter + " + std::to_string(filler) + " ' plain code\r\n";
        module += "End Sub\r\n";
        lines += perBox;
    }
    return module;
}

const std::string& Module()
{
    static const std::string module = LargeModule();
    return module;
}

void Diagnostics(benchmark::State& state)
{
    const lsp::TextDocument document(Module(), 1);
    std::size_t findings = 0;
    for (auto _ : state) {
        const lsp::Analysis analysis = lsp::Analyze(document.Text());
        long long last = 0;
        for (const lsp::Finding& f : analysis.findings) {
            last += document.PositionOf(f.begin, lsp::PositionEncoding::Utf16).character;
            last += document.PositionOf(f.end, lsp::PositionEncoding::Utf16).character;
        }
        benchmark::DoNotOptimize(last);
        findings = analysis.findings.size();
        if (analysis.boxes.size() != static_cast<std::size_t>(kBoxes))
            state.SkipWithError("not every box was found");
    }
    state.counters["lines"] = static_cast<double>(document.LineCount());
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(Diagnostics)->Unit(benchmark::kMillisecond);

void Hover(benchmark::State& state)
{
    const lsp::TextDocument document(Module(), 1);
    const lsp::Analysis analysis = lsp::Analyze(document.Text());
    const std::size_t at = document.Text().find("MsgBox", document.Text().size() / 2);
    const lsp::Position position = document.PositionOf(at, lsp::PositionEncoding::Utf16);
    for (auto _ : state) {
        const std::size_t offset = document.OffsetOf(position, lsp::PositionEncoding::Utf16);
        const auto* box = lsp::BoxOnLine(analysis, offset);
        if (!box) {
            state.SkipWithError("no box under the cursor");
            break;
        }
        std::string text = lsp::HoverText(*box);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(Hover)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
