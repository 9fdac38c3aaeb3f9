// The rectangle entity: its file record, outline and measures (checked with shapely), picking, snapping,
// explode, offset and properties.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "../../foundation/text_test_python.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"
#include "record_test_bytes.h"

namespace {

using std::numbers::pi;

// Key state, property exchange and selection settings are shared engine objects that tests here
// change, so they are reset on both sides of a test, inside the base fixture's own set-up and
// tear-down.
class RectTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
    }
    void TearDown() override {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        DbEntityTest::TearDown();
    }

    // Adds a rectangle to the block through its creator. The check is not fatal, because a fatal
    // one cannot be used in a function that returns a value; after a failure the test goes on with
    // a null pointer.
    VzDbRect* Rect(double cx, double cy, double w, double h, double angle = 0.0, double r = 0.0,
                   bool chamfer = false) {
        VzDbRect* rect = ms->AddRect(CGePoint{cx, cy}, w, h, angle, r, chamfer ? 1 : 0);
        EXPECT_NE(rect, nullptr);
        return rect;
    }

    // MakeOutline writes through a bare pointer and returns the number of points, so the buffer is
    // first given the largest possible size and then cut down to that number.
    static std::vector<CGePoint> Outline(const VzDbRect& r, bool cut, int segments) {
        std::vector<CGePoint> p(VzDbRect::kMaxOutlinePoints);
        p.resize(static_cast<size_t>(r.MakeOutline(p.data(), cut, segments)));
        return p;
    }

    // Writes the points as a Python list of pairs for the shapely scripts; Python accepts the
    // comma left after the last pair.
    static std::string PyPoints(const std::vector<CGePoint>& pts) {
        std::string s = "[";
        for (const CGePoint& p : pts)
            s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        return s + "]";
    }
};

// The tolerance of 1e-12 allows for rounding in the turned and divided coordinates; `what` names
// the point in a failure message.
void ExpectPoint(const CGePoint& p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-12) << what;
    EXPECT_NEAR(p.y, y, 1e-12) << what;
}

// ---- file record ----

TEST_F(RectTest, NewRectangleDefaultsAndItsRecordReadsBack) {
    // Built directly, not by the block's creator, so these are the constructor's own defaults.
    VzDbRect fresh(ms);
    EXPECT_EQ(fresh.Width(), 1.0);
    EXPECT_EQ(fresh.Height(), 1.0);
    EXPECT_EQ(fresh.Angle(), 0.0);
    EXPECT_EQ(fresh.CornerRadius(), 0.0);
    EXPECT_TRUE(fresh.IsClockwise());
    EXPECT_EQ(fresh.StartCorner(), 0);
    EXPECT_FALSE(fresh.IsGridOn());
    EXPECT_EQ(fresh.GridColumns(), 3);
    EXPECT_EQ(fresh.GridRows(), 3);
    EXPECT_TRUE(fresh.flags & kEntClosed);
    EXPECT_EQ(std::u16string(fresh.GetTypeName()), u"Rectangle");
    const WrittenRecord empty = WriteRecord(fresh);
    // The rectangle's own part has a fixed length, so a record is the common part plus kRecordSize
    // even with the grid off.
    EXPECT_EQ(empty.bytes.size(), empty.baseSize + VzDbRect::kRecordSize);

    VzDbRect* r = Rect(-1.5, 2.25, 7, 3, 0.5, 1.25, true);
    r->SetGridOn(true);
    r->SetGridColumns(7);
    r->SetGridRows(2);
    r->SetClockwise(false);
    r->SetStartCorner(3);
    const WrittenRecord w = WriteRecord(*r);
    // The 56 bytes are six doubles (centre x and y, width, height, angle, radius), a chamfer byte,
    // a grid byte, two 16-bit grid counts, a direction byte and a start corner byte: 48 + 1 + 1 +
    // 4 + 1 + 1.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 56);
    VzDbRect copy(ms);
    // Cleared so that the closed flag checked at the end must come from loading, not from the
    // constructor.
    copy.flags = 0;
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.Center().x, -1.5);
    EXPECT_EQ(copy.Center().y, 2.25);
    EXPECT_EQ(copy.Width(), 7);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.Angle(), 0.5);
    EXPECT_EQ(copy.CornerRadius(), 1.25);
    EXPECT_TRUE(copy.IsChamfered());
    EXPECT_TRUE(copy.IsGridOn());
    EXPECT_EQ(copy.GridColumns(), 7);
    EXPECT_EQ(copy.GridRows(), 2);
    EXPECT_FALSE(copy.IsClockwise());
    EXPECT_EQ(copy.StartCorner(), 3);
    EXPECT_TRUE(copy.flags & kEntClosed);
}

