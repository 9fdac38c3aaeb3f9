// Offset of polylines of 100,000 vertices: an open zig-zag with bulges, a closed outline (both sides), and
// a zig-zag whose turns back leave a spike or loop at every vertex. The time per vertex should stay flat as
// the count grows (run with the counts below: 10,000 and 100,000).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "database/block.h"
#include "entities/linear/polyline.h"
#include "database_bench_drawing.h"

namespace entities_polyline_offset_bench {

struct Fixture : PolylineBenchDrawing {
    // kind 0: open zig-zag, every fourth vertex with a bulge; kind 1: closed wavy ring; kind 2: open
    // saw-tooth that turns nearly back on itself at every vertex.
    Fixture(int kind, int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            CGePoint p;
            double bulge = 0.0;
            if (kind == 0) {
                p = CGePoint{double(i), double(i % 2) * 3.0};
                bulge = i % 4 == 1 ? 0.3 : 0.0;
            } else if (kind == 1) {
                const double a = 2.0 * std::numbers::pi * double(i) / double(n);
                const double r = 1000.0 + (i % 2 ? 1.0 : 0.0);
                p = CGePoint{r * std::cos(a), r * std::sin(a)};
            } else {
                p = CGePoint{double(i) * 0.05, double(i % 2) * 5.0};
            }
            pl->LinkVertex(new VzVertex(pl, p, bulge, 0.0, 0.0));
        }
        if (kind == 1) {
            pl->plineFlags |= kPlineClosed;
            pl->SetClosedFlag(true);
        }
        pl->Update();
    }
};

void BM_PolylineOffset(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), state.range(1));
    const double distance = state.range(2) == 0 ? 0.2 : -0.2;
    for (auto _ : state) {
        int count = 0;
        VzDbEntity* first = nullptr;
        f.pl->Offset(distance, count, first);
        benchmark::DoNotOptimize(count);
        state.PauseTiming();
        while (f.pl->owner->EntityCount() > 1)
            f.pl->owner->RemoveLastEntity();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_PolylineOffset)
    ->ArgsProduct({{0, 1, 2}, {10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace entities_polyline_offset_bench
