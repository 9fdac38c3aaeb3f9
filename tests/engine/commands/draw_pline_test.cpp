// The polyline and spline commands: vertices from clicks and typed points, closing on the first vertex,
// arc segments, Enter, the option popups, continuing an open polyline, the question before a long polyline
// is dropped, tangents of a spline; the entities and undo steps they leave.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace draw_pline_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

constexpr int32_t kPline = 205, kSpline = 206;
constexpr int32_t kMenuEnter = 3, kMenuClose = 4, kMenuUndo = 5, kMenuArc = 6, kMenuLine = 7, kMenuContinue = 8,
                  kMenuFromFile = 9, kMenuExit = 1;

class DrawPlineTest : public DrawCommandTest {
protected:
    std::vector<VzDbPolyline*> Polylines() const { return Entities<VzDbPolyline>(kEntTypePolyline); }
    static std::vector<CGePoint> Points(const VzDbPolyline* p) {
        std::vector<CGePoint> out;
        for (VzVertex* v = p->FirstVertex(); v; v = v->Next())
            out.push_back(v->Point());
        return out;
    }
    static void ExpectPoints(const VzDbPolyline* p, const std::vector<CGePoint>& expected) {
        const std::vector<CGePoint> got = Points(p);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
        }
    }
    // Clicks the points one after another.
    void ClickAll(const std::vector<CGePoint>& points) {
        for (const CGePoint& p : points)
            Click(p.x, p.y);
    }
    void Exit() {
        AnswerPopup(kMenuExit);
        RightClick(190, 95);
    }
};

