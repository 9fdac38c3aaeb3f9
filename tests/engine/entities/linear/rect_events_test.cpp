// What a host procedure hears of the rectangle's changes, and undo and redo of them.

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/entity_create.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Everything of a rectangle that its setters and edits can change.
struct RectState {
    VzRectGeom g;
    bool clockwise;
    int start;

    // Copies the values out, so a snapshot stays as it was while the rectangle is edited, undone
    // and redone.
    static RectState Of(const VzDbRect& r) { return RectState{r.Geom(), r.IsClockwise(), r.StartCorner()}; }
    // Compares the doubles exactly: undo and redo must bring back the stored values themselves,
    // not values within a tolerance.
    bool operator==(const RectState& o) const {
        return g.cx == o.g.cx && g.cy == o.g.cy && g.width == o.g.width && g.height == o.g.height &&
               g.angle == o.g.angle && g.radius == o.g.radius && g.chamfer == o.g.chamfer &&
               clockwise == o.clockwise && start == o.start;
    }
};

// Key state and property exchange are shared engine objects, so they are reset before and after a
// test; a Ctrl left down would change the grip edits of a later one. The log takes property
// changes and entity creations.
class RectEventsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    RectEventsTest() {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~RectEventsTest() override {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
    }

    // Gives the property ids of the logged changes in the order they came, then empties the whole
    // log, creation events included. A second call in a row therefore returns nothing.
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

// Runs one edit per case and checks the ids heard, the changed mark, then the state after one undo
// and one redo. The ids are 5371 and 5372 for the centre's x and y, 5374 width, 5375 height, 5376
// angle, 5377 radius and 5378 chamfer.
TEST_F(RectEventsTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbRect&)>;
    struct Case {
        const char* name;
        Op op;
        // Expected ids in order; empty where the edit is refused or sets the value already there.
        std::vector<int32_t> events;
        bool ctrl = false;
    };
    // The rectangle spans 0 to 10 in x and 0 to 4 in y. The left middle grip at x -20 keeps the
    // right side at 10: width 30, centre x -5, centre y untouched. The top grip at y -1.5 passes
    // the bottom side at 0: height 1.5, centre y -0.75, radius down to 0.75. SetShape gets the old
    // centre, so 5371 and 5372 are not expected.
    const Case cases[] = {
        {"centre x", [](VzDbRect& r) { r.SetCenterX(2); }, {5371}},
        {"centre", [](VzDbRect& r) { r.SetCenter(CGePoint{3, 4}); }, {5371, 5372}},
        {"width", [](VzDbRect& r) { r.SetWidth(12); }, {5374}},
        // Width 1 with height 4 and radius 1: the radius comes down to 0.5 after the width.
        {"width clamps radius", [](VzDbRect& r) { r.SetWidth(1); }, {5374, 5377}},
        {"height clamps radius", [](VzDbRect& r) { r.SetHeight(0.5); }, {5375, 5377}},
        {"width refused", [](VzDbRect& r) { EXPECT_FALSE(r.SetWidth(0.00001)); }, {}},
        {"same width", [](VzDbRect& r) { EXPECT_TRUE(r.SetWidth(10)); }, {}},
        {"angle", [](VzDbRect& r) { r.SetAngle(-pi / 2); }, {5376}},
        {"radius", [](VzDbRect& r) { r.SetCornerRadius(1.5); }, {5377}},
        {"radius clamped to half", [](VzDbRect& r) { r.SetCornerRadius(5); }, {5377}},
        {"tiny radius is 0", [](VzDbRect& r) { r.SetCornerRadius(0.000001); }, {5377}},
        {"chamfer", [](VzDbRect& r) { r.SetChamfer(true); }, {5378}},
        {"move", [](VzDbRect& r) { r.Move(CGePoint{1, 0}); }, {5371}},
        {"scale up", [](VzDbRect& r) { r.Scale(CGePoint{1, 1}, 2, -3); }, {5371, 5372, 5374, 5375, 5377}},
        {"scale down", [](VzDbRect& r) { r.Scale(CGePoint{0, 0}, 0.25, 0.5); }, {5371, 5372, 5374, 5375, 5377}},
        {"rotate", [](VzDbRect& r) { r.Rotate(CGePoint{0, 0}, pi / 2); }, {5371, 5372, 5376}},
        {"mirror", [](VzDbRect& r) { r.Mirror(0, 0, 0, 1); }, {5371, 5376}},
        {"grip centre", [](VzDbRect& r) { r.MoveGrip(0, CGePoint{0, 0}); }, {5371, 5372}},
        {"grip rotation", [](VzDbRect& r) { r.MoveGrip(1, CGePoint{1, 3}); }, {5376}},
        {"grip left middle", [](VzDbRect& r) { r.MoveGrip(3, CGePoint{-20, 0}); }, {5371, 5374}},
        {"grip top, radius clamped", [](VzDbRect& r) { r.MoveGrip(5, CGePoint{0, -1.5}); },
         {5372, 5375, 5377}},
        {"grip corner with ctrl", [](VzDbRect& r) { r.MoveGrip(2, CGePoint{-12, -3}); },
         {5371, 5372, 5374, 5375}, true},
        {"shape", [](VzDbRect& r) { r.SetShape(CGePoint{5, 2}, 3, 3, 2, 0.5, true, true); },
         {5374, 5375, 5376, 5377, 5378}},
    };
    for (const Case& c : cases) {
        VzDbRect* r = model->AddRect(CGePoint{5, 2}, 10, 4, 0, 1, 0);
        ASSERT_NE(r, nullptr);
        EngineKeyState().ctrl = c.ctrl;
        // Drops the creation event, so what is logged from here on comes from the edit.
        log.events.clear();
        const RectState before = RectState::Of(*r);
        // Undo is called once below, so an edit that changes several values, such as a scale, has
        // to sit in one group.
        drawing.undo.BeginGroup();
        c.op(*r);
        drawing.undo.EndGroup();
        EngineKeyState().Reset();
        const RectState after = RectState::Of(*r);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // Works as a check because a rectangle fresh from AddRect is not marked as changed.
        EXPECT_EQ(r->IsChanged(), !c.events.empty()) << c.name;
        // With nothing changed, the case has no step of its own to undo.
        if (c.events.empty())
            continue;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_TRUE(RectState::Of(*r) == before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_TRUE(RectState::Of(*r) == after) << c.name;
        log.events.clear();
    }
}

TEST_F(RectEventsTest, WorkedResultsOfEdits) {
    VzDbRect* r = model->AddRect(CGePoint{0, 0}, 10, 5, 0, 0, 0);
    // Lower-left corner grip with Ctrl to 20 from the right side and 5 from the top: 20 by 10.
    EngineKeyState().ctrl = true;
    // The upper-right corner (5, 2.5) stays fixed. The pointer gives width 5 + 15 = 20 and height
    // 2.5 + 2.5 = 5; with Ctrl the 2 to 1 proportion is kept, so the height becomes 10.
    r->MoveGrip(2, CGePoint{-15, -2.5});
    EXPECT_DOUBLE_EQ(r->Width(), 20);
    EXPECT_DOUBLE_EQ(r->Height(), 10);
    CGePoint p[8];
    r->GetCornerAndMidPoints(p);
    // Point 4 is the upper-right corner, opposite the dragged one.
    EXPECT_DOUBLE_EQ(p[4].x, 5);
    EXPECT_DOUBLE_EQ(p[4].y, 2.5);
    EngineKeyState().Reset();
    VzDbRect* plain = model->AddRect(CGePoint{0, 0}, 10, 5, 0, 0, 0);
    plain->MoveGrip(2, CGePoint{-15, -2.5});
    EXPECT_DOUBLE_EQ(plain->Width(), 20);
    EXPECT_DOUBLE_EQ(plain->Height(), 5);
    // A grip that would make a side vanish changes nothing.
    log.events.clear();
    // The rectangle now runs from x -15 to 5, so the left grip on x 5 would give width 0.
    plain->MoveGrip(3, CGePoint{5, 0});
    EXPECT_EQ(plain->Width(), 20);
    EXPECT_TRUE(PropEvents().empty());

    // Mirror about the y axis: angle pi, direction and start corner kept.
    VzDbRect* m = model->AddRect(CGePoint{3, 1}, 4, 2, 0, 0, 0);
    m->SetClockwise(false);
    m->SetStartCorner(2);
    m->Mirror(0, 0, 0, 1);
    EXPECT_NEAR(m->Angle(), pi, 1e-12);
    EXPECT_EQ(m->Center().x, -3);
    EXPECT_FALSE(m->IsClockwise());
    EXPECT_EQ(m->StartCorner(), 2);

    // Scale by (2, -3): sizes and radius doubled, centre scaled about the base, angle kept.
    VzDbRect* s = model->AddRect(CGePoint{3, 1}, 4, 2, 0.5, 0.5, 0);
    // Centre x is 1 + (3 - 1) * 2 = 5; centre y lies on the base, so the factor -3 does not move
    // it. The sizes take the first factor.
    s->Scale(CGePoint{1, 1}, 2, -3);
    EXPECT_EQ(s->Center().x, 5);
    EXPECT_EQ(s->Center().y, 1);
    EXPECT_EQ(s->Width(), 8);
    EXPECT_EQ(s->CornerRadius(), 1);
    EXPECT_EQ(s->Angle(), 0.5);
}

TEST_F(RectEventsTest, QuietBlockStoresWithoutEvents) {
    VzDbRect* r = model->AddRect(CGePoint{0, 0}, 10, 4, 0, 1, 0);
    // Clears the changed mark, so the checks below see what the setters do to it.
    r->Update();
    log.events.clear();
    model->NoNotify = true;
    r->SetCenterX(5);
    EXPECT_FALSE(r->IsChanged());  // the centre and size setters only store
    r->SetAngle(1);
    EXPECT_TRUE(r->IsChanged());  // the angle setter still marks
    r->Move(CGePoint{1, 1});
    model->NoNotify = false;
    EXPECT_EQ(r->Center().x, 6);
    EXPECT_TRUE(PropEvents().empty());
}

// One creation event stands for the whole rectangle: no property events come for its values, and
// it starts out unmarked.
TEST_F(RectEventsTest, CreatorAnnouncesOnceUnlessTold) {
    log.events.clear();
    VzDbRect* r = model->AddRect(CGePoint{1, 2}, 3, 4, 0.5, 0.25, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_TRUE(PropEvents().empty());
    EXPECT_EQ(r->Width(), 3);
    EXPECT_EQ(r->Angle(), 0.5);
    EXPECT_TRUE(r->IsChamfered());
    EXPECT_FALSE(r->IsChanged());
    log.events.clear();
    // EditMark silences the next creation and the creator clears it again, so it must be set anew
    // for another silent one.
    model->EditMark = true;
    model->AddRect(CGePoint{1, 2}, 3, 4, 0, 0, 0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(model->EditMark);
    // NewRect logs nothing even with EditMark off.
    VzDbRect* empty = model->NewRect();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Width(), 1);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(RectEventsTest, JoinTurnsARectangularPolylineIntoARectangle) {
    auto* pl = static_cast<VzDbPolyline*>(NewEntityOfType(model, kEntTypePolyline));
    ASSERT_NE(pl, nullptr);
    // Corners of a 6 by 4 rectangle, from the lower left and clockwise.
    for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{0, 4}, CGePoint{6, 4}, CGePoint{6, 0}})
        pl->AddVertex(p);
    pl->SetClosed(true);
    pl->color = 0x00FF00;
    pl->Update();
    model->SelectEntity(pl, true);
    drawing.undo.BeginGroup();
    VzDbPolyline* joined = nullptr;
    ASSERT_TRUE(model->SelJoin(0.01, &joined));
    drawing.undo.EndGroup();
    // The out pointer is typed for a polyline; the result here is a rectangle, so it stays null
    // and the new entity is found as the block's last one.
    EXPECT_EQ(joined, nullptr);
    EXPECT_TRUE(pl->IsErased());
    VzDbEntity* last = model->LastEntity();
    ASSERT_EQ(last->type, kEntTypeRect);
    auto* r = static_cast<VzDbRect*>(last);
    EXPECT_NEAR(r->Center().x, 3, 1e-12);
    EXPECT_NEAR(r->Center().y, 2, 1e-12);
    EXPECT_NEAR(r->GetArea(), 24, 1e-9);
    EXPECT_EQ(r->color, 0x00FF00u);
    // Erased entities can still be asked for their state, so one undo is seen to swap the two:
    // polyline back, rectangle gone.
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_FALSE(pl->IsErased());
    EXPECT_TRUE(r->IsErased());
}

}  // namespace
}  // namespace undo_test
