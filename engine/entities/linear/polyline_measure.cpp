// Measuring along a polyline and deriving geometry from its curve: the geometric queries at a vertex, the
// rectangle test, distance from a point, the inside test, splitting into equal pieces, division into the
// shared divide buffers, the point at a distance, the point across a closed outline and the segment under
// a point.
//
// Everything that follows the curve works on the fitted points of the whole polyline (no cap on their
// number) with the geometry library's polyline operations, each one walk over the points.
#include "entities/linear/polyline.h"

#include <cmath>
#include <optional>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/polyline_divide.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/fillet.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

// ---- the shared divide buffers ----

namespace {
VzDivideBuffers g_divideBuffers;
}

void VzDivideBuffers::Free() {
    points = std::vector<CGePoint>();
    directions = std::vector<double>();
    count = 0;
}

VzDivideBuffers& DivideBuffers() { return g_divideBuffers; }

void ResetDivideBuffers() { g_divideBuffers.Free(); }

bool AllocDividePoints(int64_t count) {
    VzDivideBuffers& b = DivideBuffers();
    b.Free();
    if (count < 2 || count > 65000)
        return false;
    const size_t room = static_cast<size_t>(count) + 8;
    b.points.assign(room, CGePoint{});
    b.directions.assign(room, 0.0);
    return true;
}

namespace {

// The points every measure works on: the finest curve of the fit kind. The Bezier kind takes the drawing's
// resolution instead, because its finest count is whatever a drawing chose last, and a measure must not
// depend on what was drawn before. False when the curve has no segment.
bool MeasurePoints(const VzDbPolyline& pl, CGePolyline& out, bool repeatClosing) {
    return pl.GetPoints(out, pl.fit != kFitBezier, repeatClosing) && out.Count() >= 2;
}

// Lends the divide buffers to the geometry library's division for the length of one call.
class DivisionStoreScope {
public:
    explicit DivisionStoreScope(VzDivideBuffers& buffers) {
        GeState().DivisionPointStore = GeDivisionPointStore{buffers.points.data(), buffers.points.size()};
    }
    ~DivisionStoreScope() { GeState().DivisionPointStore = GeDivisionPointStore{}; }
    DivisionStoreScope(const DivisionStoreScope&) = delete;
    DivisionStoreScope& operator=(const DivisionStoreScope&) = delete;
};

}  // namespace

// ---- queries at a vertex ----

bool VzDbPolyline::GetVertexTurnAngle(const VzVertex* vertex, double& angle) const {
    angle = 0.0;
    if (!vertex || vertex->Owner() != this)
        return false;
    const VzVertex* prev = PrevWrapped(vertex);
    const VzVertex* next = NextWrapped(vertex);
    if (!prev || !next)
        return false;
    angle = TurnAngle(prev->Point(), vertex->Point(), next->Point());
    return true;
}

bool VzDbPolyline::GetArcMidpoint(const VzVertex* vertex, CGePoint& out) const {
    if (fit != kFitBulge || !vertex || vertex->Owner() != this || vertex->bulge == 0.0)
        return false;
    const VzVertex* next = NextWrapped(vertex);
    CGeArc arc;
    if (!next || !arc.FromStartBulgeEnd(vertex->Point(), vertex->bulge, next->Point()))
        return false;
    out = arc.MidPoint();
    return true;
}

bool VzDbPolyline::GetRoundCorner(const VzVertex* vertex, CGePoint& t1, double& bulge, CGePoint& t2) const {
    bulge = 0.0;
    if (!vertex || vertex->Owner() != this)
        return false;
    t1 = vertex->Point();
    t2 = t1;
    const VzVertex* prev = PrevWrapped(vertex);
    const VzVertex* next = NextWrapped(vertex);
    if (fit != kFitRound || !prev || !next)
        return false;
    CGePoint a, b;
    double cornerBulge = 0.0;
    if (!GetRoundCornerPrm(prev->Point(), vertex->Point(), next->Point(), vertex->bulge, a, b, &cornerBulge))
        return false;
    t1 = a;
    t2 = b;
    bulge = cornerBulge;
    return true;
}

