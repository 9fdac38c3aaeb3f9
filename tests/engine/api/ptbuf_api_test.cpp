// The host's point buffers and multi-polygons through their exports: builders and their point counts,
// the vertex cursors, resampling, hatch lines, the box properties and polylines made from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "api_fixture.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "api/prop_families.h"
#include "foundation/geometry/polygon_list.h"
#include "service/paint_settings.h"

namespace ptbuf_api_test {

using namespace vzapi;

// Builds figures in point buffers through the paint exports, reads the points back and compares
// them with geometry worked out by hand. The same buffers then feed multi-polygons, which are
// hatched, measured and turned into polylines. Three things are shared by all buffers: the added
// count, the vertex cursors and the paint settings. The count must therefore be read before the
// next builder call, and a walk over one buffer disturbs a walk begun in another. The fixtures
// reset the settings around each test and own the handles they create.
constexpr double kPi = std::numbers::pi;

// Holds the position only. Bulge, width and flags are read with vzPaint_PtbufGetPoint2 where a
// test needs them.
struct Pt {
    double x, y;
};

// Every point of the buffer, walked with the first cursor.
std::vector<Pt> Points(HANDLE buffer) {
    std::vector<Pt> out;
    double x = 0, y = 0;
    // Mode 0 puts the cursor on the first vertex and mode 1 steps on, until the call answers 0. An
    // empty buffer fails at once and gives an empty vector. The walk ends with the cursor cleared,
    // so do not call this in the middle of a cursor test.
    for (int mode = 0; vzPaint_PtbufGetPoint(buffer, mode, &x, &y); mode = 1)
        out.push_back({x, y});
    return out;
}

// Points appended by the latest builder call on whichever buffer. A refused call sets it to 0, so
// read it before calling another builder.
int Added() { return vzPropGetInt(nullptr, VZ_PROP_G_PTBUF_ADDED); }

// Compares each axis by itself. A NaN coordinate makes the comparison false, so it cannot pass as
// near.
bool Near(const Pt& p, double x, double y, double tolerance = 1e-9) {
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

struct Box {
    // Starts inside out, so that the first point sets all four sides.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};
// For no points the result stays inside out, with x0 above x1; callers check first that the figure
// was built.
Box BoxOf(const std::vector<Pt>& points) {
    Box b;
    for (const Pt& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// No two neighbours repeat each other.
bool NoDoublePoints(const std::vector<Pt>& points) {
    // Starts at the second point, so empty and single-point lists pass. The last point is not
    // compared with the first, because a whole arc may end where it began.
    for (size_t i = 1; i < points.size(); ++i)
        if (Near(points[i], points[i - 1].x, points[i - 1].y, 1e-7))
            return false;
    return true;
}

// Gives each test one empty buffer and default paint settings. The settings are reset on both
// sides, so a switch such as the automatic clearing neither comes in from an earlier test nor
// leaks into a later one.
class PtbufApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        EnginePaintSettings().Reset();
        buf = vzPaint_CreatePtbuf();
        ASSERT_NE(buf, nullptr);
    }
    // The buffer goes while the engine is still up; the base fixture closes last.
    void TearDown() override {
        vzPaint_DeletePtbuf(buf);
        EnginePaintSettings().Reset();
        ApiTest::TearDown();
    }
    // Owned by the fixture and deleted in TearDown. MpgonApiTest also uses it as scratch space for
    // its polygons.
    HANDLE buf = nullptr;
};

// A builder call on a fresh buffer: its result, the added count and the points.
struct Built {
    BOOL ok;
    int added;
    std::vector<Pt> points;
};

// Runs one builder on a buffer of its own, so the added count equals the number of points. A
// refused call gives an empty list, so callers must check ok before they use front or back.
template <class F>
Built Build(F&& call) {
    HANDLE b = vzPaint_CreatePtbuf();
    const BOOL ok = call(b);
    // Braced initialisers are evaluated from left to right, so the count is taken before anything
    // else touches the buffer.
    Built r{ok, Added(), Points(b)};
    vzPaint_DeletePtbuf(b);
    return r;
}

TEST_F(PtbufApiTest, ArcSegmentCountsFiveAndSweepReduction) {
    // The number n is segments per whole turn, not per arc: 512 over a quarter turn gives 128
    // segments and 129 points. Few segments are raised to five points: 7.0 comes down to about
    // 0.717, or 1.8 segments at 16 a turn.
    struct Case {
        int n;
        double sweep;
        size_t points;
        double endAngle;  // direction of the last point from the centre
    } cases[] = {
        {64, kPi / 2, 17, kPi / 2},       // 16 segments plus the end
        {100, kPi / 2, 17, kPi / 2},      // counts like 64
        {512, kPi / 2, 129, kPi / 2},
        {16, kPi / 2, 5, kPi / 2},
        {16, 0.5, 5, 0.5},                // 1.27 segments would be too few: five points
        {16, 7.0, 5, 7.0 - 2 * kPi},      // whole turns come off, the sign stays
        {16, -7.0, 5, -(7.0 - 2 * kPi)},
        {16, 2 * kPi, 17, 0.0},           // a whole circle ends on its first point
        {32, -kPi, 17, -kPi},
    };
    for (const Case& c : cases) {
        // Centre (1, 2), radius 3 and start angle 0 put the first point at (4, 2) in every row.
        const Built r = Build([&](HANDLE b) { return vzPaint_PtbufAddArc(b, 1, 2, 3, 0, c.sweep, c.n); });
        ASSERT_TRUE(r.ok) << c.n << " " << c.sweep;
        EXPECT_EQ(r.points.size(), c.points) << c.n << " " << c.sweep;
        EXPECT_EQ(r.added, static_cast<int>(c.points));
        EXPECT_TRUE(Near(r.points.front(), 4, 2));
        EXPECT_TRUE(Near(r.points.back(), 1 + 3 * std::cos(c.endAngle), 2 + 3 * std::sin(c.endAngle), 1e-12))
            << c.n << " " << c.sweep;
        // Picks the row with sweep 0.5, whose second point must lie at 0.125.
        if (c.n == 16 && std::fabs(c.sweep) < 1)  // the five points lie at four equal steps
            EXPECT_TRUE(Near(r.points[1], 1 + 3 * std::cos(c.endAngle / 4), 2 + 3 * std::sin(c.endAngle / 4), 1e-12));
    }
    // Refusals set the added count to 0 and leave the buffer as it was.
    ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, 50, 50));
    // The plus turns each lambda into a plain function pointer, so the list has one element type.
    // The values sit outside what a form can build: 15 and 513 segments just miss the range 16 to
    // 512, an arc length of 1 over ends 1 apart is a straight line, and three points on one line
    // have no circle.
    for (auto call : {+[](HANDLE b) { return vzPaint_PtbufAddArc(b, 0, 0, 1, 0, 1, 15); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArc(b, 0, 0, 1, 0, 1, 513); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArc(b, 0, 0, 0, 0, 1, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArc(b, 0, 0, 1, 0, 0.0001, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArc(b, 0, 0, NAN, 0, 1, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcCRAA(b, 0, 0, 1, 0, 0, 0, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcCRAA(b, 0, 0, 1, 0, 2 * kPi, 1, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcCSA(b, 0, 0, 0, 0, 1, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcSEB(b, 0, 0, 1, 0, 0.001, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcSEA(b, 0, 0, 1, 0, 2 * kPi, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcSEL(b, 0, 0, 1, 0, 1, 0, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcSEL(b, 0, 0, 1, 0, 1e6, 0, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcSER(b, 2, 2, 2, 2, 5, 0, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArcSDAR(b, 0, 0, 0, 0, 1, 64); },
                      +[](HANDLE b) { return vzPaint_PtbufAddArc3p(b, 0, 0, 1, 1, 2, 2, 64); }}) {
        // Gives each round a last point at a new height, since an exact repeat would itself be
        // refused. It also sets the added count to 1, so the 0 read after the refusal must come
        // from the refused call.
        ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, 50, 50 + Points(buf).size()));
        const size_t before = Points(buf).size();
        EXPECT_FALSE(call(buf));
        EXPECT_EQ(Added(), 0);
        EXPECT_EQ(Points(buf).size(), before);
    }
}

// Every builder, with valid arguments, refuses the call when any one of its numbers is not a number.
TEST_F(PtbufApiTest, BuildersRefuseValuesThatAreNotNumbers) {
    using Call = std::function<BOOL(HANDLE, const double*)>;
    struct Case {
        const char* what;
        // Valid values for the builder's real arguments. Side, direction and segment count are
        // fixed inside the lambda, as they are integers and cannot be NaN.
        std::vector<double> args;
        Call call;
    } cases[] = {
        {"point", {1, 2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddPoint(b, a[0], a[1], 0, 0, 0); }},
        {"point2", {1, 2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddPoint2(b, a[0], a[1]); }},
        {"pointP", {1, 2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddPointP(b, a[0], a[1]); }},
        {"line", {0, 0, 1, 2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddLine(b, a[0], a[1], a[2], a[3]); }},
        {"lineP", {0, 0, 1, 2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddLineP(b, a[0], a[1], a[2], a[3]); }},
        {"arc", {0, 0, 1, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArc(b, a[0], a[1], a[2], a[3], a[4], 64); }},
        {"CRAA", {0, 0, 1, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcCRAA(b, a[0], a[1], a[2], a[3], a[4], 0, 64); }},
        {"CSA", {0, 0, 1, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcCSA(b, a[0], a[1], a[2], a[3], a[4], 64); }},
        {"CSE", {0, 0, 1, 0, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcCSE(b, a[0], a[1], a[2], a[3], a[4], a[5], 0, 64); }},
        {"CSL", {0, 0, 1, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcCSL(b, a[0], a[1], a[2], a[3], a[4], 0, 64); }},
        {"SEB", {0, 0, 2, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcSEB(b, a[0], a[1], a[2], a[3], a[4], 64); }},
        {"SEA", {0, 0, 2, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcSEA(b, a[0], a[1], a[2], a[3], a[4], 64); }},
        {"SEL", {0, 0, 2, 0, 3}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcSEL(b, a[0], a[1], a[2], a[3], a[4], 0, 64); }},
        {"SER", {0, 0, 2, 0, 3}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcSER(b, a[0], a[1], a[2], a[3], a[4], 0, 64); }},
        {"SDAR", {0, 0, 0, 1, 2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcSDAR(b, a[0], a[1], a[2], a[3], a[4], 64); }},
        {"SDE", {0, 0, 1, 2, 0}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArcSDE(b, a[0], a[1], a[2], a[3], a[4], 64); }},
        {"3p", {1, 0, 0, 1, -1, 0}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddArc3p(b, a[0], a[1], a[2], a[3], a[4], a[5], 64); }},
        {"circle", {0, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddCircle(b, a[0], a[1], a[2], 64); }},
        {"circle2", {0, 0, 1, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddCircle2(b, a[0], a[1], a[2], a[3], 64); }},
        {"circle3", {1, 0, 0, 1, -1, 0}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddCircle3(b, a[0], a[1], a[2], a[3], a[4], a[5], 0, 64); }},
        {"ellipse", {0, 0, 2, 1, 0, 0, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddEllipse(b, a[0], a[1], a[2], a[3], a[4], a[5], a[6], 64); }},
        {"ellipse2", {0, 0, 2, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddEllipse2(b, a[0], a[1], a[2], a[3], 64); }},
        {"rect", {0, 0, 2, 1, 0, 0.2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddRect(b, a[0], a[1], a[2], a[3], a[4], a[5], 16); }},
        {"rect2", {0, 0, 2, 1, 0.2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddRect2(b, a[0], a[1], a[2], a[3], a[4], 16); }},
        {"rect3", {0, 0, 2, 1, 1, 0.2}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddRect3(b, a[0], a[1], a[2], a[3], a[4], 0, a[5], 16); }},
        {"wline", {0, 0, 2, 1, 1}, [](HANDLE b, const double* a) { return vzPaint_PtbufAddWline(b, a[0], a[1], a[2], a[3], a[4], 1, 1, 16); }},
    };
    for (const Case& c : cases) {
        // Runs one step past the last index on purpose: the earlier rounds spoil one value each
        // and the final round spoils none.
        for (size_t bad = 0; bad <= c.args.size(); ++bad) {
            std::vector<double> args = c.args;
            // Odd positions get NaN and even ones minus infinity, so both kinds are tried on any
            // builder with two or more values.
            if (bad < args.size())
                args[bad] = bad % 2 ? std::nan("") : -INFINITY;
            vzPaint_PtbufClear(buf);
            // Serves two ends. The polar point needs a last point to start from, and a refused
            // call can be seen to leave exactly this one behind.
            ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, 50, 50));
            const BOOL ok = c.call(buf, args.data());
            // The last round has every value valid: the builder works.
            EXPECT_EQ(ok != 0, bad == args.size()) << c.what << " value " << bad;
            if (!ok)
                EXPECT_EQ(Points(buf).size(), 1u) << c.what << " value " << bad;
            for (const Pt& p : Points(buf))
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what << " value " << bad;
        }
    }
}

TEST_F(PtbufApiTest, ArcFormsPlaceTheirArcs) {
    // Sine and cosine of 45 degrees, the middle of a quarter circle of radius 1.
    const double r2 = std::sqrt(0.5);
    // Two arcs can share both ends, so the ends alone do not prove the direction. The point in
    // through tells them apart: from (2, 0) to (0, 2) the counterclockwise arc passes (1.41,
    // 1.41), the clockwise one (0, -2). The counts follow from 64 segments a turn: a quarter gives
    // 17 points, a half 33, three quarters 49.
    struct Case {
        const char* what;
        std::function<BOOL(HANDLE)> call;
        size_t points;  // 0: found by a search, its count not exact
        Pt first, last;
        Pt through;  // a point the arc passes
    } cases[] = {
        {"CRAA counterclockwise", [](HANDLE b) { return vzPaint_PtbufAddArcCRAA(b, 0, 0, 2, 0, kPi / 2, 0, 64); }, 17,
         {2, 0}, {0, 2}, {2 * r2, 2 * r2}},
        {"CRAA clockwise", [](HANDLE b) { return vzPaint_PtbufAddArcCRAA(b, 0, 0, 2, 0, kPi / 2, 1, 64); }, 49,
         {2, 0}, {0, 2}, {0, -2}},
        {"CSA", [](HANDLE b) { return vzPaint_PtbufAddArcCSA(b, 1, 1, 3, 1, -kPi / 2, 64); }, 17, {3, 1}, {1, -1},
         {1 + 2 * r2, 1 - 2 * r2}},
        {"CSE ignores the end's distance", [](HANDLE b) { return vzPaint_PtbufAddArcCSE(b, 0, 0, 1, 0, 0, 9, 0, 64); },
         17, {1, 0}, {0, 1}, {r2, r2}},
        {"CSL chord 0 is the diameter", [](HANDLE b) { return vzPaint_PtbufAddArcCSL(b, 0, 0, 1, 0, 0, 0, 64); }, 33,
         {1, 0}, {-1, 0}, {0, 1}},
        {"CSL long way of the diameter is clockwise", [](HANDLE b) { return vzPaint_PtbufAddArcCSL(b, 0, 0, 1, 0, -2, 1, 64); },
         33, {1, 0}, {-1, 0}, {0, -1}},
        {"CSL chord r*sqrt2 long way", [](HANDLE b) { return vzPaint_PtbufAddArcCSL(b, 0, 0, 1, 0, std::sqrt(2.0), 1, 64); },
         49, {1, 0}, {0, -1}, {-1, 0}},
        {"SEB bulge 1 is a half circle right of the way", [](HANDLE b) { return vzPaint_PtbufAddArcSEB(b, 0, 0, 2, 0, 1, 64); },
         33, {0, 0}, {2, 0}, {1, -1}},
        {"SEA", [](HANDLE b) { return vzPaint_PtbufAddArcSEA(b, 0, 0, 2, 0, -kPi, 64); }, 33, {0, 0}, {2, 0}, {1, 1}},
        {"SEL half circle", [](HANDLE b) { return vzPaint_PtbufAddArcSEL(b, 0, 0, 2, 0, kPi, 0, 64); }, 0, {0, 0}, {2, 0},
         {1, -1}},
        {"SER small radius is a half circle", [](HANDLE b) { return vzPaint_PtbufAddArcSER(b, 0, 0, 2, 0, 0.5, 1, 64); },
         33, {0, 0}, {2, 0}, {1, 1}},
        {"SDAR turns left", [](HANDLE b) { return vzPaint_PtbufAddArcSDAR(b, 0, 0, 0, kPi / 2, 1, 64); }, 17, {0, 0},
         {1, 1}, {r2, 1 - r2}},
        {"SDAR turns right", [](HANDLE b) { return vzPaint_PtbufAddArcSDAR(b, 0, 0, 0, -kPi / 2, 1, 64); }, 17, {0, 0},
         {1, -1}, {r2, r2 - 1}},
        {"SDE", [](HANDLE b) { return vzPaint_PtbufAddArcSDE(b, 0, 0, kPi / 2, 2, 0, 64); }, 33, {0, 0}, {2, 0}, {1, 1}},
        {"3p", [](HANDLE b) { return vzPaint_PtbufAddArc3p(b, 1, 0, 0, 1, -1, 0, 64); }, 33, {1, 0}, {-1, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        const Built r = Build(c.call);
        ASSERT_TRUE(r.ok) << c.what;
        // The arc given by its length is found by a search, so its segment count may differ by one
        // and is not compared.
        if (c.points)
            EXPECT_EQ(r.points.size(), c.points) << c.what;
        EXPECT_TRUE(Near(r.points.front(), c.first.x, c.first.y, 1e-9)) << c.what;
        // Looser than the start, because an end that comes from a search is less exact.
        EXPECT_TRUE(Near(r.points.back(), c.last.x, c.last.y, 1e-6)) << c.what;
        // Looks for a vertex at the given point, not for a segment passing it. That works because
        // the chosen points fall on a segment boundary, such as vertex 8 of a quarter with 16
        // segments.
        const bool passes = std::any_of(r.points.begin(), r.points.end(),
                                        [&](const Pt& p) { return Near(p, c.through.x, c.through.y, 1e-6); });
        EXPECT_TRUE(passes) << c.what;
    }
}

TEST_F(PtbufApiTest, FiguresContinueWithoutADoublePoint) {
    // The figures below are chained in one buffer, and each count depends on where the one before
    // it stopped. This quarter runs from (5, 0) to (0, 5).
    ASSERT_TRUE(vzPaint_PtbufAddArc(buf, 0, 0, 5, 0, kPi / 2, 64));
    EXPECT_EQ(Added(), 17);
    // Starts where the first ended (to rounding): its first point is left out.
    ASSERT_TRUE(vzPaint_PtbufAddArc(buf, 0, 0, 5, kPi / 2, kPi / 2, 64));
    EXPECT_EQ(Added(), 16);
    // The second arc stopped at (-5, 0), where this line starts, so just its far end is added.
    ASSERT_TRUE(vzPaint_PtbufAddLine(buf, -5, 0, -5, -3));
    EXPECT_EQ(Added(), 1);
    // Starts at (0, 0), away from the last point (-5, -3), so both ends are added.
    ASSERT_TRUE(vzPaint_PtbufAddLineP(buf, 0, 0, 0, 2));
    EXPECT_EQ(Added(), 2);
    // Angle first, then distance, counted from the last point: from (2, 0) straight up by 3 gives
    // (2, 3).
    ASSERT_TRUE(vzPaint_PtbufAddPointP(buf, kPi / 2, 3));
    EXPECT_EQ(Added(), 1);
    const std::vector<Pt> points = Points(buf);
    EXPECT_EQ(points.size(), 17u + 16u + 1u + 2u + 1u);
    EXPECT_TRUE(NoDoublePoints(points));
    EXPECT_TRUE(Near(points.back(), 2, 3, 1e-12));
    // Exact repeats of the last point and degenerate lines are refused.
    EXPECT_FALSE(vzPaint_PtbufAddPoint2(buf, points.back().x, points.back().y));
    EXPECT_EQ(Added(), 0);
    EXPECT_FALSE(vzPaint_PtbufAddLine(buf, 1, 1, 1, 1));
    EXPECT_FALSE(vzPaint_PtbufAddLineP(buf, 1, 1, 0, 0));
    EXPECT_FALSE(vzPaint_PtbufAddPointP(buf, 0, 0));
    // A polar point is relative to the last one, so an empty buffer has to refuse it.
    HANDLE empty = vzPaint_CreatePtbuf();
    EXPECT_FALSE(vzPaint_PtbufAddPointP(empty, 0, 1));
    vzPaint_DeletePtbuf(empty);
}

TEST_F(PtbufApiTest, CirclesAndEllipses) {
    // Circles and ellipses count differently. A circle of n segments has n points and does not
    // repeat its first, and 100 stays 100. A whole ellipse has n + 1 points and ends on its first.
    // A sweep of 0 means the whole ellipse, and the start angle then has no effect: with start 1
    // it still begins at (4, 0).
    struct Case {
        const char* what;
        std::function<BOOL(HANDLE)> call;
        size_t points;  // 0: refused
        Pt first;
    } cases[] = {
        {"circle n 100", [](HANDLE b) { return vzPaint_PtbufAddCircle(b, 1, 1, 2, 100); }, 100, {3, 1}},
        {"circle n 7", [](HANDLE b) { return vzPaint_PtbufAddCircle(b, 1, 1, 2, 7); }, 0, {}},
        {"circle n 8", [](HANDLE b) { return vzPaint_PtbufAddCircle(b, 1, 1, 2, 8); }, 8, {3, 1}},
        {"circle n 513", [](HANDLE b) { return vzPaint_PtbufAddCircle(b, 1, 1, 2, 513); }, 0, {}},
        {"circle r 0", [](HANDLE b) { return vzPaint_PtbufAddCircle(b, 1, 1, 0, 64); }, 0, {}},
        {"circle on a diameter", [](HANDLE b) { return vzPaint_PtbufAddCircle2(b, 0, 0, 4, 0, 16); }, 16, {4, 0}},
        {"circle on equal points", [](HANDLE b) { return vzPaint_PtbufAddCircle2(b, 0, 0, 1e-8, 0, 16); }, 0, {}},
        {"circle through three", [](HANDLE b) { return vzPaint_PtbufAddCircle3(b, 1, 0, 0, 1, -1, 0, 0, 12); }, 12, {1, 0}},
        {"circle with flag 1", [](HANDLE b) { return vzPaint_PtbufAddCircle3(b, 1, 0, 0, 1, -1, 0, 1, 12); }, 0, {}},
        {"circle through collinear", [](HANDLE b) { return vzPaint_PtbufAddCircle3(b, 0, 0, 1, 1, 2, 2, 0, 12); }, 0, {}},
        {"whole ellipse", [](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 2, 0, 1, 0, 16); }, 17, {4, 0}},
        {"ellipse with a whole turn and more", [](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 2, 0, 1, 4 * kPi, 16); },
         17, {4, 0}},
        {"turned ellipse", [](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 2, kPi / 2, 0, 0, 32); }, 33, {0, 4}},
        {"ellipse ry 0", [](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 0, 0, 0, 0, 16); }, 0, {}},
        {"ellipse n 8", [](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 2, 0, 0, 0, 8); }, 0, {}},
        {"ellipse in a box", [](HANDLE b) { return vzPaint_PtbufAddEllipse2(b, 6, 4, -2, 0, 16); }, 17, {6, 2}},
        {"ellipse in a flat box", [](HANDLE b) { return vzPaint_PtbufAddEllipse2(b, 6, 4, -2, 4, 16); }, 0, {}},
    };
    for (const Case& c : cases) {
        const Built r = Build(c.call);
        // A count of 0 in the table demands the whole refusal: the call answers 0, nothing is in
        // the buffer and the added count is 0.
        EXPECT_EQ(r.ok != 0, c.points > 0) << c.what;
        EXPECT_EQ(r.points.size(), c.points) << c.what;
        EXPECT_EQ(r.added, static_cast<int>(c.points)) << c.what;
        if (!r.points.empty())
            EXPECT_TRUE(Near(r.points.front(), c.first.x, c.first.y, 1e-9)) << c.what;
    }
    // An elliptic arc: from its start direction over the sweep, seen from the centre.
    const Built arc = Build([](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 2, 0, 0, kPi / 2, 64); });
    ASSERT_TRUE(arc.ok);
    EXPECT_TRUE(Near(arc.points.front(), 4, 0, 1e-9));
    EXPECT_TRUE(Near(arc.points.back(), 0, 2, 1e-9));
    // The start angle is a direction from the centre, not the ellipse's parameter: at 45 degrees the arc
    // starts on the diagonal, at 4 / sqrt(5) on both axes.
    const Built diagonal = Build([](HANDLE b) { return vzPaint_PtbufAddEllipse(b, 0, 0, 4, 2, 0, kPi / 4, 1, 64); });
    ASSERT_TRUE(diagonal.ok);
    EXPECT_TRUE(Near(diagonal.points.front(), 4 / std::sqrt(5.0), 4 / std::sqrt(5.0), 1e-9));
}

