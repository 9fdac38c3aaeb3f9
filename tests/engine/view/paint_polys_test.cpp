// The host draws point buffers, multi-polygons and hatch lines into a view while it paints (event 102):
// what shows, translucent fills, the box test and the auto-clear settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "service/paint_settings.h"
#include "foundation/utf_convert.h"
#include "window_api_fixture.h"
#include "windowless_view.h"

namespace paint_polys_test {

using vzapi::VZ_PROP_G_MPGON_AUTOCLEAR;
using vzapi::VZ_PROP_G_PTBUF_AUTOCLEAR;

constexpr COLORREF kBack = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00A000;

// What the host draws after the block, with the view's paint device context.
std::function<void(VzDC&)> g_paint;

void OnPaint(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->ints[0] == 1 && g_paint)
        g_paint(*static_cast<VzDC*>(r->dc));
}

class PaintPolysTest : public WindowApiTest {
protected:
    void SetUp() override {
        WindowApiTest::SetUp();
        EnginePaintSettings().Reset();
        // 400 x 200 pixels over (0, 0) - (200, 100): half a unit a pixel.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        View().SetBackgroundColor(kBack);
        View().Settings().basePointMarker = false;
        ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnPaint, 0, nullptr), nullptr);
        buf = vzPaint_CreatePtbuf();
        mpgon = vzPaint_CreateMpgon();
        hatch = vzPaint_CreateMpgon();
    }
    void TearDown() override {
        g_paint = nullptr;
        vzEventSetProc(VZ_EVENT_PAINT, nullptr, 0, nullptr);
        vzPaint_DeletePtbuf(buf);
        vzPaint_DeleteMpgon(mpgon);
        vzPaint_DeleteMpgon(hatch);
        View().paintFillColor_ = 0;
        View().paintFillAlpha_ = 255;
        EnginePaintSettings().Reset();
        WindowApiTest::TearDown();
    }
    // Renders the view into the picture; translucent fills need the view's scratch picture.
    void Render() {
        picture = VzBitmap(400, 200);
        VzDC dc(picture);
        dc.FillSolidRect(VzRect{0, 0, 400, 200}, kBack);
        const bool alpha = View().CreateAlphaBuffer(dc);
        View().RenderView(dc, VzWindow::kRenderMain);
        if (alpha)
            View().FreeAlphaBuffer();
    }
    COLORREF At(double x, double y) {
        const VzPixelPoint p = Pixel(x, y);
        return picture.PixelColor(p.x, p.y);
    }
    int Count(COLORREF color) { return CountColor(picture, color, 0, 0, 400, 200); }
    void Polygon(HANDLE m, std::initializer_list<CGePoint> points) {
        vzPaint_PtbufClear(buf);
        for (const CGePoint& p : points)
            vzPaint_PtbufAddPoint2(buf, p.x, p.y);
        ASSERT_TRUE(vzPaint_MpgonAddPgon(m, buf));
        vzPaint_PtbufClear(buf);
    }
    void Save(const std::string& name) {
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
            picture.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
    }

    HANDLE buf = nullptr;
    HANDLE mpgon = nullptr;
    HANDLE hatch = nullptr;
    VzBitmap picture;
};

