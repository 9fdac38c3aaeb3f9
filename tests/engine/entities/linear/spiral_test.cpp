// The spiral entity: its path (checked against an independent formulation and numeric arc length), the
// bounds of every point buffer it fills, drawing by size, extents and picking, setters with their events,
// undo and redo, transforms, grips, properties, the file record, explode and the creators.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/entity_create.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/spiral.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Everything of a spiral that setters, transforms and grips can change.
struct SpiralState {
    VzSpiralGeom g;
    double turns;
    bool clockwise, closed;

    static SpiralState Of(const VzDbSpiral& s) {
        return SpiralState{s.Geom(), s.Turns(), s.IsClockwise(), s.IsClosed()};
    }
    // The values are compared exactly. Undo, redo and copies must give back the very same numbers,
    // so a tolerance would hide a value that was computed again.
    bool operator==(const SpiralState& o) const {
        return g.cx == o.g.cx && g.cy == o.g.cy && g.radius == o.g.radius && g.ratio == o.g.ratio &&
               g.rotation == o.g.rotation && turns == o.turns && clockwise == o.clockwise && closed == o.closed;
    }
};

// GoogleTest uses this operator to print both states when a comparison fails.
std::ostream& operator<<(std::ostream& os, const SpiralState& s) {
    return os << "(" << s.g.cx << ", " << s.g.cy << ") r=" << s.g.radius << " ratio=" << s.g.ratio
              << " rot=" << s.g.rotation << " turns=" << s.turns << " cw=" << s.clockwise << " closed=" << s.closed;
}

// PathPointCount gives the room for the steps asked for, and ComputePath returns how many points
// it wrote. Cutting the vector to that number keeps unwritten points out of the checks.
std::vector<CGePoint> Path(const VzDbSpiral& s, int64_t steps) {
    std::vector<CGePoint> points(static_cast<size_t>(s.PathPointCount(steps)));
    points.resize(s.ComputePath(points.data(), points.size(), steps));
    return points;
}

// Adds up the chords between neighbouring points; an empty path or a single point gives 0.
double PathLength(const std::vector<CGePoint>& p) {
    double length = 0.0;
    for (size_t i = 1; i < p.size(); ++i)
        length += PointDistance(p[i - 1], p[i]);
    return length;
}

VzDrawBuffer Buffer(uint64_t points = VzDrawBuffer::kDefaultPointCapacity, uint64_t runs = 100) {
    VzDrawBuffer b;
    b.Allocate(points, runs);
    return b;
}

class SpiralTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // Curve state, key state and property exchange are shared by the whole engine. They are reset
    // before and after each test so that a held Ctrl key or a pick size does not reach the next
    // one.
    SpiralTest() {
        ResetGeometryState();
        CurveState().Reset();
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~SpiralTest() override {
        CurveState().Reset();
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
    }

    // A spiral of the model space with its extents computed; the events of making it are forgotten.
    VzDbSpiral* Spiral(CGePoint centre, double radius, double turns, bool clockwise = false, double rotation = 0.0,
                       double ratio = 1.0, bool closed = false) {
        VzDbSpiral* s = model->AddSpiral(centre, radius, turns, clockwise, rotation, ratio);
        EXPECT_NE(s, nullptr);
        if (!s)
            return nullptr;
        // AddSpiral has no argument for the outer circle and a new spiral has it switched on, so
        // it is set here.
        s->SetClosed(closed);
        // Update clears the changed mark, and then the log and the undo list are emptied. The
        // order matters: tests that count events or undo one step rely on starting from nothing.
        s->Update();
        log.events.clear();
        drawing.undo.Clear();
        return s;
    }

    // Returns the property ids in the order heard and empties the whole log, other kinds of events
    // included, so a second call reports only what came later.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        log.events.clear();
        return ids;
    }

    // A spiral read from a record whose values were written as given (a file may hold any of them).
    VzDbSpiral* Loaded(double radius, double turns, double ratio = 1.0, bool closed = true) {
        // The setters refuse values such as 1e6 turns, so such a spiral is made by writing a
        // normal record, changing its bytes and reading it back.
        VzDbSpiral source(model);
        source.SetRadius(1.0);
        const WrittenRecord w = WriteRecord(source);
        std::vector<uint8_t> bytes = w.bytes;
        const double values[3] = {radius, ratio, 0.0};
        // Radius, ratio and rotation lie next to each other at offsets 16, 24 and 32, so one copy
        // sets all three; the turns follow at 40 and the byte of the outer circle is at 57.
        std::memcpy(bytes.data() + w.baseSize + 16, values, sizeof values);
        std::memcpy(bytes.data() + w.baseSize + 40, &turns, sizeof turns);
        bytes[w.baseSize + 57] = closed ? 1 : 0;
        auto* s = static_cast<VzDbSpiral*>(NewEntityOfType(model, kEntTypeSpiral));
        EXPECT_TRUE(ReadRecord(*s, bytes));
        return s;
    }

    EventLog log;
};

// ---- the path ----

