/*
 * Intersects random curves in both operand orders and compares the points found. Each call leaves
 * its points in one shared table, so the first result is copied with TablePoints before the second
 * call replaces it. Pairs of different kinds go through a table of forward and reversed callables
 * and must agree bit for bit, while pairs of one kind are matched as unordered sets within a
 * tolerance. Fixed seeds make the curves repeat from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "intersect_test_support.h"

// Every pair of different kinds has a forward and a reversed form: the reversed one, with bits 0 and 1
// exchanged, must give the same points in the same order. Pairs of one kind keep the order of their first
// operand, so there the two orders give the same set of points.
namespace {
using namespace intersect_test;

// Random curves around the origin, so that most pairs meet.
struct Shapes {
    // The same seed and the same order of calls give the same curves; each method advances the one
    // generator, so an added draw changes everything made after it.
    explicit Shapes(unsigned seed) : rng(seed) {}

    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

    // Braces evaluate their elements from left to right, so the draws reach the members in a fixed
    // order. A constructor call with parentheses would not promise that.
    CGeLine Segment() { return CGeLine{U(-6, 6), U(-6, 6), U(-6, 6), U(-6, 6)}; }
    CGeXline Xline() { return CGeXline{U(-3, 3), U(-3, 3), U(0, 2 * kPi), static_cast<uint8_t>(U(0, 1) < 0.5)}; }
    CGeCircle Circle() { return CGeCircle{U(0.5, 5), U(-2, 2), U(-2, 2)}; }
    CGeArc Arc()
    {
        CGeArc a;
        a.radius = U(0.5, 5);
        a.cx = U(-2, 2);
        a.cy = U(-2, 2);
        a.startAngle = U(0, 2 * kPi);
        // The size stays between 0.3 and 5.5 radians, short of a full turn of about 6.28, and the
        // sign makes the arc run either way round.
        a.sweep = U(0.3, 5.5) * (U(0, 1) < 0.5 ? -1 : 1);
        return a;
    }
    CGeEllipse Ellipse()
    {
        CGeEllipse e;
        e.r1 = U(1, 5);
        e.r2 = U(0.5, 4);
        e.rotation = U(0, 2 * kPi);
        e.cx = U(-2, 2);
        e.cy = U(-2, 2);
        // About half of the ellipses keep the startAngle and sweep that CGeEllipse starts with;
        // the others get a partial sweep of either sign.
        if (U(0, 1) < 0.5) {
            e.startAngle = U(0, 2 * kPi);
            e.sweep = U(0.5, 5) * (U(0, 1) < 0.5 ? -1 : 1);
        }
        return e;
    }
    void Polyline(CGePolyline& p)
    {
        p.Clear();
        // The cast cuts off the fraction, so a draw from 2 up to 9 gives 2 to 8 vertices.
        const int n = static_cast<int>(U(2, 9));
        for (int i = 0; i < n; ++i) {
            // Both coordinates are drawn before the call because the evaluation order of function
            // arguments is unspecified, and x and y could otherwise swap between compilers.
            const double x = U(-6, 6), y = U(-6, 6);
            p.AddVertexXY(x, y);
        }
        p.closed = U(0, 1) < 0.4 ? 1 : 0;
    }

    std::mt19937 rng;
};

// One pair of curves in both operand orders. Each callable fills the intersection table and
// returns the number that the test compares between the two orders.
struct PairForms {
    std::string name;
    std::function<int(int)> forward;  // (a, b, flags)
    std::function<int(int)> reversed; // (b, a, flags with bits exchanged)
};

// Exchanges bits 0 and 1 and drops the higher ones: 1 becomes 2, 2 becomes 1, while 0 and 3 stay
// as they are. The two bits follow their operands when the order of the operands is reversed.
int Swap(int flags) { return ((flags & 1) << 1) | ((flags >> 1) & 1); }

using IntersectSymmetry = IntersectTest;

TEST_F(IntersectSymmetry, ReversedFormsGiveTheSamePointsInTheSameOrder)
{
    Shapes g(20240611);
    size_t nonEmpty = 0;
    for (int round = 0; round < 150; ++round) {
        const CGeLine seg = g.Segment();
        const CGeXline x = g.Xline();
        const CGeCircle c = g.Circle();
        const CGeArc arc = g.Arc();
        const CGeEllipse e = g.Ellipse();
        CGePolyline pl;
        g.Polyline(pl);

        // The lambdas hold the curves of this round by reference, so the table is rebuilt in each
        // round and must not outlive them. The xline/circle and circle/ellipse forms take no flags
        // and simply repeat the same call for the four values.
        const std::vector<PairForms> pairs = {
            {"segment/xline", [&](int f) { return IntersectXline(seg, x, f); },
             [&](int f) { return x.IntersectLine(seg, f); }},
            {"segment/circle", [&](int f) { return IntersectCircle(seg, c, f); },
             [&](int f) { return IntersectLine(c, seg, f); }},
            {"segment/arc", [&](int f) { return IntersectArc(seg, arc, f); },
             [&](int f) { return IntersectLine(arc, seg, f); }},
            {"segment/ellipse", [&](int f) { return IntersectEllipse(seg, e, f); },
             [&](int f) { return IntersectLine(e, seg, f); }},
            {"segment/polyline", [&](int f) { return IntersectPolyline(seg, pl, f); },
             [&](int f) { return IntersectLine(pl, seg, f); }},
            {"xline/circle", [&](int) { return x.IntersectCircle(c); },
             [&](int) { return IntersectXline(c, x); }},
            {"xline/arc", [&](int f) { return x.IntersectArc(arc, f); },
             [&](int f) { return IntersectXline(arc, x, f); }},
            {"xline/ellipse", [&](int f) { return x.IntersectEllipse(e, f); },
             [&](int f) { return IntersectXline(e, x, f); }},
            {"xline/polyline", [&](int f) { return x.IntersectPolyline(pl, f); },
             [&](int f) { return IntersectXline(pl, x, f); }},
            {"polyline/circle", [&](int f) { return IntersectCircle(pl, c, f); },
             [&](int f) { return IntersectPolyline(c, pl, f); }},
            {"polyline/arc", [&](int f) { return IntersectArc(pl, arc, f); },
             [&](int f) { return IntersectPolyline(arc, pl, f); }},
            {"polyline/ellipse", [&](int f) { return IntersectEllipse(pl, e, f); },
             [&](int f) { return IntersectPolyline(e, pl, f); }},
            {"circle/arc", [&](int f) { return IntersectArc(c, arc, f); },
             [&](int f) { return IntersectCircle(arc, c, f); }},
            {"circle/ellipse", [&](int) { return IntersectCircleEllipse(c, e); },
             [&](int) { return IntersectCircle(e, c); }},
            {"arc/ellipse", [&](int f) { return IntersectArcEllipse(arc, e, f); },
             [&](int f) { return IntersectArc(e, arc, f); }},
        };
        for (const PairForms& pair : pairs) {
            for (int flags = 0; flags < 4; ++flags) {
                SCOPED_TRACE(pair.name + " round " + std::to_string(round) + " flags " + std::to_string(flags));
                const int n1 = pair.forward(flags);
                // A copy is needed here, since the reversed call below overwrites the table.
                const std::vector<CGePoint> first = TablePoints();
                const int n2 = pair.reversed(Swap(flags));
                EXPECT_EQ(n1, n2);
                ExpectSameExactly(first, TablePoints());
                // Counts combinations of round, pair and flags that had points. Two empty results
                // also compare equal, so the total is checked at the end of the test.
                nonEmpty += first.empty() ? 0 : 1;
            }
        }

        // The out-array forms agree with the table forms.
        for (int flags = 0; flags < 4; ++flags) {
            // A straight line meets an arc in at most two points, so two places are enough.
            CGePoint out[2];
            const int n = IntersectLine(arc, seg, flags, out, 2);
            // The comma expression runs the intersection for its effect on the table and then
            // reads the table. The operands are in the other order here, hence the swapped flags.
            const std::vector<CGePoint> table = (IntersectArc(seg, arc, Swap(flags)), TablePoints());
            ExpectSameExactly(std::vector<CGePoint>(out, out + n), table);
            // A polyline from Shapes has at most 8 vertices and so at most 8 edges, which leaves
            // room to spare in 16 places.
            CGePoint many[16];
            const int m = IntersectLine(pl, seg, flags, many, 16);
            const std::vector<CGePoint> polyTable = (IntersectPolyline(seg, pl, Swap(flags)), TablePoints());
            ExpectSameExactly(std::vector<CGePoint>(many, many + m), polyTable);
        }
    }
    // The shapes were made to meet: most pairs must have had points to compare.
    EXPECT_GT(nonEmpty, 150u * 15u * 4u / 3u);
}

// Same set of points, within a tolerance, whatever the order.
void ExpectSameSet(std::vector<CGePoint> a, std::vector<CGePoint> b, double tol)
{
    // With equal sizes, pairing off each point of a also uses up b. A failed assertion leaves only
    // this helper, and the calling test goes on with its next pair.
    ASSERT_EQ(a.size(), b.size());
    for (const CGePoint& p : a) {
        auto it = std::find_if(b.begin(), b.end(), [&](const CGePoint& q) {
            return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
        });
        ASSERT_NE(it, b.end()) << p.x << ", " << p.y;
        // A matched point is removed so that it cannot serve twice: {P, P} against {P, Q} fails on
        // the second P when Q is farther away than the tolerance.
        b.erase(it);
    }
}

TEST_F(IntersectSymmetry, PairsOfOneKindFindTheSamePointsEitherWay)
{
    Shapes g(77);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        for (int flags = 0; flags < 4; ++flags) {
            // New curves are drawn for each flags value, so the 150 rounds cover 600 pairs of
            // segments, arcs and polylines.
            const CGeLine s1 = g.Segment(), s2 = g.Segment();
            IntersectSegmentPair(s1, s2, flags, nullptr);
            const auto segAB = TablePoints();
            IntersectSegmentPair(s2, s1, Swap(flags), nullptr);
            ExpectSameSet(segAB, TablePoints(), 1e-9);

            const CGeArc a1 = g.Arc(), a2 = g.Arc();
            IntersectArc(a1, a2, flags);
            const auto arcAB = TablePoints();
            IntersectArc(a2, a1, Swap(flags));
            ExpectSameSet(arcAB, TablePoints(), 1e-9);

            CGePolyline p1, p2;
            g.Polyline(p1);
            g.Polyline(p2);
            IntersectPolyline(p1, p2, flags);
            const auto polyAB = TablePoints();
            IntersectPolyline(p2, p1, Swap(flags));
            ExpectSameSet(polyAB, TablePoints(), 1e-6);
        }
        // These three kinds are intersected without flags, so one pair in each round is enough.
        const CGeCircle c1 = g.Circle(), c2 = g.Circle();
        IntersectCircle(c1, c2);
        const auto circleAB = TablePoints();
        IntersectCircle(c2, c1);
        ExpectSameSet(circleAB, TablePoints(), 1e-9);

        const CGeXline x1 = g.Xline(), x2 = g.Xline();
        x1.IntersectXline(x2);
        const auto xAB = TablePoints();
        x2.IntersectXline(x1);
        // Nearly parallel lines can meet far from the origin, where rounding moves the point more;
        // the tolerance here is the widest in the test.
        ExpectSameSet(xAB, TablePoints(), 1e-5);

        const CGeEllipse e1 = g.Ellipse(), e2 = g.Ellipse();
        IntersectEllipse(e1, e2);
        const auto eAB = TablePoints();
        IntersectEllipse(e2, e1);
        ExpectSameSet(eAB, TablePoints(), 1e-6);
    }
}

}  // namespace
