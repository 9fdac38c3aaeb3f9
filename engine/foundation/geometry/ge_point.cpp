/*
 * Moves, mirrors, measures and classifies points and directed segments held as plain doubles.
 * Operations with a separate output work on a copy or a complete temporary and assign it last, so
 * the output may be the input itself. Rotations and polar moves get their cosine and sine from
 * CachedCosSin, while InverseLinkTransform keeps a cache of its own in GeState(). GeState() also
 * supplies the point tolerance and the origin for ClassifyFromOrigin, so those results depend on
 * shared library state as well as on the arguments.
 */
#include "foundation/geometry/ge_point.h"

#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/geom_state.h"

namespace {

// Rotation about (cx, cy) with a known cosine and sine.
void Rotate(double& x, double& y, double cx, double cy, double c, double s)
{
    // Both differences are taken before x is overwritten, since the y line still needs the old x.
    // Turning (2, 1) about (1, 1) with c = 0 and s = 1 gives dx = 1, dy = 0 and the result (1, 2).
    const double dx = x - cx;
    const double dy = y - cy;
    x = c * dx - s * dy + cx;
    y = c * dy + s * dx + cy;
}

// Reflection of (px, py) across y = m*x + b through the foot of the perpendicular. The foot is written
// with the perpendicular slope -1/m multiplied out, so a horizontal line (m = 0) needs no special case.
void MirrorAcrossSlope(double& px, double& py, double m, double b)
{
    // The divisor is at least 1, so no finite slope divides by zero. For y = x (m = 1, b = 0) and
    // the point (2, 0) the foot is (1, 1) and the mirrored point (0, 2).
    const double fx = (m * py + px - m * b) / (m * m + 1.0);
    const double fy = m * fx + b;
    px = 2.0 * fx - px;
    py = 2.0 * fy - py;
}
}  // namespace

// ---- CGePoint

double CGePoint::AngleTo(const CGePoint& other) const { return VectorAngle(other.x - x, other.y - y); }

void CGePoint::RotateAbout(const CGePoint& centre, double angle)
{
    double c, s;
    CachedCosSin(angle, c, s);
    Rotate(x, y, centre.x, centre.y, c, s);
}

void CGePoint::RotatedAbout(CGePoint& out, const CGePoint& centre, double angle) const
{
    CGePoint p = *this;
    p.RotateAbout(centre, angle);
    out = p;
}

void CGePoint::MovePolar(double angle, double distance)
{
    double c, s;
    CachedCosSin(angle, c, s);
    x += distance * c;
    y += distance * s;
}

void CGePoint::TransformByChain(const TransformLink* first) { MapThroughChain(first, x, y); }

double CGePoint::DistToLine(const CGeLine& line) const
{
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    const double len = VectorLength(dx, dy);
    // A zero length gives no direction and would divide by zero below.
    if (len == 0.0)
        return VectorLength(x - line.x1, y - line.y1);
    // The cross product is length times distance, so dividing by the length leaves the distance.
    // For (0, 0)-(4, 0) and the point (1, 3) it is 12 / 4 = 3.
    return std::fabs(dx * (y - line.y1) - dy * (x - line.x1)) / len;
}

int CGePoint::NearestInArray(const CGePoint* points, int count, CGePoint* nearest, int* outIndex) const
{
    if (points == nullptr || count < 1)
        return -1;
    double best = 1e12;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        const double d = VectorLength(points[i].x - x, points[i].y - y);
        // The strict comparison keeps the first of equal distances, and a NaN distance fails it,
        // so such a point is passed over.
        if (d < best) {
            best = d;
            index = i;
        }
    }
    if (nearest != nullptr)
        *nearest = points[index];
    if (outIndex != nullptr)
        *outIndex = index;
    return index;
}

// ---- CGeLine (the intersections are in ge_segment_intersect.cpp)

double CGeLine::Length() const { return VectorLength(x2 - x1, y2 - y1); }

double CGeLine::SignedDistTo(const CGePoint& p) const
{
    const double len = Length();
    if (len == 0.0)
        return VectorLength(p.x - x1, p.y - y1);
    // For (0, 0)-(4, 0) and p = (1, -3), which lies to the right, this is 4 * 3 / 4 = +3.
    return ((x2 - x1) * (y1 - p.y) - (y2 - y1) * (x1 - p.x)) / len;
}

int CGeLine::ClassifyPoint(const CGePoint& p, double crossTolerance) const
{
    // The start is tested first, so when both ends are within tolerance of p the answer is
    // kGeSideAtStart.
    if (PointsSameWithinTolerance(p, Start()))
        return kGeSideAtStart;
    if (PointsSameWithinTolerance(p, End()))
        return kGeSideAtEnd;
    // The cross product grows with the segment length: a crossTolerance of 1 allows a distance of
    // 0.1 from a segment of length 10, but 1 from a segment of length 1.
    const double c = (x2 - x1) * (p.y - y1) - (y2 - y1) * (p.x - x1);
    if (c > crossTolerance)
        return kGeSideLeft;
    if (c < -crossTolerance)
        return kGeSideRight;
    if ((p.x - x1) * (x2 - x1) < 0.0 || (p.y - y1) * (y2 - y1) < 0.0)
        return kGeSideBehind;
    if (VectorLength(p.x - x1, p.y - y1) > Length())
        return kGeSideBeyond;
    return kGeSideBetween;
}