TEST_F(PtbufApiTest, RectanglesAndTheirCorners) {
    // A corner radius too large for the rectangle is cut down, not refused: 5 on a height of 4
    // becomes 1.98, just under half, so the first point is at -5 + 1.98 = -3.02. With 8 segments a
    // turn a corner is a straight cut of 2 points; with 16 it has 5 points, which makes 20;
    // counted as 64 it has 17, which makes 68.
    struct Case {
        const char* what;
        std::function<BOOL(HANDLE)> call;
        size_t points;
        Pt first;
        // Together with the first point the box fixes side and turn. For the rectangle along a
        // line, side 0 lies left of the direction of travel: upwards from (0, 0) that is x from -2
        // to 0.
        Box box;
    } cases[] = {
        {"square corners", [](HANDLE b) { return vzPaint_PtbufAddRect(b, 0, 0, 10, 4, 0, 0, 64); }, 4, {-5, -2}, {-5, -2, 5, 2}},
        {"cut corners of 1.98", [](HANDLE b) { return vzPaint_PtbufAddRect(b, 0, 0, 10, 4, 0, 5, 8); }, 8, {-3.02, -2},
         {-5, -2, 5, 2}},
        {"quarter circles of 5 points", [](HANDLE b) { return vzPaint_PtbufAddRect(b, 0, 0, 10, 4, 0, 5, 16); }, 20,
         {-3.02, -2}, {-5, -2, 5, 2}},
        {"quarter circles at 100 count as 64", [](HANDLE b) { return vzPaint_PtbufAddRect(b, 0, 0, 10, 4, 0, 1, 100); },
         68, {-4, -2}, {-5, -2, 5, 2}},
        {"turned a quarter", [](HANDLE b) { return vzPaint_PtbufAddRect(b, 1, 1, 10, 4, kPi / 2, 0, 0); }, 4, {3, -4},
         {-1, -4, 3, 6}},
        {"two corners", [](HANDLE b) { return vzPaint_PtbufAddRect2(b, 4, 3, -2, 1, 0, 0); }, 4, {-2, 1}, {-2, 1, 4, 3}},
        {"on the left", [](HANDLE b) { return vzPaint_PtbufAddRect3(b, 0, 0, 10, 0, 2, 0, 0, 0); }, 4, {0, 0}, {0, 0, 10, 2}},
        {"centred", [](HANDLE b) { return vzPaint_PtbufAddRect3(b, 0, 0, 10, 0, 2, 1, 0, 0); }, 4, {0, -1}, {0, -1, 10, 1}},
        {"on the right", [](HANDLE b) { return vzPaint_PtbufAddRect3(b, 0, 0, 10, 0, 2, 2, 0, 0); }, 4, {0, -2},
         {0, -2, 10, 0}},
        {"about the first point", [](HANDLE b) { return vzPaint_PtbufAddRect3(b, 0, 0, 10, 0, 2, 7, 0, 0); }, 4, {-5, -1},
         {-5, -1, 5, 1}},
        {"upwards on the left", [](HANDLE b) { return vzPaint_PtbufAddRect3(b, 0, 0, 0, 10, 2, 0, 0, 0); }, 4, {0, 0},
         {-2, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        const Built r = Build(c.call);
        ASSERT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.points.size(), c.points) << c.what;
        // The turned rectangle shows the order of steps: the corner (-5, -2) is first turned a
        // quarter to (2, -5) and then moved by the centre (1, 1) to (3, -4).
        EXPECT_TRUE(Near(r.points.front(), c.first.x, c.first.y, 1e-9)) << c.what;
        const Box b = BoxOf(r.points);
        EXPECT_NEAR(b.x0, c.box.x0, 1e-9) << c.what;
        EXPECT_NEAR(b.y0, c.box.y0, 1e-9) << c.what;
        EXPECT_NEAR(b.x1, c.box.x1, 1e-9) << c.what;
        EXPECT_NEAR(b.y1, c.box.y1, 1e-9) << c.what;
        EXPECT_TRUE(NoDoublePoints(r.points)) << c.what;
    }
    // No width, a box without width, a base line without length and a band without width are each
    // refused.
    EXPECT_FALSE(vzPaint_PtbufAddRect(buf, 0, 0, 0, 4, 0, 0, 0));
    EXPECT_FALSE(vzPaint_PtbufAddRect2(buf, 1, 1, 1, 5, 0, 0));
    EXPECT_FALSE(vzPaint_PtbufAddRect3(buf, 1, 1, 1, 1, 2, 0, 0, 0));
    EXPECT_FALSE(vzPaint_PtbufAddRect3(buf, 0, 0, 1, 1, 0, 0, 0, 0));
    // The fixture's buffer got just the refused calls, so not even a part of a figure may have
    // stayed behind.
    EXPECT_TRUE(Points(buf).empty());
}

TEST_F(PtbufApiTest, BandsLieOnTheirSide) {
    const Built centred = Build([](HANDLE b) { return vzPaint_PtbufAddWline(b, 0, 0, 10, 0, 2, 1, 0, 64); });
    ASSERT_EQ(centred.points.size(), 4u);
    // The corners go along the left side of the line first and come back on the right.
    const Pt expected[] = {{0, 1}, {10, 1}, {10, -1}, {0, -1}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(centred.points[i], expected[i].x, expected[i].y)) << i;
    // Side 0 is left of the line and 2 right; 5 behaves like 1, centred. Round ends reach half the
    // width beyond the line, so a line from 0 to 10 with width 2 covers x from -1 to 11 on
    // whichever side the band lies.
    struct Case {
        int side;
        BOOL round;
        double y0, y1, x0, x1;
    } cases[] = {
        {0, 0, 0, 2, 0, 10}, {2, 0, -2, 0, 0, 10}, {5, 0, -1, 1, 0, 10},
        {0, 1, 0, 2, -1, 11}, {2, 1, -2, 0, -1, 11}, {1, 1, -1, 1, -1, 11},
    };
    for (const Case& c : cases) {
        const Built r = Build([&](HANDLE b) { return vzPaint_PtbufAddWline(b, 0, 0, 10, 0, 2, c.side, c.round, 16); });
        ASSERT_TRUE(r.ok);
        const Box b = BoxOf(r.points);
        EXPECT_NEAR(b.y0, c.y0, 1e-9) << c.side << " " << c.round;
        EXPECT_NEAR(b.y1, c.y1, 1e-9) << c.side << " " << c.round;
        EXPECT_NEAR(b.x0, c.x0, 1e-9) << c.side << " " << c.round;
        EXPECT_NEAR(b.x1, c.x1, 1e-9) << c.side << " " << c.round;
        EXPECT_TRUE(NoDoublePoints(r.points));
        // Round ends: two half circles of 16 segments a turn, 7 points strictly inside each.
        EXPECT_EQ(r.points.size(), c.round ? 18u : 4u);
    }
    // Equal ends with round ends: a circle of the band's width.
    const Built dot = Build([](HANDLE b) { return vzPaint_PtbufAddWline(b, 3, 4, 3, 4, 2, 1, 1, 32); });
    ASSERT_TRUE(dot.ok);
    EXPECT_GE(dot.points.size(), 30u);
    for (const Pt& p : dot.points)
        EXPECT_NEAR(std::hypot(p.x - 3, p.y - 4), 1.0, 1e-9);
    EXPECT_FALSE(vzPaint_PtbufAddWline(buf, 0, 0, 1, 0, 0, 1, 0, 64));
}

TEST_F(PtbufApiTest, CursorModesAndTheirSharedWalk) {
    HANDLE other = vzPaint_CreatePtbuf();
    // The x value equals the position in the buffer, so a step can be checked by x alone.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, i, 10 * i));
    ASSERT_TRUE(vzPaint_PtbufAddPoint2(other, -1, -1));
    // The rows form one walk, each starting where the one before left the cursor, so they cannot
    // be reordered. Mode 0 goes to the first vertex, 1 to the next, 2 to the last and 3 to the
    // previous one.
    struct Step {
        HANDLE buffer;
        int mode;
        BOOL ok;
        double x;
    } steps[] = {
        {buf, 2, 1, 3},   {buf, 1, 0, 0},   {buf, 1, 0, 0},  // past the end the cursor is cleared
        {buf, 3, 0, 0},   {buf, 0, 1, 1},   {buf, 1, 1, 2},  {buf, 3, 1, 1}, {buf, 3, 0, 0},
        {buf, 0, 1, 1},   {other, 1, 1, 2},  // next goes on in the buffer the cursor stands in
        {buf, 4, 0, 0},   {buf, 1, 0, 0},    // an unknown mode clears it
        {other, 2, 1, -1}, {buf, 3, 0, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        // Set to values no vertex has, so a call that answers 1 without writing them is noticed.
        double x = -99, y = -99;
        EXPECT_EQ(vzPaint_PtbufGetPoint(s.buffer, s.mode, &x, &y), s.ok) << "step " << i;
        if (s.ok)
            EXPECT_EQ(x, s.x) << "step " << i;
        ++i;
    }
    // The second cursor walks on its own and reads every vertex value; null outputs are skipped.
    HANDLE full = vzPaint_CreatePtbuf();
    ASSERT_TRUE(vzPaint_PtbufAddPoint(full, 1, 2, 0.5, 7.25, 3));
    // Extreme values on purpose: width and flags must come back exactly as given, with no range
    // applied.
    ASSERT_TRUE(vzPaint_PtbufAddPoint(full, 4, 5, -0.25, -1e300, -2));
    // Position alone decides what a repeat is: bulge, width and flags differ here and the point is
    // still refused.
    EXPECT_FALSE(vzPaint_PtbufAddPoint(full, 4, 5, 0, 0, 0));
    double x, y, bulge, width;
    int flags;
    // Parks the first cursor on x = 1. If the second cursor shared its place, the step to x = 2
    // further down would fail.
    ASSERT_TRUE(vzPaint_PtbufGetPoint(buf, 0, &x, &y));
    ASSERT_TRUE(vzPaint_PtbufGetPoint2(full, 2, &x, &y, &bulge, &width, &flags));
    EXPECT_EQ(std::make_tuple(x, y, bulge, width, flags), std::make_tuple(4.0, 5.0, -0.25, -1e300, -2));
    ASSERT_TRUE(vzPaint_PtbufGetPoint2(full, 3, &x, &y, nullptr, nullptr, nullptr));
    // The mode works out to 0, the first vertex.
    ASSERT_TRUE(vzPaint_PtbufGetPoint2(full, 3 - 3, &x, &y, &bulge, &width, &flags));
    EXPECT_EQ(std::make_tuple(x, y, bulge, width, flags), std::make_tuple(1.0, 2.0, 0.5, 7.25, 3));
    ASSERT_TRUE(vzPaint_PtbufGetPoint(buf, 1, &x, &y));  // the first cursor did not move meanwhile
    EXPECT_EQ(x, 2);
    // Appending takes nothing away: the cursor walks on into the new points.
    ASSERT_TRUE(vzPaint_PtbufGetPoint(buf, 2, &x, &y));
    ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, 4, 40));
    ASSERT_TRUE(vzPaint_PtbufGetPoint(buf, 1, &x, &y));
    EXPECT_EQ(x, 4);
    EXPECT_FALSE(vzPaint_PtbufGetPoint(nullptr, 0, &x, &y));
    // A valid handle of another kind is refused just like null.
    EXPECT_FALSE(vzPaint_PtbufGetPoint(ms, 0, &x, &y));
    vzPaint_DeletePtbuf(other);
    vzPaint_DeletePtbuf(full);
}

