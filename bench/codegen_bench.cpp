// Throughput of the code generator: the four worked examples of the code
// text, a long multi-line prompt and an example in LibreOffice Basic's form,
// each built into a reused buffer (AppendCodeText) and into a fresh string
// (BuildCodeText); and of the decoder, reading those code texts back
// (DecodeCodeText) and reading and searching whole modules of 64 KiB and
// 1 MiB (DecodeModule, FindMessageBoxAt), and every box of a hand-written
// module of 2,000 lines (DecodeEveryBox box by box,
// FindMessageBoxes in one pass) and one box of it (DecodeSingleBox). The counter
// "allocs" is the number of heap allocations per code text, "texts" the
// code texts built or read per second.

#include "worked_examples.h"
#include "codegen.h"
#include "decoder.h"
#include "editor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long> gAllocations{0};
} // namespace

// Kept out of line: once inlined next to the standard library's calls, the
// compiler pairs malloc and free with new and delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using codegen::GenerationInputs;

GenerationInputs LongPrompt()
{
    GenerationInputs in = worked_examples::kSaveChanges;
    std::string prompt;
    for (int line = 1; line <= 200; ++line) {
        if (line > 1)
            prompt += "\r\n";
        if (line % 10 != 0) // every tenth line empty
            prompt += "  Line " + std::to_string(line) + " of a \"long\" prompt  ";
    }
    in.prompt = prompt;
    in.helpFile = "app.hlp";
    in.contextId = "42";
    return in;
}

GenerationInputs Inputs(int which)
{
    switch (which) {
    case 1: return worked_examples::kSaveChanges;
    case 2: return worked_examples::kHelloWorld;
    case 3: return worked_examples::kDiskFull;
    case 4: return worked_examples::kRetry;
    case 6: {
        // The second example in LibreOffice Basic's form: its constants and
        // Chr(13) & Chr(10) line breaks.
        GenerationInputs in = worked_examples::kHelloWorld;
        in.dialect = codegen::Dialect::LibreOffice;
        return in;
    }
    default: return LongPrompt();
    }
}

