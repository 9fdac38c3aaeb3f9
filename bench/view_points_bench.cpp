// Redraw of a view holding 1,000,000 point entities shown as plus markers, at fit and zoomed in on a small
// part: the cost of the point routine (marker pen, off-view test, marker drawing) per point.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/point.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "view_bench_support.h"

namespace view_points_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kPoints = 1000000;
constexpr double kSide = 10000.0;

struct Scene {
    VzDrawing drawing;
    VzWindow view;

    Scene() {
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        BenchSequence sequence(777);
        const auto next = [&sequence] { return sequence.Next(); };
        for (int i = 0; i < kPoints; ++i) {
            VzDbPoint* point = model->AddPoint2({next() * kSide, next() * kSide}, 2, -6);
            if (point)
                point->color = 0x00C0FF;
        }
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
    }
};

Scene& TheScene() {
    static auto* scene = new Scene;
    return *scene;
}

// Argument 1: the whole square in view; above 1: that part of its width around its centre.
void PointsRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    const int64_t part = state.range(0);
    s.view.ZoomCenterScale(kSide / 2, kSide / 2, part > 1 ? kSide / double(part) / kWidth : kSide / kHeight);
    VzWindow::PointDisplaySettings().negativeInPixels = true;
    TimeViewRedraws(state, s.view, kWidth, kHeight);
    VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
}
BENCHMARK(PointsRedraw)->ArgName("part")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace view_points_bench
