// "Draw Polygon", "Vertex Parameters" and "Input hatch parameters": what they show of their values, what
// they store of typed ones (bad ones keep the old value or read 0, never a message), Cancel and the close
// box, Help, the polygon picture, the kept place, and their French texts.

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/units_record.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/hatch_line_dialog.h"
#include "dialogs/polygon_dialog.h"
#include "dialogs/vertex_dialog.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace polygon_vertex_hatch_dialogs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kIdHelp = 9;

// Held at namespace scope because RecordHelp is a plain function and can capture nothing; it keeps
// the first integer of the last help event.
int g_helpNumber = 0;
void RecordHelp(void* event) { g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0]; }

// Each Run helper first registers what to do in the next dialog with that id and how to end it,
// then opens the dialog. The order matters: the dialog call returns only once the dialog has
// ended, so the typing and the checks run inside it. The records are members, and every test gets
// a new fixture object, so each test starts from their default values.
class PolygonVertexHatchDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The kept place lives outside the fixture and would survive from one test to the next. A
        // place left by a test that moved the dialog would break the check that it first opens
        // centred.
        PolygonDialogPlace() = VzKeptPlace{};
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        // The view holds only a plain pointer. The drawing is declared before the view, so it is
        // destroyed after it.
        view.drawing = drawing.get();
    }
    void TearDown() override {
        // Without this, RecordHelp would stay registered for the tests that follow.
        SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
        PolygonDialogPlace() = VzKeptPlace{};
        // The last test loads French into the shared text table, while the others compare English
        // captions.
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    // `end` is the code the dialog ends with once `act` has run: IDOK stores the fields, while
    // IDCANCEL and 0 (the close box) leave the record alone and give false.
    bool RunPolygon(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kPolygonDialogId, act, end);
        return RunPolygonDialog(&view, polygon);
    }
    bool RunVertex(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kVertexDialogId, act, end);
        return RunVertexParamsDialog(&view, vertex);
    }
    bool RunHatch(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kHatchLineDialogId, act, end);
        return RunHatchLineDialog(&view, hatch);
    }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
    // Every control inside the client area, and each label ending before the field right of it.
    static void ExpectNoClipping(HWND dialog, const std::vector<int>& ids, const std::vector<std::pair<int, int>>& pairs) {
        VzRect client;
        GetClientRect(dialog, &client);
        for (const int id : ids) {
            const VzRect r = ItemRectInDialog(dialog, id);
            EXPECT_GE(r.left, 0) << id;
            EXPECT_LE(r.right, client.right) << id;
            EXPECT_LE(r.bottom, client.bottom) << id;
        }
        // A label may touch its field but not run under it, so equal edges pass.
        for (const auto& [label, field] : pairs)
            EXPECT_LE(ItemRectInDialog(dialog, label).right, ItemRectInDialog(dialog, field).left) << label;
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    VzPolygonParams polygon;
    VzRPlanVertexValues vertex;
    VzHatchLineParams hatch;
};

// ---- "Draw Polygon" -------------------------------------------------------------------------------------

using namespace polygon_dialog_ids;

