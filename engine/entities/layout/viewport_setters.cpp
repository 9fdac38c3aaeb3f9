// The viewport's setters and the undo replay of its properties.
#include "entities/layout/viewport.h"

#include <algorithm>
#include <cmath>

#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

namespace {

// Changes a viewport's rectangle, view and switches, and replays recorded changes of them. Most
// setters complete their one new value with the current ones and pass the whole set to ApplyRect,
// ApplyView or ApplyFlags. These return false when nothing would change; otherwise they store the
// set and report old and new values, unless notifications are suppressed. ReplayUndo comes back
// through the same functions, so a replayed change is stored and reported in the same way.
bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// False means either a refused value or no change at all. The edges are stored in the order given,
// without sorting, so left may end up greater than right; callers that want them sorted do it
// first.
bool VzDbViewport::ApplyRect(double left, double bottom, double right, double top) {
    if (!Finite(left) || !Finite(bottom) || !Finite(right) || !Finite(top))
        return false;
    // Taken before the edges are overwritten, since the report below needs the old values.
    const GeomRecord before = Geom();
    if (before.left == left && before.bottom == bottom && before.right == right && before.top == top)
        return false;
    left_ = left;
    bottom_ = bottom;
    right_ = right;
    top_ = top;
    // The changed flag and UpdateActive come before the test for quiet mode, so a suppressed
    // change still leaves the viewport's own state up to date.
    flags |= kEntChanged;
    UpdateActive();
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_VPORT_LEFT, before.left, left)
                      .Double(VZ_PROP_VPORT_BOTTOM, before.bottom, bottom)
                      .Double(VZ_PROP_VPORT_RIGHT, before.right, right)
                      .Double(VZ_PROP_VPORT_TOP, before.top, top));
    return true;
}

bool VzDbViewport::ApplyView(const CGePoint& centre, double scale, double angle) {
    // Written as !(scale > 0.0) so that a scale that is not a number is refused along with zero
    // and negative ones.
    if (!Finite(centre.x) || !Finite(centre.y) || !Finite(angle) || !(scale > 0.0) || !Finite(scale))
        return false;
    const CGePoint oldCentre = viewCenter_;
    const double oldScale = viewScale_, oldAngle = viewAngle_;
    if (oldCentre.x == centre.x && oldCentre.y == centre.y && oldScale == scale && oldAngle == angle)
        return false;
    viewCenter_ = centre;
    viewScale_ = scale;
    viewAngle_ = angle;
    // The view does not shape the rectangle: the extents stay.
    UpdateActive();
    if (NotificationsSuppressed())
        return true;
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_VPORT_VX, oldCentre.x, centre.x)
                      .Double(VZ_PROP_VPORT_VY, oldCentre.y, centre.y)
                      .Double(VZ_PROP_VPORT_VSCALE, oldScale, scale)
                      .Double(VZ_PROP_VPORT_VANGLE, oldAngle, angle));
    return true;
}

// The whole flag word is replaced, but only the fixed-scale bit is reported, whatever propId says.
// A caller that altered other bits here would change them without a matching report.
bool VzDbViewport::ApplyFlags(uint32_t next, int32_t propId) {
    if (next == flags)
        return false;
    const bool before = (flags & kFixedScaleFlag) != 0;
    flags = next;
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(propId, before, (next & kFixedScaleFlag) != 0));
    return true;
}

// ---- rectangle ----

bool VzDbViewport::SetLeft(double x) {
    // Setting the left edge moves the rectangle and keeps its size: 2 to 10 with left set to 5
    // becomes 5 to 13. The absolute size and the smaller edge also bring a reversed rectangle into
    // order.
    const double w = std::fabs(Width()), h = std::fabs(Height());
    return ApplyRect(x, std::min(bottom_, top_), x + w, std::min(bottom_, top_) + h);
}

bool VzDbViewport::SetBottom(double y) {
    const double w = std::fabs(Width()), h = std::fabs(Height());
    return ApplyRect(std::min(left_, right_), y, std::min(left_, right_) + w, y + h);
}

// Unlike SetLeft this stretches the rectangle, with the left edge held. From 2 to 10, a right edge
// of 6 gives 2 to 6, while -1 gives -1 to 2: the old left edge becomes the right one.
bool VzDbViewport::SetRight(double x) {
    if (!Finite(x))
        return false;
    return ApplyRect(std::min(x, left_), std::min(bottom_, top_), std::max(x, left_), std::max(bottom_, top_));
}