void CGeLine::ExtendEnds(double a, double b)
{
    const double len = Length();
    if (len == 0.0)
        return;  // no direction to extend along
    // The direction is fixed before either end moves, so both ends shift along the original line.
    // With a = 1 and b = 2, (0, 0)-(10, 0) becomes (-1, 0)-(12, 0).
    const double ux = (x2 - x1) / len;
    const double uy = (y2 - y1) / len;
    if (a != 0.0) {
        x1 -= a * ux;
        y1 -= a * uy;
    }
    if (b != 0.0) {
        x2 += b * ux;
        y2 += b * uy;
    }
}

void CGeLine::Reverse()
{
    const CGeLine r{x2, y2, x1, y1};
    *this = r;
}

// ---- free point operations

bool PointsSameWithin(const CGePoint& a, const CGePoint& b, double tolerance)
{
    // A negative tolerance would make the window below reject even identical points, hence the
    // exact comparison.
    if (tolerance <= 0.0)
        return a.x == b.x && a.y == b.y;
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool PointsSameWithinTolerance(const CGePoint& a, const CGePoint& b)
{
    return PointsSameWithin(a, b, GeState().PointTolerance);
}

void PolarPoint(const CGePoint& base, CGePoint& out, double angle, double distance)
{
    double c, s;
    CachedCosSin(angle, c, s);
    out = CGePoint{base.x + distance * c, base.y + distance * s};
}

void MirrorPointAboutLine(CGePoint& point, const CGeLine& line)
{
    // A vertical line has no finite slope, so it must be handled before the division below. A
    // zero-length segment also ends here and acts as a vertical line through its x.
    if (line.x1 == line.x2) {
        point.x = 2.0 * line.x1 - point.x;
        return;
    }
    if (line.y1 == line.y2) {
        point.y = 2.0 * line.y1 - point.y;
        return;
    }
    const double m = (line.y2 - line.y1) / (line.x2 - line.x1);
    MirrorAcrossSlope(point.x, point.y, m, line.y1 - m * line.x1);
}

void MirrorPointAboutSlopeLine(CGePoint& point, double m, double b) { MirrorAcrossSlope(point.x, point.y, m, b); }

void TransformPointByChain(const CGePoint& point, CGePoint& out, const TransformLink* first)
{
    CGePoint p = point;
    p.TransformByChain(first);
    out = p;
}

bool InverseLinkTransform(CGePoint& point, const TransformLink& link)
{
    // Refused before the cache is touched, because both scales are divisors below.
    if (link.scaleX == 0.0 || link.scaleY == 0.0)
        return false;
    GeAngleCache& cache = GeState().InverseLinkCache;
    const double minus = -link.angle;
    // Written as a negated equality so that a NaN on either side counts as a miss and the values
    // are computed afresh.
    if (!(minus == cache.angle)) {
        cache.angle = minus;
        cache.cos = std::cos(minus);
        cache.sin = std::sin(minus);
    }
    // The steps must run in this order: target removed, rotation undone, scales divided out, base
    // added. With base (0, 0), target (10, 0), angle 0 and both scales 2, the point (14, 6)
    // becomes (4, 6) and then (2, 3).
    const double u = point.x - link.targetX;
    const double v = point.y - link.targetY;
    const double ru = u * cache.cos - v * cache.sin;
    const double rv = u * cache.sin + v * cache.cos;
    point.x = ru / link.scaleX + link.baseX;
    point.y = rv / link.scaleY + link.baseY;
    return true;
}

double SignedProjectedDistance(const CGePoint& from, const CGePoint& to, double angle)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double d = VectorLength(dx, dy);
    // The projection on the angle decides only the sign; the size is the full distance. From (0,
    // 0) to (-3, 4) at angle 0 the projection is -3 and the result -5.
    return dx * std::cos(angle) + dy * std::sin(angle) < 0.0 ? -d : d;
}

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int ClassifyFromOrigin(const CGePoint& target, const CGePoint& query)
{
    const CGePoint& o = GeState().ClassifyOrigin;
    const double tx = target.x - o.x;
    const double ty = target.y - o.y;
    const double px = query.x - o.x;
    const double py = query.y - o.y;
    // Positive means the query is to the right: with the origin at (0, 0), target (4, 0) and query
    // (1, -1), s is 4 and the code 0. These codes are not GeSegmentSide values, where 0 is left
    // and 1 is right.
    const double s = ty * px - tx * py;
    if (s > 0.0)
        return 0;
    if (s < 0.0)
        return 1;
    if (tx * px < 0.0 || ty * py < 0.0)
        return 3;
    if (VectorLength(px, py) < VectorLength(tx, ty))
        return 2;
    if (query.x == o.x && query.y == o.y)
        return 5;
    if (query.x != target.x || query.y != target.y)
        return 4;
    return 6;
}
