// The annotation commands run as a user runs them: clicks and typed points make exactly one dimension,
// leader or arrow each, one undo step each; a run ended half-way leaves the drawing as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "commands/cmd_base.h"
#include "commands/cmd_dim_temp.h"
#include "commands/cmd_text.h"
#include "commands/cmd_view.h"
#include "database/dim_style.h"
#include "entities/annotation/arrow.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/leader.h"
#include "entities/text/arc_text.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "database/text_style.h"
#include "dialogs/arc_text_dialog.h"
#include "dialogs/text_dialogs.h"
#include "api/vizenta_ids.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"

namespace annotation_commands_test {

// These ids start the commands through RunCommand or vzWndExeCommand and also find their objects
// through FindCommandById.
constexpr int32_t kText = 212, kTextWin = 213, kArcText = 214;
constexpr int32_t kDimLin = 221, kDimAli = 223, kDimOrd = 224, kLeader = 228, kArrow = 231;
// The leader's text entry box and the string box of the text commands both number their edit field
// 102. The two names keep the helpers apart, so either value can change without touching the
// other.
constexpr int kTextEntryEdit = 102;
constexpr int kInputEdit = 102;
constexpr double kHalfPi = std::numbers::pi / 2.0;

// Shared fixture for the dimension, leader, arrow and text tests. Its Answer helpers only queue a
// reply with VzTestResponder, so a test must call them before the click or command that opens the
// box.
class AnnotationCommandsTest : public CommandViewTest {
protected:
    // The live entities of model space in list order.
    std::vector<VzDbEntity*> Entities() const {
        // Only erased entities are left out. The hidden entity of a running command stays in the
        // list, so a count taken inside a run includes it, while one taken after a run shows what
        // was really added.
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!(e->flags & kEntErased))
                out.push_back(e);
        return out;
    }
    template <class T>
    T* Only() {
        // A wrong count records a failure but does not end the test, and a wrong type gives null
        // without a failure of its own. Callers therefore need ASSERT_NE before they use the
        // result.
        const std::vector<VzDbEntity*> all = Entities();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? dynamic_cast<T*>(all[0]) : nullptr;
    }
    // The entity the running command is building.
    VzDbEntity* Pending(int32_t id) {
        // Null stands for three things: the command is not found, it is not built on
        // CTempEntityCmd, or it holds no entity at the moment.
        auto* command = dynamic_cast<CTempEntityCmd*>(view_->FindCommandById(id));
        return command ? command->PendingEntity() : nullptr;
    }
    // Undoes every step; the number undone.
    int UndoAll() {
        // The limit of 100 keeps a broken undo list from looping forever. Callers compare the
        // number with the entities they made, which proves one step per entity.
        int n = 0;
        while (n < 100 && drawing_->undo.Undo(ms_))
            ++n;
        return n;
    }
    // The next popup is answered with `choice`; its items are kept.
    void AnswerPopup(int32_t choice, std::vector<VzMenuItem>* items = nullptr) {
        // The reply is the id of the chosen item: 1 is Exit, 2 is Resume and 0 a dismissed menu;
        // the leader also has 4 and 5. `items` is kept as a pointer and filled when the popup
        // opens, so the vector must outlive the run.
        VzTestResponder::Expect(VzModalKind::PopupMenu, [choice, items](VzModal& m) -> intptr_t {
            if (items && m.menu)
                *items = *m.menu;
            return choice;
        });
    }
    // The next text entry box gets `text` typed and OK (or Cancel); the text it showed is kept.
    void AnswerTextBox(std::u16string text, bool ok, std::u16string* shown = nullptr) {
        // The shown text has to be read before TestType changes the field. `text` and `ok` are
        // captured by value because the reply runs after this helper has returned; `shown` must
        // still be alive then.
        VzTestResponder::Expect(VzModalKind::Dialog, [text, ok, shown](VzModal& m) -> intptr_t {
            if (shown)
                *shown = GetDlgItemText(m.window, kTextEntryEdit);
            TestType(m.window, kTextEntryEdit, text);
            TestClick(m.window, ok ? IDOK : IDCANCEL);
            return 0;
        });
    }
    // The next string box of a text command gets `text` and OK.
    void AnswerTextBoxString(std::u16string text) {
        // Unlike AnswerTextBox this one cannot cancel or report the shown text. It serves the
        // picture test, which has no access to the helpers of TextCommandTest.
        VzTestResponder::Expect(VzModalKind::Dialog, [text](VzModal& m) -> intptr_t {
            TestType(m.window, kInputEdit, text);
            TestClick(m.window, IDOK);
            return 0;
        });
    }
    // The remainder brings the difference into -pi to pi, so 0 and 2 pi count as the same
    // direction. Opposite directions do not: 0 and pi differ by pi, although a dimension would
    // measure the same along both.
    bool SameDirection(double a, double b) { return std::fabs(std::remainder(a - b, 2 * std::numbers::pi)) < 1e-9; }
};

// ---- linear and aligned dimensions ----

struct DimLinCase {
    // Shown by SCOPED_TRACE when an expectation of this case fails.
    const char* name;
    VzDPoint p1, p2;
    std::vector<VzDPoint> moves;  // cursor path in the last step before the click
    VzDPoint line;                // the click that places the dimension line
    // Expected direction of the measurement in radians: 0 along x, a quarter turn along y.
    double angle;
    // The expected distance along that direction, not between the points: (20,20) and (120,60)
    // give 100 along x and 40 along y.
    double measured;
};

