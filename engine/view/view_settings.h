#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "database/drawing_aids.h"
#include "platform/win_defs.h"

class CQyDib;

// Values shared by every view, set through any of them.
struct VzViewGlobals {
    static constexpr int32_t kMaxPanThreshold = 20;

    int32_t panThreshold = 3;          // pixels before a middle-button drag pans
    bool panLineWeights = false;       // lineweights drawn while a view pans
    bool panImageFrames = false;       // pictures drawn as frames while a view is drag-panned
    bool panSkipFills = true;          // multi-polygon fills skipped while a view is drag-panned
    bool panCoarseText = true;         // paint texts at three times the pixel size while drag-panned
    bool tabInput = true;              // Tab opens a view's typed-input box
    bool undoMessage = true;           // undo and redo with nothing to do say so in a box (global property 40)

    // Object snap, shown alike in every view: the aperture (half-size in pixels of the entity search box),
    // the marker's size and colour, and whether the markers and the aperture box show.
    static constexpr int32_t kMinOsnapPixels = 1, kMaxOsnapPixels = 15;
    int32_t osnapAperture = 8;
    int32_t osnapMarkerSize = 6;
    int32_t osnapMarkerColor = 0x7FBFFF;
    bool osnapMarkers = true;
    bool osnapApertureShown = true;

    bool SetPanThreshold(int32_t pixels);
    // Each false (no change) outside 1..15.
    bool SetOsnapAperture(int32_t pixels);
    bool SetOsnapMarkerSize(int32_t pixels);
    // The object-snap display back to the values at library load.
    void ResetOsnapDisplay() {
        const VzViewGlobals d;
        osnapAperture = d.osnapAperture;
        osnapMarkerSize = d.osnapMarkerSize;
        osnapMarkerColor = d.osnapMarkerColor;
        osnapMarkers = d.osnapMarkers;
        osnapApertureShown = d.osnapApertureShown;
    }
    // Back to the values at library load (tests).
    void Reset() { *this = VzViewGlobals{}; }
};

VzViewGlobals& EngineViewGlobals();

// The values a view keeps for the host and its display switches and colours: what the view's property ids
// read and write. Rendering, snapping and input read them from here as they are built; the setters that
// check a range return false and change nothing for a value outside it.
struct VzViewSettings {
    static constexpr int32_t kMinCrossSize = 3, kMaxCrossSize = 100;       // or -1000..-5 (a part of the view)
    static constexpr int32_t kMinCrossPart = -1000, kMaxCrossPart = -5;
    static constexpr int32_t kMaxMeasureLineWidth = 10;
    static constexpr int32_t kMinMeasureFont = 5, kMaxMeasureFont = 50;  // either sign
    static constexpr double kMaxKeyAngle = 0.78539816339744831;           // pi / 4
    static constexpr double kMaxKeyScale = 2.0;

    // Colours (0x00BBGGRR).
    COLORREF cursorColor = 0x9BE1CD;
    COLORREF foregroundColor = 0xFFFFFF;
    COLORREF promptFill = 0xC8FFFF;
    COLORREF promptBorder = 0x000000;
    COLORREF promptText = 0x000000;

    // Cursor overlay (the cursor and the cross-hair themselves are the view's: CursorShown, CrossHairShown).
    int32_t crossSize = 100;
    bool coordinates = false;

    // Display switches.
    int32_t lineWeightMode = 2;
    double lineWeightScale = 0.2;
    bool translucent = false;
    bool editBanner = true;
    bool basePointMarker = true;
    bool paper = true;
    bool singleObject = false;
    bool snapMenu = true;

    // Keyboard move.
    bool keyMove = true;
    double keyStep = 0.1;
    double keyAngle = 0.017453292519943295;  // one degree
    double keyScale = 1.1;

    // Distance and area command overlay.
    COLORREF measureTextColor = 255;
    COLORREF measureLineColor = 0xFF0000;
    int32_t measureLineWidth = 2;
    int32_t measureFontHeight = -12;
    bool measureFlag = true;

    // How long the last redraw took (the render pass fills it).
    int32_t redrawMilliseconds = 0;

    // The drawing aids the view works on while it shows no block of a drawing.
    VzDrawingAidSet ownAids;

    bool SetCrossSize(int32_t size);
    bool SetLineWeightMode(int32_t mode);
    bool SetLineWeightScale(double scale);
    bool SetKeyStep(double step);
    bool SetKeyAngle(double radians);
    bool SetKeyScale(double factor);
    bool SetMeasureLineWidth(int32_t width);
    bool SetMeasureFontHeight(int32_t height);
};