TEST_F(PolygonVertexHatchDialogsTest, PolygonShowsTheRecordAndStoresWhatIsTyped) {
    polygon.Center = CGePoint{12.5, -3};
    // One decimal more than the field shows. The radius is never typed below, so OK reads the
    // rounded text back and the record changes from 2.123456 to 2.12346.
    polygon.Radius = 2.123456;
    polygon.Angle = kPi / 6;
    // Only the radius is to be typed; centre and angle keep their default of being picked on
    // screen, so their fields start disabled.
    polygon.AskRadius = false;
    EXPECT_TRUE(RunPolygon([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Regular Polygon");
        EXPECT_EQ(Field(dialog, kSidesEdit), u"5");
        EXPECT_EQ(Field(dialog, kCenterX), u"12.5");
        EXPECT_EQ(Field(dialog, kCenterY), u"-3");
        EXPECT_EQ(Field(dialog, kRadiusEdit), u"2.12346");
        EXPECT_EQ(Field(dialog, kAngleEdit), u"30");
        EXPECT_EQ(IsDlgButtonChecked(dialog, kInscribedRadio), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCircumscribedRadio), BST_UNCHECKED);
        // What is taken on screen cannot be typed.
        EXPECT_FALSE(Enabled(dialog, kCenterX));
        EXPECT_FALSE(Enabled(dialog, kCenterY));
        EXPECT_TRUE(Enabled(dialog, kRadiusEdit));
        EXPECT_FALSE(Enabled(dialog, kAngleEdit));
        // Each click flips one switch: centre and angle become typed values, the radius becomes a
        // picked one. The fields must be enabled this way before the typing below.
        TestClick(dialog, kCenterOnScreen);
        TestClick(dialog, kAngleOnScreen);
        TestClick(dialog, kRadiusOnScreen);
        EXPECT_TRUE(Enabled(dialog, kCenterX));
        EXPECT_TRUE(Enabled(dialog, kAngleEdit));
        EXPECT_FALSE(Enabled(dialog, kRadiusEdit));
        TestType(dialog, kSidesEdit, u"12");
        TestType(dialog, kCenterX, u"-4.25");
        // Text without a number reads as 0 for a coordinate, so the old -3 is not kept.
        TestType(dialog, kCenterY, u"abc");
        TestType(dialog, kAngleEdit, u"-45");
        TestClick(dialog, kCircumscribedRadio);
    }));
    EXPECT_EQ(polygon.Sides, 12);
    EXPECT_EQ(polygon.Center.x, -4.25);
    EXPECT_EQ(polygon.Center.y, 0.0);
    EXPECT_EQ(polygon.Radius, 2.12346);  // as shown, with 5 decimals
    // A negative rotation stays negative: -45 degrees becomes -pi/4, not 7 pi/4.
    EXPECT_NEAR(polygon.Angle, -kPi / 4, 1e-15);
    EXPECT_FALSE(polygon.Inscribed);
    EXPECT_FALSE(polygon.AskCenter);
    EXPECT_TRUE(polygon.AskRadius);
    EXPECT_FALSE(polygon.AskAngle);
}

TEST_F(PolygonVertexHatchDialogsTest, PolygonKeepsSidesAndRadiusOutOfRange) {
    struct Case {
        const char16_t* sides;
        const char16_t* radius;
        int32_t wantSides;
        double wantRadius;
    };
    // Both ends of the sides range are tried: 3 and 60 are taken, 2 and 61 keep the 5. For the
    // radius 0.0001 is taken, while 0.00009, -2 and an empty field keep the 1.0. A number followed
    // by text counts (" 8 sides" gives 8), but "x7" does not start with one and keeps the 5.
    const Case cases[] = {
        {u"2", u"", 5, 1.0},           {u"61", u"0.00009", 5, 1.0},  {u"60", u"0.0001", 60, 0.0001},
        {u"3", u"-2", 3, 1.0},         {u"x7", u"1e3", 5, 1000.0},   {u"123456", u"7", 5, 7.0},
        {u" 8 sides", u"2.5 m", 8, 2.5},
    };
    for (const Case& c : cases) {
        // Back to 5 sides and radius 1.0 for each case, since a refused entry keeps whatever the
        // record held; after the third case that would be 60 sides.
        polygon = VzPolygonParams{};
        // The radius field can be typed in only while the radius is not picked on screen.
        polygon.AskRadius = false;
        EXPECT_TRUE(RunPolygon([&](HWND dialog) {
            TestType(dialog, kSidesEdit, c.sides);
            TestType(dialog, kRadiusEdit, c.radius);
        }));
        EXPECT_EQ(polygon.Sides, c.wantSides) << ToUtf8(c.sides);
        EXPECT_EQ(polygon.Radius, c.wantRadius) << ToUtf8(c.radius);
    }
}

// The rotation is in degrees whatever the drawing's angle units.
TEST_F(PolygonVertexHatchDialogsTest, PolygonRotationIsInDegreesInAGradsDrawing) {
    // Grads, measured clockwise from north. Were these settings applied, the angle pi (west) would
    // show as 300 instead of 180, and a typed 90 would come back as 9 degrees.
    SetAngularUnits(drawing->units, 2);
    SetAngleBase(drawing->units, kPi / 2);
    drawing->units.anglesClockwise = 1;
    polygon.Angle = kPi;
    polygon.AskAngle = false;
    EXPECT_TRUE(RunPolygon([](HWND dialog) {
        EXPECT_EQ(Field(dialog, kAngleEdit), u"180");
        TestType(dialog, kAngleEdit, u"90");
    }));
    EXPECT_NEAR(polygon.Angle, kPi / 2, 1e-15);
}

