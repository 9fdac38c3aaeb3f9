#pragma once

// The engine's exported functions that the plug-ins call. A plug-in never links the engine: the
// library that loaded it is found by name at run time and each function is looked up in it, so a plug-in
// works beside the engine library as well as inside a program that carries the engine itself.

#include "api/vizenta.h"

struct VzEngineCalls {
    decltype(&vzPropGetInt) propGetInt = nullptr;
    decltype(&vzPropGetFloat) propGetFloat = nullptr;
    decltype(&vzPropGetStr) propGetStr = nullptr;
    decltype(&vzPropGetBool) propGetBool = nullptr;
    decltype(&vzPropGetHandle) propGetHandle = nullptr;
    decltype(&vzPropPutInt) propPutInt = nullptr;
    decltype(&vzDrwCountObjects) drwCountObjects = nullptr;
    decltype(&vzDrwGetFirstObject) drwGetFirstObject = nullptr;
    decltype(&vzDrwGetNextObject) drwGetNextObject = nullptr;
    decltype(&vzBlockGetFirstEnt) blockGetFirstEnt = nullptr;
    decltype(&vzBlockGetNextEnt) blockGetNextEnt = nullptr;
    decltype(&vzPlineGetFirstVer) plineGetFirstVer = nullptr;
    decltype(&vzPlineGetNextVer) plineGetNextVer = nullptr;
    decltype(&vzColorGetIndex) colorGetIndex = nullptr;
    // The drawn geometry of entities that a file format has no record for, taken with the drawing's active
    // clip rectangle set aside.
    decltype(&vzExpEntity) expEntity = nullptr;
    decltype(&vzExpGetPline) expGetPline = nullptr;
    decltype(&vzExpGetVertex) expGetVertex = nullptr;
    decltype(&vzCRectsGetActive) cRectsGetActive = nullptr;
    decltype(&vzCRectsActive) cRectsActive = nullptr;
    // The attributes a block reference carries, counted by the writer's report.
    decltype(&vzBlkRefGetFirstAtt) blkRefGetFirstAtt = nullptr;
    decltype(&vzBlkRefGetNextAtt) blkRefGetNextAtt = nullptr;

