// The view's pixel <-> drawing mapping, zoom limits, limits box, zoom-previous stack, temporary zoom and
// scroll-bar arithmetic, on a view without a window.

#include <gtest/gtest.h>

#include <cmath>

#include "view/view_window.h"

namespace {

void ExpectRect(const VzDRect& r, double x0, double y0, double x1, double y1, double tol = 1e-9) {
    EXPECT_NEAR(r.x0, x0, tol);
    EXPECT_NEAR(r.y0, y0, tol);
    EXPECT_NEAR(r.x1, x1, tol);
    EXPECT_NEAR(r.y1, y1, tol);
}

class CoordSpaceTest : public ::testing::Test {
protected:
    void SetUp() override { VzWindow::ResetLastPushReason(); }
    VzWindow v;
};

TEST_F(CoordSpaceTest, NewViewShowsTheDefaultSquare) {
    EXPECT_DOUBLE_EQ(v.UnitsPerPixel(), 0.2);
    ExpectRect(v.Visible(), 0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(v.state().zoomOutLimit, 6);
    const VzDPoint p = v.PixelToDrawing(0, 0);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 100);
}

TEST_F(CoordSpaceTest, WideRectangleFitsIntoSquareClient) {
    v.ZoomRect(0, 0, 100, 10);
    EXPECT_DOUBLE_EQ(v.UnitsPerPixel(), 0.2);
    ExpectRect(v.Visible(), 0, -45, 100, 55);
}

TEST_F(CoordSpaceTest, TinyRectangleShowsAtMinimumScaleAndResizeKeepsItsCentre) {
    v.ZoomRect(10, 20, 10.00001, 20.00001);
    EXPECT_DOUBLE_EQ(v.UnitsPerPixel(), 1e-4);
    EXPECT_NEAR(v.Visible().CenterX(), 10.000005, 1e-12);
    EXPECT_NEAR(v.Visible().CenterY(), 20.000005, 1e-12);
    ASSERT_TRUE(v.SetClientSize(800, 300, true));
    EXPECT_NEAR(v.Visible().CenterX(), 10.000005, 1e-12);
    EXPECT_NEAR(v.Visible().CenterY(), 20.000005, 1e-12);
}

TEST_F(CoordSpaceTest, ClientSizeOutsideItsRangeIsRefused) {
    const struct { uint32_t w, h; bool ok; } cases[] = {
        {9, 100, false}, {100, 9, false}, {10, 10, true}, {1000000000, 10, true}, {1000000001, 10, false}};
    for (const auto& c : cases) {
        VzWindow w;
        EXPECT_EQ(w.SetClientSize(c.w, c.h, true), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(w.state().clientWidth, c.ok ? c.w : 500u);
    }
}

TEST_F(CoordSpaceTest, LimitsBoxBoundsZoomAndPan) {
    const VzDRect box{0, 0, 1000, 1000};
    v.SetLimitsBox(&box);
    EXPECT_DOUBLE_EQ(v.state().limitsScale, 2);
    v.ZoomRect(-5000, -5000, 5000, 5000);
    ExpectRect(v.Visible(), 0, 0, 1000, 1000);
    v.ZoomRect(100, 100, 300, 300);
    for (int i = 0; i < 20; ++i)
        v.Pan(200, 0);
    EXPECT_DOUBLE_EQ(v.Visible().x1, 1000);
    // Zooming out stops at the limits scale.
    for (int i = 0; i < 30; ++i)
        v.ZoomByFactor(1 / VzWindow::kZoomStep, false, 0, 0);
    EXPECT_NEAR(v.UnitsPerPixel(), 2, 1e-9);
}

TEST_F(CoordSpaceTest, ZoomExtentsIgnoresLimitsBoxForTheCallOnly) {
    const VzDRect box{0, 0, 1000, 1000};
    v.SetLimitsBox(&box);
    v.SetExtents({-3000, -1000, 3000, 1000});
    v.ZoomExtents();
    ExpectRect(v.Visible(), -3030, -3030, 3030, 3030, 1e-6);
    EXPECT_DOUBLE_EQ(v.state().limitsScale, 2);
}

TEST_F(CoordSpaceTest, ZoomByFactorKeepsThePointUnderItsPixelAndStopsAtLimits) {
    v.SetExtents({0, 0, 100, 100});
    const VzPixelPoint before = v.DrawingToPixel(30, 70);
    v.ZoomByFactor(3, true, 30, 70);
    const VzPixelPoint after = v.DrawingToPixel(30, 70);
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    for (int i = 0; i < 200; ++i)
        v.ZoomByFactor(VzWindow::kZoomStep, false, 0, 0);
    EXPECT_NEAR(v.UnitsPerPixel(), 1e-4, 1e-15);
    const VzDRect atMin = v.Visible();
    v.ZoomByFactor(VzWindow::kZoomStep, false, 0, 0);
    EXPECT_EQ(v.Visible(), atMin);
    for (int i = 0; i < 200; ++i)
        v.ZoomByFactor(0.7692307692307692, false, 0, 0);
    EXPECT_NEAR(v.UnitsPerPixel(), 6, 1e-9);  // 30 times the extents at 500 x 500
}

TEST_F(CoordSpaceTest, ZoomOutWithoutExtentsDoesNotCollapseTheView) {
    v.SetExtents({});
    v.ZoomByFactor(0.5, false, 0, 0);
    EXPECT_NEAR(v.UnitsPerPixel(), 0.4, 1e-12);
    ExpectRect(v.Visible(), -50, -50, 150, 150);
}

TEST_F(CoordSpaceTest, LockedViewRefusesChangesButStackStillPops) {
    v.PushView(0);
    v.ZoomRect(0, 0, 10, 10);
    const VzDRect shown = v.Visible();
    v.SetLocked(true);
    v.ZoomRect(0, 0, 1000, 1000);
    v.Pan(5, 5);
    v.ZoomByFactor(2, false, 0, 0);
    EXPECT_FALSE(v.ZoomWindow({1, 1, 2, 2}, true));
    EXPECT_EQ(v.Visible(), shown);
    v.ZoomPrevious();
    EXPECT_EQ(v.state().zoomStackCount, 0);
    EXPECT_EQ(v.Visible(), shown);
}

TEST_F(CoordSpaceTest, ZoomStackKeepsFiftyAndMergesRuns) {
    for (int i = 0; i < 51; ++i) {
        v.ZoomRect(i, 0, i + 10, 10);
        v.PushView(0);
    }
    EXPECT_EQ(v.state().zoomStackCount, 50);
    EXPECT_DOUBLE_EQ(v.state().zoomStack[0].CenterX(), 6);  // the first view (centre 5) was dropped
    v.PushView(0);
    EXPECT_EQ(v.state().zoomStackCount, 50);

    struct { bool startEmpty; int expected; } cases[] = {{false, 2}, {true, 2}};
    for (const auto& c : cases) {
        VzWindow w;
        VzWindow::ResetLastPushReason();
        if (!c.startEmpty) {
            w.PushView(0);
            w.ZoomRect(0, 0, 50, 50);
        }
        for (int i = 0; i < 20; ++i) {
            w.PushView(VzWindow::kPushWheel);
            w.ZoomByFactor(1.3, false, 0, 0);
        }
        // After a command push the run adds the view before its first step; from an empty stack the
        // reason is remembered only from the second step on.
        EXPECT_EQ(w.state().zoomStackCount, c.expected) << c.startEmpty;
    }
}

TEST_F(CoordSpaceTest, TemporaryZoomComesBack) {
    const VzDRect before = v.Visible();
    const VzDPoint p{20, 30};
    EXPECT_FALSE(v.BeginTempZoom(1.5, &p));
    EXPECT_FALSE(v.BeginTempZoom(101, &p));
    ASSERT_TRUE(v.BeginTempZoom(10, &p));
    ExpectRect(v.Visible(), 15, 25, 25, 35);
    EXPECT_FALSE(v.BeginTempZoom(10, &p));
    v.PushView(0);
    EXPECT_EQ(v.state().zoomStackCount, 0);
    ASSERT_TRUE(v.EndTempZoom());
    EXPECT_EQ(v.Visible(), before);
    EXPECT_FALSE(v.EndTempZoom());
}

TEST_F(CoordSpaceTest, SaveAndRestoreStateAreOneShot) {
    EXPECT_FALSE(v.RestoreState());
    ASSERT_TRUE(v.SaveState());
    EXPECT_FALSE(v.SaveState());
    v.ZoomRect(-7, -7, 7, 7);
    ASSERT_TRUE(v.RestoreState());
    ExpectRect(v.Visible(), 0, 0, 100, 100);
    EXPECT_FALSE(v.HasSavedState());
}

TEST_F(CoordSpaceTest, MinScaleBelowItsFloorIsRefused) {
    EXPECT_FALSE(v.SetMinScale(1e-11));
    EXPECT_FALSE(v.SetMinScale(std::nan("")));
    EXPECT_TRUE(v.SetMinScale(1e-10));
    EXPECT_DOUBLE_EQ(v.state().minScale, 1e-10);
}

// Round trips at the smallest and largest scales and far from the origin: the exact mapping returns a
// drawing point to 1e-9 relative, and a whole pixel's drawing point maps back to that pixel.
TEST_F(CoordSpaceTest, MappingRoundTripsAtTheLimits) {
    ASSERT_TRUE(v.SetMinScale(1e-10));
    const double centres[] = {0, 1e7, -1e7};
    const double scales[] = {1e-10, 1e-4, 1, 1e4};
    for (double c : centres) {
        for (double s : scales) {
            v.SetExtents({c - 1e9, c - 1e9, c + 1e9, c + 1e9});
            v.ZoomCenterScale(c, -c, s);
            // At 1e-10 units per pixel, 1e7 has too few digits left for the scale to be exact.
            ASSERT_NEAR(v.UnitsPerPixel(), s, s * 0.05) << c;
            for (double px : {0.0, 17.0, 250.0, 499.0}) {
                const VzDPoint d = v.PixelToDrawing(px, 499 - px);
                const VzDPoint exact = v.DrawingToPixelExact(d.x, d.y);
                const VzDPoint again = v.PixelToDrawing(exact.x, exact.y);
                EXPECT_LE(std::abs(again.x - d.x), 1e-9 * std::max(1.0, std::abs(d.x))) << c << " " << s;
                EXPECT_LE(std::abs(again.y - d.y), 1e-9 * std::max(1.0, std::abs(d.y))) << c << " " << s;
                if (c == 0 || s >= 1e-4) {  // where one pixel is wider than the coordinate's precision
                    const VzPixelPoint whole = v.DrawingToPixel(d.x, d.y);
                    EXPECT_EQ(whole.x, int32_t(px)) << c << " " << s;
                    EXPECT_EQ(whole.y, int32_t(499 - px)) << c << " " << s;
                }
            }
        }
    }
}

// Pixels left of and above the client are as wide as those inside it: the pixel of a drawing point half
// a pixel left of the origin is -1, not 0.
TEST_F(CoordSpaceTest, PixelsOutsideTheClientRoundEvenly) {
    const struct { double px; int32_t expected; } cases[] = {
        {-0.7, -1}, {-0.4, 0}, {-1.6, -2}, {0.49, 0}, {0.5, 1}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}};
    for (const auto& c : cases) {
        const VzDPoint d = v.PixelToDrawing(c.px, 0);
        EXPECT_EQ(v.DrawingToPixel(d.x, d.y).x, c.expected) << c.px;
    }
}

TEST_F(CoordSpaceTest, ScrollBarsFollowTheViewAndExtents) {
    v.SetExtents({0, 0, 1000, 100});
    v.ZoomRect(0, 0, 100, 100);
    v.UpdateScrollBars();
    EXPECT_EQ(v.HScroll().range, 5000);
    EXPECT_EQ(v.HScroll().page, 500);
    EXPECT_EQ(v.HScroll().pos, 0);
    EXPECT_EQ(v.VScroll().range, 500);
    EXPECT_EQ(v.VScroll().pos, 250);  // cannot scroll: the thumb sits in the middle

    const double y = v.Visible().y0;
    v.ScrollByRequest(true, VzWindow::kThumbTrack, 10);
    EXPECT_NEAR(v.Visible().y0, y - 10 * v.UnitsPerPixel(), 1e-9);
    const double x = v.Visible().x0;
    v.ScrollByRequest(false, VzWindow::kLineDown, 0);
    EXPECT_NEAR(v.Visible().x0, x + 16 * v.UnitsPerPixel(), 1e-9);
    v.ScrollByRequest(false, 99, 0);
    EXPECT_NEAR(v.Visible().x0, x + 16 * v.UnitsPerPixel(), 1e-9);

    // Beyond the right end of the extents the thumb stays at its last position.
    v.ZoomRect(2000, 0, 2100, 100);
    v.UpdateScrollBars();
    EXPECT_EQ(v.HScroll().pos + v.HScroll().page, v.HScroll().range);
}

TEST_F(CoordSpaceTest, LongRangesAreHalvedAndThumbMovesPanTheFullDistance) {
    v.SetExtents({0, 0, 40000, 100});  // 200000 pixels at 0.2 per pixel
    v.ZoomRect(0, 0, 100, 100);
    v.UpdateScrollBars();
    EXPECT_EQ(v.HScroll().range, 50000);
    EXPECT_EQ(v.HScroll().pixelsPerPos, 4);
    const double x = v.Visible().x0;
    v.ScrollByRequest(false, VzWindow::kThumbPosition, 10);
    EXPECT_NEAR(v.Visible().x0, x + 40 * 0.2, 1e-9);
}

TEST_F(CoordSpaceTest, NonFiniteRectanglesAreRefused) {
    const VzDRect shown = v.Visible();
    v.ZoomRect(0, 0, std::nan(""), 1);
    v.Pan(INFINITY, 0);
    v.ZoomByFactor(std::nan(""), false, 0, 0);
    EXPECT_EQ(v.Visible(), shown);
}

}  // namespace
