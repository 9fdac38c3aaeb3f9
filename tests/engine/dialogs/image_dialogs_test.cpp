// The image dialogs driven by control id: "Insert Image" (what it shows of the settings, the two
// "Specify on-screen" boxes, the resolution in dpi and in pixels per unit following each other, OK, Cancel,
// the close box, Help, the kept place), "Img Pos" and "Image Resolution" (the proportions rule of its
// fields, values out of range, "Origin", the resampling on OK), the short image manager, and the French
// texts of all of them.

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "dialogs/image_dialogs.h"
#include "dialogs/image_manager_dialog.h"
#include "engine/database/picture_fixture.h"
#include "entities/raster/image_ref.h"
#include "file_dialog_script.h"
#include "service/engine_globals.h"
#include "service/image_library.h"
#include "test_paths.h"

namespace image_dialogs_test {
namespace {

constexpr int kIdHelp = 9;

// RecordHelp gets only the event and cannot reach the fixture, so it reports through these two
// globals. SetUp clears both, so a number left by one test cannot satisfy the next.
bool g_helpSeen = false;
int g_helpNumber = 0;
// The event arrives as an untyped pointer. It is read as a VzEventRecord, whose first integer
// carries the help number.
void RecordHelp(void* event) {
    g_helpSeen = true;
    g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0];
}

// Owns one drawing with one picture record, and a view on its model space. The Insert Image tests
// share `prm` as the in and out settings, while the resolution tests place the record first
// through Placed().
class ImageDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        // The view holds plain pointers into the drawing, which the fixture owns. Both are set
        // here, before a test opens its first dialog.
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
        // A picture of 1000 x 500 pixels, 8 bits a pixel: the engine resamples it with or without the image
        // library.
        record = drawing->Images().AddOwnedPicture(
            u"Façade", std::make_unique<CQyDib>(picture_test::PatternPicture(1000, 500, 8)));
        // The tests use `record` without checking it again, so a failed addition has to stop the
        // test here.
        ASSERT_NE(record, nullptr);
        // Stored with a drive and backslashes on purpose: the dialogs are expected to show
        // C:/photos/facade.bmp, so the tests see the conversion made for display.
        record->SetFileName(u"C:\\photos\\facade.bmp");
        prm.Image = record;
        g_helpSeen = false;
        g_helpNumber = 0;
    }
    void TearDown() override {
        // The help procedure and the text table are set outside the fixture and outlast it. Left
        // in place, they would give a later test a Help receiver or French captions.
        SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    // `act` and the way of ending are registered first, because RunInsertImageDialog returns only
    // once the dialog has ended. The result is true for OK and false for Cancel or the close box.
    // Since `prm` belongs to the fixture, a second call in the same test opens with what the first
    // one stored.
    bool RunInsert(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kInsertImageDialogId, act, end);
        return RunInsertImageDialog(&view, prm);
    }
    // A placed image 100 x 50 units wide over the whole picture.
    VzDbImageRef* Placed() {
        // 100 units over 1000 pixels and 50 units over 500 pixels both give a pixel size of 0.1,
        // the starting value the resolution tests calculate from.
        VzDbImageRef* e = AddImageRefToBlock(drawing->ModelSpace(), record, CGePoint{0, 0}, 100, 50, true);
        e->Update();
        return e;
    }
    // Works like RunInsert, with the placed image itself as the object that OK changes. A test
    // that reads the resampled result afterwards calls Update() on the image first.
    bool RunResolution(VzDbImageRef& image, const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kImageResolutionDialogId, act, end);
        return RunImageResolutionDialog(&view, image);
    }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    VzDbImage* record = nullptr;
    // Lives as long as one test, so settings pass from one RunInsert to the next but not to
    // another test.
    VzImageInsPrm prm;
};

// ---- "Insert Image" -------------------------------------------------------------------------------------

using namespace insert_image_ids;