bool VzDbViewport::SetTop(double y) {
    if (!Finite(y))
        return false;
    return ApplyRect(std::min(left_, right_), std::min(y, bottom_), std::max(left_, right_), std::max(y, bottom_));
}

// The left edge stays and the right one follows from the width, without sorting: edges stored as
// 10 and 2 become 10 and 13 for a width of 3.
bool VzDbViewport::SetWidth(double w) {
    if (!(w > 0.0) || !Finite(w))
        return false;
    return ApplyRect(left_, bottom_, left_ + w, top_);
}

bool VzDbViewport::SetHeight(double h) {
    if (!(h > 0.0) || !Finite(h))
        return false;
    return ApplyRect(left_, bottom_, right_, bottom_ + h);
}

// The corners are not sorted: a gives left and bottom, b gives right and top, even when b lies
// below or to the left of a.
bool VzDbViewport::SetRect(const CGePoint& a, const CGePoint& b) { return ApplyRect(a.x, a.y, b.x, b.y); }

// ---- view ----

bool VzDbViewport::SetViewCenterX(double x) { return ApplyView(CGePoint{x, viewCenter_.y}, viewScale_, viewAngle_); }
bool VzDbViewport::SetViewCenterY(double y) { return ApplyView(CGePoint{viewCenter_.x, y}, viewScale_, viewAngle_); }
bool VzDbViewport::SetViewCenter(const CGePoint& v) { return ApplyView(v, viewScale_, viewAngle_); }
bool VzDbViewport::SetViewScale(double s) { return ApplyView(viewCenter_, s, viewAngle_); }
// The angle is stored as given, not normalized as in SetView, so a replay gets back exactly the
// recorded number.
bool VzDbViewport::SetViewAngle(double a) { return ApplyView(viewCenter_, viewScale_, a); }

// An unusable scale does not refuse the call: with a current scale of 2, a scale of 0 keeps 2 and
// still applies the centre and angle. An angle that is not finite refuses everything.
bool VzDbViewport::SetView(const CGePoint& centre, double scale, double angle) {
    if (!Finite(angle))
        return false;
    return ApplyView(centre, scale > 0.0 && Finite(scale) ? scale : viewScale_, NormalizeAngle(angle));
}

// ---- switches ----

bool VzDbViewport::SetBorder(bool on) {
    if (border_ == on)
        return false;
    border_ = on;
    // The old value can be written as !on because an equal value has already returned.
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(VZ_PROP_VPORT_BORDER, !on, on));
    return true;
}

bool VzDbViewport::SetFixedScale(bool on) {
    return ApplyFlags(on ? (flags | kFixedScaleFlag) : (flags & ~kFixedScaleFlag), VZ_PROP_VPORT_FIXSCALE);
}

// ---- undo ----

bool VzDbViewport::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The type has to be tested before the cast below, which checks nothing itself.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText()) {
        // The layer overrides (or the one entry that changed) as they were (undo) or became (redo).
        if (r.propId != VZ_PROP_VPORT_LAYERS)
            return false;
        return EditLayers([&](VzDbViewport& vp) { return vp.ApplyLayersText(r.Text(redo)); });
    }
    // Each edge is put back as it was recorded: the rectangle setters' own rules (moving, sorting) would
    // not give back the recorded value.
    switch (r.propId) {
    case VZ_PROP_VPORT_LEFT: return ApplyRect(r.DoubleValue(redo), bottom_, right_, top_);
    case VZ_PROP_VPORT_BOTTOM: return ApplyRect(left_, r.DoubleValue(redo), right_, top_);
    case VZ_PROP_VPORT_RIGHT: return ApplyRect(left_, bottom_, r.DoubleValue(redo), top_);
    case VZ_PROP_VPORT_TOP: return ApplyRect(left_, bottom_, right_, r.DoubleValue(redo));
    case VZ_PROP_VPORT_VX: return SetViewCenterX(r.DoubleValue(redo));
    case VZ_PROP_VPORT_VY: return SetViewCenterY(r.DoubleValue(redo));
    case VZ_PROP_VPORT_VSCALE: return SetViewScale(r.DoubleValue(redo));
    case VZ_PROP_VPORT_VANGLE: return SetViewAngle(r.DoubleValue(redo));
    case VZ_PROP_VPORT_BORDER: return SetBorder(r.IntValue(redo) != 0);
    case VZ_PROP_VPORT_FIXSCALE: return SetFixedScale(r.IntValue(redo) != 0);
    // Width and height need no case, because ApplyRect reports a change of size as changes of the
    // edges.
    default: return false;
    }
}
