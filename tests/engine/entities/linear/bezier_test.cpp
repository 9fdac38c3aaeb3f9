// The Bezier curve: its drawn points (checked against scipy's Bernstein polynomials), run flags, curves of
// any length drawn and measured whole, transforms that carry the handles, the vertex list, the geometry record, the
// file record, grip moves with their events and undo, and the property answers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "../../foundation/text_test_python.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/linear/bezier.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// One vertex in the order of AddVertex's arguments: the point, then the incoming and the outgoing
// handle, each as a length and an angle in radians. The handle's control point is the vertex plus
// length x (cos, sin), and a length of 0 means there is no handle, whatever its angle says.
struct VertexSpec {
    double x, y, inLength, inAngle, outLength, outAngle;
};

// The engine's settings, property exchange and entity state are shared by the whole process. They
// are reset before and after each test, so that a changed setting or a test left early by a failed
// assertion does not reach the next one.
class BezierTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    BezierTest() {
        ResetGeometryState();
        CurveState().Reset();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~BezierTest() override {
        CurveState().Reset();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        EntityState().Reset();
    }

    // Makes a curve in the model space and measures it. Update runs after the vertices and the
    // closed flag are in place, since length, area and extents depend on both. The log is emptied
    // last, so that a test hears just the events of its own steps.
    VzDbBezier* Curve(const std::vector<VertexSpec>& vertices, bool closed = false) {
        VzDbBezier* b = model->NewBezier();
        EXPECT_NE(b, nullptr);
        for (const VertexSpec& v : vertices)
            b->AddVertex(CGePoint{v.x, v.y}, v.inLength, v.inAngle, v.outLength, v.outAngle);
        b->SetClosed(closed);
        b->Update();
        log.events.clear();
        return b;
    }

    // The curve drawn with `steps` per segment, without chain.
    static std::vector<CGePoint> Drawn(VzDbBezier& b, int32_t steps, uint8_t* runFlag = nullptr) {
        VzDrawBuffer buffer;
        buffer.Allocate(5000, 10);
        // A step count of 0 leaves the choice to the drawing's spline resolution.
        buffer.segmentCount = steps;
        b.Draw(buffer);
        // 255 stands for "not exactly one run"; the flags expected by the tests go no higher than
        // 15.
        if (runFlag)
            *runFlag = buffer.runCount == 1 ? buffer.runFlags[0] : 255;
        // Just the first pointCount entries are drawn points; the buffer's storage is larger.
        return std::vector<CGePoint>(buffer.points.begin(), buffer.points.begin() + buffer.pointCount);
    }

    // Everything of every vertex, for exact comparisons.
    static std::vector<double> State(const VzDbBezier& b) {
        // The closed flags and the vertex count come first, then six values a vertex, so value k
        // of vertex i is at 2 + 6 * i + k. Other tests index into this layout.
        std::vector<double> s{double(b.ClosedFlags()), double(b.VertexCount())};
        for (const VzBezVertex* v = b.FirstVertex(); v; v = v->Next())
            s.insert(s.end(), {v->x, v->y, v->inLength, v->inAngle, v->outLength, v->outAngle});
        return s;
    }

    // The property ids of the entity-property events heard since the last call.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.Of(VZ_EVENT_ENTPROP))
            ids.push_back(e.ints[0]);
        // This drops the whole log, added-entity events included, not just the ones returned.
        log.events.clear();
        return ids;
    }

    EventLog log;
};

// ---- points ----

