// Resampling a 50-megapixel 24-bit photo through the rectification's homography into a second image of the
// same size (the orthophoto): one mapping call, one progress step and one byte-group copy or fill per pixel.
// The identity mapping gives the cost of the loop itself; the last benchmark steps an open progress box, as
// the program does (run under QT_QPA_PLATFORM=offscreen without a display).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "api/vizenta.h"
#include "platform/gui_app.h"
#include "rectify/homography.h"
#include "rectify/photo.h"

namespace photo_resample_bench {

constexpr int kWidth = 8660, kHeight = 5774;  // 50 megapixels

struct Images {
    HANDLE drawing = nullptr;
    HANDLE source = nullptr;
    HANDLE dest = nullptr;
};

// A drawing with the photo (a pattern) and the destination image, made once.
const Images& TheImages() {
    static const Images images = [] {
        Images im;
        im.drawing = vzCreateDrawing();
        const int64_t stride = (int64_t{kWidth} * 3 + 3) / 4 * 4;
        std::vector<uint8_t> pixels(static_cast<size_t>(stride * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * 3; ++x)
                pixels[static_cast<size_t>(y * stride + x)] = static_cast<uint8_t>((x / 7 + y / 5 + (x ^ y)) & 0xFF);
        im.source = vzDrwAddImage2(im.drawing, u"photo", kWidth, kHeight, 24, pixels.data(), false);
        im.dest = vzDrwAddImage2(im.drawing, u"ortho", kWidth, kHeight, 24, nullptr, false);
        return im;
    }();
    return images;
}

int Identity(double x, double y, double, double* x1, double* y1, double*, int) {
    *x1 = x;
    *y1 = y;
    return 1;
}

void Run(benchmark::State& state, TTransformFunc trans) {
    const Images& im = TheImages();
    if (!im.source || !im.dest) {
        state.SkipWithError("the images could not be made");
        return;
    }
    cImage photo(im.source);
    for (auto _ : state) {
        photo.Homographie(im.dest, trans, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

// A facade seen in perspective: the rectified frame's corners onto a quadrilateral of the photo, part of
// the frame falling outside the photo.
void ActivatePerspective(gHomographie& h) {
    const double a = kWidth / 2.0, b = kHeight / 2.0;
    h.Source(-a, -b, a, -b, a, b, -a, b);
    h.Dest(-a * 0.92, -b * 0.80, a * 0.97, -b * 1.05, a * 1.10, b * 0.95, -a * 0.85, b * 0.90);
    h.InitCoef(0);
    h.Active();
}

void BM_PhotoResampleHomography50MP(benchmark::State& state) {
    gHomographie h;
    ActivatePerspective(h);
    Run(state, HOMOTransCoord);
}
BENCHMARK(BM_PhotoResampleHomography50MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoResampleIdentity50MP(benchmark::State& state) { Run(state, Identity); }
BENCHMARK(BM_PhotoResampleIdentity50MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoResampleHomographyProgressBox50MP(benchmark::State& state) {
    if (!EnsureGuiApplication() || !vzProgressCreate(nullptr, 300, 90, u"Orthophoto")) {
        state.SkipWithError("the progress box did not open (no GUI application?)");
        return;
    }
    gHomographie h;
    ActivatePerspective(h);
    Run(state, HOMOTransCoord);
    vzProgressDelete();
}
BENCHMARK(BM_PhotoResampleHomographyProgressBox50MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace photo_resample_bench
