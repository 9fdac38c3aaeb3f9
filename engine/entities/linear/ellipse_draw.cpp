// Drawing, extents, picking and object snap of the ellipse: the view's hot path. Nothing here allocates.
#include "entities/linear/ellipse.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

void VzDbEllipse::Draw(VzDrawBuffer& buffer) {
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.circleResolution : 128;
    const int n = buffer.SegmentsPerTurn(resolution, std::max(r1, r2),
                                         {{20, 16}, {60, 32}, {180, 64}, {540, 128}, {1200, 256}});

    CGePoint points[kMaxPoints];
    const int count = ComputePoints(points, n);
    if (count <= 0)
        return;
    const uint8_t run = IsClosed() ? ClosedCurveRunFlags((flags & kEntFilled) != 0, lineWeight != 0) : uint8_t{kRunOpen};
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(points, static_cast<size_t>(count), run))
        return;
    // Inside a block reference: into the reference's placement. Only the points this ellipse added.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    // Fill patterns that turn with the entity turn with the ellipse.
    ExportState().fillRotation = rotation;
    // A pattern longer than a quarter of the outline would show as a solid line anyway, or as a gap.
    if (buffer.patternLength > 0.0 && buffer.patternLength > GetLength() / 4.0)
        buffer.noPattern = true;
}

void VzDbEllipse::Update() {
    CGeLine box;
    GetExtents(box);
    SetExtents(box);
    flags &= ~kEntChanged;
}

bool VzDbEllipse::HitTest(const CGeLine& pick, int crossing, int interior) {
    CGeLine box;
    GetExtents(box);
    // 1. The whole ellipse inside the pick box.
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    // 2. The outline meeting the box.
    if (crossing && box.BoxOverlaps(pick) && CrossesBox(pick))
        return true;
    // 3. A click inside a whole ellipse, as the selection settings allow; an arc has no inside to pick.
    if (!interior || !IsWhole())
        return false;
    const CGePoint centre = Midpoint(pick.Start(), pick.End());
    if (!PointStrictlyInsideBox(box, centre))
        return false;
    const VzSelSettings& sel = EngineSelSettings();
    if (!sel.pickInPolygon || !ContainsPoint(centre))
        return false;
    return !sel.pickInFilledPolygon || (flags & kEntFilled) != 0;
}

bool VzDbEllipse::Snap(VzSnapRequest& request) {
    const CGePoint cursor = request.cursor;
    const CGePoint c = Centre();
    VzSnapCandidates candidates;
    const auto offer = [&](uint32_t kind, const CGePoint& p) { candidates.Add(p, kind, PointDistance(cursor, p)); };
    if (request.Wants(kSnapEnd) && !IsWhole()) {
        offer(kSnapEnd, StartPoint());
        offer(kSnapEnd, EndPoint());
    }
    if (request.Wants(kSnapCenter))
        offer(kSnapCenter, c);
    if (request.Wants(kSnapQuadrant)) {
        // Along the first axis, across it, against the first axis, against the second.
        CGePoint ends[4];
        AxisEndPoints(ends);
        const CGePoint ordered[4] = {ends[0], ends[2], ends[1], ends[3]};
        for (const CGePoint& p : ordered)
            if (DirectionInSweep(p))
                offer(kSnapQuadrant, p);
    }
    if (request.Wants(kSnapNear)) {
        if (DirectionInSweep(cursor)) {
            CGePoint p;
            PointAtAngle(VectorAngle(cursor.x - cx, cursor.y - cy) - rotation, &p);
            offer(kSnapNear, p);
        } else {
            // Off the arc's sweep: only the centre and the start point, within the aperture.
            if (PointDistance(c, cursor) <= request.aperture)
                offer(kSnapNear, c);
            const CGePoint s = StartPoint();
            if (PointDistance(s, cursor) <= request.aperture)
                offer(kSnapNear, s);
        }
    }
    if (request.Wants(kSnapPerp) && request.hasBase) {
        CGePolyline outline;
        ToVertexList(outline, 256);
        outline.closed = 0;
        CGePoint foot;
        if (outline.SnapPerpendicular(request.base, cursor, request.aperture / 2.0, foot))
            offer(kSnapPerp, foot);
    }
    // Perpendicular snaps need the base point: without one, nothing is offered.
    return candidates.Answer(request, 0, this);
}
