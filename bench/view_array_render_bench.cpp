// Redraw of a reference arrayed 1000 x 1000 times (a million cells of a small block): zoomed in on a few
// cells (the cells out of view are left out by their boxes), at fit (cells a fraction of a pixel apart are
// drawn once per pixel) and packed onto one spot; and of a dashed line two billion units long crossing
// the view (only the dashes that show are walked).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace view_array_render_bench {

constexpr int kWidth = 1280, kHeight = 800;

struct Scene {
    VzDrawing drawing;
    VzWindow view;
    VzDbBlockRef* array = nullptr;

    Scene() {
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        VzDbBlock* cell = drawing.Blocks().FindOrAdd(u"Cell", nullptr);
        cell->AddLine({0, 0}, {6, 0});
        cell->AddLine({0, 0}, {0, 6});
        cell->AddCircle({3, 3}, 2);
        cell->Update();
        array = model->AddBlockRef(cell, {0, 0}, 1, 1, 0);
        array->SetArrayColumns(VzDbBlockRef::kMaxArrayCount);
        array->SetArrayRows(VzDbBlockRef::kMaxArrayCount);
        Spacing(10);
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
    }
    void Spacing(double d) {
        array->SetArrayColumnSpacing(d);
        array->SetArrayRowSpacing(d);
        array->UpdateIfChanged();
    }
};

// Argument: 0 zoomed in on about 100 cells, 1 the whole array in view, 2 every cell on one spot.
void ArrayRedraw(benchmark::State& state) {
    static Scene* scene = new Scene;  // kept to the end
    Scene& s = *scene;
    const int64_t mode = state.range(0);
    s.Spacing(mode == 2 ? 1e-6 : 10);
    if (mode == 0)
        s.view.ZoomCenterScale(5000, 5000, 100.0 / kWidth);
    else if (mode == 1)
        s.view.ZoomCenterScale(5000, 5000, 10000.0 / kHeight);
    else
        s.view.ZoomCenterScale(3, 3, 10.0 / kHeight);
    VzBitmap picture(kWidth, kHeight);
    VzDC dc(picture);
    for (auto _ : state) {
        dc.FillSolidRect(VzRect{0, 0, kWidth, kHeight}, 0x202020);
        s.view.RenderView(dc, VzWindow::kRenderMain);
        benchmark::DoNotOptimize(picture.Bits());
    }
}
BENCHMARK(ArrayRedraw)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void HugeDashedLineRedraw(benchmark::State& state) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* model = drawing.ModelSpace();
    VzDbLinetype* dashed = drawing.Linetypes().Add(u"Dashes", u"A,12,-6,0,-6");
    for (int i = 0; i < 100; ++i) {
        VzDbLine* line = model->AddLine({-1e9, i * 8.0}, {1e9, i * 8.0 + 1});
        line->SetLinetype(dashed);
    }
    VzWindow view;
    view.SetClientSize(kWidth, kHeight, false);
    view.SetBlock(model, false);
    view.ZoomCenterScale(0, 400, 1.0);
    VzBitmap picture(kWidth, kHeight);
    VzDC dc(picture);
    for (auto _ : state) {
        dc.FillSolidRect(VzRect{0, 0, kWidth, kHeight}, 0x202020);
        view.RenderView(dc, VzWindow::kRenderMain);
        benchmark::DoNotOptimize(picture.Bits());
    }
}
BENCHMARK(HugeDashedLineRedraw)->Unit(benchmark::kMillisecond);

}  // namespace view_array_render_bench
