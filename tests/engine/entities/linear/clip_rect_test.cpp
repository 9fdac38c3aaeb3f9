// The clip rectangle's defaults, outline, drawing, picking, snapping and property rows.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "../../database/db_entity_fixture.h"
#include "../../foundation/text_test_python.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/snap_request.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "entities/linear/clip_rect.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/item_list.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace {

using std::numbers::pi;

// Exercises the rectangle entity through its public calls, working out what to expect from the
// centre, size and angle in radians given to Rect. Rect creates the entity in the fixture's block
// and updates it, so the extents can be read straight away. Picking is compared with shapely, run
// by the system Python; the other expectations are worked out by hand. Property values travel
// through one exchange record shared by the whole engine, and fonts through one shared registry,
// so the fixture resets both and tests do not depend on their order.
class ClipRectTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        // GetProp leaves its result in this record and PutProp takes its input from it, so a value
        // from an earlier test must not linger.
        EnginePropExchange().Reset();
    }
    void TearDown() override {
        EnginePropExchange().Reset();
        // The drawing test loads fonts but also expects a label-free drawing before that, which
        // holds only while the registry starts empty.
        EngineFonts().Reset();
        DbEntityTest::TearDown();
    }
    VzDbClipRect* Rect(double cx, double cy, double w, double h, double a) {
        VzDbClipRect* r = ms->NewClipRect();
        r->SetRect(CGePoint{cx, cy}, w, h, a);
        r->Update();
        return r;
    }
    // Room for 500 runs, the second argument, so that a frame and the strokes of its label are not
    // cut short.
    static VzDrawBuffer Buffer() {
        VzDrawBuffer b;
        b.Allocate(5000, 500);
        return b;
    }
};

TEST_F(ClipRectTest, NewRectangleDefaults) {
    VzDbClipRect r(ms);
    EXPECT_EQ(r.GetNumber(), 0);
    EXPECT_TRUE(r.GetName().empty());
    EXPECT_EQ(r.GetWidth(), 1.0);
    EXPECT_EQ(r.GetHeight(), 1.0);
    EXPECT_EQ(r.GetAngle(), 0.0);
    EXPECT_EQ(r.flags & kEntClosed, 0u);
    EXPECT_EQ(r.LabelText(), u"0");
    EXPECT_EQ(std::u16string(r.GetTypeName()), u"ClipRect");
    EXPECT_EQ(r.GetGeomSize(), 56u);
    // Starts at 1 so that the 0 expected below must have been written by the refused calls.
    int count = 1;
    VzDbEntity* first = &r;
    EXPECT_FALSE(r.Explode(count, first));
    EXPECT_FALSE(r.Offset(1.0, count, first));
    EXPECT_EQ(count, 0);

    // The geometry record fills 40 bytes of the 56 and leaves the rest alone.
    unsigned char record[56];
    // The fill pattern makes untouched bytes recognisable: byte 40 is the first one after the
    // record, byte 55 the last of the buffer.
    std::memset(record, 0xAB, sizeof record);
    ASSERT_TRUE(r.GetGeom(record, sizeof record));
    EXPECT_EQ(record[40], 0xAB);
    EXPECT_EQ(record[55], 0xAB);
    double values[5];
    // Five doubles of 8 bytes are the 40 bytes written. Copying them out avoids reading a byte
    // array through a double pointer, which alignment and aliasing rules forbid.
    std::memcpy(values, record, sizeof values);
    EXPECT_EQ(values[2], 1.0);

    // A name of blanks is no name, yet it is what the label shows.
    r.SetName(u"   ");
    EXPECT_FALSE(r.HasName());
    EXPECT_EQ(r.LabelText(), u"   ");
    r.SetName(u" B");
    EXPECT_TRUE(r.HasName());
}

