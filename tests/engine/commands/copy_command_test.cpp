// COPY in its six modes over a drawing of one entity of each kind: copies displaced, rotated, scaled and
// mirrored as computed in the test, one undo step per set of copies, the mode popup, and the two array
// modes with their dialogs' end codes (the dialogs answered through the command's dialog slot), their pick
// steps, the completion of the circular parameters and one undo step per array.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "commands/cmd_copy.h"
#include "sel_edit_fixture.h"

namespace copy_command_test {

using draw_commands_fixture::Narrow;
using sel_edit_fixture::kPi;
using sel_edit_fixture::Mirrored;
using sel_edit_fixture::Moved;
using sel_edit_fixture::PointMap;
using sel_edit_fixture::Rotated;
using sel_edit_fixture::Scaled;

class CopyCommandTest : public sel_edit_fixture::SelEditTest {
protected:
    CCmd_COPY& Copy() { return *static_cast<CCmd_COPY*>(view_->FindCommandById(kCopy)); }

    // The array dialogs answer from this queue, one answer per opening: the record is edited as the user
    // would, then the end code given back. The mode each opening was for is noted.
    struct DialogAnswer {
        std::function<void(VzArrayPrm&)> edit;
        int code;
    };
    void ScriptArrayDialogs(std::vector<DialogAnswer> answers) {
        answers_.assign(answers.begin(), answers.end());
        Copy().ArrayDialog = [this](const VzDialogView*, VzArrayPrm& prm, int32_t mode) -> int {
            openedFor_.push_back(mode);
            if (answers_.empty()) {
                ADD_FAILURE() << "an array dialog opened without an answer";
                return IDCANCEL;
            }
            DialogAnswer a = answers_.front();
            answers_.pop_front();
            if (a.edit)
                a.edit(prm);
            seen_.push_back(prm);
            return a.code;
        };
    }
    void TearDown() override {
        if (view_ && view_->FindCommandById(kCopy))
            Copy().ArrayDialog = nullptr;
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answer(s) left unused";
        SelEditTest::TearDown();
    }

