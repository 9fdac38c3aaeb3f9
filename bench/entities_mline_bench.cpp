// The view's hot path for multilines: drawing walls of four elements with caps and joints into the draw
// buffer (straight paths, bulge arcs, cubic curves), recomputing their extents, and hit-testing them.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/mline_style.h"
#include "entities/linear/mline.h"
#include "foundation/geometry/draw_buffer.h"
#include "database_bench_drawing.h"

namespace entities_mline_bench {

// Items in the reported rates are whole multilines, not vertices: one pass over the scene counts
// 2,000 items and covers 2,000 * 12 = 24,000 vertices.
constexpr int64_t kMlines = 2000;
constexpr int kVertices = 12;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbMline*> mlines;
};

// Sets up the wall style first, then the multilines. The fit and bulge do not affect the random
// draws, so scenes built with different values share the same vertex positions.
Scene MakeScene(int32_t fit, double bulge) {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbMlineStyle* style = s.drawing->MlineStyles().Add(u"Wall");
    style->AddLine(0.25);
    style->AddLine(-0.25);
    // Sorting follows both additions so that it covers the new lines as well.
    style->SortLines();
    style->flags |= kVzMlineStyleJoints | kVzMlineStyleStartArc | kVzMlineStyleEndLine;
    // AddMline is not given a style, so this one is made current before the first multiline is
    // created.
    s.drawing->MlineStyles().SetCurrent(style);
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> step(-20.0, 20.0);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kMlines; ++i) {
        // The second argument is true for i = 0, 3, 6 and so on, which is 667 of the 2,000
        // multilines.
        VzDbMline* m = ms->AddMline(fit, (i % 3) == 0);
        CGePoint p{coord(rng), coord(rng)};
        for (int k = 0; k < kVertices; ++k) {
            // Only odd vertices get the bulge, so a nonzero value gives six bulged vertices out of
            // twelve, alternating with straight ones.
            m->AddVertex(p, (k % 2) ? bulge : 0.0);
            // A random walk: each step is at most 20 on either axis, so the path stays local,
            // though it can leave the 0..1000 square of the start points.
            p.x += step(rng);
            p.y += step(rng);
        }
        m->Update();
        s.mlines.push_back(m);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, int32_t fit, double bulge) {
    Scene s = MakeScene(fit, bulge);
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    uint64_t points = 0;
    for (auto _ : state) {
        for (VzDbMline* m : s.mlines) {
            buffer.Reset();
            // Segment count and scale are set again after every Reset, so each Draw starts from
            // the same settings whatever Reset leaves in them.
            buffer.segmentCount = -1;
            buffer.scale = 0.05;
            m->Draw(buffer);
            points += buffer.pointCount;
        }
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations() * kMlines);
}

void BM_MlineDrawStraight(benchmark::State& state) { DrawAll(state, 0, 0.0); }
void BM_MlineDrawArcs(benchmark::State& state) { DrawAll(state, 0, 0.4); }
void BM_MlineDrawCubic(benchmark::State& state) { DrawAll(state, 6, 0.0); }

// MakeScene has already updated each multiline once, so the timed calls repeat the work on
// unchanged vertices, half of them bulged.
void BM_MlineUpdate(benchmark::State& state) {
    Scene s = MakeScene(0, 0.4);
    for (auto _ : state)
        for (VzDbMline* m : s.mlines)
            m->Update();
    state.SetItemsProcessed(state.iterations() * kMlines);
}

void BM_MlineHitTest(benchmark::State& state) {
    Scene s = MakeScene(0, 0.4);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    int64_t hits = 0;
    for (auto _ : state) {
        // One random pick per iteration, widened by 2 on each side to a 4 by 4 box and tested
        // against every multiline.
        const CGePoint c{coord(rng), coord(rng)};
        const CGeLine pick{c.x - 2, c.y - 2, c.x + 2, c.y + 2};
        for (VzDbMline* m : s.mlines)
            hits += m->HitTest(pick, 1, 1) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kMlines);
}

BENCHMARK(BM_MlineDrawStraight);
BENCHMARK(BM_MlineDrawArcs);
BENCHMARK(BM_MlineDrawCubic);
BENCHMARK(BM_MlineUpdate);
BENCHMARK(BM_MlineHitTest);

}  // namespace entities_mline_bench
