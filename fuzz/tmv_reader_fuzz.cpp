// Fuzz target of the Tolmar drawing import: the input is the bytes of a .tmv file. The whole import runs,
// 6.x and 5.x, against a stand-in engine whose every function answers a handle of its own (the import's
// reading and its choices are what is fuzzed; the engine has fuzz targets of its own). Whatever the bytes
// hold, the import must not crash, hang, allocate without bound or read past them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine_calls.h"
#include "tmv_drawing.h"
#include "tmv_import.h"
#include "tmv_stream.h"

namespace {

// Every stand-in function returns a handle (a fixed object of no meaning), true or zero.
unsigned char g_standIn[64];

template <typename R, typename... A>
R StandIn(A...) {
    if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<R>(g_standIn);
    else
        return R{1};
}

template <typename R, typename... A>
void SetStandIn(R (*&fn)(A...)) {
    fn = &StandIn<R, A...>;
}

VzEngineCalls StandInEngine() {
    VzEngineCalls c;
    SetStandIn(c.propGetInt), SetStandIn(c.propGetFloat), SetStandIn(c.propGetStr), SetStandIn(c.propGetBool);
    SetStandIn(c.propGetHandle), SetStandIn(c.propPutInt), SetStandIn(c.drwCountObjects);
    // No block walks: the first object of a table is the only one.
    SetStandIn(c.drwGetFirstObject);
    c.drwGetNextObject = [](HANDLE, HANDLE) -> HANDLE { return nullptr; };
    SetStandIn(c.blockGetFirstEnt), SetStandIn(c.blockGetNextEnt), SetStandIn(c.plineGetFirstVer);
    SetStandIn(c.plineGetNextVer), SetStandIn(c.colorGetIndex), SetStandIn(c.propPutFloat), SetStandIn(c.propPutStr);
    SetStandIn(c.propPutBool), SetStandIn(c.propPutHandle), SetStandIn(c.drwNew), SetStandIn(c.drwGetObjectByIDH);
    SetStandIn(c.drwAddLinetype), SetStandIn(c.drwAddLayer), SetStandIn(c.drwAddTextStyle), SetStandIn(c.drwAddBlock);
    SetStandIn(c.blockAddPoint), SetStandIn(c.blockAddLine), SetStandIn(c.blockAddCircle), SetStandIn(c.blockAddArc);
    SetStandIn(c.blockAddEllipse), SetStandIn(c.blockAddXline), SetStandIn(c.blockAddText2);
    SetStandIn(c.blockAddMText), SetStandIn(c.blockAddAttDef), SetStandIn(c.blockAddBlockRef);
    SetStandIn(c.blockAddFace), SetStandIn(c.blockAddFace4), SetStandIn(c.blockAddPolyline);
    SetStandIn(c.plineAddVer), SetStandIn(c.plineAddVer2), SetStandIn(c.plineEnd), SetStandIn(c.blockAddBezier);
    SetStandIn(c.bezierAddVer), SetStandIn(c.bezierSetVerPrm), SetStandIn(c.bezierEnd), SetStandIn(c.blkRefAddAtt);
    SetStandIn(c.blkRefGetAtt), SetStandIn(c.blockAddHatch), SetStandIn(c.hatchBoundStart);
    SetStandIn(c.hatchBoundPoint), SetStandIn(c.hatchBoundEndLoop), SetStandIn(c.hatchBoundEnd);
    SetStandIn(c.hatchSetPattern);
    SetStandIn(c.drwGetObjectByID), SetStandIn(c.drwGetObjectByName), SetStandIn(c.blockAddXline2P);
    SetStandIn(c.blockAddArcText), SetStandIn(c.blockAddTextWin2), SetStandIn(c.blockAddRect);
    SetStandIn(c.blockAddImageRef), SetStandIn(c.drwAddImage), SetStandIn(c.blockSetViewRect);
    SetStandIn(c.blockSetViewRect2), SetStandIn(c.blockUpdate), SetStandIn(c.entXData);
    SetStandIn(c.drwAddBlockPaper), SetStandIn(c.drwAddDimStyle), SetStandIn(c.blockSortEnts);
    SetStandIn(c.drwClearXData), SetStandIn(c.blockAddXref);
    SetStandIn(c.blockAddDimLin), SetStandIn(c.blockAddDimAli), SetStandIn(c.blockAddDimAng);
    SetStandIn(c.blockAddDimAng2), SetStandIn(c.blockAddDimRad), SetStandIn(c.blockAddDimDia);
    SetStandIn(c.blockAddDimOrd);
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const VzEngineCalls engine = StandInEngine();
    CTmvStream stream;
    stream.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    ImportTmvBytes(engine, g_standIn, stream, u"/fuzz/plan.tmv", [](int, int, void*) {});
    return 0;
}
