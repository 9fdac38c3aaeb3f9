#pragma once

#include <array>
#include <cstdint>

// The units and display record of a drawing: units, angles, point display, curve resolutions and the
// view colours (RGB 0x00BBGGRR) that the view windows read. Values only; the drawing's properties check
// the ranges.
struct VzUnitsRecord {
    int32_t linearUnits;        // 1..5
    int32_t linearPrecision;    // 0..8
    int32_t drawingUnits;       // 0..20, DXF $INSUNITS codes
    int32_t angularUnits;       // 0..4
    double angleBase;           // radians in [0, 2 pi)
    int32_t anglesClockwise;    // boolean
    int32_t angularPrecision;   // 0..8
    int32_t pointDisplayMode;
    double pointDisplaySize;
    int32_t mlineJustification;  // 0..2 (property 3040)
    double mlineScale;           // (0, 100000) (property 3041)
    std::array<char16_t, 3> marks;  // degree, minute and second marks
    double spiralTurns;
    uint8_t spiralClockwise;
    int32_t textCurveResolution;   // 1..10
    int32_t circleResolution;      // 16, 32, 64, 128, 256 or 512
    int32_t splineResolution;      // 3..50
    uint32_t modelCursorColor;
    uint32_t modelForeColor;
    uint32_t modelBackColor;
    uint32_t paperCursorColor;
    uint32_t paperForeColor;
    uint32_t paperSheetColor;
    uint32_t paperBackColor;
    uint32_t paperShadowColor;
    uint32_t clipRectColor;        // low 24 bits used
    double displayValue;
    uint8_t layoutWindowForAll;
    uint8_t explodeArcs;
    uint8_t explodeBulgePlines;
    uint8_t explodeSimplePlines;
    uint8_t explodeTextToSplines;
};

// Sets the record to its defaults.
void ResetUnitsRecord(VzUnitsRecord& record);
