// Road plan alignment evaluation: recomputing the curves and chainages of a long alignment, points at
// chainages along it (the road-plan point export and the RPLAN command's stationing), projecting points onto
// it, and drawing it with its markers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/linear/road_plan.h"
#include "foundation/geometry/draw_buffer.h"

namespace entities_road_bench {

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    VzDbRPlan* plan = nullptr;
};

// A zig-zag alignment of `vertices` intersection points 400 units apart, every inner one with a curve of
// radius 150 and transitions of 40 and 30.
Scene MakeScene(int vertices) {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    ms->NoNotify = true;
    s.plan = ms->NewRPlan();
    for (int i = 0; i < vertices; ++i) {
        const bool inner = i > 0 && i + 1 < vertices;
        s.plan->AddVertex(CGePoint{400.0 * i, (i % 2) * 250.0}, inner ? 150.0 : 0.0, inner ? 40.0 : 0.0,
                          inner ? 30.0 : 0.0);
    }
    s.plan->Update();
    return s;
}

void BM_RoadPlanUpdate(benchmark::State& state) {
    Scene s = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.plan->Update();
        benchmark::DoNotOptimize(s.plan->TotalLength());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoadPlanUpdate)->Arg(100)->Arg(1000);

void BM_RoadPlanPointAtChainage(benchmark::State& state) {
    Scene s = MakeScene(static_cast<int>(state.range(0)));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> chainage(0.0, s.plan->TotalLength());
    for (auto _ : state) {
        CGePoint p;
        double direction = 0.0;
        int side = 0;
        benchmark::DoNotOptimize(s.plan->GetPointAtDist(chainage(rng), p, direction, side));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_RoadPlanPointAtChainage)->Arg(10)->Arg(1000);

void BM_RoadPlanProjectPoint(benchmark::State& state) {
    Scene s = MakeScene(100);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> x(0.0, 400.0 * 100), y(-100.0, 350.0);
    for (auto _ : state) {
        CGePoint nearest;
        double chainage = 0.0, distance = 0.0;
        benchmark::DoNotOptimize(s.plan->GetDistance(CGePoint{x(rng), y(rng)}, nearest, chainage, distance));
    }
}
BENCHMARK(BM_RoadPlanProjectPoint);

void BM_RoadPlanDraw(benchmark::State& state) {
    Scene s = MakeScene(100);
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    for (auto _ : state) {
        buffer.Reset();
        s.plan->Draw(buffer);
        benchmark::DoNotOptimize(buffer.pointCount);
    }
}
BENCHMARK(BM_RoadPlanDraw);

}  // namespace entities_road_bench
