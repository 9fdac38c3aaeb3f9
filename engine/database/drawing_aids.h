#pragma once

#include <array>
#include <cstdint>

#include "foundation/geometry/ge_point.h"

class VzDrawing;

// The drawing aids every drawing carries and saves: grid and grid snap, object snap, polar tracking and
// the sheet rectangle. Plain records here; the setters that fire their change events come with the view
// windows.

struct VzGridPrm {
    VzDrawing* owner = nullptr;
    double originX = 0.0;
    double originY = 0.0;
    double stepX = 1.0;
    double stepY = 1.0;
    int32_t boldStepX = 10;
    int32_t boldStepY = 10;
    uint8_t show = 0;
    uint8_t snap = 0;
    uint32_t lineColor = 0x402020;
    uint8_t lineDotted = 0;
    uint32_t boldColor = 0x402084;
    uint8_t boldDotted = 0;

    // Back to the defaults; the owner stays.
    void Reset();
};

// Object snap mode bits.
inline constexpr int32_t kVzOsnapAllModes = 1023;
inline constexpr int32_t kVzOsnapNone = 1024;  // override: no snap for the next pick

struct VzOsnapPrm {
    VzDrawing* owner = nullptr;
    int32_t modes = 0;
    int32_t override_ = 0;
    uint8_t on = 0;
    uint8_t optionSwitch = 0;
    std::array<double, 2> optionValues{};
    // Written by the view's object snap before each entity query.
    uint8_t BaseValid = 0;
    CGePoint BasePoint{};

    void Reset();
};

struct VzPtrackPrm {
    static constexpr int32_t kMaxExtraAngles = 50;
    static constexpr int32_t kMaxAngles = 100;

    VzDrawing* owner = nullptr;
    uint8_t on = 0;
    double increment = 0.7853981633974483;  // pi / 4
    uint8_t extraOn = 0;
    std::array<double, kMaxExtraAngles> extraAngles{};
    int32_t extraCount = 0;
    uint8_t relative = 0;
    uint8_t distanceOn = 0;
    double distanceStep = 1.0;
    uint8_t referenceSet = 0;
    CGePoint referenceStart{};
    CGePoint referenceEnd{};
    uint8_t savedSet = 0;
    CGePoint savedStart{};
    CGePoint savedEnd{};
    std::array<double, kMaxAngles> angles{};
    int32_t angleCount = 0;

    // Polar tracking off, increment pi/4, no additional angles, distance step 1.0; rebuilds the angles.
    void Reset();
    // Every multiple of the increment below 2 pi plus, when extra angles are on, the extra angles,
    // ascending; at most 100 (at least the angle 0).
    void BuildAngles();
};

struct VzSheetPrm {
    void* owner = nullptr;
    double left = 0.0;
    double bottom = 0.0;
    double right = 100.0;
    double top = 100.0;
    uint8_t show = 0;
    uint8_t edgeSnap = 0;
    uint32_t modelColor = 0x202020;
    uint32_t layoutColor = 0xDCDCDC;

    void Reset();
};
