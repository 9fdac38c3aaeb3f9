// Drawing, picking and grips of the diametric and radial dimensions.
#include <algorithm>
#include <cmath>

#include "database/dim_style.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "entities/annotation/dim_radial.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// The style's arrowheads: 0 at the far end of a diameter, 1 at the radius point.
constexpr int kFirstArrow = 0;
constexpr int kSecondArrow = 1;

bool FinitePoint(const CGePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void VzDbDimRadial::AddLeader(VzDrawBuffer& buffer, const CGePoint& from, const CGePoint& to,
                              const VzDimTextOutline* text, double gap) {
    CGePoint end = to;
    if (text) {
        // The leader reaches no farther than the text does along it: a level text on a steep leader is
        // shorter along it than half its width, and a leader past it would be a stray stroke beyond the text.
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        if (length > 0.0) {
            double reach = -INFINITY;
            for (const CGePoint& corner : text->frame)
                reach = std::max(reach, ((corner.x - from.x) * dx + (corner.y - from.y) * dy) / length);
            if (!(reach > 0.0))
                return;
            if (reach < length)
                end = CGePoint{from.x + dx * reach / length, from.y + dy * reach / length};
        }
        // It ends where it meets the text frame: the text is never crossed. A text covering the leader's
        // start leaves nothing to join to the arrowhead.
        double t0 = 0.0, t1 = 1.0;
        if (FrameSpan(from, end, text->frame, gap, t0, t1)) {
            if (!(t0 > 0.0))
                return;
            end = CGePoint{from.x + (end.x - from.x) * t0, from.y + (end.y - from.y) * t0};
        }
    }
    const CGePoint run[2] = {from, end};
    buffer.AddPoints(run, 2, kRunOpen);
}

void VzDbDimRadial::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();
    const double r = Radius();
    // A damaged snapshot (a point, the direction or the radius not a number) draws nothing rather than NaN.
    if (!FinitePoint(center_) || !FinitePoint(radiusPoint_) || !FinitePoint(textPoint_) || !std::isfinite(direction_) ||
        !std::isfinite(r))
        return;
    const bool inside = IsTextInside();
    double setback = 0.0, arrowLength = 0.0;
    ArrowFit(kSecondArrow, setback, arrowLength);
    const double overallScale = style ? style->settings.overallScale : 1.0;
    const double arrowSize = style ? style->settings.arrowSize * overallScale : 0.0;

    // The measurement text: level when the style sets its texts horizontal, else along the dimension.
    VzDimTextOutline text;
    const double textAngle = style && style->settings.textHorizontal == 1 ? 0.0 : direction_;
    const bool hasText = BuildTextOutline(MeasuredText(), textPoint_, textAngle, buffer, text);
    const double frameWidth = hasText ? text.frameWidth : 0.0;
    const double gap = style ? std::fabs(style->settings.textGap * overallScale) : 0.0;

    // The leader runs from the arrowhead at the radius point to half the frame width past the text point on
    // the side away from the radius point, so that it reaches the frame, or runs under a text standing above it.
    CGePoint leaderStart;
    CGePoint leaderEnd;
    if (inside) {
        // The centre is marked by a dot; the arrowhead points outward from inside the circle.
        buffer.AddPoints(&center_, 1, kRunOpen);
        leaderStart = AlongDirection(radiusPoint_, -setback);
        leaderEnd = AlongDirection(textPoint_, -frameWidth / 2.0);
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
        leaderEnd = AlongDirection(textPoint_, frameWidth / 2.0);
    }
    AddLeader(buffer, leaderStart, leaderEnd, hasText ? &text : nullptr, gap);

    // Arrowheads from the style, their bodies outside the circle with an outside text, inside otherwise.
    const double out = direction_, back = direction_ + gecurve::kPi;
    if (IsDiametric() && !inside)
        DrawArrowhead(buffer, kFirstArrow, AlongDirection(center_, -r), back);
    DrawArrowhead(buffer, kSecondArrow, radiusPoint_, inside ? back : out);

    // The text, inside its frame when the style frames texts (a negative text gap).
    if (hasText) {
        if (style->settings.textGap < 0.0)
            buffer.AddPoints(text.frame.data(), text.frame.size(), kRunClosed);
        DrawTextOutline(buffer, text);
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
