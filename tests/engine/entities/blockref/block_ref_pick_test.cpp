// The block reference as the user meets it: hit test, object snap, grips and their moves, drawing and
// explode, on a reference that is turned, mirrored, scaled and arrayed, and on nested references. Expected
// points were computed apart from the engine (q = R(a) S (p - b) + c + R(arrayAngle) (j dx, i dy), in
// python), not by the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "block_ref_fixture.h"
#include "database/layer.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/text/attdef.h"
#include "entities/linear/line.h"
#include "entities/text/text.h"
#include "foundation/geometry/draw_buffer.h"

namespace undo_test {
namespace {

constexpr double kDeg30 = std::numbers::pi / 6;

// The box of what the entity draws.
CGeLine DrawnBox(VzDbEntity& e) {
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    e.Draw(buffer);
    CGeLine box;
    buffer.GetExtents(box);
    return box;
}

// Stands in for the geometry editing's intersection finder: two lines of the block that share an end inside
// the pick box cross there.
bool SharedEndFinder(const VzDbEntity& a, const VzDbEntity& b, const CGeLine& pick, CGePoint& out) {
    if (a.type != kEntTypeLine || b.type != kEntTypeLine)
        return false;
    const auto& la = static_cast<const VzDbLine&>(a);
    const auto& lb = static_cast<const VzDbLine&>(b);
    for (const CGePoint& p : {la.Start(), la.End()})
        for (const CGePoint& q : {lb.Start(), lb.End()})
            if (p.x == q.x && p.y == q.y && p.x > pick.x1 && p.x < pick.x2 && p.y > pick.y1 && p.y < pick.y2) {
                out = p;
                return true;
            }
    return false;
}

void ExpectBoxNear(const CGeLine& got, const CGeLine& want, const char* name) {
    EXPECT_NEAR(got.x1, want.x1, 1e-9) << name;
    EXPECT_NEAR(got.y1, want.y1, 1e-9) << name;
    EXPECT_NEAR(got.x2, want.x2, 1e-9) << name;
    EXPECT_NEAR(got.y2, want.y2, 1e-9) << name;
}

class BlockRefPickTest : public BlockRefTest {
protected:
    // The unit square with base point (0.5, 0) placed at (10, 20), scales (2, -3), turned 30 degrees, as
    // 2 rows by 3 columns, column spacing 5, row spacing 4, the grid turned 30 degrees.
    VzDbBlockRef* TurnedMirroredArray() {
        VzDbBlock* square = UnitSquareBlock(u"SQ");
        square->SetBasePoint(CGePoint{0.5, 0});
        VzDbBlockRef* r = Ref(model, square, 10, 20);
        EXPECT_TRUE(r->SetScale(2, -3));
        r->SetAngle(kDeg30);
        EXPECT_TRUE(r->SetArrayRows(2));
        EXPECT_TRUE(r->SetArrayColumns(3));
        EXPECT_TRUE(r->SetArrayColumnSpacing(5));
        EXPECT_TRUE(r->SetArrayRowSpacing(4));
        EXPECT_TRUE(r->SetArrayAngle(kDeg30));
        r->Update();
        return r;
    }