TEST_F(ImageDialogsTest, InsertImageShowsTheSettingsAndStoresWhatIsTyped) {
    EXPECT_TRUE(RunInsert([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Insert Image");
        EXPECT_EQ(Field(dialog, kImageName), u"Façade");
        EXPECT_EQ(Field(dialog, kImagePath), u"C:/photos/facade.bmp");  // as the user knows paths
        // Both given on screen at first: the boxes ticked, the fields they stand for disabled.
        EXPECT_EQ(IsDlgButtonChecked(dialog, kPointOnScreen), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kScaleOnScreen), BST_CHECKED);
        // A disabled field still shows its value, as the next checks on kPointX, kDpi and
        // kPixelsPerUnit tell.
        for (int id : {kPointX, kPointY, kDpi, kPixelsPerUnit})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        EXPECT_EQ(Field(dialog, kPointX), u"0");
        EXPECT_EQ(Field(dialog, kDpi), u"300");
        EXPECT_EQ(Field(dialog, kPixelsPerUnit), u"11.811024");  // 300 / 25.4, six decimals
        EXPECT_EQ(Field(dialog, kDpiLabel), u"dpi");
        EXPECT_EQ(Field(dialog, kPixelsPerUnitLabel), u"pixel / unit");
        // The click unticks the box. Only the two point fields wake up, and kDpi stays disabled
        // because it depends on the other box.
        TestClick(dialog, kPointOnScreen);
        EXPECT_TRUE(Enabled(dialog, kPointX));
        EXPECT_TRUE(Enabled(dialog, kPointY));
        EXPECT_FALSE(Enabled(dialog, kDpi));
        TestClick(dialog, kScaleOnScreen);
        EXPECT_TRUE(Enabled(dialog, kDpi));
        EXPECT_TRUE(Enabled(dialog, kPixelsPerUnit));
        TestType(dialog, kPointX, u"12.5");
        TestType(dialog, kPointY, u"-3");
        TestType(dialog, kDpi, u"150");
    }));
    // The flags are the reverse of the boxes: an unticked "on screen" box means the value was
    // given in the dialog.
    EXPECT_TRUE(prm.PositionGiven);
    EXPECT_TRUE(prm.ScaleGiven);
    EXPECT_EQ(prm.Position.x, 12.5);
    EXPECT_EQ(prm.Position.y, -3.0);
    EXPECT_EQ(prm.Dpi, 150.0);
    // The dialog edits the point and the resolution only; the image to insert is handed back as it
    // came in.
    EXPECT_EQ(prm.Image, record);

    // Shown as left at the next opening; a box ticked again gives the value back to the screen.
    EXPECT_TRUE(RunInsert([](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kPointOnScreen), BST_UNCHECKED);
        EXPECT_EQ(Field(dialog, kPointX), u"12.5");
        EXPECT_EQ(Field(dialog, kDpi), u"150");
        TestClick(dialog, kPointOnScreen);
        EXPECT_FALSE(Enabled(dialog, kPointX));
    }));
    // Ticking the box clears only its own flag, so the scale given at the first opening still
    // counts as given.
    EXPECT_FALSE(prm.PositionGiven);
    EXPECT_TRUE(prm.ScaleGiven);
}

// One text typed into one resolution field, and the text the other field must then show. A star
// there means that what was typed yields no resolution.
struct DpiCase {
    int typedInto;
    const char16_t* typed;
    const char16_t* partnerShows;
};

TEST_F(ImageDialogsTest, TheResolutionFieldsFollowEachOtherOrShowAStar) {
    // The two fields are tied by 25.4: 254 / 25.4 = 10, 20 * 25.4 = 508 and 99999 / 25.4 =
    // 3936.968504 at six decimals. Zero, a negative number, a text that is no number and 100000
    // give a star, so the upper limit lies between 99999 and 100000.
    const DpiCase cases[] = {
        {kDpi, u"254", u"10"},
        {kDpi, u"0", u"*"},
        {kDpi, u"-5", u"*"},
        {kDpi, u"100000", u"*"},
        {kDpi, u"abc", u"*"},
        {kDpi, u"99999", u"3936.968504"},
        {kPixelsPerUnit, u"20", u"508"},
        {kPixelsPerUnit, u"0", u"*"},
    };
    // With the scale given, the box opens unticked and both resolution fields can be typed into at
    // once.
    prm.ScaleGiven = true;
    // Each case opens a dialog of its own and cancels it, so each one starts from 300 dpi and not
    // from the value of the case before.
    for (const DpiCase& c : cases) {
        EXPECT_FALSE(RunInsert([&](HWND dialog) {
            const int partner = c.typedInto == kDpi ? kPixelsPerUnit : kDpi;
            TestType(dialog, c.typedInto, c.typed);
            EXPECT_EQ(Field(dialog, partner), c.partnerShows) << ToUtf8(c.typed);
            // The field typed into keeps what was typed.
            EXPECT_EQ(Field(dialog, c.typedInto), c.typed);
        }, IDCANCEL));
    }
    // Eight cancelled runs later the setting is still the one `prm` began with.
    EXPECT_EQ(prm.Dpi, 300.0);
}