// Puts records together for versions on both sides of each layout change: 40 and 41, 53 and 54,
// 130 and 131, 138 and 139. A field read for the wrong version would shift the values after it, so
// the distinct numbers below show where the reading went off.
TEST_F(RectTest, OlderRecordsReadByTheirVersion) {
    struct Case {
        int32_t version;
        bool leading;    // three doubles before the centre
        bool elevation;  // a double after the centre
        bool grid;
        bool direction;
    };
    const Case cases[] = {
        {40, true, true, false, false},  {41, false, true, false, false}, {53, false, true, false, false},
        {54, false, false, false, false}, {130, false, false, false, false}, {131, false, false, true, false},
        {138, false, false, true, false}, {139, false, false, true, true},
    };
    for (const Case& c : cases) {
        RecordBytes b;
        // The elevation given here is written from version 54 on; before that the rectangle's own
        // part carries it, as 6.5 below.
        PutOldCommonPart(b, c.version, 700 + c.version, 0.0);
        // Version 40 has these three doubles in the rectangle's part. For 41 to 53
        // PutOldCommonPart writes three of its own at the end of the common part, so they must not
        // be added twice.
        if (c.leading)
            b.Put<double>(91).Put<double>(92).Put<double>(93);
        b.Put<double>(4).Put<double>(5);
        if (c.elevation)
            b.Put<double>(6.5);
        // The chamfer byte is 7 to show that a nonzero value other than 1 also reads as chamfered;
        // the grid byte 2 below does the same for the grid.
        b.Put<double>(8).Put<double>(2).Put<double>(0.25).Put<double>(0.5).Put<uint8_t>(7);
        if (c.grid)
            b.Put<uint8_t>(2).Put<int16_t>(5).Put<int16_t>(4);
        // Direction 0 is counter-clockwise, the opposite of the default, so a skipped byte would
        // be noticed.
        if (c.direction)
            b.Put<uint8_t>(0).Put<uint8_t>(2);
        VzDbRect r(ms);
        // Starts as true, so the check after the read proves that the stream reported no error.
        bool error = true;
        ASSERT_TRUE(ReadRecord(r, b.data, c.version, &error)) << c.version;
        EXPECT_FALSE(error) << c.version;
        EXPECT_EQ(r.Center().x, 4) << c.version;
        EXPECT_EQ(r.Center().y, 5) << c.version;
        if (c.elevation) {
            EXPECT_EQ(r.elevation, 6.5) << c.version;
        }
        EXPECT_EQ(r.Width(), 8) << c.version;
        EXPECT_EQ(r.Height(), 2) << c.version;
        EXPECT_EQ(r.Angle(), 0.25) << c.version;
        EXPECT_EQ(r.CornerRadius(), 0.5) << c.version;
        EXPECT_TRUE(r.IsChamfered()) << c.version;
        EXPECT_EQ(r.IsGridOn(), c.grid) << c.version;
        // A version without the grid fields keeps the constructor's 3 by 3, and one without the
        // direction keeps clockwise from corner 0.
        EXPECT_EQ(r.GridColumns(), c.grid ? 5 : 3) << c.version;
        EXPECT_EQ(r.GridRows(), c.grid ? 4 : 3) << c.version;
        EXPECT_EQ(r.IsClockwise(), !c.direction) << c.version;
        EXPECT_EQ(r.StartCorner(), c.direction ? 2 : 0) << c.version;
    }
}

TEST_F(RectTest, CutRecordFailsAndOddValuesStayDefined) {
    VzDbRect* r = Rect(0, 0, 4, 2);
    WrittenRecord w = WriteRecord(*r);
    // The rectangle's part is 56 bytes long, so these cuts leave the common part whole and end the
    // stream at the last byte, in the middle, or one byte into the rectangle's values.
    for (size_t cut : {size_t{1}, size_t{20}, size_t{55}}) {
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.end() - static_cast<ptrdiff_t>(cut));
        VzDbRect copy(ms);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error)) << cut;
        EXPECT_TRUE(error) << cut;
    }
    // Start corner 9 and grid counts 0 and -4 from a file: taken as read, the outline and the grid stay finite.
    std::vector<uint8_t> bytes = w.bytes;
    // Skips the six doubles. From here the offsets are 0 chamfer, 1 grid, 2 and 4 the column and
    // row counts, 6 direction and 7 start corner.
    const size_t tail = w.baseSize + 48;
    bytes[tail + 1] = 1;
    const int16_t zero = 0, negative = -4;
    // The counts are copied bytewise because they sit at places in the byte block that need not be
    // aligned for a 16-bit access.
    std::memcpy(&bytes[tail + 2], &zero, 2);
    std::memcpy(&bytes[tail + 4], &negative, 2);
    bytes[tail + 7] = 9;
    VzDbRect odd(ms);
    ASSERT_TRUE(ReadRecord(odd, bytes));
    EXPECT_EQ(odd.StartCorner(), 9);
    EXPECT_EQ(odd.GridColumns(), 0);
    for (const CGePoint& p : Outline(odd, false, 64))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    std::vector<CGePoint> nodes;
    // Two by two cells have 3 * 3 nodes.
    EXPECT_EQ(odd.GetGridPoints(nodes), 9);  // counts taken as 2 by 2
    for (const CGePoint& p : nodes)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// ---- outline ----

