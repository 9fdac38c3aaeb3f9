#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "entities/hatch/hatch_fill.h"
#include "entities/hatch/hatch_pattern.h"

namespace entities_hatch_fill_bench {

// A disc of radius 100 with a hole, both as rings of `points` points, hatched by a crosshatch of two
// families (spacing 1: 200 scan lines each, 560 spans in all) and, with dashes, cut into about 7,400 dashes.
void FillDisc(benchmark::State& state, bool dashed) {
    const int32_t points = static_cast<int32_t>(state.range(0));
    std::vector<CGePoint> ring;
    for (const double radius : {100.0, 40.0})
        for (int32_t i = 0; i < points; ++i) {
            const double a = 2.0 * std::numbers::pi * i / points;
            ring.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
    const int32_t sizes[] = {points, points};
    VzHatchFillInput input;
    input.scale = 1.0;
    input.extents = CGeLine{-100, -100, 100, 100};
    input.points = ring;
    input.loopSizes = sizes;
    const double dashes[] = {5.0, -2.5};
    VzHatchPatternLine lines[2];
    MakeHatchPatternLine(std::numbers::pi / 4, 0, 0, 0, 1, dashes, dashed ? 2 : 0, lines[0]);
    MakeHatchPatternLine(3 * std::numbers::pi / 4, 0, 0, 0.5, 1, dashes, dashed ? 2 : 0, lines[1]);
    std::vector<VzHatchDash> out;
    for (auto _ : state) {
        const VzHatchFillResult r = FillHatch(input, lines, out);
        benchmark::DoNotOptimize(r.segments);
    }
    state.counters["segments"] = static_cast<double>(out.size());
}

void BM_HatchFillDisc(benchmark::State& state) { FillDisc(state, false); }
void BM_HatchFillDiscDashed(benchmark::State& state) { FillDisc(state, true); }

BENCHMARK(BM_HatchFillDisc)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchFillDiscDashed)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace entities_hatch_fill_bench
