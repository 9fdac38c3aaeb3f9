// Saving the inside of a clip rectangle cuts the whole model space to it (ClipRectToPolylines): the entities
// whose boxes miss the rectangle are passed over by their extents, so a small rectangle over a large drawing
// costs little more than the walk, and a rectangle over everything stays linear in the geometry it cuts.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database_bench_drawing.h"
#include "database/block.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"

namespace clip_rect_bench {

// A grid of short slanted lines, `count` of them in rows of 1000, each recomputed.
void FillLines(VzDbBlock* ms, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        const double x = double(i % 1000), y = double(i / 1000);
        ms->AddLine(CGePoint{x, y}, CGePoint{x + 0.8, y + 0.6})->Update();
    }
}

// range(0): lines in the model space; range(1): 0 a small turned rectangle in a corner, 1 one over all.
void BM_ClipRectToPolylines(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    const int64_t count = state.range(0);
    FillLines(ms, count);
    const double rows = double((count + 999) / 1000);
    VzDbClipRect* rect = state.range(1) == 0 ? ms->AddClipRect(CGePoint{10, 5}, 12, 6, 0.3)
                                             : ms->AddClipRect(CGePoint{500, rows / 2}, 1002, rows + 2, 0.0);
    for (auto _ : state) {
        auto target = NewBenchDrawing();
        benchmark::DoNotOptimize(ms->ClipRectToPolylines(rect, target.get()));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ClipRectToPolylines)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace clip_rect_bench
