// The construction line: creators, file records of every version, picking, snap, grips, transforms and
// offset, with their events and exact undo.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/geom_state.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Compares with exact equality and no tolerance, so a value that came back even one bit off after
// a file record, an undo or a redo fails the test. Comparisons with computed expectations use
// EXPECT_NEAR instead.
bool SameGeom(const CGeXline& a, const CGeXline& b) {
    return a.x == b.x && a.y == b.y && a.angle == b.angle && a.ray == b.ray;
}

// The property exchange and the curve state are reached through global accessors and outlive a
// test, so they are reset both before and after each one. Otherwise a HitPixelSize set in one test
// would leak into the next.
class XlineTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    XlineTest() {
        EnginePropExchange().Reset();
        ResetGeometryState();
        CurveState().Reset();
        // Only these two kinds are requested, so a check that the log is empty speaks for property
        // changes and added entities and nothing else.
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~XlineTest() override {
        EnginePropExchange().Reset();
        CurveState().Reset();
    }

    // Adds a line, updates it and then empties the log, so that the add event of the setup is not
    // counted among the events a test provokes.
    VzDbXline* Xline(double x, double y, double angle, bool ray) {
        VzDbXline* line = model->AddXline(CGePoint{x, y}, angle, ray);
        line->Update();
        log.events.clear();
        return line;
    }

    // Returns the property ids in the order they were reported and drains the whole log, add
    // events included. A second call straight after returns an empty list.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        log.events.clear();
        return ids;
    }

    EventLog log;
};

TEST_F(XlineTest, CreatorsAndGeometryRecord) {
    VzDbXline* empty = model->NewXline();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(SameGeom(empty->geom, CGeXline{}));
    EXPECT_EQ(empty->GetGeomSize(), 49u);
    EXPECT_TRUE(log.events.empty());  // silent

    VzDbXline* ray = model->AddXline(CGePoint{2, 3}, -pi / 2, true);
    // The angle is brought into the range from 0 up to a full turn: -pi/2 is stored as 1.5 pi.
    EXPECT_DOUBLE_EQ(ray->Angle(), 1.5 * pi);
    EXPECT_TRUE(ray->IsRay());
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_TRUE(log.Of(VZ_EVENT_ENTPROP).empty());

    // The record fills 25 bytes of a 49-byte buffer and reads back unchecked, without events.
    std::vector<uint8_t> record(49, 0xEE);
    ASSERT_TRUE(ray->GetGeom(record.data(), record.size()));
    // Three doubles take bytes 0 to 23, so the ray flag is byte 24. Byte 25 must keep its 0xEE
    // fill, which shows that nothing is written past the used part although the reported size is
    // 49.
    EXPECT_EQ(record[24], 1);
    EXPECT_EQ(record[25], 0xEE);
    log.events.clear();
    ASSERT_TRUE(empty->SetGeom(record.data(), record.size()));
    EXPECT_TRUE(SameGeom(empty->geom, ray->geom));
    EXPECT_TRUE(log.events.empty());
    // 24 bytes hold the three doubles but not the ray flag, one byte short of the smallest usable
    // record.
    EXPECT_FALSE(empty->SetGeom(record.data(), 24));
}

