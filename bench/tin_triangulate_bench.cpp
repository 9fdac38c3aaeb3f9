// Triangulation of survey points: the Delaunay triangulator alone and the whole surface operation (points
// taken, triangles made with their planes), on random and gridded points, and the triangle search under a
// point through the grid index. The cost must grow as n log n.
//
// bench/tin_vs_scipy.py times the same points against scipy: with TIN_BENCH_POINTS naming a file of x, y
// pairs (little-endian doubles), BM_TinDelaunayFile and BM_TinTriangulateFile triangulate those (they
// exist only then).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "tin/qy_tin.h"
#include "tin/tin_delaunay.h"

namespace tin_triangulate_bench {

struct BenchPoints {
    std::vector<double> x, y;
};

BenchPoints RandomBenchPoints(size_t n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0, 1000);
    BenchPoints p;
    p.x.resize(n);
    p.y.resize(n);
    for (size_t i = 0; i < n; ++i) {
        p.x[i] = u(rng);
        p.y[i] = u(rng);
    }
    return p;
}

BenchPoints GridBenchPoints(size_t n) {
    BenchPoints p;
    const auto side = static_cast<size_t>(std::sqrt(static_cast<double>(n)));
    for (size_t i = 0; i < side; ++i)
        for (size_t j = 0; j < side; ++j) {
            p.x.push_back(static_cast<double>(i) * 2.5);
            p.y.push_back(static_cast<double>(j) * 2.5);
        }
    return p;
}

BenchPoints FileBenchPoints() {
    BenchPoints p;
    const char* name = std::getenv("TIN_BENCH_POINTS");
    if (!name) return p;
    std::ifstream f(name, std::ios::binary);
    double v[2];
    while (f.read(reinterpret_cast<char*>(v), sizeof v)) {
        p.x.push_back(v[0]);
        p.y.push_back(v[1]);
    }
    return p;
}

void RunDelaunay(benchmark::State& state, const BenchPoints& p) {
    for (auto _ : state) {
        TinDelaunayResult r = TinDelaunay(p.x.data(), p.y.data(), p.x.size());
        benchmark::DoNotOptimize(r.triangles.data());
    }
    state.SetComplexityN(static_cast<int64_t>(p.x.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.x.size()));
}

void TriangulateEachIteration(benchmark::State& state, CQyTIN& tin) {
    for (auto _ : state) {
        uint32_t made = 0;
        tin.Triangulate(nullptr, &made, nullptr, nullptr);
        benchmark::DoNotOptimize(made);
    }
}

void RunTriangulate(benchmark::State& state, const BenchPoints& p) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    for (size_t i = 0; i < p.x.size(); ++i) tin.AddPoint(p.x[i], p.y[i], 0);
    TriangulateEachIteration(state, tin);
    state.SetComplexityN(static_cast<int64_t>(p.x.size()));
}

// The points added after the boundary's own, inside which the surface is triangulated.
void RunTriangulateInside(benchmark::State& state, CQyTIN& tin, const std::vector<CTinPoint*>& outline,
                          const BenchPoints& p) {
    for (size_t i = 0; i < p.x.size(); ++i) tin.AddPoint(p.x[i], p.y[i], 0);
    tin.SetBoundary(outline);
    TriangulateEachIteration(state, tin);
}

void BM_TinDelaunayRandom(benchmark::State& state) {
    RunDelaunay(state, RandomBenchPoints(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_TinDelaunayRandom)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_TinDelaunayGrid(benchmark::State& state) {
    RunDelaunay(state, GridBenchPoints(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_TinDelaunayGrid)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TinTriangulateRandom(benchmark::State& state) {
    RunTriangulate(state, RandomBenchPoints(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_TinTriangulateRandom)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Inside a boundary of 2,000 vertices: every point and every triangle is tested against it.
void BM_TinTriangulateInBoundary(benchmark::State& state) {
    const BenchPoints p = RandomBenchPoints(static_cast<size_t>(state.range(0)));
    CQyTIN tin;
    tin.GetDefaultPtype();
    std::vector<CTinPoint*> outline;
    for (int i = 0; i < 2000; ++i) {
        const double angle = 2 * 3.141592653589793 * i / 2000, r = i % 2 ? 480 : 400;
        outline.push_back(tin.AddPoint(500 + r * std::cos(angle), 500 + r * std::sin(angle), 0));
    }
    RunTriangulateInside(state, tin, outline, p);
}
BENCHMARK(BM_TinTriangulateInBoundary)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Inside a comb of 20 teeth (a boundary concave everywhere, 80 corners on multiples of 25), over a million
// points: random ones, or a grid of step 1 that puts points on every boundary edge and in line with them.
void BM_TinTriangulateConcave(benchmark::State& state) {
    const bool grid = state.range(0) == 1;
    BenchPoints p;
    if (grid) {
        for (int i = 0; i < 1000; ++i)
            for (int j = 0; j < 1000; ++j) {
                p.x.push_back(i);
                p.y.push_back(j);
            }
    } else {
        p = RandomBenchPoints(1000000);
    }
    CQyTIN tin;
    tin.GetDefaultPtype();
    std::vector<CTinPoint*> outline = {tin.AddPoint(0, 0, 0), tin.AddPoint(975, 0, 0)};
    for (int k = 19; k >= 0; --k) {  // tooth k spans x from 50k to 50k + 25
        outline.push_back(tin.AddPoint(50.0 * k + 25, 975, 0));
        outline.push_back(tin.AddPoint(50.0 * k, 975, 0));
        if (k > 0) {
            outline.push_back(tin.AddPoint(50.0 * k, 200, 0));
            outline.push_back(tin.AddPoint(50.0 * k - 25, 200, 0));
        }
    }
    RunTriangulateInside(state, tin, outline, p);
}
BENCHMARK(BM_TinTriangulateConcave)->Arg(0)->Arg(1)->ArgName("grid")->Unit(benchmark::kMillisecond)->Iterations(2);

// Registered only when TIN_BENCH_POINTS names the points (bench/tin_vs_scipy.py sets it).
const bool kTinFileBenchmarks = [] {
    if (!std::getenv("TIN_BENCH_POINTS")) return false;
    benchmark::RegisterBenchmark("BM_TinDelaunayFile", [](benchmark::State& state) { RunDelaunay(state, FileBenchPoints()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_TinTriangulateFile", [](benchmark::State& state) { RunTriangulate(state, FileBenchPoints()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return true;
}();

// The triangle under a point and its height, through the grid index.
void BM_TinFindTriangle(benchmark::State& state) {
    const BenchPoints p = RandomBenchPoints(static_cast<size_t>(state.range(0)));
    CQyTIN tin;
    tin.GetDefaultPtype();
    for (size_t i = 0; i < p.x.size(); ++i) tin.AddPoint(p.x[i], p.y[i], p.x[i] * 0.1);
    tin.Triangulate(nullptr, nullptr, nullptr, nullptr);
    tin.BuildTriangleGrid(nullptr, nullptr);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1000);
    for (auto _ : state) {
        double z = 0;
        const double x = u(rng), y = u(rng);
        benchmark::DoNotOptimize(tin.GetZAt(x, y, z));
    }
}
BENCHMARK(BM_TinFindTriangle)->Arg(100000)->Arg(1000000);

}  // namespace tin_triangulate_bench