    std::deque<DialogAnswer> answers_;
    std::vector<int32_t> openedFor_;
    std::vector<VzArrayPrm> seen_;  // the record as each dialog closed
};

TEST_F(CopyCommandTest, EachModePlacesCopiesAsComputedOneUndoStepPerClick) {
    struct Case {
        const char* name;
        int32_t param;
        std::function<void()> twoPlacements;
        PointMap first, second;
        double radiusFirst, radiusSecond;
    };
    const Case cases[] = {
        {"move", 1, [this] { Click(20, 20); Click(30, 25); Click(20, 30); }, Moved(10, 5), Moved(0, 10), 1, 1},
        {"move by typed relative points at the first prompt", 1, [this] { Type(u"@10,0"); Type(u"@0,-5"); },
         Moved(10, 0), Moved(0, -5), 1, 1},
        {"rotate", 2, [this] { Click(30, 20); Click(60, 20); Click(30, 90); Click(10, 20); },
         Rotated(30, 20, kPi / 2), Rotated(30, 20, kPi), 1, 1},
        {"rotate by typed angles", 2, [this] { Click(30, 20); Type(u"90"); Type(u"-45"); },
         Rotated(30, 20, kPi / 2), Rotated(30, 20, -kPi / 4), 1, 1},
        {"scale", 3, [this] { Click(20, 20); Click(24, 20); Click(28, 20); Click(20, 26); },
         Scaled(20, 20, 2.0), Scaled(20, 20, 1.5), 2, 1.5},
        {"scale by typed factors", 3, [this] { Click(20, 20); Type(u"0"); Type(u"-2"); Type(u"3"); Type(u"0.25"); },
         Scaled(20, 20, 3.0), Scaled(20, 20, 0.25), 3, 0.25},
        {"mirror", 4, [this] { Click(120, 10); Click(120, 90); Click(150, 10); }, Mirrored(120, 10, 120, 90),
         Mirrored(120, 10, 150, 10), 1, 1},
        {"mirror by a typed point and angle", 4, [this] { Click(120, 10); Type(u"@0,5"); Type(u"45"); },
         Mirrored(120, 10, 120, 15), Mirrored(120, 10, 130, 20), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDrawing();
        MakeDrawingOfEachKind();
        const size_t n = kinds_.size();
        const auto shapes = Shapes();
        const auto radii = Radii();
        const std::vector<uint8_t> before = Saved();
        EXPECT_TRUE(RunCommand(kCopy, [&] {
            c.twoPlacements();
            AnswerPopup(CCmd_COPY::kMenuExit);
            RightClick(150, 90);
        }, c.param));
        ASSERT_EQ(EntityCount(), 3 * n);
        const std::vector<VzDbEntity*> first = LiveEntitiesFrom(n);
        ExpectMapped(std::vector<VzDbEntity*>(first.begin(), first.begin() + n), shapes, radii, c.first,
                     c.radiusFirst, "first copies");
        ExpectMapped(LiveEntitiesFrom(2 * n), shapes, radii, c.second, c.radiusSecond, "second copies");
        // The sources stay as they were, alone selected.
        ExpectMapped(kinds_, shapes, radii, Moved(0, 0), 1.0, "sources");
        EXPECT_EQ(Selected(), kinds_);
        EXPECT_EQ(UndoAll(), (std::vector<size_t>{2 * n, n}));
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(CopyCommandTest, ModePopupTicksTheModeRestartsInAnotherAndTheModeStays) {
    MakeDrawingOfEachKind();
    std::vector<VzMenuItem> items, later;
    std::u16string prompt;
    std::u16string readout;
    EXPECT_TRUE(RunCommand(kCopy, [&] {
        Click(20, 20);
        AnswerPopup(1);  // the current mode: nothing changes, still at the second step
        RightClick(150, 90);
        Click(30, 20);   // one set of copies
        AnswerPopup(2, &items);  // Rotate: back to its first step
        RightClick(150, 90);
        prompt = view_->CommandPrompt();
        MoveTo(40, 40);
        readout = view_->CursorText();
        AnswerPopup(CCmd_COPY::kMenuExit);
        RightClick(150, 90);
    }, 1));
    EXPECT_EQ(Ids(items), (std::vector<int>{1, 2, 3, 4, -1, 5, 6, -1, CCmd_COPY::kMenuExit}));
    EXPECT_EQ(Ticked(items), (std::vector<int>{1}));
    EXPECT_EQ(Narrow(prompt), " Copy (Rotate) ");
    EXPECT_EQ(Narrow(readout), "C: 40.0, 40.0");
    EXPECT_EQ(EntityCount(), 2 * kinds_.size());
    // Without a mode parameter the next run keeps the mode.
    EXPECT_TRUE(RunCommand(kCopy, [&] {
        AnswerPopup(0, &later);
        RightClick(150, 90);
        AnswerPopup(CCmd_COPY::kMenuExit);
        RightClick(150, 90);
    }));
    EXPECT_EQ(Ticked(later), (std::vector<int>{2}));
}

TEST_F(CopyCommandTest, ReadoutsOfTheCopySteps) {
    MakeDrawingOfEachKind();
    std::vector<std::u16string> seen;
    auto look = [&](double x, double y) {
        MoveTo(x, y);
        seen.push_back(view_->CursorText());
    };
    RunCommand(kCopy, [&] {
        Click(20, 20);
        look(23, 24);
        AnswerPopup(2);
        RightClick(150, 90);
        Click(22, 20);  // not on the last click, which would not count
        look(50, 20);
        Click(50, 20);
        look(22, 60);
        AnswerPopup(3);
        RightClick(150, 90);
        look(20, 20);
        Click(20, 20);
        Click(24, 20);
        look(20, 30);
        AnswerPopup(4);
        RightClick(150, 90);
        look(120, 10);
        Click(120, 10);
        look(120, 90);
        AnswerPopup(CCmd_COPY::kMenuExit);
        RightClick(150, 90);
    }, 1);
    const std::vector<std::string> expected = {
        "@ 3.0, 4.0 [ L=5.0  A=53.13 ]", "1: 50.0, 20.0", "2: 22.0, 60.0 [ A=90.0 ]", "B: 20.0, 20.0",
        "2: 20.0, 30.0 [ S=2.5 ]",       "1: 120.0, 10.0", "2: 120.0, 90.0",
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(Narrow(seen[i]), expected[i]) << i;
    EXPECT_EQ(EntityCount(), kinds_.size());
}

TEST_F(CopyCommandTest, RelativePointAtTheFirstPromptIsTheDisplacementEvenAfterAReferencePoint) {
    MakeDrawingOfEachKind();
    const size_t n = kinds_.size();
    const auto shapes = Shapes();
    const auto radii = Radii();
    // The centre clicked in Rotate mode is the view's reference point when the popup goes to Move.
    EXPECT_TRUE(RunCommand(kCopy, [&] {
        Click(30, 20);
        AnswerPopup(1);
        RightClick(150, 90);
        Type(u"@10,0");
        AnswerPopup(CCmd_COPY::kMenuExit);
        RightClick(150, 90);
    }, 2));
    ASSERT_EQ(EntityCount(), 2 * n);
    ExpectMapped(LiveEntitiesFrom(n), shapes, radii, Moved(10, 0), 1.0, "copies");
}

// ---- the array modes ----

TEST_F(CopyCommandTest, RectangularArrayPicksTheSpacingsAndTheAngleThenMakesTheArrayInOneUndoStep) {
    MakeDrawingOfEachKind();
    const size_t n = kinds_.size();
    CGeLine box;
    ASSERT_TRUE(ms_->GetSelBounds(box));
    const CGePoint centre{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
    const auto shapes = Shapes();
    const auto radii = Radii();
    const std::vector<uint8_t> before = Saved();
    ScriptArrayDialogs({
        {[](VzArrayPrm& p) { p.Columns = 3; p.Rows = 2; p.RotateItems = false; p.Order = 1; }, kArrayPickSpacings},
        {nullptr, kArrayPickAngle},
        {nullptr, IDOK},
    });
    std::u16string spacingReadout, angleReadout;
    // The spacings of a click about 30 right of and 20 above the centre; the angle of a click about 30
    // straight up from it (clicks land on whole units).
    const double px = std::round(centre.x) + 30, py = std::round(centre.y) + 20;
    const double qx = std::round(centre.x), qy = std::round(centre.y) + 30;
    const bool ran = RunCommand(kCopy, [&] {
        MoveTo(px, py);
        spacingReadout = view_->CursorText();
        Click(px, py);
        MoveTo(qx, qy);
        angleReadout = view_->CursorText();
        Click(qx, qy);
    }, 5);
    EXPECT_TRUE(ran);
    EXPECT_EQ(openedFor_, (std::vector<int32_t>{4, 4, 4}));
    ASSERT_EQ(seen_.size(), 3u);
    const double col = px - centre.x, row = py - centre.y;
    const double angle = std::atan2(qy - centre.y, qx - centre.x);
    EXPECT_NEAR(seen_[1].ColumnDistance, col, 1e-9);
    EXPECT_NEAR(seen_[1].RowDistance, row, 1e-9);
    EXPECT_NEAR(seen_[2].Angle, angle, 1e-9);
    EXPECT_EQ(Narrow(spacingReadout).substr(0, 2), "@ ");
    EXPECT_EQ(Narrow(angleReadout).substr(0, 2), "A=");
    // Three columns, two rows, turned by the angle: item (k, r) is moved by (k * col, r * row) turned.
    ASSERT_EQ(EntityCount(), 6 * n);
    const std::vector<CGePoint> offsets = RectArrayOffsets(3, 2, 1);
    for (size_t o = 1; o < offsets.size(); ++o) {
        const std::vector<VzDbEntity*> item = LiveEntitiesFrom(o * n);
        const double x = offsets[o].x * col, y = offsets[o].y * row;
        ExpectMapped(std::vector<VzDbEntity*>(item.begin(), item.begin() + n), shapes, radii,
                     Moved(x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)), 1.0,
                     "item " + std::to_string(o));
    }
    EXPECT_EQ(Selected(), kinds_);
    // The mode goes back to Move when the command ends; one undo takes the whole array back.
    EXPECT_EQ(Copy().Mode, CCmd_COPY::kMove);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{n}));
    EXPECT_EQ(Saved(), before);
}

TEST_F(CopyCommandTest, CircularArrayPicksEachValueAndMakesTheItemsItsMethodGives) {
    MakeDrawingOfEachKind();
    const size_t n = kinds_.size();
    const auto shapes = Shapes();
    const auto radii = Radii();
    const std::vector<uint8_t> before = Saved();
    // Object point (60, 50), centre (100, 50), 90 degrees to fill picked clockwise, about 28.5 between
    // picked clockwise, method 2: 4 items (the selection and 3 copies) that far apart clockwise, turned.
    ScriptArrayDialogs({
        {[](VzArrayPrm& p) { p.Method = 2; p.Clockwise = true; p.RotateItems = true; }, kArrayPickObjectPoint},
        {nullptr, kArrayPickCentre},
        {nullptr, kArrayPickFillAngle},
        {nullptr, kArrayPickBetweenAngle},
        {nullptr, IDOK},
    });
    std::vector<std::u16string> readouts;
    EXPECT_TRUE(RunCommand(kCopy, [&] {
        Click(60, 50);
        Click(100, 50);
        MoveTo(100, 90);  // clockwise from west to north
        readouts.push_back(view_->CursorText());
        Click(100, 90);
        Click(65, 69);  // about 28.5 degrees clockwise from west

    }, 6));
    ASSERT_EQ(seen_.size(), 5u);
    EXPECT_NEAR(seen_[1].BasePoint.x, 60.0, 1e-9);
    EXPECT_NEAR(seen_[2].Centre.x, 100.0, 1e-9);
    EXPECT_NEAR(seen_[3].FillAngle, kPi / 2, 1e-9);
    EXPECT_NEAR(seen_[4].BetweenAngle, kPi - std::atan2(19.0, -35.0), 1e-12);
    EXPECT_EQ(Narrow(readouts[0]), "AF=90.0");
    ASSERT_EQ(EntityCount(), 4 * n);
    const double step = -seen_[4].BetweenAngle;
    for (int i = 1; i <= 3; ++i) {
        const std::vector<VzDbEntity*> item = LiveEntitiesFrom(size_t(i) * n);
        // The object point carried round the centre, the item turned with it: a rotation about the centre.
        ExpectMapped(std::vector<VzDbEntity*>(item.begin(), item.begin() + n), shapes, radii,
                     Rotated(100, 50, i * step), 1.0, "item " + std::to_string(i));
    }
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{n}));
    EXPECT_EQ(Saved(), before);
}

TEST_F(CopyCommandTest, CancelledOrClosedArrayDialogEndsTheCommandAndTheModeGoesBackToMove) {
    MakeDrawingOfEachKind();
    for (int code : {IDCANCEL, 0}) {
        ScriptArrayDialogs({{nullptr, code}});
        vzWndExeCommand(h_, kCopy, 6);
        EXPECT_EQ(view_->CurrentCommand(), nullptr) << code;
        EXPECT_EQ(Copy().Mode, CCmd_COPY::kMove) << code;
    }
    // Cancelled after a pick: the picked value stays in the record for the next opening.
    ScriptArrayDialogs({{nullptr, kArrayPickCentre}, {nullptr, IDCANCEL}, {nullptr, IDCANCEL}});
    EXPECT_TRUE(RunCommand(kCopy, [&] { Click(150, 80); }, 6));
    vzWndExeCommand(h_, kCopy, 6);
    ASSERT_EQ(seen_.size(), 5u);
    EXPECT_NEAR(seen_[4].Centre.x, 150.0, 1e-9);
    EXPECT_NEAR(seen_[4].Centre.y, 80.0, 1e-9);
    EXPECT_EQ(EntityCount(), kinds_.size());
    EXPECT_EQ(UndoSteps(), 0u);
}

// The engine's own array dialog (no scripted slot): a Cancel ends the command. Until the dialog is built
// it answers Cancel by itself; once it is, the script below presses its Cancel.
TEST_F(CopyCommandTest, EnginesArrayDialogCancelledEndsTheCommand) {
    MakeDrawingOfEachKind();
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        TestClick(m.window, IDCANCEL);
        return 0;
    });
    vzWndExeCommand(h_, kCopy, 5);
    VzTestResponder::Clear();
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(Copy().Mode, CCmd_COPY::kMove);
    EXPECT_EQ(EntityCount(), kinds_.size());
}

