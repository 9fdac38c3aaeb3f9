/*
 * Times building, measuring and curve fitting of polylines with up to a million vertices. Inputs
 * are computed from the vertex index alone, so every run sees the same shape. Only the append
 * benchmark fills its polyline inside the measured loop; the others fill it once and then repeat a
 * single operation on it. Each starts by resetting the shared geometry state.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "foundation/geometry/curve_fit.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace geometry_polyline_bench {

constexpr int64_t kMillion = 1000000;

// A wavy outline whose consecutive points never repeat, so that every append goes through the whole rule.
CGePoint WavePoint(int64_t i) {
    // x grows by 0.001 at each step, which is what keeps neighbours apart even at the crests,
    // where y hardly changes. A million points reach t = 1000, about 159 full waves.
    const double t = static_cast<double>(i) * 0.001;
    return CGePoint{t, std::sin(t) * 100.0};
}

void FillWave(CGePolyline& poly, int64_t n) {
    poly.Clear();
    for (int64_t i = 0; i < n; ++i)
        poly.AddVertex(WavePoint(i));
}

// Appending one vertex at a time with the repeated-point rule on, as entities hand over their points.
void BM_PolylineAppend(benchmark::State& state) {
    ResetGeometryState();
    const int64_t n = state.range(0);
    for (auto _ : state) {
        // A new polyline in each iteration, so the appends start from empty and its growth is part
        // of the time.
        CGePolyline poly;
        FillWave(poly, n);
        benchmark::DoNotOptimize(poly.count);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PolylineAppend)->Arg(kMillion)->Unit(benchmark::kMillisecond);

void BM_PolylineLength(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline poly;
    FillWave(poly, state.range(0));
    // Set by hand, as FillWave does not touch the field; BM_PolylineArea measures the wave just as
    // it was filled.
    poly.closed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(poly.Length());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolylineLength)->Arg(kMillion)->Unit(benchmark::kMillisecond);

void BM_PolylineArea(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline poly;
    FillWave(poly, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(poly.Area(false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolylineArea)->Arg(kMillion)->Unit(benchmark::kMillisecond);

// The interpolating spline through many vertices, into a polyline and into the shared point buffer.
void BM_FitSpline(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline in;
    // 7919 leaves 2 on division by 13, so y runs 0, 2, 4, ... 12, 1, 3, ... and repeats every 13
    // vertices: a jagged but repeatable input with heights from 0 to 12.
    for (int64_t i = 0; i < state.range(0); ++i)
        in.AddVertex(CGePoint{static_cast<double>(i), static_cast<double>((i * 7919) % 13)});
    // One output polyline serves all iterations, so only the first begins with an unused one.
    CGePolyline out;
    for (auto _ : state) {
        in.FitSpline(out, 8);
        benchmark::DoNotOptimize(out.count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitSpline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SplineToBuffer(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline in;
    for (int64_t i = 0; i < 6000; ++i)
        in.AddVertex(CGePoint{static_cast<double>(i), static_cast<double>((i * 7919) % 13)});
    for (auto _ : state) {
        size_t count = 0;
        // No output polyline is passed: the points go to the shared buffer, and count tells how
        // many there are.
        benchmark::DoNotOptimize(SplineToBuffer(in, 10, count));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_SplineToBuffer)->Unit(benchmark::kMicrosecond);

// The closed cubic B-spline fit of a large outline.
void BM_FitCubicClosed(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline in;
    FillWave(in, state.range(0));
    CGePolyline out;
    for (auto _ : state) {
        // The closed fit is asked for by the argument; the input itself is an open wave whose ends
        // lie about 100 apart in x.
        in.FitCubic(out, true, 8);
        benchmark::DoNotOptimize(out.count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitCubicClosed)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace geometry_polyline_bench