// A resolution that is none would place an image of no size or of endless size: OK keeps the one before,
// while the point is stored.
TEST_F(ImageDialogsTest, OkWithAResolutionThatIsNoneKeepsTheOneBefore) {
    // Both values are marked as given so that the fields the test types into are enabled when the
    // dialog opens.
    prm.PositionGiven = true;
    prm.ScaleGiven = true;
    for (const char16_t* typed : {u"0", u"-72", u"abc", u"100000"}) {
        // Set again for each text, so that a value stored wrongly in one pass cannot be taken for
        // the kept one in the next.
        prm.Dpi = 200.0;
        EXPECT_TRUE(RunInsert([&](HWND dialog) {
            TestType(dialog, kDpi, typed);
            TestType(dialog, kPointX, u"7");
        }));
        EXPECT_EQ(prm.Dpi, 200.0) << ToUtf8(typed);
        // The point is checked along with the resolution, because OK must refuse the one value
        // without dropping the other.
        EXPECT_EQ(prm.Position.x, 7.0);
    }
    // Pixels per unit typed: the dpi field holds the resolution OK reads.
    EXPECT_TRUE(RunInsert([](HWND dialog) { TestType(dialog, kPixelsPerUnit, u"4"); }));
    // 4 pixels a unit * 25.4 = 101.6 dpi. The value has gone through a conversion and a field
    // text, so it is compared with the tolerance of EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(prm.Dpi, 101.6);
}

TEST_F(ImageDialogsTest, CancelAndTheCloseBoxLeaveTheSettings) {
    // An end of 0 stands for the close box. Both ways out must behave alike, and the second pass
    // also starts from untouched settings because the first one stored nothing.
    for (const int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(RunInsert([](HWND dialog) {
            // Both boxes are unticked before typing, so that everything OK would store differs
            // from the settings: two flags, the point and the resolution.
            TestClick(dialog, kPointOnScreen);
            TestClick(dialog, kScaleOnScreen);
            TestType(dialog, kPointX, u"5");
            TestType(dialog, kDpi, u"72");
        }, end));
        EXPECT_FALSE(prm.PositionGiven);
        EXPECT_FALSE(prm.ScaleGiven);
        EXPECT_EQ(prm.Position.x, 0.0);
        EXPECT_EQ(prm.Dpi, 300.0);
    }
}

TEST_F(ImageDialogsTest, InsertImageHelpFiresItsNumberAndThePlaceIsKept) {
    // Help is shown even without a host procedure for it.
    VzRect first;
    EXPECT_FALSE(RunInsert([&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
        first = WindowRect(dialog);
        // Only the place changes, by 40 and 30, while the size is passed on as it was. `first`
        // keeps the rectangle from before the move, which the second opening is measured against.
        MoveWindow(dialog, first.left + 40, first.top + 30, first.Width(), first.Height(), false);
    }, IDCANCEL));
    // Registered only for the second run: the first one has shown that this dialog offers Help
    // without a receiver, unlike the image manager.
    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 1, nullptr);
    EXPECT_FALSE(RunInsert([&](HWND dialog) {
        const VzRect r = WindowRect(dialog);
        EXPECT_EQ(r.left, first.left + 40);
        EXPECT_EQ(r.top, first.top + 30);
        TestClick(dialog, kIdHelp);
        // Help must only send its event. The dialog goes on until the IDCANCEL given to RunInsert
        // ends it.
        EXPECT_TRUE(IsDialogRunning(dialog));
    }, IDCANCEL));
    EXPECT_TRUE(g_helpSeen);
    // The number the host receives for "Insert Image". A host choosing its help page by this
    // number depends on it.
    EXPECT_EQ(g_helpNumber, 23);
}

