// Reading HP-GL/2 plots and Illustrator files into an engine drawing with the import plug-ins' readers,
// reaching the engine through its exports as the plug-ins do. The cost must stay linear in the number of
// drawing commands: 100,000 and 1,000,000 are timed side by side, through the engine and by the readers
// alone (into a sink that only counts). The imports through the engine also report their memory: the peak
// of one import (peak_MB), what the drawing it makes holds (drawing_MB) and their ratio
// (peak_per_drawing), which must stay within about 2, also for one stroke or one path of a million points.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ai_import.h"
#include "ai_reader.h"
#include "api/vizenta.h"
#include "dxf_bench_engine.h"
#include "foundation/utf_convert.h"
#include "hpgl_import.h"
#include "plugins/vector_import/large_vector_files.h"
#include "support/process_memory.h"
#include "vector_sink.h"

namespace vector_import_bench {

class CountingSink final : public VectorSink {
public:
    void SetColor(uint32_t) override {}
    void AddPoint(VecPoint) override { ++entities; }
    void AddLine(VecPoint, VecPoint) override { ++entities; }
    void BeginPolyline(bool, bool) override { ++entities; }
    void AddVertex(VecPoint) override {}
    void EndPolyline() override {}
    void AddCircle(VecPoint, double) override { ++entities; }
    void AddText(std::u16string_view, VecPoint, double, double, double) override { ++entities; }
    bool BeginBlock(std::u16string_view) override { return true; }
    void EndBlock() override {}
    size_t entities = 0;
};

// A plot of `count` commands: strokes of eight pen-down moves, each begun by a pen-up move, a pen change
// every 100 strokes, a label every 50.
std::string PlotOf(int64_t count) {
    std::string text = "IN;SP1;";
    for (int64_t i = 0; i < count; ++i) {
        const int64_t x = (i * 37) % 40000, y = (i * 53) % 30000;
        if (i % 9 == 0)
            text += (i % 900 == 0 ? "SP" + std::to_string(1 + i / 900 % 8) + ";" : std::string()) + "PU";
        else if (i % 450 == 1)
            text += "LBNo " + std::to_string(i) + "\x03PD";
        else
            text += "PD";
        text += std::to_string(x) + "," + std::to_string(y) + ";";
    }
    return text + "PU;";
}

// An Illustrator file of `count` path operators: paths of a move, four lines and a curve, closed and filled.
std::string IllustrationOf(int64_t count) {
    std::string text = "%!PS-Adobe-3.0\n%%EndProlog\n";
    for (int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000 % 1000);
        const std::string p = std::to_string(x) + " " + std::to_string(y);
        switch (i % 7) {
        case 0: text += "0 0 0 1 k\n" + p + " m\n"; break;
        case 5: text += p + " " + p + " " + p + " c\n"; break;
        case 6: text += "f\n"; break;
        default: text += p + " L\n"; break;
        }
    }
    return text;
}

std::filesystem::path FileOf(const std::string& text, const char* kind, int64_t count) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vz_vector_bench_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(count) + kind);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

HANDLE VectorBenchDrawing() {
    static HANDLE drawing = vzCreateDrawing();
    return drawing;
}

template <int (*Import)(const VzEngineCalls&, void*, std::u16string_view)>
void ImportThroughEngine(benchmark::State& state, const std::string& text, const char* kind) {
    const VzEngineCalls engine = dxf_bench::LinkedEngine();
    const std::filesystem::path path = FileOf(text, kind, state.range(0));
    const std::u16string file = FromUtf8(path.string());
    HANDLE drawing = VectorBenchDrawing();
    for (auto _ : state) {
        if (!Import(engine, drawing, file))
            state.SkipWithError("the import failed");
    }
    HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
    state.counters["entities"] = vzPropGetInt(model, vzapi::VZ_PROP_BLOCK_NENTS);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // One more import, into an emptied drawing, for its memory.
    vzDrwNew(drawing, nullptr, nullptr);
    const MemoryTaken taken = MeasureMemory([&] { Import(engine, drawing, file); });
    state.counters["peak_MB"] = static_cast<double>(taken.peak) / 1048576.0;
    state.counters["drawing_MB"] = static_cast<double>(taken.held) / 1048576.0;
    if (taken.peak >= 0 && taken.held > 0)
        state.counters["peak_per_drawing"] = static_cast<double>(taken.peak) / static_cast<double>(taken.held);
    vzDrwNew(drawing, nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

void BM_HpglImport(benchmark::State& state) {
    ImportThroughEngine<&ImportHpglFile>(state, PlotOf(state.range(0)), ".plt");
}
BENCHMARK(BM_HpglImport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AiImport(benchmark::State& state) {
    ImportThroughEngine<&ImportAiFile>(state, IllustrationOf(state.range(0)), ".ai");
}
BENCHMARK(BM_AiImport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One pen-down stroke, one path: the shapes whose points a reader could be tempted to keep whole.
void BM_HpglImportLongStroke(benchmark::State& state) {
    ImportThroughEngine<&ImportHpglFile>(state, vector_test::LongStrokePlot(state.range(0)), ".plt");
}
BENCHMARK(BM_HpglImportLongStroke)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AiImportLongPath(benchmark::State& state) {
    ImportThroughEngine<&ImportAiFile>(state, vector_test::LongCurvePath(state.range(0)), ".ai");
}
BENCHMARK(BM_AiImportLongPath)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HpglRead(benchmark::State& state) {
    const std::string text = PlotOf(state.range(0));
    for (auto _ : state) {
        CountingSink sink;
        ReadHpglPlot(text, sink);
        benchmark::DoNotOptimize(sink.entities);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HpglRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AiRead(benchmark::State& state) {
    const std::string text = IllustrationOf(state.range(0));
    for (auto _ : state) {
        CountingSink sink;
        ReadAiPaths(text, sink);
        benchmark::DoNotOptimize(sink.entities);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AiRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace vector_import_bench
