// The view's hot path for linear and aligned dimensions: drawing many of them (the line cut around the
// measurement text, extension lines, arrows, the text: as its box when small on screen, as glyphs when
// readable) and their update, which projects the points and rebuilds the measured text.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "entities_bench_draw.h"

namespace entities_dim_lin_bench {

constexpr int64_t kDims = 5000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbDimLin*> entities;
};

// Horizontal, vertical, rotated and aligned dimensions of every length, some texts beyond the line's ends.
Scene MakeDims() {
    Scene s{NewBenchDrawing(), {}};
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), angle(0.0, 6.28), size(1.0, 60.0);
    for (int64_t i = 0; i < kDims; ++i) {
        const CGePoint p1{coord(rng), coord(rng)};
        const double a = angle(rng), r = size(rng);
        const CGePoint p2{p1.x + r * std::cos(a), p1.y + r * std::sin(a)};
        const double along = i % 5 == 0 ? 1.4 : 0.5;
        const CGePoint tp{p1.x + along * (p2.x - p1.x) - 8.0 * std::sin(a),
                          p1.y + along * (p2.y - p1.y) + 8.0 * std::cos(a)};
        VzDbDimLin* d = nullptr;
        switch (i % 4) {
        case 0: d = ms->AddDimLin(p1, p2, tp, 0.0); break;
        case 1: d = ms->AddDimLin(p1, p2, tp, 1.5707963267948966); break;
        case 2: d = ms->AddDimLin(p1, p2, tp, a + 0.2); break;
        default: d = ms->AddDimAli(p1, p2, tp); break;
        }
        if (d)
            s.entities.push_back(d);
    }
    return s;
}

// Far out: the texts are boxes.
void BM_DrawDimLin(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, -1, false);
}

// Close up (0.05 drawing units a device step): the texts are drawn as glyphs.
void BM_DrawDimLinReadable(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, -1, false, 0.05);
}

void BM_HitTestDimLinClick(benchmark::State& state) {
    auto s = MakeDims();
    HitTestEntities(state, s.entities, 1.0);
}

void BM_UpdateDimLin(benchmark::State& state) {
    auto s = MakeDims();
    for (auto _ : state)
        for (VzDbDimLin* d : s.entities)
            d->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.entities.size()));
}

BENCHMARK(BM_DrawDimLin);
BENCHMARK(BM_DrawDimLinReadable);
BENCHMARK(BM_HitTestDimLinClick);
BENCHMARK(BM_UpdateDimLin);

}  // namespace entities_dim_lin_bench
