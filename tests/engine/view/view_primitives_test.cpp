// The view's drawing primitives as they land on pixels: point lists with repeats and closing, point
// markers in the point-display styles, dotted lines, commands' markers, circles, and translucent fills
// through the view's scratch picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "api/global_props.h"
#include "api/vizenta.h"
#include "database/selection_settings.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"
#include "database/qy_dib.h"
#include "view/view_settings.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "support/cpu_time.h"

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
    int CountRed() const {
        int n = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                n += picture.PixelColor(x, y) == 0x0000FF;
        return n;
    }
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

TEST_F(Primitives, GlobalPropertiesSetThePointDisplay) {
    ASSERT_EQ(vzPropPutBool(nullptr, 29, 1), 1);
    EXPECT_EQ(view.PointHalfSize(0), 3);  // -6 pixels
    ASSERT_EQ(vzPropPutInt(nullptr, 191, 0x00FF00), 1);  // centre of pattern 10001
    ASSERT_EQ(vzPropPutInt(nullptr, 196, 0x123456), 1);  // ring of pattern 10000
    view.DrawPoint(dc, VzDPoint{50, 50}, 10001, 1);
    view.DrawPoint(dc, VzDPoint{20, 20}, 10000, 1);
    const VzPixelPoint a = view.DrawingToPixel(50, 50), b = view.DrawingToPixel(20, 20);
    EXPECT_EQ(picture.PixelColor(a.x, a.y), 0x00FF00u);
    EXPECT_EQ(picture.PixelColor(b.x + 2, b.y + 1), 0x123456u);
    EngineGlobalProps().Reset();
    EXPECT_FALSE(VzWindow::PointDisplaySettings().negativeInPixels);
    EXPECT_EQ(vzPropGetInt(nullptr, 191), 0xFFD2D2);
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
    // Processor time, which a busy machine does not lengthen.
    EXPECT_LT(cpu_time::SecondsOf([&] { view.DrawDottedPixels(dc, VzDPoint{-2e9, 100}, VzDPoint{2e9, 100}, 0x0000FF); }),
              1.0);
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


TEST_F(Primitives, PointBuffersCloseByTheirOwnFlagOrTheCalls) {
    const CGePoint triangle[3] = {{10, 10}, {20, 10}, {20, 20}};
    CGePolyline open;
    open.SetFromPoints(triangle, 3, false);
    view.PaintPointBuffer(dc, open, false);
    EXPECT_EQ(Painted(), 40);
    Clear();
    view.PaintPointBuffer(dc, open, true);
    EXPECT_EQ(Painted(), 60);
    Clear();
    CGePolyline closed;
    closed.SetFromPoints(triangle, 3, true);
    view.PaintPointBuffer(dc, closed, false);
    EXPECT_EQ(Painted(), 60);
    Clear();
    view.DrawPointList(dc, open.First());  // never closed
    EXPECT_EQ(Painted(), 40);
}

TEST_F(Primitives, MultiPolygonsOutlinedFilledAndSkippedWhilePanning) {
    PolygonList list;
    const CGePoint square[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    AddPointsPolygon(list, square, 4, true, 0);
    CItemPline* lone = AddPolygonItem(list, 0);
    lone->AddVertexXY(80, 80);
    const VzPixelPoint inside = view.DrawingToPixel(25, 25), dot = view.DrawingToPixel(80, 80);

    view.PaintMpgonOutline(dc, list);
    EXPECT_EQ(Painted(), 4 * 60 + 1);  // the closed square and the one-pixel dash of the lone point
    EXPECT_NE(picture.PixelColor(dot.x, dot.y), kPaper);
    EXPECT_EQ(picture.PixelColor(dot.x + 1, dot.y), kPaper);

    Clear();
    dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, 0x00FF00});
    view.PaintMpgonFilled(dc, list, true, false);
    EXPECT_EQ(picture.PixelColor(inside.x, inside.y), 0x00FF00u);

    // A translucent paint fill blends through the scratch picture, and draws nothing without it.
    Clear();
    view.paintFillStyle_ = 0;  // a solid paint brush (none is selected at construction)
    view.paintFillColor_ = 0x0000FF;
    view.paintFillAlpha_ = 128;
    view.PaintMpgonFilled(dc, list, true, true);
    EXPECT_EQ(Painted(), 0);
    ASSERT_TRUE(view.CreateAlphaBuffer(dc));
    view.PaintMpgonFilled(dc, list, true, true);
    const COLORREF blended = picture.PixelColor(inside.x, inside.y);
    EXPECT_EQ(blended & 0xFF, 0xFFu);
    EXPECT_NEAR(double((blended >> 8) & 0xFF), 127, 2);
    const VzPixelPoint edge = view.DrawingToPixel(10, 25);
    EXPECT_EQ(picture.PixelColor(edge.x, edge.y), 0x000000u);  // the outline with the pen
    view.FreeAlphaBuffer();
}

