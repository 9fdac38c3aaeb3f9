// Importing Tolmar drawings (.tmv) into an engine drawing with the Tolmar plug-in's import, reaching the
// engine linked into the benchmarks through its exports as the plug-in does. The files are written by the
// tests' writers: mixed entities (lines, circles, arcs, polylines, texts) on ten layers. The cost must stay
// linear in the number of entities: 10,000 and 100,000 entities are timed side by side, for both
// generations, and the 6.x reading alone without the engine.

#include <benchmark/benchmark.h>

#include <string>

#include "api/vizenta.h"
#include "dxf_bench_engine.h"
#include "plugins/tmv/tmv5_test_writer.h"
#include "plugins/tmv/tmv_test_writer.h"
#include "tmv_drawing.h"
#include "tmv_import.h"
#include "tmv_stream.h"

namespace tmv_import_bench {

using namespace tmv_test;

VzEngineCalls TmvLinkedEngine() {
    VzEngineCalls c = dxf_bench::LinkedEngine();
    c.drwGetObjectByID = &vzDrwGetObjectByID;
    c.drwGetObjectByName = &vzDrwGetObjectByName;
    c.blockAddXline2P = &vzBlockAddXline2P;
    c.blockAddArcText = &vzBlockAddArcText;
    c.blockAddTextWin2 = &vzBlockAddTextWin2;
    c.blockAddRect = &vzBlockAddRect;
    c.blockAddImageRef = &vzBlockAddImageRef;
    c.drwAddImage = &vzDrwAddImage;
    c.blockSetViewRect = &vzBlockSetViewRect;
    c.blockSetViewRect2 = &vzBlockSetViewRect2;
    c.blockUpdate = &vzBlockUpdate;
    c.entXData = &vzEntXData;
    c.drwAddBlockPaper = &vzDrwAddBlockPaper;
    c.drwAddDimStyle = &vzDrwAddDimStyle;
    c.blockSortEnts = &vzBlockSortEnts;
    c.drwClearXData = &vzDrwClearXData;
    c.blockAddXref = &vzBlockAddXref;
    return c;
}

// A 5.x file of `count` mixed entities on ten layers.
std::string File5(int64_t count) {
    Drawing5 d;
    d.layers.clear();
    for (uint16_t l = 0; l < 10; ++l)
        d.layers.push_back(Layer5{static_cast<uint16_t>(l + 1), l == 0 ? "0" : "L" + std::to_string(l)});
    for (int64_t i = 0; i < count; ++i) {
        Ent5 h;
        h.id = static_cast<uint32_t>(i + 1000);
        h.layerId = static_cast<uint16_t>(i % 10 + 1);
        const double x = static_cast<double>(i % 1000) * 1.5, y = static_cast<double>(i / 1000) * 0.75;
        switch (i % 4) {
        case 0: d.entities.push_back(Line5(537, h, x, y, x + 1.25, y + 0.5)); break;
        case 1: d.entities.push_back(Circle5(537, h, x, y, 0.5)); break;
        case 2: d.entities.push_back(Polyline5(537, h, 0, {{x, y}, {x + 1, y}, {x + 1, y + 0.5}})); break;
        default: d.entities.push_back(Text5(537, h, u"Façade")); break;
        }
    }
    return WriteDrawing5(d);
}

HANDLE TmvBenchDrawing() {
    static HANDLE drawing = vzCreateDrawing();
    return drawing;
}

void RunImport(benchmark::State& state, const std::string& bytes) {
    const VzEngineCalls engine = TmvLinkedEngine();
    HANDLE drawing = TmvBenchDrawing();
    for (auto _ : state) {
        CTmvStream s;
        s.OpenBytes(bytes);
        if (!ImportTmvBytes(engine, drawing, s, u"/tmp/bench.tmv", nullptr).ok)
            state.SkipWithError("the import failed");
    }
    state.counters["entities"] = vzPropGetInt(vzDrwGetFirstObject(drawing, 10), vzapi::VZ_PROP_BLOCK_NENTS);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole 6.x import: reading, then the tables and the entities into the engine.
void BM_TmvImport6(benchmark::State& state) { RunImport(state, MixedDrawing6(state.range(0))); }
BENCHMARK(BM_TmvImport6)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole 5.x import, which writes into the engine as it reads.
void BM_TmvImport5(benchmark::State& state) { RunImport(state, File5(state.range(0))); }
BENCHMARK(BM_TmvImport5)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The 6.x reading alone, into the reader's own objects.
void BM_TmvRead6(benchmark::State& state) {
    const std::string bytes = MixedDrawing6(state.range(0));
    for (auto _ : state) {
        CTmvStream s;
        s.OpenBytes(bytes);
        bool v5 = false;
        s.ReadHeader(v5);
        CTmvDrawing tmv;
        tmv.Load(s);
        benchmark::DoNotOptimize(tmv.CountEntities());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TmvRead6)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace tmv_import_bench