TEST_F(ClipRectTest, OutlineCornersAndExtents) {
    VzDbClipRect* r = Rect(10, 20, 4, 2, pi / 2);
    const auto o = r->MakeOutline();
    // Clockwise from the lower left corner of the own frame: (-2, -1) turned by 90 degrees is (1, -2).
    const double expected[5][2] = {{11, 18}, {9, 18}, {9, 22}, {11, 22}, {11, 18}};
    // The second corner, (-2, 1) in the own frame, turns to (-1, -2) and lands on (9, 18); the
    // fifth point repeats the first. The tolerance is needed because the cosine of pi / 2 does not
    // come out as exactly 0.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(o[static_cast<size_t>(i)].x, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(o[static_cast<size_t>(i)].y, expected[i][1], 1e-12) << i;
    }
    CItemPline list;
    r->GetOutlineList(list);
    EXPECT_EQ(list.Count(), 5u);
    // The list ends on its starting point and so closes by its coordinates, while the closed flag
    // stays off.
    EXPECT_FALSE(list.IsClosed());
    EXPECT_NEAR(r->extents.x1, 9, 1e-12);
    EXPECT_NEAR(r->extents.y2, 22, 1e-12);
    // Both come from the sizes alone, whatever the angle: 2 * (4 + 2) = 12 and 4 * 2 = 8.
    EXPECT_DOUBLE_EQ(r->GetPerimeter(), 12.0);
    EXPECT_DOUBLE_EQ(r->GetArea(), 8.0);

    // The copy keeps the geometry, not the number or the name.
    r->SetName(u"North");
    VzDbEntity* copy = r->CopyToBlock(ms);
    ASSERT_NE(copy, nullptr);
    auto* c = static_cast<VzDbClipRect*>(copy);
    EXPECT_EQ(c->GetNumber(), 0);
    EXPECT_TRUE(c->GetName().empty());
    EXPECT_EQ(c->GetWidth(), 4.0);
    EXPECT_EQ(c->GetAngle(), pi / 2);
}

TEST_F(ClipRectTest, PickInsideAndWindows) {
    VzDbClipRect* r = Rect(0, 0, 100, 50, 0.3);
    const auto frame = r->MakeOutline();
    // Pick boxes round points, against shapely's answer for the turned frame.
    const CGePoint probes[] = {{0, 0}, {40, 0}, {49, 20}, {-60, 0}, {10, 30}, {0, 26}};
    std::string script = "from shapely.geometry import Polygon, Point\np = Polygon([";
    // Four corners are enough, as shapely closes the ring itself.
    for (int i = 0; i < 4; ++i)
        script += "(" + std::to_string(frame[static_cast<size_t>(i)].x) + "," +
                  std::to_string(frame[static_cast<size_t>(i)].y) + "),";
    script += "])\nprint(''.join('1' if p.contains(Point(x, y)) else '0' for x, y in [";
    for (const CGePoint& p : probes)
        script += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
    script += "]))\n";
    std::string answer;
    // Shapely judges the point, the engine a box reaching 0.5 to each side of it. The tight probe
    // is (0, 26): in the rectangle's own frame it lies 24.8 up, just under the half height of 25,
    // so it counts as inside although a corner of its box sticks out. (49, 20) comes to 52.7
    // along, past the half width of 50.
    for (const CGePoint& p : probes)
        answer += r->HitTest(CGeLine{p.x - 0.5, p.y - 0.5, p.x + 0.5, p.y + 0.5}, 0, 1) ? '1' : '0';
    const auto python = RunSystemPython(script);
    ASSERT_TRUE(python) << "no system python with shapely";
    EXPECT_EQ(answer + "\n", *python);
    // Pins the centre and (40, 0) as inside without shapely, so two answers that agree on nothing
    // but misses would still fail.
    EXPECT_EQ(answer.substr(0, 2), "11");

    // A click on the frame itself is no pick of the inner area.
    const CGePoint onFrame = Midpoint(frame[0], frame[1]);
    EXPECT_FALSE(r->HitTest(CGeLine{onFrame.x - 1, onFrame.y - 1, onFrame.x + 1, onFrame.y + 1}, 1, 1));
    // Without the pick flag: a window round it, or with crossing a box over a side.
    EXPECT_TRUE(r->HitTest(CGeLine{-100, -100, 100, 100}, 0, 0));
    // A window must enclose the whole rectangle; touching one side is not enough.
    EXPECT_FALSE(r->HitTest(CGeLine{onFrame.x - 1, onFrame.y - 1, onFrame.x + 1, onFrame.y + 1}, 0, 0));
    EXPECT_TRUE(r->HitTest(CGeLine{onFrame.x - 1, onFrame.y - 1, onFrame.x + 1, onFrame.y + 1}, 1, 0));
    // Crossing looks at the sides only, so a small box in the middle meets nothing.
    EXPECT_FALSE(r->HitTest(CGeLine{-1, -1, 1, 1}, 1, 0));
}

