// The road plan command driven as a user drives it (clicks, typed points, the right button, Esc, an end by
// another command with its question), the readout, the continuation it leaves for the line and arc
// commands; then "Vertex Parameters..." of the view's context menu on a road-plan vertex, answered through
// the dialog's controls: the curve it sets is checked against the circle worked out here.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/vertex_dialog.h"
#include "draw_commands_fixture.h"
#include "platform/dialog.h"
#include "entities/linear/road_plan.h"

namespace draw_rplan_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;
using namespace vertex_dialog_ids;

constexpr int32_t kRPlan = 241;
constexpr int32_t kCancelAll = 1003;
constexpr int32_t kMenuVertexParams = 32146;

struct Pt {
    double x, y;
};

class DrawRPlanTest : public DrawCommandTest {
protected:
    std::vector<VzDbRPlan*> RoadPlans() const { return Entities<VzDbRPlan>(kEntTypeRPlan); }
    static std::vector<Pt> Vertices(const VzDbRPlan* r) {
        std::vector<Pt> out;
        for (const VzRPlanRec* v = r->FirstVertex(); v; v = v->Next())
            out.push_back(Pt{v->x, v->y});
        return out;
    }
    static void ExpectVertices(const VzDbRPlan* r, const std::vector<Pt>& expected) {
        ASSERT_NE(r, nullptr);
        const std::vector<Pt> got = Vertices(r);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
        }
    }
};

// Clicked and typed vertices (absolute and relative to the last one); the right button adds the road plan
// as one undo step and leaves the continuation at its last vertex along its last straight.
TEST_F(DrawRPlanTest, VerticesFromClicksAndTypedPoints) {
    std::u16string first, third;
    SetOneShot(false);  // a road plan ends the command whatever the setting
    EXPECT_TRUE(RunCommand(kRPlan, [&] {
        MoveTo(10, 20);
        first = view_->CursorText();
        Click(10, 20);
        Type(u"60,20");
        MoveTo(90, 60);
        third = view_->CursorText();
        Type(u"@30,40");
        Click(90, 60);  // a click on the last vertex adds nothing
        RightClick(150, 90);
    }));
    ASSERT_EQ(RoadPlans().size(), 1u);
    ExpectVertices(RoadPlans()[0], {{10, 20}, {60, 20}, {90, 60}});
    EXPECT_EQ(first, u"1: 10.0, 20.0");
    // The next vertex is the third: its number, the cursor, and the straight from the last vertex.
    EXPECT_EQ(third.substr(0, 3), u"3: ");
    EXPECT_EQ(third, u"3: 90.0, 60.0 [ L=50.0  A=53.13 ]");
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{0}));
}

TEST_F(DrawRPlanTest, ContinuationFollowsTheLastStraight) {
    struct Case {
        Pt a, b;
        double angle;
    };
    // The direction of the last straight in [0, 2 pi): the quadrant of (dx, dy) and the axis cases.
    const Case cases[] = {
        {{20, 20}, {50, 60}, std::atan2(40.0, 30.0)},
        {{50, 60}, {20, 20}, kPi + std::atan2(40.0, 30.0)},
        {{20, 60}, {50, 20}, 2 * kPi - std::atan2(40.0, 30.0)},
        {{50, 20}, {50, 70}, kPi / 2},
        {{50, 70}, {50, 20}, 3 * kPi / 2},
        {{80, 30}, {20, 30}, kPi},
        {{20, 30}, {80, 30}, 0},
    };
    for (const Case& c : cases) {
        RunCommand(kRPlan, [&] {
            Click(10, 90);
            Click(c.a.x, c.a.y);
            Click(c.b.x, c.b.y);
            RightClick(199, 1);
        });
        EXPECT_NEAR(view_->ContinuePoint().x, c.b.x, 1e-12);
        EXPECT_NEAR(view_->ContinuePoint().y, c.b.y, 1e-12);
        EXPECT_NEAR(view_->ContinueAngle(), c.angle, 1e-12) << c.a.x << "," << c.a.y;
    }
}

