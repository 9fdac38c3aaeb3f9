// Unselecting a large selection entity by entity (what a host does through vzBlockSelectEnt with 0): each
// call must cost the same whatever the size of the selection.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/selection.h"
#include "database_bench_drawing.h"
#include "entities/linear/line.h"

namespace {

void BM_UnselectOneByOne(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    const int64_t count = state.range(0);
    std::vector<VzDbEntity*> lines;
    for (int64_t i = 0; i < count; ++i)
        lines.push_back(ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i) + 1.0, 1.0}));
    // Unselected in another order than they were selected in.
    std::vector<VzDbEntity*> order = lines;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (auto _ : state) {
        state.PauseTiming();
        for (VzDbEntity* e : lines)
            ms->SelectEntity(e, true);
        state.ResumeTiming();
        for (VzDbEntity* e : order)
            ms->SelectEntity(e, false);
        benchmark::DoNotOptimize(ms->selection.Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnselectOneByOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
