/*
 * Measures, classifies, reshapes and divides directed segments. Many operations take their
 * direction from UnitDirection, and when it refuses a segment the measuring ones fall back to the
 * start point while the reshaping ones leave the segment as it is. Tolerant classification and
 * splitting instead rotate the point into a frame where the segment runs along +x from its start,
 * so that side and extent become plain comparisons. Rotation and mirroring apply the CGePoint
 * operations to copies of both ends and then rebuild the segment.
 */
#include "foundation/geometry/ge_segment.h"

#include <cmath>

#include "foundation/geometry/angles.h"

namespace {

// Square window with its edges included; a NaN coordinate or a negative h never matches.
bool WithinSquare(const CGePoint& p, double x, double y, double h)
{
    return std::fabs(p.x - x) <= h && std::fabs(p.y - y) <= h;
}
}  // namespace

bool UnitDirection(const CGeLine& seg, double& ux, double& uy)
{
    const double len = seg.Length();
    // The negated test also catches a NaN length. The outputs are not written on this path, so
    // callers must not read ux and uy after false.
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    ux = (seg.x2 - seg.x1) / len;
    uy = (seg.y2 - seg.y1) / len;
    return std::isfinite(ux) && std::isfinite(uy);
}

// Measures the position t along the direction and clamps it to the ends. For (0, 0)-(10, 0), the
// point (3, 4) has t = 3 and distance 4, while (13, 4) has t = 13, so the nearest point is the end
// (10, 0) and the distance 5.
double DistToSegment(const CGeLine& seg, const CGePoint& p, CGePoint* nearest, double* along)
{
    const double px = p.x - seg.x1;
    const double py = p.y - seg.y1;
    const double len = seg.Length();
    double ux, uy;
    if (!UnitDirection(seg, ux, uy)) {
        if (nearest != nullptr)
            *nearest = seg.Start();
        if (along != nullptr)
            *along = 0.0;
        return VectorLength(px, py);
    }
    const double t = px * ux + py * uy;
    if (t < 0.0) {
        if (nearest != nullptr)
            *nearest = seg.Start();
        if (along != nullptr)
            *along = 0.0;
        return VectorLength(px, py);
    }
    if (t > len) {
        // The distance below still reads p after this write, so `nearest` must not point to p
        // itself.
        if (nearest != nullptr)
            *nearest = seg.End();
        if (along != nullptr)
            *along = len;
        return VectorLength(p.x - seg.x2, p.y - seg.y2);
    }
    if (nearest != nullptr)
        *nearest = CGePoint{seg.x1 + t * ux, seg.y1 + t * uy};
    if (along != nullptr)
        *along = t;
    return std::fabs(px * uy - py * ux);
}

// Unlike DistToSegment this does not clamp: for (0, 0)-(10, 0) and the point (13, 4) the foot is
// (13, 0), along 13 and across 4. Before the start `along` is negative.
double ProjectOnLine(const CGeLine& seg, const CGePoint& p, CGePoint* foot, double* along, double* across)
{
    const double px = p.x - seg.x1;
    const double py = p.y - seg.y1;
    double ux, uy;
    double t = 0.0;
    double d;
    // The foot and t begin with the answers for a segment without a usable direction, so the else
    // branch only has to supply the distance.
    CGePoint f = seg.Start();
    if (UnitDirection(seg, ux, uy)) {
        t = px * ux + py * uy;
        f = CGePoint{seg.x1 + t * ux, seg.y1 + t * uy};
        d = std::fabs(px * uy - py * ux);
    } else {
        d = VectorLength(px, py);
    }
    if (foot != nullptr)
        *foot = f;
    if (along != nullptr)
        *along = t;
    if (across != nullptr)
        *across = d;
    return d;
}

int PerpendicularFoot(const CGePoint& p, const CGeLine& seg, CGePoint* foot)
{
    const double dx = seg.x2 - seg.x1;
    const double dy = seg.y2 - seg.y1;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0) {
        if (foot != nullptr)
            *foot = seg.Start();
        return kGeSideAtStart;
    }
    // Dividing by the squared length gives t as a fraction of the segment, without a square root:
    // for (0, 0)-(10, 0) and p = (3, 4) it is 30 / 100 = 0.3.
    const double t = ((p.x - seg.x1) * dx + (p.y - seg.y1) * dy) / len2;
    if (foot != nullptr)
        *foot = CGePoint{seg.x1 + t * dx, seg.y1 + t * dy};
    if (t == 0.0)
        return kGeSideAtStart;
    if (t == 1.0)
        return kGeSideAtEnd;
    if (t < 0.0)
        return kGeSideBehind;
    if (t > 1.0)
        return kGeSideBeyond;
    if (t > 0.0 && t < 1.0)
        return kGeSideBetween;
    return 0;  // NaN
}