// The right button before a straight ends the command with nothing added; Esc at any point leaves nothing.
TEST_F(DrawRPlanTest, EscapeAndAnEarlyRightButtonLeaveNothing) {
    const uint64_t ids = drawing_->nextId;
    for (int clicks = 0; clicks <= 3; ++clicks) {
        RunCommand(kRPlan, [&] {
            for (int i = 0; i < clicks; ++i)
                Click(10 + 30 * i, 10 + 20 * (i % 2));
            MoveTo(150, 80);
            if (clicks < 2)
                RightClick(150, 80);
            else
                Escape();
        });
        EXPECT_EQ(ms_->FirstEntity(), nullptr) << clicks;
        EXPECT_EQ(drawing_->nextId, ids) << clicks;
    }
    EXPECT_TRUE(UndoAll().empty());
}

// Ended otherwise (here by the cancel-all command): two vertices go without a question; from three on the
// user is asked, and No keeps the road plan as one undo step.
TEST_F(DrawRPlanTest, AnotherEndAsksBeforeDroppingThreeVertices) {
    struct Case {
        const char* name;
        int vertices;
        int answer;  // 0: no question expected
        bool kept;
    };
    const Case cases[] = {
        {"two", 2, 0, false},
        {"three, delete", 3, IDYES, false},
        {"three, keep", 3, IDNO, true},
    };
    for (const Case& c : cases) {
        std::u16string question;
        const uint64_t ids = drawing_->nextId;
        RunCommand(kRPlan, [&] {
            for (int i = 0; i < c.vertices; ++i)
                Click(20 + 40 * i, 20 + 30 * (i % 2));
            if (c.answer)
                AnswerMessage(c.answer, &question);
            vzWndExeCommand(h_, kCancelAll, 0);
        });
        EXPECT_EQ(question.empty(), c.answer == 0) << c.name;
        if (c.answer) {
            EXPECT_EQ(question, u"Are you sure to delete the polyline?") << c.name;
        }
        EXPECT_EQ(RoadPlans().size(), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(HiddenCount(), 0u) << c.name;
        EXPECT_EQ(drawing_->nextId, ids + (c.kept ? 1 : 0)) << c.name;
    }
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{0}));
}

// ---- Vertex Parameters ------------------------------------------------------------------------------------

class RPlanVertexDialogTest : public DrawRPlanTest {
protected:
    void SetUp() override {
        DrawRPlanTest::SetUp();
        // A right angle at (100, 20): 80 units of straight before it, 70 after it.
        road_ = ms_->NewRPlan();
        ASSERT_NE(road_, nullptr);
        for (const Pt p : {Pt{20, 20}, Pt{100, 20}, Pt{100, 90}})
            road_->AddVertex(CGePoint{p.x, p.y});
        road_->Update();
        ms_->UpdateExtents(road_);
        drawing_->undo.Clear();
    }
    // The context menu on the vertex at the point, "Vertex Parameters..." chosen, the dialog answered:
    // `act` types into it, then `end` ends it (0: the close box).
    void EditVertexAt(Pt at, std::function<void(HWND)> act, int end = IDOK) {
        ms_->Unselect();
        ASSERT_TRUE(ms_->SelectEntity(road_, true));
        std::vector<VzMenuItem> items;
        AnswerPopup(kMenuVertexParams, &items);
        VzTestResponder::Expect(VzModalKind::Dialog, [act, end](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kVertexDialogId);
            act(m.window);
            if (end == 0)
                TestClose(m.window);
            else
                TestClick(m.window, end);
            return 0;
        });
        RightClick(at.x, at.y);
        // The chosen item runs as a menu command posted to the view.
        ProcessPendingEvents();
        bool offered = false;
        for (const VzMenuItem& i : items)
            offered = offered || i.id == kMenuVertexParams;
        EXPECT_TRUE(offered);
    }
    static void Type5(HWND dialog, const char16_t* x, const char16_t* y, const char16_t* r, const char16_t* l1,
                      const char16_t* l2) {
        const std::pair<int, const char16_t*> fields[] = {
            {kXEdit, x}, {kYEdit, y}, {kRadiusEdit, r}, {kLength1Edit, l1}, {kLength2Edit, l2}};
        for (const auto& f : fields)
            if (f.second)
                TestType(dialog, f.first, f.second);
    }
    VzDbRPlan* road_ = nullptr;
};