    // Where the block's points land (python).
    static constexpr CGePoint kCorner11Cell12{19.026279441628823, 26.366025403784437};
    static constexpr CGePoint kMidBottomCell00{10.0, 20.0};
    static constexpr CGePoint kCorner00Cell10{7.133974596215561, 22.964101615137753};
    static constexpr CGePoint kCentreCell11{13.080127018922195, 24.665063509461095};
    static constexpr CGePoint kMidLeftCell11{12.214101615137753, 24.165063509461095};
    static constexpr CGeLine kFirstCellBox{9.13397459621556, 16.901923788646684, 12.366025403784437, 20.5};
    static constexpr CGeLine kWholeArrayBox{7.133974596215561, 16.901923788646684, 21.026279441628823,
                                            28.964101615137753};
};

TEST_F(BlockRefPickTest, ExtentsAndDrawingCoverEveryCellOfTheTurnedMirroredArray) {
    VzDbBlockRef* r = TurnedMirroredArray();
    ExpectBoxNear(r->SingleBox(), kFirstCellBox, "single box");
    ExpectBoxNear(r->extents, kWholeArrayBox, "extents");
    // What the reference draws is its six squares: the same box.
    ExpectBoxNear(DrawnBox(*r), kWholeArrayBox, "drawn");
}

TEST_F(BlockRefPickTest, SnapFindsPointsOfEveryCellThroughThePlacement) {
    VzDbBlockRef* r = TurnedMirroredArray();
    struct Case {
        const char* name;
        uint32_t modes;
        CGePoint cursor;
        bool found;
        CGePoint point;
        uint32_t kind;
    };
    const CGePoint nowhere{};
    const std::vector<Case> cases = {
        {"end of the far cell", kSnapEnd, {kCorner11Cell12.x + 0.05, kCorner11Cell12.y - 0.04}, true, kCorner11Cell12, kSnapEnd},
        {"middle of the first cell's bottom", kSnapMid, {10.1, 20.05}, true, kMidBottomCell00, kSnapMid},
        {"insertion wins whatever the cursor", kSnapInsertion | kSnapEnd, {3, 3}, true, {10, 20}, kSnapInsertion},
        {"corner as intersection", kSnapIntersection, {kCorner00Cell10.x + 0.03, kCorner00Cell10.y + 0.02}, true,
         kCorner00Cell10, kSnapIntersection},
        {"inside a square, nothing near", kSnapEnd | kSnapMid, kCentreCell11, false, nowhere, 0},
        {"far outside", kSnapEnd, {100, 100}, false, nowhere, 0},
    };
    SetBlockRefIntersectionFinder(SharedEndFinder);
    for (const Case& c : cases) {
        VzSnapRequest request;
        request.modes = c.modes;
        request.cursor = c.cursor;
        request.aperture = 0.3;
        ASSERT_EQ(r->Snap(request), c.found) << c.name;
        if (!c.found)
            continue;
        EXPECT_EQ(request.kind, c.kind) << c.name;
        EXPECT_NEAR(request.point.x, c.point.x, 1e-9) << c.name;
        EXPECT_NEAR(request.point.y, c.point.y, 1e-9) << c.name;
        // Measured on the drawing, like every other entity's answer.
        EXPECT_NEAR(request.distance, PointDistance(c.cursor, c.point), 1e-9) << c.name;
    }
    SetBlockRefIntersectionFinder(nullptr);
}

TEST_F(BlockRefPickTest, HitTestLooksAtTheDrawnEntitiesOfEveryCell) {
    VzDbBlockRef* r = TurnedMirroredArray();
    const auto around = [](const CGePoint& p, double h) { return CGeLine{p.x - h, p.y - h, p.x + h, p.y + h}; };
    const CGeLine& all = kWholeArrayBox;
    const CGeLine& first = kFirstCellBox;
    struct Case {
        const char* name;
        CGeLine pick;
        int crossing, pointPick;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"on an edge of an inner cell", around(kMidLeftCell11, 0.05), 1, 1, true},
        {"inside a square", around(kCentreCell11, 0.05), 1, 1, false},
        {"window round the whole array", {all.x1 - 1, all.y1 - 1, all.x2 + 1, all.y2 + 1}, 0, 0, true},
        {"window round the first cell only", {first.x1 - 0.1, first.y1 - 0.1, first.x2 + 0.1, first.y2 + 0.1}, 0, 0, false},
        {"crossing the first cell", {first.x1 - 0.1, first.y1 - 0.1, first.x2 + 0.1, first.y2 + 0.1}, 1, 0, true},
        {"between the cells' boxes", around(CGePoint{8, 17.5}, 0.05), 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->HitTest(c.pick, c.crossing, c.pointPick), c.hit) << c.name;
    // Entities on a layer that is off are not there to be picked.
    VzDbLayer* layer = r->Block()->FirstEntity()->GetLayer();
    ASSERT_NE(layer, nullptr);
    layer->flags |= kVzLayerOff;
    EXPECT_FALSE(r->HitTest(around(kMidLeftCell11, 0.05), 1, 1));
    layer->flags &= ~kVzLayerOff;
}

TEST_F(BlockRefPickTest, GripsSitOnTheInsertionAndTheFirstCellsBox) {
    VzDbBlockRef* r = TurnedMirroredArray();
    drawing.blockRefGrips = 0;
    const CGeLine& b = kFirstCellBox;
    const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
    const std::vector<CGePoint> expected = {{10, 20},   {10, 20},   {b.x1, b.y1}, {b.x1, cy}, {b.x1, b.y2},
                                            {cx, b.y2}, {b.x2, b.y2}, {b.x2, cy}, {b.x2, b.y1}, {cx, b.y1}};
    for (int i = 0; i < 10; ++i) {
        VzGrip g;
        ASSERT_TRUE(r->GetGrip(i, g)) << i;
        EXPECT_NEAR(g.point.x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(g.point.y, expected[i].y, 1e-9) << i;
        EXPECT_EQ(g.kind, i == 1 ? 1 : 0) << i;
    }
    VzGrip g;
    EXPECT_FALSE(r->GetGrip(10, g));
    // The rotation grip turns the reference towards the point.
    EXPECT_TRUE(r->MoveGrip(1, CGePoint{10, 25}));
    EXPECT_NEAR(r->Angle(), std::numbers::pi / 2, 1e-12);
}

// Grip modes give 1, 2 or 10 placement grips, each followed by one grip per visible, unlocked attribute,
// which lies where the attribute stands through the placement.
TEST_F(BlockRefPickTest, GripModesAndAttributeGrips) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    ASSERT_TRUE(b->AddAttdef(0, u"SHOWN", u"P", u"v", CGePoint{2, 1}, 0, 1.0, 1.0, 0.0, 0.0));
    ASSERT_TRUE(b->AddAttdef(VzDbAttdef::kAttInvisible, u"HIDDEN", u"P", u"v", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0));
    ASSERT_TRUE(b->AddAttdef(VzDbAttdef::kAttLockPosition, u"LOCKED", u"P", u"v", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0));
    b->Update();
    VzDbBlockRef* r = Ref(model, b, 5, 5);
    ASSERT_TRUE(r->SetScale(2, 2));
    r->SetAngle(std::numbers::pi / 2);
    r->Update();
    ASSERT_EQ(r->AttribCount(), 3u);
    for (const auto& [mode, placement] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 10}}) {
        drawing.blockRefGrips = mode;
        VzGrip g;
        ASSERT_TRUE(r->GetGrip(placement, g)) << mode;
        // (2, 1) scaled by 2 and turned a quarter: (-2, 4), from (5, 5).
        EXPECT_NEAR(g.point.x, 3, 1e-12) << mode;
        EXPECT_NEAR(g.point.y, 9, 1e-12) << mode;
        EXPECT_FALSE(r->GetGrip(placement + 1, g)) << mode;
    }
}