TEST_F(XlineTest, RecordOfEveryVersion) {
    VzDbXline* line = Xline(1.0 / 3.0, -7.5, 2.0, true);
    const WrittenRecord w = WriteRecord(*line);
    // The line's own part follows the base part and has the same 25 bytes as the geometry record:
    // 3 * 8 + 1.
    ASSERT_EQ(w.bytes.size() - w.baseSize, 25u);
    VzDbXline copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_TRUE(SameGeom(copy.geom, line->geom));
    // Cuts the record at each length from no line data at all up to one byte short. A fresh entity
    // is used each time so that no earlier read can influence the result.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        VzDbXline damaged(model);
        EXPECT_FALSE(ReadRecord(damaged, std::vector<uint8_t>(w.bytes.begin(), w.bytes.begin() + long(cut))));
    }

    // Old records: a direction vector up to version 53 (after the elevation), no ray byte up to 37.
    struct Case {
        int32_t version;
        double dx, dy;
        double angle;
        uint8_t rayByte;
        bool ray;
    } cases[] = {
        {53, 0, -2, 1.5 * pi, 5, true}, {45, -1, 0, pi, 0, false}, {40, 1, 1, pi / 4, 1, true},
        {37, 0, 0, 0, 0, false},        {36, -1, -1, 1.25 * pi, 0, false},
    };
    // The angle is derived from the stored direction, which need not have unit length: (0, -2)
    // gives 1.5 pi and (-1, -1) gives 1.25 pi, while a zero vector gives 0. Any nonzero ray byte
    // counts as true, as the 5 in the first case shows; without the byte the line is not a ray.
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 300);
        // Base x and y, the elevation, then the direction. The order matters because the fields
        // are read by position; the closing 7 must not show up in any of the checked values.
        b.Put<double>(4).Put<double>(5).Put<double>(9.5).Put<double>(c.dx).Put<double>(c.dy).Put<double>(7);
        if (c.version >= 38)
            b.Put<uint8_t>(c.rayByte);
        VzDbXline x(model);
        ASSERT_TRUE(ReadRecord(x, b.data, c.version)) << c.version;
        EXPECT_EQ(x.Base().x, 4) << c.version;
        EXPECT_EQ(x.elevation, 9.5) << c.version;
        EXPECT_DOUBLE_EQ(x.Angle(), c.angle) << c.version;
        EXPECT_EQ(x.IsRay(), c.ray) << c.version;
    }
}

TEST_F(XlineTest, HitTestUsesTheLongSegmentOfThePickingView) {
    CurveState().HitPixelSize = 0.01;  // a million pixels reach 10000 units
    struct Case {
        bool ray;
        CGeLine box;
        bool hit;
    } cases[] = {
        {true, {19, -1, 21, 1}, true},   {true, {-1, -1, 1, 1}, false},   {false, {-1, -1, 1, 1}, true},
        {false, {19, -1, 21, 1}, true},  {true, {9, -1, 11, 1}, true},    {false, {5, 1, 6, 2}, false},
        {false, {-9000, -1, -8999, 1}, true}, {false, {-20000, -1, -19999, 1}, false},
    };
    // The base is (10, 0) and the line runs along y = 0, so a reach of 10000 covers x from -9990
    // to 10010: the box at -9000 is hit, the one at -20000 is not. A ray has no part left of x =
    // 10, which is why the box around the origin hits only the whole line.
    for (const Case& c : cases) {
        VzDbXline* x = Xline(10, 0, 0, c.ray);
        EXPECT_EQ(x->HitTest(c.box, 0, 0), c.hit) << c.box.x1 << " ray " << c.ray;
    }
    // Without a picking view only the base point counts.
    CurveState().HitPixelSize = 0;
    // With a pixel size of zero the tested segment shrinks to the base point, so the box around x
    // = 20 misses, the box around x = 10 hits, and the extents have no size.
    VzDbXline* x = Xline(10, 0, 0, false);
    EXPECT_FALSE(x->HitTest(CGeLine{19, -1, 21, 1}, 1, 1));
    EXPECT_TRUE(x->HitTest(CGeLine{9, -1, 11, 1}, 0, 0));
    EXPECT_EQ(x->extents.x1, 10);
    EXPECT_EQ(x->extentsSize, 0);
}

