// The property side of polylines of 100,000 vertices: walking the current vertex through every index as a
// host does (index put, then the vertex values), reading the length and area of a changed fitted polyline,
// and a whole-polyline width change with its undo and redo.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/undo.h"
#include "entities/linear/polyline.h"
#include "foundation/number_text.h"
#include "database_bench_drawing.h"

namespace entities_polyline_props_bench {

constexpr int64_t kVertices = 100000;

struct PropsFixture : PolylineBenchDrawing {
    explicit PropsFixture(int64_t count, int32_t fit = kFitBulge) {
        pl->fit = fit;
        for (int64_t i = 0; i < count; ++i)
            pl->LinkVertex(new VzVertex(pl, CGePoint{double(i), double(i % 2)}, 0.0, double(i % 3) * 0.1, 0.0));
        pl->Update();
    }
};

// Every vertex in turn: the current index typed as text, then x and y read through the exchange.
void BM_PlinePropsWalkCurrentVertex(benchmark::State& state) {
    PropsFixture f(kVertices);
    VzPropExchange& x = EnginePropExchange();
    for (auto _ : state) {
        double sum = 0.0;
        for (int64_t i = 0; i < kVertices; ++i) {
            f.pl->SetPropText(1, IntToText(static_cast<int32_t>(i)));
            f.pl->GetProp(kPropVertexX);
            sum += x.doubleValue;
            f.pl->GetProp(kPropVertexY);
            sum += x.doubleValue;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlinePropsWalkCurrentVertex)->Unit(benchmark::kMillisecond);

// The length and area of a fitted polyline that changed since it was last recomputed.
void BM_PlinePropsLengthOfChangedFit(benchmark::State& state) {
    PropsFixture f(kVertices, kFitCubic);
    VzPropExchange& x = EnginePropExchange();
    for (auto _ : state) {
        f.pl->MarkChanged();
        f.pl->GetProp(kPropPlineLength);
        benchmark::DoNotOptimize(x.doubleValue);
        f.pl->GetProp(kPropPlineArea);
        benchmark::DoNotOptimize(x.doubleValue);
    }
}
BENCHMARK(BM_PlinePropsLengthOfChangedFit)->Unit(benchmark::kMillisecond);

// A constant width given to every vertex in a recorded group, undone and redone.
void BM_PlinePropsWidthUndoRedo(benchmark::State& state) {
    PropsFixture f(kVertices);
    VzUndoList& undo = f.drawing->undo;
    VzDbBlock* block = f.drawing->ModelSpace();
    double w = 1.0;
    for (auto _ : state) {
        undo.BeginGroup();
        f.pl->SetWidth(w);
        undo.EndGroup();
        undo.Undo(block);
        undo.Redo(block);
        w += 1.0;
    }
    benchmark::DoNotOptimize(f.pl->width);
}
BENCHMARK(BM_PlinePropsWidthUndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace entities_polyline_props_bench
