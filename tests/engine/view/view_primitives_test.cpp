// The view's drawing primitives as they land on pixels: point lists with repeats and closing, point
// markers in the point-display styles, dotted lines, commands' markers, circles, and translucent fills
// through the view's scratch picture.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "database/selection_settings.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace view_primitives_test {

constexpr COLORREF kPaper = 0xFFFFFF;

// A view without a window, 200 x 200 pixels over the drawing square 0..100 (half a unit per pixel), and a
// white picture with a black one-pixel pen.
struct Primitives : ::testing::Test {
    VzWindow view;
    VzBitmap picture{200, 200, VzBitmap::FromColor(kPaper)};
    VzDC dc{picture};
    void SetUp() override {
        ASSERT_TRUE(view.SetClientSize(200, 200, false));
        ASSERT_TRUE(view.ZoomWindow(VzDRect{0, 0, 100, 100}, true));
        VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
        EngineSelSettings().pickBoxSize = 4;
    }
    void TearDown() override {
        VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
        EngineSelSettings().pickBoxSize = 4;
    }
    int Painted() const {
        int n = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                n += picture.PixelColor(x, y) != kPaper;
        return n;
    }
    void Clear() { picture.Fill(VzBitmap::FromColor(kPaper)); }
};

TEST_F(Primitives, PointArraysDropRepeatsAndCloseOnlyWhenNeeded) {
    struct Case {
        const char* what;
        std::vector<VzDPoint> points;
        bool closed;
        int pixels;
    };
    const Case cases[] = {
        {"one point: a dot", {{50, 50}}, false, 1},
        {"three points on one pixel: nothing", {{50, 50}, {50.1, 50.1}, {50.2, 49.9}}, false, 0},
        {"open L", {{10, 10}, {20, 10}, {20, 20}}, false, 40},
        {"closed triangle of pixels", {{10, 10}, {20, 10}, {20, 20}}, true, 60},
        // The last point on the first pixel: no extra closing point, the outline as with `closed` unset.
        {"closed square already closed", {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}, true, 80},
        {"nothing", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        view.DrawPointArray(dc, c.points.data(), int(c.points.size()), c.closed);
        EXPECT_EQ(Painted(), c.pixels);
    }
}

TEST_F(Primitives, PointMarkerHalfSizes) {
    struct Case {
        bool negativeInPixels;
        double size;
        int half;
    };
    // Client height 200: size 0 without pixels is 0.9 % of it, truncate(0.5 + 1.8) div 2 = 1.
    const Case cases[] = {
        {true, 0, 3},    // taken as -6 pixels
        {false, 0, 1},   // taken as -0.9 %
        {false, -5, 5},  // truncate(0.5 + 10) div 2
        {true, -9, 4},   // truncate(9.5) div 2
        {false, 0.5, 0},  // one pixel
        {false, 5, 5},   // 10 pixels
        {false, 1e300, 500000},  // held at a million pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        VzWindow::PointDisplaySettings().negativeInPixels = c.negativeInPixels;
        EXPECT_EQ(view.PointHalfSize(c.size), c.half);
    }
    VzWindow::PointDisplaySettings().negativeInPixels = false;
    VzWindow::PointDisplaySettings().referenceHeight = 600;
    EXPECT_EQ(view.PointHalfSize(0), 2);  // truncate(0.5 + 5.4) div 2
}

TEST_F(Primitives, PointMarkerModes) {
    struct Case {
        int32_t mode;
        double size;
        int pixels;
    };
    const Case cases[] = {
        {0, 5, 1},        // a dot
        {1, 5, 0},        // nothing
        {2, 0.5, 1},      // a plus of half-size 0: one pixel
        {3, 0.5, 1},      // a cross of half-size 0: one pixel
        {2, 2, 9},        // h = 2: two strokes of 5 pixels sharing the centre
        {4, 5, 5},        // a tick of h = 5 upwards
        {10001, 6, 21},   // the pattern without corners
        {10000, 60, 21},  // no circle for the other pattern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Clear();
        view.DrawPoint(dc, VzDPoint{50, 50}, c.mode, c.size);
        EXPECT_EQ(Painted(), c.pixels);
    }
    // Mode 66: an outlined square of half-size 5 and a plus.
    Clear();
    view.DrawPoint(dc, VzDPoint{50, 50}, 66, 5);
    const VzPixelPoint p = view.DrawingToPixel(50, 50);
    EXPECT_NE(picture.PixelColor(p.x - 5, p.y - 5), kPaper);
    EXPECT_EQ(picture.PixelColor(p.x - 3, p.y - 3), kPaper);
    // Mode 322: filled.
    Clear();
    dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, 0x00FF00});
    view.DrawPoint(dc, VzDPoint{50, 50}, 322, 5);
    EXPECT_NE(picture.PixelColor(p.x - 3, p.y - 3), kPaper);
    // Mode 10001 from size 7 puts a filled circle under the pattern.
    Clear();
    view.DrawPoint(dc, VzDPoint{50, 50}, 10001, 7);
    EXPECT_GT(Painted(), 21);
}

