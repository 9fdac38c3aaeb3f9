#pragma once

// What the view benchmarks share: a seeded sequence of numbers (the same drawing on every run) and the
// timed redraw of a view into a picture of its size.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"

// Numbers in [0, 1) from a linear congruential sequence started at `seed`.
class BenchSequence {
public:
    explicit BenchSequence(uint64_t seed) : seed_(seed) {}
    double Next() {
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed_ >> 11) / double(1ull << 53);
    }

private:
    uint64_t seed_;
};

// Renders the view once (spatial indexes and caches are built on first use), then times full redraws:
// the picture filled with the background and the whole render pass.
inline void TimeViewRedraws(benchmark::State& state, VzWindow& view, int width, int height,
                            COLORREF background = 0x202020) {
    VzBitmap picture(width, height);
    VzDC dc(picture);
    view.RenderView(dc, VzWindow::kRenderMain);
    for (auto _ : state) {
        dc.FillSolidRect(VzRect{0, 0, width, height}, background);
        view.RenderView(dc, VzWindow::kRenderMain);
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["drawn"] = double(view.LastRenderCounts().drawn);
    state.counters["pixels"] = double(view.LastRenderCounts().pixels);
}