// A radius without transitions: the alignment runs along the first straight to the tangent point, round the
// circle of that radius touching both straights, and up the second straight.
TEST_F(RPlanVertexDialogTest, RadiusMakesTheCircularCurveBetweenTheStraights) {
    EditVertexAt({100, 20}, [](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, kXEdit), u"100");
        EXPECT_EQ(GetDlgItemText(dialog, kYEdit), u"20");
        EXPECT_EQ(GetDlgItemText(dialog, kRadiusEdit), u"0");
        Type5(dialog, nullptr, nullptr, u"20", nullptr, nullptr);
    });
    const VzRPlanRec* v = road_->VertexAt(1);
    EXPECT_EQ(v->radius, 20.0);
    EXPECT_TRUE(road_->IsValid());
    // The circle of radius 20 touching y = 20 and x = 100 inside the turn: centre (80, 40), tangent points
    // (80, 20) and (100, 40).
    std::vector<CGePoint> drawn;
    road_->CollectAlignment(drawn);
    ASSERT_GT(drawn.size(), 4u);
    int onArc = 0;
    for (const CGePoint& p : drawn) {
        if (p.x <= 80 + 1e-9) {
            EXPECT_NEAR(p.y, 20, 1e-9);
        } else if (p.y >= 40 - 1e-9) {
            EXPECT_NEAR(p.x, 100, 1e-9);
        } else {
            EXPECT_NEAR(std::hypot(p.x - 80, p.y - 40), 20, 1e-6) << p.x << "," << p.y;
            ++onArc;
        }
    }
    EXPECT_GT(onArc, 3);
    EXPECT_NEAR(road_->TotalLength(), 60 + 10 * kPi + 50, 1e-6);
    // One undo step gives the straight corner back.
    EXPECT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(road_->VertexAt(1)->radius, 0.0);
}

TEST_F(RPlanVertexDialogTest, OnlyLengthTwoChangedSetsTheCurveAgain) {
    ASSERT_TRUE(road_->SetCurve(road_->VertexAt(1), 20, 5, 5));
    EditVertexAt({100, 20}, [](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, kLength2Edit), u"5");
        Type5(dialog, nullptr, nullptr, nullptr, nullptr, u"12.5");
    });
    const VzRPlanRec* v = road_->VertexAt(1);
    EXPECT_EQ(v->radius, 20.0);
    EXPECT_EQ(v->transition1, 5.0);
    EXPECT_EQ(v->transition2, 12.5);
    EXPECT_TRUE(road_->IsValid());
}

// A position that leaves no room for the curve is not taken; a curve that does not fit is not set; an end
// vertex takes no curve; Cancel and the close box change nothing; none of it leaves an undo step.
TEST_F(RPlanVertexDialogTest, ImpossibleValuesAreNotTaken) {
    ASSERT_TRUE(road_->SetCurve(road_->VertexAt(1), 20, 0, 0));
    struct Case {
        const char* name;
        Pt at;
        const char16_t *x, *y, *r;
        int end;
    };
    const Case cases[] = {
        {"the last vertex too close for the curve", {100, 90}, nullptr, u"35", nullptr, IDOK},
        {"a radius whose tangents pass the straights", {100, 20}, nullptr, nullptr, u"100", IDOK},
        {"a curve at the first vertex", {20, 20}, nullptr, nullptr, u"10", IDOK},
        {"cancelled", {100, 20}, u"0", u"0", u"5", IDCANCEL},
        {"closed", {100, 20}, u"0", u"0", u"5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditVertexAt(c.at, [&](HWND dialog) { Type5(dialog, c.x, c.y, c.r, nullptr, nullptr); }, c.end);
        ExpectVertices(road_, {{20, 20}, {100, 20}, {100, 90}});
        EXPECT_EQ(road_->VertexAt(0)->radius, 0.0);
        EXPECT_EQ(road_->VertexAt(1)->radius, 20.0);
        EXPECT_TRUE(road_->IsValid());
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
    }
    // A position that keeps the curve possible is taken, as one step.
    EditVertexAt({100, 90}, [](HWND dialog) { Type5(dialog, u"110", u"60", nullptr, nullptr, nullptr); });
    ExpectVertices(road_, {{20, 20}, {100, 20}, {110, 60}});
    EXPECT_TRUE(drawing_->undo.Undo(ms_));
    ExpectVertices(road_, {{20, 20}, {100, 20}, {100, 90}});
}

}  // namespace draw_rplan_test
