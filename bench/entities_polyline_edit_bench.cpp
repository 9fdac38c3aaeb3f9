// Editing and measuring polylines of 100,000 vertices: inserting and deleting vertices near the end and in
// the middle (with their undo records), undoing them, reversing, and the measures along the curve
// (division by count and by step, point at a distance, distance from a point).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/undo.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_divide.h"
#include "database_bench_drawing.h"

namespace entities_polyline_edit_bench {

constexpr int64_t kVertices = 100000;

struct Fixture : PolylineBenchDrawing {
    explicit Fixture(int64_t count, bool closed = false) {
        for (int64_t i = 0; i < count; ++i)
            pl->AddVertex(CGePoint{double(i), double(i % 2)});
        if (closed) {
            pl->plineFlags |= kPlineClosed;
            pl->SetClosedFlag(true);
        }
        pl->Update();
    }
};

// An insertion before the vertex at the index and its deletion again (no undo group: the list would grow
// with every iteration; the recorded path is BM_PlineUndoRedoVertexStep's).
void InsertAndDelete(benchmark::State& state, int64_t index) {
    Fixture f(kVertices);
    for (auto _ : state) {
        VzVertex* v = f.pl->InsertVertex(f.pl->GetVertex(index), CGePoint{-1.0, -1.0});
        f.pl->DeleteVertex(v);
    }
    benchmark::DoNotOptimize(f.pl->vertexCount);
}

void BM_PlineInsertDeleteNearEnd(benchmark::State& state) { InsertAndDelete(state, kVertices - 10); }
BENCHMARK(BM_PlineInsertDeleteNearEnd)->Unit(benchmark::kMicrosecond);

void BM_PlineInsertDeleteMiddle(benchmark::State& state) { InsertAndDelete(state, kVertices / 2); }
BENCHMARK(BM_PlineInsertDeleteMiddle)->Unit(benchmark::kMicrosecond);

// Appending every vertex of a polyline in one recorded group (one undo record each).
void BM_PlineAppendRecorded(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f(0);
        state.ResumeTiming();
        f.drawing->undo.BeginGroup();
        for (int64_t i = 0; i < kVertices; ++i)
            f.pl->AddVertex(CGePoint{double(i), 0.0});
        f.drawing->undo.EndGroup();
        state.PauseTiming();
        f.drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlineAppendRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo and redo of one step that inserted and deleted a vertex near the end (the undo list recomputes the
// polyline after each vertex record).
void BM_PlineUndoRedoVertexStep(benchmark::State& state) {
    Fixture f(kVertices);
    VzUndoList& undo = f.drawing->undo;
    undo.BeginGroup();
    f.pl->InsertVertex(f.pl->GetVertex(kVertices - 10), CGePoint{-1.0, -1.0});
    f.pl->DeleteVertex(f.pl->GetVertex(kVertices - 5));
    undo.EndGroup();
    VzDbBlock* ms = f.drawing->ModelSpace();
    for (auto _ : state) {
        undo.Undo(ms);
        undo.Redo(ms);
    }
}
BENCHMARK(BM_PlineUndoRedoVertexStep)->Unit(benchmark::kMillisecond);

void BM_PlineReverse(benchmark::State& state) {
    Fixture f(kVertices);
    for (auto _ : state)
        f.pl->Reverse();
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlineReverse)->Unit(benchmark::kMillisecond);

void BM_PlineDivideByCount(benchmark::State& state) {
    Fixture f(kVertices);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.pl->DivideByCount(1000, true));
    ResetDivideBuffers();
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlineDivideByCount)->Unit(benchmark::kMillisecond);

void BM_PlineDivideByLength(benchmark::State& state) {
    Fixture f(kVertices);
    const double step = 50.3;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.pl->DivideByLength(step, true));
    ResetDivideBuffers();
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlineDivideByLength)->Unit(benchmark::kMillisecond);

void BM_PlinePointAtDistance(benchmark::State& state) {
    Fixture f(kVertices);
    CGePoint p;
    double direction = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.pl->GetPointAtDist(70000.0, p, direction));
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlinePointAtDistance)->Unit(benchmark::kMillisecond);

void BM_PlineDistanceToPoint(benchmark::State& state) {
    Fixture f(kVertices);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.pl->DistToPoint(CGePoint{50000.5, 10.0}));
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlineDistanceToPoint)->Unit(benchmark::kMillisecond);

}  // namespace entities_polyline_edit_bench
