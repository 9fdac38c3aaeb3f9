// The circle's property setters and the undo replay of its properties.
#include "entities/linear/circle.h"

#include <cmath>
#include <numbers>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/prop_exchange.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

bool VzDbCircle::SetCenterX(double x) { return StoreOutlineDouble(circle.cx, kPropCircleXCen, x); }

bool VzDbCircle::SetCenterY(double y) { return StoreOutlineDouble(circle.cy, kPropCircleYCen, y); }

bool VzDbCircle::SetCenter(const CGePoint& p) {
    if ((p.x == circle.cx && p.y == circle.cy) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    const CGeCircle before = circle;
    circle.cx = p.x;
    circle.cy = p.y;
    // One report per coordinate that changed, the hatches recomputed once.
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}

bool VzDbCircle::SetRadius(double r) {
    if (!(r > kMinSize))
        return false;
    return StoreOutlineDouble(circle.radius, kPropCircleRadius, r);
}

bool VzDbCircle::SetCircumference(double length) {
    if (!(length > kMinSize) || !std::isfinite(length))
        return false;
    const CGeCircle before = circle;
    circle.radius = length / (2.0 * std::numbers::pi);
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}

bool VzDbCircle::SetArea(double area) {
    if (!(area > kMinSize) || !std::isfinite(area))
        return false;
    const CGeCircle before = circle;
    circle.radius = std::sqrt(area / std::numbers::pi);
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}

void VzDbCircle::SetClockwise(bool clockwise) {
    clockwise_ = clockwise ? 1 : 0;
    if (!NotificationsSuppressed())
        MarkChanged();
}

bool VzDbCircle::Reverse() {
    const bool was = clockwise_ != 0;
    SetClockwise(!was);
    // A reversal inside an undo step is part of it, so that undo turns the circle back.
    if (VzDrawing* drawing = GetDrawing(); drawing && drawing->undo.IsCollecting())
        drawing->undo.AddEntPropBool(this, kPropCircleClockwise, was, !was);
    return clockwise_ != 0;
}

void VzDbCircle::SetStartAngle(double angle) { startAngle_ = NormalizeAngle(angle); }

double VzDbCircle::PutStartAngle() {
    SetStartAngle(EnginePropExchange().doubleValue);
    return startAngle_;
}

// ---- undo ----

bool VzDbCircle::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    const double value = r.DoubleValue(redo);
    switch (r.propId) {
    case kPropCircleXCen:
        return SetCenterX(value);
    case kPropCircleYCen:
        return SetCenterY(value);
    case kPropCircleClockwise:
        SetClockwise(r.IntValue(redo) != 0);
        return true;
    case kPropCircleRadius:
        // Every radius the circle has held goes back, also one below the setter's limit (a file's or one
        // made from a tiny circumference).
        return value > 0.0 && StoreOutlineDouble(circle.radius, kPropCircleRadius, value);
    default:
        return false;
    }
}