// Here d is a true distance, whatever the segment length, whereas CGeLine::ClassifyPoint compares
// a raw cross product.
int ClassifyPointTol(const CGeLine& seg, const CGePoint& p, double d)
{
    if (WithinSquare(p, seg.x1, seg.y1, d))
        return kGeSideAtStart;
    if (WithinSquare(p, seg.x2, seg.y2, d))
        return kGeSideAtEnd;
    CGePoint q;
    // Turning by minus the segment's direction makes q.y - seg.y1 the signed distance to the left.
    // For (0, 0)-(0, 10) and p = (-2, 5), q is (5, 2), so with d = 0.1 the point is on the left.
    p.RotatedAbout(q, seg.Start(), -VectorAngle(seg.x2 - seg.x1, seg.y2 - seg.y1));
    if (q.y - seg.y1 > d)
        return kGeSideLeft;
    if (q.y - seg.y1 < -d)
        return kGeSideRight;
    if (q.x < seg.x1)
        return kGeSideBehind;
    if (q.x > seg.x1 + seg.Length())
        return kGeSideBeyond;
    return kGeSideBetween;
}

void ExtendSegmentByFractions(CGeLine& seg, double fa, double fb)
{
    // Both fractions refer to the length before the change: 0.1 and 0.5 on a length of 10 add 1
    // and 5, giving 16.
    const double len = seg.Length();
    seg.ExtendEnds(fa * len, fb * len);
}

void SetSegmentLength(CGeLine& seg, double d)
{
    double ux, uy;
    if (d == 0.0 || !UnitDirection(seg, ux, uy))
        return;
    // The sign picks the end that stays: a positive d keeps the start, a negative one keeps the
    // end. With d = -4, (0, 0)-(10, 0) becomes (6, 0)-(10, 0).
    if (d > 0.0) {
        seg.x2 = seg.x1 + d * ux;
        seg.y2 = seg.y1 + d * uy;
    } else if (d < 0.0) {
        seg.x1 = seg.x2 + d * ux;
        seg.y1 = seg.y2 + d * uy;
    }
}

void SetSegmentAngle(CGeLine& seg, double angle) { SetSegmentEndPolar(seg, angle, seg.Length()); }

void SetSegmentEndPolar(CGeLine& seg, double angle, double distance)
{
    double c, s;
    CachedCosSin(angle, c, s);
    seg.x2 = seg.x1 + distance * c;
    seg.y2 = seg.y1 + distance * s;
}

void SegmentFromPolar(CGeLine& out, const CGePoint& point, double angle, double behind, double ahead)
{
    double c, s;
    CachedCosSin(angle, c, s);
    // `behind` is measured against the direction: point (5, 0), angle 0, behind 2 and ahead 3 give
    // (3, 0)-(8, 0).
    out = CGeLine{point.x - behind * c, point.y - behind * s, point.x + ahead * c, point.y + ahead * s};
}

void OffsetSegmentRight(CGeLine& seg, double d)
{
    double ux, uy;
    if (!UnitDirection(seg, ux, uy))
        return;
    // direction - pi/2 is (uy, -ux)
    seg.x1 += d * uy;
    // For (0, 0)-(10, 0) and d = 1 both ends move to y = -1; a negative d moves the segment left.
    seg.y1 -= d * ux;
    seg.x2 += d * uy;
    seg.y2 -= d * ux;
}

void RotateSegmentAbout(CGeLine& seg, const CGePoint& centre, double angle)
{
    CGePoint a = seg.Start();
    CGePoint b = seg.End();
    a.RotateAbout(centre, angle);
    b.RotateAbout(centre, angle);
    seg = CGeLine{a.x, a.y, b.x, b.y};
}

void RotateSegmentAt(CGeLine& seg, int which, double angle)
{
    // The pivot is a copy, so it stays put while the segment is rewritten. Values of `which` other
    // than 0 (start), 1 (middle) and 2 (end) change nothing.
    CGePoint pivot;
    switch (which) {
    case 0:
        pivot = seg.Start();
        break;
    case 1:
        pivot = CGePoint{(seg.x1 + seg.x2) / 2.0, (seg.y1 + seg.y2) / 2.0};
        break;
    case 2:
        pivot = seg.End();
        break;
    default:
        return;
    }
    RotateSegmentAbout(seg, pivot, angle);
}

