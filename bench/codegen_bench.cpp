// Throughput of the code generator: the four worked examples of the code
// text and a long multi-line prompt, each built into a reused buffer
// (AppendCodeText) and into a fresh string (BuildCodeText). The counter
// "allocs" is the number of heap allocations per code text.

#include "codegen.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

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

GenerationInputs Example1()
{
    GenerationInputs in;
    in.step = 3;
    in.useSettings = 0;
    in.useVariables = 1;
    in.declareVariables = 1;
    in.icon = 32;
    in.buttonGroup = 3;
    in.defaultButton = 0;
    in.prompt = "Save changes?";
    in.systemModal = 0;
    in.title = "Editor";
    return in;
}

GenerationInputs Example2()
{
    GenerationInputs in;
    in.step = 1;
    in.useVariables = 0;
    in.icon = 64;
    in.buttonGroup = 3;
    in.prompt = "Hello\r\nWorld";
    return in;
}

GenerationInputs Example3()
{
    GenerationInputs in;
    in.step = 3;
    in.useVariables = 0;
    in.icon = 16;
    in.buttonGroup = 0;
    in.prompt = "Disk full";
    in.systemModal = 1;
    in.helpFile = "app.hlp";
    in.contextId = "12";
    return in;
}

GenerationInputs Example4()
{
    GenerationInputs in;
    in.step = 2;
    in.useVariables = 0;
    in.icon = 48;
    in.buttonGroup = 1;
    in.defaultButton = 256;
    in.prompt = "Retry?";
    return in;
}

GenerationInputs LongPrompt()
{
    GenerationInputs in = Example1();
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
    case 1: return Example1();
    case 2: return Example2();
    case 3: return Example3();
    case 4: return Example4();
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

// Arguments 1 to 4: the worked examples; 5: the 200-line prompt.
BENCHMARK(BM_AppendCodeText)->DenseRange(1, 5);
BENCHMARK(BM_BuildCodeText)->DenseRange(1, 5);

} // namespace

BENCHMARK_MAIN();