// ---- "Img Pos" ------------------------------------------------------------------------------------------

using namespace image_position_ids;

// The two points are passed by reference and serve as both input and output. OK writes them back
// and returns 1, while Cancel and the close box leave them alone and return 0.
TEST_F(ImageDialogsTest, ImagePositionShowsAndReturnsTheTwoPoints) {
    CGePoint first{1.25, -2}, second{0, 0};
    ExpectDialogEnded(kImagePositionDialogId, [](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Image Position");
        EXPECT_EQ(Field(dialog, kFirstX), u"1.25");
        EXPECT_EQ(Field(dialog, kFirstY), u"-2");
        EXPECT_EQ(Field(dialog, kSecondX), u"0");
        // This dialog has no Help button at all, where "Insert Image" has one with this id.
        EXPECT_EQ(GetDlgItem(dialog, kIdHelp), nullptr);
        TestType(dialog, kSecondX, u"10.5");
        TestType(dialog, kSecondY, u"twenty");  // no number: 0
        TestType(dialog, kFirstY, u"3");
    }, IDOK);
    EXPECT_EQ(RunImagePositionDialog(&view, first, second), 1);
    // Not typed into, so the value must come back through the field text unchanged; 1.25 has an
    // exact binary form and can be compared directly.
    EXPECT_EQ(first.x, 1.25);
    EXPECT_EQ(first.y, 3.0);
    EXPECT_EQ(second.x, 10.5);
    EXPECT_EQ(second.y, 0.0);

    // Both points now hold the values stored by OK above. The 99 typed into the first field must
    // not replace 1.25, whichever way the dialog is left.
    for (const int end : {IDCANCEL, 0}) {
        ExpectDialogEnded(kImagePositionDialogId, [](HWND dialog) { TestType(dialog, kFirstX, u"99"); }, end);
        EXPECT_EQ(RunImagePositionDialog(&view, first, second), 0);
        EXPECT_EQ(first.x, 1.25);
    }
}

// ---- "Image Resolution" ---------------------------------------------------------------------------------

using namespace image_resolution_ids;

