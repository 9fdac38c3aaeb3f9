// The builders of the host's point buffers: points, lines, arcs, circles, ellipses, rectangles and bands.
// Every figure builder makes its figure as a separate vertex list and appends it (CPtsBuffer::AppendPoints);
// the points-added setting tells the host how many points the last builder appended, 0 after a refusal.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "api/api_frame.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "service/paint_settings.h"

namespace {

using gecurve::AllFinite;

using gecurve::kTwoPi;
// A sweep above this (after whole turns are taken off) makes a whole ellipse.
constexpr double kWholeEllipseSweep = 6.283184307179586;

// The common exit for refusals: it clears the count and gives the 0 to return, so a builder can
// end with one statement. A plain return 0 would leave the count of an earlier successful call
// standing, and the host would read it as points added by this one.
BOOL PtbufRefused() {
    EnginePaintSettings().pointsAdded = 0;
    return 0;
}

// Segment counts of arcs and ellipses, and of circles.
bool ArcCount(int n) { return n >= 16 && n <= 512; }
// Circles accept counts down to 8, while arcs and ellipses need at least 16, so the two range
// tests can't be exchanged.
bool CircleCount(int n) { return n >= 8 && n <= 512; }

// The count the table honours: the six powers of two from 16 to 512, every other count 64.
int CapSegmentCount(int n) {
    // The count must match exactly and isn't rounded to a neighbour: 128 stays 128, but 100
    // matches nothing, runs out of the loop and becomes 64.
    for (int k : {16, 32, 64, 128, 256, 512})
        if (n == k)
            return n;
    return 64;
}

// The last step of the figure builders. It takes success from the number of points the buffer
// reports as added, not from the size of the figure, so a figure that adds nothing counts as a
// refusal.
BOOL AppendFigure(CPtsBuffer& buffer, const CGePolyline& figure) {
    const size_t added = buffer.AppendPoints(figure);
    if (added == 0)
        return PtbufRefused();
    // The setting is a 32-bit signed number while the count is a size_t, so the count is held at
    // INT32_MAX before the cast to keep it from turning negative.
    EnginePaintSettings().pointsAdded = static_cast<int32_t>(std::min<size_t>(added, INT32_MAX));
    return 1;
}

// Expects an arc that has already been set successfully and a count that has passed ArcCount; the
// arc builders establish both before they call it.
BOOL AppendArc(CPtsBuffer& buffer, const CGeArc& arc, int n) {
    CGePolyline figure;
    arc.ToVertexList(figure, n);
    return AppendFigure(buffer, figure);
}

// The buffer behind the handle when the segment count is in range, else null.
CPtsBuffer* ArcBuffer(HANDLE handle, int n) { return ArcCount(n) ? PtbufFromHandle(handle) : nullptr; }

// The rectangle about the origin with its corners square, cut or rounded (see vzPaint_PtbufAddRect).
void RectFigure(CGePolyline& figure, double hw, double hh, double radius, int n) {
    // Written as a negation so that zero and negative radii both take the square-corner path. The
    // four corners run clockwise from the lower left, the same direction as the cut and rounded
    // outlines below.
    if (!(radius > 0.0)) {
        for (const CGePoint& p : {CGePoint{-hw, -hh}, CGePoint{-hw, hh}, CGePoint{hw, hh}, CGePoint{hw, -hh}})
            figure.AddVertex(p);
        return;
    }
    // The corner size is held just under half of the shorter side, so that a straight piece
    // remains between neighbouring corners. With half sizes 10 and 5 and a radius of 8, u becomes
    // 4.95 and the short sides keep a straight length of 0.1.
    const double u = std::min(0.99 * std::min(hw, hh), radius);
    // Too few segments for an arc gives each corner two points joined by a straight cut. With half
    // sizes 10 and 5 and u = 2 the outline starts (-8, -5), (-10, -3), (-10, 3), (-8, 5) and goes
    // on clockwise.
    if (n < 16) {
        for (const CGePoint& p : {CGePoint{u - hw, -hh}, CGePoint{-hw, u - hh}, CGePoint{-hw, hh - u},
                                  CGePoint{u - hw, hh}, CGePoint{hw - u, hh}, CGePoint{hw, hh - u},
                                  CGePoint{hw, u - hh}, CGePoint{hw - u, -hh}})
            figure.AddVertex(p);
        return;
    }
    // Quarter circles, each turning clockwise from the point on the horizontal edge to the one on the
    // vertical edge: lower left, upper left, upper right, lower right.
    const double pi = std::numbers::pi;
    // Each centre lies u inside both of its sides. Every corner starts at the angle where the one
    // before it ended (1.5 pi to pi, pi to 0.5 pi, and so on), so the order of the table must stay
    // as it is for the outline to run round without crossing itself.
    const struct {
        double cx, cy, start;
    } corners[4] = {{u - hw, u - hh, 1.5 * pi}, {u - hw, hh - u, pi}, {hw - u, hh - u, 0.5 * pi}, {hw - u, u - hh, 0.0}};
    CGePoint points[CGeArc::kMaxPoints];
    for (const auto& c : corners) {
        CGeArc arc;
        // An arc that can't be set loses only its own corner; the loop goes on with the others.
        if (!arc.Set(CGePoint{c.cx, c.cy}, u, c.start, -0.5 * pi))
            continue;
        // The rectangle exports don't test nPoints, so a large count arrives here unchanged and is
        // limited to 512 before the points are written to the fixed array.
        const int count = arc.ComputePoints(points, std::min(n, 512), false);
        for (int i = 0; i < count; ++i)
            figure.AddVertex(points[i]);
    }
}

// All rectangle exports end here with a centre, full side lengths and an angle. The size and
// finiteness tests for them are in this one place, so an export that only works out these values
// needs no tests of its own beyond the handle.
BOOL AddRectFigure(CPtsBuffer& buffer, double cx, double cy, double width, double height, double angle,
             double radius, int n) {
    // The negated comparisons refuse zero and negative sizes, and NaN as well, because a
    // comparison with NaN is false.
    if (!(width > 0.0) || !(height > 0.0) || !AllFinite({cx, cy, width, height, angle, radius}))
        return PtbufRefused();
    CGePolyline figure;
    RectFigure(figure, width / 2.0, height / 2.0, radius, n);
    // The outline is built about the origin with its sides along the axes, so it is turned about
    // the origin first and then carried to its centre. Turning it about the origin after the move
    // would swing the centre away from (cx, cy).
    figure.RotateMove(CGePoint{0.0, 0.0}, angle, CGePoint{cx, cy});
    return AppendFigure(buffer, figure);
}

}  // namespace

