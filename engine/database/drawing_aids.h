#pragma once

#include <array>
#include <cstdint>

#include "foundation/geometry/ge_point.h"

class VzDrawing;
class VzDbEntity;

// The drawing aids every drawing carries and saves: grid and grid snap, object snap, polar tracking and
// the sheet rectangle. A view window works on the set of the drawing it shows (or on a set of its own while
// it shows none); the engine keeps one default set that its settings dialogs edit. The records do no
// drawing or snapping themselves; their setters keep the limits and announce changes to the host.
//
// The fields are public for the drawing file and the view; changes that the host should hear of go
// through the setters.

// Window property ids of the drawing aids (the view window's property handlers use them).
enum VzAidProp : int32_t {
    VZ_WPROP_OSNAP = 360,         // object snap: bool on, integer modes
    VZ_WPROP_PTRACK_ON = 363,
    VZ_WPROP_PTRACK_ANGLE = 364,  // increment (radians)
    VZ_WPROP_PTRACK_REL = 365,
    VZ_WPROP_PTRACK_DIST = 366,   // bool distance-step switch, double distance step
    VZ_WPROP_GRID_SNAP = 370,
    VZ_WPROP_GRID_SHOW = 371,
    VZ_WPROP_GRID_STEPX = 372,
    VZ_WPROP_GRID_STEPY = 373,
    VZ_WPROP_GRID_ORIGINX = 374,
    VZ_WPROP_GRID_ORIGINY = 375,
    VZ_WPROP_GRID_BOLDX = 376,
    VZ_WPROP_GRID_BOLDY = 377,
    VZ_WPROP_GRID_COLOR = 378,
    VZ_WPROP_GRID_DOTTED = 379,
    VZ_WPROP_GRID_BOLDCOLOR = 380,
    VZ_WPROP_GRID_BOLDDOTTED = 381,
    VZ_WPROP_SHEET_SNAP = 382,
    VZ_WPROP_SHEET_SHOW = 383,
    VZ_WPROP_SHEET_LEFT = 384,
    VZ_WPROP_SHEET_BOTTOM = 385,
    VZ_WPROP_SHEET_RIGHT = 386,
    VZ_WPROP_SHEET_TOP = 387,
    VZ_WPROP_SHEET_WIDTH = 388,
    VZ_WPROP_SHEET_HEIGHT = 389,
    VZ_WPROP_SHEET_MODELCOLOR = 390,
    VZ_WPROP_SHEET_LAYOUTCOLOR = 391,
};

// The grid and its snap. Every setter stores a changed value and fires the grid event (118) with the
// field's window property id; an unchanged or refused value fires nothing.
struct VzGridPrm {
    static constexpr int32_t kMinBoldStep = 5;
    static constexpr int32_t kMaxBoldStep = 100;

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

    // Back to the defaults without events; the owner stays.
    void Reset();

    void SetSnap(bool on);
    void SetShow(bool on);
    // A value that is no finite number is ignored.
    void SetOriginX(double value);
    void SetOriginY(double value);
    // A value not above 0 is ignored. False when ignored or unchanged.
    bool SetStepX(double value);
    // A value not above 0 is ignored. Always true.
    bool SetStepY(double value);
    // Values outside 5..100 are ignored. Always true.
    bool SetBoldStepX(int32_t value);
    bool SetBoldStepY(int32_t value);
    void SetLineColor(uint32_t value);
    void SetLineDotted(bool on);
    void SetBoldColor(uint32_t value);
    void SetBoldDotted(bool on);
    // Copies the engine's default grid through the setters (show, snap, origin x, y, step x, y, bold step
    // x, y, line colour, bold colour, line dotted, bold dotted), each firing when it changes a value.
    void ApplyDefaults();

    // The grid event (118) with the window property id of a changed field.
    void Notify(int32_t propId) const;
};

// Object snap mode bits.
enum VzOsnapMode : int32_t {
    kVzOsnapNode = 0x1,
    kVzOsnapEnd = 0x2,
    kVzOsnapMid = 0x4,
    kVzOsnapCenter = 0x8,
    kVzOsnapNear = 0x10,
    kVzOsnapInter = 0x20,
    kVzOsnapPerp = 0x40,
    kVzOsnapTang = 0x80,
    kVzOsnapQuad = 0x100,
    kVzOsnapIns = 0x200,
};
inline constexpr int32_t kVzOsnapAllModes = 1023;
inline constexpr int32_t kVzOsnapNone = 1024;  // override: no snap for the next pick

// Object snap. A new record has every field 0 (no modes, snap off, no override).
struct VzOsnapPrm {
    VzDrawing* owner = nullptr;
    int32_t modes = 0;
    int32_t override_ = 0;  // one mode bit for the next pick, 1024 for no snap, 0 for none
    uint8_t on = 0;
    uint8_t optionSwitch = 0;
    std::array<double, 2> optionValues{};
    // Written by the view's object snap before each entity query.
    uint8_t BaseValid = 0;
    CGePoint BasePoint{};
    // The last entity that had a perpendicular or tangent snap waiting for its base point, with the kind
    // and point it answered (written by the view's entity snap when no entity gave a point).
    const VzDbEntity* candidate = nullptr;
    int32_t candidateKind = 0;
    CGePoint candidatePoint{};

    // Every field back to 0 without events; the owner stays.
    void Reset();

