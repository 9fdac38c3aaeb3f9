// The angular dimension's setters, transforms and the undo replay of its properties.
#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/annotation/dim_ang.h"
#include "foundation/geometry/angles.h"

namespace {

bool Finite(const CGePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A transform that turns a coordinate of 0 into -0 changes no value a user sees, yet the record's bytes
// would differ and the change would be reported by no event, so that its undo could not restore it.
void PositiveZero(CGePoint& p) {
    p.x += 0.0;
    p.y += 0.0;
}

}  // namespace

template <class Change>
bool VzDbDimAng::EditGeometry(Change&& change) {
    const GeomRecord before = Geom();
    change();
    if (!replaying_)
        SolveGeometry();
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}

void VzDbDimAng::NotifyGeometryChange(const GeomRecord& b) {
    VzPropChanges changes;
    const auto add = [&changes](int32_t id, double old, double now) {
        if (!(old == now))
            changes.Double(id, old, now);
    };
    add(VZ_PROP_DIMANG_CPX, b.cx, center_.x);
    add(VZ_PROP_DIMANG_CPY, b.cy, center_.y);
    add(VZ_PROP_DIMANG_DP1X, b.p1x, point1_.x);
    add(VZ_PROP_DIMANG_DP1Y, b.p1y, point1_.y);
    add(VZ_PROP_DIMANG_DP2X, b.p2x, point2_.x);
    add(VZ_PROP_DIMANG_DP2Y, b.p2y, point2_.y);
    add(VZ_PROP_DIMANG_V12X, b.e1x, line1End_.x);
    add(VZ_PROP_DIMANG_V12Y, b.e1y, line1End_.y);
    add(VZ_PROP_DIMANG_V22X, b.e2x, line2End_.x);
    add(VZ_PROP_DIMANG_V22Y, b.e2y, line2End_.y);
    add(VZ_PROP_DIMANG_APX, b.apx, arcPoint_.x);
    add(VZ_PROP_DIMANG_APY, b.apy, arcPoint_.y);
    add(VZ_PROP_DIMANG_TPOS, b.textPos, textPos_);
    ReportChanges(changes);
}

bool VzDbDimAng::SetCenter(const CGePoint& p) {
    if (IsTwoLines() || !Finite(p))
        return false;
    return EditGeometry([&] { center_ = p; });
}

bool VzDbDimAng::SetPoint1(const CGePoint& p) { return Finite(p) && EditGeometry([&] { point1_ = p; }); }
bool VzDbDimAng::SetPoint2(const CGePoint& p) { return Finite(p) && EditGeometry([&] { point2_ = p; }); }
bool VzDbDimAng::SetLine1End(const CGePoint& p) { return Finite(p) && EditGeometry([&] { line1End_ = p; }); }
bool VzDbDimAng::SetLine2End(const CGePoint& p) { return Finite(p) && EditGeometry([&] { line2End_ = p; }); }
bool VzDbDimAng::SetArcPoint(const CGePoint& p) { return Finite(p) && EditGeometry([&] { arcPoint_ = p; }); }

bool VzDbDimAng::SetTextPos(double t) {
    if (!(t > -kTextPosLimit && t < kTextPosLimit))
        return false;
    return EditGeometry([&] { textPos_ = t; });
}

void VzDbDimAng::SetTextPosFromPoint(const CGePoint& p, double snap) {
    if (!Finite(p))
        return;
    const double a0 = center_.AngleTo(arcStart_);
    const double v = MeasuredValue();
    const double alpha = NormalizeAngle(center_.AngleTo(p) - a0);
    double t = textPos_;
    if (alpha <= v && v > 0.0) {
        t = alpha / v;
        if (snap != 0.0) {
            if (snap < 0.0) {
                const VzDbDimStyle* style = DimStyle();
                snap = style ? style->settings.textHeight * style->settings.overallScale / 2.0 : 0.0;
            }
            const CGePoint mid{center_.x + radius_ * std::cos(a0 + v / 2), center_.y + radius_ * std::sin(a0 + v / 2)};
            if (std::fabs(p.x - mid.x) <= snap && std::fabs(p.y - mid.y) <= snap)
                t = 0.5;
        }
    } else if (arcLength_ > 0.0) {
        const CGePoint mid{center_.x + std::cos(a0 + v / 2), center_.y + std::sin(a0 + v / 2)};
        // Right of the ray from the vertex through the middle of the arc: beyond the arc's start.
        const double side = (mid.x - center_.x) * (p.y - center_.y) - (mid.y - center_.y) * (p.x - center_.x);
        if (side < 0.0)
            t = -std::hypot(arcStart_.x - p.x, arcStart_.y - p.y) / arcLength_;
        else
            t = std::hypot(arcEnd_.x - p.x, arcEnd_.y - p.y) / arcLength_ + 1.0;
    }
    if (std::isfinite(t))
        textPos_ = t;
    MarkChanged();
}

bool VzDbDimAng::StoreFlag(uint32_t bit, int32_t propId, bool shown) {
    const bool wasShown = (dimFlags & bit) == 0;
    if (wasShown == shown)
        return true;
    dimFlags = shown ? (dimFlags & ~bit) : (dimFlags | bit);
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(propId, wasShown, shown));
    return true;
}

