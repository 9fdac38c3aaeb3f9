// The image commands driven in a real view: IMAGE through the image manager and "Insert Image" (placed at
// once, at a clicked centre, from a corner and a second corner or a typed size), IMGPOS by four points or
// through its popup and "Img Pos", and "Change Resolution..." (451) through "Image Resolution"; each change
// one undo step whose undo gives back the drawing as it was. The expected placements are computed here from
// the rule (p pixels at r dpi are p / r x 25.4 units; a similarity taking two points onto two others),
// never by the code under test. The prompts are checked, and pictured, with the program's French texts.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/selection.h"
#include "dialogs/grid_window.h"
#include "dialogs/image_dialogs.h"
#include "dialogs/image_manager_dialog.h"
#include "draw_commands_fixture.h"
#include "engine/database/picture_fixture.h"
#include "entities/linear/line.h"
#include "entities/raster/image_ref.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"
#include "test_paths.h"

namespace image_commands_test {
namespace {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::Narrow;

constexpr int32_t kImage = 510, kImgPos = 452, kImageResolution = 451;
constexpr double kTol = 1e-9;

class ImageCommandsTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        ASSERT_TRUE(vzPropPutBool(h_, 360, 0));  // no object snap: clicks land where they are
    }
    void TearDown() override {
        SetDefaultTexts();
        DrawCommandTest::TearDown();
    }

    // An image record of an 8-bit picture of the size (the engine resamples those with or without the
    // image library).
    VzDbImage* AddPicture(const char16_t* name, uint32_t width, uint32_t height) {
        return drawing_->Images().AddOwnedPicture(
            name, std::make_unique<CQyDib>(picture_test::PatternPicture(width, height, 8)));
    }

    // The image manager chooses the record (by its place in the image table) and presses "Insert"; "Insert
    // Image" is then acted on and ended.
    void AnswerManagerAndInsert(int record, std::function<void(HWND)> act, int end = IDOK) {
        AnswerManager(record);
        ScriptDialog(kInsertImageDialogId, act, end);
    }
    void AnswerManager(int record, int button = image_manager_ids::kInsert) {
        VzDrawing* drawing = drawing_.get();
        VzTestResponder::Expect(VzModalKind::Dialog, [drawing, record, button](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kImageManagerDialogId);
            VzDbImage* image = drawing->Images().FirstImage();
            for (int i = 0; i < record && image; ++i)
                image = drawing->Images().NextImage(image);
            // The grid lists the records by name: the chosen record's row is clicked.
            CQyGridWnd* grid = ImageManagerGrid();
            for (int row = 0; grid && image && row < grid->ListCount(); ++row) {
                char16_t name[256] = {};
                grid->GetRow(row)->GetCellText(grid, 0, name, 255);
                if (image->GetName() != name)
                    continue;
                const VzRect cell = grid->CellRect(row, 0);
                TestMouse(grid->ListWindow(), WM_LBUTTONDOWN, cell.left + 5, cell.top + 5, MK_LBUTTON);
                TestMouse(grid->ListWindow(), WM_LBUTTONUP, cell.left + 5, cell.top + 5);
            }
            button == 0 ? TestClose(m.window) : TestClick(m.window, button);
            return 0;
        });
    }
    // "Insert Image" with the point and the resolution typed.
    static std::function<void(HWND)> TypedPointAndDpi(const char16_t* x, const char16_t* y, const char16_t* dpi) {
        return [x, y, dpi](HWND dialog) {
            using namespace insert_image_ids;
            if (IsDlgButtonChecked(dialog, kPointOnScreen) == BST_CHECKED)
                TestClick(dialog, kPointOnScreen);
            if (IsDlgButtonChecked(dialog, kScaleOnScreen) == BST_CHECKED)
                TestClick(dialog, kScaleOnScreen);
            TestType(dialog, kPointX, x);
            TestType(dialog, kPointY, y);
            TestType(dialog, kDpi, dpi);
        };
    }
    static void OnScreen(HWND dialog, bool point, bool scale) {
        using namespace insert_image_ids;
        if ((IsDlgButtonChecked(dialog, kPointOnScreen) == BST_CHECKED) != point)
            TestClick(dialog, kPointOnScreen);
        if ((IsDlgButtonChecked(dialog, kScaleOnScreen) == BST_CHECKED) != scale)
            TestClick(dialog, kScaleOnScreen);
    }

    std::vector<VzDbImageRef*> Placed() const { return Entities<VzDbImageRef>(kEntTypeImageRef); }
    VzDbImageRef* OnlyPlaced() const {
        const std::vector<VzDbImageRef*> all = Placed();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    // The lower-left corner and the size of an unturned placement.
    static void ExpectPlacement(const VzDbImageRef* e, double x, double y, double width, double height) {
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->GetWidth(), width, kTol);
        EXPECT_NEAR(e->GetHeight(), height, kTol);
        EXPECT_NEAR(e->GetCenter().x - width / 2.0, x, kTol);
        EXPECT_NEAR(e->GetCenter().y - height / 2.0, y, kTol);
        EXPECT_NEAR(e->GetAngle(), 0.0, kTol);
    }

    std::vector<uint8_t> SavedBytes() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
        if (size > 0)
            EXPECT_EQ(drawing_->SaveToMemory(bytes.data(), bytes.size()), size);
        return bytes;
    }
    // One more undo step than before; its undo gives back `before`, its redo `after`.
    void ExpectOneUndoStep(size_t stepsBefore, const std::vector<uint8_t>& before) {
        EXPECT_EQ(UndoSteps(), stepsBefore + 1);
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_TRUE(SavedBytes() == before) << "the undo does not give back the drawing as it was";
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_TRUE(SavedBytes() == after) << "the redo does not give back the drawing as it was made";
    }
    void SelectOnly(VzDbEntity* e) {
        ms_->Unselect();
        ASSERT_TRUE(ms_->selection.Select(e, true));
    }
};

