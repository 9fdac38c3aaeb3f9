// Segment x circle, circle x circle and the walks over vertex lists that the pair operations reduce to.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect_detail.h"

namespace geintersect {

namespace {
// Two circles crossing at a half-chord whose square is at or below this are taken as not crossing.
constexpr double kLeastHalfChordSquared = 1e-6;

CGePoint Along(const CGePoint& from, double c, double s, double distance)
{
    return CGePoint{from.x + distance * c, from.y + distance * s};
}
}  // namespace

void SegmentCircle(const CGeLine& seg, const CGePoint& centre, double radius, bool unbounded, PointSink& sink)
{
    if (!Finite(seg) || !gecurve::AllFinite({centre.x, centre.y, radius}))
        return;
    const double r0 = radius > 0.0 ? radius : 0.0;
    const double dx = seg.x2 - seg.x1;
    const double dy = seg.y2 - seg.y1;
    const double length = std::hypot(dx, dy);
    if (length == 0.0 && unbounded)
        return;  // a point has no line to stand for

    // The centre in the segment's frame: t along the segment from its start, r across it.
    double c, s;
    CachedCosSin(VectorAngle(dx, dy), c, s);
    const CGePoint start = seg.Start();
    const double px = centre.x - start.x;
    const double py = centre.y - start.y;
    const double t = px * c + py * s;
    const double r = std::fabs(py * c - px * s);
    const double tau = GeState().TangencyTolerance;

    const auto take = [&](double at) {
        if (unbounded || (at >= 0.0 && at <= length))
            sink.Offer(Along(start, c, s, at));
    };
    if (r0 + tau <= r)
        return;
    if (r > r0 - tau) {
        take(t);  // touching within the tolerance band: the foot of the perpendicular
        return;
    }
    const double a = std::sqrt(r0 * r0 - r * r);
    take(t - a);
    take(t + a);
}

void CircleCircle(const CGePoint& c1, double r1, const CGePoint& c2, double r2, PointSink& sink)
{
    if (!gecurve::AllFinite({c1.x, c1.y, r1, c2.x, c2.y, r2}))
        return;
    const double ra = r1 > 0.0 ? r1 : 0.0;
    const double rb = r2 > 0.0 ? r2 : 0.0;
    const double dx = c2.x - c1.x;
    const double dy = c2.y - c1.y;
    const double d = std::hypot(dx, dy);
    const double tau = GeState().TangencyTolerance;
    double uc, us;
    CachedCosSin(VectorAngle(dx, dy), uc, us);

    if (d - tau >= ra + rb)
        return;  // apart
    if (ra + rb < d + tau) {
        sink.Offer(Along(c1, uc, us, ra));  // touching from outside
        return;
    }
    if (d + ra - tau < rb && rb < d + ra + tau) {
        // The second circle encloses the first and touches it (equal circles end here too).
        double vc, vs;
        CachedCosSin(VectorAngle(-dx, -dy), vc, vs);
        sink.Offer(Along(c2, vc, vs, rb));
        return;
    }
    if (d + rb - tau < ra && ra < d + rb + tau) {
        sink.Offer(Along(c1, uc, us, ra));  // the first encloses the second and touches it
        return;
    }
    if (d == 0.0)
        return;  // concentric, different radii
    const double x = (ra * ra + d * d - rb * rb) / (2.0 * d);
    const double h2 = ra * ra - x * x;
    if (h2 <= kLeastHalfChordSquared)
        return;
    const double h = std::sqrt(h2);
    const CGePoint foot = Along(c1, uc, us, x);
    // u turned a quarter turn counter-clockwise is (-us, uc).
    sink.Offer(Along(foot, -us, uc, h));
    sink.Offer(Along(foot, -us, uc, -h));
}

void SegmentList(const CGeLine& seg, bool segUnbounded, const CGePolyline& list, bool extendList, PointSink& sink)
{
    if (sink.Full())
        return;
    const int own = segUnbounded ? kGeFirstUnbounded : 0;
    ForEachSegment(list, extendList, [&](const CGeLine& piece, bool pieceUnbounded) {
        CGePoint p;
        if (seg.Intersect(piece, p, own | (pieceUnbounded ? kGeSecondUnbounded : 0)))
            sink.Offer(p);
        return !sink.Full();
    });
}

namespace {
// A segment of the second list with the box outside which no segment test accepts a meeting point. A bounded
// segment accepts a small overshoot at its ends (a relative 1e-5 of its length) and rounding adds a little;
// the margin covers both ten times over. (Only lines so near parallel that their crossing is lost in rounding
// could tell the difference.) An unbounded segment has no box.
struct Piece {
    CGeLine seg;
    bool unbounded = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

void SetBox(Piece& p)
{
    const CGeLine& s = p.seg;
    const double scale =
        std::fmax(std::fmax(std::fabs(s.x1), std::fabs(s.x2)), std::fmax(std::fabs(s.y1), std::fabs(s.y2)));
    const double margin = 1e-4 * (std::fabs(s.x2 - s.x1) + std::fabs(s.y2 - s.y1)) + 1e-8 * (1.0 + scale);
    p.xmin = std::fmin(s.x1, s.x2) - margin;
    p.xmax = std::fmax(s.x1, s.x2) + margin;
    p.ymin = std::fmin(s.y1, s.y2) - margin;
    p.ymax = std::fmax(s.y1, s.y2) + margin;
}

// True unless both are bounded and their boxes are apart. NaN boxes never count as apart.
bool MayMeet(const Piece& a, const Piece& b)
{
    if (a.unbounded || b.unbounded)
        return true;
    return !(a.xmax < b.xmin || b.xmax < a.xmin || a.ymax < b.ymin || b.ymax < a.ymin);
}

// Consecutive pieces under one box, so that a segment far from a whole run skips it at once.
struct Run {
    size_t first = 0;
    size_t end = 0;
    Piece box;
};
constexpr size_t kRunLength = 32;
}  // namespace

void ListList(const CGePolyline& a, bool extendA, const CGePolyline& b, bool extendB, PointSink& sink)
{
    if (sink.Full())
        return;
    // The second list is walked once per segment of the first: its segments and their boxes are taken out
    // once, in order. The order of the pairs, and so of the points, is that of the plain double walk.
    std::vector<Piece> pieces;
    pieces.reserve(b.Count());
    ForEachSegment(b, extendB, [&](const CGeLine& seg, bool unbounded) {
        Piece p{seg, unbounded};
        SetBox(p);
        pieces.push_back(p);
        return true;
    });
    if (pieces.empty())
        return;
    std::vector<Run> runs;
    for (size_t i = 0; i < pieces.size(); i += kRunLength) {
        Run r{i, std::min(i + kRunLength, pieces.size()), pieces[i]};
        for (size_t k = i; k < r.end; ++k) {
            const Piece& p = pieces[k];
            // An unbounded segment, or a NaN or infinite coordinate, anywhere in the run: never skip it.
            if (p.unbounded || !gecurve::AllFinite({p.xmin, p.ymin, p.xmax, p.ymax}))
                r.box.unbounded = true;
            r.box.xmin = std::fmin(r.box.xmin, p.xmin);
            r.box.ymin = std::fmin(r.box.ymin, p.ymin);
            r.box.xmax = std::fmax(r.box.xmax, p.xmax);
            r.box.ymax = std::fmax(r.box.ymax, p.ymax);
        }
        runs.push_back(r);
    }

    ForEachSegment(a, extendA, [&](const CGeLine& seg, bool aUnbounded) {
        Piece pa{seg, aUnbounded};
        SetBox(pa);
        if (!gecurve::AllFinite({pa.xmin, pa.ymin, pa.xmax, pa.ymax}))
            pa.unbounded = true;  // let the segment test itself decide
        const int own = aUnbounded ? kGeFirstUnbounded : 0;
        for (const Run& run : runs) {
            if (!MayMeet(pa, run.box))
                continue;
            for (size_t k = run.first; k < run.end; ++k) {
                const Piece& pb = pieces[k];
                if (!MayMeet(pa, pb))
                    continue;
                CGePoint p;
                if (seg.Intersect(pb.seg, p, own | (pb.unbounded ? kGeSecondUnbounded : 0))) {
                    sink.Offer(p);
                    if (sink.Full())
                        return false;
                }
            }
        }
        return true;
    });
}

void ListCircle(const CGePolyline& list, bool extendList, const CGePoint& centre, double radius, PointSink& sink)
{
    if (sink.Full())
        return;
    ForEachSegment(list, extendList, [&](const CGeLine& piece, bool pieceUnbounded) {
        SegmentCircle(piece, centre, radius, pieceUnbounded, sink);
        return !sink.Full();
    });
}

}  // namespace geintersect