TEST_F(PolygonVertexHatchDialogsTest, PolygonCancelAndCloseBoxKeepTheRecord) {
    int restored = 0;
    view.restoreFocus = [&] { ++restored; };
    // 0 ends the dialog as its close box does. The edits touch the sides, the radio buttons and a
    // switch, and the defaults must still stand after both ways out.
    for (const int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(RunPolygon([](HWND dialog) {
            TestType(dialog, kSidesEdit, u"9");
            TestClick(dialog, kCircumscribedRadio);
            TestClick(dialog, kCenterOnScreen);
        }, end));
        EXPECT_EQ(polygon.Sides, 5);
        EXPECT_TRUE(polygon.Inscribed);
        EXPECT_TRUE(polygon.AskCenter);
    }
    // One call for each of the two dialogs ended above.
    EXPECT_EQ(restored, 2);
    // Escape is Cancel.
    EXPECT_FALSE(RunPolygon([](HWND dialog) { TestKey(GetDlgItem(dialog, kSidesEdit), VK_ESCAPE); }));
}

// Help is shown without a host procedure (pressing it then does nothing) and reports 69 with one.
TEST_F(PolygonVertexHatchDialogsTest, PolygonHelpAndKeptPlace) {
    // Declared outside both actions, because the first run fills it and the second compares with
    // it.
    VzRect first;
    RunPolygon([&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
        TestClick(dialog, kIdHelp);
        EXPECT_TRUE(IsDialogRunning(dialog));
        // Centred because SetUp cleared the kept place; it has to be checked before the move.
        ExpectCentredOn(dialog, ScreenRect());
        MoveWindow(dialog, 30, 40, WindowRect(dialog).Width(), WindowRect(dialog).Height(), true);
        // Read back from the window instead of assuming 30 and 40. Both runs end with Cancel, so
        // the place is kept even when the values are not.
        first = WindowRect(dialog);
    }, IDCANCEL);
    // Registered only now, so that the first run covers Help without a procedure.
    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 0, nullptr);
    RunPolygon([&](HWND dialog) {
        EXPECT_EQ(WindowRect(dialog).left, first.left);
        EXPECT_EQ(WindowRect(dialog).top, first.top);
        TestClick(dialog, kIdHelp);
    }, IDCANCEL);
    EXPECT_EQ(g_helpNumber, kPolygonDialogHelpNumber);
}

// The picture draws the polygon the fields say: a square with a corner straight up at 90 degrees, turned
// by 45 degrees when its sides are to touch the circle instead; it follows the typing.
TEST_F(PolygonVertexHatchDialogsTest, PolygonPictureDrawsTheTypedPolygon) {
    polygon.Sides = 4;
    polygon.Angle = kPi / 2;
    const COLORREF kPolygonColor = RGB(0, 0, 160);
    // Whether the polygon's colour is within a pixel of a point at `radius` pixels and `angle` degrees from
    // the picture's centre.
    const auto near = [&](const VzBitmap& p, double radius, double degrees) {
        // Pixel rows count downwards, so the sine is subtracted to make angles run
        // counter-clockwise. With a 100 x 100 picture, radius 44 and 90 degrees, the point is (50,
        // 6).
        const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
        const int x = int(std::lround(cx + radius * std::cos(degrees * kPi / 180)));
        const int y = int(std::lround(cy - radius * std::sin(degrees * kPi / 180)));
        // The 3 x 3 block around the point absorbs rounding, both here and in the drawing of the
        // lines.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (p.PixelColor(x + dx, y + dy) == kPolygonColor)
                    return true;
        return false;
    };
    RunPolygon([&](HWND dialog) {
        HWND preview = GetDlgItem(dialog, kPreview);
        VzRect client;
        GetClientRect(preview, &client);
        // The radius expected for the drawn circle: half the shorter side less 6 pixels. A client
        // area of 120 x 100 gives 50 - 6 = 44.
        const double room = std::min(client.Width(), client.Height()) / 2.0 - 6.0;
        // Above 30 pixels, a corner and the middle of a square's side are more than 8 pixels apart
        // (30 - 30 / sqrt(2) is about 8.8), so the one-pixel tolerance cannot confuse them. A
        // failed ASSERT leaves only this action, not the whole test.
        ASSERT_GT(room, 30);
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(preview, picture));
        // Corners at 90, 180, 270, 0 degrees; the middle of a side at 45 degrees lies at room / sqrt(2).
        for (const double a : {0.0, 90.0, 180.0, 270.0})
            EXPECT_TRUE(near(picture, room, a)) << a;
        EXPECT_TRUE(near(picture, room / std::sqrt(2.0), 45));
        // At 45 degrees the side passes well inside the circle, so the polygon's colour out at the
        // full radius would mean a wrongly turned square.
        EXPECT_FALSE(near(picture, room, 45));
        SaveDialogPicture(dialog, "polygon_dialog_square");
        // Circumscribed: the corners move half a step on, to 135, 225, 315 and 45 degrees.
        TestClick(dialog, kCircumscribedRadio);
        // Lets the pending repaint happen first; otherwise the grab could still hold the previous
        // polygon.
        ProcessPendingEvents();
        ASSERT_TRUE(GrabWindow(preview, picture));
        EXPECT_TRUE(near(picture, room, 45));
        EXPECT_TRUE(near(picture, room, 135));
        // The old corner has become the middle of a side, which now lies at room / sqrt(2).
        EXPECT_FALSE(near(picture, room, 90));
        // Six sides typed: a hexagon with a corner straight up again.
        TestClick(dialog, kInscribedRadio);
        TestType(dialog, kSidesEdit, u"6");
        ProcessPendingEvents();
        ASSERT_TRUE(GrabWindow(preview, picture));
        // Corners every 60 degrees, counted from the one at 90.
        for (const double a : {90.0, 150.0, 210.0, 270.0, 330.0, 30.0})
            EXPECT_TRUE(near(picture, room, a)) << a;
        // Between the corners at 330 and 30 degrees the side's middle lies at room * cos(30),
        // about 0.87 of the radius, at least 4 pixels inside the circle.
        EXPECT_FALSE(near(picture, room, 0));
        SaveDialogPicture(dialog, "polygon_dialog_hexagon");
    }, IDCANCEL);
}