// A cursor whose vertex was cleared, copied over, resampled away or deleted with its buffer is no cursor:
// next and previous answer 0 instead of following freed memory.
TEST_F(PtbufApiTest, CursorOnAVanishedVertexIsNoCursor) {
    HANDLE source = vzPaint_CreatePtbuf();
    ASSERT_TRUE(vzPaint_PtbufAddRect(source, 0, 0, 4, 4, 0, 0, 0));
    // The position in this list matters: the entries with index 3 and 4 delete the buffer
    // themselves, and the loop below skips its own delete for them. Adjust that test when an entry
    // is added or moved.
    const std::function<void(HANDLE)> removals[] = {
        [](HANDLE b) { vzPaint_PtbufClear(b); },
        [&](HANDLE b) { vzPaint_PtbufCopy(source, b); },
        [](HANDLE b) { vzPaint_PtbufInterpolate(b, 1, nullptr, 6, 4); },
        [](HANDLE b) { vzPaint_DeletePtbuf(b); },
        [](HANDLE b) {  // deleted, and a new buffer made, likely at the same address, with as many points
            // A cursor check that compared only the buffer's address or its number of points would
            // take the new buffer for the old one.
            vzPaint_DeletePtbuf(b);
            HANDLE again = vzPaint_CreatePtbuf();
            for (int i = 0; i < 5; ++i)
                vzPaint_PtbufAddPoint2(again, i, i);
        },
        [](HANDLE b) {  // emptied by drawing settings: a multi-polygon takes its points
            // Turned on for this one removal and off again, so later rounds keep the points they
            // add to a multi-polygon.
            EnginePaintSettings().pointBufferAutoClear = true;
            HANDLE m = vzPaint_CreateMpgon();
            vzPaint_MpgonAddPgon(m, b);
            vzPaint_DeleteMpgon(m);
            EnginePaintSettings().pointBufferAutoClear = false;
        },
    };
    int which = 0;
    for (const auto& remove : removals) {
        HANDLE b = vzPaint_CreatePtbuf();
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(vzPaint_PtbufAddPoint2(b, i, i));
        double x, y;
        // Puts both cursors into the buffer, the first on its second vertex and the other on the
        // last, so that both have something to lose.
        ASSERT_TRUE(vzPaint_PtbufGetPoint(b, 0, &x, &y));
        ASSERT_TRUE(vzPaint_PtbufGetPoint(b, 1, &x, &y));
        ASSERT_TRUE(vzPaint_PtbufGetPoint2(b, 2, &x, &y, nullptr, nullptr, nullptr));
        remove(b);
        // Passes source because the buffer itself may be gone by now. Next and previous go by the
        // cursor, not by the buffer handed in, so a valid handle makes sure the 0 is due to the
        // lost vertex.
        EXPECT_FALSE(vzPaint_PtbufGetPoint(source, 1, &x, &y)) << which;
        EXPECT_FALSE(vzPaint_PtbufGetPoint(source, 3, &x, &y)) << which;
        EXPECT_FALSE(vzPaint_PtbufGetPoint2(source, 3, &x, &y, nullptr, nullptr, nullptr)) << which;
        if (which != 3 && which != 4)
            vzPaint_DeletePtbuf(b);
        ++which;
    }
    // Moving the points keeps the vertices and the cursor.
    double x, y;
    ASSERT_TRUE(vzPaint_PtbufGetPoint(source, 0, &x, &y));
    // The second corner has x = -2, and the move by 10 brings it to 8. The cursor has to survive
    // and show the new position.
    ASSERT_TRUE(vzPaint_PtbufMove(source, 10, 0));
    ASSERT_TRUE(vzPaint_PtbufGetPoint(source, 1, &x, &y));
    EXPECT_EQ(x, 8);
    vzPaint_DeletePtbuf(source);
}

