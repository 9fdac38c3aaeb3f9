// "Linear Filling Styles" scripted through its control ids: the list with the built-in styles first, what
// the controls allow for each kind of style, the fields stored on OK (and refused values), Add, Delete,
// Rename, the drawing's angle settings, Cancel putting every style back, the locked drawing, the preview
// drawing the families, and a picture in French.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/filling.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dim_styles_dialog.h"
#include "dialogs/filling_styles_dialog.h"
#include "dialogs/input_dialogs.h"
#include "entities/linear/rect.h"
#include "foundation/vz_stream.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace filling_styles_dialog_test {
namespace {

using namespace filling_styles_ids;
// Plays a user in the linear filling styles dialog and then checks the style table, the current
// style and the drawing's flags. Each test hands Run a function, which is queued before the dialog
// opens, works the controls by their ids and is followed by the end value, OK unless another is
// given. Message boxes and input boxes opened on the way are queued inside that function, ahead of
// the click that brings them up. ImageOf turns the whole table into comparable bytes for the tests
// in which nothing may change.
constexpr int kInputEdit = 102;
constexpr int kIdHelp = 9;

// Every stored byte of each style (name, flags, order value, kind, families, switch) and the current one.
struct TableImage {
    // Kept in table order, so an added, missing or moved style makes two images differ even when
    // the bytes of the others agree.
    std::vector<std::vector<uint8_t>> records;
    // Compared by address: after a cancel the very same record has to be current again, not just
    // one with equal contents.
    const VzDbTableRecord* current = nullptr;
    uint8_t shown = 0;
    bool operator==(const TableImage& o) const {
        return records == o.records && current == o.current && shown == o.shown;
    }
};

TableImage ImageOf(VzDrawing& drawing) {
    TableImage image;
    VzDbFillingTable& table = drawing.Fillings();
    for (VzDbFilling* f = table.FirstFilling(); f; f = table.NextFilling(f)) {
        std::vector<uint8_t> buffer(1 << 16);
        VzStream s;
        EXPECT_TRUE(StreamOpenMemory(s, buffer.data(), buffer.size()));
        EXPECT_TRUE(f->Save(s));
        // The buffer starts at 65536 bytes; cutting it to the stream's count leaves the unused
        // tail out of the comparison. The count is read before the stream is closed.
        buffer.resize(static_cast<size_t>(s.count));
        StreamClose(s);
        image.records.push_back(buffer);
    }
    image.current = table.GetCurrent();
    image.shown = drawing.fillStylesShown;
    return image;
}

class FillingStylesDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // This state lives outside the fixture and would carry over from one test to the next, so
        // it is reset at both ends.
        StyleDialogsKept().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        view.drawing = drawing.get();
    }
    void TearDown() override {
        drawing.reset();
        StyleDialogsKept().Reset();
        // FrenchTexts loads another language table, so the default texts are set again for
        // whatever runs next.
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    // Passes on the result of RunFillingStylesDialog: true after OK, even for a locked drawing
    // that stores nothing, and false after IDCANCEL or an end value of 0.
    bool Run(const std::function<void(HWND)>& act, int end = kOk) {
        ExpectDialogEnded(kFillingStylesDialogId, act, end);
        return RunFillingStylesDialog(&view, *drawing);
    }
    VzDbFillingTable& Table() const { return drawing->Fillings(); }
    VzDbFilling* Add(std::u16string_view name) const { return Table().Add(name, kVzFillUser); }

    static std::vector<std::u16string> Listed(HWND dialog, VzDrawing& d) {
        std::vector<std::u16string> names;
        const intptr_t n = SendDlgItemMessage(dialog, kStyleList, LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            // The names come from the table through the record id held in each line's item data,
            // not from the text drawn in the list. A line whose id finds no record shows up as
            // "?", which no expected list contains.
            const auto id = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, i, 0));
            const VzDbTableRecord* r = d.Fillings().FindRecordById(id);
            names.push_back(r ? r->GetName() : u"?");
        }
        return names;
    }
    static void Select(HWND dialog, VzDrawing& d, std::u16string_view name) {
        // The list is read afresh on each call because adding, deleting and renaming move the
        // lines. The name must match exactly, case included; if it is missing, the test is marked
        // as failed but goes on with the old selection.
        const std::vector<std::u16string> names = Listed(dialog, d);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                TestSelect(dialog, kStyleList, static_cast<int>(i));
                return;
            }
        ADD_FAILURE() << "no line for the style";
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

    // Separate lit runs along columns and rows near the preview's middle (the most found): lines across them.
    struct Runs {
        int column = 0;
        int row = 0;
    };
    static Runs RunsOf(HWND dialog) {
        // Changes to the controls may still be waiting to be painted, so pending events are
        // handled before the picture is taken.
        ProcessPendingEvents();
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, kPreviewFrame), picture));
        auto lit = [&](int x, int y) { return picture.PixelColor(x, y) != RGB(0, 0, 0); };
        Runs runs;
        // Seven neighbouring columns and rows are tried and the highest count wins. A column that
        // happens to lie on a vertical line is lit all the way down and would count as a single
        // run, hiding the lines that cross it.
        for (int d = -3; d <= 3; ++d) {
            int column = 0, row = 0;
            bool was = false;
            for (int y = 0; y < picture.Height(); ++y) {
                const bool on = lit(picture.Width() / 2 + d, y);
                // Only the change from dark to lit counts, so the thickness of a line does not
                // matter: dark, lit, lit, dark, lit makes two runs.
                column += on && !was ? 1 : 0;
                was = on;
            }
            // Without this reset a column that ended lit would swallow a run starting at the row's
            // first pixel.
            was = false;
            for (int x = 0; x < picture.Width(); ++x) {
                const bool on = lit(x, picture.Height() / 2 + d);
                row += on && !was ? 1 : 0;
                was = on;
            }
            runs.column = std::max(runs.column, column);
            runs.row = std::max(runs.row, row);
        }
        return runs;
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
};

