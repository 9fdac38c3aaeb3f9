#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"
#include "platform/window.h"
#include "view/view_window.h"
#include "database_bench_drawing.h"

namespace view_mouse_bench {

// A view that lets the benchmark pick as a click does.
class MouseView : public VzWindow {
public:
    using VzWindow::SelectByPick;
    using VzWindow::SelectByRect;
};

// A window-less view of 800 x 600 pixels over a model space of `count` short lines scattered over
// 10000 x 10000, showing 200 x 150 units around the middle; the view has the focus, so moves are followed.
struct MouseFixture {
    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
    MouseView view;
    explicit MouseFixture(size_t count) {
        ResetGeometryState();
        EngineSelSettings().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        AddRandomShortLines(ms, count);
        view.SetClientSize(800, 600, false);
        view.SetBlock(ms, false);
        view.ZoomCenterScale(5000, 5000, 0.25);
        ViewMessageHandler(&view, nullptr, WM_SETFOCUS, 0, 0);
        // The spatial index is built outside the timing.
        view.SelectByPick(VzDRect{0, 0, 1, 1}, false, false);
    }
};

intptr_t PointParam(int x, int y) {
    return intptr_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu));
}

// A mouse move: the cursor's point, its adjustment and the host's move event.
void BM_ViewMouseMove(benchmark::State& state) {
    MouseFixture f(static_cast<size_t>(state.range(0)));
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> px(0, 799), py(0, 599);
    for (auto _ : state) {
        const int x = px(rng), y = py(rng);
        ViewMessageHandler(&f.view, nullptr, WM_MOUSEMOVE, 0, PointParam(x, y));
    }
    // Only a view with the focus follows the mouse: make sure the moves were taken.
    const VzPixelPoint last = f.view.CursorPixel();
    ViewMessageHandler(&f.view, nullptr, WM_MOUSEMOVE, 0, PointParam(last.x == 5 ? 6 : 5, 7));
    if (!f.view.HasFocus() || f.view.CursorPixel().y != 7)
        state.SkipWithError("the view did not follow the mouse");
}
BENCHMARK(BM_ViewMouseMove)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A click's pick: the entity under the pick box found and selected (or the selection replaced).
void BM_ViewPickClick(benchmark::State& state) {
    MouseFixture f(static_cast<size_t>(state.range(0)));
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> px(0, 799), py(0, 599);
    const double half = EngineSelSettings().pickBoxSize * f.view.UnitsPerPixel();
    for (auto _ : state) {
        const int x = px(rng), y = py(rng);
        const VzDPoint p = f.view.PixelToDrawing(x, y);
        benchmark::DoNotOptimize(
            f.view.SelectByPick(VzDRect{p.x - half, p.y - half, p.x + half, p.y + half}, false, false));
    }
}
BENCHMARK(BM_ViewPickClick)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A selection window of 40 x 40 pixels (10 x 10 units) replacing the selection.
void BM_ViewWindowSelect(benchmark::State& state) {
    MouseFixture f(static_cast<size_t>(state.range(0)));
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> px(0, 759), py(40, 599);
    for (auto _ : state) {
        const int x = px(rng), y = py(rng);
        const VzDPoint a = f.view.PixelToDrawing(x, y);
        f.view.SelectByRect(VzDRect{a.x, a.y, a.x + 10, a.y + 10}, false, false, false);
    }
}
BENCHMARK(BM_ViewWindowSelect)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace view_mouse_bench
