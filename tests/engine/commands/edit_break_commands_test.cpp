// BREAK as a user runs it: entities clicked (or selected before), the right button, break points clicked,
// the right button. The pieces of every kind are checked against the points computed here; the whole break
// is one undo step that gives back the drawing exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/cmd_break.h"
#include "commands/cmd_view.h"
#include "edit_commands_fixture.h"
#include "entities/text/text.h"
#include "gui_support/screenshots.h"

namespace edit_break_commands_test {

using edit_commands_fixture::ArcPoints;
using edit_commands_fixture::EditCommandTest;
using edit_commands_fixture::kBreak;
using edit_commands_fixture::kPi;
using edit_commands_fixture::Points;
using edit_commands_fixture::PV;

class BreakCommandTest : public EditCommandTest {
public:
    CCmd_BREAK* Command() { return dynamic_cast<CCmd_BREAK*>(view_->FindCommandById(kBreak)); }

    // The ends of a piece (its first and last drawn points).
    static std::pair<CGePoint, CGePoint> Ends(const VzDbEntity& e) {
        const Points p = PiecePoints(e);
        return {p.front(), p.back()};
    }
    static double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

// Each kind broken at points clicked on it: the pieces run end to end through the break points (the foot
// of each click on the entity), from the entity's start to its end or round a ring.
TEST_F(BreakCommandTest, BreaksEveryKindAtTheClickedPoints) {
    struct Case {
        const char* name;
        std::function<VzDbEntity*(BreakCommandTest&)> make;
        CGePoint pickAt;                   // where the entity is clicked in the first step
        std::vector<CGePoint> clicks;      // the break points clicked
        std::vector<CGePoint> cuts;        // where the pieces must meet: the feet of the clicks
        int16_t pieceType;
        bool ring;
    };
    const double r = 30;
    const auto onCircle = [&](double a) { return CGePoint{100 + r * std::cos(a), 50 + r * std::sin(a)}; };
    const std::vector<Case> cases = {
        {"line at two points", [](BreakCommandTest& t) { return t.Line(10, 50, 190, 50); }, {30, 50},
         {{60, 52}, {140, 48}}, {{60, 50}, {140, 50}}, kEntTypeLine, false},
        {"polyline with a bulge", [](BreakCommandTest& t) { return t.Pline({{20, 50, 0.0}, {100, 50, 1.0}, {180, 50}}, false); },
         {40, 50}, {{60, 50}, {140, 10}}, {{60, 50}, {140, 10}}, kEntTypePolyline, false},
        {"circle at two points", [](BreakCommandTest& t) { return t.Ready(t.ms_->AddCircle({100, 50}, 30)); },
         {130, 50}, {onCircle(kPi / 2), onCircle(kPi)}, {onCircle(kPi / 2), onCircle(kPi)}, kEntTypeArc, true},
        {"arc at one point", [](BreakCommandTest& t) { return t.Ready(t.ms_->AddArc({100, 50}, 30, 0, kPi)); },
         {130, 50}, {onCircle(kPi / 2)}, {onCircle(kPi / 2)}, kEntTypeArc, false},
        {"rectangle at two corners", [](BreakCommandTest& t) { return t.Ready(t.ms_->AddRect({100, 50}, 120, 60, 0, 0, 0)); },
         {100, 20}, {{40, 20}, {160, 80}}, {{40, 20}, {160, 80}}, kEntTypePolyline, true},
        {"ellipse at two points", [](BreakCommandTest& t) { return t.Ready(t.ms_->AddEllipse({100, 50}, 70, 30, 0, 0, 0)); },
         {170, 50}, {{100, 80}, {30, 50}}, {{100, 80}, {30, 50}}, kEntTypeEllipse, true},
        // A spline's points are taken from the curve it draws (below): a quarter and half way along.
        {"spline at one point",
         [](BreakCommandTest& t) { return t.Pline({{20, 20}, {70, 80}, {130, 20}, {180, 80}}, false, kFitSpline); },
         {}, {}, {}, kEntTypePolyline, false},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        VzDbEntity* subject = c.make(*this);
        ASSERT_NE(subject, nullptr);
        const Points before_points = PiecePoints(*subject);
        if (c.clicks.empty()) {
            const CGePoint quarter = before_points[before_points.size() / 4];
            const CGePoint half = before_points[before_points.size() / 2];
            c.pickAt = {std::round(quarter.x), std::round(quarter.y)};
            c.clicks = {{std::round(half.x), std::round(half.y)}};
            c.cuts = {half};
        }
        drawing_->undo.Clear();
        const auto before = State();
        const uint64_t last = LastId();
        EXPECT_TRUE(RunCommand(kBreak, [&] {
            Click(c.pickAt.x, c.pickAt.y);
            RightClick(5, 95);
            for (const CGePoint& p : c.clicks)
                Click(p.x, p.y);
            EXPECT_EQ(Command()->BreakCount, int32_t(c.clicks.size()));
            RightClick(5, 95);
        }));
        ExpectCleanEnd();
        EXPECT_TRUE(subject->IsErased());
        const std::vector<VzDbEntity*> pieces = AddedAfter(last);
        const size_t expected = c.ring ? c.cuts.size() : c.cuts.size() + 1;
        ASSERT_EQ(pieces.size(), expected);
        // The pieces meet at the cuts and, for an open entity, start and end where it did.
        std::vector<CGePoint> ends;
        for (VzDbEntity* p : pieces) {
            EXPECT_EQ(p->type, c.pieceType);
            const auto [a, b] = Ends(*p);
            ends.push_back(a);
            ends.push_back(b);
        }
        std::vector<CGePoint> wanted = c.cuts;
        if (!c.ring) {
            wanted.push_back(before_points.front());
            wanted.push_back(before_points.back());
        }
        // Pixels are whole drawing units here, so the clicks land where they are asked within half a unit; the
        // cuts are compared with that allowance for points off a straight part.
        for (const CGePoint& w : wanted) {
            double nearest = 1e300;
            for (const CGePoint& e : ends)
                nearest = std::min(nearest, Distance(w, e));
            EXPECT_LT(nearest, 0.75) << w.x << "," << w.y;
        }
        ExpectUndoSteps(1, before, State(), c.name);
    }
}

// Several entities broken by one right button are one undo step; each uses only the points on it.
TEST_F(BreakCommandTest, SeveralEntitiesOneStepAndAnExistingSelection) {
    VzDbLine* a = Line(10, 30, 190, 30);
    VzDbLine* b = Line(10, 70, 190, 70);
    VzDbLine* untouched = Line(10, 50, 190, 50);
    ASSERT_TRUE(ms_->SelectEntity(a, true));  // selected before the run: kept as one to break
    drawing_->undo.Clear();
    const auto before = State();
    EXPECT_TRUE(RunCommand(kBreak, [&] {
        Click(150, 70);
        EXPECT_EQ(ms_->selection.Count(), 2u);
        RightClick(5, 95);
        Click(60, 30);
        Click(100, 50);  // on no selected entity: not stored
        Click(120, 70);
        EXPECT_EQ(Command()->BreakCount, 2);
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    EXPECT_TRUE(a->IsErased());
    EXPECT_TRUE(b->IsErased());
    EXPECT_FALSE(untouched->IsErased());
    const auto lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 5u);
    ExpectUndoSteps(1, before, State(), "two entities broken");
}

// At most 100 points are stored; the 101st click is ignored, and the break makes 101 pieces.
TEST_F(BreakCommandTest, AtMostOneHundredPoints) {
    Line(5, 50, 195, 50);
    std::vector<int32_t> counts;
    EXPECT_TRUE(RunCommand(kBreak, [&] {
        Click(100, 50);
        RightClick(5, 95);
        // Clicks 1.8 units apart along the line, alternately 1 unit above and below it, so that no click
        // falls within two pixels of the one before.
        for (int i = 0; i <= CCmd_BREAK::kMaxBreakPoints; ++i) {
            const double x = 10 + 1.8 * i;
            Click(x, 50 + (i % 2 ? 1 : -1));
        }
        counts.push_back(Command()->BreakCount);
        SaveScreenshot(host_, "break_points_step");
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    EXPECT_EQ(counts, (std::vector<int32_t>{100}));
    EXPECT_EQ(Entities<VzDbLine>(kEntTypeLine).size(), 101u);
}

TEST_F(BreakCommandTest, RightButtonWithoutPointsOrEscChangesNothing) {
    VzDbLine* line = Line(10, 50, 190, 50);
    VzDbEntity* text = Ready(ms_->AddText(u"Mur", {20, 80}, 8.0, 0.0));
    drawing_->undo.Clear();
    const auto before = State();
    std::vector<std::u16string> seen;
    // No point: the right button ends the run.
    EXPECT_TRUE(RunCommand(kBreak, [&] {
        seen.push_back(view_->CommandPrompt());
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        Click(22, 82);  // a text cannot be broken
        EXPECT_EQ(ms_->selection.Count(), 0u);
        Click(100, 50);
        RightClick(5, 95);
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    // Esc with points stored drops them.
    EXPECT_FALSE(RunCommand(kBreak, [&] {
        Click(100, 50);
        RightClick(5, 95);
        Click(60, 50);
        Click(140, 50);
        Escape();
    }));
    ExpectCleanEnd();
    EXPECT_FALSE(line->IsErased());
    EXPECT_FALSE(text->IsErased());
    EXPECT_TRUE(State() == before);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find(u"Break"), std::u16string::npos);
    EXPECT_EQ(seen[1], u"Select entities");
    EXPECT_EQ(seen[2], u"Specify break point");
}

// A break whose points do not divide the entity (one point on a circle) makes nothing and leaves no
// empty undo step behind.
TEST_F(BreakCommandTest, RefusedBreakLeavesNoUndoStep) {
    Ready(ms_->AddCircle({100, 50}, 30));
    drawing_->undo.Clear();
    const auto before = State();
    EXPECT_TRUE(RunCommand(kBreak, [&] {
        Click(130, 50);
        RightClick(5, 95);
        Click(70, 50);
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    EXPECT_TRUE(State() == before);
    EXPECT_TRUE(drawing_->undo.Records().IsEmpty());
}

}  // namespace edit_break_commands_test
