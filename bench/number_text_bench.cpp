/*
 * Times FormatNumber and ParseDecimalText over small fixed sets of inputs, one call per iteration.
 * The formatting benchmarks share the values from BenchValues; three go through FormatValues,
 * which returns a new string each time, and one writes into a caller's buffer. Inputs are built
 * before the timed loops and picked in rotation with a bit mask.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/number_text.h"

// Number texts are made for every property row and dimension text shown, and read back from every value
// the user types.

namespace number_text_bench {

// Signs alternate and magnitudes grow from 0.001 to hundreds of millions: -0.001, 0.25137,
// -0.5943769 and so on. The count must stay 64 to match the callers' mask of 63.
std::vector<double> BenchValues() {
    std::vector<double> values;
    double v = 0.001;
    for (int i = 0; i < 64; ++i) {
        values.push_back(i % 2 ? v : -v);
        v = v * 1.37 + 0.25;
    }
    return values;
}

// Formats the bench values in turn into a new text.
void FormatValues(benchmark::State& state, int decimals, bool trim, char16_t letter) {
    const std::vector<double> values = BenchValues();
    size_t i = 0;
    for (auto _ : state) {
        std::u16string text = FormatNumber(values[i++ & 63], decimals, trim, false, u'.', letter);
        benchmark::DoNotOptimize(text);
    }
}

void BM_FormatNumberTrimmed(benchmark::State& state) { FormatValues(state, 3, true, u'f'); }
BENCHMARK(BM_FormatNumberTrimmed);

void BM_FormatNumberIntoBuffer(benchmark::State& state) {
    const std::vector<double> values = BenchValues();
    char16_t out[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(values[i++ & 63], out, 64, 3, true, true, u',', u'f'));
        // Makes the compiler assume the buffer is read, so the writes to it are kept.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatNumberIntoBuffer);

void BM_FormatNumberScientific(benchmark::State& state) { FormatValues(state, 4, true, u'E'); }
BENCHMARK(BM_FormatNumberScientific);

void BM_FormatNumberInteger(benchmark::State& state) { FormatValues(state, 0, false, u'f'); }
BENCHMARK(BM_FormatNumberInteger);

void BM_ParseDecimalText(benchmark::State& state) {
    // The mask of 7 below relies on exactly eight texts.
    const char16_t* texts[] = {u"1 000,5", u"-12.75", u"3 m", u"0.001", u"123456.789", u"+42", u"7", u"2,5 mm"};
    size_t i = 0;
    for (auto _ : state) {
        double value = 0;
        bool point = false;
        benchmark::DoNotOptimize(ParseDecimalText(texts[i++ & 7], value, &point));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseDecimalText);

}  // namespace number_text_bench
