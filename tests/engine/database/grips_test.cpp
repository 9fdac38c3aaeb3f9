// The selection set's list work and its grip rebuild, and where grip markers are drawn.

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "database/layer.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "db_entity_fixture.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace {

// An entity with a chosen number of grips: grip i lies at (i, 10 * serial), kind `kind`, angle 0.25 * i;
// it writes the value only for kind 6. Its extents are given.
class GripStub : public VzDbEntity {
public:
    // The box is handed to SetExtents once here, so a test chooses exactly what the entity adds to
    // the selection bounds, independent of its grips.
    GripStub(VzDbBlock* owner, int gripCount, const CGeLine& box, int16_t type = 1001)
        : VzDbEntity(owner, 0, type), gripCount_(gripCount) {
        SetExtents(box);
    }
    // Returning false for an index outside 0 to gripCount_ - 1 is what ends an enumeration, and
    // the record is then left untouched. The y coordinate is ten times the grip count: a stub with
    // three grips gives (0, 30), (1, 30) and (2, 30).
    bool GetGrip(int index, VzGrip& out) const override {
        // Counted before the range check, so the refused call past the last grip counts too.
        ++calls;
        if (index < 0 || index >= gripCount_)
            return false;
        out.point = CGePoint{double(index), 10.0 * gripCount_};
        out.basePoint = CGePoint{-1.0, -1.0};
        out.kind = kind;
        out.angle = 0.25 * index;
        // For other kinds the caller's record keeps whatever value it held before the call;
        // GripsComeFromTheEntityInSelectionOrder depends on this.
        if (kind == 6)
            out.value = 7.5;
        out.tag = 0;
        return true;
    }
    // Public so that a test can change it between adding the stub and building the grips.
    uint8_t kind = 0;
    // Mutable because GetGrip is const but still has to count its calls.
    mutable int calls = 0;

private:
    int gripCount_;
};

// The pointers are borrowed from the selection's current list. A rebuild replaces that list, so
// collect them again after each BuildGrips instead of keeping an earlier result.
std::vector<const VzGrip*> GripsOf(const VzSelection& sel) {
    std::vector<const VzGrip*> out;
    for (const CQyObject* g = sel.Grips().GetFirst(); g; g = g->GetNextItem())
        out.push_back(static_cast<const VzGrip*>(g));
    return out;
}

}  // namespace

class GripsTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        // The selection settings are reached through a global accessor and outlive a single test.
        // Several tests change the entity limit or switch grips off, and others count on the
        // default limit, so both ends of a test restore the defaults.
        EngineSelSettings().Reset();
    }
    void TearDown() override {
        EngineSelSettings().Reset();
        DbEntityTest::TearDown();
    }

    // AddEntity hands back the pointer it was given when it accepts the entity. From then on tests
    // go through the block, as with DestroyEntity, and do not delete the stub themselves.
    GripStub* AddStub(int grips, const CGeLine& box = CGeLine{0, 0, 1, 1}) {
        auto* e = new GripStub(ms, grips, box);
        EXPECT_EQ(ms->AddEntity(e), e);
        return e;
    }

    // A polyline of `count` vertices on a zigzag, vertex i at (i, i % 7), no bulge.
    VzDbPolyline* AddZigzag(int32_t count, int32_t fit) {
        auto* pl = new VzDbPolyline(ms);
        EXPECT_EQ(ms->AddEntity(pl), pl);
        pl->fit = fit;
        // Vertices are linked in rising order, so a vertex's x equals its number and a misnumbered
        // grip shows at once. Vertex 2500 lies at (2500, 1), and vertex 3000 at (3000, 4).
        for (int32_t i = 0; i < count; ++i)
            pl->LinkVertex(new VzVertex(pl, CGePoint{double(i), double(i % 7)}, 0.0, 0.0, 0.0));
        pl->Update();
        return pl;
    }
};

// ---- marker points ----

