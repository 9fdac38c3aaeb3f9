// A host's paint barcode: its modules added to a multi-polygon and drawn into the view, read back from the
// picture by zbar and zxing-cpp, and the human-readable line under it (saved when VZ_SCREENSHOT_DIR is set).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../../support/barcode_readers.h"
#include "support/temp_folder.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "database/events.h"
#include "fonts/font_registry.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "service/paint_settings.h"
#include "test_paths.h"
#include "window_api_fixture.h"

namespace paint_barcode_test {

constexpr COLORREF kBack = 0xFFFFFF;
constexpr COLORREF kInk = 0x000000;

std::function<void(HANDLE view, void* dc)> g_draw;

void OnPaintBarcode(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->ints[0] == 1 && g_draw)
        g_draw(r->window, r->dc);
}

class PaintBarcodeTest : public WindowApiTest {
protected:
    void SetUp() override {
        WindowApiTest::SetUp();
        ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnPaintBarcode, 0, nullptr), nullptr);
        EnginePaintSettings().Reset();
        View().Settings().basePointMarker = false;
        if (!GetLoadedFont(EngineFonts(), 0))
            LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts"));
    }
    void TearDown() override {
        g_draw = nullptr;
        EnginePaintSettings().Reset();
        WindowApiTest::TearDown();
    }
    // One render pass of the view (200 x 100 pixels over (0, 0)-(200, 100)) on white.
    void Paint(std::function<void(HANDLE, void*)> draw) {
        g_draw = std::move(draw);
        picture_ = VzBitmap(200, 100);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, 200, 100}, kBack);
        View().RenderView(dc, VzWindow::kRenderMain);
        g_draw = nullptr;
    }
    // The picture as grey pixels, ink black.
    BarcodePicture Grey() const {
        BarcodePicture pic;
        pic.columns = 200;
        pic.rows = 100;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                pic.pixels.push_back(picture_.PixelColor(x, y) == kBack ? 255 : 0);
        return pic;
    }
    VzBitmap picture_;
};

TEST_F(PaintBarcodeTest, DrawnMultiPolygonBarcodeIsReadFromTheView) {
    HANDLE m = vzPaint_CreateMpgon();
    ASSERT_NE(m, nullptr);
    EnginePaintSettings().barcodeQuietZone = 10.0;
    ASSERT_EQ(vzPaint_MpgonAddBarcode(m, 7, 10.0, 40.0, 180.0, 50.0, u"400638133393"), 1);
    bool textDrawn = false;
    Paint([&](HANDLE v, void*) {
        ASSERT_TRUE(vzPaint_BrushSelect(v, vzPaint_BrushCreate(v, 1, kInk, 0, 255)));
        ASSERT_TRUE(vzPaint_PenSelect(v, vzPaint_PenCreate(v, 1, kInk, -1, 0)));
        EXPECT_TRUE(vzPaint_DrawMpgon(v, m, 1, 0));
        EnginePaintSettings().textFilled = true;
        textDrawn = vzPaint_DrawTextBC(v, m, -0.5, 12.0, 0, u"4006381333931") != 0;
        EXPECT_FALSE(vzPaint_DrawTextBC(v, m, 0.0, 0.0, 0, u"1"));  // no height
        EXPECT_FALSE(vzPaint_DrawTextBC(v, m, 0.0, 3.0, 3, u"1"));  // no such alignment
    });
    EXPECT_TRUE(textDrawn);
    // Ink under the bars: the digits (the guard bars do not reach there without a text zone).
    size_t below = 0;
    for (int y = 62; y < 75; ++y)
        for (int x = 0; x < 200; ++x)
            below += picture_.PixelColor(x, y) != kBack;
    EXPECT_GT(below, 100u);
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture_.SavePng(FromUtf8(std::string(dir) + "/paint_barcode_ean13.png"));
    if (HaveBarcodeReaders()) {
        TempFolder folder;
        const std::string path = folder.Native("view.pgm");
        ASSERT_TRUE(WriteBarcodePgm(path, Grey()));
        const BarcodeReadings r = ReadBarcodePictures({path}, folder.Native("read.py"));
        ASSERT_EQ(r.zbar.size(), 1u);
        EXPECT_EQ(r.zbar[0], HexOfText("4006381333931"));
        EXPECT_EQ(r.zxing[0], HexOfText("4006381333931"));
    }
    vzPaint_DeleteMpgon(m);
}

}  // namespace paint_barcode_test
