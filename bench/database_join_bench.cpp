// Joining the chains of a block: squares drawn as shuffled loose lines, all joined into closed polylines,
// and one long chain of touching collinear lines (in order and shuffled) joined into one polyline.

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

using Lines = std::vector<std::pair<CGePoint, CGePoint>>;

// Times `join` on the model space of a fresh drawing holding the lines, once per iteration; making and
// freeing the drawing is not timed.
template <class Join>
void TimeJoins(benchmark::State& state, const Lines& lines, Join join) {
    for (auto _ : state) {
        state.PauseTiming();
        EngineEventState().Reset();
        auto drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbBlock* block = drawing->ModelSpace();
        for (const auto& l : lines)
            block->AddLine(l.first, l.second);
        state.ResumeTiming();
        join(block);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}

void BM_JoinAllProgressSquares(benchmark::State& state) {
    const int64_t squares = state.range(0);
    Lines lines;
    for (int64_t i = 0; i < squares; ++i) {
        const double x = double(i % 1000) * 20.0, y = double(i / 1000) * 20.0;
        lines.push_back({{x, y}, {x + 10, y}});
        lines.push_back({{x + 10, y + 10}, {x + 10, y}});
        lines.push_back({{x, y + 10}, {x + 10, y + 10}});
        lines.push_back({{x, y}, {x, y + 10}});
    }
    std::mt19937 rng(11);
    std::shuffle(lines.begin(), lines.end(), rng);
    TimeJoins(state, lines, [](VzDbBlock* block) {
        size_t joined = 0, made = 0;
        block->JoinAllProgress(0.01, joined, made, nullptr);
        benchmark::DoNotOptimize(made);
    });
}
BENCHMARK(BM_JoinAllProgressSquares)->Arg(1000)->Arg(25000)->Unit(benchmark::kMillisecond);

// The one-chain join (vzBlockJoinAll) of `range(0)` lines from (i, 0) to (i + 1, 0); range(1) shuffles
// them and turns every third one round.
void BM_JoinAllCollinearChain(benchmark::State& state) {
    const int64_t count = state.range(0);
    Lines lines;
    std::mt19937 rng(13);
    for (int64_t i = 0; i < count; ++i) {
        const CGePoint a{double(i), 0.0}, b{double(i + 1), 0.0};
        lines.push_back(state.range(1) && i % 3 == 0 ? std::make_pair(b, a) : std::make_pair(a, b));
    }
    if (state.range(1))
        std::shuffle(lines.begin(), lines.end(), rng);
    TimeJoins(state, lines, [](VzDbBlock* block) {
        VzDbPolyline* joined = nullptr;
        block->JoinAll(0.01, &joined);
        benchmark::DoNotOptimize(joined);
    });
}
BENCHMARK(BM_JoinAllCollinearChain)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace database_join_bench