TEST_F(PtbufApiTest, TransformsAndCopies) {
    ASSERT_TRUE(vzPaint_PtbufAddPoint(buf, 1, 0, 0.5, 2.0, 7));
    ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, 2, 0));
    // Traced for the second point: turning (2, 0) about (1, 0) gives (1, 1), scaling by 2 and 3
    // gives (2, 3), moving gives (3, 4). The first point is the centre of the turn and goes by (2,
    // 0) to (3, 1).
    ASSERT_TRUE(vzPaint_PtbufRotate(buf, 1, 0, kPi / 2));
    ASSERT_TRUE(vzPaint_PtbufScale(buf, 0, 0, 2, 3));
    ASSERT_TRUE(vzPaint_PtbufMove(buf, 1, 1));
    std::vector<Pt> p = Points(buf);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(Near(p[0], 3, 1, 1e-12));
    EXPECT_TRUE(Near(p[1], 3, 4, 1e-12));
    // Values that are not numbers are refused and move nothing.
    const double nan = std::nan("");
    EXPECT_FALSE(vzPaint_PtbufMove(buf, nan, 0));
    EXPECT_FALSE(vzPaint_PtbufRotate(buf, 0, 0, INFINITY));
    EXPECT_FALSE(vzPaint_PtbufScale(buf, 0, 0, 1, nan));
    EXPECT_FALSE(vzPaint_PtbufMirror(buf, 0, 0, nan, 1));
    EXPECT_TRUE(Near(Points(buf)[1], 3, 4, 1e-12));
    // Two equal points define no axis.
    EXPECT_FALSE(vzPaint_PtbufMirror(buf, 1, 1, 1, 1));
    // The axis is the diagonal, so the coordinates change places: (3, 1) becomes (1, 3).
    ASSERT_TRUE(vzPaint_PtbufMirror(buf, 0, 0, 1, 1));
    p = Points(buf);
    EXPECT_TRUE(Near(p[0], 1, 3, 1e-12));
    double x, y, bulge, width;
    int flags;
    ASSERT_TRUE(vzPaint_PtbufGetPoint2(buf, 0, &x, &y, &bulge, &width, &flags));
    // Bulge, width and flags come through all four transforms unchanged; they are not scaled or
    // mirrored with the points.
    EXPECT_EQ(std::make_tuple(bulge, width, flags), std::make_tuple(0.5, 2.0, 7));
    // A copy takes every vertex value; appending a buffer takes the points only.
    HANDLE copy = vzPaint_CreatePtbuf();
    ASSERT_TRUE(vzPaint_PtbufAddPoint2(copy, 100, 100));
    // The point at (100, 100) must disappear: a copy replaces what the destination held.
    ASSERT_TRUE(vzPaint_PtbufCopy(buf, copy));
    ASSERT_TRUE(vzPaint_PtbufGetPoint2(copy, 0, &x, &y, &bulge, &width, &flags));
    EXPECT_EQ(std::make_tuple(x, bulge, width, flags), std::make_tuple(1.0, 0.5, 2.0, 7));
    // Source and destination are the same buffer here, so clearing the destination before reading
    // the source would lose the points.
    ASSERT_TRUE(vzPaint_PtbufCopy(copy, copy));
    EXPECT_EQ(Points(copy).size(), 2u);
    HANDLE appended = vzPaint_CreatePtbuf();
    ASSERT_TRUE(vzPaint_PtbufAddPtbuf(appended, buf));
    EXPECT_EQ(Added(), 2);
    ASSERT_TRUE(vzPaint_PtbufGetPoint2(appended, 0, &x, &y, &bulge, &width, &flags));
    EXPECT_EQ(std::make_tuple(x, bulge, width, flags), std::make_tuple(1.0, 0.0, 0.0, 0));
    // The buffer grows while it is being read, so the reading has to stop at the original end. The
    // 2 points become 4.
    ASSERT_TRUE(vzPaint_PtbufAddPtbuf(appended, appended));  // onto itself: doubled
    EXPECT_EQ(Points(appended).size(), 4u);
    HANDLE empty = vzPaint_CreatePtbuf();
    // An empty source counts as a refusal, and the added count goes to 0.
    EXPECT_FALSE(vzPaint_PtbufAddPtbuf(appended, empty));
    EXPECT_EQ(Added(), 0);
    EXPECT_FALSE(vzPaint_PtbufAddPtbuf(appended, ms));
    EXPECT_FALSE(vzPaint_PtbufMove(ms, 1, 1));
    // Clearing empties the buffer and its closed flag.
    static_cast<CPtsBuffer*>(copy)->vertices.closed = 1;
    ASSERT_TRUE(vzPaint_PtbufClear(copy));
    EXPECT_TRUE(Points(copy).empty());
    EXPECT_FALSE(static_cast<CPtsBuffer*>(copy)->vertices.IsClosed());
    // Deleting a buffer the engine did not make a list entry for still answers 1; a foreign handle 0.
    CPtsBuffer loose;
    EXPECT_TRUE(vzPaint_DeletePtbuf(&loose));
    EXPECT_FALSE(vzPaint_DeletePtbuf(ms));
    for (HANDLE h : {copy, appended, empty})
        EXPECT_TRUE(vzPaint_DeletePtbuf(h));
    EXPECT_FALSE(vzPaint_PtbufClear(copy));  // gone
}