    // The import's functions.
    decltype(&vzPropPutFloat) propPutFloat = nullptr;
    decltype(&vzPropPutStr) propPutStr = nullptr;
    decltype(&vzPropPutBool) propPutBool = nullptr;
    decltype(&vzPropPutHandle) propPutHandle = nullptr;
    decltype(&vzDrwNew) drwNew = nullptr;
    decltype(&vzDrwGetObjectByIDH) drwGetObjectByIDH = nullptr;
    decltype(&vzDrwAddLinetype) drwAddLinetype = nullptr;
    decltype(&vzDrwAddLayer) drwAddLayer = nullptr;
    decltype(&vzDrwAddTextStyle) drwAddTextStyle = nullptr;
    decltype(&vzDrwAddBlock) drwAddBlock = nullptr;
    decltype(&vzBlockAddPoint) blockAddPoint = nullptr;
    decltype(&vzBlockAddLine) blockAddLine = nullptr;
    decltype(&vzBlockAddCircle) blockAddCircle = nullptr;
    decltype(&vzBlockAddArc) blockAddArc = nullptr;
    decltype(&vzBlockAddEllipse) blockAddEllipse = nullptr;
    decltype(&vzBlockAddXline) blockAddXline = nullptr;
    decltype(&vzBlockAddText2) blockAddText2 = nullptr;
    decltype(&vzBlockAddMText) blockAddMText = nullptr;
    decltype(&vzBlockAddAttDef) blockAddAttDef = nullptr;
    decltype(&vzBlockAddBlockRef) blockAddBlockRef = nullptr;
    decltype(&vzBlockAddFace) blockAddFace = nullptr;
    decltype(&vzBlockAddFace4) blockAddFace4 = nullptr;
    decltype(&vzBlockAddPolyline) blockAddPolyline = nullptr;
    decltype(&vzPlineAddVer) plineAddVer = nullptr;
    decltype(&vzPlineAddVer2) plineAddVer2 = nullptr;
    decltype(&vzPlineEnd) plineEnd = nullptr;
    decltype(&vzBlockAddBezier) blockAddBezier = nullptr;
    decltype(&vzBezierAddVer) bezierAddVer = nullptr;
    decltype(&vzBezierSetVerPrm) bezierSetVerPrm = nullptr;
    decltype(&vzBezierEnd) bezierEnd = nullptr;
    decltype(&vzBlkRefAddAtt) blkRefAddAtt = nullptr;
    decltype(&vzBlkRefGetAtt) blkRefGetAtt = nullptr;
    decltype(&vzBlockAddHatch) blockAddHatch = nullptr;
    decltype(&vzHatchBoundStart) hatchBoundStart = nullptr;
    decltype(&vzHatchBoundPoint) hatchBoundPoint = nullptr;
    decltype(&vzHatchBoundEndLoop) hatchBoundEndLoop = nullptr;
    decltype(&vzHatchBoundEnd) hatchBoundEnd = nullptr;
    decltype(&vzHatchSetPattern) hatchSetPattern = nullptr;
    // Dimensions read without the block that draws them, and their styles.
    decltype(&vzBlockAddDimLin) blockAddDimLin = nullptr;
    decltype(&vzBlockAddDimAli) blockAddDimAli = nullptr;
    decltype(&vzBlockAddDimAng) blockAddDimAng = nullptr;
    decltype(&vzBlockAddDimAng2) blockAddDimAng2 = nullptr;
    decltype(&vzBlockAddDimRad) blockAddDimRad = nullptr;
    decltype(&vzBlockAddDimDia) blockAddDimDia = nullptr;
    decltype(&vzBlockAddDimOrd) blockAddDimOrd = nullptr;

    // The Tolmar drawing import's functions (Plugin_Tmv).
    decltype(&vzDrwGetObjectByID) drwGetObjectByID = nullptr;
    decltype(&vzDrwGetObjectByName) drwGetObjectByName = nullptr;
    decltype(&vzBlockAddXline2P) blockAddXline2P = nullptr;
    decltype(&vzBlockAddArcText) blockAddArcText = nullptr;
    decltype(&vzBlockAddTextWin2) blockAddTextWin2 = nullptr;
    decltype(&vzBlockAddRect) blockAddRect = nullptr;
    decltype(&vzBlockAddImageRef) blockAddImageRef = nullptr;
    decltype(&vzDrwAddImage) drwAddImage = nullptr;
    decltype(&vzBlockSetViewRect) blockSetViewRect = nullptr;
    decltype(&vzBlockSetViewRect2) blockSetViewRect2 = nullptr;
    decltype(&vzBlockUpdate) blockUpdate = nullptr;
    decltype(&vzEntXData) entXData = nullptr;
    decltype(&vzDrwAddBlockPaper) drwAddBlockPaper = nullptr;
    decltype(&vzDrwAddDimStyle) drwAddDimStyle = nullptr;
    decltype(&vzBlockSortEnts) blockSortEnts = nullptr;
    decltype(&vzDrwClearXData) drwClearXData = nullptr;
    decltype(&vzBlockAddXref) blockAddXref = nullptr;
    // True when every function the Tolmar import calls is there.
    bool TmvComplete() const;

    // True when every function the writer calls is there.
    bool Complete() const;
    // True when every function the import calls is there.
    bool ImportComplete() const;
};

// Looks the functions up in the engine library already loaded in the process (libVizenta64.so), else among
// the symbols the program shows to the libraries it loads. Fills what it finds; true when all (the writer's and the import's) are found.
bool BindEngineCalls(VzEngineCalls& calls);
