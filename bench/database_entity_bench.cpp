// Entities at drawing scale: creating a million lines in a block, undoing their creation as one step, and
// deleting them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/line.h"
#include "database/undo.h"
#include "database_bench_drawing.h"

namespace database_entity_bench {

void FillLines(VzDbBlock* block, int64_t count, bool announce) {
    for (int64_t i = 0; i < count; ++i) {
        VzDbLine* line = block->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0});
        if (announce)
            block->AnnounceEntity(line);
    }
}

// AddLine for every line.
void BM_CreateLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        VzDbBlock* ms = drawing->ModelSpace();
        state.ResumeTiming();
        FillLines(ms, state.range(0), false);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// AddLine and the announcement (event 132, undo record 12) inside one undo group.
void BM_CreateLinesRecorded(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        VzDbBlock* ms = drawing->ModelSpace();
        state.ResumeTiming();
        drawing->undo.BeginGroup();
        FillLines(ms, state.range(0), true);
        drawing->undo.EndGroup();
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateLinesRecorded)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undoing the recorded creation of every line as one step (each line erased), then redoing it.
void BM_UndoRedoCreation(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        VzDbBlock* ms = drawing->ModelSpace();
        drawing->undo.BeginGroup();
        FillLines(ms, state.range(0), true);
        drawing->undo.EndGroup();
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->undo.Undo(ms));
        benchmark::DoNotOptimize(drawing->undo.Redo(ms));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRedoCreation)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Deleting every line at once, after an undone creation step (the undo list names every line).
void BM_DeleteAllRecorded(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        VzDbBlock* ms = drawing->ModelSpace();
        drawing->undo.BeginGroup();
        FillLines(ms, state.range(0), true);
        drawing->undo.EndGroup();
        drawing->undo.Undo(ms);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ms->DestroyErasedEntities());
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteAllRecorded)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Deleting the lines one at a time in random order (no undo record names them).
void BM_DeleteOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        VzDbBlock* ms = drawing->ModelSpace();
        FillLines(ms, state.range(0), false);
        std::vector<VzDbEntity*> all;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            all.push_back(e);
        std::shuffle(all.begin(), all.end(), std::mt19937(1));
        state.ResumeTiming();
        for (VzDbEntity* e : all)
            ms->DestroyEntity(e);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteOneByOne)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Walking the list and looking every entity up by its id.
void BM_WalkAndFindById(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    FillLines(ms, state.range(0), false);
    for (auto _ : state) {
        size_t found = 0;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            found += ms->FindEntityById(e->key) == e ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkAndFindById)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace database_entity_bench
