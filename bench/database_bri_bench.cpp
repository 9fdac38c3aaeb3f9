// The tiled raster's hot paths: filling tiles from the owner's colour callback (with the reduced levels),
// and reading tiles of each level from a BRI file on demand.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/qy_bri.h"
#include "foundation/utf_convert.h"

namespace {

bool Gradient(double x, double y, uint8_t* r, uint8_t* g, uint8_t* b, void*) {
    *r = static_cast<uint8_t>(x);
    *g = static_cast<uint8_t>(y);
    *b = static_cast<uint8_t>(x + y);
    return true;
}

// Fills state.range(0) x state.range(0) tiles through the colour callback.
void BM_BriFillFromCallback(benchmark::State& state) {
    const double side = double(state.range(0)) * CQyBri::kTileSize;
    for (auto _ : state) {
        CQyBri bri;
        benchmark::DoNotOptimize(bri.RenderFromCallback({0, 0, side, side}, 1.0, nullptr, Gradient, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_BriFillFromCallback)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Reads every tile of one level of a 3 x 3 tile file, the cache too small to keep them: each read unpacks.
void BM_BriReadTiles(benchmark::State& state) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vz_bri_bench_" + std::to_string(::getpid()) + ".bri")).string();
    {
        CQyBri bri;
        const double side = 3.0 * CQyBri::kTileSize;
        if (!bri.RenderFromCallback({0, 0, side, side}, 1.0, nullptr, Gradient, nullptr) || !bri.Save(FromUtf8(file))) {
            state.SkipWithError("cannot write the raster file");
            return;
        }
    }
    const int level = static_cast<int>(state.range(0));
    CQyBri bri;
    bri.SetMemoryBudget(CQyBri::kPackBufferSize + 2ull * CQyBri::kTileBytes);
    if (!bri.Load(FromUtf8(file))) {
        state.SkipWithError("cannot read the raster file");
        return;
    }
    int64_t tiles = 0;
    for (auto _ : state) {
        for (uint32_t r = 0; r < bri.Rows(level); ++r)
            for (uint32_t c = 0; c < bri.Columns(level); ++c, ++tiles)
                benchmark::DoNotOptimize(bri.GetTile(level, c, r));
    }
    state.SetItemsProcessed(tiles);
    std::filesystem::remove(file);
}
BENCHMARK(BM_BriReadTiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
