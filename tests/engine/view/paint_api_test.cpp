// The host's paint calls drawing into a view while it paints: pens, brushes, fonts, paint images, the
// drawing calls and paint texts, and the refusals outside a paint.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "api/api_paint_image.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "database/events.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "service/paint_settings.h"
#include "test_paths.h"
#include "view/view_paint_objects.h"
#include "window_api_fixture.h"
#include "windowless_view.h"
#include "support/scratch_path.h"

namespace paint_api_test {

constexpr COLORREF kBack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr double kPi = 3.14159265358979323846;

// What the host draws in the paint event over the block: the view and the device context the event
// hands out.
std::function<void(HANDLE view, void* dc)> g_draw;

void OnPaint(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->ints[0] == 1 && g_draw)
        g_draw(r->window, r->dc);
}

// What the host draws in the draw-cursor event.
std::function<void(HANDLE view, void* dc)> g_cursor;

void OnDrawCursor(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (g_cursor)
        g_cursor(r->window, r->dc);
}

// The hosted view of WindowApiTest (200 x 100 pixels over (0, 0)-(200, 100)) painted into a picture of
// its own, with the host's paint procedure drawing over the block.
class PaintApiTest : public WindowApiTest {
protected:
    void SetUp() override {
        WindowApiTest::SetUp();
        ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnPaint, 0, nullptr), nullptr);
        EnginePaintSettings().Reset();
        View().Settings().basePointMarker = false;
        if (!GetLoadedFont(EngineFonts(), 0))
            LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts"));
        ASSERT_NE(GetLoadedFont(EngineFonts(), 0), nullptr);
    }
    void TearDown() override {
        g_draw = nullptr;
        g_cursor = nullptr;
        EnginePaintSettings().Reset();
        WindowApiTest::TearDown();
    }
    // One render pass of the view with `draw` as the host's paint.
    void Paint(std::function<void(HANDLE, void*)> draw, const char* shot = nullptr, int width = 200,
               int height = 100) {
        g_draw = std::move(draw);
        picture_ = VzBitmap(width, height);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, width, height}, kBack);
        View().RenderView(dc, VzWindow::kRenderMain);
        g_draw = nullptr;
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"); dir && shot)
            picture_.SavePng(FromUtf8(std::string(dir) + "/" + shot + ".png"));
    }
    int Count(COLORREF c, int x0 = 0, int y0 = 0, int x1 = 200, int y1 = 100) const {
        return CountColor(picture_, c, x0, y0, x1, y1);
    }
    // The box of the pixels that are not the background: left, top, right, bottom (inclusive).
    std::vector<int> InkBox() const {
        int l = 200, t = 100, r = -1, b = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (picture_.PixelColor(x, y) != kBack) {
                    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
                }
        return {l, t, r, b};
    }
    // A red pen of the width and style, selected.
    static void Pen(HANDLE v, double width, int style = 0, COLORREF color = kRed) {
        ASSERT_TRUE(vzPaint_PenSelect(v, vzPaint_PenCreate(v, 1, color, width, style)));
    }

    VzBitmap picture_;
};

// ---- pens and brushes ----

TEST(PaintPenRules, WidthAndStyleOfAPen) {
    struct Case {
        double width;
        int32_t style, mode;
        double scale, unitsPerPixel;
        bool panningThin, printing;
        int pixels, surfaceStyle;
    };
    const Case cases[] = {
        {-3, 0, 2, 0.2, 1, false, false, 3, PS_SOLID},     // pixels
        {-11, 0, 2, 0.2, 1, false, false, 1, PS_SOLID},    // beyond 10 pixels
        {-0.5, 0, 2, 0.2, 1, false, false, 1, PS_SOLID},   // below one pixel
        {0, 2, 2, 0.2, 1, false, false, 1, PS_DOT},        // styled pens need width 0
        {0.5, 2, 2, 0.2, 1, false, false, 2, PS_SOLID},    // 0.5 / 0.2 + 0.49 = 2.99
        {0, 1, 2, 0.2, 1, false, false, 1, PS_DASH},
        {0, 4, 2, 0.2, 1, false, false, 1, PS_DASHDOTDOT},
        {0, 5, 2, 0.2, 1, false, false, 1, PS_SOLID},
        {1.0, 0, 2, 0.25, 1, false, false, 4, PS_SOLID},   // 1 / 0.25 + 0.49 = 4.49
        {1.0, 0, 1, 0.25, 0.1, false, false, 10, PS_SOLID},// by units per pixel
        {1.0, 0, 0, 0.25, 0.1, false, false, 1, PS_SOLID}, // no line weights
        {1.0, 0, 2, 0.25, 0.1, true, false, 1, PS_SOLID},  // thin while panned
        {-5, 0, 2, 0.25, 0.1, true, false, 1, PS_SOLID},
        {1.0, 0, 2, 0.25, 0.1, false, true, 10, PS_SOLID}, // printing: by the printer's pixel
        {1.0, 0, 0, 0.25, 0.1, false, true, 1, PS_SOLID},
        {std::nan(""), 0, 2, 0.25, 1, false, false, 1, PS_SOLID},
        {1e300, 0, 2, 0.25, 1, false, false, 1000, PS_SOLID},
    };
    for (const Case& c : cases) {
        VzPaintPenInput in;
        in.width = c.width;
        in.style = c.style;
        in.lineweightMode = c.mode;
        in.lineweightScale = c.scale;
        in.unitsPerPixel = c.unitsPerPixel;
        in.thinWhilePanning = c.panningThin;
        in.printing = c.printing;
        EXPECT_EQ(PaintPenWidth(in), c.pixels) << c.width << " mode " << c.mode;
        EXPECT_EQ(PaintPenStyle(c.width, c.style), c.surfaceStyle) << c.width << " style " << c.style;
    }
}

TEST(PaintPenRules, BrushStylesAndAlpha) {
    struct Case {
        int32_t style, alpha;
        int keptStyle, keptAlpha, surfaceStyle, hatch;
    };
    const Case cases[] = {
        {1, 100, 1, 255, BS_HATCHED, HS_BDIAGONAL}, {2, 100, 2, 255, BS_HATCHED, HS_CROSS},
        {3, 7, 3, 255, BS_HATCHED, HS_DIAGCROSS},   {4, 7, 4, 255, BS_HATCHED, HS_FDIAGONAL},
        {5, 7, 5, 255, BS_HATCHED, HS_HORIZONTAL},  {6, 7, 6, 255, BS_HATCHED, HS_VERTICAL},
        {0, 0, 0, 255, BS_SOLID, -1},               {0, 255, 0, 255, BS_SOLID, -1},
        {0, 128, 0, 128, BS_SOLID, -1},             {7, 128, 0, 128, BS_SOLID, -1},
        {-1, 300, 0, 255, BS_SOLID, -1},
    };
    for (const Case& c : cases) {
        const CPaintBrush b(5, 0x123456, c.style, c.alpha);
        EXPECT_EQ(b.style, c.keptStyle) << c.style;
        EXPECT_EQ(b.alpha, c.keptAlpha) << c.style << " " << c.alpha;
        EXPECT_EQ(b.brush.style, c.surfaceStyle);
        if (c.hatch >= 0)
            EXPECT_EQ(b.brush.hatch, c.hatch);
        EXPECT_EQ(b.brush.color, 0x123456u);
    }
}

