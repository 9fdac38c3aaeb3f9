// Display geometry, extents, picking and grips of the ordinate dimension.
//
// The text stands centred on the leader end (or above it, by the style's vertical placement), turned by a
// quarter turn for an x-datum when the style aligns texts with their dimension. The leader runs from the
// style's offset beyond the defining point along the measured axis for twice the arrow size, then across to
// a point the text height short of the text, and into the text's frame, where it stops.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "database/dim_style.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "entities/annotation/dim_ord.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// How far the frame is drawn in before the last leg stops at it, as a share of the text gap: a leg that
// runs along an edge then stops at the crossing edge.
constexpr double kFrameInset = 0.003;

// Where the leg from `from` to `to` first enters the frame drawn in by `inset` (its edges along the text
// direction (c, s) and across it); `to` when it never does.
CGePoint LegEnd(const CGePoint& from, const CGePoint& to, const std::array<CGePoint, 4>& frame, double c, double s,
                double inset) {
    // Each corner moves inwards along both edges that meet there (bottom-left, top-left, top-right,
    // bottom-right).
    const double along[4] = {1, 1, -1, -1}, across[4] = {1, -1, -1, 1};
    CGePoint inner[4];
    for (int i = 0; i < 4; ++i)
        inner[i] = CGePoint{frame[i].x + inset * (along[i] * c - across[i] * s),
                            frame[i].y + inset * (along[i] * s + across[i] * c)};
    const CGeLine leg{from.x, from.y, to.x, to.y};
    CGePoint best = to;
    double bestDistance = INFINITY;
    for (int i = 0; i < 4; ++i) {
        const CGePoint& a = inner[i];
        const CGePoint& b = inner[(i + 1) % 4];
        CGePoint hit;
        if (!leg.Intersect(CGeLine{a.x, a.y, b.x, b.y}, hit, kGeBothBounded))
            continue;
        const double d = std::hypot(hit.x - from.x, hit.y - from.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = hit;
        }
    }
    return best;
}

}  // namespace

void VzDbDimOrd::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();
    if (!style) {
        buffer.AddPoints(&defPoint_, 1, kRunOpen);
        return;
    }
    const VzDimStyleSettings& st = style->settings;
    const double s = st.overallScale;
    const double h = st.textHeight;
    const double g = std::fabs(st.textGap * s);
    const bool xDatum = IsXDatum();

    // 1. The text at the leader end, turned a quarter for an x-datum when the style aligns texts with their
    // dimension. Without a usable font or height there is no text, no frame and the leader ends at LE.
    VzDimTextOutline text;
    const double angle = xDatum && st.textHorizontal == 0 ? std::numbers::pi / 2.0 : 0.0;
    const bool hasText = BuildTextOutline(MeasuredText(), leaderEnd_, angle, buffer, text);
    const double n = hasText && std::isfinite(text.frameWidth) ? text.frameWidth / 2.0 : 0.0;

    // 2. The defining point as a dot.
    buffer.AddPoints(&defPoint_, 1, kRunOpen);

    // 3. The leader: from the extension offset beyond the point along the measured axis for twice the arrow
    // size, across to the text height short of the text, and on into the text's frame. Distances along
    // the axis count from the point towards the text's side. When the text stands nearer than the end of
    // the first leg plus that landing, the leader turns across sooner (no earlier than where it starts), so
    // that it never doubles back on itself.
    // A style length that is no number (a damaged file, a value put as it came) counts as 0.
    const auto length = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const double e = st.extensionOffset, arrow = st.arrowSize;
    const double start = length(s * e);
    double turn = std::max(start, length(s * e + 2.0 * s * arrow));
    const double landing = length(s * h);
    const double sigma = xDatum ? (defPoint_.y > leaderEnd_.y ? -1.0 : 1.0) : (defPoint_.x > leaderEnd_.x ? -1.0 : 1.0);
    const double toText = xDatum ? sigma * (leaderEnd_.y - defPoint_.y) : sigma * (leaderEnd_.x - defPoint_.x);
    const bool early = toText - (n + landing) < turn;
    if (early)
        turn = std::max(start, toText - (n + landing));
    // A point `along` the axis from the point (or from the leader end) towards the text's side, `across` on
    // the other coordinate.
    const double dpAxis = xDatum ? defPoint_.y : defPoint_.x, leAxis = xDatum ? leaderEnd_.y : leaderEnd_.x;
    const auto at = [&](double axis, double along, double across) {
        const double a = axis + sigma * along;
        return xDatum ? CGePoint{across, a} : CGePoint{a, across};
    };
    const double dpAcross = xDatum ? defPoint_.x : defPoint_.y, leAcross = xDatum ? leaderEnd_.x : leaderEnd_.y;
    CGePoint pts[4] = {at(dpAxis, start, dpAcross), at(dpAxis, turn, dpAcross),
                       early ? at(dpAxis, turn, leAcross) : at(leAxis, -(n + landing), leAcross), {}};
    const CGePoint q = at(leAxis, n, leAcross);
    // The last leg stops where it first enters the frame (not a cut through it: the text ends the leader).
    if (hasText) {
        const double a = ReadableTextAngle(angle);
        pts[3] = LegEnd(pts[2], q, text.frame, std::cos(a), std::sin(a), kFrameInset * g);
    } else {
        pts[3] = q;
    }
    CGePoint leader[4];
    size_t count = 0;
    for (const CGePoint& p : pts)
        if (IsFinitePoint(p) && (count == 0 || !PointsSameWithinTolerance(leader[count - 1], p)))
            leader[count++] = p;
    if (count > 0)
        buffer.AddPoints(leader, count, kRunOpen);

    // 4. The frame of a framed text, 5. the text.
    if (hasText) {
        if (st.textGap < 0.0)
            buffer.AddPoints(text.frame.data(), text.frame.size(), kRunClosed);
        DrawTextOutline(buffer, text);
    }

    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

bool VzDbDimOrd::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    return DimHitTest(pick, crossing);
}

// ---- grips ----

bool VzDbDimOrd::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbDimOrd*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    switch (index) {
    case 0: out.point = defPoint_; break;
    case 1: out.point = leaderEnd_; break;
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbDimOrd::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 1 || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The edit may report a change whose host procedure frees the dimension: it is recomputed only while
    // alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        if (index == 0)
            SetDefPoint(p);
        else
            SetTextPos(p, -1.0);
    });
    RecomputeIfAlive(watch);
    return true;
}