TEST(GripMarker, DistanceAlongTheAngleByKind) {
    struct Case {
        uint8_t kind;
        double angle, pixel;
        int32_t size;
        double dx, dy;
    };
    // The cosine of this rounded quarter turn is not exactly zero, which is one reason the results
    // are compared with a tolerance.
    const double h = std::numbers::pi / 2;
    // For kinds 2, 3 and 7 the distance is the grip size plus a fixed number of pixels, times the
    // size of a pixel. Kinds 0, 4 and 6 get a non-zero angle and a large pixel, so an offset
    // wrongly applied to them could not go unnoticed.
    const Case cases[] = {
        {1, 0.0, 0.01, 4, 0.32, 0.0},   // rotation grip: 32 pixels whatever the grip size
        {1, 0.0, 0.01, 40, 0.32, 0.0},
        {2, h, 0.5, 4, 0.0, 8.0},       // (4 + 12) * 0.5 upwards
        {3, 0.0, 1.0, 5, 30.0, 0.0},    // 5 + 25
        {7, std::numbers::pi, 2.0, 6, -32.0, 0.0},  // (6 + 10) * 2 to the left
        {0, 1.0, 3.0, 4, 0.0, 0.0},     // point grips are drawn at their point
        {6, 1.0, 3.0, 4, 0.0, 0.0},
        {4, 1.0, 3.0, 4, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        VzGrip g;
        // A point away from the origin shows that the offset is added to it: the kind 2 case must
        // end at (2, 5), not at (0, 8).
        g.point = CGePoint{2.0, -3.0};
        g.kind = c.kind;
        g.angle = c.angle;
        const CGePoint m = g.GetMarkerPoint(c.pixel, c.size);
        EXPECT_NEAR(m.x, 2.0 + c.dx, 1e-12) << int(c.kind);
        EXPECT_NEAR(m.y, -3.0 + c.dy, 1e-12) << int(c.kind);
    }
}

// ---- the list work ----

TEST_F(GripsTest, SelectTwiceAndUnselectTwice) {
    GripStub* a = AddStub(2);
    VzSelection& sel = ms->selection;
    // Select returns whether the state changed, so the repeat gives false and must neither add a
    // second list entry nor raise the count.
    EXPECT_TRUE(sel.Select(a, true));
    EXPECT_FALSE(sel.Select(a, true));
    EXPECT_EQ(sel.Count(), 1u);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(sel.Entities().Count(), 1u);

    EXPECT_TRUE(sel.Select(a, false));
    EXPECT_FALSE(sel.Select(a, false));
    EXPECT_EQ(sel.Count(), 0u);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(sel.Entities().IsEmpty());
}

TEST_F(GripsTest, SelectRefusesNullAndForeignEntities) {
    // A second drawing supplies a model space of its own, so the stub is a valid entity that
    // merely belongs to another block. The refusal must also leave its selected flag unset.
    VzDrawing other;
    other.ResetToDefaults();
    auto* foreign = new GripStub(other.ModelSpace(), 1, CGeLine{});
    other.ModelSpace()->AddEntity(foreign);
    EXPECT_FALSE(ms->selection.Select(nullptr, true));
    EXPECT_FALSE(ms->selection.Select(nullptr, false));
    EXPECT_FALSE(ms->selection.Select(foreign, true));
    EXPECT_FALSE(foreign->IsSelected());
    EXPECT_EQ(ms->selection.Count(), 0u);
}

TEST_F(GripsTest, UnselectingDropsOnlyThatEntitysGrips) {
    // Unequal grip counts tell whose grips were dropped: 5 less a's 2 leaves 3, while losing b's
    // would leave 2.
    GripStub* a = AddStub(2);
    GripStub* b = AddStub(3);
    ms->selection.Select(a, true);
    ms->selection.Select(b, true);
    ms->selection.BuildGrips(false);
    ASSERT_EQ(ms->selection.GripCount(), 5u);

    // There is no rebuild after this call: unselecting itself has to take the entity's grips out
    // of the existing list.
    ASSERT_TRUE(ms->selection.Select(a, false));
    EXPECT_EQ(ms->selection.GripCount(), 3u);
    for (const VzGrip* g : GripsOf(ms->selection))
        EXPECT_EQ(g->entity, b);
    // Freeing the unselected entity leaves nothing behind that points at it.
    EXPECT_TRUE(ms->DestroyEntity(a));
    EXPECT_EQ(ms->selection.GripCount(), 3u);
}

// ---- grips of selected entities ----

TEST_F(GripsTest, GripsComeFromTheEntityInSelectionOrder) {
    GripStub* a = AddStub(3);
    GripStub* b = AddStub(2);
    b->kind = 6;
    // Selected in the reverse of the order they were added, so that selection order and block
    // order give different lists.
    ms->selection.Select(b, true);
    ms->selection.Select(a, true);
    ms->selection.BuildGrips(false);

    const std::vector<const VzGrip*> grips = GripsOf(ms->selection);
    ASSERT_EQ(grips.size(), 5u);
    EXPECT_EQ(ms->selection.GripCount(), 5u);
    const VzDbEntity* owners[] = {b, b, a, a, a};
    const int indexes[] = {0, 1, 0, 1, 2};
    for (size_t i = 0; i < grips.size(); ++i) {
        EXPECT_EQ(grips[i]->entity, owners[i]) << i;
        EXPECT_EQ(grips[i]->index, indexes[i]) << i;
        EXPECT_EQ(grips[i]->point.x, double(indexes[i]));
        EXPECT_EQ(grips[i]->basePoint.x, -1.0);
        EXPECT_DOUBLE_EQ(grips[i]->angle, 0.25 * indexes[i]);
        EXPECT_EQ(grips[i]->picked, 0);
        EXPECT_EQ(grips[i]->locked, 0);
    }
    EXPECT_EQ(grips[0]->kind, 6);
    EXPECT_EQ(grips[0]->value, 7.5);
    // One record serves every call: the value b wrote stays in it for a's grips, which do not write one.
    EXPECT_EQ(grips[2]->value, 7.5);
    // The entity is asked once past its last grip.
    EXPECT_EQ(a->calls, 4);

    // A rebuild replaces the list rather than adding to it.
    ms->selection.BuildGrips(false);
    // The stored count and the real length of the list are checked separately, because they must
    // stay in step.
    EXPECT_EQ(ms->selection.GripCount(), 5u);
    EXPECT_EQ(ms->selection.Grips().Count(), 5u);
}

TEST_F(GripsTest, GripsOffGiveNoGripsEvenInFrameMode) {
    GripStub* a = AddStub(3);
    ms->selection.Select(a, true);
    // Switched off after selecting: the setting acts when grips are built, and the entity stays
    // selected.
    EngineSelSettings().enableGrips = false;
    ms->selection.BuildGrips(false);
    EXPECT_EQ(ms->selection.GripCount(), 0u);
    ms->selection.BuildGrips(true);
    EXPECT_EQ(ms->selection.GripCount(), 0u);
    EXPECT_TRUE(ms->selection.Grips().IsEmpty());
}

TEST_F(GripsTest, EntityLimit) {
    struct Case {
        int32_t limit;
        int selected;
        size_t grips;
    };
    // The limit is inclusive and works as all or nothing: 10 entities of 3 grips give 30, while an
    // eleventh gives 0, not the first 30. A limit of zero or below means no grips, not an
    // unlimited number.
    const Case cases[] = {{10, 10, 30}, {10, 11, 0}, {1, 1, 3}, {0, 1, 0}, {-1, 1, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        ms->selection.Clear();
        EngineSelSettings().gripEntityLimit = c.limit;
        // Clear empties the selection but not the block, so stubs of earlier cases are still
        // there. Only selected entities may count towards the limit.
        for (int i = 0; i < c.selected; ++i)
            ms->selection.Select(AddStub(3), true);
        ms->selection.BuildGrips(false);
        EXPECT_EQ(ms->selection.GripCount(), c.grips) << c.limit << " " << c.selected;
    }
}

TEST_F(GripsTest, GripsOfLockedEntitiesAreLocked) {
    GripStub* a = AddStub(1);
    ms->selection.Select(a, true);

    a->GetLayer()->SetLocked(true);
    ms->selection.BuildGrips(false);
    EXPECT_EQ(GripsOf(ms->selection).at(0)->locked, 1);

    // The layer is unlocked before the drawing is locked, so the next result can come only from
    // the drawing. The last step, with both unlocked, shows that a rebuild does not carry the old
    // mark over.
    a->GetLayer()->SetLocked(false);
    drawing->locked = 1;
    ms->selection.BuildGrips(false);
    EXPECT_EQ(GripsOf(ms->selection).at(0)->locked, 1);

    drawing->locked = 0;
    ms->selection.BuildGrips(false);
    EXPECT_EQ(GripsOf(ms->selection).at(0)->locked, 0);
}

// ---- frame grips ----

TEST_F(GripsTest, SelectionBoundsUniteTheSelectedBoxes) {
    // Starts with non-zero values so that the check below proves an empty selection resets the box
    // as well as returning false.
    CGeLine box{1, 1, 1, 1};
    EXPECT_FALSE(ms->GetSelBounds(box));
    EXPECT_EQ(box.x2, 0.0);

    // Neither box contains the other, so the union takes its lower corner (0, 0) from b and its
    // upper corner (10, 4) from a. Having no grips does not keep an entity out of the bounds.
    GripStub* a = AddStub(0, CGeLine{2, 1, 10, 4});
    GripStub* b = AddStub(0, CGeLine{0, 0, 3, 2});
    AddStub(0, CGeLine{-50, -50, 50, 50});  // not selected
    ms->selection.Select(a, true);
    ms->selection.Select(b, true);
    ASSERT_TRUE(ms->GetSelBounds(box));
    EXPECT_EQ(box.x1, 0.0);
    EXPECT_EQ(box.y1, 0.0);
    EXPECT_EQ(box.x2, 10.0);
    EXPECT_EQ(box.y2, 4.0);
}

TEST_F(GripsTest, FrameGripsOnTheSelectionBox) {
    // The stub offers three grips of its own; in frame mode they are replaced by the ten of the
    // frame.
    GripStub* a = AddStub(3, CGeLine{0, 0, 10, 4});
    ms->selection.Select(a, true);
    ms->selection.BuildGrips(true);
    EXPECT_TRUE(ms->selection.frameMode);

    const std::vector<const VzGrip*> grips = GripsOf(ms->selection);
    ASSERT_EQ(grips.size(), 10u);
    EXPECT_EQ(ms->selection.GripCount(), 10u);
    // Columns are x, y and kind. The first two grips share the centre and differ only in kind; the
    // other eight go round the box from (0, 0) up the left side, along the top, down the right and
    // back to the bottom middle.
    const double expected[10][3] = {{5, 2, 0}, {5, 2, 1}, {0, 0, 0},  {0, 2, 0},  {0, 4, 0},
                                    {5, 4, 0}, {10, 4, 0}, {10, 2, 0}, {10, 0, 0}, {5, 0, 0}};
    for (int i = 0; i < 10; ++i) {
        // Frame grips belong to the whole selection, so code that walks the list must expect a
        // null entity.
        EXPECT_EQ(grips[i]->entity, nullptr);
        EXPECT_EQ(grips[i]->index, i);
        EXPECT_EQ(grips[i]->point.x, expected[i][0]) << i;
        EXPECT_EQ(grips[i]->point.y, expected[i][1]) << i;
        EXPECT_EQ(grips[i]->kind, expected[i][2]) << i;
        EXPECT_EQ(grips[i]->basePoint.x, grips[i]->point.x);
        EXPECT_EQ(grips[i]->basePoint.y, grips[i]->point.y);
        EXPECT_EQ(grips[i]->angle, 0.0);
    }

    // Frame mode holds for later rebuilds until the selection is cleared, and it is not bound by the
    // entity limit.
    EngineSelSettings().gripEntityLimit = 0;
    ms->selection.BuildGrips(false);
    EXPECT_EQ(ms->selection.GripCount(), 10u);
    ms->selection.Clear();
    EXPECT_FALSE(ms->selection.frameMode);
    EXPECT_EQ(ms->selection.GripCount(), 0u);
}

// ---- lines and polylines ----

TEST_F(GripsTest, TenLinesGiveThreeGripsEachElevenGiveNone) {
    std::vector<VzDbLine*> lines;
    for (int i = 0; i < 11; ++i)
        lines.push_back(AddLine(0, i, 10, i));
    for (int i = 0; i < 10; ++i)
        ms->selection.Select(lines[i], true);
    ms->selection.BuildGrips(false);
    ASSERT_EQ(ms->selection.GripCount(), 30u);
    const std::vector<const VzGrip*> grips = GripsOf(ms->selection);
    EXPECT_EQ(grips[3]->entity, lines[1]);
    EXPECT_EQ(grips[5]->index, 2);
    EXPECT_EQ(grips[5]->point.x, 5.0);  // the midpoint grip
    EXPECT_EQ(grips[5]->point.y, 1.0);

    // One entity above the default limit, which drops the grips of the ten lines too.
    ms->selection.Select(lines[10], true);
    ms->selection.BuildGrips(false);
    EXPECT_EQ(ms->selection.GripCount(), 0u);
}

// Large straight polylines get their vertex grips directly. Each grip carries its vertex's number, the one
// the polyline's own grip numbering gives that vertex, so dragging a grip moves the vertex it was drawn on.
TEST_F(GripsTest, LargeStraightPolylineGripsAreNumberedByVertex) {
    // With every bulge at zero, each of these fit values counts as straight and must give the same
    // grips.
    for (int32_t fit : {kFitBulge, kFitRound, kFitLinQuad}) {
        ms->selection.Clear();
        VzDbPolyline* pl = AddZigzag(3001, fit);
        ms->selection.Select(pl, true);
        ms->selection.BuildGrips(false);
        const std::vector<const VzGrip*> grips = GripsOf(ms->selection);
        ASSERT_EQ(grips.size(), 3001u) << fit;
        EXPECT_EQ(ms->selection.GripCount(), 3001u);
        for (int32_t i = 0; i < 3001; ++i) {
            const VzGrip& g = *grips[i];
            ASSERT_EQ(g.entity, pl);
            ASSERT_EQ(g.index, i);
            ASSERT_EQ(g.point.x, double(i));
            ASSERT_EQ(g.point.y, double(i % 7));
            ASSERT_EQ(g.basePoint.x, g.point.x);
            ASSERT_EQ(g.basePoint.y, g.point.y);
            ASSERT_EQ(g.kind, 0);
            ASSERT_EQ(g.angle, 0.0);
            ASSERT_EQ(g.value, 0.0);
            ASSERT_EQ(g.picked, 0);
            ASSERT_EQ(g.locked, 0);
            ASSERT_EQ(g.tag, 0);
        }
    }
}

TEST_F(GripsTest, LargePolylineGripsMatchTheEntitysOwnNumbering) {
    // The same polyline just under the size that takes the direct path and just over it.
    for (int32_t count : {3000, 3001}) {
        // The polyline of the previous round stays in the block, so it has to leave the selection
        // before the next one is counted.
        ms->selection.Clear();
        VzDbPolyline* pl = AddZigzag(count, kFitBulge);
        ms->selection.Select(pl, true);
        ms->selection.BuildGrips(false);
        ASSERT_EQ(ms->selection.GripCount(), size_t(count));
        VzGrip own;
        int32_t i = 0;
        for (const VzGrip* g : GripsOf(ms->selection)) {
            // Asks by the number stored in the grip, not by its place in the list, so a direct
            // path that numbered vertices differently would give another point here.
            ASSERT_TRUE(pl->GetGrip(g->index, own)) << count;
            ASSERT_EQ(own.point.x, g->point.x) << count << " " << i;
            ASSERT_EQ(own.point.y, g->point.y) << count << " " << i;
            ++i;
        }
    }
}

TEST_F(GripsTest, DraggingALargePolylineGripMovesItsVertex) {
    VzDbPolyline* pl = AddZigzag(3001, kFitBulge);
    ms->selection.Select(pl, true);
    ms->selection.BuildGrips(false);
    // A grip from the middle of the list: a numbering that is shifted or left at zero would move
    // another vertex. The first vertex is checked below for that reason.
    const VzGrip* grip = GripsOf(ms->selection).at(2500);
    ASSERT_TRUE(pl->MoveGrip(grip->index, CGePoint{-5.0, 99.0}));
    EXPECT_EQ(pl->GetVertex(2500)->x, -5.0);
    EXPECT_EQ(pl->GetVertex(2500)->y, 99.0);
    EXPECT_EQ(pl->FirstVertex()->x, 0.0);
    EXPECT_EQ(pl->FirstVertex()->y, 0.0);
}

TEST_F(GripsTest, LargePolylineWithAnArcOrAFitAsksTheEntity) {
    VzDbPolyline* bulged = AddZigzag(3001, kFitBulge);
    // A single arc among 3001 vertices is enough to rule out the direct path, which yields vertex
    // grips only.
    bulged->GetVertex(10)->bulge = 0.5;
    VzDbPolyline* fitted = AddZigzag(3001, kFitQuad);
    for (VzDbPolyline* pl : {bulged, fitted}) {
        ms->selection.Clear();
        ms->selection.Select(pl, true);
        ms->selection.BuildGrips(false);
        // The entity's own count is the reference, because a fitted polyline need not have one
        // grip per vertex.
        const size_t expected = pl->GetGripCount();
        ASSERT_EQ(ms->selection.GripCount(), expected);
        int32_t i = 0;
        for (const VzGrip* g : GripsOf(ms->selection))
            ASSERT_EQ(g->index, i++);
    }
    // The bulge adds its arc-midpoint grip after the vertex grips.
    EXPECT_EQ(bulged->GetGripCount(), 3002u);
}

TEST_F(GripsTest, LargePolylineGripsOfALockedLayerAreLocked) {
    VzDbPolyline* pl = AddZigzag(3001, kFitBulge);
    // The direct path does not take its grips from GetGrip, so the lock mark is checked for it
    // separately, at both ends of the list.
    pl->GetLayer()->SetLocked(true);
    ms->selection.Select(pl, true);
    ms->selection.BuildGrips(false);
    const std::vector<const VzGrip*> grips = GripsOf(ms->selection);
    ASSERT_EQ(grips.size(), 3001u);
    EXPECT_EQ(grips.front()->locked, 1);
    EXPECT_EQ(grips.back()->locked, 1);
}