TEST_F(FillingStylesDialogTest, BuiltInStylesLeadAndLimitWhatCanBeEdited) {
    Add(u"Zebre");
    Add(u"abeille");
    Run([&](HWND dialog) {
        // The two user styles were added in the opposite order. They are sorted without regard to
        // case: by plain character codes "Zebre" would come before "abeille".
        EXPECT_EQ(Listed(dialog, *drawing), (std::vector<std::u16string>{u"None", u"Default", u"abeille", u"Zebre"}));
        Select(dialog, *drawing, u"None");
        for (int id : {kFamily1Group, kFamily1On, kFamily1Distance, kFamily1Angle, kFamily1Gap, kFamily2On,
                       kFamily2Distance, kRelativeAngle, kDelete, kRename})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        // The default style sits between the two others: its lines can be edited like a user
        // style's, but it can be neither deleted nor renamed.
        Select(dialog, *drawing, u"Default");
        for (int id : {kFamily1Group, kFamily1On, kFamily1Distance, kFamily1Angle, kFamily1Gap, kFamily2On, kRelativeAngle})
            EXPECT_TRUE(Enabled(dialog, id)) << id;
        // The default style's second family is off: its fields are disabled.
        EXPECT_FALSE(Enabled(dialog, kFamily2Distance));
        EXPECT_FALSE(Enabled(dialog, kDelete));
        EXPECT_FALSE(Enabled(dialog, kRename));
        Select(dialog, *drawing, u"Zebre");
        EXPECT_TRUE(Enabled(dialog, kDelete));
        EXPECT_TRUE(Enabled(dialog, kRename));
        EXPECT_EQ(GetDlgItemText(dialog, kReferences), u"References:  0");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
    }, IDCANCEL);
}

