// The view's hot path for spirals: drawing many spirals into the draw buffer (by size on screen, at a fixed
// count and inside a block reference), the largest spiral the buffer takes, and recomputing extents.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/spiral.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_spiral_bench {

constexpr int64_t kSpirals = 2000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbSpiral*> spirals;
};

Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> radius(5.0, 300.0);
    std::uniform_real_distribution<double> turns(1.0, 12.0);
    std::uniform_real_distribution<double> ratio(0.3, 1.5);
    s.spirals.reserve(kSpirals);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kSpirals; ++i) {
        const CGePoint centre{coord(rng), coord(rng)};
        const double r = radius(rng), n = turns(rng), start = coord(rng);
        VzDbSpiral* sp = ms->AddSpiral(centre, r, n, (i & 1) != 0, start, ratio(rng));
        sp->Update();
        s.spirals.push_back(sp);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, int32_t segments, bool chained) {
    Scene s = MakeScene();
    DrawEntities(state, s.spirals, segments, chained);
}

void BM_DrawSpiralsBySize(benchmark::State& state) { DrawAll(state, -1, false); }
void BM_DrawSpirals64(benchmark::State& state) { DrawAll(state, 64, false); }
void BM_DrawSpiralsInBlockReference(benchmark::State& state) { DrawAll(state, -1, true); }

// 100 turns at 512 steps per turn with the outer circle: 51,713 points, the most a spiral in range draws.
void BM_DrawLargestSpiral(benchmark::State& state) {
    std::unique_ptr<VzDrawing> drawing = NewBenchDrawing();
    VzDbSpiral* sp = drawing->ModelSpace()->AddSpiral(CGePoint{0, 0}, 500.0, 100.0, false, 0.4, 0.7);
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    for (auto _ : state) {
        buffer.Reset();
        buffer.segmentCount = 512;
        sp->Draw(buffer);
        benchmark::DoNotOptimize(buffer.pointCount);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(buffer.pointCount));
}

void BM_UpdateSpiralExtents(benchmark::State& state) {
    Scene s = MakeScene();
    for (auto _ : state)
        for (VzDbSpiral* sp : s.spirals)
            sp->Update();
    state.SetItemsProcessed(state.iterations() * kSpirals);
}

BENCHMARK(BM_DrawSpiralsBySize);
BENCHMARK(BM_DrawSpirals64);
BENCHMARK(BM_DrawSpiralsInBlockReference);
BENCHMARK(BM_DrawLargestSpiral);
BENCHMARK(BM_UpdateSpiralExtents);

}  // namespace entities_spiral_bench