// Five fields are tied by size in units = pixel count * pixel size. The test types into each of
// them in turn and follows which of the others gives way, first with the proportions kept, then
// with them free, and in the second run the other way round.
TEST_F(ImageDialogsTest, ImageResolutionShowsTheImageAndFollowsTheProportionsRule) {
    VzDbImageRef* image = Placed();
    EXPECT_FALSE(RunResolution(*image, [](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Image Resolution");
        EXPECT_EQ(Field(dialog, kSourceSize), u"1000 x 500");
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.1");
        EXPECT_EQ(Field(dialog, kWidthPixels), u"1000");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"500");
        EXPECT_EQ(Field(dialog, kWidthUnits), u"100");
        EXPECT_EQ(Field(dialog, kHeightUnits), u"50");
        EXPECT_EQ(IsDlgButtonChecked(dialog, kKeepProportions), BST_CHECKED);
        // The list offers six methods and opens on index 3 for an image whose method has not been
        // chosen yet.
        EXPECT_EQ(SendDlgItemMessage(dialog, kMethod, CB_GETCOUNT, 0, 0), 6);
        EXPECT_EQ(SendDlgItemMessage(dialog, kMethod, CB_GETCURSEL, 0, 0), 3);
        // The picture's own size: nothing to resample, no method to choose.
        EXPECT_FALSE(Enabled(dialog, kMethod));

        TestType(dialog, kWidthPixels, u"2000");
        // With proportions kept, the size in units stands still and the pixel size gives way: 100
        // / 2000 = 0.05, and the height becomes 50 / 0.05 = 1000 pixels.
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.05");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"1000");
        EXPECT_EQ(Field(dialog, kWidthUnits), u"100");
        EXPECT_TRUE(Enabled(dialog, kMethod));

        // Proportions free: the size in units follows the count instead.
        TestClick(dialog, kKeepProportions);
        // The pixel size now stays at 0.05 and the other side is left alone: 3000 * 0.05 = 150
        // units wide, with the height still at 1000 pixels.
        TestType(dialog, kWidthPixels, u"3000");
        EXPECT_EQ(Field(dialog, kWidthUnits), u"150");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"1000");
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.05");
        // From units to a count: 75 / 0.05 = 1500 pixels. The next two steps take the same rule
        // the other way, 100 * 0.05 = 5 units, and across the width, 20 / 0.05 = 400 pixels.
        TestType(dialog, kHeightUnits, u"75");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"1500");
        TestType(dialog, kHeightPixels, u"100");
        EXPECT_EQ(Field(dialog, kHeightUnits), u"5");
        TestType(dialog, kWidthUnits, u"20");
        EXPECT_EQ(Field(dialog, kWidthPixels), u"400");
        // A typed pixel size keeps both sizes in units and works out both counts again: 20 / 0.5 =
        // 40 and 5 / 0.5 = 10.
        TestType(dialog, kPixelSize, u"0.5");
        EXPECT_EQ(Field(dialog, kWidthPixels), u"40");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"10");
    }, IDCANCEL));
    // The proportions flag keeps its last value for the next opening.
    EXPECT_FALSE(RunResolution(*image, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kKeepProportions), BST_UNCHECKED);
        // The run before was cancelled, so the pixel size is the image's own 0.1 again: 2000 * 0.1
        // = 200 units, and the height stays at 500 pixels.
        TestType(dialog, kWidthPixels, u"2000");
        EXPECT_EQ(Field(dialog, kWidthUnits), u"200");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"500");
        TestClick(dialog, kKeepProportions);
        // Proportions on: a size in units gives the pixel size and the other size.
        TestType(dialog, kHeightUnits, u"100");
        // 100 units over the 500 pixels of the height give 0.2, and the 2000 pixels of the width
        // then measure 400 units.
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.2");
        EXPECT_EQ(Field(dialog, kWidthUnits), u"400");
        TestType(dialog, kHeightPixels, u"250");
        // A count keeps the units here: 100 / 250 = 0.4, so the width of 400 units takes 1000
        // pixels.
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.4");
        EXPECT_EQ(Field(dialog, kWidthPixels), u"1000");
    }, 0));
    // Neither Cancel nor the close box may leave a pixel count to resample to on the image, nor
    // change its size in units.
    EXPECT_EQ(image->GetTargetColumns(), 0);
    EXPECT_EQ(image->GetWidth(), 100.0);
}

// A field of the resolution dialog and a text it must refuse.
struct RefusedCount {
    int id;
    const char16_t* typed;
};

// A count out of 1..9999 changes nothing; one of five digits is seen whole and refused, not cut to its
// first four digits (10000 is not 1000).
TEST_F(ImageDialogsTest, CountsOutOfRangeAndSizesNotAboveZeroChangeNothing) {
    VzDbImageRef* image = Placed();
    const RefusedCount cases[] = {
        {kWidthPixels, u"10000"}, {kWidthPixels, u"0"},  {kHeightPixels, u"12345"}, {kHeightPixels, u"-4"},
        {kWidthUnits, u"0"},      {kHeightUnits, u"-1"}, {kPixelSize, u"0"},        {kPixelSize, u"abc"},
    };
    EXPECT_FALSE(RunResolution(*image, [&](HWND dialog) {
        // All cases run in one dialog, one after the other. When the test moves on from a field
        // holding a refused text, the checks for the next field also need the earlier one to show
        // its accepted value again.
        for (const RefusedCount& c : cases) {
            TestType(dialog, c.id, c.typed);
            for (const auto& [id, shown] : {std::pair{kPixelSize, u"0.1"}, std::pair{kWidthPixels, u"1000"},
                                            std::pair{kHeightPixels, u"500"}, std::pair{kWidthUnits, u"100"},
                                            std::pair{kHeightUnits, u"50"}})
                if (id != c.id)
                    EXPECT_EQ(Field(dialog, id), shown) << ToUtf8(c.typed) << " into " << c.id;
        }
        // From another count than the first four digits of the refused one give.
        TestType(dialog, kWidthPixels, u"2000");
        // Typed over 2000 and not over 1000, since a count cut to 1000 would then be noticed: it
        // would bring the pixel size back to 0.1 and the height to 500.
        TestType(dialog, kWidthPixels, u"10000");
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.05");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"1000");
    }, IDCANCEL));
}

