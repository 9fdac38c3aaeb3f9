// Tessellation of arcs, circles and ellipses from the shared direction table, and the arc-through-three-points
// solve that turns every bulged polyline segment into an arc.
#include <benchmark/benchmark.h>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace geometry_arc_bench {

// Times single geometry calls on fixed shapes: points written to an array, points put in a vertex
// list, an ellipse's length, and arcs solved from points. Each benchmark first resets the shared
// geometry state, so none depends on what ran before it, and then repeats one call on unchanged
// input. Results go through DoNotOptimize, and the array versions add ClobberMemory so that the
// compiler cannot drop the point writes.
void BM_ArcComputePoints(benchmark::State& state) {
    ResetGeometryState();
    CGeArc arc;
    arc.Set(CGePoint{10.0, -4.0}, 25.0, 0.3, 4.5);
    CGePoint points[CGeArc::kMaxPoints];
    const int segments = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(arc.ComputePoints(points, segments, true));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ArcComputePoints)->Arg(64)->Arg(512);

void BM_ArcToVertexList(benchmark::State& state) {
    ResetGeometryState();
    CGeArc arc;
    // The last value is negative here and positive in BM_ArcComputePoints, so the two cover both
    // signs.
    arc.Set(CGePoint{10.0, -4.0}, 25.0, 0.3, -2.5);
    // Declared outside the loop, so building and destroying the list is not timed.
    CGePolyline list;
    for (auto _ : state)
        benchmark::DoNotOptimize(arc.ToVertexList(list, 128));
}
BENCHMARK(BM_ArcToVertexList);

void BM_CircleComputePoints(benchmark::State& state) {
    ResetGeometryState();
    CGeCircle circle;
    circle.cx = 3.0;
    circle.cy = 7.0;
    circle.radius = 12.0;
    // The call is given no capacity, so the array is sized by the shared curve limit, not by the
    // 256 segments asked for.
    CGePoint points[kTableCurveMaxPoints];
    for (auto _ : state) {
        benchmark::DoNotOptimize(circle.ComputePoints(points, 256, 0.4, false));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CircleComputePoints);

void BM_EllipseComputePoints(benchmark::State& state) {
    ResetGeometryState();
    CGeEllipse ellipse;
    ellipse.Set(CGePoint{1.0, 2.0}, 8.0, 3.0, 0.7, 0.5, 4.0);
    CGePoint points[CGeEllipse::kMaxPoints];
    const int segments = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ellipse.ComputePoints(points, segments));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EllipseComputePoints)->Arg(64)->Arg(256);

void BM_EllipseArcLength(benchmark::State& state) {
    ResetGeometryState();
    CGeEllipse ellipse;
    // Same ellipse as in BM_EllipseComputePoints, so both timings concern one curve.
    ellipse.Set(CGePoint{1.0, 2.0}, 8.0, 3.0, 0.7, 0.5, 4.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ellipse.Length());
}
BENCHMARK(BM_EllipseArcLength);

void BM_ArcFromThreePoints(benchmark::State& state) {
    ResetGeometryState();
    CGeArc arc;
    // Not on one line: the steps from p1 are (2, 3) and (-1, 6), whose cross product is 15, so a
    // circle through them exists.
    const CGePoint p1{3.0, 1.0}, p2{5.0, 4.0}, p3{2.0, 7.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(arc.FromThreePoints(p1, p2, p3));
        // The solve also writes its answer into arc, so the object is kept as well as the return
        // value.
        benchmark::DoNotOptimize(arc);
    }
}
BENCHMARK(BM_ArcFromThreePoints);

void BM_ArcFromStartBulgeEnd(benchmark::State& state) {
    ResetGeometryState();
    CGeArc arc;
    const CGePoint p1{3.0, 1.0}, p2{-4.0, 6.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(arc.FromStartBulgeEnd(p1, 0.35, p2));
        benchmark::DoNotOptimize(arc);
    }
}
BENCHMARK(BM_ArcFromStartBulgeEnd);

}  // namespace geometry_arc_bench