// ---- the array parameters ----

TEST(CopyArrayParams, CircularCompletionOfEachMethod) {
    struct Case {
        const char* name;
        int32_t method, items;
        double fill, between;
        int32_t wantItems;
        double wantFill, wantBetween;
    };
    const double twoPi = 2 * kPi;
    const Case cases[] = {
        {"full circle over 4 items", 0, 4, twoPi, 1.0, 4, twoPi, kPi / 2},
        {"6 radians over 4 items", 0, 4, 6.0, 1.0, 4, 6.0, 2.0},
        {"items and step within a turn", 1, 5, 0.0, 0.5, 5, 2.0, 0.5},
        {"items and step beyond a turn", 1, 8, 0.0, 1.0, 8, twoPi, twoPi / 8},
        {"360 degrees at 45", 2, 0, twoPi, kPi / 4, 8, twoPi, kPi / 4},
        {"0.001 at 0.0005", 2, 0, 0.001, 0.0005, 3, 0.001, 0.0005},
        {"full turn with a step above it", 2, 0, twoPi, 6.5, 2, twoPi, kPi},
        // A step of 0 would ask for endless items.
        {"no step", 2, 5, 1.0, 0.0, 2, 1.0, kPi},
        {"one item kept above one", 0, 1, 1.0, 0.0, 2, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        VzArrayPrm p;
        p.Method = c.method;
        p.Items = c.items;
        p.FillAngle = c.fill;
        p.BetweenAngle = c.between;
        CompleteCircArray(p);
        EXPECT_EQ(p.Items, c.wantItems) << c.name;
        EXPECT_NEAR(p.FillAngle, c.wantFill, 1e-12) << c.name;
        EXPECT_NEAR(p.BetweenAngle, c.wantBetween, 1e-12) << c.name;
        // The block is given what the preview shows: the items and the step between them.
        const VzSelArrayPolarParams polar = PolarArrayParams(p);
        EXPECT_EQ(polar.mode, 1) << c.name;
        EXPECT_EQ(polar.count, p.Items) << c.name;
        EXPECT_NEAR(polar.stepAngle, p.BetweenAngle, 1e-12) << c.name;
    }
}

TEST(CopyArrayParams, PickedSpacingsAndSweeps) {
    VzArrayPrm p;
    p.BasePoint = CGePoint{10, 10};
    PickRectSpacings(p, CGePoint{7, 12});
    EXPECT_NEAR(p.ColumnDistance, -3.0, 1e-12);
    EXPECT_NEAR(p.RowDistance, 2.0, 1e-12);
    p.Angle = kPi / 2;  // columns go up, rows to the left
    PickRectSpacings(p, CGePoint{7, 12});
    EXPECT_NEAR(p.ColumnDistance, 2.0, 1e-12);
    EXPECT_NEAR(p.RowDistance, 3.0, 1e-12);

    p.Centre = CGePoint{0, 0};
    p.BasePoint = CGePoint{10, 0};
    p.Clockwise = false;
    EXPECT_NEAR(PickArraySweep(p, CGePoint{0, 5}), kPi / 2, 1e-12);
    // Clockwise the sweep to the north is three quarters, kept as a magnitude.
    p.Clockwise = true;
    EXPECT_NEAR(PickArraySweep(p, CGePoint{0, 5}), 1.5 * kPi, 1e-12);
    // No sweep: the object point on the centre, or the point on the object point's direction.
    EXPECT_EQ(PickArraySweep(p, CGePoint{20, 0}), 1.0);
    p.BasePoint = p.Centre;
    EXPECT_EQ(PickArraySweep(p, CGePoint{0, 5}), 1.0);
}

}  // namespace copy_command_test
