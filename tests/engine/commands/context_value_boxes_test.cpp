// The value boxes of a command view's context menu, scripted as a user would meet them: a right press on a
// polyline vertex or on an arc's middle, the item chosen from the menu, then the Input box filled through
// its control ids and confirmed or cancelled.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "dialogs/input_dialogs.h"
#include "entities/linear/arc.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/polyline.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"

namespace context_value_boxes_test {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPromptId = 101;
constexpr int kEditId = 102;

// What the box showed when it opened.
struct Seen {
    int opened = 0;
    std::u16string caption, prompt, proposed;
    VzRect rect{};
};

class ContextValueBoxesTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        VzWindow::FilletRadius() = 1.0;
        VzWindow::RoundRadiusAll() = 0.0;
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box or menu that was expected did not open";
        VzWindow::FilletRadius() = 1.0;
        VzWindow::RoundRadiusAll() = 0.0;
        CommandViewTest::TearDown();
    }

    // A right press at the drawing point; the menu must offer `item`, which is chosen; then the boxes
    // expected since the last press are answered.
    void Choose(double x, double y, int32_t item) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [item](VzModal& m) -> intptr_t {
            bool offered = false;
            for (const VzMenuItem& i : *m.menu)
                offered = offered || i.id == item;
            EXPECT_TRUE(offered) << item;
            return offered ? item : 0;
        });
        for (VzModalScript& box : boxes_)
            VzTestResponder::Expect(VzModalKind::Dialog, std::move(box));
        boxes_.clear();
        RightClick(x, y);
        PumpWindowMessages(Wnd());
        ProcessPendingEvents();
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
    }
    // Expects the Input box after the next menu: `typed` confirmed with OK, or the box cancelled when
    // `typed` is null.
    void ExpectBox(const char16_t* typed, Seen& seen, const std::string& shot = {}) {
        boxes_.push_back([typed, &seen, shot](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kInputDialogId);
            ++seen.opened;
            seen.caption = GetWindowText(m.window);
            seen.prompt = GetDlgItemText(m.window, kPromptId);
            seen.proposed = GetDlgItemText(m.window, kEditId);
            GetWindowRect(m.window, &seen.rect);
            if (!shot.empty())
                SaveScreenshot(m.window, shot);
            if (typed) {
                TestType(m.window, kEditId, typed);
                TestClick(m.window, IDOK);
            } else {
                TestClick(m.window, IDCANCEL);
            }
            return 0;
        });
    }
    VzDbPolyline* Pline(std::initializer_list<CGePoint> points, int32_t fit) {
        CGePolyline list;
        list.SetFromPoints(std::vector<CGePoint>(points).data(), points.size(), false);
        VzDbPolyline* p = ms_->AddPolylineFromPoints(list);
        EXPECT_NE(p, nullptr);
        if (p && fit != kFitBulge)
            EXPECT_TRUE(p->SetFit(fit));
        if (p) {
            p->Update();
            ms_->UpdateExtents(p);
            ms_->Unselect();
            EXPECT_TRUE(ms_->SelectEntity(p, true));
        }
        return p;
    }
    VzDbArc* Arc(const CGePoint& centre, double radius, double start, double sweep) {
        VzDbArc* a = ms_->AddArc(centre, radius, start, sweep);
        EXPECT_NE(a, nullptr);
        if (a) {
            a->Update();
            ms_->UpdateExtents(a);
            ms_->Unselect();
            EXPECT_TRUE(ms_->SelectEntity(a, true));
        }
        return a;
    }
    static double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    std::vector<VzModalScript> boxes_;
};

// ---- radius of a round vertex --------------------------------------------------------------------------------

