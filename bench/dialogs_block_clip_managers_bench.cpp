/*
 * Times two modal managers by letting a test responder play the user: a benchmark builds its
 * drawing before the timed loop, queues a handler with VzTestResponder::Expect and runs the
 * dialog, and the handler clicks the button that ends it. The handler has to be queued first,
 * because the dialog call keeps control until the dialog closes. The sort benchmark turns this
 * round and runs its timed loop inside the handler, while the dialog is open. Block order is timed
 * with no dialog at all.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/clip_rects_manager.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"

// The Blocks manager and the Clipping Rectangles manager over 10,000 records: opening each (filling, block
// order, first paint) and closing it, and sorting (block order of the blocks, a header click in the
// rectangles' grid). Run under QT_QPA_PLATFORM=offscreen without a display.

namespace block_clip_managers_bench {

constexpr int kRecords = 10'000;

// Can be called by each benchmark in turn: the responder is installed only if none is there yet.
// Its failure messages go to stderr, apart from the benchmark results.
bool ReadyForDialogs() {
    if (!EnsureGuiApplication())
        return false;
    if (!VzTestResponder::Installed())
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
    return true;
}

// A drawing with 10,000 blocks of one line each, named in scrambled order.
std::unique_ptr<VzDrawing> DrawingWithBlocks() {
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    // A fixed seed gives the same names in every run, so timings compare like with like. The
    // unsigned arithmetic wraps at 32 bits by definition.
    uint32_t seed = 12345;
    for (int i = 0; i < kRecords; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The remainder scrambles the name order and may repeat; the appended index keeps each
        // name unique, so FindOrAdd is never asked for the same name twice.
        const std::string s = "Bloc " + std::to_string(seed % 1000003u) + "-" + std::to_string(i);
        VzDbBlock* b = drawing->Blocks().FindOrAdd(std::u16string(s.begin(), s.end()), nullptr);
        if (b)
            b->AddLine(CGePoint{0, 0}, CGePoint{10, 5});
    }
    return drawing;
}

// A drawing whose model space holds 10,000 clip rectangles (a 100 x 100 grid).
std::unique_ptr<VzDrawing> DrawingWithClipRects() {
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    // The line gives the model space an extent of 1000 by 1000 before it is updated and divided.
    drawing->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1000, 1000});
    drawing->ModelSpace()->Update();
    drawing->ModelSpace()->DivideClipRects(100, 100, true);
    return drawing;
}

void BM_BlocksManagerOpen(benchmark::State& state) {
    if (!ReadyForDialogs()) {
        state.SkipWithError("no GUI application");
        return;
    }
    std::unique_ptr<VzDrawing> drawing = DrawingWithBlocks();
    VzDialogView view;
    view.drawing = drawing.get();
    view.displayedBlock = drawing->ModelSpace();
    for (auto _ : state) {
        // Each iteration opens a dialog of its own, so each queues its own handler.
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestClick(m.window, blocks_manager_ids::kClose);
            return 0;
        });
        benchmark::DoNotOptimize(RunBlocksDialog(&view, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BlocksManagerOpen)->Unit(benchmark::kMillisecond);

void BM_BlocksManagerBlockOrder(benchmark::State& state) {
    std::unique_ptr<VzDrawing> drawing = DrawingWithBlocks();
    for (auto _ : state)
        benchmark::DoNotOptimize(OrdinaryBlocks(drawing->Blocks()).size());
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BlocksManagerBlockOrder)->Unit(benchmark::kMillisecond);

void BM_ClipRectsManagerOpen(benchmark::State& state) {
    if (!ReadyForDialogs()) {
        state.SkipWithError("no GUI application");
        return;
    }
    std::unique_ptr<VzDrawing> drawing = DrawingWithClipRects();
    VzDialogView view;
    view.drawing = drawing.get();
    view.displayedBlock = drawing->ModelSpace();
    bool editMode = false, visible = true;
    for (auto _ : state) {
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestClick(m.window, IDCANCEL);
            return 0;
        });
        benchmark::DoNotOptimize(RunClipRectsDialog(&view, editMode, visible));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ClipRectsManagerOpen)->Unit(benchmark::kMillisecond);

// Header clicks on the open manager's grid, alternately on the name and the angle column.
void BM_ClipRectsManagerSort(benchmark::State& state) {
    if (!ReadyForDialogs()) {
        state.SkipWithError("no GUI application");
        return;
    }
    std::unique_ptr<VzDrawing> drawing = DrawingWithClipRects();
    VzDialogView view;
    view.drawing = drawing.get();
    view.displayedBlock = drawing->ModelSpace();
    bool editMode = false, visible = true;
    // The handler captures the benchmark state by reference, which holds because
    // RunClipRectsDialog returns only after the handler has run. Opening and closing the dialog
    // fall outside the timed loop.
    VzTestResponder::Expect(VzModalKind::Dialog, [&state](VzModal& m) -> intptr_t {
        CQyGridWnd* grid = RunningClipRectsGrid();
        int column = 1;
        for (auto _ : state) {
            grid->ClickHeader(column);
            // Goes 1, 6, 1, 6, so each click sorts by another column than the click before it.
            column = column == 1 ? 6 : 1;
        }
        TestClick(m.window, IDCANCEL);
        return 0;
    });
    RunClipRectsDialog(&view, editMode, visible);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ClipRectsManagerSort)->Unit(benchmark::kMillisecond);

}  // namespace block_clip_managers_bench