TEST_F(BezierTest, SegmentPointsAreTheBernsteinPolynomialsOfTheirControlPoints) {
    if (!SystemPythonAvailable())
        GTEST_SKIP() << "no system python";
    // Segment kinds: cubic (both handles), quadratic by the outgoing or by the incoming handle, straight.
    struct Case {
        const char* name;
        VertexSpec a, b;
        std::vector<CGePoint> control;
    };
    // The control points are worked out here from lengths and angles, apart from the engine, so
    // that both the handle convention and the polynomial are checked.
    const double c04 = std::cos(0.4), s04 = std::sin(0.4), c29 = std::cos(2.9), s29 = std::sin(2.9);
    // Handles that belong to the neighbouring segments are filled in on purpose: in "quadratic
    // out" the first vertex has an incoming handle of length 7 that must not bend the segment.
    // Angles beside a length of 0 must have no effect either. In "quadratic in" the handle of 4 at
    // pi/2 on (8, 1) gives the control point (8, 5).
    const std::vector<Case> cases = {
        {"cubic", {0, 0, 0, 0, 3, 0.4}, {10, 2, 2.5, 2.9, 0, 0},
         {{0, 0}, {3 * c04, 3 * s04}, {10 + 2.5 * c29, 2 + 2.5 * s29}, {10, 2}}},
        {"quadratic out", {-1, 4, 7, 1, 2, -0.5}, {6, -3, 0, 0, 0, 0},
         {{-1, 4}, {-1 + 2 * std::cos(-0.5), 4 + 2 * std::sin(-0.5)}, {6, -3}}},
        {"quadratic in", {5, 5, 0, 0, 0, 2}, {8, 1, 4, pi / 2, 0, 0}, {{5, 5}, {8, 5}, {8, 1}}},
        {"straight", {1, 1, 9, 3, 0, 1}, {2, 3, 0, 2, 5, 0}, {{1, 1}, {2, 3}}},
    };
    // Seven steps give eight points on a curved segment; a straight one has just its two ends,
    // which is why the script treats two control points apart.
    constexpr int kSteps = 7;
    // BPoly wants its coefficients as (control points, intervals, coordinates), hence the reshape
    // to (n, 1, 2) over the single interval from 0 to 1. Printing with repr keeps the full
    // precision of the doubles, which the tolerance of 1e-12 needs.
    std::string script =
        "import numpy as np\nfrom scipy.interpolate import BPoly\n"
        "def run(ctl, n):\n"
        "    if len(ctl) == 2:\n"
        "        pts = [ctl[0], ctl[1]]\n"
        "    else:\n"
        "        bp = BPoly(np.array(ctl, dtype=float).reshape(len(ctl), 1, 2), [0.0, 1.0])\n"
        "        pts = [bp(i / n) for i in range(n + 1)]\n"
        "    print(' '.join(repr(float(v)) for p in pts for v in p))\n";
    // The calls go into one script and each prints one line, so Python starts once and line k
    // belongs to case k.
    for (const Case& c : cases) {
        script += "run([";
        for (const CGePoint& p : c.control)
            script += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        script += "], " + std::to_string(kSteps) + ")\n";
    }
    const auto out = RunSystemPython(script);
    ASSERT_TRUE(out.has_value()) << "scipy script failed";
    std::vector<std::string> lines;
    // Splits the output at line ends. Empty lines are skipped, so the line break after the last
    // result adds no entry.
    for (size_t start = 0, end; start < out->size(); start = end + 1) {
        end = out->find('\n', start);
        if (end == std::string::npos)
            end = out->size();
        if (end > start)
            lines.push_back(out->substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        VzDbBezier* b = Curve({cases[k].a, cases[k].b});
        const std::vector<CGePoint> pts = Drawn(*b, kSteps);
        const std::vector<double> expected = ParseNumbers(lines[k]);
        // Two numbers a point. The sizes have to agree before the loop below indexes the expected
        // values.
        ASSERT_EQ(pts.size() * 2, expected.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].x, expected[2 * i], 1e-12) << i;
            EXPECT_NEAR(pts[i].y, expected[2 * i + 1], 1e-12) << i;
        }
        // The ends are the vertex points themselves.
        EXPECT_EQ(pts.front().x, cases[k].a.x);
        EXPECT_EQ(pts.back().y, cases[k].b.y);
    }
}

TEST_F(BezierTest, RunFlagsAndStepCounts) {
    struct Case {
        const char* name;
        bool closed, filled;
        int16_t lineWeight;
        int32_t steps;
        size_t points;  // 3 vertices, the first segment cubic, the second straight
        uint8_t flag;
    };
    // A cubic segment adds steps - 1 inner points to the three vertices: 5 steps give 3 + 4 = 7.
    // The closing side adds no point, it is carried by the flag. Closed gives 1, filling a closed
    // curve adds 6, and a line weight other than 0 adds 8, so 1 + 6 + 8 = 15. An open curve stays
    // at 0 even when its filled flag is set.
    const Case cases[] = {
        {"open", false, false, 35, 5, 3 + 4, 0},
        {"closed", true, false, 35, 5, 3 + 4, 1},
        {"closed, filled and outlined", true, true, 35, 4, 3 + 3, 15},
        {"closed, filled, line weight 0", true, true, 0, 4, 3 + 3, 7},
        {"open and filled", false, true, 0, 4, 3 + 3, 0},
        {"drawing's resolution (12)", false, false, 35, 0, 3 + 11, 0},
    };
    // Used by the last case alone, whose 0 steps fall back to it: 12 steps give 11 inner points.
    drawing.units.splineResolution = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbBezier* b = Curve({{0, 0, 0, 0, 1, 0}, {4, 0, 1, pi, 0, 0}, {2, 3, 0, 0, 0, 0}}, c.closed);
        b->SetFilledFlag(c.filled);
        b->lineWeight = c.lineWeight;
        uint8_t flag = 0;
        EXPECT_EQ(Drawn(*b, c.steps, &flag).size(), c.points);
        EXPECT_EQ(flag, c.flag);
    }
    // One vertex draws nothing.
    VzDbBezier* single = Curve({{1, 1, 0, 0, 2, 0}});
    EXPECT_TRUE(Drawn(*single, 5).empty());
}