// ---- IMAGE ----------------------------------------------------------------------------------------------

TEST_F(ImageCommandsTest, BothTypedPlacesTheImageAtOnceAtTheDialogsPointAndResolution) {
    AddPicture(u"Photo", 3000, 2000);
    const std::vector<uint8_t> before = SavedBytes();
    const size_t steps = UndoSteps();
    AnswerManagerAndInsert(0, TypedPointAndDpi(u"10", u"20", u"300"));
    vzWndExeCommand(h_, kImage, 0);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    // 3000 x 2000 pixels at 300 dpi: 254 x 169.333... units.
    ExpectPlacement(OnlyPlaced(), 10, 20, 254.0, 2000.0 / 300.0 * 25.4);
    EXPECT_TRUE(OnlyPlaced()->HasSquarePixels());
    EXPECT_FALSE(OnlyPlaced()->HasBorder());
    // The drawing's extents take the image in.
    const CGeLine extents = ms_->GetDisplayExtents();
    EXPECT_NEAR(extents.x2 - extents.x1, 254.0, 1e-6);
    ExpectOneUndoStep(steps, before);
}

TEST_F(ImageCommandsTest, OnlyTheScaleTypedTheClickIsTheCentreOfTheImage) {
    AddPicture(u"Photo", 100, 50);  // at 254 dpi: 10 x 5 units
    AnswerManagerAndInsert(0, [](HWND dialog) {
        OnScreen(dialog, true, false);
        TestType(dialog, insert_image_ids::kDpi, u"254");
    });
    std::u16string prompt, readout;
    RunCommand(kImage, [&] {
            Refocus();
        prompt = view_->CurrentPrompt();
        MoveTo(60, 40);
        readout = view_->CursorText();
        Click(100, 50);
    });
    EXPECT_EQ(prompt, u"Specify insertion point of the image (lower-left corner):");
    EXPECT_EQ(Narrow(readout), "60.0, 40.0");
    ExpectPlacement(OnlyPlaced(), 95, 47.5, 10, 5);
}

struct CornerCase {
    const char* name;
    double x, y;  // the second click; the first is (20, 20)
    const char* readout;
    double width, height;
};

