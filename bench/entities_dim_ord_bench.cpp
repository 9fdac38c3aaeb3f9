// The view's hot path for ordinate dimensions: drawing many of them (text outline, leader into its frame)
// with the text as a box (small on screen) and as glyphs, and their update, which rewrites the value text.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/annotation/dim_ord.h"
#include "entities_bench_draw.h"

namespace entities_dim_ord_bench {

constexpr int64_t kDims = 5000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbDimOrd*> entities;
};

// Both axes, leader ends on either side of their points, some snapped.
Scene MakeDims() {
    Scene s{NewBenchDrawing(), {}};
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), reach(-40.0, 40.0);
    for (int64_t i = 0; i < kDims; ++i) {
        const CGePoint p{coord(rng), coord(rng)};
        const CGePoint le{p.x + (i % 3 == 0 ? 0.0 : reach(rng)), p.y + reach(rng)};
        if (VzDbDimOrd* d = ms->AddDimOrd(p, le, i % 2 == 0)) {
            d->Update();
            s.entities.push_back(d);
        }
    }
    return s;
}

void BM_DrawDimOrdBoxedText(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, -1, false);
}

void BM_DrawDimOrdGlyphs(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, 0, false);
}

void BM_UpdateDimOrd(benchmark::State& state) {
    auto s = MakeDims();
    for (auto _ : state)
        for (VzDbDimOrd* d : s.entities)
            d->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.entities.size()));
}

BENCHMARK(BM_DrawDimOrdBoxedText);
BENCHMARK(BM_DrawDimOrdGlyphs);
BENCHMARK(BM_UpdateDimOrd);

}  // namespace entities_dim_ord_bench