TEST_F(PaintApiTest, PenWidthsAndStylesOnThePicture) {
    // Vertical lines at x = 20 (3 pixels), 60 (dotted), 100 (width 0.5 in mode 2 at scale 0.2: 2 pixels)
    // and 140 (default pen of another colour): the row through the middle and the run down the line.
    View().Settings().lineWeightMode = 2;
    View().Settings().lineWeightScale = 0.2;
    Paint([](HANDLE v, void*) {
        Pen(v, -3);
        vzPaint_DrawLine(v, 20, 10, 20, 90);
        Pen(v, 0, 2);
        vzPaint_DrawLine(v, 60, 10, 60, 90);
        Pen(v, 0.5, 2);
        vzPaint_DrawLine(v, 100, 10, 100, 90);
    }, "paint_pens");
    EXPECT_EQ(Count(kRed, 10, 50, 30, 51), 3);
    for (int y = 10; y < 90; ++y)
        EXPECT_LE(Count(kRed, 50, y, 70, y + 1), 1);
    const int dotted = Count(kRed, 55, 10, 65, 90);
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, 60);  // gaps
    EXPECT_EQ(Count(kRed, 90, 50, 110, 51), 2);
    EXPECT_EQ(Count(kRed, 95, 12, 105, 88), 2 * 76);  // solid
}

TEST_F(PaintApiTest, RectanglesLinesAndPickBoxSquare) {
    Paint([](HANDLE v, void*) {
        Pen(v, -1);
        EXPECT_TRUE(vzPaint_DrawRect2(v, 10, 10, 50, 40));
        // Width 0: twice the pick box (4 pixels) whatever the height.
        EXPECT_TRUE(vzPaint_DrawRect(v, 100, 50, 0, 30));
        EXPECT_TRUE(vzPaint_DrawRect(v, 160, 50, 20, 10));
    }, "paint_rects");
    // Outline only: the inside stays background.
    EXPECT_EQ(Count(kRed, 12, 62, 48, 88), 0);
    EXPECT_GT(Count(kRed, 9, 59, 52, 92), 2 * 38 + 2 * 28);
    const VzPixelPoint c = Pixel(100, 50);
    EXPECT_EQ(Count(kRed, c.x - 4, c.y - 4, c.x + 5, c.y + 5), 32);  // a 9 x 9 outline
    EXPECT_EQ(Count(kRed, c.x - 10, c.y - 20, c.x + 10, c.y - 5), 0);
    const VzPixelPoint d = Pixel(160, 50);
    EXPECT_EQ(Count(kRed, d.x - 10, d.y - 5, d.x + 11, d.y + 6), 2 * 21 + 2 * 9);
}

TEST_F(PaintApiTest, PointsOnTheVisibleEdgeAreRefused) {
    Paint([](HANDLE v, void*) {
        Pen(v, -1);
        EXPECT_TRUE(vzPaint_DrawPoint(v, 100, 50, 2, -5));
        EXPECT_FALSE(vzPaint_DrawPoint(v, 0, 50, 2, -5));     // on the left edge
        EXPECT_FALSE(vzPaint_DrawPoint(v, 250, 50, 2, -5));   // outside
        EXPECT_FALSE(vzPaint_DrawPoint(v, 100, 100, 2, -5));  // on the top edge
        EXPECT_TRUE(vzPaint_DrawXline(v, 100, 20, 0, 0));
        EXPECT_FALSE(vzPaint_DrawXline(v, 100, 500, 0, 0));   // misses the view
    });
    EXPECT_GT(Count(kRed, 0, Pixel(0, 20).y, 200, Pixel(0, 20).y + 1), 190);
    EXPECT_GT(Count(kRed, 90, 40, 110, 60), 0);
    EXPECT_EQ(Count(kRed, 0, 40, 10, 60), 0);
}

TEST_F(PaintApiTest, PensAndBrushesBelongToOnePaintOfOneView) {
    HANDLE pen = nullptr, brush = nullptr;
    Paint([&](HANDLE v, void*) {
        pen = vzPaint_PenCreate(v, 7, kRed, -2, 0);
        brush = vzPaint_BrushCreate(v, 8, kGreen, 3, 90);
        ASSERT_NE(pen, nullptr);
        ASSERT_NE(brush, nullptr);
        EXPECT_TRUE(vzPaint_PenSelectID(v, 7));
        EXPECT_FALSE(vzPaint_PenSelectID(v, 8));
        EXPECT_TRUE(vzPaint_BrushSelectID(v, 8));
        EXPECT_EQ(View().paintFillColor_, kGreen);
        EXPECT_EQ(View().paintFillStyle_, 3);
        EXPECT_EQ(View().paintFillAlpha_, 255);
        EXPECT_FALSE(vzPaint_BrushSelect(v, pen));  // a pen is no brush
        EXPECT_FALSE(vzPaint_PenSelect(v, brush));
        EXPECT_EQ(View().PaintPenCount(), 1u);
    });
    // Emptied at the end of the pass; the fill keeps the last brush's values.
    EXPECT_EQ(View().PaintPenCount(), 0u);
    EXPECT_EQ(View().PaintBrushCount(), 0u);
    EXPECT_EQ(View().paintFillColor_, kGreen);
    Paint([&](HANDLE v, void*) {
        EXPECT_FALSE(vzPaint_PenSelect(v, pen));  // of the earlier paint
        EXPECT_FALSE(vzPaint_BrushSelect(v, brush));
        EXPECT_FALSE(vzPaint_PenSelectID(v, 7));
    });

    // A second view painting inside the first one's paint: the first view's pen is not the second's.
    HWND host2 = TestMakeHostWidget(100, 100);
    HANDLE second = vzCreateWindow(host2, 0);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(vzWndResize(second, 0, 0, 100, 100));
    int selectedInSecond = -1;
    Paint([&](HANDLE v, void*) {
        if (v == second) {
            selectedInSecond = vzPaint_PenSelect(v, pen);
            return;
        }
        pen = vzPaint_PenCreate(v, 7, kRed, -2, 0);
        VzBitmap other(100, 100);
        VzDC dc(other);
        VzWindow::FromHandle(second)->RenderView(dc, VzWindow::kRenderMain);
        EXPECT_TRUE(vzPaint_PenSelect(v, pen));  // still the first view's, painting again
    });
    EXPECT_EQ(selectedInSecond, 0);
    vzDeleteWindow(second);
    TestDestroyHostWidget(host2);
}

