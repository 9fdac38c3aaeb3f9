/*
 * Builds one scene, kept until the process ends, and runs both benchmarks on it through
 * Scene::Run, which queues a handler for the modal manager, opens it, passes its grid to a
 * callback and clicks Close. The open benchmark calls Run once per iteration, so opening and
 * closing are timed. The sort benchmark calls Run once and iterates inside the callback, so only
 * header clicks are timed. Both check the ready flag first and skip when the scene was not
 * completed.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "dialogs/image_manager_dialog.h"
#include "dialogs/image_manager_ops.h"
#include "entities/raster/image_ref.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"

// The image manager over 10,000 image records (each with a small picture, one record in three placed):
// opening it (use count, rows, the first sort and paint) and sorting its grid by name, use count and path.
// Run under QT_QPA_PLATFORM=offscreen without a display.

namespace image_manager_bench {

constexpr int kRecords = 10'000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    // Set only at the end of the constructor, so an early return there leaves it false.
    bool ready = false;

    Scene() {
        // The last argument 0 keeps a platform the caller has already chosen. It has to come
        // before the application is made, since Qt reads the variable at that point.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!EnsureGuiApplication())
            return;
        if (!VzTestResponder::Installed())
            VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        SetDefaultTexts();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
        uint32_t seed = 2024;
        for (int i = 0; i < kRecords; ++i) {
            seed = seed * 1664525u + 1013904223u;
            auto picture = std::make_unique<CQyDib>();
            // The seed picks both sides from 4 to 11 pixels, the height from higher bits than the
            // width, at 24 bits per pixel.
            if (!picture->Create(4 + seed % 8, 4 + (seed >> 8) % 8, 24, nullptr, false))
                return;
            // A letter and a scrambled number set the sort order; the index at the end keeps names
            // unique when the number repeats.
            const std::u16string name = u"Photo " + std::u16string(1, u'A' + seed % 26) +
                                        [](uint32_t v) {
                                            const std::string s = std::to_string(v);
                                            return std::u16string(s.begin(), s.end());
                                        }(seed % 1000003u) + u"-" + [](int v) {
                                            const std::string s = std::to_string(v);
                                            return std::u16string(s.begin(), s.end());
                                        }(i);
            VzDbImage* image = drawing->Images().AddOwnedPicture(name, std::move(picture));
            if (!image)
                continue;
            image->SetFileName(u"/photos/chantier/" + name + u".jpg");
            // Places the records 0, 3, 6 up to 9999, which makes 3,334 references.
            if (i % 3 == 0)
                AddImageRefToBlock(drawing->ModelSpace(), image, CGePoint{double(i), 0.0}, 4, 4, true);
        }
        ready = true;
    }
    // Opens the manager, runs `act` on its grid, closes it.
    template <typename Act>
    void Run(Act act) {
        VzTestResponder::Expect(VzModalKind::Dialog, [act](VzModal& m) -> intptr_t {
            // Without a grid the callback is skipped, but Close is still clicked, so the dialog
            // ends either way.
            if (CQyGridWnd* grid = ImageManagerGrid())
                act(*grid);
            TestClick(m.window, image_manager_ids::kClose);
            return 0;
        });
        RunImageManagerDialog(&view, *drawing);
    }
};

Scene& TheScene() {
    // Built on the first call, before that benchmark's timed loop starts, and shared by all later
    // ones.
    static Scene scene;
    return scene;
}

void BM_ImageManagerOpen(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no GUI application");
        return;
    }
    int rows = 0;
    for (auto _ : state)
        scene.Run([&rows](CQyGridWnd& grid) { rows = grid.ListCount(); });
    // Checks the count from the last opening; it stays 0 if no grid was found.
    if (rows != kRecords)
        state.SkipWithError("not every record listed");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ImageManagerOpen)->Unit(benchmark::kMillisecond);

// Header clicks in the open manager on one column (each click sorts again, the direction flipping).
void BM_ImageManagerSort(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no GUI application");
        return;
    }
    scene.Run([&state, column](CQyGridWnd& grid) {
        for (auto _ : state)
            grid.ClickHeader(column);
    });
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ImageManagerSort)->Arg(kImgColName)->Arg(kImgColRefs)->Arg(kImgColPath)->Unit(benchmark::kMillisecond);

}  // namespace image_manager_bench
