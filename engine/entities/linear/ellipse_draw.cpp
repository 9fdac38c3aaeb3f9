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

namespace {

// Run flags of the ellipse's run: an arc is open; a whole ellipse or a sector is closed, and when filled it
// begins and ends its own filled path, with the outline drawn over the fill for a line weight other than 0.
constexpr uint8_t kEllipseRunOutlineAfterFill = 8;
constexpr uint8_t kEllipseRunFilled = kRunClosed | kRunGroupFirst | kRunGroupLast;  // 7
constexpr uint8_t kEllipseRunFilledOutlined = kEllipseRunFilled | kEllipseRunOutlineAfterFill;  // 15

// Segments per full turn by the larger radius's size on the device.
int EllipseSegmentsForDeviceSteps(uint64_t steps) {
    if (steps <= 20)
        return 16;
    if (steps <= 60)
        return 32;
    if (steps <= 180)
        return 64;
    if (steps <= 540)
        return 128;
    if (steps <= 1200)
        return 256;
    return 512;
}

}  // namespace

void VzDbEllipse::Draw(VzDrawBuffer& buffer) {
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.circleResolution : 128;
    int n = 0;
    if (buffer.segmentCount > 0)
        n = buffer.segmentCount;
    else if (buffer.segmentCount == 0 || buffer.scale == 0.0)
        n = resolution;
    else if (buffer.scale < 0.0)
        n = 512;
    else
        n = EllipseSegmentsForDeviceSteps(LengthToDeviceSteps(std::max(r1, r2), buffer.chain, buffer.scale));

    CGePoint points[kMaxPoints];
    const int count = ComputePoints(points, n);
    if (count <= 0)
        return;
    uint8_t run = kRunOpen;
    if (IsClosed()) {
        run = kRunClosed;
        if (flags & kEntFilled)
            run = lineWeight != 0 ? kEllipseRunFilledOutlined : kEllipseRunFilled;
    }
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