TEST_F(FillingStylesDialogTest, OkStoresTheFieldsTheCurrentStyleAndTheSwitch) {
    VzDbFilling* style = Add(u"Briques");
    VzDbFilling* other = Add(u"Autre");
    // A copy of the values, taken before the dialog runs, to show that storing one style leaves
    // its neighbour alone.
    const VzDbFilling::Lines otherBefore{other->familyOn, other->spacing, other->angle, other->offset, other->rotateWithEntity};
    EXPECT_TRUE(Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Briques");
        TestType(dialog, kFamily1Distance, u"0.5");
        TestType(dialog, kFamily1Angle, u"30");
        TestType(dialog, kFamily1Gap, u"0.2");
        // The family is switched on before its values are typed, because the fields of a family
        // that is off are disabled.
        TestClick(dialog, kFamily2On);
        EXPECT_TRUE(Enabled(dialog, kFamily2Distance));
        TestType(dialog, kFamily2Distance, u"2");
        TestType(dialog, kFamily2Angle, u"120");
        TestType(dialog, kFamily2Gap, u"0");
        TestClick(dialog, kRelativeAngle);
        TestClick(dialog, kShowInProperties);
    }));
    EXPECT_EQ(style->familyOn[0], 1);
    EXPECT_EQ(style->spacing[0], 0.5);
    // Angles are typed in degrees and stored in radians: 30 becomes pi/6, and 120 for the second
    // family 2*pi/3. The conversion may round, hence the tolerance here, while lengths are
    // compared exactly.
    EXPECT_NEAR(style->angle[0], std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(style->offset[0], 0.2);
    EXPECT_EQ(style->familyOn[1], 1);
    EXPECT_EQ(style->spacing[1], 2.0);
    EXPECT_NEAR(style->angle[1], 2 * std::numbers::pi / 3, 1e-12);
    EXPECT_EQ(style->offset[1], 0.0);
    // The click toggles the switch, which is on in a new style, so it ends up off.
    EXPECT_EQ(style->rotateWithEntity, 0);
    // The style selected when OK is pressed becomes the drawing's current one.
    EXPECT_EQ(Table().GetCurrent(), style);
    EXPECT_EQ(drawing->fillStylesShown, 1);
    EXPECT_EQ(drawing->changed, 1);
    // The other style is untouched.
    EXPECT_EQ(other->familyOn, otherBefore.familyOn);
    EXPECT_EQ(other->spacing, otherBefore.spacing);
    EXPECT_EQ(other->angle, otherBefore.angle);
    EXPECT_EQ(other->offset, otherBefore.offset);
    EXPECT_EQ(other->rotateWithEntity, otherBefore.rotateWithEntity);
}

TEST_F(FillingStylesDialogTest, RefusedValuesKeepTheOldOnes) {
    VzDbFilling* style = Add(u"Test");
    style->spacing[0] = 0.25;
    style->offset[0] = 0.5;
    // Text that is no number acts like 0. A distance of 0 is refused, so "abc" keeps 0.25, but a
    // gap of 0 is valid, so "xyz" replaces 0.5 with 0.
    const struct {
        const char* name;
        std::u16string distance, gap;
        double wantDistance, wantGap;
    } cases[] = {
        {"zero distance", u"0", u"0.5", 0.25, 0.5},
        {"negative distance and gap", u"-1", u"-0.1", 0.25, 0.5},
        {"text that is no number", u"abc", u"xyz", 0.25, 0.0},
        {"accepted", u"3", u"0", 3.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set again for each case, as the one before may have stored new ones,
        // such as the gap of 0 left by "xyz".
        style->spacing[0] = 0.25;
        style->offset[0] = 0.5;
        // The values are stored when another style is selected.
        EXPECT_TRUE(Run([&](HWND dialog) {
            Select(dialog, *drawing, u"Test");
            TestType(dialog, kFamily1Distance, c.distance);
            TestType(dialog, kFamily1Gap, c.gap);
            Select(dialog, *drawing, u"Default");
            Select(dialog, *drawing, u"Test");
            // Coming back to the style refills the fields from what was stored, so a refused entry
            // has given way to the old value here.
            EXPECT_EQ(GetDlgItemText(dialog, kFamily1Distance), drawing->FormatLength(c.wantDistance));
        }));
        EXPECT_EQ(style->spacing[0], c.wantDistance);
        EXPECT_EQ(style->offset[0], c.wantGap);
    }
}

TEST_F(FillingStylesDialogTest, LookingAtAStyleKeepsValuesFinerThanShown) {
    // With two decimals 0.1256 is shown as 0.13 and 0.0625 as 0.06, and with none the angle of
    // about 7.07 degrees as 7. Reading untouched fields back into the style would store these
    // rounded values, so only fields that were really edited may be written.
    drawing->units.linearPrecision = 2;
    drawing->units.angularPrecision = 0;
    VzDbFilling* style = Add(u"Fin");
    style->spacing[0] = 0.1256;
    style->angle[0] = 0.123456;
    style->offset[0] = 0.0625;
    const TableImage before = ImageOf(*drawing);
    EXPECT_TRUE(Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Fin");
        EXPECT_EQ(GetDlgItemText(dialog, kFamily1Distance), u"0.13");
        Select(dialog, *drawing, u"Default");
        Select(dialog, *drawing, u"Fin");
    }));
    EXPECT_EQ(style->spacing[0], 0.1256);
    EXPECT_EQ(style->angle[0], 0.123456);
    EXPECT_EQ(style->offset[0], 0.0625);
}

