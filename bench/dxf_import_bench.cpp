// Reading DXF files into an engine drawing with the DXF plug-in's import, reaching the engine through its
// exports as the plug-in does. The cost must stay linear in the number of entities: 10,000 and 100,000
// entities are timed side by side. bench/dxf_import_speed.py writes a file with ezdxf, times ezdxf.readfile on
// it and this benchmark's import of the same file (VZ_DXF_IMPORT_FILE names it), and prints the ratio.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "api/vizenta.h"
#include "dxf_bench_engine.h"
#include "dxf_import.h"
#include "dxf_reader.h"
#include "engine_calls.h"
#include "foundation/utf_convert.h"
#include "plugins/dxf/dxf_block_files.h"
#include "plugins/dxf/dxf_mtext_files.h"
#include "plugins/dxf/dxf_spline_files.h"
#include "plugins/dxf/dxf_table_files.h"

namespace dxf_import_bench {

using dxf_bench::BenchDrawing;
using dxf_bench::LinkedEngine;
using dxf_bench::TimeImportOf;

// One of the mixed entities of the generated drawings: lines, circles, arcs and light polylines, on ten
// layers, each with its own handle.
void AppendEntity(std::string& out, int64_t i) {
    auto group = [&out](const char* code, const std::string& value) {
        out += code;
        out += '\n';
        out += value;
        out += '\n';
    };
    auto real = [](double v) { return std::to_string(v); };
    const double x = static_cast<double>(i % 1000) * 1.5, y = static_cast<double>(i / 1000) * 0.75;
    static const char* const kKinds[4] = {"LINE", "CIRCLE", "ARC", "LWPOLYLINE"};
    group("0", kKinds[i % 4]);
    group("5", std::to_string(0x100 + i));  // decimal digits read as hexadecimal: unique
    std::string layer = "L";
    layer += std::to_string(i % 10);
    group("8", layer);
    switch (i % 4) {
    case 0:
        group("10", real(x)), group("20", real(y)), group("30", "0.0");
        group("11", real(x + 1.25)), group("21", real(y + 0.5)), group("31", "0.0");
        break;
    case 1:
        group("10", real(x)), group("20", real(y)), group("30", "0.0"), group("40", "0.5");
        break;
    case 2:
        group("10", real(x)), group("20", real(y)), group("30", "0.0"), group("40", "0.5");
        group("50", "15.0"), group("51", "200.0");
        break;
    default:
        group("90", "3"), group("70", "0");
        group("10", real(x)), group("20", real(y));
        group("10", real(x + 1)), group("20", real(y)), group("42", "0.5");
        group("10", real(x + 1)), group("20", real(y + 0.5));
        break;
    }
}

// A DXF file of `count` mixed entities in the system's temporary folder, written once per count.
std::filesystem::path GeneratedFile(int64_t count) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vz_dxf_import_bench_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(count) + ".dxf");
    if (!std::filesystem::exists(path)) {
        std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n10\n";
        for (int l = 0; l < 10; ++l)
            text += "0\nLAYER\n5\n" + std::to_string(0x40 + l) + "\n2\nL" + std::to_string(l) + "\n70\n0\n62\n" +
                    std::to_string(l + 1) + "\n6\nCONTINUOUS\n";
        text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (int64_t i = 0; i < count; ++i)
            AppendEntity(text, i);
        text += "0\nENDSEC\n0\nEOF\n";
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

// The whole import of a file: the file named by VZ_DXF_IMPORT_FILE when set, else a generated one.
void BM_DxfImportFile(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    const char* named = std::getenv("VZ_DXF_IMPORT_FILE");
    const std::filesystem::path path = named && *named ? std::filesystem::path(named) : GeneratedFile(state.range(0));
    const std::u16string file = FromUtf8(path.string());
    HANDLE drawing = BenchDrawing();
    for (auto _ : state) {
        if (!ImportDxfFile(engine, drawing, file, DxfImportSettings{}))
            state.SkipWithError("the import failed");
    }
    HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
    state.counters["entities"] = vzPropGetInt(model, vzapi::VZ_PROP_BLOCK_NENTS);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (!named || !*named) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
}
BENCHMARK(BM_DxfImportFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reader alone (groups stored, sections parsed, records linked), without the engine.
void BM_DxfReadFile(benchmark::State& state) {
    const std::filesystem::path path = GeneratedFile(state.range(0));
    const std::u16string file = FromUtf8(path.string());
    for (auto _ : state) {
        CDxfReader reader;
        if (!reader.Load(file))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(reader.EntityCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_DxfReadFile)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

// The emptying of a drawing that holds the entities of an earlier import, which every import begins with.
void BM_DxfEmptyDrawing(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    const std::filesystem::path path = GeneratedFile(state.range(0));
    const std::u16string file = FromUtf8(path.string());
    HANDLE drawing = BenchDrawing();
    for (auto _ : state) {
        state.PauseTiming();
        ImportDxfFile(engine, drawing, file, DxfImportSettings{});
        state.ResumeTiming();
        vzDrwNew(drawing, nullptr, nullptr);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_DxfEmptyDrawing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A record of the mixed kinds of the generated files: lines, circles, arcs and light polylines.
std::unique_ptr<CDxfEntity> MixedRecord(int64_t i, bool linesOnly) {
    const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
    switch (linesOnly ? 0 : i % 4) {
    case 0: {
        auto line = std::make_unique<CDxfEntLine>();
        line->m_start = {x, y, 0.0};
        line->m_end = {x + 1.0, y + 0.5, 0.0};
        return line;
    }
    case 1: {
        auto circle = std::make_unique<CDxfEntCircle>();
        circle->m_center = {x, y, 0.0};
        circle->m_radius = 0.5;
        return circle;
    }
    case 2: {
        auto arc = std::make_unique<CDxfEntArc>();
        arc->m_center = {x, y, 0.0};
        arc->m_radius = 0.5;
        arc->m_startAngle = 0.25;
        arc->m_endAngle = 3.5;
        return arc;
    }
    default: {
        auto pline = std::make_unique<CDxfEntLWPolyline>();
        CVertex v;
        for (int k = 0; k < 3; ++k) {
            v.m_pos = {x + (k > 0 ? 1.0 : 0.0), y + (k > 1 ? 0.5 : 0.0), 0.0};
            v.m_bulge = k == 1 ? 0.5 : 0.0;
            pline->m_vertices.push_back(v);
        }
        pline->m_count = 3;
        return pline;
    }
    }
}

// The conversion alone, from records built in memory on ten layers, into an emptied drawing: lines only
// (second argument 0) or the mixed kinds (1).
void BM_DxfConvertRecords(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    CDxfReader reader;
    reader.Reset();
    CDxfLayer* layers[10];
    for (int l = 0; l < 10; ++l) {
        std::u16string name = u"L";
        name += static_cast<char16_t>(u'0' + l);
        layers[l] = reader.AddLayer(name);
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::unique_ptr<CDxfEntity> record = MixedRecord(i, state.range(1) == 0);
        record->m_handle = reader.TakeHandle();
        record->m_layer = layers[i % 10];
        record->m_ltype = reader.m_ltByLayer;
        reader.m_modelSpace->m_entities.push_back(std::move(record));
    }
    HANDLE drawing = BenchDrawing();
    for (auto _ : state) {
        state.PauseTiming();
        vzDrwNew(drawing, nullptr, nullptr);
        state.ResumeTiming();
        ConvertReader(engine, drawing, reader, DxfImportSettings{});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfConvertRecords)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Files of many blocks, each holding a line: the model space inserts every block (flat), or each block
// inserts the one before it (nested); named as release 12 files do (by name only) or as release 2000 files
// do (block records, handles, owners by handle). The cost must grow linearly with the number of blocks.
void BM_DxfImportBlocks(benchmark::State& state) {
    using namespace dxf_block_files;
    const int64_t count = state.range(0);
    const BlockNesting nesting = state.range(1) ? BlockNesting::Nested : BlockNesting::Flat;
    const BlockNaming naming = state.range(2) ? BlockNaming::ByHandle : BlockNaming::ByName;
    HANDLE drawing = TimeImportOf(state, BlocksText(count, nesting, naming), "vz_dxf_blocks_bench_", count);
    state.counters["blocks"] = static_cast<double>(vzDrwCountObjects(drawing, vzapi::VZ_TABLE_BLOCK));
}
BENCHMARK(BM_DxfImportBlocks)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}, {0, 1}})
    ->ArgNames({"blocks", "nested", "handles"})
    ->Unit(benchmark::kMillisecond);

// Files of many table records: as many layers as dimension styles. The cost must grow linearly with the
// number of records, as with the number of blocks.
void BM_DxfImportTables(benchmark::State& state) {
    const int64_t count = state.range(0);
    HANDLE drawing = TimeImportOf(state, dxf_table_files::TablesText(count), "vz_dxf_tables_bench_", count);
    state.counters["layers"] = static_cast<double>(vzDrwCountObjects(drawing, vzapi::VZ_TABLE_LAYER));
    state.counters["dimstyles"] = static_cast<double>(vzDrwCountObjects(drawing, vzapi::VZ_TABLE_DIMSTYLE));
}
BENCHMARK(BM_DxfImportTables)->Arg(10000)->Arg(40000)->ArgName("records")->Unit(benchmark::kMillisecond);

// A file of one long cubic spline, a digitised contour: planar, it comes in as the engine's own Bezier curve;
// in space, as the polyline along its curve, each span followed within a share of its own size. The cost must
// grow linearly with the control points.
void BM_DxfImportLongSpline(benchmark::State& state) {
    const int64_t count = state.range(0);
    const int flags = state.range(1) != 0 ? 8 : 0;
    HANDLE drawing =
        TimeImportOf(state, dxf_spline_files::LongSplineText(count, flags), "vz_dxf_spline_bench_", count);
    HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
    state.counters["entities"] = vzPropGetInt(model, vzapi::VZ_PROP_BLOCK_NENTS);
    HANDLE spline = vzBlockGetFirstEnt(model);
    state.counters["type"] = spline ? vzPropGetInt(spline, vzapi::VZ_PROP_ENT_TYPE) : 0;
    state.counters["length"] = spline ? vzPropGetFloat(spline, vzapi::VZ_PROP_ENT_LENGTH) : 0.0;
}
BENCHMARK(BM_DxfImportLongSpline)
    ->ArgsProduct({{50000, 200000}, {1, 0}})
    ->ArgNames({"controls", "planar"})
    ->Unit(benchmark::kMillisecond);

// A Bezier curve of `count` vertices built through the engine's exports as the import builds one: each vertex
// added, then given its incoming handle and the vertex before it its outgoing one; every segment is cubic.
HANDLE AddWaveBezier(HANDLE block, int64_t count) {
    HANDLE curve = vzBlockAddBezier(block);
    HANDLE previous = vzBezierAddVer(curve, nullptr, 0.0, 0.0);
    for (int64_t i = 1; i < count; ++i) {
        const double x = static_cast<double>(i);
        HANDLE vertex = vzBezierAddVer(curve, nullptr, x, static_cast<double>(i % 2));
        vzBezierSetVerPrm(curve, previous, 1, x - 0.7, 3.0);
        vzBezierSetVerPrm(curve, vertex, 0, x - 0.3, 3.0);
        previous = vertex;
    }
    vzBezierEnd(curve);
    return curve;
}

// The engine's Bezier curve built through its exports as the import builds one. The cost must grow linearly
// with the vertices.
void BM_DxfBezierThroughExports(benchmark::State& state) {
    const int64_t count = state.range(0);
    HANDLE drawing = BenchDrawing();
    for (auto _ : state) {
        state.PauseTiming();
        vzDrwNew(drawing, nullptr, nullptr);
        HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
        state.ResumeTiming();
        AddWaveBezier(model, count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DxfBezierThroughExports)->Arg(50000)->Arg(200000)->ArgName("vertices")->Unit(benchmark::kMillisecond);

// The engine's Bezier curve of far more points than a draw buffer holds (20 a segment), measured and drawn
// for the export, whole: its length and box, then its points through the export functions. The cost must
// grow linearly with the vertices.
void BM_DxfLongBezierMeasureAndExport(benchmark::State& state) {
    const int64_t count = state.range(0);
    HANDLE drawing = BenchDrawing();
    vzDrwNew(drawing, nullptr, nullptr);
    HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
    HANDLE curve = AddWaveBezier(model, count);
    int points = 0;
    for (auto _ : state) {
        vzEntUpdate(curve);  // the measures made again
        benchmark::DoNotOptimize(vzPropGetFloat(curve, vzapi::VZ_PROP_ENT_LENGTH));
        vzExpEntity(curve, -1, 1, 0);
        points = vzExpGetPline(0.0);
    }
    state.counters["xmax"] = vzPropGetFloat(curve, vzapi::VZ_PROP_ENT_XMAX);
    state.counters["points"] = points;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DxfLongBezierMeasureAndExport)
    ->Arg(20000)
    ->Arg(80000)
    ->ArgName("vertices")
    ->Unit(benchmark::kMillisecond);

// Files of many multi-line texts, each followed by the section of an embedded object (its columns). The cost
// must grow linearly with the number of texts.
void BM_DxfImportEmbeddedObjects(benchmark::State& state) {
    const int64_t count = state.range(0);
    HANDLE drawing = TimeImportOf(state, dxf_mtext_files::EmbeddedObjectsText(count), "vz_dxf_mtext_bench_", count);
    HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
    state.counters["texts"] = vzPropGetInt(model, vzapi::VZ_PROP_BLOCK_NENTS);
}
BENCHMARK(BM_DxfImportEmbeddedObjects)->Arg(10000)->Arg(40000)->ArgName("texts")->Unit(benchmark::kMillisecond);

}  // namespace dxf_import_bench
