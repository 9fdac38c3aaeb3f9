// Contour lines and fill bands of a surface of 1,000,000 survey points (about 2,000,000 triangles): the
// lines at about 25 levels, with and without smoothing, the band outlines of the colour fill and the
// automatic boundary.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "tin/qy_tin.h"

namespace tin_contours_bench {

double BenchHill(double x, double y) { return 100 + 20 * std::sin(x / 90) * std::cos(y / 120) + 0.02 * x; }

// The surface is triangulated once and shared by the benchmarks.
CQyTIN& MillionPointSurface() {
    static std::unique_ptr<CQyTIN> tin = [] {
        auto t = std::make_unique<CQyTIN>();
        t->GetDefaultPtype();
        std::mt19937_64 rng(17);
        std::uniform_real_distribution<double> u(0, 1000);
        for (int i = 0; i < 1000000; ++i) {
            const double x = u(rng), y = u(rng);
            t->AddPoint(x, y, BenchHill(x, y));
        }
        t->Triangulate(nullptr, nullptr, nullptr, nullptr);
        t->UpdateTriangles();
        return t;
    }();
    return *tin;
}

void BM_TinIsolines1M(benchmark::State& state) {
    CQyTIN& tin = MillionPointSurface();
    tin.SetIsolineStep(2);
    tin.SetIsolineSmoothing(state.range(0) != 0);
    size_t lines = 0;
    for (auto _ : state) {
        lines = tin.MakeIsolines(nullptr, nullptr);
        benchmark::DoNotOptimize(lines);
    }
    tin.SetIsolineSmoothing(false);
    tin.ClearIsolines();
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["triangles"] = static_cast<double>(tin.triangles.Count());
}
BENCHMARK(BM_TinIsolines1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TinFillOutlines1M(benchmark::State& state) {
    CQyTIN& tin = MillionPointSurface();
    tin.fillZStep = 4;
    size_t pieces = 0;
    for (auto _ : state) {
        tin.BuildFillRanges();
        pieces = tin.BuildFillOutlines();
        benchmark::DoNotOptimize(pieces);
    }
    tin.fillOutlines.Clear();
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_TinFillOutlines1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The automatic boundary of the same points without a search distance (their convex hull): each step looks
// at every point, so the cost is the point count times the boundary's length.
void BM_TinMakeBoundary1M(benchmark::State& state) {
    CQyTIN& tin = MillionPointSurface();
    tin.SetBoundarySearchDistance(0);
    for (auto _ : state) benchmark::DoNotOptimize(tin.MakeBoundary(nullptr, nullptr));
    state.counters["boundary"] = static_cast<double>(tin.boundaryCount);
    tin.DropBoundary();
}
BENCHMARK(BM_TinMakeBoundary1M)->Unit(benchmark::kMillisecond)->Iterations(1);

// With a search distance of three point spacings: a concave outline of a few thousand points, each step
// looking only at the points filed near it.
void BM_TinMakeBoundaryReach1M(benchmark::State& state) {
    CQyTIN& tin = MillionPointSurface();
    tin.SetBoundarySearchDistance(3);
    bool built = false;
    for (auto _ : state) benchmark::DoNotOptimize(built = tin.MakeBoundary(nullptr, nullptr));
    state.counters["boundary"] = static_cast<double>(tin.boundaryCount);
    state.counters["built"] = built ? 1 : 0;
    tin.DropBoundary();
    tin.SetBoundarySearchDistance(0);
}
BENCHMARK(BM_TinMakeBoundaryReach1M)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace tin_contours_bench
