// Opening a DXF file as the program does: the engine library beside the benchmark hands the file to the
// DXF plug-in beside it, then fixes the drawing up after the load (fonts of the text styles, block
// references, extents). The file is the one VZ_DXF_OPEN_FILE names; bench/dxf_import_speed.py runs this
// benchmark once per process for each file it is given, and compares its time with ezdxf.readfile and its
// memory peak with the file's size.
//
//     VZ_DXF_OPEN_FILE=file.dxf build/bin/zorvix_bench --benchmark_filter=BM_DxfOpenFile
//
// With VZ_DXF_OPEN_SAVE_AS naming a .vzd file, the drawing opened is saved there afterwards (outside the
// timing): opening that file (any format the engine opens goes through the same benchmark) measures what
// the engine's own drawing costs, without the plug-in's reading.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "bench_engine.h"

namespace dxf_open_bench {

using namespace vzapi;

std::u16string Wide(const char* text) {
    std::u16string out;
    for (; *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));  // file names of the benchmark: ASCII
    return out;
}

void BM_DxfOpenFile(benchmark::State& state) {
    const char* file = std::getenv("VZ_DXF_OPEN_FILE");
    if (!file || !*file) {
        state.SkipWithError("VZ_DXF_OPEN_FILE names no file");
        return;
    }
    if (!zorvix_bench::StartEngine()) {
        state.SkipWithError("the engine library could not be started");
        return;
    }
    const std::u16string name = Wide(file);
    HANDLE drawing = vzCreateDrawing();
    for (auto _ : state) {
        if (vzDrwLoad(drawing, name.c_str(), nullptr) != 1)
            state.SkipWithError("the file was not opened");
    }
    const char* saveAs = std::getenv("VZ_DXF_OPEN_SAVE_AS");
    if (saveAs && *saveAs && vzDrwSave(drawing, Wide(saveAs).c_str(), 0, nullptr) != 1)
        state.SkipWithError("the drawing was not saved");
    long long entities = 0;
    for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b))
        entities += vzPropGetInt(b, VZ_PROP_BLOCK_NENTS);
    state.counters["entities"] = static_cast<double>(entities);
    vzDeleteDrawing(drawing);
}
BENCHMARK(BM_DxfOpenFile)->Unit(benchmark::kMillisecond);

}  // namespace dxf_open_bench