TEST_F(Primitives, DottedLinesPlotEverySeventhPixelAndTheEnd) {
    view.DrawDottedPixels(dc, VzDPoint{10, 30}, VzDPoint{30, 30}, 0x0000FF);
    std::vector<int> xs;
    for (int x = 0; x < 200; ++x)
        if (picture.PixelColor(x, 30) == 0x0000FF)
            xs.push_back(x);
    EXPECT_EQ(xs, (std::vector<int>{10, 17, 24, 30}));
    EXPECT_EQ(Painted(), 4);
    // A line between pixels billions apart costs what its part inside the view does.
    Clear();
    const auto start = std::chrono::steady_clock::now();
    view.DrawDottedPixels(dc, VzDPoint{-2e9, 100}, VzDPoint{2e9, 100}, 0x0000FF);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_GE(Painted(), 28);
    EXPECT_LE(Painted(), 30);
}

TEST_F(Primitives, PickMarkersFollowThePickBoxSize) {
    const VzPixelPoint p = view.DrawingToPixel(50, 50);
    view.DrawMarker(dc, VzDPoint{50, 50}, 0);  // square of half-size 4
    EXPECT_NE(picture.PixelColor(p.x - 4, p.y - 4), kPaper);
    EXPECT_NE(picture.PixelColor(p.x + 4, p.y + 4), kPaper);
    EXPECT_EQ(Painted(), 32);
    Clear();
    view.DrawMarker(dc, VzDPoint{50, 50}, 1);  // diamond reaching 6 pixels
    EXPECT_NE(picture.PixelColor(p.x - 6, p.y), kPaper);
    EXPECT_EQ(picture.PixelColor(p.x - 7, p.y), kPaper);
    Clear();
    EngineSelSettings().pickBoxSize = 0;
    view.DrawMarker(dc, VzDPoint{50, 50}, 0);
    EXPECT_EQ(Painted(), 1);
}

TEST_F(Primitives, CirclesAndArcsLieOnTheirRadius) {
    const VzPixelPoint c = view.DrawingToPixel(50, 50);
    view.DrawCircle(dc, CGeCircle{20, 50, 50}, 600);  // 40 pixels
    int off = 0, on = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (picture.PixelColor(x, y) != kPaper) {
                ++on;
                off += std::abs(std::hypot(x - c.x, y - c.y) - 40.0) > 1.5;
            }
    EXPECT_GT(on, 200);
    EXPECT_EQ(off, 0);
    Clear();
    CGeArc arc;
    ASSERT_TRUE(arc.Set(CGePoint{50, 50}, 20, 0, M_PI / 2));  // the upper right quarter
    view.DrawArc(dc, arc);
    EXPECT_NE(picture.PixelColor(c.x + 40, c.y - 1), kPaper);
    EXPECT_NE(picture.PixelColor(c.x + 28, c.y - 28), kPaper);
    EXPECT_EQ(picture.PixelColor(c.x - 28, c.y + 28), kPaper);
}

TEST_F(Primitives, TranslucentFillsBlendThroughTheScratchPictureOnly) {
    auto rectanglePath = [&] {
        dc.BeginPath();
        const VzPoint square[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
        dc.Polygon(square, 4);
        dc.EndPath();
    };
    rectanglePath();
    EXPECT_FALSE(view.FillPathTranslucent(dc, 0x0000FF, 128)) << "no scratch picture";
    dc.AbortPath();
    EXPECT_EQ(Painted(), 0);
    ASSERT_TRUE(view.CreateAlphaBuffer(dc));
    rectanglePath();
    EXPECT_TRUE(view.FillPathTranslucent(dc, 0x0000FF, 128));
    const COLORREF inside = picture.PixelColor(40, 40);
    EXPECT_EQ(inside & 0xFF, 0xFFu);                              // red stays
    EXPECT_NEAR(double((inside >> 8) & 0xFF), 127, 2);            // green halved
    EXPECT_EQ(picture.PixelColor(10, 10), kPaper);                // outside the path
    EXPECT_EQ(picture.PixelColor(100, 100), kPaper);
    // The clip region is whole again: a line outside the path draws.
    dc.MoveTo(100, 5);
    dc.LineTo(150, 5);
    EXPECT_NE(picture.PixelColor(120, 5), kPaper);
    view.FreeAlphaBuffer();
    EXPECT_FALSE(view.HasAlphaBuffer());
    // A client too large for a scratch picture leaves translucent fills undrawn instead of failing.
    ASSERT_TRUE(view.SetClientSize(100000, 100000, false));
    EXPECT_FALSE(view.CreateAlphaBuffer(dc));
}

}  // namespace view_primitives_test