// A curve of far more points than any buffer holds (70,001 vertices, every segment cubic): drawn whole into
// a buffer of 50 points, which grows to take it, as the view's and the export's buffers do; measured, boxed
// and picked whole. Each pair of segments is the same shape, so the length is 35,000 times that of a curve of
// one pair.
TEST_F(BezierTest, ACurveOfAnyLengthIsDrawnMeasuredAndPickedWhole) {
    // The handles are level, 0.3 to the left and 0.3 to the right of each vertex, while y
    // alternates between 0 and 1. So each segment has two handles and is cubic, and it stays
    // between the x and y of its ends.
    auto wave = [&](int vertices) {
        VzDbBezier* curve = model->NewBezier();
        for (int i = 0; i < vertices; ++i)
            curve->AddVertex(CGePoint{double(i), double(i % 2)}, 0.3, pi, 0.3, 0.0);
        curve->Update();
        return curve;
    };
    // An odd count gives 70,000 segments, which is 35,000 whole pairs.
    constexpr int kVertices = 70001;
    VzDbBezier* longCurve = wave(kVertices);
    VzDbBezier* pair = wave(3);

    VzDrawBuffer small;
    small.Allocate(50, 5);
    small.segmentCount = 10;
    longCurve->Draw(small);
    ASSERT_EQ(small.runCount, 1u);
    // 70,001 vertices and 9 inner points on each of 70,000 segments make 700,001 points, from a
    // buffer that began with 50.
    ASSERT_EQ(small.pointCount, uint64_t(kVertices + (kVertices - 1) * 9));
    EXPECT_LT(small.pointCapacity, 3 * small.pointCount);  // grown in line with the curve
    EXPECT_EQ(small.points[small.pointCount - 1].x, kVertices - 1.0);
    // Drawn a second time into the grown buffer: the same points.
    const CGePoint middle = small.points[small.pointCount / 2];
    small.Reset();
    longCurve->Draw(small);
    EXPECT_EQ(small.pointCount, uint64_t(kVertices + (kVertices - 1) * 9));
    EXPECT_EQ(small.points[small.pointCount / 2].x, middle.x);

    EXPECT_EQ(longCurve->extents.x1, 0.0);
    EXPECT_EQ(longCurve->extents.x2, kVertices - 1.0);
    // The tolerance grows with the length, because rounding errors add up over the 700,000 chords.
    EXPECT_NEAR(longCurve->Length(), 35000.0 * pair->Length(), 1e-9 * longCurve->Length());
    EXPECT_NEAR(longCurve->extents.y2, pair->extents.y2, 1e-12);
    // A box across the last segment crosses the curve; one beside it does not.
    EXPECT_TRUE(longCurve->HitTest(CGeLine{kVertices - 1.6, -0.2, kVertices - 1.4, 1.2}, 1, 0));
    EXPECT_FALSE(longCurve->HitTest(CGeLine{kVertices - 1.6, 1.5, kVertices - 1.4, 1.6}, 1, 0));

    // A closed curve of as many vertices answers a click inside it near its far end.
    VzDbBezier* ring = model->NewBezier();
    // The bottom edge lies flat on y = 0, since its handles run along it. At its two ends a handle
    // points 0.3 outwards, so the upright sides bow: each adds about two thirds of a triangle of
    // 10 x 0.3 / 2 = 1.5, which is 1. That is what the tolerance of 2 on the area allows for.
    for (int i = 0; i < kVertices; ++i)
        ring->AddVertex(CGePoint{double(i), 0.0}, 0.3, pi, 0.3, 0.0);
    ring->AddVertex(CGePoint{kVertices - 1.0, 10.0});
    ring->AddVertex(CGePoint{0.0, 10.0});
    ring->SetClosed(true);
    ring->Update();
    // With the filled-only setting off, an unfilled closed curve answers too. The click box
    // touches no edge and crossing is not asked for, so a hit can come just from the test of the
    // inside.
    EngineSelSettings().pickInPolygon = true;
    EngineSelSettings().pickInFilledPolygon = false;
    EXPECT_TRUE(ring->HitTest(CGeLine{kVertices - 3.0, 4.0, kVertices - 2.0, 5.0}, 0, 1));
    EXPECT_NEAR(ring->Area(), 10.0 * (kVertices - 1), 2.0);
}

// A buffer grows only when it is allocated and has a run left, and keeps what it holds.
TEST_F(BezierTest, DrawBuffersGrowOnlyForWhatFits) {
    // A buffer that was never allocated refuses to grow.
    VzDrawBuffer none;
    EXPECT_FALSE(none.GrowFor(10));
    VzDrawBuffer one;
    // The segment uses up the single run. There is room for points, but no run to put them in, so
    // growing would be of no use.
    one.Allocate(20, 1);
    EXPECT_TRUE(one.AddSegment(CGePoint{1, 2}, CGePoint{3, 4}));
    EXPECT_FALSE(one.GrowFor(100));  // its only run is taken
    VzDrawBuffer two;
    two.Allocate(20, 2);
    ASSERT_TRUE(two.AddSegment(CGePoint{1, 2}, CGePoint{3, 4}));
    ASSERT_TRUE(two.GrowFor(100));
    // Two points are held and a hundred are asked for, with at least one to spare.
    EXPECT_GE(two.pointCapacity, 103u);
    EXPECT_EQ(two.points[1].y, 4.0);
    std::vector<CGePoint> run(100, CGePoint{5, 6});
    // After growing, the hundred points must really fit, as the second and last run.
    EXPECT_TRUE(two.AddPoints(run.data(), run.size(), 0));
}