// The cursor picks the direction by the span it lies in. For points (20,20) and (120,60), a cursor
// at (70,85) is inside x 20 to 120 but outside y 20 to 60, so x is measured. At (160,40) it is the
// other way round. Inside both spans or outside both, the earlier choice holds, and that is what
// `moves` sets up.
TEST_F(AnnotationCommandsTest, DimLinMeasuresAlongTheDirectionTheCursorChose) {
    const DimLinCase cases[] = {
        {"inside the x span only: horizontal", {20, 20}, {120, 60}, {}, {70, 85}, 0.0, 100.0},
        {"inside the y span only: vertical", {20, 20}, {120, 60}, {}, {160, 40}, kHalfPi, 40.0},
        {"inside both keeps the horizontal", {20, 20}, {120, 60}, {{70, 90}}, {70, 40}, 0.0, 100.0},
        {"inside both keeps the vertical", {20, 20}, {120, 60}, {{170, 40}}, {70, 40}, kHalfPi, 40.0},
        {"outside both keeps the last", {20, 20}, {120, 60}, {{70, 90}}, {170, 90}, 0.0, 100.0},
        {"same x is always vertical", {50, 10}, {50, 70}, {{60, 90}}, {90, 90}, kHalfPi, 60.0},
        {"same y is always horizontal", {10, 50}, {110, 50}, {{150, 60}}, {160, 80}, 0.0, 100.0},
    };
    for (const DimLinCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunCommand(kDimLin, [&] {
            // Each case starts from a horizontal direction left by a horizontal dimension.
            Click(c.p1.x, c.p1.y);
            Click(c.p2.x, c.p2.y);
            for (const VzDPoint& m : c.moves)
                MoveTo(m.x, m.y);
            // This click also counts as a cursor position, so a case with no moves still gets its
            // direction from here.
            Click(c.line.x, c.line.y);
        }));
        auto* dim = Only<VzDbDimLin>();
        ASSERT_NE(dim, nullptr);
        EXPECT_FALSE(dim->flags & kEntHidden);
        EXPECT_NEAR(dim->Point1().x, c.p1.x, 1e-9);
        EXPECT_NEAR(dim->Point2().y, c.p2.y, 1e-9);
        EXPECT_TRUE(SameDirection(dim->Angle(), c.angle)) << dim->Angle();
        EXPECT_NEAR(dim->MeasuredValue(), c.measured, 1e-9);
        // The block must have its notifications back once the command has ended, whatever way it
        // ended. Many tests below repeat this check.
        EXPECT_FALSE(ms_->NoNotify);
        // One undo step takes it away; then the direction goes back to horizontal for the next case.
        EXPECT_EQ(UndoAll(), 1);
        EXPECT_EQ(EntityCount(), 0u);
        // A cursor at (70,90) is inside the x span and above the y span, so this run leaves the
        // horizontal direction behind. Without it, a vertical case would pass its direction on to
        // the next one. It is undone as well, because Only needs an otherwise empty block.
        EXPECT_TRUE(RunCommand(kDimLin, [&] {
            Click(20, 20);
            Click(120, 60);
            Click(70, 90);
        }));
        EXPECT_EQ(UndoAll(), 1);
    }
}

// The direction is remembered across runs. The first run ends vertical, since (160,40) lies beside
// the x span and within the y span, and the second must begin with that.
TEST_F(AnnotationCommandsTest, DimLinNextRunStartsWithTheLastDirection) {
    EXPECT_TRUE(RunCommand(kDimLin, [&] {
        Click(20, 20);
        Click(120, 60);
        Click(160, 40);
    }));
    // Neither direction a dimension starts with is -1, so the check after the run fails if the
    // lambda returns before it stores the angle.
    double startAngle = -1.0;
    EXPECT_TRUE(RunCommand(kDimLin, [&] {
        auto* pending = dynamic_cast<VzDbDimLin*>(Pending(kDimLin));
        // An ASSERT inside the lambda leaves only the lambda. The run and the expectations after
        // it still take place.
        ASSERT_NE(pending, nullptr);
        // The dimension is already in the block while it is being built, and the hidden flag marks
        // it as unfinished. Finishing the command has to clear the flag.
        EXPECT_TRUE(pending->flags & kEntHidden);
        startAngle = pending->Angle();
        Click(10, 10);
        Click(60, 90);
        Click(90, 95);  // outside both spans: the direction it started with stays
    }));
    EXPECT_TRUE(SameDirection(startAngle, kHalfPi));
    // This must be an ASSERT, as the next line indexes the second entity.
    ASSERT_EQ(EntityCount(), 2u);
    EXPECT_TRUE(SameDirection(static_cast<VzDbDimLin*>(Entities()[1])->Angle(), kHalfPi));
}

// Typed points go through the same steps as clicks. The readout changes with the step: plain
// coordinates for the first point, then coordinates with the offset from it, (120,60) less (20,20)
// being 100 and 40, then plain coordinates again for the dimension line.
TEST_F(AnnotationCommandsTest, DimLinTakesTypedPointsAndReadsOutEachStep) {
    std::u16string first, second, third;
    EXPECT_TRUE(RunCommand(kDimLin, [&] {
        MoveTo(30, 40);
        first = view_->CursorText();
        Type(u"20,20");
        MoveTo(120, 60);
        second = view_->CursorText();
        Type(u"120,60");
        // Text that is no point must leave the step waiting. If it were taken as the line
        // position, the run would end before the third readout.
        Type(u"not a point");
        MoveTo(70, 85);
        third = view_->CursorText();
        Type(u"70,85");
    }));
    EXPECT_EQ(first, u"30.0, 40.0");
    EXPECT_EQ(second, u"120.0, 60.0 [ @ 100.0, 40.0 ]");
    EXPECT_EQ(third, u"70.0, 85.0");
    auto* dim = Only<VzDbDimLin>();
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->Point2().x, 120, 1e-9);
    EXPECT_NEAR(dim->Point2().y, 60, 1e-9);
    EXPECT_NEAR(dim->MeasuredValue(), 100.0, 1e-9);
    EXPECT_TRUE(view_->CommandPrompt().empty());
}

// A double click or a shaky hand must not produce a dimension of no length, so a click close to an
// earlier point does not advance the step.
TEST_F(AnnotationCommandsTest, ClicksOnAnEarlierPointAreIgnored) {
    struct Case {
        VzDPoint second;
        bool taken;
    };
    // Within 10 pixels in both x and y of the first point: ignored; farther in either: taken.
    const Case cases[] = {{{25, 25}, false}, {{30, 30}, false}, {{10, 12}, false}, {{31, 20}, true}, {{20, 35}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second.x << "," << c.second.y);
        // Step 2 waits for the second point and step 3 for the dimension line. A click that is
        // ignored therefore leaves 2, a click that is taken leaves 3.
        int32_t stepAfter = 0;
        // The limit is inclusive and both axes must be within it: (30,30) is 10 away in x and y
        // and is ignored, while (31,20) is 11 away in x alone and is taken. Escape ends each run,
        // so the result is false and nothing remains.
        EXPECT_FALSE(RunCommand(kDimAli, [&] {
            Click(20, 20);
            Click(c.second.x, c.second.y);
            stepAfter = view_->FindCommandById(kDimAli)->Step;
            Escape();
        }));
        EXPECT_EQ(stepAfter, c.taken ? 3 : 2);
        EXPECT_EQ(EntityCount(), 0u);
    }
    // In the last step a click on either point is ignored too.
    EXPECT_TRUE(RunCommand(kDimLin, [&] {
        Click(20, 20);
        Click(120, 60);
        // This is 4 away in x and y from the second point, so the command still waits in step 3
        // and the next click places the line.
        Click(124, 56);
        EXPECT_EQ(view_->FindCommandById(kDimLin)->Step, 3);
        Click(70, 85);
    }));
    EXPECT_EQ(EntityCount(), 1u);
}

// Points (20,20) and (80,80) differ by 60 in x and y, which gives a length of 84.8528 at 45
// degrees. The third click only places the line and must not alter the measured value.
TEST_F(AnnotationCommandsTest, DimAliMeasuresTheDistanceBetweenItsPoints) {
    std::u16string readout;
    EXPECT_TRUE(RunCommand(kDimAli, [&] {
        Click(20, 20);
        MoveTo(80, 80);
        readout = view_->CursorText();
        Click(80, 80);
        MoveTo(30, 75);
        Click(30, 75);
    }));
    EXPECT_EQ(readout, u"80.0, 80.0 [ L=84.8528  A=45.0 ]");
    auto* dim = Only<VzDbDimAli>();
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->MeasuredValue(), std::hypot(60.0, 60.0), 1e-9);
    EXPECT_TRUE(SameDirection(dim->Angle(), std::numbers::pi / 4.0));
    EXPECT_EQ(UndoAll(), 1);
}

