// Rectangular and polar arrays of a selection into many copies, made as one undo step and undone: the time
// per copy must stay flat as the array grows (the complexity fit reports O(N)).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/sel_edit.h"
#include "database/undo.h"
#include "entities/linear/line.h"
#include "entities/text/attdef.h"
#include "entities/linear/polyline.h"

namespace database_sel_array_bench {

// A drawing whose model space holds `others` lines, then a line and a three-vertex polyline, both selected
// (with `attdef`, an attribute definition instead of the line: each copy of it takes a free default tag).
std::unique_ptr<VzDrawing> DrawingWithSmallSelection(int64_t others, bool attdef = false) {
    EngineEventState().Reset();
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    VzDbBlock* ms = drawing->ModelSpace();
    for (int64_t i = 0; i < others; ++i)
        ms->AddLine(CGePoint{double(i), -10.0}, CGePoint{double(i), -5.0});
    if (attdef)
        ms->selection.Select(ms->AddAttdef(0, u"TAG1", u"Prompt", u"Value", CGePoint{}, 0, 1.0, 1.0, 0.0, 0.0), true);
    else
        ms->selection.Select(ms->AddLine(CGePoint{0.0, 0.0}, CGePoint{1.0, 1.0}), true);
    VzDbPolyline* p = AddPolylineToBlock(ms, 0, false, nullptr);
    p->AddVertex(CGePoint{0.0, 1.0}, 0.0);
    p->AddVertex(CGePoint{1.0, 1.0}, 0.5);
    p->AddVertex(CGePoint{1.0, 2.0}, 0.0);
    p->underConstruction = 0;
    p->Update();
    ms->selection.Select(p, true);
    ms->Update();
    return drawing;
}

// Runs the array of `items` times the selection (range 0) in one undo group in a drawing of range 1 other
// entities, then undoes and redoes it; the copies are counted.
template <class MakeArray>
void RunArray(benchmark::State& state, MakeArray make, bool attdef = false) {
    const int64_t items = state.range(0);
    const int64_t others = state.range(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = DrawingWithSmallSelection(others, attdef);
        VzDbBlock* ms = drawing->ModelSpace();
        state.ResumeTiming();
        drawing->undo.BeginGroup();
        make(*ms, items);
        drawing->undo.EndGroup();
        state.PauseTiming();
        const size_t made = ms->LiveEntityCount();
        state.ResumeTiming();
        drawing->undo.Undo(ms);
        state.PauseTiming();
        const size_t undone = ms->LiveEntityCount();
        state.ResumeTiming();
        drawing->undo.Redo(ms);
        state.PauseTiming();
        const auto expected = static_cast<size_t>(2 * items + others);
        if (made != expected || undone != static_cast<size_t>(2 + others) || ms->LiveEntityCount() != expected)
            state.SkipWithError("the array did not make every copy, or undo and redo did not give them back");
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(items);
    state.SetItemsProcessed(state.iterations() * items);
}

void MakeRectArray(VzDbBlock& ms, int64_t items) {
    VzSelArrayRectParams p;
    p.columns = 100;
    p.rows = static_cast<int32_t>(items / 100);
    p.columnSpacing = 3.0;
    p.rowSpacing = 4.0;
    p.angle = 0.25;
    p.rotateItems = 1;
    ms.SelArrayRect(p);
}

void MakePolarArray(VzDbBlock& ms, int64_t items) {
    VzSelArrayPolarParams p;
    p.basePoint = {100.0, 0.0};
    p.mode = 0;
    p.count = static_cast<int32_t>(items);
    p.fillAngle = 2.0 * std::numbers::pi;
    p.rotateItems = 1;
    ms.SelArrayPolar(p);
}

// Growing arrays in an otherwise empty drawing: the complexity fit.
void BM_SelArrayRectAndUndo(benchmark::State& state) { RunArray(state, MakeRectArray); }
BENCHMARK(BM_SelArrayRectAndUndo)->ArgsProduct({{2500, 10000, 40000, 160000}, {0}})->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_SelArrayPolarAndUndo(benchmark::State& state) { RunArray(state, MakePolarArray); }
BENCHMARK(BM_SelArrayPolarAndUndo)->ArgsProduct({{2500, 10000, 40000, 160000}, {0}})->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// 10,000 copies in drawings that already hold many entities: the time must not grow with them.
void BM_SelArrayRectAmongOthers(benchmark::State& state) { RunArray(state, MakeRectArray); }
BENCHMARK(BM_SelArrayRectAmongOthers)->ArgsProduct({{10000}, {0, 50000, 200000}})->Unit(benchmark::kMillisecond);

void BM_SelArrayPolarAmongOthers(benchmark::State& state) { RunArray(state, MakePolarArray); }
BENCHMARK(BM_SelArrayPolarAmongOthers)->ArgsProduct({{10000}, {0, 50000, 200000}})->Unit(benchmark::kMillisecond);

// Copies of an attribute definition: each one reads the block's definitions (up to a thousand) for a free
// default tag, never the block's other entities.
void BM_SelArrayRectWithAttdef(benchmark::State& state) { RunArray(state, MakeRectArray, true); }
BENCHMARK(BM_SelArrayRectWithAttdef)->ArgsProduct({{2500, 10000}, {0, 100000}})->Unit(benchmark::kMillisecond);

}  // namespace database_sel_array_bench
