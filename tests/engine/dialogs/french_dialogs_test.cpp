// Engine dialogs with the program's French texts loaded: the language file the build makes reaches the
// dialogs' captions, labels and column headings, and pictures of them show whether the longer French texts
// fit their controls.

#include <memory>
#include <string>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "dialog_test_support.h"
#include "dialogs/color_dialog.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/dialog_view.h"
#include "dialogs/layers_dialog.h"
#include "dialogs/linetypes_manager.h"
#include "entities/linear/line.h"
#include "service/engine_settings.h"
#include "test_paths.h"

namespace french_dialogs_test {

// Loads the French language file before each test, opens one engine dialog on a small drawing or
// value, and reads its caption while a scripted action has it open. The action also saves a
// picture, and the expectations are checked after the dialog has returned. Texts, settings and the
// rows of the layer and linetype grids are shared state outside the fixture, so TearDown puts them
// back for the tests that follow.
class FrenchDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A failed assertion here ends SetUp, and the test framework then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        EngineSettings().Reset();
    }
    // The default texts return before the base fixture is torn down, so later tests find the
    // captions they expect.
    void TearDown() override {
        LayersDialogState().grid.ClearRows();
        LinetypesManagerState().grid.ClearRows();
        EngineSettings().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    static std::u16string Caption(HWND window) { return GetWindowText(window); }
};

TEST_F(FrenchDialogsTest, LayersDialogSpeaksFrench) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbLayerTable& layers = drawing.Layers();
    VzDbLayer* walls = layers.Add(u"Murs", 0x80000001u, nullptr, 250);
    walls->SetDescription(u"Murs extérieurs");
    VzDbLayer* doors = layers.Add(u"Portes", 0x80000003u, nullptr, -3);
    doors->SetVisible(false);
    VzDbLayer* empty = layers.Add(u"Vide", 0x80000005u, nullptr, 500);
    empty->SetPrintable(false);
    // Gives the layer "Murs" an entity, while "Vide" stays without one.
    drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1})->SetLayer(walls);
    VzDialogView view;
    view.drawing = &drawing;
    view.displayedBlock = drawing.ModelSpace();
    // Must come after the Reset in SetUp and before the dialog opens; the Reset in TearDown drops
    // the size again.
    EngineSettings().layerDialog.width = 1180;
    EngineSettings().layerDialog.height = 360;

    std::u16string caption;
    ExpectDialogEnded(0, [&](HWND dialog) {
        caption = Caption(dialog);
        SaveDialogPicture(dialog, "french_layers_dialog");
    }, 2);
    RunLayersDialog(&view, drawing);
    // Three layers were added to the one that ResetToDefaults leaves, which makes 4.
    EXPECT_EQ(caption, u"Calques  (4)");  // with the number of layers
}

TEST_F(FrenchDialogsTest, ColorDialogSpeaksFrench) {
    LoadDefaultPalette();
    uint32_t color = 0x80000001u;
    std::u16string caption;
    ExpectDialogEnded(kSelectColorDialogId, [&](HWND dialog) {
        caption = Caption(dialog);
        SaveDialogPicture(dialog, "french_select_color");
    }, IDCANCEL);
    RunSelectColorDialog(nullptr, nullptr, color, true);
    EXPECT_EQ(caption, u"Choisir une couleur");
}

TEST_F(FrenchDialogsTest, InputCoordinatesSpeaksFrench) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDialogView view;
    CGePoint point{13.0, 14.0};
    std::u16string caption, base;
    ExpectDialogEnded(kInputCoordDialogId, [&](HWND dialog) {
        caption = Caption(dialog);
        // The mode is chosen before the base point label is read. A failed assertion leaves only
        // this callback, so base would stay empty and fail the comparison below.
        ASSERT_TRUE(TestSelect(dialog, 102, 3));  // polar, relative: every field in use
        base = GetDlgItemText(dialog, 112);
        SaveDialogPicture(dialog, "french_input_coordinates");
    }, IDCANCEL);
    RunInputCoordDialog(&view, &drawing, CGePoint{10.0, 10.0}, point);
    EXPECT_EQ(caption, u"Saisie des coordonnées");
    // The label shows the base point passed to the dialog, 10, 10, and not the starting value 13,
    // 14 of point.
    EXPECT_EQ(base, u"Point de base : 10, 10");
}

TEST_F(FrenchDialogsTest, LinetypesManagerSpeaksFrench) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.Linetypes().Add(u"Tirets", u"A,.5,-.25", u"Tirets __ __");
    VzDbLinetype* used = drawing.Linetypes().Add(u"Cachée", u"A,.25,-.125", u"Cachée _ _ _");
    // Lets a layer use the linetype "Cachée", so the list holds one that is in use beside
    // "Tirets", which no layer was given.
    drawing.Layers().Add(u"Murs", 0x80000001u, used, -3);
    std::u16string caption;
    ExpectDialogEnded(0, [&](HWND dialog) {
        caption = Caption(dialog);
        SaveDialogPicture(dialog, "french_linetypes_manager");
    }, 2);
    RunLinetypesManager(nullptr, drawing);
    // Only the 14 characters of "Types de ligne" are compared, so whatever follows them in the
    // caption is left open.
    EXPECT_EQ(caption.substr(0, 14), u"Types de ligne");
}

}  // namespace french_dialogs_test