TEST_F(PtbufApiTest, InterpolateByMethod) {
    HANDLE dest = vzPaint_CreatePtbuf();
    // Puts back the same 4-point source and a destination holding a single marker point. The sizes
    // then tell the outcomes apart: 1 means untouched, 4 a plain copy, more than 4 a fit.
    const auto reset = [&] {
        vzPaint_PtbufClear(buf);
        vzPaint_PtbufAddPoint(buf, 0, 0, 1, 0, 0);  // a half circle to the next point
        vzPaint_PtbufAddPoint2(buf, 10, 0);
        vzPaint_PtbufAddPoint2(buf, 10, 10);
        vzPaint_PtbufAddPoint2(buf, 0, 10);
        vzPaint_PtbufClear(dest);
        vzPaint_PtbufAddPoint2(dest, 99, 99);
    };
    // Not every valid method adds points: 101 gives a copy of the 4 points here, and so do 6 and
    // 99 with a count of 1.
    struct Case {
        int method, count;
        bool changes;  // the destination gets more points than the source's 4
    } cases[] = {{0, 16, true}, {5, 4, true}, {6, 4, true}, {7, 4, true}, {99, 4, true}, {101, 16, false},
                 {102, 4, true}, {6, 1, false}, {99, 1, false}};
    for (const Case& c : cases) {
        reset();
        ASSERT_TRUE(vzPaint_PtbufInterpolate(buf, 0, dest, c.method, c.count)) << c.method;
        const size_t n = Points(dest).size();
        if (c.changes)
            EXPECT_GT(n, 4u) << c.method;
        else
            EXPECT_EQ(n, 4u) << c.method;
        // With a destination given, the source keeps its own points.
        EXPECT_EQ(Points(buf).size(), 4u) << c.method;
    }
    // Method 0 turns the bulge into a half circle of 16 segments a turn through (5, -5).
    reset();
    // The bulge of 1 spans (0, 0) to (10, 0), a half circle about (5, 0) with radius 5. It has 8
    // segments, so its lowest point (5, -5) is a vertex.
    ASSERT_TRUE(vzPaint_PtbufInterpolate(buf, 0, dest, 0, 16));
    const std::vector<Pt> fitted = Points(dest);
    EXPECT_TRUE(std::any_of(fitted.begin(), fitted.end(), [](const Pt& p) { return Near(p, 5, -5, 1e-9); }));
    // Without a destination the source takes the result.
    reset();
    ASSERT_TRUE(vzPaint_PtbufInterpolate(buf, 1, nullptr, 6, 4));
    EXPECT_GT(Points(buf).size(), 4u);
    // An unknown method leaves the destination, and without one the source, as they were.
    for (HANDLE target : {dest, static_cast<HANDLE>(nullptr)}) {
        reset();
        EXPECT_TRUE(vzPaint_PtbufInterpolate(buf, 0, target, 3, 4));
        EXPECT_EQ(Points(buf).size(), 4u);
        EXPECT_EQ(Points(dest).size(), 1u);
    }
    // A count finer than the quadratic and B-spline fits hold gives their finest fit, not the two ends; a
    // count that would make billions of points changes nothing (and returns at once).
    for (int method : {5, 6, 102}) {
        reset();
        ASSERT_TRUE(vzPaint_PtbufInterpolate(buf, 0, dest, method, 1000));
        EXPECT_GT(Points(dest).size(), 100u) << method;
    }
    // There is no destination here, so the source would take the result; still having 4 points
    // shows that it was left alone.
    for (int method : {5, 6, 7, 99, 102}) {
        reset();
        ASSERT_TRUE(vzPaint_PtbufInterpolate(buf, 0, nullptr, method, INT32_MAX));
        EXPECT_EQ(Points(buf).size(), 4u) << method;
    }
    // Two points are copied by every fit.
    HANDLE two = vzPaint_CreatePtbuf();
    // The bulge is set on purpose: with just two points even method 0 copies them instead of
    // drawing the half circle.
    vzPaint_PtbufAddPoint(two, 0, 0, 1, 0, 0);
    vzPaint_PtbufAddPoint2(two, 4, 0);
    for (int method : {0, 5, 6, 7, 99, 101, 102}) {
        ASSERT_TRUE(vzPaint_PtbufInterpolate(two, 0, dest, method, 16));
        EXPECT_EQ(Points(dest).size(), 2u) << method;
    }
    EXPECT_FALSE(vzPaint_PtbufInterpolate(ms, 0, dest, 0, 16));
    vzPaint_DeletePtbuf(two);
    vzPaint_DeletePtbuf(dest);
}

