// The draw buffer painters on the view's hot path: one call per entity, most entities a short line, so the
// cost a painter adds around the device context's own line drawing is what a redraw of a large drawing
// pays a million times. Compared with drawing the same segments straight through the device context.

#include <benchmark/benchmark.h>

#include "foundation/geometry/draw_buffer.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/buffer_paint.h"

namespace view_buffer_paint_bench {

constexpr int kLines = 1000;

// The ends of short line i in pixels of a 1024 x 768 view.
void LineEnds(int i, int& x, int& y, int& dx, int& dy) {
    x = (i * 37) % 1000;
    y = (i * 53) % 740;
    dx = (i % 17) - 8;
    dy = i % 23;
}

VzBufferPaintStyle ViewStyle() {
    VzBufferPaintStyle s;
    s.mapping.unitsPerPixel = 1.0;
    s.mapping.originX = 0.0;
    s.mapping.originY = 768.0;
    s.mapping.view = VzRect{0, 0, 1024, 768};
    return s;
}

// Each line its own buffer and painter call, as the view paints entities. Argument 1: every second line
// runs far out of the view (clipped on the way).
void PaintLineEntities(benchmark::State& state) {
    VzBitmap bitmap(1024, 768);
    VzDC dc(bitmap);
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    const VzBufferPaintStyle style = ViewStyle();
    const bool far = state.range(0) != 0;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            int x, y, dx, dy;
            LineEnds(i, x, y, dx, dy);
            buffer.Reset();
            const double endX = far && (i % 2) ? 1e9 : x + dx;
            buffer.AddSegment({double(x), 768.0 - y}, {endX, 768.0 - (y + dy)});
            PaintDrawBuffer(dc, buffer, style);
        }
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(PaintLineEntities)->Arg(0)->Arg(1);

// The same segments straight through the device context.
void DeviceContextLines(benchmark::State& state) {
    VzBitmap bitmap(1024, 768);
    VzDC dc(bitmap);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            int x, y, dx, dy;
            LineEnds(i, x, y, dx, dy);
            const VzPoint pts[2] = {{x, y}, {x + dx, y + dy}};
            dc.Polyline(pts, 2);
        }
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(DeviceContextLines);

}  // namespace view_buffer_paint_bench