// An ordinate dimension measures one coordinate of its defining point. The larger offset of the
// cursor decides which: from (50,40) to (150,45) is 100 across and 5 up, so y is measured and the
// value is 40.
TEST_F(AnnotationCommandsTest, DimOrdAxisFollowsTheCursor) {
    // Level with the defining point (same y, x farther away): y is measured.
    EXPECT_TRUE(RunCommand(kDimOrd, [&] {
        Click(50, 40);
        MoveTo(150, 45);
        // Once the defining point is set, the readout names what is being placed instead of giving
        // coordinates.
        EXPECT_EQ(view_->CursorText(), u"Text position");
        Click(150, 45);
    }));
    auto* first = Only<VzDbDimOrd>();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsXDatum());
    EXPECT_NEAR(first->MeasuredValue(), 40.0, 1e-9);
    // The next run starts measuring y and goes back to x straight above the defining point.
    bool startedWithY = false;
    EXPECT_TRUE(RunCommand(kDimOrd, [&] {
        auto* pending = dynamic_cast<VzDbDimOrd*>(Pending(kDimOrd));
        // A missing entity leaves the flag false, so the expectation after the run catches that as
        // well as a wrong axis.
        startedWithY = pending && !pending->IsXDatum();
        Click(60, 30);
        // From (60,30) this is 5 across and 60 up, so the axis turns to x and the value is the
        // point's x, 60.
        MoveTo(65, 90);
        Click(65, 90);
    }));
    EXPECT_TRUE(startedWithY);
    ASSERT_EQ(EntityCount(), 2u);
    auto* second = static_cast<VzDbDimOrd*>(Entities()[1]);
    EXPECT_TRUE(second->IsXDatum());
    EXPECT_NEAR(second->MeasuredValue(), 60.0, 1e-9);
    EXPECT_EQ(UndoAll(), 2);
}

// The unfinished entity sits in the block during the run, so ending the command must take it out
// again without using up an id or leaving an undo record.
TEST_F(AnnotationCommandsTest, EndingADimensionHalfWayLeavesTheDrawingAsItWas) {
    // Escape at each step, and Exit in the popup, for each of the three commands.
    struct Case {
        int32_t id;
        int clicks;
        bool byPopup;
    };
    const Case cases[] = {{kDimLin, 0, false}, {kDimLin, 2, false}, {kDimLin, 2, true}, {kDimAli, 1, false},
                          {kDimAli, 2, true},  {kDimOrd, 1, false}, {kDimOrd, 1, true}};
    const VzDPoint points[] = {{20, 20}, {120, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " after " << c.clicks << (c.byPopup ? " by Exit" : " by Esc"));
        // Both counters are read afresh for each case and compared after the run. An entity that
        // was added and then undone would leave the block empty too, but these would show it.
        const uint64_t nextId = drawing_->nextId;
        const size_t records = drawing_->undo.Records().Count();
        std::vector<VzMenuItem> items;
        // The result is not checked because the cases end in two ways, and Escape and Exit do not
        // give the same result.
        RunCommand(c.id, [&] {
            for (int i = 0; i < c.clicks; ++i)
                Click(points[i].x, points[i].y);
            // The move makes the command update its unfinished entity once more before it is
            // dropped.
            MoveTo(150, 90);
            if (c.byPopup) {
                AnswerPopup(1, &items);
                RightClick(150, 90);
            } else {
                Escape();
            }
        });
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        EXPECT_EQ(ms_->FirstEntity(), nullptr);
        EXPECT_EQ(drawing_->nextId, nextId);
        EXPECT_EQ(drawing_->undo.Records().Count(), records);
        EXPECT_FALSE(ms_->NoNotify);
        if (c.byPopup) {
            // The size must hold before the items are indexed.
            ASSERT_EQ(items.size(), 2u);
            EXPECT_EQ(items[0].id, 2);
            EXPECT_EQ(items[0].text, u"Resume");
            EXPECT_EQ(items[1].id, 1);
            EXPECT_EQ(items[1].text, u"Exit");
        }
    }
}

TEST_F(AnnotationCommandsTest, EntityRemovedBehindTheCommandIsForgotten) {
    // A host procedure may delete what it finds in the block while a command runs: the command must not
    // remove or add it afterwards.
    for (bool escape : {true, false}) {
        // Both ways to go on are tried: Escape, where the command would remove its entity, and the
        // last click, where it would add it.
        SCOPED_TRACE(escape);
        RunCommand(kDimLin, [&] {
            Click(20, 20);
            Click(120, 60);
            ASSERT_NE(Pending(kDimLin), nullptr);
            // From here the command's own pointer would refer to a destroyed entity. It has to
            // notice the removal, as using the pointer in the steps below would touch freed
            // memory.
            EXPECT_TRUE(ms_->DestroyEntity(Pending(kDimLin)));
            if (escape)
                Escape();
            else
                Click(70, 85);
        });
        EXPECT_EQ(ms_->FirstEntity(), nullptr);
        EXPECT_EQ(Pending(kDimLin), nullptr);
        EXPECT_FALSE(ms_->NoNotify);
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }
}

// Neither Resume nor a dismissed popup may change the step. Two right clicks after the first point
// still leave the click at (120,60) as the second point and (70,85) as the line.
TEST_F(AnnotationCommandsTest, ResumeInThePopupGoesOn) {
    EXPECT_TRUE(RunCommand(kDimLin, [&] {
        Click(20, 20);
        AnswerPopup(2);
        RightClick(60, 60);
        AnswerPopup(0);  // dismissed
        RightClick(60, 60);
        Click(120, 60);
        Click(70, 85);
    }));
    EXPECT_EQ(EntityCount(), 1u);
}

TEST_F(AnnotationCommandsTest, CommandsRefuseToStartOnAnOffLayerWhenTheUserSaysNo) {
    drawing_->Layers().CurrentLayer()->SetVisible(false);
    ASSERT_FALSE(drawing_->Layers().CurrentLayer()->IsOn());
    // The question is answered with No before any input, so each command has to back out at its
    // start, with no hidden entity left in the block.
    for (int32_t id : {kDimLin, kDimAli, kDimOrd, kLeader, kArrow}) {
        SCOPED_TRACE(id);
        VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal&) -> intptr_t { return IDNO; });
        vzWndExeCommand(h_, id, 0);
        EXPECT_EQ(ms_->FirstEntity(), nullptr);
        EXPECT_FALSE(ms_->NoNotify);
    }
}

// ---- leaders ----

