/*
 * Checks the ellipse type against answers obtained another way: the implicit equation, closed
 * formulas, numerically integrated lengths and separately mapped points. A sweep of 0 stands for
 * the whole ellipse, a negative sweep runs clockwise, and angles are polar ones measured from the
 * first axis. Most shapes come from MakeEllipse, which goes through Set, while some tests write
 * the fields directly to reach states that the setters would refuse or adjust. Several tests carry
 * one object or output variable through successive steps, so the order of their statements
 * matters.
 */
#include "foundation/geometry/ellipse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace {

using namespace geomtest;

// The check inside is non-fatal, since a fatal gtest assertion cannot be used in a function that
// returns a value. A refused radius is therefore reported, but the test goes on with the partly
// set ellipse.
CGeEllipse MakeEllipse(double cx, double cy, double r1, double r2, double rotation, double start, double sweep) {
    CGeEllipse e;
    EXPECT_TRUE(e.Set({cx, cy}, r1, r2, rotation, start, sweep));
    return e;
}

// (x/r1)^2 + (y/r2)^2 in the ellipse's own frame: 1 on the curve.
double ImplicitValue(const CGeEllipse& e, const CGePoint& p) {
    // Moving to the centre and turning by -rotation lines the axes up with u and v. Both radii
    // must be nonzero for the division below.
    const double dx = p.x - e.cx, dy = p.y - e.cy;
    const double u = dx * std::cos(e.rotation) + dy * std::sin(e.rotation);
    const double v = -dx * std::sin(e.rotation) + dy * std::cos(e.rotation);
    return (u / e.r1) * (u / e.r1) + (v / e.r2) * (v / e.r2);
}

using EllipseTest = GeometryTest;

TEST_F(EllipseTest, NewEllipseAndSweepSetter) {
    CGeEllipse e;
    EXPECT_EQ(e.r1, 1.0);
    EXPECT_EQ(e.r2, 1.0);
    EXPECT_EQ(e.sweep, 0.0);
    EXPECT_FALSE(e.ordered);

    e.startAngle = 1.0;
    e.sector = true;
    // 7.0 exceeds a turn, so it wraps to about 0.717 and start and sector stay. The -3.0 below is
    // less than a turn and is kept with its sign.
    e.SetSweep(7.0);
    EXPECT_NEAR(e.sweep, 7.0 - 2 * kPi, 1e-15);
    EXPECT_EQ(e.startAngle, 1.0);
    e.SetSweep(-3.0);
    EXPECT_EQ(e.sweep, -3.0);
    // Sweeps within the tolerance of zero or of whole turns, and NaN, all become the full ellipse,
    // which has no start and no sector. Start and sector are set again on each pass because the
    // previous one cleared them.
    for (double full : {2 * kPi - 5e-7, 5e-7, 0.0, 4 * kPi, kNaN}) {
        e.startAngle = 1.0;
        e.sector = true;
        e.SetSweep(full);
        EXPECT_EQ(e.sweep, 0.0) << full;
        EXPECT_EQ(e.startAngle, 0.0);
        EXPECT_FALSE(e.sector);
    }
    e.SetStartAngle(-kPi / 2);
    EXPECT_NEAR(e.startAngle, 3 * kPi / 2, 1e-15);
    e.SetRotation(2 * kPi);
    EXPECT_EQ(e.rotation, 0.0);
}

