// The rulers of a view: the step of their scale, their marks and labels as they appear on screen at the
// drawing coordinates of the view's own mapping, the corner picture and its about gesture, the event of
// switching the rulers, and the plain frames without rulers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/events.h"
#include "database/qy_dib.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "gui_support/gui_environment.h"
#include "platform/bitmap.h"
#include "platform/draw_helpers.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_rulers.h"
#include "view/view_window.h"
#include "support/scratch_path.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlack = 0x000000;

struct EventSeen {
    int type = 0;
    void* window = nullptr;
    void* drawing = nullptr;
    int32_t ints[4] = {};
};
std::vector<EventSeen> g_events;

void OnEvent(void* event) {
    const auto* r = static_cast<VzEventRecord*>(event);
    EventSeen seen{r->id, r->window, r->drawing, {r->ints[0], r->ints[1], r->ints[2], r->ints[3]}};
    g_events.push_back(seen);
}

class ViewRulersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        g_events.clear();
        RulerCornerSetting() = VzRulerCornerSetting{};
        host_ = TestMakeHostWidget(800, 600);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        EngineEventState().Reset();
        RulerCornerSetting() = VzRulerCornerSetting{};
        InstallDefaultTestResponder();
        if (h_)
            vzDeleteWindow(h_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    VzWindow& Make(int flags, int width = 600, int height = 400) {
        h_ = vzCreateWindow(host_, flags);
        EXPECT_NE(h_, nullptr);
        EXPECT_TRUE(vzWndResize(h_, 10, 10, width, height));
        return *VzWindow::FromHandle(h_);
    }
    VzWindow& View() { return *VzWindow::FromHandle(h_); }
    // The whole host as a user sees it, and where the view's client origin lies in it.
    VzBitmap Grab() {
        PumpWindowMessages(host_);
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(host_, picture));
        return picture;
    }
    VzPoint ClientOriginInHost() {
        VzPoint p{0, 0};
        EXPECT_TRUE(ClientToScreen(View().Window(), &p));
        EXPECT_TRUE(ScreenToClient(host_, &p));
        return p;
    }
    VzPoint FrameOriginInHost(VzWindow::Frame frame) {
        VzPoint p{0, 0};
        EXPECT_TRUE(ClientToScreen(View().FrameWindow(frame), &p));
        EXPECT_TRUE(ScreenToClient(host_, &p));
        return p;
    }
    // The host column (row) of a drawing x (y) through the view's own coordinate export.
    int HostColumnOf(double x) {
        int px = 0, py = 0;
        EXPECT_TRUE(vzWndCoordFromDrw(h_, x, 0, &px, &py));
        return ClientOriginInHost().x + px;
    }
    int HostRowOf(double y) {
        int px = 0, py = 0;
        EXPECT_TRUE(vzWndCoordFromDrw(h_, 0, y, &px, &py));
        return ClientOriginInHost().y + py;
    }
    HWND host_ = nullptr;
    HANDLE h_ = nullptr;
};

int CountColor(const VzBitmap& b, const VzRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += b.PixelColor(x, y) == c;
    return n;
}

TEST(RulerStep, FirstPowerOfTenAtLeastEightyPixels) {
    struct Case {
        double unitsPerPixel;
        std::optional<double> step;
    };
    const Case cases[] = {
        {0.00001, 0.001},   // the smallest step, however far in
        {0.001, 0.1},       // 0.001 and 0.01 are 1 and 10 pixels
        {0.00125, 0.1},     // exactly 80 pixels
        {0.0013, 1.0},      // 76.9 pixels: the next step
        {0.01, 1.0},
        {1.0, 100.0},       // 0.001 .. 10 stay below 80 pixels
        {1.25, 100.0},
        {1.26, 1000.0},
        {12.5, 1000.0},
        {125.0, 10000.0},   // the last step, exactly 80 pixels
        {125.001, std::nullopt},
        {1e6, std::nullopt},
        {0.0, std::nullopt},
        {-1.0, std::nullopt},
        {NAN, std::nullopt},
        {INFINITY, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitsPerPixel);
        EXPECT_EQ(RulerStep(c.unitsPerPixel), c.step);
    }
}

