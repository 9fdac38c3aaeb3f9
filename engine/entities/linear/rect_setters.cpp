// The rectangle's property setters and their undo replay.
#include "entities/linear/rect.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

// In a quiet block (a command shaping its own preview) the centre and size setters only store; the angle,
// corner size and corner mode setters still mark the entity changed.

void VzDbRect::SetCenterX(double x) { StoreCoordinate(geom_.cx, VZ_PROP_RECT_XCEN, x); }

void VzDbRect::SetCenterY(double y) { StoreCoordinate(geom_.cy, VZ_PROP_RECT_YCEN, y); }

// Moves both coordinates as one change, so observers are told once and do not see a rectangle with
// the new x and the old y.
void VzDbRect::SetCenter(const CGePoint& p) {
    if (p.x == geom_.cx && p.y == geom_.cy)
        return;
    // The whole geometry is copied before the store, because the notification needs the earlier
    // placement to work out what changed.
    const VzRectGeom before = geom_;
    geom_.cx = p.x;
    geom_.cy = p.y;
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

// Keeps the corner size within half the shorter side, so that two corners cannot overlap on one
// side: at 40 by 20 a corner size of 15 becomes 10. It lowers the value but does not raise it
// again when the sides grow. The returned value is the corner size before the clamp, which
// StoreSize needs for its report.
double VzDbRect::ClampCornerRadius() {
    const double old = geom_.radius;
    const double half = std::fmin(geom_.width, geom_.height) / 2.0;
    if (geom_.radius > half) {
        geom_.radius = half;
        flags |= kEntChanged;
    }
    return old;
}

// Common path of SetWidth and SetHeight; slot must be the member of geom_ that propId names. False
// means the value was refused and nothing changed; setting the present size again returns true
// without a notification.
bool VzDbRect::StoreSize(double& slot, int32_t propId, double value) {
    // NaN fails the comparison and is refused with the sizes too small.
    if (!(value > kMinSize) || !std::isfinite(value))
        return false;
    if (slot == value)
        return true;
    const double old = slot;
    slot = value;
    // Clamped before anything is notified, so hatches and observers meet a shape whose corners
    // already fit its new sides.
    const double oldRadius = ClampCornerRadius();
    if (NotificationsSuppressed())
        return true;
    UpdateBoundedHatches();
    MarkChanged();
    // Both values go into one report, since one edit can alter both. At 40 by 20 with corner size
    // 8, a height of 10 reports height 20 to 10 and corner size 8 to 5.
    ReportChanges(
        VzPropChanges().Double(propId, old, value).Double(VZ_PROP_RECT_RADIUS, oldRadius, geom_.radius));
    return true;
}

bool VzDbRect::SetWidth(double w) { return StoreSize(geom_.width, VZ_PROP_RECT_WIDTH, w); }

bool VzDbRect::SetHeight(double h) { return StoreSize(geom_.height, VZ_PROP_RECT_HEIGHT, h); }

void VzDbRect::SetAngle(double a) {
    if (!std::isfinite(a))
        return;
    // Normalised before the comparison, so an angle that normalises to the stored one causes no
    // change and no report.
    const double value = NormalizeAngle(a);
    if (value == geom_.angle)
        return;
    const double old = geom_.angle;
    geom_.angle = value;
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges().Double(VZ_PROP_RECT_ANGLE, old, value));
}

void VzDbRect::SetCornerRadius(double r) {
    if (std::isnan(r))
        return;
    const double old = geom_.radius;
    // Sizes up to kMinSize, negative ones included, mean a sharp corner and are stored as exactly
    // 0; an infinite size passes here and is cut to half the shorter side by the clamp.
    geom_.radius = r > kMinSize ? r : 0.0;
    ClampCornerRadius();
    // Compared after the clamp: typing 50 when the corner size already stands at its limit of 10
    // is not reported as a change.
    if (geom_.radius == old)
        return;
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges().Double(VZ_PROP_RECT_RADIUS, old, geom_.radius));
}

void VzDbRect::SetChamfer(bool on) {
    if ((geom_.chamfer != 0) == on)
        return;
    geom_.chamfer = on ? 1 : 0;
    UpdateBoundedHatches();
    MarkChanged();
    // The early return has ruled out equal states, so the old value must be the opposite of the
    // new one.
    ReportChanges(VzPropChanges().Bool(VZ_PROP_RECT_CHAMFER, !on, on));
}

