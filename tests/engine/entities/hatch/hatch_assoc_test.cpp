// Associative hatches follow their boundary entity through every kind of edit, with undo and redo, and a
// deleted boundary leaves the hatch plain with its last boundary, never holding on to the entity.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hatch_fixture.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/circle.h"
#include "entities/linear/polyline.h"

namespace undo_test {
namespace {

class HatchAssocTest : public HatchFixture {
protected:
    VzDbEntity* Boundary(bool circle) {
        if (circle) {
            VzDbCircle* c = model->AddCircle({2, 1}, 3);
            c->Update();
            return c;
        }
        VzDbPolyline* pl = model->NewPolyline();
        for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{8, 0}, CGePoint{8, 5}, CGePoint{3, 7}, CGePoint{0, 5}})
            pl->AddVertex(p);
        pl->SetClosed(true);
        pl->Update();
        return pl;
    }
    VzDbHatch* HatchOf(VzDbEntity* boundary) {
        VzDbHatch* h = NewHatch();
        EXPECT_TRUE(h->AddBoundaryEntity(boundary));
        VzHatchPatternLine line;
        EXPECT_TRUE(MakeHatchPatternLine(0.5, 0, 0, 0, 0.5, nullptr, 0, line));
        h->SetPatternLines({line});
        h->Update();
        return h;
    }
    static bool Same(const std::vector<CGePoint>& a, const std::vector<CGePoint>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > 1e-9 || std::fabs(a[i].y - b[i].y) > 1e-9)
                return false;
        return true;
    }
    // The hatch covers its boundary entity: the same box (the outline's points reach the entity's extremes),
    // and segments that lie within it.
    static void ExpectOnBoundary(const VzDbHatch& h, VzDbEntity& e, const std::string& name) {
        if (e.IsChanged())
            e.Update();  // the entity's own extents, as the block brings them up to date
        EXPECT_NEAR(h.extents.x1, e.extents.x1, 1e-9) << name;
        EXPECT_NEAR(h.extents.y1, e.extents.y1, 1e-9) << name;
        EXPECT_NEAR(h.extents.x2, e.extents.x2, 1e-9) << name;
        EXPECT_NEAR(h.extents.y2, e.extents.y2, 1e-9) << name;
        ASSERT_GT(h.Segments().size(), 2u) << name;
        for (const VzHatchDash& d : h.Segments())
            EXPECT_TRUE(d.box.x1 >= e.extents.x1 - 1e-9 && d.box.x2 <= e.extents.x2 + 1e-9 &&
                        d.box.y1 >= e.extents.y1 - 1e-9 && d.box.y2 <= e.extents.y2 + 1e-9)
                << name;
    }
};