TEST_F(ContextValueBoxesTest, RadiusBoxKeepsOnlyANumberOfZeroOrMore) {
    const struct {
        const char16_t* typed;  // null: cancelled
        double stored;
    } cases[] = {
        {u"2.5", 2.5},
        {u"3,25", 3.25},  // a comma as the decimal point
        {u"0", 0.0},
        {u"-1", 1.5},    // refused: the vertex keeps its value
        {u"abc", 1.5},   // no number: refused too
        {u"", 1.5},
        {nullptr, 1.5},  // cancelled
    };
    VzDbPolyline* p = Pline({{20, 20}, {100, 20}, {100, 80}}, kFitRound);
    ASSERT_TRUE(p);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed))
                             : std::string("cancelled"));
        p->VertexAt(1)->bulge = 1.5;
        Seen seen;
        ExpectBox(c.typed, seen);
        Choose(100, 20, VzWindow::kMenuPlineRadius);
        ASSERT_EQ(seen.opened, 1);
        EXPECT_EQ(seen.caption, u"Vertex Radius");
        EXPECT_EQ(seen.prompt, u"Input radius");
        EXPECT_EQ(seen.proposed, u"1.5");
        EXPECT_EQ(p->VertexAt(1)->bulge, c.stored);
    }
}

TEST_F(ContextValueBoxesTest, RadiusTotalRoundsEveryCornerWithTheLastValueProposed) {
    VzDbPolyline* p = Pline({{20, 20}, {100, 20}, {100, 80}, {180, 80}}, kFitRound);
    ASSERT_TRUE(p);
    Seen first, second;
    ExpectBox(u"4", first);
    Choose(100, 20, VzWindow::kMenuPlineRadiusAll);
    EXPECT_EQ(first.caption, u"Vertex Radius");
    EXPECT_EQ(first.proposed, u"0");
    EXPECT_EQ(VzWindow::RoundRadiusAll(), 4.0);
    EXPECT_EQ(p->roundRadius, 4.0);
    // The next time the box proposes what was entered; a cancel keeps it.
    ExpectBox(nullptr, second);
    Choose(100, 80, VzWindow::kMenuPlineRadiusAll);
    EXPECT_EQ(second.proposed, u"4");
    EXPECT_EQ(VzWindow::RoundRadiusAll(), 4.0);
    EXPECT_EQ(p->roundRadius, 4.0);
}

// ---- fillet --------------------------------------------------------------------------------------------------

TEST_F(ContextValueBoxesTest, FilletBoxShowsTheLargestRadiusThatFitsAndProposesNoMore) {
    // A right-angle corner with sides of 80 and 60: the largest fillet is 0.95 * 60 / tan(45 degrees) = 57.
    VzDbPolyline* p = Pline({{20, 20}, {100, 20}, {100, 80}}, kFitBulge);
    ASSERT_TRUE(p);
    VzWindow::FilletRadius() = 200.0;
    Seen seen;
    ExpectBox(u"10", seen, "context_fillet_box");
    drawing_->undo.Clear();
    Choose(100, 20, VzWindow::kMenuPlineFillet);
    EXPECT_EQ(seen.caption, u"Fillet Vertex");
    EXPECT_EQ(seen.prompt, u"Input Radius (Max=57)");
    EXPECT_EQ(seen.proposed, u"57");
    EXPECT_EQ(VzWindow::FilletRadius(), 10.0);
    // The corner became an arc of radius 10: two vertices 10 units before and after the corner.
    ASSERT_EQ(p->VertexCount(), 4);
    EXPECT_NEAR(p->VertexAt(1)->Point().x, 90, 1e-9);
    EXPECT_NEAR(p->VertexAt(2)->Point().y, 30, 1e-9);
    // One undo step takes it back.
    EXPECT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(p->VertexCount(), 3);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));

    // The box opened at the cursor: its top-left corner at the pixel that was pressed.
    VzPoint at{view_->CursorPixel().x, view_->CursorPixel().y};
    ASSERT_TRUE(ClientToScreen(Wnd(), &at));
    EXPECT_EQ(seen.rect.left, at.x);
    EXPECT_EQ(seen.rect.top, at.y);
}

