// The rubber band of the drawing commands on a drawing of 1,000,000 lines: a mouse move while a circle, arc,
// ellipse, construction line, line or 3D face is under construction puts the frame the last paint left back on the
// window and draws the preview over it, so its cost must not grow with the drawing. Each benchmark counts
// the renders of the drawing during its moves (expected 0) beside the time of one move; the last one times
// a full redraw of the same view for comparison. Run under QT_QPA_PLATFORM=offscreen without a display.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "api/vizenta.h"
#include "commands/cmd_view.h"
#include "database_bench_drawing.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view_bench_support.h"

namespace commands_preview_bench {

constexpr int kWidth = 800, kHeight = 600;

// A command view of 800 x 600 pixels in a host window, showing the whole of a drawing of 1,000,000 short
// lines scattered over 10,000 x 10,000 units, rendered once.
struct PreviewScene {
    HWND host = nullptr;
    HANDLE handle = nullptr;
    VzCmdView* view = nullptr;
    std::unique_ptr<VzDrawing> drawing = NewBenchDrawing();

    PreviewScene() {
        EnsureGuiApplication();
        if (!VzTestResponder::Installed())
            VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        SetDefaultTexts();
        AddRandomShortLines(drawing->ModelSpace(), 1'000'000);
        host = TestMakeHostWidget(kWidth, kHeight);
        handle = host ? vzCreateWindow(host, 0) : nullptr;
        view = handle ? VzCmdView::Of(VzWindow::FromHandle(handle)) : nullptr;
        if (!view)
            return;
        view->SetBlock(drawing->ModelSpace(), false);
        vzWndResize(handle, 0, 0, kWidth, kHeight);
        vzWndZoomRect(handle, 0, 0, 10000, 10000);
        view->RestoreFocus();
        ProcessPendingEvents();
        PumpWindowMessages(host);
    }
    ~PreviewScene() {
        if (handle)
            vzDeleteWindow(handle);
        drawing.reset();
        if (host)
            TestDestroyHostWidget(host);
    }
    HWND Wnd() const { return view->Window(); }
    void ClickPixel(int x, int y) const {
        TestMouse(Wnd(), WM_MOUSEMOVE, x, y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, x, y);
        TestMouse(Wnd(), WM_LBUTTONUP, x, y);
    }
};

// Runs the command with the parameter, clicks the pixels that bring it to its rubber band, then times mouse
// moves over the view; the command is cancelled afterwards.
void TimePreviewMoves(benchmark::State& state, int32_t id, int32_t param, std::initializer_list<VzPoint> clicks) {
    PreviewScene scene;
    if (!scene.view) {
        state.SkipWithError("no view");
        return;
    }
    uint64_t renders = 0;
    bool ran = false;
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        ran = true;
        for (const VzPoint& p : clicks)
            scene.ClickPixel(p.x, p.y);
        const uint64_t paints = scene.view->PaintCount();
        int i = 0;
        for (auto _ : state) {
            // A walk over the view that never stops on a clicked pixel.
            const int x = 100 + (i * 37) % 600, y = 80 + (i * 53) % 440;
            TestMouse(scene.Wnd(), WM_MOUSEMOVE, x, y);
            ++i;
        }
        renders = scene.view->PaintCount() - paints;
        TestKey(scene.Wnd(), VK_ESCAPE);
        return 0;
    });
    vzWndExeCommand(scene.handle, id, param);
    if (!ran) {
        VzTestResponder::Clear();
        state.SkipWithError("the command did not run");
        return;
    }
    state.counters["renders"] = double(renders);
}

void BM_PreviewLine(benchmark::State& state) { TimePreviewMoves(state, 202, 1, {{300, 300}}); }
BENCHMARK(BM_PreviewLine)->Unit(benchmark::kMicrosecond);

void BM_PreviewCircleRadius(benchmark::State& state) { TimePreviewMoves(state, 209, 1, {{400, 300}}); }
BENCHMARK(BM_PreviewCircleRadius)->Unit(benchmark::kMicrosecond);

void BM_PreviewCircleThreePoints(benchmark::State& state) {
    TimePreviewMoves(state, 209, 3, {{300, 300}, {500, 320}});
}
BENCHMARK(BM_PreviewCircleThreePoints)->Unit(benchmark::kMicrosecond);

void BM_PreviewArcThreePoints(benchmark::State& state) { TimePreviewMoves(state, 210, 1, {{300, 300}, {400, 200}}); }
BENCHMARK(BM_PreviewArcThreePoints)->Unit(benchmark::kMicrosecond);

void BM_PreviewArcCentreStartEnd(benchmark::State& state) {
    TimePreviewMoves(state, 210, 5, {{400, 300}, {500, 300}});
}
BENCHMARK(BM_PreviewArcCentreStartEnd)->Unit(benchmark::kMicrosecond);

void BM_PreviewEllipseAxis(benchmark::State& state) { TimePreviewMoves(state, 211, 1, {{300, 300}, {500, 300}}); }
BENCHMARK(BM_PreviewEllipseAxis)->Unit(benchmark::kMicrosecond);

void BM_PreviewXlineThroughBase(benchmark::State& state) { TimePreviewMoves(state, 203, 1, {{400, 300}}); }
BENCHMARK(BM_PreviewXlineThroughBase)->Unit(benchmark::kMicrosecond);

void BM_PreviewFaceFourthCorner(benchmark::State& state) {
    TimePreviewMoves(state, 238, 2, {{300, 300}, {500, 300}, {500, 450}});
}
BENCHMARK(BM_PreviewFaceFourthCorner)->Unit(benchmark::kMicrosecond);

// What each move would cost if it rendered the drawing again.
void BM_PreviewComparedFullRedraw(benchmark::State& state) {
    PreviewScene scene;
    if (!scene.view) {
        state.SkipWithError("no view");
        return;
    }
    TimeViewRedraws(state, *scene.view, kWidth, kHeight);
}
BENCHMARK(BM_PreviewComparedFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace commands_preview_bench
