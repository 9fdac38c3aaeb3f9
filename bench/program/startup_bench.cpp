// The program's start, from its Qt application to a shown main window: the engine started (loaded by
// name beside the program the first time), the document with its palette and its two frames made, the
// window laid out and shown, its first events processed. The engine stays started between iterations (the
// program starts it once per process); the first iteration carries its start.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "bench_window.h"
#include "ui/main_window.h"
#include "ui/startup.h"

namespace startup_bench {

void BM_MainWindowShown(benchmark::State& state) {
    zorvix_bench::EnsureApplication();
    for (auto _ : state) {
        TForm1 window;
        window.ArreteMoteur = false;
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

}  // namespace startup_bench