bool VzDbPolyline::GetRectangle(CGePoint& centre, double& rectWidth, double& rectHeight, double& angle,
                                double& cornerRadius, int32_t& cornerKind) const {
    // Only four straight sides make a rectangle: arcs and fitted curves would be lost in one.
    if (!IsClosed() || vertexCount != 4 || !IsStraightOnly())
        return false;
    const VzVertex* v[4];
    v[0] = FirstVertex();
    for (int i = 1; i < 4; ++i)
        v[i] = v[i - 1] ? v[i - 1]->Next() : nullptr;
    if (!v[3])
        return false;
    double corner[4];
    for (int i = 0; i < 4; ++i)
        corner[i] = SweepAngle(v[(i + 3) % 4]->Point(), v[i]->Point(), v[(i + 1) % 4]->Point());
    for (int i = 1; i < 4; ++i)
        if (!(std::fabs(corner[i] - corner[0]) <= 0.01))
            return false;
    const double w = PointDistance(v[0]->Point(), v[3]->Point());
    const double h = PointDistance(v[0]->Point(), v[1]->Point());
    if (!(w > 0.0) || !(h > 0.0))
        return false;  // coinciding corners
    centre = Midpoint(v[0]->Point(), v[2]->Point());
    rectWidth = w;
    rectHeight = h;
    angle = v[0]->Point().AngleTo(v[3]->Point());
    cornerRadius = 0.0;
    cornerKind = 0;
    return true;
}

// ---- the curve's points, distance, inside test ----

bool VzDbPolyline::FillPointList(CGePolyline& out) const {
    return GetPoints(out, fit != kFitBezier, false) && out.Count() > 0;
}

double VzDbPolyline::DistToPoint(const CGePoint& p, CGePoint* nearest, double* along) const {
    CGePolyline pts;
    if (MeasurePoints(*this, pts, true))
        return pts.DistToPoint(p, nearest, along);
    if (along)
        *along = 0.0;
    // A single vertex: the distance to it.
    const VzVertex* only = FirstVertex();
    if (!only)
        return 0.0;
    if (nearest)
        *nearest = only->Point();
    return PointDistance(p, only->Point());
}

bool VzDbPolyline::ContainsPointDrawn(const CGePoint& p) const {
    const int32_t segments = fit == kFitBulge || fit == kFitRound ? 128 : 25;
    if (plineFlags & kPlineHasWidths) {
        // With widths the drawn outline is the wide one.
        VzDrawBuffer& buffer = CurveState().WorkBuffer();
        buffer.segmentCount = segments;
        // Draw is a slot of the entity base; it only writes into the buffer.
        const_cast<VzDbPolyline*>(this)->Draw(buffer);
        if (buffer.pointCount > 0)
            return buffer.ContainsPoint(p, false, false) == kDrawBufferInside;
    }
    // Otherwise the drawing is the one run of the fitted points: the same points, without the draw
    // buffer's limit on their number.
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    VzFitSink sink(pts, numbers);
    if (!RunFit(VzFitRequest{nullptr, segments, 0.0}, sink) || pts.size() < 3)
        return false;
    return PointInPolygon(pts.data(), pts.size(), p) == 1;
}

// ---- splitting ----