TEST_F(PaintApiTest, PrintingTurnsNearWhiteBlack) {
    VzWindow& view = View();
    VzBitmap surface(10, 10);
    VzDC dc(surface);
    const VzWindow::PaintDCState state = view.BeginPaintDC(dc);
    view.printMode_ = true;
    EXPECT_EQ(view.CreatePaintPen(1, 0xFAFAFA, 0, 0)->pen.color, 0u);
    EXPECT_EQ(view.CreatePaintPen(1, 0xF9FAFA, 0, 0)->pen.color, 0xF9FAFAu);
    EXPECT_EQ(view.CreatePaintBrush(1, 0xFFFFFF, 0, 255)->color, 0u);
    EXPECT_EQ(view.CreatePaintBrush(1, 0xFEFFFF, 0, 255)->color, 0xFEFFFFu);
    view.printMode_ = false;
    EXPECT_EQ(view.CreatePaintPen(1, 0xFAFAFA, 0, 0)->pen.color, 0xFAFAFAu);
    view.EndPaintDC(dc, state);
    view.ClearPaintObjects();
    EXPECT_EQ(view.CreatePaintPen(1, 0, 0, 0), nullptr);
}

// ---- device contexts ----

TEST_F(PaintApiTest, TheDeviceContextOfAnEventIsRefusedOnceItEnded) {
    void* handed = nullptr;
    COLORREF during = 0;
    Paint([&](HANDLE, void* dc) {
        handed = dc;
        during = vzPaint_SetPixel(dc, 5, 5, kGreen);
    });
    EXPECT_EQ(during, kGreen);
    EXPECT_EQ(picture_.PixelColor(5, 5), kGreen);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(vzPaint_SetPixel(handed, 6, 6, kGreen), CLR_INVALID);  // stale
    EXPECT_EQ(vzPaint_SetPixel(h_, 6, 6, kGreen), CLR_INVALID);      // a view is no device context
    EXPECT_EQ(vzPaint_SetPixel(nullptr, 6, 6, kGreen), CLR_INVALID);
}

// The draw-cursor event hands out the overlay's device context and lets the host draw with pens of its
// own; both end with the event.
TEST_F(PaintApiTest, DrawCursorEventPaintsAndEmptiesItsPens) {
    View().SetEditMode(false);  // the command cursor, not the pick box
    void* handed = nullptr;
    size_t pensDuring = 0;
    int drew = 0;
    g_cursor = [&](HANDLE v, void* dc) {
        handed = dc;
        vzPaint_PenSelect(v, vzPaint_PenCreate(v, 1, kGreen, -3, 0));
        drew = vzPaint_DrawLine(v, 10, 10, 190, 10);
        pensDuring = View().PaintPenCount();
        EXPECT_EQ(vzPaint_SetPixel(dc, 5, 5, kGreen), kGreen);
    };
    ASSERT_NE(vzEventSetProc(VZ_EVENT_DRAWCURSOR, &OnDrawCursor, 0, nullptr), nullptr);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 100, 50, 0));
    EXPECT_EQ(drew, 1);
    EXPECT_EQ(pensDuring, 1u);
    EXPECT_EQ(View().PaintPenCount(), 0u);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(vzPaint_SetPixel(handed, 1, 1, kGreen), CLR_INVALID);
    EXPECT_EQ(vzPaint_DrawLine(h_, 10, 10, 190, 10), 0);
    const VzBitmap* screen = WindowBackBuffer(Wnd());
    ASSERT_NE(screen, nullptr);
    const VzPixelPoint p = Pixel(50, 10);
    EXPECT_EQ(CountColor(*screen, kGreen, p.x, p.y - 3, p.x + 1, p.y + 4), 3);
}

// ---- refusals ----

TEST_F(PaintApiTest, ViewCallsOutsideAPaintFail) {
    HANDLE image = vzPaint_ImageAdd(1);
    HANDLE font = vzPaint_FontOpenVZ(u"simplex");
    const std::vector<std::pair<const char*, std::function<int(HANDLE)>>> calls = {
        {"PenCreate", [](HANDLE v) { return vzPaint_PenCreate(v, 1, 0, 0, 0) != nullptr; }},
        {"PenSelectID", [](HANDLE v) { return int(vzPaint_PenSelectID(v, 1)); }},
        {"BrushCreate", [](HANDLE v) { return vzPaint_BrushCreate(v, 1, 0, 0, 255) != nullptr; }},
        {"BrushSelectID", [](HANDLE v) { return int(vzPaint_BrushSelectID(v, 1)); }},
        {"FontSelect", [&](HANDLE v) { return int(vzPaint_FontSelect(v, font)); }},
        {"DrawLine", [](HANDLE v) { return int(vzPaint_DrawLine(v, 0, 0, 10, 10)); }},
        {"DrawRect", [](HANDLE v) { return int(vzPaint_DrawRect(v, 5, 5, 2, 2)); }},
        {"DrawRect2", [](HANDLE v) { return int(vzPaint_DrawRect2(v, 0, 0, 10, 10)); }},
        {"DrawXline", [](HANDLE v) { return int(vzPaint_DrawXline(v, 5, 5, 0, 0)); }},
        {"DrawPoint", [](HANDLE v) { return int(vzPaint_DrawPoint(v, 5, 5, 2, 3)); }},
        {"DrawPickBox", [](HANDLE v) { return int(vzPaint_DrawPickBox(v)); }},
        {"DrawCPrompt", [](HANDLE v) { return int(vzPaint_DrawCPrompt(v, 5, 5, 0, u"x")); }},
        {"DrawText", [](HANDLE v) { return int(vzPaint_DrawText(v, 5, 5, u"x")); }},
        {"DrawImage", [&](HANDLE v) { return int(vzPaint_DrawImage(v, image, 0, 0, 1, 0, 0, nullptr)); }},
        {"DrawImage2", [&](HANDLE v) { return int(vzPaint_DrawImage2(v, image, 0, 0, 10, 0, 0, 0, nullptr)); }},
    };
    for (HANDLE v : {h_, HANDLE{nullptr}, HANDLE{image}})
        for (const auto& [name, call] : calls)
            EXPECT_EQ(call(v), 0) << name;
    // The same calls succeed while the view paints (the image and font handles are good).
    Paint([&](HANDLE v, void*) {
        for (const auto& [name, call] : calls)
            EXPECT_NE(call(v), 0) << name;
        EXPECT_FALSE(vzPaint_DrawImage(v, font, 0, 0, 1, 0, 0, nullptr));  // not an image
        EXPECT_FALSE(vzPaint_FontSelect(v, image));                        // not a font
        EXPECT_FALSE(vzPaint_DrawImage2(v, image, 0, 0, 0, -1, 0, 0, nullptr));
        EXPECT_FALSE(vzPaint_DrawText2(v, 0, 0, 100, 0, 11, u"AB"));  // always 0
        EXPECT_FALSE(vzPaint_DrawArcText(v, u"AB", 100, 50, 30, 0, 1, 5, 1, 0));
        // No circle to lay a text along, and a picture without pixels: nothing drawn.
        vzPaint_PenSelect(v, vzPaint_PenCreate(v, 1, kRed, -1, 0));
        vzPaint_DrawArcText(v, u"AB", 100, 50, 0, 0, 1, 5, 1, 0);
        vzPaint_DrawArcText(v, u"AB", 100, 50, -5, 0, 0, 5, 1, 0);
        vzPaint_DrawArcText(v, u"AB", 100, 50, 30, std::nan(""), 0, 5, 1, 0);
        HANDLE empty = vzPaint_ImageAdd(2);
        EXPECT_FALSE(vzPaint_ImageCreate(empty, 0, 0));
        EXPECT_FALSE(vzPaint_DrawImage2(v, empty, 0, 0, 10, 10, 0, 0, nullptr));
        EXPECT_TRUE(vzPaint_DrawImage(v, empty, 0, 0, 1, 0, 0, nullptr));
        vzPaint_ImageDelete(empty);
    });
    EXPECT_EQ(Count(kRed), 0);
    EXPECT_TRUE(vzPaint_ImageDelete(image));
    EXPECT_TRUE(vzPaint_FontClose(font));
}

