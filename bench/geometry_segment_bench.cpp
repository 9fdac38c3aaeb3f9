/*
 * Times the basic segment tests behind picking, crossing selection and clipping, each over a
 * million short segments. Every benchmark builds its own repeatable drawing from a different seed,
 * then runs one fixed box, point or line against all of it and gathers the answers in a single
 * value. That value goes to DoNotOptimize, which keeps the inner loop alive. The point
 * classification and the two intersection benchmarks also reset the shared geometry state before
 * they start.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/ge_segment_intersect.h"
#include "foundation/geometry/geom_state.h"

namespace geometry_segment_bench {

// Short segments spread over a drawing, as the lines of a large plan are.
std::vector<CGeLine> RandomSegments(size_t count, unsigned seed)
{
    // Seeded in each call, so the same count and seed give the same drawing within one build.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> where(0.0, 10000.0);
    std::uniform_real_distribution<double> step(-50.0, 50.0);
    std::vector<CGeLine> segments(count);
    for (CGeLine& s : segments) {
        // Four draws per segment in a fixed order; changing the order would change the whole
        // drawing. The end is at most 50 away on each axis, so no segment is longer than about 71,
        // and an end may lie slightly outside the 10,000 square.
        s.x1 = where(random);
        s.y1 = where(random);
        s.x2 = s.x1 + step(random);
        s.y2 = s.y1 + step(random);
    }
    return segments;
}

// A pick: the square of a few pixels around a point tested against every segment of a drawing.
void BM_HitTestBoxCrossesSegment(benchmark::State& state)
{
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 1);
    // A 20 by 20 box in the middle of the drawing. With one segment start per 100 square units and
    // steps averaging 25 on each axis, only about 14 of the million segments meet it, so this
    // measures how fast misses are rejected.
    const CGeLine pickBox{4990, 4990, 5010, 5010};
    for (auto _ : state) {
        size_t hits = 0;
        for (const CGeLine& s : segments)
            hits += BoxCrossesSegment(pickBox, s) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HitTestBoxCrossesSegment)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HitTestDistToSegment(benchmark::State& state)
{
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 2);
    const CGePoint pick{5000, 5000};
    for (auto _ : state) {
        // Larger than any distance in this drawing, so the first segment replaces it.
        double best = 1e300;
        for (const CGeLine& s : segments) {
            const double d = DistToSegment(s, pick);
            best = d < best ? d : best;
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HitTestDistToSegment)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The sum of the returned classes means nothing in itself; it only makes every result count.
void BM_ClassifyPoint(benchmark::State& state)
{
    ResetGeometryState();
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 3);
    const CGePoint p{5000, 5000};
    for (auto _ : state) {
        int sum = 0;
        for (const CGeLine& s : segments)
            sum += s.ClassifyPoint(p, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ClassifyPoint)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One long segment (a crossing window's edge) against every segment of a drawing.
void BM_SegmentsCross(benchmark::State& state)
{
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 4);
    // The line spans the full width and rises by 3, so it is neither level nor parallel to an
    // axis. About 2,500 of the million segments cross it (0.01 starts per square unit x 10,000
    // length x 25 average height), which leaves nearly all as misses.
    const CGeLine edge{0, 5000, 10000, 5003};
    for (auto _ : state) {
        size_t hits = 0;
        for (const CGeLine& s : segments)
            hits += SegmentsCross(edge, s) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SegmentsCross)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same edge as in BM_SegmentsCross, but here the crossing point is asked for as well, so the
// two together show what computing it costs.
void BM_IntersectBounded(benchmark::State& state)
{
    ResetGeometryState();
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 5);
    const CGeLine edge{0, 5000, 10000, 5003};
    for (auto _ : state) {
        size_t hits = 0;
        CGePoint p;
        for (const CGeLine& s : segments)
            hits += edge.Intersect(s, p, kGeBothBounded) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        // The point is kept as well as the count, so that the work of computing it cannot be
        // dropped.
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IntersectBounded)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Again the same edge, through the free function, whose integer results are added up instead of
// being counted as yes or no.
void BM_IntersectSegments(benchmark::State& state)
{
    ResetGeometryState();
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 6);
    const CGeLine edge{0, 5000, 10000, 5003};
    for (auto _ : state) {
        int sum = 0;
        CGePoint p;
        for (const CGeLine& s : segments)
            sum += IntersectSegments(edge, s, &p, 0.0, 1.0, 0.0, 1.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IntersectSegments)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ClipSegmentToBox(benchmark::State& state)
{
    const std::vector<CGeLine> segments = RandomSegments(static_cast<size_t>(state.range(0)), 7);
    // The view covers the middle quarter of the drawing's area. Roughly a quarter of the segments
    // lie wholly inside and most of the rest wholly outside; only about 5,000 crossings of its
    // border are expected (20,000 of border x 25 x 0.01), so few segments really need cutting.
    const CGeLine view{2500, 2500, 7500, 7500};
    for (auto _ : state) {
        int sum = 0;
        CGePoint a, b;
        for (const CGeLine& s : segments)
            sum += ClipSegmentToBox(view, s.Start(), s.End(), a, b);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ClipSegmentToBox)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace geometry_segment_bench