TEST_F(ClipRectTest, SnapTakesTheNearestCandidate) {
    VzDbClipRect* r = Rect(0, 0, 10, 4, 0);
    struct Case {
        uint32_t modes;
        CGePoint cursor;
        uint32_t kind;
        CGePoint point;
    };
    const Case cases[] = {
        {kSnapCenter | kSnapEnd | kSnapMid, {4, 1.5}, kSnapEnd, {5, 2}},
        {kSnapCenter | kSnapEnd | kSnapMid, {0.5, 1.5}, kSnapMid, {0, 2}},
        {kSnapCenter | kSnapEnd, {0.5, 0.5}, kSnapCenter, {0, 0}},
        {kSnapNear, {3, 2.5}, kSnapNear, {3, 2}},
        // Equal distances: the first collected (the centre) wins.
        {kSnapCenter | kSnapEnd, {2.5, 1}, kSnapCenter, {0, 0}},
    };
    for (const Case& c : cases) {
        VzSnapRequest q;
        q.modes = c.modes;
        q.cursor = c.cursor;
        // The aperture does not limit the centre, end and middle points: in the first case the
        // corner (5, 2) is about 1.12 from the cursor and is still found.
        q.aperture = 1.0;
        ASSERT_TRUE(r->Snap(q)) << c.modes;
        EXPECT_EQ(q.kind, c.kind) << c.modes;
        EXPECT_NEAR(q.point.x, c.point.x, 1e-12) << c.modes;
        EXPECT_NEAR(q.point.y, c.point.y, 1e-12) << c.modes;
    }
    VzSnapRequest none;
    // A rectangle offers no quadrant points, so this mode alone finds nothing.
    none.modes = kSnapQuadrant;
    EXPECT_FALSE(r->Snap(none));
}

