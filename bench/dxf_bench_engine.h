/*
 * Lets benchmarks run the DXF import in-process: a table of function pointers gives the import the
 * linked engine's exports, and one drawing, shared by the whole program, receives the results. The
 * timing helper writes the given text to a temporary file, then empties the drawing and imports
 * the file once per iteration. It deletes the file at the end but leaves the last import in the
 * drawing, so that the caller can count what came in.
 */
#pragma once

// The DXF plug-in's engine calls bound to the engine linked into the benchmark program, for the benchmarks of
// the plug-in's reader and writer.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/vizenta.h"
#include "dxf_import.h"
#include "engine_calls.h"
#include "foundation/utf_convert.h"

namespace dxf_bench {

// The import's engine calls, bound to the engine linked into the benchmark program.
inline VzEngineCalls LinkedEngine() {
    // Each pointer is assigned by member name, so the order of these lines need not follow the
    // struct; a call added to the struct needs its own line here.
    VzEngineCalls c;
    c.propGetInt = &vzPropGetInt;
    c.propGetFloat = &vzPropGetFloat;
    c.propGetStr = &vzPropGetStr;
    c.propGetBool = &vzPropGetBool;
    c.propGetHandle = &vzPropGetHandle;
    c.propPutInt = &vzPropPutInt;
    c.drwCountObjects = &vzDrwCountObjects;
    c.drwGetFirstObject = &vzDrwGetFirstObject;
    c.drwGetNextObject = &vzDrwGetNextObject;
    c.blockGetFirstEnt = &vzBlockGetFirstEnt;
    c.blockGetNextEnt = &vzBlockGetNextEnt;
    c.plineGetFirstVer = &vzPlineGetFirstVer;
    c.plineGetNextVer = &vzPlineGetNextVer;
    c.colorGetIndex = &vzColorGetIndex;
    c.expEntity = &vzExpEntity;
    c.expGetPline = &vzExpGetPline;
    c.expGetVertex = &vzExpGetVertex;
    c.cRectsGetActive = &vzCRectsGetActive;
    c.cRectsActive = &vzCRectsActive;
    c.blkRefGetFirstAtt = &vzBlkRefGetFirstAtt;
    c.blkRefGetNextAtt = &vzBlkRefGetNextAtt;
    c.propPutFloat = &vzPropPutFloat;
    c.propPutStr = &vzPropPutStr;
    c.propPutBool = &vzPropPutBool;
    c.propPutHandle = &vzPropPutHandle;
    c.drwNew = &vzDrwNew;
    c.drwGetObjectByIDH = &vzDrwGetObjectByIDH;
    c.drwAddLinetype = &vzDrwAddLinetype;
    c.drwAddLayer = &vzDrwAddLayer;
    c.drwAddTextStyle = &vzDrwAddTextStyle;
    c.drwAddBlock = &vzDrwAddBlock;
    c.blockAddPoint = &vzBlockAddPoint;
    c.blockAddLine = &vzBlockAddLine;
    c.blockAddCircle = &vzBlockAddCircle;
    c.blockAddArc = &vzBlockAddArc;
    c.blockAddEllipse = &vzBlockAddEllipse;
    c.blockAddXline = &vzBlockAddXline;
    c.blockAddText2 = &vzBlockAddText2;
    c.blockAddMText = &vzBlockAddMText;
    c.blockAddAttDef = &vzBlockAddAttDef;
    c.blockAddBlockRef = &vzBlockAddBlockRef;
    c.blockAddFace = &vzBlockAddFace;
    c.blockAddFace4 = &vzBlockAddFace4;
    c.blockAddPolyline = &vzBlockAddPolyline;
    c.plineAddVer = &vzPlineAddVer;
    c.plineAddVer2 = &vzPlineAddVer2;
    c.plineEnd = &vzPlineEnd;
    c.blockAddBezier = &vzBlockAddBezier;
    c.bezierAddVer = &vzBezierAddVer;
    c.bezierSetVerPrm = &vzBezierSetVerPrm;
    c.bezierEnd = &vzBezierEnd;
    c.blkRefAddAtt = &vzBlkRefAddAtt;
    c.blkRefGetAtt = &vzBlkRefGetAtt;
    c.blockAddHatch = &vzBlockAddHatch;
    c.hatchBoundStart = &vzHatchBoundStart;
    c.hatchBoundPoint = &vzHatchBoundPoint;
    c.hatchBoundEndLoop = &vzHatchBoundEndLoop;
    c.hatchBoundEnd = &vzHatchBoundEnd;
    c.hatchSetPattern = &vzHatchSetPattern;
    c.blockAddDimLin = &vzBlockAddDimLin;
    c.blockAddDimAli = &vzBlockAddDimAli;
    c.blockAddDimAng = &vzBlockAddDimAng;
    c.blockAddDimAng2 = &vzBlockAddDimAng2;
    c.blockAddDimRad = &vzBlockAddDimRad;
    c.blockAddDimDia = &vzBlockAddDimDia;
    c.blockAddDimOrd = &vzBlockAddDimOrd;
    c.drwAddDimStyle = &vzDrwAddDimStyle;
    c.drwGetObjectByName = &vzDrwGetObjectByName;
    return c;
}

// The static is set on the first call, and every later call returns the same handle, also from
// other source files, because the function is inline. A benchmark therefore finds whatever the
// previous one left in the drawing.
inline HANDLE BenchDrawing() {
    static HANDLE drawing = vzCreateDrawing();
    return drawing;
}

// Times the import of a file of `text` (`count` items) into the bench drawing, which each run empties untimed
// (BM_DxfEmptyDrawing measures that); the drawing the last run filled.
inline HANDLE TimeImportOf(benchmark::State& state, const std::string& text, const char* stem, int64_t count) {
    // With the stem "vz_dxf_blocks_bench_", process 4321 and a count of 10000, the name is
    // vz_dxf_blocks_bench_4321_10000.dxf; the process id keeps programs running side by side
    // apart.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (stem + std::to_string(::getpid()) + "_" + std::to_string(count) + ".dxf");
    // Rewritten on every call, since variants of one benchmark can share a stem and count but
    // differ in text. The unnamed stream closes at the end of this statement, so the file is
    // complete before the import opens it.
    std::ofstream(path, std::ios::binary) << text;
    const VzEngineCalls engine = LinkedEngine();
    const std::u16string file = FromUtf8(path.string());
    HANDLE drawing = BenchDrawing();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying before the import, not after it, also clears an earlier benchmark's entities
        // and keeps the last result for the caller.
        vzDrwNew(drawing, nullptr, nullptr);
        state.ResumeTiming();
        if (!ImportDxfFile(engine, drawing, file, DxfImportSettings{}))
            state.SkipWithError("the import failed");
    }
    // Three iterations over 10000 items report 30000, so the rates of different counts compare
    // directly.
    state.SetItemsProcessed(state.iterations() * count);
    std::error_code ec;
    // With the error code passed, a file that cannot be deleted does not throw and end the
    // benchmark run.
    std::filesystem::remove(path, ec);
    return drawing;
}

}  // namespace dxf_bench
