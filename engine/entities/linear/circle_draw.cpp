// Drawing, extents, picking, object snap and grips of the circle: the view's hot path. Nothing here
// allocates.
#include "entities/linear/circle.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

void VzDbCircle::Draw(VzDrawBuffer& buffer) {
    const VzDrawing* drawing = GetDrawing();
    // A circle without a drawing has no units to ask, so a fixed resolution stands in.
    const int resolution = drawing ? drawing->units.circleResolution : 128;
    const int64_t n = buffer.SegmentsPerTurn(
        resolution, circle.radius, {{10, 8}, {25, 16}, {60, 32}, {180, 64}, {540, 128}, {1200, 256}});

    // The points are computed straight into the buffer: the table counts write one closing point more
    // than they keep, other counts (at least 8) their number.
    const uint64_t written = static_cast<uint64_t>(std::max<int64_t>(n, 8)) + 1;
    // Room for the run and for the points is checked against both the stated capacities and the
    // real container sizes before anything is written. If either is short, the circle is left out
    // and the buffer stays as it was. With 100 points present and 65 to write, the capacity must
    // be above 165.
    const uint64_t first = buffer.pointCount;
    if (buffer.runCount >= buffer.runCapacity || first + written >= buffer.pointCapacity ||
        first + written > buffer.points.size() || buffer.runCount >= buffer.runLengths.size())
        return;
    const int count = circle.ComputePoints(&buffer.points[first], static_cast<int>(n), startAngle_, clockwise_ != 0);
    // For the table counts the last computed point is not kept: 65 computed points become a run of
    // 64. Its slot lies beyond the new pointCount, so the next run overwrites it.
    const int kept = TableLevelForSegments(static_cast<int>(n)) >= 0 ? count - 1 : count;
    if (kept <= 0)
        return;
    const uint8_t flag = ClosedCurveRunFlags((flags & kEntFilled) != 0, lineWeight != 0);
    buffer.runLengths[buffer.runCount] = static_cast<uint64_t>(kept);
    buffer.runFlags[buffer.runCount] = flag;
    // The counters move only now, after the points, length and flags are in place; an early return
    // above therefore leaves no half-made run.
    ++buffer.runCount;
    buffer.pointCount += static_cast<uint64_t>(kept);

    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    // A pattern longer than a quarter of the circumference would show as a solid line anyway, or as a gap.
    if (buffer.patternLength > 0.0 && buffer.patternLength > GetLength() / 4.0)
        buffer.noPattern = true;
}

// Extents follow the geometry only once this has run; Load raises the changed flag that is cleared
// here.
void VzDbCircle::Update() {
    CGeLine box;
    circle.GetExtents(box);
    SetExtents(box);
    flags &= ~kEntChanged;
}

// The tests run in order and the first that succeeds decides. The pick box must have its smaller
// coordinates in x1 and y1, since the containment test compares corner with corner.
bool VzDbCircle::HitTest(const CGeLine& pick, int crossing, int interior) {
    CGeLine box;
    circle.GetExtents(box);
    // 1. The whole circle inside the pick box.
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    // 2. The circle meeting it (a click: the circle passing near the box centre).
    if (crossing && box.BoxOverlaps(pick) && circle.CrossesBox(pick, interior != 0))
        return true;
    if (!interior)
        return false;
    // 3. A click inside the circle, as the selection settings allow.
    const VzSelSettings& sel = EngineSelSettings();
    if (!sel.pickInPolygon)
        return false;
    // The middle of the pick box stands for the clicked point.
    const CGePoint centre = Midpoint(pick.Start(), pick.End());
    // The box test is a quick rejection; ContainsPoint settles the corners. For radius 1 at the
    // origin, (0.9, 0.9) lies inside the box but about 1.27 from the centre.
    if (!PointStrictlyInsideBox(box, centre) || !circle.ContainsPoint(centre))
        return false;
    // With pickInFilledPolygon on, only a filled circle is hit by its interior; with it off, an
    // unfilled one is hit too.
    return !sel.pickInFilledPolygon || (flags & kEntFilled) != 0;
}