// The box from the corner to the second click is filled by the picture's proportions along its wider
// side; the image always lies towards increasing x and y from the corner, whatever the quadrant.
TEST_F(ImageCommandsTest, TwoCornersOnScreenFitThePictureIntoTheBox) {
    AddPicture(u"Photo", 200, 100);
    const CornerCase cases[] = {
        {"wide box: fitted to its width", 80, 30, "@ 60.0, 10.0", 60, 30},
        {"tall box: fitted to its height", 30, 60, "@ 10.0, 40.0", 80, 40},
        {"box below and left", 4, 4, "@ -16.0, -16.0", 32, 16},
        {"the picture's own proportions", 60, 40, "@ 40.0, 20.0", 40, 20},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        AnswerManagerAndInsert(0, [](HWND dialog) { OnScreen(dialog, true, true); });
        std::u16string sizePrompt, readout;
        RunCommand(kImage, [&] {
            Refocus();
            Click(20, 20);
            sizePrompt = view_->CurrentPrompt();
            MoveTo(c.x, c.y);
            readout = view_->CursorText();
            Click(c.x, c.y);
        });
        EXPECT_EQ(sizePrompt, u"Specify opposite corner or size of the image:");
        EXPECT_EQ(Narrow(readout), c.readout);
        ExpectPlacement(OnlyPlaced(), 20, 20, c.width, c.height);
    }
}

TEST_F(ImageCommandsTest, AClickLevelWithTheCornerIsIgnored) {
    AddPicture(u"Photo", 200, 100);
    AnswerManagerAndInsert(0, [](HWND dialog) { OnScreen(dialog, true, true); });
    RunCommand(kImage, [&] {
            Refocus();
        Click(20, 20);
        Click(60, 20);
        Click(20, 70);
        EXPECT_EQ(EntityCount(), 0u);
        Click(60, 70);
    });
    ExpectPlacement(OnlyPlaced(), 20, 20, 100, 50);
}

struct TypedSizeCase {
    const char* name;
    double moveX, moveY;  // where the cursor was last (0, 0: not moved since the corner)
    double width, height;
};

// A typed number is the width when the last frame was fitted to the width, else the height; 0 and negative
// numbers are ignored.
TEST_F(ImageCommandsTest, ATypedSizeIsTheWidthOrTheHeightAsTheLastFrameWasFitted) {
    AddPicture(u"Photo", 200, 100);
    const TypedSizeCase cases[] = {
        {"frame fitted to the width", 90, 25, 100, 50},
        {"frame fitted to the height", 25, 90, 200, 100},
    };
    for (const TypedSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        AnswerManagerAndInsert(0, [](HWND dialog) { OnScreen(dialog, true, true); });
        RunCommand(kImage, [&] {
            Refocus();
            Click(20, 20);
            MoveTo(c.moveX, c.moveY);
            Type(u"0");
            Type(u"-5");
            EXPECT_EQ(EntityCount(), 0u);
            Type(u"100");
        });
        ExpectPlacement(OnlyPlaced(), 20, 20, c.width, c.height);
    }
    // The point typed in the dialog, the size by a typed relative corner.
    ms_->Clear(nullptr);
    AnswerManagerAndInsert(0, [](HWND dialog) {
        OnScreen(dialog, false, true);
        TestType(dialog, insert_image_ids::kPointX, u"5");
        TestType(dialog, insert_image_ids::kPointY, u"6");
    });
    RunCommand(kImage, [&] { Type(u"@40,10"); });
    ExpectPlacement(OnlyPlaced(), 5, 6, 40, 20);
}

TEST_F(ImageCommandsTest, TheSettingsStayFromOneRunToTheNext) {
    AddPicture(u"Photo", 100, 50);
    AnswerManagerAndInsert(0, TypedPointAndDpi(u"1", u"2", u"127"));
    vzWndExeCommand(h_, kImage, 0);
    AnswerManagerAndInsert(0, [](HWND dialog) {
        using namespace insert_image_ids;
        EXPECT_EQ(IsDlgButtonChecked(dialog, kPointOnScreen), BST_UNCHECKED);
        EXPECT_EQ(GetDlgItemText(dialog, kPointX), u"1");
        EXPECT_EQ(GetDlgItemText(dialog, kDpi), u"127");
    });
    vzWndExeCommand(h_, kImage, 0);
    const std::vector<VzDbImageRef*> placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    ExpectPlacement(placed[1], 1, 2, 20, 10);
}