TEST_F(SpiralTest, PathCountsByTurnsStepsAndOuterCircle) {
    // The count is the centre, plus turns times steps rounded to a whole number, plus the outer
    // circle. 2.5 turns of 16 give 1 + 40 = 41, and the circle adds 16 because it starts at the
    // end of the arm. Without an arm the circle needs its own first point: 1 + 17 = 18. 0.01 turns
    // round to no step at all, and 2/3 of 16 rounds up to 11.
    struct Case {
        double turns;
        int steps;
        bool closed;
        size_t count;
    };
    const Case cases[] = {
        {2.5, 16, false, 41},  {2.5, 16, true, 57},     {0.0, 16, false, 1}, {0.0, 16, true, 18},
        {0.01, 16, false, 1},  {1.0, 3, false, 4},      {1.0, 1, true, 3},   {100.0, 512, true, 51713},
        {3.0, 32, false, 97},  {2.0 / 3.0, 16, false, 12},
    };
    for (const Case& c : cases) {
        VzDbSpiral* s = Spiral(CGePoint{2, -1}, 4, c.turns, false, 0, 1, c.closed);
        SCOPED_TRACE(testing::Message() << "turns " << c.turns << " steps " << c.steps << " closed " << c.closed);
        EXPECT_EQ(s->PathPointCount(c.steps), c.count);
        const std::vector<CGePoint> p = Path(*s, c.steps);
        ASSERT_EQ(p.size(), c.count);
        // The first point must be the centre exactly, not just close to it; the distances below
        // are measured from it.
        EXPECT_EQ(p[0].x, 2);
        EXPECT_EQ(p[0].y, -1);
        if (c.closed) {
            // The outer circle lies at the full radius and ends where the spiral ends.
            for (size_t i = p.size() - (c.turns > 0.05 ? c.steps : c.steps + 1); i < p.size(); ++i)
                EXPECT_NEAR(PointDistance(p[i], p[0]), 4.0, 1e-12);
            // This is the index where the arm ends and the circle begins. For 2.5 turns of 16
            // steps it is 57 - 16 - 1 = 40; without an arm the circle begins at index 1, right
            // after the centre.
            const size_t spiralEnd = c.turns > 0.05 ? p.size() - c.steps - 1 : 1;
            EXPECT_NEAR(p.back().x, p[spiralEnd].x, 1e-12);
            EXPECT_NEAR(p.back().y, p[spiralEnd].y, 1e-12);
        }
    }
    // 2.5 turns end half a turn round: on the far side at the full radius.
    VzDbSpiral* s = Spiral(CGePoint{0, 0}, 4, 2.5);
    const std::vector<CGePoint> p = Path(*s, 16);
    // Point 40 is the last one, as 2.5 * 16 = 40 steps follow the centre at index 0.
    EXPECT_NEAR(p[40].x, -4, 1e-12);
    EXPECT_NEAR(p[40].y, 0, 1e-12);
    // Clockwise negates every step angle: the mirror image about the own x axis, the outer circle too.
    VzDbSpiral* ccw = Spiral(CGePoint{0, 0}, 3, 1.75, false, 0, 1, true);
    VzDbSpiral* cw = Spiral(CGePoint{0, 0}, 3, 1.75, true, 0, 1, true);
    const std::vector<CGePoint> a = Path(*ccw, 32), b = Path(*cw, 32);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].x, a[i].x, 1e-12) << i;
        EXPECT_NEAR(b[i].y, -a[i].y, 1e-12) << i;
    }
}

// The points and the length of the path against the spiral written independently in python (polar form, then
// the own-axis scale, the turn and the shift as one affine map), its arc length by numeric integration.
TEST_F(SpiralTest, PathMatchesIndependentFormulaAndArcLength) {
    // Direction, rotation, ratio and centre all differ from their defaults, so a wrong order of
    // ratio and rotation, or a wrong sign, moves the points.
    VzDbSpiral* s = Spiral(CGePoint{3, -2}, 5, 2.75, true, 0.9, 0.6);
    const std::vector<CGePoint> p = Path(*s, 512);
    // 2.75 * 512 = 1408 steps and the centre. The script divides its parameter by the same 1408,
    // so its point k belongs to point k of the path.
    ASSERT_EQ(p.size(), 1409u);
    // The script multiplies the rotation by the ratio matrix, so the ratio acts along the spiral's
    // own y axis before the figure is turned. The sign of -1 makes it clockwise.
    const std::string script =
        "import numpy as np\n"
        "from scipy.integrate import quad\n"
        "C=np.array([3.0,-2.0]); R=5.0; T=2.75; q=0.6; rot=0.9; sgn=-1.0\n"
        "M=np.array([[np.cos(rot),-np.sin(rot)],[np.sin(rot),np.cos(rot)]]) @ np.diag([1.0,q])\n"
        "def pt(t):\n"
        "    th=sgn*2*np.pi*T*t; r=R*t\n"
        "    return C + M @ np.array([r*np.cos(th), r*np.sin(th)])\n"
        "def speed(t):\n"
        "    th=sgn*2*np.pi*T*t; w=sgn*2*np.pi*T\n"
        "    d=np.array([R*np.cos(th)-R*t*w*np.sin(th), R*np.sin(th)+R*t*w*np.cos(th)])\n"
        "    return np.linalg.norm(M @ d)\n"
        "n=1408\n"
        "print(repr(quad(speed,0,1,limit=2000,epsabs=1e-12)[0]))\n"
        "for k in range(n+1):\n"
        "    x,y=pt(k/n); print(repr(x), repr(y))\n";
    // The shell gets the script between single quotes, so the script itself must not contain one.
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " -c '" + script + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    // A pipe may hand over its data in pieces, so reading goes on until nothing more comes.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, got);
    // The exit status must be 0. If python or one of its modules is not there, the test stops here
    // and does not go on to compare half an output.
    ASSERT_EQ(pclose(pipe), 0) << out;

    std::vector<double> values;
    const char* cursor = out.data();
    const char* end = out.data() + out.size();
    while (cursor < end) {
        // std::from_chars does not skip leading blanks, so blanks and line ends are stepped over
        // by hand. The check after it ends the loop at the final line end.
        while (cursor < end && (*cursor == ' ' || *cursor == '\n'))
            ++cursor;
        if (cursor == end)
            break;
        double v = 0.0;
        const auto r = std::from_chars(cursor, end, v);
        ASSERT_EQ(r.ec, std::errc{}) << std::string(cursor, std::min<size_t>(40, end - cursor));
        values.push_back(v);
        // Reading goes on right behind the number, so each round moves forward.
        cursor = r.ptr;
    }
    // The arc length comes first, then x and y of each point: 1 + 2 * 1409 = 2819 numbers. Point i
    // is therefore found at 1 + 2i and 2 + 2i.
    ASSERT_EQ(values.size(), 1 + 2 * p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].x, values[1 + 2 * i], 1e-9) << i;
        EXPECT_NEAR(p[i].y, values[2 + 2 * i], 1e-9) << i;
    }
    // 512 chords per turn follow the curve to within its chord error.
    EXPECT_NEAR(PathLength(p) / values[0], 1.0, 1e-4);
    // Chords cut the corners of a curve, so their sum has to stay below the integrated length,
    // however close it comes.
    EXPECT_LT(PathLength(p), values[0]);
}

// ---- fixed buffers ----

