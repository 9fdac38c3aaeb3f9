// The DXF import of one large shape, whose cost must grow linearly with the shape: a solid hatch of many
// boundary loops in the island styles that leave inner loops out (nested deep, side by side in one outline,
// touching or crossing), a solid hatch of more loops or points than one engine hatch holds, and a bulged
// polyline in a tilted plane, whose arcs come in as points. Files of n and 4n items are timed side by side.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/vizenta.h"
#include "dxf_bench_engine.h"
#include "dxf_import.h"
#include "engine_calls.h"
#include "foundation/utf_convert.h"
#include "plugins/dxf/dxf_hatch_loop_files.h"
#include "plugins/dxf/dxf_shape_files.h"

namespace dxf_shape_import_bench {

using dxf_bench::TimeImportOf;

// A hatch of n loops: nested (second argument 0), side by side (1), inside an outline of 4n points (2),
// nested at a shared corner (3), thin strips crossing each other (4), a fan of thin triangles about a shared
// corner (5), the same in a square outline (6), about a point of the outline's side (7) or in a square in a
// square (8), or thin spokes about a point in an outline (9), in the outer (third argument 1) or ignore (2)
// island style, or the normal style (0) that takes every loop.
void BM_DxfImportHatchIslands(benchmark::State& state) {
    using dxf_shape_files::IslandLayout;
    const IslandLayout layout = static_cast<IslandLayout>(state.range(1));
    TimeImportOf(state, dxf_shape_files::IslandHatchText(state.range(0), static_cast<int>(state.range(2)), layout),
                 "vz_dxf_islands_bench_", state.range(0));
}
BENCHMARK(BM_DxfImportHatchIslands)
    ->ArgsProduct({{1000, 4000, 16000}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2}})
    ->ArgNames({"loops", "layout", "style"})
    ->Unit(benchmark::kMillisecond);

// The same with every coordinate moved by up to a billionth of a thousand, as a program that rounds them writes
// the points the loops share a little apart: squares nested at a shared corner (second argument 3), a fan in an
// outline (6), about a point of the outline's side (7), spokes in an outline (9), in the outer (1) or ignore
// (2) island style.
void BM_DxfImportRoundedHatchIslands(benchmark::State& state) {
    using dxf_shape_files::IslandLayout;
    const IslandLayout layout = static_cast<IslandLayout>(state.range(1));
    TimeImportOf(state,
                 dxf_shape_files::IslandHatchText(state.range(0), static_cast<int>(state.range(2)), layout, 1e-9),
                 "vz_dxf_rounded_islands_bench_", state.range(0));
}
BENCHMARK(BM_DxfImportRoundedHatchIslands)
    ->ArgsProduct({{1000, 4000, 16000}, {3, 6, 7, 9}, {1, 2}})
    ->ArgNames({"loops", "layout", "style"})
    ->Unit(benchmark::kMillisecond);

// Squares nested at a shared corner with every coordinate moved by up to 1e-5, past a billionth of their size
// (the points stay apart; each square keeps its place in the nest), in the outer (1) or ignore (2) style.
void BM_DxfImportHatchIslandsRoundedPastABillionth(benchmark::State& state) {
    TimeImportOf(state,
                 dxf_shape_files::IslandHatchText(state.range(0), static_cast<int>(state.range(1)),
                                                  dxf_shape_files::IslandLayout::CornerSquares, 1e-5),
                 "vz_dxf_rounded_past_islands_bench_", state.range(0));
}
BENCHMARK(BM_DxfImportHatchIslandsRoundedPastABillionth)
    ->ArgsProduct({{1000, 4000, 16000}, {1, 2}})
    ->ArgNames({"loops", "style"})
    ->Unit(benchmark::kMillisecond);

