// Colour values: resolving to RGB runs for every entity drawn; the nearest palette index for every RGB
// colour turned into an index colour (exports, palette conversions); parsing for every colour text put.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/color_text.h"
#include "database/drawing.h"

namespace database_color_bench {

void BM_ColorToRgbMixed(benchmark::State& state) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    const std::vector<uint32_t> colors = {0x80000100, 0x80000001, 0x00336699, 0x80000007, 0x800000A0, 0x80000000};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorToRgb(colors[i], &drawing));
        i = (i + 1) % colors.size();
    }
}
BENCHMARK(BM_ColorToRgbMixed);

void BM_ColorToIndexRgb(benchmark::State& state) {
    uint32_t rgb = 0x123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorToIndex(rgb));
        rgb = (rgb * 1103515245u + 12345u) & 0xFFFFFFu;
    }
}
BENCHMARK(BM_ColorToIndexRgb);

void BM_ColorFromText(benchmark::State& state) {
    const std::vector<std::u16string> texts = {u"ByLayer", u"12", u"255, 128, 0", u"magenta", u"ltgray"};
    size_t i = 0;
    for (auto _ : state) {
        uint32_t color = 0;
        benchmark::DoNotOptimize(ColorFromText(color, texts[i], true));
        benchmark::DoNotOptimize(color);
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_ColorFromText);

}  // namespace database_color_bench