TEST_F(ImageCommandsTest, ClosingTheManagerOrCancellingInsertImageChangesNothing) {
    AddPicture(u"Photo", 100, 50);
    const std::vector<uint8_t> before = SavedBytes();
    AnswerManager(0, image_manager_ids::kClose);
    vzWndExeCommand(h_, kImage, 0);
    AnswerManager(0, 0);  // the close box
    vzWndExeCommand(h_, kImage, 0);
    for (const int end : {IDCANCEL, 0}) {
        AnswerManagerAndInsert(0, TypedPointAndDpi(u"1", u"2", u"300"), end);
        vzWndExeCommand(h_, kImage, 0);
    }
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_TRUE(SavedBytes() == before);
    // A right click during the steps ends the command without an image.
    AnswerManagerAndInsert(0, [](HWND dialog) { OnScreen(dialog, true, true); });
    RunCommand(kImage, [&] {
            Refocus();
        Click(20, 20);
        RightClick(50, 50);
    });
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(ImageCommandsTest, ARecordWithoutItsPictureIsRefusedWithAnErrorBox) {
    VzDbImage* missing = drawing_->Images().AddFromFile(u"Absente", u"/nowhere/absente.png");
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->GetPicture(), nullptr);
    AnswerManager(0);
    MessageSeen seen;
    WatchMessage(seen);
    vzWndExeCommand(h_, kImage, 0);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text, u"Invalid image");
    EXPECT_EQ(seen.caption, EngineGlobals().messageCaption);
    EXPECT_EQ(seen.type & 0xF0u, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_EQ(EntityCount(), 0u);
}

// ---- IMGPOS ---------------------------------------------------------------------------------------------

// The corners of a placement moved by the similarity that takes s1, s2 onto t1, t2 (complex numbers).
std::array<CGePoint, 4> MovedCorners(const std::array<CGePoint, 4>& corners, CGePoint s1, CGePoint s2, CGePoint t1,
                                     CGePoint t2) {
    using C = std::complex<double>;
    const C a(s1.x, s1.y), b(s2.x, s2.y), c(t1.x, t1.y), d(t2.x, t2.y);
    const C k = (d - c) / (b - a);
    std::array<CGePoint, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        const C p = c + k * (C(corners[i].x, corners[i].y) - a);
        out[i] = CGePoint{p.real(), p.imag()};
    }
    return out;
}

void ExpectCorners(const std::array<CGePoint, 4>& got, const std::array<CGePoint, 4>& want) {
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-7) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-7) << "corner " << i;
    }
}

struct AlignCase {
    const char* name;
    CGePoint s1, s2, t1, t2;
    const char16_t* typedT2;  // the last target point is typed
};

TEST_F(ImageCommandsTest, FourPointsMoveScaleAndTurnTheImageInOneUndoStep) {
    VzDbImage* record = AddPicture(u"Photo", 200, 100);
    const AlignCase cases[] = {
        {"twice as far apart: doubled about the first target", {10, 10}, {30, 10}, {50, 40}, {90, 40}, u"90,40"},
        {"a quarter turn and half the size", {20, 20}, {40, 20}, {100, 30}, {100, 40}, u"100,40"},
        {"turned and moved", {15, 12}, {35, 22}, {60, 60}, {40, 75}, u"40,75"},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        drawing_->undo.Clear();
        VzDbImageRef* e = AddImageRefToBlock(ms_, record, CGePoint{10, 10}, 40, 20, true);
        e->Update();
        const std::array<CGePoint, 4> want = MovedCorners(e->GetOutline(), c.s1, c.s2, c.t1, c.t2);
        SelectOnly(e);
        const std::vector<uint8_t> before = SavedBytes();
        const size_t steps = UndoSteps();
        std::u16string prompt, readout;
        RunCommand(kImgPos, [&] {
            prompt = view_->CurrentPrompt();
            EXPECT_EQ(ms_->selection.Count(), 0u);  // the selection is cleared
            Click(c.s1.x, c.s1.y);
            MoveTo(70, 70);
            readout = view_->CursorText();
            Click(c.s2.x, c.s2.y);
            Click(c.t1.x, c.t1.y);
            Type(c.typedT2);
        });
        EXPECT_EQ(prompt, u"Specify two points of the image, then their target points:");
        EXPECT_EQ(Narrow(readout), "2: 70.0, 70.0");
        ASSERT_EQ(OnlyPlaced(), e);
        ExpectCorners(e->GetOutline(), want);
        ExpectOneUndoStep(steps, before);
    }
}

