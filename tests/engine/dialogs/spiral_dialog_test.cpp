// "Spiral Parameters": what it shows of the settings, what OK stores (a radius of 0 or less and turns outside
// 0 to 100 keep the old value, a text that is not a number reads 0), Cancel and the close box, its place at
// the given point, the picture of the spiral its values give, and its French texts.

#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <algorithm>

#include "dialog_test_support.h"
#include "dialogs/spiral_dialog.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace spiral_dialog_test {
namespace {

using namespace spiral_dialog_ids;

class SpiralDialogTest : public DialogTest {
protected:
    int Run(const std::function<void(HWND)>& act, int end = IDOK, VzPoint at = {40, 30}) {
        ExpectDialogEnded(kSpiralDialogId, act, end);
        return RunSpiralDialog(nullptr, at, prm);
    }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

    // The spiral's dark blue, not the grey frame or the red centre mark.
    static bool IsSpiralInk(COLORREF c) { return GetBValue(c) > 100 && GetRValue(c) < 40 && GetGValue(c) < 40; }
    // The dark pixels of the picture, as a count and their bounding box's width and height.
    struct Ink {
        int count = 0, width = 0, height = 0;
    };
    static Ink PreviewInk(HWND dialog) {
        VzBitmap shot;
        EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, kPreview), shot));
        Ink ink;
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) {
                if (IsSpiralInk(shot.PixelColor(x, y))) {
                    ++ink.count;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        if (ink.count) {
            ink.width = right - left + 1;
            ink.height = bottom - top + 1;
        }
        return ink;
    }

    SpiralParams prm{2.5, false, 3.0, false, true};
};

TEST_F(SpiralDialogTest, ShowsTheSettingsAndStoresWhatIsTyped) {
    EXPECT_EQ(Run([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Spiral Parameters");
        EXPECT_EQ(Field(dialog, kRadiusEdit), u"2.5");
        EXPECT_EQ(Field(dialog, kTurnsEdit), u"3");
        EXPECT_FALSE(Checked(dialog, kRadiusOnScreen));
        EXPECT_FALSE(Checked(dialog, kClockwise));
        EXPECT_TRUE(Checked(dialog, kOuterCircle));
        EXPECT_EQ(Field(dialog, kRadiusLabel), u"Radius :");
        EXPECT_EQ(Field(dialog, kTurnsLabel), u"Number of turns :");
        TestType(dialog, kRadiusEdit, u"12.75 m");
        TestType(dialog, kTurnsEdit, u"0");  // no turn: only the outer circle
        TestClick(dialog, kRadiusOnScreen);
        TestClick(dialog, kClockwise);
        TestClick(dialog, kOuterCircle);
    }), IDOK);
    EXPECT_EQ(prm.radius, 12.75);
    EXPECT_EQ(prm.turns, 0.0);
    EXPECT_TRUE(prm.radiusOnScreen);
    EXPECT_TRUE(prm.clockwise);
    EXPECT_FALSE(prm.outerCircle);
}

TEST_F(SpiralDialogTest, UnusableValuesKeepTheOldOnes) {
    struct Case {
        const char16_t* radius;
        const char16_t* turns;
        double wantRadius, wantTurns;
    };
    const Case cases[] = {
        {u"0", u"150", 2.5, 3.0},        // radius not above 0, turns beyond 100
        {u"-4", u"-1", 2.5, 3.0},
        {u"abc", u"", 2.5, 0.0},         // not numbers: 0, which is a usable number of turns
        {u"1234567890123456", u"100", 123456789012.0, 100.0},  // twelve characters are read
        {u"0.001", u"99.5", 0.001, 99.5},
    };
    for (const Case& c : cases) {
        prm = SpiralParams{2.5, false, 3.0, false, true};
        EXPECT_EQ(Run([&](HWND dialog) {
            TestType(dialog, kRadiusEdit, c.radius);
            TestType(dialog, kTurnsEdit, c.turns);
        }), IDOK);
        EXPECT_EQ(prm.radius, c.wantRadius) << c.wantRadius;
        EXPECT_EQ(prm.turns, c.wantTurns) << c.wantTurns;
    }
}

TEST_F(SpiralDialogTest, CancelAndTheCloseBoxLeaveTheSettings) {
    for (int end : {IDCANCEL, 0}) {
        EXPECT_EQ(Run([](HWND dialog) {
            TestType(dialog, kRadiusEdit, u"9");
            TestClick(dialog, kClockwise);
        }, end), IDCANCEL);
        EXPECT_EQ(prm.radius, 2.5);
        EXPECT_FALSE(prm.clockwise);
    }
}