// ---- multi-polygons ----

class MpgonApiTest : public PtbufApiTest {
protected:
    // The base fixture runs first, because AddPolygon needs its point buffer.
    void SetUp() override {
        PtbufApiTest::SetUp();
        src = vzPaint_CreateMpgon();
        dst = vzPaint_CreateMpgon();
    }
    // The multi-polygons go before the base fixture deletes the buffer and closes the engine.
    void TearDown() override {
        vzPaint_DeleteMpgon(src);
        vzPaint_DeleteMpgon(dst);
        PtbufApiTest::TearDown();
    }
    // Goes through the fixture's buffer and leaves the points of the last polygon in it, which
    // some tests use afterwards. A failed ASSERT in here ends this helper only; the test itself
    // goes on.
    void AddPolygon(HANDLE m, std::initializer_list<Pt> points) {
        vzPaint_PtbufClear(buf);
        for (const Pt& p : points)
            ASSERT_TRUE(vzPaint_PtbufAddPoint2(buf, p.x, p.y));
        ASSERT_TRUE(vzPaint_MpgonAddPgon(m, buf));
    }
    // The spans of the destination, each (x0, y0, x1, y1) with x0 <= x1.
    std::vector<std::array<double, 4>> Spans(HANDLE m) {
        std::vector<std::array<double, 4>> out;
        // Walks the polygon list directly and expects each entry to be an open line of two
        // vertices. Call it only on a multi-polygon that holds nothing else, as an outline would
        // fail the checks.
        for (CItemPline* item = FirstPolygonItem(static_cast<CMpgon*>(m)->polygons); item; item = NextPolygonItem(item)) {
            EXPECT_EQ(item->Count(), 2u);
            EXPECT_FALSE(item->IsClosed());
            CGePoint a = item->First()->Point(), b = item->Last()->Point();
            // A hatch line may run either way, so the ends are put in order of x to make the
            // results comparable.
            if (b.x < a.x)
                std::swap(a, b);
            out.push_back({a.x, a.y, b.x, b.y});
        }
        return out;
    }
    HANDLE src = nullptr;
    HANDLE dst = nullptr;
};