    // Store the value and fire the object snap event (119) when it changed.
    void SetOn(bool value);
    void SetModes(int32_t bits);
    // Sets or clears one mode bit; fires when the bit changed.
    void SetMode(int32_t bit, bool value);
    void SetNode(bool value) { SetMode(kVzOsnapNode, value); }
    void SetEnd(bool value) { SetMode(kVzOsnapEnd, value); }
    void SetMid(bool value) { SetMode(kVzOsnapMid, value); }
    void SetCenter(bool value) { SetMode(kVzOsnapCenter, value); }
    void SetNear(bool value) { SetMode(kVzOsnapNear, value); }
    void SetInter(bool value) { SetMode(kVzOsnapInter, value); }
    void SetPerp(bool value) { SetMode(kVzOsnapPerp, value); }
    void SetTang(bool value) { SetMode(kVzOsnapTang, value); }
    void SetQuad(bool value) { SetMode(kVzOsnapQuad, value); }
    void SetIns(bool value) { SetMode(kVzOsnapIns, value); }
    // A mode bit (or 1024) for the next pick; no event.
    void SetOverride(int32_t mode) { override_ = mode; }
    void ClearOverride() { override_ = 0; }

    // With an override: true only for the override's own bit. Otherwise: snap on and the bit set.
    bool IsModeActive(int32_t bit) const;
    // With an override: true unless it is 1024. Otherwise: snap on and any mode set.
    bool IsAnyActive() const;

    // All modes on (1023) / off (0); each clears the override and fires when the modes change.
    void SelectAll();
    void ClearAll();
    // Copies modes, override, on switch, option switch and values from another record, then fires.
    void CopyFrom(const VzOsnapPrm& source);

    // The object snap event (119): integer 1 the on switch, integer 2 the modes.
    void Notify() const;
};

// Polar tracking.
struct VzPtrackPrm {
    static constexpr int32_t kMaxExtraAngles = 50;
    static constexpr int32_t kMaxAngles = 100;
    // The accepted increments lie strictly between 5 degrees less 0.001 and 90 degrees plus 0.001.
    static constexpr double kMinIncrement = 0.08626646259971647;
    static constexpr double kMaxIncrement = 1.5717963267948964;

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

    // No owner, both point pairs cleared, then Reset.
    VzPtrackPrm() { Reset(); }

    // Polar tracking off, increment pi/4, no extra angles (switch off), distance step 1.0 (off), absolute
    // angles, both point pairs invalid; rebuilds the angle table. The owner and the points stay.
    void Reset();
    // Every multiple of the increment below 2 pi (accumulated sums) plus, when extra angles are on, the
    // extra angles that are not such a multiple, ascending; at most 100 (at least the angle 0).
    void BuildAngles();

    // Stores the switch; switching off also forgets the saved pair. Fires the polar tracking event (120)
    // when the value changed.
    void SetOn(bool value);
    // Accepted strictly between kMinIncrement and kMaxIncrement; true when stored. The angle table is not
    // rebuilt here (the window property does it).
    bool SetIncrement(double radians);
    // Adds an extra angle, keeps them ascending and rebuilds the table. Fails with code 2 when 50 exist,
    // with code 1 when the angle is already one (the code is written only when `error` is given).
    bool AddAngle(double radians, int32_t* error = nullptr);
    // Removes the extra angle at a 0-based index; false outside the list.
    bool RemoveAngle(int32_t index);
    // The extra angle at the index, 0 outside the list.
    double GetAngle(int32_t index) const;
    // Refused below 0; 0 also switches the distance step off. True when stored.
    bool SetDistanceStep(double distance);
    void SetRelative(bool value) { relative = value ? 1 : 0; }
    void SetDistanceOn(bool value) { distanceOn = value ? 1 : 0; }
    void SetExtraOn(bool value) { extraOn = value ? 1 : 0; }
    // With both points: the reference pair (true). Without (null): the pair moves to the saved pair, which
    // becomes valid, and the reference pair is cleared (false).
    bool SetReferencePair(const CGePoint* start, const CGePoint* end);
    // The reference pair; true when it is set.
    bool GetReferencePair(CGePoint& start, CGePoint& end) const;

    // The polar tracking event (120): integer 1 the on switch.
    void Notify() const;
};

// The sheet rectangle the view can paint. Setters without events.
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

    // A left (bottom) edge not below the right (top) one moves that edge along, keeping the width
    // (height). Accepted unless the value is no finite number.
    void SetLeft(double value);
    void SetBottom(double value);
    // Accepted only above the left (bottom) edge.
    bool SetRight(double value);
    bool SetTop(double value);
    // Accepted only above 0: the right (top) edge becomes left (bottom) plus the value.
    bool SetWidth(double value);
    bool SetHeight(double value);
};

// One set of the four records.
struct VzDrawingAidSet {
    VzGridPrm grid;
    VzOsnapPrm osnap;
    VzPtrackPrm ptrack;
    VzSheetPrm sheet;

    // Every record back to its defaults (no events).
    void Reset();
};

// The engine's default set, edited by its settings dialogs (owners none). Tests call Reset().
VzDrawingAidSet& EngineDrawingAids();

// The window properties 360-391 of the set in force (the view window hands them over): the get fills the
// engine's property exchange, the put reads the slot named by `kind` (VzPropKind) and goes through the
// setters above. False for ids outside the range, for kinds a property does not take and for values outside
// a property's range (steps not above 0, bold steps outside 5..100, doubles that are no finite number).
bool GetDrawingAidProp(const VzGridPrm& grid, const VzOsnapPrm& osnap, const VzPtrackPrm& ptrack,
                       const VzSheetPrm& sheet, int32_t id);
bool PutDrawingAidProp(VzGridPrm& grid, VzOsnapPrm& osnap, VzPtrackPrm& ptrack, VzSheetPrm& sheet, int32_t id,
                       int32_t kind);
