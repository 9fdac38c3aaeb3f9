/*
 * Fills a VzEngineCalls with addresses found by name in the running process, and tells whether
 * enough of them were found. BindEngineCalls hands each name and its field to Bind, which stores
 * null where no search succeeds, and the three tests then look for those nulls, so they mean
 * something only after binding. Complete and ImportComplete decide the result of BindEngineCalls;
 * TmvComplete is left to the caller. A new function needs its field, its Bind line and a place in
 * the test of whoever calls it.
 */
#include "engine_calls.h"

#include <dlfcn.h>

namespace {

// Fn is deduced from the field, so one template serves every signature. The field is overwritten
// even when nothing is found: an address from an earlier binding doesn't survive a failed lookup.
template <typename Fn>
void Bind(void* library, const char* name, Fn& fn) {
    // A null library skips this search and leaves the address null, which leads to the one below.
    void* address = library ? ::dlsym(library, name) : nullptr;
    // The choice is made for each name, not once for the table: a function the library lacks may
    // still come from the program's global symbols.
    if (!address)
        address = ::dlsym(RTLD_DEFAULT, name);
    // The cast takes the field's type on trust. The compiler can't check that the name and the
    // field belong together, so a mismatched pair would still build and then call one function
    // with another's arguments.
    fn = reinterpret_cast<Fn>(address);
}

}  // namespace

// Covers the writer's calls only, the exploding, clip rectangle and attribute walking functions
// among them, which ImportComplete doesn't ask for.
bool VzEngineCalls::Complete() const {
    return propGetInt && propGetFloat && propGetStr && propGetBool && propGetHandle && propPutInt &&
           drwCountObjects && drwGetFirstObject && drwGetNextObject && blockGetFirstEnt && blockGetNextEnt &&
           plineGetFirstVer && plineGetNextVer && colorGetIndex && expEntity && expGetPline && expGetVertex &&
           cRectsGetActive && cRectsActive && blkRefGetFirstAtt && blkRefGetNextAtt;
}

// Neither includes Complete nor follows from it: blockGetFirstEnt, for one, may be null while this
// is true.
bool VzEngineCalls::ImportComplete() const {
    return propGetHandle && propGetInt && propGetBool && propPutInt && propPutFloat && propPutStr && propPutBool &&
           propPutHandle && drwNew && drwGetObjectByIDH && drwAddLinetype && drwAddLayer && drwAddTextStyle &&
           drwAddBlock && blockAddPoint && blockAddLine && blockAddCircle && blockAddArc && blockAddEllipse &&
           blockAddXline && blockAddText2 && blockAddMText && blockAddAttDef && blockAddBlockRef && blockAddFace &&
           blockAddFace4 &&
           blockAddPolyline && plineAddVer && plineAddVer2 && plineEnd && blockAddBezier && bezierAddVer &&
           bezierSetVerPrm && bezierEnd && blkRefAddAtt && blkRefGetAtt && blockAddHatch && hatchBoundStart && hatchBoundPoint &&
           hatchBoundEndLoop && hatchBoundEnd && hatchSetPattern && propGetFloat &&
           blockAddDimLin && blockAddDimAli && blockAddDimAng &&
           blockAddDimAng2 && blockAddDimRad && blockAddDimDia && blockAddDimOrd && drwAddDimStyle &&
           drwGetObjectByName;
}

// Builds on ImportComplete, so one missing common import function, such as plineEnd, makes this
// false too. The walking functions that only Complete tests stay outside it.
bool VzEngineCalls::TmvComplete() const {
    return ImportComplete() && drwGetObjectByID && drwGetObjectByName && blockAddXline2P && blockAddArcText &&
           blockAddTextWin2 && blockAddRect && blockAddImageRef && drwAddImage && blockSetViewRect &&
           blockSetViewRect2 && blockUpdate && entXData && drwAddBlockPaper && drwAddDimStyle && blockSortEnts &&
           drwClearXData && blockAddXref;
}

