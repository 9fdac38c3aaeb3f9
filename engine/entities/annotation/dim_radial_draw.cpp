// Drawing, picking and grips of the diametric and radial dimensions.
#include <cmath>

#include "database/dim_style.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "entities/annotation/dim_radial.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// The run flags of a filled arrowhead: one filled group of its own.
constexpr uint8_t kFilledArrowRun = kRunGroupFirst | kRunGroupLast | kRunFilled;
// The style's arrowheads: 0 at the far end of a diameter, 1 at the radius point.
constexpr int kFirstArrow = 0;
constexpr int kSecondArrow = 1;

void AddArrow(VzDrawBuffer& buffer, const VzDbDimStyle& style, int which, const CGePoint& tip, double angle) {
    VzDbDimStyle::ArrowPoints head;
    int count = 0;
    bool filled = false;
    if (style.MakeArrow(which, tip, angle, head, count, filled) && count > 0)
        buffer.AddPoints(head.data(), static_cast<size_t>(count), filled ? kFilledArrowRun : uint8_t{kRunOpen});
}

}  // namespace

void VzDbDimRadial::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();
    const double r = Radius();
    const bool inside = IsTextInside();
    double setback = 0.0, arrowLength = 0.0;
    if (style)
        style->ArrowInsets(kSecondArrow, setback, arrowLength);
    const double arrowSize = style ? style->settings.arrowSize * style->settings.overallScale : 0.0;

    // The leader runs from the arrowhead at the radius point to the text, on the dimension's direction.
    CGePoint leaderStart;
    if (inside) {
        // The centre is marked by a dot; the arrowhead points outward from inside the circle.
        buffer.AddPoints(&center_, 1, kRunOpen);
        leaderStart = AlongDirection(radiusPoint_, -setback);
    } else {
        if (IsDiametric()) {
            // The tail beyond the far point, outside the circle behind the first arrowhead, then the diameter.
            const CGePoint tail[2] = {AlongDirection(center_, -(r + 2.0 * arrowSize)),
                                      AlongDirection(center_, -(r + setback))};
            buffer.AddPoints(tail, 2, kRunOpen);
            const CGePoint diameter[2] = {AlongDirection(center_, -r), radiusPoint_};
            buffer.AddPoints(diameter, 2, kRunOpen);
        } else {
            const CGePoint radius[2] = {center_, radiusPoint_};
            buffer.AddPoints(radius, 2, kRunOpen);
        }
        leaderStart = AlongDirection(radiusPoint_, setback);
    }
    const CGePoint leader[2] = {leaderStart, textPoint_};
    buffer.AddPoints(leader, 2, kRunOpen);

    // Arrowheads from the style, their bodies outside the circle with an outside text, inside otherwise.
    if (style) {
        const double out = direction_, back = direction_ + gecurve::kPi;
        if (IsDiametric() && !inside)
            AddArrow(buffer, *style, kFirstArrow, AlongDirection(center_, -r), back);
        AddArrow(buffer, *style, kSecondArrow, radiusPoint_, inside ? back : out);
    }

    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

bool VzDbDimRadial::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    return DimHitTest(pick, crossing);
}

// ---- grips ----

namespace {

bool SetGripPoint(const VzDbEntity* entity, int index, const CGePoint& p, VzGrip& out) {
    out.entity = const_cast<VzDbEntity*>(entity);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    out.point = p;
    out.basePoint = p;
    return true;
}

}  // namespace

bool VzDbDimDia::GetGrip(int index, VzGrip& out) const {
    switch (index) {
    case 0: return SetGripPoint(this, index, center_, out);
    case 1: return SetGripPoint(this, index, radiusPoint_, out);
    case 2: return SetGripPoint(this, index, FarPoint(), out);
    case 3: return SetGripPoint(this, index, textPoint_, out);
    default: return false;
    }
}

bool VzDbDimRad::GetGrip(int index, VzGrip& out) const {
    switch (index) {
    case 0: return SetGripPoint(this, index, center_, out);
    case 1: return SetGripPoint(this, index, radiusPoint_, out);
    case 2: return SetGripPoint(this, index, textPoint_, out);
    default: return false;
    }
}

bool VzDbDimRadial::MoveGrip(int index, const CGePoint& p) {
    const int last = IsDiametric() ? 3 : 2;
    if (index < 0 || index > last || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The edit may report a change whose host procedure frees the dimension: it is recomputed only while
    // alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        switch (index) {
        case 0: SetCenter(p); break;
        case 1: SetRadiusPoint(p); break;
        case 2:
            if (IsDiametric())
                static_cast<VzDbDimDia*>(this)->SetFarPoint(p);
            else
                SetTextPos(p, -1.0);
            break;
        default: SetTextPos(p, -1.0); break;
        }
    });
    RecomputeIfAlive(watch);
    return true;
}
