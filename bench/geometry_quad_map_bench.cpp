#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/quad_map.h"
#include "foundation/geometry/rubber_sheet.h"

namespace geometry_quad_map_bench {

// Corners of a photographed facade: no two sides parallel (the general inverse), and a rectified
// rectangle seen as a parallelogram.
VzQuadObject GeneralQuad()
{
    VzQuadObject q;
    q.SetCorners(CGePoint{120.5, 80.25}, CGePoint{7900.0, 310.0}, CGePoint{7620.0, 5980.0}, CGePoint{260.0, 6400.0});
    return q;
}

VzQuadObject ParallelogramQuad()
{
    VzQuadObject q;
    q.SetCorners(CGePoint{0, 0}, CGePoint{8000, 400}, CGePoint{8600, 6400}, CGePoint{600, 6000});
    return q;
}

// The warp's inner loop: one row of destination pixel centres mapped into the photo.
void UVtoXYRow(benchmark::State& state, const VzQuadObject& q)
{
    const size_t width = static_cast<size_t>(state.range(0));
    const double step = 1.0 / static_cast<double>(width);
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 0; i < width; ++i) {
            double x = 0, y = 0;
            q.UVtoXY((static_cast<double>(i) + 0.5) * step, 0.37, x, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reverse: pixel positions of the photo back to parameters.
void XYtoUVRow(benchmark::State& state, const VzQuadObject& q)
{
    const size_t width = static_cast<size_t>(state.range(0));
    std::vector<double> xs(width);
    std::vector<double> ys(width);
    for (size_t i = 0; i < width; ++i)
        q.UVtoXY((static_cast<double>(i) + 0.5) / static_cast<double>(width), 0.37, xs[i], ys[i]);
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 0; i < width; ++i) {
            double u = 0, v = 0;
            q.XYtoUV(xs[i], ys[i], u, v);
            sum += u + v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QuadUVtoXYGeneral(benchmark::State& state)
{
    ResetGeometryState();
    UVtoXYRow(state, GeneralQuad());
}
void BM_QuadXYtoUVGeneral(benchmark::State& state)
{
    ResetGeometryState();
    XYtoUVRow(state, GeneralQuad());
}
void BM_QuadXYtoUVParallelogram(benchmark::State& state)
{
    ResetGeometryState();
    XYtoUVRow(state, ParallelogramQuad());
}

// A rubber sheet of 64 x 64 cells after a bulge, carrying a row of points across the sheet.
void BM_GridTransRow(benchmark::State& state)
{
    ResetGeometryState();
    VzGridObject g;
    g.Set(0, 0, 8000, 6000, 64, 64);
    g.BulgeDest();
    const size_t width = static_cast<size_t>(state.range(0));
    const double step = 8000.0 / static_cast<double>(width);
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 0; i < width; ++i) {
            double x = 0, y = 0;
            g.Trans((static_cast<double>(i) + 0.5) * step, 2345.0, x, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_QuadUVtoXYGeneral)->Arg(8000);
BENCHMARK(BM_QuadXYtoUVGeneral)->Arg(8000);
BENCHMARK(BM_QuadXYtoUVParallelogram)->Arg(8000);
BENCHMARK(BM_GridTransRow)->Arg(8000);

}  // namespace geometry_quad_map_bench
