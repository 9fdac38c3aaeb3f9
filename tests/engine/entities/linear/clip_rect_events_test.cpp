// What a host hears of the clip rectangle's changes, and undo and redo of them.

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/entity_create.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "entities/linear/clip_rect.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Drives the clip rectangle through its setters, transforms, grips and property calls, and checks
// the property events, the resulting geometry and the way back through undo. The fixture's log
// collects events, PropEvents reduces them to property ids and empties the log, and ClipRectState
// snapshots geometry and extents for exact comparison. Rect supplies the same starting rectangle
// for each case, covering 0 to 10 in x and 0 to 4 in y. Ctrl key, property exchange and the
// model's NoNotify are shared state, so whoever sets them has to put them back.
struct ClipRectState {
    VzClipRectGeom g;
    CGeLine box;
    static ClipRectState Of(const VzDbClipRect& r) { return ClipRectState{r.Geom(), r.extents}; }
    bool operator==(const ClipRectState& o) const {
        return g.cx == o.g.cx && g.cy == o.g.cy && g.width == o.g.width && g.height == o.g.height &&
               g.angle == o.g.angle && box.x1 == o.box.x1 && box.y1 == o.box.y1 && box.x2 == o.box.x2 &&
               box.y2 == o.box.y2;
    }
};

class ClipRectEventsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // The key state and the property exchange are global to the engine, so they are reset on both
    // sides of a test and nothing carries over in either direction.
    ClipRectEventsTest() {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~ClipRectEventsTest() override {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
    }

    // Keeps the order in which the events were raised, so comparing with an expected list checks
    // order and repetition, not just which ids occurred.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        // Drops the other logged events too, so the next call reports only what came after this
        // one.
        log.events.clear();
        return ids;
    }

    // A 10 x 4 clip rectangle centred at (5, 2), unrotated.
    VzDbClipRect* Rect() {
        VzDbClipRect* r = model->NewClipRect();
        {
            // The inner braces end the scope before the rectangle is handed out, so the caller's
            // own setters are not affected by it.
            VzQuietSetterScope quiet(model);
            r->SetRect(CGePoint{5, 2}, 10, 4, 0);
        }
        return r;
    }

    EventLog log;
};