// ---- points and lines ----

VZ_API BOOL vzPaint_PtbufAddPoint(HANDLE hPtbuf, double X, double Y, double Bulge, double Width, int Flags) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || !AllFinite({X, Y}))
            return PtbufRefused();
        uint64_t further = 0;
        // The vertex has a 64-bit integer field for this value, so the bits of the double are
        // copied, not its number: a conversion would turn 2.5 into 2. The reader of the field must
        // copy the bits back in the same way, as FurtherValue does for vzPaint_PtbufGetPoint2.
        std::memcpy(&further, &Width, sizeof further);
        if (!buffer->vertices.AddVertex(CGePoint{X, Y}, Flags, Bulge, further))
            return PtbufRefused();
        EnginePaintSettings().pointsAdded = 1;
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufAddPoint2(HANDLE hPtbuf, double X, double Y) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        // The vertex is added by the last operand, so it is reached only when the handle and both
        // coordinates have passed.
        if (!buffer || !AllFinite({X, Y}) || !buffer->vertices.AddVertexXY(X, Y))
            return PtbufRefused();
        EnginePaintSettings().pointsAdded = 1;
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufAddPointP(HANDLE hPtbuf, double Angle, double Dist) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        // A distance of zero is refused because the new point would fall on the last one. A
        // negative distance is accepted and goes the opposite way along the angle.
        if (!buffer || Dist == 0.0 || !AllFinite({Angle, Dist}))
            return PtbufRefused();
        // The polar point is measured from the buffer's last vertex, so an empty buffer has
        // nothing to start from and is refused; another builder must have added a point first.
        const CGeVertex* last = buffer->vertices.Last();
        if (!last)
            return PtbufRefused();
        // The angle is in radians, as std::cos and std::sin take it. From a last vertex at (10,
        // 5), an angle of pi / 2 and a distance of 3 give (10, 8).
        const double x = last->x + Dist * std::cos(Angle);
        const double y = last->y + Dist * std::sin(Angle);
        if (!buffer->vertices.AddVertexXY(x, y))
            return PtbufRefused();
        EnginePaintSettings().pointsAdded = 1;
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufAddLine(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        // The ends are compared exactly, without a tolerance, so a very short line is still
        // accepted.
        if (!buffer || (X1 == X2 && Y1 == Y2) || !AllFinite({X1, Y1, X2, Y2}))
            return PtbufRefused();
        CGePolyline figure;
        figure.AddVertexXY(X1, Y1);
        figure.AddVertexXY(X2, Y2);
        return AppendFigure(*buffer, figure);
    });
}