TEST(RulerMarks, StayCountableFarFromZeroAndRoundValues) {
    auto pixel = [](double v) { return v; };
    // So far out that a tenth of the step is lost in the digits: no marks (and no endless loop).
    EXPECT_TRUE(RulerMarks(1e17, 1e17 + 100, 1.0, pixel).empty());
    EXPECT_TRUE(RulerMarks(10, 5, 1.0, pixel).empty());
    EXPECT_TRUE(RulerMarks(0, 1e12, 1.0, pixel).empty());  // more marks than any window shows
    // Ten million units out at a tenth of a unit per pixel: the majors are whole multiples of 10.
    const auto marks = RulerMarks(1e7 + 0.05, 1e7 + 50, 0.1, [](double v) { return (v - 1e7) / 0.1; });
    ASSERT_FALSE(marks.empty());
    int majors = 0;
    for (const VzRulerMark& m : marks)
        if (m.kind == VzRulerMark::kMajor) {
            EXPECT_EQ(std::fmod(m.value, 10.0), 0.0) << m.value;
            EXPECT_EQ(m.pixel, std::lround((m.value - 1e7) / 0.1));
            ++majors;
        }
    EXPECT_EQ(majors, 7);  // 1e7 .. 1e7 + 60
}

// Major marks are red full-height lines at the columns (rows) of their drawing values in the view; labels
// appear beside the minor marks only when a division is wide enough.
TEST_F(ViewRulersTest, MarksLieAtTheDrawingCoordinatesAndLabelsFollowTheDivisionWidth) {
    struct Case {
        double unitsPerPixel;
        double step;
        bool minorLabels, middleLabels, dots;
    };
    const Case cases[] = {
        {1.0, 100, false, false, false},   // divisions of 10 pixels: no minor label, not even the middle one
        {0.5, 100, false, true, false},    // 20 pixels: the middle label only
        {0.25, 100, true, true, false},    // 40 pixels: every label, no dots yet
        {0.2, 100, true, true, true},      // 50 pixels: dots split the divisions
    };
    // With the border flag the rulers draw their share of the border line; the marks still follow the
    // client area wherever the window puts it.
    for (int flags : {int(VzWindow::kStyleRulers), VzWindow::kStyleRulers | VzWindow::kStyleBorder}) {
        SCOPED_TRACE(flags);
        Make(flags, 760);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.unitsPerPixel);
            View().ZoomCenterScale(100, 100, c.unitsPerPixel);
            ASSERT_DOUBLE_EQ(View().UnitsPerPixel(), c.unitsPerPixel);
            const VzBitmap picture = Grab();
            const int rulerTop = FrameOriginInHost(VzWindow::kFrameTop).y;
            const int rulerLeft = FrameOriginInHost(VzWindow::kFrameLeft).x;
            const VzDRect visible = View().Visible();
            int checked = 0;
            for (double v = std::ceil(visible.x0 / c.step) * c.step; v + 0.6 * c.step <= visible.x1; v += c.step) {
                const int x = HostColumnOf(v);
                if (x < rulerLeft + 40)
                    continue;
                ++checked;
                // The mark runs from the view's edge to the ruler's top; the columns beside it are not red.
                for (int row = 1; row < 19; ++row)
                    EXPECT_EQ(picture.PixelColor(x, rulerTop + row), kRed) << v << " row " << row;
                EXPECT_NE(picture.PixelColor(x - 1, rulerTop + 4), kRed) << v;
                EXPECT_NE(picture.PixelColor(x + 1, rulerTop + 4), kRed) << v;
                // The major label ends just left of its mark.
                EXPECT_GT(CountColor(picture, {x - 12, rulerTop + 1, x, rulerTop + 13}, kBlack), 0) << v;
                // Third minor mark after it (short, not labelled in the narrow cases) and the middle one.
                const int third = HostColumnOf(v + 0.3 * c.step), middle = HostColumnOf(v + 0.5 * c.step);
                EXPECT_EQ(picture.PixelColor(third, rulerTop + 15), kRed);
                EXPECT_NE(picture.PixelColor(third, rulerTop + 12), kRed);
                EXPECT_EQ(picture.PixelColor(middle, rulerTop + 10), kRed);
                const int w = HostColumnOf(v + 0.1 * c.step) - HostColumnOf(v);
                EXPECT_EQ(CountColor(picture, {third - w + 2, rulerTop + 1, third, rulerTop + 13}, kBlack) > 0,
                          c.minorLabels) << v;
                EXPECT_EQ(CountColor(picture, {middle - w + 2, rulerTop + 1, middle, rulerTop + 13}, kBlack) > 0,
                          c.middleLabels) << v;
                // Dots at rows 15 and 16 inside the division after the third mark.
                EXPECT_EQ(CountColor(picture, {third + 2, rulerTop + 15, third + w - 1, rulerTop + 17}, kBlack) > 0,
                          c.dots) << v;
            }
            EXPECT_GE(checked, 1);
            // The vertical ruler: red marks across the ruler at the rows of the horizontal steps.
            checked = 0;
            for (double v = std::ceil(visible.y0 / c.step) * c.step; v <= visible.y1; v += c.step) {
                const int y = HostRowOf(v);
                if (y < rulerTop + 40 || y > rulerTop + 380)
                    continue;
                ++checked;
                for (int col = 1; col < 19; ++col)
                    EXPECT_EQ(picture.PixelColor(rulerLeft + col, y), kRed) << v << " column " << col;
                EXPECT_NE(picture.PixelColor(rulerLeft + 4, y - 1), kRed) << v;
                // Its label reads upward below the mark.
                EXPECT_GT(CountColor(picture, {rulerLeft + 1, y + 2, rulerLeft + 13, y + 14}, kBlack), 0) << v;
            }
            EXPECT_GE(checked, 1);
        }
        ASSERT_TRUE(vzDeleteWindow(h_));
        h_ = nullptr;
    }
}