TEST_F(XlineTest, SnapCandidates) {
    struct Case {
        bool ray;
        uint32_t modes;
        CGePoint cursor;
        bool hasBase;
        CGePoint base;
        uint32_t kind;
        CGePoint point;
    } cases[] = {
        {true, kSnapNear, {-5, 3}, false, {}, kSnapNear, {0, 0}},
        {false, kSnapNear, {-5, 3}, false, {}, kSnapNear, {-5, 0}},
        {true, kSnapNear | kSnapEnd, {0.5, 0.5}, false, {}, kSnapEnd, {0, 0}},
        {true, kSnapNear | kSnapEnd, {8, 0.5}, false, {}, kSnapNear, {8, 0}},
        {false, kSnapEnd, {1, 1}, false, {}, 0, {}},  // no end on a whole line
        {true, kSnapNear | kSnapPerp, {-2.5, 0.5}, true, {-3, 4}, kSnapPerp, {-3, 0}},
        {true, kSnapPerp, {1, 1}, true, {5, 0}, 0, {}},  // a base point on the line gives nothing
    };
    // The line is the x axis from the origin. A near point behind a ray's start is clamped to (0,
    // 0). The end wins over near at (0.5, 0.5), about 0.71 away and inside the aperture of 1, but
    // not from (8, 0.5). The perpendicular foot (-3, 0) is accepted although it lies behind the
    // start of the ray.
    for (const Case& c : cases) {
        VzDbXline* x = Xline(0, 0, 0, c.ray);
        VzSnapRequest r;
        r.modes = c.modes;
        r.cursor = c.cursor;
        r.hasBase = c.hasBase;
        r.base = c.base;
        r.aperture = 1.0;
        const bool found = x->Snap(r);
        EXPECT_EQ(found, c.kind != 0) << c.cursor.x;
        if (!found)
            continue;
        EXPECT_EQ(r.kind, c.kind) << c.cursor.x;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-12) << c.cursor.x;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-12) << c.cursor.x;
    }
}

// Setters, transforms and grip moves: the events of the values that changed, in order, never the changed
// flag, and undo to exactly the state before.
TEST_F(XlineTest, ChangesReportAndUndoExactly) {
    struct Case {
        const char* name;
        std::function<void(VzDbXline&)> apply;
        CGeXline expected;
        std::vector<int32_t> events;
    } cases[] = {
        {"base x", [](VzDbXline& x) { x.SetBaseX(2.5); }, {2.5, 2, pi / 2, 0}, {5151}},
        {"angle", [](VzDbXline& x) { x.SetAngle(2 * pi); }, {1, 2, 0, 0}, {5154}},
        {"ray", [](VzDbXline& x) { x.SetRay(true); }, {1, 2, pi / 2, 1}, {5157}},
        {"direction", [](VzDbXline& x) { x.SetDirection(CGePoint{-3, 0}); }, {1, 2, pi, 0}, {5154}},
        {"base point", [](VzDbXline& x) { x.SetBasePoint(CGePoint{1, 5}); }, {1, 5, pi / 2, 0}, {5152}},
        {"move", [](VzDbXline& x) { x.Move(CGePoint{1, 1}); }, {2, 3, pi / 2, 0}, {5151, 5152}},
        {"scale", [](VzDbXline& x) { x.Scale(CGePoint{0, 0}, 2, -1); }, {2, -2, pi / 2, 0}, {5151, 5152}},
        {"rotate", [](VzDbXline& x) { x.Rotate(CGePoint{1, 2}, pi); }, {1, 2, 1.5 * pi, 0}, {5154}},
        {"mirror", [](VzDbXline& x) { x.Mirror(0, 0, 1, 0); }, {1, -2, 1.5 * pi, 0}, {5152, 5154}},
        {"grip 0", [](VzDbXline& x) { x.MoveGrip(0, CGePoint{-4, 2}); }, {-4, 2, pi / 2, 0}, {5151}},
        {"grip 1", [](VzDbXline& x) { x.MoveGrip(1, CGePoint{2, 2}); }, {1, 2, 0, 0}, {5154}},
    };
    // Each case starts from base (1, 2) and angle pi/2 on a whole line. Only values that really
    // differ are reported: moving the base to (1, 5) gives 5152 alone, as x stays 1. Grip 1 turns
    // the line towards the given point, so (2, 2) seen from (1, 2) gives angle 0.
    for (const Case& c : cases) {
        VzDbXline* x = Xline(1, 2, pi / 2, false);
        const CGeXline before = x->geom;
        // The group makes one undo step of everything the case changes. A move alters x and y, and
        // the single Undo below must restore both.
        drawing.undo.BeginGroup();
        c.apply(*x);
        drawing.undo.EndGroup();
        EXPECT_NEAR(x->geom.x, c.expected.x, 1e-12) << c.name;
        EXPECT_NEAR(x->geom.y, c.expected.y, 1e-12) << c.name;
        EXPECT_NEAR(x->geom.angle, c.expected.angle, 1e-12) << c.name;
        EXPECT_EQ(x->geom.ray, c.expected.ray) << c.name;
        // This has to run before Undo, since it reads and empties the log of the edit itself.
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        EXPECT_FALSE(x->IsChanged()) << c.name;
        const CGeXline after = x->geom;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_TRUE(SameGeom(x->geom, before)) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_TRUE(SameGeom(x->geom, after)) << c.name;
    }
    VzDbXline* x = Xline(0, 0, 0, false);
    VzGrip g;
    ASSERT_TRUE(x->GetGrip(1, g));
    EXPECT_EQ(g.kind, 1);
    // Only grips 0 and 1 exist; a higher index is refused by both the query and the move.
    EXPECT_FALSE(x->GetGrip(2, g));
    EXPECT_FALSE(x->MoveGrip(2, CGePoint{1, 1}));
}

