// Selection edits at drawing scale: moving a large selection as one undo step, undoing it, and a
// rectangular array of a small selection into many copies.

#include <benchmark/benchmark.h>

#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/undo.h"
#include "entities/linear/line.h"

namespace database_sel_edit_bench {

std::unique_ptr<VzDrawing> DrawingWithSelectedLines(int64_t count) {
    EngineEventState().Reset();
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    VzDbBlock* ms = drawing->ModelSpace();
    for (int64_t i = 0; i < count; ++i)
        ms->selection.Select(ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0}), true);
    return drawing;
}

void BM_SelMoveAndUndo(benchmark::State& state) {
    auto drawing = DrawingWithSelectedLines(state.range(0));
    VzDbBlock* ms = drawing->ModelSpace();
    for (auto _ : state) {
        drawing->undo.BeginGroup();
        benchmark::DoNotOptimize(ms->SelMove(CGePoint{1.0, 2.0}, false, false));
        drawing->undo.EndGroup();
        drawing->undo.Undo(ms);
        drawing->undo.Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelMoveAndUndo)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelArrayRect(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = DrawingWithSelectedLines(4);
        state.ResumeTiming();
        VzSelArrayRectParams p;
        p.columns = static_cast<int32_t>(state.range(0));
        p.rows = static_cast<int32_t>(state.range(0));
        p.columnSpacing = 10.0;
        p.rowSpacing = 10.0;
        drawing->undo.BeginGroup();
        drawing->ModelSpace()->SelArrayRect(p);
        drawing->undo.EndGroup();
        benchmark::DoNotOptimize(drawing->ModelSpace()->EntityCount());
    }
}
BENCHMARK(BM_SelArrayRect)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace database_sel_edit_bench
