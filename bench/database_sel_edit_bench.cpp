// Selection edits at drawing scale: moving a large selection as one undo step and undoing it (the arrays:
// database_sel_array_bench.cpp).

#include <benchmark/benchmark.h>

#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/undo.h"
#include "entities/linear/line.h"

namespace database_sel_edit_bench {

// Every line is selected as it is added, so a count of 1000 gives a selection of 1000 lines
// standing side by side at x = 0, 1, 2 and so on.
std::unique_ptr<VzDrawing> DrawingWithSelectedLines(int64_t count) {
    EngineEventState().Reset();
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    VzDbBlock* ms = drawing->ModelSpace();
    for (int64_t i = 0; i < count; ++i)
        ms->selection.Select(ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0}), true);
    return drawing;
}

// One drawing serves all iterations: each moves the selection by (1, 2) inside a group and then
// undoes that group as one step.
void BM_SelMoveAndUndo(benchmark::State& state) {
    auto drawing = DrawingWithSelectedLines(state.range(0));
    VzDbBlock* ms = drawing->ModelSpace();
    for (auto _ : state) {
        drawing->undo.BeginGroup();
        benchmark::DoNotOptimize(ms->SelMove(CGePoint{1.0, 2.0}, false, false));
        drawing->undo.EndGroup();
        drawing->undo.Undo(ms);
        // An undone step could still be redone, so the list is emptied to start each iteration
        // without earlier records.
        drawing->undo.Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelMoveAndUndo)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace database_sel_edit_bench
