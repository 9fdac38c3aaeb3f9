// Resampling a 24-megapixel photo through the rectification's homography, beside the floor: a plain
// per-pixel loop through the same homography written here, nearest pixel, with nothing else in it.
//
//   Homographie    the photo record's resampling into an engine image of the photo's size (24-bit rows);
//   Orthophoto     the orthophoto of the rectified drawing, a 24-megapixel picture taken from the photo.
//
// Each program benchmark has its floor beside it; the program should stay within 1.5 times of it.

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "bench_engine.h"
#include "rectify/homography.h"
#include "rectify/orthophoto.h"
#include "rectify/photo.h"

namespace resample_bench {

using namespace vzapi;
using zorvix_bench::StartEngine;

constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels

// A facade seen in perspective: the rectified frame's corners onto a quadrilateral of the photo, part of
// the frame falling outside it.
void Perspective(gHomographie& h) {
    const double a = kWidth / 2.0, b = kHeight / 2.0;
    h.Source(-a, -b, a, -b, a, b, -a, b);
    h.Dest(-a * 0.92, -b * 0.80, a * 0.97, -b * 1.05, a * 1.10, b * 0.95, -a * 0.85, b * 0.90);
    h.InitCoef(0);
}

uint8_t PatternByte(int x, int y) { return static_cast<uint8_t>((x / 7 + y / 5 + (x ^ y)) & 0xFF); }

// ---- the photo record's resampling ----

struct Records {
    HANDLE drawing = nullptr;
    HANDLE source = nullptr;
    HANDLE dest = nullptr;
};

const Records& TheRecords() {
    static const Records records = [] {
        Records r;
        if (!StartEngine())
            return r;
        r.drawing = vzCreateDrawing();
        const int64_t stride = (int64_t{kWidth} * 3 + 3) / 4 * 4;
        std::vector<uint8_t> pixels(static_cast<size_t>(stride * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * 3; ++x)
                pixels[static_cast<size_t>(y * stride + x)] = PatternByte(x, y);
        r.source = vzDrwAddImage2(r.drawing, u"photo", kWidth, kHeight, 24, pixels.data(), false);
        r.dest = vzDrwAddImage2(r.drawing, u"ortho", kWidth, kHeight, 24, nullptr, false);
        return r;
    }();
    return records;
}

void BM_Homographie24MP(benchmark::State& state) {
    const Records& r = TheRecords();
    if (!r.source || !r.dest) {
        state.SkipWithError("the engine or its images could not be made");
        return;
    }
    gHomographie h;
    Perspective(h);
    h.Active();
    cImage photo(r.source);
    for (auto _ : state) {
        photo.Homographie(r.dest, HOMOTransCoord, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_Homographie24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same pixels, the same rule (centred coordinates, nearest pixel, white outside), the
// homography written out in the loop.
void BM_HomographieFloor24MP(benchmark::State& state) {
    const Records& r = TheRecords();
    if (!r.source || !r.dest) {
        state.SkipWithError("the engine or its images could not be made");
        return;
    }
    gHomographie h;
    Perspective(h);
    const double* m = h.Mr;
    const auto* src = static_cast<const uint8_t*>(vzPropGetHandle(r.source, VZ_PROP_IMAGE_BITS));
    auto* dst = static_cast<uint8_t*>(vzPropGetHandle(r.dest, VZ_PROP_IMAGE_BITS));
    const int64_t stride = (int64_t{kWidth} * 3 + 3) / 4 * 4;
    const int w2 = kWidth / 2, h2 = kHeight / 2;
    for (auto _ : state) {
        for (int row = 0; row < 2 * h2; ++row) {
            uint8_t* d = dst + row * stride;
            const double Y = row - h2;
            for (int c = 0; c < 2 * w2; ++c, d += 3) {
                const double X = c - w2;
                const double q = m[6] * X + m[7] * Y + 1.0;
                const double x = (m[0] * X + m[1] * Y + m[2]) / q;
                const double y = (m[3] * X + m[4] * Y + m[5]) / q;
                if (!(x >= -w2 && x <= w2 && y >= -h2 && y <= h2)) {
                    d[0] = d[1] = d[2] = 255;
                    continue;
                }
                const int xs = static_cast<int>(x + 0.5 + w2), ys = static_cast<int>(y + 0.5 + h2);
                if (xs < kWidth && ys < kHeight)
                    std::memcpy(d, src + ys * stride + int64_t{xs} * 3, 3);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_HomographieFloor24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the orthophoto ----

const QImage& ThePhoto() {
    static const QImage photo = [] {
        QImage p(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb(PatternByte(3 * x, y), PatternByte(3 * x + 1, y), PatternByte(3 * x + 2, y));
        }
        return p;
    }();
    return photo;
}

// The rectified drawing → source drawing homography, and the orthophoto's frame: the photo's own size,
// one drawing unit a pixel.
struct OrthoJob {
    gHomographie homoDS;
    double xmin = -kWidth / 2.0, ymax = kHeight / 2.0, pix = 1.0;
    int W = kWidth, H = kHeight;
    OrthoJob() { Perspective(homoDS); }
};

void BM_Orthophoto24MP(benchmark::State& state) {
    const QImage& photo = ThePhoto();
    const OrthoJob job;
    for (auto _ : state) {
        QImage out = Orthophoto(photo, job.homoDS, job.xmin, job.ymax, job.pix, job.W, job.H);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{job.W} * job.H);
}
BENCHMARK(BM_Orthophoto24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same picture made with the homography and the photo lookup written out in the loop.
void BM_OrthophotoFloor24MP(benchmark::State& state) {
    const QImage& photo = ThePhoto();
    const OrthoJob job;
    const double* m = job.homoDS.Mr;
    const int pw = photo.width(), ph = photo.height();
    const auto* bits = reinterpret_cast<const QRgb*>(photo.constBits());
    const qsizetype perLine = photo.bytesPerLine() / 4;
    for (auto _ : state) {
        QImage out(job.W, job.H, QImage::Format_RGB32);
        for (int r = 0; r < job.H; ++r) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
            const double Y = job.ymax - (r + 0.5) * job.pix;
            for (int c = 0; c < job.W; ++c) {
                const double X = job.xmin + (c + 0.5) * job.pix;
                const double q = m[6] * X + m[7] * Y + 1.0;
                const double col = (m[0] * X + m[1] * Y + m[2]) / q + pw / 2.0;
                const double row = ph / 2.0 - (m[3] * X + m[4] * Y + m[5]) / q;
                QRgb colour = qRgb(255, 255, 255);
                if (col >= 0 && row >= 0 && col < pw && row < ph)
                    colour = bits[static_cast<int>(row) * perLine + static_cast<int>(col)];
                line[c] = colour;
            }
        }
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{job.W} * job.H);
}
BENCHMARK(BM_OrthophotoFloor24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace resample_bench
