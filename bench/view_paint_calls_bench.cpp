// The host's paint calls in one paint of a view: a text of 2,000 characters drawn with the paint text
// settings (argument 0: 4 pixels high, drawn as character cells; 1: 30 pixels, outlines; 2: 30 pixels,
// filled), the pens and brushes a host makes and selects in every paint (argument: how many), and the
// watermark of a render pass.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "database/drawing.h"
#include "fonts/font_registry.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "service/paint_settings.h"
#include "view/view_window.h"

namespace view_paint_calls_bench {

constexpr int kWidth = 1280, kHeight = 800;

bool LoadFonts() {
    if (GetLoadedFont(EngineFonts(), 0))
        return true;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return LoadBuiltinFonts(EngineFonts(), FromUtf8((exe.parent_path() / "data" / "fonts").string())) > 0;
}

void PaintLongText(benchmark::State& state) {
    if (!LoadFonts()) {
        state.SkipWithError("built-in fonts not available");
        return;
    }
    VzWindow view;
    view.SetClientSize(kWidth, kHeight, false);
    view.ZoomCenterScale(kWidth / 2.0, kHeight / 2.0, 1.0);
    VzBitmap picture(kWidth, kHeight);
    VzDC dc(picture);
    std::u16string text;
    while (text.size() < 2000)
        text += u"The quick brown fox jumps over the lazy dog 0123456789. ";
    VzPaintSettings& s = EnginePaintSettings();
    const VzPaintSettings kept = s;
    s.textHeight = state.range(0) == 0 ? 4.0 : 30.0;
    s.textFilled = state.range(0) == 2;
    s.textAngle = 0.05;  // the line crosses the view, most characters out of it
    const VzWindow::PaintDCState paint = view.BeginPaintDC(dc);
    for (auto _ : state)
        view.DrawPaintText(dc, 10.0, kHeight / 2.0, text);
    view.EndPaintDC(dc, paint);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    s = kept;
}
BENCHMARK(PaintLongText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PaintPensPerPaint(benchmark::State& state) {
    VzWindow view;
    view.SetClientSize(kWidth, kHeight, false);
    VzBitmap picture(16, 16);
    VzDC dc(picture);
    const int count = int(state.range(0));
    for (auto _ : state) {
        const VzWindow::PaintDCState paint = view.BeginPaintDC(dc);
        for (int i = 0; i < count; ++i) {
            view.CreatePaintPen(i, COLORREF(i * 997), i % 3 == 0 ? -2.0 : 0.35, i % 5);
            view.CreatePaintBrush(i, COLORREF(i * 331), i % 7, 128);
        }
        view.SelectPaintPenById(count - 1);
        view.SelectPaintBrushById(count - 1);
        view.EndPaintDC(dc, paint);
        view.ClearPaintObjects();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(PaintPensPerPaint)->Arg(10)->Arg(1000);

// A render pass of an empty view with a watermark (drawn as a paint text in its own font) against one
// without (argument 1 and 0).
void PaintWatermark(benchmark::State& state) {
    if (!LoadFonts()) {
        state.SkipWithError("built-in fonts not available");
        return;
    }
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzWindow view;
    view.SetClientSize(kWidth, kHeight, false);
    view.SetBlock(drawing.ModelSpace(), false);
    view.ZoomCenterScale(kWidth / 2.0, kHeight / 2.0, 1.0);
    VzWindow::Watermark& w = VzWindow::WatermarkSettings();
    const VzWindow::Watermark kept = w;
    w.text = state.range(0) ? u"CONFIDENTIAL DRAFT" : u"";
    VzBitmap picture(kWidth, kHeight);
    VzDC dc(picture);
    for (auto _ : state)
        view.RenderView(dc, VzWindow::kRenderMain);
    w = kept;
}
BENCHMARK(PaintWatermark)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace view_paint_calls_bench
