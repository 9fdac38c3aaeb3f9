// The fix-up that runs after every load of a drawing, and the recount of record use, at drawing scale: both
// walk every entity a fixed number of times, so their cost grows linearly with the entities.

#include <benchmark/benchmark.h>

#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "entities/linear/line.h"
#include "database_bench_drawing.h"

namespace database_postload_bench {

std::unique_ptr<VzDrawing> DrawingWithLines(int64_t count) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    VzDbLayer* other = drawing->Layers().Add(u"Other", 0x80000003, nullptr, -3);
    for (int64_t i = 0; i < count; ++i) {
        VzDbLine* line = ms->AddLine(CGePoint{double(i % 1000), double(i / 1000)}, CGePoint{double(i % 1000) + 0.5, 1.0});
        if (i % 2)
            line->SetLayer(other);
        line->color = 0x80000000u + static_cast<uint32_t>(1 + i % 200);
    }
    return drawing;
}

void BM_PostLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = DrawingWithLines(state.range(0));
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->PostLoad(nullptr));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PostLoad)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_CountRecordUse(benchmark::State& state) {
    auto drawing = DrawingWithLines(state.range(0));
    for (auto _ : state)
        drawing->CountRecordUse();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CountRecordUse)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace database_postload_bench