TEST_F(DrawPlineTest, AClickOnTheFirstVertexClosesAndTheNextPolylineStartsAfresh) {
    std::u16string second, afterClose;
    EXPECT_TRUE(RunCommand(kPline, [&] {
        Click(20, 20);
        MoveTo(80, 20);
        second = view_->CursorText();
        Click(80, 20);
        Click(80, 70);
        MoveTo(22, 21);  // within the pick box of the first vertex: snapped to it
        Click(22, 21);
        MoveTo(100, 50);
        afterClose = view_->CursorText();
        Exit();
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_TRUE(plines[0]->IsClosed());
    ExpectPoints(plines[0], {{20, 20}, {80, 20}, {80, 70}});
    EXPECT_EQ(second, u"2: 80.0, 20.0 [ L=60.0  A=0.0 ]");
    EXPECT_EQ(afterClose, u"1: 100.0, 50.0");
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_FALSE(ms_->NoNotify);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{0});
}

TEST_F(DrawPlineTest, ATypedPointOnTheFirstVertexFinishesOpen) {
    EXPECT_TRUE(RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {80, 20}, {80, 70}});
        Type(u"21,21");
        Exit();
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_FALSE(plines[0]->IsClosed());
    ExpectPoints(plines[0], {{20, 20}, {80, 20}, {80, 70}});
    EXPECT_NEAR(view_->ContinuePoint().x, 80, 1e-9);
    EXPECT_NEAR(view_->ContinueAngle(), kPi / 2, 1e-12);
}

TEST_F(DrawPlineTest, ArcSegmentsAreTangentAndShiftKeepsTheDirection) {
    std::vector<VzMenuItem> first;
    EXPECT_TRUE(RunCommand(kPline, [&] {
        AnswerPopup(kMenuArc, &first);
        RightClick(190, 95);
        Click(20, 20);
        Click(40, 40);  // a quarter circle: the way on at (40, 40) is straight up
        AnswerPopup(kMenuLine);
        RightClick(190, 95);
        Click(70, 40, MK_SHIFT);  // Shift: 30 units on in the direction of travel
        Type(u"");
        Exit();
    }));
    // With no vertex yet: Continue only when an open polyline exists (none here), Line ticked, From File,
    // Exit.
    EXPECT_EQ(Ids(first), (std::vector<int>{kMenuLine, kMenuArc, -1, kMenuFromFile, -1, kMenuExit}));
    EXPECT_EQ(Ticked(first), std::vector<int>{kMenuLine});
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    ExpectPoints(plines[0], {{20, 20}, {40, 40}, {40, 70}});
    EXPECT_NEAR(plines[0]->FirstVertex()->bulge, std::tan(kPi / 8), 1e-12);
    EXPECT_EQ(plines[0]->VertexAt(1)->bulge, 0.0);
    EXPECT_EQ(plines[0]->LastVertex()->bulge, 0.0);
}

TEST_F(DrawPlineTest, EnterFinishesOnlyFromTheSecondVertexOn) {
    EXPECT_TRUE(RunCommand(kPline, [&] {
        Click(20, 20);
        Type(u"");  // one vertex: the empty line goes to the command as text and changes nothing
        Type(u"@30,0");
        Type(u"");
        Exit();
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    ExpectPoints(plines[0], {{20, 20}, {50, 20}});
    EXPECT_EQ(HiddenCount(), 0u);
}

TEST_F(DrawPlineTest, EndingWithAPolylineInProgress) {
    enum class End { Exit, Escape, Interrupt };
    struct Case {
        const char* name;
        int vertices;
        End end;
        int answer;  // the answer to the question; 0: no question expected
        bool kept;
    };
    const Case cases[] = {
        {"exit, five, keep", 5, End::Exit, IDNO, true},
        {"exit, five, delete", 5, End::Exit, IDYES, false},
        {"exit, four", 4, End::Exit, 0, false},
        {"escape, five, keep", 5, End::Escape, IDNO, true},
        {"escape, five, delete", 5, End::Escape, IDYES, false},
        {"escape, four", 4, End::Escape, 0, false},
        {"interrupted, five", 5, End::Interrupt, 0, false},
    };
    for (const Case& c : cases) {
        const size_t before = EntityCount();
        const uint64_t idsBefore = drawing_->nextId;
        std::u16string question;
        RunCommand(kPline, [&] {
            view_->RestoreFocus();  // a message box of the case before may have taken it
            ProcessPendingEvents();
            for (int i = 0; i < c.vertices; ++i)
                Click(10 + 20 * i, 10 + 15 * (i % 2));
            // The question comes after the popup's Exit, or at Esc.
            if (c.end == End::Exit)
                AnswerPopup(kMenuExit);
            if (c.answer)
                AnswerMessage(c.answer, &question);
            if (c.end == End::Exit)
                RightClick(190, 95);
            else if (c.end == End::Escape)
                Escape();
            else
                vzWndExeCommand(h_, 1003, 0);
        });
        EXPECT_EQ(question.empty(), c.answer == 0) << c.name;
        if (c.answer) {
            EXPECT_EQ(question, u"Are you sure to delete the polyline?") << c.name;
        }
        EXPECT_EQ(EntityCount(), before + (c.kept ? 1 : 0)) << c.name;
        EXPECT_EQ(HiddenCount(), 0u) << c.name;
        EXPECT_EQ(drawing_->nextId, idsBefore + (c.kept ? 1 : 0)) << c.name;
        if (c.kept) {
            EXPECT_EQ(Polylines().back()->VertexCount(), c.vertices) << c.name;
        }
    }
    // Each kept polyline is one undo step.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawPlineTest, UndoVertexTakesBackTheLastOne) {
    std::vector<VzMenuItem> items;
    EXPECT_TRUE(RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}, {60, 60}});
        AnswerPopup(kMenuUndo, &items);
        RightClick(190, 95);
        Type(u"@0,-30");  // from the vertex now last, (60, 20); Enter then finishes the polyline
        Exit();
    }));
    EXPECT_EQ(Ids(items), (std::vector<int>{kMenuEnter, kMenuClose, -1, kMenuUndo, -1, kMenuLine, kMenuArc, -1,
                                            kMenuExit}));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    ExpectPoints(plines[0], {{20, 20}, {60, 20}, {60, -10}});
}

TEST_F(DrawPlineTest, EnterClosedFromThePopup) {
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}, {60, 60}});
        AnswerPopup(kMenuClose);
        RightClick(190, 95);
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_TRUE(plines[0]->IsClosed());
    EXPECT_EQ(HiddenCount(), 0u);
}