TEST_F(XlineTest, OffsetAddsOneAnnouncedParallelLine) {
    VzDbXline* x = Xline(0, 0, 0, true);
    x->SetColor(0x00123456);
    x->SetSelectedFlag(true);
    // Drops whatever the colour and selection setters reported, so that the log covers the offset
    // alone.
    log.events.clear();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(x->Offset(1, count, first));
    ASSERT_EQ(count, 1);
    auto* made = static_cast<VzDbXline*>(first);
    EXPECT_NEAR(made->Base().x, 0, 1e-15);
    // For a line pointing along +x a positive distance goes to its right, to y = -1. The new line
    // keeps angle, ray flag and colour, but not the selection.
    EXPECT_NEAR(made->Base().y, -1, 1e-15);
    EXPECT_EQ(made->Angle(), 0);
    EXPECT_TRUE(made->IsRay());
    EXPECT_EQ(made->color, 0x00123456u);
    EXPECT_FALSE(made->flags & kEntSelected);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_FALSE(model->EditMark);
    EXPECT_FALSE(x->Explode(count, first));

    auto* copy = static_cast<VzDbXline*>(x->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SameGeom(copy->geom, x->geom));
}

TEST_F(XlineTest, PropertiesAndDerivedValues) {
    VzDbXline* x = Xline(1, 1, pi / 2, false);
    // GetProp leaves its result in this shared object, so a value must be read before another
    // property call can replace it.
    VzPropExchange& p = EnginePropExchange();
    ASSERT_TRUE(x->GetProp(VZ_PROP_XLINE_DIRY));
    EXPECT_DOUBLE_EQ(p.doubleValue, 1);
    // The direction components are derived from the angle and can only be read; both the typed and
    // the text setter refuse them.
    EXPECT_FALSE(x->PutProp(VZ_PROP_XLINE_DIRX, kVzPropDouble));
    EXPECT_FALSE(x->SetPropText(VZ_PROP_XLINE_DIRX, u"1"));
    std::u16string text;
    EXPECT_FALSE(x->GetPropText(5153, text));
    // Text for the ray flag is reduced to a truth value: "7" switches it on and it reads back as
    // "1".
    EXPECT_TRUE(x->SetPropText(VZ_PROP_XLINE_RAY, u"7"));
    EXPECT_TRUE(x->IsRay());
    ASSERT_TRUE(x->GetPropText(VZ_PROP_XLINE_RAY, text));
    EXPECT_EQ(text, u"1");
    VzPropItem row;
    ASSERT_TRUE(x->GetPropRow(4, row));
    EXPECT_EQ(row.id, VZ_PROP_XLINE_DIRX);
    EXPECT_TRUE(row.readOnly);
    EXPECT_FALSE(x->GetPropRow(7, row));
    double d = 0;
    EXPECT_TRUE(x->DistanceTo(CGePoint{3, 0}, d));
    // The line is x = 1, so (3, 0) is 2 away. The sign is dropped because only the magnitude is
    // checked here.
    EXPECT_NEAR(std::fabs(d), 2, 1e-12);
    // A point on the line itself, here (1, 5), yields no distance and a false return, not a
    // distance of zero with success.
    EXPECT_FALSE(x->DistanceTo(CGePoint{1, 5}, d));
}

}  // namespace
}  // namespace undo_test
