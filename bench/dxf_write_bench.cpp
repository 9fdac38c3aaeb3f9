// Writing a drawing of many lines as a DXF file with the DXF plug-in's writer, reaching the engine through
// its exports as the plug-in does. The cost must stay linear in the number of entities and the memory
// bounded (the text goes to the file in chunks). bench/dxf_write_compare.py times ezdxf writing the same
// lines, for comparison.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "dxf_bench_engine.h"
#include "dxf_output.h"
#include "dxf_writer.h"
#include "engine/foundation/geometry/crossing_star.h"
#include "engine_calls.h"
#include "foundation/utf_convert.h"
#include "plugins/dxf/dxf_spline_files.h"

namespace dxf_write_bench {

using dxf_bench::LinkedEngine;

// A drawing of `count` lines (the same for every run), made once per count.
HANDLE LinesDrawing(int64_t count) {
    static std::map<int64_t, HANDLE> drawings;
    HANDLE& drawing = drawings[count];
    if (!drawing) {
        drawing = vzCreateDrawing();
        HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
        for (int64_t i = 0; i < count; ++i) {
            const double x = static_cast<double>(i % 1000) * 1.5, y = static_cast<double>(i / 1000) * 0.75;
            vzBlockAddLine(model, x, y, x + 1.25, y + 0.5);
        }
    }
    return drawing;
}

// The timed loop of the export of `drawing` to a file of the temporary folder (named from `prefix`), whose
// size is reported, the file removed after; items are the benchmark's argument.
void TimeExportToFile(benchmark::State& state, const VzEngineCalls& engine, HANDLE drawing, const char* prefix) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + ".dxf");
    const std::u16string target = FromUtf8(path.string());
    for (auto _ : state) {
        if (!ExportDxfFile(engine, drawing, target, 10))
            state.SkipWithError("the export failed");
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DxfWriteLinesToFile(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    HANDLE drawing = LinesDrawing(state.range(0));
    TimeExportToFile(state, engine, drawing, "vz_dxf_bench_");
}
BENCHMARK(BM_DxfWriteLinesToFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The writer alone, into memory (no file system cost).
void BM_DxfWriteLinesToMemory(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    HANDLE drawing = LinesDrawing(state.range(0));
    for (auto _ : state) {
        DxfOutput out(nullptr, 10);
        WriteDxf(engine, drawing, out);
        benchmark::DoNotOptimize(out.Buffered().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfWriteLinesToMemory)->Arg(100000)->Unit(benchmark::kMillisecond);

// The drawing of a benchmark's argument, made once (the same for every run) by `make` in its model space.
template <class Make>
HANDLE DrawingOnce(std::map<int64_t, HANDLE>& drawings, int64_t argument, Make make) {
    HANDLE& drawing = drawings[argument];
    if (!drawing) {
        drawing = vzCreateDrawing();
        make(vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL));
    }
    return drawing;
}

// A solid hatch of one loop in the block.
void AddSolidHatch(HANDLE block, const std::vector<CGePoint>& loop) {
    HANDLE hatch = vzBlockAddHatch(block, nullptr, u"SOLID", 1, 0);
    vzHatchBoundStart(hatch);
    for (const CGePoint& p : loop)
        vzHatchBoundPoint(hatch, p.x, p.y);
    vzHatchBoundEndLoop(hatch);
    vzHatchBoundEnd(hatch);
}

// A solid hatch whose boundary is a comb of n points, the tips of its teeth each at a height of their own,
// written to a file as an export writes it: its filled area goes in as SOLID pieces (n and 4n points).
void BM_DxfWriteSolidHatchComb(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    static std::map<int64_t, HANDLE> drawings;
    HANDLE drawing = DrawingOnce(drawings, state.range(0), [&](HANDLE model) {
        std::vector<CGePoint> comb;
        for (int64_t i = 0; i + 1 < state.range(0); ++i)
            comb.push_back({static_cast<double>(i), i % 2 ? 100.0 + static_cast<double>(i) * 1e-3 : 0.0});
        comb.push_back({static_cast<double>(state.range(0)), -50.0});
        AddSolidHatch(model, comb);
    });
    TimeExportToFile(state, engine, drawing, "vz_dxf_hatch_bench_");
}
BENCHMARK(BM_DxfWriteSolidHatchComb)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A solid hatch and a filled polyline, each a star of n corners drawn by one line, every side crossing most
// of the others: their even-odd areas come in pieces in the square of n, and each is written as its outline
// (n and about 4n corners).
void BM_DxfWriteTangledFills(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    static std::map<int64_t, HANDLE> drawings;
    HANDLE drawing = DrawingOnce(drawings, state.range(0), [&](HANDLE model) {
        AddSolidHatch(model, CrossingStar(state.range(0), 0.0, 0.0, 100.0));
        HANDLE pl = vzBlockAddPolyline(model, 0, 1, 1);
        for (const CGePoint& p : CrossingStar(state.range(0), 300.0, 0.0, 100.0))
            vzPlineAddVer(pl, nullptr, p.x, p.y);
        vzPlineEnd(pl);
    });
    TimeExportToFile(state, engine, drawing, "vz_dxf_tangled_bench_");
}
BENCHMARK(BM_DxfWriteTangledFills)->Arg(4001)->Arg(16001)->Unit(benchmark::kMillisecond);

// A drawing of n filled surfaces, every other one a quadrilateral (written as one SOLID) and the others
// concave hexagons (an outline and the block of its SOLID pieces), written to a file (n and 4n surfaces).
void BM_DxfWriteFilledSurfaces(benchmark::State& state) {
    const VzEngineCalls engine = LinkedEngine();
    static std::map<int64_t, HANDLE> drawings;
    HANDLE& drawing = drawings[state.range(0)];
    if (!drawing) {
        drawing = vzCreateDrawing();
        HANDLE model = vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
        for (int64_t i = 0; i < state.range(0); ++i) {
            const double x = static_cast<double>(i % 1000) * 12.0, y = static_cast<double>(i / 1000) * 12.0;
            const double hexagon[][2] = {{0, 0}, {10, 0}, {10, 10}, {6, 4}, {4, 4}, {0, 10}};
            const double quadrilateral[][2] = {{0, 0}, {10, 0}, {9, 8}, {1, 10}};
            HANDLE pl = vzBlockAddPolyline(model, 0, 1, 1);
            if (i % 2)
                for (const auto& p : hexagon)
                    vzPlineAddVer(pl, nullptr, x + p[0], y + p[1]);
            else
                for (const auto& p : quadrilateral)
                    vzPlineAddVer(pl, nullptr, x + p[0], y + p[1]);
            vzPlineEnd(pl);
        }
    }
    TimeExportToFile(state, engine, drawing, "vz_dxf_fill_bench_");
}
BENCHMARK(BM_DxfWriteFilledSurfaces)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The drawing that `fill` makes of `count` items in its model space, made once per count (the same for
// every run of the benchmark that asks for it).
template <typename Fill>
HANDLE DrawingOnce(int64_t count, Fill fill) {
    static std::map<int64_t, HANDLE> drawings;
    HANDLE& drawing = drawings[count];
    if (!drawing) {
        drawing = vzCreateDrawing();
        fill(drawing, vzPropGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL), count);
    }
    return drawing;
}

// n polylines of seven straight sides, their vertices at heights of their own, written to a file as 3D
// polylines (n and 4n polylines).
void BM_DxfWrite3dPolylines(benchmark::State& state) {
    HANDLE drawing = DrawingOnce(state.range(0), [](HANDLE, HANDLE model, int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
            for (int k = 0; k < 8; ++k) {
                HANDLE v = vzPlineAddVer2(pl, nullptr, static_cast<double>(i % 1000 * 12 + k),
                                          static_cast<double>(i / 1000 * 12 + k % 2 * 5), 0.0, 0.0, 0.0);
                vzPropPutFloat(v, vzapi::VZ_PROP_VER_Z, static_cast<double>((k * 7 + i) % 11));
            }
            vzPlineEnd(pl);
        }
    });
    TimeExportToFile(state, LinkedEngine(), drawing, "vz_dxf_3d_bench_");
}
BENCHMARK(BM_DxfWrite3dPolylines)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// n lines in a dashed linetype, each at one of n / 4 linetype scales of its own, written to a file: a
// linetype stretched for each scale, which four lines share (n and 4n lines).
void BM_DxfWriteScaledLinetypes(benchmark::State& state) {
    HANDLE drawing = DrawingOnce(state.range(0), [](HANDLE d, HANDLE model, int64_t n) {
        HANDLE dashed = vzDrwAddLinetype(d, u"TIRETS", u"0.5,-0.25");
        for (int64_t i = 0; i < n; ++i) {
            HANDLE line = vzBlockAddLine(model, 0.0, static_cast<double>(i), 1.25, static_cast<double>(i) + 0.5);
            vzPropPutHandle(line, vzapi::VZ_PROP_ENT_LINETYPE, dashed);
            vzPropPutFloat(line, vzapi::VZ_PROP_ENT_LTSCALE, 0.01 + 0.001 * static_cast<double>(i % (n / 4)));
        }
    });
    TimeExportToFile(state, LinkedEngine(), drawing, "vz_dxf_ltscale_bench_");
}
BENCHMARK(BM_DxfWriteScaledLinetypes)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A file of one long spline opened once and written to a file: cubic, rational and gentle, rational and
// straight, a contour without the planar flag (these three come in as the polyline along their curve) and a
// planar contour (the engine's Bezier curve); and a rational contour of degree 25, weights up to 20. Each
// span or segment is written in as few points as keep within two thousandths of its size: the cost and the
// file's size (counter "ratio": to the original's) must grow linearly with the control points.
void BM_DxfWriteLongSpline(benchmark::State& state) {
    using dxf_spline_files::SplineShape;
    static const struct {
        int flags;
        SplineShape shape;
        double heaviest;
        int degree;
    } kKinds[] = {{12, SplineShape::kGentle, 2.0, 3}, {12, SplineShape::kStraight, 2.0, 3},
                  {0, SplineShape::kContour, 2.0, 3}, {8, SplineShape::kContour, 2.0, 3},
                  {12, SplineShape::kContour, 20.0, 25}};
    const VzEngineCalls engine = LinkedEngine();
    const auto& kind = kKinds[state.range(1)];
    const std::string text =
        dxf_spline_files::SplineText(state.range(0), kind.flags, kind.shape, kind.heaviest, kind.degree);
    const std::filesystem::path source =
        std::filesystem::temp_directory_path() / ("vz_dxf_spline_source_" + std::to_string(::getpid()) + ".dxf");
    std::ofstream(source, std::ios::binary) << text;
    HANDLE drawing = vzCreateDrawing();
    if (!ImportDxfFile(engine, drawing, FromUtf8(source.string()), DxfImportSettings{}))
        state.SkipWithError("the import failed");
    std::error_code ec;
    std::filesystem::remove(source, ec);
    TimeExportToFile(state, engine, drawing, "vz_dxf_spline_bench_");
    state.counters["ratio"] = state.counters["bytes"] / static_cast<double>(text.size());
    vzDeleteDrawing(drawing);
}
BENCHMARK(BM_DxfWriteLongSpline)
    ->ArgsProduct({{5000, 20000}, {0, 1, 2, 3, 4}})
    ->ArgNames({"controls", "kind"})
    ->Unit(benchmark::kMillisecond);

// One multi-line text of n characters in lines of 100, written to a file to its last character: its
// strokes taken in rows of the engine's character parts (n and 4n characters).
void BM_DxfWriteLongMultiLineText(benchmark::State& state) {
    HANDLE drawing = DrawingOnce(state.range(0), [](HANDLE, HANDLE model, int64_t n) {
        std::u16string text;
        for (int64_t i = 0; i < n; ++i) {
            if (i != 0 && i % 100 == 0)
                text += u"\\P";
            text += static_cast<char16_t>(u'a' + i % 26);
        }
        vzBlockAddMText(model, text.c_str(), 0, 0, 0, 0, 0, 2.5, 1);
    });
    TimeExportToFile(state, LinkedEngine(), drawing, "vz_dxf_mtext_bench_");
}
BENCHMARK(BM_DxfWriteLongMultiLineText)->Arg(1900)->Arg(7600)->Unit(benchmark::kMillisecond);

}  // namespace dxf_write_bench
