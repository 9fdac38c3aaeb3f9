#pragma once

// The scene of the rubber-band benchmarks of the drawing commands: a command view of 800 x 600 pixels showing
// a drawing of 1,000,000 short lines, and the timing of mouse moves while a command shows its preview.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "api/vizenta.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database_bench_drawing.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view_bench_support.h"

namespace commands_preview_scene {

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
// moves over the view; the command is cancelled afterwards. `prepare` adds what the command needs to the
// drawing first (a circle to pick ...).
inline void TimePreviewMoves(benchmark::State& state, int32_t id, int32_t param, std::initializer_list<VzPoint> clicks,
                      const std::function<void(PreviewScene&)>& prepare = {}) {
    PreviewScene scene;
    if (!scene.view) {
        state.SkipWithError("no view");
        return;
    }
    if (prepare) {
        prepare(scene);
        scene.view->UpdateFromBlock();
        ProcessPendingEvents();
    }
    uint64_t renders = 0;
    int32_t step = 0;
    bool ran = false;
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        ran = true;
        // A dialog the command showed before its loop (text commands) took the focus for a while.
        ProcessPendingEvents();
        scene.view->RestoreFocus();
        ProcessPendingEvents();
        for (const VzPoint& p : clicks)
            scene.ClickPixel(p.x, p.y);
        if (const CBaseCmd* command = scene.view->FindCommandById(id))
            step = command->Step;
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
    state.counters["step"] = double(step);  // the command's step during the moves
}

}  // namespace commands_preview_scene
