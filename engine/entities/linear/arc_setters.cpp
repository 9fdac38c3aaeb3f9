// The arc's property setters and the undo replay of its properties.
#include "entities/linear/arc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

bool VzDbArc::SetCenterX(double x) { return StoreOutlineDouble(cx, kPropArcXCen, x); }

bool VzDbArc::SetCenterY(double y) { return StoreOutlineDouble(cy, kPropArcYCen, y); }

bool VzDbArc::SetCenter(const CGePoint& p) {
    if ((p.x == cx && p.y == cy) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    CGeArc next = Geometry();
    next.cx = p.x;
    next.cy = p.y;
    // One report per coordinate that changed, the hatches recomputed once.
    ApplyGeometry(next);
    return true;
}

bool VzDbArc::SetRadius(double r) {
    if (!(r > kMinRadius) || !std::isfinite(r))
        return false;
    // An equal radius is taken (true) but is no change: nothing is reported.
    if (r == radius)
        return true;
    return StoreOutlineDouble(radius, kPropArcRadius, r);
}

bool VzDbArc::SetStartAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    return StoreOutlineDouble(startAngle, kPropArcStartAngle, NormalizeAngle(angle));
}

bool VzDbArc::SetArcAngle(double value) {
    if (value == sweep)
        return false;
    CGeArc next = Geometry();
    if (!next.SetSweep(value) || next.sweep == sweep)
        return false;
    return StoreOutlineDouble(sweep, kPropArcSweep, next.sweep);
}

bool VzDbArc::SetSector(bool on) {
    if (sector == on)
        return false;
    sector = on;
    SetClosedFlag(on);
    if (NotificationsSuppressed())
        return true;
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges().Bool(kPropArcSector, !on, on));
    return true;
}

void VzDbArc::SyncElevationFlag() {
    if (startZ_ != 0.0f || endZ_ != 0.0f)
        flags |= kFlagEndElevations;
    else
        flags &= ~kFlagEndElevations;
}

float VzDbArc::NarrowElevation(double z) {
    if (std::isnan(z))
        return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(z, -kMax, kMax));
}

void VzDbArc::SetStartElevation(double z) {
    startZ_ = NarrowElevation(z);
    SyncElevationFlag();
}

void VzDbArc::SetEndElevation(double z) {
    endZ_ = NarrowElevation(z);
    SyncElevationFlag();
}

// ---- undo ----

bool VzDbArc::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case kPropArcXCen:
        return SetCenterX(r.DoubleValue(redo));
    case kPropArcYCen:
        return SetCenterY(r.DoubleValue(redo));
    case kPropArcRadius: {
        // Every radius the arc has held goes back, also one below the setter's limit (a file's).
        const double value = r.DoubleValue(redo);
        return value > 0.0 && StoreOutlineDouble(radius, kPropArcRadius, value);
    }
    case kPropArcStartAngle:
        return StoreOutlineDouble(startAngle, kPropArcStartAngle, r.DoubleValue(redo));
    case kPropArcSweep: {
        // The sweep goes back as it was held; one the geometry would refuse is not put back.
        const double value = r.DoubleValue(redo);
        return std::fabs(value) > kMinSweep && StoreOutlineDouble(sweep, kPropArcSweep, value);
    }
    case kPropArcSector:
        return SetSector(r.IntValue(redo) != 0);
    default:
        return false;
    }
}
