// Reading big coordinate files (survey exports of a million points).

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/coord_file.h"

namespace foundation_coord_file_bench {

// A survey export of `lines` points: "label;x;y;z".
std::string SurveyText(int lines) {
    std::string text;
    text.reserve(size_t(lines) * 40);
    for (int i = 0; i < lines; ++i) {
        text += "P";
        text += std::to_string(i);
        text += ";";
        text += std::to_string(1000 + i % 997);
        text += ".125;";
        text += std::to_string(2000 + i % 991);
        text += ".5;12.75\r\n";
    }
    return text;
}

void BM_ParseCoordText(benchmark::State& state) {
    const std::string text = SurveyText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseCoordText(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseCoordText)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace foundation_coord_file_bench