TEST_F(SpiralTest, PathNeverWritesPastTheRoomGiven) {
    VzDbSpiral* s = Spiral(CGePoint{0, 0}, 4, 2.5, false, 0.3, 0.5, true);  // 57 points at 16 steps
    struct Case {
        size_t capacity;
        bool drawn;
    };
    // The smallest whole figure has one step per turn: the centre, 2.5 rounded up to 3 arm points
    // and 1 for the circle, 5 in all. Room for 4 must therefore give nothing rather than part of a
    // spiral. 56 is one point short of the full path and 57 is an exact fit.
    const Case cases[] = {{1, false}, {4, false}, {5, true}, {40, true}, {56, true}, {57, true}, {1000, true}};
    for (const Case& c : cases) {
        const CGePoint sentinel{12345.0, -54321.0};
        // The vector is 16 points longer than the capacity told to ComputePath. A write past the
        // limit lands in memory the test owns and shows as a changed marker.
        std::vector<CGePoint> room(c.capacity + 16, sentinel);
        // The return value must never exceed the capacity, and 0 means that nothing was drawn.
        const size_t n = s->ComputePath(room.data(), c.capacity, 16);
        EXPECT_LE(n, c.capacity) << c.capacity;
        EXPECT_EQ(n > 0, c.drawn) << c.capacity;
        // Fewer steps per turn where the room is short: still the whole figure, centre to outer circle.
        if (n > 0) {
            // 2.5 turns end on the own x axis, at the full radius whatever the ratio.
            EXPECT_NEAR(PointDistance(room[n - 1], room[0]), 4.0, 1e-9);
        }
        for (size_t i = c.capacity; i < room.size(); ++i)
            ASSERT_TRUE(room[i].x == sentinel.x && room[i].y == sentinel.y) << c.capacity << " at " << i;
    }
}

// Turns read from a file have no upper limit, so the product of turns and steps can be huge,
// infinite or negative. Whatever it is, Draw has to stay inside the buffer and leave a run table
// that matches the points.
TEST_F(SpiralTest, DrawStaysWithinTheBufferForAnyTurnsOrRequest) {
    struct Case {
        const char* name;
        double turns;
        int32_t segments;
        uint64_t before;  // points already in the buffer
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"most points in range", 100, 512, 0},
        {"most points after others", 100, 512, 20000},
        {"file turns", 1e6, 512, 0},
        {"huge file turns", 1e300, -1, 0},
        {"infinite turns", inf, 64, 0},
        {"negative turns", -5, 64, 0},
        {"huge request", 3, INT32_MAX, 100},
        {"full buffer", 3, 32, 63990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbSpiral* s = Loaded(7.5, c.turns);
        VzDrawBuffer b = Buffer();
        // Points put in first leave Draw only the rest of the buffer, so the limit has to be
        // worked out from the free room and not from the full capacity.
        std::vector<CGePoint> filler(static_cast<size_t>(c.before), CGePoint{1, 1});
        if (c.before > 0) {
            ASSERT_TRUE(b.AddPoints(filler.data(), filler.size(), 0));
        }
        const CGePoint sentinel{12345.0, -54321.0};
        // The storage behind the official capacity is filled with markers. A write there would
        // stay within the vector and go unnoticed otherwise.
        std::fill(b.points.begin() + static_cast<std::ptrdiff_t>(b.pointCapacity), b.points.end(), sentinel);
        b.segmentCount = c.segments;
        // A negative request leaves the steps to the size on the device. A radius of 7.5 at 0.001
        // is 7500 device units, which asks for the finest division.
        b.scale = c.segments < 0 ? 0.001 : 0.0;
        s->Draw(b);
        EXPECT_LT(b.pointCount, b.pointCapacity);
        // The lengths of the runs must add up to the points stored. A run cut short without
        // correcting its length would make later readers take the wrong points.
        uint64_t sum = 0;
        for (uint64_t r = 0; r < b.runCount; ++r)
            sum += b.runLengths[r];
        EXPECT_EQ(sum, b.pointCount);
        for (size_t i = static_cast<size_t>(b.pointCapacity); i < b.points.size(); ++i)
            ASSERT_TRUE(b.points[i].x == sentinel.x && b.points[i].y == sentinel.y) << i;
        s->Update();  // extents of the same spiral: no crash, no overrun
        // Negative turns draw no arm. The run is then the centre and a circle of 64 steps with its
        // own first point, 66 points.
        if (c.turns < 0) {
            EXPECT_EQ(b.runLengths[b.runCount - 1], 1u + 65u);  // centre and the outer circle
        }
    }
    // Within range the full path always fits an empty buffer.
    VzDbSpiral* s = Loaded(7.5, 100);
    VzDrawBuffer b = Buffer();
    b.segmentCount = 512;
    s->Draw(b);
    // 100 turns of 512 steps are 51200 points, and the centre and the outer circle add 1 + 512.
    EXPECT_EQ(b.pointCount, 51713u);
}

// ---- drawing, extents, picking ----

TEST_F(SpiralTest, DrawStepsFollowTheRequestOrTheSizeOnTheDevice) {
    struct Case {
        double radius;
        double scale;  // drawing units per device unit
        int32_t segments;
        size_t count;
        bool standIn;  // the circle stands in
    };
    const Case cases[] = {
        {10, 0, 40, 41, false},   {10, 0, 0, 129, false},    {10, 0, -1, 129, false},
        {0.001, 0, -1, 129, false}, {21, 1, -1, 17, false},  {25, 1, -1, 17, false},
        {26, 1, -1, 33, false},   {60, 1, -1, 33, false},    {180, 1, -1, 65, false},
        {540, 1, -1, 129, false}, {1200, 1, -1, 257, false}, {1201, 1, -1, 513, false},
        {20, 1, -1, 17, true},    {2, 0.1, -1, 17, true},    {20, 1, 64, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " scale " << c.scale << " request " << c.segments);
        VzDbSpiral* s = Spiral(CGePoint{5, 6}, c.radius, 1, false, 0.7, 0.5);
        VzDrawBuffer b = Buffer();
        b.scale = c.scale;
        b.segmentCount = c.segments;
        s->Draw(b);
        // Each figure is one run, so the number of points is that of the steps plus the first
        // point.
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runFlags[0], 0);
        ASSERT_EQ(b.pointCount, c.count);
        // The spiral starts at its centre and the circle on its rim, so the first point tells
        // which of the two was drawn.
        const bool standIn = b.points[0].x != 5 || b.points[0].y != 6;
        EXPECT_EQ(standIn, c.standIn);
        if (c.standIn) {
            // Its plain circle, without ratio or rotation, closed by its first point repeated.
            for (uint64_t i = 0; i < b.pointCount; ++i)
                EXPECT_NEAR(PointDistance(b.points[i], CGePoint{5, 6}), c.radius, 1e-9);
            // The spiral is rotated by 0.7, yet the circle starts straight to the right of the
            // centre, at angle 0.
            EXPECT_NEAR(b.points[0].x, 5 + c.radius, 1e-12);
            EXPECT_NEAR(b.points[16].x, b.points[0].x, 1e-12);
        }
    }
}