TEST_F(ImageDialogsTest, OriginRestoresThePicturesOwnSizeAndDisablesTheMethods) {
    VzDbImageRef* image = Placed();
    EXPECT_FALSE(RunResolution(*image, [](HWND dialog) {
        // A count other than the picture's own means there is something to resample, which is what
        // enables the method list.
        TestType(dialog, kWidthPixels, u"300");
        EXPECT_TRUE(Enabled(dialog, kMethod));
        // The button goes back to 1000 x 500 pixels. The units were not touched by the typed
        // count, so the pixel size returns to 100 / 1000 = 0.1.
        TestClick(dialog, kSourceButton);
        EXPECT_EQ(Field(dialog, kWidthPixels), u"1000");
        EXPECT_EQ(Field(dialog, kHeightPixels), u"500");
        EXPECT_EQ(Field(dialog, kPixelSize), u"0.1");
        EXPECT_EQ(Field(dialog, kWidthUnits), u"100");
        EXPECT_FALSE(Enabled(dialog, kMethod));
        EXPECT_FALSE(Enabled(dialog, kMethodLabel));
    }, IDCANCEL));
}

TEST_F(ImageDialogsTest, OkResamplesThePlacedImageToThePixelSizeShown) {
    VzDbImageRef* image = Placed();
    EXPECT_TRUE(RunResolution(*image, [](HWND dialog) {
        TestType(dialog, kWidthPixels, u"250");  // proportions on: 250 x 125, pixel size 0.4
        // Chosen after the count is typed, because the method list is disabled while the picture
        // keeps its own size.
        TestSelect(dialog, kMethod, 1);
    }));
    // OK stores the wanted pixel size and method on the image; the test updates it before it looks
    // at the picture to be drawn.
    image->Update();
    EXPECT_EQ(image->PixelColumns(), 250);
    EXPECT_EQ(image->PixelRows(), 125);
    EXPECT_EQ(image->GetResampleMethod(), 1);
    EXPECT_EQ(image->GetWidth(), 100.0);  // the size in units stays
    EXPECT_EQ(image->GetHeight(), 50.0);
    // Stops the test before the two checks below use the pointer.
    ASSERT_NE(image->DrawPicture(), nullptr);
    EXPECT_EQ(image->DrawPicture()->Width(), 250);
    EXPECT_EQ(image->DrawPicture()->Rows(), 125u);

    // OK with the values as shown: the size in units kept, the pixel size as shown.
    EXPECT_TRUE(RunResolution(*image, [](HWND) {}));
    // A run that types nothing and ends with OK must be harmless, so the counts and sizes are
    // those of the first run.
    EXPECT_EQ(image->PixelColumns(), 250);
    EXPECT_EQ(image->GetWidth(), 100.0);
    EXPECT_EQ(image->GetHeight(), 50.0);

    // A new size in units, proportions off.
    EXPECT_TRUE(RunResolution(*image, [](HWND dialog) {
        // Turns the proportions off, so each side follows its own field at the pixel size of 0.4:
        // 60 / 0.4 = 150 and 20 / 0.4 = 50 pixels.
        TestClick(dialog, kKeepProportions);
        TestType(dialog, kWidthUnits, u"60");
        TestType(dialog, kHeightUnits, u"20");
    }));
    image->Update();
    EXPECT_EQ(image->PixelColumns(), 150);
    EXPECT_EQ(image->PixelRows(), 50);
    EXPECT_EQ(image->GetWidth(), 60.0);
    EXPECT_EQ(image->GetHeight(), 20.0);

    // Cancel changes nothing.
    EXPECT_FALSE(RunResolution(*image, [](HWND dialog) { TestType(dialog, kWidthPixels, u"999"); }, IDCANCEL));
    // 999 was typed and cancelled, so the count stored by the last OK is still there.
    EXPECT_EQ(image->PixelColumns(), 150);
}

// ---- the image manager ----------------------------------------------------------------------------------

