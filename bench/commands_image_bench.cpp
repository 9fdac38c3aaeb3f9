// The image commands on a 50-megapixel photo, run in a real command view as a user runs them: what the user
// waits for after the deciding click of IMAGE (the image placed in one undo step, the view brought up to
// date and redrawn with the photo), one mouse move of IMAGE's size frame zoomed far in (the frame much
// larger than the view), the last click of IMGPOS (move, scale and turn in one undo step, then the redraw),
// and "Change Resolution..." halving the photo's pixel size (the resampling itself: through the image
// library when it is installed). Run under QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "api/vizenta.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/selection.h"
#include "database/undo.h"
#include "dialogs/image_dialogs.h"
#include "dialogs/image_manager_dialog.h"
#include "entities/raster/image_ref.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/win_defs.h"
#include "service/engine_globals.h"
#include "service/image_library.h"
#include "view/view_window.h"

namespace commands_image_bench {

constexpr int32_t kImage = 510, kImgPos = 452, kChangeResolution = 451;
constexpr uint32_t kWidth = 8660;
constexpr uint32_t kHeight = 5774;  // 50 million pixels

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A command view of 800 x 500 pixels over (0, 0)-(1000, 1000) of a drawing whose image table holds the photo
// (24 bits a pixel, a gradient).
struct Scene {
    HWND host = nullptr;
    HANDLE h = nullptr;
    VzCmdView* view = nullptr;
    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
    VzDbImage* photo = nullptr;

    Scene() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        EngineEventState().Reset();
        // The resampling goes through the image library when it is installed, as in the program.
        LoadImageLibrary(EngineGlobals().imageLibrary, EngineGlobals().engineFolder);
        host = TestMakeHostWidget(800, 500);
        h = vzCreateWindow(host, 0);
        view = VzCmdView::Of(VzWindow::FromHandle(h));
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        auto picture = std::make_unique<CQyDib>();
        if (picture->Create(kWidth, kHeight, 24, nullptr, false)) {
            for (uint32_t row = 0; row < kHeight; ++row) {
                uint8_t* bits = picture->Bits() + size_t{row} * picture->Stride();
                for (uint32_t i = 0; i < kWidth * 3; ++i)
                    bits[i] = static_cast<uint8_t>((i / 3 + row) & 0xFF);
            }
            photo = drawing->Images().AddOwnedPicture(u"Photo", std::move(picture));
        }
        view->SetBlock(ms, false);
        vzWndResize(h, 0, 0, 800, 500);
        vzWndZoomRect(h, 0, 0, 1000, 1000);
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

    void Click(double x, double y) {
        const VzPixelPoint p = view->DrawingToPixel(x, y);
        TestMouse(view->Window(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(view->Window(), WM_LBUTTONDOWN, p.x, p.y);
        TestMouse(view->Window(), WM_LBUTTONUP, p.x, p.y);
    }
    void RightClick(double x, double y) {
        const VzPixelPoint p = view->DrawingToPixel(x, y);
        TestMouse(view->Window(), WM_RBUTTONDOWN, p.x, p.y);
        TestMouse(view->Window(), WM_RBUTTONUP, p.x, p.y);
    }
    // IMAGE with the photo chosen and both values given on screen, while `script` drives the steps.
    void RunImage(std::function<void()> script) {
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestClick(m.window, image_manager_ids::kInsert);
            return 0;
        });
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestClick(m.window, IDOK);
            return 0;
        });
        Run(kImage, std::move(script));
    }
    void Run(int32_t id, std::function<void()> script) {
        VzTestResponder::Expect(VzModalKind::CommandLoop, [this, script](VzModal&) -> intptr_t {
            // After the dialogs the view takes the focus back once the toolkit has seen them go.
            ProcessPendingEvents();
            view->RestoreFocus();
            ProcessPendingEvents();
            script();
            return 0;
        });
        vzWndExeCommand(h, id, 0);
    }
    void Undo() {
        drawing->undo.Undo(ms);
        view->UpdateFromBlock();
        view->Redraw();
    }
    // The photo placed 866 x 577.4 units from (50, 50), selected.
    VzDbImageRef* PlaceSelected() {
        VzDbImageRef* e = AddImageRefToBlock(ms, photo, CGePoint{50, 50}, 866.0, 0.0, true);
        e->Update();
        ms->UpdateExtents(e);
        ms->selection.Select(e, true);
        view->Redraw();
        return e;
    }
};