TEST_F(AnnotationCommandsTest, LeaderTakesItsPointsInTheChosenOrderAndItsText) {
    // Both cases end with the arrow at (20,20) and the text at (120,70). Only the order of the two
    // clicks differs, so a command that mixed up the points would fail one of them.
    struct Case {
        bool textFirst;
        std::u16string typed;
        // The text as the leader keeps it: a typed line break becomes the two characters \P, so
        // "Two" and "lines" are joined by them.
        std::u16string stored;
    };
    const Case cases[] = {
        {false, u"Door", u"Door"},
        {true, u"Two\nlines", u"Two\\Plines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textFirst);
        std::u16string firstReadout, secondReadout, prompt;
        EXPECT_TRUE(RunCommand(kLeader, [&] {
            // Item 4 puts the text position first and item 5 the arrow position. The popup is
            // opened before the first point, since the order can no longer be changed after it.
            AnswerPopup(c.textFirst ? 4 : 5);
            RightClick(100, 50);
            Refocus();
            prompt = view_->CommandPrompt();
            MoveTo(120, 70);
            firstReadout = view_->CursorText();
            Click(c.textFirst ? 120 : 20, c.textFirst ? 70 : 20);
            MoveTo(c.textFirst ? 20 : 120, c.textFirst ? 20 : 70);
            secondReadout = view_->CursorText();
            // The box opens on the second click, so its reply is queued just before that click and
            // not earlier, where another box would use it up.
            AnswerTextBox(c.typed, true);
            Click(c.textFirst ? 20 : 120, c.textFirst ? 20 : 70);
        }));
        // The label for the text position is the Cyrillic letter U+0422, which looks like a Latin
        // T but does not compare equal to one. The escape keeps that visible.
        const std::u16string te(1, u'\u0422');
        EXPECT_EQ(firstReadout, (c.textFirst ? te : u"A") + u": 120.0, 70.0");
        // Only the label is compared, because the rest of the second readout depends on the offset
        // from the first point.
        EXPECT_EQ(secondReadout.substr(0, 1), c.textFirst ? u"A" : te);
        EXPECT_NE(prompt.find(c.textFirst ? u"Leader (Text position first)" : u"Leader (Arrow position first)"),
                  std::u16string::npos);
        auto* leader = Only<VzDbLeader>();
        ASSERT_NE(leader, nullptr);
        EXPECT_NEAR(leader->ArrowPoint().x, 20, 1e-9);
        EXPECT_NEAR(leader->ArrowPoint().y, 20, 1e-9);
        EXPECT_NEAR(leader->TextPoint().x, 120, 1e-9);
        EXPECT_NEAR(leader->TextPoint().y, 70, 1e-9);
        EXPECT_EQ(leader->Text(), c.stored);
        ASSERT_NE(leader->DimStyle(), nullptr);
        // The landing takes its length from the text height of the dimension style, so the
        // expected value is read from the style instead of being written out.
        EXPECT_NEAR(leader->LandingDistance(), leader->DimStyle()->settings.textHeight, 1e-12);
        EXPECT_FALSE(leader->flags & kEntHidden);
        EXPECT_EQ(UndoAll(), 1);
        EXPECT_EQ(EntityCount(), 0u);
    }
}

// The second point and the text are accepted together. A click on the first point, a cancelled box
// and an empty text each leave the command in step 2, and the next click gives a new text
// position.
TEST_F(AnnotationCommandsTest, LeaderStaysAtItsSecondPointUntilATextIsGiven) {
    std::u16string shownSecond;
    EXPECT_TRUE(RunCommand(kLeader, [&] {
        Click(20, 20);
        Click(22, 24);  // on the first point: ignored, no box
        AnswerTextBox(u"dropped", false);
        Click(120, 70);
        AnswerTextBox(u"", true);
        Click(140, 80);
        EXPECT_EQ(view_->FindCommandById(kLeader)->Step, 2);
        // Only the hidden leader under construction is in the block.
        ASSERT_EQ(Entities().size(), 1u);
        EXPECT_EQ(Entities()[0], Pending(kLeader));
        EXPECT_TRUE(Entities()[0]->flags & kEntHidden);
        AnswerTextBox(u"Window", true);
        // This is the only click whose text was accepted, so the text point is (100,60) and not
        // (120,70) or (140,80) from the earlier tries.
        Click(100, 60);
    }));
    auto* leader = Only<VzDbLeader>();
    ASSERT_NE(leader, nullptr);
    EXPECT_NEAR(leader->TextPoint().x, 100, 1e-9);
    EXPECT_EQ(leader->Text(), u"Window");
    // The next run offers the last text again.
    EXPECT_TRUE(RunCommand(kLeader, [&] {
        Click(30, 30);
        AnswerTextBox(u"Wall", true, &shownSecond);
        Click(90, 40);
    }));
    // The offered text is the last accepted one; the cancelled "dropped" did not replace it.
    EXPECT_EQ(shownSecond, u"Window");
    EXPECT_EQ(EntityCount(), 2u);
    EXPECT_EQ(UndoAll(), 2);
}

TEST_F(AnnotationCommandsTest, LeaderEndedBeforeItsTextLeavesNothing) {
    const uint64_t nextId = drawing_->nextId;
    // Escape gives a false result here, while the same point left through Exit in the popup gives
    // true below. The drawing must be untouched either way.
    EXPECT_FALSE(RunCommand(kLeader, [&] {
        Click(20, 20);
        MoveTo(120, 70);
        Escape();
    }));
    std::vector<VzMenuItem> items;
    EXPECT_TRUE(RunCommand(kLeader, [&] {
        Click(20, 20);
        AnswerPopup(1, &items);
        RightClick(120, 70);
    }));
    // Past the first point the order cannot change: Resume and Exit only.
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(ms_->FirstEntity(), nullptr);
    EXPECT_EQ(drawing_->nextId, nextId);
    EXPECT_FALSE(ms_->NoNotify);
}

// ---- arrows ----

TEST_F(AnnotationCommandsTest, ArrowSeriesGoesOnUntilTheRightButton) {
    // Each pair of points makes an arrow of its own, and the command then starts the next one
    // until it is ended.
    std::u16string readout;
    EXPECT_TRUE(RunCommand(kArrow, [&] {
        Click(10, 10);
        MoveTo(60, 10);
        readout = view_->CursorText();
        Click(60, 10);
        Click(100, 20);
        // The offset counts from the start of this arrow, so (100,20) and @50,60 give an end at
        // (150,80).
        Type(u"@50,60");
        // With two arrows done, a third is already being prepared. The right click must drop it,
        // which is why two entities are expected and not three.
        EXPECT_NE(Pending(kArrow), nullptr);
        // No popup reply is queued: in this command the right button ends the series directly.
        RightClick(150, 90);
    }));
    EXPECT_EQ(readout, u"60.0, 10.0 [ L=50.0  A=0.0 ]");
    const std::vector<VzDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 2u);
    for (VzDbEntity* e : all)
        EXPECT_FALSE(e->flags & kEntHidden);
    auto* second = dynamic_cast<VzDbArrow*>(all[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->Start().x, 100, 1e-9);
    EXPECT_NEAR(second->End().x, 150, 1e-9);
    EXPECT_NEAR(second->End().y, 80, 1e-9);
    // The line and arc commands continue from the last arrow's end in its direction.
    EXPECT_NEAR(view_->ContinuePoint().x, 150, 1e-9);
    EXPECT_NEAR(view_->ContinuePoint().y, 80, 1e-9);
    EXPECT_NEAR(view_->ContinueAngle(), std::atan2(60.0, 50.0), 1e-12);
    EXPECT_FALSE(ms_->NoNotify);
    EXPECT_EQ(UndoAll(), 2);
}

TEST_F(AnnotationCommandsTest, ArrowInAOneShotViewEndsAfterOneArrow) {
    // The view's one-shot property, as the host sets it.
    ASSERT_TRUE(vzPropPutBool(h_, vzapi::VZ_PROP_WND_CMDONCE, 1));
    ASSERT_TRUE(view_->OneShot());
    bool runningAfter = true;
    EXPECT_TRUE(RunCommand(kArrow, [&] {
        Click(10, 10);
        Type(u"@0,0");  // an end on the start is taken
        // Read inside the run, while the command can still be looked up. With the one-shot
        // property set, the command must be finished after a single arrow.
        runningAfter = !view_->FindCommandById(kArrow)->Finished;
    }));
    EXPECT_FALSE(runningAfter);
    EXPECT_EQ(Pending(kArrow), nullptr);
    auto* arrow = Only<VzDbArrow>();
    ASSERT_NE(arrow, nullptr);
    // Start and end coincide at (10,10). The arrow takes such an end, unlike the dimensions, which
    // ignore a click so close to an earlier point.
    EXPECT_NEAR(arrow->End().x, 10, 1e-9);
    EXPECT_EQ(UndoAll(), 1);
}

// Escape drops only the arrow in progress, the one begun at (100,20). The finished one stays and
// accounts for the single id used.
TEST_F(AnnotationCommandsTest, ArrowEscapedLeavesOnlyTheFinishedArrows) {
    const uint64_t before = drawing_->nextId;
    EXPECT_FALSE(RunCommand(kArrow, [&] {
        Click(10, 10);
        Click(60, 10);
        Click(100, 20);
        Escape();
    }));
    EXPECT_EQ(EntityCount(), 1u);
    EXPECT_EQ(drawing_->nextId, before + 1);
    EXPECT_FALSE(ms_->NoNotify);
}

// ---- single-line texts ----

class TextCommandTest : public AnnotationCommandsTest {
protected:
    // The accessors return references to choices that live outside the fixture. They are saved
    // here and put back in TearDown, so that a test's settings do not reach the next test, even
    // when an ASSERT ends it early.
    void SetUp() override {
        AnnotationCommandsTest::SetUp();
        saved_ = TextPickChoices();
        savedWin_ = TextWinPickChoices();
        savedArc_ = ArcTextPickChoices();
    }
    void TearDown() override {
        TextPickChoices() = saved_;
        TextWinPickChoices() = savedWin_;
        ArcTextPickChoices() = savedArc_;
        AnnotationCommandsTest::TearDown();
    }
    // The object can be looked up before a run too and keeps its state between runs. The alignment
    // test relies on that to set its last values.
    CCmd_TEXT* Command() { return dynamic_cast<CCmd_TEXT*>(view_->FindCommandById(kText)); }
    // The next parameter dialog of a text command (of template `dialogId`) gets `text` typed and OK (or
    // Cancel); the text it showed is kept.
    void AnswerTextString(std::u16string text, bool ok = true, std::u16string* shown = nullptr,
                          int dialogId = kTextDialogId) {
        // The template id check catches a command that opens the wrong parameter dialog, since the
        // three text commands share this helper.
        VzTestResponder::Expect(VzModalKind::Dialog, [text, ok, shown, dialogId](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, dialogId);
            if (shown)
                *shown = GetDlgItemText(m.window, text_dialog_ids::kTextEdit);
            TestType(m.window, text_dialog_ids::kTextEdit, text);
            TestClick(m.window, ok ? IDOK : IDCANCEL);
            return 0;
        });
    }
    // Sets which values are to be picked on screen after the box closes; those not chosen are
    // taken from the box.
    void Choose(bool position, bool height, bool rotation) { TextPickChoices() = {position, height, rotation}; }

    VzTextPickChoices saved_, savedWin_;
    VzArcTextPickChoices savedArc_;
};

