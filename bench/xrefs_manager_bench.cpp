/*
 * Times a modal dialog over a long list of external drawings with nobody at the screen. The list
 * is filled on first use and kept for later runs as long as its count still matches. Because the
 * dialog is modal, each benchmark first registers a handler with the test responder, and that
 * handler works inside the dialog and closes it. Opening is timed around the whole dialog run,
 * while for sorting the timing loop sits inside the handler, so opening and closing stay out of
 * the figure.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "database/external_drawings.h"
#include "dialogs/grid_window.h"
#include "dialogs/xrefs_dialog.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"

// The external references manager with 10,000 external drawings in the engine's list: opening the dialog
// (filling and sorting the grid) and sorting by each column. Run under QT_QPA_PLATFORM=offscreen without a
// display.

namespace xrefs_bench {

constexpr int kXrefRecords = 10'000;

bool PrepareXrefRecords() {
    if (!EnsureGuiApplication())
        return false;
    if (!VzTestResponder::Installed())
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
    if (EngineXrefState().list.Count() == kXrefRecords)
        return true;
    InitXrefDrwList();
    uint32_t seed = 2024;
    for (int i = 0; i < kXrefRecords; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed makes every fill produce the
        // same names and counters.
        seed = seed * 1664525u + 1013904223u;
        // The index makes each path distinct, so every pass adds a record and the count can reach
        // kXrefRecords, which the early return above tests.
        const std::string name = "/chantiers/lot " + std::to_string(seed % 97u) + "/Plan " + std::to_string(i) + ".vzd";
        VzXrefDrw* r = FindOrAddXrefDrw(std::u16string(name.begin(), name.end()));
        // Zero to four extra references, so sorting by the counter meets many equal keys.
        for (uint32_t k = 0; k < seed % 5u; ++k)
            r->AddRef();
    }
    return true;
}

void BM_XrefsManagerOpen(benchmark::State& state) {
    if (!PrepareXrefRecords()) {
        state.SkipWithError("no GUI application");
        return;
    }
    for (auto _ : state) {
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestClose(m.window);
            return 0;
        });
        RunXrefsDialog(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kXrefRecords);
}
BENCHMARK(BM_XrefsManagerOpen)->Unit(benchmark::kMillisecond);

// One sort of the open manager by the column (0 name, 1 status, 2 counter, 3 folder).
void BM_XrefsManagerSort(benchmark::State& state) {
    if (!PrepareXrefRecords()) {
        state.SkipWithError("no GUI application");
        return;
    }
    const int column = static_cast<int>(state.range(0));
    // The handler holds state by reference, which works because the dialog runs and ends before
    // this function returns.
    VzTestResponder::Expect(VzModalKind::Dialog, [&state, column](VzModal& m) -> intptr_t {
        CQyGridWnd& grid = XrefsDialogGrid();
        for (auto _ : state)
            grid.ClickHeader(column);
        TestClose(m.window);
        return 0;
    });
    RunXrefsDialog(nullptr);
    state.SetItemsProcessed(state.iterations() * kXrefRecords);
}
BENCHMARK(BM_XrefsManagerSort)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace xrefs_bench
