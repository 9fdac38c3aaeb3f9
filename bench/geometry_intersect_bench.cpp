// Intersections over long polylines, as object snapping and trim run them.

#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"

namespace geometry_intersect_bench {

// A wavy open polyline along x with n vertices, one unit apart.
void Wave(CGePolyline& p, int n, double phase)
{
    p.Clear();
    for (int i = 0; i < n; ++i)
        p.AddVertexXY(i, 5.0 * std::sin(0.05 * i + phase));
}

// A segment across the whole wave: it crosses it every few dozen vertices.
void BM_SegmentPolyline(benchmark::State& state)
{
    ResetGeometryState();
    const int n = static_cast<int>(state.range(0));
    CGePolyline wave;
    Wave(wave, n, 0.0);
    const CGeLine across{-1.0, 0.3, n + 1.0, 0.2};
    for (auto _ : state)
        benchmark::DoNotOptimize(IntersectPolyline(across, wave, 0));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SegmentPolyline)->Arg(1000)->Arg(100000);

// A short segment (a snap aperture) against a long polyline: almost every segment is a miss.
void BM_SegmentPolylineMostlyMisses(benchmark::State& state)
{
    ResetGeometryState();
    const int n = static_cast<int>(state.range(0));
    CGePolyline wave;
    Wave(wave, n, 0.0);
    const CGeLine aperture{n / 2.0, -6.0, n / 2.0 + 0.5, 6.0};
    for (auto _ : state)
        benchmark::DoNotOptimize(IntersectPolyline(aperture, wave, 0));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SegmentPolylineMostlyMisses)->Arg(100000);

// Two long waves out of phase: every segment of one against every segment of the other.
void BM_PolylinePolyline(benchmark::State& state)
{
    ResetGeometryState();
    const int n = static_cast<int>(state.range(0));
    CGePolyline a, b;
    Wave(a, n, 0.0);
    Wave(b, n, 1.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(IntersectPolyline(a, b, 0));
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_PolylinePolyline)->Arg(300)->Arg(3000);

}  // namespace geometry_intersect_bench