TEST_F(ContextValueBoxesTest, FilletBoxOnAStraightVertexProposesTheLastRadiusWithoutAMaximum) {
    VzDbPolyline* p = Pline({{20, 50}, {100, 50}, {180, 50}}, kFitBulge);
    ASSERT_TRUE(p);
    VzWindow::FilletRadius() = 12.5;
    Seen seen;
    ExpectBox(nullptr, seen);
    Choose(100, 50, VzWindow::kMenuPlineFillet);
    EXPECT_EQ(seen.caption, u"Fillet Vertex");
    EXPECT_EQ(seen.prompt, u"Input radius");
    EXPECT_EQ(seen.proposed, u"12.5");
    EXPECT_EQ(VzWindow::FilletRadius(), 12.5);
    EXPECT_EQ(p->VertexCount(), 3);
}

// ---- bulge ---------------------------------------------------------------------------------------------------

TEST_F(ContextValueBoxesTest, BulgeBoxTakesAnySignAndReadsNoNumberAsZero) {
    const struct {
        const char16_t* typed;  // null: cancelled
        double stored;
    } cases[] = {
        {u"-0.5", -0.5},
        {u"0", 0.0},
        {u"abc", 0.0},
        {nullptr, 0.25},
        // The box keeps 29 characters: the 30th digit is not read.
        {u"123456789012345678901234567895", 12345678901234567890123456789.0},
    };
    VzDbPolyline* p = Pline({{20, 20}, {100, 20}, {100, 80}}, kFitBulge);
    ASSERT_TRUE(p);
    for (const auto& c : cases) {
        p->VertexAt(0)->bulge = 0.25;
        Seen seen;
        ExpectBox(c.typed, seen, c.typed ? "" : "context_bulge_box");
        Choose(20, 20, VzWindow::kMenuPlineBulge);
        EXPECT_EQ(seen.caption, u"Bulge segment");
        EXPECT_EQ(seen.prompt, u"Input bulge value :");
        EXPECT_EQ(seen.proposed, u"0.25");
        EXPECT_DOUBLE_EQ(p->VertexAt(0)->bulge, c.stored);
    }
}

// ---- arc radius ----------------------------------------------------------------------------------------------