TEST_F(TextCommandTest, NothingOnScreenAddsTheTextAtOnce) {
    Choose(false, false, false);
    AnswerTextString(u"Kitchen");
    // With nothing to pick, the whole run happens inside this call: the box opens, gets its reply
    // and the text is added. No pending reply afterwards proves that the box did open.
    vzWndExeCommand(h_, kText, 0);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    auto* text = Only<VzDbText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Kitchen");
    EXPECT_FALSE(text->flags & kEntHidden);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_FALSE(ms_->NoNotify);
    EXPECT_EQ(UndoAll(), 1);
}

TEST_F(TextCommandTest, CancelledBoxLeavesNothingAndBlankTextsAskAgain) {
    Choose(false, false, false);
    const uint64_t nextId = drawing_->nextId;
    AnswerTextString(u"gone", false);
    vzWndExeCommand(h_, kText, 0);
    EXPECT_EQ(ms_->FirstEntity(), nullptr);
    EXPECT_EQ(drawing_->nextId, nextId);
    // The count can be compared with 0 because this cancelled run is the first thing done to the
    // drawing.
    EXPECT_EQ(drawing_->undo.Records().Count(), 0u);
    // The dialog refuses blank texts with a message and stays open until a character is given.
    std::vector<std::u16string> messages;
    // The reply for each message box is queued from within the dialog's own reply, just before the
    // OK that causes it, so the boxes nest in the right order.
    VzTestResponder::Expect(VzModalKind::Dialog, [&messages](VzModal& m) -> intptr_t {
        for (const char16_t* blank : {u"", u"   "}) {
            VzTestResponder::Expect(VzModalKind::MessageBox, [&messages](VzModal& box) -> intptr_t {
                messages.push_back(box.text);
                return IDOK;
            });
            TestType(m.window, text_dialog_ids::kTextEdit, blank);
            TestClick(m.window, IDOK);
            // The OK was refused, so the dialog must still be running for the next entry.
            EXPECT_TRUE(IsDialogRunning(m.window));
        }
        TestType(m.window, text_dialog_ids::kTextEdit, u" A ");
        TestClick(m.window, IDOK);
        return 0;
    });
    vzWndExeCommand(h_, kText, 0);
    EXPECT_EQ(messages, (std::vector<std::u16string>{u"Text string is empty", u"Text string is empty"}));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    auto* text = Only<VzDbText>();
    ASSERT_NE(text, nullptr);
    // Blanks are only refused when there is nothing else. Around a character they are kept, so the
    // text is not trimmed.
    EXPECT_EQ(text->Text(), u" A ");
}