// A solid hatch of more loops or points than one engine hatch holds, which comes in as several: n unit squares
// side by side (second argument 0), n islands in an outline given last, of the outer style (1), n cells of
// three nested squares (2), one round loop of 10n points (3), or in an outline n wedges about their tips (5),
// n spokes about a centre (6), n slats along a diagonal (7), or n / 8 strips across x and as many across y,
// all crossing (8, timed at n = 8000 and 16000: twice the strips, four times the cells of the fill).
void BM_DxfImportHatchPastLimits(benchmark::State& state) {
    using dxf_hatch_loop_files::LoopLayout;
    const LoopLayout layout = static_cast<LoopLayout>(state.range(1));
    const int64_t count = layout == LoopLayout::Circle ? 10 * state.range(0)
                          : layout == LoopLayout::Grid ? state.range(0) / 4
                                                       : state.range(0);
    TimeImportOf(state,
                 dxf_hatch_loop_files::LoopHatchText(dxf_hatch_loop_files::Loops(count, layout),
                                                     layout == LoopLayout::IslandsThenOutline ? 1 : 0, true),
                 "vz_dxf_hatch_pieces_bench_", count);
}
BENCHMARK(BM_DxfImportHatchPastLimits)
    ->ArgsProduct({{4000, 16000}, {0, 1, 2, 3, 5, 6, 7}})
    ->Args({8000, 8})
    ->Args({16000, 8})
    ->ArgNames({"loops", "layout"})
    ->Unit(benchmark::kMillisecond);

// A solid hatch past what one engine hatch holds even joined at a shared point, of random sizes and order: n
// wedges at random directions about a shared tip in a square (second argument 0), the same side by side (1),
// or n squares nested at a shared lower left corner (2), in the island style of the third argument (normal 0,
// outer 1, ignore 2).
void BM_DxfImportRandomHatchPastLimits(benchmark::State& state) {
    const auto layout = static_cast<dxf_hatch_loop_files::RandomLayout>(state.range(1));
    TimeImportOf(state,
                 dxf_hatch_loop_files::LoopHatchText(dxf_hatch_loop_files::RandomLoops(state.range(0), layout, 1).loops,
                                                     static_cast<int>(state.range(2)), true),
                 "vz_dxf_random_hatch_bench_", state.range(0));
}
BENCHMARK(BM_DxfImportRandomHatchPastLimits)
    ->ArgsProduct({{11000, 44000}, {0, 1, 2}, {0}})
    ->ArgsProduct({{6000, 24000}, {0, 1}, {1, 2}})
    ->ArgNames({"loops", "layout", "style"})
    ->Unit(benchmark::kMillisecond);

// The same, within the limits and past them, as a program that rounds what it writes gives them: every
// coordinate moved by up to a billionth of the size (2,200 for the fans, 1,000 for the squares), so that the
// tips and the shared corner lie apart by more than a billionth of the sides meeting there.
void BM_DxfImportRoundedRandomHatch(benchmark::State& state) {
    const auto layout = static_cast<dxf_hatch_loop_files::RandomLayout>(state.range(1));
    const double by = 1e-9 * (layout == dxf_hatch_loop_files::RandomLayout::CornerSquares ? 1000.0 : 2200.0);
    TimeImportOf(state,
                 dxf_hatch_loop_files::LoopHatchText(
                     dxf_hatch_loop_files::Rounded(dxf_hatch_loop_files::RandomLoops(state.range(0), layout, 1).loops, by, 1),
                     0, true),
                 "vz_dxf_rounded_random_hatch_bench_", state.range(0));
}
BENCHMARK(BM_DxfImportRoundedRandomHatch)
    ->ArgsProduct({{1500, 6000, 24000}, {0, 1, 2}})
    ->ArgNames({"loops", "layout"})
    ->Unit(benchmark::kMillisecond);

// A light polyline of n vertices in a tilted plane, every segment an arc (one in ten of a bulge of
// floating-point noise).
void BM_DxfImportTiltedPolyline(benchmark::State& state) {
    TimeImportOf(state, dxf_shape_files::TiltedPolylineText(state.range(0)), "vz_dxf_tilted_bench_", state.range(0));
}
BENCHMARK(BM_DxfImportTiltedPolyline)->Arg(25000)->Arg(100000)->ArgName("vertices")->Unit(benchmark::kMillisecond);

}  // namespace dxf_shape_import_bench
