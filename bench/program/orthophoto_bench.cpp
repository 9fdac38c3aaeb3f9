// The orthophoto's pixel loop on a 24-megapixel photo: a 24-megapixel orthophoto through a perspective
// homography, nearest pixel, white outside, on one thread and on every core, for a photo held at 3 bytes a
// pixel (as the engine's records hold it) and at 4 (RGB32, as Qt decodes a JPEG).
//
//   BM_Orthophoto24MP/bytes/threads     threads 0: one for each core
//   BM_OrthophotoFile/threads           the photo and the job that bench/orthophoto_speed.py writes, so that
//                                       OpenCV's warpPerspective can be timed on the very same work:
//     ZORVIX_ORTHO_PHOTO  the photo (any picture Qt reads; held as BGR888, on huge pages as numpy holds
//                         the photo that OpenCV reads)
//     ZORVIX_ORTHO_JOB    "m0 … m7 x0 y0 ux uy vx vy W H": the homography (rectified drawing → source drawing),
//                         the output grid (OrthoGrid) and the output size
//     ZORVIX_ORTHO_OUT    when set, the last picture's pixels are written there, rows top first, 3 bytes a
//                         pixel (blue, green, red), for the script to compare with OpenCV's

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <charconv>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "rectify/homography.h"
#include "rectify/orthophoto.h"
#include "rectify/orthophoto_resample.h"

namespace orthophoto_bench {

constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels

// A photo with detail in every pixel, so that a wrong pixel cannot hide in a flat area.
const QImage& ThePhoto(int bytes) {
    static const QImage rgb32 = [] {
        QImage p(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb((x * 7 + y * 3) & 0xFF, (x ^ y) & 0xFF, (x / 5 + y / 3) & 0xFF);
        }
        return p;
    }();
    static const QImage bgr = rgb32.convertToFormat(QImage::Format_BGR888);
    return bytes == 3 ? bgr : rgb32;
}

// A facade seen in perspective: the orthophoto's corners onto a quadrilateral of the photo, a part of the
// orthophoto falling outside it.
struct Job {
    gHomographie homoDS;
    OrthoGrid grid;
    int W = kWidth, H = kHeight;
    Job() {
        const double a = kWidth / 2.0, b = kHeight / 2.0;
        homoDS.Source(-a, -b, a, -b, a, b, -a, b);
        homoDS.Dest(-a * 0.92, -b * 0.80, a * 0.97, -b * 1.05, a * 1.10, b * 0.95, -a * 0.85, b * 0.90);
        homoDS.InitCoef(0);
        grid.x0 = -a + 0.5;
        grid.y0 = b - 0.5;
        grid.ux = 1;
        grid.vy = -1;
    }
};

void BM_Orthophoto24MP(benchmark::State& state) {
    const PhotoPixels photo = PixelsOf(ThePhoto(static_cast<int>(state.range(0))));
    const Job job;
    for (auto _ : state) {
        QImage out = ResampleOrtho(photo, job.homoDS.Mr, job.grid, job.W, job.H, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{job.W} * job.H);
}
BENCHMARK(BM_Orthophoto24MP)
    ->ArgNames({"bytes", "threads"})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- the work the comparison script sets ----

struct FileJob {
    QImage photo;
    double m[8] = {};
    OrthoGrid grid;
    int W = 0, H = 0;
    std::string error;
};

const FileJob& TheFileJob() {
    static const FileJob job = [] {
        FileJob j;
        const QByteArray file = qgetenv("ZORVIX_ORTHO_PHOTO");
        const QByteArray text = qgetenv("ZORVIX_ORTHO_JOB");
        if (file.isEmpty() || text.isEmpty()) {
            j.error = "ZORVIX_ORTHO_PHOTO and ZORVIX_ORTHO_JOB are not set (bench/orthophoto_speed.py sets them)";
            return j;
        }
        // Held as numpy holds OpenCV's photo (on huge pages), so that both loops read the same memory.
        const QImage read = QImage(QFile::decodeName(file)).convertToFormat(QImage::Format_BGR888);
        j.photo = LargePicture(read.width(), read.height(), QImage::Format_BGR888);
        for (int r = 0; r < read.height() && !j.photo.isNull(); ++r)
            std::memcpy(j.photo.scanLine(r), read.constScanLine(r), static_cast<size_t>(read.width()) * 3);
        std::vector<double> v;
        const char* p = text.constData();
        const char* end = p + text.size();
        while (p < end) {
            while (p < end && *p == ' ')
                ++p;
            double d = 0;
            const auto [next, ec] = std::from_chars(p, end, d);
            if (ec != std::errc() || next == p)
                break;
            v.push_back(d);
            p = next;
        }
        if (j.photo.isNull() || v.size() != 16) {
            j.error = "the photo or the job could not be read";
            return j;
        }
        std::copy(v.begin(), v.begin() + 8, j.m);
        j.grid = {v[8], v[9], v[10], v[11], v[12], v[13]};
        j.W = static_cast<int>(v[14]);
        j.H = static_cast<int>(v[15]);
        return j;
    }();
    return job;
}

void BM_OrthophotoFile(benchmark::State& state) {
    const FileJob& job = TheFileJob();
    if (!job.error.empty()) {
        state.SkipWithError(job.error.c_str());
        return;
    }
    const PhotoPixels photo = PixelsOf(job.photo);
    QImage out;
    for (auto _ : state) {
        out = ResampleOrtho(photo, job.m, job.grid, job.W, job.H, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{job.W} * job.H);
    const QByteArray outFile = qgetenv("ZORVIX_ORTHO_OUT");
    if (!outFile.isEmpty() && !out.isNull()) {
        QFile f(QFile::decodeName(outFile));
        if (f.open(QIODevice::WriteOnly))
            for (int r = 0; r < out.height(); ++r)
                f.write(reinterpret_cast<const char*>(out.constScanLine(r)), qint64{out.width()} * 3);
    }
}
BENCHMARK(BM_OrthophotoFile)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace orthophoto_bench
