#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/hatch/hatch.h"

namespace entities_hatch_area_bench {

// A hatch of one star {n / (n/2 - 1)} of radius 100 (n a multiple of 4): every side crosses nearly all the
// others. Up to 6,000 points its area is that of its even-odd fill, worked out from its sides; past that the
// area its loop encloses, once the sweep has given up.
std::vector<CGePoint> Star(int64_t n) {
    std::vector<CGePoint> points;
    for (int64_t k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * static_cast<double>((n / 2 - 1) * k % n) / static_cast<double>(n);
        points.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    return points;
}

// The first read of the area after the boundary was given.
void BM_HatchStarArea(benchmark::State& state) {
    const std::vector<CGePoint> star = Star(state.range(0));
    double area = 0.0;
    for (auto _ : state) {
        VzDbHatch h(nullptr);
        h.AppendLoop(star.data(), star.size());
        area = h.Area();
        benchmark::DoNotOptimize(area);
    }
    state.counters["area"] = area;
}

// A move of a plain hatch of the drawing, its area known: the points move with the centroid and the extents,
// the area stays.
void BM_HatchStarMove(benchmark::State& state) {
    const std::vector<CGePoint> star = Star(state.range(0));
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* model = drawing.ModelSpace();
    auto* h = static_cast<VzDbHatch*>(model->AddEntity(VzDbHatch::Create(model)));
    HatchPreviewSetBoundary(*h, star);
    h->Area();
    for (auto _ : state) {
        h->Move({1.0, 0.0});
        benchmark::DoNotOptimize(h->Area());
    }
}

BENCHMARK(BM_HatchStarArea)->Arg(600)->Arg(4000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchStarMove)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

}  // namespace entities_hatch_area_bench
