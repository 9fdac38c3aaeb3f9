// Layer property gets, which every layer-aware caller makes (property window, layer lists, hosts): through
// the layer itself and, while a layer-property viewport is set, through that viewport's overrides of n
// layers; and a redirected put, which also reports the change of the overrides.

#include <benchmark/benchmark.h>

#include <vector>

#include "database/block_table.h"
#include "database/layer.h"
#include "database/prop_exchange.h"
#include "database_bench_drawing.h"
#include "entities/layout/layer_prop_viewport.h"
#include "entities/layout/viewport.h"

namespace viewport_layer_bench {

struct Overrides {
    std::unique_ptr<VzDrawing> drawing = NewBenchDrawing();
    VzDbViewport* vp = nullptr;
    std::vector<VzDbLayer*> layers;

    explicit Overrides(int64_t n) {
        VzDbBlock* layout = drawing->Blocks().AddLayout(u"");
        vp = layout->AddViewport(CGePoint{0, 0}, 10, 10, CGePoint{0, 0}, 1, 0);
        for (int64_t i = 0; i < n; ++i)
            if (VzDbLayer* l = drawing->Layers().Add(u"", 0x80000001u, nullptr, 0)) {
                layers.push_back(l);
                vp->AddLayer(*l);
            }
    }
};

// Arg 0: the layers answer themselves; arg 1: redirected to the viewport.
void BM_LayerColorGet(benchmark::State& state) {
    Overrides o(state.range(1));
    SetLayerPropViewport(state.range(0) ? o.vp : nullptr);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(o.layers[i]->GetProp(VZ_PROP_LAYER_COLORI));
        if (++i == o.layers.size())
            i = 0;
    }
    SetLayerPropViewport(nullptr);
}
BENCHMARK(BM_LayerColorGet)->Args({0, 100})->Args({1, 10})->Args({1, 100})->Args({1, 299});

void BM_RedirectedColorPut(benchmark::State& state) {
    Overrides o(state.range(0));
    SetLayerPropViewport(o.vp);
    size_t i = 0;
    int32_t colour = 1;
    for (auto _ : state) {
        EnginePropExchange().intValue = colour;
        benchmark::DoNotOptimize(o.layers[i]->PutProp(VZ_PROP_LAYER_COLORI, kVzPropInt));
        if (++i == o.layers.size()) {
            i = 0;
            colour = colour % 255 + 1;
        }
    }
    SetLayerPropViewport(nullptr);
}
BENCHMARK(BM_RedirectedColorPut)->Arg(10)->Arg(299);

}  // namespace viewport_layer_bench