void MirrorSegmentAboutLine(CGeLine& seg, const CGeLine& line)
{
    // Both ends are mirrored before seg is assigned, so `line` may be the same object as `seg`.
    CGePoint a = seg.Start();
    CGePoint b = seg.End();
    MirrorPointAboutLine(a, line);
    MirrorPointAboutLine(b, line);
    seg = CGeLine{a.x, a.y, b.x, b.y};
}

void SegmentPointAt(const CGeLine& seg, double t, CGePoint& out)
{
    // t is not limited to 0..1; values outside it give points beyond the ends.
    out = CGePoint{seg.x1 + t * (seg.x2 - seg.x1), seg.y1 + t * (seg.y2 - seg.y1)};
}

void SegmentPointAtDistance(const CGeLine& seg, double d, CGePoint& out)
{
    double ux, uy;
    if (!UnitDirection(seg, ux, uy)) {
        out = seg.Start();
        return;
    }
    out = CGePoint{seg.x1 + d * ux, seg.y1 + d * uy};
}

// `out` needs room for n + 1 points: n = 4 writes the fractions 0, 0.25, 0.5 and 0.75 and then the
// end, and returns 5.
int DivideSegment(const CGeLine& seg, int n, CGePoint* out)
{
    if (n < 2 || n > 1000 || out == nullptr)
        return 0;
    for (int i = 0; i < n; ++i)
        SegmentPointAt(seg, static_cast<double>(i) / n, out[i]);
    // The end is copied, not computed, so it matches the segment's end exactly.
    out[n] = seg.End();
    return n + 1;
}

bool SplitSegmentAtPoint(const CGeLine& seg, const CGePoint& p, double minLength, CGeLine& first, CGeLine& second)
{
    constexpr double kNear = 0.001;
    if (WithinSquare(p, seg.x1, seg.y1, kNear) || WithinSquare(p, seg.x2, seg.y2, kNear))
        return false;
    CGePoint q;
    p.RotatedAbout(q, seg.Start(), -VectorAngle(seg.x2 - seg.x1, seg.y2 - seg.y1));
    const bool onLine = std::fabs(q.y - seg.y1) <= kNear;
    const bool inExtent = q.x >= seg.x1 && q.x <= seg.x1 + seg.Length();
    if (!onLine || !inExtent)
        return false;
    // Both pieces must be strictly longer than minLength; the negated form also refuses a NaN
    // minLength.
    if (!(minLength < VectorLength(p.x - seg.x1, p.y - seg.y1) && minLength < VectorLength(p.x - seg.x2, p.y - seg.y2)))
        return false;
    // The pieces meet at p itself, not at its foot on the line, so they may bend by up to kNear.
    // `first` must not be the same object as `seg`, whose end is read again for `second`.
    first = CGeLine{seg.x1, seg.y1, p.x, p.y};
    second = CGeLine{p.x, p.y, seg.x2, seg.y2};
    return true;
}

// The pairs are tried in a fixed order and the first match wins, so segments that share both ends
// in the same direction give 1, not 4.
int SegmentSharedEnd(const CGeLine& seg, const CGeLine& other, bool useTolerance)
{
    const auto same = [useTolerance](const CGePoint& a, const CGePoint& b) {
        return useTolerance ? PointsSameWithinTolerance(a, b) : (a.x == b.x && a.y == b.y);
    };
    if (same(seg.Start(), other.Start()))
        return 1;
    if (same(seg.Start(), other.End()))
        return 2;
    if (same(seg.End(), other.Start()))
        return 3;
    if (same(seg.End(), other.End()))
        return 4;
    return 0;
}

// Direction counts: a segment and its reverse match only through SegmentsEqualReversed, unless the
// ends themselves coincide within tolerance.
bool SegmentsEqual(const CGeLine& seg, const CGeLine& other)
{
    return PointsSameWithinTolerance(seg.Start(), other.Start()) && PointsSameWithinTolerance(seg.End(), other.End());
}

bool SegmentsEqualReversed(const CGeLine& seg, const CGeLine& other)
{
    return PointsSameWithinTolerance(seg.Start(), other.End()) && PointsSameWithinTolerance(seg.End(), other.Start());
}