TEST_F(FillingStylesDialogTest, AnglesFollowTheDrawingsBaseAndDirection) {
    drawing->units.angleBase = std::numbers::pi / 2;
    drawing->units.anglesClockwise = 1;
    VzDbFilling* style = Add(u"Tourne");
    EXPECT_TRUE(Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Tourne");
        TestType(dialog, kFamily1Angle, u"0");
    }));
    // A typed 0 means the drawing's base direction, so the stored angle is the base itself, pi/2.
    // The clockwise setting makes no difference at 0.
    EXPECT_NEAR(style->angle[0], std::numbers::pi / 2, 1e-12);
    // A second run checks the way back: the stored pi/2 has to be shown relative to the base, as 0
    // again.
    Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Tourne");
        EXPECT_EQ(GetDlgItemText(dialog, kFamily1Angle), drawing->FormatAngle(std::numbers::pi / 2));
        EXPECT_EQ(std::u16string_view(GetDlgItemText(dialog, kFamily1Angle)).substr(0, 1), u"0");
    }, IDCANCEL);
}

TEST_F(FillingStylesDialogTest, AddTakesTheFirstFreeNumberAndBecomesCurrent) {
    Add(u"HatchStyle1");
    Add(u"HatchStyle3");
    EXPECT_TRUE(Run([&](HWND dialog) {
        TestClick(dialog, kAdd);
        // The new style is selected wherever the sorting puts it, here between numbers 1 and 3.
        // Because it is the selected line on OK, it also becomes the current style.
        const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_GETCURSEL, 0, 0);
        EXPECT_EQ(Listed(dialog, *drawing)[static_cast<size_t>(line)], u"HatchStyle2");
    }));
    ASSERT_NE(Table().FindFilling(u"HatchStyle2"), nullptr);
    EXPECT_EQ(Table().GetCurrent(), Table().FindFilling(u"HatchStyle2"));
}

