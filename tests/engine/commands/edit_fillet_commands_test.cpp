// FILLET as a user runs it: two entities clicked (or one click where two cross), the radius typed in the
// Input box. The arcs and the trimmed entities of every kind that takes part are checked against the
// tangent geometry computed here; each fillet is one undo step that gives back the drawing exactly, and a
// fillet that cannot be made leaves the drawing as it was and says so.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/cmd_fillet.h"
#include "commands/cmd_view.h"
#include "dialogs/cmd_window.h"
#include "edit_commands_fixture.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"

namespace edit_fillet_commands_test {

using edit_commands_fixture::EditCommandTest;
using edit_commands_fixture::kFillet;
using edit_commands_fixture::kPi;
using edit_commands_fixture::PV;

class FilletCommandTest : public EditCommandTest {
public:
    void SetUp() override {
        EditCommandTest::SetUp();
        if (CCmd_FILLET* c = Command())
            c->Radius = 0.0;
    }
    CCmd_FILLET* Command() { return dynamic_cast<CCmd_FILLET*>(view_->FindCommandById(kFillet)); }
    std::vector<VzDbArc*> Arcs() const { return Entities<VzDbArc>(kEntTypeArc); }
    static void ExpectPoint(const CGePoint& got, double x, double y, double tol = 1e-9) {
        EXPECT_NEAR(got.x, x, tol);
        EXPECT_NEAR(got.y, y, tol);
    }
};

TEST_F(FilletCommandTest, JoinsEveryKindThatTakesPart) {
    struct Case {
        const char* name;
        std::function<void(FilletCommandTest&)> make;  // the two entities, in this order
        CGePoint click1, click2;
        const char16_t* radius;
        // The arc made (centre and radius; none for radius 0) and a check of the entities afterwards.
        bool arc;
        CGePoint centre;
        double r;
        std::function<void(FilletCommandTest&)> check;
    };
    const double s2400 = std::sqrt(2400.0), s500 = std::sqrt(500.0);
    const auto line = [](FilletCommandTest& t, size_t i) { return t.Entities<VzDbLine>(kEntTypeLine).at(i); };
    const std::vector<Case> cases = {
        {"two lines at their corner",
         [](FilletCommandTest& t) { t.Line(20, 20, 100, 20); t.Line(100, 20, 100, 90); }, {60, 20}, {100, 60},
         u"10", true, {90, 30}, 10,
         [&](FilletCommandTest& t) {
             ExpectPoint(line(t, 0)->End(), 90, 20);
             ExpectPoint(line(t, 1)->Start(), 100, 30);
         }},
        {"two lines stopping short",
         [](FilletCommandTest& t) { t.Line(20, 20, 80, 20); t.Line(100, 40, 100, 90); }, {50, 20}, {100, 70},
         u"10", true, {90, 30}, 10,
         [&](FilletCommandTest& t) {
             ExpectPoint(line(t, 0)->End(), 90, 20);
             ExpectPoint(line(t, 1)->Start(), 100, 30);
         }},
        {"radius 0 brings the lines to their corner",
         [](FilletCommandTest& t) { t.Line(20, 20, 80, 20); t.Line(100, 40, 100, 90); }, {50, 20}, {100, 70},
         u"0", false, {}, 0,
         [&](FilletCommandTest& t) {
             ExpectPoint(line(t, 0)->End(), 100, 20);
             ExpectPoint(line(t, 1)->Start(), 100, 20);
         }},
        {"polyline with a bulge and a line",
         [](FilletCommandTest& t) {
             t.Pline({{20, 70, 0.5}, {60, 70}, {100, 70}}, false);
             t.Line(120, 20, 120, 60);
         },
         {80, 70}, {120, 40}, u"10", true, {110, 60}, 10,
         [&](FilletCommandTest& t) {
             const auto* p = t.Entities<VzDbPolyline>(kEntTypePolyline).at(0);
             ExpectPoint(p->LastVertex()->Point(), 110, 70);
             EXPECT_NEAR(p->FirstVertex()->bulge, 0.5, 1e-12);
             ExpectPoint(line(t, 0)->Start(), 120, 20);
             ExpectPoint(line(t, 0)->End(), 120, 60);
         }},
        // The fillet circle touches the line y = 20 and the circle from outside: its centre lies 10 above
        // the line and 30 from the circle's centre.
        {"line and circle",
         [](FilletCommandTest& t) { t.Line(20, 20, 180, 20); t.Ready(t.ms_->AddCircle({100, 50}, 20)); },
         {60, 20}, {80, 50}, u"10", true, {100 - s500, 30}, 10,
         [&](FilletCommandTest& t) {
             ExpectPoint(line(t, 0)->Start(), 20, 20);
             ExpectPoint(line(t, 0)->End(), 100 - s500, 20);
             EXPECT_EQ(t.Entities<VzDbCircle>(kEntTypeCircle).size(), 1u);
         }},
        // The fillet circle touches x = 100 on its right and the arc's circle from outside: its centre lies
        // at x = 110, 50 from (100, 20).
        {"line and arc",
         [](FilletCommandTest& t) { t.Line(100, 60, 100, 95); t.Ready(t.ms_->AddArc({100, 20}, 40, 0, kPi / 2)); },
         {100, 85}, {128, 49}, u"10", true, {110, 20 + s2400}, 10,
         [&](FilletCommandTest& t) {
             ExpectPoint(line(t, 0)->Start(), 100, 20 + s2400);
             const VzDbArc* arc = t.Arcs().at(0);
             EXPECT_NEAR(arc->startAngle, 0, 1e-9);
             EXPECT_NEAR(arc->startAngle + arc->sweep, std::atan2(s2400, 10.0), 1e-9);
         }},
        // One click where the two lines cross takes both with the crossing as both pick points.
        {"one click at a crossing",
         [](FilletCommandTest& t) { t.Line(20, 50, 110, 50); t.Line(100, 20, 100, 90); }, {100, 50}, {}, u"10",
         true, {90, 60}, 10,
         [&](FilletCommandTest& t) {
             ExpectPoint(line(t, 0)->Start(), 20, 50);
             ExpectPoint(line(t, 0)->End(), 90, 50);
             ExpectPoint(line(t, 1)->Start(), 100, 60);
             ExpectPoint(line(t, 1)->End(), 100, 90);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        c.make(*this);
        const size_t arcsBefore = Arcs().size();
        drawing_->undo.Clear();
        const auto before = State();
        bool oneClick = std::isnan(c.click2.x) || (c.click2.x == 0 && c.click2.y == 0);
        EXPECT_FALSE(RunCommand(kFillet, [&] {
            AnswerInputBox(c.radius);
            Click(c.click1.x, c.click1.y);
            if (!oneClick)
                Click(c.click2.x, c.click2.y);
            EXPECT_EQ(Command()->Step, 1) << "ready for the next pair";
            EXPECT_EQ(ms_->selection.Count(), 0u);
            EscapeFocused();
        }));
        ExpectCleanEnd();
        const std::vector<VzDbArc*> arcs = Arcs();
        ASSERT_EQ(arcs.size(), arcsBefore + (c.arc ? 1 : 0));
        if (c.arc) {
            const VzDbArc* made = arcs.back();
            EXPECT_NEAR(made->cx, c.centre.x, 1e-9);
            EXPECT_NEAR(made->cy, c.centre.y, 1e-9);
            EXPECT_NEAR(made->radius, c.r, 1e-9);
        }
        c.check(*this);
        ExpectUndoSteps(1, before, State(), c.name);
    }
}

// The radius box: its caption and prompt, the radius proposed again in the next run of the same view, a
// cancelled box and a negative radius that leave the pair as it is for a new second entity.
TEST_F(FilletCommandTest, RadiusBoxKeepsTheLastRadius) {
    Line(20, 20, 100, 20);
    Line(100, 20, 100, 90);
    Line(140, 20, 140, 90);
    InputBoxSeen first, second, third;
    std::vector<int32_t> steps;
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        AnswerInputBox(nullptr, &first);
        Click(60, 20);
        Click(100, 60);
        steps.push_back(Command()->Step);
        steps.push_back(int32_t(ms_->selection.Count()));
        AnswerInputBox(u"-3", &second);
        Click(140, 60);  // a new second entity
        steps.push_back(Command()->Step);
        steps.push_back(int32_t(ms_->selection.Count()));
        AnswerInputBox(u"12.5");
        Click(100, 70);
        steps.push_back(Command()->Step);
        EscapeFocused();
    }));
    ExpectCleanEnd();
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 2, 2, 2, 1}));
    EXPECT_EQ(first.caption, u"Fillet");
    EXPECT_EQ(first.prompt, u"Input radius");
    EXPECT_EQ(first.proposed, u"0.0");
    EXPECT_EQ(second.proposed, u"0.0");
    ASSERT_EQ(Arcs().size(), 1u);
    EXPECT_NEAR(Arcs()[0]->radius, 12.5, 1e-12);
    EXPECT_EQ(Command()->Radius, 12.5);
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        AnswerInputBox(nullptr, &third);
        Click(40, 20);
        Click(140, 60);
        EscapeFocused();
    }));
    EXPECT_EQ(third.proposed, u"12.5");
}

