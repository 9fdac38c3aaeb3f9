// The dimension text and line pieces that run in every dimension's update and drawing: a measured length
// written by the style (decimal and feet-and-inches), the shown text with a template, and the dimension
// line cut around the text frame.

#include <benchmark/benchmark.h>

#include <array>

#include "database/dim_style.h"
#include "entities/annotation/dim.h"
#include "entities/annotation/dim_text.h"
#include "foundation/geometry/draw_buffer.h"

namespace entities_dim_text_bench {

void BM_DimLengthDecimal(benchmark::State& state) {
    VzDimStyleSettings style;
    style.roundingStep = 0.05;
    double v = 0.0;
    for (auto _ : state) {
        v += 1.37;
        benchmark::DoNotOptimize(FormatDimLength(style, v));
    }
}
BENCHMARK(BM_DimLengthDecimal);

void BM_DimLengthFeetInches(benchmark::State& state) {
    VzDimStyleSettings style;
    style.linearFormat = 3;
    double v = 0.0;
    for (auto _ : state) {
        v += 7.31;
        benchmark::DoNotOptimize(FormatDimLength(style, v));
    }
}
BENCHMARK(BM_DimLengthFeetInches);

void BM_DimTextCompose(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeDimText(u"", u"1234.5", u"L=", u" mm", u""));
}
BENCHMARK(BM_DimTextCompose);

void BM_DimLineAroundText(benchmark::State& state) {
    const std::array<CGePoint, 4> frame = {CGePoint{0, 0}, CGePoint{0, 2}, CGePoint{4, 2}, CGePoint{4, 0}};
    VzDrawBuffer buffer;
    buffer.Allocate(4096, 2048);
    for (auto _ : state) {
        buffer.Reset();
        for (int i = 0; i < 1000; ++i)
            VzDbDim::AddClippedSegment(buffer, CGePoint{-10.0 + i * 0.001, 1}, CGePoint{10, 1.5}, frame, 0.6);
        benchmark::DoNotOptimize(buffer.runCount);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DimLineAroundText);

}  // namespace entities_dim_text_bench