VZ_API BOOL vzPaint_PtbufAddLineP(HANDLE hPtbuf, double X, double Y, double Angle, double Length) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || Length == 0.0 || !AllFinite({X, Y, Angle, Length}))
            return PtbufRefused();
        CGePolyline figure;
        figure.AddVertexXY(X, Y);
        // A negative length puts the second point behind the first; only a length of exactly zero
        // was refused above.
        figure.AddVertexXY(X + Length * std::cos(Angle), Y + Length * std::sin(Angle));
        return AppendFigure(*buffer, figure);
    });
}

// ---- arcs ----

VZ_API BOOL vzPaint_PtbufAddArc(HANDLE hPtbuf, double CenterX, double CenterY, double Radius, double StartAngle,
                                double Sweep, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        // ArcBuffer answers null both for a bad handle and for a count outside 16 to 512, so the
        // one null test below covers the two refusals. The other arc builders and the ellipses
        // rely on the same thing.
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        // Set takes whole turns off a sweep beyond one turn and keeps its sign.
        if (!buffer || !arc.Set(CGePoint{CenterX, CenterY}, Radius, StartAngle, Sweep))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcCRAA(HANDLE hPtbuf, double CenterX, double CenterY, double Radius, double Angle1,
                                    double Angle2, BOOL bClockwise, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        if (!buffer || !arc.FromCentreRadiusAngles(CGePoint{CenterX, CenterY}, Radius, Angle1, Angle2, bClockwise != 0))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcCSA(HANDLE hPtbuf, double CenterX, double CenterY, double StartX, double StartY,
                                   double Sweep, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        // No radius is passed: the distance from the centre to the start point fixes it.
        if (!buffer || !arc.FromCentreStartSweep(CGePoint{CenterX, CenterY}, CGePoint{StartX, StartY}, Sweep))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcCSE(HANDLE hPtbuf, double CenterX, double CenterY, double StartX, double StartY,
                                   double EndX, double EndY, BOOL bClockwise, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        if (!buffer || !arc.FromCentreStartEnd(CGePoint{CenterX, CenterY}, CGePoint{StartX, StartY},
                                               CGePoint{EndX, EndY}, bClockwise != 0))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcCSL(HANDLE hPtbuf, double CenterX, double CenterY, double StartX, double StartY,
                                   double Chord, int Flag, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        // The chord is tested for finiteness here, before the arc is worked out from it. Flag
        // counts only as zero or non-zero.
        if (!buffer || !std::isfinite(Chord) ||
            !arc.FromCentreStartChord(CGePoint{CenterX, CenterY}, CGePoint{StartX, StartY}, Chord, Flag != 0))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcSEB(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double Bulge,
                                   int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        // Equal end points are refused before the arc is worked out, since without a chord between
        // them the bulge has nothing to apply to. The other start-and-end builders make the same
        // exact comparison.
        if (!buffer || (X1 == X2 && Y1 == Y2) || !arc.FromStartBulgeEnd(CGePoint{X1, Y1}, Bulge, CGePoint{X2, Y2}))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcSEA(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double Sweep,
                                   int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        if (!buffer || (X1 == X2 && Y1 == Y2) || !arc.FromStartEndAngle(CGePoint{X1, Y1}, CGePoint{X2, Y2}, Sweep))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcSEL(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double Length,
                                   BOOL bClockwise, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        if (!buffer || (X1 == X2 && Y1 == Y2) ||
            !arc.FromStartEndLength(CGePoint{X1, Y1}, CGePoint{X2, Y2}, Length, bClockwise != 0))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcSER(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double Radius,
                                   BOOL bClockwise, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        // Two points and a radius leave more than one possible arc; bClockwise settles the
        // direction, and the last argument is fixed at false, as it is for the round ends of
        // vzPaint_PtbufAddWline.
        if (!buffer || (X1 == X2 && Y1 == Y2) || !std::isfinite(Radius) ||
            !arc.FromStartEndRadius(CGePoint{X1, Y1}, CGePoint{X2, Y2}, Radius, bClockwise != 0, false))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcSDAR(HANDLE hPtbuf, double X, double Y, double StartDir, double Sweep,
                                    double Radius, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        if (!buffer || !arc.FromStartDirSweepRadius(CGePoint{X, Y}, StartDir, Sweep, Radius))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArcSDE(HANDLE hPtbuf, double X, double Y, double StartDir, double EndX, double EndY,
                                   int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        if (!buffer || !arc.FromStartDirEnd(CGePoint{X, Y}, StartDir, CGePoint{EndX, EndY}))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddArc3p(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                  int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        CGeArc arc;
        // The points aren't compared here. Three points on one line have no circle through them,
        // so the builder depends on the arc's own result to refuse.
        if (!buffer || !arc.FromThreePoints(CGePoint{X1, Y1}, CGePoint{X2, Y2}, CGePoint{X3, Y3}))
            return PtbufRefused();
        return AppendArc(*buffer, arc, nPoints);
    });
}

// ---- circles and ellipses ----

namespace {

BOOL AppendCircle(CPtsBuffer& buffer, const CGeCircle& circle, int n) {
    CGePolyline figure;
    circle.ToVertexList(figure, n, 0.0, false);
    return AppendFigure(buffer, figure);
}

BOOL AppendEllipse(CPtsBuffer& buffer, double cx, double cy, double rx, double ry, double rotation, double start,
                   double sweep, int n) {
    // The radii and all other numbers are tested here for both ellipse exports, which pass their
    // values on unchecked. A box without width or height gives a zero radius and is refused by
    // this line.
    if (!(rx > 0.0) || !(ry > 0.0) || !AllFinite({cx, cy, rx, ry, rotation, start, sweep}))
        return PtbufRefused();
    // The reduction works on the size of the sweep, and the sign is put back when the ellipse is
    // set. A sweep of -2.5 pi becomes 0.5 pi here and -0.5 pi there. A size of 4 pi leaves a
    // remainder of 0 and is made one full turn, since otherwise it would collapse to no sweep at
    // all.
    double magnitude = std::fabs(sweep);
    if (magnitude > kTwoPi)
        magnitude = std::fmod(magnitude, kTwoPi) == 0.0 ? kTwoPi : std::fmod(magnitude, kTwoPi);
    // Both a sweep of practically zero and one of a full turn mean the whole ellipse, which is
    // passed on as start 0 and sweep 0. The limit lies 0.000001 below two pi, so a full turn with
    // a small rounding loss still counts as whole.
    const bool whole = std::fabs(sweep) < 0.000001 || magnitude > kWholeEllipseSweep;
    CGeEllipse ellipse;
    if (!ellipse.Set(CGePoint{cx, cy}, rx, ry, rotation, whole ? 0.0 : start,
                     whole ? 0.0 : (sweep < 0.0 ? -magnitude : magnitude)))
        return PtbufRefused();
    CGePolyline figure;
    ellipse.ToVertexList(figure, n);
    return AppendFigure(buffer, figure);
}

}  // namespace

VZ_API BOOL vzPaint_PtbufAddCircle(HANDLE hPtbuf, double CenterX, double CenterY, double Radius, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        // The radius test is negated so that NaN is refused together with zero and negative
        // values.
        if (!buffer || !CircleCount(nPoints) || !(Radius > 0.0) || !AllFinite({CenterX, CenterY, Radius}))
            return PtbufRefused();
        CGeCircle circle;
        circle.cx = CenterX;
        circle.cy = CenterY;
        circle.radius = Radius;
        return AppendCircle(*buffer, circle, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddCircle2(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        // The tolerance is read at each call, so a change to the geometry state applies from the
        // next call. The points count as equal only when both differences are within it: with a
        // tolerance of 0.001, (0, 0) and (0.0005, 5) are still two points.
        const double tolerance = GeState().PointTolerance;
        if (!buffer || !CircleCount(nPoints) || !AllFinite({X1, Y1, X2, Y2}) ||
            (std::fabs(X1 - X2) <= tolerance && std::fabs(Y1 - Y2) <= tolerance))
            return PtbufRefused();
        CGeCircle circle;
        if (!circle.FromTwoPoints(CGePoint{X1, Y1}, CGePoint{X2, Y2}))
            return PtbufRefused();
        return AppendCircle(*buffer, circle, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddCircle3(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                    int Flag, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        // Zero is the only accepted Flag; any other value is refused before the points are looked
        // at.
        if (!buffer || !CircleCount(nPoints) || Flag != 0)
            return PtbufRefused();
        CGeCircle circle;
        if (!circle.FromThreePoints(CGePoint{X1, Y1}, CGePoint{X2, Y2}, CGePoint{X3, Y3}))
            return PtbufRefused();
        return AppendCircle(*buffer, circle, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddEllipse(HANDLE hPtbuf, double CenterX, double CenterY, double RadiusX, double RadiusY,
                                    double Rotation, double StartAngle, double Sweep, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        if (!buffer)
            return PtbufRefused();
        return AppendEllipse(*buffer, CenterX, CenterY, RadiusX, RadiusY, Rotation, StartAngle, Sweep, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddEllipse2(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = ArcBuffer(hPtbuf, nPoints);
        if (!buffer)
            return PtbufRefused();
        // The two points are opposite corners of the enclosing box, in either order because of
        // fabs. Corners (2, 8) and (10, 2) give the centre (6, 5) and radii 4 and 3. The zero
        // sweep asks AppendEllipse for the whole ellipse.
        return AppendEllipse(*buffer, (X1 + X2) / 2.0, (Y1 + Y2) / 2.0, std::fabs(X2 - X1) / 2.0,
                             std::fabs(Y2 - Y1) / 2.0, 0.0, 0.0, 0.0, nPoints);
    });
}

// ---- rectangles and bands ----

VZ_API BOOL vzPaint_PtbufAddRect(HANDLE hPtbuf, double CenterX, double CenterY, double Width, double Height,
                                 double Angle, double CornerRadius, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return PtbufRefused();
        // nPoints isn't a reason for refusal here: with a positive corner radius, a count below 16
        // gives cut corners and one above 512 is treated as 512.
        return AddRectFigure(*buffer, CenterX, CenterY, Width, Height, Angle, CornerRadius, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddRect2(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double CornerRadius,
                                  int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return PtbufRefused();
        // The corners may come in either order. Two points level with each other give a zero
        // height, which AddRectFigure refuses.
        return AddRectFigure(*buffer, (X1 + X2) / 2.0, (Y1 + Y2) / 2.0, std::fabs(X2 - X1), std::fabs(Y2 - Y1), 0.0,
                       CornerRadius, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddRect3(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double Width,
                                  int Placement, double CornerRadius, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || (X1 == X2 && Y1 == Y2) || !(Width > 0.0) || !AllFinite({X1, Y1, X2, Y2, Width}))
            return PtbufRefused();
        // The length of the line becomes the rectangle's width and Width its height, because the
        // figure is built along the x axis and then turned by the angle of the line.
        const double length = std::hypot(X2 - X1, Y2 - Y1);
        const double angle = std::atan2(Y2 - Y1, X2 - X1);
        // The unit normal to the left of the direction.
        const double mx = -std::sin(angle);
        const double my = std::cos(angle);
        double cx = (X1 + X2) / 2.0;
        double cy = (Y1 + Y2) / 2.0;
        // Placement says on which side of the line the rectangle lies. For a line from (0, 0) to
        // (10, 0) and a Width of 2, the normal is (0, 1): placement 0 puts the centre at (5, 1),
        // so the line is the lower edge, 1 puts it at (5, 0) and 2 at (5, -1).
        switch (Placement) {
        case 0: cx += mx * Width / 2.0; cy += my * Width / 2.0; break;
        case 1: break;
        case 2: cx -= mx * Width / 2.0; cy -= my * Width / 2.0; break;
        // Any other value centres the rectangle on the first point, so half of its length lies
        // behind that point: from -5 to 5 in the same example.
        default: cx = X1; cy = Y1; break;
        }
        return AddRectFigure(*buffer, cx, cy, length, Width, angle, CornerRadius, nPoints);
    });
}

VZ_API BOOL vzPaint_PtbufAddWline(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double Width, int Side,
                                  BOOL bRoundEnds, int nPoints) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || !(Width > 0.0) || !AllFinite({X1, Y1, X2, Y2, Width}))
            return PtbufRefused();
        // Unlike the line and vzPaint_PtbufAddRect3, a band may have equal ends. It is then
        // treated as horizontal, and with round ends its two half circles close to a full circle
        // of diameter Width.
        const double angle = (X1 == X2 && Y1 == Y2) ? 0.0 : std::atan2(Y2 - Y1, X2 - X1);
        const double mx = -std::sin(angle);
        const double my = std::cos(angle);
        // The two offsets add up to Width for every Side, which the half circles at the ends
        // depend on. For a Width of 2, Side 0 gives 2 and 0, Side 2 gives 0 and 2, and any other
        // value gives 1 and 1.
        const double left = Side == 2 ? 0.0 : (Side == 0 ? Width : Width / 2.0);
        const double right = Side == 0 ? 0.0 : (Side == 2 ? Width : Width / 2.0);
        const CGePoint a{X1 + left * mx, Y1 + left * my};
        const CGePoint b{X2 + left * mx, Y2 + left * my};
        const CGePoint c{X2 - right * mx, Y2 - right * my};
        const CGePoint d{X1 - right * mx, Y1 - right * my};
        CGePolyline figure;
        // The points strictly between the ends of a clockwise half circle of the band's width.
        const auto cap = [&](const CGePoint& from, const CGePoint& to) {
            CGeArc arc;
            // The two points lie exactly Width apart, so a radius of Width / 2 makes a half
            // circle, and clockwise turns it outwards from the band. If the arc can't be made, the
            // end just stays square.
            if (!arc.FromStartEndRadius(from, to, Width / 2.0, true, false))
                return;
            CGePolyline points;
            // An unlisted nPoints is replaced by 64 and not refused, so the count can't make the
            // band fail.
            arc.ToVertexList(points, CapSegmentCount(nPoints));
            // The end points of the half circle are the band's own corners, which the code below
            // adds itself; taking them here too would double those vertices.
            for (const CGeVertex* v = points.First(); v; v = v->Next())
                if (v != points.First() && v != points.Last())
                    figure.AddVertex(v->Point());
        };
        // The outline runs clockwise: along the left edge from a to b, round the far end, back
        // along the right edge from c to d, and round the near end. Each cap must be added between
        // its two corners, or the outline would cross itself.
        figure.AddVertex(a);
        figure.AddVertex(b);
        if (bRoundEnds)
            cap(b, c);
        figure.AddVertex(c);
        figure.AddVertex(d);
        // This cap stops short of a, which is already the first vertex, so the start point isn't
        // repeated at the end of the list.
        if (bRoundEnds)
            cap(d, a);
        return AppendFigure(*buffer, figure);
    });
}
