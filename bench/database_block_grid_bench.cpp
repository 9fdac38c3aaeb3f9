// Entity grid build (join-all and the overlapping-lines clean-up sort a whole block into it) and the
// select-all / apply-pick paths over a large block.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/block.h"
#include "entities/linear/line.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/selection_settings.h"

namespace database_block_grid_bench {

// `count` short lines scattered over a square of side 1000.
void Fill(VzDbBlock* block, int64_t count) {
    // The seed is fixed, so every call scatters the same lines and runs can be compared.
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 53 bits of the seed, and dividing by 2^53 maps them to a double
        // from 0 up to but not including 1.
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int64_t i = 0; i < count; ++i) {
        const double x = next() * 1000.0, y = next() * 1000.0;
        // Braces evaluate left to right and the first point draws no numbers, so the sequence of
        // draws does not depend on argument evaluation order.
        block->AddLine(CGePoint{x, y}, CGePoint{x + next() * 10.0, y + next() * 10.0})->Update();
    }
    block->UpdateExtents(nullptr);
}

void BuildGrid(benchmark::State& state, int32_t mode) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* ms = drawing.ModelSpace();
    Fill(ms, state.range(0));
    // Accepts every entity it is asked about, so the callback filters nothing out.
    auto accept = [](VzDbEntity*, const CQyList&, void*, int32_t) { return true; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(ms->BuildEntityGrid(mode, nullptr, accept, nullptr, nullptr, nullptr, nullptr));
        // Freed inside the timed loop: the figure covers build and release, and the next build
        // starts without the old grid.
        ms->FreeEntityGrid();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GridOneCell(benchmark::State& state) { BuildGrid(state, kVzGridOneCell); }
void BM_GridTouching(benchmark::State& state) { BuildGrid(state, kVzGridTouching); }
BENCHMARK(BM_GridOneCell)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTouching)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_SelectAllThenPickHalf(benchmark::State& state) {
    EngineSelSettings().Reset();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* ms = drawing.ModelSpace();
    Fill(ms, state.range(0));
    for (auto _ : state) {
        ms->SelectAll();
        // Restarts at 0 on each pass, so the same entities are marked every time: the first gets
        // false, the second true, and 50000 of 100000 lines end up marked.
        int i = 0;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            e->SetPickMark((i++ & 1) != 0);
        ms->ApplyPick(true, true, false);
        ms->Unselect();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectAllThenPickHalf)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace database_block_grid_bench
