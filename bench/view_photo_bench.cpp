// Redraw of a view of 1280 x 800 pixels showing one placed photo of 50 megapixels (8660 x 5774, 24 bits a
// pixel, synthetic pixels) at fit, at 1:1 and at 8:1 (one photo pixel on 8 x 8 screen pixels), next to raw
// QPainter drawing of the same picture: the visible source rectangle drawn into the target rectangle of a
// picture of the same size, smooth transformation off. The raw figure is given for a 24-bit source image
// (the photo's own format) and for a 32-bit one (the format QPainter draws fastest).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "entities/raster/image_ref.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace view_photo_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kPhotoWidth = 8660, kPhotoHeight = 5774;

struct Scene {
    VzDrawing drawing;
    VzWindow view;
    QImage photo24;  // the same pixels for the raw figures, top row first
    QImage photo32;
    VzDbImageRef* placed = nullptr;

    Scene() {
        drawing.ResetToDefaults();
        // Smooth colour ramps with a fine pattern, so that every sampled pixel differs from its neighbours.
        const size_t stride = size_t(CQyDib::RowStride(kPhotoWidth, 24));
        std::vector<uint8_t> pixels(stride * kPhotoHeight);
        for (int y = 0; y < kPhotoHeight; ++y) {
            uint8_t* row = pixels.data() + size_t(y) * stride;
            for (int x = 0; x < kPhotoWidth; ++x) {
                row[3 * x] = uint8_t(x * 255 / kPhotoWidth);
                row[3 * x + 1] = uint8_t(y * 255 / kPhotoHeight);
                row[3 * x + 2] = uint8_t((x ^ y) & 0xFF);
            }
        }
        VzDbImage* record =
            drawing.Images().AddFromPixels(u"Photo", kPhotoWidth, kPhotoHeight, 24, pixels.data(), true);
        placed = record ? AddImageRefToBlock(drawing.ModelSpace(), record, {0, 0}, kPhotoWidth,
                                                           kPhotoHeight, true)
                                      : nullptr;
        if (!placed)
            return;
        placed->Update();
        photo24 = QImage(kPhotoWidth, kPhotoHeight, QImage::Format_BGR888);
        for (int y = 0; y < kPhotoHeight; ++y)
            std::memcpy(photo24.scanLine(y), pixels.data() + size_t(y) * stride, size_t(kPhotoWidth) * 3);
        photo32 = photo24.convertToFormat(QImage::Format_RGB32);
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(drawing.ModelSpace(), false);
    }
};

Scene& TheScene() {
    static auto* scene = new Scene;  // built once for every benchmark of the file; kept to the end
    return *scene;
}

// Argument 0: fit (the whole photo in view); n above 0: n screen pixels per photo pixel about its centre.
double UnitsPerPixel(int64_t zoom) {
    return zoom > 0 ? 1.0 / double(zoom) : std::max(double(kPhotoWidth) / kWidth, double(kPhotoHeight) / kHeight);
}

void EngineRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    s.view.ZoomCenterScale(kPhotoWidth / 2.0, kPhotoHeight / 2.0, UnitsPerPixel(state.range(0)));
    VzBitmap picture(kWidth, kHeight);
    VzDC dc(picture);
    for (auto _ : state) {
        picture.Fill(VzBitmap::FromColor(0x202020));  // the background, as the raw figure fills it
        s.view.RenderView(dc, VzWindow::kRenderMain);
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["drawn"] = double(s.view.LastRenderCounts().drawn);
}

// The same photo turned by 30 degrees about its centre (sampled along each row instead of by table).
void EngineRedrawTurned(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.placed)
        return;
    s.placed->SetAngle(M_PI / 6);
    s.placed->Update();
    s.view.ZoomCenterScale(kPhotoWidth / 2.0, kPhotoHeight / 2.0, UnitsPerPixel(state.range(0)));
    VzBitmap picture(kWidth, kHeight);
    VzDC dc(picture);
    for (auto _ : state) {
        picture.Fill(VzBitmap::FromColor(0x202020));
        s.view.RenderView(dc, VzWindow::kRenderMain);
        benchmark::DoNotOptimize(picture.Bits());
    }
    s.placed->SetAngle(0);
    s.placed->Update();
}

// The photo's part in view (source pixels, top row first) and where it goes on the screen.
void VisiblePart(int64_t zoom, QRectF& source, QRectF& target) {
    const double upp = UnitsPerPixel(zoom);
    const double left = kPhotoWidth / 2.0 - kWidth / 2.0 * upp, top = kPhotoHeight / 2.0 - kHeight / 2.0 * upp;
    const double x0 = std::max(0.0, left), y0 = std::max(0.0, top);
    const double x1 = std::min(double(kPhotoWidth), left + kWidth * upp);
    const double y1 = std::min(double(kPhotoHeight), top + kHeight * upp);
    source = QRectF(x0, y0, x1 - x0, y1 - y0);
    target = QRectF((x0 - left) / upp, (y0 - top) / upp, (x1 - x0) / upp, (y1 - y0) / upp);
}

void RawQPainter(benchmark::State& state, const QImage& photo) {
    QRectF source, target;
    VisiblePart(state.range(0), source, target);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(QColor(0x20, 0x20, 0x20));
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(target, photo, source);
        p.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The photo turned by 30 degrees about the view's centre through the painter's transform.
void RawQPainterTurned(benchmark::State& state, const QImage& photo) {
    const double upp = UnitsPerPixel(state.range(0));
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(QColor(0x20, 0x20, 0x20));
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.translate(kWidth / 2.0, kHeight / 2.0);
        p.rotate(-30.0);
        p.scale(1.0 / upp, 1.0 / upp);
        p.drawImage(QPointF(-kPhotoWidth / 2.0, -kPhotoHeight / 2.0), photo);
        p.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void RawQPainter24Turned(benchmark::State& state) { RawQPainterTurned(state, TheScene().photo24); }
void RawQPainter32Turned(benchmark::State& state) { RawQPainterTurned(state, TheScene().photo32); }

void RawQPainter24(benchmark::State& state) { RawQPainter(state, TheScene().photo24); }
void RawQPainter32(benchmark::State& state) { RawQPainter(state, TheScene().photo32); }

BENCHMARK(EngineRedraw)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineRedrawTurned)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQPainter24)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQPainter32)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQPainter24Turned)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQPainter32Turned)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace view_photo_bench
