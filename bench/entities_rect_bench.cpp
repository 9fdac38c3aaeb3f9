// The view's hot path for rectangles: drawing many rectangles (sharp, rounded at several device sizes,
// chamfered) into the draw buffer, hit-testing them with a small pick box, and snapping.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/snap_request.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/draw_buffer.h"
#include "database_bench_drawing.h"

namespace entities_rect_bench {

constexpr int64_t kRects = 10000;

enum class Corners { Sharp, Rounded, Chamfered };

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbRect*> rects;
};

Scene MakeScene(Corners corners) {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> size(1.0, 40.0);
    std::uniform_real_distribution<double> angle(0.0, 6.28);
    s.rects.reserve(kRects);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kRects; ++i) {
        const double w = size(rng), h = size(rng);
        const double r = corners == Corners::Sharp ? 0.0 : 0.2 * (w < h ? w : h);
        const CGePoint centre{coord(rng), coord(rng)};
        VzDbRect* rect = ms->AddRect(centre, w, h, angle(rng), r, corners == Corners::Chamfered ? 1 : 0);
        rect->Update();
        s.rects.push_back(rect);
    }
    ms->NoNotify = false;
    return s;
}

// Draws every rectangle; `scale` drawing units per device unit decides the corner segments.
void BM_RectDraw(benchmark::State& state) {
    const auto corners = static_cast<Corners>(state.range(0));
    Scene scene = MakeScene(corners);
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    buffer.scale = state.range(1) == 0 ? 0.01 : 1.0;  // fine (many segments) or coarse (straight cuts)
    buffer.segmentCount = -1;
    uint64_t points = 0;
    for (auto _ : state) {
        for (VzDbRect* r : scene.rects) {
            buffer.Reset();
            r->Draw(buffer);
            points += buffer.pointCount;
        }
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_RectDraw)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Args({2, 0});

// A small crossing pick box at random places against every rectangle (the extents reject most).
void BM_RectHitTest(benchmark::State& state) {
    Scene scene = MakeScene(static_cast<Corners>(state.range(0)));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::vector<CGeLine> picks;
    for (int i = 0; i < 64; ++i) {
        const double x = coord(rng), y = coord(rng);
        picks.push_back(CGeLine{x - 1.0, y - 1.0, x + 1.0, y + 1.0});
    }
    size_t k = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const CGeLine& pick = picks[k++ % picks.size()];
        for (VzDbRect* r : scene.rects)
            hits += r->HitTest(pick, 1, 1) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_RectHitTest)->Arg(0)->Arg(1);

// Snap with end, midpoint and nearest modes near one rounded rectangle.
void BM_RectSnap(benchmark::State& state) {
    Scene scene = MakeScene(Corners::Rounded);
    VzDbRect* r = scene.rects.front();
    VzSnapRequest q;
    q.modes = kSnapEnd | kSnapMid | kSnapNear | kSnapCenter;
    q.aperture = 2.0;
    const CGePoint c = r->Center();
    for (auto _ : state) {
        q.ClearResult();
        q.cursor = CGePoint{c.x + r->Width() / 2.0 + 0.5, c.y};
        benchmark::DoNotOptimize(r->Snap(q));
    }
}
BENCHMARK(BM_RectSnap);

}  // namespace entities_rect_bench
