#pragma once

#include <cstdint>

// How picking, selection highlighting and grips behave: one engine-wide record shared by every view window
// and by the selection sets of the blocks (which build their grips by it). The engine's settings file fills
// it at start-up and receives it back at shutdown (SEL_* keys, service/selection_settings.h); the host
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
    bool enableGrips = true;          // SEL_ENABLEGRIPS: selected entities show grips
    int32_t gripSize = 4;             // SEL_GRIPSIZE: grip marker size in pixels
    int32_t gripColorFill = 0xFF3F00;    // SEL_GRIPCOLORF
    int32_t gripColorBorder = 0xFAFA78;  // SEL_GRIPCOLORB
    int32_t gripEntityLimit = 10;     // SEL_GRIPENTLIM: above this many selected entities, no grips
    bool gripNumbers = true;          // SEL_GRIPNUM

    void Reset() { *this = VzSelSettings{}; }
};

// The engine's one record.
VzSelSettings& EngineSelSettings();
