// The view's hot path for arcs: drawing many arcs into the draw buffer (by size on screen, at a fixed count
// and inside a block reference), hit-testing them with a small pick box and a window, and snapping.

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/snap_request.h"
#include "entities/linear/arc.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_arc_bench {

constexpr int64_t kArcs = 10000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbArc*> arcs;
};

// Arcs of every size and sweep, either way round; every eighth a sector.
Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> radius(0.5, 60.0);
    std::uniform_real_distribution<double> sweep(-2 * std::numbers::pi, 2 * std::numbers::pi);
    s.arcs.reserve(kArcs);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kArcs; ++i) {
        const CGePoint centre{coord(rng), coord(rng)};
        const double r = radius(rng), start = coord(rng);
        VzDbArc* a = ms->AddArc(centre, r, start, sweep(rng));
        if (!a)
            continue;
        a->SetSector(i % 8 == 0);
        a->Update();
        s.arcs.push_back(a);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, int32_t segments, bool chained) {
    Scene s = MakeScene();
    DrawEntities(state, s.arcs, segments, chained);
}

void BM_DrawArcsBySize(benchmark::State& state) { DrawAll(state, -1, false); }
void BM_DrawArcs64(benchmark::State& state) { DrawAll(state, 64, false); }
void BM_DrawArcsInBlockReference(benchmark::State& state) { DrawAll(state, -1, true); }

// A click (a small crossing box with the inside test) or a window (a large box), against every one.
void HitAll(benchmark::State& state, double half) {
    Scene s = MakeScene();
    HitTestEntities(state, s.arcs, half);
}

void BM_HitTestArcsClick(benchmark::State& state) { HitAll(state, 1.0); }
void BM_HitTestArcsWindow(benchmark::State& state) { HitAll(state, 150.0); }

void BM_SnapArcs(benchmark::State& state) {
    Scene s = MakeScene();
    SnapEntities(state, s.arcs,
                 kSnapEnd | kSnapMid | kSnapCenter | kSnapQuadrant | kSnapNear | kSnapPerp | kSnapTangent);
}

BENCHMARK(BM_DrawArcsBySize);
BENCHMARK(BM_DrawArcs64);
BENCHMARK(BM_DrawArcsInBlockReference);
BENCHMARK(BM_HitTestArcsClick);
BENCHMARK(BM_HitTestArcsWindow);
BENCHMARK(BM_SnapArcs);

}  // namespace entities_arc_bench
