// A trim or an extend is one undo step: undo gives back every entity's file record byte for byte, redo the
// state after the edit; each change fires its event once.

#include <functional>
#include <string>

#include "edit_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/ellipse.h"

namespace {

// Trims or extends entities against selected edges and checks undo, redo and the events fired. A
// case only describes its edit: the test loop calls make to build the entity and its edges, then
// Run to trim or extend. The last test instead edits two lines inside one group held open by the
// caller. Order matters: what make creates must be cleared from undo, or made before listening
// starts, so that only the edit is measured.
class EditUndoTest : public EditTest {
protected:
    struct Case {
        std::string name;
        std::function<VzDbEntity*(EditUndoTest&)> make;  // the entity to edit; edges selected
        // For a trim this lies on the stretch to remove, for an extend near the end that grows.
        CGePoint pick;
        bool extend = false;
        // Entities the edit adds. The original is erased and replaced, so even an extend adds 1.
        size_t pieces = 1;
    };

    static std::vector<Case> Cases() {
        return {
            {"line crossed twice",
             [](EditUndoTest& t) {
                 VzDbLine* l = t.Line(0, 0, 10, 0);
                 l->SetStartZ(3.0);
                 l->SetEndWidth(0.5);
                 // The cuts fall at x = 3 and x = 6 and the pick at x = 5 lies between them, so 0
                 // to 3 and 6 to 10 remain.
                 t.Edge(3, -1, 3, 1);
                 t.Edge(6, -1, 6, 1);
                 return l;
             },
             {5, 0}, false, 2},
            {"closed polyline across its start",
             [](EditUndoTest& t) {
                 VzDbPolyline* p = t.Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
                 p->elevation = 2.0;
                 // The stretch picked at (0, 1) runs from (0, 5) through the start vertex (0, 0)
                 // to (3, 0). It spans the last and the first segment, and the rest must stay one
                 // piece.
                 t.Edge(3, -1, 3, 11);
                 t.Edge(-1, 5, 11, 5);
                 return p;
             },
             {0, 1}, false, 1},
            {"rectangle",
             [](EditUndoTest& t) {
                 VzDbRect* r = t.ms->AddRect({0, 0}, 10, 6, 0.3, 0.0, 0);
                 t.Edge(-20, 0, 20, 0);
                 return r;
             },
             {5.5, 0.5}, false, 1},
            {"circle",
             [](EditUndoTest& t) {
                 VzDbCircle* c = t.ms->AddCircle({0, 0}, 5);
                 t.Edge(-6, 1, 6, 1);
                 return c;
             },
             {0, 5}, false, 1},
            {"arc cut twice",
             [](EditUndoTest& t) {
                 VzDbArc* a = t.ms->AddArc({0, 0}, 5, 0.1, 3.0);
                 a->SetStartElevation(1.0);
                 // The edges meet the arc at about 1.16 and 1.98 radians; their lower crossings
                 // lie outside 0.1 to 3.0 and must not count.
                 t.Edge(2, -6, 2, 6);
                 t.Edge(-2, -6, -2, 6);
                 return a;
             },
             {0, 5}, false, 2},
            {"ellipse",
             [](EditUndoTest& t) {
                 VzDbEllipse* e = t.ms->AddEllipse({0, 0}, 6, 3, 0.4, 0, 0);
                 t.Edge(-7, 1, 7, 1);
                 return e;
             },
             {0, 3.5}, false, 1},
            {"arc extended",
             [](EditUndoTest& t) {
                 VzDbArc* a = t.ms->AddArc({0, 0}, 5, 0, 1.5);
                 // Growing from 1.5 radians, the end meets this edge first at (-3, 4), about 2.21
                 // radians.
                 t.Edge(-3, -10, -3, 10);
                 return a;
             },
             {0.5, 4.9}, true, 1},
            {"elliptic arc extended",
             [](EditUndoTest& t) {
                 VzDbEllipse* e = t.ms->AddEllipse({0, 0}, 6, 3, 0.0, 0.0, 1.5);
                 t.Edge(-4, -10, -4, 10);
                 return e;
             },
             {0.5, 2.9}, true, 1},
            {"line extended",
             [](EditUndoTest& t) {
                 VzDbLine* l = t.Line(0, 0, 10, 0);
                 l->SetEndZ(5.0);
                 t.Edge(15, -1, 15, 1);
                 return l;
             },
             {9, 0}, true, 1},
            {"polyline extended",
             [](EditUndoTest& t) {
                 VzDbPolyline* p = t.Pline({{0, 0}, {10, 0}, {10, 10}}, false);
                 t.Edge(-5, -1, -5, 1);
                 return p;
             },
             {2, 0}, true, 1},
        };
    }

    bool Run(const Case& c, VzDbEntity* e) {
        return c.extend ? ms->ExtendEntity(e, c.pick, 0.1) : ms->TrimEntity(e, c.pick);
    }
};

TEST_F(EditUndoTest, OneStepRestoresEveryRecordExactlyAndRedoes) {
    for (const Case& c : Cases()) {
        SetUp();
        VzDbEntity* e = c.make(*this);
        // Drops the steps left by make; otherwise the second Undo below could succeed on one of
        // them.
        drawing->undo.Clear();
        const auto before = State();
        const uint64_t last = LastId();
        ASSERT_TRUE(Run(c, e)) << c.name;
        EXPECT_EQ(AddedAfter(last).size(), c.pieces) << c.name;
        EXPECT_FALSE(drawing->undo.IsGroupOpen()) << c.name;
        const auto after = State();
        ASSERT_TRUE(drawing->undo.Undo(ms)) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_FALSE(drawing->undo.Undo(ms)) << c.name << ": the edit was one step";
        ASSERT_TRUE(drawing->undo.Redo(ms)) << c.name;
        EXPECT_EQ(State(), after) << c.name;
        TearDown();
    }
}

TEST_F(EditUndoTest, EachChangeFiresOnce) {
    for (const Case& c : Cases()) {
        SetUp();
        VzDbEntity* e = c.make(*this);
        // Listening starts after make, so the additions of the entity and its edges are not
        // counted.
        Listen(VZ_EVENT_ADDENTITY);
        Listen(VZ_EVENT_ENTERASE);
        ASSERT_TRUE(Run(c, e)) << c.name;
        EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), c.pieces) << c.name;
        EXPECT_EQ(CountFired(VZ_EVENT_ENTERASE), 1u) << c.name;
        TearDown();
    }
}

// An edit inside a group the caller holds open joins that group.
TEST_F(EditUndoTest, JoinsTheCallersGroup) {
    VzDbLine* a = Line(0, 0, 10, 0);
    VzDbLine* b = Line(0, 2, 10, 2);
    Edge(5, -1, 5, 3);
    drawing->undo.Clear();
    const auto before = State();
    drawing->undo.BeginGroup();
    ASSERT_TRUE(ms->TrimEntity(a, {1, 0}));
    ASSERT_TRUE(ms->TrimEntity(b, {9, 2}));
    drawing->undo.EndGroup();
    // A single Undo must bring back both lines; had either trim closed the group, only the second
    // would return.
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(State(), before);
}

}  // namespace
