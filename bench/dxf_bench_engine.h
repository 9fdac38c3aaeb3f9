#pragma once

// The DXF plug-in's engine calls bound to the engine linked into the benchmark program, for the benchmarks of
// the plug-in's reader and writer.

#include "api/vizenta.h"
#include "engine_calls.h"

namespace dxf_bench {

// The import's engine calls, bound to the engine linked into the benchmark program.
inline VzEngineCalls LinkedEngine() {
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

}  // namespace dxf_bench
