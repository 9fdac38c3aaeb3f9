// MOVE, ROTATE, SCALE, MIRROR and ERASE run by clicks and typed values over a drawing of one entity of each
// kind: the geometry against the test's own computation, the copies made with Shift or Ctrl, one undo step
// per edit that gives back the drawing exactly, the readouts, the mode popup and the empty selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sel_edit_fixture.h"

namespace sel_edit_commands_test {

using namespace sel_edit_fixture;
using draw_commands_fixture::Narrow;

// Drives the selection-editing commands over a real view with scripted clicks, typed text and
// popup answers, then compares the resulting geometry with point maps computed by the test itself.
// The usual path is to build the drawing of each kind, which also leaves its entities selected,
// record shapes, radii and serialized bytes, run a command, and check the mapped points, entity
// count, selection and undo steps. The recordings must be taken before the command runs, because
// they are the input of the expected map. Popup answers and message watchers must likewise be set
// up before the action that triggers them. Byte comparisons catch changes that the point and
// radius checks would not show.
class SelEditCommandsTest : public sel_edit_fixture::SelEditTest {};

// The cases run one after another on the same drawing, and each ends with a redo, so every case
// starts from the geometry the one before it left. Inserting or reordering cases is possible
// because all expectations are relative to recordings made at the top of the loop.
TEST_F(SelEditCommandsTest, EachEditMovesEveryKindAsComputedInOneExactUndoStep) {
    struct Case {
        const char* name;
        int32_t id;
        int32_t param;
        std::function<void()> input;
        PointMap map;
        double radiusFactor;
    };
    // The map repeats by hand what the input means. Scaling by two distances has its base at
    // 20,20, a reference 2 away and a second click 5 away, so the factor is 5 / 2 = 2.5. A number
    // typed after the reference is the factor itself, not a distance, hence 1.5. The slanted
    // mirror types @30,20 relative to 40,10, so its axis ends at 70,30. A lone @10,-3 given to
    // MOVE as its first input is the whole displacement. The southward rotation goes from east to
    // south counterclockwise, 270 degrees or 1.5 pi.
    const Case cases[] = {
        {"move by two clicks", kMove, 0, [this] { Click(20, 20); Click(40, 25); }, Moved(20, 5), 1.0},
        {"move by a typed displacement", kMove, 0, [this] { Type(u"@10,-3"); }, Moved(10, -3), 1.0},
        {"move by typed points", kMove, 0, [this] { Type(u"5,5"); Type(u"@-4,2"); }, Moved(-4, 2), 1.0},
        {"rotate by the direction of a click", kRotate, 1, [this] { Click(80, 20); Click(80, 90); },
         Rotated(80, 20, kPi / 2), 1.0},
        {"rotate by a typed angle", kRotate, 1, [this] { Click(80, 20); Type(u"30"); }, Rotated(80, 20, kPi / 6), 1.0},
        {"rotate by two points, north of east", kRotate, 2,
         [this] { Click(30, 20); Click(60, 20); Click(30, 90); }, Rotated(30, 20, kPi / 2), 1.0},
        {"rotate by two points, south of east", kRotate, 2,
         [this] { Click(30, 50); Click(60, 50); Click(30, 10); }, Rotated(30, 50, 1.5 * kPi), 1.0},
        {"scale by two distances", kScale, 0, [this] { Click(20, 20); Click(22, 20); Click(20, 25); },
         Scaled(20, 20, 2.5), 2.5},
        {"scale by a typed factor", kScale, 0, [this] { Click(20, 20); Type(u"0.5"); }, Scaled(20, 20, 0.5), 0.5},
        {"scale by a factor typed after the reference", kScale, 0,
         [this] { Click(20, 20); Click(30, 20); Type(u"1.5"); }, Scaled(20, 20, 1.5), 1.5},
        {"mirror about a vertical", kMirror, 0, [this] { Click(120, 10); Click(120, 90); },
         Mirrored(120, 10, 120, 90), 1.0},
        {"mirror about a slanted line", kMirror, 0, [this] { Click(40, 10); Type(u"@30,20"); },
         Mirrored(40, 10, 70, 30), 1.0},
    };
    MakeDrawingOfEachKind();
    // Kept once for all cases: an edit without keys must change the entities in place, so the same
    // pointers have to stay selected in the same order to the end.
    const std::vector<VzDbEntity*> selected = Selected();
    for (const Case& c : cases) {
        const auto shapes = Shapes();
        const auto radii = Radii();
        const std::vector<uint8_t> before = Bytes();
        // The count grows from case to case, so one step per edit is checked as a difference and
        // not as a fixed number.
        const size_t steps = UndoSteps();
        EXPECT_TRUE(RunCommand(c.id, c.input, c.param)) << c.name;
        ExpectMapped(kinds_, shapes, radii, c.map, c.radiusFactor, c.name);
        EXPECT_EQ(EntityCount(), kinds_.size()) << c.name;
        EXPECT_EQ(Selected(), selected) << c.name;
        EXPECT_EQ(UndoSteps(), steps + 1) << c.name;
        // Undo gives back the drawing exactly, redo the edit again.
        const std::vector<uint8_t> after = Bytes();
        // An assertion, because a failed undo or redo would leave the drawing in a state on which
        // the following cases would give misleading results.
        ASSERT_TRUE(drawing_->undo.Undo(ms_)) << c.name;
        EXPECT_EQ(Bytes(), before) << c.name;
        ASSERT_TRUE(drawing_->undo.Redo(ms_)) << c.name;
        EXPECT_EQ(Bytes(), after) << c.name;
    }
}

TEST_F(SelEditCommandsTest, ShiftOrCtrlAtTheDecidingClickAddsCopiesAndTheStepRepeats) {
    struct Case {
        const char* name;
        int32_t id;
        uint32_t keys;
        std::function<void(uint32_t)> copyTwice;  // two deciding clicks with the keys, then one without
        PointMap first, second, last;
    };
    // Each deciding click is measured from the first point and the untouched sources, not from the
    // copies just made. For MOVE from 20,20 the clicks at x = 30 and x = 40 give shifts of 10 and
    // 20, not 10 and 10. For SCALE the reference is 4 long, so clicks 8, 12 and 6 away give
    // factors 2, 3 and 1.5. The last ROTATE click lies due east, a turn of 0, and still has to
    // count as a step of its own.
    const Case cases[] = {
        {"move", kMove, MK_SHIFT,
         [this](uint32_t k) { Click(20, 20); Click(30, 20, k); Click(40, 20, k); Click(20, 30); },
         Moved(10, 0), Moved(20, 0), Moved(0, 10)},
        {"rotate", kRotate, MK_CONTROL,
         [this](uint32_t k) { Click(80, 20); Click(80, 90, k); Click(10, 20, k); Click(150, 20); },
         Rotated(80, 20, kPi / 2), Rotated(80, 20, kPi), Rotated(80, 20, 0.0)},
        {"scale", kScale, MK_SHIFT,
         [this](uint32_t k) { Click(20, 20); Click(24, 20); Click(28, 20, k); Click(20, 32, k); Click(20, 26); },
         Scaled(20, 20, 2.0), Scaled(20, 20, 3.0), Scaled(20, 20, 1.5)},
        {"mirror", kMirror, MK_CONTROL,
         [this](uint32_t k) { Click(120, 10); Click(120, 90, k); Click(150, 10, k); Click(10, 80); },
         Mirrored(120, 10, 120, 90), Mirrored(120, 10, 150, 10), Mirrored(120, 10, 10, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh drawing for each case, since the absolute counts below (3 * n entities, 3 undo
        // steps) hold only when nothing remains from the case before.
        ResetDrawing();
        MakeDrawingOfEachKind();
        const size_t n = kinds_.size();
        const auto shapes = Shapes();
        const auto radii = Radii();
        // These pointers are compared after the run, so the sources must survive the copying as
        // the same objects.
        const std::vector<VzDbEntity*> sources = kinds_;
        const std::vector<uint8_t> before = Bytes();
        int32_t stepAfterCopies = 0;
        EXPECT_TRUE(RunCommand(c.id, [&] {
            c.copyTwice(c.keys);
            stepAfterCopies = -1;
        }));
        (void)stepAfterCopies;
        // The sources plus two sets of copies. It has to hold before going on, because the slices
        // below rely on positions: sources first, then the first copies, then the second ones.
        ASSERT_EQ(EntityCount(), 3 * n);
        const std::vector<VzDbEntity*> firstCopies = LiveEntitiesFrom(n);
        const std::vector<VzDbEntity*> secondCopies = LiveEntitiesFrom(2 * n);
        // The list taken from position n runs to the end and so holds the second copies too; it is
        // cut to n entities to match the recorded shapes one to one.
        ExpectMapped(std::vector<VzDbEntity*>(firstCopies.begin(), firstCopies.begin() + n), shapes, radii, c.first,
                     c.id == kScale ? 2.0 : 1.0, std::string(c.name) + " first copies");
        ExpectMapped(secondCopies, shapes, radii, c.second, c.id == kScale ? 3.0 : 1.0,
                     std::string(c.name) + " second copies");
        // The last click without keys changed the sources themselves; they alone stay selected.
        ExpectMapped(sources, shapes, radii, c.last, c.id == kScale ? 1.5 : 1.0, std::string(c.name) + " sources");
        EXPECT_EQ(Selected(), sources);
        // Three edits, three steps: undone in turn, the drawing is the one before.
        EXPECT_EQ(UndoSteps(), 3u);
        // The counts seen as the steps are undone from the latest back: undoing the in-place edit
        // leaves all 3 * n entities, then the second copies go, then the first.
        EXPECT_EQ(UndoAll(), (std::vector<size_t>{3 * n, 2 * n, n}));
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(SelEditCommandsTest, ReadoutsOfTheSteps) {
    MakeDrawingOfEachKind();
    std::vector<std::u16string> seen;
    // Hovers without clicking and records the text at the cursor, so a step can be read without
    // being completed.
    auto look = [&](double x, double y) {
        MoveTo(x, y);
        seen.push_back(view_->CursorText());
    };
    // Each run ends by the right button (Esc would clear the selection too); ROTATE by its popup's Exit.
    auto exitRotate = [&] {
        // The answer is queued first because the right click opens the popup and needs it at once.
        AnswerPopup(100);
        RightClick(150, 90);
    };
    RunCommand(kMove, [&] {
        look(20, 20);
        Click(20, 20);
        // From the base at 20,20 this is 30 across and 40 up: length 50, and an angle of atan(40 /
        // 30) = 53.13 degrees.
        look(50, 60);
        RightClick(150, 90);
    });
    RunCommand(kRotate, [&] {
        look(20, 20);
        Click(20, 20);
        look(20, 80);
        // Straight below the centre. The readout is expected as -90.0, not 270.0.
        look(20, 5);
        exitRotate();
    }, 1);
    RunCommand(kRotate, [&] {
        Click(20, 20);
        look(60, 20);
        Click(60, 20);
        look(20, 50);
        exitRotate();
    }, 2);
    RunCommand(kScale, [&] {
        look(20, 20);
        Click(20, 20);
        Click(24, 20);
        // The reference is 4 long and the cursor 10 from the base, so the readout shows S = 10 / 4
        // = 2.5.
        look(30, 20);
        RightClick(150, 90);
    });
    RunCommand(kMirror, [&] {
        look(120, 10);
        Click(120, 10);
        look(120, 90);
        RightClick(150, 90);
    });
    const std::vector<std::u16string> expected = {
        u"20.0, 20.0",
        u"@ 30.0, 40.0 [ L=50.0  A=53.13 ]",
        u"C: 20.0, 20.0",
        u"A=90.0",
        u"A=-90.0",
        u"1: 60.0, 20.0",
        u"2: 20.0, 50.0 [ A=90.0 ]",
        u"B: 20.0, 20.0",
        u"2: 30.0, 20.0 [ S=2.5 ]",
        u"1: 120.0, 10.0",
        u"2: 120.0, 90.0",
    };
    // The loop indexes both lists together, so their lengths must agree first.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(Narrow(seen[i]), Narrow(expected[i])) << i;
    // Every run stops before its deciding click, so hovering and the readouts must not have
    // recorded an edit.
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(SelEditCommandsTest, TypedValuesThatAreNoValueAreIgnored) {
    MakeDrawingOfEachKind();
    const std::vector<uint8_t> before = Bytes();
    // Scale factors of 0 or less and a point where a number is wanted.
    EXPECT_TRUE(RunCommand(kScale, [&] {
        // After the base point the command accepts a reference point or a factor. The refused
        // entries must leave it waiting at this step, so that the click at 24,20 still serves as
        // the reference; the second 0 then tries the same refusal one step later.
        Click(20, 20);
        Type(u"0");
        Type(u"-2");
        Type(u"3,4");
        Click(24, 20);
        Type(u"0");
        RightClick(150, 90);
    }));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(SelEditCommandsTest, RotateTypedAnglesFollowTheDrawingsAngleSettings) {
    MakeDrawingOfEachKind();
    // North as the base and clockwise angles: 90 is east, a turn of 0; 180 is south, a turn of -90.
    drawing_->units.angleBase = kPi / 2;
    drawing_->units.anglesClockwise = 1;
    // Recorded once for both runs: the first turn is 0 and leaves the geometry as it was, so the
    // second can be checked against the same shapes.
    const auto shapes = Shapes();
    const auto radii = Radii();
    EXPECT_TRUE(RunCommand(kRotate, [&] { Click(80, 20); Type(u"90"); }, 1));
    ExpectMapped(kinds_, shapes, radii, Rotated(80, 20, 0.0), 1.0, "east");
    EXPECT_TRUE(RunCommand(kRotate, [&] { Click(80, 20); Type(u"180"); }, 1));
    ExpectMapped(kinds_, shapes, radii, Rotated(80, 20, -kPi / 2), 1.0, "south");
}

TEST_F(SelEditCommandsTest, RotateModePopupRestartsInTheOtherModeAndExits) {
    MakeDrawingOfEachKind();
    std::vector<VzMenuItem> items, later;
    std::u16string promptBefore, promptAfter;
    EXPECT_TRUE(RunCommand(kRotate, [&] {
        promptBefore = view_->CommandPrompt();
        Click(80, 20);
        // Choosing the other mode drops the centre already clicked at 80,20. The three clicks that
        // follow would mean something else if the old centre were kept.
        AnswerPopup(2, &items);  // Center, 2 Points
        RightClick(150, 90);
        promptAfter = view_->CommandPrompt();
        // Back at the first step: the centre, then the reference point, then the turn.
        Click(30, 20);
        Click(60, 20);
        Click(30, 90);
    }, 1));
    EXPECT_EQ(Narrow(promptBefore), " Rotate (Center, Angle) ");
    EXPECT_EQ(Narrow(promptAfter), " Rotate (Center, 2 Points) ");
    EXPECT_EQ(Ids(items), (std::vector<int>{1, 2, -1, 100}));
    EXPECT_EQ(Ticked(items), (std::vector<int>{1}));
    // The mode stays for the next run; Exit ends it; the current mode changes nothing.
    EXPECT_TRUE(RunCommand(kRotate, [&] {
        AnswerPopup(2, &later);
        RightClick(150, 90);
        AnswerPopup(100);
        RightClick(150, 90);
    }));
    EXPECT_EQ(Ticked(later), (std::vector<int>{2}));
    // Just the rotation completed in the first run; changing the mode and leaving by Exit add no
    // step.
    EXPECT_EQ(UndoSteps(), 1u);
}

// One point is given and the command is then ended. For MOVE a second point would complete the
// edit, so the unchanged bytes also show that the right click's position is not taken as a point.
TEST_F(SelEditCommandsTest, RightClickEndsScaleMirrorAndMove) {
    MakeDrawingOfEachKind();
    const std::vector<uint8_t> before = Bytes();
    for (int32_t id : {kMove, kScale, kMirror})
        EXPECT_TRUE(RunCommand(id, [&] {
            Click(20, 20);
            RightClick(150, 90);
        })) << id;
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SelEditCommandsTest, WithoutSelectionEveryCommandSaysSoAndDoesNotRun) {
    MakeDrawingOfEachKind();
    ms_->selection.Clear();
    const struct {
        int32_t id;
        const char* caption;
    } cases[] = {{kMove, "Move"}, {kCopy, "Copy"},   {kRotate, "Rotate"},
                 {kScale, "Scale"}, {kMirror, "Mirror"}, {kErase, "Erase"}};
    for (const auto& c : cases) {
        MessageSeen seen;
        // Installed before the command because the message box is answered while the command call
        // is still running.
        WatchMessage(seen);
        vzWndExeCommand(h_, c.id, 0);
        EXPECT_EQ(Narrow(seen.text), "No selected entities") << c.caption;
        EXPECT_EQ(Narrow(seen.caption), c.caption);
        // The mask keeps the icon bits of the message box type, so the choice of buttons does not
        // matter here.
        EXPECT_EQ(seen.type & 0xF0u, MB_ICONERROR) << c.caption;
        EXPECT_EQ(view_->CurrentCommand(), nullptr) << c.caption;
    }
    // No scripted answer is left over, so each command did show its box.
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(SelEditCommandsTest, GripsFollowTheMovedSelection) {
    ASSERT_TRUE(vzPropPutBool(h_, 360, 0));
    VzDbEntity* line = ms_->AddLine(CGePoint{60, 40}, CGePoint{75, 47});
    ms_->selection.Select(line, true);
    ms_->selection.BuildGrips(false);
    // Must be above zero, otherwise the comparisons after the move would pass with no grips at
    // all.
    const size_t grips = ms_->selection.GripCount();
    ASSERT_GT(grips, 0u);
    EXPECT_TRUE(RunCommand(kMove, [&] { Click(20, 20); Click(30, 25); }));
    ASSERT_EQ(ms_->selection.GripCount(), grips);
    std::vector<CGePoint> gripPoints;
    for (const CQyObject* g = ms_->selection.Grips().GetFirst(); g; g = g->GetNextItem())
        gripPoints.push_back(static_cast<const VzGrip*>(g)->point);
    std::string why;
    // Compares the grips with the line as it is now, which alone would also hold if neither had
    // moved. The check after it closes that gap: the first grip has to be at x = 60 + 10 = 70.
    EXPECT_TRUE(sel_edit_fixture::SamePointSet(sel_edit_fixture::DefiningPoints(*line), gripPoints, 1e-12, why)) << why;
    EXPECT_NEAR(gripPoints.front().x, 70.0, 1e-12);
}

TEST_F(SelEditCommandsTest, EraseIsOneUndoStepThatGivesEverythingBack) {
    MakeDrawingOfEachKind();
    const std::vector<uint8_t> before = Bytes();
    // Called directly and without input: ERASE does its work within this call and leaves no
    // current command behind.
    vzWndExeCommand(h_, kErase, 0);
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(ms_->selection.Count(), 0u);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(UndoSteps(), 1u);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(EntityCount(), kinds_.size());
    EXPECT_EQ(Bytes(), before);
}

// The selection mixes one locked entity with unlocked ones: the command must still run and move
// the others, not refuse the whole selection.
TEST_F(SelEditCommandsTest, EntitiesOnLockedLayersStayWhereTheyAre) {
    MakeDrawingOfEachKind();
    VzDbLayer* locked = drawing_->Layers().Add(u"Verrou", 0x00336699, nullptr, 0);
    ASSERT_NE(locked, nullptr);
    VzDbEntity* line = kinds_[0];
    line->SetLayer(locked);
    locked->SetLocked(true);
    const std::vector<CGePoint> lineBefore = sel_edit_fixture::DefiningPoints(*line);
    const auto shapes = Shapes();
    const auto radii = Radii();
    EXPECT_TRUE(RunCommand(kMove, [&] { Click(20, 20); Click(30, 20); }));
    std::string why;
    // A tolerance of 0, since an entity that is skipped must keep its coordinates exactly.
    EXPECT_TRUE(sel_edit_fixture::SamePointSet(lineBefore, sel_edit_fixture::DefiningPoints(*line), 0.0, why)) << why;
    // Entities, shapes and radii are parallel lists, so all three drop their first element, the
    // locked line, to stay aligned.
    ExpectMapped(std::vector<VzDbEntity*>(kinds_.begin() + 1, kinds_.end()),
                 std::vector<std::vector<CGePoint>>(shapes.begin() + 1, shapes.end()),
                 std::vector<double>(radii.begin() + 1, radii.end()), Moved(10, 0), 1.0, "unlocked");
}

}  // namespace sel_edit_commands_test