TEST_F(ImageDialogsTest, ImageManagerInsertMakesTheChosenRecordCurrent) {
    // This picture has no file name, so choosing its row must empty the path field.
    VzDbImage* second = drawing->Images().AddOwnedPicture(
        u"Plan", std::make_unique<CQyDib>(picture_test::PatternPicture(20, 10, 24)));
    ASSERT_NE(second, nullptr);
    drawing->Images().SetCurrent(record);
    ExpectDialog(kImageManagerDialogId, [](HWND dialog) {
        using namespace image_manager_ids;
        // The grid belongs to the open manager, so it is fetched inside the callback and not kept
        // beyond it.
        CQyGridWnd& grid = *ImageManagerGrid();
        EXPECT_EQ(grid.ListCount(), 2);
        EXPECT_EQ(grid.CurrentRowIndex(), 0);  // "Façade" before "Plan"
        EXPECT_EQ(Field(dialog, kSavedPath), u"C:/photos/facade.bmp");  // as the user knows paths
        const VzRect cell = grid.CellRect(1, 1);
        // The press and release are sent to the list window itself, five pixels inside the cell on
        // row 1, in that window's own coordinates.
        TestMouse(grid.ListWindow(), WM_LBUTTONDOWN, cell.left + 5, cell.top + 5, MK_LBUTTON);
        TestMouse(grid.ListWindow(), WM_LBUTTONUP, cell.left + 5, cell.top + 5);
        EXPECT_EQ(Field(dialog, kSavedPath), u"");
        // Insert ends the dialog by itself, which is why this run uses ExpectDialog without a way
        // of ending.
        TestClick(dialog, kInsert);
    });
    EXPECT_EQ(RunImageManagerDialog(&view, *drawing), kImageManagerInsert);
    EXPECT_EQ(drawing->Images().GetCurrent(), second);

    // The Close button and the close box give the caller different results, IDCANCEL and
    // kImageManagerClosed.
    ExpectDialogEnded(kImageManagerDialogId, [](HWND) {}, image_manager_ids::kClose);
    EXPECT_EQ(RunImageManagerDialog(&view, *drawing), IDCANCEL);
    ExpectDialogEnded(kImageManagerDialogId, [](HWND) {}, 0);
    EXPECT_EQ(RunImageManagerDialog(&view, *drawing), kImageManagerClosed);
}

// "Add": a picture file becomes a record holding its picture: a BMP by the engine's own reader, other formats
// through the image library, without which they are refused (the record then holds no picture).
TEST_F(ImageDialogsTest, ImageManagerAddsPictureFilesThroughTheImageLibrary) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz_image_manager_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const CQyDib source = picture_test::PatternPicture(30, 20, 24);
    const std::u16string bmp = FromUtf8((folder / "vue.bmp").string());
    const std::u16string png = FromUtf8((folder / "plan.png").string());
    const std::u16string otherPng = FromUtf8((folder / "coupe.png").string());
    ASSERT_TRUE(source.SaveFile(bmp));
    VzImageLibrary& library = EngineGlobals().imageLibrary;
    // The library belongs to the engine, not to this test. Its state is noted here and loaded
    // again at the end if it was loaded before.
    const bool wasLoaded = library.IsLoaded();
    // Opened only to learn whether the library is installed, and closed at once; LoadImageLibrary
    // does the real loading.
    void* probe = ::dlopen(std::string(kImageLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    const bool installed = probe != nullptr;
    if (probe)
        ::dlclose(probe);
    if (installed) {
        LoadImageLibrary(library, EngineGlobals().engineFolder);
        // The PNG files can be written only with the library loaded. Without it they do not exist,
        // and the last part of the test still expects a record with no picture.
        ASSERT_TRUE(source.SaveFile(png));
        ASSERT_TRUE(source.SaveFile(otherPng));
    }
    // Adds one file through the Add menu and returns the record that Insert leaves as the current
    // one. The menu and file dialog answers are scripted before the click on Add, since both come
    // up while that click is being handled.
    const auto add = [&](const std::u16string& path) -> VzDbImage* {
        ExpectDialog(kImageManagerDialogId, [path](HWND dialog) {
            VzTestResponder::Expect(VzModalKind::PopupMenu,
                                    [](VzModal&) -> intptr_t { return image_manager_ids::kAddFromFile; });
            ExpectFileDialog(nullptr, path);
            TestClick(dialog, image_manager_ids::kAdd);
            TestClick(dialog, image_manager_ids::kInsert);
        });
        EXPECT_EQ(RunImageManagerDialog(&view, *drawing), kImageManagerInsert);
        return static_cast<VzDbImage*>(drawing->Images().GetCurrent());
    };
    VzDbImage* fromBmp = add(bmp);
    ASSERT_NE(fromBmp, nullptr);
    // The record takes the file's name without its extension.
    EXPECT_EQ(fromBmp->GetName(), u"vue");
    ASSERT_NE(fromBmp->GetPicture(), nullptr);
    EXPECT_EQ(fromBmp->GetPicture()->Width(), 30);
    if (installed) {
        VzDbImage* fromPng = add(png);
        ASSERT_NE(fromPng, nullptr);
        ASSERT_NE(fromPng->GetPicture(), nullptr);
        EXPECT_EQ(fromPng->GetPicture()->Rows(), 20u);
        // The same file again adds nothing: the record of that name stays current.
        EXPECT_EQ(add(png), fromPng);
        // Unloaded so that the last addition runs without the library on a machine that has it,
        // too.
        UnloadImageLibrary(library);
    }
    // Without the library a PNG file not read before gives a record without its picture.
    VzDbImage* unread = add(otherPng);
    // A record must exist even though its picture could not be read. Its name "coupe" has not been
    // used, so it cannot be one of the records added above.
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->GetPicture(), nullptr);
    if (wasLoaded)
        LoadImageLibrary(library, EngineGlobals().engineFolder);
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing out of the test.
    std::filesystem::remove_all(folder, ec);
}