// A null handle is no failure here, since Bind then searches the global symbols. Binding goes on
// past a name that isn't found, so one missing function leaves the other fields usable and the
// tests can be asked separately.
bool BindEngineCalls(VzEngineCalls& calls) {
    // RTLD_NOLOAD: only a library already in the process; the plug-in never loads an engine of its own.
    void* engine = ::dlopen("libVizenta64.so", RTLD_NOW | RTLD_NOLOAD);
    Bind(engine, "vzPropGetInt", calls.propGetInt);
    Bind(engine, "vzPropGetFloat", calls.propGetFloat);
    Bind(engine, "vzPropGetStr", calls.propGetStr);
    Bind(engine, "vzPropGetBool", calls.propGetBool);
    Bind(engine, "vzPropGetHandle", calls.propGetHandle);
    Bind(engine, "vzPropPutInt", calls.propPutInt);
    Bind(engine, "vzDrwCountObjects", calls.drwCountObjects);
    Bind(engine, "vzDrwGetFirstObject", calls.drwGetFirstObject);
    Bind(engine, "vzDrwGetNextObject", calls.drwGetNextObject);
    Bind(engine, "vzBlockGetFirstEnt", calls.blockGetFirstEnt);
    Bind(engine, "vzBlockGetNextEnt", calls.blockGetNextEnt);
    Bind(engine, "vzPlineGetFirstVer", calls.plineGetFirstVer);
    Bind(engine, "vzPlineGetNextVer", calls.plineGetNextVer);
    Bind(engine, "vzColorGetIndex", calls.colorGetIndex);
    // These exploding and clip rectangle functions count in Complete alone, yet without one of
    // them the result below is false for an importing plug-in as well.
    Bind(engine, "vzExpEntity", calls.expEntity);
    Bind(engine, "vzExpGetPline", calls.expGetPline);
    Bind(engine, "vzExpGetVertex", calls.expGetVertex);
    Bind(engine, "vzCRectsGetActive", calls.cRectsGetActive);
    Bind(engine, "vzCRectsActive", calls.cRectsActive);
    Bind(engine, "vzBlkRefGetFirstAtt", calls.blkRefGetFirstAtt);
    Bind(engine, "vzBlkRefGetNextAtt", calls.blkRefGetNextAtt);
    Bind(engine, "vzPropPutFloat", calls.propPutFloat);
    Bind(engine, "vzPropPutStr", calls.propPutStr);
    Bind(engine, "vzPropPutBool", calls.propPutBool);
    Bind(engine, "vzPropPutHandle", calls.propPutHandle);
    Bind(engine, "vzDrwNew", calls.drwNew);
    Bind(engine, "vzDrwGetObjectByIDH", calls.drwGetObjectByIDH);
    Bind(engine, "vzDrwAddLinetype", calls.drwAddLinetype);
    Bind(engine, "vzDrwAddLayer", calls.drwAddLayer);
    Bind(engine, "vzDrwAddTextStyle", calls.drwAddTextStyle);
    Bind(engine, "vzDrwAddBlock", calls.drwAddBlock);
    Bind(engine, "vzBlockAddPoint", calls.blockAddPoint);
    Bind(engine, "vzBlockAddLine", calls.blockAddLine);
    Bind(engine, "vzBlockAddCircle", calls.blockAddCircle);
    Bind(engine, "vzBlockAddArc", calls.blockAddArc);
    Bind(engine, "vzBlockAddEllipse", calls.blockAddEllipse);
    Bind(engine, "vzBlockAddXline", calls.blockAddXline);
    Bind(engine, "vzBlockAddText2", calls.blockAddText2);
    Bind(engine, "vzBlockAddMText", calls.blockAddMText);
    Bind(engine, "vzBlockAddAttDef", calls.blockAddAttDef);
    Bind(engine, "vzBlockAddBlockRef", calls.blockAddBlockRef);
    Bind(engine, "vzBlockAddFace", calls.blockAddFace);
    Bind(engine, "vzBlockAddFace4", calls.blockAddFace4);
    Bind(engine, "vzBlockAddPolyline", calls.blockAddPolyline);
    Bind(engine, "vzPlineAddVer", calls.plineAddVer);
    Bind(engine, "vzPlineAddVer2", calls.plineAddVer2);
    Bind(engine, "vzPlineEnd", calls.plineEnd);
    Bind(engine, "vzBlockAddBezier", calls.blockAddBezier);
    Bind(engine, "vzBezierAddVer", calls.bezierAddVer);
    Bind(engine, "vzBezierSetVerPrm", calls.bezierSetVerPrm);
    Bind(engine, "vzBezierEnd", calls.bezierEnd);
    Bind(engine, "vzBlkRefAddAtt", calls.blkRefAddAtt);
    Bind(engine, "vzBlkRefGetAtt", calls.blkRefGetAtt);
    Bind(engine, "vzBlockAddHatch", calls.blockAddHatch);
    Bind(engine, "vzHatchBoundStart", calls.hatchBoundStart);
    Bind(engine, "vzHatchBoundPoint", calls.hatchBoundPoint);
    Bind(engine, "vzHatchBoundEndLoop", calls.hatchBoundEndLoop);
    Bind(engine, "vzHatchBoundEnd", calls.hatchBoundEnd);
    Bind(engine, "vzHatchSetPattern", calls.hatchSetPattern);
    Bind(engine, "vzBlockAddDimLin", calls.blockAddDimLin);
    Bind(engine, "vzBlockAddDimAli", calls.blockAddDimAli);
    Bind(engine, "vzBlockAddDimAng", calls.blockAddDimAng);
    Bind(engine, "vzBlockAddDimAng2", calls.blockAddDimAng2);
    Bind(engine, "vzBlockAddDimRad", calls.blockAddDimRad);
    Bind(engine, "vzBlockAddDimDia", calls.blockAddDimDia);
    Bind(engine, "vzBlockAddDimOrd", calls.blockAddDimOrd);
    // The Tolmar drawing import's functions (Plugin_Tmv).
    Bind(engine, "vzDrwGetObjectByID", calls.drwGetObjectByID);
    // ImportComplete tests this one as well, so its absence fails the result below, unlike that of
    // vzDrwGetObjectByID.
    Bind(engine, "vzDrwGetObjectByName", calls.drwGetObjectByName);
    Bind(engine, "vzBlockAddXline2P", calls.blockAddXline2P);
    Bind(engine, "vzBlockAddArcText", calls.blockAddArcText);
    Bind(engine, "vzBlockAddTextWin2", calls.blockAddTextWin2);
    Bind(engine, "vzBlockAddRect", calls.blockAddRect);
    Bind(engine, "vzBlockAddImageRef", calls.blockAddImageRef);
    Bind(engine, "vzDrwAddImage", calls.drwAddImage);
    Bind(engine, "vzBlockSetViewRect", calls.blockSetViewRect);
    Bind(engine, "vzBlockSetViewRect2", calls.blockSetViewRect2);
    Bind(engine, "vzBlockUpdate", calls.blockUpdate);
    Bind(engine, "vzEntXData", calls.entXData);
    Bind(engine, "vzDrwAddBlockPaper", calls.drwAddBlockPaper);
    // Also part of ImportComplete, because dimension styles are needed beyond the Tolmar import.
    Bind(engine, "vzDrwAddDimStyle", calls.drwAddDimStyle);
    Bind(engine, "vzBlockSortEnts", calls.blockSortEnts);
    Bind(engine, "vzDrwClearXData", calls.drwClearXData);
    Bind(engine, "vzBlockAddXref", calls.blockAddXref);
    // The reference taken by dlopen is dropped again: the engine stays loaded by whoever loaded it.
    if (engine)
        ::dlclose(engine);
    // True doesn't speak for the functions that only TmvComplete tests: with vzDrwAddImage missing
    // and the rest found, this is still true and drwAddImage is null. A caller that needs those
    // asks TmvComplete after this call.
    return calls.Complete() && calls.ImportComplete();
}
