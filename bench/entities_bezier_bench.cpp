// The view's hot path for Bezier curves: drawing many curves into the draw buffer (by size on screen, at a
// fixed count and inside a block reference), recomputing their extents and hit-testing them.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/bezier.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_bezier_bench {

// Also the item count per iteration in the update and hit-test rates, so MakeScene must put
// exactly this many curves in the scene.
constexpr int64_t kCurves = 5000;
constexpr int kVerticesPerCurve = 8;

// The curve pointers come from the drawing's model space, so the drawing is kept beside them for
// as long as they are used.
struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbBezier*> curves;
};

// Curves of cubic, quadratic and straight segments scattered over 1000 x 1000 units.
Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    // The fixed seed gives every benchmark here the same curves, which keeps their times
    // comparable.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> step(-40.0, 40.0);
    std::uniform_real_distribution<double> handle(0.0, 25.0);
    std::uniform_real_distribution<double> angle(0.0, 6.283);
    std::bernoulli_distribution has(0.7);
    s.curves.reserve(kCurves);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kCurves; ++i) {
        VzDbBezier* b = ms->NewBezier();
        CGePoint p{coord(rng), coord(rng)};
        for (int k = 0; k < kVerticesPerCurve; ++k) {
            // A handle has zero length three times in ten. A segment lies between one vertex's out
            // handle and the next one's in handle, so about 49% have both (cubic), 42% one
            // (quadratic) and 9% none (straight).
            const double inLength = has(rng) ? handle(rng) : 0.0, inAngle = angle(rng);
            const double outLength = has(rng) ? handle(rng) : 0.0, outAngle = angle(rng);
            b->AddVertex(p, inLength, inAngle, outLength, outAngle);
            // The next vertex is at most 40 units away on each axis; after seven steps a curve may
            // end up to 280 units outside the square.
            p = CGePoint{p.x + step(rng), p.y + step(rng)};
        }
        // Closes curves 0, 3, 6 and so on: 1667 of the 5000.
        b->SetClosed(i % 3 == 0);
        b->Update();
        s.curves.push_back(b);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, int32_t segments, bool chained) {
    Scene s = MakeScene();
    DrawEntities(state, s.curves, segments, chained);
}

void BM_DrawBeziersBySize(benchmark::State& state) { DrawAll(state, -1, false); }
void BM_DrawBeziers20(benchmark::State& state) { DrawAll(state, 20, false); }
void BM_DrawBeziersInBlockReference(benchmark::State& state) { DrawAll(state, -1, true); }

void BM_UpdateBeziers(benchmark::State& state) {
    Scene s = MakeScene();
    // Nothing changes between passes, so each one repeats the full recomputation on the same
    // vertices.
    for (auto _ : state)
        for (VzDbBezier* b : s.curves)
            b->Update();
    state.SetItemsProcessed(state.iterations() * kCurves);
}

// A click (a small crossing box with the inside test) against every curve.
void BM_HitTestBeziersClick(benchmark::State& state) {
    Scene s = MakeScene();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    int64_t hits = 0;
    for (auto _ : state) {
        const double x = coord(rng), y = coord(rng);
        // A box of 2 x 2 units: a centre at x = 500 spans 499 to 501.
        const CGeLine pick{x - 1.0, y - 1.0, x + 1.0, y + 1.0};
        for (VzDbBezier* b : s.curves)
            hits += b->HitTest(pick, 1, 1) ? 1 : 0;
    }
    // Without a use of the sum the compiler could drop the counting.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kCurves);
}

BENCHMARK(BM_DrawBeziersBySize);
BENCHMARK(BM_DrawBeziers20);
BENCHMARK(BM_DrawBeziersInBlockReference);
BENCHMARK(BM_UpdateBeziers);
BENCHMARK(BM_HitTestBeziersClick);

}  // namespace entities_bezier_bench
