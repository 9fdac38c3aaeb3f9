// Whole drawings written and read: a million lines, and a hundred thousand polylines of ten vertices,
// through memory images and through files. Loading should stay well under a microsecond per line.
//
// One untimed load comes first, and each iteration loads into a new drawing after the previous one was
// freed, so the objects take memory the process already has: the first touch of fresh memory (page faults)
// costs as much again on a virtual machine, for loading as for creating the same entities one by one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/utf_convert.h"
#include "database_bench_drawing.h"

namespace database_drawing_file_bench {

std::unique_ptr<VzDrawing> DrawingOfLines(int64_t count) {
    auto d = NewBenchDrawing();
    VzDbBlock* ms = d->ModelSpace();
    for (int64_t i = 0; i < count; ++i)
        ms->AddLine(CGePoint{double(i), 0.5 * double(i)}, CGePoint{double(i) + 1.0, 2.0});
    return d;
}

std::unique_ptr<VzDrawing> DrawingOfPolylines(int64_t count) {
    auto d = NewBenchDrawing();
    VzDbBlock* ms = d->ModelSpace();
    for (int64_t i = 0; i < count; ++i) {
        VzDbPolyline* p = AddPolylineToBlock(ms, 0, false, nullptr);
        for (int v = 0; v < 10; ++v)
            p->AddVertex(CGePoint{double(i) + v, double(v * v)}, v % 3 == 0 ? 0.25 : 0.0);
    }
    return d;
}

std::vector<uint8_t> Image(const VzDrawing& d) {
    const int64_t size = d.SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    d.SaveToMemory(bytes.data(), bytes.size());
    bytes.resize(static_cast<size_t>(size - 8));
    return bytes;
}

std::u16string TempFile(const char* name) {
    return FromUtf8((std::filesystem::temp_directory_path() / name).string());
}

using Maker = std::unique_ptr<VzDrawing> (*)(int64_t);

// Writing the memory image.
void SaveMemory(benchmark::State& state, Maker make) {
    auto d = make(state.range(0));
    const int64_t size = d->SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (auto _ : state)
        benchmark::DoNotOptimize(d->SaveToMemory(bytes.data(), bytes.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * size);
}

// Reading the memory image into a drawing (events off, every record and entity made, the load rules).
void LoadMemory(benchmark::State& state, Maker make) {
    const std::vector<uint8_t> bytes = Image(*make(state.range(0)));
    NewBenchDrawing()->LoadFromMemory(bytes.data(), bytes.size());  // warm-up: the process takes its memory once
    for (auto _ : state) {
        state.PauseTiming();
        auto target = NewBenchDrawing();
        state.ResumeTiming();
        benchmark::DoNotOptimize(target->LoadFromMemory(bytes.data(), bytes.size()));
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// Saving to a file (temporary file, then renamed) and loading it back.
void SaveFile(benchmark::State& state, Maker make) {
    auto d = make(state.range(0));
    const std::u16string path = TempFile("vz_bench_save.vzd");
    for (auto _ : state)
        benchmark::DoNotOptimize(d->SaveFile(path, nullptr, 0, nullptr, nullptr));
    std::remove(ToUtf8(path).c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void LoadFile(benchmark::State& state, Maker make) {
    const std::u16string path = TempFile("vz_bench_load.vzd");
    make(state.range(0))->SaveFile(path, nullptr, 0, nullptr, nullptr);
    std::u16string error;
    NewBenchDrawing()->LoadFile(path, &error, nullptr, false);  // warm-up: the process takes its memory once
    for (auto _ : state) {
        state.PauseTiming();
        auto target = NewBenchDrawing();
        state.ResumeTiming();
        benchmark::DoNotOptimize(target->LoadFile(path, &error, nullptr, false));
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    std::remove(ToUtf8(path).c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(SaveMemory, lines, DrawingOfLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LoadMemory, lines, DrawingOfLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SaveFile, lines, DrawingOfLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LoadFile, lines, DrawingOfLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SaveMemory, polylines, DrawingOfPolylines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LoadMemory, polylines, DrawingOfPolylines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SaveFile, polylines, DrawingOfPolylines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LoadFile, polylines, DrawingOfPolylines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace database_drawing_file_bench