// ---- French ---------------------------------------------------------------------------------------------

TEST_F(ImageDialogsTest, TheImageDialogsSpeakFrench) {
    // Without the French table the comparisons below would only report English texts, so the test
    // stops here.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    // Filled while each dialog is open and compared after the last one has closed, so that the
    // pictures of all four dialogs are saved before a text is judged.
    std::u16string insertCaption, unit1, positionCaption, resolutionCaption, method0;
    prm.ScaleGiven = true;
    EXPECT_FALSE(RunInsert([&](HWND dialog) {
        insertCaption = GetWindowText(dialog);
        unit1 = Field(dialog, kDpiLabel);
        SaveDialogPicture(dialog, "french_insert_image");
    }, IDCANCEL));
    CGePoint a{1, 2}, b{3, 4};
    ExpectDialogEnded(kImagePositionDialogId, [&](HWND dialog) {
        positionCaption = GetWindowText(dialog);
        SaveDialogPicture(dialog, "french_image_position");
    }, IDCANCEL);
    RunImagePositionDialog(&view, a, b);
    VzDbImageRef* image = Placed();
    EXPECT_FALSE(RunResolution(*image, [&](HWND dialog) {
        // Another pixel count enables the method list, so the saved picture shows the dialog with
        // that list in use.
        TestType(dialog, kWidthPixels, u"2000");
        resolutionCaption = GetWindowText(dialog);
        // CB_GETLBTEXT is given an index and a pointer but no size, so the buffer has to be large
        // enough for the longest text; 64 places include the ending zero.
        std::vector<char16_t> text(64);
        SendDlgItemMessage(dialog, kMethod, CB_GETLBTEXT, 0, reinterpret_cast<intptr_t>(text.data()));
        method0 = text.data();
        SaveDialogPicture(dialog, "french_image_resolution");
    }, IDCANCEL));
    ExpectDialogEnded(kImageManagerDialogId, [&](HWND dialog) {
        SaveDialogPicture(dialog, "french_image_manager");
    }, 0);
    RunImageManagerDialog(&view, *drawing);
    EXPECT_EQ(insertCaption, u"Insérer une image");
    EXPECT_EQ(unit1, u"ppp (points par pouce)");
    EXPECT_EQ(positionCaption, u"Position de l'image");
    EXPECT_EQ(resolutionCaption, u"Résolution de l'image");
    EXPECT_EQ(method0, u"Boîte");
}

}  // namespace
}  // namespace image_dialogs_test