TEST_F(ContextValueBoxesTest, ArcRadiusAsksAgainBelowHalfTheChordThenKeepsTheEndsAndTheSide) {
    // From 30 to 150 degrees about (100, 20), radius 50: the chord is 86.6 long, its middle (100, 45), the
    // arc's middle (100, 70).
    VzDbArc* arc = Arc(CGePoint{100, 20}, 50, kPi / 6, 2 * kPi / 3);
    ASSERT_TRUE(arc);
    const CGePoint p1 = arc->StartPoint(), p2 = arc->EndPoint(), middle = arc->MidPoint();
    const double half = Distance(p1, p2) / 2;
    Seen small, again;
    ExpectBox(u"30", small, "context_arc_radius_box");
    ExpectBox(u"60", again);
    drawing_->undo.Clear();
    Choose(middle.x, middle.y, VzWindow::kMenuArcRadius);
    EXPECT_EQ(small.caption, u"Set Arc Radius");
    EXPECT_EQ(small.prompt, u"R min = 43.30127");
    EXPECT_EQ(small.proposed, u"50");
    // Asked again with the text as typed.
    EXPECT_EQ(again.opened, 1);
    EXPECT_EQ(again.proposed, u"30");
    // Radius 60 through the same ends, counter-clockwise still, bulging on the old side.
    EXPECT_NEAR(arc->radius, 60, 1e-9);
    EXPECT_GT(arc->sweep, 0);
    EXPECT_NEAR(Distance(arc->StartPoint(), p1), 0, 1e-9);
    EXPECT_NEAR(Distance(arc->EndPoint(), p2), 0, 1e-9);
    const double sagitta = 60 - std::sqrt(60 * 60 - half * half);
    EXPECT_NEAR(arc->MidPoint().x, 100, 1e-9);
    EXPECT_NEAR(arc->MidPoint().y, 45 + sagitta, 1e-9);
    // The extents follow the new arc, and one undo step gives the old one back.
    EXPECT_NEAR(ms_->extents.y2, 45 + sagitta, 1e-6);
    EXPECT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_NEAR(arc->radius, 50, 1e-12);
    EXPECT_NEAR(Distance(arc->MidPoint(), middle), 0, 1e-9);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

TEST_F(ContextValueBoxesTest, ArcRadiusTypedAsThePromptShowsItGivesTheHalfCircleOnTheSameSide) {
    // The half chord is 43.30127018...: typing the five decimals the prompt shows is enough.
    for (double sweep : {2 * kPi / 3, -2 * kPi / 3}) {
        SCOPED_TRACE(sweep);
        const double start = sweep > 0 ? kPi / 6 : 5 * kPi / 6;
        VzDbArc* arc = Arc(CGePoint{100, 20}, 50, start, sweep);
        ASSERT_TRUE(arc);
        const CGePoint p1 = arc->StartPoint(), p2 = arc->EndPoint(), middle = arc->MidPoint();
        Seen seen;
        ExpectBox(u"43.30127", seen);
        Choose(middle.x, middle.y, VzWindow::kMenuArcRadius);
        EXPECT_EQ(seen.opened, 1);
        EXPECT_NEAR(arc->radius, Distance(p1, p2) / 2, 1e-9);
        EXPECT_NEAR(std::fabs(arc->sweep), kPi, 1e-9);
        EXPECT_EQ(arc->sweep > 0, sweep > 0);
        EXPECT_NEAR(Distance(arc->StartPoint(), p1), 0, 1e-9);
        EXPECT_NEAR(arc->MidPoint().y, 45 + Distance(p1, p2) / 2, 1e-9);  // above the chord, as before
    }
}

TEST_F(ContextValueBoxesTest, ArcRadiusOfAMajorArcKeepsItMajor) {
    // 300 degrees about (100, 50) from 120 degrees: the middle lies below the centre, far from the chord.
    VzDbArc* arc = Arc(CGePoint{100, 50}, 30, 2 * kPi / 3, 5 * kPi / 3);
    ASSERT_TRUE(arc);
    const CGePoint p1 = arc->StartPoint(), p2 = arc->EndPoint(), middle = arc->MidPoint();
    Seen seen;
    ExpectBox(u"40", seen);
    Choose(middle.x, middle.y, VzWindow::kMenuArcRadius);
    EXPECT_EQ(seen.prompt, u"R min = 15");
    EXPECT_NEAR(arc->radius, 40, 1e-9);
    EXPECT_GT(arc->sweep, kPi);
    EXPECT_NEAR(Distance(arc->StartPoint(), p1), 0, 1e-9);
    EXPECT_NEAR(Distance(arc->EndPoint(), p2), 0, 1e-9);
    EXPECT_LT(arc->MidPoint().y, p1.y - 40);  // the long way round, below the chord
}

TEST_F(ContextValueBoxesTest, ArcRadiusCancelledLeavesTheArc) {
    VzDbArc* arc = Arc(CGePoint{100, 20}, 50, kPi / 6, 2 * kPi / 3);
    ASSERT_TRUE(arc);
    const CGeArc before = arc->Geometry();
    const CGePoint middle = arc->MidPoint();
    for (bool tooSmallFirst : {false, true}) {
        Seen small, cancelled;
        if (tooSmallFirst)
            ExpectBox(u"1", small);
        ExpectBox(nullptr, cancelled);
        drawing_->undo.Clear();
        Choose(middle.x, middle.y, VzWindow::kMenuArcRadius);
        EXPECT_EQ(cancelled.opened, 1);
        EXPECT_EQ(arc->radius, before.radius);
        EXPECT_EQ(arc->startAngle, before.startAngle);
        EXPECT_EQ(arc->sweep, before.sweep);
        EXPECT_EQ(arc->cx, before.cx);
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
    }
}

}  // namespace context_value_boxes_test