// A filled square with a square hole, hatch lines at 45 degrees in a second square and a circle from a
// point buffer: each shows where it lies, the hole stays empty.
TEST_F(PaintPolysTest, FilledHoleHatchAndBuffer) {
    Polygon(mpgon, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    Polygon(mpgon, {{35, 35}, {65, 35}, {65, 65}, {35, 65}});
    HANDLE area = vzPaint_CreateMpgon();
    Polygon(area, {{110, 10}, {190, 10}, {190, 90}, {110, 90}});
    Polygon(area, {{135, 35}, {165, 35}, {165, 65}, {135, 65}});
    ASSERT_TRUE(vzPaint_HatchGen(area, hatch, 4, std::numbers::pi / 4, 0));
    ASSERT_TRUE(vzPaint_PtbufAddCircle(buf, 150, 50, 42, 64));
    View().paintFillColor_ = kRed;
    View().paintFillAlpha_ = 255;
    BOOL results[3] = {};
    g_paint = [&](VzDC& dc) {
        // An opaque fill takes the brush the host selected.
        const VzBrush brush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, kRed});
        const VzPen pen = dc.SelectPen(VzPen{PS_SOLID, 1, kBlue});
        results[0] = vzPaint_DrawMpgon(h_, mpgon, 1, 0);
        dc.SelectBrush(brush);
        results[1] = vzPaint_DrawHatch(h_, hatch);
        dc.SelectPen(VzPen{PS_SOLID, 2, kGreen});
        results[2] = vzPaint_DrawPtbuf(h_, buf, 1);
        dc.SelectPen(pen);
    };
    Render();
    Save("paint_polys_fill_hatch");
    EXPECT_EQ(results[0] + results[1] + results[2], 3);
    EXPECT_EQ(At(20, 50), kRed);
    EXPECT_EQ(At(50, 20), kRed);
    EXPECT_EQ(At(50, 50), kBack);  // the hole
    EXPECT_EQ(At(5, 5), kBack);
    // The ring is filled: 80 x 80 less 30 x 30 units, 4 pixels a square unit (edges give a little).
    EXPECT_NEAR(Count(kRed), (80 * 80 - 30 * 30) * 4, 2 * (4 * 80 + 4 * 30) * 2);
    // Hatch lines in the ring of the second square, none in its hole; the circle's pixels in green.
    int inRing = 0, inHole = 0;
    for (int x = Pixel(112, 0).x; x < Pixel(188, 0).x; ++x) {
        for (int y = Pixel(0, 88).y; y < Pixel(0, 12).y; ++y) {
            const bool hole = x > Pixel(136, 0).x && x < Pixel(164, 0).x && y > Pixel(0, 64).y && y < Pixel(0, 36).y;
            if (picture.PixelColor(x, y) == kBlue)
                ++(hole ? inHole : inRing);
        }
    }
    EXPECT_GT(inRing, 500);
    EXPECT_EQ(inHole, 0);
    EXPECT_GT(Count(kGreen), 400);
    EXPECT_EQ(At(150 + 42, 50), kGreen);
    vzPaint_DeleteMpgon(area);
}

// A translucent fill mixes with what lies under it; outline on strokes the boundary in the pen.
TEST_F(PaintPolysTest, TranslucentFillAndOutline) {
    Polygon(mpgon, {{20, 20}, {80, 20}, {80, 80}, {20, 80}});
    g_paint = [&](VzDC& dc) {
        dc.FillSolidRect(VzRect{0, 0, 400, 200}, 0x000000);  // black under the left half of the square
        dc.FillSolidRect(VzRect{Pixel(50, 0).x, 0, 400, 200}, kBack);
        vzPaint_BrushSelect(h_, vzPaint_BrushCreate(h_, 1, kRed, 0, 128));
        const VzPen pen = dc.SelectPen(VzPen{PS_SOLID, 1, kBlue});
        vzPaint_DrawMpgon(h_, mpgon, 1, 1);
        dc.SelectPen(pen);
    };
    Render();
    Save("paint_polys_translucent");
    const COLORREF onBlack = At(30, 50), onWhite = At(70, 50);
    // Red at half strength over black and over white: the red channel stays high, blue and green show
    // what lies under.
    EXPECT_NEAR(static_cast<int>(GetRValue(onBlack)), 128, 3);
    EXPECT_EQ(GetGValue(onBlack), 0);
    EXPECT_EQ(GetRValue(onWhite), 255);
    EXPECT_NEAR(static_cast<int>(GetGValue(onWhite)), 127, 3);
    EXPECT_EQ(At(20, 50), kBlue);  // the outline
}

// The painted window: a view with translucent fills on gives the host's translucent fill its scratch
// picture for every paint, so the fill shows on screen as it prints.
TEST_F(PaintPolysTest, TranslucentFillShowsInThePaintedWindow) {
    Polygon(mpgon, {{20, 20}, {80, 20}, {80, 80}, {20, 80}});
    g_paint = [&](VzDC&) {
        vzPaint_BrushSelect(h_, vzPaint_BrushCreate(h_, 1, kRed, 0, 128));
        vzPaint_DrawMpgon(h_, mpgon, 1, 0);
    };
    View().Settings().translucent = true;
    VzBitmap shot;
    ASSERT_TRUE(GrabWindow(Wnd(), shot));
    const VzPixelPoint p = Pixel(50, 50);
    const COLORREF c = shot.PixelColor(p.x, p.y);
    // Half red over the white background.
    EXPECT_EQ(GetRValue(c), 255);
    EXPECT_NEAR(static_cast<int>(GetGValue(c)), 127, 3);
    EXPECT_NEAR(static_cast<int>(GetBValue(c)), 127, 3);
    EXPECT_FALSE(View().HasAlphaBuffer());  // freed after the paint
}