TEST_F(ViewRulersTest, RulersAreBlankBeyondTheLargestStepAndFarFromZero) {
    Make(VzWindow::kStyleRulers | VzWindow::kStyleBorder);
    View().SetExtents({-1e18, -1e18, 1e18, 1e18});
    const VzRect top = {FrameOriginInHost(VzWindow::kFrameTop).x, FrameOriginInHost(VzWindow::kFrameTop).y,
                        FrameOriginInHost(VzWindow::kFrameTop).x + 581, FrameOriginInHost(VzWindow::kFrameTop).y + 19};
    View().ZoomCenterScale(0, 0, 125);
    EXPECT_GT(CountColor(Grab(), top, kRed), 0);
    View().ZoomCenterScale(0, 0, 126);
    ASSERT_EQ(View().UnitsPerPixel(), 126);
    EXPECT_EQ(CountColor(Grab(), top, kRed), 0);
    EXPECT_EQ(CountColor(Grab(), top, kBlack), 581 + 18);  // only the border along the top and the right
    View().ZoomCenterScale(1e17, 1e17, 0.01);
    ASSERT_EQ(View().Visible().CenterX(), 1e17);
    EXPECT_EQ(CountColor(Grab(), top, kRed), 0);
}

TEST_F(ViewRulersTest, SwitchingTheRulersTellsTheHostOncePerChange) {
    ASSERT_NE(vzEventSetProc(VZ_EVENT_RULERS, &OnEvent, 0, nullptr), nullptr);
    Make(0);
    EXPECT_TRUE(View().ShowRulers(true));
    EXPECT_FALSE(View().ShowRulers(true));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].type, VZ_EVENT_RULERS);
    EXPECT_EQ(g_events[0].window, h_);
    EXPECT_EQ(g_events[0].ints[0], 320);
    EXPECT_EQ(g_events[0].ints[2], 0);
    EXPECT_EQ(g_events[0].ints[3], 1);
    EXPECT_EQ(View().state().clientWidth, 581u);
    EXPECT_TRUE(View().ShowRulers(false));
    EXPECT_FALSE(View().ShowRulers(false));
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].ints[2], 1);
    EXPECT_EQ(g_events[1].ints[3], 0);
    EXPECT_EQ(View().state().clientWidth, 600u);
}