TEST_F(HatchAssocTest, HatchFollowsItsBoundaryThroughEveryEditUndoAndRedo) {
    struct Edit {
        const char* name;
        std::function<void(HatchAssocTest&, VzDbEntity&)> apply;
    };
    const std::vector<Edit> edits = {
        {"setter",
         [](HatchAssocTest&, VzDbEntity& e) {
             if (e.type == kEntTypeCircle)
                 ASSERT_TRUE(static_cast<VzDbCircle&>(e).SetRadius(4.5));
             else
             {
                 auto& pl = static_cast<VzDbPolyline&>(e);
                 ASSERT_TRUE(pl.SetVertexPoint({4, 9}, pl.GetVertex(3), 3));
             }
         }},
        {"grip",
         [](HatchAssocTest&, VzDbEntity& e) {
             VzGrip grip;
             ASSERT_TRUE(e.GetGrip(1, grip));
             bool moved = false;
             EditEntity(e, [&](VzDbEntity& x) { moved = x.MoveGrip(1, {grip.point.x + 1.5, grip.point.y + 0.5}); });
             ASSERT_TRUE(moved);
         }},
        {"move", [](HatchAssocTest& t, VzDbEntity&) { ASSERT_EQ(t.model->SelMove({3.5, -2.25}, false, false), 1); }},
        {"rotate", [](HatchAssocTest& t, VzDbEntity&) { ASSERT_EQ(t.model->SelRotate({1, 1}, 0.7, false, false), 1); }},
        {"scale", [](HatchAssocTest& t, VzDbEntity&) { ASSERT_EQ(t.model->SelScale({-1, 2}, 1.75, false, false), 1); }},
        {"mirror",
         [](HatchAssocTest& t, VzDbEntity&) { ASSERT_EQ(t.model->SelMirror(CGeLine{0, 0, 1, 2}, false, false), 1); }},
    };
    for (const bool circle : {true, false}) {
        for (const Edit& edit : edits) {
            const std::string name = std::string(circle ? "circle " : "polyline ") + edit.name;
            VzDbEntity* boundary = Boundary(circle);
            VzDbHatch* h = HatchOf(boundary);
            ExpectOnBoundary(*h, *boundary, name + " at first");
            model->selection.Clear();
            ASSERT_TRUE(model->SelectEntity(boundary, true));
            const std::vector<CGePoint> before = Points(*h);
            drawing.undo.Clear();
            drawing.undo.BeginGroup();
            edit.apply(*this, *boundary);
            drawing.undo.EndGroup();
            model->UpdateExtents(nullptr);
            const std::vector<CGePoint> after = Points(*h);
            EXPECT_FALSE(Same(after, before)) << name;
            ExpectOnBoundary(*h, *boundary, name);
            EXPECT_TRUE(h->IsAssociatedWith(boundary)) << name;

            ASSERT_TRUE(drawing.undo.Undo(model)) << name;
            EXPECT_TRUE(Same(Points(*h), before)) << name << " undone";
            ExpectOnBoundary(*h, *boundary, name + " undone");
            ASSERT_TRUE(drawing.undo.Redo(model)) << name;
            EXPECT_TRUE(Same(Points(*h), after)) << name << " redone";
            ExpectOnBoundary(*h, *boundary, name + " redone");
            model->selection.Clear();
        }
    }
}

// Erasing the boundary (and undoing and redoing that) leaves the hatch plain with its last boundary; once the
// entity is freed for good the hatch still updates, transforms and draws on its own points.
TEST_F(HatchAssocTest, DeletedBoundaryLeavesNoReference) {
    for (const bool circle : {true, false}) {
        SCOPED_TRACE(circle ? "circle" : "polyline");
        VzDbEntity* boundary = Boundary(circle);
        VzDbHatch* h = HatchOf(boundary);
        const std::vector<CGePoint> last = Points(*h);
        model->selection.Clear();
        ASSERT_TRUE(model->SelectEntity(boundary, true));
        drawing.undo.Clear();
        drawing.undo.BeginGroup();
        model->SelErase();
        drawing.undo.EndGroup();
        EXPECT_FALSE(h->IsAssociative());
        EXPECT_EQ(h->AssociatedCount(), 0u);
        EXPECT_FALSE(h->RefersToEntity(boundary));
        EXPECT_TRUE(Same(Points(*h), last));

        ASSERT_TRUE(drawing.undo.Undo(model));
        EXPECT_FALSE(boundary->IsErased());
        EXPECT_FALSE(h->RefersToEntity(boundary));
        h->Update();
        EXPECT_TRUE(Same(Points(*h), last));
        ASSERT_TRUE(drawing.undo.Redo(model));
        EXPECT_TRUE(boundary->IsErased());
        h->Update();
        EXPECT_TRUE(Same(Points(*h), last));

        // Freed for good: the hatch neither reads it nor loses its boundary.
        drawing.undo.Clear();
        VzDbEntity* const doomed[] = {boundary};
        EXPECT_EQ(model->DestroyEntities(doomed), 1u);
        h->Update();
        EXPECT_TRUE(Same(Points(*h), last));
        const double x1 = h->extents.x1;
        h->Move({1, 1});
        EXPECT_NEAR(h->extents.x1, x1 + 1, 1e-12);
        EXPECT_GT(h->Segments().size(), 2u);
    }

    // A boundary entity freed without the hatch being told: its id is looked up and not found, and the
    // hatch lets go and keeps its last boundary instead of losing it.
    VzDbEntity* boundary = Boundary(true);
    VzDbHatch* h = HatchOf(boundary);
    const std::vector<CGePoint> last = Points(*h);
    boundary->flags &= ~kEntHatchBoundary;  // the block does not tell the hatch
    VzDbEntity* const doomed[] = {boundary};
    EXPECT_EQ(model->DestroyEntities(doomed), 1u);
    h->Update();
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_TRUE(Same(Points(*h), last));
}

}  // namespace
}  // namespace undo_test
