#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialogs/layouts_manager.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"

// The Layouts manager over a drawing of 10,000 layouts: opening it (rows in tab order, the first screen
// painted) and closing it, and sorting its rows by name and by number of objects. Run under
// QT_QPA_PLATFORM=offscreen without a display.

namespace layouts_manager_bench {

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    VzLayoutsHost host;

    explicit Scene(int layouts) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        uint32_t seed = 12345;
        for (int i = 0; i < layouts; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const std::string name = "Feuille " + std::to_string(seed % 1000003u) + "-" + std::to_string(i);
            drawing->Blocks().AddLayout(std::u16string(name.begin(), name.end()));
        }
        VzDbBlock* shown = drawing->Blocks().GetModelSpace();
        host.shownBlock = [shown] { return shown; };
        host.showBlock = [](VzDbBlock*) {};
    }
    // Runs the manager with the script acting on it, then Cancel.
    void Run(std::function<void(HWND)> act) {
        VzTestResponder::Expect(VzModalKind::Dialog, [act](VzModal& m) -> intptr_t {
            act(m.window);
            TestClick(m.window, 2);
            return 0;
        });
        RunLayoutsManager(host, *drawing);
    }
};

void BM_LayoutsManagerOpen(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Run([](HWND dialog) { UpdateWindow(dialog); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutsManagerOpen)->Arg(10'000)->Unit(benchmark::kMillisecond);

// One opening and the sorts by name, by objects and by name again (the opening's cost is in the benchmark
// above).
void BM_LayoutsManagerSort(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Run([](HWND) {
            CQyGridWnd& grid = LayoutsManagerState().grid;
            grid.ClickHeader(kLoColName);
            grid.ClickHeader(kLoColObjects);
            grid.ClickHeader(kLoColName);
            benchmark::DoNotOptimize(grid.GetRow(0));
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutsManagerSort)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace layouts_manager_bench