TEST_F(SpiralTest, ExtentsEndPointAndPicking) {
    VzDbSpiral* s = Spiral(CGePoint{0, 0}, 10, 2);
    // The test uses the same number of steps as the extents do. That is why the box can be
    // compared exactly; with other steps the outermost points would differ a little.
    const std::vector<CGePoint> p = Path(*s, VzDbSpiral::kExtentsSteps);
    CGeLine box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const CGePoint& q : p)
        box = CGeLine{std::min(box.x1, q.x), std::min(box.y1, q.y), std::max(box.x2, q.x), std::max(box.y2, q.y)};
    EXPECT_EQ(s->extents.x1, box.x1);
    EXPECT_EQ(s->extents.y1, box.y1);
    EXPECT_EQ(s->extents.x2, box.x2);
    EXPECT_EQ(s->extents.y2, box.y2);
    EXPECT_NEAR(s->extentsSize, std::hypot(box.x2 - box.x1, box.y2 - box.y1), 1e-12);
    // Two whole turns end where they began, on the x axis, at the full radius of 10.
    EXPECT_NEAR(s->EndPoint().x, 10, 1e-12);
    EXPECT_FALSE(s->IsChanged());

    struct Case {
        CGeLine pick;
        int crossing;
        bool hit;
    };
    // The radius grows by 5 per turn. On the upper y axis the arm passes after 0.25 and 1.25
    // turns, at 1.25 and 6.25, so a box around 4 lies inside the extents without touching the
    // curve.
    const Case cases[] = {
        {CGeLine{-20, -20, 20, 20}, 0, true},      // the whole spiral inside
        {CGeLine{9.8, -0.2, 10.2, 0.2}, 1, true},  // on the last point of the arm
        {CGeLine{9.8, -0.2, 10.2, 0.2}, 0, false}, // the same without crossing
        {CGeLine{-0.3, 3.7, 0.3, 4.3}, 1, false},  // between the arms at 1.25 and 6.25 on the y axis
        {CGeLine{-0.3, 5.95, 0.3, 6.55}, 1, true}, // on the arm at 6.25
        {CGeLine{30, 30, 31, 31}, 1, false},       // away from the extents
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->HitTest(c.pick, c.crossing, 0), c.hit) << c.pick.x1 << ", " << c.pick.y1;
        CurveState().HitPixelSize = 0.01;  // the same answers on a view
        EXPECT_EQ(s->HitTest(c.pick, c.crossing, 0), c.hit) << c.pick.x1 << ", " << c.pick.y1;
        // Set back to 0 so that the first check of the next case runs without a view again.
        CurveState().HitPixelSize = 0.0;
    }
}

TEST_F(SpiralTest, SnapAnswersTheCentreOnly) {
    VzDbSpiral* s = Spiral(CGePoint{2, 3}, 5, 2);
    VzSnapRequest r;
    r.cursor = CGePoint{5, 7};
    r.modes = kSnapEnd | kSnapQuadrant | kSnapNear | kSnapMid;
    // The other snap modes are refused, and a refusal must leave the request without a kind.
    EXPECT_FALSE(s->Snap(r));
    EXPECT_EQ(r.kind, 0u);
    r.modes |= kSnapCenter;
    ASSERT_TRUE(s->Snap(r));
    EXPECT_EQ(r.kind, kSnapCenter);
    EXPECT_EQ(r.point.x, 2);
    EXPECT_EQ(r.point.y, 3);
    // The distance is measured from the cursor: (5, 7) is 3 and 4 away from (2, 3), which gives 5.
    EXPECT_EQ(r.distance, 5);
}

// ---- setters, transforms and grips: events, undo, redo ----

