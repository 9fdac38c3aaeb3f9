/*
 * Times point containment, contour chaining, box clipping and the clipboard record on outlines
 * built in memory. Each benchmark resets the shared geometry state, prepares its input outside the
 * measured loop and passes the results to DoNotOptimize, so that the calls cannot be dropped as
 * unused. Random input comes from fixed seeds, so repeated runs of one build work on the same
 * data. The chaining benchmarks also rebuild their list in every iteration, with the clock
 * stopped.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "geometry_bench_shapes.h"

namespace geometry_polygon_bench {

constexpr double kTwoPi = 6.283185307179586;

// A star-shaped outline of n vertices with a wavy radius, so that the test line meets many edges.
std::vector<CGePoint> WavyOutline(int64_t n) { return WavyRing(n, 100.0, 20.0, 50.0); }

// The generator is made anew with the same seed in each call, so a given n gives the same points
// every time. Coordinates go out to 130 each way, which mixes points inside the outline with
// points beyond it.
std::vector<CGePoint> RandomPoints(size_t n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> coord(-130.0, 130.0);
    std::vector<CGePoint> points(n);
    for (CGePoint& p : points)
        p = CGePoint{coord(rng), coord(rng)};
    return points;
}

// Point in polygon over an outline of 100,000 vertices, a thousand points per iteration.
void BM_PointInPolygon(benchmark::State& state) {
    ResetGeometryState();
    const std::vector<CGePoint> outline = WavyOutline(state.range(0));
    const std::vector<CGePoint> points = RandomPoints(1000);
    for (auto _ : state) {
        int inside = 0;
        for (const CGePoint& p : points)
            inside += PointInPolygon(outline.data(), outline.size(), p);
        benchmark::DoNotOptimize(inside);
    }
    // An item is one tested point, not one outline vertex, so the reported rate falls as the
    // outline grows.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_PointInPolygon)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same through the polyline, with its tolerance-box boundary test.
void BM_PolylineContainsPoint(benchmark::State& state) {
    ResetGeometryState();
    const std::vector<CGePoint> outline = WavyOutline(state.range(0));
    CGePolyline poly;
    poly.SetFromPoints(outline.data(), outline.size(), true);
    // A tenth of the points BM_PointInPolygon uses; compare the two by items per second, not by
    // time per iteration.
    const std::vector<CGePoint> points = RandomPoints(100);
    for (auto _ : state) {
        int inside = 0;
        for (const CGePoint& p : points)
            inside += PolylineContainsPoint(poly, p);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_PolylineContainsPoint)->Arg(100000)->Unit(benchmark::kMillisecond);

// Closed contours cut into pieces, shuffled and randomly reversed.
std::vector<CGeLine> ContourPieces(int64_t contours, int64_t piecesPer) {
    std::vector<CGeLine> segments;
    std::mt19937 rng(7);
    for (int64_t c = 0; c < contours; ++c) {
        // Radii are one unit apart, so ends of different contours stay far outside the 1e-4
        // joining distance the benchmarks pass. The pieces must stay longer than it too: the
        // tightest case, 100,000 pieces at radius 10, gives pieces of about 6.3e-4.
        const double r = 10.0 + static_cast<double>(c);
        for (int64_t i = 0; i < piecesPer; ++i) {
            const double a0 = kTwoPi * static_cast<double>(i) / static_cast<double>(piecesPer);
            // The index wraps so that the last piece ends on exactly the numbers the first one
            // starts with: of 8 pieces, i = 7 gives (7 + 1) % 8 = 0, angle 0. The sine of a
            // rounded full turn would be slightly off zero.
            const double a1 = kTwoPi * static_cast<double>((i + 1) % piecesPer) / static_cast<double>(piecesPer);
            CGeLine s{r * std::cos(a0), r * std::sin(a0), r * std::cos(a1), r * std::sin(a1)};
            if (rng() % 2)
                s.Reverse();
            segments.push_back(s);
        }
    }
    // The shuffle goes on with the generator that chose the reversals, so both the order and the
    // directions depend only on the seed and the two counts.
    std::shuffle(segments.begin(), segments.end(), rng);
    return segments;
}

// The segments as line items of a list.
void FillPieces(CQyList& pieces, const std::vector<CGeLine>& segments) {
    for (const CGeLine& s : segments)
        AppendLineItem(pieces, s);
}

// Contour chaining one polyline per call until the list is used up.
void BM_ChainLinePieces(benchmark::State& state) {
    ResetGeometryState();
    const std::vector<CGeLine> segments = ContourPieces(state.range(0), state.range(1));
    for (auto _ : state) {
        // Chaining uses the list up, so each iteration needs a full one; filling it is kept out of
        // the time.
        state.PauseTiming();
        CQyList pieces;
        FillPieces(pieces, segments);
        state.ResumeTiming();
        uint64_t vertices = 0;
        bool more = true;
        while (more) {
            CGePolyline poly;
            uint64_t n = 0;
            // The call reports through its result whether to go on and through n how many vertices
            // it made. The count is added before the loop tests the result, so the last call's
            // vertices are included.
            more = ChainLinePieces(pieces, 1e-4, poly, n);
            vertices += n;
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size()));
}
// The first two shapes hold 100,000 pieces each, as one long contour and as 100 shorter ones,
// which shows the cost of contour length. The third has 40,000 pieces in 5,000 contours, which
// weighs the cost per contour.
BENCHMARK(BM_ChainLinePieces)->Args({1, 100000})->Args({100, 1000})->Args({5000, 8})->Unit(benchmark::kMillisecond);

// The same contours chained in one call.
void BM_ChainAllLinePieces(benchmark::State& state) {
    ResetGeometryState();
    const std::vector<CGeLine> segments = ContourPieces(state.range(0), state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        CQyList pieces;
        FillPieces(pieces, segments);
        state.ResumeTiming();
        // Made with the clock running, and destroyed with the pieces at the end of the iteration
        // before the next pause, so building and freeing the result count towards the time.
        CQyList polylines;
        benchmark::DoNotOptimize(ChainAllLinePieces(pieces, 1e-4, polylines));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size()));
}
BENCHMARK(BM_ChainAllLinePieces)->Args({1, 100000})->Args({100, 1000})->Args({5000, 8})->Unit(benchmark::kMillisecond);

// Clipping a long wavy outline to a box that it leaves and re-enters many times.
void BM_ClipPolylineToBox(benchmark::State& state) {
    ResetGeometryState();
    const std::vector<CGePoint> outline = WavyOutline(state.range(0));
    CGePolyline poly;
    poly.SetFromPoints(outline.data(), outline.size(), true);
    // The top edge at 105 does the cutting; the other three sides stand at 150, clear of an
    // outline built around radius 100.
    const CGeLine box{-150.0, -150.0, 150.0, 105.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ClipPolylineToBox(box, poly));
        size_t n = 0;
        size_t total = 0;
        // NextClipPiece is given neither box nor polyline: it hands out what the clip above left
        // behind. True asks for the first piece, false for the next, and null ends the walk, so
        // the pieces have to be read before another clip is made.
        for (const CGePoint* p = NextClipPiece(true, n); p; p = NextClipPiece(false, n))
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipPolylineToBox)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Writing and reading back the clipboard record of a list of many small items.
void BM_PolygonListRecord(benchmark::State& state) {
    ResetGeometryState();
    PolygonList list;
    const std::vector<CGePoint> outline = WavyOutline(64);
    for (int64_t i = 0; i < state.range(0); ++i)
        AddPointsPolygon(list, outline.data(), outline.size(), true, static_cast<uint64_t>(i));
    for (auto _ : state) {
        // Writing and reading are timed as one round trip, into a new list each time.
        const std::vector<uint8_t> data = PolygonListToClipboardData(list);
        PolygonList read;
        benchmark::DoNotOptimize(PolygonListFromClipboardData(read, data.data(), data.size()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolygonListRecord)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace geometry_polygon_bench