bool VzDbCircle::Snap(VzSnapRequest& request) {
    VzSnapCandidates candidates;
    const CGePoint c = circle.Centre();
    const double r = circle.radius;
    // Candidates are ranked by their distance from the cursor, also the perpendicular and tangent
    // points, whose positions depend on the base point alone.
    const auto add = [&](const CGePoint& p, uint32_t kind) {
        candidates.Add(p, kind, PointDistance(request.cursor, p));
    };

    if (request.Wants(kSnapCenter))
        add(c, kSnapCenter);
    if (request.Wants(kSnapQuadrant)) {
        add(CGePoint{c.x + r, c.y}, kSnapQuadrant);
        add(CGePoint{c.x - r, c.y}, kSnapQuadrant);
        add(CGePoint{c.x, c.y + r}, kSnapQuadrant);
        add(CGePoint{c.x, c.y - r}, kSnapQuadrant);
    }
    if (request.Wants(kSnapNear)) {
        double cs = 1.0, sn = 0.0;
        // The ray from the centre through the cursor meets the circle at its nearest point.
        CachedCosSin(VectorAngle(request.cursor.x - c.x, request.cursor.y - c.y), cs, sn);
        add(CGePoint{c.x + r * cs, c.y + r * sn}, kSnapNear);
    }
    // Perpendicular and tangent need the base point; without one they wait for it.
    uint32_t deferredKind = 0;
    if (request.Wants(kSnapPerp)) {
        if (request.hasBase) {
            const CGePoint q = request.base;
            double cs = 1.0, sn = 0.0;
            CachedCosSin(VectorAngle(q.x - c.x, q.y - c.y), cs, sn);
            const double tolerance = GeState().PointTolerance;
            // The line from the base point through the centre crosses the circle at a right angle
            // twice. For a base at (5, 0) and radius 2 around the origin, the points are (2, 0)
            // and (-2, 0).
            const CGePoint towards{c.x + r * cs, c.y + r * sn};
            const CGePoint away{c.x - r * cs, c.y - r * sn};
            if (PointDistance(c, q) > tolerance)
                add(towards, kSnapPerp);
            if (PointDistance(away, q) > tolerance)
                add(away, kSnapPerp);
        } else {
            deferredKind = kSnapPerp;
        }
    }
    if (request.Wants(kSnapTangent)) {
        if (request.hasBase) {
            const CGePoint q = request.base;
            const double m = PointDistance(q, c);
            // Only a point outside the circle has two tangents; the test also keeps the value
            // under the root from going negative.
            if (m > r) {
                // The base, the centre and the touching point form a right triangle: t is the
                // tangent's length, b the direction to the centre and g the angle between the two.
                // For a base at (5, 0) and radius 3 around the origin, t is 4 and the points are
                // (1.8, -2.4) and (1.8, 2.4).
                const double t = std::sqrt(m * m - r * r);
                const double b = VectorAngle(c.x - q.x, c.y - q.y);
                const double g = std::atan(r / t);
                double cs = 1.0, sn = 0.0;
                CachedCosSin(b + g, cs, sn);
                add(CGePoint{q.x + t * cs, q.y + t * sn}, kSnapTangent);
                CachedCosSin(b - g, cs, sn);
                add(CGePoint{q.x + t * cs, q.y + t * sn}, kSnapTangent);
            }
        } else {
            // Assigned after the perpendicular case, so when both kinds are wanted without a base
            // point, the tangent is the one deferred.
            deferredKind = kSnapTangent;
        }
    }

    return candidates.Answer(request, deferredKind, this);
}

// ---- grips ----

bool VzDbCircle::GetGrip(int index, VzGrip& out) const {
    const CGePoint c = circle.Centre();
    const double r = circle.radius;
    CGePoint p;
    switch (index) {
    case 0: p = c; break;
    case 1: p = CGePoint{c.x + r, c.y}; break;
    case 2: p = CGePoint{c.x - r, c.y}; break;
    case 3: p = CGePoint{c.x, c.y + r}; break;
    case 4: p = CGePoint{c.x, c.y - r}; break;
    // Any other index leaves the caller's grip untouched.
    default: return false;
    }
    // The grip holds a non-const entity pointer, hence the cast in a const method.
    out.entity = const_cast<VzDbCircle*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    out.kind = 0;
    out.angle = 0.0;
    return true;
}

bool VzDbCircle::MoveGrip(int index, const CGePoint& p) {
    if (index == 0) {
        SetCenter(p);
        return true;
    }
    if (index >= 1 && index <= 4) {
        // Only the distance counts, so the four quadrant grips act alike and need not stay on
        // their axes: with the centre at (0, 0), dropping grip 1 at (3, 4) sets radius 5, and the
        // grip then sits at (5, 0).
        SetRadius(PointDistance(circle.Centre(), p));
        return true;
    }
    return false;
}
