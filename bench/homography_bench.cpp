// The rectification's homography: solving it from four point pairs, and mapping a million points through
// it, directly and through the active homography (the resampling and mirroring loops' path).

#include <benchmark/benchmark.h>

#include <vector>

#include "rectify/homography.h"

namespace homography_bench {

// A photo of 6000 × 4000 pixels centred on the origin onto a facade in metres, seen in perspective.
void GivePairs(gHomographie& h) {
    h.Source(-2810.5, -1920.25, 2950.75, -1702.5, 2604.0, 1833.5, -2470.25, 1990.0);
    h.Dest(651200.0, 6862300.0, 651224.5, 6862300.0, 651224.5, 6862315.0, 651200.0, 6862315.0);
}

void BM_HomographySolve(benchmark::State& state) {
    gHomographie h;
    GivePairs(h);
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.InitCoef(0));
        benchmark::DoNotOptimize(h.Mr);
    }
}
BENCHMARK(BM_HomographySolve);

constexpr int kPoints = 1000000;

// A grid of a million points over the photo (1000 × 1000).
const std::vector<double>& Grid() {
    static const std::vector<double> grid = [] {
        std::vector<double> g;
        g.reserve(2 * kPoints);
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < 1000; ++c)
                g.push_back(-3000.0 + 6.0 * c), g.push_back(-2000.0 + 4.0 * r);
        return g;
    }();
    return grid;
}

void BM_HomographyMapMillion(benchmark::State& state) {
    gHomographie h;
    GivePairs(h);
    h.InitCoef(0);
    const std::vector<double>& g = Grid();
    std::vector<double> out(2 * kPoints);
    for (auto _ : state) {
        for (int k = 0; k < kPoints; ++k)
            h.CalcPt(g[2 * k], g[2 * k + 1], &out[2 * k], &out[2 * k + 1], 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_HomographyMapMillion)->Unit(benchmark::kMillisecond);

void BM_HomographyActiveMapMillion(benchmark::State& state) {
    gHomographie h;
    GivePairs(h);
    h.InitCoef(0);
    h.Active();
    const std::vector<double>& g = Grid();
    std::vector<double> out(2 * kPoints);
    double z = 0.0;
    for (auto _ : state) {
        for (int k = 0; k < kPoints; ++k)
            HOMOTransCoord(g[2 * k], g[2 * k + 1], 0.0, &out[2 * k], &out[2 * k + 1], &z, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_HomographyActiveMapMillion)->Unit(benchmark::kMillisecond);

}  // namespace homography_bench