TEST_F(SpiralDialogTest, OpensAtThePointAndStaysOnTheScreen) {
    VzRect near, far, client;
    Run([&](HWND dialog) { near = WindowRect(dialog); }, IDOK, {120, 90});
    const VzRect screen = ScreenRect();
    Run([&](HWND dialog) {
        far = WindowRect(dialog);
        GetClientRect(dialog, &client);
    }, IDOK, {screen.right - 10, screen.bottom - 10});
    EXPECT_EQ(near.left, 120);
    EXPECT_EQ(near.top, 90);
    // The dialog places itself before the toolkit knows the size of its frame: it may stand out by that much.
    EXPECT_LE(far.right, screen.right + far.Width() - client.Width());
    EXPECT_LE(far.bottom, screen.bottom + far.Height() - client.Height());
    EXPECT_LT(far.right, screen.right + 10);
    EXPECT_GE(far.left, 0);
}

// The picture follows the values: more turns more ink, no turn and no circle nothing, the outer circle round,
// the winding mirrors the picture.
TEST_F(SpiralDialogTest, ThePictureDrawsWhatTheValuesSay) {
    Ink three, ten, none, circle;
    Run([&](HWND dialog) {
        TestClick(dialog, kOuterCircle);  // off
        three = PreviewInk(dialog);
        TestType(dialog, kTurnsEdit, u"10");
        ten = PreviewInk(dialog);
        TestType(dialog, kTurnsEdit, u"0");
        none = PreviewInk(dialog);
        TestClick(dialog, kOuterCircle);  // on
        circle = PreviewInk(dialog);
        SaveDialogPicture(dialog, "spiral_dialog_circle_only");
    }, IDCANCEL);
    EXPECT_GT(three.count, 50);
    EXPECT_GT(ten.count, 2 * three.count);
    EXPECT_EQ(none.count, 0);
    EXPECT_GT(circle.count, 50);
    EXPECT_NEAR(circle.width, circle.height, 1);
    // Three turns without the circle: the last half turn ends on the right, so the figure is narrower on the left.
    EXPECT_LT(three.width, circle.width + 1);
}

TEST_F(SpiralDialogTest, ClockwiseMirrorsThePicture) {
    prm.outerCircle = false;
    prm.turns = 1.25;
    std::vector<COLORREF> ccw, cw;
    int w = 0, h = 0;
    const auto grab = [&](HWND dialog, std::vector<COLORREF>& out) {
        VzBitmap shot;
        ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kPreview), shot));
        w = shot.Width(), h = shot.Height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(shot.PixelColor(x, y));
    };
    Run([&](HWND dialog) {
        grab(dialog, ccw);
        TestClick(dialog, kClockwise);
        grab(dialog, cw);
    }, IDCANCEL);
    ASSERT_EQ(ccw.size(), cw.size());
    // Mirrored about the horizontal line through the centre: the spiral's pixels of one are the other's.
    int same = 0, spiral = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            if (IsSpiralInk(ccw[size_t(y * w + x)])) {
                ++spiral;
                const int my = h - 1 - y;
                for (int dy = -1; dy <= 1; ++dy) {
                    if (IsSpiralInk(cw[size_t((my + dy) * w + x)])) {
                        ++same;
                        break;
                    }
                }
            }
        }
    EXPECT_GT(spiral, 30);
    EXPECT_GT(same, spiral * 9 / 10);
    EXPECT_NE(ccw, cw);
}

TEST_F(SpiralDialogTest, FrenchTextsFitTheirControls) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    Run([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Paramètres de la spirale");
        EXPECT_EQ(Field(dialog, kRadiusOnScreen), u"Indiquer le rayon à l'écran");
        EXPECT_EQ(Field(dialog, kTurnsLabel), u"Nombre de spires :");
        EXPECT_EQ(Field(dialog, IDCANCEL), u"Annuler");
        VzRect label, edit;
        GetWindowRect(GetDlgItem(dialog, kTurnsLabel), &label);
        GetWindowRect(GetDlgItem(dialog, kTurnsEdit), &edit);
        EXPECT_LE(label.right, edit.left);
        SaveDialogPicture(dialog, "spiral_dialog_fr");
    }, IDCANCEL);
    SetDefaultTexts();
}

}  // namespace
}  // namespace spiral_dialog_test
