// Object snap of a mouse move over a drawing of 1,000,000 entities (lines, circles, arcs and polylines in a
// 1000 x 1000 lattice), with every snap mode and polar tracking on while a command runs: at a working scale
// and with the whole drawing in view (the aperture then covers many entities).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "entities/linear/polyline.h"
#include "view/view_window.h"

namespace view_snap_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kSide = 1000;  // cells each way, one entity per cell
constexpr double kCell = 10.0;

class SnapView : public VzWindow {
public:
    using VzWindow::ObjectSnap;
};

class NoCommand : public VzViewCommand {
public:
    void EndRun(bool) override {}
};

struct Scene {
    VzDrawing drawing;
    SnapView view;
    NoCommand command;

    Scene() {
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                const double x = i * kCell, y = j * kCell;
                switch ((i + j) % 4) {
                case 0: model->AddLine({x, y}, {x + 8, y + 6}); break;
                case 1: model->AddCircle({x + 5, y + 5}, 3); break;
                case 2: model->AddArc({x + 5, y + 5}, 4, 0.3, 2.0); break;
                default: {
                    VzDbPolyline* pl = model->NewPolyline();
                    pl->AddVertex({x, y});
                    pl->AddVertex({x + 6, y}, 0.5);
                    pl->AddVertex({x + 6, y + 6});
                    pl->Update();
                    break;
                }
                }
            }
        drawing.osnap.on = 1;
        drawing.osnap.modes = kVzOsnapAllModes;
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
        view.SetRunningCommand(&command);
        // Polar tracking every 15 degrees from the centre, with the crossings of intersection snap.
        drawing.ptrack.SetOn(true);
        drawing.ptrack.SetIncrement(15.0 * 3.141592653589793 / 180.0);
        drawing.ptrack.BuildAngles();
        view.SetBasePoint(true, kSide * kCell / 2, kSide * kCell / 2);
    }
};

Scene& TheScene() {
    static auto* scene = new Scene;
    return *scene;
}

// Argument: units per pixel (0.05 a working scale, 10 the whole drawing in view).
void SnapMouseMove(benchmark::State& state) {
    Scene& s = TheScene();
    const double upp = double(state.range(0)) / 100.0;
    s.view.ZoomCenterScale(kSide * kCell / 2, kSide * kCell / 2, upp);
    VzDPoint out;
    s.view.ObjectSnap(VzDPoint{1.0, 1.0}, out, false);  // builds the spatial index
    uint64_t step = 0, snapped = 0;
    for (auto _ : state) {
        // A cursor wandering over the lattice.
        const double x = double((step * 7919) % 99000) * 0.1 + 3.3;
        const double y = double((step * 104729) % 99000) * 0.1 + 1.7;
        ++step;
        snapped += s.view.ObjectSnap(VzDPoint{x, y}, out, false) ? 1 : 0;
        benchmark::DoNotOptimize(out);
    }
    state.counters["snapped"] = double(snapped) / double(step ? step : 1);
}
BENCHMARK(SnapMouseMove)->ArgName("upp_x100")->Arg(5)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace view_snap_bench
