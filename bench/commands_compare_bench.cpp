// CMPD (476) as a user runs it on two large drawings in a real command view: the other drawing read from its
// file, both model spaces rendered tile by tile as masks and the difference raster with its reduced levels
// built, for drawings of 12,500 to 100,000 segments laid one a cell over a square grid (so the raster grows
// with the drawing, at 0.2 units a pixel). The other drawing lacks the segments of a few known cells and has
// segments in a few cells the shown one leaves empty; after the runs the raster's red and green pixels are
// gathered by cell and must name exactly those cells. The time should grow as n log n (each tile asks the
// block's spatial index for what it meets). Run under QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "api/vizenta.h"
#include "commands/cmd_compare.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/qy_bri.h"
#include "dialogs/rasterization_dialog.h"
#include "foundation/utf_convert.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/win_defs.h"
#include "view/compare_display.h"
#include "view/view_window.h"

namespace commands_compare_bench {

constexpr double kCell = 2.0;        // drawing units a grid cell
constexpr double kPixelSize = 0.2;   // ten pixels a cell
constexpr int kChangedCells = 8;     // cells removed, and as many added, in the other drawing

std::u16string g_otherFile;

int32_t LoadOther(VzDrawing* drawing) {
    std::u16string error;
    return drawing->LoadFile(g_otherFile, &error, nullptr, false) ? 1 : 0;
}

// The grid of `cells` cells, `columns` a row; the known changes spread over it.
struct Grid {
    int64_t cells = 0, columns = 0;
    std::set<int64_t> removed, added;  // cells only the shown drawing / only the other drawing fills

    explicit Grid(int64_t n) {
        cells = n + kChangedCells;
        columns = int64_t(std::ceil(std::sqrt(double(cells))));
        for (int k = 0; k < kChangedCells; ++k) {
            removed.insert((cells / (2 * kChangedCells + 1)) * (2 * k + 1) + 7);
            added.insert((cells / (2 * kChangedCells + 1)) * (2 * k + 2) + 3);
        }
    }
    void Fill(VzDbBlock* block, bool other) const {
        for (int64_t i = 0; i < cells; ++i) {
            if ((other && removed.count(i)) || (!other && added.count(i)))
                continue;
            const double x = double(i % columns) * kCell, y = double(i / columns) * kCell;
            block->AddLine(CGePoint{x + 0.3, y + 0.5}, CGePoint{x + 1.7, y + 1.5});
        }
        block->Update();
    }
};

struct Scene {
    HWND host = nullptr;
    HANDLE h = nullptr;
    VzCmdView* view = nullptr;
    std::unique_ptr<VzDrawing> drawing;
    Grid grid;

    explicit Scene(int64_t n) : grid(n) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        VzTestResponder::Install([](const std::string& failure) { std::fprintf(stderr, "%s\n", failure.c_str()); });
        EngineEventState().Reset();
        host = TestMakeHostWidget(800, 500);
        h = vzCreateWindow(host, 0);
        view = VzCmdView::Of(VzWindow::FromHandle(h));
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        grid.Fill(drawing->ModelSpace(), false);
        view->SetBlock(drawing->ModelSpace(), false);
        VzDrawing other;
        other.ResetToDefaults();
        grid.Fill(other.ModelSpace(), true);
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_compare_bench_other.vzd");
        g_otherFile = FromUtf8(file.string());
        other.SaveFile(g_otherFile, nullptr, 0, nullptr, nullptr);
        SetCompareLoader(&LoadOther);
        RasterizeMemory().Reset();
    }
    ~Scene() {
        SetCompareLoader(nullptr);
        BriShared().Reset();
        CompareDisplay().Reset();
        RasterizeMemory().Reset();
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(ToUtf8(g_otherFile)), ec);
        vzDeleteWindow(h);
        drawing.reset();
        TestDestroyHostWidget(host);
    }

    // One comparison: "Rasterization" answered with the pixel size and no file.
    void Compare() {
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            using namespace rasterization_ids;
            TestType(m.window, kPixelSizeEdit, u"0.2");
            if (IsDlgButtonChecked(m.window, kSaveCheck) == BST_CHECKED)
                TestClick(m.window, kSaveCheck);
            TestClick(m.window, IDOK);
            return 0;
        });
        CompareDrawings(*view);
    }

    // The cells that hold red and green pixels of the raster, against the known ones.
    bool FoundExactlyTheChanges(std::string& why, size_t& redCells, size_t& greenCells) const {
        CQyBri& raster = BriShared().raster;
        std::set<int64_t> red, green;
        for (uint32_t row = 0; row < raster.Rows(0); ++row) {
            for (uint32_t column = 0; column < raster.Columns(0); ++column) {
                const std::shared_ptr<const CQyDib> tile = raster.GetTile(0, column, row);
                if (!tile)
                    continue;
                for (uint32_t y = 0; y < CQyBri::kTileSize; ++y) {
                    const uint8_t* p = tile->Row(y);
                    for (uint32_t x = 0; x < CQyBri::kTileSize; ++x, p += 3) {
                        const bool isRed = p[2] == 255 && p[1] == 0, isGreen = p[1] == 255 && p[2] == 0;
                        if (!isRed && !isGreen)
                            continue;
                        const double dx = raster.originX + ((column * CQyBri::kTileSize + x) + 0.5) * kPixelSize;
                        const double dy = raster.originY + ((row * CQyBri::kTileSize + y) + 0.5) * kPixelSize;
                        const int64_t cell = int64_t(std::floor(dy / kCell)) * grid.columns + int64_t(std::floor(dx / kCell));
                        (isRed ? red : green).insert(cell);
                    }
                }
            }
        }
        redCells = red.size();
        greenCells = green.size();
        if (red != grid.added || green != grid.removed) {
            why = "found " + std::to_string(red.size()) + " red and " + std::to_string(green.size()) +
                  " green cells, expected " + std::to_string(grid.added.size()) + " and " +
                  std::to_string(grid.removed.size());
            return false;
        }
        return true;
    }
};

void BM_CompareDrawings(benchmark::State& state) {
    Scene scene(state.range(0));
    for (auto _ : state) {
        scene.Compare();
        benchmark::DoNotOptimize(BriShared().raster.width);
    }
    std::string why;
    size_t red = 0, green = 0;
    if (!scene.FoundExactlyTheChanges(why, red, green))
        state.SkipWithError(why.c_str());
    state.counters["red_cells"] = double(red);
    state.counters["green_cells"] = double(green);
    state.counters["pixels"] = double(BriShared().raster.width) * double(BriShared().raster.height);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompareDrawings)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oNLogN);

}  // namespace commands_compare_bench
