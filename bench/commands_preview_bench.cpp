// The rubber band of the drawing commands on a drawing of 1,000,000 lines: a mouse move while a circle, arc,
// ellipse, construction line, line or 3D face is under construction puts the frame the last paint left back on the
// window and draws the preview over it, so its cost must not grow with the drawing. Each benchmark counts
// the renders of the drawing during its moves (expected 0) beside the time of one move; the last one times
// a full redraw of the same view for comparison. Run under QT_QPA_PLATFORM=offscreen without a display.

#include "commands_preview_scene.h"

namespace commands_preview_bench {

using commands_preview_scene::kHeight;
using commands_preview_scene::kWidth;
using commands_preview_scene::PreviewScene;
using commands_preview_scene::TimePreviewMoves;

void BM_PreviewLine(benchmark::State& state) { TimePreviewMoves(state, 202, 1, {{300, 300}}); }
BENCHMARK(BM_PreviewLine)->Unit(benchmark::kMicrosecond);

// The radial dimension follows the cursor once a circle is picked (a circle about the view's centre pixel,
// picked at its right end); the angular one once its centre and two points are given.
void BM_PreviewDimRadius(benchmark::State& state) {
    TimePreviewMoves(state, 225, 0, {{500, 300}}, [](PreviewScene& scene) {
        const VzDPoint centre = scene.view->PixelToDrawing(400, 300);
        scene.drawing->ModelSpace()->AddCircle(CGePoint{centre.x, centre.y}, 100 * scene.view->UnitsPerPixel());
    });
}
BENCHMARK(BM_PreviewDimRadius)->Unit(benchmark::kMicrosecond);

void BM_PreviewDimAngle(benchmark::State& state) {
    TimePreviewMoves(state, 227, 0, {{400, 300}, {600, 300}, {400, 100}});
}
BENCHMARK(BM_PreviewDimAngle)->Unit(benchmark::kMicrosecond);

// RPOLYGON after "Draw Polygon" confirmed as it opens (everything on screen): the centre clicked, then the
// polygon and its circle follow the cursor for the radius and the rotation.
void BM_PreviewRegularPolygon(benchmark::State& state) {
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        TestClick(m.window, IDOK);
        return 0;
    });
    TimePreviewMoves(state, 207, 0, {{400, 300}});
}
BENCHMARK(BM_PreviewRegularPolygon)->Unit(benchmark::kMicrosecond);

// RPLAN with two vertices: the road plan's last straight runs to the cursor.
void BM_PreviewRoadPlan(benchmark::State& state) { TimePreviewMoves(state, 241, 0, {{300, 300}, {400, 250}}); }
BENCHMARK(BM_PreviewRoadPlan)->Unit(benchmark::kMicrosecond);

void BM_PreviewCircleRadius(benchmark::State& state) { TimePreviewMoves(state, 209, 1, {{400, 300}}); }
BENCHMARK(BM_PreviewCircleRadius)->Unit(benchmark::kMicrosecond);

void BM_PreviewCircleThreePoints(benchmark::State& state) {
    TimePreviewMoves(state, 209, 3, {{300, 300}, {500, 320}});
}
BENCHMARK(BM_PreviewCircleThreePoints)->Unit(benchmark::kMicrosecond);

void BM_PreviewArcThreePoints(benchmark::State& state) { TimePreviewMoves(state, 210, 1, {{300, 300}, {400, 200}}); }
BENCHMARK(BM_PreviewArcThreePoints)->Unit(benchmark::kMicrosecond);

void BM_PreviewArcCentreStartEnd(benchmark::State& state) {
    TimePreviewMoves(state, 210, 5, {{400, 300}, {500, 300}});
}
BENCHMARK(BM_PreviewArcCentreStartEnd)->Unit(benchmark::kMicrosecond);

void BM_PreviewEllipseAxis(benchmark::State& state) { TimePreviewMoves(state, 211, 1, {{300, 300}, {500, 300}}); }
BENCHMARK(BM_PreviewEllipseAxis)->Unit(benchmark::kMicrosecond);

void BM_PreviewXlineThroughBase(benchmark::State& state) { TimePreviewMoves(state, 203, 1, {{400, 300}}); }
BENCHMARK(BM_PreviewXlineThroughBase)->Unit(benchmark::kMicrosecond);

// The text commands: MTEXT's rectangle from its first corner; TEXT's text following the cursor to its
// insertion point once its dialog is confirmed (every value on screen, as the dialog starts).
void BM_PreviewMTextRectangle(benchmark::State& state) { TimePreviewMoves(state, 215, 0, {{200, 200}}); }
BENCHMARK(BM_PreviewMTextRectangle)->Unit(benchmark::kMicrosecond);

void BM_PreviewTextPosition(benchmark::State& state) {
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        TestType(m.window, 102, u"Bench");
        TestClick(m.window, IDOK);
        return 0;
    });
    TimePreviewMoves(state, 212, 0, {});
}
BENCHMARK(BM_PreviewTextPosition)->Unit(benchmark::kMicrosecond);

void BM_PreviewFaceFourthCorner(benchmark::State& state) {
    TimePreviewMoves(state, 238, 2, {{300, 300}, {500, 300}, {500, 450}});
}
BENCHMARK(BM_PreviewFaceFourthCorner)->Unit(benchmark::kMicrosecond);

// What each move would cost if it rendered the drawing again.
void BM_PreviewComparedFullRedraw(benchmark::State& state) {
    PreviewScene scene;
    if (!scene.view) {
        state.SkipWithError("no view");
        return;
    }
    TimeViewRedraws(state, *scene.view, kWidth, kHeight);
}
BENCHMARK(BM_PreviewComparedFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace commands_preview_bench