TEST_F(ClipRectEventsTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbClipRect&)>;
    struct Case {
        const char* name;
        Op op;
        // The expected property ids in order: 5392 and 5393 for the centre's x and y, 5394 width,
        // 5395 height, 5396 angle. An empty list means the operation must leave geometry and
        // extents as they were.
        std::vector<int32_t> events;
        bool ctrl = false;
    };
    // Only values that really change are announced. Rotating the centre (5, 2) by a quarter turn
    // about (5, 0) gives (3, 0), so x, y and angle are heard. Dragging the left side to x = -2
    // ignores the 50 in y: the right side stays at 10, the width becomes 12 and the centre x 4, so
    // only 5392 and 5394 follow. Dragging that side onto x = 10 would leave no width and changes
    // nothing.
    const Case cases[] = {
        {"centre x", [](VzDbClipRect& r) { r.SetCenterX(1); }, {5392}},
        {"centre y", [](VzDbClipRect& r) { r.SetCenterY(1); }, {5393}},
        {"centre", [](VzDbClipRect& r) { r.SetCenter(CGePoint{5, 9}); }, {5393}},
        {"width", [](VzDbClipRect& r) { r.SetWidth(3); }, {5394}},
        {"height", [](VzDbClipRect& r) { r.SetHeight(3); }, {5395}},
        {"angle", [](VzDbClipRect& r) { r.SetAngle(2 * pi + 0.5); }, {5396}},
        {"set rect", [](VzDbClipRect& r) { r.SetRect(CGePoint{5, 3}, 10, 6, -1.0); }, {5393, 5395, 5396}},
        {"move", [](VzDbClipRect& r) { r.Move(CGePoint{1, 0}); }, {5392}},
        {"scale", [](VzDbClipRect& r) { r.Scale(CGePoint{0, 0}, 2, -3); }, {5392, 5393, 5394, 5395}},
        {"rotate", [](VzDbClipRect& r) { r.Rotate(CGePoint{5, 0}, pi / 2); }, {5392, 5393, 5396}},
        {"mirror", [](VzDbClipRect& r) { r.Mirror(0, 0, 0, 1); }, {5392, 5396}},
        {"grip centre", [](VzDbClipRect& r) { r.MoveGrip(0, CGePoint{7, 2}); }, {5392}},
        {"grip direction", [](VzDbClipRect& r) { r.MoveGrip(1, CGePoint{5, 12}); }, {5396}},
        {"grip left side", [](VzDbClipRect& r) { r.MoveGrip(3, CGePoint{-2, 50}); }, {5392, 5394}},
        {"grip corner", [](VzDbClipRect& r) { r.MoveGrip(2, CGePoint{-10, -1}); }, {5392, 5393, 5394, 5395}},
        {"grip corner ctrl", [](VzDbClipRect& r) { r.MoveGrip(2, CGePoint{-10, 3}); }, {5392, 5393, 5394, 5395},
         true},
        {"put width", [](VzDbClipRect& r) {
             // PutProp takes its value from the shared exchange, so this must be filled before the
             // call.
             EnginePropExchange().doubleValue = 8;
             r.PutProp(5394, kVzPropDouble);
         }, {5394}},
        {"angle text", [](VzDbClipRect& r) { r.SetPropText(5396, u"90"); }, {5396}},
        // Nothing heard, nothing recorded.
        {"same x", [](VzDbClipRect& r) { r.SetCenterX(5); }, {}},
        {"move by nothing", [](VzDbClipRect& r) { r.Move(CGePoint{0, 0}); }, {}},
        {"tiny width", [](VzDbClipRect& r) { r.SetWidth(1e-5); }, {}},
        {"scale by 0", [](VzDbClipRect& r) { r.Scale(CGePoint{0, 0}, 0, 2); }, {}},
        {"name", [](VzDbClipRect& r) { r.SetName(u"A1"); }, {}},
        {"grip onto the fixed side", [](VzDbClipRect& r) { r.MoveGrip(3, CGePoint{10, 2}); }, {}},
    };
    for (const Case& c : cases) {
        VzDbClipRect* r = Rect();
        log.events.clear();
        // The grip code reads Ctrl from global state, so it is set only around the operation and
        // released before the checks.
        EngineKeyState().ctrl = c.ctrl;
        const ClipRectState before = ClipRectState::Of(*r);
        // One group per case makes everything the operation does, such as the four changes of a
        // corner drag, a single undo step.
        drawing.undo.BeginGroup();
        c.op(*r);
        drawing.undo.EndGroup();
        EngineKeyState().ctrl = false;
        // Taken before undoing, as the state that redo has to restore bit for bit.
        const ClipRectState after = ClipRectState::Of(*r);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        EXPECT_FALSE(r->IsChanged()) << c.name;  // clip rectangles are never marked changed
        if (c.events.empty()) {
            EXPECT_TRUE(after == before) << c.name;
            // Nothing was recorded, so there is no step of this case to undo.
            continue;
        }
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_TRUE(ClipRectState::Of(*r) == before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_TRUE(ClipRectState::Of(*r) == after) << c.name;
        log.events.clear();
    }
}