// ---- transforms ----

TEST_F(BezierTest, TransformsCarryTheHandlesSoTheCurveIsTheTransformedCurve) {
    // A Bezier curve moves with its control points under moves, rotations, mirrors and scales,
    // even unequal ones. So the transformed curve drawn with the same step count must match the
    // old drawn points put through the same map, one by one. Handles left unturned or unscaled
    // would show at the inner points.
    struct Case {
        const char* name;
        std::function<void(VzDbBezier&)> apply;
        std::function<CGePoint(CGePoint)> map;
    };
    const double a = 0.7, ca = std::cos(a), sa = std::sin(a);
    // Reflection about the line through (1, 2) and (3, 5).
    const auto reflect = [](CGePoint p) {
        // The foot of the perpendicular from p on the line is (1, 2) + t * (2, 3); the mirror
        // image lies as far beyond it, at 2 * foot - p.
        const double dx = 2, dy = 3, len2 = dx * dx + dy * dy;
        const double t = ((p.x - 1) * dx + (p.y - 2) * dy) / len2;
        const double fx = 1 + t * dx, fy = 2 + t * dy;
        return CGePoint{2 * fx - p.x, 2 * fy - p.y};
    };
    // The scale factors test the handles in different ways: -0.5 in both directions halves the
    // lengths and turns the angles by pi, while 3 and -0.25 turn a handle (hx, hy) into (3 hx,
    // -0.25 hy), so that both its length and its angle depend on its direction.
    const std::vector<Case> cases = {
        {"move", [](VzDbBezier& b) { b.Move({3.5, -2}); }, [](CGePoint p) { return CGePoint{p.x + 3.5, p.y - 2}; }},
        {"rotate", [&](VzDbBezier& b) { b.Rotate({1, 2}, a); },
         [&](CGePoint p) { return CGePoint{1 + (p.x - 1) * ca - (p.y - 2) * sa, 2 + (p.x - 1) * sa + (p.y - 2) * ca}; }},
        {"scale", [](VzDbBezier& b) { b.Scale({-1, 3}, 2.5, 2.5); },
         [](CGePoint p) { return CGePoint{-1 + (p.x + 1) * 2.5, 3 + (p.y - 3) * 2.5}; }},
        {"scale negative", [](VzDbBezier& b) { b.Scale({0, 0}, -0.5, -0.5); },
         [](CGePoint p) { return CGePoint{-0.5 * p.x, -0.5 * p.y}; }},
        {"scale non-uniform", [](VzDbBezier& b) { b.Scale({2, 1}, 3, -0.25); },
         [](CGePoint p) { return CGePoint{2 + (p.x - 2) * 3, 1 + (p.y - 1) * -0.25}; }},
        {"mirror", [](VzDbBezier& b) { b.Mirror(1, 2, 3, 5); }, reflect},
        {"mirror vertical", [](VzDbBezier& b) { b.Mirror(2, 0, 2, 9); }, [](CGePoint p) { return CGePoint{4 - p.x, p.y}; }},
        {"mirror horizontal", [](VzDbBezier& b) { b.Mirror(0, -1, 5, -1); },
         [](CGePoint p) { return CGePoint{p.x, -2 - p.y}; }},
    };
    // Closed, this shape has the three kinds of segment: a cubic, then a quadratic by the outgoing
    // handle, a quadratic by the incoming one, and a straight closing side.
    const std::vector<VertexSpec> shape = {
        {0, 0, 0, 0, 3, 0.4}, {10, 2, 2.5, 2.9, 1.5, 5.5}, {7, -4, 0, 0, 0, 0}, {-2, -3, 2, 1.2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbBezier* b = Curve(shape, true);
        const std::vector<CGePoint> before = Drawn(*b, 9);
        c.apply(*b);
        EXPECT_TRUE(b->IsChanged());
        // Transforms mark the curve as changed but send no property events.
        EXPECT_TRUE(PropEvents().empty());
        const std::vector<CGePoint> after = Drawn(*b, 9);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            const CGePoint want = c.map(before[i]);
            EXPECT_NEAR(after[i].x, want.x, 1e-9) << i;
            EXPECT_NEAR(after[i].y, want.y, 1e-9) << i;
        }
        // A handle that exists must end with its angle in [0, 2pi). The angle beside a length of 0
        // has no meaning and is not held to that.
        for (const VzBezVertex* v = b->FirstVertex(); v; v = v->Next()) {
            EXPECT_TRUE(v->inLength <= 0 || (v->inAngle >= 0 && v->inAngle < 2 * pi));
            EXPECT_TRUE(v->outLength <= 0 || (v->outAngle >= 0 && v->outAngle < 2 * pi));
        }
    }
}

// ---- vertices ----

