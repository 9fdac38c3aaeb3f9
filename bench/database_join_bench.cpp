// Joining every chain of a block: squares drawn as shuffled loose lines, joined into closed polylines.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"

namespace database_join_bench {

void BM_JoinAllProgressSquares(benchmark::State& state) {
    const int64_t squares = state.range(0);
    std::vector<std::pair<CGePoint, CGePoint>> lines;
    for (int64_t i = 0; i < squares; ++i) {
        const double x = double(i % 1000) * 20.0, y = double(i / 1000) * 20.0;
        lines.push_back({{x, y}, {x + 10, y}});
        lines.push_back({{x + 10, y + 10}, {x + 10, y}});
        lines.push_back({{x, y + 10}, {x + 10, y + 10}});
        lines.push_back({{x, y}, {x, y + 10}});
    }
    std::mt19937 rng(11);
    std::shuffle(lines.begin(), lines.end(), rng);
    for (auto _ : state) {
        state.PauseTiming();
        EngineEventState().Reset();
        auto drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbBlock* block = drawing->ModelSpace();
        for (const auto& l : lines)
            block->AddLine(l.first, l.second);
        state.ResumeTiming();
        size_t joined = 0, made = 0;
        block->JoinAllProgress(0.01, joined, made, nullptr);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(BM_JoinAllProgressSquares)->Arg(1000)->Arg(25000)->Unit(benchmark::kMillisecond);

}  // namespace database_join_bench
