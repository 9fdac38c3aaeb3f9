// The table look-ups a drawing reader makes once per entity (a record by id), a drawing's reset, and adding
// records to the tables one by one (what a host does through vzDrwAddLayer, vzDrwAddBlock ...).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/events.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "foundation/number_text.h"
#include "database_bench_drawing.h"

namespace database_tables_bench {

// Looking layers up by id in a table of n layers, in random order.
void BM_LayerById(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    std::vector<uint64_t> ids;
    for (int64_t i = 0; i < state.range(0); ++i)
        ids.push_back(drawing->Layers().Add(u"", 1, nullptr, 0) ? drawing->nextId : 0);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawing->Layers().FindRecordById(ids[i]));
        if (++i == ids.size())
            i = 0;
    }
}
BENCHMARK(BM_LayerById)->Arg(10)->Arg(299);

// Emptying a drawing and making its default records again.
void BM_ResetToDefaults(benchmark::State& state) {
    EngineEventState().Reset();
    VzDrawing drawing;
    for (auto _ : state)
        drawing.ResetToDefaults();
}
BENCHMARK(BM_ResetToDefaults);

// Adding n records one by one to a table of a new drawing, each with a name of its own (the names'
// sorted order differs from the order they are added in).
template <class AddFn>
void AddRecordsOneByOne(benchmark::State& state, AddFn add) {
    const auto count = static_cast<int32_t>(state.range(0));
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < count; ++i)
        names.push_back(u"Name " + IntToText(i));
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        state.ResumeTiming();
        for (const std::u16string& name : names)
            benchmark::DoNotOptimize(add(*drawing, name));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_AddLayers(benchmark::State& state) {
    AddRecordsOneByOne(state, [](VzDrawing& d, const std::u16string& name) {
        return d.Layers().Add(name, 1, nullptr, 0);
    });
}
BENCHMARK(BM_AddLayers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A linetype record holds the rendered elements of its pattern (about 27 KB), so fewer of them.
void BM_AddLinetypes(benchmark::State& state) {
    AddRecordsOneByOne(state, [](VzDrawing& d, const std::u16string& name) {
        return d.Linetypes().Add(name, u"A,1,-1");
    });
}
BENCHMARK(BM_AddLinetypes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AddTextStyles(benchmark::State& state) {
    AddRecordsOneByOne(state, [](VzDrawing& d, const std::u16string& name) {
        return d.TextStyles().Add(name, u"simplex", false);
    });
}
BENCHMARK(BM_AddTextStyles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddBlocks(benchmark::State& state) {
    AddRecordsOneByOne(state, [](VzDrawing& d, const std::u16string& name) {
        return d.Blocks().FindOrAdd(d.Blocks().NameForNewRecord(name, u"Block ", 1, 999), nullptr);
    });
}
BENCHMARK(BM_AddBlocks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Layers without names take "Layer1" .. "Layer299": the cost of finding the first free number.
void BM_AddNumberedLayers(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = NewBenchDrawing();
        state.ResumeTiming();
        for (int i = 0; i < 299; ++i)
            benchmark::DoNotOptimize(drawing->Layers().Add(u"", 1, nullptr, 0));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 299);
}
BENCHMARK(BM_AddNumberedLayers)->Unit(benchmark::kMillisecond);

}  // namespace database_tables_bench