TEST_F(ViewRulersTest, TheCornerShowsItsPictureUntilTheHostRemovesIt) {
    Make(VzWindow::kStyleRulers | VzWindow::kStyleBorder);
    const VzPoint corner = FrameOriginInHost(VzWindow::kFrameLeft);
    const VzBitmap& built = *EngineBitmap(kEngineBitmapRulerCorner);
    const VzRect inside = {corner.x + 1, corner.y + 1, corner.x + 19, corner.y + 19};
    // The picture's own colours fill the corner (it has no white to leave out).
    VzBitmap picture = Grab();
    EXPECT_GT(CountColor(picture, inside, built.PixelColor(5, 8)), 0);
    EXPECT_EQ(CountColor(picture, inside, VzWindow::kFrameFill), 0);
    EXPECT_EQ(vzPropPutHandle(nullptr, 22, nullptr), 1);
    View().Redraw();
    picture = Grab();
    EXPECT_EQ(CountColor(picture, inside, VzWindow::kFrameFill), 18 * 18);
}

TEST_F(ViewRulersTest, TheCornerDrawsAPictureReadFromAFileOrMadeByTheHost) {
    Make(VzWindow::kStyleRulers | VzWindow::kStyleBorder);
    const VzPoint corner = FrameOriginInHost(VzWindow::kFrameLeft);
    const VzRect inside = {corner.x + 1, corner.y + 1, corner.x + 19, corner.y + 19};
    constexpr COLORREF kBlue = 0xFF0000, kGreen = 0x00FF00;
    // A host's picture: a green paint image with a white square in its middle, which stays see-through.
    HANDLE image = vzPaint_ImageAdd(7);
    ASSERT_TRUE(vzPaint_ImageCreate(image, 18, 18));
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            const bool white = x >= 6 && x < 12 && y >= 6 && y < 12;
            ASSERT_TRUE(vzPaint_ImageSetPixel(image, x, y, white ? 255 : 0, 255, white ? 255 : 0));
        }
    EXPECT_EQ(vzPropPutHandle(nullptr, 22, image), 1);
    EXPECT_EQ(vzPropGetHandle(nullptr, 22), image);
    View().Redraw();
    VzBitmap picture = Grab();
    EXPECT_EQ(CountColor(picture, inside, kGreen), 18 * 18 - 36);
    EXPECT_EQ(CountColor(picture, inside, VzWindow::kFrameFill), 36);
    // Deleting the host's picture leaves the corner as it was drawn.
    EXPECT_TRUE(vzPaint_ImageDelete(image));
    View().Redraw();
    EXPECT_EQ(CountColor(Grab(), inside, kGreen), 18 * 18 - 36);

    // A bitmap file: blue, drawn stretched over the corner.
    const std::string file = ScratchPath("vz_ruler_corner.bmp").string();
    CQyDib blue;
    ASSERT_TRUE(blue.Create(4, 4, 24, nullptr, false));
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            blue.SetPixel24(x, y, 0, 0, 255);
    ASSERT_TRUE(blue.SaveFile(FromUtf8(file)));
    EXPECT_EQ(vzPropPutStr(nullptr, 22, FromUtf8(file).c_str()), 1);
    View().Redraw();
    EXPECT_EQ(CountColor(Grab(), inside, kBlue), 18 * 18);
    // A file that cannot be read: the built-in picture comes back, and the write fails.
    EXPECT_EQ(vzPropPutStr(nullptr, 22, u"/no/such/corner.bmp"), 0);
    View().Redraw();
    picture = Grab();
    const VzBitmap& built = *EngineBitmap(kEngineBitmapRulerCorner);
    EXPECT_GT(CountColor(picture, inside, built.PixelColor(5, 8)), 0);
    EXPECT_EQ(CountColor(picture, inside, kBlue), 0);
    std::remove(file.c_str());
}