TEST_F(MpgonApiTest, HatchOfASquareAndOfASquareWithAHole) {
    AddPolygon(src, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(vzPaint_HatchGen(src, dst, 1, 0, 0));
    std::vector<std::array<double, 4>> spans = Spans(dst);
    // Spacing 1 in a square of height 10 gives the lines y = 1 to 9; nothing is drawn on the edges
    // at 0 and 10.
    ASSERT_EQ(spans.size(), 9u);
    // The order in which the spans are produced is not part of the test, so they are sorted by
    // height first.
    std::sort(spans.begin(), spans.end(), [](auto& a, auto& b) { return a[1] < b[1]; });
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(spans[k][1], k + 1, 1e-9);
        EXPECT_NEAR(spans[k][0], 0, 1e-9);
        EXPECT_NEAR(spans[k][2], 10, 1e-9);
    }
    // With a hole: the lines through it break in two. A line through the hole's lower edge counts its
    // ends as crossings, one through its upper edge does not (each edge holds its lower end only).
    AddPolygon(src, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    vzPaint_MpgonClear(dst);
    ASSERT_TRUE(vzPaint_HatchGen(src, dst, 1, 0, 0));
    spans = Spans(dst);
    // The lines at 3, 4, 5 and 6 break in two, which makes 8, and those at 1, 2, 7, 8 and 9 stay
    // whole: 13 in all.
    EXPECT_EQ(spans.size(), 13u);
    for (const auto& s : spans)
        if (s[1] > 2.5 && s[1] < 6.5)
            EXPECT_TRUE((s[0] == 0 && s[2] == 3) || (s[0] == 7 && s[2] == 10)) << s[0] << " " << s[2];
    // A margin keeps the lines clear of the outline; the first line starts at spacing + margin.
    vzPaint_MpgonClear(src);
    vzPaint_MpgonClear(dst);
    AddPolygon(src, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The margin of 0.5 shortens each span to 0.5 to 9.5 and, with spacing 2, puts the first line
    // at 2.5.
    ASSERT_TRUE(vzPaint_HatchGen(src, dst, 2, 0, 0.5));
    spans = Spans(dst);
    ASSERT_FALSE(spans.empty());
    double lowest = 1e9;
    for (const auto& s : spans) {
        lowest = std::min(lowest, s[1]);
        EXPECT_NEAR(s[0], 0.5, 1e-9);
        EXPECT_NEAR(s[2], 9.5, 1e-9);
    }
    EXPECT_NEAR(lowest, 2.5, 1e-9);
    // At 45 degrees every span runs at 45 degrees and stays in the square.
    vzPaint_MpgonClear(dst);
    ASSERT_TRUE(vzPaint_HatchGen(src, dst, 1, kPi / 4, 0));
    spans = Spans(dst);
    EXPECT_GT(spans.size(), 10u);
    for (const auto& s : spans) {
        // The ends are ordered by x, so at 45 degrees the rise equals the run with the same sign.
        EXPECT_NEAR(s[3] - s[1], s[2] - s[0], 1e-9);
        for (double v : s)
            EXPECT_TRUE(v > -1e-9 && v < 10 + 1e-9);
    }
}

TEST_F(MpgonApiTest, HatchRefusalsLeaveTheDestination) {
    AddPolygon(src, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A line of two points, so that Spans can still read the destination after the refusals.
    AddPolygon(dst, {{0, 0}, {1, 1}});
    // The spacing of 20 is a valid number but wider than the square, so no line falls inside and
    // the call is refused.
    for (double spacing : {0.0, -1.0, std::nan(""), 20.0})
        EXPECT_FALSE(vzPaint_HatchGen(src, dst, spacing, 0, 0)) << spacing;
    EXPECT_FALSE(vzPaint_HatchGen(src, dst, 1, NAN, 0));
    EXPECT_FALSE(vzPaint_HatchGen(dst, ms, 1, 0, 0));
    EXPECT_EQ(Spans(dst).size(), 1u);
    // Hatching into the source itself adds the spans after its own polygon.
    ASSERT_TRUE(vzPaint_HatchGen(src, src, 1, 0, 0));
    // The outline has 4 vertices and the 9 spans have 2 each. New spans must not be taken for
    // outline edges while the lines are being made.
    EXPECT_EQ(PolygonListVertexCount(static_cast<CMpgon*>(src)->polygons), 4u + 18u);
}

// The spans of a holed pentagon at an angle, against shapely. The reference comes from (python3 with
// shapely 1.8):
//     poly = affinity.rotate(Polygon(outer, [hole]), -0.5, origin=(0, 0), use_radians=True)
//     y = ymin + 0.7, then every 0.7 while y <= ymax - 0.000097: cut = poly.intersection(
//         LineString([(xmin - 1, y), (xmax + 1, y)])), one row (k, x0, x1) per piece
// i.e. each scan line in the frame turned by minus the angle cut with the polygon.
TEST_F(MpgonApiTest, HatchSpansMatchShapely) {
    AddPolygon(src, {{0, 0}, {12, 1}, {10, 9}, {4, 11}, {-1, 6}});
    AddPolygon(src, {{3, 3}, {7, 3.5}, {6, 7}, {3.5, 6}});
    const double reference[][3] = {
        {0, 9.429603315783, 11.192904572250}, {1, 7.848790350278, 11.375392863210},
        {2, 6.267977384772, 11.557881154171}, {3, 4.687164419267, 11.740369445132},
        {4, 3.106351453761, 11.922857736093}, {5, 1.525538488256, 12.105346027054},
        {6, 0.008516566905, 7.037755799836},  {6, 7.890698652483, 12.287834318015},
        {7, 0.252084666579, 5.262780607692},  {7, 8.048482481477, 12.470322608975},
        {8, 0.495652766253, 4.251437488381},  {8, 8.206266310472, 12.652810899936},
        {9, 0.739220865927, 4.800509095629},  {9, 8.364050139466, 12.835299190897},
        {10, 0.982788965601, 5.349580702876}, {10, 8.521833968460, 13.017787481858},
        {11, 1.226357065276, 5.898652310124}, {11, 6.473054155342, 12.699678738308},
        {12, 1.469925164950, 12.048807771084}, {13, 1.713493264624, 11.397936803860},
        {14, 1.957061364298, 10.747065836635}, {15, 3.974224249967, 10.096194869411},
        {16, 6.359980659602, 9.445323902187}, {17, 8.745737069238, 8.794452934962},
    };
    const double angle = 0.5, spacing = 0.7;
    ASSERT_TRUE(vzPaint_HatchGen(src, dst, spacing, angle, 0));
    // Back into the turned frame: (scan line, x0, x1) sorted.
    const double c = std::cos(-angle), s = std::sin(-angle);
    std::vector<std::array<double, 3>> got;
    double ymin = 1e300;
    std::vector<std::array<double, 3>> raw;
    for (const auto& span : Spans(dst)) {
        const double xa = span[0] * c - span[1] * s, ya = span[0] * s + span[1] * c;
        const double xb = span[2] * c - span[3] * s, yb = span[2] * s + span[3] * c;
        EXPECT_NEAR(ya, yb, 1e-9);
        raw.push_back({ya, std::min(xa, xb), std::max(xa, xb)});
        // The lowest line found becomes number 0, so all spans must be turned before they can be
        // numbered; that is why the numbering has a loop of its own.
        ymin = std::min(ymin, ya);
    }
    for (const auto& r : raw)
        got.push_back({std::round((r[0] - ymin) / spacing), r[1], r[2]});
    // Arrays compare element by element, so this sorts by scan line and then by left end, the
    // order of the table.
    std::sort(got.begin(), got.end());
    // Has to stop the test on a mismatch, because the loop indexes the table by the same i.
    ASSERT_EQ(got.size(), std::size(reference));
    for (size_t i = 0; i < got.size(); ++i) {
        // The number was rounded to a whole one, so an exact comparison is fine here.
        EXPECT_EQ(got[i][0], reference[i][0]) << i;
        EXPECT_NEAR(got[i][1], reference[i][1], 1e-9) << i;
        EXPECT_NEAR(got[i][2], reference[i][2], 1e-9) << i;
    }
}

TEST_F(MpgonApiTest, BoxPropertiesFollowEveryChange) {
    AddPolygon(src, {{1, 2}, {5, 2}, {5, 8}});
    AddPolygon(src, {{-3, 4}, {0, 4}});
    const auto box = [&] {
        // Relies on the eight ids being consecutive. The order is minimum x and y, maximum x and
        // y, centre x and y, width, height.
        std::array<double, 8> v{};
        for (int id = VZ_PROP_MPGON_XMIN; id <= VZ_PROP_MPGON_HEIGHT; ++id)
            v[id - VZ_PROP_MPGON_XMIN] = vzPropGetFloat(src, id);
        return v;
    };
    // Both polygons count: the second brings in the minimum x of -3, the first the rest. The
    // centre is ((-3 + 5) / 2, (2 + 8) / 2) = (1, 5).
    EXPECT_EQ(box(), (std::array<double, 8>{-3, 2, 5, 8, 1, 5, 8, 6}));
    ASSERT_TRUE(vzPaint_MpgonMove(src, 10, -2));
    EXPECT_EQ(box(), (std::array<double, 8>{7, 0, 15, 6, 11, 3, 8, 6}));
    // Scaling about (7, 0), the left lower corner, keeps that corner: the width of 8 halves to 4
    // and the height of 6 doubles to 12.
    ASSERT_TRUE(vzPaint_MpgonScale(src, 7, 0, 0.5, 2));
    EXPECT_EQ(box(), (std::array<double, 8>{7, 0, 11, 12, 9, 6, 4, 12}));
    ASSERT_TRUE(vzPaint_MpgonRotate(src, 0, 0, kPi));
    // A half turn about the origin maps x from 7..11 to -11..-7 and y from 0..12 to -12..0, with
    // rounding, so these checks need a tolerance.
    EXPECT_NEAR(box()[0], -11, 1e-12);
    EXPECT_NEAR(box()[3], 0, 1e-12);
    const auto before = box();
    EXPECT_FALSE(vzPaint_MpgonMove(src, std::nan(""), 0));
    EXPECT_FALSE(vzPaint_MpgonRotate(src, 0, 0, INFINITY));
    EXPECT_FALSE(vzPaint_MpgonScale(src, 0, 0, std::nan(""), 1));
    EXPECT_EQ(box(), before);
    EXPECT_FALSE(vzPaint_MpgonMirror(src, 2, 2, 2, 2));
    ASSERT_TRUE(vzPaint_MpgonMirror(src, 0, 0, 1, 0));
    // The mirror line is the x axis, which brings y back to 0..12.
    EXPECT_NEAR(box()[1], 0, 1e-12);
    EXPECT_NEAR(box()[3], 12, 1e-12);
    ASSERT_TRUE(vzPaint_MpgonClear(src));
    // Without points all eight values are 0, not an inside-out box.
    EXPECT_EQ(box(), (std::array<double, 8>{}));
    // Other ids of the range and foreign handles are refused.
    EXPECT_EQ(MpgonPropGet(src, 639), 0);
    EXPECT_EQ(MpgonPropGet(buf, VZ_PROP_MPGON_XMIN), 0);
}

TEST_F(MpgonApiTest, CopyAddPolygonAndAutoClear) {
    AddPolygon(src, {{0, 0}, {1, 0}, {1, 1}});
    // The buffer still holds the triangle that AddPolygon left in it. Adding it again with the
    // flag on gives two polygons that differ only in being closed.
    static_cast<CPtsBuffer*>(buf)->vertices.closed = 1;
    ASSERT_TRUE(vzPaint_MpgonAddPgon(src, buf));
    EXPECT_EQ(Points(buf).size(), 3u);  // 132 off: the buffer keeps its points
    ASSERT_TRUE(vzPaint_MpgonCopy(src, dst));
    CItemPline* second = NextPolygonItem(FirstPolygonItem(static_cast<CMpgon*>(dst)->polygons));
    ASSERT_NE(second, nullptr);
    // The closed flag belongs to the single polygon, and the copy must carry it over for each of
    // them.
    EXPECT_TRUE(second->IsClosed());
    EXPECT_FALSE(FirstPolygonItem(static_cast<CMpgon*>(dst)->polygons)->IsClosed());
    HANDLE empty = vzPaint_CreateMpgon();
    // Answers 0 but empties the destination all the same, so a 0 from this call does not mean that
    // the destination was kept.
    EXPECT_FALSE(vzPaint_MpgonCopy(empty, dst));
    EXPECT_EQ(FirstPolygonItem(static_cast<CMpgon*>(dst)->polygons), nullptr);
    // From here on, adding a polygon empties the buffer and drops its closed flag. TearDown resets
    // the setting.
    ASSERT_TRUE(vzPropPutBool(nullptr, VZ_PROP_G_PTBUF_AUTOCLEAR, 1));
    ASSERT_TRUE(vzPaint_MpgonAddPgon(dst, buf));
    EXPECT_TRUE(Points(buf).empty());
    EXPECT_FALSE(static_cast<CPtsBuffer*>(buf)->vertices.IsClosed());
    EXPECT_FALSE(vzPaint_MpgonAddPgon(dst, dst));
    EXPECT_FALSE(vzPaint_MpgonAddPgon(buf, buf));
    EXPECT_FALSE(vzPaint_MpgonMove(buf, 1, 1));
    EXPECT_TRUE(vzPaint_DeleteMpgon(empty));
}

// ---- polylines from point buffers and multi-polygons ----

std::vector<Pt> PlineVertices(HANDLE pline) {
    std::vector<Pt> out;
    for (const VzVertex* v = static_cast<VzDbPolyline*>(pline)->FirstVertex(); v; v = v->Next())
        out.push_back({v->x, v->y});
    return out;
}

TEST_F(MpgonApiTest, PolylinesFromBuffersAndMultiPolygons) {
    struct Case {
        bool closed;
        // For the open polyline the polygons give 2 + 4 + 3 = 9 vertices. The closed one skips the
        // first polygon and drops one repeated point of the second: 3 + 3 = 6.
        size_t vertices;
    } cases[] = {{false, 2 + 4 + 3}, {true, 3 + 3}};
    for (const Case& c : cases) {
        vzPaint_MpgonClear(src);
        AddPolygon(src, {{0, 0}, {1, 0}});                  // 2 points: only an open polyline takes them
        AddPolygon(src, {{5, 5}, {6, 5}, {6, 6}, {5, 5}});  // last repeats first: a closed polyline drops it
        AddPolygon(src, {{8, 8}, {9, 8}, {9, 9}});
        HANDLE pl = vzBlockAddPolyline(ms, 0, c.closed, 0);
        ASSERT_NE(pl, nullptr);
        // Two old vertices that must be gone after the conversion; if they stayed, the counts
        // would be 11 and 8.
        vzPlineAddVer(pl, nullptr, 100, 100);
        vzPlineAddVer(pl, nullptr, 200, 100);
        ASSERT_TRUE(vzPlineFromMpgon(pl, src)) << c.closed;
        const std::vector<Pt> v = PlineVertices(pl);
        EXPECT_EQ(v.size(), c.vertices) << c.closed;
        EXPECT_EQ(static_cast<VzDbPolyline*>(pl)->IsClosed(), c.closed);
        EXPECT_TRUE(Near(v.back(), 9, 9));
        // An empty multi-polygon leaves the polyline as it was.
        HANDLE empty = vzPaint_CreateMpgon();
        EXPECT_FALSE(vzPlineFromMpgon(pl, empty));
        EXPECT_EQ(PlineVertices(pl).size(), c.vertices);
        vzPaint_DeleteMpgon(empty);
        // A point buffer's points replace the vertices, the closed flag stays.
        vzPaint_PtbufClear(buf);
        ASSERT_TRUE(vzPaint_PtbufAddCircle(buf, 0, 0, 1, 12));
        // Set to the opposite of the polyline's own flag, so taking the flag over from the buffer
        // would show.
        static_cast<CPtsBuffer*>(buf)->vertices.closed = c.closed ? 0 : 1;
        ASSERT_TRUE(vzPlineFromPtbuf(pl, buf));
        EXPECT_EQ(PlineVertices(pl).size(), 12u);
        EXPECT_EQ(static_cast<VzDbPolyline*>(pl)->IsClosed(), c.closed);
        vzPaint_PtbufClear(buf);
        // An empty buffer is refused, and the 12 vertices from the circle stay.
        EXPECT_FALSE(vzPlineFromPtbuf(pl, buf));
        EXPECT_EQ(PlineVertices(pl).size(), 12u);
        // Each call gets one handle of the wrong kind: a multi-polygon as the buffer, then a
        // buffer as the polyline.
        EXPECT_FALSE(vzPlineFromPtbuf(pl, src));
        EXPECT_FALSE(vzPlineFromMpgon(buf, src));
    }
}

}  // namespace ptbuf_api_test
