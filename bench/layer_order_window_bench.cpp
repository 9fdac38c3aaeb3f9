#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/layer.h"
#include "dialogs/layer_order_window.h"
#include "entities/linear/line.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

// The layer draw-order window over a drawing of 10,000 layers (and ten lines on each, 100,000 lines in all):
// opening it (the list and its first painting) and one drag that moves the bottom layer to the top (new
// order values, the layer table sorted, the shown block's entities regrouped). Run under
// QT_QPA_PLATFORM=offscreen without a display.

namespace layer_order_bench {

struct Scene {
    HWND host = nullptr;
    HANDLE h = nullptr;
    VzWindow* view = nullptr;
    std::unique_ptr<VzDrawing> drawing;

    Scene(int layers, int linesPerLayer) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        EngineEventState().Reset();
        host = TestMakeHostWidget(800, 500);
        h = vzCreateWindow(host, 0);
        view = VzWindow::FromHandle(h);
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbBlock* ms = drawing->ModelSpace();
        for (int i = 0; i < layers; ++i) {
            const std::string name = "Calque " + std::to_string(i);
            VzDbLayer* layer = drawing->Layers().Add(std::u16string(name.begin(), name.end()), 7, nullptr, -3);
            for (int k = 0; k < linesPerLayer; ++k)
                ms->AddLine(CGePoint{double(i), double(k)}, CGePoint{double(i) + 1, double(k)})->SetLayer(layer);
        }
        view->SetBlock(ms, false);
        CLayerWnd::Instance().Reset();
    }
    ~Scene() {
        CLayerWnd::Instance().Reset();
        vzDeleteWindow(h);
        drawing.reset();
        TestDestroyHostWidget(host);
    }
};

void BM_LayerOrderOpen(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        CLayerWnd::Instance().Open(*scene.view);
        UpdateWindow(CLayerWnd::Instance().Window());
        benchmark::DoNotOptimize(CLayerWnd::Instance().Rows().data());
        CLayerWnd::Instance().Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayerOrderOpen)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_LayerOrderDropBottomToTop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CLayerWnd& wnd = CLayerWnd::Instance();
    wnd.Open(*scene.view);
    for (auto _ : state) {
        const int n = static_cast<int>(wnd.Rows().size());
        benchmark::DoNotOptimize(wnd.Drop(n - 1, 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Without entities (the layer table alone) and with 100,000 lines to regroup.
BENCHMARK(BM_LayerOrderDropBottomToTop)->Args({10'000, 0})->Args({10'000, 10})->Unit(benchmark::kMillisecond);

}  // namespace layer_order_bench
