#pragma once

#include <cstdint>
#include <string>

class VzCfgFile;

// How picking, selection highlighting and grips behave: one engine-wide record shared by every view window.
// It is read from the engine's settings file at start-up and written back at shutdown (SEL_* keys); the host
// changes it through the global properties 51 to 68. Colours are 0x00BBGGRR.
struct VzSelSettings {
    int32_t pickBoxSize = 4;          // SEL_PICKBOXSIZE: half-size in pixels of the pick box
    bool pickByRect = true;           // SEL_PICKBYRECT: a press that picks nothing starts a rectangle
    bool pickDrag = true;             // SEL_PICKDRAG: the rectangle is dragged (off: two presses)
    bool pickAdd = false;             // SEL_PICKADD: picks add to the selection
    bool pickByLayer = false;         // SEL_PICKBYLAYER: only entities of the current layer
    bool pickInPolygon = false;       // SEL_PICKINPGON: polygons picked by a click inside
    bool pickInFilledPolygon = true;  // SEL_PICKINPGONF: only filled ones
    bool pickInImage = true;          // SEL_PICKINIMG: images picked by a click inside
    int32_t colorLine1 = 0xFF00FF;    // SEL_COLORL1
    int32_t colorLine2 = 0x78F0F0;    // SEL_COLORL2
    int32_t colorFill = 0xFA14FA;     // SEL_COLORF
    bool hatchFill = true;            // SEL_HATCHFILL
    bool enableGrips = true;          // SEL_ENABLEGRIPS
    int32_t gripSize = 4;             // SEL_GRIPSIZE
    int32_t gripColorFill = 0xFF3F00;    // SEL_GRIPCOLORF
    int32_t gripColorBorder = 0xFAFA78;  // SEL_GRIPCOLORB
    int32_t gripEntityLimit = 10;     // SEL_GRIPENTLIM
    bool gripNumbers = true;          // SEL_GRIPNUM

    void Reset() { *this = VzSelSettings{}; }
};

// The engine's one record.
VzSelSettings& EngineSelSettings();

// Reads the 18 SEL_* keys from a loaded settings file; a missing key keeps the current value, numbers have
// no range limit.
void SelectionSettingsRead(VzSelSettings& settings, const VzCfgFile& file);
// Appends the 18 lines "SEL_...=%d\n" in their fixed order; flags as 0 or 1.
void SelectionSettingsWrite(const VzSelSettings& settings, std::string& out);
