// The table look-ups a drawing reader makes once per entity (a record by id), and a drawing's reset.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "database/drawing.h"
#include "database/events.h"
#include "database/layer.h"
#include "database_bench_drawing.h"

namespace database_tables_bench {

// Looking layers up by id in a table of n layers, in random order.
void BM_LayerById(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    std::vector<uint64_t> ids;
    for (int64_t i = 0; i < state.range(0); ++i)
        ids.push_back(drawing->Layers().Add(u"", 1, nullptr, 0) ? drawing->nextId : 0);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawing->Layers().FindRecordById(ids[i]));
        if (++i == ids.size())
            i = 0;
    }
}
BENCHMARK(BM_LayerById)->Arg(10)->Arg(299);

// Emptying a drawing and making its default records again.
void BM_ResetToDefaults(benchmark::State& state) {
    EngineEventState().Reset();
    VzDrawing drawing;
    for (auto _ : state)
        drawing.ResetToDefaults();
}
BENCHMARK(BM_ResetToDefaults);

}  // namespace database_tables_bench