TEST_F(SpiralTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbSpiral&)>;
    struct Case {
        const char* name;
        Op op;
        // Ids in the order expected: 5821 and 5822 are the centre, 5823 the radius, 5825 the
        // ratio, 5826 the rotation, 5827 the turns, 5829 the direction and 5830 the outer circle.
        // A value that stays the same is silent, so mirroring about the y axis reports the x of
        // the centre but not its y. The second radius is heard as the ratio.
        std::vector<int32_t> events;
        // Ctrl decides which value a radius grip holds. Grip 2 at distance 5 normally keeps the
        // ratio and reports just the radius; with Ctrl the second radius of 6 is kept, so the
        // ratio becomes 1.2 and is reported too.
        bool ctrl = false;
    };
    // The spiral: centre (1, 2), radius 4, 3 turns, counter-clockwise, rotation 0.5, ratio 1.5.
    const Case cases[] = {
        {"centre x", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetCenterX(2)); }, {5821}},
        {"centre", [](VzDbSpiral& s) { s.SetCenter(CGePoint{3, 4}); }, {5821, 5822}},
        {"same centre", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetCenter(CGePoint{1, 2})); }, {}},
        {"radius", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetRadius(5)); }, {5823}},
        {"same radius", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetRadius(4)); }, {}},
        {"radius 0 refused", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetRadius(0)); }, {}},
        {"radius NaN refused", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetRadius(std::nan(""))); }, {}},
        {"second radius", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetRadius2(3)); }, {5825}},
        {"second radius refused", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetRadius2(-3)); }, {}},
        {"ratio 0 is 1", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetRatio(0)); }, {5825}},
        {"ratio refused", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetRatio(-0.1)); }, {}},
        {"rotation", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetRotation(-pi / 2)); }, {5826}},
        {"turns 100", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetTurns(100)); }, {5827}},
        {"turns 0", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetTurns(0)); }, {5827}},
        {"turns 100.5 refused", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetTurns(100.5)); }, {}},
        {"turns -1 refused", [](VzDbSpiral& s) { EXPECT_FALSE(s.SetTurns(-1)); }, {}},
        {"clockwise", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetClockwise(true)); }, {5829}},
        {"outer circle off", [](VzDbSpiral& s) { EXPECT_TRUE(s.SetClosed(false)); }, {5830}},
        {"params", [](VzDbSpiral& s) { s.SetParams(VzSpiralParams{CGePoint{1, 5}, 4, 2, 0.5, 2.5, true}); },
         {5822, 5825, 5827, 5829}},
        {"move", [](VzDbSpiral& s) { s.Move(CGePoint{0, -1}); }, {5822}},
        {"scale", [](VzDbSpiral& s) { s.Scale(CGePoint{0, 0}, 2, 2); }, {5821, 5822, 5823}},
        {"scale by 0", [](VzDbSpiral& s) { s.Scale(CGePoint{0, 0}, 0, 2); }, {}},
        {"scale with one negative factor", [](VzDbSpiral& s) { s.Scale(CGePoint{1, 1}, 2, -3); },
         {5822, 5823, 5826, 5829}},
        {"scale by -1", [](VzDbSpiral& s) { s.Scale(CGePoint{0, 0}, -1, -1); }, {5821, 5822, 5826}},
        {"rotate", [](VzDbSpiral& s) { s.Rotate(CGePoint{0, 0}, pi / 3); }, {5821, 5822, 5826}},
        {"mirror", [](VzDbSpiral& s) { s.Mirror(0, 0, 0, 1); }, {5821, 5826, 5829}},
        {"grip centre", [](VzDbSpiral& s) { EXPECT_TRUE(s.MoveGrip(0, CGePoint{0, 0})); }, {5821, 5822}},
        {"grip rotation", [](VzDbSpiral& s) { EXPECT_TRUE(s.MoveGrip(1, CGePoint{1, 6})); }, {5826}},
        {"grip radius", [](VzDbSpiral& s) { EXPECT_TRUE(s.MoveGrip(2, CGePoint{4, 6})); }, {5823}},
        {"grip radius, Ctrl", [](VzDbSpiral& s) { EXPECT_TRUE(s.MoveGrip(3, CGePoint{4, 6})); }, {5823, 5825},
         true},
        {"grip second radius", [](VzDbSpiral& s) { EXPECT_TRUE(s.MoveGrip(4, CGePoint{1, 5})); }, {5823}},
        {"grip second radius, Ctrl", [](VzDbSpiral& s) { EXPECT_TRUE(s.MoveGrip(5, CGePoint{1, 5})); }, {5825},
         true},
        {"no grip 6", [](VzDbSpiral& s) { EXPECT_FALSE(s.MoveGrip(6, CGePoint{1, 5})); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbSpiral* s = Spiral(CGePoint{1, 2}, 4, 3, false, 0.5, 1.5, true);
        ASSERT_NE(s, nullptr);
        // The grip reads the key while it moves, so the key is set before the edit. It is released
        // right after it, before undo and redo run.
        EngineKeyState().ctrl = c.ctrl;
        const SpiralState before = SpiralState::Of(*s);
        drawing.undo.BeginGroup();
        c.op(*s);
        drawing.undo.EndGroup();
        EngineKeyState().Reset();
        const SpiralState after = SpiralState::Of(*s);
        // The whole list is compared, so a missing event, a repeated one or another order fails
        // the case.
        EXPECT_EQ(PropEvents(), c.events);
        // The changed mark and the events belong together: a refused or equal value must not cause
        // the spiral to be computed again.
        EXPECT_EQ(s->IsChanged(), !c.events.empty());
        if (c.events.empty()) {
            EXPECT_EQ(after, before);
            // A refused edit leaves nothing to undo, so the replay below is skipped.
            continue;
        }
        ASSERT_TRUE(drawing.undo.Undo(model));
        // The comparison is exact, so undo has to restore the old numbers. Turning or scaling back
        // would leave rounding errors.
        EXPECT_EQ(SpiralState::Of(*s), before);
        ASSERT_TRUE(drawing.undo.Redo(model));
        EXPECT_EQ(SpiralState::Of(*s), after);
        log.events.clear();
    }
}