// A radius typed at the command's prompt is the radius of the run: the fillets that follow are made with it
// without the box, and the prompt says which radius they take. Text that is no radius (a negative number, a
// point, a word) is not taken. The next run asks in the box again, proposing the typed radius.
TEST_F(FilletCommandTest, ARadiusTypedAtThePromptIsTakenWithoutTheBox) {
    Line(20, 20, 100, 20);
    Line(100, 20, 100, 90);
    Line(20, 60, 60, 60);
    Line(60, 60, 60, 95);
    const auto promptLine = [&] { return VzCmdWnd::FromHandle(cmdwin_)->PromptLineText(); };
    std::vector<std::u16string> prompts;
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        for (const char16_t* notARadius : {u"-2", u"3,4", u"abc"}) {
            Type(notARadius);
            prompts.push_back(promptLine());
        }
        Type(u"10");
        prompts.push_back(promptLine());
        MoveTo(60, 20);
        SaveScreenshot(host_, "fillet_typed_radius_prompt");
        Click(60, 20);
        Click(100, 60);
        Click(40, 60);
        Click(60, 80);
        EscapeFocused();
        return 0;
    });
    Type(u"fillet");
    ExpectCleanEnd();
    EXPECT_EQ(prompts, (std::vector<std::u16string>{u"Fillet ", u"Fillet ", u"Fillet ", u"Fillet (R=10.0) "}));
    const auto arcs = Arcs();
    ASSERT_EQ(arcs.size(), 2u);
    for (const VzDbArc* arc : arcs)
        EXPECT_NEAR(arc->radius, 10.0, 1e-12);
    ExpectPoint(CGePoint{arcs[0]->cx, arcs[0]->cy}, 90, 30);
    ExpectPoint(CGePoint{arcs[1]->cx, arcs[1]->cy}, 50, 70);
    EXPECT_EQ(UndoSteps(), 2u);
    InputBoxSeen next;
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        AnswerInputBox(nullptr, &next);
        Click(30, 20);
        Click(100, 40);
        EscapeFocused();
    }));
    EXPECT_EQ(next.opened, 1);
    EXPECT_EQ(next.proposed, u"10.0");
}

