// Loading a host's sort table into a large block (what vzBlockSortEnts2 does before it sorts): every
// entity finds its pair by id, so the cost must stay linear in the block's size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "database_bench_drawing.h"
#include "database/block.h"
#include "entities/linear/line.h"

namespace api_block_bench {

void BM_LoadSortValues(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    const int64_t count = state.range(0);
    std::vector<VzDbBlock::SortPair> table;
    table.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        VzDbLine* line = ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i) + 1.0, 1.0});
        table.push_back({line->GetId(), static_cast<uint64_t>((i * 7919) % count)});
    }
    // The host's table in another order than the block's list.
    for (size_t i = 0; i + 1 < table.size(); i += 2)
        std::swap(table[i], table[i + 1]);
    for (auto _ : state) {
        ms->LoadSortValues(table);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadSortValues)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace api_block_bench