TEST_F(SpiralTest, WorkedResultsOfSettersAndGrips) {
    VzDbSpiral* s = Spiral(CGePoint{0, 0}, 2, 3);
    EXPECT_TRUE(s->SetRadius2(3));
    // The second radius is not kept on its own: 3 over the radius 2 is stored as the ratio 1.5.
    EXPECT_EQ(s->Ratio(), 1.5);
    EXPECT_TRUE(s->SetRatio(0));
    // A ratio of 0 counts as not given and becomes 1; negative ones are refused.
    EXPECT_EQ(s->Ratio(), 1);
    EXPECT_TRUE(s->SetRotation(-pi / 2));
    // Angles are brought into the range of one full turn, so -90 degrees is stored as 270.
    EXPECT_NEAR(s->Rotation(), 1.5 * pi, 1e-15);

    // Grip 2 five units from the centre: radius 5; with Ctrl the second radius stays what it was.
    VzDbSpiral* g = Spiral(CGePoint{1, 1}, 2, 3, false, 0, 1.5);
    // The new point is 3 and 4 away from the centre, distance 5. The ratio of 1.5 is kept, so the
    // second radius grows to 7.5.
    g->MoveGrip(2, CGePoint{4, 5});
    EXPECT_EQ(g->Radius(), 5);
    EXPECT_EQ(g->Ratio(), 1.5);
    EngineKeyState().ctrl = true;
    // The distance is now 10. Ctrl holds the second radius at 7.5, and the ratio drops to 0.75.
    g->MoveGrip(2, CGePoint{1, 11});
    EXPECT_EQ(g->Radius(), 10);
    EXPECT_DOUBLE_EQ(g->Radius2(), 7.5);
    EngineKeyState().Reset();
    // Grip 4 without Ctrl keeps the ratio, with Ctrl the radius.
    g->MoveGrip(4, CGePoint{1, 4});
    EXPECT_DOUBLE_EQ(g->Radius2(), 3);
    EXPECT_DOUBLE_EQ(g->Ratio(), 0.75);
    EngineKeyState().ctrl = true;
    // With Ctrl the radius stays 4 and the distance of 6 changes the ratio instead, to 1.5.
    g->MoveGrip(5, CGePoint{7, 1});
    EXPECT_DOUBLE_EQ(g->Radius(), 4);
    EXPECT_DOUBLE_EQ(g->Radius2(), 6);
    EngineKeyState().Reset();

    // The grips lie on the own axes at the two radii.
    VzDbSpiral* a = Spiral(CGePoint{1, 2}, 4, 3, false, pi / 2, 0.5);
    // The rotation of 90 degrees turns the own x axis upwards, so grips 2 and 3 lie 4 above and
    // below the centre. Grips 4 and 5 lie on the own y axis at 4 * 0.5 = 2. Grips 0 and 1 share
    // the centre, and only the kind tells the rotation grip apart.
    const CGePoint expected[] = {{1, 2}, {1, 2}, {1, 6}, {1, -2}, {-1, 2}, {3, 2}};
    for (int i = 0; i < 6; ++i) {
        VzGrip grip;
        ASSERT_TRUE(a->GetGrip(i, grip));
        EXPECT_NEAR(grip.point.x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(grip.point.y, expected[i].y, 1e-12) << i;
        EXPECT_EQ(grip.kind, i == 1 ? 1 : 0);
        if (i == 1) {
            EXPECT_DOUBLE_EQ(grip.angle, pi / 2);
        }
    }
    VzGrip none;
    EXPECT_FALSE(a->GetGrip(6, none));
    EXPECT_FALSE(a->GetGrip(-1, none));
}

// A transform gives the spiral that the transform makes of the drawn figure.
TEST_F(SpiralTest, TransformsMapTheDrawnFigure) {
    struct Case {
        const char* name;
        std::function<void(VzDbSpiral&)> op;
        std::function<CGePoint(CGePoint)> map;
    };
    // Two of the maps capture these by reference, so they must outlive the cases; the loop
    // variable below is called k because c is taken.
    const double c = std::cos(0.8), s = std::sin(0.8);
    const Case cases[] = {
        {"move", [](VzDbSpiral& e) { e.Move(CGePoint{2, -3}); }, [](CGePoint p) { return CGePoint{p.x + 2, p.y - 3}; }},
        {"rotate", [](VzDbSpiral& e) { e.Rotate(CGePoint{1, 1}, 0.8); },
         [&](CGePoint p) { return CGePoint{1 + (p.x - 1) * c - (p.y - 1) * s, 1 + (p.x - 1) * s + (p.y - 1) * c}; }},
        {"scale", [](VzDbSpiral& e) { e.Scale(CGePoint{1, 1}, 2.5, 2.5); },
         [](CGePoint p) { return CGePoint{1 + (p.x - 1) * 2.5, 1 + (p.y - 1) * 2.5}; }},
        {"scale by -2", [](VzDbSpiral& e) { e.Scale(CGePoint{1, 1}, -2, -2); },
         [](CGePoint p) { return CGePoint{1 - (p.x - 1) * 2, 1 - (p.y - 1) * 2}; }},
        {"scale by (-2, 2)", [](VzDbSpiral& e) { e.Scale(CGePoint{1, 1}, -2, 2); },
         [](CGePoint p) { return CGePoint{1 - (p.x - 1) * 2, 1 + (p.y - 1) * 2}; }},
        {"scale by (2, -2)", [](VzDbSpiral& e) { e.Scale(CGePoint{1, 1}, 2, -2); },
         [](CGePoint p) { return CGePoint{1 + (p.x - 1) * 2, 1 - (p.y - 1) * 2}; }},
        {"mirror about the y axis", [](VzDbSpiral& e) { e.Mirror(0, 0, 0, 1); },
         [](CGePoint p) { return CGePoint{-p.x, p.y}; }},
        {"mirror about y = x", [](VzDbSpiral& e) { e.Mirror(0, 0, 2, 2); },
         [](CGePoint p) { return CGePoint{p.y, p.x}; }},
    };
    // Both directions are tried because a reflection has to swap them, while a turn or a scale
    // with two negative factors must not.
    for (const bool clockwise : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.name << (clockwise ? " clockwise" : ""));
            VzDbSpiral* e = Spiral(CGePoint{3, -1}, 2, 1.75, clockwise, 0.4, 0.6, true);
            const std::vector<CGePoint> before = Path(*e, 64);
            k.op(*e);
            const std::vector<CGePoint> after = Path(*e, 64);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                // Points are compared index by index, so the path has to run through the mapped
                // figure in the same order too. A spiral of the right outline that turns the wrong
                // way would fail.
                const CGePoint want = k.map(before[i]);
                EXPECT_NEAR(after[i].x, want.x, 1e-9) << i;
                EXPECT_NEAR(after[i].y, want.y, 1e-9) << i;
            }
        }
    }
    // A non-uniform scale keeps the spiral's own shape at the smaller factor.
    VzDbSpiral* e = Spiral(CGePoint{3, -1}, 2, 1.75, false, 0.4, 0.6);
    // The centre takes each factor by itself, 3 * 2 = 6 and -1 * -3 = 3. The radius takes the
    // smaller size, 2 * 2 = 4, and the ratio stays, so the result is not the stretched figure.
    e->Scale(CGePoint{0, 0}, 2, -3);
    EXPECT_EQ(e->Radius(), 4);
    EXPECT_EQ(e->Ratio(), 0.6);
    EXPECT_EQ(e->Center().x, 6);
    EXPECT_EQ(e->Center().y, 3);
}

// ---- creators, quiet blocks ----