TEST_F(DrawPlineTest, ContinuingAnOpenPolylineAddsItsVerticesAsOneUndoStep) {
    SetOneShot(true);
    RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}, {60, 60}});
        Type(u"");
    });
    ASSERT_EQ(Polylines().size(), 1u);
    VzDbPolyline* original = Polylines()[0];
    SetOneShot(false);
    std::vector<VzMenuItem> items;
    EXPECT_TRUE(RunCommand(kPline, [&] {
        AnswerPopup(kMenuContinue, &items);
        RightClick(190, 95);
        ClickAll({{100, 60}, {100, 20}});
        Exit();
    }));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].id, kMenuContinue);
    ASSERT_EQ(Polylines().size(), 1u);
    EXPECT_EQ(Polylines()[0], original);
    ExpectPoints(original, {{20, 20}, {60, 20}, {60, 60}, {100, 60}, {100, 20}});
    EXPECT_EQ(HiddenCount(), 0u);
    // The first undo takes back what the continuation added; the second the polyline itself.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ASSERT_EQ(EntityCount(), 1u);
    ExpectPoints(original, {{20, 20}, {60, 20}, {60, 60}});
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(DrawPlineTest, AnInterruptedContinuationKeepsItsVerticesAndRemovesNothingElse) {
    SetOneShot(true);
    RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}});
        Type(u"");
    });
    SetOneShot(false);
    RunCommand(kPline, [&] {
        ClickAll({{20, 80}, {60, 80}});  // a polyline in progress after the first one
        Type(u"");
        AnswerPopup(kMenuContinue);
        RightClick(190, 95);
        Click(100, 50);
        vzWndExeCommand(h_, 1003, 0);
    });
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 2u);
    ExpectPoints(plines[1], {{20, 80}, {60, 80}, {100, 50}});
    ExpectPoints(plines[0], {{20, 20}, {60, 20}});
    EXPECT_EQ(HiddenCount(), 0u);
}

// Continue goes on with an open polyline the user sees and may edit: one drawn later on a layer switched
// off or locked is passed over (a program may keep its own lines there), and with none left the item is
// not offered.
TEST_F(DrawPlineTest, ContinueGoesOnWithTheLastOpenPolylineTheUserSeesAndMayEdit) {
    SetOneShot(true);
    RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}});
        Type(u"");
    });
    VzDbLayer* aside = drawing_->Layers().Add(u"A part", 0x0000FF, nullptr, -3);
    ASSERT_NE(aside, nullptr);
    RunCommand(kPline, [&] {
        ClickAll({{20, 80}, {60, 80}});
        Type(u"");
    });
    ASSERT_EQ(Polylines().size(), 2u);
    VzDbPolyline* shown = Polylines()[0];
    VzDbPolyline* later = Polylines()[1];
    later->SetLayer(aside);
    SetOneShot(false);
    struct Case {
        const char* what;
        uint32_t flags;
    };
    const Case cases[] = {{"layer off", kVzLayerOff}, {"layer locked", kVzLayerLocked}};
    std::vector<CGePoint> expected{{20, 20}, {60, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aside->flags |= c.flags;
        std::vector<VzMenuItem> items;
        RunCommand(kPline, [&] {
            AnswerPopup(kMenuContinue, &items);
            RightClick(190, 95);
            Click(100, 20 + expected.size());
            Exit();
        });
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].id, kMenuContinue);
        expected.push_back({100, 20.0 + double(expected.size())});
        ExpectPoints(shown, expected);
        ExpectPoints(later, {{20, 80}, {60, 80}});
        aside->flags &= ~c.flags;
    }
    // The only open polyline on a layer switched off: no Continue.
    shown->SetLayer(aside);
    aside->flags |= kVzLayerOff;
    std::vector<VzMenuItem> items;
    RunCommand(kPline, [&] {
        AnswerPopup(0, &items);
        RightClick(190, 95);
        Exit();
    });
    ASSERT_FALSE(items.empty());
    EXPECT_NE(items[0].id, kMenuContinue);
}

TEST_F(DrawPlineTest, ContinueWithoutAnOpenPolylineDoesNotStart) {
    EXPECT_TRUE(vzWndExeCommand(h_, kPline, 1));
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(HiddenCount(), 0u);
}

TEST_F(DrawPlineTest, OneShotEndsEachCommandAfterItsFirstPolyline) {
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}});
        Type(u"");
    }));
    EXPECT_TRUE(RunCommand(kSpline, [&] {
        ClickAll({{20, 50}, {60, 70}, {100, 50}});
        AnswerPopup(kMenuEnter);
        RightClick(190, 95);
        Click(10, 40);
        Click(120, 40);
    }));
    EXPECT_EQ(Polylines().size(), 2u);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawPlineTest, SplineWithTwoVerticesEndsAndKeepsNothing) {
    const uint64_t idsBefore = drawing_->nextId;
    EXPECT_TRUE(RunCommand(kSpline, [&] {
        ClickAll({{20, 20}, {60, 40}});
        AnswerPopup(kMenuEnter);
        RightClick(190, 95);
    }));
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore);
}

