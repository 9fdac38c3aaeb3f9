// The selection editing commands on 100,000 selected lines, run in a real command view as a user runs
// them: what the user waits for after the deciding click of MOVE and ROTATE (the edit in one undo step, the
// grips, the view brought up to date and redrawn), ERASE, the undo of each, and one mouse move of MOVE's
// preview. Run under QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "api/vizenta.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection.h"
#include "database/undo.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/win_defs.h"
#include "view/view_window.h"

namespace commands_sel_edit_bench {

constexpr int32_t kErase = 411, kMove = 412, kRotate = 413;

using Clock = std::chrono::steady_clock;

// A command view of 800 x 500 pixels over a drawing of `count` selected lines, each 1 unit long, on a
// 1000 x 1000 grid.
struct Scene {
    HWND host = nullptr;
    HANDLE h = nullptr;
    VzCmdView* view = nullptr;
    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;

    explicit Scene(int64_t count) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        EngineEventState().Reset();
        host = TestMakeHostWidget(800, 500);
        h = vzCreateWindow(host, 0);
        view = VzCmdView::Of(VzWindow::FromHandle(h));
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        for (int64_t i = 0; i < count; ++i) {
            const double x = double(i % 1000), y = double(i / 1000);
            ms->selection.Select(ms->AddLine(CGePoint{x, y}, CGePoint{x + 0.5, y + 0.5}), true);
        }
        ms->Update();
        view->SetBlock(ms, false);
        vzWndResize(h, 0, 0, 800, 500);
        vzWndZoomRect(h, -100, -100, 1100, 1100);
        vzPropPutBool(h, 360, 0);  // no object snap: the clicks land where they are
        view->Redraw();
    }
    ~Scene() {
        if (h)
            vzDeleteWindow(h);
        drawing.reset();
        if (host)
            TestDestroyHostWidget(host);
        VzTestResponder::Uninstall();
    }

    void Click(double x, double y, uint32_t keys = 0) {
        const VzPixelPoint p = view->DrawingToPixel(x, y);
        TestMouse(view->Window(), WM_MOUSEMOVE, p.x, p.y, keys);
        TestMouse(view->Window(), WM_LBUTTONDOWN, p.x, p.y, keys);
        TestMouse(view->Window(), WM_LBUTTONUP, p.x, p.y, keys);
    }
    void MoveTo(double x, double y) {
        const VzPixelPoint p = view->DrawingToPixel(x, y);
        TestMouse(view->Window(), WM_MOUSEMOVE, p.x, p.y);
    }
    // Runs a command while `script` drives it.
    void Run(int32_t id, std::function<void()> script, int32_t param = 0) {
        VzTestResponder::Expect(VzModalKind::CommandLoop, [script](VzModal&) -> intptr_t {
            script();
            return 0;
        });
        vzWndExeCommand(h, id, param);
    }
    double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
    // The undo of the last edit, as the view's undo does it: the step replayed, the view brought up to date.
    void Undo() {
        drawing->undo.Undo(ms);
        view->UpdateFromBlock();
        view->Redraw();
    }
};

// The deciding click of MOVE (then its undo, untimed in this benchmark).
void BM_MoveDecidingClick(benchmark::State& state) {
    Scene scene(state.range(0));
    for (auto _ : state) {
        double seconds = 0.0;
        scene.Run(kMove, [&] {
            scene.Click(10, 10);
            const auto t0 = Clock::now();
            scene.Click(20, 30);
            seconds = scene.Seconds(t0, Clock::now());
        });
        state.SetIterationTime(seconds);
        scene.Undo();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveDecidingClick)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The deciding click of ROTATE (centre and angle).
void BM_RotateDecidingClick(benchmark::State& state) {
    Scene scene(state.range(0));
    for (auto _ : state) {
        double seconds = 0.0;
        scene.Run(kRotate, [&] {
            scene.Click(500, 500);
            const auto t0 = Clock::now();
            scene.Click(500, 900);
            seconds = scene.Seconds(t0, Clock::now());
        }, 1);
        state.SetIterationTime(seconds);
        scene.Undo();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RotateDecidingClick)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ERASE of the whole selection (the command is over inside its start).
void BM_Erase(benchmark::State& state) {
    Scene scene(state.range(0));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        vzWndExeCommand(scene.h, kErase, 0);
        state.SetIterationTime(scene.Seconds(t0, Clock::now()));
        scene.Undo();
        // The erase cleared the selection: every line selected again for the next round.
        for (VzDbEntity* e = scene.ms->FirstEntity(); e; e = scene.ms->NextEntity(e))
            scene.ms->selection.Select(e, true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Erase)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The undo of a MOVE, a ROTATE and an ERASE of the whole selection (the edit untimed).
void BM_UndoOfEdit(benchmark::State& state) {
    Scene scene(100000);
    const int32_t which = int32_t(state.range(0));
    for (auto _ : state) {
        if (which == kMove)
            scene.Run(kMove, [&] { scene.Click(10, 10); scene.Click(20, 30); });
        else if (which == kRotate)
            scene.Run(kRotate, [&] { scene.Click(500, 500); scene.Click(500, 900); }, 1);
        else
            vzWndExeCommand(scene.h, kErase, 0);
        const auto t0 = Clock::now();
        scene.Undo();
        state.SetIterationTime(scene.Seconds(t0, Clock::now()));
        if (which == kErase)
            for (VzDbEntity* e = scene.ms->FirstEntity(); e; e = scene.ms->NextEntity(e))
                scene.ms->selection.Select(e, true);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_UndoOfEdit)->Arg(kMove)->Arg(kRotate)->Arg(kErase)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One mouse move of MOVE's preview: the command's rubber band (every selected line drawn displaced, the
// line to the cursor, the readout) into a copy of the view's frame, as the view's overlay does it.
void BM_MovePreviewMouseMove(benchmark::State& state) {
    Scene scene(state.range(0));
    VzBitmap frame(800, 500, 0);
    scene.Run(kMove, [&] {
        scene.Click(10, 10);
        CBaseCmd* command = scene.view->CurrentCommand();
        int i = 0;
        for (auto _ : state) {
            const VzDPoint p{20.0 + (i++ % 50), 30.0};
            const auto t0 = Clock::now();
            VzDC dc(frame);
            command->DrawCursor(dc, p, scene.view->DrawingToPixel(p.x, p.y), false, false, 0xFFFFFF);
            state.SetIterationTime(scene.Seconds(t0, Clock::now()));
        }
        // Right button: the command ends without moving anything.
        const VzPixelPoint p = scene.view->DrawingToPixel(900, 900);
        TestMouse(scene.view->Window(), WM_RBUTTONDOWN, p.x, p.y);
        TestMouse(scene.view->Window(), WM_RBUTTONUP, p.x, p.y);
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MovePreviewMouseMove)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace commands_sel_edit_bench
