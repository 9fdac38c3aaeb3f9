// Drawing, extents, picking and object snap of the rectangle: the view's hot path. Drawing and picking
// work in fixed local arrays and allocate nothing.
#include "entities/linear/rect.h"

#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

namespace {

// Run flags of the rectangle's run: closed; a filled rectangle begins and ends its own filled path and,
// with a line weight, is outlined after the fill.
constexpr uint8_t kRunRectOpen = 1;
constexpr uint8_t kRunRectFilled = 7;
constexpr uint8_t kRunRectFilledOutlined = 15;

// Segments per full circle of the automatic choice, by how many device steps the corner radius spans.
int CornerSegmentsBySize(uint64_t steps) {
    if (steps <= 10)
        return 0;  // the corners are drawn as straight cuts
    if (steps <= 25)
        return 8;
    if (steps <= 60)
        return 16;
    if (steps <= 120)
        return 32;
    if (steps <= 240)
        return 64;
    if (steps <= 500)
        return 128;
    if (steps <= 1200)
        return 256;
    return 512;
}

int CircleResolution(const VzDrawing* drawing) { return drawing ? drawing->units.circleResolution : 64; }

}  // namespace

CGeLine VzDbRect::CornerBox() const {
    CGePoint p[8];
    GetCornerAndMidPoints(p);
    const CGePoint corners[4] = {p[0], p[2], p[4], p[6]};
    CGeLine box;
    PointsExtents(corners, 4, box);
    return box;
}

void VzDbRect::Draw(VzDrawBuffer& buffer) {
    int segments = 0;
    if (geom_.radius > 0.0 && !geom_.chamfer) {
        const int32_t requested = buffer.segmentCount;
        if (requested > 0)
            segments = requested;
        else if (requested == 0 || buffer.scale == 0.0)
            segments = CircleResolution(GetDrawing());
        else if (buffer.scale < 0.0)
            segments = 512;
        else
            segments = CornerSegmentsBySize(LengthToDeviceSteps(geom_.radius, buffer.chain, buffer.scale));
    }
    CGePoint points[kMaxOutlinePoints];
    const int n = MakeOutline(points, false, segments);
    if (n <= 0)
        return;
    uint8_t run = kRunRectOpen;
    if (flags & kEntFilled)
        run = lineWeight != 0 ? kRunRectFilledOutlined : kRunRectFilled;
    const uint64_t firstPoint = buffer.pointCount;
    if (!buffer.AddPoints(points, static_cast<size_t>(n), run))
        return;
    // Inside a block reference: into the reference's placement. Only the points this rectangle added.
    if (buffer.chain) {
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    }
    // Fill patterns that turn with the entity turn with the rectangle.
    ExportState().fillRotation = geom_.angle;
    // A pattern longer than a quarter of the perimeter would show as a solid line anyway, or as a gap.
    if (buffer.patternLength > 0.0 && buffer.patternLength > GetPerimeter() / 4.0)
        buffer.noPattern = true;
}

void VzDbRect::Update() {
    SetExtents(CornerBox());
    flags &= ~kEntChanged;
}

bool VzDbRect::HitTest(const CGeLine& pick, int crossing, int pickMode) {
    const CGeLine box = CornerBox();
    // 1. The whole rectangle inside the window.
    if (pick.x1 <= box.x1 && box.x2 <= pick.x2 && pick.y1 <= box.y1 && box.y2 <= pick.y2)
        return true;
    if (!box.BoxOverlaps(pick))
        return false;
    // 2. The outline (32 segments per full circle) meeting the box.
    if (crossing) {
        CGePoint points[40];
        const int n = MakeOutline(points, false, 32);
        if (n > 0 && BoxCrossesPointChain(pick, points, static_cast<size_t>(n), true))
            return true;
    }
    if (!pickMode)
        return false;
    // 3. A click: its centre inside the rectangle's box ...
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    if (!PointStrictlyInsideBox(box, centre))
        return false;
    // ... on the inner area, when the selection settings pick polygons that way ...
    const VzSelSettings& sel = EngineSelSettings();
    if (sel.pickInPolygon && IsPointInside(centre) && (!sel.pickInFilledPolygon || (flags & kEntFilled)))
        return true;
    // ... or near a grid node.
    if (!grid_)
        return false;
    const int rows = UsedRows();
    const int columns = UsedColumns();
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j)
            if (PointStrictlyInsideBox(pick, GridNode(i, j)))
                return true;
    return false;
}

bool VzDbRect::Snap(VzSnapRequest& request) {
    const CGePoint cursor = request.cursor;
    bool found = false;
    uint32_t bestKind = 0;
    CGePoint bestPoint;
    double bestDistance = 1e15;
    // Candidates in their fixed order; only a strictly nearer one replaces the best so far.
    const auto offer = [&](const CGePoint& p, uint32_t kind, double distance) {
        if (distance < bestDistance) {
            found = true;
            bestKind = kind;
            bestPoint = p;
            bestDistance = distance;
        }
    };

    CGePoint sides[8];
    GetCornerAndMidPoints(sides);
    if (request.Wants(kSnapCenter))
        offer(Center(), kSnapCenter, PointDistance(cursor, Center()));
    if (request.Wants(kSnapEnd))
        for (int i = 0; i < 8; i += 2)
            offer(sides[i], kSnapEnd, PointDistance(cursor, sides[i]));
    if (request.Wants(kSnapMid))
        for (int i = 1; i < 8; i += 2)
            offer(sides[i], kSnapMid, PointDistance(cursor, sides[i]));
    if (request.Wants(kSnapNear) || (request.Wants(kSnapPerp) && request.hasBase)) {
        CGePolyline outline;
        GetOutlineList(outline, 256);
        if (request.Wants(kSnapNear)) {
            CGePoint nearest = cursor;
            const double d = outline.DistToPoint(cursor, &nearest);
            offer(nearest, kSnapNear, d);
        }
        if (request.Wants(kSnapPerp) && request.hasBase) {
            CGePoint foot;
            if (outline.SnapPerpendicular(request.base, cursor, request.aperture, foot))
                offer(foot, kSnapPerp, PointDistance(cursor, foot));
        }
    }
    if (request.Wants(kSnapNode) && grid_) {
        // The node nearest to the cursor among those within the aperture.
        const int rows = UsedRows();
        const int columns = UsedColumns();
        bool any = false;
        CGePoint node;
        double nodeDistance = 0.0;
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= columns; ++j) {
                const CGePoint p = GridNode(i, j);
                const double d = PointDistance(cursor, p);
                if (d <= request.aperture && (!any || d < nodeDistance)) {
                    any = true;
                    node = p;
                    nodeDistance = d;
                }
            }
        if (any)
            offer(node, kSnapNode, nodeDistance);
    }
    if (!found)
        return false;
    request.kind = bestKind;
    request.point = bestPoint;
    request.distance = bestDistance;
    request.deferredEntity = nullptr;
    return true;
}
