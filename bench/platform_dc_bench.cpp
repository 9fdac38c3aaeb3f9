// The drawing surface's hot paths: views draw thousands of short one-pixel lines (rubber bands, entity
// outlines) and large filled polygons on every redraw, label them with text, and zoom photos through
// stretched blits.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "database/qy_dib.h"
#include "platform/bitmap.h"
#include "platform/dc.h"

namespace platform_dc_bench {

// Drawing mode comes from the benchmark argument and is set once, outside the timing. The counter
// i runs on across iterations, so successive batches start at different places instead of
// redrawing the same thousand lines.
void ShortLines(benchmark::State& state) {
    VzBitmap bitmap(1024, 768);
    VzDC dc(bitmap);
    dc.SetROP2(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k, ++i) {
            // For i = 20 the start is (740, 320) and the end (735, 340): the offsets give -8 to 8
            // pixels across and 0 to 22 down, so slopes and lengths vary. At i = 0 the line ends
            // at x = -8, outside the bitmap.
            const int x = (i * 37) % 1000, y = (i * 53) % 740;
            dc.MoveTo(x, y);
            dc.LineTo(x + (i % 17) - 8, y + (i % 23));
        }
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ShortLines)->Arg(R2_COPYPEN)->Arg(R2_NOTXORPEN);

void ShortPolyline(benchmark::State& state) {
    VzBitmap bitmap(1024, 768);
    VzDC dc(bitmap);
    std::vector<VzPoint> points;
    // The vertices span x from -300 to 506 and y from 80 to 680, so part of the curve lies left of
    // the bitmap; i % 7 adds a small jitter.
    for (int i = 0; i < 1000; ++i)
        points.push_back({100 + static_cast<int>(400 * std::cos(i * 0.05) + i % 7),
                          380 + static_cast<int>(300 * std::sin(i * 0.031))});
    for (auto _ : state) {
        dc.Polyline(points.data(), static_cast<int>(points.size()));
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    // Counts vertices: 1000 points make 999 segments.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ShortPolyline);

// A polygon of many vertices covering most of a full-HD view, with an outline.
void LargePolygonFill(benchmark::State& state) {
    VzBitmap bitmap(1920, 1080);
    VzDC dc(bitmap);
    dc.SetPolyFillMode(static_cast<int>(state.range(0)));
    VzBrush brush;
    brush.color = RGB(200, 220, 90);
    dc.SelectBrush(brush);
    std::vector<VzPoint> points;
    for (int i = 0; i < 2000; ++i) {
        // The radius swings between 470 and 530 in 37 lobes. Stretched by 1.7 across, the ring
        // stays within x 59 to 1861 and y 10 to 1070, inside the bitmap. The last vertex stops one
        // step short of the first.
        const double a = i * 2 * 3.14159265358979 / 2000, r = 500 + 30 * std::sin(a * 37);
        points.push_back({960 + static_cast<int>(r * 1.7 * std::cos(a)), 540 + static_cast<int>(r * std::sin(a))});
    }
    for (auto _ : state) {
        dc.Polygon(points.data(), static_cast<int>(points.size()));
        benchmark::DoNotOptimize(bitmap.Bits());
    }
}
BENCHMARK(LargePolygonFill)->Arg(ALTERNATE)->Arg(WINDING)->Unit(benchmark::kMillisecond);

void TextOutput(benchmark::State& state) {
    VzBitmap bitmap(800, 600);
    VzDC dc(bitmap);
    dc.SetBkMode(TRANSPARENT);
    VzFontSpec font;
    font.face = u"Arial";
    font.height = -13;
    // In GDI's convention escapement is in tenths of a degree, so the argument 450 means text
    // rising at 45 degrees.
    font.escapement = static_cast<int>(state.range(0));
    dc.SelectFont(font);
    int i = 0;
    for (auto _ : state) {
        // The start moves within x 100 to 599 and y 200 to 399.
        dc.TextOut(100 + (i % 500), 300 + (i % 200) - 100, u"Parcelle 1024 : 356,25 m2");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextOutput)->Arg(0)->Arg(450);

// A 12-megapixel photo shown reduced in a view, near and smooth.
void StretchLargePicture(benchmark::State& state) {
    VzBitmap photo(4000, 3000);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x)
            photo.Row(y)[x] = 0xFF000000u | static_cast<uint32_t>((x * 7) ^ (y * 13));
    VzBitmap view(1280, 960);
    VzDC dc(view);
    dc.SetStretchBltMode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Both axes shrink by 3.125, so nearly ten source pixels fall on each view pixel.
        dc.StretchBlt(0, 0, 1280, 960, photo, 0, 0, 4000, 3000, SRCCOPY);
        benchmark::DoNotOptimize(view.Bits());
    }
}
BENCHMARK(StretchLargePicture)->Arg(COLORONCOLOR)->Arg(HALFTONE)->Unit(benchmark::kMillisecond);

// A 24-bit photo of the engine's image records drawn reduced straight from its rows.
void StretchDIBitsPhoto(benchmark::State& state) {
    CQyDib photo;
    // Failure has to return here, before the timing loop is entered.
    if (!photo.Create(4000, 3000, 24, nullptr, false)) {
        state.SkipWithError("picture not made");
        return;
    }
    // Rows of 4000 × 3 = 12000 bytes are already a multiple of four.
    for (uint32_t i = 0; i < photo.ImageSize(); ++i)
        photo.Bits()[i] = static_cast<uint8_t>(i * 31);
    VzBitmap view(1280, 960);
    VzDC dc(view);
    dc.SetStretchBltMode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        dc.StretchDIBits(0, 0, 1280, 960, 0, 0, 4000, 3000, photo, SRCCOPY);
        benchmark::DoNotOptimize(view.Bits());
    }
}
BENCHMARK(StretchDIBitsPhoto)->Arg(COLORONCOLOR)->Arg(HALFTONE)->Unit(benchmark::kMillisecond);

}  // namespace platform_dc_bench
