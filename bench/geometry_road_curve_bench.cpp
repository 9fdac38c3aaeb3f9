// Road-plan curves: the clothoid series behind every transition point, the curve of one vertex (recomputed on
// every vertex edit) and the walk along a curve that draws the alignment point by point.
#include <benchmark/benchmark.h>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/road_curve.h"

namespace geometry_road_curve_bench {

void BM_ClothoidXY(benchmark::State& state) {
    VzRPlanCurve curve;
    curve.radius = 200.0;
    // Length 50 ends at 0.125 rad, a usual transition; length 1000 ends at 2.5 rad, the longest series a road
    // curve can need.
    const double length = static_cast<double>(state.range(0));
    double s = 0.0;
    for (auto _ : state) {
        double x, y;
        s = s < length ? s + 0.37 : 0.1;
        curve.ClothoidXY(length, s, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_ClothoidXY)->Arg(50)->Arg(1000);

void BM_ComputeRoadCurve(benchmark::State& state) {
    ResetGeometryState();
    VzRPlanCurve curve;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeRoadCurve(curve, true, 0.8, 200.0, 60.0, 80.0));
}
BENCHMARK(BM_ComputeRoadCurve);

// The points an alignment draws for one curve (about one per degree), each with its direction.
void BM_ComputeRoadPointWalk(benchmark::State& state) {
    ResetGeometryState();
    VzRPlanCurve curve;
    ComputeRoadCurve(curve, false, 1.2, 150.0, 60.0, 80.0);
    const int count = 70;
    for (auto _ : state) {
        for (int i = 0; i <= count; ++i) {
            CGePoint p;
            double dir = 0.0;
            ComputeRoadPoint(curve, CGePoint{5000.0, 3000.0}, 0.4, curve.curveLength * i / count, p, &dir);
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(dir);
        }
    }
}
BENCHMARK(BM_ComputeRoadPointWalk);

}  // namespace geometry_road_curve_bench
