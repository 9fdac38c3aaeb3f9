#pragma once

// The engine's exported functions that the DXF plug-in calls. The plug-in never links the engine: the
// library that loaded it is found by name at run time and each function is looked up in it, so the plug-in
// works beside the engine library as well as inside a program that carries the engine itself.

#include "api/vizenta.h"

struct DxfEngineCalls {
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

    // True when every function is there.
    bool Complete() const;
};

// Looks the functions up in the engine library already loaded in the process (libVizenta64.so), else among
// the symbols the program shows to the libraries it loads. Fills what it finds; true when all are found.
bool BindEngineCalls(DxfEngineCalls& calls);
