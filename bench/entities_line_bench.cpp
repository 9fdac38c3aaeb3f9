// The view's hot path for lines: drawing many lines into the draw buffer (plain, with arrowheads, wide and
// inside a block reference), hit-testing them with a small pick box, and snapping.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/snap_request.h"
#include "entities/linear/line.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"
#include "database_bench_drawing.h"

namespace entities_line_bench {

// Both the number of lines MakeScene builds and the per-iteration factor in each
// SetItemsProcessed, so the reported rate is lines per second. A scene of another size would need
// the same change in both places.
constexpr int64_t kLines = 10000;

enum class Kind { Plain, Arrows, Wide };

// The vector holds plain pointers to entities made in the drawing's model space, so the drawing
// has to stay alive while they are used.
struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbLine*> lines;
};

// Builds the same random lines for every kind: the seed is fixed and the kind takes no random
// numbers, so the timings of two kinds differ by decoration and not by geometry. The arrow style
// is added in every case but attached only for Arrows.
Scene MakeScene(Kind kind) {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    VzDbDimStyle* style = s.drawing->DimStyles().Add(u"Arrows");
    style->settings.arrow1 = kVzArrowClosedFilled;
    style->settings.arrow2 = kVzArrowDot;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    s.lines.reserve(kLines);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kLines; ++i) {
        // Braced initializers are evaluated left to right, which fixes the order of the random
        // draws as start x, start y, end x, end y.
        const CGePoint start{coord(rng), coord(rng)}, end{coord(rng), coord(rng)};
        VzDbLine* line = ms->AddLine(start, end);
        if (kind == Kind::Arrows) {
            line->SetArrow(0, style);
            line->SetArrow(1, style);
        } else if (kind == Kind::Wide) {
            line->SetStartWidth(2.0);
            line->SetEndWidth(1.0);
            line->SetSolid(true);
        }
        // Comes after the arrows and widths are set, so it works on the finished line.
        line->Update();
        s.lines.push_back(line);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, Kind kind, bool chained) {
    Scene s = MakeScene(kind);
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    // The buffer receives only the address of this link, so it is declared outside the loops and
    // outlives every Draw.
    TransformLink link = TransformLink::Placement(0, 0, 50, 50, 2, 2, 0.3);
    for (auto _ : state) {
        for (VzDbLine* line : s.lines) {
            // Resetting for each line keeps the points of one line from adding to those of the
            // next. The chain is assigned after the reset, so the draw does not depend on what
            // Reset does to it.
            buffer.Reset();
            buffer.chain = chained ? &link : nullptr;
            line->Draw(buffer);
            benchmark::DoNotOptimize(buffer.pointCount);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_DrawPlainLines(benchmark::State& state) { DrawAll(state, Kind::Plain, false); }
void BM_DrawLinesInBlockReference(benchmark::State& state) { DrawAll(state, Kind::Plain, true); }
void BM_DrawLinesWithArrows(benchmark::State& state) { DrawAll(state, Kind::Arrows, false); }
void BM_DrawWideLines(benchmark::State& state) { DrawAll(state, Kind::Wide, false); }

// A click: a small crossing box around a point, against every line.
void HitAll(benchmark::State& state, Kind kind) {
    Scene s = MakeScene(kind);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    int64_t hits = 0;
    for (auto _ : state) {
        // A new point for each iteration spreads the picks over the whole square. The two random
        // draws are timed too, but they are small beside 10,000 hit tests. A point (500, 300)
        // gives the box 499..501 by 299..301.
        const double x = coord(rng), y = coord(rng);
        const CGeLine pick{x - 1, y - 1, x + 1, y + 1};
        for (VzDbLine* line : s.lines)
            hits += line->HitTest(pick, 1, 1) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_HitTestLines(benchmark::State& state) { HitAll(state, Kind::Plain); }
void BM_HitTestWideSolidLines(benchmark::State& state) { HitAll(state, Kind::Wide); }

void BM_SnapLines(benchmark::State& state) {
    Scene s = MakeScene(Kind::Plain);
    VzSnapRequest request;
    request.modes = kSnapEnd | kSnapMid | kSnapNear | kSnapPerp;
    request.cursor = CGePoint{500, 500};
    request.hasBase = true;
    request.base = CGePoint{10, 20};
    request.aperture = 2.0;
    for (auto _ : state) {
        for (VzDbLine* line : s.lines) {
            // One request serves all lines, so the result of the previous line is cleared before
            // each Snap.
            request.ClearResult();
            benchmark::DoNotOptimize(line->Snap(request));
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_DrawPlainLines);
BENCHMARK(BM_DrawLinesInBlockReference);
BENCHMARK(BM_DrawLinesWithArrows);
BENCHMARK(BM_DrawWideLines);
BENCHMARK(BM_HitTestLines);
BENCHMARK(BM_HitTestWideSolidLines);
BENCHMARK(BM_SnapLines);

}  // namespace entities_line_bench