TEST_F(ImageCommandsTest, ImgPosNeedsExactlyOneSelectedPlacedImageAndSaysNothingOtherwise) {
    VzDbImage* record = AddPicture(u"Photo", 200, 100);
    VzDbImageRef* a = AddImageRefToBlock(ms_, record, CGePoint{10, 10}, 40, 20, true);
    VzDbImageRef* b = AddImageRefToBlock(ms_, record, CGePoint{60, 10}, 40, 20, true);
    VzDbEntity* line = ms_->AddLine(CGePoint{0, 0}, CGePoint{5, 5});
    vzWndExeCommand(h_, kImgPos, 0);  // nothing selected
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    ASSERT_TRUE(ms_->selection.Select(a, true));
    ASSERT_TRUE(ms_->selection.Select(b, true));
    vzWndExeCommand(h_, kImgPos, 0);  // two
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    SelectOnly(line);
    vzWndExeCommand(h_, kImgPos, 0);  // not an image
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);      // no box, no popup
    EXPECT_EQ(ms_->selection.Count(), 1u);          // and the selection stays
}

TEST_F(ImageCommandsTest, ThePopupEntersTheTargetPointsInImgPos) {
    VzDbImage* record = AddPicture(u"Photo", 200, 100);
    VzDbImageRef* e = AddImageRefToBlock(ms_, record, CGePoint{10, 10}, 40, 20, true);
    e->Update();
    const std::array<CGePoint, 4> want = MovedCorners(e->GetOutline(), {10, 10}, {50, 10}, {-5, 3}, {-5, 83});
    SelectOnly(e);
    const size_t steps = UndoSteps();
    std::vector<VzMenuItem> early, late;
    RunCommand(kImgPos, [&] {
        // Before the source points are given the popup offers no entry of the targets.
        AnswerPopup(2, &early);  // Resume
        RightClick(30, 30);
        Click(10, 10);
        Click(50, 10);
        AnswerPopup(1, &late);
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            using namespace image_position_ids;
            EXPECT_EQ(m.templateId, kImagePositionDialogId);
            EXPECT_EQ(GetDlgItemText(m.window, kFirstX), u"0");  // not picked yet
            TestType(m.window, kFirstX, u"-5");
            TestType(m.window, kFirstY, u"3");
            TestType(m.window, kSecondX, u"-5");
            TestType(m.window, kSecondY, u"83");
            TestClick(m.window, IDOK);
            return 0;
        });
        RightClick(30, 30);
    });
    EXPECT_EQ(Ids(early), (std::vector<int>{2, -1, 3}));
    EXPECT_EQ(Ids(late), (std::vector<int>{1, 2, -1, 3}));
    ExpectCorners(e->GetOutline(), want);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(ImageCommandsTest, CancellingImgPosExitAndCoincidentPointsLeaveTheImage) {
    VzDbImage* record = AddPicture(u"Photo", 200, 100);
    VzDbImageRef* e = AddImageRefToBlock(ms_, record, CGePoint{10, 10}, 40, 20, true);
    e->Update();
    const std::array<CGePoint, 4> outline = e->GetOutline();
    const std::vector<uint8_t> before = SavedBytes();
    const size_t steps = UndoSteps();
    // "Img Pos" cancelled.
    SelectOnly(e);
    RunCommand(kImgPos, [&] {
        Click(10, 10);
        Click(50, 10);
        Click(60, 60);
        AnswerPopup(1);
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            TestType(m.window, image_position_ids::kSecondX, u"100");
            TestClick(m.window, IDCANCEL);
            return 0;
        });
        RightClick(30, 30);
        Refocus();
    });
    // "Exit", after "Resume" and a dismissed popup, whose closing click is swallowed.
    SelectOnly(e);
    RunCommand(kImgPos, [&] {
        AnswerPopup(0);
        RightClick(30, 30);
        Refocus();
        EXPECT_TRUE(view_->SwallowClick());
        Click(12, 12);  // swallowed: still the first point
        EXPECT_FALSE(view_->SwallowClick());
        Click(10, 10);
        AnswerPopup(2);
        RightClick(30, 30);
        Refocus();
        EXPECT_FALSE(view_->SwallowClick());
        AnswerPopup(3);
        RightClick(30, 30);
        Refocus();
    });
    // The two source points coincide: no scale can be had, nothing changes.
    SelectOnly(e);
    RunCommand(kImgPos, [&] {
        Click(20, 15);
        Type(u"20,15");  // a click there would repeat the last one
        Click(60, 60);
        Click(80, 60);
    });
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    ExpectCorners(e->GetOutline(), outline);
    EXPECT_EQ(UndoSteps(), steps);
    ms_->Unselect();
    EXPECT_TRUE(SavedBytes() == before);
}

