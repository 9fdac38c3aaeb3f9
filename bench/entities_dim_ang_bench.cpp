// The view's hot path for angular dimensions: drawing many of them (arc chords, extension lines, arrows)
// and hit-testing them with a small pick box, and their update, which solves the arc and rebuilds the
// angle text after every change of one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/annotation/dim_ang.h"
#include "entities_bench_draw.h"

namespace entities_dim_ang_bench {

constexpr int64_t kDims = 5000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbDimAng*> entities;
};

// Both forms, angles of every size, some texts beyond the arc.
Scene MakeDims() {
    Scene s{NewBenchDrawing(), {}};
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), angle(0.0, 6.28), size(5.0, 40.0);
    for (int64_t i = 0; i < kDims; ++i) {
        const CGePoint c{coord(rng), coord(rng)};
        const double a1 = angle(rng), a2 = angle(rng), r = size(rng);
        const CGePoint p1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
        const CGePoint p2{c.x + r * std::cos(a2), c.y + r * std::sin(a2)};
        const CGePoint arc{c.x + 0.7 * r * std::cos(a1 + 0.3), c.y + 0.7 * r * std::sin(a1 + 0.3)};
        const double textPos = i % 4 == 0 ? 1.5 : 0.5;
        VzDbDimAng* d = i % 2 == 0
                            ? ms->AddDimAng(c, p1, p2, arc, textPos)
                            : ms->AddDimAng2(p1, CGePoint{2 * p1.x - c.x, 2 * p1.y - c.y}, p2,
                                             CGePoint{2 * p2.x - c.x, 2 * p2.y - c.y}, arc, textPos);
        if (d)
            s.entities.push_back(d);
    }
    return s;
}

void BM_DrawDimAng(benchmark::State& state) {
    auto s = MakeDims();
    DrawEntities(state, s.entities, -1, false);
}

void BM_HitTestDimAngClick(benchmark::State& state) {
    auto s = MakeDims();
    HitTestEntities(state, s.entities, 1.0);
}

void BM_UpdateDimAng(benchmark::State& state) {
    auto s = MakeDims();
    for (auto _ : state)
        for (VzDbDimAng* d : s.entities)
            d->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.entities.size()));
}

BENCHMARK(BM_DrawDimAng);
BENCHMARK(BM_HitTestDimAngClick);
BENCHMARK(BM_UpdateDimAng);

}  // namespace entities_dim_ang_bench