TEST_F(PolygonVertexHatchDialogsTest, OneDialogOfAKindAtATime) {
    // The inner call is made while the first dialog is open. It must return false at once, so no
    // action is registered for it.
    RunPolygon([&](HWND) { EXPECT_FALSE(RunPolygonDialog(&view, polygon)); }, IDCANCEL);
}

// ---- "Vertex Parameters" --------------------------------------------------------------------------------

namespace vd = vertex_dialog_ids;

TEST_F(PolygonVertexHatchDialogsTest, VertexShowsAndReadsItsFiveValues) {
    // In the order x, y, radius, length 1, length 2, each with a different value so that swapped
    // fields would show.
    vertex = VzRPlanVertexValues{100.25, -20, 35.5, 10, 12.125};
    EXPECT_TRUE(RunVertex([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Road Plan Vertex");
        EXPECT_EQ(Field(dialog, vd::kXEdit), u"100.25");
        EXPECT_EQ(Field(dialog, vd::kYEdit), u"-20");
        EXPECT_EQ(Field(dialog, vd::kRadiusEdit), u"35.5");
        EXPECT_EQ(Field(dialog, vd::kLength1Edit), u"10");
        EXPECT_EQ(Field(dialog, vd::kLength2Edit), u"12.125");
        TestType(dialog, vd::kXEdit, u"1234567890123.5");  // 13 characters read
        // Here text without a number and an empty field both read as 0, unlike the polygon's
        // radius, which keeps its old value.
        TestType(dialog, vd::kYEdit, u"north");
        TestType(dialog, vd::kRadiusEdit, u"50");
        TestType(dialog, vd::kLength1Edit, u"");
        TestType(dialog, vd::kLength2Edit, u"7.5");
    }));
    // The point and the 5 are characters 14 and 15 and are dropped. The remaining whole number is
    // below 2^53, so a double holds it exactly and plain equality works.
    EXPECT_EQ(vertex.x, 1234567890123.0);
    EXPECT_EQ(vertex.y, 0.0);
    EXPECT_EQ(vertex.radius, 50.0);
    EXPECT_EQ(vertex.length1, 0.0);
    EXPECT_EQ(vertex.length2, 7.5);
    for (const int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(RunVertex([](HWND dialog) { TestType(dialog, vd::kRadiusEdit, u"1"); }, end));
        // Still the 50 stored by the OK above, not the 1 typed before leaving.
        EXPECT_EQ(vertex.radius, 50.0);
    }
    RunVertex([](HWND dialog) { ExpectCentredOn(dialog, ScreenRect()); }, IDCANCEL);
}

// ---- "Input hatch parameters" ---------------------------------------------------------------------------

namespace hd = hatch_line_dialog_ids;

