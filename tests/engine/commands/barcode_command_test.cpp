// The barcode command: the frame from two corners (square for two-dimensional symbols), the type popup and
// the start parameter, the readouts, one undo step per barcode; pictures of the rubber frame and of the
// barcodes made (saved when VZ_SCREENSHOT_DIR is set).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/barcode/barcode_entity.h"
#include "fonts/font_registry.h"
#include "database/text_style.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "test_paths.h"

namespace barcode_command_test {

using draw_commands_fixture::DrawCommandTest;

constexpr int32_t kBarcode = 217;

class BarcodeCommandTest : public DrawCommandTest {
protected:
    // Gathered afresh on each call. The pictures test relies on the order of creation: index 0 is
    // the first barcode drawn, index 1 the second.
    std::vector<VzDbBarcode*> Barcodes() const { return Entities<VzDbBarcode>(kEntTypeBarcode); }
};

// The corners (20, 50) and (30, 46) are 10 apart in x and 4 in y. The larger distance gives the
// side, and the square grows down and right from the first corner: x 20 to 30, y 40 to 50, hence
// the centre (25, 45). The readout gives the side twice, not the cursor's real offset.
TEST_F(BarcodeCommandTest, TwoDimensionalFrameIsASquareTowardsTheCursor) {
    ASSERT_TRUE(drawing_->SetBarcodeType(kBarcodeQr));
    std::u16string readout;
    EXPECT_TRUE(RunCommand(kBarcode, [&] {
        Click(20, 50);
        MoveTo(30, 46);
        readout = view_->CursorText();
        Click(30, 46);
    }));
    EXPECT_EQ(readout, u"@ 10.0, 10.0");
    const std::vector<VzDbBarcode*> made = Barcodes();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->Center().x, 25.0, 1e-9);
    EXPECT_NEAR(made[0]->Center().y, 45.0, 1e-9);
    EXPECT_NEAR(made[0]->Width(), 10.0, 1e-9);
    EXPECT_EQ(made[0]->typeCode, kBarcodeQr);
}

// With the same two corners as the square case, a linear type keeps the 10 by 4 rectangle, so the
// centre lies at y 48 instead of 45.
TEST_F(BarcodeCommandTest, LinearFrameFollowsBothCornersAndOneUndoRemovesIt) {
    ASSERT_TRUE(drawing_->SetBarcodeType(kBarcodeCode128));
    std::u16string first;
    EXPECT_TRUE(RunCommand(kBarcode, [&] {
        MoveTo(20, 50);
        // Read before the first click, when the readout still gives the absolute position; once a
        // corner is set it turns to sizes marked with "@".
        first = view_->CursorText();
        Click(20, 50);
        Click(30, 46);
    }));
    EXPECT_EQ(first, u"20.0, 50.0");
    const std::vector<VzDbBarcode*> made = Barcodes();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->Center().x, 25.0, 1e-9);
    EXPECT_NEAR(made[0]->Center().y, 48.0, 1e-9);
    EXPECT_NEAR(made[0]->Width(), 10.0, 1e-9);
    EXPECT_NEAR(made[0]->Height(), 4.0, 1e-9);
    EXPECT_EQ(made[0]->Text(), u"1234567");
    EXPECT_FALSE(made[0]->Polygons().IsEmpty());
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{0});
}

TEST_F(BarcodeCommandTest, StartParameterSelectsTheType) {
    struct Case {
        int32_t param;
        int64_t type;
    };
    // 12 is no parameter of the command: the type stays.
    const Case cases[] = {{7, kBarcodeMicroQr}, {8, kBarcodeQr}, {4, kBarcodeEan13}, {12, kBarcodeEan13}};
    // The rows depend on their order: the drawing keeps its type from one run to the next, so the
    // last row expects the EAN 13 set by the row before it.
    for (const Case& c : cases) {
        // Escape ends the run without a barcode, yet the type chosen by the parameter stays in the
        // drawing.
        EXPECT_FALSE(RunCommand(kBarcode, [&] { Escape(); }, c.param));
        EXPECT_EQ(drawing_->barcodeType, c.type) << c.param;
    }
    EXPECT_TRUE(Barcodes().empty());
}

