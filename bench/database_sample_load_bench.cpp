// Loading a small drawing that holds a record of every table kind and one entity of every kind: the cost of
// a load that is not made of entity records alone (text styles opening their fonts, dimension and hatch
// geometry rebuilt, the load rules), which a host pays for every small drawing it opens.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "engine/database/entity_samples.h"

namespace database_sample_load_bench {

std::vector<uint8_t> SampleImage() {
    auto d = NewBenchDrawing();
    AddSampleRecords(*d);
    SetSampleHeader(*d);
    for (const auto& [type, maker] : EntitySampleMakers())
        maker(*d->ModelSpace());
    const int64_t size = d->SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    d->SaveToMemory(bytes.data(), bytes.size());
    bytes.resize(static_cast<size_t>(size - 8));  // the result counts 8 bytes beyond the image
    return bytes;
}

// Loads into the same drawing again and again, as a host reopening drawings in one window does.
void LoadEveryKindSample(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SampleImage();
    auto target = NewBenchDrawing();
    if (!target->LoadFromMemory(bytes.data(), bytes.size())) {
        state.SkipWithError("the sample drawing does not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(target->LoadFromMemory(bytes.data(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

BENCHMARK(LoadEveryKindSample)->Unit(benchmark::kMicrosecond);

}  // namespace database_sample_load_bench