// ---- paint images ----

TEST_F(PaintApiTest, ImageListAndPictureOperations) {
    HANDLE a = vzPaint_ImageAdd(5);
    HANDLE b = vzPaint_ImageAdd(5);
    HANDLE c = vzPaint_ImageAdd(-2);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(vzPaint_ImageGetByID(5), a);  // the first one added
    EXPECT_EQ(vzPaint_ImageGetByID(-2), c);
    EXPECT_EQ(vzPaint_ImageGetFirst(), a);
    EXPECT_EQ(vzPaint_ImageGetNext(a), b);
    EXPECT_EQ(vzPaint_ImageGetNext(c), nullptr);
    EXPECT_EQ(vzPropGetInt(c, 4001), -2);
    EXPECT_EQ(vzPropGetInt(a, 4404), 100);
    EXPECT_EQ(vzPropGetInt(a, 4406), 100);
    EXPECT_EQ(vzPropGetInt(a, 4402), 0);

    struct Case {
        const char* what;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"SetPixel inside", vzPaint_ImageSetPixel(a, 99, 99, 0x1FF, 2, 3), 1},  // cut to the low byte
        {"SetPixel x = width", vzPaint_ImageSetPixel(a, 100, 0, 1, 2, 3), 0},
        {"SetPixel y = height", vzPaint_ImageSetPixel(a, 0, 100, 1, 2, 3), 0},
        {"SetPixel negative", vzPaint_ImageSetPixel(a, -1, 0, 1, 2, 3), 0},
        {"SetPixel not an image", vzPaint_ImageSetPixel(h_, 0, 0, 1, 2, 3), 0},
        {"Rotate by 0", vzPaint_ImageRotate(a, 0.0), 0},
        {"Rotate by NaN", vzPaint_ImageRotate(a, std::nan("")), 0},
        {"Create 1 pixel wide", vzPaint_ImageCreate(b, 1, 50), 0},
        {"Resize 1 pixel high", vzPaint_ImageResize(a, 50, 1, 1), 0},
        {"Load a missing file", vzPaint_ImageLoad(a, u"/nonexistent/picture.bmp"), 0},
        {"Load without a name", vzPaint_ImageLoad(a, nullptr), 0},
        {"Copy onto itself", vzPaint_ImageCopy(a, a), 1},
        {"Copy from a non-image", vzPaint_ImageCopy(h_, a), 0},
        {"Gray of a non-image", vzPaint_ImageGray(h_), 0},
        {"Flip", vzPaint_ImageFlip(c, 1, 1), 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.result, k.expected) << k.what;
    const CQyDib& pa = CPaintImage::FromHandle(a)->picture;
    uint8_t r = 0, g = 0, bl = 0;
    pa.GetPixel24(99, 99, r, g, bl);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(bl, 3);
    EXPECT_EQ(pa.Width(), 100);  // the failed operations left it alone
    // A failed create leaves the picture empty.
    EXPECT_EQ(vzPropGetInt(b, 4404), 0);

    // The picture file round trip: name kept, size taken over; an empty name reloads it.
    const std::string file = ScratchPath("paint_image.bmp").string();
    ASSERT_TRUE(pa.SaveFile(FromUtf8(file)));
    EXPECT_TRUE(vzPaint_ImageCreate(c, 30, 20));
    EXPECT_TRUE(vzPaint_ImageLoad(c, FromUtf8(file).c_str()));
    EXPECT_EQ(vzPropGetInt(c, 4404), 100);
    EXPECT_EQ(std::u16string(vzPropGetStr(c, 4401)), FromUtf8(file));
    EXPECT_TRUE(vzPaint_ImageCreate(c, 30, 20));
    EXPECT_TRUE(vzPaint_ImageLoad(c, u""));
    EXPECT_EQ(vzPropGetInt(c, 4406), 100);
    EXPECT_TRUE(vzPaint_ImageCopy(c, b));
    EXPECT_EQ(std::u16string(vzPropGetStr(b, 4401)), FromUtf8(file));
    std::filesystem::remove(file);

    // A grey picture has 8 bits a pixel: no pixel of it is set.
    EXPECT_TRUE(vzPaint_ImageGray(c));
    EXPECT_EQ(CPaintImage::FromHandle(c)->picture.BitCount(), 8u);
    EXPECT_FALSE(vzPaint_ImageSetPixel(c, 1, 1, 1, 2, 3));
    for (HANDLE h : {a, b, c})
        EXPECT_TRUE(vzPaint_ImageDelete(h));
    EXPECT_FALSE(vzPaint_ImageDelete(a));
    EXPECT_EQ(vzPaint_ImageGetNext(a), nullptr);
    EXPECT_EQ(vzPaint_ImageGetFirst(), nullptr);
    std::remove(file.c_str());
}

