/*
 * Implements the grid, object snap, polar tracking and sheet records and links them to the window
 * property exchange. A setter that announces a change stores the value first, then fills an event
 * record and calls the host, so the host can read or change the records again from inside that
 * call. Reads copy a field into the shared exchange; writes copy the exchange into locals and then
 * pick a setter by property id. Polar tracking also keeps a derived angle table, which has to be
 * rebuilt after its inputs change. The sheet record raises no events.
 */
#include "database/drawing_aids.h"

#include <algorithm>
#include <cmath>

#include "database/events.h"
#include "database/prop_exchange.h"

namespace {

// 2 pi, the exclusive upper limit for the multiples collected in BuildAngles.
constexpr double kFullCircle = 6.283185307179586;

// Shared by the whole process and handed out by reference. Its owners start as null, so a setter
// called on it announces the change with neither a window nor a drawing.
VzDrawingAidSet g_defaultAids;

// Starts a drawing-aid event: the window is the focused view window when the record has an owner, the
// drawing its owner; every other field cleared. Null when the host does not listen.
VzEventRecord* BeginAidEvent(int32_t id, VzDrawing* owner) {
    VzEventRecord* record = BeginEvent(id);
    if (!record)
        return nullptr;
    record->window = owner ? EngineEventState().currentWindow : nullptr;
    record->drawing = owner;
    return record;
}

// Gives exactly 0 or 1, the form the setters compare and store. A flag byte that holds another
// nonzero value, say 2, therefore counts as changed when it is set to true: it becomes 1 and an
// event goes out.
uint8_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace

VzDrawingAidSet& EngineDrawingAids() { return g_defaultAids; }

// Each record writes its fields directly instead of calling its setters, which is why a reset
// stays silent.
void VzDrawingAidSet::Reset() {
    grid.Reset();
    osnap.Reset();
    ptrack.Reset();
    sheet.Reset();
}

// ---- grid ----------------------------------------------------------------------------------------------

void VzGridPrm::Reset() {
    // The assignment of a fresh record would set the owner to null, and later events would lose
    // their drawing. Assigning the whole record also means that a newly added field is reset
    // through its own initialiser.
    VzDrawing* keep = owner;
    *this = VzGridPrm{};
    owner = keep;
}

// The event carries the id of the property but not its new value, so a setter must store the value
// before it calls this.
void VzGridPrm::Notify(int32_t propId) const {
    if (VzEventRecord* record = BeginAidEvent(VZ_EVENT_GRID, owner)) {
        record->ints[0] = propId;
        CallEvent(record);
    }
}

void VzGridPrm::SetSnap(bool on) {
    if (snap == Flag(on))
        return;
    snap = Flag(on);
    Notify(VZ_WPROP_GRID_SNAP);
}

void VzGridPrm::SetShow(bool on) {
    if (show == Flag(on))
        return;
    show = Flag(on);
    Notify(VZ_WPROP_GRID_SHOW);
}

void VzGridPrm::SetOriginX(double value) {
    // Zero and negative origins are accepted. NaN compares unequal to everything, so the equality
    // test lets it by and the isfinite test has to stop it.
    if (value == originX || !std::isfinite(value))
        return;
    originX = value;
    Notify(VZ_WPROP_GRID_ORIGINX);
}

void VzGridPrm::SetOriginY(double value) {
    if (value == originY || !std::isfinite(value))
        return;
    originY = value;
    Notify(VZ_WPROP_GRID_ORIGINY);
}

bool VzGridPrm::SetStepX(double value) {
    // Written as a negated comparison so that NaN is refused too; value <= 0.0 would be false for
    // NaN and let it through.
    if (!(value > 0.0) || value == stepX)
        return false;
    stepX = value;
    Notify(VZ_WPROP_GRID_STEPX);
    return true;
}

bool VzGridPrm::SetStepY(double value) {
    if (value > 0.0 && value != stepY) {
        stepY = value;
        Notify(VZ_WPROP_GRID_STEPY);
    }
    return true;
}

bool VzGridPrm::SetBoldStepX(int32_t value) {
    // Both limits are included: 5 and 100 are stored, 4 and 101 are ignored. The result does not
    // tell these cases apart, so a caller that needs to know must check the range first, as
    // PutDrawingAidProp does.
    if (value >= kMinBoldStep && value <= kMaxBoldStep && value != boldStepX) {
        boldStepX = value;
        Notify(VZ_WPROP_GRID_BOLDX);
    }
    return true;
}

bool VzGridPrm::SetBoldStepY(int32_t value) {
    if (value >= kMinBoldStep && value <= kMaxBoldStep && value != boldStepY) {
        boldStepY = value;
        Notify(VZ_WPROP_GRID_BOLDY);
    }
    return true;
}

void VzGridPrm::SetLineColor(uint32_t value) {
    if (value == lineColor)
        return;
    lineColor = value;
    Notify(VZ_WPROP_GRID_COLOR);
}

void VzGridPrm::SetLineDotted(bool on) {
    if (lineDotted == Flag(on))
        return;
    lineDotted = Flag(on);
    Notify(VZ_WPROP_GRID_DOTTED);
}

void VzGridPrm::SetBoldColor(uint32_t value) {
    if (value == boldColor)
        return;
    boldColor = value;
    Notify(VZ_WPROP_GRID_BOLDCOLOR);
}

void VzGridPrm::SetBoldDotted(bool on) {
    if (boldDotted == Flag(on))
        return;
    boldDotted = Flag(on);
    Notify(VZ_WPROP_GRID_BOLDDOTTED);
}

// Can fire up to twelve events, one for each changed field. During an early event the later fields
// still hold their old values. A default that a setter refuses leaves this grid's own value in
// place.
void VzGridPrm::ApplyDefaults() {
    // A copy: the host may change the default grid from inside an event.
    const VzGridPrm d = EngineDrawingAids().grid;
    SetShow(d.show != 0);
    SetSnap(d.snap != 0);
    SetOriginX(d.originX);
    SetOriginY(d.originY);
    SetStepX(d.stepX);
    SetStepY(d.stepY);
    SetBoldStepX(d.boldStepX);
    SetBoldStepY(d.boldStepY);
    SetLineColor(d.lineColor);
    SetBoldColor(d.boldColor);
    SetLineDotted(d.lineDotted != 0);
    SetBoldDotted(d.boldDotted != 0);
}

// ---- object snap -----------------------------------------------------------------------------------------

void VzOsnapPrm::Reset() {
    // Only the owner is carried over; the pending override, the base point and the candidate
    // entity pointer are all dropped.
    VzDrawing* keep = owner;
    *this = VzOsnapPrm{};
    owner = keep;
}

// Sends the whole visible state, switch and modes together, whichever of them changed. That lets
// CopyFrom announce several changes with one event.
void VzOsnapPrm::Notify() const {
    if (VzEventRecord* record = BeginAidEvent(VZ_EVENT_OSNAP, owner)) {
        record->ints[0] = on ? 1 : 0;
        record->ints[1] = modes;
        CallEvent(record);
    }
}

void VzOsnapPrm::SetOn(bool value) {
    if (on == Flag(value))
        return;
    on = Flag(value);
    Notify();
}

void VzOsnapPrm::SetModes(int32_t bits) {
    if (bits == modes)
        return;
    modes = bits;
    Notify();
}

// Goes through SetModes, so setting a bit that is already set gives the same number and fires
// nothing. With modes 0x3, clearing 0x2 leaves 0x1. The on switch is not touched.
void VzOsnapPrm::SetMode(int32_t bit, bool value) {
    SetModes(value ? (modes | bit) : (modes & ~bit));
}

bool VzOsnapPrm::IsModeActive(int32_t bit) const {
    // An override replaces both the switch and the modes. With override_ 0x2 the end mode is
    // active even while snap is off, and the mid mode is inactive even if its bit is set. With
    // 1024 no mode bit matches, so each of them reports false.
    if (override_ != 0)
        return override_ == bit;
    return on != 0 && (modes & bit) != 0;
}

bool VzOsnapPrm::IsAnyActive() const {
    if (override_ != 0)
        return override_ != kVzOsnapNone;
    return on != 0 && modes != 0;
}

void VzOsnapPrm::SelectAll() {
    // Cleared before SetModes so that a listener already sees it gone, and so that it goes away
    // even when the modes are unchanged and no event fires. The on switch stays as it was, so
    // snapping may still be off afterwards.
    override_ = 0;
    SetModes(kVzOsnapAllModes);
}

void VzOsnapPrm::ClearAll() {
    override_ = 0;
    SetModes(0);
}

void VzOsnapPrm::CopyFrom(const VzOsnapPrm& source) {
    // The fields are written directly and announced once at the end, even if nothing differs. The
    // owner, base point and candidate belong to this record and are not copied.
    modes = source.modes;
    override_ = source.override_;
    on = source.on;
    optionSwitch = source.optionSwitch;
    optionValues = source.optionValues;
    Notify();
}

// ---- polar tracking --------------------------------------------------------------------------------------

void VzPtrackPrm::Reset() {
    // The fields are set one by one because the constructor calls Reset: assigning a fresh
    // VzPtrackPrm here, as the other records do, would recurse without end.
    on = 0;
    increment = 0.7853981633974483;
    extraOn = 0;
    extraAngles.fill(0.0);
    extraCount = 0;
    distanceStep = 1.0;
    relative = 0;
    distanceOn = 0;
    referenceSet = 0;
    savedSet = 0;
    angles.fill(0.0);
    angleCount = 0;
    // Must come last, since it reads the increment and the extra angle switch set above. With pi/4
    // it stores eight angles, 0 to 7 pi/4; the next sum reaches 2 pi and ends the loop.
    BuildAngles();
}

void VzPtrackPrm::BuildAngles() {
    angleCount = 0;
    // The multiples of the increment, accumulated as sums below the full circle. An increment that is not
    // a positive number gives the angle 0 alone instead of never ending.
    double sum = 0.0;
    do {
        angles[static_cast<size_t>(angleCount++)] = sum;
        sum += increment;
    } while (increment > 0.0 && sum < kFullCircle && angleCount < kMaxAngles);
    // Fixes the end of the multiples, so the duplicate search below covers only them and not the
    // extra angles being appended. The comparison is exact: an extra angle that differs by a
    // rounding error is kept.
    const int32_t multiples = angleCount;
    if (extraOn) {
        // The count is a public field, so it is clamped before it is used as an index limit.
        const int32_t count = std::clamp(extraCount, 0, kMaxExtraAngles);
        // The table can fill up here. An increment close to the lower limit gives 73 multiples,
        // which leaves room for 27 of the 50 possible extra angles; the rest are left out.
        for (int32_t i = 0; i < count && angleCount < kMaxAngles; ++i) {
            const double a = extraAngles[static_cast<size_t>(i)];
            if (std::find(angles.begin(), angles.begin() + multiples, a) != angles.begin() + multiples)
                continue;
            angles[static_cast<size_t>(angleCount++)] = a;
        }
        // Needed only after extra angles were appended, because the multiples are already
        // ascending.
        std::sort(angles.begin(), angles.begin() + angleCount);
    }
}

void VzPtrackPrm::Notify() const {
    if (VzEventRecord* record = BeginAidEvent(VZ_EVENT_PTRACK, owner)) {
        record->ints[0] = on ? 1 : 0;
        CallEvent(record);
    }
}

void VzPtrackPrm::SetOn(bool value) {
    const uint8_t old = on;
    on = Flag(value);
    // Runs on every call with false, even if tracking was already off, and before the event, so a
    // listener no longer finds a valid saved pair.
    if (!value)
        savedSet = 0;
    if (on != old)
        Notify();
}

bool VzPtrackPrm::SetIncrement(double radians) {
    // The negated form refuses NaN as well. The small margin in the limits lets exactly 5 and 90
    // degrees pass: pi/2 is accepted, 1.58 is not.
    if (!(radians > kMinIncrement && radians < kMaxIncrement))
        return false;
    increment = radians;
    return true;
}

bool VzPtrackPrm::AddAngle(double radians, int32_t* error) {
    const int32_t count = std::clamp(extraCount, 0, kMaxExtraAngles);
    // Tested before the duplicate search, so a full list reports code 2 even for an angle it
    // already holds.
    if (count >= kMaxExtraAngles) {
        if (error)
            *error = 2;
        return false;
    }
    auto begin = extraAngles.begin();
    if (std::find(begin, begin + count, radians) != begin + count) {
        if (error)
            *error = 1;
        return false;
    }
    // Appended in the first free slot, then sorted into place. The rebuild brings the angle into
    // the table only while the extra angle switch is on; otherwise it is just stored.
    extraAngles[static_cast<size_t>(count)] = radians;
    extraCount = count + 1;
    std::sort(begin, begin + extraCount);
    BuildAngles();
    return true;
}

bool VzPtrackPrm::RemoveAngle(int32_t index) {
    const int32_t count = std::clamp(extraCount, 0, kMaxExtraAngles);
    if (index < 0 || index >= count)
        return false;
    // Closes the gap by shifting the later angles down one slot. Removing index 1 from 0.1, 0.2,
    // 0.3 moves 0.3 to slot 1, zeroes slot 2 and leaves a count of 2, still ascending.
    std::copy(extraAngles.begin() + index + 1, extraAngles.begin() + count, extraAngles.begin() + index);
    extraAngles[static_cast<size_t>(count - 1)] = 0.0;
    extraCount = count - 1;
    return true;
}

// An extra angle may itself be 0, so a result of 0.0 does not prove that the index was outside the
// list.
double VzPtrackPrm::GetAngle(int32_t index) const {
    if (index < 0 || index >= std::clamp(extraCount, 0, kMaxExtraAngles))
        return 0.0;
    return extraAngles[static_cast<size_t>(index)];
}

bool VzPtrackPrm::SetDistanceStep(double distance) {
    // NaN fails the comparison and is refused with the negative values. A positive step does not
    // switch the distance step on; that takes SetDistanceOn.
    if (!(distance >= 0.0))
        return false;
    distanceStep = distance;
    if (distance == 0.0)
        distanceOn = 0;
    return true;
}

bool VzPtrackPrm::SetReferencePair(const CGePoint* start, const CGePoint* end) {
    if (start && end) {
        referenceStart = *start;
        referenceEnd = *end;
        referenceSet = 1;
        return true;
    }
    // One null pointer is enough to get here. The pair has to be saved before it is cleared, and
    // the false result means that no reference pair is set now, not that the call failed.
    savedStart = referenceStart;
    savedEnd = referenceEnd;
    savedSet = 1;
    referenceStart = CGePoint{};
    referenceEnd = CGePoint{};
    referenceSet = 0;
    return false;
}

bool VzPtrackPrm::GetReferencePair(CGePoint& start, CGePoint& end) const {
    // Both outputs are written even when the result is false, so the caller must check the result
    // before using the points.
    start = referenceStart;
    end = referenceEnd;
    return referenceSet != 0;
}

// ---- sheet -----------------------------------------------------------------------------------------------

void VzSheetPrm::Reset() {
    void* keep = owner;
    *this = VzSheetPrm{};
    owner = keep;
}

void VzSheetPrm::SetLeft(double value) {
    if (!std::isfinite(value))
        return;  // a corner that is no number would leave no rectangle
    // Uses the old left edge, so it must run before left is stored. With left 0 and right 100,
    // SetLeft(150) moves right to 250 and the width stays 100.
    if (value >= right)
        right += value - left;
    left = value;
}

void VzSheetPrm::SetBottom(double value) {
    if (!std::isfinite(value))
        return;
    // Equality counts too, since the sheet would otherwise have no height: with bottom 0 and top
    // 100, SetBottom(100) moves top to 200.
    if (value >= top)
        top += value - bottom;
    bottom = value;
}

bool VzSheetPrm::SetRight(double value) {
    // Unlike SetLeft, this never moves the opposite edge; a value at or left of it is refused, and
    // so is NaN.
    if (!(value > left))
        return false;
    right = value;
    return true;
}

bool VzSheetPrm::SetTop(double value) {
    if (!(value > bottom))
        return false;
    top = value;
    return true;
}

bool VzSheetPrm::SetWidth(double value) {
    if (!(value > 0.0))
        return false;
    // The left edge is the anchor: with left 20, a width of 50 puts right at 70.
    right = left + value;
    return true;
}

bool VzSheetPrm::SetHeight(double value) {
    if (!(value > 0.0))
        return false;
    top = bottom + value;
    return true;
}

// ---- window properties -------------------------------------------------------------------------------------

bool GetDrawingAidProp(const VzGridPrm& grid, const VzOsnapPrm& osnap, const VzPtrackPrm& ptrack,
                       const VzSheetPrm& sheet, int32_t id) {
    // Only the slots that belong to the property are written; the others keep what an earlier
    // exchange left there. An unknown id leaves the exchange untouched.
    VzPropExchange& x = EnginePropExchange();
    auto putBool = [&x](uint8_t v) {
        x.boolValue = v != 0;
        x.intValue = v != 0 ? 1 : 0;
        return true;
    };
    // The 64-bit parameter takes signed steps and unsigned colours alike. A colour with its top
    // bit set shows up as a negative integer, 0xFF000000 as -16777216, and the cast back in
    // PutDrawingAidProp restores the same bits.
    auto putInt = [&x](int64_t v) {
        x.intValue = static_cast<int32_t>(v);
        return true;
    };
    auto putDouble = [&x](double v) {
        x.doubleValue = v;
        return true;
    };
    switch (id) {
    case VZ_WPROP_OSNAP:
        // Two values share this id, so the integer slot holds the modes here and not a copy of the
        // switch.
        x.boolValue = osnap.on != 0;
        x.intValue = osnap.modes;
        return true;
    case VZ_WPROP_PTRACK_ON: return putBool(ptrack.on);
    case VZ_WPROP_PTRACK_ANGLE: return putDouble(ptrack.increment);
    case VZ_WPROP_PTRACK_REL: return putBool(ptrack.relative);
    case VZ_WPROP_PTRACK_DIST:
        x.boolValue = ptrack.distanceOn != 0;
        x.doubleValue = ptrack.distanceStep;
        return true;
    case VZ_WPROP_GRID_SNAP: return putBool(grid.snap);
    case VZ_WPROP_GRID_SHOW: return putBool(grid.show);
    case VZ_WPROP_GRID_STEPX: return putDouble(grid.stepX);
    case VZ_WPROP_GRID_STEPY: return putDouble(grid.stepY);
    case VZ_WPROP_GRID_ORIGINX: return putDouble(grid.originX);
    case VZ_WPROP_GRID_ORIGINY: return putDouble(grid.originY);
    case VZ_WPROP_GRID_BOLDX: return putInt(grid.boldStepX);
    case VZ_WPROP_GRID_BOLDY: return putInt(grid.boldStepY);
    case VZ_WPROP_GRID_COLOR: return putInt(grid.lineColor);
    case VZ_WPROP_GRID_DOTTED: return putBool(grid.lineDotted);
    case VZ_WPROP_GRID_BOLDCOLOR: return putInt(grid.boldColor);
    case VZ_WPROP_GRID_BOLDDOTTED: return putBool(grid.boldDotted);
    case VZ_WPROP_SHEET_SNAP: return putBool(sheet.edgeSnap);
    case VZ_WPROP_SHEET_SHOW: return putBool(sheet.show);
    case VZ_WPROP_SHEET_LEFT: return putDouble(sheet.left);
    case VZ_WPROP_SHEET_BOTTOM: return putDouble(sheet.bottom);
    case VZ_WPROP_SHEET_RIGHT: return putDouble(sheet.right);
    case VZ_WPROP_SHEET_TOP: return putDouble(sheet.top);
    // Width and height are not stored; they are worked out from the edges on each read.
    case VZ_WPROP_SHEET_WIDTH: return putDouble(sheet.right - sheet.left);
    case VZ_WPROP_SHEET_HEIGHT: return putDouble(sheet.top - sheet.bottom);
    case VZ_WPROP_SHEET_MODELCOLOR: return putInt(sheet.modelColor);
    case VZ_WPROP_SHEET_LAYOUTCOLOR: return putInt(sheet.layoutColor);
    default: return false;
    }
}

bool PutDrawingAidProp(VzGridPrm& grid, VzOsnapPrm& osnap, VzPtrackPrm& ptrack, VzSheetPrm& sheet, int32_t id,
                       int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    // Copies: a setter's event may let the host write the exchange again.
    const bool b = x.boolValue;
    const int32_t i = x.intValue;
    const double d = x.doubleValue;
    // The kind matters only for object snap and the distance step, which keep two values under one
    // id. The other cases read the slot of their own type whatever the kind says.
    const bool isBool = kind == kVzPropBool;
    const bool isInt = kind == kVzPropInt;
    const bool isDouble = kind == kVzPropDouble;
    // Every double of these records is a coordinate, a step or an angle: no value that is not a number.
    if (!std::isfinite(d) && (id == VZ_WPROP_PTRACK_ANGLE || (id == VZ_WPROP_PTRACK_DIST && isDouble) ||
                              (id >= VZ_WPROP_GRID_STEPX && id <= VZ_WPROP_GRID_ORIGINY) ||
                              (id >= VZ_WPROP_SHEET_LEFT && id <= VZ_WPROP_SHEET_HEIGHT)))
        return false;
    // From here on d is finite in each case that uses it. The test above relies on the ids of the
    // steps and origins, and those of the sheet edges and sizes, being consecutive, so an id added
    // or moved in the enum must respect those ranges.
    switch (id) {
    case VZ_WPROP_OSNAP:
        if (isBool)
            osnap.SetOn(b);
        else if (isInt)
            osnap.SetModes(i);
        else
            return false;
        return true;
    case VZ_WPROP_PTRACK_ON:
        ptrack.SetOn(b);
        return true;
    case VZ_WPROP_PTRACK_ANGLE:
        if (!ptrack.SetIncrement(d))
            return false;
        // SetIncrement only stores the value, so without this call the table would still hold
        // multiples of the old increment. A refused increment leaves both unchanged.
        ptrack.BuildAngles();
        return true;
    case VZ_WPROP_PTRACK_REL:
        ptrack.SetRelative(b);
        return true;
    case VZ_WPROP_PTRACK_DIST:
        if (isBool) {
            ptrack.SetDistanceOn(b);
            return true;
        }
        // An integer kind ends here with false, before the setter is called.
        return isDouble && ptrack.SetDistanceStep(d);
    case VZ_WPROP_GRID_SNAP: grid.SetSnap(b); return true;
    case VZ_WPROP_GRID_SHOW: grid.SetShow(b); return true;
    // The setters ignore refused and unchanged values alike; the property refuses only values out of range.
    case VZ_WPROP_GRID_STEPX:
        if (!(d > 0.0))
            return false;
        grid.SetStepX(d);
        return true;
    case VZ_WPROP_GRID_STEPY:
        if (!(d > 0.0))
            return false;
        grid.SetStepY(d);
        return true;
    case VZ_WPROP_GRID_ORIGINX: grid.SetOriginX(d); return true;
    case VZ_WPROP_GRID_ORIGINY: grid.SetOriginY(d); return true;
    case VZ_WPROP_GRID_BOLDX:
    case VZ_WPROP_GRID_BOLDY:
        // Checked here because the bold step setters return true even for a value they ignore.
        if (i < VzGridPrm::kMinBoldStep || i > VzGridPrm::kMaxBoldStep)
            return false;
        return id == VZ_WPROP_GRID_BOLDX ? grid.SetBoldStepX(i) : grid.SetBoldStepY(i);
    case VZ_WPROP_GRID_COLOR: grid.SetLineColor(static_cast<uint32_t>(i)); return true;
    case VZ_WPROP_GRID_DOTTED: grid.SetLineDotted(b); return true;
    case VZ_WPROP_GRID_BOLDCOLOR: grid.SetBoldColor(static_cast<uint32_t>(i)); return true;
    case VZ_WPROP_GRID_BOLDDOTTED: grid.SetBoldDotted(b); return true;
    case VZ_WPROP_SHEET_SNAP: sheet.edgeSnap = Flag(b); return true;
    case VZ_WPROP_SHEET_SHOW: sheet.show = Flag(b); return true;
    // The edge setter returns nothing, but d is known to be finite here, so the value is stored
    // and true is right.
    case VZ_WPROP_SHEET_LEFT: sheet.SetLeft(d); return true;
    case VZ_WPROP_SHEET_BOTTOM: sheet.SetBottom(d); return true;
    case VZ_WPROP_SHEET_RIGHT: return sheet.SetRight(d);
    case VZ_WPROP_SHEET_TOP: return sheet.SetTop(d);
    case VZ_WPROP_SHEET_WIDTH: return sheet.SetWidth(d);
    case VZ_WPROP_SHEET_HEIGHT: return sheet.SetHeight(d);
    case VZ_WPROP_SHEET_MODELCOLOR: sheet.modelColor = static_cast<uint32_t>(i); return true;
    case VZ_WPROP_SHEET_LAYOUTCOLOR: sheet.layoutColor = static_cast<uint32_t>(i); return true;
    default: return false;
    }
}
