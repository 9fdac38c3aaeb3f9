#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace geometry_offset_bench {

constexpr int64_t kVertices = 100000;

// A winding outline of arcs: every vertex carries a bulge (which measuring and offset pass over) and the
// corners turn both ways, so the offset takes the bisector rule at every vertex.
void FillWinding(CGePolyline& poly, int64_t n) {
    poly.Clear();
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * 0.01;
        poly.AddVertexXY(t * 5.0, std::sin(t) * 40.0 + std::sin(t * 7.0) * 3.0, (i % 2 == 0) ? 0.2 : -0.15);
    }
}

// Offsetting the whole polyline in place; each run starts from a fresh copy of the original.
void BM_PolylineOffsetInPlace(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline original;
    FillWinding(original, state.range(0));
    CGePolyline work;
    for (auto _ : state) {
        state.PauseTiming();
        work.CopyFrom(original);
        state.ResumeTiming();
        benchmark::DoNotOptimize(work.OffsetInPlace(1.5));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolylineOffsetInPlace)->Arg(kVertices)->Unit(benchmark::kMillisecond);

// One point at a distance, walking the stored distances from the start; the distances sweep the length.
void BM_PolylinePointAtDistance(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline poly;
    FillWinding(poly, state.range(0));
    poly.ComputeDistances();
    const double total = poly.Last()->distance;
    double x = 0.0;
    CGePoint p;
    double direction = 0.0;
    for (auto _ : state) {
        x += total * 0.0137;
        if (x > total)
            x -= total;
        benchmark::DoNotOptimize(poly.PointAtDistance(x, p, &direction));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PolylinePointAtDistance)->Arg(kVertices)->Unit(benchmark::kMicrosecond);

// Dividing by a step that places about 50,000 points into the division store.
void BM_PolylineDivideByLength(benchmark::State& state) {
    ResetGeometryState();
    CGePolyline poly;
    FillWinding(poly, state.range(0));
    const double step = poly.Length() / 50000.0;
    std::vector<CGePoint> points(50002 + 8);
    std::vector<double> directions(points.size());
    GeState().DivisionPointStore = GeDivisionPointStore{points.data(), points.size()};
    for (auto _ : state)
        benchmark::DoNotOptimize(poly.DivideByLength(step, directions.data()));
    ResetGeometryState();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolylineDivideByLength)->Arg(kVertices)->Unit(benchmark::kMillisecond);

}  // namespace geometry_offset_bench