TEST_F(ViewRulersTest, ACornerPressFiresTheAboutEventOrShowsTheAboutBox) {
    VzTestResponder::Install([](const std::string& failure) { ADD_FAILURE() << failure; });
    Make(VzWindow::kStyleRulers);
    HWND left = View().FrameWindow(VzWindow::kFrameLeft);
    // With a host procedure: the host hears of it, no box.
    ASSERT_NE(vzEventSetProc(VZ_EVENT_ABOUT, &OnEvent, 0, nullptr), nullptr);
    ASSERT_TRUE(TestMouse(left, WM_LBUTTONDOWN, 18, 18, MK_LBUTTON));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].type, VZ_EVENT_ABOUT);
    EXPECT_EQ(g_events[0].window, h_);
    EXPECT_EQ(g_events[0].drawing, nullptr);
    // Below the corner a press does nothing.
    ASSERT_TRUE(TestMouse(left, WM_LBUTTONDOWN, 5, 19, MK_LBUTTON));
    EXPECT_EQ(g_events.size(), 1u);
    EngineEventState().Reset();

    // Without one: the view's about box, with the engine's name, version, build and file.
    std::u16string text;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& box) {
        text = box.text;
        EXPECT_EQ(box.type & MB_ICONINFORMATION, MB_ICONINFORMATION);
        return intptr_t(IDOK);
    });
    ASSERT_TRUE(TestMouse(left, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_NE(text.find(u" (x64)  ver. "), std::u16string::npos);
    EXPECT_NE(text.find(u"\n Compiled at "), std::u16string::npos);
    EXPECT_NE(text.find(u"\n Path: /"), std::u16string::npos);

    // Picture removed and no host procedure: nothing (an unexpected box would fail the test).
    EXPECT_EQ(vzPropPutHandle(nullptr, 22, nullptr), 1);
    ASSERT_TRUE(TestMouse(left, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// Without rulers the frames around a view with a tab strip draw the outer line: the left frame its top
// and left edges, the top frame its top and right edges, the right frame its right edge.
TEST_F(ViewRulersTest, PlainFramesDrawTheOuterLine) {
    Make(VzWindow::kStyleLayoutTabs);
    struct Case {
        VzWindow::Frame frame;
        VzPoint line, fill;
    };
    const Case cases[] = {
        {VzWindow::kFrameLeft, {0, 100}, {4, 100}},
        {VzWindow::kFrameLeft, {3, 0}, {3, 5}},
        {VzWindow::kFrameTop, {100, 0}, {100, 4}},
        {VzWindow::kFrameTop, {594, 3}, {590, 3}},
        {VzWindow::kFrameRight, {4, 100}, {0, 100}},
    };
    PumpWindowMessages(host_);
    for (const Case& c : cases) {
        VzBitmap frame;
        ASSERT_TRUE(GrabWindow(View().FrameWindow(c.frame), frame));
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(frame.PixelColor(c.line.x, c.line.y), VzWindow::kFrameLine);
        EXPECT_EQ(frame.PixelColor(c.fill.x, c.fill.y), VzWindow::kFrameFill);
    }
}

TEST_F(ViewRulersTest, ViewWithRulersAtThreeZooms) {
    Make(VzWindow::kStyleRulers | VzWindow::kStyleBorder, 640, 420);
    View().SetExtents({-1e5, -1e5, 1e5, 1e5});
    const double zooms[] = {0.2, 1.0, 40.0};
    const char* names[] = {"view_rulers_fine", "view_rulers_mid", "view_rulers_coarse"};
    for (int i = 0; i < 3; ++i) {
        View().ZoomCenterScale(120, 80, zooms[i]);
        ASSERT_NEAR(View().UnitsPerPixel(), zooms[i], zooms[i] * 1e-9);
        PumpWindowMessages(host_);
        SaveScreenshot(host_, names[i]);
    }
}

}  // namespace
