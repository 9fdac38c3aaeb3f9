/*
 * Each test seeds its own engine with a fixed number, draws shapes, calls an intersection function
 * and reads the answer through TablePoints(). That read has to come before the next call, because
 * the calls share one table and refill it. The distance helpers and LineCircleRoots use plain
 * formulas as a yardstick for the library. PlainSegments only spells out the walk over polyline
 * segments and still relies on the library's Intersect for each pair, so that test checks which
 * pairs are visited and in what order, not the crossing formula.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "intersect_test_support.h"
#include "foundation/geometry/curve_util.h"

// Random pairs of segments, arcs, circles and ellipses: every point reported is put back into both curves
// (its distance to each, computed here independently of the library), and where the count can be told
// analytically away from tangency and from the ends, the count is checked too.
namespace {
using namespace intersect_test;
using gecurve::kTwoPi;

// The distribution is built afresh for each draw, so nothing but the engine carries state and a
// test's sequence follows from its seed. Adding, removing or reordering a draw changes every later
// shape in that test.
double Rand(std::mt19937& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// ---- independent distances

double DistSegment(const CGeLine& s, const CGePoint& p)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment, clamped so that points
    // beyond an end are measured to that end. A zero-length segment takes t = 0, which gives the
    // distance to its single point.
    double t = len2 > 0 ? ((p.x - s.x1) * dx + (p.y - s.y1) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(s.x1 + t * dx - p.x, s.y1 + t * dy - p.y);
}

double DistCircle(double cx, double cy, double r, const CGePoint& p)
{
    return std::fabs(std::hypot(p.x - cx, p.y - cy) - r);
}

// How far the point's direction from the arc's centre lies outside the sweep, in radians (0 inside).
double AngleOutsideSweep(const CGeArc& a, const CGePoint& p)
{
    const double dir = std::atan2(p.y - a.cy, p.x - a.cx);
    // The angle is measured from the start in the direction the arc runs, so one comparison with
    // the span serves both signs. With start 0, sweep -pi/2 and direction -pi/4, from is pi/4,
    // which is within the span.
    double from = a.sweep >= 0 ? dir - a.startAngle : a.startAngle - dir;
    // fmod keeps the sign of its first operand, so the result can be negative and needs one more
    // turn to land in the range from 0 to a full turn.
    from = std::fmod(from, kTwoPi);
    if (from < 0)
        from += kTwoPi;
    const double span = std::fabs(a.sweep);
    if (from <= span)
        return 0.0;
    // The point is either past the end of the sweep or short of its start, and the nearer one
    // counts. In degrees, a span of 90 and from = 350 give min(260, 10) = 10.
    return std::min(from - span, kTwoPi - from);
}

double DistArc(const CGeArc& a, const CGePoint& p)
{
    // The result is the radial gap plus the length along the circle back to the nearer end. That
    // is never less than the true distance to the arc, so a value under a test's limit proves the
    // point is at least that close.
    const double out = AngleOutsideSweep(a, p);
    return DistCircle(a.cx, a.cy, a.radius, p) + out * a.radius;
}

// Distance to the whole (true) ellipse: dense sampling of the eccentric parameter, then refined.
double DistEllipse(const CGeEllipse& e, const CGePoint& p)
{
    // The point is turned back by the ellipse's rotation, so that u runs along the r1 axis and v
    // along the r2 axis and the distance can use the unrotated parametric form.
    const double c = std::cos(e.rotation), s = std::sin(e.rotation);
    const double u = (p.x - e.cx) * c + (p.y - e.cy) * s;
    const double v = -(p.x - e.cx) * s + (p.y - e.cy) * c;
    const auto d = [&](double t) { return std::hypot(e.r1 * std::cos(t) - u, e.r2 * std::sin(t) - v); };
    double best = 0, bestD = 1e300;
    // The distance can have more than one local minimum around the ellipse, so the whole turn is
    // sampled first. The search below then only has to refine the best sample, one step to either
    // side.
    for (int i = 0; i < 2048; ++i) {
        const double t = kTwoPi * i / 2048;
        if (d(t) < bestD) {
            bestD = d(t);
            best = t;
        }
    }
    double lo = best - kTwoPi / 2048, hi = best + kTwoPi / 2048;
    // Each round keeps two thirds of the bracket: hi moves to m2 when m1 is nearer, otherwise lo
    // moves to m1. A hundred rounds shrink it by about 2.5e-18, so rounding is what limits the
    // result.
    for (int i = 0; i < 100; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        (d(m1) < d(m2) ? hi : lo) = d(m1) < d(m2) ? m2 : m1;
    }
    return d((lo + hi) / 2);
}

// The largest gap between a 256-segment polygon of the ellipse and the ellipse itself (with room to spare).
double EllipseChordError(const CGeEllipse& e)
{
    const double step = kTwoPi / 256;
    // These are the radii of curvature at the ends of the two axes, and the larger one belongs to
    // the flattest part. For r1 = 4 and r2 = 2 it is max(8, 1) = 8, and the bound comes to about
    // 1.2e-3.
    const double curvatureRadius = std::max(e.r1 * e.r1 / e.r2, e.r2 * e.r2 / e.r1);
    return 2.0 * curvatureRadius * step * step / 8.0 + 1e-9;
}

// Roots of |S + u (E - S) - C|^2 = R^2 as u values (sorted); false when too close to tangency to tell.
bool LineCircleRoots(const CGeLine& s, double cx, double cy, double r, std::vector<double>& roots)
{
    // The list is cleared first, so it is also empty when the function returns false. True with an
    // empty list means a definite miss, while false means undecided, and callers must keep the two
    // apart.
    roots.clear();
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double fx = s.x1 - cx, fy = s.y1 - cy;
    // For the segment (-5, 0) to (5, 0) and the unit circle, a = 100, b = -100 and c = 24, so disc
    // is 400 and the roots are 0.4 and 0.6, the points x = -1 and x = 1. The segment needs a
    // length, since a is a divisor.
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - r * r;
    const double disc = b * b - 4 * a * c;
    // The distance of the line from the centre against the radius, with a margin.
    const double dist = std::fabs(fx * dy - fy * dx) / std::sqrt(a);
    if (std::fabs(dist - r) < 1e-6)
        return false;
    if (disc < 0)
        return true;
    roots.push_back((-b - std::sqrt(disc)) / (2 * a));
    roots.push_back((-b + std::sqrt(disc)) / (2 * a));
    return true;
}

// u is a fraction of the segment, so it is scaled by the length to make the margin a distance of
// 1e-6 whatever the segment's size.
bool NearAnEnd(double u, double len) { return std::fabs(u) * len < 1e-6 || std::fabs(u - 1) * len < 1e-6; }

// The radius comes first in the braces, then the centre. Braces also fix the order of the draws
// from left to right, which the arguments of an ordinary call would not.
CGeCircle RandCircle(std::mt19937& g) { return CGeCircle{Rand(g, 0.3, 5), Rand(g, -3, 3), Rand(g, -3, 3)}; }
CGeLine RandSegment(std::mt19937& g) { return CGeLine{Rand(g, -8, 8), Rand(g, -8, 8), Rand(g, -8, 8), Rand(g, -8, 8)}; }
CGeArc RandArc(std::mt19937& g)
{
    CGeArc a;
    a.radius = Rand(g, 0.3, 5);
    a.cx = Rand(g, -3, 3);
    a.cy = Rand(g, -3, 3);
    a.startAngle = Rand(g, 0, kTwoPi);
    // The size stays below 6.0, less than a full turn, so each arc leaves part of its circle
    // uncovered. The last draw makes about half of the arcs clockwise.
    a.sweep = Rand(g, 0.2, 6.0) * (Rand(g, 0, 1) < 0.5 ? -1 : 1);
    return a;
}
CGeEllipse RandEllipse(std::mt19937& g)
{
    CGeEllipse e;
    // The ranges keep the ellipses from getting too flat, which bounds EllipseChordError: the
    // extreme r1 = 5 with r2 = 0.6 gives a curvature radius of about 41.7 and an allowance of
    // about 6.3e-3.
    e.r1 = Rand(g, 1, 5);
    e.r2 = Rand(g, 0.6, 4);
    e.rotation = Rand(g, 0, kTwoPi);
    e.cx = Rand(g, -2, 2);
    e.cy = Rand(g, -2, 2);
    return e;
}

using IntersectRandom = IntersectTest;

// The segments of a list as the pair operations walk them, written out plainly.
std::vector<std::pair<CGeLine, bool>> PlainSegments(const CGePolyline& p, bool extend)
{
    std::vector<CGePoint> v;
    for (const CGeVertex* x = p.First(); x != nullptr; x = x->Next())
        v.push_back(x->Point());
    std::vector<std::pair<CGeLine, bool>> out;
    if (v.size() < 2)
        return out;
    const bool ext = extend && !p.IsClosed();
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        CGeLine s{v[i].x, v[i].y, v[i + 1].x, v[i + 1].y};
        // A list of two vertices has one segment that is both first and last, so it is lengthened
        // at both ends. In longer lists each end segment grows only at its free end. The flag
        // stored with the segment tells the caller to treat it as unbounded.
        const bool first = i == 0, last = i + 2 == v.size();
        if (ext && (first || last))
            s.ExtendEnds(first ? 1e7 : 0.0, last ? 1e7 : 0.0);
        out.emplace_back(s, ext && (first || last));
    }
    // The closing segment goes last, because the expected points are collected in the order of
    // this list.
    if (p.IsClosed())
        out.emplace_back(CGeLine{v.back().x, v.back().y, v.front().x, v.front().y}, false);
    return out;
}

TEST_F(IntersectRandom, PolylinePairsMatchThePlainDoubleWalk)
{
    std::mt19937 g(7);
    for (int i = 0; i < 120; ++i) {
        // Integer grids give shared vertices, collinear overlaps and parallel pieces; offsets test the margin
        // far from the origin; short steps give near-misses at the ends.
        const int style = i % 4;
        const double offset = style == 3 ? 1e6 : 0.0;
        CGePolyline a, b;
        for (CGePolyline* p : {&a, &b}) {
            // The cast drops the fraction, so n runs from 2 to 299 and each list has at least one
            // segment.
            const int n = static_cast<int>(Rand(g, 2, 300));
            double x = offset + Rand(g, -20, 20), y = offset + Rand(g, -20, 20);
            for (int k = 0; k < n; ++k) {
                if (style == 0) {
                    // Rounding leaves 21 values per axis, or 441 grid points, so long lists often
                    // come back to the same vertex. The running position is replaced here, not
                    // stepped as in the other styles.
                    x = offset + std::round(Rand(g, -10, 10));
                    y = offset + std::round(Rand(g, -10, 10));
                } else {
                    x += Rand(g, -1.5, 1.5);
                    y += Rand(g, -1.5, 1.5);
                }
                p->AddVertexXY(x, y);
            }
            p->closed = Rand(g, 0, 1) < 0.3 ? 1 : 0;
        }
        // The vertex goes in after the others, so it spoils only the segment leading to it and, in
        // a closed list, the closing one. The rest of b must still give its usual points.
        if (i == 5)  // a NaN vertex in the second list
            b.AddVertexXY(std::nan(""), 3);
        for (int flags = 0; flags < 4; ++flags) {
            std::vector<CGePoint> want;
            for (const auto& [sa, ua] : PlainSegments(a, flags & 1))
                for (const auto& [sb, ub] : PlainSegments(b, flags & 2)) {
                    CGePoint p;
                    // The expected list stops at the table's capacity, since dense lists can cross
                    // more often than the table can hold. The segments of a form the outer loop,
                    // which sets the order of the points.
                    if (want.size() < GeIntersectionTable::kCapacity &&
                        sa.Intersect(sb, p, (ua ? 1 : 0) | (ub ? 2 : 0)))
                        want.push_back(p);
                }
            IntersectPolyline(a, b, flags);
            SCOPED_TRACE("case " + std::to_string(i) + " flags " + std::to_string(flags));
            ExpectSameExactly(TablePoints(), want);
        }
    }
}

TEST_F(IntersectRandom, SegmentCirclePointsLieOnBothAndCountsAgree)
{
    std::mt19937 g(1);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const CGeLine s = RandSegment(g);
        const CGeCircle c = RandCircle(g);
        const int n = IntersectCircle(s, c, 0);
        // The points are checked for every pair, including those whose count is skipped below as
        // too close to call.
        for (const CGePoint& p : TablePoints()) {
            EXPECT_LT(DistSegment(s, p), 1e-9);
            EXPECT_LT(DistCircle(c.cx, c.cy, c.radius, p), 1e-9);
        }
        std::vector<double> roots;
        const double len = s.Length();
        if (!LineCircleRoots(s, c.cx, c.cy, c.radius, roots) ||
            std::any_of(roots.begin(), roots.end(), [&](double u) { return NearAnEnd(u, len); }))
            continue;
        const int expected = static_cast<int>(std::count_if(roots.begin(), roots.end(), [](double u) {
            return u >= 0 && u <= 1;
        }));
        EXPECT_EQ(n, expected) << i;
        ++checked;
        // The whole line meets the circle at every root.
        EXPECT_EQ(IntersectCircle(s, c, 1), static_cast<int>(roots.size()));
    }
    // Without this floor the test could pass while skipping nearly every pair. At least 2901 of
    // the 3000 must have had their count compared.
    EXPECT_GT(checked, 2900);
}

TEST_F(IntersectRandom, SegmentArcPointsLieOnBothAndCountsAgree)
{
    std::mt19937 g(2);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const CGeLine s = RandSegment(g);
        const CGeArc a = RandArc(g);
        const int n = IntersectArc(s, a, 0);
        for (const CGePoint& p : TablePoints()) {
            EXPECT_LT(DistSegment(s, p), 1e-9);
            EXPECT_LT(DistArc(a, p), 1e-9);
        }
        std::vector<double> roots;
        const double len = s.Length();
        if (!LineCircleRoots(s, a.cx, a.cy, a.radius, roots))
            continue;
        int expected = 0;
        bool clear = true;
        for (double u : roots) {
            if (NearAnEnd(u, len))
                clear = false;
            const CGePoint p{s.x1 + u * (s.x2 - s.x1), s.y1 + u * (s.y2 - s.y1)};
            // atan2 stays within half a turn of zero, while the ends of an arc may lie below zero
            // or beyond a full turn. std::remainder removes whole turns from the difference, so
            // direction 0 matches an end at 2 pi.
            const double dir = std::atan2(p.y - a.cy, p.x - a.cx);
            // Too close to an end of the arc to tell.
            for (double end : {a.startAngle, a.startAngle + a.sweep})
                if (std::fabs(std::remainder(dir - end, kTwoPi)) < 1e-7)
                    clear = false;
            // The exact comparison with 0.0 works because AngleOutsideSweep returns that literal
            // for any direction within the span.
            if (u >= 0 && u <= 1 && AngleOutsideSweep(a, p) == 0.0)
                ++expected;
        }
        if (!clear)
            continue;
        EXPECT_EQ(n, expected) << i;
        ++checked;
    }
    EXPECT_GT(checked, 2900);
}

TEST_F(IntersectRandom, CircleCircleAndArcArcPointsLieOnBoth)
{
    std::mt19937 g(3);
    int twoPoints = 0;
    for (int i = 0; i < 3000; ++i) {
        const CGeCircle c1 = RandCircle(g), c2 = RandCircle(g);
        const int n = IntersectCircle(c1, c2);
        for (const CGePoint& p : TablePoints()) {
            EXPECT_LT(DistCircle(c1.cx, c1.cy, c1.radius, p), 1e-9);
            EXPECT_LT(DistCircle(c2.cx, c2.cy, c2.radius, p), 1e-9);
        }
        const double d = std::hypot(c2.cx - c1.cx, c2.cy - c1.cy);
        // gap tells how far the centre distance is from the two touching distances, the sum and
        // the difference of the radii. For radii 3 and 1 the circles cross when d is between 2 and
        // 4, and a d within 1e-3 of either value is not counted.
        const double gap =
            std::min(std::fabs(d - (c1.radius + c2.radius)), std::fabs(d - std::fabs(c1.radius - c2.radius)));
        if (gap > 1e-3) {
            const bool cross = d < c1.radius + c2.radius && d > std::fabs(c1.radius - c2.radius);
            EXPECT_EQ(n, cross ? 2 : 0) << i;
            twoPoints += cross ? 1 : 0;
        }

        const CGeArc a1 = RandArc(g), a2 = RandArc(g);
        for (int flags = 0; flags < 4; ++flags) {
            IntersectArc(a1, a2, flags);
            for (const CGePoint& p : TablePoints()) {
                // A set flag bit frees that arc from its sweep, so its points need only lie on the
                // whole circle. Bit 0 stands for the first arc and bit 1 for the second.
                EXPECT_LT((flags & 1) ? DistCircle(a1.cx, a1.cy, a1.radius, p) : DistArc(a1, p), 1e-9);
                EXPECT_LT((flags & 2) ? DistCircle(a2.cx, a2.cy, a2.radius, p) : DistArc(a2, p), 1e-9);
            }
        }
    }
    EXPECT_GT(twoPoints, 500);
}

TEST_F(IntersectRandom, EllipsePairsPointsLieOnBothWithinTheApproximation)
{
    std::mt19937 g(4);
    int countsChecked = 0;
    for (int i = 0; i < 400; ++i) {
        const CGeEllipse e = RandEllipse(g);
        const double approx = EllipseChordError(e);

        // Segment x ellipse: the count of the true ellipse, away from tangency and the ends.
        const CGeLine s = RandSegment(g);
        const int n = IntersectEllipse(s, e, 0);
        for (const CGePoint& p : TablePoints()) {
            EXPECT_LT(DistSegment(s, p), 1e-9);
            EXPECT_LT(DistEllipse(e, p), approx);
        }
        {
            // In the ellipse's frame, scaled to a unit circle.
            const double c = std::cos(e.rotation), sn = std::sin(e.rotation);
            // The mapping is affine, so a point keeps its fraction u along the segment. Roots
            // found against the unit circle can therefore be used with the original segment and
            // its length.
            const auto toUnit = [&](double x, double y) {
                const double u = (x - e.cx) * c + (y - e.cy) * sn;
                const double v = -(x - e.cx) * sn + (y - e.cy) * c;
                return CGePoint{u / e.r1, v / e.r2};
            };
            const CGePoint a = toUnit(s.x1, s.y1), b = toUnit(s.x2, s.y2);
            std::vector<double> roots;
            const bool clear = LineCircleRoots(CGeLine{a.x, a.y, b.x, b.y}, 0, 0, 1, roots);
            const double len = s.Length();
            const bool nearEnd = std::any_of(roots.begin(), roots.end(), [&](double u) {
                // The margin is much wider than in NearAnEnd, because the polygon's crossing can
                // lie some way from the true ellipse's and so fall on the other side of a segment
                // end.
                return std::fabs(u) * len < 0.05 || std::fabs(u - 1) * len < 0.05;
            });
            // A line that nearly touches the ellipse is left out: the polygon may cut it differently.
            std::vector<double> inner, outer;
            // The line must meet both the slightly larger and the slightly smaller circle, or miss
            // both. A line at distance 0.99 cuts the 1.02 circle but not the 0.98 one, so the
            // counts 2 and 0 differ and the pair is skipped.
            const bool solid = LineCircleRoots(CGeLine{a.x, a.y, b.x, b.y}, 0, 0, 1.02, outer) &&
                               LineCircleRoots(CGeLine{a.x, a.y, b.x, b.y}, 0, 0, 0.98, inner) &&
                               inner.size() == outer.size();
            if (clear && solid && !nearEnd) {
                const int expected = static_cast<int>(std::count_if(roots.begin(), roots.end(), [](double u) {
                    return u >= 0 && u <= 1;
                }));
                EXPECT_EQ(n, expected) << i;
                ++countsChecked;
            }
        }

        const CGeCircle c = RandCircle(g);
        IntersectCircleEllipse(c, e);
        for (const CGePoint& p : TablePoints()) {
            // The crossing is computed on the circle itself and only the ellipse is approximated,
            // hence the tight limit here and the wider one for the ellipse.
            EXPECT_LT(DistCircle(c.cx, c.cy, c.radius, p), 1e-9);
            EXPECT_LT(DistEllipse(e, p), approx);
        }
        const CGeArc arc = RandArc(g);
        IntersectArcEllipse(arc, e, 0);
        for (const CGePoint& p : TablePoints()) {
            EXPECT_LT(DistArc(arc, p), 1e-9);
            EXPECT_LT(DistEllipse(e, p), approx);
        }
        const CGeEllipse e2 = RandEllipse(g);
        const int m = IntersectEllipse(e, e2);
        EXPECT_LE(m, 1000);
        for (const CGePoint& p : TablePoints()) {
            EXPECT_LT(DistEllipse(e, p), approx);
            EXPECT_LT(DistEllipse(e2, p), EllipseChordError(e2));
        }
    }
    EXPECT_GT(countsChecked, 250);
}

TEST_F(IntersectRandom, TangenciesWithinTheToleranceGiveOnePoint)
{
    std::mt19937 g(5);
    const double tau = GeState().TangencyTolerance;
    for (int i = 0; i < 500; ++i) {
        const CGeCircle c = RandCircle(g);
        const double dir = Rand(g, 0, kTwoPi);
        const double ux = std::cos(dir), uy = std::sin(dir);
        // A segment perpendicular to dir at distance r + delta from the centre.
        const std::pair<double, int> offsets[] = {{0.0, 1}, {0.4 * tau, 1}, {-0.4 * tau, 1}, {5 * tau, 0}, {-1e-3, 2}};
        // Offsets of 0.4 tau on either side of the radius must count as touching, 5 tau outside
        // must miss, and 1e-3 inside must cut twice. Even at radius 5 that last half chord is
        // about 0.1, well within the 10 units the segment runs each way.
        for (const auto& [delta, expected] : offsets) {
            const double d = c.radius + delta;
            const CGePoint foot{c.cx + d * ux, c.cy + d * uy};
            const CGeLine s{foot.x - 10 * uy, foot.y + 10 * ux, foot.x + 10 * uy, foot.y - 10 * ux};
            EXPECT_EQ(IntersectCircle(s, c, 0), expected) << i << " delta " << delta;
            // EXPECT_EQ does not stop the test, so the count is looked at again before the first
            // point is read.
            if (expected == 1 && GeState().IntersectionTable.count == 1) {
                const CGePoint p = TablePoints()[0];
                EXPECT_LT(std::hypot(p.x - foot.x, p.y - foot.y), 1e-9);
            }
        }
        // Circles touching from outside and from inside.
        const double r2 = Rand(g, 0.3, 5);
        const std::pair<double, int> touching[] = {{c.radius + r2, 1},
                                                   {c.radius + r2 + 0.4 * tau, 1},
                                                   {c.radius + r2 + 5 * tau, 0},
                                                   {std::fabs(c.radius - r2), 1}};
        for (const auto& [d, expected] : touching) {
            // Equal radii make the inner touching distance 0, which would be one circle laid on
            // itself. CoincidentCurvesStayBounded covers that case.
            if (d == 0.0)
                continue;
            const CGeCircle other{r2, c.cx + d * ux, c.cy + d * uy};
            EXPECT_EQ(IntersectCircle(c, other), expected) << i << " d " << d;
            for (const CGePoint& p : TablePoints()) {
                // When the circles stand 0.4 tau apart no point lies on both, so the limit is
                // looser than the 1e-9 used for real crossings.
                EXPECT_LT(DistCircle(c.cx, c.cy, c.radius, p), 1e-6);
                EXPECT_LT(DistCircle(other.cx, other.cy, other.radius, p), 1e-6);
            }
        }
    }
}

TEST_F(IntersectRandom, CoincidentCurvesStayBounded)
{
    std::mt19937 g(6);
    for (int i = 0; i < 50; ++i) {
        // Equal circles: one point, centre + (R, 0).
        const CGeCircle c = RandCircle(g);
        // ASSERT leaves the test on failure, so the point is compared only when there is exactly
        // one.
        ASSERT_EQ(IntersectCircle(c, c), 1);
        ExpectPoints(TablePoints(), {{c.cx + c.radius, c.cy}}, 1e-12);
        // A segment on itself, or run backwards, is not a crossing.
        const CGeLine s = RandSegment(g);
        // Both calls pass no output point. The second also sets both flag bits, so even as whole
        // lines, coincident segments must report nothing.
        EXPECT_EQ(IntersectSegmentPair(s, s, 0, nullptr), 0);
        EXPECT_EQ(IntersectSegmentPair(s, CGeLine{s.x2, s.y2, s.x1, s.y1}, 3, nullptr), 0);
        // An ellipse against itself: only shared vertices of neighbouring segments, all on the ellipse.
        const CGeEllipse e = RandEllipse(g);
        const int n = IntersectEllipse(e, e);
        EXPECT_LE(n, 1000);
        for (const CGePoint& p : TablePoints())
            EXPECT_LT(DistEllipse(e, p), 1e-9);
        // An arc against its own circle: on the arc.
        const CGeArc a = RandArc(g);
        IntersectArc(CGeCircle{a.radius, a.cx, a.cy}, a, 0);
        for (const CGePoint& p : TablePoints())
            EXPECT_LT(DistArc(a, p), 1e-9);
    }
}

}  // namespace