bool VzDbPolyline::Split(int32_t parts, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (parts < 2 || parts > 1000 || !owner)
        return false;
    CGePolyline pts;
    if (!MeasurePoints(*this, pts, true))
        return false;
    CQyList pieces;
    pts.SplitEqual(parts, pieces);
    VzDrawing* drawing = GetDrawing();
    for (CQyObject* item = pieces.GetFirst(); item; item = item->GetNextItem()) {
        const auto* piece = static_cast<const CItemPline*>(item);
        VzDbPolyline* pl = nullptr;
        {
            // The piece is announced as a whole: adding it, giving it the source's properties and its
            // vertices record nothing of their own. The closed flag is set last, from the piece.
            VzQuietSetterScope quiet(owner);
            pl = static_cast<VzDbPolyline*>(NewEntityOfType(owner, kEntTypePolyline));
            if (!pl)
                break;
            PassCommonTo(*pl);
            if (!pl->SetFromPointList(*piece))
                pl->SetClosed(false);
        }
        pl->Update();
        NotifyEntityAdded(drawing, pl, false);
        if (!first)
            first = pl;
        ++count;
    }
    return count > 0;
}

// ---- division ----

size_t VzDbPolyline::DivideByCount(int32_t n, bool withDirections) {
    VzDivideBuffers& buffers = DivideBuffers();
    if (n == 0) {
        buffers.Free();
        return 0;
    }
    if (!AllocDividePoints(n))
        return 0;
    CGePolyline pts;
    if (!MeasurePoints(*this, pts, true))
        return 0;
    DivisionStoreScope store(buffers);
    buffers.count = pts.DivideByCount(n, withDirections ? buffers.directions.data() : nullptr);
    return buffers.count;
}

size_t VzDbPolyline::DivideByLength(double step, bool withDirections) {
    VzDivideBuffers& buffers = DivideBuffers();
    if (step == 0.0) {
        buffers.Free();
        return 0;
    }
    CGePolyline pts;
    const bool havePoints = MeasurePoints(*this, pts, true);
    const double steps = havePoints ? pts.Length() / step : 0.0;
    // floor(L / step) + 2 points at most; a NaN, negative or too large ratio is refused.
    if (!(steps >= 0.0 && steps < 65000.0)) {
        buffers.Free();
        return 0;
    }
    if (!AllocDividePoints(static_cast<int64_t>(std::floor(steps)) + 2) || !havePoints)
        return 0;
    DivisionStoreScope store(buffers);
    buffers.count = pts.DivideByLength(step, withDirections ? buffers.directions.data() : nullptr);
    return buffers.count;
}

// ---- points along the curve ----

bool VzDbPolyline::GetPointAtDist(double distance, CGePoint& out, double& direction) const {
    direction = 0.0;
    CGePolyline pts;
    if (!MeasurePoints(*this, pts, true)) {
        if (const VzVertex* only = FirstVertex())
            out = only->Point();
        return false;
    }
    pts.ComputeDistances();
    return pts.PointAtDistance(distance, out, &direction);
}

bool VzDbPolyline::GetPointOpposite(double distance, double rayLength, CGePoint& opposite, CGePoint& base) const {
    if (!IsClosed())
        return false;
    CGePolyline pts;
    if (!MeasurePoints(*this, pts, true))
        return false;
    // The first point repeated at the end makes the closing segment part of the walk; flagged closed, the
    // list is the outline the ray crosses.
    pts.closed = 1;
    pts.ComputeDistances();
    return pts.WidthAcross(distance, rayLength, opposite, &base);
}

// ---- the segment under a point ----

VzVertex* VzDbPolyline::FindSegmentAt(const CGePoint& p, double tolerance) const {
    // The drawn curve at a moderate resolution: 64 segments per full turn for arcs and corners, 15 steps
    // per span for the curve kinds. Each point carries the vertex its segment starts at.
    const int32_t requested = fit == kFitBulge || fit == kFitRound ? 64 : 15;
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    VzFitSink sink(pts, numbers);
    if (!RunFit(VzFitRequest{nullptr, requested, 0.0}, sink) || pts.size() < 2 || numbers.size() < pts.size())
        return nullptr;
    const CGeLine box{p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance};
    const size_t n = pts.size();
    const size_t segments = IsClosed() ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[(i + 1) % n];
        if (BoxCrossesSegment(box, CGeLine{a.x, a.y, b.x, b.y}))
            return GetVertex(numbers[i]);
    }
    return nullptr;
}
