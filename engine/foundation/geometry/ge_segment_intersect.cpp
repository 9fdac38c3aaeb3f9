/*
 * Finds where two segments, or the unbounded lines through them, meet. Cross products give the
 * meeting point as a parameter on a line, 0 at its start and 1 at its end, and parallel lines fall
 * back on comparing ends or sides. Intersect allows a small slack at bounded ends.
 * IntersectSegments and SegmentsCross get the second parameter by calling SegmentIntersection
 * again with the roles swapped, and test both without slack.
 */
#include "foundation/geometry/ge_segment_intersect.h"

#include <cmath>
#include <numbers>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_segment.h"

namespace {
// Cross products at or below this are taken as parallel lines (the raw product, not scaled by the lengths).
constexpr double kParallelCross = 1e-7;
// Parameter range a bounded segment accepts in CGeLine::Intersect.
constexpr double kParamLo = -1e-5;
// The slack is in parameter units, so it grows with the segment: about 0.01 on a length of 1000.
constexpr double kParamHi = 1.00001;

bool Accepted(double t) { return t >= kParamLo && t <= kParamHi; }

bool SameExactly(double x1, double y1, double x2, double y2) { return x1 == x2 && y1 == y2; }

// Written so that a NaN cross product counts as parallel: no parameter is ever taken from it.
bool Parallel(double cross) { return !(std::fabs(cross) > kParallelCross); }
}  // namespace

// False leaves out unchanged.
bool CGeLine::Intersect(const CGeLine& b, CGePoint& out, int flags) const
{
    const double cross = (x2 - x1) * (b.y2 - b.y1) - (y2 - y1) * (b.x2 - b.x1);
    if (Parallel(cross)) {
        // Must come before the end tests below, which would report a shared end for coinciding
        // segments.
        if (SegmentsEqual(*this, b) || SegmentsEqualReversed(*this, b))
            return false;
        if (SameExactly(x1, y1, b.x1, b.y1) || SameExactly(x1, y1, b.x2, b.y2)) {
            out = Start();
            return true;
        }
        if (SameExactly(x2, y2, b.x1, b.y1) || SameExactly(x2, y2, b.x2, b.y2)) {
            out = End();
            return true;
        }
        return false;
    }

    int mode = flags;
    // A value outside the mode range is read as bits; the first-unbounded bit is tested first and
    // wins when both are set.
    if (mode < kGeBothBounded || mode > kGeBothUnbounded) {
        if (flags & kGeFirstUnbounded)
            mode = kGeFirstUnbounded;
        else if (flags & kGeSecondUnbounded)
            mode = kGeSecondUnbounded;
        else
            return false;
    }

    // For (0,0)-(4,0) and b (1,-1)-(1,3), cross is 16 and t = 4/16 = 0.25, giving the point (1,0).
    const double t = -((x1 - b.x1) * (b.y2 - b.y1) + (y1 - b.y1) * (b.x1 - b.x2)) / cross;
    const auto pointOfA = [&] { return CGePoint{x1 + t * (x2 - x1), y1 + t * (y2 - y1)}; };
    const auto paramOfB = [&] {
        return -((b.x1 - x1) * (y2 - y1) + (b.y1 - y1) * (x1 - x2)) /
               ((b.y2 - b.y1) * (x1 - x2) + (b.x2 - b.x1) * (y2 - y1));
    };
    const auto pointOfB = [&](double u) { return CGePoint{b.x1 + u * (b.x2 - b.x1), b.y1 + u * (b.y2 - b.y1)}; };

    switch (mode) {
    case kGeBothUnbounded:
        out = pointOfA();
        return true;
    case kGeSecondUnbounded:
        if (!Accepted(t))
            return false;
        out = pointOfA();
        return true;
    case kGeFirstUnbounded: {
        const double u = paramOfB();
        if (!Accepted(u))
            return false;
        out = pointOfB(u);
        return true;
    }
    default: {
        if (!Accepted(t))
            return false;
        const double u = paramOfB();
        if (!Accepted(u))
            return false;
        out = pointOfB(u);
        return true;
    }
    }
}

// Returns 2 for crossing lines, 1 for parallel ones with this start off b's line, else 0. Only 2
// writes t, which may lie outside 0..1.
int CGeLine::SegmentIntersection(const CGeLine& b, double* t) const
{
    const double cross = (x2 - x1) * (b.y2 - b.y1) - (y2 - y1) * (b.x2 - b.x1);
    if (Parallel(cross)) {
        const int side = b.ClassifyPoint(Start(), 0.0);
        return side == kGeSideLeft || side == kGeSideRight ? 1 : 0;
    }
    if (t != nullptr)
        *t = -((x1 - b.x1) * (b.y2 - b.y1) + (y1 - b.y1) * (b.x1 - b.x2)) / cross;
    return 2;
}

int IntersectSegments(const CGeLine& a, const CGeLine& b, CGePoint* out, double lo1, double hi1, double lo2,
                      double hi2)
{
    double t = 0.0;
    const int r = a.SegmentIntersection(b, &t);
    if (r == 1) {
        if (out != nullptr)
            *out = CGePoint{0.0, 0.0};
        return kGeMeetParallel;
    }

    // An end of a shared with b: they meet there when the lines cross, or when b continues a straight on.
    const CGePoint aEnd = a.End();
    const CGePoint* farEnd = nullptr;
    const CGePoint bStart = b.Start();
    const CGePoint bEnd = b.End();
    if (PointsSameWithinTolerance(aEnd, bStart))
        farEnd = &bEnd;
    else if (PointsSameWithinTolerance(aEnd, bEnd))
        farEnd = &bStart;
    // Only the end of a is tested here, not its start, and the parameter ranges are not applied.
    if (farEnd != nullptr) {
        if (out != nullptr)
            *out = aEnd;
        if (r == 2)
            return kGeMeetInRange;
        // On one line, b must lead away from a: after (0,0)-(2,0), a far end at (5,0) gives a
        // straight angle, while (1,0) folds back over a and gives none, though out is already set.
        const double sweep = SweepAngle(a.Start(), aEnd, *farEnd);
        constexpr double kPi = std::numbers::pi;
        return sweep > kPi - 0.01 && sweep < kPi + 0.01 ? kGeMeetInRange : kGeMeetNone;
    }

    if (r == 0)
        return kGeMeetNone;
    if (out != nullptr)
        SegmentPointAt(a, t, *out);
    // Negated so that a NaN parameter counts as outside; out already holds the point.
    if (!(t >= lo1 && t <= hi1))
        return kGeMeetOutsideRange;
    double u = 0.0;
    // Swapping the roles only flips the sign of the cross product, so this call also finds the
    // lines crossing and fills u.
    b.SegmentIntersection(a, &u);
    return u >= lo2 && u <= hi2 ? kGeMeetInRange : kGeMeetOutsideRange;
}

// Touching ends count, as t or u is then exactly 0 or 1; parallel segments never do, even when
// they overlap.
bool SegmentsCross(const CGeLine& a, const CGeLine& b)
{
    double t = 0.0;
    if (a.SegmentIntersection(b, &t) != 2 || !(t >= 0.0 && t <= 1.0))
        return false;
    double u = 0.0;
    return b.SegmentIntersection(a, &u) == 2 && u >= 0.0 && u <= 1.0;
}
