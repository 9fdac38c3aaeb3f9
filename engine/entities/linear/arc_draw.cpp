// Drawing, extents, picking, object snap and grips of the arc: the view's hot path. Nothing here allocates.
#include "entities/linear/arc.h"

#include <cmath>

#include "database/drawing.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

int VzDbArc::DrawSegments(const VzDrawBuffer& buffer) const {
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.circleResolution : 128;
    return buffer.SegmentsPerTurn(resolution, radius, {{20, 16}, {60, 32}, {180, 64}, {500, 128}, {1200, 256}});
}

void VzDbArc::Draw(VzDrawBuffer& buffer) {
    CGePoint points[kMaxPoints];
    const int n = ComputePoints(points, DrawSegments(buffer), true);
    const uint8_t flag = sector ? ClosedCurveRunFlags((flags & kEntFilled) != 0, lineWeight != 0) : uint8_t{kRunOpen};
    const uint64_t first = buffer.pointCount;
    if (n <= 0 || !buffer.AddPoints(points, static_cast<size_t>(n), flag))
        return;
    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    // A pattern longer than a quarter of the arc would show as a solid line anyway, or as a gap.
    if (buffer.patternLength > 0.0 && buffer.patternLength > GetLength() / 4.0)
        buffer.noPattern = true;
}

void VzDbArc::Update() {
    CGeLine box;
    GetExtents(box);
    SetExtents(box);
    flags &= ~kEntChanged;
}

bool VzDbArc::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    // The arc lies within its circle's box: a pick box away from that box can neither hold nor meet it, and
    // most boxes of a click are (the arc's own extents need the sines and cosines of its ends).
    const CGeLine circleBox{cx - radius, cy - radius, cx + radius, cy + radius};
    if (!circleBox.BoxOverlaps(pick))
        return false;
    CGeLine box;
    GetExtents(box);
    // 1. The whole arc inside the pick box.
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    // 2. The arc (a sector: its outline) meeting it.
    return crossing && box.BoxOverlaps(pick) && CrossesBox(pick, false);
}

bool VzDbArc::Snap(VzSnapRequest& request) {
    VzSnapCandidates candidates;
    const CGePoint c = Centre();
    const double r = radius;
    const auto add = [&](const CGePoint& p, uint32_t kind) {
        candidates.Add(p, kind, PointDistance(request.cursor, p));
    };
    // The point of the circle in a direction, through the shared cosine cache.
    const auto onCircle = [&](double angle) {
        double cs = 1.0, sn = 0.0;
        CachedCosSin(angle, cs, sn);
        return CGePoint{c.x + r * cs, c.y + r * sn};
    };

    if (request.Wants(kSnapEnd)) {
        add(StartPoint(), kSnapEnd);
        add(EndPoint(), kSnapEnd);
    }
    if (request.Wants(kSnapMid))
        add(MidPoint(), kSnapMid);
    if (request.Wants(kSnapCenter))
        add(c, kSnapCenter);
    if (request.Wants(kSnapQuadrant)) {
        const CGePoint quadrants[4] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}};
        for (const CGePoint& q : quadrants)
            if (ContainsAngleOf(q))
                add(q, kSnapQuadrant);
    }
    if (request.Wants(kSnapNear)) {
        if (ContainsAngleOf(request.cursor)) {
            add(onCircle(VectorAngle(request.cursor.x - c.x, request.cursor.y - c.y)), kSnapNear);
        } else {
            // Beyond the arc's ends the nearest point is an end, caught within the aperture.
            for (const CGePoint& end : {StartPoint(), EndPoint()})
                if (PointDistance(end, request.cursor) <= request.aperture)
                    add(end, kSnapNear);
        }
    }
    // Perpendicular and tangent need the base point; without one they wait for it.
    uint32_t deferredKind = 0;
    if (request.Wants(kSnapPerp)) {
        if (request.hasBase) {
            const CGePoint q = request.base;
            const double a = VectorAngle(q.x - c.x, q.y - c.y);
            const double tolerance = GeState().PointTolerance;
            for (const CGePoint& p : {onCircle(a), onCircle(a + gecurve::kPi)})
                if (PointDistance(p, q) > tolerance && ContainsAngleOf(p))
                    add(p, kSnapPerp);
        } else {
            deferredKind = kSnapPerp;
        }
    }
    if (request.Wants(kSnapTangent)) {
        if (request.hasBase) {
            const CGePoint q = request.base;
            const double d = PointDistance(q, c);
            if (d > r) {
                // Just inside the circle, so that the tangent points count as on the arc.
                const double rr = 0.9999 * r;
                const double m = std::sqrt(d * d - rr * rr);
                const double b = VectorAngle(c.x - q.x, c.y - q.y);
                const double g = std::atan(rr / m);
                for (const double dir : {b + g, b - g}) {
                    double cs = 1.0, sn = 0.0;
                    CachedCosSin(dir, cs, sn);
                    const CGePoint p{q.x + m * cs, q.y + m * sn};
                    if (ContainsAngleOf(p))
                        add(p, kSnapTangent);
                }
            }
        } else {
            deferredKind = kSnapTangent;
        }
    }

    return candidates.Answer(request, deferredKind, this);
}

// ---- grips ----

bool VzDbArc::GetGrip(int index, VzGrip& out) const {
    const CGePoint c = Centre();
    out.entity = const_cast<VzDbArc*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    switch (index) {
    case 0: out.point = StartPoint(); break;
    case 1: out.point = MidPoint(); break;
    case 2: out.point = EndPoint(); break;
    case 3: out.point = c; break;
    case 4:
        out.point = c;
        out.kind = 1;
        out.angle = startAngle;
        break;
    case 5:
        out.point = StartPoint();
        out.basePoint = c;
        out.kind = 2;
        out.angle = startAngle;
        return true;
    case 6:
        out.point = EndPoint();
        out.basePoint = c;
        out.kind = 2;
        out.angle = EndAngle();
        return true;
    case 7: {
        const double a = startAngle + 0.33 * sweep;
        out.point = CGePoint{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        out.basePoint = c;
        out.kind = 6;
        out.angle = a;
        out.value = radius;
        return true;
    }
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbArc::MoveGrip(int index, const CGePoint& p) {
    const CGePoint c = Centre();
    switch (index) {
    case 0: return Set3Points(p, MidPoint(), EndPoint());
    case 1: return Set3Points(StartPoint(), p, EndPoint());
    case 2: return Set3Points(StartPoint(), MidPoint(), p);
    case 3:
        SetCenter(p);
        return true;
    case 4:
        // The rotation grip turns the arc about its centre to the direction of the point.
        SetStartAngle(VectorAngle(p.x - c.x, p.y - c.y));
        return true;
    case 5:
    case 6: {
        if (p.x == c.x && p.y == c.y)
            return false;
        const double a = VectorAngle(p.x - c.x, p.y - c.y);
        CGeArc next;
        if (!WithEndDirections(index == 5 ? a : startAngle, index == 5 ? EndAngle() : a, next))
            return false;
        ApplyGeometry(next);
        return true;
    }
    case 7:
        SetRadius(PointDistance(c, p));
        return true;
    default: return false;
    }
}
