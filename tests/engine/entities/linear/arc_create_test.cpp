// The block's arc creators: what they refuse, how they bring the sweep within one turn, the quiet set-up and
// the one announcement (or none, once, after the block's edit mark), and picking a new arc.

#include <cmath>
#include <numbers>

#include "arc_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(ArcTest, AddArcRefusesNoArcAndReducesWholeTurns) {
    struct Case {
        double radius, sweep;
        bool made;
        double stored;
    };
    const Case cases[] = {
        {2, 7.0, true, 7.0 - 2 * pi}, {2, -7.0, true, -(7.0 - 2 * pi)}, {2, 1e-4, false, 0},
        {2, -1e-4, false, 0},         {2, 1.5e-4, true, 1.5e-4},         {0, 1, false, 0},
        {-1, 1, false, 0},            {2, 2 * pi, true, 2 * pi},         {2, 20.0, true, 20.0 - 6 * pi},
        {2, NAN, false, 0},           {INFINITY, 1, false, 0},
    };
    for (const Case& c : cases) {
        const size_t before = model->EntityCount();
        VzDbArc* a = model->AddArc(CGePoint{1, 2}, c.radius, 0.5, c.sweep);
        EXPECT_EQ(a != nullptr, c.made) << c.radius << " " << c.sweep;
        EXPECT_EQ(model->EntityCount(), before + (c.made ? 1 : 0));
        if (a)
            EXPECT_NEAR(a->sweep, c.stored, 1e-12) << c.sweep;
    }
}

TEST_F(ArcTest, AddArcSetsUpQuietlyAndAnnouncesOnce) {
    drawing.undo.BeginGroup();
    VzDbArc* a = model->AddArc(CGePoint{1, 2}, 3, -pi / 2, 2);
    drawing.undo.EndGroup();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ArcState::Of(*a), (ArcState{1, 2, 3, 1.5 * pi, 2, false}));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_EQ(log.events[0].entity, a);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{kUndoGroupBegin, kUndoAddEntity, kUndoGroupEnd}));
    // Undo takes the arc away again.
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(a->IsErased());
}

TEST_F(ArcTest, EditMarkSilencesTheNextAnnouncementOnly) {
    model->EditMark = true;
    // A refused arc leaves the mark for the next one.
    EXPECT_EQ(model->AddArc(CGePoint{0, 0}, 1, 0, 0), nullptr);
    EXPECT_TRUE(model->EditMark);
    VzDbArc* silent = model->AddArc3P(CGePoint{1, 0}, CGePoint{0, 1}, CGePoint{-1, 0});
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(model->EditMark);
    EXPECT_TRUE(log.events.empty());
    VzDbArc* heard = model->AddArcFromRecord(silent->Geometry());
    ASSERT_NE(heard, nullptr);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].entity, heard);
}

TEST_F(ArcTest, AddArc3PRunsThroughTheMiddlePoint) {
    EXPECT_EQ(model->AddArc3P(CGePoint{0, 0}, CGePoint{1, 1}, CGePoint{2, 2}), nullptr);
    EXPECT_EQ(model->AddArc3P(CGePoint{0, 0}, CGePoint{0, 0}, CGePoint{2, 2}), nullptr);
    // Clockwise from the top over the right to the bottom.
    VzDbArc* cw = model->AddArc3P(CGePoint{5, 7}, CGePoint{7, 5}, CGePoint{5, 3});
    ASSERT_NE(cw, nullptr);
    ExpectArcNear(*cw, ArcState{5, 5, 2, pi / 2, -pi, false});
    // Counter-clockwise the long way round.
    VzDbArc* ccw = model->AddArc3P(CGePoint{1, 0}, CGePoint{-1, 0}, CGePoint{0, -1});
    ASSERT_NE(ccw, nullptr);
    ExpectArcNear(*ccw, ArcState{0, 0, 1, 0, 1.5 * pi, false});
    EXPECT_NEAR(ccw->EndPoint().y, -1, 1e-12);
}

TEST_F(ArcTest, FactoryBuildsArcs) {
    VzDbEntity* e = model->NewArc();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<VzDbArc*>(e), nullptr);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ArcTest, ExtentsAndCrossingPick) {
    // A quarter from +y to -x about (0, 0), radius 10.
    VzDbArc* a = Arc(0, 0, 10, pi / 2, pi / 2);
    EXPECT_NEAR(a->extents.x1, -10, 1e-12);
    EXPECT_NEAR(a->extents.y1, 0, 1e-12);
    EXPECT_NEAR(a->extents.x2, 0, 1e-12);
    EXPECT_NEAR(a->extents.y2, 10, 1e-12);
    struct Case {
        CGeLine box;
        int crossing;
        bool hit;
    };
    const Case cases[] = {
        {{-11, -1, 1, 11}, 0, true},          // the whole arc inside
        {{-11, -1, -5, 11}, 0, false},        // only part of it, no crossing
        {{-11, -1, -5, 11}, 1, true},         // crossing the arc
        {{-4, 4, -2, 6}, 1, false},           // inside the extents, off the curve
        {{6, -8, 8, -6}, 1, false},           // on the circle, outside the sweep
        {{-7.2, 6.9, -7.0, 7.2}, 1, true},    // a small box on the curve
        {{20, 20, 30, 30}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a->HitTest(c.box, c.crossing, 0), c.hit) << c.box.x1 << " " << c.box.y1;
    // A sector's extents take in the centre; its outline through the centre is picked.
    VzDbArc* s = Arc(10, 10, 5, 0.25, 0.5);
    s->SetSector(true);
    s->Update();
    EXPECT_EQ(s->extents.x1, 10);
    EXPECT_EQ(s->extents.y1, 10);
    EXPECT_TRUE(s->HitTest(CGeLine{12, 10.3, 12.2, 10.8}, 1, 0));
}

}  // namespace
}  // namespace undo_test
