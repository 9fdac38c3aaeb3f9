#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polygon_list.h"

// Point in polygon by the crossing count of a ray from the point towards +x.
//
// An edge takes part when the horizontal through the point meets it with the lower end included and the
// upper end excluded, so that a ray through a vertex counts the vertex once where the boundary passes
// through it and twice (or not at all) where the vertex is a local top or bottom.

namespace {

// True when the edge a -> b crosses the ray's line and has an end at or right of px; the crossing abscissa
// goes to x.
bool EdgeCrossesLevel(const CGePoint& a, const CGePoint& b, double px, double py, double& x) {
    if (!(a.x >= px || b.x >= px))
        return false;
    if (!((a.y <= py && py < b.y) || (b.y <= py && py < a.y)))
        return false;
    x = a.x == b.x ? a.x : a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x);
    return true;
}

}  // namespace

int PointInPolygon(const CGePoint* points, size_t count, const CGePoint& p) {
    if (!points || count < 3)
        return 0;
    const double t = GeState().PointTolerance;
    bool inside = false;
    const CGePoint* a = &points[count - 1];
    for (size_t i = 0; i < count; ++i) {
        const CGePoint* b = &points[i];
        double x = 0.0;
        if (EdgeCrossesLevel(*a, *b, p.x, p.y, x)) {
            if (p.x - t < x && x < p.x + t)
                return 2;
            if (x > p.x)
                inside = !inside;
        }
        a = b;
    }
    return inside ? 1 : 0;
}

int PolylineContainsPoint(const CGePolyline& polyline, const CGePoint& p) {
    if (polyline.Count() < 3)
        return 0;
    const CGeVertex* first = polyline.First();
    const CGeVertex* last = polyline.Last();
    const double t = GeState().PointTolerance;

    const CGeLine box{p.x - t, p.y - t, p.x + t, p.y + t};
    for (const CGeVertex* v = first; v->Next(); v = v->Next()) {
        const CGeVertex* w = v->Next();
        if (BoxCrossesSegment(box, CGeLine{v->x, v->y, w->x, w->y}))
            return 2;
    }
    if (polyline.IsClosed() && BoxCrossesSegment(box, CGeLine{last->x, last->y, first->x, first->y}))
        return 2;

    // Keep vertices off the test line: a point level with a vertex is raised by half the tolerance.
    double py = p.y;
    for (const CGeVertex* v = first; v; v = v->Next()) {
        if (v->y == p.y) {
            py = p.y + t / 2.0;
            break;
        }
    }

    bool inside = false;
    const CGeVertex* a = last;
    for (const CGeVertex* b = first; b; a = b, b = b->Next()) {
        double x = 0.0;
        if (EdgeCrossesLevel(a->Point(), b->Point(), p.x, py, x) && x > p.x)
            inside = !inside;
    }
    return inside ? 1 : 0;
}

int CGePolyline::ContainsPoint(const CGePoint& p) const { return PolylineContainsPoint(*this, p); }

bool CGeEllipse::ContainsPoint(const CGePoint& p) const {
    CGePoint points[kMaxPoints];
    const int n = ComputePoints(points, 64);
    return n > 0 && PointInPolygon(points, static_cast<size_t>(n), p) == 1;
}