TEST_F(DrawPlineTest, SplineTakesItsStartAndEndTangents) {
    std::u16string oneVertex, tangent;
    EXPECT_TRUE(RunCommand(kSpline, [&] {
        Click(20, 20);
        MoveTo(50, 60);
        oneVertex = view_->CursorText();
        ClickAll({{50, 60}, {90, 30}});
        AnswerPopup(kMenuEnter);
        RightClick(190, 95);
        Type(u"90");  // the start tangent straight up
        MoveTo(90, 80);
        tangent = view_->CursorText();
        Click(130, 30);  // the end tangent along +x
        Exit();
    }));
    EXPECT_EQ(oneVertex, u"2: 50.0, 60.0 [ L=50.0  A=53.13 ]");
    EXPECT_EQ(tangent.substr(0, 2), u"A=");
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    const VzDbPolyline* s = plines[0];
    EXPECT_EQ(s->fit, kFitSpline);
    EXPECT_FALSE(s->IsClosed());
    EXPECT_TRUE(s->plineFlags & kPlineHasStartAngle);
    EXPECT_TRUE(s->plineFlags & kPlineHasEndAngle);
    EXPECT_NEAR(s->startAngle, kPi / 2, 1e-9);
    EXPECT_NEAR(s->endAngle, 0.0, 1e-9);
    ExpectPoints(s, {{20, 20}, {50, 60}, {90, 30}});
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{0});
}

