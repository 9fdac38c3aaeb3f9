// The TIN dialogs with the program's French texts loaded: captions and labels in French, and pictures of
// each dialog to check that the longer French texts fit their controls.

#include <string>

#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/tin_dialogs.h"
#include "dialogs/tin_ptypes_dialog.h"
#include "engine/view/windowless_view.h"
#include "service/engine_settings.h"
#include "test_paths.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace tin_dialogs_french_test {

// Opens the surface dialogs with the French text table loaded, compares captions and a label, and
// saves a picture of each dialog. SetUp builds a small surface with two point types; Look
// registers what to do with the next dialog, runs it and returns the caption it saw. The point
// dialog is handled apart from Look because the data dialog opens from inside it. The texts,
// settings and type grid are reached through global functions and outlive a test, so TearDown puts
// them back.
class TinDialogsFrenchTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        EngineSettings().Reset();
        drawing_.ResetToDefaults();
        ASSERT_TRUE(ShowWindowless(view_, drawing_.ModelSpace(), 400));
        tin_.Reset();
        tin_.fileName = u"/chantier/relevé_façade_nord.tin";
        CTinPtype* def = tin_.CurrentPtype();
        tin_.AddPtype(u"Arbre")->description = std::make_unique<std::u16string>(u"Arbres isolés");
        // The added type is only there to fill the list; new points and the dialogs go on with the
        // first type as the current one.
        tin_.ptypes.SetCursor(def);
        // The three points span 1000 x 500 x 100.25 (131.5 - 31.25), at coordinates long enough to
        // fill the number fields.
        tin_.AddPoint(652314.25, 6862210.5, 31.25);
        tin_.AddPoint(653314.25, 6862710.5, 131.5);
        tin_.AddPoint(652314.25, 6862710.5, 60);
        tin_.UpdateExtents();
    }
    void TearDown() override {
        // The grid's rows point at types held by tin_, so they go while tin_ still exists.
        TinPointTypesManagerState().grid.ClearRows();
        EngineSettings().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    // Opens the dialog, keeps its caption and a picture, and cancels it.
    std::u16string Look(int templateId, const std::string& picture, bool (*run)(VzWindow&, CQyTIN&)) {
        std::u16string caption;
        // Registered before run, which returns only when the dialog has ended. Template id 0
        // stands for the point types manager, which is cancelled with its own id instead of
        // IDCANCEL.
        ExpectDialogEnded(templateId, [&](HWND d) {
            caption = GetWindowText(d);
            SaveDialogPicture(d, picture);
        }, templateId == 0 ? kManagerCancelId : IDCANCEL);
        run(view_, tin_);
        return caption;
    }

    VzDrawing drawing_;
    VzWindow view_;
    CQyTIN tin_;
};

TEST_F(TinDialogsFrenchTest, EveryTinDialogSpeaksFrench) {
    EXPECT_EQ(Look(kTinPropsDialogId, "french_tin_props", &RunTinPropsDialog), u"Propriétés du MNT");
    EXPECT_EQ(Look(kTinContoursDialogId, "french_tin_contours", &RunTinContoursDialog), u"Courbes de niveau du MNT");
    EXPECT_EQ(Look(kTinFillDialogId, "french_tin_fill", &RunTinFillDialog), u"Remplissage du MNT");
    EXPECT_EQ(Look(0, "french_tin_ptypes", &RunTinPointTypesDialog), u"Types de points du MNT");

    CTinPoint& point = *static_cast<CTinPoint*>(tin_.points.GetFirst());
    point.SetNote(u"Pied de façade\nRepère peint");
    std::u16string pointCaption, dataCaption, dataLabel;
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) {
        pointCaption = GetWindowText(d);
        SaveDialogPicture(d, "french_tin_point");
        // Registered inside the outer handler and before the click, since the click does not
        // return until the data dialog has closed.
        ExpectDialogEnded(kTinPointDataDialogId, [&](HWND data) {
            dataCaption = GetWindowText(data);
            // The label ids are consecutive, so + 9 is the label of the tenth line.
            dataLabel = GetDlgItemText(data, tin_point_ids::kFirstLineLabel + 9);
            SaveDialogPicture(data, "french_tin_point_data");
        }, IDCANCEL);
        TestClick(d, tin_point_ids::kMore);
    }, IDCANCEL);
    RunTinPointDialog(view_, 200, 200, point, tin_);
    EXPECT_EQ(pointCaption, u"Modifier un point du MNT");
    EXPECT_EQ(dataCaption, u"Données du point du MNT");
    EXPECT_EQ(dataLabel, u"Donnée 10 :");
}

}  // namespace tin_dialogs_french_test