TEST_F(FillingStylesDialogTest, DeleteRefusesAUsedStyleAndRemovesAnUnusedOneOnOk) {
    VzDbFilling* used = Add(u"Utilise");
    VzDbFilling* erasedUse = Add(u"Efface");
    Add(u"Libre");
    VzDbBlock* model = drawing->ModelSpace();
    ASSERT_NE(model, nullptr);
    VzDbRect* rect = model->AddRect(CGePoint{0, 0}, 10, 10, 0, 0, 0);
    ASSERT_NE(rect, nullptr);
    rect->SetFilling(used);
    // A shape erased but kept for undo still needs its style.
    VzDbRect* erased = model->AddRect(CGePoint{30, 0}, 10, 10, 0, 0, 0);
    ASSERT_NE(erased, nullptr);
    erased->SetFilling(erasedUse);
    // Erasing only marks the shape; it still refers to its filling, and an undo would bring it
    // back with that reference. The style must therefore be refused for deletion just like one in
    // visible use.
    erased->SetErased(true);
    VzModal refused;
    EXPECT_TRUE(Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Utilise");
        ExpectMessageBox(IDOK, &refused);
        TestClick(dialog, kDelete);
        Select(dialog, *drawing, u"Efface");
        ExpectMessageBox(IDOK);
        TestClick(dialog, kDelete);
        Select(dialog, *drawing, u"Libre");
        // No message box is queued for this click: an unused style leaves the list without a
        // question.
        TestClick(dialog, kDelete);
        EXPECT_EQ(Listed(dialog, *drawing), (std::vector<std::u16string>{u"None", u"Default", u"Efface", u"Utilise"}));
    }));
    EXPECT_EQ(refused.text, u"Can not delete because it has references");
    // The type also carries the button bits, so the icon bits are masked out before comparing.
    EXPECT_EQ(refused.type & MB_ICONERROR, MB_ICONERROR);
    EXPECT_TRUE(Table().IsMember(used));
    EXPECT_TRUE(Table().IsMember(erasedUse));
    EXPECT_EQ(Table().FindFilling(u"Libre"), nullptr);
}

TEST_F(FillingStylesDialogTest, RenameRefusesTakenNamesAndAsksAgain) {
    Add(u"Brique");
    Add(u"Pierre");
    VzModal warning;
    EXPECT_TRUE(Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Brique");
        // One click on Rename opens all five boxes in the order queued here: name, warning, name,
        // warning, name. "BRIQUE" is refused although it is the style's own name in capitals,
        // "pierre" because it equals another style's name without case, and "Moellon" ends the
        // loop.
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"BRIQUE"); }, IDOK);
        ExpectMessageBox(IDOK, &warning);
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"pierre"); }, IDOK);
        ExpectMessageBox(IDOK);
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"Moellon"); }, IDOK);
        TestClick(dialog, kRename);
        EXPECT_EQ(Listed(dialog, *drawing), (std::vector<std::u16string>{u"None", u"Default", u"Moellon", u"Pierre"}));
    }));
    EXPECT_EQ(warning.text, u"The specified name already exist");
    EXPECT_EQ(warning.caption, u"Rename style");
    EXPECT_NE(Table().FindFilling(u"Moellon"), nullptr);
}

TEST_F(FillingStylesDialogTest, CancelPutsEveryStyleBack) {
    Add(u"Alpha");
    Add(u"Beta");
    const TableImage before = ImageOf(*drawing);
    // Both ways of leaving without OK run on the same drawing, so the second round also shows that
    // the first left the table fit for further editing.
    for (int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(Run([&](HWND dialog) {
            Select(dialog, *drawing, u"Alpha");
            TestType(dialog, kFamily1Distance, u"7");
            TestClick(dialog, kFamily2On);
            TestClick(dialog, kRelativeAngle);
            TestClick(dialog, kShowInProperties);
            TestClick(dialog, kAdd);
            // Changing the selection stores the fields of the style being left, so by the time of
            // the cancel there are real changes to take back and not just text in the controls.
            Select(dialog, *drawing, u"Beta");
            TestClick(dialog, kDelete);
            Select(dialog, *drawing, u"Alpha");
            ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"Gamma"); }, IDOK);
            TestClick(dialog, kRename);
            // The built-in default style is edited last and is still selected at the end, so its
            // pending angle has to be dropped as well.
            Select(dialog, *drawing, u"Default");
            TestType(dialog, kFamily1Angle, u"45");
        }, end));
        // The image covers the current record's address too, so the deleted and renamed styles
        // must come back without the current style being replaced by a copy.
        EXPECT_TRUE(ImageOf(*drawing) == before);
        EXPECT_EQ(drawing->changed, 0);
    }
}

TEST_F(FillingStylesDialogTest, LockedDrawingStoresNothing) {
    Add(u"Alpha");
    drawing->locked = 1;
    const TableImage before = ImageOf(*drawing);
    // OK still reports true for a locked drawing; what the lock prevents is any change to the
    // table, the current style or the switch.
    EXPECT_TRUE(Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Alpha");
        TestType(dialog, kFamily1Distance, u"7");
        TestClick(dialog, kFamily2On);
        TestClick(dialog, kShowInProperties);
        TestClick(dialog, kAdd);
        // No message box is queued here either, so the click must pass without a refusal being
        // shown.
        TestClick(dialog, kDelete);
        TestClick(dialog, kRename);  // no input box opens
    }));
    EXPECT_TRUE(ImageOf(*drawing) == before);
}