// Picking the same entity twice, or a radius that does not fit, reports the failure with the radius and
// leaves the drawing as it was, without an undo step.
TEST_F(FilletCommandTest, FailuresAreReportedAndChangeNothing) {
    Line(20, 20, 40, 20);
    Line(60, 30, 60, 40);
    drawing_->undo.Clear();
    const auto before = State();
    std::u16string sameText, tooLargeText;
    uint32_t type = 0;
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        AnswerInputBox(u"5");
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
            sameText = m.text;
            type = m.type;
            return IDOK;
        });
        Click(25, 20);
        Click(35, 20);
        // The lines would reach their corner at (60, 20), but no arc of 60 fits them there.
        AnswerInputBox(u"60");
        AnswerMessage(IDOK, &tooLargeText);
        Click(30, 20);
        Click(60, 35);
        EscapeFocused();
    }));
    ExpectCleanEnd();
    EXPECT_EQ(sameText, u"Can not insert fillet arc with radius 5.0");
    EXPECT_EQ(tooLargeText, u"Can not insert fillet arc with radius 60.0");
    EXPECT_TRUE(type & MB_ICONERROR);
    EXPECT_TRUE(State() == before);
    EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "no step left behind";
    EXPECT_TRUE(Arcs().empty());
}

// Closed polylines and sectors take no part: a click on them does nothing and asks nothing.
TEST_F(FilletCommandTest, ClosedPolylinesAndSectorsAreRefused) {
    Pline({{20, 20}, {60, 20}, {60, 60}}, true);
    VzDbArc* sector = Ready(ms_->AddArc({140, 50}, 30, 0, kPi));
    sector->sector = true;
    sector->Update();
    std::vector<int32_t> steps;
    std::vector<std::u16string> texts;
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        texts.push_back(view_->CommandPrompt());
        MoveTo(100, 90);
        texts.push_back(view_->CursorText());
        Click(40, 20);
        Click(170, 50);
        steps.push_back(Command()->Step);
        steps.push_back(int32_t(ms_->selection.Count()));
        SaveScreenshot(host_, "fillet_first_entity_step");
        EscapeFocused();
    }));
    ExpectCleanEnd();
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 0}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(u"Fillet"), std::u16string::npos);
    EXPECT_EQ(texts[1], u"Select 1st entity or Intersection");
}