TEST_F(ClipRectEventsTest, TransformResults) {
    VzDbClipRect* r = Rect();
    // The centre is scaled by both factors from (1, 1): x = 1 + 4 * 2 = 9 and y = 1 + 1 * -3 = -2.
    // The size takes a single factor, 2, and the negative one does not turn the rectangle.
    r->Scale(CGePoint{1, 1}, 2, -3);
    EXPECT_EQ(r->GetCenter().x, 9.0);
    EXPECT_EQ(r->GetCenter().y, -2.0);
    EXPECT_EQ(r->GetWidth(), 20.0);  // by the smaller factor in size
    EXPECT_EQ(r->GetHeight(), 8.0);
    EXPECT_EQ(r->GetAngle(), 0.0);

    // Mirroring an unrotated rectangle about the y axis turns its direction round.
    VzDbClipRect* m = Rect();
    m->Mirror(0, 0, 0, 1);
    EXPECT_NEAR(m->GetCenter().x, -5.0, 1e-12);
    EXPECT_NEAR(m->GetAngle(), pi, 1e-12);

    VzDbClipRect* a = Rect();
    EXPECT_TRUE(a->SetAngle(2 * pi + 0.5));
    EXPECT_NEAR(a->GetAngle(), 0.5, 1e-12);
    // Reduces to the angle already set, so it counts as no change and returns false.
    EXPECT_FALSE(a->SetAngle(0.5 + 2 * pi));
    // 0.5 + 2 pi - 0.25 passes a full turn and wraps to 0.25.
    a->Rotate(CGePoint{5, 2}, 2 * pi - 0.25);
    EXPECT_NEAR(a->GetAngle(), 0.25, 1e-12);

    // The corner grip with Ctrl keeps the proportions: 10 x 4 dragged to 20 from the right side and 4 from
    // the top becomes 20 x 8; without Ctrl 20 x 4. The upper right corner stays.
    for (const bool ctrl : {true, false}) {
        VzDbClipRect* g = Rect();
        EngineKeyState().ctrl = ctrl;
        ASSERT_TRUE(g->MoveGrip(2, CGePoint{-10, 0}));
        EngineKeyState().ctrl = false;
        EXPECT_DOUBLE_EQ(g->GetWidth(), 20.0) << ctrl;
        EXPECT_DOUBLE_EQ(g->GetHeight(), ctrl ? 8.0 : 4.0) << ctrl;
        // Among these points index 4 is the upper right corner, 5 the middle of the right side and
        // 1 the middle of the left side.
        const CGePoint upperRight = g->GetCornerAndMidPoints()[4];
        EXPECT_NEAR(upperRight.x, 10.0, 1e-12) << ctrl;
        EXPECT_NEAR(upperRight.y, 4.0, 1e-12) << ctrl;
    }
    // A turned rectangle's side grip keeps the opposite side in place.
    VzDbClipRect* t = Rect();
    t->SetAngle(pi / 6);
    const CGePoint rightMid = t->GetCornerAndMidPoints()[5];
    const CGePoint leftMid = t->GetCornerAndMidPoints()[1];
    // The target lies 2 further out along the rectangle's own width direction: from about (0.67,
    // -0.5) to (-1.06, -1.5). With the right side fixed, the width grows from 10 to 12.
    ASSERT_TRUE(t->MoveGrip(3, CGePoint{leftMid.x - 2 * std::cos(pi / 6), leftMid.y - 2 * std::sin(pi / 6)}));
    EXPECT_NEAR(t->GetWidth(), 12.0, 1e-9);
    EXPECT_NEAR(t->GetCornerAndMidPoints()[5].x, rightMid.x, 1e-9);
    EXPECT_NEAR(t->GetCornerAndMidPoints()[5].y, rightMid.y, 1e-9);
}

TEST_F(ClipRectEventsTest, QuietBlockChangesSilently) {
    VzDbClipRect* r = Rect();
    log.events.clear();
    drawing.undo.BeginGroup();
    // Silences the events of the whole model, not of one rectangle, until it is switched back
    // below.
    model->NoNotify = true;
    r->SetWidth(7);
    r->Move(CGePoint{1, 1});
    // At angle 1 a 2 x 2 rectangle has a box 2 cos 1 + 2 sin 1, about 2.76, wide, so stale extents
    // would be noticed at the end.
    r->SetRect(CGePoint{0, 0}, 2, 2, 1);
    model->NoNotify = false;
    drawing.undo.EndGroup();
    EXPECT_TRUE(PropEvents().empty());
    // The width from the last call shows that the changes were carried out and not merely
    // suppressed along with their events.
    EXPECT_EQ(r->GetWidth(), 2.0);
    // The extents still follow the geometry.
    EXPECT_NEAR(r->extents.x2 - r->extents.x1, 2 * std::cos(1.0) + 2 * std::sin(1.0), 1e-12);
}

}  // namespace
}  // namespace undo_test
