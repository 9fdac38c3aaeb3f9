// The arrow's property setters and the undo replay of its properties.
#include "entities/annotation/arrow.h"

#include <cmath>

#include "database/notify.h"
#include "database/undo.h"

// Changes the arrow's data through setters that filter their input, and replays undo records
// through those same setters. Single coordinates and ratios are stored by StoreOutlineDouble and
// whole points by ApplyPoints, while the value and the sharp flag are stored and reported here.
// Angle and length are no fields of their own: their setters keep the start and move the end, so
// undo knows them only as coordinates.
bool VzDbArrow::SetStartX(double value) { return StoreOutlineDouble(start_.x, VZ_PROP_ARROW_XSTA, value); }
bool VzDbArrow::SetStartY(double value) { return StoreOutlineDouble(start_.y, VZ_PROP_ARROW_YSTA, value); }
bool VzDbArrow::SetEndX(double value) { return StoreOutlineDouble(end_.x, VZ_PROP_ARROW_XEND, value); }
bool VzDbArrow::SetEndY(double value) { return StoreOutlineDouble(end_.y, VZ_PROP_ARROW_YEND, value); }

// A coordinate that is not a number is refused on its own: the other one still moves.
bool VzDbArrow::SetStartPoint(const CGePoint& p) {
    // With the start at (1, 2), the point (NaN, 7) gives (1, 7).
    const CGePoint next{std::isfinite(p.x) ? p.x : start_.x, std::isfinite(p.y) ? p.y : start_.y};
    return ApplyPoints(next, end_);
}

bool VzDbArrow::SetEndPoint(const CGePoint& p) {
    const CGePoint next{std::isfinite(p.x) ? p.x : end_.x, std::isfinite(p.y) ? p.y : end_.y};
    return ApplyPoints(start_, next);
}

bool VzDbArrow::SetPoints(const CGePoint& start, const CGePoint& end) {
    // Both answers are taken before they are joined: in a single || expression a start that
    // changed would keep the end from being set.
    const bool a = SetStartPoint(start);
    const bool b = SetEndPoint(end);
    return a || b;
}

bool VzDbArrow::SetAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    CGePoint end;
    // The length is measured while the old end is still in place. From (1, 1) with length 2, an
    // angle of pi/2 puts the end at (1, 3).
    PolarPoint(start_, end, angle, Length());
    return SetEndPoint(end);
}

bool VzDbArrow::SetLength(double length) {
    // A length of 0 would lay the end on the start, and the arrow would lose the direction that
    // Angle() reads from the points.
    if (length == 0.0 || !std::isfinite(length))
        return false;
    CGePoint end;
    PolarPoint(start_, end, Angle(), length);
    return SetEndPoint(end);
}

bool VzDbArrow::StoreRatio(double& slot, int32_t propId, double value, double low, double high) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too;
    // testing for value < low || value > high would let it through.
    if (!(value >= low && value <= high))
        return false;
    // An equal ratio is taken but is no change: nothing to report.
    if (value != slot)
        StoreOutlineDouble(slot, propId, value);
    return true;
}

bool VzDbArrow::SetWidth(double ratio) { return StoreRatio(width_, VZ_PROP_ARROW_W, ratio, kMinWidth, kMaxWidth); }

bool VzDbArrow::SetSpikeWidth(double ratio) {
    return StoreRatio(spikeWidth_, VZ_PROP_ARROW_SW, ratio, kMinSpikeWidth, kMaxSpikeWidth);
}

bool VzDbArrow::SetSpikeLength(double ratio) {
    return StoreRatio(spikeLength_, VZ_PROP_ARROW_SL, ratio, kMinSpikeLength, kMaxSpikeLength);
}

bool VzDbArrow::SetValue(int32_t value) {
    // A negative value is refused here, whereas Load turns one into 0.
    if (value < 0 || value == value_)
        return false;
    const int32_t old = value_;
    value_ = value;
    // In a quiet block the value is stored all the same; only the report is left out.
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Int(VZ_PROP_ARROW_VALUE, old, value));
    return true;
}

bool VzDbArrow::SetSharp(bool on) {
    if (sharp_ == on)
        return false;
    sharp_ = on;
    // The outline changed: recomputed at the next update even in a quiet block.
    flags |= kEntChanged;
    if (NotificationsSuppressed())
        return true;
    // Reached only after the new flag is stored, so hatches bounded by this arrow are updated
    // against the new outline.
    UpdateBoundedHatches();
    MarkChanged();
    // The old state can be given as !on, because a call that changes nothing has already returned.
    ReportChanges(VzPropChanges().Bool(VZ_PROP_ARROW_SHARP, !on, on));
    return true;
}

// ---- undo ----

bool VzDbArrow::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    // The cast relies on the type test above. Going through the setters gives a replayed value the
    // same checks and follow-up work as any other change.
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case VZ_PROP_ARROW_XSTA: return SetStartX(r.DoubleValue(redo));
    case VZ_PROP_ARROW_YSTA: return SetStartY(r.DoubleValue(redo));
    case VZ_PROP_ARROW_XEND: return SetEndX(r.DoubleValue(redo));
    case VZ_PROP_ARROW_YEND: return SetEndY(r.DoubleValue(redo));
    case VZ_PROP_ARROW_W: return SetWidth(r.DoubleValue(redo));
    case VZ_PROP_ARROW_SW: return SetSpikeWidth(r.DoubleValue(redo));
    case VZ_PROP_ARROW_SL: return SetSpikeLength(r.DoubleValue(redo));
    case VZ_PROP_ARROW_VALUE: return SetValue(static_cast<int32_t>(r.IntValue(redo)));
    case VZ_PROP_ARROW_SHARP: return SetSharp(r.IntValue(redo) != 0);
    default: return false;
    }
}
