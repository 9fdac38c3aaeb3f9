/*
 * Times a CQyGridWnd on pseudo-random records that come out the same on each run. MakeRecords
 * builds the data, and Fixture opens a host window with a grid whose Row objects read from those
 * records. The rows hold plain pointers, so each benchmark declares its records before its Fixture
 * and they outlive the grid. Filling times Open itself, while the sort, paging and paint
 * benchmarks open the grid once, before their loops.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/grid_window.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"

// The grid with 100,000 rows: filling and listing them, sorting by a column, paging through the list and
// painting one screen. Run under QT_QPA_PLATFORM=offscreen without a display.

namespace grid_bench {

constexpr int kRows = 100'000;

struct Record {
    std::u16string name;
    int size = 0;
};

class Row : public CQyTRow {
public:
    explicit Row(const Record* r) : record(r) {}
    // Column 1 gives the name and any other column the size as decimal digits. Text longer than
    // the capacity is cut.
    bool GetCellText(CQyGridWnd*, int column, char16_t* buffer, int capacity) override {
        std::u16string text;
        if (column == 1) {
            text = record->name;
        } else {
            const std::string s = std::to_string(record->size);
            text.assign(s.begin(), s.end());
        }
        std::copy_n(text.begin(), std::min<size_t>(text.size(), static_cast<size_t>(capacity)), buffer);
        return true;
    }
    void PutCellText(CQyGridWnd*, int, const char16_t*) override {}
    // Sizes are compared by subtracting two tests, which yields -1, 0 or 1: for 5 against 9 it is
    // 0 - 1 = -1, turned to 1 when descending. The cast requires every row in the grid to be a
    // Row.
    int Compare(const CQyTRow* other, int column, bool ascending) override {
        const Record* o = static_cast<const Row*>(other)->record;
        const int order = column == 1 ? record->name.compare(o->name)
                                      : (record->size > o->size) - (record->size < o->size);
        return ascending ? order : -order;
    }
    const Record* record;
};

std::vector<Record> MakeRecords() {
    std::vector<Record> records(kRows);
    uint32_t seed = 12345;
    for (int i = 0; i < kRows; ++i) {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is well defined and repeatable.
        seed = seed * 1664525u + 1013904223u;
        const std::string s = "Layer " + std::to_string(seed % 1000003u);
        records[static_cast<size_t>(i)].name.assign(s.begin(), s.end());
        // The shift leaves at most 24 bits, so the cast stays non-negative and the sizes lie
        // between 0 and 99,999.
        records[static_cast<size_t>(i)].size = static_cast<int>(seed >> 8) % 100000;
    }
    return records;
}

struct Fixture {
    HWND host = nullptr;
    std::unique_ptr<CQyGridWnd> grid;
    bool Open(const std::vector<Record>& records) {
        if (!EnsureGuiApplication())
            return false;
        host = TestMakeHostWidget(600, 500);
        grid = std::make_unique<CQyGridWnd>();
        grid->AddColumn(1, u"Name", 200, kGridTextLeft, true);
        grid->AddColumn(2, u"Size", 100, kGridTextRight, true);
        if (!grid->CreateGridWnd(0, 0, 600, 500, host, 500, true))
            return false;
        // Each row keeps the address of a vector element, so the vector must not grow or go away
        // while the grid lives.
        for (const Record& r : records)
            grid->AddRow(new Row(&r));
        grid->Rebuild();
        return true;
    }
    // The grid must go before the host it was created in. Left to member destruction, it would be
    // destroyed only after this body had removed the host.
    ~Fixture() {
        grid.reset();
        if (host)
            TestDestroyHostWidget(host);
    }
};

void BM_GridFillRows(benchmark::State& state) {
    const std::vector<Record> records = MakeRecords();
    for (auto _ : state) {
        // Made inside the loop, so opening and tearing down the windows count in the time, but
        // making the records does not.
        Fixture f;
        if (!f.Open(records)) {
            state.SkipWithError("no GUI application");
            return;
        }
        benchmark::DoNotOptimize(f.grid->ListCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridFillRows)->Unit(benchmark::kMillisecond);

void BM_GridSortByColumn(benchmark::State& state) {
    const std::vector<Record> records = MakeRecords();
    Fixture f;
    if (!f.Open(records)) {
        state.SkipWithError("no GUI application");
        return;
    }
    int column = 0;
    for (auto _ : state) {
        f.grid->ClickHeader(column);  // alternately by name and by size
        // Changing column each time keeps a click from meeting rows already sorted by that column.
        column ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridSortByColumn)->Unit(benchmark::kMillisecond);

// Page Down through the first 2,000 pages, as a user holding the key would.
void BM_GridPageDown(benchmark::State& state) {
    const std::vector<Record> records = MakeRecords();
    Fixture f;
    if (!f.Open(records)) {
        state.SkipWithError("no GUI application");
        return;
    }
    for (auto _ : state) {
        // Going back to the first row makes each iteration cover the same pages.
        f.grid->SelectRow(f.grid->GetRow(0));
        for (int i = 0; i < 2000; ++i)
            TestKey(f.grid->ListWindow(), VK_NEXT);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);

void BM_GridPaintScreen(benchmark::State& state) {
    const std::vector<Record> records = MakeRecords();
    Fixture f;
    if (!f.Open(records)) {
        state.SkipWithError("no GUI application");
        return;
    }
    f.grid->ScrollTo(kRows / 2);
    VzBitmap picture(600, 500);
    VzDC dc(picture);
    const VzRect all{0, 0, 600, 500};
    for (auto _ : state)
        f.grid->PaintList(&dc, all);
}
BENCHMARK(BM_GridPaintScreen)->Unit(benchmark::kMicrosecond);

}  // namespace grid_bench