TEST_F(Primitives, ConstructionLinesShowTheirVisiblePartOnly) {
    struct Case {
        const char* what;
        VzDPoint p;
        double angle;
        bool ray;
        bool drawn;
        int pixels;
    };
    const Case cases[] = {
        {"horizontal line through the view", {-1e9, 50}, 0, false, true, 200},
        {"ray from the middle to the right", {50, 50}, 0, true, true, 100},
        {"ray outside pointing away", {150, 50}, 0, true, false, 0},
        {"the same line without the ray flag", {150, 50}, 0, false, true, 200},
        {"line above the view", {0, 150}, 0, false, false, 0},
        {"diagonal", {0, 0}, M_PI / 4, false, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        EXPECT_EQ(view.DrawXline(dc, c.p, c.angle, c.ray), c.drawn);
        EXPECT_NEAR(Painted(), c.pixels, 1);
    }
}

TEST_F(Primitives, PicturesInRectanglesAndAtTheirOwnSize) {
    // A missing picture with a four-point clip: its outline and the two diagonals.
    const CGePoint corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    CGePolyline clip;
    clip.SetFromPoints(corners, 4, true);
    view.PaintImage(dc, nullptr, VzDPoint{10, 10}, 40, 40, &clip);
    const VzPixelPoint centre = view.DrawingToPixel(30, 30), side = view.DrawingToPixel(30, 10);
    EXPECT_NE(picture.PixelColor(centre.x, centre.y), kPaper);
    EXPECT_NE(picture.PixelColor(side.x, side.y), kPaper);
    EXPECT_GT(Painted(), 4 * 80 + 2 * 70);

    // A 4 x 2 red picture at twice its size from (20, 20): 8 x 4 pixels up and right from the corner's pixel.
    Clear();
    CQyDib red;
    std::vector<uint8_t> pixels(4 * 2 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i + 2] = 0xFF, pixels[i + 3] = 0xFF;
    ASSERT_TRUE(red.Create(4, 2, 32, pixels.data(), false));
    view.DrawImageAtPoint(dc, red, VzDPoint{20, 20}, 2.0);
    const VzPixelPoint c = view.DrawingToPixel(20, 20);
    EXPECT_EQ(picture.PixelColor(c.x, c.y), 0x0000FFu);  // the corner's pixel is the lower-left one
    EXPECT_EQ(picture.PixelColor(c.x + 7, c.y - 3), 0x0000FFu);
    EXPECT_EQ(picture.PixelColor(c.x + 8, c.y), kPaper);
    EXPECT_EQ(picture.PixelColor(c.x, c.y - 4), kPaper);
    EXPECT_EQ(Painted(), 32);

    // In a rectangle of 50 x 25 units: 100 x 50 pixels, no outline without the picture's outline flag.
    Clear();
    view.PaintImageBox(dc, red, 10, 10, 60, 35);
    EXPECT_EQ(CountRed(), 100 * 50);
    EXPECT_EQ(Painted(), 100 * 50);
    // With it, the placeholder lines and the outline go over the pixels.
    red.outline = 1;
    view.PaintImageBox(dc, red, 10, 10, 60, 35);
    EXPECT_LT(CountRed(), 100 * 50);
    EXPECT_GT(Painted(), 100 * 50);
}

}  // namespace view_primitives_test
