// Joining every chain of a block of 100,000 loose segments as the view's join command does it: with a
// progress display that reads the clock at every report, and inside one undo group (the pieces are kept,
// erased, and one join record per chain names them), against the plain join that deletes the pieces.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/join_progress.h"
#include "database/undo.h"

namespace join_all_command_bench {

using Segments = std::vector<std::pair<CGePoint, CGePoint>>;

// Chains of 1 to 20 segments along monotone walks, each chain in a cell of its own, shuffled and half of
// them turned round: `count` segments in all.
Segments MakeChains(int64_t count) {
    Segments out;
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> length(1, 20), step(0, 1);
    for (int64_t cell = 0; int64_t(out.size()) < count; ++cell) {
        CGePoint p{double(cell % 500) * 100.0, double(cell / 500) * 100.0};
        const int n = length(rng);
        for (int i = 0; i < n && int64_t(out.size()) < count; ++i) {
            CGePoint q = p;
            (step(rng) ? q.x : q.y) += 2.0;
            out.push_back({p, q});
            p = q;
        }
    }
    std::shuffle(out.begin(), out.end(), rng);
    std::bernoulli_distribution flip(0.5);
    for (auto& s : out)
        if (flip(rng))
            std::swap(s.first, s.second);
    return out;
}

// What the view's display costs the join between its updates: a clock reading per report.
class ClockReadingProgress final : public VzJoinProgress {
public:
    bool Report(int32_t, int64_t a, int64_t) override {
        const auto now = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(now);
        last_ = a;
        ++reports_;
        return true;
    }
    int64_t reports_ = 0, last_ = 0;
};

void BM_JoinAllSegments(benchmark::State& state) {
    const Segments segments = MakeChains(state.range(0));
    const bool asCommand = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineEventState().Reset();
        auto drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbBlock* block = drawing->ModelSpace();
        for (const auto& s : segments)
            block->AddLine(s.first, s.second);
        ClockReadingProgress progress;
        state.ResumeTiming();
        size_t joined = 0, made = 0;
        if (asCommand) {
            drawing->undo.BeginGroup();
            block->JoinAllProgress(0.01, joined, made, &progress);
            drawing->undo.EndGroupOrDrop();
        } else {
            block->JoinAllProgress(0.01, joined, made, nullptr);
        }
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(segments.size()));
}
BENCHMARK(BM_JoinAllSegments)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace join_all_command_bench
