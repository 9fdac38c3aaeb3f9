// COPY in its six modes over a drawing of one entity of each kind: copies displaced, rotated, scaled and
// mirrored as computed in the test, one undo step per set of copies, the mode popup, and the two array
// modes through their real dialogs (fields typed, OK, Cancel, the close box and the buttons that take a
// value from the view, answered by control id), their pick steps, the items each circular method gives
// and one undo step per array.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/cmd_copy.h"
#include "dialogs/array_dialogs.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "sel_edit_fixture.h"

namespace copy_command_test {

using namespace sel_edit_fixture;
using draw_commands_fixture::Narrow;

class CopyCommandTest : public sel_edit_fixture::SelEditTest {
protected:
    CCmd_COPY& Copy() { return *static_cast<CCmd_COPY*>(view_->FindCommandById(kCopy)); }

    // What the user does in one opening of an array dialog: `act` fills it, then the button `press` (0:
    // the close box) ends it unless `act` did.
    struct DialogTurn {
        std::function<void(HWND)> act;
        int press;
    };
    // Queues the turns for the next openings of the dialog of the array mode (5 or 6).
    void ExpectArrayDialogs(int32_t param, const std::vector<DialogTurn>& turns) {
        const int templateId = param == 5 ? kArrayCopyDialogId : kCircArrayDialogId;
        for (const DialogTurn& turn : turns)
            VzTestResponder::Expect(VzModalKind::Dialog, [this, templateId, turn](VzModal& m) -> intptr_t {
                EXPECT_EQ(m.templateId, templateId);
                ++openings_;
                if (turn.act)
                    turn.act(m.window);
                if (IsDialogRunning(m.window))
                    turn.press == 0 ? TestClose(m.window) : TestClick(m.window, turn.press);
                return 0;
            });
    }
    // Runs COPY in an array mode: the first dialog's turn, then `picks` on the view (each pick opens the
    // dialog again: `later` answers those openings in order).
    bool RunArray(int32_t param, const DialogTurn& first, const std::function<void()>& picks,
                  const std::vector<DialogTurn>& later) {
        ExpectArrayDialogs(param, {first});
        if (!picks) {
            EXPECT_TRUE(later.empty());
            return vzWndExeCommand(h_, kCopy, param) != 0;
        }
        VzTestResponder::Expect(VzModalKind::CommandLoop, [picks](VzModal&) -> intptr_t {
            picks();
            return 0;
        });
        ExpectArrayDialogs(param, later);
        return vzWndExeCommand(h_, kCopy, param) != 0;
    }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    // A number as the dialog shows it, read by the test itself ("." decimal point).
    static double FieldNumber(HWND dialog, int id) {
        const std::string text = Narrow(GetDlgItemText(dialog, id));
        double value = std::nan("");
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    int openings_ = 0;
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
        const std::vector<uint8_t> before = Bytes();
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
        EXPECT_EQ(Bytes(), before);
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

TEST_F(CopyCommandTest, RectangularArrayThroughItsDialogPicksTheSpacingsAndTheAngleInOneUndoStep) {
    using namespace array_copy_ids;
    MakeDrawingOfEachKind();
    const size_t n = kinds_.size();
    CGeLine box;
    ASSERT_TRUE(ms_->GetSelBounds(box));
    const CGePoint centre{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
    const auto shapes = Shapes();
    const auto radii = Radii();
    const std::vector<uint8_t> before = Bytes();
    // The spacings of a click about 30 right of and 20 above the centre; the angle of a click about 30
    // straight up from it (clicks land on whole units).
    const double px = std::round(centre.x) + 30, py = std::round(centre.y) + 20;
    const double qx = std::round(centre.x), qy = std::round(centre.y) + 30;
    double shownColumn = 0, shownRow = 0, shownAngle = 0;
    std::u16string shownColumns, spacingReadout, angleReadout;
    const bool ran = RunArray(
        5,
        {[](HWND d) {
             TestType(d, kColumnsEdit, u"3");
             TestType(d, kRowsEdit, u"2");
             TestClick(d, kRotateCheck);      // off
             TestClick(d, kOrderRadios[1]);  // rows, one direction
         },
         kPickDistances},
        [&] {
            // The view has its focus back once the events of the closed dialog are handled.
            ProcessPendingEvents();
            MoveTo(px, py);
            spacingReadout = view_->CursorText();
            Click(px, py);
            ProcessPendingEvents();
            MoveTo(qx, qy);
            angleReadout = view_->CursorText();
            Click(qx, qy);
        },
        {{[&](HWND d) {
              // The dialog opens again with what was typed and the spacings picked.
              shownColumns = Field(d, kColumnsEdit);
              shownColumn = FieldNumber(d, kColumnDistEdit);
              shownRow = FieldNumber(d, kRowDistEdit);
          },
          kPickAngle},
         {[&](HWND d) { shownAngle = FieldNumber(d, kAngleEdit) * kPi / 180; }, IDOK}});
    EXPECT_TRUE(ran);
    EXPECT_EQ(openings_, 3);
    EXPECT_EQ(Narrow(shownColumns), "3");
    // The fields show the spacings to their precision.
    EXPECT_NEAR(shownColumn, px - centre.x, 1e-4);
    EXPECT_NEAR(shownRow, py - centre.y, 1e-4);
    EXPECT_NEAR(shownAngle, std::atan2(qy - centre.y, qx - centre.x), 0.001);
    EXPECT_EQ(Narrow(spacingReadout).substr(0, 2), "@ ");
    EXPECT_EQ(Narrow(angleReadout).substr(0, 2), "A=");
    // Three columns, two rows, turned by the angle OK read from its field: item (k, r) is moved by
    // (k * column, r * row) turned.
    ASSERT_EQ(EntityCount(), 6 * n);
    const double col = shownColumn, row = shownRow, angle = shownAngle;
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
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CopyCommandTest, CircularArrayThroughItsDialogPicksEachValueAndMakesTheItemsItsMethodGives) {
    using namespace circ_array_ids;
    MakeDrawingOfEachKind();
    const size_t n = kinds_.size();
    const auto shapes = Shapes();
    const auto radii = Radii();
    const std::vector<uint8_t> before = Bytes();
    // Object point (60, 50), centre (100, 50), 90 degrees to fill picked clockwise, about 28.5 between
    // picked clockwise, method 2: 4 items (the selection and 3 copies) that far apart clockwise, turned.
    std::vector<std::u16string> readouts;
    std::u16string objectX, centreX, fill;
    double between = 0;
    EXPECT_TRUE(RunArray(
        6,
        {[](HWND d) {
             TestSelect(d, kMethodList, 2);
             TestClick(d, kClockwiseCheck);
         },
         kPickObject},
        [&] {
            Click(60, 50);
            Click(100, 50);
            ProcessPendingEvents();
            MoveTo(100, 90);  // clockwise from west to north
            readouts.push_back(view_->CursorText());
            Click(100, 90);
            Click(65, 69);  // about 28.5 degrees clockwise from west
        },
        {{[&](HWND d) { objectX = Field(d, kObjectX); }, kPickCentre},
         {[&](HWND d) { centreX = Field(d, kCentreX); }, kPickFill},
         {[&](HWND d) { fill = Field(d, kFillEdit); }, kPickBetween},
         {[&](HWND d) { between = FieldNumber(d, kBetweenEdit) * kPi / 180; }, IDOK}}));
    EXPECT_EQ(openings_, 5);
    EXPECT_EQ(Narrow(objectX), "60");
    EXPECT_EQ(Narrow(centreX), "100");
    EXPECT_EQ(Narrow(fill), "90.0");
    EXPECT_NEAR(between, kPi - std::atan2(19.0, -35.0), 0.001);
    EXPECT_EQ(Narrow(readouts[0]), "AF=90.0");
    ASSERT_EQ(EntityCount(), 4 * n);
    for (int i = 1; i <= 3; ++i) {
        const std::vector<VzDbEntity*> item = LiveEntitiesFrom(size_t(i) * n);
        // The object point carried round the centre, the item turned with it: a rotation about the centre.
        ExpectMapped(std::vector<VzDbEntity*>(item.begin(), item.begin() + n), shapes, radii,
                     Rotated(100, 50, -i * between), 1.0, "item " + std::to_string(i));
    }
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{n}));
    EXPECT_EQ(Bytes(), before);
}

// The items of each circular method, typed into the real dialog: the count the command makes and the
// angle between neighbours, checked on the copies of one line.
TEST_F(CopyCommandTest, CircularMethodsGiveTheirItemsThroughTheDialog) {
    using namespace circ_array_ids;
    struct Case {
        const char* name;
        int method;
        const char16_t* items;
        const char16_t* fill;
        const char16_t* between;
        size_t wantItems;
        double wantStepDegrees;
    };
    const Case cases[] = {
        {"method 0, 4 items over a full circle", 0, u"4", u"360", nullptr, 4, 90},
        {"method 0, 4 items over 180 degrees", 0, u"4", u"180", nullptr, 4, 60},
        {"method 1, 5 items 30 degrees apart", 1, u"5", nullptr, u"30", 5, 30},
        {"method 1, 8 items 60 degrees apart: beyond a turn, spread over it", 1, u"8", nullptr, u"60", 8, 45},
        {"method 2, a full circle at 90 degrees", 2, nullptr, u"360", u"90", 4, 90},
        {"method 2, 45 degrees to fill at 10", 2, nullptr, u"45", u"10", 5, 10},
        {"method 2, a full circle at 45 degrees", 2, nullptr, u"360", u"45", 8, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDrawing();
        Add(ms_->AddLine(CGePoint{60, 50}, CGePoint{70, 50}));
        ASSERT_TRUE(vzPropPutBool(h_, 360, 0));
        EXPECT_TRUE(RunArray(6,
                             {[&](HWND d) {
                                  TestType(d, kObjectX, u"60");
                                  TestType(d, kObjectY, u"50");
                                  TestType(d, kCentreX, u"100");
                                  TestType(d, kCentreY, u"50");
                                  TestSelect(d, kMethodList, c.method);
                                  if (c.items)
                                      TestType(d, kItemsEdit, c.items);
                                  if (c.fill)
                                      TestType(d, kFillEdit, c.fill);
                                  if (c.between)
                                      TestType(d, kBetweenEdit, c.between);
                                  if (IsDlgButtonChecked(d, kClockwiseCheck) == BST_CHECKED)
                                      TestClick(d, kClockwiseCheck);
                              },
                              IDOK},
                             nullptr, {}));
        ASSERT_EQ(EntityCount(), c.wantItems);
        const std::vector<VzDbEntity*> lines = LiveEntitiesFrom(0);
        const std::vector<std::vector<CGePoint>> line{{CGePoint{60, 50}, CGePoint{65, 50}, CGePoint{70, 50}}};
        for (size_t i = 1; i < lines.size(); ++i)
            ExpectMapped({lines[i]}, line, {0.0}, Rotated(100, 50, double(i) * c.wantStepDegrees * kPi / 180), 1.0,
                         "item " + std::to_string(i));
        EXPECT_EQ(UndoSteps(), 1u);
    }
}

TEST_F(CopyCommandTest, CancelOrTheCloseBoxOfEitherDialogEndsTheCommandWithNothingMade) {
    MakeDrawingOfEachKind();
    for (const int32_t param : {5, 6})
        for (const int press : {IDCANCEL, 0}) {
            SCOPED_TRACE(param * 10 + press);
            // Typed values are dropped with the dialog.
            const VzArrayPrm kept = Copy().Array;
            const int countField = param == 5 ? array_copy_ids::kColumnsEdit : circ_array_ids::kItemsEdit;
            RunArray(param, {[countField](HWND d) { TestType(d, countField, u"9"); }, press}, nullptr, {});
            EXPECT_EQ(view_->CurrentCommand(), nullptr);
            EXPECT_EQ(Copy().Mode, CCmd_COPY::kMove);
            EXPECT_EQ(Copy().Array.Columns, kept.Columns);
            EXPECT_EQ(Copy().Array.Items, kept.Items);
            EXPECT_EQ(EntityCount(), kinds_.size());
        }
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(CopyCommandTest, ValuePickedBeforeACancelIsShownAtTheNextOpening) {
    using namespace circ_array_ids;
    MakeDrawingOfEachKind();
    std::u16string x, y;
    EXPECT_TRUE(RunArray(6, {nullptr, kPickCentre}, [&] { Click(150, 80); }, {{nullptr, IDCANCEL}}));
    RunArray(6,
             {[&](HWND d) {
                  x = Field(d, kCentreX);
                  y = Field(d, kCentreY);
              },
              IDCANCEL},
             nullptr, {});
    EXPECT_EQ(Narrow(x), "150");
    EXPECT_EQ(Narrow(y), "80");
    EXPECT_EQ(EntityCount(), kinds_.size());
    EXPECT_EQ(UndoSteps(), 0u);
}

// An array that copies nothing (one column, one row) leaves no undo step and keeps what could be redone.
TEST_F(CopyCommandTest, ArrayOfOneItemLeavesNoStepAndKeepsTheRedo) {
    using namespace array_copy_ids;
    MakeDrawingOfEachKind();
    const size_t n = kinds_.size();
    EXPECT_TRUE(RunCommand(kCopy, [&] {
        Type(u"@10,0");
        AnswerPopup(CCmd_COPY::kMenuExit);
        RightClick(150, 90);
    }, 1));
    ASSERT_EQ(EntityCount(), 2 * n);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ms_->selection.Clear();
    for (VzDbEntity* e : kinds_)
        ms_->selection.Select(e, true);
    RunArray(5,
             {[](HWND d) {
                  TestType(d, kColumnsEdit, u"1");
                  TestType(d, kRowsEdit, u"1");
              },
              IDOK},
             nullptr, {});
    EXPECT_EQ(EntityCount(), n);
    EXPECT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(EntityCount(), 2 * n);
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
