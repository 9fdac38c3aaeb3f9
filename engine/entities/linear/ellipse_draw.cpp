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
constexpr uint8_t kRunOutlineAfterFill = 8;
constexpr uint8_t kRunFilledClosed = kRunClosed | kRunGroupFirst | kRunGroupLast;  // 7
constexpr uint8_t kRunFilledOutlined = kRunFilledClosed | kRunOutlineAfterFill;   // 15

// Segments per full turn by the larger radius's size on the device.
int SegmentsForDeviceSteps(uint64_t steps) {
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

// The snap candidate nearest the cursor; the first offered wins on equal distances.
struct SnapChoice {
    bool found = false;
    uint32_t kind = 0;
    CGePoint point;
    double distance = 1e15;
    void Offer(uint32_t k, const CGePoint& p, const CGePoint& cursor) {
        const double d = PointDistance(p, cursor);
        if (d < distance) {
            found = true;
            kind = k;
            point = p;
            distance = d;
        }
    }
};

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
        n = SegmentsForDeviceSteps(LengthToDeviceSteps(std::max(r1, r2), buffer.chain, buffer.scale));

    CGePoint points[kMaxPoints];
    const int count = ComputePoints(points, n);
    if (count <= 0)
        return;
    uint8_t run = kRunOpen;
    if (IsClosed()) {
        run = kRunClosed;
        if (flags & kEntFilled)
            run = lineWeight != 0 ? kRunFilledOutlined : kRunFilledClosed;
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
    SnapChoice best;
    if (request.Wants(kSnapEnd) && !IsWhole()) {
        best.Offer(kSnapEnd, StartPoint(), cursor);
        best.Offer(kSnapEnd, EndPoint(), cursor);
    }
    if (request.Wants(kSnapCenter))
        best.Offer(kSnapCenter, c, cursor);
    if (request.Wants(kSnapQuadrant)) {
        // Along the first axis, across it, against the first axis, against the second.
        CGePoint ends[4];
        AxisEndPoints(ends);
        const CGePoint ordered[4] = {ends[0], ends[2], ends[1], ends[3]};
        for (const CGePoint& p : ordered)
            if (DirectionInSweep(p))
                best.Offer(kSnapQuadrant, p, cursor);
    }
    if (request.Wants(kSnapNear)) {
        if (DirectionInSweep(cursor)) {
            CGePoint p;
            PointAtAngle(VectorAngle(cursor.x - cx, cursor.y - cy) - rotation, &p);
            best.Offer(kSnapNear, p, cursor);
        } else {
            // Off the arc's sweep: only the centre and the start point, within the aperture.
            if (PointDistance(c, cursor) <= request.aperture)
                best.Offer(kSnapNear, c, cursor);
            const CGePoint s = StartPoint();
            if (PointDistance(s, cursor) <= request.aperture)
                best.Offer(kSnapNear, s, cursor);
        }
    }
    if (request.Wants(kSnapPerp) && request.hasBase) {
        CGePolyline outline;
        ToVertexList(outline, 256);
        outline.closed = 0;
        CGePoint foot;
        if (outline.SnapPerpendicular(request.base, cursor, request.aperture / 2.0, foot))
            best.Offer(kSnapPerp, foot, cursor);
    }
    if (!best.found)
        return false;
    request.kind = best.kind;
    request.point = best.point;
    request.distance = best.distance;
    request.deferredEntity = nullptr;
    return true;
}