TEST_F(SpiralTest, CreatorsAndDefaults) {
    VzDbSpiral plain(model);
    EXPECT_EQ(plain.type, kEntTypeSpiral);
    EXPECT_EQ(std::u16string(plain.GetTypeName()), u"Spiral");
    // A spiral made directly has 3 turns, counter-clockwise, with the outer circle, whatever the
    // drawing is set to.
    EXPECT_EQ(SpiralState::Of(plain), (SpiralState{VzSpiralGeom{0, 0, 1, 1, 0}, 3, false, true}));
    // The geometry record is five doubles: centre, radius, ratio and rotation. Turns and the two
    // switches are not part of it.
    EXPECT_EQ(plain.GetGeomSize(), 40u);

    // These drawing settings differ from the built-in 3 turns counter-clockwise, so the checks
    // show that NewSpiral takes them over.
    drawing.units.spiralTurns = 7.5;
    drawing.units.spiralClockwise = 1;
    drawing.undo.BeginGroup();
    VzDbSpiral* n = model->NewSpiral();
    drawing.undo.EndGroup();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Turns(), 7.5);
    EXPECT_TRUE(n->IsClockwise());
    EXPECT_TRUE(PropEvents().empty());
    // The defaults are part of the creation: no undo record of a spiral value.
    for (const CQyObject* r = drawing.undo.Records().GetFirst(); r; r = r->GetNextItem()) {
        if (r->type == kUndoEntProp) {
            // The spiral's own properties have ids from 5821 on, so an undo record of one of them
            // would fail here; lower ids may be recorded during creation.
            EXPECT_LT(static_cast<const CUndoEntPropVar*>(r)->propId, 5100);
        }
    }

    log.events.clear();
    // Radius, turns and ratio are out of range here, and the rotation is more than a full turn.
    // The creator still makes a spiral and replaces or reduces each of them.
    VzDbSpiral* a = model->AddSpiral(CGePoint{1, 2}, -1, 150, false, 7, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_TRUE(PropEvents().empty());
    EXPECT_EQ(a->Center().x, 1);
    EXPECT_EQ(a->Radius(), 1);        // a radius that is not positive keeps the default
    EXPECT_EQ(a->Turns(), 7.5);       // turns out of range keep the drawing's
    // The direction comes from the argument, although the drawing's default is clockwise.
    EXPECT_FALSE(a->IsClockwise());
    EXPECT_NEAR(a->Rotation(), 7 - 2 * pi, 1e-15);
    EXPECT_EQ(a->Ratio(), 1);
    // AddSpiral leaves the spiral computed, so it does not wait for an Update.
    EXPECT_FALSE(a->IsChanged());
    // The mark silences one creation, the announcement of the new entity included. The call clears
    // it again, so it has to be set anew before each use.
    model->EditMark = true;
    log.events.clear();
    EXPECT_NE(model->AddSpiral(CGePoint{}, 2, 2, true, 0, 0.5), nullptr);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(model->EditMark);

    // A quiet block: values stored, no events, the spiral still to be recomputed.
    VzDbSpiral* q = Spiral(CGePoint{0, 0}, 2, 3);
    model->NoNotify = true;
    q->SetRadius(3);
    q->Rotate(CGePoint{1, 0}, 1);
    // Notification is switched back on before the checks, as the flag belongs to the model and
    // would silence the spirals made later in this test.
    model->NoNotify = false;
    EXPECT_TRUE(PropEvents().empty());
    EXPECT_EQ(q->Radius(), 3);
    // Quiet changes still leave the mark set; without it the extents of the old radius would stay
    // in use.
    EXPECT_TRUE(q->IsChanged());

    // A copy carries every value.
    VzDbSpiral* src = Spiral(CGePoint{4, 5}, 6, 2.25, true, 1.5, 0.25, false);
    auto* copy = static_cast<VzDbSpiral*>(src->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SpiralState::Of(*copy), SpiralState::Of(*src));
}

// ---- the file record ----