TEST_F(DrawPlineTest, SplineClosedOnItsFirstVertexTakesOneTangent) {
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kSpline, [&] {
        ClickAll({{40, 20}, {80, 50}, {40, 80}});
        MoveTo(41, 21);
        Click(41, 21);
        Click(40, 5);  // the tangent at the first vertex: straight up
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_TRUE(plines[0]->IsClosed());
    EXPECT_NEAR(plines[0]->startAngle, kPi / 2, 1e-9);
    EXPECT_NEAR(plines[0]->endAngle, kPi / 2, 1e-9);
    EXPECT_EQ(HiddenCount(), 0u);
}

TEST_F(DrawPlineTest, UndoVertexInArcModeGoesOnFromTheDirectionOfTheRemainingSegment) {
    EXPECT_TRUE(RunCommand(kPline, [&] {
        AnswerPopup(kMenuArc);
        RightClick(190, 95);
        Click(20, 20);
        Click(40, 40);  // a quarter circle heading up at (40, 40)
        Click(60, 60);  // a second arc, heading along +x at its end: taken back
        AnswerPopup(kMenuUndo);
        RightClick(190, 95);
        AnswerPopup(kMenuLine);
        RightClick(190, 95);
        Click(75, 40, MK_SHIFT);  // 35 units on in the direction of travel at (40, 40): up
        Type(u"");
        Exit();
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    ExpectPoints(plines[0], {{20, 20}, {40, 40}, {40, 75}});
    EXPECT_NEAR(plines[0]->FirstVertex()->bulge, std::tan(kPi / 8), 1e-12);
    EXPECT_EQ(plines[0]->VertexAt(1)->bulge, 0.0);
}

TEST_F(DrawPlineTest, ContinueFromTheContextMenuOfTheLastVertex) {
    SetOneShot(true);
    RunCommand(kPline, [&] {
        ClickAll({{20, 20}, {60, 20}, {60, 60}});
        Type(u"");
    });
    ASSERT_EQ(Polylines().size(), 1u);
    VzDbPolyline* p = Polylines()[0];
    ASSERT_TRUE(ms_->SelectEntity(p, true));
    std::vector<VzMenuItem> menu;
    AnswerPopup(32124, &menu);  // Continue
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Click(100, 60);
        Type(u"");  // Enter: the continued polyline is done and, one-shot, the command ends
        return 0;
    });
    RightClick(60, 60);
    ProcessPendingEvents();  // the chosen item comes as a posted menu command
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    ASSERT_EQ(Polylines().size(), 1u);
    ExpectPoints(p, {{20, 20}, {60, 20}, {60, 60}, {100, 60}});
    EXPECT_EQ(HiddenCount(), 0u);
    // The menu's step holds the continuation; the polyline itself is the step before.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ASSERT_EQ(EntityCount(), 1u);
    ExpectPoints(p, {{20, 20}, {60, 20}, {60, 60}});
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(DrawPlineTest, SplinePopupOffersWhatTheStepAllows) {
    // An open polyline in the block for the Continue item.
    SetOneShot(true);
    RunCommand(kPline, [&] {
        ClickAll({{20, 80}, {60, 80}});
        Type(u"");
    });
    SetOneShot(false);
    std::vector<std::vector<VzMenuItem>> seen(4);
    EXPECT_TRUE(RunCommand(kSpline, [&] {
        AnswerPopup(0, &seen[0]);
        RightClick(190, 95);
        Click(10, 10);  // a dismissed popup swallows the next click
        Click(20, 20);
        AnswerPopup(0, &seen[1]);
        RightClick(190, 95);
        Click(30, 30);  // swallowed
        ClickAll({{60, 40}, {100, 20}});
        AnswerPopup(kMenuUndo, &seen[2]);  // (100, 20) taken back
        RightClick(190, 95);
        Click(120, 50);
        AnswerPopup(kMenuEnter, &seen[3]);
        RightClick(190, 95);
        Click(5, 20);    // start tangent along +x, near no vertex
        Click(150, 50);  // end tangent along +x
        Exit();
    }));
    EXPECT_EQ(Ids(seen[0]), (std::vector<int>{kMenuContinue, -1, kMenuExit}));
    EXPECT_EQ(Ids(seen[1]), std::vector<int>{kMenuExit});
    const std::vector<int> placing{kMenuEnter, kMenuClose, -1, kMenuUndo, -1, kMenuExit};
    EXPECT_EQ(Ids(seen[2]), placing);
    EXPECT_EQ(Ids(seen[3]), placing);
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 2u);
    ExpectPoints(plines[1], {{20, 20}, {60, 40}, {120, 50}});
    EXPECT_NEAR(plines[1]->startAngle, 0.0, 1e-9);
    EXPECT_NEAR(plines[1]->endAngle, 0.0, 1e-9);
}

// Space on an empty line finishes the polyline as Enter does; Space after a typed point only places it.
TEST_F(DrawPlineTest, SpaceOnAnEmptyLineFinishesAsEnterDoes) {
    EXPECT_TRUE(RunCommand(kPline, [&] {
        Click(20, 20);
        TestKey(Wnd(), VK_SPACE, u' ');  // one vertex: nothing to finish
        for (char16_t c : std::u16string(u"60,20"))
            TestKey(Wnd(), VkOf(c), c);
        TestKey(Wnd(), VK_SPACE, u' ');  // the typed point, placed
        Click(60, 70);
        TestKey(Wnd(), VK_SPACE, u' ');  // finished
        Click(150, 20);
        Click(150, 80);
        Exit();
    }));
    const std::vector<VzDbPolyline*> plines = Polylines();
    ASSERT_EQ(plines.size(), 1u);
    ExpectPoints(plines[0], {{20, 20}, {60, 20}, {60, 70}});
    EXPECT_FALSE(plines[0]->IsClosed());
}

// A view whose host shows no command window: typed text goes nowhere, but Enter and Space still finish a
// polyline of two vertices or more (with one vertex they do nothing), and the command goes on with the next.
TEST_F(DrawPlineTest, WithoutACommandWindowEnterAndSpaceStillFinishThePolyline) {
    ASSERT_TRUE(vzWndSetCmdwin(h_, nullptr));
    for (const int vk : {VK_RETURN, VK_SPACE}) {
        SCOPED_TRACE(vk);
        const char16_t ch = vk == VK_RETURN ? u'\r' : u' ';
        const size_t before = Polylines().size();
        EXPECT_TRUE(RunCommand(kPline, [&] {
            Click(20, 20);
            TestKey(Wnd(), vk, ch);  // one vertex: nothing to finish
            Click(60, 20);
            TestKey(Wnd(), 'A', u'a');  // typed, seen by nobody: dropped
            Click(60, 70);
            TestKey(Wnd(), vk, ch);
            Click(150, 20);  // the next polyline, left unfinished
            Exit();
        }));
        const std::vector<VzDbPolyline*> plines = Polylines();
        ASSERT_EQ(plines.size(), before + 1);
        ExpectPoints(plines.back(), {{20, 20}, {60, 20}, {60, 70}});
        EXPECT_FALSE(plines.back()->IsClosed());
        EXPECT_EQ(HiddenCount(), 0u);
    }
}

}  // namespace draw_pline_test