bool VzDbDimAng::SetExtLine1(bool shown) { return StoreFlag(kFlagHideExt1, VZ_PROP_DIMANG_EXT1, shown); }
bool VzDbDimAng::SetExtLine2(bool shown) { return StoreFlag(kFlagHideExt2, VZ_PROP_DIMANG_EXT2, shown); }

bool VzDbDimAng::SetCoordinate(int32_t id, double value) {
    bool isY = false;
    CGePoint* slot = PropPoint(id, isY);
    if (!slot || !std::isfinite(value))
        return false;
    // The centre of a two-lines dimension is stored (its next update replaces it); the other points go
    // through their setters' path.
    return EditGeometry([&] { (isY ? slot->y : slot->x) = value; });
}

// ---- transforms: the seven user points follow; the text position keeps its value ----

void VzDbDimAng::Move(const CGePoint& v) {
    if (!Finite(v) || (v.x == 0.0 && v.y == 0.0))
        return;
    EditGeometry([&] {
        for (CGePoint* p : {&point1_, &point2_, &line1End_, &line2End_, &center_, &arcPoint_, &textPoint_})
            p->x += v.x, p->y += v.y;
    });
}

void VzDbDimAng::Scale(const CGePoint& base, double fx, double fy) {
    if (!std::isfinite(fx) || !std::isfinite(fy) || !Finite(base))
        return;
    EditGeometry([&] {
        for (CGePoint* p : {&point1_, &point2_, &line1End_, &line2End_, &center_, &arcPoint_, &textPoint_})
            *p = CGePoint{base.x + (p->x - base.x) * fx, base.y + (p->y - base.y) * fy}, PositiveZero(*p);
    });
}

void VzDbDimAng::Rotate(const CGePoint& base, double angle) {
    if (!std::isfinite(angle) || !Finite(base))
        return;
    EditGeometry([&] {
        for (CGePoint* p : {&point1_, &point2_, &line1End_, &line2End_, &center_, &arcPoint_, &textPoint_})
            p->RotateAbout(base, angle), PositiveZero(*p);
    });
}

void VzDbDimAng::Mirror(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const CGeLine axis{x1, y1, x2, y2};
    const bool shown1 = (dimFlags & kFlagHideExt1) == 0;
    const bool shown2 = (dimFlags & kFlagHideExt2) == 0;
    // The arc now runs the other way round: its ends, and so the extension lines, change places. Each step
    // reports its change, and a host procedure that hears one may free the dimension: the next step runs
    // only on a dimension that is still there.
    ApplyEdits(
        *this,
        [&](VzDbEntity&) {
            EditGeometry([&] {
                for (CGePoint* p : {&point1_, &point2_, &line1End_, &line2End_, &center_, &arcPoint_, &textPoint_}) {
                    MirrorPointAboutLine(*p, axis);
                    PositiveZero(*p);
                }
            });
        },
        [&](VzDbEntity& e) { static_cast<VzDbDimAng&>(e).SetExtLine1(shown2); },
        [&](VzDbEntity& e) { static_cast<VzDbDimAng&>(e).SetExtLine2(shown1); });
}

// ---- undo ----

bool VzDbDimAng::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (IsCommonDimProp(r.propId))
        return ReplayDimUndo(record, redo);
    if (r.IsText())
        return false;
    struct Replaying {
        bool& flag;
        explicit Replaying(bool& f) : flag(f) { flag = true; }
        ~Replaying() { flag = false; }
    } replaying(replaying_);
    const double d = r.DoubleValue(redo);
    bool isY = false;
    if (PropPoint(r.propId, isY))
        return SetCoordinate(r.propId, d);
    switch (r.propId) {
    case VZ_PROP_DIMANG_TPOS: return SetTextPos(d);
    case VZ_PROP_DIMANG_EXT1: return SetExtLine1(r.IntValue(redo) != 0);
    case VZ_PROP_DIMANG_EXT2: return SetExtLine2(r.IntValue(redo) != 0);
    default: return false;
    }
}
