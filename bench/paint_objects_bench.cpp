// The host's point buffers and multi-polygons at a million points: building point by point, walking with
// the vertex cursor, moving, drawing and hatching must all stay linear in the number of points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "api/paint_objects.h"
#include "api/vizenta.h"

namespace paint_objects_bench {

constexpr int64_t kMillion = 1000000;

// A buffer of n points on a wavy line, built with the single-point builder.
HANDLE WavyBuffer(int64_t n) {
    HANDLE buffer = vzPaint_CreatePtbuf();
    for (int64_t i = 0; i < n; ++i)
        vzPaint_PtbufAddPoint2(buffer, static_cast<double>(i), std::sin(i * 0.01));
    return buffer;
}

void BM_BuildByAddPoint2(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        HANDLE buffer = WavyBuffer(n);
        state.PauseTiming();
        vzPaint_DeletePtbuf(buffer);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildByAddPoint2)->Arg(kMillion / 10)->Arg(kMillion)->Unit(benchmark::kMillisecond);

void BM_WalkByGetPoint(benchmark::State& state) {
    const int64_t n = state.range(0);
    HANDLE buffer = WavyBuffer(n);
    for (auto _ : state) {
        double x = 0, y = 0, sum = 0;
        for (int mode = 0; vzPaint_PtbufGetPoint(buffer, mode, &x, &y); mode = 1)
            sum += y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
    vzPaint_DeletePtbuf(buffer);
}
BENCHMARK(BM_WalkByGetPoint)->Arg(kMillion / 10)->Arg(kMillion)->Unit(benchmark::kMillisecond);

void BM_Move(benchmark::State& state) {
    const int64_t n = state.range(0);
    HANDLE buffer = WavyBuffer(n);
    for (auto _ : state)
        vzPaint_PtbufMove(buffer, 0.5, -0.5);
    state.SetItemsProcessed(state.iterations() * n);
    vzPaint_DeletePtbuf(buffer);
}
BENCHMARK(BM_Move)->Arg(kMillion / 10)->Arg(kMillion)->Unit(benchmark::kMillisecond);

// A wavy ring outline of n points (radius 1000 +- 50) with a round hole, hatched at 30 degrees with about
// 2000 scan lines. Each scan line meets a few edges, so the cost is the edges' sorting plus the spans.
void BM_HatchBigPolygon(benchmark::State& state) {
    const int64_t n = state.range(0);
    HANDLE buffer = vzPaint_CreatePtbuf();
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        const double r = 1000.0 + 50.0 * std::sin(40.0 * a);
        vzPaint_PtbufAddPoint2(buffer, r * std::cos(a), r * std::sin(a));
    }
    HANDLE source = vzPaint_CreateMpgon();
    vzPaint_MpgonAddPgon(source, buffer);
    vzPaint_PtbufClear(buffer);
    vzPaint_PtbufAddCircle(buffer, 0, 0, 300, 512);
    vzPaint_MpgonAddPgon(source, buffer);
    HANDLE lines = vzPaint_CreateMpgon();
    for (auto _ : state) {
        vzPaint_MpgonClear(lines);
        benchmark::DoNotOptimize(vzPaint_HatchGen(source, lines, 1.0, std::numbers::pi / 6, 0.0));
    }
    state.SetItemsProcessed(state.iterations() * n);
    vzPaint_DeleteMpgon(lines);
    vzPaint_DeleteMpgon(source);
    vzPaint_DeletePtbuf(buffer);
}
BENCHMARK(BM_HatchBigPolygon)->Arg(kMillion / 10)->Arg(kMillion)->Unit(benchmark::kMillisecond);

// Many buffers made and deleted again (oldest first): a delete finds its buffer without searching the list.
void BM_CreateDeleteManyBuffers(benchmark::State& state) {
    const int64_t n = state.range(0);
    std::vector<HANDLE> buffers(static_cast<size_t>(n));
    for (auto _ : state) {
        for (HANDLE& b : buffers)
            b = vzPaint_CreatePtbuf();
        for (HANDLE b : buffers)
            vzPaint_DeletePtbuf(b);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateDeleteManyBuffers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace paint_objects_bench