// Height and rotation are both taken from the position (50,40). The click at (50,60) gives a
// height of 20. The click at (80,70) is 30 across and 30 up, so 45 degrees; measured from the
// height click it would be about 18.
TEST_F(TextCommandTest, PositionHeightAndRotationByClicks) {
    Choose(true, true, true);
    AnswerTextString(u"Hall");
    std::u16string positionReadout, heightReadout, rotationReadout;
    EXPECT_TRUE(RunCommand(kText, [&] {
        Refocus();
        MoveTo(50, 40);
        positionReadout = view_->CursorText();
        Click(50, 40);
        MoveTo(50, 60);
        heightReadout = view_->CursorText();
        Click(50, 60);
        MoveTo(80, 70);
        rotationReadout = view_->CursorText();
        Click(80, 70);
    }));
    EXPECT_EQ(positionReadout, u"50.0, 40.0");
    EXPECT_EQ(heightReadout, u"H=20.0");
    EXPECT_EQ(rotationReadout, u"A=45.0");
    auto* text = Only<VzDbText>();
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->position.x, 50, 1e-9);
    EXPECT_NEAR(text->position.y, 40, 1e-9);
    EXPECT_NEAR(text->height, 20, 1e-9);
    EXPECT_NEAR(text->rotation, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(UndoAll(), 1);
}

TEST_F(TextCommandTest, TypedValuesAndTheOnesIgnored) {
    Choose(true, true, true);
    AnswerTextString(u"Typed");
    EXPECT_TRUE(RunCommand(kText, [&] {
        Refocus();
        Type(u"30,35");
        // A height must be a number above 0. PickHeight staying true shows that the command still
        // waits for it and has not moved on to the rotation.
        for (const char16_t* bad : {u"abc", u"-5", u"0"}) {
            Type(bad);
            EXPECT_TRUE(Command()->PickHeight) << std::u16string(bad).size();
        }
        Type(u"12.5");
        Type(u"no angle");
        EXPECT_TRUE(Command()->PickRotation);
        Type(u"30");
    }));
    auto* text = Only<VzDbText>();
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->position.x, 30, 1e-9);
    EXPECT_NEAR(text->position.y, 35, 1e-9);
    EXPECT_NEAR(text->height, 12.5, 1e-9);
    EXPECT_NEAR(text->rotation, std::numbers::pi / 6, 1e-9);
}

// A typed angle is read in the drawing's units, from its base angle and in its direction, but
// stored as radians counter-clockwise from the x axis. With a base of 90 degrees, 30 becomes 120;
// clockwise, 30 becomes 330.
TEST_F(TextCommandTest, TypedRotationFollowsTheDrawingsAngleSettings) {
    struct Case {
        const char* name;
        int32_t units;  // 0 decimal degrees, 1 degrees/minutes/seconds, 3 radians
        double baseDegrees;
        bool clockwise;
        std::u16string typed;
        double expectedDegrees;  // counter-clockwise from the x axis
    };
    const Case cases[] = {
        {"degrees", 0, 0, false, u"30", 30},
        {"degrees minutes seconds", 1, 0, false, u"12_30_15", 12 + 30.0 / 60 + 15.0 / 3600},
        {"from a base angle", 0, 90, false, u"30", 120},
        {"clockwise", 0, 0, true, u"30", 330},
        {"radians", 3, 0, false, u"1.5", 1.5 * 180 / std::numbers::pi},
    };
    Choose(false, false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all three values, so nothing carries over from the case before.
        drawing_->units.angularUnits = c.units;
        drawing_->units.angleBase = c.baseDegrees * std::numbers::pi / 180;
        drawing_->units.anglesClockwise = c.clockwise ? 1 : 0;
        AnswerTextString(u"Turned");
        EXPECT_TRUE(RunCommand(kText, [&] {
            Refocus();
            Type(c.typed);
        }));
        const std::vector<VzDbEntity*> all = Entities();
        ASSERT_FALSE(all.empty());
        // The texts of earlier cases are not undone, so the one made by this run is the last in
        // the list.
        auto* text = static_cast<VzDbText*>(all.back());
        EXPECT_NEAR(text->rotation, c.expectedDegrees * std::numbers::pi / 180, 1e-9);
    }
}

TEST_F(TextCommandTest, NextRunOffersTheLastTextAndValues) {
    // The first text takes the style's values (a height of 0 would mean the style's: it comes back as the
    // style's height); its on-screen choices come back with it.
    Choose(true, true, false);
    AnswerTextString(u"First");
    double styleHeight = 0.0;
    EXPECT_TRUE(RunCommand(kText, [&] {
        Refocus();
        auto* pending = dynamic_cast<VzDbText*>(Pending(kText));
        ASSERT_NE(pending, nullptr);
        styleHeight = pending->EffHeight();
        Click(20, 20);
        Click(20, 28);  // height 8, given on screen
    }));
    EXPECT_GT(styleHeight, 0.0);
    // Clears the shared choices to show that the command brings back its own: PickHeight is
    // expected to be true in the next run all the same.
    Choose(false, false, false);
    std::u16string shown;
    bool pickHeightAgain = false;
    double offeredHeight = 0.0;
    AnswerTextString(u"Second", true, &shown);
    EXPECT_TRUE(RunCommand(kText, [&] {
        Refocus();
        pickHeightAgain = Command()->PickHeight;
        auto* pending = dynamic_cast<VzDbText*>(Pending(kText));
        ASSERT_NE(pending, nullptr);
        // The height offered is the style's and not the 8 of the first text, because a value given
        // on screen is not remembered as the last value.
        offeredHeight = pending->height;
        Click(100, 50);
        Type(u"3");
    }));
    EXPECT_EQ(shown, u"First");
    EXPECT_TRUE(pickHeightAgain);
    EXPECT_NEAR(offeredHeight, styleHeight, 1e-12);
    ASSERT_EQ(EntityCount(), 2u);
    EXPECT_NEAR(static_cast<VzDbText*>(Entities()[0])->height, 8, 1e-9);
    auto* second = static_cast<VzDbText*>(Entities()[1]);
    EXPECT_EQ(second->Text(), u"Second");
    EXPECT_NEAR(second->height, 3, 1e-9);
    EXPECT_EQ(UndoAll(), 2);
}

// During the picks the right button opens the parameter box again instead of a popup. A pick
// already made is taken off the list but its value is kept, so the position stays at (40,40).
TEST_F(TextCommandTest, RightClickReturnsToTheBoxWithTheRemainingPicks) {
    Choose(true, true, true);
    AnswerTextString(u"Stairs");
    EXPECT_TRUE(RunCommand(kText, [&] {
        Refocus();
        Click(40, 40);
        AnswerTextString(u"Stairs up");
        RightClick(90, 90);
        Refocus();
        EXPECT_FALSE(TextPickChoices().position);
        EXPECT_TRUE(TextPickChoices().height);
        EXPECT_TRUE(TextPickChoices().rotation);
        // From the kept position (40,40) this gives a height of 10, and the next click, level with
        // it, a rotation of 0.
        Click(40, 50);
        Click(90, 40);
    }));
    auto* text = Only<VzDbText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Stairs up");
    EXPECT_NEAR(text->position.x, 40, 1e-9);
    EXPECT_NEAR(text->height, 10, 1e-9);
    EXPECT_NEAR(text->rotation, 0, 1e-12);
}