TEST_F(BlockRefPickTest, BoxGripsScaleAboutTheOppositeGrip) {
    struct Case {
        const char* name;
        int grip;
        CGePoint to;
        bool moved;
        double scale;
        CGePoint insertion;
    };
    // A 10 by 10 box from (0, 0): the reference at (0, 0), scale 10.
    const std::vector<Case> cases = {
        {"upper-right corner to twice its distance", 6, {20, 20}, true, 20, {0, 0}},
        {"lower-left corner, the larger ratio wins", 2, {5, -20}, true, 30, {-20, -20}},
        {"right edge, the left middle stays", 7, {15, 3}, true, 15, {0, -2.5}},
        {"bottom edge, the top middle stays", 9, {0, 5}, true, 5, {2.5, 5}},
        {"onto the fixed corner", 6, {0, 0}, false, 10, {0, 0}},
        {"beyond the scale range: nothing moves", 2, {-1e12, 0}, false, 10, {0, 0}},
        {"attribute grip index", 12, {1, 1}, false, 10, {0, 0}},
    };
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    drawing.blockRefGrips = 0;
    for (const Case& c : cases) {
        VzDbBlockRef* r = Ref(model, square, 0, 0);
        ASSERT_TRUE(r->SetScale(10, 10));
        r->Update();
        EXPECT_EQ(r->MoveGrip(c.grip, c.to), c.moved) << c.name;
        EXPECT_DOUBLE_EQ(r->ScaleX(), c.scale) << c.name;
        EXPECT_DOUBLE_EQ(r->ScaleY(), c.scale) << c.name;
        EXPECT_DOUBLE_EQ(r->Position().x, c.insertion.x) << c.name;
        EXPECT_DOUBLE_EQ(r->Position().y, c.insertion.y) << c.name;
    }
}

