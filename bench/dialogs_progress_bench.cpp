#include <benchmark/benchmark.h>

#include <cstdint>

#include "dialogs/progress_box.h"
#include "platform/gui_app.h"

// A long operation steps its progress box once per item: the box must cost next to nothing between its
// repaints (one per whole percentage). The two benchmarks run the same 10,000,000-item loop without and
// with a box; their difference is the box's overhead (run under QT_QPA_PLATFORM=offscreen without a
// display).

namespace progress_bench {

constexpr int64_t kItems = 10'000'000;

// The work of one item: a short chain of dependent arithmetic, about as long as the cheapest per-entity
// work of the engine's long operations.
inline uint64_t WorkOnItem(uint64_t state, int64_t item) {
    for (int k = 0; k < 12; ++k)
        state = state * 6364136223846793005ull + static_cast<uint64_t>(item) + 1442695040888963407ull;
    return state;
}

void BM_OperationWithoutProgressBox(benchmark::State& state) {
    for (auto _ : state) {
        uint64_t work = 1;
        for (int64_t i = 0; i < kItems; ++i)
            work = WorkOnItem(work, i);
        benchmark::DoNotOptimize(work);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_OperationWithoutProgressBox)->Unit(benchmark::kMillisecond);

// Opens the box, or marks the benchmark skipped.
bool OpenBox(benchmark::State& state, VzProgressBox& box) {
    if (!EnsureGuiApplication() || !box.Open(nullptr, 300, 90, u"Benchmark")) {
        state.SkipWithError("the progress box did not open (no GUI application?)");
        return false;
    }
    return true;
}

void BM_OperationWithProgressBox(benchmark::State& state) {
    VzProgressBox box;
    if (!OpenBox(state, box))
        return;
    box.SetText(u"Stepping 10,000,000 items...");
    uint64_t repaints = 0;
    for (auto _ : state) {
        box.SetRange(0, kItems - 1);
        const uint64_t before = box.RepaintCount();
        uint64_t work = 1;
        for (int64_t i = 0; i < kItems; ++i) {
            work = WorkOnItem(work, i);
            box.Step();
        }
        benchmark::DoNotOptimize(work);
        repaints = box.RepaintCount() - before;
    }
    state.counters["repaints"] = static_cast<double>(repaints);
    state.SetItemsProcessed(state.iterations() * kItems);
    box.Close();
}
BENCHMARK(BM_OperationWithProgressBox)->Unit(benchmark::kMillisecond);

// One repaint of the box (drawn into the window's back buffer and shown, the box's messages delivered): an
// operation of N items pays it 101 times in all, whatever N.
void BM_ProgressBoxRepaint(benchmark::State& state) {
    VzProgressBox box;
    if (!OpenBox(state, box))
        return;
    box.SetRange(0, 100);
    for (auto _ : state)
        box.SetText(u"Stepping 10,000,000 items...");
    box.Close();
}
BENCHMARK(BM_ProgressBoxRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace progress_bench