// The position is already given when Escape comes, so this covers a text dropped between two
// picks.
TEST_F(TextCommandTest, EscapeAtAPickDropsTheText) {
    Choose(true, true, false);
    const uint64_t nextId = drawing_->nextId;
    AnswerTextString(u"Never");
    EXPECT_FALSE(RunCommand(kText, [&] {
        Refocus();
        Click(40, 40);
        MoveTo(40, 60);
        Escape();
    }));
    EXPECT_EQ(ms_->FirstEntity(), nullptr);
    EXPECT_EQ(drawing_->nextId, nextId);
    EXPECT_FALSE(ms_->NoNotify);
}

// These alignments need two points. Steps 11 and 12 wait for the first and second point, and 13,
// which only Fit has, waits for the height between them.
TEST_F(TextCommandTest, AlignedAndFitTextsTakeTheirBaseLine) {
    struct Case {
        int32_t align;
        std::vector<VzDPoint> clicks;
        std::vector<std::u16string> typed;  // instead of the clicks when not empty
        double height;                      // 0: not checked
    };
    // Fit with the height on screen: first point, height, second point. Aligned: no height step. Typed
    // values go to the step that waits: a point, a height (0 ignored), a point.
    const Case cases[] = {
        {VzDbText::kAlignFit, {{20, 20}, {20, 30}, {120, 20}}, {}, 10.0},
        {VzDbText::kAlignAligned, {{20, 20}, {120, 20}}, {}, 0.0},
        {VzDbText::kAlignFit, {}, {u"20,20", u"0", u"7", u"120,20"}, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Choose(true, true, false);
        // Fetched before the run so that its last values can be set by hand. The box's reply types
        // only the text, so the alignment has to come from LastAlign.
        CCmd_TEXT* command = Command();
        ASSERT_NE(command, nullptr);
        command->HasLast = true;
        command->LastText = u"Base";
        command->LastAlign = c.align;
        // Differs from the expected heights of 10 and 7, so a height step that was skipped would
        // show up.
        command->LastHeight = 5.0;
        // The command restores its last choices at the start of a run, so they must match those
        // just set.
        command->LastPicks = TextPickChoices();
        std::vector<int32_t> steps;
        AnswerTextString(u"Base");
        EXPECT_TRUE(RunCommand(kText, [&] {
        Refocus();
            for (const VzDPoint& p : c.clicks) {
                steps.push_back(command->Step);
                Click(p.x, p.y);
            }
            for (const std::u16string& t : c.typed) {
                // A refused value does not advance the step, so a step is noted only when it
                // changes. The four typed entries, with 0 refused in step 13, still give 11, 13,
                // 12.
                if (steps.empty() || steps.back() != command->Step)
                    steps.push_back(command->Step);
                Type(t);
            }
        }));
        const std::vector<int32_t> expected =
            c.align == VzDbText::kAlignFit ? std::vector<int32_t>{11, 13, 12} : std::vector<int32_t>{11, 12};
        EXPECT_EQ(steps, expected);
        const std::vector<VzDbEntity*> all = Entities();
        ASSERT_FALSE(all.empty());
        auto* text = static_cast<VzDbText*>(all.back());
        EXPECT_EQ(text->align, c.align);
        EXPECT_NEAR(text->position.x, 20, 1e-9);
        EXPECT_NEAR(text->alignPoint.x, 120, 1e-9);
        if (c.height > 0) {
            EXPECT_NEAR(text->height, c.height, 1e-9);
        }
    }
    // None of the cases undoes its text, so all three are undone here, one step each.
    EXPECT_EQ(UndoAll(), 3);
}

// ---- system-font texts ----

TEST_F(TextCommandTest, TrueTypeTextNeedsAStyleWithATrueTypeFace) {
    // This command refuses to start while the current style has no TrueType face: it shows a
    // message, opens no dialog and uses no id.
    std::u16string message;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        message = m.text;
        return IDOK;
    });
    const uint64_t nextId = drawing_->nextId;
    vzWndExeCommand(h_, kTextWin, 0);
    EXPECT_EQ(message, u"Current text style don't have TrueType font");
    EXPECT_EQ(ms_->FirstEntity(), nullptr);
    EXPECT_EQ(drawing_->nextId, nextId);

    VzDbTextStyle* face = drawing_->TextStyles().Add(u"Face", u"Arial", true);
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(drawing_->TextStyles().SetCurrent(face));
    TextWinPickChoices() = {true, true, true};
    AnswerTextString(u"Entrance", true, nullptr, kTextWinDialogId);
    // A start value other than the expected empty string proves that the readout was really
    // fetched during the run.
    std::u16string readout = u"unchanged";
    EXPECT_TRUE(RunCommand(kTextWin, [&] {
        Refocus();
        // Emptied first, so that any readout written by the picks would be noticed; this command
        // is expected to write none.
        view_->SetCursorText(u"");
        Click(40, 30);
        Type(u"12");  // typed values are not taken
        // With the typed 12 ignored, the height comes from this click: 45 less 30 gives 15. The
        // next click is straight above the position, so the rotation is 90 degrees.
        Click(40, 45);
        Click(40, 80);
        readout = view_->CursorText();
    }));
    EXPECT_EQ(readout, u"");
    auto* text = Only<VzDbTextWin>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Entrance");
    EXPECT_NEAR(text->position.x, 40, 1e-9);
    EXPECT_NEAR(text->position.y, 30, 1e-9);
    EXPECT_NEAR(text->height, 15, 1e-9);
    EXPECT_NEAR(text->rotation, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(UndoAll(), 1);
}

// ---- arc texts ----

