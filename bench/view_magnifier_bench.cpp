#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "database/block.h"
#include "database/drawing.h"
#include "foundation/geometry/geom_state.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "view/view_window.h"
#include "database_bench_drawing.h"

namespace view_magnifier_bench {

intptr_t PointParam(int x, int y) {
    return intptr_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu));
}

// The magnifier's inset (200 x 200, 8 times) drawn at a new cursor place, as every mouse move draws it: a
// window-less view of 800 x 600 pixels over `count` short lines scattered over 10000 x 10000, showing 200 x
// 150 units around the middle.
void BM_ViewMagnifierInset(benchmark::State& state) {
    ResetGeometryState();
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    AddRandomShortLines(drawing->ModelSpace(), static_cast<size_t>(state.range(0)));
    VzWindow view;
    view.SetClientSize(800, 600, false);
    view.SetBlock(drawing->ModelSpace(), false);
    view.ZoomCenterScale(5000, 5000, 0.25);
    ViewMessageHandler(&view, nullptr, WM_SETFOCUS, 0, 0);
    view.SetMagnifier(true, 200, 200, 2, 1);
    VzBitmap frame(800, 600);
    VzDC dc(frame);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> px(0, 799), py(0, 599);
    view.DrawMagnifier(dc);  // spatial index and caches outside the timing
    for (auto _ : state) {
        const int x = px(rng), y = py(rng);
        ViewMessageHandler(&view, nullptr, WM_MOUSEMOVE, 0, PointParam(x, y));
        view.DrawMagnifier(dc);
        benchmark::DoNotOptimize(frame.Bits());
    }
    state.counters["drawn"] = double(view.LastRenderCounts().drawn);
}
BENCHMARK(BM_ViewMagnifierInset)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace view_magnifier_bench
