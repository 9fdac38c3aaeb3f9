// The measurement list of a drawing of 100,000 polylines (squares and open lines on 20 layers, 5 colours
// and 4 widths: 800 rows), and of 100,000 polylines that each have a width of their own (100,000 rows):
// the time per entity should stay flat, whatever the number of rows.

#include <benchmark/benchmark.h>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "bench_engine.h"
#include "ui/metre.h"

namespace metre_bench {

using namespace vzapi;

using zorvix_bench::StartEngine;

struct Drawing {
    HANDLE drw = nullptr;
    HANDLE model = nullptr;

    Drawing(int n, bool widthPerEntity) {
        drw = vzCreateDrawing();
        model = vzPropGetHandle(drw, VZ_PROP_DRW_BLOCK_MODEL);
        vzEventsEnable(0);
        HANDLE layers[20];
        for (int i = 0; i < 20; ++i) {
            const std::u16string name = u"Calque" + std::u16string(1, char16_t(u'A' + i));
            layers[i] = vzDrwAddLayer(drw, name.c_str(), u"7", nullptr, 0);
        }
        for (int i = 0; i < n; ++i) {
            const bool closed = i % 3 != 0;
            HANDLE p = vzBlockAddPolyline(model, 0, closed, 0);
            const double x = i % 1000, y = i / 1000;
            vzPlineAddVer(p, nullptr, x, y);
            vzPlineAddVer(p, nullptr, x + 0.5, y);
            vzPlineAddVer(p, nullptr, x + 0.5, y + 0.5);
            vzPlineAddVer(p, nullptr, x, y + 0.5);
            vzPlineEnd(p);
            vzPropPutHandle(p, VZ_PROP_ENT_LAYER, layers[i % 20]);
            vzPropPutInt(p, VZ_PROP_ENT_COLOR, 0x10 * (i % 5));
            vzPropPutFloat(p, VZ_PROP_PLINE_W, widthPerEntity ? 1e-6 * i : 0.1 * (i % 4));
        }
        vzEventsEnable(1);
    }
    ~Drawing() { vzDeleteDrawing(drw); }
};

void BM_MetreCalcul(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("the engine library did not start");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    Drawing d(n, state.range(1) != 0);
    for (auto _ : state) {
        cMetre m;
        benchmark::DoNotOptimize(m.Calcul(d.model, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MetreCalcul)->Args({10000, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace metre_bench