TEST_F(BezierTest, InsertAndDeleteVertices) {
    // InsertVertex puts the new vertex before the given one, and at the end for a null position.
    // The x values are chosen so that in the finished list each one equals its index.
    VzDbBezier* b = model->NewBezier();
    VzBezVertex* a = b->AddVertex({1, 0});
    VzBezVertex* c = b->AddVertex({3, 0});
    EXPECT_EQ(b->CurrentVertex(), c);
    VzBezVertex* head = b->InsertVertex(a, {0, 0});
    EXPECT_EQ(b->FirstVertex(), head);
    VzBezVertex* mid = b->InsertVertex(c, {2, 0});
    VzBezVertex* tail = b->InsertVertex(nullptr, {4, 0});
    EXPECT_EQ(b->LastVertex(), tail);
    EXPECT_EQ(b->CurrentVertex(), tail);
    EXPECT_EQ(b->VertexCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b->GetVertex(i)->x, double(i));
    EXPECT_EQ(b->GetVertex(5), nullptr);
    (void)mid;

    // A vertex of another curve is neither a position nor deletable here.
    VzDbBezier* other = model->NewBezier();
    VzBezVertex* foreign = other->AddVertex({9, 9});
    // A second vertex, so that the refusal below cannot come from the rule that a curve's only
    // vertex stays.
    other->AddVertex({8, 8});
    EXPECT_EQ(b->InsertVertex(foreign, {5, 5}), nullptr);
    EXPECT_FALSE(b->DeleteVertex(foreign));
    EXPECT_EQ(other->VertexCount(), 2);

    // The current vertex moves back to the previous one when it is deleted.
    b->SetClosed(true);
    // Update clears the changed mark and measures the closed curve. What is checked after the
    // deletion is then its own effect: the mark is set and the old length is dropped to 0.
    b->Update();
    EXPECT_TRUE(b->DeleteVertex(tail));
    EXPECT_EQ(b->CurrentVertex(), b->GetVertex(3));
    EXPECT_TRUE(b->IsChanged());
    EXPECT_EQ(b->Length(), 0.0);
    // The head while it is current: the current vertex goes to the next one.
    b->InsertVertex(b->FirstVertex(), {-1, 0});
    // The head has no previous vertex to fall back on, so the one after it becomes current.
    EXPECT_TRUE(b->DeleteVertex(b->FirstVertex()));
    EXPECT_EQ(b->CurrentVertex(), b->FirstVertex());
    // The last vertex while another one is current.
    EXPECT_TRUE(b->DeleteVertex(b->LastVertex()));
    EXPECT_EQ(b->VertexCount(), 3);
    EXPECT_TRUE(b->IsClosed());
    // Three vertices become two, and two are still enough for a closed curve.
    EXPECT_TRUE(b->DeleteVertex(b->GetVertex(1)));
    EXPECT_TRUE(b->IsClosed());
    // Down to one vertex: open again; the only vertex stays.
    EXPECT_TRUE(b->DeleteVertex(b->FirstVertex()));
    EXPECT_EQ(b->VertexCount(), 1);
    EXPECT_FALSE(b->IsClosed());
    EXPECT_FALSE(b->flags & kEntClosed);
    // The refusal must leave the count, the vertex and the current vertex as they were.
    EXPECT_FALSE(b->DeleteVertex(b->FirstVertex()));
    EXPECT_EQ(b->VertexCount(), 1);
    EXPECT_EQ(b->CurrentVertex(), b->FirstVertex());
    EXPECT_TRUE(PropEvents().empty());
}

// ---- geometry record ----

TEST_F(BezierTest, GeometryRecordThroughTheCallersRecordOrTheScratchBlock) {
    // Six doubles a vertex are 48 bytes, so three vertices need 144. The first two entries of
    // State are no part of this record and are skipped in the comparison.
    VzDbBezier* b = Curve({{1, 2, 0, 0, 3, 0.5}, {4, 5, 1, 2, 0, 0}, {7, 8, 0.5, 1, 0.25, 6}});
    ASSERT_EQ(b->GetGeomSize(), 3 * 48u);
    const std::vector<double> original = State(*b);

    // Big enough: the record holds six values a vertex.
    std::vector<double> record(18, -1.0);
    ASSERT_TRUE(b->GetGeom(record.data(), record.size() * sizeof(double)));
    EXPECT_EQ(std::vector<double>(original.begin() + 2, original.end()), record);
    EXPECT_FALSE(b->HasGeomScratch());

    // Too small: the record stays untouched and SetGeom still restores every vertex.
    std::vector<double> small(6, -1.0);
    // GetGeom succeeds although nothing fits: the curve keeps the copy itself. The matching
    // SetGeom uses that copy and drops it, so the copy serves one restore.
    ASSERT_TRUE(b->GetGeom(small.data(), small.size() * sizeof(double)));
    EXPECT_EQ(small, std::vector<double>(6, -1.0));
    EXPECT_TRUE(b->HasGeomScratch());
    // A rotation changes points and handle angles, so an equal state afterwards proves that the
    // six values of each vertex came back.
    b->Rotate({0, 0}, 1.0);
    EXPECT_TRUE(b->SetGeom(small.data(), small.size() * sizeof(double)));
    EXPECT_FALSE(b->HasGeomScratch());
    EXPECT_EQ(State(*b), original);

    // A short record restores what it holds and never reads past itself.
    b->Move({1, 1});
    // The move took the x values 1, 4, 7 to 2, 5, 8. Two vertices of record put back the first
    // two, the third stays at 8, and false reports the incomplete restore.
    EXPECT_FALSE(b->SetGeom(record.data(), 2 * 48));
    EXPECT_EQ(b->FirstVertex()->x, 1.0);
    EXPECT_EQ(b->LastVertex()->x, 8.0);
    EXPECT_FALSE(b->SetGeom(nullptr, 0));

    // A later GetGeom that fits drops a copy still waiting: SetGeom reads the caller's record, not the copy.
    ASSERT_TRUE(b->GetGeom(small.data(), small.size() * sizeof(double)));
    ASSERT_TRUE(b->GetGeom(record.data(), record.size() * sizeof(double)));
    EXPECT_FALSE(b->HasGeomScratch());
    // The waiting copy held x = 1, so reading 42 back shows that the caller's record was used.
    record[0] = 42.0;
    EXPECT_TRUE(b->SetGeom(record.data(), record.size() * sizeof(double)));
    EXPECT_EQ(b->FirstVertex()->x, 42.0);
}

