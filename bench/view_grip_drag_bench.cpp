// A grip drag in a drawing of 1,000,000 lines and one polyline of 100,000 vertices: the cost of one mouse
// move's overlay (the kept frame put back, the dragged polyline changed in place, drawn and put back) next
// to a full render of the same view, which the overlay never does.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "view_bench_support.h"

namespace view_grip_drag_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kLines = 1000000;
constexpr int kVertices = 100000;
constexpr double kSide = 10000.0;

class BenchView : public VzWindow {
public:
    using VzWindow::DrawGripDrag;
    using VzWindow::HitSelGrips;
};

struct Scene {
    VzDrawing drawing;
    BenchView view;
    VzDbPolyline* polyline = nullptr;
    VzBitmap frame{kWidth, kHeight, 0};
    VzBitmap screen{kWidth, kHeight, 0};

    Scene() {
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        BenchSequence sequence(12345);
        const auto next = [&sequence] { return sequence.Next(); };
        for (int i = 0; i < kLines; ++i) {
            const double x = next() * kSide, y = next() * kSide;
            model->AddLine({x, y}, {x + (next() - 0.5) * 40.0, y + (next() - 0.5) * 40.0});
        }
        polyline = model->NewPolyline();
        for (int i = 0; i < kVertices; ++i)
            polyline->AddVertex({kSide * i / kVertices, kSide / 2 + 200.0 * ((i % 2) ? 1 : -1)});
        polyline->MarkChanged();
        polyline->UpdateIfChanged();
        model->Update();
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
        view.ZoomExtents();
        model->SelectEntity(polyline, true);
        // The vertex in the middle is taken, as a click on its grip would.
        const VzVertex* v = polyline->GetVertex(kVertices / 2);
        const double h = 2 * view.UnitsPerPixel();
        view.HitSelGrips(VzDRect{v->x - h, v->y - h, v->x + h, v->y + h});
        VzDC dc(frame);
        dc.FillSolidRect(VzRect{0, 0, kWidth, kHeight}, 0);
        view.RenderView(dc, VzWindow::kRenderMain);
    }
};

Scene& TheScene() {
    static auto* scene = new Scene;
    return *scene;
}

// One mouse move during the drag: the kept frame copied back, the preview drawn over it.
void BM_GripDragOverlay(benchmark::State& state) {
    Scene& s = TheScene();
    VzDC dc(s.screen);
    dc.SelectPen(VzPen{PS_SOLID, 1, 0x9BE1CD});
    double t = 0;
    for (auto _ : state) {
        dc.BitBlt(0, 0, kWidth, kHeight, s.frame, 0, 0, SRCCOPY);
        t += 1.0;
        s.view.DrawGripDrag(dc, 0x9BE1CD, VzDPoint{kSide / 2 + t, kSide / 2 + 1000}, false, false);
    }
}
BENCHMARK(BM_GripDragOverlay)->Unit(benchmark::kMillisecond);

// What the overlay avoids: the whole view rendered again.
void BM_FullRender(benchmark::State& state) {
    Scene& s = TheScene();
    VzDC dc(s.screen);
    for (auto _ : state) {
        dc.FillSolidRect(VzRect{0, 0, kWidth, kHeight}, 0);
        s.view.RenderView(dc, VzWindow::kRenderMain);
    }
}
BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond);

}  // namespace view_grip_drag_bench
