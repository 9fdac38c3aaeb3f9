// Change notification and undo at drawing scale: a million recorded property changes undone and redone
// as one step, the entity-property event with a host procedure, and the deletion of entities that undo
// records name.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "entities/linear/line.h"
#include "database/undo.h"
#include "database_bench_drawing.h"

namespace database_undo_bench {

std::unique_ptr<VzDrawing> NewDrawingWithLines(int64_t count, std::vector<VzDbEntity*>& lines) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    lines.clear();
    lines.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        lines.push_back(ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0}));
    return drawing;
}

void CountingProc(void* handle) { ++*static_cast<int64_t*>(static_cast<VzEventRecord*>(handle)->userPtr); }

// One step of a colour change on every line (kind 11 records), undone and redone.
void BM_UndoRedoPropertyStep(benchmark::State& state) {
    std::vector<VzDbEntity*> lines;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewDrawingWithLines(state.range(0), lines);
        drawing->undo.BeginGroup();
        for (VzDbEntity* e : lines)
            e->SetColor(0x80000005);
        drawing->undo.EndGroup();
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->undo.Undo(drawing->ModelSpace()));
        benchmark::DoNotOptimize(drawing->undo.Redo(drawing->ModelSpace()));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRedoPropertyStep)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Property changes reported to a host procedure, with recording.
void BM_PropertyEventWithHost(benchmark::State& state) {
    std::vector<VzDbEntity*> lines;
    auto drawing = NewDrawingWithLines(1000, lines);
    int64_t calls = 0;
    SetEventProc(VZ_EVENT_ENTPROP, &CountingProc, 0, &calls);
    uint32_t colour = 1;
    for (auto _ : state) {
        drawing->undo.Clear();  // the list would otherwise grow with every iteration
        drawing->undo.BeginGroup();
        for (VzDbEntity* e : lines)
            e->SetColor(0x80000000 + (colour & 0xFF));
        drawing->undo.EndGroup();
        ++colour;
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
    EngineEventState().Reset();
}
BENCHMARK(BM_PropertyEventWithHost);

// Deleting every other line in one batch while a recorded step names every line.
void BM_DeleteNamedEntities(benchmark::State& state) {
    std::vector<VzDbEntity*> lines;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewDrawingWithLines(state.range(0), lines);
        drawing->undo.BeginGroup();
        for (VzDbEntity* e : lines)
            e->SetColor(0x80000005);
        drawing->undo.EndGroup();
        std::vector<VzDbEntity*> doomed;
        for (size_t i = 0; i < lines.size(); i += 2)
            doomed.push_back(lines[i]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->ModelSpace()->DestroyEntities(doomed));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
BENCHMARK(BM_DeleteNamedEntities)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace database_undo_bench