TEST_F(EllipseTest, RadiusSetters) {
    CGeEllipse e;
    e.ordered = true;
    ASSERT_TRUE(e.SetRadii(2.0, 3.0));  // exchanged
    EXPECT_EQ(e.r1, 3.0);
    EXPECT_EQ(e.r2, 2.0);
    // Raising r2 directly to 3 makes the next call meaningful: with the ordered flag, a first
    // radius of 2 is lifted to r2 = 3. In the same way a second radius of 5 is cut down to r1 = 3.
    e.r2 = 3.0;
    EXPECT_TRUE(e.SetRadius1(2.0));
    EXPECT_EQ(e.r1, 3.0);
    EXPECT_TRUE(e.SetRadius2(5.0));
    EXPECT_EQ(e.r2, 3.0);
    EXPECT_FALSE(e.SetRatio(1.5));
    EXPECT_FALSE(e.SetRatio(-0.5));
    // The ratio is applied to r1: 3 * 0.25 = 0.75. While ordered is set, a ratio above 1 is
    // refused because it would make r2 the larger radius.
    EXPECT_TRUE(e.SetRatio(0.25));
    EXPECT_EQ(e.r2, 0.75);
    EXPECT_TRUE(e.SetRatio(1.0));
    EXPECT_EQ(e.r2, 3.0);
    EXPECT_FALSE(e.SetRadius1(0.0));
    EXPECT_FALSE(e.SetRadius2(-1.0));
    EXPECT_FALSE(e.SetRadii(1.0, kNaN));
    EXPECT_EQ(e.r1, 3.0);

    // Without the ordered flag r2 may exceed r1, so the ratio 4 gives 3 * 4 = 12.
    e.ordered = false;
    EXPECT_TRUE(e.SetRatio(4.0));
    EXPECT_EQ(e.r2, 12.0);

    // Set stores the fields before a refused radius, never the refused one.
    CGeEllipse f;
    f.sector = true;
    EXPECT_FALSE(f.Set({5, 6}, 4.0, 0.0, 0.5, 1.0, 2.0));
    EXPECT_EQ(f.cx, 5.0);
    EXPECT_EQ(f.r1, 4.0);
    EXPECT_EQ(f.r2, 1.0);
    EXPECT_EQ(f.sweep, 2.0);
    EXPECT_FALSE(f.sector);
    // With the ordered flag the new pair keeps r1 >= r2, whatever the radii were before.
    f.ordered = true;
    // The stale 50 would lift the new r1 of 3 if Set compared it with the old r2.
    f.r2 = 50.0;
    ASSERT_TRUE(f.Set({0, 0}, 3.0, 2.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(f.r1, 3.0);
    EXPECT_EQ(f.r2, 2.0);
    // Unlike SetRadii, Set does not exchange a reversed pair: r1 becomes 2 and the requested 3 is
    // limited to 2.
    ASSERT_TRUE(f.Set({0, 0}, 2.0, 3.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(f.r1, 2.0);
    EXPECT_EQ(f.r2, 2.0);
}

TEST_F(EllipseTest, PointAtAngleIsPolar) {
    const CGeEllipse e = MakeEllipse(1, 1, 2, 1, kPi / 6, 0, 0);
    CGePoint p;
    // At a quarter turn from the first axis the point is the end of the second axis, so its
    // distance from the centre is r2 = 1.
    e.PointAtAngle(kPi / 2, &p);
    EXPECT_NEAR(Dist(p, e.Centre()), 1.0, 1e-12);
    EXPECT_PT_NEAR(p, 1 - std::sin(kPi / 6), 1 + std::cos(kPi / 6), 1e-12);
    for (double theta : {0.0, 0.4, 1.9, 3.3, 5.0}) {
        e.PointAtAngle(theta, &p);
        EXPECT_NEAR(ImplicitValue(e, p), 1.0, 1e-12);
        // The point lies in the direction theta from the first axis.
        EXPECT_NEAR(std::remainder(std::atan2(p.y - 1, p.x - 1) - kPi / 6 - theta, 2 * kPi), 0.0, 1e-12);
    }
    double t = -1;
    // The parameter t satisfies tan t = tan(angle) / ratio, here 1 / 0.5 = 2. The result is
    // returned and also stored through the pointer, which may be null.
    EXPECT_NEAR(EllipseParamFromAngle(kPi / 4, &t, 0.5), std::atan(2.0), 1e-15);
    EXPECT_EQ(t, EllipseParamFromAngle(kPi / 4, nullptr, 0.5));
    EXPECT_EQ(EllipseParamFromAngle(3 * kPi / 4, nullptr, 0.0), kPi / 2);  // no division by zero
    CGeEllipse flat;
    // Written directly because the setters refuse a zero radius. The point must then fall on the
    // centre instead of becoming NaN.
    flat.r1 = 0.0;
    flat.r2 = 0.0;
    flat.PointAtAngle(1.0, &p);
    EXPECT_PT_NEAR(p, 0.0, 0.0, 0.0);
}

TEST_F(EllipseTest, ComputePointsLieOnTheEllipseFromStartToEnd) {
    CGePoint pts[CGeEllipse::kMaxPoints];
    const CGeEllipse full = MakeEllipse(3, -2, 5, 2, 0.7, 0, 0);
    // A request for 100 segments is reduced to 64. The count returned is one more than the
    // segments, because the full ellipse repeats its first point at the end.
    EXPECT_EQ(full.ComputePoints(pts, 100), 65);
    EXPECT_EQ(full.ComputePoints(pts, 64), 65);
    EXPECT_EQ(full.ComputePoints(pts, 16), 17);
    ASSERT_EQ(full.ComputePoints(pts, 512), 513);
    for (int i = 0; i < 513; ++i)
        EXPECT_NEAR(ImplicitValue(full, pts[i]), 1.0, 1e-12);
    EXPECT_PT_NEAR(pts[512], pts[0].x, pts[0].y, 1e-12);

    for (double sweep : {1.0, -1.0, 4.0, -4.0, 0.01}) {
        SCOPED_TRACE(sweep);
        CGeEllipse arc = MakeEllipse(3, -2, 5, 2, 0.7, 2.5, sweep);
        const int n = arc.ComputePoints(pts, 64);
        ASSERT_GE(n, 2);
        CGePoint s, e;
        arc.PointAtAngle(arc.startAngle, &s);
        arc.PointAtAngle(arc.startAngle + sweep, &e);
        EXPECT_PT_NEAR(pts[0], s.x, s.y, 1e-12);
        EXPECT_PT_NEAR(pts[n - 1], e.x, e.y, 1e-12);
        // The two end points are left out because the sweep test excludes the end direction, and
        // rounding could tip either end.
        for (int i = 1; i < n - 1; ++i) {
            EXPECT_NEAR(ImplicitValue(arc, pts[i]), 1.0, 1e-12);
            EXPECT_TRUE(arc.DirectionInSweep(pts[i]));
        }
        arc.sector = true;
        // A sector appends its centre after the arc points, hence one more point.
        ASSERT_EQ(arc.ComputePoints(pts, 64), n + 1);
        EXPECT_PT_NEAR(pts[n], 3.0, -2.0, 0.0);
    }
}

TEST_F(EllipseTest, VertexLists) {
    CGePolyline list;
    const CGeEllipse full = MakeEllipse(0, 0, 2, 1, 0, 0, 0);
    EXPECT_EQ(full.ToVertexList(list, 16), 17);
    EXPECT_EQ(list.Count(), 17u);
    EXPECT_TRUE(list.IsClosed());
    EXPECT_PT_NEAR(list.Last()->Point(), list.First()->x, list.First()->y, 1e-12);
    EXPECT_EQ(full.ToVertexList(list, 4), 17);  // raised to 16
    // The upper limit is 512 segments, giving 513 vertices.
    EXPECT_EQ(full.ToVertexList(list, 4096), 513);

    CGeEllipse arc = MakeEllipse(0, 0, 2, 1, 0, 0.5, 2.0);
    // The list still carries the closed flag of the full ellipse, so filling it with an open arc
    // has to clear that flag.
    arc.ToVertexList(list, 64);
    EXPECT_FALSE(list.IsClosed());
    arc.sector = true;
    arc.ToVertexList(list, 64);
    EXPECT_TRUE(list.IsClosed());
    EXPECT_PT_NEAR(list.Last()->Point(), 0.0, 0.0, 0.0);
}

TEST_F(EllipseTest, AreaAndLength) {
    const CGeEllipse round = MakeEllipse(4, 4, 3, 3, 0.3, 0, 0);
    // Compared exactly: equal radii must give 2 * pi * r itself, not a sum over segments.
    EXPECT_EQ(round.Length(), 2 * kPi * 3);
    EXPECT_DOUBLE_EQ(round.Area(), kPi * 9);
    EXPECT_EQ(MakeEllipse(4, 4, 3, 2, 0.3, 1, 2).Area(), 0.0);

    // Perimeters by numeric integration of the speed of (a cos t, b sin t) over a turn:
    // scipy.integrate.quad(lambda t: hypot(a*sin(t), b*cos(t)), 0, 2*pi, epsabs=1e-13, epsrel=1e-13).
    // Ramanujan's formula is within 3e-6 of them for these shapes and within 1e-3 for the flat one.
    const struct {
        double a, b, perimeter, tolerance;
    } perimeters[] = {
        {2, 1, 9.688448220547677, 3e-6},
        {5, 3, 25.52699886339813, 1e-6},
        {3, 2, 15.865439589290588, 1e-6},
        {10, 1, 40.63974180100896, 1e-3},
    };
    for (const auto& c : perimeters) {
        const double l = MakeEllipse(0, 0, c.a, c.b, 0.0, 0, 0).Length();
        EXPECT_NEAR(l / c.perimeter - 1.0, 0.0, c.tolerance) << c.a << " " << c.b;
    }

    // Arc lengths between polar angles by numeric integration of |d/dθ (r(θ) cos θ, r(θ) sin θ)| with
    // r(θ) = a b / sqrt((b cos θ)^2 + (a sin θ)^2), scipy.integrate.quad with epsabs = epsrel = 1e-13.
    const struct {
        double a, b, start, sweep, length;
    } arcs[] = {
        {2, 1, 0.0, kPi / 2, 2.4221120551369193},
        {2, 1, 0.3, 1.7, 2.2431430892891737},
        {5, 3, 1.0, 3.0, 12.242334840260291},
        {5, 3, 4.0, -3.0, 12.242334840260291},  // the same points, clockwise
    };
    for (const auto& c : arcs) {
        // The centre and rotation are arbitrary here, since neither may affect a length.
        const double l = MakeEllipse(7, 7, c.a, c.b, 1.1, c.start, c.sweep).Length();
        EXPECT_NEAR(l / c.length - 1.0, 0.0, 2e-5) << c.start << " " << c.sweep;
    }
    const double ccw = MakeEllipse(0, 0, 2, 1, 0, 0.0, kPi / 2).Length();
    const double cw = MakeEllipse(0, 0, 2, 1, 0, kPi / 2, -kPi / 2).Length();
    EXPECT_NEAR(ccw, cw, 1e-12);
}

TEST_F(EllipseTest, ExtendBy) {
    CGeEllipse e = MakeEllipse(0, 0, 1, 1, 0, 1.0, 6.0);
    // On radius 1 each end would grow by 1 radian, making the sweep 8, more than a turn, so the
    // arc is left unchanged.
    e.ExtendBy(1.0);
    EXPECT_EQ(e.startAngle, 1.0);
    EXPECT_EQ(e.sweep, 6.0);

    e = MakeEllipse(0, 0, 3, 1, 0, 1.0, -2.0);
    e.ExtendBy(1.0);  // mean radius 2: half a radian each end
    // The arc runs clockwise, so extending it backwards raises the start from 1.0 to 1.5, and the
    // sweep grows by half a radian at both ends, from -2 to -3.
    EXPECT_NEAR(e.startAngle, 1.5, 1e-15);
    EXPECT_NEAR(e.sweep, -3.0, 1e-15);
    // Cutting 4 / 2 = 2 radians from each end would take 4 from a sweep of 3.
    e.ExtendBy(-4.0);  // would leave no arc: nothing happens
    EXPECT_NEAR(e.sweep, -3.0, 1e-15);

    CGeEllipse full = MakeEllipse(0, 0, 3, 1, 0, 0, 0);
    full.ExtendBy(1.0);
    EXPECT_EQ(full.sweep, 0.0);
}

TEST_F(EllipseTest, DirectionsAndParameters) {
    const CGeEllipse e = MakeEllipse(1, 1, 4, 2, kPi / 2, 0.0, kPi / 2);
    CGePoint s, end, mid;
    e.PointAtAngle(0.0, &s);
    e.PointAtAngle(kPi / 2, &end);
    e.PointAtAngle(kPi / 4, &mid);
    EXPECT_TRUE(e.DirectionInSweep(s));
    // The sweep includes its start direction but not its end.
    EXPECT_FALSE(e.DirectionInSweep(end));
    EXPECT_TRUE(e.DirectionInSweep(mid));
    // The parameter is the angle from the start times 4, which matches r1 and not the mean radius
    // of 3 that ExtendBy would use.
    EXPECT_NEAR(e.ParamOfPoint(mid), kPi / 4 * 4, 1e-12);

    const CGeEllipse cw = MakeEllipse(1, 1, 4, 2, kPi / 2, 0.0, -kPi / 2);
    EXPECT_FALSE(cw.DirectionInSweep(mid));
    e.PointAtAngle(-kPi / 4, &mid);
    EXPECT_TRUE(cw.DirectionInSweep(mid));
    // Distance is counted along the direction of travel, so it is positive on a clockwise arc too.
    EXPECT_NEAR(cw.ParamOfPoint(mid), kPi / 4 * 4, 1e-12);
    EXPECT_TRUE(MakeEllipse(0, 0, 2, 1, 0, 0, 0).DirectionInSweep({5, 5}));
    EXPECT_EQ(e.EndAngle(), kPi / 2);
    // The end angle 0 - pi/2 is brought into one positive turn.
    EXPECT_NEAR(cw.EndAngle(), 3 * kPi / 2, 1e-15);
}

TEST_F(EllipseTest, ExtentsAndBoxTests) {
    const CGeEllipse e = MakeEllipse(10, 5, 4, 2, 0, 0, 0);
    CGeLine box;
    e.GetExtents(box);
    EXPECT_NEAR(box.x1, 6.0, 1e-12);
    EXPECT_NEAR(box.y1, 3.0, 1e-12);
    EXPECT_NEAR(box.x2, 14.0, 1e-12);
    EXPECT_NEAR(box.y2, 7.0, 1e-12);
    EXPECT_TRUE(e.CrossesBox(CGeLine{13, 4, 15, 6}));
    // This box lies wholly inside the ellipse. Only the curve counts, so enclosing the box is not
    // a crossing.
    EXPECT_FALSE(e.CrossesBox(CGeLine{9, 4, 11, 6}));

    CGeEllipse quarter = MakeEllipse(0, 0, 4, 2, 0, 0, kPi / 2);
    quarter.GetExtents(box);
    EXPECT_NEAR(box.x1, 0.0, 1e-12);
    EXPECT_NEAR(box.y2, 2.0, 1e-12);
    // The quarter runs from (4, 0) to (0, 2) and passes well above this box, which only touches
    // the line from the centre to (4, 0).
    EXPECT_FALSE(quarter.CrossesBox(CGeLine{0.5, -0.5, 1.5, 0.5}));
    quarter.sector = true;
    EXPECT_TRUE(quarter.CrossesBox(CGeLine{0.5, -0.5, 1.5, 0.5}));  // the closing side through the centre
}

TEST_F(EllipseTest, TransformsKeepPointsOnTheEllipse) {
    const CGeEllipse e = MakeEllipse(2, 1, 3, 1.5, 0.4, 0.3, 2.0);
    CGePoint s, end;
    e.PointAtAngle(e.startAngle, &s);
    e.PointAtAngle(e.startAngle + e.sweep, &end);

    CGeEllipse m = e;
    const CGeLine line{0, 1, 1, 3};  // y = 2x + 1
    m.Mirror(line);
    CGePoint ms = s, me = end;
    MirrorPointAboutLine(ms, line);
    MirrorPointAboutLine(me, line);
    CGePoint ns, ne;
    m.PointAtAngle(m.startAngle, &ns);
    m.PointAtAngle(m.startAngle + m.sweep, &ne);
    EXPECT_PT_NEAR(ns, ms.x, ms.y, 1e-12);
    EXPECT_PT_NEAR(ne, me.x, me.y, 1e-12);
    // A reflection reverses orientation, so the sweep changes sign while the start still maps to
    // the mirrored start.
    EXPECT_EQ(m.sweep, -2.0);

    CGeEllipse r = e;
    r.Rotate({0, 0}, kPi / 2);
    CGePoint rs;
    r.PointAtAngle(r.startAngle, &rs);
    EXPECT_PT_NEAR(rs, -s.y, s.x, 1e-12);

    CGeEllipse sc = e;
    sc.Scale({0, 0}, 2.0, -3.0);
    // The centre takes both factors with their signs, but both radii grow by 2, the size of the
    // first factor. A zero factor below changes nothing.
    EXPECT_PT_NEAR(sc.Centre(), 4.0, -3.0, 0.0);
    EXPECT_EQ(sc.r1, 6.0);
    EXPECT_EQ(sc.r2, 3.0);
    sc.Scale({0, 0}, 0.0, 1.0);
    EXPECT_EQ(sc.r1, 6.0);

    CGePoint axes[4];
    MakeEllipse(1, 1, 2, 1, kPi / 2, 0, 0).AxisEndPoints(axes);
    // The order is the plus and minus ends of the first axis, then those of the second. With the
    // quarter-turn rotation the first axis points up and the second to the left.
    EXPECT_PT_NEAR(axes[0], 1.0, 3.0, 1e-12);
    EXPECT_PT_NEAR(axes[1], 1.0, -1.0, 1e-12);
    EXPECT_PT_NEAR(axes[2], 0.0, 1.0, 1e-12);
    EXPECT_PT_NEAR(axes[3], 2.0, 1.0, 1e-12);

    CGeEllipseCenterRecord rec;
    e.ToCenterRecord(rec);
    CGeEllipse copy;
    copy.ordered = true;
    copy.FromCenterRecord(rec);
    EXPECT_EQ(copy.startAngle, e.startAngle);
    EXPECT_EQ(copy.r2, e.r2);
    EXPECT_TRUE(copy.ordered);  // not part of the record
    copy.CopyFrom(e);
    EXPECT_FALSE(copy.ordered);
}

TEST_F(EllipseTest, ContainsPointUsesTheSixtyFourSegmentPolygon) {
    const CGeEllipse full = MakeEllipse(10, 5, 4, 2, kPi / 6, 0, 2 * kPi);
    EXPECT_TRUE(full.ContainsPoint({10, 5}));
    // Points at 3.9 and 4.1 along the first axis straddle r1 = 4, with enough margin that the
    // polygon's slightly inset chords do not matter.
    EXPECT_TRUE(full.ContainsPoint({10 + 3.9 * std::cos(kPi / 6), 5 + 3.9 * std::sin(kPi / 6)}));
    EXPECT_FALSE(full.ContainsPoint({10 + 4.1 * std::cos(kPi / 6), 5 + 4.1 * std::sin(kPi / 6)}));
    EXPECT_FALSE(full.ContainsPoint({10, 8}));

    // An upper half: its polygon is closed by the chord from the end back to the start.
    const CGeEllipse half = MakeEllipse(0, 0, 4, 2, 0, 0, kPi);
    EXPECT_TRUE(half.ContainsPoint({0, 1}));
    // This point is inside the whole ellipse but below the chord on y = 0.
    EXPECT_FALSE(half.ContainsPoint({0, -1}));
}

}  // namespace
