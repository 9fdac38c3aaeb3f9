// A points array of 1,000,000 survey points: reading its text file (the grid index built), a redraw of the
// view at fit (thinned to every 11th point by its view limit, and not thinned) and zoomed in on a small
// part, where the grid lets the view look at the visible cells only; and a click on the array through the
// block's pick (its spatial index of entity boxes, then the array's grid).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/linear/pt_array.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "view_bench_support.h"

namespace view_pt_array_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kPoints = 1000000;
constexpr double kSide = 10000.0;

// The points file, written once for the process into the temporary folder.
const std::u16string& PointsFile() {
    static const std::u16string path = [] {
        const std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("vz_bench_points_" + std::to_string(::getpid()) + ".txt");
        std::FILE* f = std::fopen(p.string().c_str(), "wb");
        BenchSequence sequence(4242);
        char line[96];
        for (int i = 0; f && i < kPoints; ++i) {
            const double x = sequence.Next() * kSide, y = sequence.Next() * kSide, z = 100 + sequence.Next() * 50;
            const int n = std::snprintf(line, sizeof line, "%.3f;%.3f;%.3f\n", x, y, z);
            std::fwrite(line, 1, static_cast<size_t>(n), f);
        }
        if (f)
            std::fclose(f);
        return FromUtf8(p.string());
    }();
    return path;
}

struct Scene {
    VzDrawing drawing;
    VzWindow view;
    VzDbPtArray* array = nullptr;

    Scene() {
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        array = static_cast<VzDbPtArray*>(NewEntityOfType(model, kEntTypePtArray));
        array->LoadFile(PointsFile());
        array->color = 0x00C0FF;
        model->UpdateExtents(nullptr);
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
    }
    ~Scene() { std::filesystem::remove(std::filesystem::path(ToUtf8(PointsFile()))); }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void PtArrayReadFile(benchmark::State& state) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    for (auto _ : state) {
        auto* array = static_cast<VzDbPtArray*>(NewEntityOfType(drawing.ModelSpace(), kEntTypePtArray));
        benchmark::DoNotOptimize(array->LoadFile(PointsFile()));
        state.PauseTiming();
        drawing.ModelSpace()->DestroyAllEntities();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(PtArrayReadFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument 1: the whole square in view; above 1: that part of its width around its centre. Second
// argument: the 1/10 view limit on (every 11th point drawn at fit) or off.
void PtArrayRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    const int64_t part = state.range(0);
    s.array->SetViewLimit100(0);
    s.array->SetViewLimit10(state.range(1) ? 1.0 : 0.0);
    s.view.ZoomCenterScale(kSide / 2, kSide / 2, part > 1 ? kSide / double(part) / kWidth : kSide / kHeight);
    TimeViewRedraws(state, s.view, kWidth, kHeight);
    state.counters["drawn"] = s.array->VisibleCount();
}
BENCHMARK(PtArrayRedraw)
    ->ArgNames({"part", "thinned"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

// A click near a point at a different place each time: the block's pick through its index, then the
// array's grid.
void PtArrayPick(benchmark::State& state) {
    Scene& s = TheScene();
    VzDbBlock* model = s.drawing.ModelSpace();
    BenchSequence sequence(99);
    int64_t hits = 0;
    const double r = kSide / kHeight * 4;  // a pick box of four pixels at fit
    for (auto _ : state) {
        const double x = sequence.Next() * kSide, y = sequence.Next() * kSide;
        hits += model->PickEntByPoint(CGeLine{x - r, y - r, x + r, y + r}, 0.0, false) != nullptr;
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(PtArrayPick)->Unit(benchmark::kMicrosecond);

}  // namespace view_pt_array_bench