TEST_F(SpiralTest, FileRecordOf58Bytes) {
    VzDbSpiral* s = Spiral(CGePoint{1.5, -2}, 3.25, 2.75, true, 0.5, 0.8, false);
    s->SetXDataText(u"extended data");
    const WrittenRecord w = WriteRecord(*s);
    // Seven doubles and two bytes make 58. The extended text set above does not change the size of
    // this part.
    ASSERT_EQ(w.bytes.size(), w.baseSize + VzDbSpiral::kRecordSize);
    double values[7];
    std::memcpy(values, w.bytes.data() + w.baseSize, sizeof values);
    // The order in the file: centre x and y, radius, ratio, rotation, turns, and a seventh double
    // that is written as 0.
    const double expected[7] = {1.5, -2, 3.25, 0.8, 0.5, 2.75, 0.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    // Byte 56 holds the direction and byte 57 the outer circle. The spiral is clockwise and open,
    // so the two differ and a swap would be noticed.
    EXPECT_EQ(w.bytes[w.baseSize + 56], 1);
    EXPECT_EQ(w.bytes[w.baseSize + 57], 0);

    VzDbSpiral back(model);
    ASSERT_TRUE(ReadRecord(back, w.bytes));
    EXPECT_EQ(SpiralState::Of(back), SpiralState::Of(*s));
    // Extents are not taken from the spiral's record, so a spiral just read is marked as changed
    // until Update runs.
    EXPECT_TRUE(back.IsChanged());
    // Every file version reads the same record.
    VzDbSpiral v100(model);
    RecordBytes old;
    PutOldCommonPart(old, 100);
    // An old common part is joined to the unchanged spiral part, which shows that only the common
    // part depends on the version.
    old.data.insert(old.data.end(), w.bytes.begin() + static_cast<std::ptrdiff_t>(w.baseSize), w.bytes.end());
    ASSERT_TRUE(ReadRecord(v100, old.data, 100));
    EXPECT_EQ(SpiralState::Of(v100), SpiralState::Of(*s));

    // Values as written, without range checks; a NaN reads as 0, any non-zero byte as 1.
    std::vector<uint8_t> odd = w.bytes;
    // The setters would refuse both 250 turns and a radius of -2. The reader keeps them, so code
    // that uses a loaded spiral cannot rely on the setters' ranges.
    const double nan = std::numeric_limits<double>::quiet_NaN(), turns = 250.0, radius = -2.0;
    std::memcpy(odd.data() + w.baseSize, &nan, sizeof nan);
    std::memcpy(odd.data() + w.baseSize + 16, &radius, sizeof radius);
    std::memcpy(odd.data() + w.baseSize + 40, &turns, sizeof turns);
    odd[w.baseSize + 56] = 7;
    // 0x80 has just the top bit set, so a test of the lowest bit alone would read it as off.
    odd[w.baseSize + 57] = 0x80;
    VzDbSpiral damaged(model);
    ASSERT_TRUE(ReadRecord(damaged, odd));
    EXPECT_EQ(damaged.Center().x, 0);
    EXPECT_EQ(damaged.Radius(), -2);
    EXPECT_EQ(damaged.Turns(), 250);
    EXPECT_TRUE(damaged.IsClockwise());
    EXPECT_TRUE(damaged.IsClosed());

    // A record cut anywhere fails.
    for (size_t cut : {size_t{1}, size_t{10}, size_t{50}, size_t{57}}) {
        std::vector<uint8_t> shortened(w.bytes.begin(), w.bytes.end() - static_cast<std::ptrdiff_t>(cut));
        VzDbSpiral part(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(part, shortened, 0, &error)) << cut;
        EXPECT_TRUE(error) << cut;
    }
}

// ---- properties ----

TEST_F(SpiralTest, PropertyRowsValuesAndTexts) {
    VzDbSpiral* s = Spiral(CGePoint{1, 2}, 6, 4, false, 0, 1, true);
    // The order of the rows is not that of the ids: the ratio, 5825, stands before the second
    // radius, 5824. Row 0 is a heading, so entry i of this table is row i + 1.
    const struct {
        int32_t id;
        int32_t kind;
        bool readOnly;
    } rows[] = {{5821, VZ_EDIT_VALUE, false},  {5822, VZ_EDIT_VALUE, false},  {5823, VZ_EDIT_VALUE, false},
                {5825, VZ_EDIT_VALUE, false},  {5824, VZ_EDIT_VALUE, false},  {5826, VZ_EDIT_VALUE, false},
                {5827, VZ_EDIT_VALUE, false},  {5831, VZ_EDIT_VALUE, true},   {5829, VZ_EDIT_TOGGLE, false},
                {5830, VZ_EDIT_TOGGLE, false}};
    VzPropItem row;
    ASSERT_TRUE(s->GetPropRow(0, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s->GetPropRow(i + 1, row)) << i;
        EXPECT_EQ(row.id, rows[i].id);
        EXPECT_EQ(row.editKind, rows[i].kind);
        EXPECT_EQ(row.readOnly != 0, rows[i].readOnly) << row.id;
    }
    EXPECT_FALSE(s->GetPropRow(11, row));
    EXPECT_EQ(s->GetOwnPropRowCount(), 11);

    VzPropExchange& x = EnginePropExchange();
    // 5831, the distance between the arms, is answered as a text but not as a value, and it cannot
    // be set either.
    EXPECT_FALSE(s->GetProp(5831));
    EXPECT_FALSE(s->GetProp(5828));
    ASSERT_TRUE(s->GetProp(5830));
    EXPECT_TRUE(x.boolValue);
    std::u16string text;
    ASSERT_TRUE(s->GetPropText(5831, text));
    // Radius 6 spread over 4 turns is 1.5 per turn.
    EXPECT_EQ(text, u"1.5");
    x.doubleValue = 2.5;
    // PutProp takes the new value from the shared exchange object, so it has to be placed there
    // first. The second radius of 2.5 ends up as the ratio 2.5 / 6.
    EXPECT_TRUE(s->PutProp(5824, 5));
    EXPECT_NEAR(s->Ratio(), 2.5 / 6, 1e-15);
    x.doubleValue = 101;
    // PutProp passes the refusal on. SetPropText below differs: it answers true for a handled id
    // even when the value is not taken.
    EXPECT_FALSE(s->PutProp(5827, 5));  // the setter's refusal
    x.doubleValue = 0;
    EXPECT_TRUE(s->PutProp(5827, 5));
    ASSERT_TRUE(s->GetPropText(5831, text));
    EXPECT_EQ(text, u"6.0");  // no turns: the whole radius
    EXPECT_FALSE(s->PutProp(5831, 5));

    // Texts: handled ids answer true whether or not the value was taken.
    EXPECT_TRUE(s->SetPropText(5827, u"200"));
    // The turns are still 0 from the PutProp above, as 200 is beyond the limit of 100.
    EXPECT_EQ(s->Turns(), 0);
    EXPECT_TRUE(s->SetPropText(5827, u"12.25"));
    EXPECT_EQ(s->Turns(), 12.25);
    // A number other than 0 switches a toggle on, and it reads back as 1 rather than as the 5
    // typed.
    EXPECT_TRUE(s->SetPropText(5829, u"5"));
    EXPECT_TRUE(s->IsClockwise());
    ASSERT_TRUE(s->GetPropText(5829, text));
    EXPECT_EQ(text, u"1");
    EXPECT_TRUE(s->SetPropText(5830, u"0"));
    EXPECT_FALSE(s->IsClosed());
    EXPECT_FALSE(s->SetPropText(5831, u"3"));
    EXPECT_TRUE(s->SetPropText(5823, u"-4"));
    // The text was handled, but a negative radius is not taken, so the 6 stays.
    EXPECT_EQ(s->Radius(), 6);
    // The rotation in the drawing's angle format: degrees from a base of 90 degrees.
    drawing.units.angularUnits = 0;
    drawing.units.angleBase = pi / 2;
    drawing.units.anglesClockwise = 0;
    EXPECT_TRUE(s->SetPropText(5826, u"30"));
    // The text counts from the base angle: 30 + 90 = 120 degrees, stored as 2 pi / 3. Reading it
    // back takes the base off again.
    EXPECT_NEAR(s->Rotation(), 2 * pi / 3, 1e-12);
    ASSERT_TRUE(s->GetPropText(5826, text));
    // Just the leading digits are compared, so the check does not depend on the number of decimals
    // or the unit sign.
    EXPECT_EQ(text.substr(0, 2), u"30");
}

// ---- explode ----

TEST_F(SpiralTest, ExplodeMakesOneAnnouncedOpenPolylineAndKeepsTheSpiral) {
    VzDbSpiral* s = Spiral(CGePoint{1, 2}, 6, 2.5, true, 0.3, 0.7, true);
    s->SetColor(0x00112233);
    s->SetXDataText(u"kept");
    // Selection and pick mark are set on the spiral so that the test can see they are not passed
    // on, while colour and extended text are.
    s->SetSelectedFlag(true);
    s->SetPickMark(true);
    log.events.clear();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(s->Explode(count, first));
    EXPECT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypePolyline);
    auto* pl = static_cast<VzDbPolyline*>(first);
    const std::vector<CGePoint> p = Path(*s, 128);
    ASSERT_EQ(pl->VertexCount(), static_cast<int32_t>(p.size()));
    // 2.5 * 128 = 320 arm points, the centre, and 128 for the outer circle.
    EXPECT_EQ(p.size(), 449u);  // 2.5 turns of 128 steps, the centre, the outer circle
    size_t i = 0;
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next(), ++i) {
        // The coordinates are equal without a tolerance, so the polyline has to be filled with the
        // path's own points at 128 steps per turn.
        EXPECT_EQ(v->Point().x, p[i].x);
        EXPECT_EQ(v->Point().y, p[i].y);
        EXPECT_EQ(v->bulge, 0);
    }
    // The outer circle ends where the arm met it and not at the centre. A closed polyline would
    // add a line from the rim back to the centre.
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_EQ(pl->fit, kFitBulge);
    EXPECT_EQ(pl->color, 0x00112233u);
    EXPECT_TRUE(pl->HasXDataText());
    EXPECT_FALSE(pl->IsSelected());
    EXPECT_EQ(pl->flags & kEntPickMark, 0u);
    // The new polyline is already part of the block and was announced once, so the caller does not
    // have to add it.
    EXPECT_FALSE(pl->IsPendingAdd());
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_FALSE(s->IsErased());

    // The two outputs still hold the result of Explode. A refused offset has to clear them, or the
    // caller might take the old polyline for a new one.
    EXPECT_FALSE(s->Offset(1.0, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
}

}  // namespace
}  // namespace undo_test
