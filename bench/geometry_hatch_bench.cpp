#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/hatch_outline.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polygon_trapezoids.h"
#include "geometry_bench_shapes.h"

namespace geometry_hatch_bench {

constexpr int64_t kPolygonVertices = 10000;

// The rings here have 37 lobes, so that scan lines meet many edges at once near the top and the bottom.
constexpr double kLobes = 37.0;

// The 10,000-vertex outer ring with a 400-vertex hole, as closed runs of a draw buffer.
void FillHatchBoundary(VzDrawBuffer& buffer) {
    buffer.Allocate(0, 0);
    const std::vector<CGePoint> outer = WavyRing(kPolygonVertices, 100.0, 10.0, kLobes);
    const std::vector<CGePoint> hole = WavyRing(400, 40.0, 3.0, kLobes);
    buffer.AddPoints(outer.data(), outer.size(), kRunClosed);
    buffer.AddPoints(hole.data(), hole.size(), kRunClosed);
}

// Hatch lines of the boundary with the given spacing, angle and margin.
void HatchBoundary(benchmark::State& state, double spacing, double angle, double margin) {
    ResetGeometryState();
    VzDrawBuffer buffer;
    FillHatchBoundary(buffer);
    const CGeHatchParams params(spacing, angle, margin);
    size_t lines = 0;
    for (auto _ : state) {
        CQyList out;
        lines = GenerateHatchLines(params, buffer, out, nullptr);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// Plain hatching with fine spacing (arg: spacing in thousandths): up to the 25,000-line limit.
void BM_HatchPolygon(benchmark::State& state) {
    HatchBoundary(state, static_cast<double>(state.range(0)) / 1000.0, 0.3, 0.0);
}
BENCHMARK(BM_HatchPolygon)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Hatching with a margin: three lines' crossings merged per scan line.
void BM_HatchPolygonMargin(benchmark::State& state) { HatchBoundary(state, 0.05, 0.3, 0.5); }
BENCHMARK(BM_HatchPolygonMargin)->Unit(benchmark::kMillisecond);

// Zigzag outlines of the same area.
void BM_HatchOutlines(benchmark::State& state) {
    ResetGeometryState();
    VzDrawBuffer buffer;
    FillHatchBoundary(buffer);
    const CGeHatchParams params(0.1, 0.3, 0.0);
    size_t outlines = 0;
    for (auto _ : state) {
        PolygonList out;
        outlines = BuildOutlinesFromSegments(params, buffer, out);
        benchmark::DoNotOptimize(outlines);
    }
    state.counters["outlines"] = static_cast<double>(outlines);
}
BENCHMARK(BM_HatchOutlines)->Unit(benchmark::kMillisecond);

// Filling the view's main buffer (64,000 points, 30,000 runs) with short runs, as entities draw into it,
// and emptying it again.
void BM_DrawBufferFill(benchmark::State& state) {
    ResetGeometryState();
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    const std::vector<CGePoint> ring = WavyRing(8, 1.0, 0.1, kLobes);
    int64_t points = 0;
    for (auto _ : state) {
        buffer.Reset();
        for (int64_t i = 0; i < 7000; ++i) {
            buffer.AddSegment({0, 0}, {static_cast<double>(i), 1});
            buffer.AddPoints(ring.data(), ring.size(), kRunClosed);
        }
        points = static_cast<int64_t>(buffer.pointCount);
        benchmark::DoNotOptimize(buffer.points.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_DrawBufferFill)->Unit(benchmark::kMicrosecond);

// The outline of a 10,000-point wide polyline from the shared point buffer.
void BM_DrawBufferWidePolyline(benchmark::State& state) {
    ResetGeometryState();
    const std::vector<CGePoint> ring = WavyRing(kPolygonVertices, 100.0, 10.0, kLobes);
    GeLibraryState& s = GeState();
    for (size_t i = 0; i < ring.size(); ++i)
        s.SharedPointBuffer[i] = ring[i];
    s.SharedPointCount = ring.size();
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    for (auto _ : state) {
        buffer.Reset();
        benchmark::DoNotOptimize(buffer.AddWidePolyline(true, 0.5, nullptr, 0.0));
    }
    state.SetItemsProcessed(state.iterations() * kPolygonVertices);
}
BENCHMARK(BM_DrawBufferWidePolyline)->Unit(benchmark::kMicrosecond);

// Hit tests on a full buffer: point containment and box crossing over 64,000 points.
void BM_DrawBufferHitTest(benchmark::State& state) {
    ResetGeometryState();
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    const std::vector<CGePoint> ring = WavyRing(kPolygonVertices, 100.0, 10.0, kLobes);
    for (int k = 0; k < 6; ++k)
        buffer.AddPoints(ring.data(), ring.size(), kRunClosed);
    const CGeLine farBox{500, 500, 501, 501};
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer.ContainsPoint({0.5, 0.25}, true, true));
        benchmark::DoNotOptimize(buffer.CrossesBox(farBox));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(buffer.pointCount));
}
BENCHMARK(BM_DrawBufferHitTest)->Unit(benchmark::kMicrosecond);

// Times the trapezoids of the loops, `state.range(0)` points' worth.
void TimeTrapezoids(benchmark::State& state, const std::vector<std::vector<CGePoint>>& loops) {
    size_t pieces = 0;
    for (auto _ : state) {
        pieces = EvenOddTrapezoids(loops).size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["trapezoids"] = static_cast<double>(pieces);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A wavy ring of n vertices with a hole.
std::vector<std::vector<CGePoint>> RingWithHole(int64_t n) {
    return {WavyRing(n, 100.0, 10.0, kLobes), WavyRing(n / 25 + 3, 40.0, 3.0, kLobes)};
}

// The filled area of a wavy ring of n vertices with a hole as trapezoids (a solid hatch written to DXF).
void BM_EvenOddTrapezoids(benchmark::State& state) { TimeTrapezoids(state, RingWithHole(state.range(0))); }
BENCHMARK(BM_EvenOddTrapezoids)->Arg(1000)->Arg(10000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A comb of n / 2 teeth whose tips each stand at a height of their own, so that every height the sweep
// stops at is crossed by the sides of all the teeth (the wiggles of a long curve): n and 4n points.
void BM_EvenOddTrapezoidsComb(benchmark::State& state) {
    std::vector<std::vector<CGePoint>> loops(1);
    for (int64_t i = 0; i + 1 < state.range(0); ++i)
        loops[0].push_back({static_cast<double>(i), i % 2 ? 100.0 + static_cast<double>(i) * 1e-3 : 0.0});
    loops[0].push_back({static_cast<double>(state.range(0)), -50.0});
    TimeTrapezoids(state, loops);
}
BENCHMARK(BM_EvenOddTrapezoidsComb)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// n / 4 squares of sizes spread over 1 to 1000 nested at their shared lower left corner (their upright sides
// stand on one another along the line through it): n and 4n points.
void BM_EvenOddTrapezoidsCornerSquares(benchmark::State& state) {
    std::vector<std::vector<CGePoint>> loops;
    const int64_t squares = state.range(0) / 4;
    for (int64_t k = 0; k < squares; ++k) {
        // A permutation of the sizes, so that the squares come in no order.
        const double s = 1.0 + 999.0 * static_cast<double>((k * 7919) % squares) / static_cast<double>(squares);
        loops.push_back({{0.0, 0.0}, {s, 0.0}, {s, s}, {0.0, s}});
    }
    TimeTrapezoids(state, loops);
}
BENCHMARK(BM_EvenOddTrapezoidsCornerSquares)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The wavy ring of BM_EvenOddTrapezoids 2^1000 times as large (coordinates about 1e303, whose products
// overflow, worked on scaled down): n and 4n vertices, against the same ring where it is.
void BM_EvenOddTrapezoidsFar(benchmark::State& state) {
    std::vector<std::vector<CGePoint>> loops = RingWithHole(state.range(0));
    for (auto& loop : loops)
        for (CGePoint& p : loop)
            p = {std::ldexp(p.x, 1000), std::ldexp(p.y, 1000)};
    TimeTrapezoids(state, loops);
}
BENCHMARK(BM_EvenOddTrapezoidsFar)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace geometry_hatch_bench
