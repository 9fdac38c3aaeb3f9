/*
 * Times decoding to UTF-16 in two cases, a whole Shift-JIS string at three lengths and a single
 * MIF escape, with the string and its output buffer built before the timed loop.
 */
#include "foundation/codepage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace codepage_bench {

// A drawing's text as a DXF import meets it: Japanese mixed with Latin letters, digits and half-width
// katakana.
std::string ShiftJisText(size_t repeats)
{
    std::string text;
    // A \x escape swallows every hex digit after it, so a space or another escape must follow each
    // one.
    for (size_t i = 0; i < repeats; ++i)
        text += "Room \x95\x94\x89\xAE 12 \xB1\xB2\xB3 \x93\xFA\x96\x7B\x8C\xEA ";
    return text;
}

void BM_MultiByteToWideCpShiftJis(benchmark::State& state)
{
    const std::string text = ShiftJisText(static_cast<size_t>(state.range(0)));
    // Shift-JIS gives at most one UTF-16 unit per byte; the extra unit leaves room for a
    // terminator.
    std::vector<char16_t> out(text.size() + 1);
    for (auto _ : state) {
        const int n = MultiByteToWideCp(text.c_str(), out.data(), static_cast<int>(out.size()), kCodeShiftJis);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts source bytes, not UTF-16 output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MultiByteToWideCpShiftJis)->Arg(1)->Arg(64)->Arg(4096);

void BM_DecodeMifEscape(benchmark::State& state)
{
    for (auto _ : state) {
        char16_t c = DecodeMifEscape(5, 0xD6, 0xD0);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_DecodeMifEscape);

}  // namespace codepage_bench