// A buffer of more distinct pixels than one polyline of the view holds is drawn whole: a long run of
// points back and forth over two pixels, then a line across the view and back to the start when closed.
TEST_F(PaintPolysTest, LongBufferDrawnWhole) {
    for (int i = 0; i < 150000; ++i)
        vzPaint_PtbufAddPoint2(buf, 10.0 + 0.5 * (i % 2), 50.0);
    vzPaint_PtbufAddPoint2(buf, 190.0, 50.0);
    vzPaint_PtbufAddPoint2(buf, 190.0, 90.0);
    g_paint = [&](VzDC& dc) {
        const VzPen pen = dc.SelectPen(VzPen{PS_SOLID, 1, kBlue});
        vzPaint_DrawPtbuf(h_, buf, 1);
        dc.SelectPen(pen);
    };
    Render();
    EXPECT_EQ(At(100, 50), kBlue);  // the line after the long run
    EXPECT_EQ(At(190, 70), kBlue);
    EXPECT_EQ(At(100, 70), kBlue);  // the closing line back to the first point
    EXPECT_EQ(At(100, 30), kBack);
}

// The auto-clear settings empty what was drawn, shown or not; the hatch call never empties. Nothing is drawn
// and 0 comes back outside a paint or for foreign objects.
TEST_F(PaintPolysTest, AutoClearAndRefusals) {
    struct Case {
        bool ptbufClear, mpgonClear;
        double offset;  // moves the figures out of view
    } cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 1000}, {true, true, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ptbufClear << c.mpgonClear << c.offset);
        ASSERT_TRUE(vzPropPutBool(nullptr, VZ_PROP_G_PTBUF_AUTOCLEAR, c.ptbufClear));
        ASSERT_TRUE(vzPropPutBool(nullptr, VZ_PROP_G_MPGON_AUTOCLEAR, c.mpgonClear));
        vzPaint_MpgonClear(mpgon);
        vzPaint_MpgonClear(hatch);
        Polygon(mpgon, {{10 + c.offset, 10}, {40 + c.offset, 10}, {40 + c.offset, 40}});
        Polygon(hatch, {{50 + c.offset, 10}, {80 + c.offset, 40}});
        vzPaint_PtbufAddLine(buf, 100 + c.offset, 10, 150 + c.offset, 60);
        g_paint = [&](VzDC& dc) {
            const VzPen pen = dc.SelectPen(VzPen{PS_SOLID, 1, kBlue});
            EXPECT_TRUE(vzPaint_DrawPtbuf(h_, buf, 0));
            EXPECT_TRUE(vzPaint_DrawMpgon(h_, mpgon, 0, 1));
            EXPECT_TRUE(vzPaint_DrawHatch(h_, hatch));
            dc.SelectPen(pen);
        };
        Render();
        EXPECT_EQ(Count(kBlue) > 0, c.offset == 0);
        EXPECT_EQ(static_cast<CPtsBuffer*>(buf)->vertices.Count(), c.ptbufClear ? 0u : 2u);
        EXPECT_EQ(FirstPolygonItem(static_cast<CMpgon*>(mpgon)->polygons) == nullptr, c.mpgonClear);
        EXPECT_NE(FirstPolygonItem(static_cast<CMpgon*>(hatch)->polygons), nullptr);
        vzPaint_PtbufClear(buf);
    }
    g_paint = nullptr;
    vzPaint_PtbufAddLine(buf, 0, 0, 10, 10);
    EXPECT_FALSE(vzPaint_DrawPtbuf(h_, buf, 0));  // not painting
    EXPECT_FALSE(vzPaint_DrawMpgon(h_, mpgon, 1, 1));
    EXPECT_FALSE(vzPaint_DrawHatch(h_, hatch));
    EXPECT_EQ(static_cast<CPtsBuffer*>(buf)->vertices.Count(), 2u);
    BOOL foreign[4] = {1, 1, 1, 1};
    g_paint = [&](VzDC&) {
        foreign[0] = vzPaint_DrawPtbuf(h_, mpgon, 0);
        foreign[1] = vzPaint_DrawMpgon(h_, buf, 1, 1);
        foreign[2] = vzPaint_DrawHatch(h_, buf);
        foreign[3] = vzPaint_DrawPtbuf(buf, buf, 0);
    };
    Render();
    EXPECT_EQ(foreign[0] + foreign[1] + foreign[2] + foreign[3], 0);
}

}  // namespace paint_polys_test
