// Printing a block of 10,000 lines on an A4 sheet into a PDF file at 300 dpi (the page rendered strip by
// strip at the printer's resolution and placed on the page), vector and raster, lines of the default
// weight and one-pixel lines. Run under
// QT_QPA_PLATFORM=offscreen without a display.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/line.h"
#include "foundation/utf_convert.h"
#include "platform/gui_app.h"
#include "platform/printer.h"
#include "service/engine_settings.h"
#include "view/view_print_settings.h"
#include "view/view_window.h"

namespace view_print_bench {

struct Scene {
    VzDrawing drawing;
    VzWindow view;
    std::filesystem::path pdf;
    VzPagePrintSettings params;

    Scene() {
        EnsureGuiApplication();
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        // 10,000 lines in a 180 x 260 area: a fan of spokes crossing a grid.
        for (int i = 0; i < 10000; ++i) {
            const double t = i * 0.000628318;
            const double x = 90 + 85 * std::cos(t * 7), y = 130 + 125 * std::sin(t * 11);
            model->AddLine({90, 130}, {x, y})->color = uint32_t(i % 7) * 0x202020u;
        }
        model->Update();
        view.SetClientSize(800, 600, false);
        view.SetBlock(model, false);
        pdf = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_print_bench.pdf");
        VzPrinterChoice choice;
        choice.pdfFile = FromUtf8(pdf.string());
        choice.marginLeftMm = choice.marginRightMm = choice.marginTopMm = choice.marginBottomMm = 5;
        choice.dpi = 300;
        EnginePrintSettings().UsePrinter(choice);
        params.window = CGeLine{0, 0, 180, 260};
        params.scale = 1;
        params.offsetX = 15;
        params.offsetY = 15;
    }
    ~Scene() {
        PrinterRelease();
        std::filesystem::remove(pdf);
    }
};

void BM_PrintTenThousandLinesA4(benchmark::State& state) {
    Scene scene;
    EngineSettings().rasterPrintOn = state.range(0) != 0;
    // Thin: one-pixel lines; else the drawing's default weight of 0.25 mm, three pixels wide at 300 dpi
    // (wide pens take the toolkit's path through a mask of each line's box).
    if (state.range(1) != 0) {
        scene.drawing.defaultLineWeight = 0;
        scene.view.SetBlock(scene.drawing.ModelSpace(), false);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view.Print(scene.params));
    EngineSettings().rasterPrintOn = false;
    state.counters["pdf_kb"] = double(std::filesystem::file_size(scene.pdf)) / 1024;
}
BENCHMARK(BM_PrintTenThousandLinesA4)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"raster", "thin"})
    ->Unit(benchmark::kMillisecond);

}  // namespace view_print_bench
