// The camera view entity: its box, setters, transforms, grips and property side.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "../../database/db_entity_fixture.h"
#include "database/prop_exchange.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image_create.h"
#include "foundation/geometry/draw_buffer.h"
#include "../linear/record_test_bytes.h"

namespace {

// Exercises an entity that is an upright box, held by its edges and changed through setters,
// properties, transforms, grips, undo and file records. Most tests build one from two corners with
// View, change it and compare all four edges through ExpectBox. Listening for event 135 shows
// which calls count as changes. Property values pass through the engine's shared exchange, which
// has to be filled before a put and read after a get.
class CameraViewTest : public DbEntityTest {
protected:
    VzDbCamera* View(double x1, double y1, double x2, double y2) {
        // The creator wants a width and height, so the corners are subtracted: (1, 2, 11, 22)
        // becomes 10 by 20 at (1, 2). The null check below does not stop the test, since a fatal
        // assertion cannot be used in a function that returns a value.
        VzDbCamera* v = AddCameraView(ms, x1, y1, x2 - x1, y2 - y1);
        EXPECT_NE(v, nullptr);
        return v;
    }
    static void ExpectBox(const VzDbCamera& v, double l, double b, double r, double t) {
        EXPECT_NEAR(v.Box().left, l, 1e-9);
        EXPECT_NEAR(v.Box().bottom, b, 1e-9);
        EXPECT_NEAR(v.Box().right, r, 1e-9);
        EXPECT_NEAR(v.Box().top, t, 1e-9);
    }
};

TEST_F(CameraViewTest, NewViewAndSetters) {
    VzDbCamera* v = VzDbCamera::Create(ms);
    ASSERT_NE(ms->AddEntity(v), nullptr);
    ExpectBox(*v, 0, 0, 100, 70);
    EXPECT_EQ(v->flags & kEntClosed, 0u);
    EXPECT_EQ(std::u16string(v->GetTypeName()), u"Camera");

    Listen(135);
    // Setting the left edge moves the box and keeps its width of 100, so the right edge goes to
    // 110.
    EXPECT_TRUE(v->SetLeft(10));
    ExpectBox(*v, 10, 0, 110, 70);
    EXPECT_EQ(CountFired(135), 1u);

    // Refused sizes post nothing.
    EXPECT_FALSE(v->SetWidth(-5));
    // 100 is the present width, so this is refused as no change, not as a bad size.
    EXPECT_FALSE(v->SetWidth(100));
    EXPECT_FALSE(v->SetHeight(0));
    EXPECT_FALSE(v->SetLeft(std::nan("")));
    EXPECT_EQ(CountFired(135), 1u);

    // Puts of 5623 and 5624 and their texts go through the setters.
    EnginePropExchange().doubleValue = 40;
    EXPECT_TRUE(v->PutProp(VZ_PROP_CAMERA_WIDTH, kVzPropDouble));
    EnginePropExchange().doubleValue = -1;
    EXPECT_FALSE(v->PutProp(VZ_PROP_CAMERA_HEIGHT, kVzPropDouble));
    EXPECT_TRUE(v->SetPropText(VZ_PROP_CAMERA_HEIGHT, u"30"));
    // Left and bottom stay fixed while the size changes: 10 + 40 = 50 and 0 + 30 = 30. The refused
    // height of -1 left no trace.
    ExpectBox(*v, 10, 0, 50, 30);
    std::u16string text;
    EXPECT_TRUE(v->GetPropText(VZ_PROP_CAMERA_WIDTH, text));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(v->GetProp(VZ_PROP_CAMERA_HEIGHT));
    EXPECT_EQ(EnginePropExchange().doubleValue, 30);
    EXPECT_EQ(v->GetOwnPropRowCount(), 5);
    EXPECT_FALSE(v->GetProp(5625));
}

TEST_F(CameraViewTest, SetRectOrdersTheBoxAndRefusesValuesThatAreNoNumbers) {
    VzDbCamera* v = View(0, 0, 100, 70);
    Listen(135);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(v->SetRect(nan, nan, nan, nan));
    EXPECT_FALSE(v->SetRect(nan, 0, 5, 5));  // one NaN would make a box no operation can handle
    EXPECT_FALSE(v->SetRect(0, 0, std::numeric_limits<double>::infinity(), 5));
    ExpectBox(*v, 0, 0, 100, 70);
    EXPECT_EQ(CountFired(135), 0u);
    // The corners arrive in reverse and are sorted. Left goes from 0 to 10, bottom from 0 to 20,
    // width from 100 to 20 and height from 70 to 20, hence four events.
    EXPECT_TRUE(v->SetRect(30, 40, 10, 20));
    ExpectBox(*v, 10, 20, 30, 40);
    EXPECT_EQ(CountFired(135), 4u);  // left, bottom, width and height all changed
}

TEST_F(CameraViewTest, TransformsKeepTheBoxAxisAligned) {
    struct Case {
        const char* name;
        double box[4];
        int op;  // 0 rotate 90 degrees about (0, 0), 1 scale about (0, 0) by (-2, 1), 2 move by (5, -5)
        double expected[4];
    };
    // Rotation turns only the centre and keeps the size: the 20 x 10 box at centre (20, 5) moves
    // to centre (-5, 20), giving -15 to 5 and 15 to 25. It does not take the bounds of the turned
    // corners. Scaling by -2 swaps left and right, so the edges are sorted again.
    const Case cases[] = {
        {"rotate", {10, 0, 30, 10}, 0, {-15, 15, 5, 25}},
        {"scale", {0, 0, 100, 70}, 1, {-200, 0, 0, 70}},
        {"move", {0, 0, 100, 70}, 2, {5, -5, 105, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbCamera* v = View(c.box[0], c.box[1], c.box[2], c.box[3]);
        if (c.op == 0)
            v->Rotate(CGePoint{0, 0}, std::numbers::pi / 2);
        else if (c.op == 1)
            v->Scale(CGePoint{0, 0}, -2, 1);
        else
            v->Move(CGePoint{5, -5});
        ExpectBox(*v, c.expected[0], c.expected[1], c.expected[2], c.expected[3]);
    }
    VzDbCamera* v = View(0, 0, 100, 70);
    // A zero factor would flatten the box, so the scale is ignored; mirroring leaves the box alone
    // too.
    v->Scale(CGePoint{0, 0}, 0, 1);
    v->Mirror(0, 0, 1, 1);
    ExpectBox(*v, 0, 0, 100, 70);
}

TEST_F(CameraViewTest, CornerGripsKeepProportionsAndTheOppositeCorner) {
    VzDbCamera* v = View(0, 0, 100, 50);
    // The pull asks for 300 / 100 = 3 across and 60 / 50 = 1.2 up. The larger factor is used for
    // both, giving 300 x 150.
    EXPECT_TRUE(v->MoveGrip(2, CGePoint{300, 60}));
    ExpectBox(*v, 0, 0, 300, 150);
    EXPECT_TRUE(v->MoveGrip(2, CGePoint{-10, 60}));  // behind the fixed corner: nothing
    ExpectBox(*v, 0, 0, 300, 150);
    // From the fixed corner (300, 150) the new corner is 60 and 30 away, a factor of 0.2 both
    // ways, so the size becomes 60 x 30.
    EXPECT_TRUE(v->MoveGrip(0, CGePoint{240, 120}));  // lower left towards the fixed upper right
    ExpectBox(*v, 240, 120, 300, 150);
    // Grip 4 is the centre: it moves the box to lie around the given point with its size
    // unchanged.
    EXPECT_TRUE(v->MoveGrip(4, CGePoint{0, 0}));
    ExpectBox(*v, -30, -15, 30, 15);
    EXPECT_FALSE(v->MoveGrip(5, CGePoint{0, 0}));
    VzGrip g;
    EXPECT_TRUE(v->GetGrip(1, g));
    EXPECT_EQ(g.point.x, -30);
    EXPECT_EQ(g.point.y, 15);
    EXPECT_FALSE(v->GetGrip(5, g));
}

TEST_F(CameraViewTest, DrawsItsClosedBoxAndIsPickedInsideOnlyWhenImagesAre) {
    VzDbCamera* v = View(0, 0, 100, 70);
    VzDrawBuffer b;
    b.Allocate(100, 10);
    v->Draw(b);
    ASSERT_EQ(b.runCount, 1u);
    EXPECT_EQ(b.runFlags[0], kRunClosed);
    EXPECT_EQ(b.RunPointCount(0), 4u);
    EXPECT_EQ(b.points[2].x, 100);
    EXPECT_EQ(b.points[2].y, 70);

    const CGeLine inside{49, 34, 51, 36};
    // This setting is shared by the whole engine, so the test switches it back on after trying it
    // off.
    EngineSelSettings().pickInImage = true;
    EXPECT_TRUE(v->HitTest(inside, 0, 1));
    EngineSelSettings().pickInImage = false;
    EXPECT_FALSE(v->HitTest(inside, 0, 1));
    EngineSelSettings().pickInImage = true;
    EXPECT_TRUE(v->HitTest(CGeLine{-1, -1, 101, 71}, 0, 0));
    EXPECT_TRUE(v->HitTest(CGeLine{90, 60, 110, 80}, 1, 0));
    // The same box crosses the upper right corner and is picked in crossing mode, but without it
    // the whole camera box would have to lie inside.
    EXPECT_FALSE(v->HitTest(CGeLine{90, 60, 110, 80}, 0, 0));
}

TEST_F(CameraViewTest, CreatorRefusesEmptySizesAndCopiesKeepTheBox) {
    EXPECT_EQ(AddCameraView(ms, 0, 0, 0, 10), nullptr);
    EXPECT_EQ(AddCameraView(ms, 0, 0, 10, -1), nullptr);
    EXPECT_EQ(AddCameraView(ms, std::nan(""), 0, 10, 10), nullptr);
    VzDbCamera* v = View(1, 2, 11, 22);
    auto* copy = static_cast<VzDbCamera*>(v->CopyToBlock(ms));
    ASSERT_NE(copy, nullptr);
    ExpectBox(*copy, 1, 2, 11, 22);
    // The geometry is four doubles of 8 bytes each.
    EXPECT_EQ(v->GetGeomSize(), 32u);
}

TEST_F(CameraViewTest, UndoPutsTheBoxBack) {
    VzDbCamera* v = View(0, 0, 100, 70);
    // Both setters fall in one group: the width gives 0 to 50, then the left edge shifts that to
    // -10 to 40. A single Undo must take back both.
    drawing->undo.BeginGroup();
    v->SetWidth(50);
    v->SetLeft(-10);
    drawing->undo.EndGroup();
    ExpectBox(*v, -10, 0, 40, 70);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    ExpectBox(*v, 0, 0, 100, 70);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    ExpectBox(*v, -10, 0, 40, 70);
}

TEST_F(CameraViewTest, FileRecordOrdersItsCornersAndRefusesDamage) {
    VzDbCamera blank(ms);
    const WrittenRecord base = WriteRecord(blank);
    const auto record = [&](double a, double b, double c, double d) {
        RecordBytes r;
        // Keeps only the common part written for a blank entity and appends four chosen doubles as
        // the box, so damaged values can be tried behind a valid start.
        r.data.assign(base.bytes.begin(), base.bytes.begin() + static_cast<std::ptrdiff_t>(base.baseSize));
        r.Put<double>(a).Put<double>(b).Put<double>(c).Put<double>(d);
        return r.data;
    };
    VzDbCamera v(ms);
    ASSERT_TRUE(ReadRecord(v, record(100, 70, 0, 0)));
    ExpectBox(v, 0, 0, 100, 70);
    EXPECT_EQ(v.extents.x2, 100);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<uint8_t> cut = record(1, 2, 3, 4);
    cut.resize(cut.size() - 1);
    for (const std::vector<uint8_t>& bad : {cut, record(nan, 0, 1, 1), record(0, 0, 1, -std::numeric_limits<double>::infinity())}) {
        // A new entity for each bad record keeps one failed read from affecting the next.
        VzDbCamera e(ms);
        EXPECT_FALSE(ReadRecord(e, bad));
    }
}

TEST_F(CameraViewTest, DrawingWithCameraViewsRoundTripsByteForByte) {
    View(-5, -6, 7, 8);
    // The values have no short exact form or are huge. Near 1e300 neighbouring doubles lie far
    // more than 1e-9 apart, so ExpectBox demands an exact match there.
    View(0.1, 0.2, 0.30000000000000004, 1e300);
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size) + 16);
    const int64_t written = drawing->SaveToMemory(image.data(), image.size());
    ASSERT_GT(written, 0);
    VzDrawing other;
    ASSERT_TRUE(other.LoadFromMemory(image.data(), image.size()));
    auto* last = static_cast<VzDbCamera*>(other.ModelSpace()->LastEntity());
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->type, kEntTypeCamera);
    ExpectBox(*last, 0.1, 0.2, 0.30000000000000004, 1e300);
    // Both buffers start zeroed and have the same size, so comparing them whole also covers the
    // unused tail.
    std::vector<uint8_t> again(image.size());
    ASSERT_EQ(other.SaveToMemory(again.data(), again.size()), written);
    EXPECT_EQ(again, image);
}

}  // namespace