TEST_F(FillingStylesDialogTest, PreviewDrawsTheFamilies) {
    VzDbFilling* style = Add(u"Lignes");
    // All values are set by hand so that the expected line counts do not depend on the defaults of
    // a new style.
    style->familyOn = {1, 0};
    style->spacing = {1.0, 1.0};
    style->angle = {0.0, 0.0};
    style->offset = {0.0, 0.0};
    Run([&](HWND dialog) {
        Select(dialog, *drawing, u"Lignes");
        // A dozen horizontal lines in the square: about a dozen runs down the middle column, the square's two
        // sides across the middle row (and the line there, if one falls on it).
        Runs horizontal = RunsOf(dialog);
        EXPECT_GE(horizontal.column, 10);
        EXPECT_LE(horizontal.column, 15);
        EXPECT_LE(horizontal.row, 3);
        SaveDialogPicture(dialog, "filling_styles_horizontal");
        // The second family at 90 degrees adds the vertical lines.
        TestClick(dialog, kFamily2On);
        TestType(dialog, kFamily2Angle, u"90");
        // Leaving the style stores the typed 90 degrees, and coming back makes the preview draw
        // from the stored values.
        Select(dialog, *drawing, u"Default");
        Select(dialog, *drawing, u"Lignes");
        const Runs both = RunsOf(dialog);
        EXPECT_GE(both.row, 10);
        EXPECT_GE(both.column, 10);
        SaveDialogPicture(dialog, "filling_styles_grid");
        // The "None" style draws the square alone.
        Select(dialog, *drawing, u"None");
        const Runs none = RunsOf(dialog);
        // With no filling the middle column crosses only the top and bottom sides of the square,
        // and the middle row only the left and right ones: two runs each.
        EXPECT_LE(none.column, 2);
        EXPECT_LE(none.row, 2);
    }, IDCANCEL);
}

// The event procedure is a plain function pointer and cannot capture anything, so it hands the
// number to the test through this variable.
int g_helpNumber = 0;
void RecordFillingHelp(void* event) { g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0]; }

TEST_F(FillingStylesDialogTest, HelpFiresItsEventWithTheDialogsNumber) {
    // Set before the dialog opens and taken out again afterwards, so that later tests do not call
    // into this recorder. In the first test, which sets no procedure, the Help button is hidden.
    SetEventProc(VZ_EVENT_DGHELP, &RecordFillingHelp, 0, nullptr);
    // Cleared first so that a number left by an earlier run cannot pass for this one.
    g_helpNumber = 0;
    Run([](HWND dialog) { TestClick(dialog, kIdHelp); }, IDCANCEL);
    SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
    EXPECT_EQ(g_helpNumber, kFillingStylesHelpNumber);
}

TEST_F(FillingStylesDialogTest, FrenchTexts) {
    // The texts have to be in place before the new drawing is made; the one from SetUp already
    // carries its English style names.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    // A drawing made with the French texts names its built-in styles in French.
    drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    // Replacing the drawing destroyed the one the view pointed at, so the view has to be set to
    // the new one before the dialog uses it.
    view.drawing = drawing.get();
    Add(u"Hachures façade");
    Run([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Styles de remplissage linéaire");
        EXPECT_EQ(Listed(dialog, *drawing), (std::vector<std::u16string>{u"Aucun", u"Par défaut", u"Hachures façade"}));
        Select(dialog, *drawing, u"Hachures façade");
        EXPECT_EQ(GetDlgItemText(dialog, kReferences), u"Références :  0");
        SaveDialogPicture(dialog, "filling_styles_fr");
    }, IDCANCEL);
}

}  // namespace
}  // namespace filling_styles_dialog_test