// ---- Change Resolution... -------------------------------------------------------------------------------

TEST_F(ImageCommandsTest, ChangeResolutionResamplesTheSelectedImageInOneUndoStep) {
    VzDbImage* record = AddPicture(u"Photo", 1000, 500);
    VzDbImageRef* e = AddImageRefToBlock(ms_, record, CGePoint{0, 0}, 100, 50, true);
    e->Update();
    SelectOnly(e);
    const std::vector<uint8_t> before = SavedBytes();
    const size_t steps = UndoSteps();
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, kImageResolutionDialogId);
        TestType(m.window, image_resolution_ids::kWidthPixels, u"400");
        TestClick(m.window, IDOK);
        return 0;
    });
    vzWndExeCommand(h_, kImageResolution, 0);
    EXPECT_EQ(e->PixelColumns(), 400);
    EXPECT_EQ(e->PixelRows(), 200);
    ASSERT_NE(e->DrawPicture(), nullptr);
    EXPECT_EQ(e->DrawPicture()->Width(), 400);
    EXPECT_EQ(e->GetWidth(), 100.0);
    ExpectOneUndoStep(steps, before);
    // The selection went with the picture it described.
    EXPECT_EQ(ms_->selection.Count(), 0u);
    // Cancelled, or without a single placed image selected: nothing, no step.
    SelectOnly(e);
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        TestClick(m.window, IDCANCEL);
        return 0;
    });
    vzWndExeCommand(h_, kImageResolution, 0);
    ms_->Unselect();
    vzWndExeCommand(h_, kImageResolution, 0);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(e->PixelColumns(), 400);
}

// ---- what a user sees, in French ------------------------------------------------------------------------

TEST_F(ImageCommandsTest, PicturesOfTheImageCommandsInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    ProcessPendingEvents();
    AddPicture(u"Photo", 300, 200);
    AnswerManagerAndInsert(0, [](HWND dialog) { OnScreen(dialog, true, true); });
    std::u16string first, second;
    RunCommand(kImage, [&] {
            Refocus();
        first = view_->CurrentPrompt();
        Click(30, 20);
        second = view_->CurrentPrompt();
        MoveTo(120, 60);
        ProcessPendingEvents();
        SaveScreenshot(host_, "image_size_frame_fr");
        Click(120, 60);
    });
    EXPECT_EQ(first, u"Indiquez le point d'insertion de l'image (coin inférieur gauche) :");
    EXPECT_EQ(second, u"Indiquez le coin opposé ou la taille de l'image :");
    SelectOnly(OnlyPlaced());
    std::u16string third;
    RunCommand(kImgPos, [&] {
        third = view_->CurrentPrompt();
        Click(30, 20);
        MoveTo(100, 70);
        ProcessPendingEvents();
        SaveScreenshot(host_, "image_position_rubber_fr");
        Escape();
    });
    EXPECT_EQ(third, u"Indiquez deux points de l'image, puis leurs points de destination :");
    VzDbImage* missing = drawing_->Images().AddFromFile(u"Absente", u"/nowhere/absente.png");
    ASSERT_NE(missing, nullptr);
    AnswerManager(1);
    MessageSeen seen;
    WatchMessage(seen);
    vzWndExeCommand(h_, kImage, 0);
    EXPECT_EQ(seen.text, u"Image non valide");
}

}  // namespace
}  // namespace image_commands_test
