// The camera view's setters, transforms, grips and undo replay. None of them marks the entity changed: their
// callers recompute it.
#include "entities/raster/camera_view.h"

#include <algorithm>
#include <cmath>

#include "database/notify.h"
#include "database/selection.h"
#include "database/undo.h"
#include "entities/raster/ecw_frame.h"

namespace {

// The width-to-height ratio used for a box without height.
constexpr double kFlatRatio = 1e9;

// A NaN compares false with everything, so std::min and std::max could let one slip into a corner
// of the box; the values are therefore tested before they are ordered.
bool AllFinite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

// Expects box_ to hold the new box already. Width and height are compared as derived values, so
// one moved edge can report two properties: (0, 0)-(100, 70) becoming (10, 0)-(100, 70) gives left
// 0 to 10 and width 100 to 90.
void VzDbCamera::NotifyGeometryChange(const VzCameraBox& before) {
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_CAMERA_LEFT, before.left, box_.left)
                      .Double(VZ_PROP_CAMERA_BOTTOM, before.bottom, box_.bottom)
                      .Double(VZ_PROP_CAMERA_WIDTH, before.right - before.left, GetWidth())
                      .Double(VZ_PROP_CAMERA_HEIGHT, before.top - before.bottom, GetHeight()));
}

// The other setters, the transforms and the grips all store through here, which keeps left <=
// right and bottom <= top. True means the values were accepted, even if the box is the same as
// before.
bool VzDbCamera::SetRect(double x1, double y1, double x2, double y2) {
    if (!AllFinite(x1, y1, x2, y2))
        return false;
    const VzCameraBox before = box_;
    box_.left = std::min(x1, x2);
    box_.right = std::max(x1, x2);
    box_.bottom = std::min(y1, y2);
    box_.top = std::max(y1, y2);
    NotifyGeometryChange(before);
    return true;
}

bool VzDbCamera::SetLeft(double x) {
    if (!std::isfinite(x) || x == box_.left)
        return false;
    // Passing x + w as the right edge makes this a move, not a resize: 0..100 with x = 20 becomes
    // 20..120.
    const double w = GetWidth();
    return SetRect(x, box_.bottom, x + w, box_.top);
}

bool VzDbCamera::SetBottom(double y) {
    if (!std::isfinite(y) || y == box_.bottom)
        return false;
    const double h = GetHeight();
    return SetRect(box_.left, y, box_.right, y + h);
}

bool VzDbCamera::SetWidth(double w) {
    // Written as !(w > 0.0) so that a NaN is refused along with zero and negative widths.
    if (!(w > 0.0) || !std::isfinite(w) || w == GetWidth())
        return false;
    // The left edge stays and the right one moves; SetHeight likewise keeps the bottom edge.
    return SetRect(box_.left, box_.bottom, box_.left + w, box_.top);
}

bool VzDbCamera::SetHeight(double h) {
    if (!(h > 0.0) || !std::isfinite(h) || h == GetHeight())
        return false;
    return SetRect(box_.left, box_.bottom, box_.right, box_.bottom + h);
}

// ---- transforms ----

void VzDbCamera::Move(const CGePoint& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || (v.x == 0.0 && v.y == 0.0))
        return;
    SetRect(box_.left + v.x, box_.bottom + v.y, box_.right + v.x, box_.top + v.y);
}

// The signed factors place the centre, their magnitudes size the box. With base (0, 0), fx = -2
// and fy = 1, the box (0, 0)-(100, 70) has its centre go from (50, 35) to (-100, 35) and becomes
// (-200, 0)-(0, 70).
void VzDbCamera::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would flatten the box to a line, and no later scaling could bring the size
    // back.
    if (fx == 0.0 || fy == 0.0)
        return;
    const CGePoint c = GetCenter();
    const double cx = base.x + (c.x - base.x) * fx;
    const double cy = base.y + (c.y - base.y) * fy;
    const double hw = GetWidth() * std::fabs(fx) / 2.0;
    const double hh = GetHeight() * std::fabs(fy) / 2.0;
    SetRect(cx - hw, cy - hh, cx + hw, cy + hh);
}

// A counter-clockwise quarter turn about (0, 0) takes the centre (50, 35) of the default box to
// (-35, 50), giving (-85, 15)-(15, 85): still 100 wide and 70 high.
void VzDbCamera::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    CGePoint c = GetCenter();
    c.RotateAbout(base, angle);
    const double hw = GetWidth() / 2.0;
    const double hh = GetHeight() / 2.0;
    SetRect(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
}

// ---- grips ----

bool VzDbCamera::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 4)
        return false;
    const CGePoint p = index == 4 ? GetCenter() : FrameCorners(Frame())[static_cast<size_t>(index)];
    SetPointGrip(out, this, index, p);
    return true;
}

// False only for an index out of range; a position that cannot be used leaves the box alone and
// still counts as handled.
bool VzDbCamera::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 4)
        return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return true;
    if (index == 4) {
        const double hw = GetWidth() / 2.0;
        const double hh = GetHeight() / 2.0;
        SetRect(p.x - hw, p.y - hh, p.x + hw, p.y + hh);
        return true;
    }
    // The corner opposite the grip stays; the box grows from it towards p with its proportions kept.
    const CGePoint fixed = FrameCorners(Frame())[static_cast<size_t>((index + 2) % 4)];
    // Distances towards p, measured in the direction away from the fixed corner that the grip lies in.
    const CGePoint grip = FrameCorners(Frame())[static_cast<size_t>(index)];
    // For grip 0, the lower left, the fixed corner is the upper right and both signs are -1.
    const double dirX = grip.x >= fixed.x ? 1.0 : -1.0;
    const double dirY = grip.y >= fixed.y ? 1.0 : -1.0;
    const double dx = (p.x - fixed.x) * dirX;
    const double dy = (p.y - fixed.y) * dirY;
    // A point level with the fixed corner or beyond it is ignored, so dragging can neither flip
    // nor collapse the box.
    if (!(dx > 0.0) || !(dy > 0.0))
        return true;
    const double h0 = GetHeight();
    const double ratio = h0 > 0.0 ? GetWidth() / h0 : kFlatRatio;
    double w = 0.0, h = 0.0;
    // The axis that asks for the larger box decides, so the result reaches p in both directions.
    // For a 100 x 70 box (ratio about 1.43), dx = 200 and dy = 70 give 2.86, hence 200 x 140; dx =
    // 100 and dy = 140 give the same size through the other branch.
    if (dx / dy > ratio) {
        w = dx;
        h = dx / ratio;
    } else {
        h = dy;
        w = dy * ratio;
    }
    SetRect(fixed.x, fixed.y, fixed.x + w * dirX, fixed.y + h * dirY);
    return true;
}

// ---- undo ----

bool VzDbCamera::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    // The downcast is unchecked and relies on the type test above.
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    const double value = r.DoubleValue(redo);
    // The undo list recomputes the entity after the replay.
    switch (r.propId) {
    // Left moves the box at constant width, and width keeps the left edge, so the two can be
    // replayed in either order. Going from 10..90 back to 0..100: left first gives 0..80, then
    // 0..100; width first gives 10..110, then 0..100.
    case VZ_PROP_CAMERA_LEFT: return SetLeft(value);
    case VZ_PROP_CAMERA_BOTTOM: return SetBottom(value);
    case VZ_PROP_CAMERA_WIDTH: return SetWidth(value);
    case VZ_PROP_CAMERA_HEIGHT: return SetHeight(value);
    default: return false;
    }
}
