/*
 * Times picking by point and by rectangle in a large model space, once with the pick index and
 * once without. Each benchmark builds a PickFixture, sets the index threshold from its second
 * argument, makes one untimed pick and then picks at random places. The threshold must be set
 * before that first pick, because the index is built there.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"
#include "database_bench_drawing.h"

namespace database_picking_bench {

// A model space of `count` short lines scattered over 10000 x 10000.
struct PickFixture {
    std::unique_ptr<VzDrawing> drawing;
    // Points into the drawing held above, so it is valid only while the fixture lives.
    VzDbBlock* ms = nullptr;
    explicit PickFixture(size_t count) {
        ResetGeometryState();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        AddRandomShortLines(ms, count);
    }
};

void BM_PickByPoint(benchmark::State& state) {
    PickFixture f(static_cast<size_t>(state.range(0)));
    // A threshold of 0 is met by any entity count, while SIZE_MAX is out of reach and keeps the
    // index off.
    f.ms->pickIndexMinEntities = state.range(1) ? 0 : SIZE_MAX;
    // The fixed seed gives the indexed and unindexed runs the same sequence of places.
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> pos(0.0, 10000.0);
    f.ms->PickEntByPoint(CGeLine{0, 0, 1, 1}, 1.0, false);  // builds the index outside the timing
    for (auto _ : state) {
        const double x = pos(rng), y = pos(rng);
        benchmark::DoNotOptimize(f.ms->PickEntByPoint(CGeLine{x - 1, y - 1, x + 1, y + 1}, 1.0, false));
    }
}
BENCHMARK(BM_PickByPoint)->Args({1000000, 1})->Args({1000000, 0})->Unit(benchmark::kMicrosecond);

void BM_PickByRect(benchmark::State& state) {
    PickFixture f(static_cast<size_t>(state.range(0)));
    f.ms->pickIndexMinEntities = state.range(1) ? 0 : SIZE_MAX;
    std::mt19937 rng(3);
    // Stops at 9900 so that the rectangle, 100 on a side, stays within the 10000 square.
    std::uniform_real_distribution<double> pos(0.0, 9900.0);
    f.ms->PickEntsByRect(CGeLine{0, 0, 1, 1}, 1, 1, false);  // builds the index outside the timing
    for (auto _ : state) {
        const double x = pos(rng), y = pos(rng);
        benchmark::DoNotOptimize(f.ms->PickEntsByRect(CGeLine{x, y, x + 100, y + 100}, 1, 1, false));
    }
}
BENCHMARK(BM_PickByRect)->Args({1000000, 1})->Args({1000000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace database_picking_bench