TEST_F(RectTest, SharpOutlineFollowsStartCornerAndDirection) {
    struct Case {
        int start;
        bool clockwise;
        double expected[4][2];
    };
    const Case cases[] = {
        {0, true, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
        {0, false, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
        {2, false, {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}},
        {3, true, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}},
        {1, false, {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        VzDbRect* r = Rect(0, 0, 2, 2);
        r->SetClockwise(c.clockwise);
        r->SetStartCorner(c.start);
        const std::vector<CGePoint> p = Outline(*r, false, 64);
        // Without a radius a corner is one point, and the first point is not repeated at the end.
        ASSERT_EQ(p.size(), 4u);
        for (int i = 0; i < 4; ++i)
            ExpectPoint(p[i], c.expected[i][0], c.expected[i][1],
                        "start " + std::to_string(c.start) + " cw " + std::to_string(c.clockwise));
    }
}

TEST_F(RectTest, CornerOutlinesHaveTheirPointCountsAndOrder) {
    VzDbRect* r = Rect(0, 0, 10, 4, 0, 1);
    struct Case {
        bool chamfer, cut;
        int segments;
        size_t count;
    };
    // A rounded corner takes a quarter of the full circle's segments plus one point: 16 gives 4 *
    // (4 + 1) = 20, 64 gives 4 * 17 = 68. Counts of 8 and 100 come out as 64 does, and 512 as 256,
    // 4 * 65 = 260. One segment, the cut flag and a chamfer each give straight cuts, two points
    // per corner.
    const Case cases[] = {
        {false, false, 16, 20}, {false, false, 8, 68},   {false, false, 64, 68}, {false, false, 100, 68},
        {false, false, 512, 260}, {false, false, 256, 260}, {false, true, 64, 8}, {false, false, 1, 8},
        {true, false, 64, 8},
    };
    for (const Case& c : cases) {
        r->SetChamfer(c.chamfer);
        EXPECT_EQ(Outline(*r, c.cut, c.segments).size(), c.count) << c.segments << " " << c.cut;
    }
    // Cut points: arriving side first, then the leaving side, corner by corner.
    r->SetChamfer(true);
    // Clockwise the outline reaches corner 0 at (-5, -2) along the bottom side, so (-4, -2) comes
    // before (-5, -1) on the left side. Points 2 and 3 belong to the upper-left corner.
    std::vector<CGePoint> p = Outline(*r, false, 64);
    ExpectPoint(p[0], -4, -2, "cw 0");
    ExpectPoint(p[1], -5, -1, "cw 1");
    ExpectPoint(p[2], -5, 1, "cw 2");
    ExpectPoint(p[3], -4, 2, "cw 3");
    // Reversed, corner 0 is reached down the left side and the next corner is the lower right, so
    // its points follow.
    r->SetClockwise(false);
    p = Outline(*r, false, 64);
    ExpectPoint(p[0], -5, -1, "ccw 0");
    ExpectPoint(p[1], -4, -2, "ccw 1");
    ExpectPoint(p[2], 4, -2, "ccw 2");
    ExpectPoint(p[3], 5, -1, "ccw 3");
    // Rounded: each quarter circle starts and ends on the tangent points and stays r from its centre.
    r->SetChamfer(false);
    // Still counter-clockwise. Five points per corner put the first arc in p[0] to p[4], around
    // the centre (-4, -1).
    p = Outline(*r, false, 16);
    ExpectPoint(p[0], -5, -1, "arc start");
    ExpectPoint(p[4], -4, -2, "arc end");
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(std::hypot(p[i].x + 4, p[i].y + 1), 1.0, 1e-12);

    CGePolyline list;
    // The 20 outline points plus the first one again. The list closes by this repeated point and
    // not by its closed flag, so code using it must not add another closing side.
    EXPECT_EQ(r->GetOutlineList(list, 16), 21);
    EXPECT_FALSE(list.IsClosed());
    EXPECT_EQ(list.Last()->x, list.First()->x);
    EXPECT_EQ(list.Last()->y, list.First()->y);
}

// Builds the same shape independently in shapely and compares area, perimeter and the placed
// outline with it.
TEST_F(RectTest, MeasuresAndOutlineAgreeWithShapely) {
    // A missing Python fails the test and does not skip it, so the comparison cannot silently drop
    // out.
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    struct Case {
        double cx, cy, w, h, angle, r;
        bool chamfer;
    };
    // The cases cover rounded, chamfered and sharp corners, a 6 by 6 square whose radius 3 makes
    // it a circle, and a thin shape far from the origin.
    const Case cases[] = {
        {0, 0, 10, 4, 0, 1, false}, {0, 0, 10, 4, 0, 1, true}, {3, -7, 2, 9, 0.7, 0, false},
        {-20, 5, 6, 6, 2.5, 3, false}, {1e3, 2e3, 0.5, 30, 4.0, 0.2, true},
    };
    for (const Case& c : cases) {
        VzDbRect* r = Rect(c.cx, c.cy, c.w, c.h, c.angle, c.r, c.chamfer);
        const std::vector<CGePoint> pts = Outline(*r, false, 256);
        // The script shrinks the box by r on each side and grows it again by a buffer of r: join
        // style 1 rounds the corners, 3 cuts them straight between the tangent points, which is
        // the chamfer. It turns the shape about the origin before moving it to the centre; the
        // other order would swing the centre away.
        const std::string script =
            "from shapely.geometry import Polygon, box\n"
            "from shapely import affinity\n"
            "w,h,r,a=" + PyNum(c.w) + "," + PyNum(c.h) + "," + PyNum(c.r) + "," + PyNum(c.angle) + "\n"
            "if r > 0:\n"
            "    s = box(-w/2+r, -h/2+r, w/2-r, h/2-r).buffer(r, resolution=1024, join_style=" +
            (c.chamfer ? "3" : "1") + ")\n"
            "else:\n"
            "    s = box(-w/2, -h/2, w/2, h/2)\n"
            "s = affinity.translate(affinity.rotate(s, a, origin=(0, 0), use_radians=True), " + PyNum(c.cx) +
            ", " + PyNum(c.cy) + ")\n"
            "p = Polygon(" + PyPoints(pts) + ")\n"
            "print(repr(s.area), repr(s.length), repr(p.area), repr(p.symmetric_difference(s).area), "
            "int(p.is_valid))\n";
        const auto out = RunSystemPython(script);
        ASSERT_TRUE(out.has_value());
        const std::vector<double> v = ParseNumbers(*out);
        ASSERT_EQ(v.size(), 5u) << *out;
        // The area tolerances scale with the size of the case, as the cases differ in size.
        const double area = c.w * c.h;
        EXPECT_NEAR(r->GetArea(), v[0], area * 1e-6) << *out;
        EXPECT_NEAR(r->GetPerimeter(), v[1], 1e-5 * v[1]) << *out;
        // The outline drawn at 256 segments per full circle is the shape itself, placed and turned.
        EXPECT_NEAR(v[2], v[0], area * 1e-4) << *out;
        // The symmetric difference catches an outline of the right area in the wrong place or at
        // the wrong angle, which the area check lets through.
        EXPECT_LT(v[3], area * 1e-4) << *out;
        EXPECT_EQ(v[4], 1.0) << *out;
    }
    // The worked values.
    VzDbRect* rounded = Rect(0, 0, 10, 4, 0, 1);
    // The sides lose 2r per corner and the arcs make one full circle: 28 - 8 + 2 * pi = 26.283.
    // The area loses 4 - pi: 40 - 0.858 = 39.142.
    EXPECT_DOUBLE_EQ(rounded->GetPerimeter(), 26.283185307179586);
    EXPECT_DOUBLE_EQ(rounded->GetArea(), 39.14159265358979);
    rounded->SetChamfer(true);
    // Four cuts of length sqrt(2) replace the arcs: 20 + 5.657. Each takes a triangle of 0.5 off
    // the area, 40 - 2 = 38.
    EXPECT_NEAR(rounded->GetPerimeter(), 25.6568542496, 1e-10);
    EXPECT_DOUBLE_EQ(rounded->GetArea(), 38.0);
    EXPECT_DOUBLE_EQ(rounded->GetLength(), rounded->GetPerimeter());
}

TEST_F(RectTest, GridNodesRunRowByRowFromTheLowerLeftCorner) {
    VzDbRect* r = Rect(10, 20, 6, 4, pi / 2);
    // Starts with one point in it to show that the call empties the list even when the grid is
    // off.
    std::vector<CGePoint> nodes{CGePoint{}};
    EXPECT_EQ(r->GetGridPoints(nodes), 0);
    EXPECT_TRUE(nodes.empty());
    r->SetGridOn(true);
    // The counts are those of cells, not of nodes; 1 and 101 are refused.
    EXPECT_FALSE(r->SetGridColumns(1));
    EXPECT_FALSE(r->SetGridRows(101));
    r->SetGridColumns(3);
    r->SetGridRows(2);
    // 3 by 2 cells have (3 + 1) * (2 + 1) = 12 nodes.
    ASSERT_EQ(r->GetGridPoints(nodes), 12);
    CGePoint corners[8];
    r->GetCornerAndMidPoints(corners);
    // The lower-left corner is (-3, -2) in the rectangle's own axes. Turned by pi / 2 and moved to
    // the centre it lies at (12, 17), so "lower left" means before turning. The second node is
    // then (12, 19).
    ExpectPoint(nodes.front(), corners[0].x, corners[0].y, "first");
    ExpectPoint(nodes.back(), corners[4].x, corners[4].y, "last");
    // Second node: one cell width along the own x axis (turned to +y).
    ExpectPoint(nodes[1], corners[0].x, corners[0].y + 2, "second");
    EXPECT_DOUBLE_EQ(r->GetCellWidth(), 2.0);
    EXPECT_DOUBLE_EQ(r->GetCellHeight(), 2.0);
}

// ---- drawing and picking ----

TEST_F(RectTest, DrawWritesOneClosedRunAndFilledFlags) {
    VzDrawBuffer b;
    b.Allocate(1000, 10);
    VzDbRect* r = Rect(0, 0, 10, 4, 0, 1);
    struct Case {
        int32_t segments;
        double scale;
        bool filled;
        int16_t weight;
        uint64_t points;
        uint8_t flag;
    };
    // A segment count of -1 leaves the choice to the scale: the radius 1 divided by it gives the
    // device steps, 1 / 0.01 = 100. With scale -1 the outline has 4 * 65 = 260 points. The run
    // flag is 1 for a plain outline, 7 when filled, and 15 when filled with a line weight of 5.
    const Case cases[] = {
        {16, 0, false, 0, 20, 1},      {0, 0, false, 0, 4 * 33, 1},  // the drawing's 128 per full circle
        {-1, 0.5, false, 0, 8, 1},     // radius 2 device steps: straight cuts
        {-1, 0.01, true, 0, 36, 7},    // 100 steps: 32 per circle
        {-1, -1, true, 5, 260, 15},
    };
    for (const Case& c : cases) {
        b.Reset();
        b.segmentCount = c.segments;
        b.scale = c.scale;
        r->SetFilledFlag(c.filled);
        r->lineWeight = c.weight;
        r->Draw(b);
        ASSERT_EQ(b.runCount, 1u) << c.segments;
        EXPECT_EQ(b.pointCount, c.points) << c.segments << " " << c.scale;
        EXPECT_EQ(b.runLengths[0], c.points);
        EXPECT_EQ(b.runFlags[0], c.flag);
    }
    // Brings the extents up to date and clears the changed mark that the setters above may have
    // left.
    r->Update();
    EXPECT_EQ(r->extents.x1, -5);
    EXPECT_EQ(r->extents.y2, 2);
    EXPECT_FALSE(r->IsChanged());
}

TEST_F(RectTest, HitTestCases) {
    VzDbRect* r = Rect(0, 0, 20, 10, 0, 3);
    r->Update();
    struct Case {
        const char* name;
        CGeLine box;
        int crossing, pick;
        bool pickInPolygon, onlyFilled, filled, grid;
        bool hit;
    };
    // The sharp corner box comes nearest to the arc's centre (7, 2) at (9.5, 4.5), 3.54 away and
    // so outside radius 3. With 3 by 2 cells the nodes lie at x -10, -10/3, 10/3, 10 and y -5, 0,
    // 5: the box from -2.5 to -1.5 holds none, the one from -4 to -3 holds (-10/3, 0). Without
    // crossing, an edge in the box is not enough.
    const Case cases[] = {
        {"window around", {-11, -6, 11, 6}, 0, 0, false, true, false, false, true},
        {"crossing an edge", {-1, 4, 1, 6}, 1, 0, false, true, false, false, true},
        {"edge without crossing", {-1, 4, 1, 6}, 0, 0, false, true, false, false, false},
        {"sharp corner outside the arc", {9.5, 4.5, 10.5, 5.5}, 1, 0, false, true, false, false, false},
        {"far away", {50, 50, 51, 51}, 1, 1, true, false, true, true, false},
        {"click inside, setting off", {-0.5, -0.5, 0.5, 0.5}, 1, 1, false, true, false, false, false},
        {"click inside, any polygon", {-0.5, -0.5, 0.5, 0.5}, 1, 1, true, false, false, false, true},
        {"click inside, only filled", {-0.5, -0.5, 0.5, 0.5}, 1, 1, true, true, false, false, false},
        {"click inside, filled", {-0.5, -0.5, 0.5, 0.5}, 1, 1, true, true, true, false, true},
        {"no grid node in the box", {-2.5, -0.5, -1.5, 0.5}, 1, 1, false, true, false, true, false},
        {"grid node (-10/3, 0)", {-4, -0.5, -3, 0.5}, 1, 1, false, true, false, true, true},
        {"grid node, no pick flag", {-4, -0.5, -3, 0.5}, 1, 0, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        // A click inside needs pickInPolygon; with pickInFilledPolygon also set, the rectangle
        // must be filled as well.
        EngineSelSettings().pickInPolygon = c.pickInPolygon;
        EngineSelSettings().pickInFilledPolygon = c.onlyFilled;
        r->SetFilledFlag(c.filled);
        r->SetGridOn(c.grid);
        // Two rows put a line of nodes at y 0, where the grid boxes lie; the columns stay at the
        // default 3.
        r->SetGridRows(2);
        EXPECT_EQ(r->HitTest(c.box, c.crossing, c.pick), c.hit) << c.name;
    }
}

// Compares crossing picks over a raster of small boxes with shapely's answer for the same outline.
TEST_F(RectTest, CrossingPicksMatchShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    VzDbRect* r = Rect(2, -1, 12, 5, 0.6, 1.5);
    // The polygon given to shapely has 32 segments per circle; a box that just grazes an arc can
    // depend on this number.
    const std::vector<CGePoint> outline = Outline(*r, false, 32);
    std::vector<CGeLine> boxes;
    // 24 by 12 boxes of 0.9 by 0.6, overlapping in x and with gaps in y, so that some lie outside,
    // some on the edge and some wholly inside.
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 12; ++j) {
            const double x = -8 + i * 0.7, y = -8 + j * 1.3;
            boxes.push_back(CGeLine{x, y, x + 0.9, y + 0.6});
        }
    // A window around the whole rectangle, which touches no edge and hits by containing it.
    boxes.push_back(CGeLine{-20, -20, 20, 20});
    std::string script = "from shapely.geometry import Polygon, box\np = Polygon(" + PyPoints(outline) +
                         ")\nfor b in [";
    for (const CGeLine& b : boxes)
        script += "(" + PyNum(b.x1) + "," + PyNum(b.y1) + "," + PyNum(b.x2) + "," + PyNum(b.y2) + "),";
    // A box wholly inside the rectangle meets neither condition and is a miss, which matches
    // HitTest with pick 0.
    script += "]:\n    q = box(*b)\n    print(int(q.contains(p) or q.intersects(p.exterior)))\n";
    const auto out = RunSystemPython(script);
    ASSERT_TRUE(out.has_value());
    const std::vector<double> expected = ParseNumbers(*out);
    ASSERT_EQ(expected.size(), boxes.size());
    int hits = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(r->HitTest(boxes[i], 1, 0), expected[i] != 0) << i;
        hits += expected[i] != 0;
    }
    // Guards against a raster that misses the rectangle, where two lists of misses would agree
    // without testing anything.
    EXPECT_GT(hits, 10);
}

TEST_F(RectTest, SnapTakesTheNearestCandidateInOrder) {
    VzDbRect* r = Rect(0, 0, 4, 2);
    VzSnapRequest q;
    // (1, 0.5) is as far from the centre as from the upper-right corner (2, 1): the centre comes first.
    q.modes = kSnapCenter | kSnapEnd;
    // Both candidates are hypot(1, 0.5) = 1.118 away and still taken with aperture 1, so the
    // aperture is not a limit on the straight distance.
    q.cursor = CGePoint{1, 0.5};
    q.aperture = 1;
    ASSERT_TRUE(r->Snap(q));
    EXPECT_EQ(q.kind, kSnapCenter);

    q.ClearResult();
    q.modes = kSnapEnd | kSnapMid | kSnapNear;
    // The nearest point on the top side is 0.3 away, the side's midpoint (0, 1) about 0.76 and the
    // corner (2, 1) about 1.33, so the nearest distance decides here and not the order.
    q.cursor = CGePoint{0.7, 1.3};
    ASSERT_TRUE(r->Snap(q));
    EXPECT_EQ(q.kind, kSnapNear);
    ExpectPoint(q.point, 0.7, 1.0, "nearest");
    EXPECT_NEAR(q.distance, 0.3, 1e-12);

    q.ClearResult();
    q.modes = kSnapPerp;
    q.hasBase = true;
    // The foot of the perpendicular from the base on the right side x = 2 keeps the base's y,
    // 0.25. The cursor only has to be near that foot.
    q.base = CGePoint{5, 0.25};
    q.cursor = CGePoint{2.1, 0.3};
    ASSERT_TRUE(r->Snap(q));
    EXPECT_EQ(q.kind, kSnapPerp);
    ExpectPoint(q.point, 2, 0.25, "perpendicular");

    // A new request, not just a cleared result, so that the base point and the earlier aperture
    // are gone as well.
    q = VzSnapRequest{};
    q.modes = kSnapNode;
    q.cursor = CGePoint{-0.6, 0.1};
    q.aperture = 0.5;
    EXPECT_FALSE(r->Snap(q));  // grid off
    r->SetGridOn(true);
    ASSERT_TRUE(r->Snap(q));
    EXPECT_EQ(q.kind, kSnapNode);
    // The default 3 by 3 grid has nodes at x -2/3 and y -1/3 and 1/3 near the cursor. The upper
    // one is 0.233 away in y, the lower one 0.433, so both are within 0.5 and the nearer wins.
    ExpectPoint(q.point, -2.0 / 3.0, 1.0 / 3.0, "node");
}

// ---- explode, offset, copy ----

TEST_F(RectTest, ExplodeMakesOneClosedPolyline) {
    Listen(VZ_EVENT_ADDENTITY);
    struct Case {
        double r;
        bool chamfer, clockwise;
        int vertices;
        double bulge;  // of vertices 0, 2, 4, 6
    };
    // A vertex bulge is the tangent of a quarter of the arc's angle; a quarter circle gives tan(pi
    // / 8), negative when the arc runs clockwise.
    const double q = std::tan(pi / 8);
    const Case cases[] = {
        {1, false, true, 8, -q}, {1, false, false, 8, q}, {1, true, true, 8, 0}, {0, false, true, 4, 0},
    };
    for (const Case& c : cases) {
        VzDbRect* r = Rect(5, 5, 10, 4, 0.3, c.r, c.chamfer);
        r->SetClockwise(c.clockwise);
        r->color = 0x123456;
        r->SetXDataText(u"tag");
        r->SetSelectedFlag(true);
        // Drops the creation event of the rectangle itself, so the count below is that of the
        // explode.
        fired.clear();
        int count = 0;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(r->Explode(count, first));
        ASSERT_EQ(count, 1);
        ASSERT_EQ(first->type, kEntTypePolyline);
        EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
        // Explode adds the polyline beside the rectangle and leaves it to the caller to erase the
        // source.
        EXPECT_FALSE(r->IsErased());
        auto* pl = static_cast<VzDbPolyline*>(first);
        EXPECT_TRUE(pl->IsClosed());
        ASSERT_EQ(pl->VertexCount(), c.vertices);
        EXPECT_EQ(pl->color, 0x123456u);
        EXPECT_TRUE(pl->HasXDataText());
        // Colour and extra text pass to the polyline, the selection does not.
        EXPECT_FALSE(pl->IsSelected());
        int i = 0;
        // Even vertices start a corner's arc or cut and odd ones a straight side, whose bulge is
        // 0. With sharp corners there are four vertices, without a bulge.
        for (VzVertex* v = pl->FirstVertex(); v; v = v->Next(), ++i)
            EXPECT_NEAR(v->bulge, i % 2 == 0 ? c.bulge : 0.0, 1e-15) << i;
        // A rounded explode keeps the rectangle's area.
        bool cw = false;
        // Bulges describe true arcs, so the areas agree closely, without the loss an outline of
        // straight segments would have.
        EXPECT_NEAR(pl->ComputeArea(cw), r->GetArea(), 1e-9);
    }
}

TEST_F(RectTest, OffsetGrowsEverySideAndAnnouncesOnce) {
    Listen(VZ_EVENT_ADDENTITY);
    int count = 0;
    VzDbEntity* first = nullptr;
    VzDbRect* narrow = Rect(0, 0, 3, 10);
    // Offsetting inward by 2 would leave a width of 3 - 4 = -1, so it is refused and nothing is
    // made.
    EXPECT_FALSE(narrow->Offset(-2, count, first));
    EXPECT_EQ(count, 0);

    VzDbRect* r = Rect(1, 2, 6, 4, 0.4, 0.5);
    r->SetClockwise(false);
    fired.clear();
    // Each side moves out by 1: width 6 + 2, height 4 + 2, radius 0.5 + 1.
    ASSERT_TRUE(r->Offset(1, count, first));
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
    EXPECT_FALSE(ms->EditMark);
    auto* o = static_cast<VzDbRect*>(first);
    EXPECT_EQ(o->Width(), 8);
    EXPECT_EQ(o->Height(), 6);
    EXPECT_EQ(o->CornerRadius(), 1.5);
    EXPECT_EQ(o->Angle(), 0.4);
    // The source runs counter-clockwise; the new rectangle has the default direction.
    EXPECT_TRUE(o->IsClockwise());

    VzDbRect* inward = Rect(0, 0, 10, 10, 0, 1);
    ASSERT_TRUE(inward->Offset(-2, count, first));
    // The radius would be 1 - 2 = -1 and stops at 0, giving sharp corners.
    EXPECT_EQ(static_cast<VzDbRect*>(first)->CornerRadius(), 0.0);
    // A locked drawing refuses an offset that would otherwise succeed.
    drawing->locked = 1;
    EXPECT_FALSE(inward->Offset(1, count, first));
}

// Unlike the file record, which carries direction and start corner, a copy starts with the
// defaults for both. Code that needs them in the copy has to set them itself.
TEST_F(RectTest, CopyKeepsShapeAndGridButNotDirection) {
    VzDbRect* r = Rect(1, 2, 6, 4, 0.4, 0.5, true);
    r->SetClockwise(false);
    r->SetStartCorner(2);
    r->SetGridOn(true);
    r->SetGridColumns(9);
    auto* copy = static_cast<VzDbRect*>(r->CopyToBlock(ms));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Center().x, 1);
    EXPECT_EQ(copy->Width(), 6);
    EXPECT_EQ(copy->CornerRadius(), 0.5);
    EXPECT_TRUE(copy->IsChamfered());
    EXPECT_EQ(copy->GridColumns(), 9);
    EXPECT_TRUE(copy->IsClockwise());
    EXPECT_EQ(copy->StartCorner(), 0);
    EXPECT_EQ(ms->LastEntity(), copy);
}

// ---- properties ----

TEST_F(RectTest, PropertiesRowsAndRanges) {
    VzDbRect* r = Rect(0, 0, 10, 4);
    // Rows are counted from 0, so 14 is the last and 15 is refused below.
    EXPECT_EQ(r->GetOwnPropRowCount(), 15);
    VzPropItem row;
    // Row 11 is the grid's column count, which can be edited while the grid is on.
    ASSERT_TRUE(r->GetPropRow(11, row));
    EXPECT_EQ(row.id, 5385);
    EXPECT_EQ(row.readOnly, 1);
    r->SetGridOn(true);
    ASSERT_TRUE(r->GetPropRow(11, row));
    EXPECT_EQ(row.readOnly, 0);
    EXPECT_FALSE(r->GetPropRow(15, row));

    // PutProp takes its value from this shared exchange and GetProp leaves its result there, so
    // the matching field must be set before each PutProp.
    VzPropExchange& x = EnginePropExchange();
    for (int32_t n : {1, 101}) {
        x.intValue = n;
        EXPECT_FALSE(r->PutProp(5385, kVzPropInt)) << n;
    }
    // The text setter returns true for 101 and yet stores nothing, so the value has to be checked
    // as well as the result.
    EXPECT_TRUE(r->SetPropText(5385, u"101"));
    EXPECT_EQ(r->GridColumns(), 3);
    EXPECT_TRUE(r->SetPropText(5386, u"7"));
    EXPECT_EQ(r->GridRows(), 7);
    x.doubleValue = 0.00001;
    EXPECT_FALSE(r->PutProp(5374, kVzPropDouble));
    x.intValue = 4;
    EXPECT_FALSE(r->PutProp(5380, kVzPropInt));
    EXPECT_FALSE(r->PutProp(5381, kVzPropDouble));
    ASSERT_TRUE(r->GetProp(5382));
    // With sharp corners the area is the full 10 * 4.
    EXPECT_EQ(x.doubleValue, 40);
    x.doubleValue = 2.5;
    EXPECT_TRUE(r->PutProp(5387, kVzPropDouble));  // 3 columns of 2.5
    EXPECT_EQ(r->Width(), 7.5);
    std::u16string text;
    EXPECT_TRUE(r->GetPropText(5378, text));
    EXPECT_EQ(text, u"0");
    EXPECT_FALSE(r->GetPropText(5379, text));
    EXPECT_FALSE(r->SetPropText(5380, u"1"));
}

}  // namespace
