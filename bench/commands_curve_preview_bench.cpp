// The rubber band of the multiline, Bezier and spiral commands on a drawing of 1,000,000 lines: each mouse
// move adds a vertex at the cursor to the curve in progress (or resizes the spiral being placed), draws it
// over the frame the last paint left and takes the vertex back, so its cost must not grow with the drawing.
// Each benchmark counts the renders of the drawing during its moves (expected 0) beside the time of one move.
// Run under QT_QPA_PLATFORM=offscreen without a display.

#include "commands_preview_scene.h"

namespace commands_curve_preview_bench {

using commands_preview_scene::PreviewScene;
using commands_preview_scene::TimePreviewMoves;

void BM_PreviewMline(benchmark::State& state) {
    TimePreviewMoves(state, 242, 0, {{200, 300}, {300, 200}, {400, 320}});
}
BENCHMARK(BM_PreviewMline)->Unit(benchmark::kMicrosecond);

void BM_PreviewBezier(benchmark::State& state) {
    TimePreviewMoves(state, 243, 0, {{200, 300}, {300, 200}, {400, 320}});
}
BENCHMARK(BM_PreviewBezier)->Unit(benchmark::kMicrosecond);

// The spiral's radius from the cursor (the drawing asks for it on screen): 3 turns, the outer circle.
void BM_PreviewSpiralRadius(benchmark::State& state) {
    TimePreviewMoves(state, 232, 0, {{400, 300}}, [](PreviewScene& scene) { scene.drawing->spiralRadiusOnScreen = 1; });
}
BENCHMARK(BM_PreviewSpiralRadius)->Unit(benchmark::kMicrosecond);

}  // namespace commands_curve_preview_bench