// A click where a line crosses a closed polyline: the entities are taken in the block's order, so the line
// drawn first becomes the first entity and the pair stops there; drawn after the polyline, it is not taken.
TEST_F(FilletCommandTest, CrossingWithARefusedEntity) {
    for (const bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst ? "line first" : "polyline first");
        ms_->Clear(nullptr);
        if (lineFirst)
            Line(20, 50, 110, 50);
        Pline({{100, 20}, {180, 20}, {180, 90}, {100, 90}}, true);
        if (!lineFirst)
            Line(20, 50, 110, 50);
        int32_t step = 0;
        size_t selected = 0;
        EXPECT_FALSE(RunCommand(kFillet, [&] {
            Click(100, 50);
            step = Command()->Step;
            selected = ms_->selection.Count();
            Escape();
        }));
        ExpectCleanEnd();
        EXPECT_EQ(step, lineFirst ? 2 : 1);
        EXPECT_EQ(selected, lineFirst ? 1u : 0u);
    }
}

// Space after the first pick is the command line's: the picked polyline keeps its vertices in their order
// and stays picked, and the next click fillets it at the end nearest the pick as if no key had been pressed.
TEST_F(FilletCommandTest, SpaceAfterTheFirstPickLeavesItPickedAsItIs) {
    VzDbPolyline* first = Pline({{20, 70, 0.5}, {60, 70}, {100, 70}}, false);
    ASSERT_NE(first, nullptr);
    Line(120, 20, 120, 60);
    drawing_->undo.Clear();
    const auto before = State();
    int32_t stepAfterSpace = 0;
    size_t selectedAfterSpace = 0;
    CGePoint startAfterSpace{}, endAfterSpace{};
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        AnswerInputBox(u"10");
        Click(80, 70);
        TestKey(Wnd(), VK_SPACE, u' ');
        stepAfterSpace = Command()->Step;
        selectedAfterSpace = ms_->selection.Count();
        startAfterSpace = first->FirstVertex()->Point();
        endAfterSpace = first->LastVertex()->Point();
        Click(120, 40);
        EscapeFocused();
    }));
    ExpectCleanEnd();
    EXPECT_EQ(stepAfterSpace, 2) << "the choice of the second entity goes on";
    EXPECT_EQ(selectedAfterSpace, 1u);
    ExpectPoint(startAfterSpace, 20, 70);
    ExpectPoint(endAfterSpace, 100, 70);
    // The fillet of radius 10 is the one made without Space: centre (110, 60), the polyline ending at (110, 70)
    // with its first vertex and bulge where they were.
    const std::vector<VzDbArc*> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->cx, 110, 1e-9);
    EXPECT_NEAR(arcs[0]->cy, 60, 1e-9);
    ExpectPoint(first->FirstVertex()->Point(), 20, 70);
    EXPECT_NEAR(first->FirstVertex()->bulge, 0.5, 1e-12);
    ExpectPoint(first->LastVertex()->Point(), 110, 70);
    ExpectUndoSteps(1, before, State(), "the fillet alone");
}

