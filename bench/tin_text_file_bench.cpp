// Text files of a surface on large surveys: the points file written and read back, and the LandXML export
// of a triangulated surface. The cost must grow linearly with the points.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "foundation/utf_convert.h"
#include "tin/qy_tin.h"

namespace tin_text_file_bench {

// The fixed seed gives the same points on every run, so timings compare like with like. Points go
// to the three types in turn: 100,000 points make 33,334 of the default type and 33,333 of each
// other.
void FillSurvey(CQyTIN& tin, size_t n) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(0, 1000);
    tin.GetDefaultPtype()->MakeCurrent();
    CTinPtype* types[3] = {tin.GetDefaultPtype(), tin.AddPtype(u"Sol"), tin.AddPtype(u"Bâtiment")};
    for (size_t i = 0; i < n; ++i) {
        // AddPoint is passed no type, so the current one is switched before each call.
        types[i % 3]->MakeCurrent();
        // Separate declarators draw x, y, z in that order; z runs from 100 to 200.
        const double x = 600000 + u(rng), y = 6800000 + u(rng), z = 100 + u(rng) / 10;
        tin.AddPoint(x, y, z);
    }
}

std::u16string BenchFile(const char* name) {
    // The process id keeps benchmark runs going on at the same time from sharing a file.
    return FromUtf8((std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)).string());
}

void BM_TinPointsFileWrite(benchmark::State& state) {
    CQyTIN tin;
    FillSurvey(tin, static_cast<size_t>(state.range(0)));
    const std::u16string path = BenchFile("bench_points.csv");
    for (auto _ : state) benchmark::DoNotOptimize(tin.SavePoints(path, false));
    std::filesystem::remove(ToUtf8(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TinPointsFileWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TinPointsFileRead(benchmark::State& state) {
    CQyTIN tin;
    FillSurvey(tin, static_cast<size_t>(state.range(0)));
    const std::u16string path = BenchFile("bench_points_read.csv");
    tin.SavePoints(path, false);
    for (auto _ : state) {
        // A new surface per pass keeps points from piling up across iterations; making and
        // destroying it is timed too.
        CQyTIN back;
        benchmark::DoNotOptimize(back.LoadCsvPoints(path));
    }
    std::filesystem::remove(ToUtf8(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TinPointsFileRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TinLandXmlWrite(benchmark::State& state) {
    CQyTIN tin;
    FillSurvey(tin, static_cast<size_t>(state.range(0)));
    // Done before the loop, so the export has triangles to write and their making is not timed.
    tin.Triangulate(nullptr, nullptr, nullptr, nullptr);
    const std::u16string path = BenchFile("bench_surface.xml");
    for (auto _ : state) benchmark::DoNotOptimize(tin.SaveLandXml(path));
    std::filesystem::remove(ToUtf8(path));
    // The rate counts survey points, not triangles.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TinLandXmlWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace tin_text_file_bench
