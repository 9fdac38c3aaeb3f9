// The polyline's offset: the method of its fit kind, and the new polyline made from the result.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "database/drawing.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_offset_curve.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/polyline_offset.h"

// Named so that the helpers stay apart from other files of a unity build.
namespace offset_vertices {

// Far beyond any drawing; within it the squares of distances the offset geometry takes stay finite.
constexpr double kMaxOffsetDistance = 1e100;

// Every vertex moved along its corner's bisector (the foundation's vertex offset), keeping its other fields.
VzOffsetCurve MovedVertices(const VzDbPolyline& pl, double distance) {
    VzOffsetCurve out;
    out.closed = pl.IsClosed();
    std::vector<CGePoint> pts;
    for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next()) {
        pts.push_back(v->Point());
        out.v.push_back(VzOffsetVertex{v->Point(), v->bulge, v->z, v->flags, v->startWidth, v->endWidth});
    }
    std::vector<CGePoint> moved;
    OffsetPointsRight(pts, out.closed, distance, moved);
    for (size_t i = 0; i < moved.size(); ++i)
        out.v[i].p = moved[i];
    return out;
}

}  // namespace offset_vertices

bool VzDbPolyline::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked() || vertexCount < 2 ||
        !(std::fabs(distance) <= offset_vertices::kMaxOffsetDistance))
        return false;
    switch (fit) {
    case kFitBulge:
        return OffsetSegments(distance, count, first);
    case kFitRound:
        return OffsetRounded(distance, count, first);
    default:
        return OffsetControlPoints(distance, count, first);
    }
}

bool VzDbPolyline::OffsetRounded(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzOffsetCurve curve = offset_vertices::MovedVertices(*this, distance);
    // A rounded corner on the outside of the offset grows by the distance, one on the inside shrinks.
    std::vector<CGePoint> pts;
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        pts.push_back(v->Point());
    std::vector<long> prev;
    std::vector<long> next;
    DistinctNeighbours(pts, IsClosed(), prev, next);
    for (size_t i = 0; i < pts.size(); ++i) {
        double& radius = curve.v[i].bulge;
        if (prev[i] < 0 || next[i] < 0 || radius == 0.0)
            continue;
        const double opening = NormalizeAngle(pts[i].AngleTo(pts[prev[i]]) - pts[i].AngleTo(pts[next[i]]));
        radius = std::max(opening < gecurve::kPi ? radius + distance : radius - distance, 0.0);
    }
    first = AddOffsetPolyline(curve, plineFlags & ~kPlineConstRadius);
    count = first ? 1 : 0;
    return true;
}

bool VzDbPolyline::OffsetControlPoints(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    first = AddOffsetPolyline(offset_vertices::MovedVertices(*this, distance), plineFlags);
    count = first ? 1 : 0;
    return true;
}

VzDbPolyline* VzDbPolyline::AddOffsetPolyline(const VzOffsetCurve& curve, uint32_t flags) const {
    VzDbPolyline* pl = AddPolylineToBlock(owner, fit, false, nullptr);
    if (!pl)
        return nullptr;
    PassCommonTo(*pl);
    // The addition is recorded as a whole when it is announced: the vertices get no records of their own.
    pl->SetPendingAdd(false);
    bool widths = false;
    for (const VzOffsetVertex& v : curve.v) {
        auto* vertex = new VzVertex(pl, v.p, v.bulge, v.startWidth, v.endWidth);
        vertex->z = v.z;
        vertex->flags = v.flags;
        pl->LinkVertex(vertex);
        widths = widths || v.startWidth > 0.0 || v.endWidth > 0.0;
    }
    pl->plineFlags = (flags & ~(kPlineClosed | kPlineHasWidths)) | (curve.closed ? kPlineClosed : 0u) |
                     (widths ? kPlineHasWidths : 0u);
    if (flags & kPlineConstWidth)
        pl->width = width;
    pl->startAngle = startAngle;
    pl->endAngle = endAngle;
    pl->roundRadius = roundRadius;
    pl->SetClosedFlag(curve.closed);
    pl->Update();
    NotifyEntityAdded(pl->GetDrawing(), pl, false);
    return pl;
}
