// The view's hot path for diametric and radial dimensions: drawing many of them (lines, arrowheads, the
// measurement text and the leader cut at its frame), and their update, which rewrites the text and draws
// once more for the extents; and the text setter that turns a dimension while it is dragged.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/annotation/dim_radial.h"
#include "entities_bench_draw.h"

namespace entities_dim_radial_bench {

constexpr int64_t kDims = 5000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbDimRadial*> entities;
};

// Both kinds, every direction, a quarter of the texts inside the circle.
Scene MakeDims() {
    Scene s{NewBenchDrawing(), {}};
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), angle(0.0, 6.28), size(5.0, 40.0);
    for (int64_t i = 0; i < kDims; ++i) {
        const CGePoint c{coord(rng), coord(rng)};
        const double a = angle(rng), r = size(rng);
        const double t = i % 4 == 0 ? 0.4 * r : r + 10.0;
        const CGePoint p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        const CGePoint tp{c.x + t * std::cos(a), c.y + t * std::sin(a)};
        VzDbDimRadial* d = i % 2 == 0 ? static_cast<VzDbDimRadial*>(ms->AddDimDia(c, p, tp, u""))
                                      : static_cast<VzDbDimRadial*>(ms->AddDimRad(c, p, tp, u""));
        if (d)
            s.entities.push_back(d);
    }
    return s;
}

void BM_DrawDimRadial(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, -1, false);
}

// At one unit per pixel the texts are boxes; with a requested precision their glyphs are drawn.
void BM_DrawDimRadialGlyphs(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, 1, false);
}

void BM_DrawDimRadialChained(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, -1, true);
}

void BM_UpdateDimRadial(benchmark::State& state) {
    auto s = MakeDims();
    for (auto _ : state)
        for (VzDbDimRadial* d : s.entities)
            d->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.entities.size()));
}

// A text grip dragged round the circle: the setter turns the dimension, the update rewrites it.
void BM_DragDimRadialText(benchmark::State& state) {
    auto s = MakeDims();
    VzDbDimRadial* d = s.entities.front();
    const CGePoint c = d->Center();
    double a = 0.0;
    for (auto _ : state) {
        a += 0.01;
        d->SetTextPos(CGePoint{c.x + 50.0 * std::cos(a), c.y + 50.0 * std::sin(a)}, 0.0);
        d->Update();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DrawDimRadial);
BENCHMARK(BM_DrawDimRadialGlyphs);
BENCHMARK(BM_DrawDimRadialChained);
BENCHMARK(BM_UpdateDimRadial);
BENCHMARK(BM_DragDimRadialText);

}  // namespace entities_dim_radial_bench