// The grips are off while the command runs and as they were afterwards; the first entity stays
// highlighted until the second is picked.
TEST_F(FilletCommandTest, GripsAndSelectionDuringTheRun) {
    Line(20, 20, 100, 20);
    Line(100, 20, 100, 90);
    EngineSelSettings().enableGrips = true;
    bool gripsOff = false;
    size_t selected = 0;
    std::u16string secondText;
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        Click(60, 20);
        gripsOff = !EngineSelSettings().enableGrips;
        selected = ms_->selection.Count();
        MoveTo(100, 80);
        secondText = view_->CursorText();
        SaveScreenshot(host_, "fillet_second_entity_step");
        EscapeFocused();
    }));
    ExpectCleanEnd(true);
    EXPECT_TRUE(gripsOff);
    EXPECT_EQ(selected, 1u);
    EXPECT_EQ(secondText, u"Select 2nd entity");
}

}  // namespace edit_fillet_commands_test

namespace edit_fillet_commands_test {

// What a user of the French program sees: the prompts, the radius box and the failure message in French.
class FrenchEditCommandsTest : public FilletCommandTest {
public:
    void SetUp() override {
        FilletCommandTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    }
    void TearDown() override {
        SetDefaultTexts();
        FilletCommandTest::TearDown();
    }
};

TEST_F(FrenchEditCommandsTest, FilletSpeaksFrench) {
    Line(20, 20, 40, 20);
    Line(60, 30, 60, 40);
    std::vector<std::u16string> cursor;
    InputBoxSeen box;
    std::u16string message;
    EXPECT_FALSE(RunCommand(kFillet, [&] {
        MoveTo(100, 80);
        cursor.push_back(view_->CursorText());
        Click(30, 20);
        MoveTo(100, 80);
        cursor.push_back(view_->CursorText());
        VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
            box.caption = GetWindowText(m.window);
            SaveScreenshot(m.window, "fillet_radius_box_fr");
            TestType(m.window, 102, u"60");
            TestClick(m.window, IDOK);
            return 0;
        });
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
            message = m.text;
            SaveScreenshot(m.window, "fillet_error_fr");
            return IDOK;
        });
        Click(60, 35);
        EscapeFocused();
    }));
    ExpectCleanEnd();
    EXPECT_EQ(cursor, (std::vector<std::u16string>{u"Sélectionnez la 1re entité ou une intersection",
                                                   u"Sélectionnez la 2e entité"}));
    EXPECT_EQ(box.caption, u"Raccord");
    EXPECT_EQ(message, u"Impossible d'insérer un arc de raccord de rayon 60.0");
}

TEST_F(FrenchEditCommandsTest, TrimAndBreakSpeakFrench) {
    Line(100, 5, 100, 95);
    Line(20, 30, 180, 30);
    std::vector<std::u16string> seen;
    EXPECT_FALSE(RunCommand(441, [&] {
        seen.push_back(view_->CommandPrompt());
        Click(100, 90);
        RightClick(5, 95);
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        SaveScreenshot(host_, "trim_objects_step_fr");
        Escape();
    }));
    EXPECT_FALSE(RunCommand(444, [&] {
        Click(150, 30);
        RightClick(5, 95);
        Click(60, 30);
        MoveTo(130, 60);
        seen.push_back(view_->CursorText());
        SaveScreenshot(host_, "break_points_step_fr");
        Escape();
    }));
    ExpectCleanEnd();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find(u"Ajuster (<Maj> pour prolonger)"), std::u16string::npos);
    EXPECT_EQ(seen[1], u"Sélectionnez l'objet à ajuster");
    EXPECT_EQ(seen[2], u"Indiquez le point de rupture");
}

}  // namespace edit_fillet_commands_test
