// The angular dimension's display: the dimension arc (with tails when the arrows stand outside) cut at the
// text, the extension lines, the arrowheads, the text with its frame; its hit test and grips.
#include <algorithm>
#include <cmath>
#include <span>

#include "database/dim_style.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_ang_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// An extension line whose origin lies this close to its arc end is left out.
constexpr double kExtensionMin = 0.0001;

}  // namespace

void VzDbDimAng::Draw(VzDrawBuffer& buffer) {
    // A dimension that never found an angle draws nothing; one whose last update failed draws the last
    // good arc, unless its points are no numbers (a vertex that could not be found).
    for (const CGePoint* p : {&center_, &arcStart_, &arcEnd_, &arrowBase1_, &arrowBase2_, &extOrigin1_, &extOrigin2_})
        if (!IsFinitePoint(*p))
            return;
    if (!(MeasuredValue() > 0.0))
        return;
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();
    const double scale = style ? style->settings.overallScale : 1.0;

    // The text and its frame, along the arc or level by the style. The arc and its tails are cut at the
    // frame; without a text the frame is empty and cuts nothing.
    VzDimTextOutline text;
    const bool level = style && style->settings.textHorizontal == 1;
    const bool hasText = BuildTextOutline(MeasuredText(), textPoint_, level ? 0.0 : textAngle_, buffer, text);
    const double gap = style ? std::fabs(style->settings.textGap * scale) : 0.0;

    // Tails and arc. Arrows outside the arc get a tail continuing their tangent by one more arrow length.
    CGeArc arc;
    arc.cx = center_.x;
    arc.cy = center_.y;
    if (arrowsOutside_) {
        const CGePoint tail1[2] = {arrowBase1_, {2 * arrowBase1_.x - arcStart_.x, 2 * arrowBase1_.y - arcStart_.y}};
        const CGePoint tail2[2] = {arrowBase2_, {2 * arrowBase2_.x - arcEnd_.x, 2 * arrowBase2_.y - arcEnd_.y}};
        AddClippedPolyline(buffer, tail1, text.frame, gap);
        AddClippedPolyline(buffer, tail2, text.frame, gap);
        arc.radius = PointDistance(center_, arcStart_);
        arc.startAngle = center_.AngleTo(arcStart_);
        arc.sweep = SweepAngle(arcStart_, center_, arcEnd_);
    } else {
        arc.radius = PointDistance(center_, arrowBase1_);
        arc.startAngle = center_.AngleTo(arrowBase1_);
        arc.sweep = SweepAngle(arrowBase1_, center_, arrowBase2_);
    }
    // One chord per 3 degrees of the measured angle, at least 5 points.
    const int count = std::clamp(static_cast<int>(MeasuredValue() * kDimAngDegreesPerRadian / 3.0), 5,
                                 static_cast<int>(CGeArc::kMaxPoints) - 1);
    CGePoint points[CGeArc::kMaxPoints];
    const int n = arc.ToPointArray(points, count);
    AddClippedPolyline(buffer, std::span<const CGePoint>(points, static_cast<size_t>(std::max(n, 0))), text.frame,
                       gap);

    // A text beyond an end of the arc stands on the arc's tangent there: the tangent is drawn out to the text
    // (under its whole length when the text runs along it), so that the text is read as the arc's and not
    // left standing apart.
    if (hasText && (textPos_ < 0.0 || textPos_ > 1.0)) {
        const CGePoint& end = textPos_ < 0.0 ? arcStart_ : arcEnd_;
        const double d = PointDistance(end, textPoint_);
        if (d > 0.0) {
            const double f = (d + (level ? 0.0 : text.frameWidth / 2.0)) / d;
            const CGePoint line[2] = {end, {end.x + (textPoint_.x - end.x) * f, end.y + (textPoint_.y - end.y) * f}};
            AddClippedPolyline(buffer, line, text.frame, gap);
        }
    }

    // Extension lines: a dot at the origin, then from the offset gap to just beyond the arc.
    const double offset = style ? style->settings.extensionOffset : 0.0;
    const double beyond = style ? style->settings.extensionBeyond : 0.0;
    const auto extension = [&](const CGePoint& origin, const CGePoint& end) {
        if (std::fabs(origin.x - end.x) <= kExtensionMin && std::fabs(origin.y - end.y) <= kExtensionMin)
            return;
        const double a = origin.AngleTo(end);
        const double ux = std::cos(a), uy = std::sin(a);
        buffer.AddPoints(&origin, 1, kRunOpen);
        const CGePoint line[2] = {{origin.x + scale * offset * ux, origin.y + scale * offset * uy},
                                  {end.x + scale * beyond * ux, end.y + scale * beyond * uy}};
        buffer.AddPoints(line, 2, kRunOpen);
    };
    if ((dimFlags & kFlagHideExt1) == 0)
        extension(extOrigin1_, arcStart_);
    if ((dimFlags & kFlagHideExt2) == 0)
        extension(extOrigin2_, arcEnd_);

    // Arrowheads of the style, tips at the arc's ends, bodies towards the arrow bases.
    DrawArrowhead(buffer, 0, arcStart_, arcStart_.AngleTo(arrowBase1_));
    DrawArrowhead(buffer, 1, arcEnd_, arcEnd_.AngleTo(arrowBase2_));

    // A framed text (negative gap) gets its frame; then the glyphs.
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

bool VzDbDimAng::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    return DimHitTest(pick, crossing);
}

// ---- grips ----

bool VzDbDimAng::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbDimAng*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    const CGePoint* threePoint[] = {&center_, &point1_, &point2_, &arcPoint_, &textPoint_};
    const CGePoint* twoLines[] = {&point1_, &line1End_, &point2_, &line2End_, &arcPoint_, &textPoint_};
    if (IsTwoLines()) {
        if (index < 0 || index >= 6)
            return false;
        out.point = *twoLines[index];
    } else {
        if (index < 0 || index >= 5)
            return false;
        out.point = *threePoint[index];
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbDimAng::MoveGrip(int index, const CGePoint& p) {
    const int last = IsTwoLines() ? 5 : 4;
    if (index < 0 || index > last || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The edit may report a change whose host procedure frees the dimension: it is recomputed only while
    // alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        if (index == last) {
            const GeomRecord before = Geom();
            SetTextPosFromPoint(p, -1.0);
            if (!NotificationsSuppressed())
                NotifyGeometryChange(before);
            return;
        }
        if (IsTwoLines()) {
            switch (index) {
            case 0: SetPoint1(p); break;
            case 1: SetLine1End(p); break;
            case 2: SetPoint2(p); break;
            case 3: SetLine2End(p); break;
            default: SetArcPoint(p); break;
            }
        } else {
            switch (index) {
            case 0: SetCenter(p); break;
            case 1: SetPoint1(p); break;
            case 2: SetPoint2(p); break;
            default: SetArcPoint(p); break;
            }
        }
    });
    RecomputeIfAlive(watch);
    return true;
}
