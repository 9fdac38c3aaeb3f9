// Placing references through the block's creator (what vzBlockAddBlockRef does): many references of one
// block that carries attribute definitions, and a chain of blocks each placing the one before. The first
// should grow linearly with the number of references (about 0.7 us each); the second grows with the square
// of the depth, since the loop check walks the chain below the block placed each time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/blockref/block_ref.h"

namespace entities_block_ref_create_bench {

void BM_AddBlockRefs(benchmark::State& state) {
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto d = NewBenchDrawing();
        VzDbBlock* room = d->Blocks().FindOrAdd(u"Room", nullptr);
        room->AddLine(CGePoint{0, 0}, CGePoint{4, 3});
        room->AddAttdef(0, u"NO", u"No?", u"1", CGePoint{1, 1}, 0, 0.5, 1, 0, 0);
        room->AddAttdef(0, u"AREA", u"Area?", u"12", CGePoint{1, 2}, 0, 0.5, 1, 0, 0);
        VzDbBlock* ms = d->ModelSpace();
        state.ResumeTiming();
        for (int64_t i = 0; i < count; ++i)
            benchmark::DoNotOptimize(
                ms->AddBlockRef(room, CGePoint{double(i % 1000) * 5, double(i / 1000) * 5}, 1, 1, 0));
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

void BM_AddNestedBlockRefs(benchmark::State& state) {
    const int64_t depth = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto d = NewBenchDrawing();
        VzDbBlock* inner = d->Blocks().FindOrAdd(u"N0", nullptr);
        inner->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        state.ResumeTiming();
        for (int64_t i = 1; i < depth; ++i) {
            const std::string name = "N" + std::to_string(i);
            VzDbBlock* outer = d->Blocks().FindOrAdd(std::u16string(name.begin(), name.end()), nullptr);
            benchmark::DoNotOptimize(outer->AddBlockRef(inner, CGePoint{1, 0}, 1, 1, 0));
            inner = outer;
        }
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(depth);
}

// Several repetitions: a run on a heap the process has just grown (or given back) is dominated by page
// faults; the median shows the creator's own cost.
BENCHMARK(BM_AddBlockRefs)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNestedBlockRefs)
    ->RangeMultiplier(5)
    ->Range(200, 5000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace entities_block_ref_create_bench
