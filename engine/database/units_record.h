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

// Range-checked setters of the record (drawing properties and the drawing file reader): a value outside the
// range is refused with false and the field kept.
bool SetLinearUnits(VzUnitsRecord& record, int32_t value);          // 1..5 (3031)
bool SetLinearPrecision(VzUnitsRecord& record, int32_t value);      // 0..8 (3032)
bool SetAngularUnits(VzUnitsRecord& record, int32_t value);         // 0..4 (3033)
bool SetAngularPrecision(VzUnitsRecord& record, int32_t value);     // 0..8 (3034)
void SetAngleBase(VzUnitsRecord& record, double angle);             // stored in [0, 2 pi) (3035)
bool SetDrawingUnits(VzUnitsRecord& record, int32_t value);         // 0..20 (3037)
bool SetMlineJustification(VzUnitsRecord& record, int32_t value);   // 0..2 (3040)
bool SetMlineScale(VzUnitsRecord& record, double value);            // above 0 and below 100000 (3041)
bool SetTextCurveResolution(VzUnitsRecord& record, int32_t value);  // 1..10 (3173)
bool SetCircleResolution(VzUnitsRecord& record, int32_t value);     // 16, 32, 64, 128, 256, 512 (3171)
bool SetSplineResolution(VzUnitsRecord& record, int32_t value);     // 3..50 (3172)