// The aperture is a distance on the drawing: a reference drawn at a tenth of its size still snaps to a
// corner within the aperture, and answers the distance on the drawing.
TEST_F(BlockRefPickTest, SnapApertureIsMeasuredOnTheDrawing) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    for (const double scale : {0.1, 10.0}) {
        VzDbBlockRef* r = Ref(model, square, 0, 0);
        ASSERT_TRUE(r->SetScale(scale, scale));
        r->Update();
        VzSnapRequest request;
        request.modes = kSnapEnd;
        request.cursor = CGePoint{scale + 0.2, scale};  // 0.2 right of the corner (1, 0) on the drawing
        request.aperture = 0.3;
        ASSERT_TRUE(r->Snap(request)) << scale;
        EXPECT_NEAR(request.point.x, scale, 1e-12) << scale;
        EXPECT_NEAR(request.distance, 0.2, 1e-12) << scale;
        request.cursor = CGePoint{scale + 0.4, scale};  // beyond the aperture
        request.ClearResult();
        EXPECT_FALSE(r->Snap(request)) << scale;
    }
}

// Three levels: a square placed into MID at (2, 0), doubled and turned a quarter; MID into TOP at (0, 1)
// mirrored in y; TOP into the model at (10, 10) as a 1 by 2 array (spacing 10). Only the model reference
// is arrayed; each nested reference shows its first cell.
TEST_F(BlockRefPickTest, NestedReferencesComputeDrawAndPickThroughTheirChain) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    VzDbBlock* mid = drawing.Blocks().FindOrAdd(u"MID", nullptr);
    VzDbBlockRef* inner = Ref(mid, square, 2, 0);
    ASSERT_TRUE(inner->SetScale(2, 2));
    inner->SetAngle(std::numbers::pi / 2);
    ASSERT_TRUE(inner->SetArrayColumns(5));  // not shown when nested
    VzDbBlock* top = drawing.Blocks().FindOrAdd(u"TOP", nullptr);
    VzDbBlockRef* middle = Ref(top, mid, 0, 1);
    ASSERT_TRUE(middle->SetScaleY(-1));
    VzDbBlockRef* r = Ref(model, top, 10, 10);
    ASSERT_TRUE(r->SetArrayColumns(2));
    ASSERT_TRUE(r->SetArrayColumnSpacing(10));
    drawing.UpdateAllBlocks();
    // Square in MID: x in [0, 2], y in [0, 2]; in TOP mirrored and moved: x in [0, 2], y in [-1, 1];
    // in the model: first cell x in [10, 12], y in [9, 11], second cell 10 further.
    // The nested reference's own array counts for its own extents, not for the box it shows inside TOP.
    ExpectBoxNear(r->SingleBox(), CGeLine{10, 9, 12, 11}, "first cell");
    ExpectBoxNear(DrawnBox(*r), CGeLine{10, 9, 22, 11}, "drawn");
    EXPECT_TRUE(r->HitTest(CGeLine{21.9, 9.9, 22.1, 10.1}, 1, 1));   // right edge of the second cell
    EXPECT_FALSE(r->HitTest(CGeLine{20.9, 9.9, 21.1, 10.1}, 1, 1));  // its middle
    VzSnapRequest request;
    request.modes = kSnapEnd;
    request.cursor = CGePoint{22.05, 11.05};
    request.aperture = 0.2;
    ASSERT_TRUE(r->Snap(request));
    EXPECT_NEAR(request.point.x, 22, 1e-12);
    EXPECT_NEAR(request.point.y, 11, 1e-12);
}

// A definition inside a nested reference's block shows the nested reference's value, and is picked where
// that value is drawn (the outer reference has no attribute of that tag at all).
TEST_F(BlockRefPickTest, NestedAttributeIsPickedWhereItIsDrawn) {
    VzDbBlock* inner = UnitSquareBlock(u"INNER");
    ASSERT_TRUE(inner->AddAttdef(0, u"NOTE", u"P", u"n", CGePoint{2, 0}, 0, 1.0, 1.0, 0.0, 0.0));
    inner->Update();
    VzDbBlock* outer = drawing.Blocks().FindOrAdd(u"OUTER", nullptr);
    VzDbBlockRef* nested = Ref(outer, inner, 0, 0);
    nested->FindAttrib(u"NOTE")->SetValue(u"WWWWWWWWWWWWWWWW");
    VzDbBlockRef* r = Ref(model, outer, 100, 0);
    drawing.UpdateAllBlocks();
    EXPECT_EQ(r->AttribCount(), 0u);
    EXPECT_GT(r->extents.x2, 108.0);  // the value's text counts for the outer box too
    // A box across the middle of the text, far from the square.
    EXPECT_TRUE(r->HitTest(CGeLine{105, 0.2, 106, 0.8}, 1, 0));
    EXPECT_FALSE(r->HitTest(CGeLine{105, 3, 106, 4}, 1, 0));
}