// The deciding click of IMAGE: the second corner, which places the photo.
void BM_ImagePlaceDecidingClick(benchmark::State& state) {
    Scene scene;
    if (!scene.photo) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    for (auto _ : state) {
        double seconds = 0.0;
        scene.RunImage([&] {
            scene.Click(50, 50);
            const auto t0 = Clock::now();
            scene.Click(900, 600);
            seconds = Seconds(t0, Clock::now());
        });
        state.SetIterationTime(seconds);
        if (!scene.ms->FirstEntity()) {
            state.SkipWithError("the photo was not placed");
            return;
        }
        scene.Undo();
    }
}
BENCHMARK(BM_ImagePlaceDecidingClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One mouse move of IMAGE's size frame into a copy of the view's frame, zoomed in a thousand times: the
// frame is a thousand views wide, its grid drawn only where it crosses the view.
void BM_ImageSizeFrameMouseMove(benchmark::State& state) {
    Scene scene;
    if (!scene.photo) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    VzBitmap frame(800, 500, 0);
    scene.RunImage([&] {
        scene.Click(10, 10);
        vzWndZoomRect(scene.h, 500, 500, 501, 501);
        CBaseCmd* command = scene.view->CurrentCommand();
        int i = 0;
        for (auto _ : state) {
            const VzDPoint p{900.0 + (i++ % 50), 700.0};
            const auto t0 = Clock::now();
            VzDC dc(frame);
            command->DrawCursor(dc, p, scene.view->DrawingToPixel(p.x, p.y), false, false, 0xFFFFFF);
            state.SetIterationTime(Seconds(t0, Clock::now()));
        }
        scene.RightClick(500.5, 500.5);
    });
}
BENCHMARK(BM_ImageSizeFrameMouseMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The last click of IMGPOS: the placed photo moved, doubled and turned, then the view redrawn.
void BM_ImgPosDecidingClick(benchmark::State& state) {
    Scene scene;
    if (!scene.photo) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    VzDbImageRef* placed = scene.PlaceSelected();
    for (auto _ : state) {
        double seconds = 0.0;
        scene.Run(kImgPos, [&] {
            scene.Click(100, 100);
            scene.Click(200, 100);
            scene.Click(300, 300);
            const auto t0 = Clock::now();
            scene.Click(300, 500);
            seconds = Seconds(t0, Clock::now());
        });
        state.SetIterationTime(seconds);
        if (placed->GetWidth() < 1700.0) {
            state.SkipWithError("the photo was not aligned");
            return;
        }
        scene.Undo();
        scene.ms->selection.Select(placed, true);
    }
}
BENCHMARK(BM_ImgPosDecidingClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "Change Resolution..." with the pixel size halved (4330 x 2887): the dialog's OK, the resampling of the
// photo and the redraw.
void BM_ChangeResolutionHalf(benchmark::State& state) {
    Scene scene;
    if (!scene.photo) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    VzDbImageRef* placed = scene.PlaceSelected();
    for (auto _ : state) {
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestType(m.window, image_resolution_ids::kWidthPixels, u"4330");
            TestClick(m.window, IDOK);
            return 0;
        });
        const auto t0 = Clock::now();
        vzWndExeCommand(scene.h, kChangeResolution, 0);
        state.SetIterationTime(Seconds(t0, Clock::now()));
        const CQyDib* shown = placed->DrawPicture();
        if (placed->PixelColumns() != 4330 || !shown || shown->Width() != 4330) {
            state.SkipWithError("the photo was not resampled");
            return;
        }
        scene.Undo();
        scene.ms->selection.Select(placed, true);
    }
}
BENCHMARK(BM_ChangeResolutionHalf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace commands_image_bench
