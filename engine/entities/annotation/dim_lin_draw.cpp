// Drawing, picking and grips of the linear dimension.
#include <cmath>

#include "database/dim_style.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "entities/annotation/dim_lin.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Arrows are drawn outside the extension lines when the two need more room than this share of the line.
constexpr double kArrowRoomFactor = 1.15;

}  // namespace

void VzDbDimLin::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();

    // The frame of the dimension line: E1 at 0, E2 at `length` along the unit vector (c, s). Coincident
    // ends still lie on a line in the measuring direction.
    const bool coincident = e1_.x == e2_.x && e1_.y == e2_.y;
    const double theta = coincident ? angle_ : direction_;
    const double c = std::cos(theta), s = std::sin(theta);
    const double length = std::hypot(e2_.x - e1_.x, e2_.y - e1_.y);
    const double t = (tp_.x - e1_.x) * c + (tp_.y - e1_.y) * s;
    const auto at = [&](double x) { return CGePoint{e1_.x + x * c, e1_.y + x * s}; };

    // The measurement text at the text point: along the measuring direction, or level when the style
    // wants its texts horizontal. A text along the line stretches a line led out to it by half its frame.
    const bool horizontalText = style && style->settings.textHorizontal == 1;
    VzDimTextOutline text;
    const bool hasText = BuildTextOutline(MeasuredText(), tp_, horizontalText ? 0.0 : angle_, buffer, text);
    const double h = hasText && !horizontalText ? text.frameWidth / 2.0 : 0.0;
    const double gap = style ? std::fabs(style->settings.textGap * style->settings.overallScale) : 0.0;

    // Fitting length a and setback b of each arrowhead.
    double b1 = 0.0, a1 = 0.0, b2 = 0.0, a2 = 0.0;
    ArrowFit(0, b1, a1);
    ArrowFit(1, b2, a2);
    const bool outside = (a1 + a2) * kArrowRoomFactor > MeasuredValue();
    // Each piece of the line is cut where it runs through the text.
    const auto segment = [&](double from, double to) {
        if (hasText) {
            AddClippedSegment(buffer, at(from), at(to), text.frame, gap);
        } else {
            const CGePoint run[2] = {at(from), at(to)};
            buffer.AddPoints(run, 2, kRunOpen);
        }
    };
    if (!outside) {
        if (t < 0.0)
            segment(t - h, 0.0);
        segment(b1, length - b2);
        if (t > length)
            segment(length, t + h);
    } else {
        segment(t < -2.0 * a1 ? t - h : -2.0 * a1, -b1);
        segment(0.0, length);
        segment(length + b2, t > length + 2.0 * a2 ? t + h : length + 2.0 * a2);
    }

    // Definition points as dots and the extension lines from them to the line's ends (past it by the
    // style's extension, away from the points by its offset).
    const double scale = style ? style->settings.overallScale : 1.0;
    const double offset = style ? style->settings.extensionOffset * scale : 0.0;
    const double beyond = style ? style->settings.extensionBeyond * scale : 0.0;
    const auto extension = [&](const CGePoint& dp, const CGePoint& e) {
        buffer.AddPoints(&dp, 1, kRunOpen);
        const double d = std::hypot(e.x - dp.x, e.y - dp.y);
        const double ux = d > 0.0 ? (e.x - dp.x) / d : 1.0, uy = d > 0.0 ? (e.y - dp.y) / d : 0.0;
        const CGePoint run[2] = {{dp.x + offset * ux, dp.y + offset * uy}, {e.x + beyond * ux, e.y + beyond * uy}};
        buffer.AddPoints(run, 2, kRunOpen);
    };
    extension(dp1_, e1_);
    extension(dp2_, e2_);

    // Arrowheads of the style at the line's ends, pointing out of the line (or into it from outside).
    const double turn = outside ? M_PI : 0.0;
    DrawArrowhead(buffer, 0, e1_, theta + turn);
    DrawArrowhead(buffer, 1, e2_, theta + M_PI + turn);

    // The frame of a framed text (a negative text gap), then the text.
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

bool VzDbDimLin::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    return DimHitTest(pick, crossing);
}

// ---- grips ----

bool VzDbDimLin::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbDimLin*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    CGePoint e1, e2;
    double theta = 0.0;
    LineFrame(e1, e2, theta);
    switch (index) {
    case 0: out.point = dp1_; break;
    case 1: out.point = dp2_; break;
    case 2: out.point = tp_; break;
    case 3: out.point = e1; break;
    case 4: out.point = e2; break;
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

void VzDbDimLin::MoveLineThrough(const CGePoint& p) {
    // The text point moves across the measuring direction until the line through it meets P.
    const double nx = -std::sin(angle_), ny = std::cos(angle_);
    const double d = (p.x - tp_.x) * nx + (p.y - tp_.y) * ny;
    ApplyGeometry(dp1_, dp2_, CGePoint{tp_.x + d * nx, tp_.y + d * ny}, angle_);
}

bool VzDbDimLin::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 4 || !IsFinitePoint(p))
        return false;
    // The edit may report a change whose host procedure frees the dimension: it is recomputed only while alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        switch (index) {
        case 0: SetPoint1(p); break;
        case 1: SetPoint2(p); break;
        case 2: SetLinePoint(p, -1.0, false); break;
        default: MoveLineThrough(p); break;
        }
    });
    RecomputeIfAlive(watch);
    return true;
}