void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["texts"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_AppendCodeText(benchmark::State& state)
{
    const GenerationInputs in = Inputs(static_cast<int>(state.range(0)));
    std::string buffer;
    codegen::AppendCodeText(in, buffer); // warm the buffer once
    const long before = gAllocations.load();
    for (auto _ : state) {
        buffer.clear();
        codegen::AppendCodeText(in, buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

void BM_BuildCodeText(benchmark::State& state)
{
    const GenerationInputs in = Inputs(static_cast<int>(state.range(0)));
    const long before = gAllocations.load();
    for (auto _ : state) {
        std::string code = codegen::BuildCodeText(in);
        benchmark::DoNotOptimize(code.data());
    }
    ReportAllocations(state, before);
}

void BM_DecodeCodeText(benchmark::State& state)
{
    const std::string code = codegen::BuildCodeText(Inputs(static_cast<int>(state.range(0))));
    if (!std::holds_alternative<codegen::DecodedMessageBox>(codegen::DecodeCodeText(code))) {
        state.SkipWithError("the code text does not decode");
        return;
    }
    const long before = gAllocations.load();
    for (auto _ : state) {
        codegen::DecodeResult decoded = codegen::DecodeCodeText(code);
        benchmark::DoNotOptimize(&decoded);
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * code.size()));
}

// A module of about `bytes` bytes: procedures, each with one of the code
// texts and a few lines of other code around it.
std::string BigModule(std::size_t bytes, int& msgBoxLine)
{
    std::string module = "Option Explicit\r\n";
    for (int n = 0; module.size() < bytes; ++n) {
        module += "Private Sub Ask" + std::to_string(n) + "()\r\n\tDim i As Integer\r\n\ti = " + std::to_string(n)
                  + "\r\n";
        module += codegen::BuildCodeText(Inputs(1 + n % 5));
        module += "End Sub\r\n\r\n";
    }
    // The message box of the last procedure.
    const std::size_t call = module.rfind("MsgBox");
    msgBoxLine = 1 + static_cast<int>(std::count(module.begin(), module.begin() + static_cast<std::ptrdiff_t>(call), '\n'));
    return module;
}

// A whole module of state.range(0) KiB, read as one piece (an error, after
// reading every line) and searched for the message box of its last line.
void BM_DecodeModule(benchmark::State& state)
{
    int line = 0;
    const std::string module = BigModule(static_cast<std::size_t>(state.range(0)) << 10, line);
    for (auto _ : state) {
        codegen::DecodeResult decoded = codegen::DecodeCodeText(module);
        benchmark::DoNotOptimize(&decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * module.size()));
}

void BM_FindMessageBoxAt(benchmark::State& state)
{
    int line = 0;
    const std::string module = BigModule(static_cast<std::size_t>(state.range(0)) << 10, line);
    if (!std::holds_alternative<codegen::CodeRange>(codegen::FindMessageBoxAt(module, {line, 1}))) {
        state.SkipWithError("no message box found");
        return;
    }
    for (auto _ : state) {
        auto found = codegen::FindMessageBoxAt(module, {line, 1});
        benchmark::DoNotOptimize(&found);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * module.size()));
}

// A hand-written module of 2,000 lines with 100 message boxes, each read
// back in an If chain with code in its branches, a line number and a label;
// the lines of their MsgBox calls go to `boxLines`.
std::string HandWrittenModule(std::vector<int>& boxLines)
{
    std::string module;
    int line = 1;
    auto add = [&](const std::string& text) {
        module += text;
        module += "\r\n";
        ++line;
    };
    for (int n = 0; n < 100; ++n) {
        const std::string number = std::to_string(n);
        add("Private Sub Item" + number + "_Click()");
        add("    Dim r As Integer");
        add("    ' Ask about item " + number);
        add("    i = " + number);
        add(std::to_string(100 + n) + " sMsg = \"Item " + number + "\" & vbCrLf & _");
        add("        \"Continue?\"");
        boxLines.push_back(line);
        add("Again: r = MsgBox(sMsg, vbQuestion + vbYesNoCancel, \"Items\")");
        add("    If r = vbYes Then");
        add("        Process " + number);
        add("        MsgBox \"Done\"");
        add("    ElseIf r = vbNo Then");
        add("        GoTo Again");
        add("    Else");
        add("        Exit Sub");
        add("    End If");
        add("    Debug.Print i");
        add("    x = x + 1");
        add("    y = y + 1");
        add("End Sub");
        add("");
    }
    return module;
}

// Finding and reading every box of the 2,000-line module: "boxes" per second.
void BM_DecodeEveryBox(benchmark::State& state)
{
    std::vector<int> lines;
    const std::string module = HandWrittenModule(lines);
    for (const int line : lines) {
        if (!std::holds_alternative<codegen::DecodedMessageBox>(codegen::DecodeMessageBoxAt(module, line))) {
            state.SkipWithError("a box does not decode");
            return;
        }
    }
    for (auto _ : state) {
        for (const int line : lines) {
            codegen::DecodeResult decoded = codegen::DecodeMessageBoxAt(module, line);
            benchmark::DoNotOptimize(&decoded);
        }
    }
    state.counters["boxes"] = benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                                                 benchmark::Counter::kIsRate);
}

// Every box of the same module found and read in one pass over it
// (FindMessageBoxes), beside the box-by-box search above: "boxes" per second,
// counting the 100 boxes asked for there (the pass also reads the "Done"
// box of each branch, which the search above leaves out).
void BM_FindMessageBoxes(benchmark::State& state)
{
    std::vector<int> lines;
    const std::string module = HandWrittenModule(lines);
    // Each box of `lines` must be found and read, as the search above reads it.
    const std::vector<codegen::ModuleMessageBox> boxes = codegen::FindMessageBoxes(module);
    std::size_t read = 0;
    for (const codegen::ModuleMessageBox& box : boxes) {
        const int line = 1 + static_cast<int>(std::count(module.begin(),
                                                         module.begin() + static_cast<std::ptrdiff_t>(box.call.begin),
                                                         '\n'));
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            continue;
        if (!std::holds_alternative<codegen::DecodedMessageBox>(box.box)
            || std::get<codegen::DecodedMessageBox>(box.box).inputs
                   != std::get<codegen::DecodedMessageBox>(codegen::DecodeMessageBoxAt(module, line)).inputs) {
            state.SkipWithError("a box does not read as the box-by-box search reads it");
            return;
        }
        ++read;
    }
    if (read != lines.size()) {
        state.SkipWithError("a box is missing");
        return;
    }
    for (auto _ : state) {
        std::vector<codegen::ModuleMessageBox> found = codegen::FindMessageBoxes(module);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["boxes"] = benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                                                 benchmark::Counter::kIsRate);
}

// One box of that module, its piece read alone: "boxes" per second.
void BM_DecodeSingleBox(benchmark::State& state)
{
    std::vector<int> lines;
    const std::string module = HandWrittenModule(lines);
    const auto found = codegen::FindMessageBoxAt(module, {lines.front(), 1});
    const auto* range = std::get_if<codegen::CodeRange>(&found);
    if (!range) {
        state.SkipWithError("no message box found");
        return;
    }
    std::size_t begin = 0;
    for (int line = 1; line < range->start.line; ++line)
        begin = module.find('\n', begin) + 1;
    std::size_t end = begin;
    for (int line = range->start.line; line < range->end.line; ++line)
        end = module.find('\n', end) + 1;
    const std::string piece = module.substr(begin, end - begin);
    if (!std::holds_alternative<codegen::DecodedMessageBox>(codegen::DecodeCodeText(piece))) {
        state.SkipWithError("the box does not decode");
        return;
    }
    for (auto _ : state) {
        codegen::DecodeResult decoded = codegen::DecodeCodeText(piece);
        benchmark::DoNotOptimize(&decoded);
    }
    state.counters["boxes"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arguments 1 to 4: the worked examples; 5: the 200-line prompt; 6: the
// second example in LibreOffice Basic's form.
BENCHMARK(BM_AppendCodeText)->DenseRange(1, 6);
BENCHMARK(BM_BuildCodeText)->DenseRange(1, 6);
BENCHMARK(BM_DecodeCodeText)->DenseRange(1, 6);
// Modules of 64 KiB and 1 MiB: the time per byte stays the same.
BENCHMARK(BM_DecodeModule)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMessageBoxAt)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeEveryBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMessageBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSingleBox);

} // namespace

BENCHMARK_MAIN();