TEST_F(BarcodeCommandTest, TypePopupRestartsAndTheDrawingKeepsTheType) {
    ASSERT_TRUE(drawing_->SetBarcodeType(kBarcodeCode39));
    std::vector<VzMenuItem> items;
    EXPECT_TRUE(RunCommand(kBarcode, [&] {
        Click(20, 50);
        // The answer must be registered before the right click that opens the popup.
        AnswerPopup(14, &items);  // EAN 8, in step 2: back to the first corner
        RightClick(60, 60);
        Click(40, 40);  // a first corner again
        Click(80, 60);
    }));
    // Item 4 is there because a first corner was already placed; the second run, without a corner,
    // starts its list at 10.
    EXPECT_EQ(Ids(items), (std::vector<int>{4, -1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -1, 1}));
    // The tick is on the type in force when the popup opened, Code 39, not on the one picked from
    // it.
    EXPECT_EQ(Ticked(items), std::vector<int>{10});
    EXPECT_EQ(drawing_->barcodeType, kBarcodeEan8);
    const std::vector<VzDbBarcode*> made = Barcodes();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->typeCode, kBarcodeEan8);
    // Corners at x 40 and 80 give 60. Had the corner at x 20 survived the type change, the frame
    // would have ended at the click on (40, 40), with its centre at 30.
    EXPECT_NEAR(made[0]->Center().x, 60.0, 1e-9);
    EXPECT_EQ(made[0]->Text(), u"12345670");  // completed with its check digit
    // Exit from the popup ends the command without a barcode.
    EXPECT_TRUE(RunCommand(kBarcode, [&] {
        AnswerPopup(1, &items);
        RightClick(60, 60);
    }));
    EXPECT_EQ(Ids(items).front(), 10);  // step 1: no size item
    EXPECT_EQ(Barcodes().size(), 1u);
}

// With the program's French texts and its vector font, as a user sees the command.
class BarcodePicturesTest : public BarcodeCommandTest {
protected:
    void SetUp() override {
        BarcodeCommandTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        // Fonts are loaded only into an empty registry, and the flag records it, so that TearDown
        // resets only what this fixture loaded.
        if (EngineFonts().loaded.count == 0) {
            ASSERT_GE(LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts")), 1);
            loadedFonts_ = true;
        }
        // The base SetUp made the drawing before the fonts were loaded, so its text styles have to
        // look them up again.
        drawing_->TextStyles().ReloadFonts();
        // 500 by 320 pixels for 200 by 128 units is 0.4 unit per pixel both ways.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 500, 320));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 128));
        ProcessPendingEvents();
    }
    void TearDown() override {
        // The language table is shared by the whole engine, so the French texts must not stay for
        // later tests.
        SetDefaultTexts();
        BarcodeCommandTest::TearDown();
        // Done after the base TearDown, so that the fonts stay loaded while the drawing fixture is
        // taken down.
        if (loadedFonts_)
            EngineFonts().Reset();
    }
    void Shot(const std::string& name) {
        // Lets pending repaints happen first, so that the picture shows the state after the last
        // mouse move.
        ProcessPendingEvents();
        SaveScreenshot(host_, name);
    }
    bool loadedFonts_ = false;
};

TEST_F(BarcodePicturesTest, FrameUnderWayAndTheBarcodesMade) {
    ASSERT_TRUE(drawing_->SetBarcodeType(kBarcodeCode128));
    std::u16string prompt;
    EXPECT_TRUE(RunCommand(kBarcode, [&] {
        Click(10, 60);
        MoveTo(90, 100);
        Shot("barcode_command_frame");
        Click(90, 100);
    }));
    ASSERT_TRUE(drawing_->SetBarcodeType(kBarcodeEan13));
    EXPECT_TRUE(RunCommand(kBarcode, [&] {
        MoveTo(100, 60);
        Click(100, 60);
        MoveTo(150, 95);
        Click(150, 95);
    }));
    ASSERT_EQ(Barcodes().size(), 2u);
    Barcodes()[0]->SetCode(u"Facade nord 12");
    Barcodes()[0]->Update();
    ASSERT_TRUE(drawing_->SetBarcodeType(kBarcodeItf));
    // This third run is left unfinished on purpose: the picture shows its frame next to the two
    // finished barcodes, and Escape then drops it.
    EXPECT_FALSE(RunCommand(kBarcode, [&] {
        MoveTo(20, 104);
        Click(20, 104);
        MoveTo(120, 122);
        prompt = view_->CursorText();
        Shot("barcode_command_made");
        Escape();
    }));
    // The frame runs from (20, 104) to (120, 122), so 100 by 18.
    EXPECT_EQ(prompt, u"@ 100.0, 18.0");
    // The seven digits 1234567 are filled with zeros to twelve, then the check digit follows: 16 +
    // 3 * 12 = 52, and 8 more makes 60.
    EXPECT_EQ(Barcodes()[1]->Text(), u"1234567000008");
}

}  // namespace barcode_command_test