// Exploding the first cell gives copies whose boxes together are the reference's box; an attribute
// definition leaves a text of the reference's value; a 2 by 2 array is exploded once.
TEST_F(BlockRefPickTest, ExplodeCopiesTheFirstCellInPlace) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    b->SetBasePoint(CGePoint{0.5, 0.5});
    // Small enough to stay inside the square, so that the first cell's box is the square's.
    ASSERT_TRUE(b->AddAttdef(0, u"ROOM", u"P", u"R0", CGePoint{0.1, 0.1}, 0, 0.1, 1.0, 0.0, 0.0));
    ASSERT_TRUE(b->AddAttdef(VzDbAttdef::kAttInvisible, u"SECRET", u"P", u"S", CGePoint{0, 0}, 0, 0.2, 1.0, 0.0, 0.0));
    b->Update();
    VzDbBlockRef* r = Ref(model, b, 7, -3);
    ASSERT_TRUE(r->SetScale(2, -2));
    r->SetAngle(0.4);
    ASSERT_TRUE(r->SetArrayRows(2));
    ASSERT_TRUE(r->SetArrayColumns(2));
    r->FindAttrib(u"ROOM")->SetValue(u"K");
    r->Update();
    const CGeLine cell = r->SingleBox();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(r->Explode(count, first));
    EXPECT_EQ(count, 5);  // four lines and the text; the invisible attribute leaves nothing
    ASSERT_NE(first, nullptr);
    CGeLine box;
    bool any = true;
    int texts = 0;
    for (VzDbEntity* e = first; e; e = model->NextEntity(e)) {
        EXPECT_EQ(e->owner, model);
        EXPECT_FALSE(e->IsChanged());
        if (e->type == kEntTypeText) {
            ++texts;
            EXPECT_EQ(static_cast<VzDbText*>(e)->Text(), u"K");
        }
        if (any) {
            box = e->extents;
            any = false;
        } else {
            box = CGeLine{std::min(box.x1, e->extents.x1), std::min(box.y1, e->extents.y1),
                          std::max(box.x2, e->extents.x2), std::max(box.y2, e->extents.y2)};
        }
    }
    EXPECT_EQ(texts, 1);
    ExpectBoxNear(box, cell, "exploded");
    // The reference stays; the caller erases it.
    EXPECT_FALSE(r->IsErased());
    VzDbBlockRef unbound(model);
    EXPECT_FALSE(unbound.Explode(count, first));
    EXPECT_EQ(count, 0);
}

// An attribute definition shows the reference's value: the reference's box covers that text, follows a
// longer value, and leaves out an invisible one.
TEST_F(BlockRefPickTest, AttributeValuesCountForTheExtents) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    VzDbAttdef* def = b->AddAttdef(0, u"NOTE", u"P", u"x", CGePoint{0, 2}, 0, 1.0, 1.0, 0.0, 0.0);
    ASSERT_NE(def, nullptr);
    b->Update();
    VzDbBlockRef* r = Ref(model, b, 0, 0);
    r->Update();
    EXPECT_GT(r->extents.y2, 2.0);  // the value's text above the square
    r->FindAttrib(u"NOTE")->SetValue(u"a much longer value than the square is wide");
    r->Update();
    EXPECT_GT(r->extents.x2, 5.0);
    EXPECT_GT(DrawnBox(*r).x2, 5.0);  // and it is drawn
    EXPECT_TRUE(r->HitTest(CGeLine{0.9, 1.9, 50, 3.5}, 1, 0));
    ASSERT_TRUE(def->SetAttFlags(VzDbAttdef::kAttInvisible));
    b->Update();
    r->UpdateAttribs(false);
    r->Update();
    EXPECT_DOUBLE_EQ(r->extents.y2, 1.0);
    EXPECT_DOUBLE_EQ(r->extents.x2, 1.0);
}

}  // namespace
}  // namespace undo_test

