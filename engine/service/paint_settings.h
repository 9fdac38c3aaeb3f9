#pragma once

#include <cstdint>

// The engine-wide settings of the host's paint calls: point-buffer and multi-polygon housekeeping, the
// text style of the paint text calls and the barcode options. Shared by every view; the host sets them
// through the global properties 131..169, and the watermark drawing of the renderer sets the text style
// before it draws.
struct VzPaintSettings {
    int32_t pointsAdded = 0;          // 131 (read only): points the last point-buffer builder added
    bool pointBufferAutoClear = false;  // 132: drawing or adding the point buffer empties it
    bool multiPolygonAutoClear = false; // 133: drawing the multi-polygon empties it

    // Text style of the paint text calls.
    int32_t textAlign = 0;           // 141: 0..12
    double textHeight = 3.0;         // 142: drawing units, above 0
    double textWidthScale = 1.0;     // 143: 0.1..10
    double textSpacing = 0.0;        // 144: 0..3
    double textAngle = 0.0;          // 145: radians in [0, 2*pi)
    double textOblique = 0.0;        // 146: radians, strictly between -1.221731 and 1.221731 (70 degrees)
    bool textUpsideDown = false;     // 147
    bool textBackward = false;       // 148
    bool textFilled = false;         // 149
    bool textFillBorder = false;     // 150

    // Barcodes.
    bool barcodeCenter = false;      // 161: the given point is the centre, not the lower-left corner
    double barcodeAngle = 0.0;       // 162: radians in [0, 2*pi)
    double barcodeTextZone = 0.0;    // 163: 0..0.5 of the height
    double barcodeQuietZone = 0.0;   // 164: 0 or more
    bool barcodeOption = false;      // 165
    int32_t barcodeEcLevel = 1;      // 166: 0..3
    bool barcodeInvert = false;      // 167
    double barcodeWideRatio = 2.5;   // 168: 2..3
    double barcodeOffset = 0.0;      // 169: 0 or more

    void Reset() { *this = VzPaintSettings{}; }
};

// The engine's one record.
VzPaintSettings& EnginePaintSettings();
