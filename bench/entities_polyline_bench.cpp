// Polylines of 100,000 vertices: drawing, fitting, collecting every point, measuring and hit testing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"
#include "database_bench_drawing.h"

namespace entities_polyline_bench {

constexpr int64_t kVertices = 100000;

struct Fixture : PolylineBenchDrawing {
    // A zig-zag of kVertices vertices of the fit kind; every fourth vertex carries a bulge (the corner
    // radius of the round kind).
    explicit Fixture(int32_t fit) {
        pl->fit = fit;
        for (int64_t i = 0; i < kVertices; ++i) {
            const double bulge = i % 4 == 1 ? (fit == kFitRound ? 0.2 : 0.5) : 0.0;
            pl->LinkVertex(new VzVertex(pl, CGePoint{double(i), double(i % 2) * 3.0}, bulge, 0.0, 0.0));
        }
        pl->Update();
    }
};

const int32_t kKinds[] = {kFitBulge, kFitQuad, kFitCubic, kFitBezier, kFitSpline, kFitRound, kFitLinQuad};

// Draw into a view-sized buffer at an on-screen scale (the shared buffer's limit applies).
void BM_PolylineDraw(benchmark::State& state) {
    Fixture f(kKinds[state.range(0)]);
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    buffer.segmentCount = -1;
    buffer.scale = 0.05;
    for (auto _ : state) {
        buffer.Reset();
        f.pl->Draw(buffer);
        benchmark::DoNotOptimize(buffer.pointCount);
    }
}
BENCHMARK(BM_PolylineDraw)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The fit of each kind into the shared buffer at the drawing's resolution.
void BM_PolylineFitShared(benchmark::State& state) {
    Fixture f(kKinds[state.range(0)]);
    VzFitSink sink = VzFitSink::Shared();
    for (auto _ : state) {
        f.pl->RunFit(VzFitRequest{nullptr, 0, 0.0}, sink);
        benchmark::DoNotOptimize(sink.Count());
    }
}
BENCHMARK(BM_PolylineFitShared)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Every point of the fine curve into a point list.
void BM_PolylineGetPoints(benchmark::State& state) {
    Fixture f(kKinds[state.range(0)]);
    for (auto _ : state) {
        CGePolyline out;
        f.pl->GetPoints(out, true, true);
        benchmark::DoNotOptimize(out.Count());
    }
}
BENCHMARK(BM_PolylineGetPoints)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The length and area of a changed polyline (what the length and area properties read).
void BM_PolylineLength(benchmark::State& state) {
    Fixture f(kKinds[state.range(0)]);
    for (auto _ : state) {
        f.pl->MarkChanged();
        benchmark::DoNotOptimize(f.pl->CurrentLength());
        benchmark::DoNotOptimize(f.pl->CurrentArea());
    }
}
BENCHMARK(BM_PolylineLength)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A pick near the last vertex.
void BM_PolylineHitTest(benchmark::State& state) {
    Fixture f(kKinds[state.range(0)]);
    const double x = double(kVertices) - 1.5;
    const CGeLine pick{x - 0.05, 1.4, x + 0.05, 1.6};
    for (auto _ : state)
        benchmark::DoNotOptimize(f.pl->HitTest(pick, 1, 0));
}
BENCHMARK(BM_PolylineHitTest)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The extents, length, area and orientation after a change.
void BM_PolylineUpdate(benchmark::State& state) {
    Fixture f(kKinds[state.range(0)]);
    for (auto _ : state) {
        f.pl->MarkChanged();
        f.pl->Update();
        benchmark::DoNotOptimize(f.pl->extentsSize);
    }
}
BENCHMARK(BM_PolylineUpdate)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace entities_polyline_bench