// The distance in the drawing's linear precision, the angle in its angle settings (here grads, clockwise,
// from north): shown and read back to radians counter-clockwise from the x axis.
TEST_F(PolygonVertexHatchDialogsTest, HatchLineUsesTheDrawingsUnits) {
    // Two decimals turn 1.23456 into "1.23"; the angle has its own precision of one decimal,
    // giving "50.0g".
    SetLinearPrecision(drawing->units, 2);
    SetAngularUnits(drawing->units, 2);
    SetAngularPrecision(drawing->units, 1);
    SetAngleBase(drawing->units, kPi / 2);
    drawing->units.anglesClockwise = 1;
    hatch.Distance = 1.23456;
    hatch.Angle = kPi / 2 - kPi / 4;  // 50 grads clockwise from north
    EXPECT_TRUE(RunHatch([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Input Distance and Angle");
        EXPECT_EQ(Field(dialog, hd::kDistanceEdit), u"1.23");
        EXPECT_EQ(Field(dialog, hd::kAngleEdit), u"50.0g");
        TestType(dialog, hd::kDistanceEdit, u"0.5 m");
        // Typed without a unit letter, so it is taken in the drawing's grads. Read as degrees
        // clockwise from north it would give -10 degrees, and as grads counter-clockwise from the
        // x axis 90 degrees; only the full set of settings gives 0.
        TestType(dialog, hd::kAngleEdit, u"100");
    }));
    EXPECT_EQ(hatch.Distance, 0.5);
    EXPECT_NEAR(hatch.Angle, 0.0, 1e-12);  // 100 grads clockwise from north: east
}

TEST_F(PolygonVertexHatchDialogsTest, HatchLineDistanceOfZeroKeepsTheOldOne) {
    hatch.Distance = 3;
    // Zero, a negative number and plain text are refused alike. The dialog still ends with OK and
    // stores the angle, so one refused field does not hold back the other.
    for (const char16_t* text : {u"0", u"-1", u"none"}) {
        EXPECT_TRUE(RunHatch([&](HWND dialog) {
            TestType(dialog, hd::kDistanceEdit, text);
            TestType(dialog, hd::kAngleEdit, u"30");
        }));
        EXPECT_EQ(hatch.Distance, 3.0);
        EXPECT_NEAR(hatch.Angle, kPi / 6, 1e-12);
        // Cleared so that the next pass has to store 30 degrees anew; it also leaves the 0 that
        // the Cancel checks below expect.
        hatch.Angle = 0;
    }
    for (const int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(RunHatch([](HWND dialog) { TestType(dialog, hd::kAngleEdit, u"45"); }, end));
        EXPECT_EQ(hatch.Angle, 0.0);
    }
}

// ---- French ---------------------------------------------------------------------------------------------

TEST_F(PolygonVertexHatchDialogsTest, AllThreeSpeakFrenchWithoutCuttingTheirTexts) {
    // Without the French texts every check below would fail, so the test stops here if the file
    // does not load.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    RunPolygon([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Polygone r\u00e9gulier");
        EXPECT_EQ(Field(dialog, kCircumscribedRadio), u"Circonscrit au cercle");
        EXPECT_EQ(Field(dialog, kCenterOnScreen), u"Indiquer \u00e0 l'\u00e9cran");
        EXPECT_EQ(Field(dialog, IDCANCEL), u"Annuler");
        // The ids are those of the controls to be found inside the client area; the pairs name
        // labels that share a row with a field, where a longer French text could run into it.
        ExpectNoClipping(dialog, {101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 131, 132, 133, 134, 135, 136, 137,
                                  IDOK, IDCANCEL, kIdHelp},
                         {{kSidesLabel, kSidesEdit}, {kRadiusLabel, kRadiusEdit}, {kAngleLabel, kAngleEdit}});
        SaveDialogPicture(dialog, "french_polygon");
    }, IDCANCEL);
    RunVertex([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Sommet du trac\u00e9 en plan");
        EXPECT_EQ(Field(dialog, vd::kLength1Label), u"Longueur clotho\u00efde 1 :");
        ExpectNoClipping(dialog, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, IDOK, IDCANCEL},
                         {{vd::kXLabel, vd::kXEdit}, {vd::kLength1Label, vd::kLength1Edit}, {vd::kLength2Label, vd::kLength2Edit}});
        SaveDialogPicture(dialog, "french_vertex_params");
    }, IDCANCEL);
    // Cancelled like the two above: only texts and layout are looked at, and the hatch values stay
    // as they were.
    RunHatch([](HWND dialog) {
        EXPECT_EQ(Field(dialog, hd::kDistanceLabel), u"Distance :");
        ExpectNoClipping(dialog, {101, 102, 103, 104, IDOK, IDCANCEL}, {{hd::kDistanceLabel, hd::kDistanceEdit}});
        SaveDialogPicture(dialog, "french_hatch_line");
    }, IDCANCEL);
}

}  // namespace
}  // namespace polygon_vertex_hatch_dialogs_test