TEST_F(ClipRectTest, DrawsFrameAndTurnedLabel) {
    VzDbClipRect* r = Rect(100, 50, 40, 10, pi / 2);
    // Without a loaded font only the frame is drawn.
    VzDrawBuffer b = Buffer();
    r->Draw(b);
    ASSERT_EQ(b.runCount, 1u);
    EXPECT_EQ(b.runFlags[0], kRunClosed);
    EXPECT_EQ(b.runLengths[0], 5u);

    ASSERT_GT(LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts")), 0);
    r->SetNumber(17);
    // Empties the buffer so that the counts below belong to the second drawing alone.
    b.Reset();
    r->Draw(b);
    ASSERT_GT(b.runCount, 1u);
    // Starts inside out, so the first point sets all four bounds.
    CGeLine label{1e300, 1e300, -1e300, -1e300};
    // Run 0 is the frame; the label's strokes follow it as open runs.
    for (uint64_t run = 1; run < b.runCount; ++run) {
        EXPECT_EQ(b.runFlags[run], 0) << run;
        for (uint64_t i = b.RunStart(run); i < b.RunStart(run) + b.RunPointCount(run); ++i) {
            label.x1 = std::min(label.x1, b.points[i].x);
            label.y1 = std::min(label.y1, b.points[i].y);
            label.x2 = std::max(label.x2, b.points[i].x);
            label.y2 = std::max(label.y2, b.points[i].y);
        }
    }
    // "17" with glyphs 0.2 x 10 = 2 units high, turned a quarter: the digits run upwards, about 2 units
    // across, and the label's box lies round the centre.
    EXPECT_NEAR(label.x2 - label.x1, 2.0, 0.3);
    EXPECT_GT(label.y2 - label.y1, label.x2 - label.x1);
    EXPECT_LT(label.x1, 100.0);
    EXPECT_GT(label.x2, 100.0);
    EXPECT_LT(label.y1, 50.0);
    EXPECT_GT(label.y2, 50.0);

    // A buffer without room for more runs keeps what fits.
    VzDrawBuffer small;
    small.Allocate(100, 2);
    r->Draw(small);
    EXPECT_LE(small.runCount, 2u);
}

TEST_F(ClipRectTest, PropertyRowsValuesAndTexts) {
    VzDbClipRect* r = Rect(1.5, -2, 30, 20, 0.5);
    r->SetNumber(9);
    EXPECT_EQ(r->GetOwnPropRowCount(), 8);
    const int32_t ids[] = {5390, 5391, 5392, 5393, 5394, 5395, 5396};
    // Row 0 carries none of these ids, hence the shift by one; index 8, equal to the row count, is
    // refused.
    for (int i = 1; i < 8; ++i) {
        VzPropItem row;
        ASSERT_TRUE(r->GetPropRow(i, row));
        EXPECT_EQ(row.id, ids[i - 1]);
    }
    VzPropItem row;
    EXPECT_FALSE(r->GetPropRow(8, row));

    // A reference to the shared record, so x shows the result of the latest GetProp and supplies
    // the next PutProp.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(r->GetProp(5390));
    EXPECT_EQ(x.intValue, 9);
    ASSERT_TRUE(r->GetProp(5398));
    // The perimeter, 2 * (30 + 20); the area below is 30 * 20. The perimeter is derived from the
    // sizes, so putting it is refused.
    EXPECT_EQ(x.doubleValue, 100.0);
    ASSERT_TRUE(r->GetProp(5399));
    EXPECT_EQ(x.doubleValue, 600.0);
    EXPECT_FALSE(r->PutProp(5398, kVzPropDouble));
    EXPECT_FALSE(r->GetProp(5397));

    x.doubleValue = 1e-6;
    EXPECT_FALSE(r->PutProp(5394, kVzPropDouble));  // refused size
    x.doubleValue = 25;
    EXPECT_TRUE(r->PutProp(5395, kVzPropDouble));
    EXPECT_EQ(r->GetHeight(), 25.0);
    x.intValue = -3;
    EXPECT_TRUE(r->PutProp(5390, kVzPropInt));
    EXPECT_EQ(r->GetNumber(), -3);

    std::u16string text;
    ASSERT_TRUE(r->GetPropText(5390, text));
    EXPECT_EQ(text, u"-3");
    // The number can be read as text but not set from text; it changes through PutProp only.
    EXPECT_FALSE(r->SetPropText(5390, u"4"));
    EXPECT_TRUE(r->SetPropText(5392, u"12.25"));
    EXPECT_EQ(r->GetCenter().x, 12.25);
    EXPECT_TRUE(r->SetPropText(5394, u"0"));  // handled, though the size is refused
    // Unlike PutProp, which returned false for a refused size, SetPropText answers true for an id
    // it handles, so only the unchanged width shows the refusal.
    EXPECT_EQ(r->GetWidth(), 30.0);
    EXPECT_TRUE(r->SetPropText(5391, u"Tile 1"));
    ASSERT_TRUE(r->GetPropText(5391, text));
    EXPECT_EQ(text, u"Tile 1");
    // The perimeter has a value but no text form.
    EXPECT_FALSE(r->GetPropText(5398, text));
}

}  // namespace