TEST_F(PaintApiTest, CornerBufferOfARotatedPicture) {
    HANDLE image = vzPaint_ImageAdd(1);
    ASSERT_TRUE(vzPaint_ImageCreate(image, 200, 100));
    EXPECT_EQ(vzPaint_ImageGetPtbuf(image, 0.0), nullptr);
    struct Case {
        int width, height;
        double angle;
        std::vector<CGePoint> points;
    };
    // The unrotated corners inside the rotated picture's box. The values of the turned cases come from
    // shapely (the corners turned with affinity.rotate, mapped into the box of the result).
    const Case cases[] = {
        {200, 100, kPi / 2, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
        {200, 100, kPi, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
        {200, 100, 0.3, {{0.133950285352, 0}, {0, 0.617790195659}, {0.866049714648, 1}, {1, 0.382209804341}}},
        {64, 48, -2.0, {{0.378963020359, 1}, {1, 0.744466843743}, {0.621036979641, 0}, {0, 0.255533156257}}},
        {100, 100, kPi / 6, {{0.366025403784, 0}, {0, 0.633974596216}, {0.633974596216, 1}, {1, 0.366025403784}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(vzPaint_ImageCreate(image, c.width, c.height));
        HANDLE buffer = vzPaint_ImageGetPtbuf(image, c.angle);
        const CPtsBuffer* pts = PtbufFromHandle(buffer);
        ASSERT_NE(pts, nullptr);
        ASSERT_EQ(pts->vertices.Count(), 4u);
        EXPECT_FALSE(pts->vertices.IsClosed());
        size_t i = 0;
        for (const CGeVertex* v = pts->vertices.First(); v; v = v->Next(), ++i) {
            EXPECT_NEAR(v->x, c.points[i].x, 1e-9) << c.angle << " point " << i;
            EXPECT_NEAR(v->y, c.points[i].y, 1e-9) << c.angle << " point " << i;
        }
        DeletePointBuffer(PtbufFromHandle(buffer));
    }
    vzPaint_ImageDelete(image);
}

TEST_F(PaintApiTest, ImageModesAndClipBuffers) {
    // A 100 x 100 picture, all red, drawn at scale 0.4: a 40 x 40 square.
    HANDLE image = vzPaint_ImageAdd(1);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            vzPaint_ImageSetPixel(image, x, y, 255, 0, 0);
    vzPaint_ImageSetPixel(image, 0, 0, 0, 255, 0);  // one green corner pixel
    HANDLE triangle = NewPointBuffer();
    HANDLE outside = NewPointBuffer();
    CPtsBuffer* tri = PtbufFromHandle(triangle);
    CPtsBuffer* out = PtbufFromHandle(outside);
    ASSERT_TRUE(tri && out);
    for (CGePoint p : {CGePoint{0, 0}, CGePoint{1, 0}, CGePoint{0, 1}})
        tri->vertices.AddVertex(p);
    for (CGePoint p : {CGePoint{0, 0}, CGePoint{1.2, 0}, CGePoint{1, 1}, CGePoint{0, 1}})
        out->vertices.AddVertex(p);
    struct Case {
        int mode, value;
        HANDLE clip;
        int red;  // pixels of pure red in the square
    };
    const Case cases[] = {
        {0, 0, nullptr, 1600},
        {2, 0, nullptr, 1600},      // alpha 0 is no alpha: opaque
        {2, 128, nullptr, 0},       // half red over black
        {1, 0x0000FF, nullptr, 0},  // red is the key colour: nothing but the green pixel
        {0, 0, triangle, 820},      // the lower-left half
        {0, 0, outside, 1600},      // a point outside the unit square: unclipped
        {0, 0, h_, 1600},           // not a point buffer: ignored
    };
    for (const Case& c : cases) {
        Paint([&](HANDLE v, void*) {
            EXPECT_TRUE(vzPaint_DrawImage(v, image, 20, 20, 0.4, c.mode, c.value, c.clip));
            // Invisible images still answer 1.
            EXPECT_TRUE(vzPaint_DrawImage(v, image, 500, 20, 0.4, 0, 0, nullptr));
        }, c.clip == triangle ? "paint_image_clip" : nullptr);
        const int red = Count(kRed, 10, 30, 70, 90);
        if (c.clip == triangle)
            EXPECT_NEAR(red, c.red, 40);
        else
            EXPECT_EQ(red, c.red) << c.mode << " " << c.value;
        if (c.mode == 2 && c.value == 128) {
            const COLORREF half = picture_.PixelColor(40, 60);
            EXPECT_NEAR(int(half & 0xFF), 128, 2);
            EXPECT_EQ(half & 0xFFFF00, 0u);
        }
        if (c.mode == 1)
            EXPECT_EQ(Count(kGreen, 10, 30, 70, 90), 0);  // the green pixel is scaled away at 0.4
        // The mode applied to that one call.
        EXPECT_EQ(CPaintImage::FromHandle(image)->picture.drawMode, uint32_t(kDibDrawOpaque));
    }
    // DrawImage2 scales to the width, else to the height.
    Paint([&](HANDLE v, void*) {
        EXPECT_TRUE(vzPaint_DrawImage2(v, image, 100, 20, 50, 0, 0, 0, nullptr));
        EXPECT_TRUE(vzPaint_DrawImage2(v, image, 160, 20, 0, 20, 0, 0, nullptr));
    }, "paint_image2");
    EXPECT_EQ(Count(kRed, 90, 20, 155, 90), 2500);
    EXPECT_EQ(Count(kRed, 155, 20, 200, 90), 400);
    DeletePointBuffer(tri);
    DeletePointBuffer(out);
    vzPaint_ImageDelete(image);
}

// ---- fonts ----

TEST_F(PaintApiTest, FontsOpenCloseAndTheirProperties) {
    HANDLE vz = vzPaint_FontOpenVZ(u"SIMPLEX");
    ASSERT_NE(vz, nullptr);
    EXPECT_TRUE(vzPropGetBool(vz, 603));
    EXPECT_GT(vzPropGetInt(vz, 607), 50);
    EXPECT_EQ(std::u16string(vzPropGetStr(vz, 602)), u"simplex");
    // A name nothing answers to still opens: a copy of the first built-in font.
    HANDLE missing = vzPaint_FontOpenVZ(u"no such font");
    ASSERT_NE(missing, nullptr);
    EXPECT_GT(vzPropGetInt(missing, 607), 0);
    HANDLE tt = vzPaint_FontOpenTT(u"DejaVu Sans", 1, 0);
    ASSERT_NE(tt, nullptr);
    EXPECT_FALSE(vzPropGetBool(tt, 603));
    EXPECT_TRUE(vzPropGetBool(tt, 605));
    EXPECT_EQ(FontFromHandle(tt)->bold, 1);
    // An available-font record answers its name and kind.
    if (const VzAvaFont* record = GetFirstAvailableFont(EngineFonts())) {
        HANDLE h = const_cast<VzAvaFont*>(record);
        EXPECT_EQ(std::u16string(vzPropGetStr(h, 602)), record->name);
        EXPECT_EQ(vzPropGetBool(h, 606), record->kind == kAvaFontTrueType);
        EXPECT_EQ(vzPropGetInt(h, 607), 0);
    }

    // The view keeps the selected font across paints; closing it falls back to the built-in font.
    Paint([&](HANDLE v, void*) { EXPECT_TRUE(vzPaint_FontSelect(v, vz)); });
    EXPECT_EQ(View().PaintFont(), FontFromHandle(vz));
    EXPECT_TRUE(vzPaint_FontClose(vz));
    EXPECT_FALSE(vzPaint_FontClose(vz));
    EXPECT_EQ(View().PaintFont(), nullptr);
    EXPECT_EQ(View().PaintTextFont(), GetLoadedFont(EngineFonts(), 0));
    // The engine's own fonts are not the host's to close.
    EXPECT_FALSE(vzPaint_FontClose(GetLoadedFont(EngineFonts(), 0)));
    EXPECT_NE(FontFromHandle(GetLoadedFont(EngineFonts(), 0)), nullptr);
    EXPECT_FALSE(vzPaint_FontClose(nullptr));
    EXPECT_TRUE(vzPaint_FontClose(missing));
    EXPECT_TRUE(vzPaint_FontClose(tt));
}

// ---- texts ----

TEST_F(PaintApiTest, CurveLevelByPixelHeight) {
    struct Case {
        double height, unitsPerPixel;
        int level;
    };
    const Case cases[] = {
        {3, 1, 0},     {3, 0.1, 2},   {8.4, 1, 0},  {8.5, 1, 1},
        {20, 1, 1},    {20.6, 1, 2},  {150, 1, 3},  {450, 1, 4},
        {1000, 1, 5},  {1500, 1, 6},  {1501, 1, 7},
        {std::nan(""), 1, 0}, {-5, 1, 0},
    };
    for (const Case& c : cases) {
        View().ZoomCenterScale(100, 50, c.unitsPerPixel);
        EXPECT_EQ(View().PaintTextLevel(c.height), c.level) << c.height << " at " << c.unitsPerPixel;
    }
}

TEST_F(PaintApiTest, TextOutlinesIntoAMultiPolygon) {
    HANDLE mp = NewMpgon();
    HANDLE font = vzPaint_FontOpenVZ(u"simplex");
    CMpgon* m = MpgonFromHandle(mp);
    ASSERT_TRUE(m && font);
    EnginePaintSettings().textHeight = 10;
    // Level 0: one closed cell per non-blank character.
    EXPECT_TRUE(vzPaint_MpgonAddText(mp, font, 0, 0, u"A B", 0));
    EXPECT_EQ(m->polygons.Count(), 2u);
    for (const CItemPline* p = FirstPolygonItem(m->polygons); p; p = NextPolygonItem(p))
        EXPECT_GE(p->Count(), 4u);
    EXPECT_NEAR(m->GetBottom(), 0.0, 1e-9);
    EXPECT_NEAR(m->GetTop(), 10.0, 1e-9);
    // A blank first: the letter starts one blank's advance to the right.
    const double blank = FontFromHandle(font)->GetGlyph(32, true)->advance * 10;
    PolygonListClear(m->polygons);
    m->InvalidateExtents();
    EXPECT_TRUE(vzPaint_MpgonAddText(mp, font, 0, 0, u" I", 0));
    EXPECT_NEAR(m->GetLeft(), blank, 1e-9);
    // Level 20 counts as 10; outlines of a stroke font are its strokes.
    PolygonListClear(m->polygons);
    m->InvalidateExtents();
    EXPECT_TRUE(vzPaint_MpgonAddText(mp, font, 0, 0, u"O", 20));
    const size_t fine = PolygonListVertexCount(m->polygons);
    PolygonListClear(m->polygons);
    EXPECT_TRUE(vzPaint_MpgonAddText(mp, font, 0, 0, u"O", 10));
    EXPECT_EQ(PolygonListVertexCount(m->polygons), fine);
    EXPECT_FALSE(vzPaint_MpgonAddText(mp, nullptr, 0, 0, u"O", 1));
    EXPECT_FALSE(vzPaint_MpgonAddText(h_, font, 0, 0, u"O", 1));
    DeleteMpgon(m);
    vzPaint_FontClose(font);
}

TEST_F(PaintApiTest, TextCellsWhenSmallOutlinesWhenLarge) {
    // Height 3 at one unit a pixel draws the two cells; at 0.1 units a pixel the outlines of the letters,
    // which leave the inside of an "O" free.
    EnginePaintSettings().textHeight = 3;
    Paint([](HANDLE v, void*) {
        Pen(v, -1);
        EXPECT_TRUE(vzPaint_DrawText(v, 100, 50, u"OO"));
    });
    const std::vector<int> small = InkBox();
    EXPECT_EQ(small[3] - small[1], 3);
    const int cells = Count(kRed);
    EXPECT_GE(cells, 2 * 8);
    EnginePaintSettings().textHeight = 60;
    Paint([](HANDLE v, void*) {
        Pen(v, -1);
        EXPECT_TRUE(vzPaint_DrawText(v, 20, 20, u"O"));
        EXPECT_TRUE(vzPaint_DrawText(v, 20, 20, u"   "));  // blanks only
    }, "paint_text_outline");
    const std::vector<int> big = InkBox();
    EXPECT_NEAR(big[3] - big[1], 60, 3);
    // The middle of the O is free.
    const int mx = (big[0] + big[2]) / 2, my = (big[1] + big[3]) / 2;
    EXPECT_EQ(Count(kRed, mx - 3, my - 3, mx + 4, my + 4), 0);
}

TEST_F(PaintApiTest, FilledTextsTakeTheSelectedBrush) {
    // A capital I of a TrueType face, 60 units high and filled: its stem takes the brush (solid, hatched
    // or translucent over the black background) and, with the fill border, its outline the pen.
    HANDLE face = vzPaint_FontOpenTT(u"DejaVu Sans", 0, 0);
    if (!vzPropGetBool(face, 605) || vzPropGetBool(face, 603)) {
        vzPaint_FontClose(face);
        GTEST_FAIL() << "no TrueType face to fill";
    }
    VzPaintSettings& s = EnginePaintSettings();
    s.textHeight = 60;
    s.textFilled = true;
    struct Case {
        int style, alpha;
        bool border;
        int greenRows;        // rows of the stem's middle column in the brush colour (-1: all of them)
        COLORREF middle;      // the colour at the middle of the stem (hatched: not checked)
    };
    const Case cases[] = {
        {0, 255, false, -1, kGreen},
        {5, 255, false, 6, 0},            // horizontal hatch: a line every 8 pixels of 60
        {0, 128, false, 0, 0x008000},     // half green over black
        {0, 255, true, -1, kGreen},
    };
    ASSERT_TRUE(View().CreateAlphaBuffer(VzDC(picture_)));
    for (const Case& c : cases) {
        s.textFillBorder = c.border;
        Paint([&](HANDLE v, void*) {
            ASSERT_TRUE(vzPaint_FontSelect(v, face));
            Pen(v, -1, 0, 0xFFFFFF);
            ASSERT_TRUE(vzPaint_BrushSelect(v, vzPaint_BrushCreate(v, 1, kGreen, c.style, c.alpha)));
            vzPaint_DrawText(v, 90, 20, u"I");
        }, c.style == 5 ? "paint_text_hatched" : nullptr);
        std::vector<int> box = InkBox();
        ASSERT_GT(box[2] - box[0], 5);
        const int mx = (box[0] + box[2]) / 2, my = (box[1] + box[3]) / 2;
        const int rows = Count(kGreen, mx, box[1] + 2, mx + 1, box[3] - 1);
        if (c.greenRows < 0)
            EXPECT_EQ(rows, box[3] - box[1] - 3) << c.style;
        else
            EXPECT_NEAR(rows, c.greenRows, 1) << c.style;
        if (c.style == 0) {
            const COLORREF m = picture_.PixelColor(mx, my);
            EXPECT_NEAR(int((m >> 8) & 0xFF), int((c.middle >> 8) & 0xFF), 2) << c.alpha;
            EXPECT_EQ(m & 0xFF00FF, 0u);
        }
        const int white = Count(0xFFFFFF);
        if (c.border)
            EXPECT_GT(white, 2 * 55);
        else
            EXPECT_EQ(white, 0);
    }
    View().FreeAlphaBuffer();
    vzPaint_FontClose(face);
}

TEST_F(PaintApiTest, AlignmentShiftsTheText) {
    // Texts 8 pixels high draw their cells, so the ink is the cells' box. Alignment 4 centres the cells
    // on the point; 9 draws like 0 (the point at the lower left); 2 puts it at the lower right.
    EnginePaintSettings().textHeight = 8;
    struct Case {
        int align;
        double fx, fy;  // where the point lies in the cells' box, from the left and from the bottom
    };
    for (const Case& c : {Case{4, 0.5, 0.5}, Case{9, 0, 0}, Case{0, 0, 0}, Case{2, 1, 0}, Case{6, 0, 1}}) {
        EnginePaintSettings().textAlign = c.align;
        Paint([](HANDLE v, void*) {
            Pen(v, -1);
            vzPaint_DrawText(v, 100, 50, u"HHH");
        }, c.align == 4 ? "paint_text_align4" : nullptr);
        const std::vector<int> box = InkBox();
        const VzPixelPoint p = Pixel(100, 50);
        EXPECT_NEAR(box[0] + c.fx * (box[2] - box[0]), p.x, 1.0) << c.align;
        EXPECT_NEAR(box[3] - c.fy * (box[3] - box[1]), p.y, 1.0) << c.align;
        EXPECT_EQ(box[3] - box[1], 8) << c.align;
    }
}

TEST_F(PaintApiTest, LongTextsStartingOutsideTheViewStillShowTheirMiddle) {
    // Texts that start far beyond the view and run across it, forwards and backwards, at cell and outline
    // levels: the characters over the view are drawn, the others passed over.
    struct Case {
        double x, angle, height;
        bool backward;
    };
    const Case cases[] = {
        {-600, 0, 8, false}, {800, kPi, 8, false}, {-600, 0, 20, false}, {800, 0, 20, true}, {100, kPi / 2, 20, false},
    };
    for (const Case& c : cases) {
        VzPaintSettings& s = EnginePaintSettings();
        s.textHeight = c.height;
        s.textAngle = c.angle;
        s.textBackward = c.backward;
        Paint([&](HANDLE v, void*) {
            Pen(v, -1);
            vzPaint_DrawText(v, c.x, c.angle == kPi / 2 ? -400 : 40, std::u16string(300, u'H').c_str());
        });
        const std::vector<int> box = InkBox();
        // Within a letter and its gap of the view's edges.
        if (c.angle == kPi / 2) {
            EXPECT_LE(box[1], 15) << c.x;
            EXPECT_GE(box[3], 85) << c.x;
        } else {
            EXPECT_LE(box[0], 15) << c.x << " " << c.angle;
            EXPECT_GE(box[2], 185) << c.x << " " << c.angle;
        }
    }
}

TEST_F(PaintApiTest, HugeAndMissingNumbersDrawNothingAndDoNotHang) {
    HANDLE image = vzPaint_ImageAdd(9);
    const double nan = std::nan(""), inf = HUGE_VAL;
    for (double height : {1e300, 1e-300, 3.0}) {
        EnginePaintSettings().textHeight = height;
        EnginePaintSettings().textAlign = 4;
        Paint([&](HANDLE v, void*) {
            Pen(v, -1);
            EXPECT_TRUE(vzPaint_DrawText(v, nan, 50, u"AB"));
            EXPECT_TRUE(vzPaint_DrawText(v, 1e300, -1e300, u"AB"));
            EXPECT_TRUE(vzPaint_DrawText(v, inf, 50, u"AB"));
            vzPaint_DrawText2(v, 0, 0, inf, 0, 11, u"AB");
            vzPaint_DrawText2(v, 0, 0, 1e300, 1e300, 12, u"AB");
            vzPaint_DrawArcText(v, u"AB", 1e300, 0, 1e300, 0, 1, 5, 1, 1);
            vzPaint_DrawArcText(v, u"AB", 100, 50, inf, 0, 0, 5, 1, 2);
            vzPaint_DrawArcText(v, u"AB", 100, 50, 30, 0, 0, nan, 1, 2);
            EXPECT_TRUE(vzPaint_DrawImage(v, image, 0, 0, 1e300, 0, 0, nullptr));
            EXPECT_TRUE(vzPaint_DrawImage(v, image, nan, 0, 1, 0, 0, nullptr));
            EXPECT_TRUE(vzPaint_DrawRect(v, nan, 0, 10, 10));
            EXPECT_TRUE(vzPaint_DrawLine(v, -1e300, 0, 1e300, 0));
        });
    }
    vzPaint_ImageDelete(image);
}

TEST_F(PaintApiTest, FittedTextRestoresTheSettings) {
    VzPaintSettings& s = EnginePaintSettings();
    s.textAlign = 7;
    s.textHeight = 8;  // cells: the ink box is the cells' box
    s.textWidthScale = 1.5;
    s.textAngle = 0.25;
    const VzPaintSettings before = s;
    struct Case {
        int align;
        int height;  // pixels of the drawn text
    };
    for (const Case& c : {Case{11, -1}, Case{12, 8}}) {
        Paint([&](HANDLE v, void*) {
            Pen(v, -1);
            EXPECT_FALSE(vzPaint_DrawText2(v, 20, 30, 180, 30, c.align, u"HI"));
        }, c.align == 11 ? "paint_text2_11" : "paint_text2_12");
        const std::vector<int> box = InkBox();
        if (c.height > 0) {
            // The cells reach from the first point to the second.
            EXPECT_NEAR(box[0], Pixel(20, 30).x, 1);
            EXPECT_NEAR(box[2], Pixel(180, 30).x, 1);
            EXPECT_EQ(box[3] - box[1], c.height);
            EXPECT_EQ(box[3], Pixel(20, 30).y);
        } else {
            // Outlines within the cells: inside the two points, taller to fit the width.
            EXPECT_GE(box[0], Pixel(20, 30).x);
            EXPECT_LE(box[2], Pixel(180, 30).x + 1);
            EXPECT_GT(box[2] - box[0], 100);
            EXPECT_GT(box[3] - box[1], 30);
        }
        EXPECT_EQ(s.textAlign, before.textAlign);
        EXPECT_EQ(s.textHeight, before.textHeight);
        EXPECT_EQ(s.textWidthScale, before.textWidthScale);
        EXPECT_EQ(s.textAngle, before.textAngle);
    }
    // Coincident points, other alignments, blanks only: nothing.
    Paint([](HANDLE v, void*) {
        Pen(v, -1);
        vzPaint_DrawText2(v, 20, 30, 20, 30, 11, u"HI");
        vzPaint_DrawText2(v, 20, 30, 180, 30, 4, u"HI");
        vzPaint_DrawText2(v, 20, 30, 180, 30, 11, u"  ");
    });
    EXPECT_EQ(Count(kRed), 0);
}

TEST_F(PaintApiTest, ArcTextOverTheTopAndUnderTheBottom) {
    // Clockwise from pi/2: over the top of the circle; counterclockwise from 3 pi/2: under it, the tops
    // of the letters towards the centre. Centred (alignment 1) about the vertical through the centre.
    struct Case {
        int clockwise;
        double angle;
        bool above;
    };
    for (const Case& c : {Case{1, kPi / 2, true}, Case{0, 3 * kPi / 2, false}}) {
        Paint([&](HANDLE v, void*) {
            Pen(v, -1);
            vzPaint_DrawArcText(v, u"ABCD", 100, 50, 30, c.angle, c.clockwise, 8, 20, 1);
        }, c.clockwise ? "paint_arctext_cw" : "paint_arctext_ccw");
        const std::vector<int> box = InkBox();
        ASSERT_GE(box[2], box[0]);
        EXPECT_NEAR((box[0] + box[2]) / 2.0, 100, 3);
        const VzPixelPoint centre = Pixel(100, 50);
        if (c.above) {
            EXPECT_LT(box[3], centre.y - 20);
            EXPECT_NEAR(box[1], centre.y - 30 - 8, 2);
        } else {
            EXPECT_GT(box[1], centre.y + 20);
            EXPECT_NEAR(box[3], centre.y + 30 + 8, 2);
        }
    }
}

// The watermark draws as a paint text in its own font and gives the view its paint font back; the
// paint text settings keep the watermark's values.
TEST_F(PaintApiTest, WatermarkUsesThePaintTextAndKeepsTheViewsFont) {
    HANDLE font = vzPaint_FontOpenVZ(u"monotxt");
    VzWindow::Watermark& w = VzWindow::WatermarkSettings();
    w.text = u"DRAFT";
    w.height = 40;
    w.color = 0x00FFFF;
    EnginePaintSettings().textFilled = true;
    EnginePaintSettings().textAngle = 1.0;
    bool fontBefore = false;
    Paint([&](HANDLE v, void*) {
        fontBefore = View().PaintFont() == FontFromHandle(font);
        if (!fontBefore)
            vzPaint_FontSelect(v, font);
    });
    Paint([&](HANDLE v, void*) { fontBefore = View().PaintFont() == FontFromHandle(font); }, "paint_watermark");
    EXPECT_TRUE(fontBefore);
    int top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y)
        if (Count(0x00FFFF, 0, y, 200, y + 1) > 0)
            top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_NEAR(bottom - top + 1, 40, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 50, 3);
    const VzPaintSettings& s = EnginePaintSettings();
    EXPECT_EQ(s.textAlign, 4);
    EXPECT_NEAR(s.textHeight, 40 * View().UnitsPerPixel(), 1e-9);
    EXPECT_FALSE(s.textFilled);
    EXPECT_EQ(s.textAngle, 0.0);
    w = VzWindow::Watermark{};
    vzPaint_FontClose(font);
}

// A painted view to look at: filled TrueType texts in a hatch brush and a solid brush with their outlines,
// a stroke-font text along a circle, a fitted text along a slanted line, a picture drawn opaque, half
// transparent and clipped to a triangle, and the cursor prompt.
TEST_F(PaintApiTest, PaintedViewShowcase) {
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 300));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 400, 300));
    HANDLE sans = vzPaint_FontOpenTT(u"DejaVu Sans", 1, 0);
    HANDLE simplex = vzPaint_FontOpenVZ(u"simplex");
    HANDLE image = vzPaint_ImageAdd(3);
    ASSERT_TRUE(vzPaint_ImageCreate(image, 64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            vzPaint_ImageSetPixel(image, x, y, x * 4, y * 4, 255 - x * 2);
    HANDLE triangle = NewPointBuffer();
    for (CGePoint p : {CGePoint{0, 0}, CGePoint{1, 0}, CGePoint{0.5, 1}})
        PtbufFromHandle(triangle)->vertices.AddVertex(p);
    VzPaintSettings& s = EnginePaintSettings();
    s.textFilled = true;
    s.textFillBorder = true;
    Paint([&](HANDLE v, void*) {
        ASSERT_TRUE(vzPaint_FontSelect(v, sans));
        vzPaint_PenCreate(v, 1, 0xFFFFFF, -1, 0);
        vzPaint_PenSelectID(v, 1);
        vzPaint_BrushSelect(v, vzPaint_BrushCreate(v, 2, 0x00C000, 3, 255));
        s.textHeight = 40;
        vzPaint_DrawText(v, 10, 240, u"Hatch 3");
        vzPaint_BrushSelect(v, vzPaint_BrushCreate(v, 3, 0xFF8000, 0, 255));
        s.textHeight = 24;
        s.textAngle = 0.2;
        vzPaint_DrawText(v, 10, 170, u"Solid, turned");
        s.textAngle = 0;
        ASSERT_TRUE(vzPaint_FontSelect(v, simplex));
        vzPaint_PenSelect(v, vzPaint_PenCreate(v, 4, 0x00FFFF, -2, 0));
        vzPaint_DrawArcText(v, u"ALONG THE CIRCLE", 300, 150, 60, kPi / 2, 1, 12, 1, 1);
        vzPaint_DrawArcText(v, u"and under it", 300, 150, 60, 3 * kPi / 2, 0, 12, 1, 1);
        vzPaint_PenSelect(v, vzPaint_PenCreate(v, 5, 0x8080FF, 0, 1));
        vzPaint_DrawLine(v, 20, 120, 220, 150);
        vzPaint_DrawText2(v, 20, 120, 220, 150, 12, u"fitted along");
        vzPaint_DrawImage(v, image, 20, 20, 1.0, 0, 0, nullptr);
        vzPaint_DrawImage(v, image, 60, 40, 1.0, 2, 128, nullptr);
        vzPaint_DrawImage(v, image, 140, 20, 1.2, 0, 0, triangle);
        vzPaint_DrawCPrompt(v, 250, 240, 1, u"Prompt text");
    }, "paint_showcase", 400, 300);
    EXPECT_GT(Count(0x00C000, 0, 0, 400, 300), 200);
    EXPECT_GT(Count(0xFF8000, 0, 0, 400, 300), 200);
    EXPECT_GT(Count(0x00FFFF, 0, 0, 400, 300), 200);
    DeletePointBuffer(PtbufFromHandle(triangle));
    vzPaint_ImageDelete(image);
    vzPaint_FontClose(sans);
    vzPaint_FontClose(simplex);
}

}  // namespace paint_api_test
