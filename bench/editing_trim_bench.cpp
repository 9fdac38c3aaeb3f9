// Trimming against a long polyline: a line cut by a selected zigzag polyline of n vertices, a zigzag
// polyline of n vertices cut by two selected lines, and one crossed by a line at every segment. Each grows
// linearly with n (compare the two sizes).

#include <benchmark/benchmark.h>

#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/polyline.h"

namespace editing_trim_bench {

// A zigzag between y = -1 and y = 1 along x from 0 to n - 1.
VzDbPolyline* AddZigzag(VzDbBlock& block, int64_t n) {
    CGePolyline points;
    for (int64_t i = 0; i < n; ++i)
        points.AddVertex({double(i), (i % 2) ? 1.0 : -1.0});
    return block.AddPolylineFromPoints(points);
}

// Times `trim` on a fresh drawing that `make` fills; returns the entity to trim. Making and freeing the
// drawing is not timed.
template <class Make>
void TimeTrims(benchmark::State& state, Make make, const CGePoint& pick) {
    for (auto _ : state) {
        state.PauseTiming();
        EngineEventState().Reset();
        auto drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbBlock* block = drawing->ModelSpace();
        VzDbEntity* subject = make(*block);
        state.ResumeTiming();
        const bool trimmed = block->TrimEntity(subject, pick);
        state.PauseTiming();
        if (!trimmed)
            state.SkipWithError("nothing trimmed");
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TrimLineByLongPolyline(benchmark::State& state) {
    const int64_t n = state.range(0);
    TimeTrims(
        state,
        [n](VzDbBlock& block) -> VzDbEntity* {
            block.SelectEntity(AddZigzag(block, n), true);
            return block.AddLine({-1.0, 0.5}, {double(n), 0.5});
        },
        {2.2, 0.5});
}
BENCHMARK(BM_TrimLineByLongPolyline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TrimLongPolylineByLines(benchmark::State& state) {
    const int64_t n = state.range(0);
    TimeTrims(
        state,
        [n](VzDbBlock& block) -> VzDbEntity* {
            const double a = double(n) / 3 + 0.25, b = 2.0 * double(n) / 3 + 0.25;
            block.SelectEntity(block.AddLine({a, -2.0}, {a, 2.0}), true);
            block.SelectEntity(block.AddLine({b, -2.0}, {b, 2.0}), true);
            return AddZigzag(block, n);
        },
        {double(n) / 2, 0.0});
}
BENCHMARK(BM_TrimLongPolylineByLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A line along the zigzag's middle crosses every segment: the most crossings one edge gives.
void BM_TrimLongPolylineCrossedOften(benchmark::State& state) {
    const int64_t n = state.range(0);
    TimeTrims(
        state,
        [n](VzDbBlock& block) -> VzDbEntity* {
            block.SelectEntity(block.AddLine({-1.0, 0.0}, {double(n), 0.0}), true);
            return AddZigzag(block, n);
        },
        {100.25, 0.5});
}
BENCHMARK(BM_TrimLongPolylineCrossedOften)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace editing_trim_bench
