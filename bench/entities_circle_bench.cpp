// The view's hot path for circles: drawing many circles into the draw buffer (by size on screen, at a fixed
// count and inside a block reference), hit-testing them with a small pick box, and snapping.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/snap_request.h"
#include "entities/linear/circle.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_circle_bench {

constexpr int64_t kCircles = 10000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbCircle*> circles;
};

Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> radius(0.5, 60.0);
    s.circles.reserve(kCircles);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kCircles; ++i) {
        const CGePoint centre{coord(rng), coord(rng)};
        VzDbCircle* c = ms->AddCircle(centre, radius(rng));
        c->SetStartAngle(coord(rng));
        c->Update();
        s.circles.push_back(c);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, int32_t segments, bool chained) {
    Scene s = MakeScene();
    DrawEntities(state, s.circles, segments, chained);
}

void BM_DrawCirclesBySize(benchmark::State& state) { DrawAll(state, -1, false); }
void BM_DrawCircles64(benchmark::State& state) { DrawAll(state, 64, false); }
void BM_DrawCirclesOddCount(benchmark::State& state) { DrawAll(state, 100, false); }
void BM_DrawCirclesInBlockReference(benchmark::State& state) { DrawAll(state, -1, true); }

// A click (a small crossing box with the inside test) or a window (a large box), against every one.
void HitAll(benchmark::State& state, double half) {
    Scene s = MakeScene();
    HitTestEntities(state, s.circles, half);
}

void BM_HitTestCirclesClick(benchmark::State& state) { HitAll(state, 1.0); }
void BM_HitTestCirclesWindow(benchmark::State& state) { HitAll(state, 150.0); }

void BM_SnapCircles(benchmark::State& state) {
    Scene s = MakeScene();
    SnapEntities(state, s.circles, kSnapCenter | kSnapQuadrant | kSnapNear | kSnapPerp | kSnapTangent);
}

BENCHMARK(BM_DrawCirclesBySize);
BENCHMARK(BM_DrawCircles64);
BENCHMARK(BM_DrawCirclesOddCount);
BENCHMARK(BM_DrawCirclesInBlockReference);
BENCHMARK(BM_HitTestCirclesClick);
BENCHMARK(BM_HitTestCirclesWindow);
BENCHMARK(BM_SnapCircles);

}  // namespace entities_circle_bench