TEST_F(TextCommandTest, ArcTextRadiusAndAngleInOneClickThenHeight) {
    // The choices stand for centre, radius, angle and height, in that order.
    ArcTextPickChoices() = {true, true, true, true};
    AnswerTextString(u"Curve", true, nullptr, kArcTextDialogId);
    std::u16string centreReadout, radiusReadout, heightReadout;
    EXPECT_TRUE(RunCommand(kArcText, [&] {
        Refocus();
        MoveTo(100, 40);
        centreReadout = view_->CursorText();
        Click(100, 40);
        MoveTo(100, 70);
        radiusReadout = view_->CursorText();
        Click(100, 70);  // radius 30 and angle 90 degrees at once
        // The cursor is 5 beyond the click that set the radius, and the readout shows that
        // distance as the height.
        MoveTo(100, 75);
        heightReadout = view_->CursorText();
        Click(100, 75);
    }));
    EXPECT_EQ(centreReadout, u"C: 100.0, 40.0");
    EXPECT_EQ(radiusReadout, u"R=30.0  A=90.0");
    EXPECT_EQ(heightReadout, u"H=5.0");
    auto* text = Only<VzDbArcText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Curve");
    EXPECT_NEAR(text->centre.x, 100, 1e-9);
    EXPECT_NEAR(text->radius, 30, 1e-9);
    EXPECT_NEAR(text->angle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(text->height, 5, 1e-9);
    EXPECT_TRUE(text->clockwise);
    EXPECT_EQ(UndoAll(), 1);
}

// One run of the arc text command fed only with typed values. An entry that does not fit the
// waiting step is skipped, and the next one goes to the same step.
struct ArcTypedCase {
    // Used as the test's name suffix, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    VzArcTextPickChoices choices;
    // These are typed in order, refused ones included, and must be enough to finish the run.
    std::vector<std::u16string> typed;
    double radius, angleDegrees, height;  // below 0: not checked
    bool clockwise;
};

// Each case in a view of its own: a view's arc text command brings back the choices of its last run.
class ArcTextTypedTest : public TextCommandTest, public testing::WithParamInterface<ArcTypedCase> {};

TEST_P(ArcTextTypedTest, TypedValuesAreTakenOrIgnored) {
    const ArcTypedCase& c = GetParam();
    ArcTextPickChoices() = c.choices;
    AnswerTextString(u"Arc", true, nullptr, kArcTextDialogId);
    EXPECT_TRUE(RunCommand(kArcText, [&] {
        Refocus();
        for (const std::u16string& t : c.typed)
            Type(t);
    }));
    auto* text = Only<VzDbArcText>();
    ASSERT_NE(text, nullptr);
    if (c.radius > 0) {
        EXPECT_NEAR(text->radius, c.radius, 1e-9);
    }
    // An angle of 0 would be a valid expectation, so this test includes 0, unlike those for radius
    // and height.
    if (c.angleDegrees >= 0) {
        EXPECT_NEAR(text->angle, c.angleDegrees * std::numbers::pi / 180, 1e-9);
    }
    if (c.height > 0) {
        EXPECT_NEAR(text->height, c.height, 1e-9);
    }
    // The point (70,20) is typed only in the case that picks the centre; elsewhere the centre
    // comes from the box.
    if (c.choices.centre) {
        EXPECT_NEAR(text->centre.x, 70, 1e-9);
        EXPECT_NEAR(text->centre.y, 20, 1e-9);
    }
    EXPECT_EQ(text->clockwise, c.clockwise);
    EXPECT_EQ(UndoAll(), 1);
}

// In the first case 0 and -3 are refused as a radius and 25 is taken. Then x and 0 are refused as
// a height, and -4 gives a height of 4 with the direction turned. In the last case a lone 7 is no
// point, so the centre waits for 70,20.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcTextTypedTest,
    testing::Values(
        // Radius not above 0 ignored; "x" is no height and 0 is ignored; a negative height turns the text
        // counter-clockwise.
        ArcTypedCase{"radius_then_negative_height", {false, true, false, true}, {u"0", u"-3", u"25", u"x", u"0", u"-4"},
                     25, -1, 4, false},
        ArcTypedCase{"angle_then_height", {false, false, true, true}, {u"none", u"30", u"6"}, -1, 30, 6, true},
        ArcTypedCase{"centre_as_a_point", {true, false, false, false}, {u"7", u"70,20"}, -1, -1, -1, true}),
    [](const testing::TestParamInfo<ArcTypedCase>& info) { return std::string(info.param.name); });

// Unlike the single-line text, blanks here close the box without a message, since no reply for one
// is queued. The command itself must then drop the text.
TEST_F(TextCommandTest, ArcTextOfBlanksIsNeverAdded) {
    ArcTextPickChoices() = {false, false, false, false};
    const uint64_t nextId = drawing_->nextId;
    AnswerTextString(u"   ", true, nullptr, kArcTextDialogId);
    vzWndExeCommand(h_, kArcText, 0);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(ms_->FirstEntity(), nullptr);
    EXPECT_EQ(drawing_->nextId, nextId);
    EXPECT_FALSE(ms_->NoNotify);
}

// ---- pictures ----

TEST_F(AnnotationCommandsTest, RubberBandsOfDimLinAndLeaderPictures) {
    // 400 x 200 pixels over (0, 0)-(40, 20): ten pixels per unit, so that the style's sizes can be seen.
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    // The scale affects the picks as well: closeness to an earlier point is judged in pixels, so
    // 10 pixels are now one unit.
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 40, 20));
    RunCommand(kDimLin, [&] {
        Click(6, 4);
        MoveTo(28, 9);
        SaveScreenshot(Wnd(), "annot_dimlin_second_point");
        Click(30, 10);
        // Inside the x span 6 to 30 and above the y span 4 to 10, so the picture shows a
        // horizontal dimension. The later move to (36,7) is beside the x span and within y, which
        // turns it vertical.
        MoveTo(18, 16);
        SaveScreenshot(Wnd(), "annot_dimlin_rubber");
        MoveTo(36, 7);
        SaveScreenshot(Wnd(), "annot_dimlin_rubber_vertical");
        Escape();
    });
    RunCommand(kLeader, [&] {
        Click(8, 4);
        MoveTo(30, 14);
        SaveScreenshot(Wnd(), "annot_leader_rubber");
        MoveTo(9, 5);  // shorter than the arrowhead: a plain line
        SaveScreenshot(Wnd(), "annot_leader_short");
        Escape();
    });
    EXPECT_EQ(EntityCount(), 0u);
    // The same dimension added, and a leader with its text.
    RunCommand(kDimLin, [&] {
        Click(6, 4);
        Click(30, 10);
        Click(18, 16);
    });
    RunCommand(kLeader, [&] {
        Click(8, 4);
        AnswerTextBox(u"Door", true);
        Click(26, 12);
    });
    EXPECT_EQ(EntityCount(), 2u);
    // The redraw and the pending events come first, so that the picture shows the finished
    // entities and not the last rubber band.
    view_->Redraw();
    ProcessPendingEvents();
    SaveScreenshot(Wnd(), "annot_added");
    // The arc text's guide: the centre's cross and the dotted circle of the radius.
    VzArcTextPickChoices& choices = ArcTextPickChoices();
    const VzArcTextPickChoices saved = choices;
    choices = {true, true, true, true};
    AnswerTextBoxString(u"Arc");
    RunCommand(kArcText, [&] {
        Refocus();
        Click(20, 8);
        // From the centre (20,8) this is 6 across and 6 up: a radius of about 8.5 at 45 degrees.
        // The click on the same spot fixes both, and the next picture shows the height step.
        MoveTo(26, 14);
        SaveScreenshot(Wnd(), "annot_arctext_radius");
        Click(26, 14);
        MoveTo(27, 16);
        SaveScreenshot(Wnd(), "annot_arctext_height");
        Escape();
    });
    choices = saved;
}

}  // namespace annotation_commands_test