// ---- file record ----

TEST_F(BezierTest, FileRecordWritesAndReadsBack) {
    VzDbBezier* b = Curve({{1.5, -2, 0, 0, 3, 0.5}, {4, 5, 1, 2, 0, 0}, {7, 8, 0.5, 1, 0.25, 6}}, true);
    const WrittenRecord w = WriteRecord(*b);
    // The curve's part is two 32-bit numbers, the closed flag and the vertex count, followed by 48
    // bytes a vertex: 8 + 3 * 48 = 152.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 8 + 3 * 48);
    uint32_t head[2];
    std::memcpy(head, w.bytes.data() + w.baseSize, sizeof head);
    EXPECT_EQ(head[0], 1u);
    EXPECT_EQ(head[1], 3u);
    double first[6];
    std::memcpy(first, w.bytes.data() + w.baseSize + 8, sizeof first);
    EXPECT_EQ(std::vector<double>(first, first + 6), (std::vector<double>{1.5, -2, 0, 0, 3, 0.5}));

    VzDbBezier copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(State(copy), State(*b));
    EXPECT_TRUE(copy.flags & kEntClosed);
    EXPECT_FALSE(copy.IsErased());
}

TEST_F(BezierTest, DamagedAndShortRecords) {
    VzDbBezier* b = Curve({{1, 2, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}});
    const WrittenRecord w = WriteRecord(*b);
    // The count follows the 4 bytes of the closed flag.
    const size_t countAt = w.baseSize + 4;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool ok;
    };
    const auto setCount = [countAt](std::vector<uint8_t>& bytes, uint32_t n) {
        std::memcpy(bytes.data() + countAt, &n, sizeof n);
    };
    // The count is input like the rest and may not match the bytes behind it. The huge one times
    // 48 does not fit into 32 bits, so a size check done in 32 bits could be passed by mistake.
    // The last case leaves two of the count's four bytes.
    const std::vector<Case> cases = {
        {"count beyond the input", [&](std::vector<uint8_t>& d) { setCount(d, 3); }, false},
        {"huge count", [&](std::vector<uint8_t>& d) { setCount(d, 0xFFFFFFF0u); }, false},
        {"cut inside a vertex", [](std::vector<uint8_t>& d) { d.resize(d.size() - 5); }, false},
        {"cut before the count", [&](std::vector<uint8_t>& d) { d.resize(countAt + 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = w.bytes;
        c.damage(bytes);
        VzDbBezier curve(model);
        bool error = false;
        EXPECT_EQ(ReadRecord(curve, bytes, 0, &error), c.ok);
        EXPECT_TRUE(error);
        // A failed read may leave the vertices it had already taken, but no more than the two that
        // are there.
        EXPECT_LE(curve.VertexCount(), 2);
    }

    // One vertex reads back erased; NaN values read as 0.
    std::vector<uint8_t> one(w.bytes.begin(), w.bytes.begin() + countAt + 4 + 48);
    // The count must agree with the shortened bytes, or this would be one more damaged record.
    setCount(one, 1);
    const double nan = std::nan("");
    // 16 bytes into a vertex, behind x and y, is the incoming length.
    std::memcpy(one.data() + countAt + 4 + 16, &nan, sizeof nan);
    VzDbBezier single(model);
    // Reading succeeds here: a curve of one vertex is complete as a record but draws nothing, so
    // it comes back marked as erased instead of stopping the load.
    ASSERT_TRUE(ReadRecord(single, one));
    EXPECT_TRUE(single.IsErased());
    ASSERT_EQ(single.VertexCount(), 1);
    EXPECT_EQ(single.FirstVertex()->inLength, 0.0);
}

// ---- grips, events and undo ----

TEST_F(BezierTest, GripMovesReportTheVertexAndUndoExactly) {
    VzDbBezier* b = Curve({{0, 0, 0, 0, 2, 0.3}, {5, 1, 1.5, 2.5, 1, 0.2}, {9, -2, 0, 0, 0, 0}});
    VzGrip g;
    // Grips are numbered like the vertices, so three vertices have grips 0 to 2.
    ASSERT_TRUE(b->GetGrip(1, g));
    EXPECT_EQ(g.point.x, 5.0);
    EXPECT_EQ(g.kind, 0);
    EXPECT_FALSE(b->GetGrip(3, g));
    EXPECT_FALSE(b->MoveGrip(3, {1, 1}));
    EXPECT_FALSE(b->MoveGrip(-1, {1, 1}));

    struct Case {
        const char* name;
        int index;
        CGePoint to;
        std::vector<int32_t> events;
    };
    // The cases share one curve and build on each other. Each undo is followed by a redo, so the
    // first case's move still stands when the last one repeats it. An event is expected for a
    // coordinate that really changes: 10001 for x, 10002 for y.
    const Case cases[] = {
        {"both coordinates", 1, {6, -2}, {10001, 10002}},
        {"x only", 2, {3, -2}, {10001}},
        {"y only", 0, {0, 4}, {10002}},
        {"unchanged (where the first case left it)", 1, {6, -2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> before = State(*b);
        log.events.clear();
        // The group ties a move of both coordinates together, so that one Undo takes back x and y.
        drawing.undo.BeginGroup();
        EXPECT_TRUE(b->MoveGrip(c.index, c.to));
        drawing.undo.EndGroup();
        const std::vector<double> after = State(*b);
        std::vector<int32_t> ids, indices;
        for (const LoggedEvent& e : log.Of(VZ_EVENT_ENTPROP)) {
            ids.push_back(e.ints[0]);
            indices.push_back(e.ints[1]);
        }
        log.events.clear();
        EXPECT_EQ(ids, c.events);
        // Each event carries the index of the moved vertex as its second number, after the
        // property id.
        EXPECT_EQ(indices, std::vector<int32_t>(c.events.size(), c.index));
        // The handles travel with the point.
        EXPECT_EQ(b->GetVertex(c.index)->outLength, before[2 + 6 * c.index + 4]);
        if (c.events.empty())
            continue;
        ASSERT_TRUE(drawing.undo.Undo(model));
        EXPECT_EQ(State(*b), before);
        ASSERT_TRUE(drawing.undo.Redo(model));
        EXPECT_EQ(State(*b), after);
    }
}

// ---- measures and picking ----

TEST_F(BezierTest, UpdateMeasuresTheDrawnCurve) {
    // A closed unit square of straight sides, counter-clockwise, then clockwise.
    VzDbBezier* ccw = Curve({{0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}}, true);
    // The sides are 2 long: the length is 4 x 2 = 8 with the closing side, and the area 2 x 2 = 4.
    EXPECT_DOUBLE_EQ(ccw->Length(), 8.0);
    EXPECT_DOUBLE_EQ(ccw->GetLength(), 8.0);
    EXPECT_DOUBLE_EQ(ccw->Area(), 4.0);
    EXPECT_FALSE(ccw->IsClockwise());
    EXPECT_EQ(ccw->extents.x2, 2.0);
    EXPECT_FALSE(ccw->IsChanged());
    VzDbBezier* cw = Curve({{0, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}}, false);
    // The direction is told for an open curve as well, while its length of 4 leaves out the side
    // back to the start.
    EXPECT_TRUE(cw->IsClockwise());
    EXPECT_DOUBLE_EQ(cw->Length(), 4.0);

    // A quadratic arch from (0, 0) to (4, 0) with its control point at (2, 4) peaks at y = 2; the extents
    // follow the drawn points (30 steps: t = 0.5 is one of them).
    VzDbBezier* arch = Curve({{0, 0, 0, 0, std::hypot(2.0, 4.0), std::atan2(4.0, 2.0)}, {4, 0, 0, 0, 0, 0}});
    // With the control point at height 4 the middle is at 2 * 0.5 * 0.5 * 4 = 2. Extents taken
    // from the control points would give 4.
    EXPECT_NEAR(arch->extents.y2, 2.0, 1e-12);
    EXPECT_EQ(arch->extents.y1, 0.0);
}

TEST_F(BezierTest, HitTestByBoxCrossingAndInteriorClick) {
    // The arch is closed by a straight side along y = 0, so there is an inside to click, from that
    // side up to the peak at (2, 2).
    VzDbBezier* arch = Curve({{0, 0, 0, 0, std::hypot(2.0, 4.0), std::atan2(4.0, 2.0)}, {4, 0, 0, 0, 0, 0}}, true);
    EngineSelSettings().pickInPolygon = true;
    EngineSelSettings().pickInFilledPolygon = false;
    struct Case {
        const char* name;
        CGeLine box;
        int crossing, interior;
        bool hit;
    };
    // A box around the whole curve hits with both options off. The same small box at the peak hits
    // or misses by the crossing option alone, and the one inside by the interior option alone. The
    // last box lies between the peak at 2 and the control point at 4, where nothing is drawn.
    const Case cases[] = {
        {"box around all", {-1, -1, 5, 3}, 0, 0, true},
        {"box apart", {10, 10, 11, 11}, 1, 1, false},
        {"crossing the peak", {1.9, 1.9, 2.1, 2.1}, 1, 0, true},
        {"near the peak without crossing", {1.9, 1.9, 2.1, 2.1}, 0, 0, false},
        {"inside, interior pick", {1.9, 0.9, 2.1, 1.1}, 0, 1, true},
        {"inside, no interior pick", {1.9, 0.9, 2.1, 1.1}, 1, 0, false},
        {"above the curve under the control point", {1.9, 2.5, 2.1, 2.7}, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arch->HitTest(c.box, c.crossing, c.interior), c.hit) << c.name;
    // Only filled curves answer the click inside when the settings ask for that.
    EngineSelSettings().pickInFilledPolygon = true;
    // Checked before the flag is set: the same click now misses the unfilled curve and hits once
    // it is filled.
    EXPECT_FALSE(arch->HitTest({1.9, 0.9, 2.1, 1.1}, 0, 1));
    arch->SetFilledFlag(true);
    EXPECT_TRUE(arch->HitTest({1.9, 0.9, 2.1, 1.1}, 0, 1));
}

// ---- properties and copies ----

TEST_F(BezierTest, PropertiesAndRows) {
    VzDbBezier* b = Curve({{0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}}, true);
    // Property values travel through the shared exchange, so GetProp's result is its boolValue and
    // not its return value, which just says whether the property was answered.
    ASSERT_TRUE(b->GetProp(kPropBezierClosed));
    EXPECT_TRUE(EnginePropExchange().boolValue);
    // Offers the opposite of the present state, so that a write taken by mistake would open the
    // curve. Closed can be read as a property but not set, neither as a value nor as text.
    EnginePropExchange().boolValue = false;
    EXPECT_FALSE(b->PutProp(kPropBezierClosed, 1));
    EXPECT_TRUE(b->IsClosed());
    EXPECT_FALSE(b->SetPropText(kPropBezierClosed, u"0"));
    std::u16string text;
    EXPECT_TRUE(b->GetPropText(kPropBezierClosed, text));
    EXPECT_EQ(text, u"1");
    EXPECT_FALSE(b->GetProp(5303));
    EXPECT_TRUE(b->GetProp(kPropEntType));

    VzPropItem row;
    // The curve has two rows of its own, 0 and 1, beyond those of the base, so row 2 is refused.
    ASSERT_TRUE(b->GetPropRow(1, row));
    EXPECT_EQ(row.id, kPropBezierClosed);
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_FALSE(b->GetPropRow(2, row));
    EXPECT_EQ(b->GetPropRowCount(), b->GetBasePropRowCount() + 2);
}

TEST_F(BezierTest, CopiesCarryEveryVertexAndAreAnnounced) {
    VzDbBezier* b = Curve({{0, 0, 0, 0, 2, 0.5}, {3, 1, 1, 2, 0, 0}, {5, 5, 0, 0, 0, 0}}, true);
    auto* copy = static_cast<VzDbBezier*>(b->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(State(*copy), State(*b));
    EXPECT_TRUE(copy->flags & kEntClosed);
    EXPECT_EQ(model->LastEntity(), copy);
    // Exactly one, because Curve emptied the log after making the source.
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);

    // While a collector list is set the copy goes there, unannounced.
    log.events.clear();
    CQyList collected;
    EntityState().CopyTargetList = &collected;
    VzDbEntity* listed = b->CopyToBlock(model);
    // Cleared before the checks: the list is a local, and later copies would otherwise still go to
    // it.
    EntityState().CopyTargetList = nullptr;
    EXPECT_EQ(collected.GetFirst(), listed);
    EXPECT_NE(model->LastEntity(), listed);
    EXPECT_TRUE(log.Of(VZ_EVENT_ADDENTITY).empty());
}

TEST_F(BezierTest, TheBlockFindsTheLastOpenCurve) {
    EXPECT_EQ(model->FindOpenBezier(), nullptr);
    VzDbBezier* first = Curve({{0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 0}});
    VzDbBezier* second = Curve({{0, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}});
    Curve({{0, 2, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0}}, true);  // closed
    Curve({{5, 5, 0, 0, 0, 0}});                                                // a single vertex
    // The two curves made after it are passed over, one for being closed and one for having a
    // single vertex.
    EXPECT_EQ(model->FindOpenBezier(), second);
    // An erased curve no longer counts, so the search goes on to the one before it.
    second->SetErased(true);
    EXPECT_EQ(model->FindOpenBezier(), first);
}

}  // namespace
}  // namespace undo_test