// Stores and marks without reporting, which lets ReplayUndo call it; ReverseDirection records its
// own undo entry.
void VzDbRect::SetClockwise(bool on) {
    clockwise_ = on ? 1 : 0;
    MarkChanged();
}

// Returns the new direction, true for clockwise.
bool VzDbRect::ReverseDirection() {
    const bool was = clockwise_ != 0;
    clockwise_ = was ? 0 : 1;
    MarkChanged();
    // A reversal inside an undo step is part of it, so that undo turns the rectangle back.
    if (VzDrawing* drawing = GetDrawing(); drawing && drawing->undo.IsCollecting())
        drawing->undo.AddEntPropBool(this, VZ_PROP_RECT_CLOCKWISE, was, !was);
    return clockwise_ != 0;
}

// Accepts 0..3 and returns true even when the corner is already the start; the entity is marked
// only on a real change.
bool VzDbRect::SetStartCorner(int corner) {
    if (corner < 0 || corner > 3)
        return false;
    if (corner != startCorner_) {
        startCorner_ = static_cast<uint8_t>(corner);
        MarkChanged();
    }
    return true;
}

void VzDbRect::SetGridOn(bool on) { grid_ = on ? 1 : 0; }

bool VzDbRect::SetGridColumns(int n) {
    if (n < kMinGrid || n > kMaxGrid)
        return false;
    gridColumns_ = static_cast<int16_t>(n);
    return true;
}

bool VzDbRect::SetGridRows(int n) {
    if (n < kMinGrid || n > kMaxGrid)
        return false;
    gridRows_ = static_cast<int16_t>(n);
    return true;
}

// Uses the clamped count, the same one GetCellWidth divides by, so the cell size reads back as
// set: 4 columns of 12.5 give a width of 50. StoreSize still applies its limits to the product.
bool VzDbRect::SetCellWidth(double d) { return SetWidth(UsedColumns() * d); }

bool VzDbRect::SetCellHeight(double d) { return SetHeight(UsedRows() * d); }

// ---- undo ----

void VzDbRect::RestoreDouble(double& slot, int32_t propId, double value) {
    // Unlike StoreSize this does not clamp the corner size; the caller has to check the value's
    // range.
    if (slot == value || std::isnan(value))
        return;
    const double old = slot;
    slot = value;
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges().Double(propId, old, value));
}

// Applies one property record, taking its old value for undo and its new one for redo. False means
// that the record is of another type, holds text, names a property not handled here or carries a
// size out of range.
bool VzDbRect::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case VZ_PROP_RECT_XCEN:
        SetCenterX(r.DoubleValue(redo));
        return true;
    case VZ_PROP_RECT_YCEN:
        SetCenterY(r.DoubleValue(redo));
        return true;
    case VZ_PROP_RECT_ANGLE:
        SetAngle(r.DoubleValue(redo));
        return true;
    case VZ_PROP_RECT_CHAMFER:
        SetChamfer(r.IntValue(redo) != 0);
        return true;
    case VZ_PROP_RECT_CLOCKWISE:
        SetClockwise(r.IntValue(redo) != 0);
        return true;
    // A size or corner size comes back exactly as it was: going through the clamping setters in the
    // reverse order of the step could lower a corner size that the step's other records give back room for.
    case VZ_PROP_RECT_WIDTH:
    case VZ_PROP_RECT_HEIGHT:
    case VZ_PROP_RECT_RADIUS: {
        const double value = r.DoubleValue(redo);
        // Width and height must exceed kMinSize, while a corner size may be 0, the sharp corner.
        if (r.propId != VZ_PROP_RECT_RADIUS ? !(value > kMinSize) : value < 0.0)
            return false;
        double& slot = r.propId == VZ_PROP_RECT_WIDTH    ? geom_.width
                       : r.propId == VZ_PROP_RECT_HEIGHT ? geom_.height
                                                         : geom_.radius;
        // Take a step that cut the height from 20 to 10 and the corner size from 8 to 5. If undo
        // restores the corner size first, the height is still 10 and SetCornerRadius would cut 8
        // back to 5; stored directly, the 8 stays and fits once the height is 20 again.
        RestoreDouble(slot, r.propId, value);
        return true;
    }
    default:
        return false;
    }
}
