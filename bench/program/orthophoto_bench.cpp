// The orthophoto's pixel loop on a 24-megapixel photo: a 24-megapixel orthophoto through a perspective
// homography, nearest pixel, white outside, on one thread and on every core, for a photo held at 3 bytes a
// pixel (as the engine's records hold it) and at 4 (RGB32, as Qt decodes a JPEG).
//
//   BM_Orthophoto24MP/bytes/threads     threads 0: one for each core
//   BM_OrthophotoFacade/megapixels/threads/level
//                                       a facade 20 m x 11 m photographed about 20 degrees from the side
//                                       (strong perspective) on a photo of 24 megapixels (6000 x 4000), 46
//                                       (8304 x 5536) or 96 (12000 x 8000) held at 3 bytes a pixel, into the
//                                       frame the rectification takes by default (6000 x 4289, 8304 x 5936,
//                                       12000 x 8578 pixels); the
//                                       photo positions computed in the widest instructions the processor has
//                                       (level 0), or in the plain ones (1), AVX2 (2), AVX-512 (3)
//   BM_OrthophotoFile/threads           the photo and the job that bench/orthophoto_speed.py writes, so that
//                                       OpenCV's warpPerspective can be timed on the very same work, asked
//                                       to go on as the program's progress window asks:
//     ZORVIX_ORTHO_PHOTO  the photo (any picture Qt reads; held as BGR888, on huge pages as numpy holds
//                         the photo that OpenCV reads)
//     ZORVIX_ORTHO_JOB    "m0 … m7 x0 y0 ux uy vx vy W H": the homography (rectified drawing → source drawing),
//                         the output grid (OrthoGrid) and the output size
//     ZORVIX_ORTHO_OUT    when set, the last picture's pixels are written there, rows top first, 3 bytes a
//                         pixel (blue, green, red), for the script to compare with OpenCV's
//   BM_OrthoPictureSave/format   a 50-megapixel orthophoto written as the program writes it (0 PNG at the
//                                quickest compression, 1 JPEG, 2 BMP, 3 TIFF), and 4 PNG at the toolkit's
//                                default compression, as the rectification wrote it before: MB/s of picture
//                                and the file's size
//   BM_RectifyDriver50MP         zorvix_rectify (beside this program) on a 50-megapixel photo into an
//                                orthophoto as large: its peak memory against the photo and the orthophoto,
//                                and the time of each step

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_window.h"
#include "rectify/homography.h"
#include "rectify/orthophoto.h"
#include "rectify/ortho_picture.h"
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

// ---- a facade in strong perspective ----

// A photo of w × h pixels, 3 bytes a pixel, with detail in every pixel.
QImage PatternPhoto(int w, int h) {
    QImage p = LargePicture(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h && !p.isNull(); ++y) {
        uchar* line = p.scanLine(y);
        for (int x = 0; x < w; ++x, line += 3) {
            line[0] = static_cast<uchar>((x * 7 + y * 3) & 0xFF);
            line[1] = static_cast<uchar>((x ^ y) & 0xFF);
            line[2] = static_cast<uchar>((x / 5 + y / 3) & 0xFF);
        }
    }
    return p;
}

// A facade 20 m × 11 m (the rectified drawing in metres, centred on it) photographed from 30 m, 20 degrees
// to the side of its axis, by a camera aimed at its middle whose focal length is 1.2913 times the photo's
// width (a 42-degree lens), as bench/orthophoto_speed.py sets it; the frame is the whole photo's rectified
// extent at the pixel that makes it as many pixels across as the photo, as the rectification takes it.
struct FacadeJob {
    gHomographie homoDS;
    OrthoGrid grid;
    int W = 0, H = 0;
    FacadeJob(int pw, int ph) {
        const double turn = 20 * M_PI / 180, distance = 30, focal = 1.2913 * pw;
        const double camX = distance * std::sin(turn), camZ = distance * std::cos(turn);
        const double X[4] = {-10, 10, 10, -10}, Y[4] = {-5.5, -5.5, 5.5, 5.5};
        double x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            // Seen from the camera: across (along its right), up, and along its axis.
            const double across = (X[i] - camX) * std::cos(turn) + camZ * std::sin(turn);
            const double depth = ((X[i] - camX) * -camX + camZ * camZ) / distance;
            x[i] = focal * across / depth;
            y[i] = focal * Y[i] / depth;
        }
        homoDS.Source(X[0], Y[0], X[1], Y[1], X[2], Y[2], X[3], Y[3]);
        homoDS.Dest(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
        homoDS.InitCoef(0);
        gHomographie homoSD;
        homoSD.Source(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
        homoSD.Dest(X[0], Y[0], X[1], Y[1], X[2], Y[2], X[3], Y[3]);
        homoSD.InitCoef(0);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!EtendueImage(homoSD, pw / 2.0, ph / 2.0, x1, y1, x2, y2))
            return;
        const double pix = std::max(x2 - x1, y2 - y1) / std::max(pw, ph);
        W = static_cast<int>(std::ceil((x2 - x1) / pix));
        H = static_cast<int>(std::ceil((y2 - y1) / pix));
        grid = {x1 + 0.5 * pix, y2 - 0.5 * pix, pix, 0, 0, -pix};
    }
};

void BM_OrthophotoFacade(benchmark::State& state) {
    // 24, 46 or 96 megapixels (four times 24), 3 by 2, made once each.
    static QMap<int64_t, QImage> photos;
    QImage& image = photos[state.range(0)];
    if (image.isNull())
        image = state.range(0) == 46 ? PatternPhoto(8304, 5536)
                : state.range(0) == 96 ? PatternPhoto(2 * kWidth, 2 * kHeight)
                                       : PatternPhoto(kWidth, kHeight);
    const OrthoLevel levels[] = {OrthoLevel::Widest, OrthoLevel::Plain, OrthoLevel::Avx2, OrthoLevel::Avx512};
    const OrthoLevel level = levels[state.range(2)];
    if (!OrthoLevelRuns(level)) {
        state.SkipWithError("this processor does not run that level");
        return;
    }
    const FacadeJob job(image.width(), image.height());
    if (job.W <= 0 || image.isNull()) {
        state.SkipWithError("the photo or the frame could not be made");
        return;
    }
    const PhotoPixels photo = PixelsOf(image);
    QImage out = LargePicture(job.W, job.H, QImage::Format_BGR888);
    OrthoRun run;
    run.threads = static_cast<int>(state.range(1));
    run.front = SigneDevant(job.homoDS);
    run.level = level;
    const OrthoTarget target{out.bits(), out.bytesPerLine(), 3};
    out.fill(Qt::white);  // its memory is had before the work is timed
    for (auto _ : state) {
        ResampleOrthoInto(photo, job.homoDS.Mr, job.grid, target, job.W, job.H, run);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["W"] = job.W;
    state.counters["H"] = job.H;
    state.SetItemsProcessed(state.iterations() * int64_t{job.W} * job.H);
}
BENCHMARK(BM_OrthophotoFacade)
    ->ArgNames({"megapixels", "threads", "level"})
    ->Args({24, 1, 0})
    ->Args({24, 0, 0})
    ->Args({46, 1, 0})
    ->Args({46, 0, 0})
    ->Args({96, 1, 0})
    ->Args({96, 0, 0})
    ->Args({24, 1, 1})
    ->Args({24, 1, 2})
    ->Args({24, 1, 3})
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
        // Held as numpy holds OpenCV's photo (on huge pages), so that both loops read the same memory. A
        // 46-megapixel photo is beyond the toolkit's default allocation limit.
        QImageReader::setAllocationLimit(1024);
        const QImage read = QImageReader(QFile::decodeName(file)).read().convertToFormat(QImage::Format_BGR888);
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
    // Asked to go on as the program's progress window is (at the start, then every 40 ms), as it would
    // be with its bar and its stop button.
    int asked = 0;
    const auto goOn = [&asked](int) {
        ++asked;
        return true;
    };
    for (auto _ : state) {
        out = ResampleOrtho(photo, job.m, job.grid, job.W, job.H, static_cast<int>(state.range(0)), goOn);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["asked"] = benchmark::Counter(asked, benchmark::Counter::kAvgIterations);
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

// ---- the picture written, and the rectification run whole ----

constexpr int kBigWidth = 8660, kBigHeight = 5800;  // 50 megapixels

// A 50-megapixel orthophoto with noise in every pixel, as a photo has, and white beyond a slanted edge, as
// the program holds it.
const OrthoPicture& TheBigPicture() {
    static const OrthoPicture picture = [] {
        OrthoPicture p(kBigWidth, kBigHeight);
        OrthoTarget t = p.Target();
        uint32_t noise = 12345u;
        for (int r = 0; r < kBigHeight; ++r) {
            uint8_t* line = t.top + r * t.step;
            for (int c = 0; c < kBigWidth; ++c, line += 3) {
                noise = noise * 1664525u + 1013904223u;
                const bool white = c < r / 3;
                line[0] = white ? 255 : static_cast<uint8_t>(60 + c / 64 + (noise >> 29));
                line[1] = white ? 255 : static_cast<uint8_t>(90 + r / 64 + ((noise >> 22) & 7));
                line[2] = white ? 255 : static_cast<uint8_t>(120 + ((noise >> 17) & 7));
            }
        }
        return p;
    }();
    return picture;
}

void BM_OrthoPictureSave(benchmark::State& state) {
    const OrthoPicture& picture = TheBigPicture();
    const int format = static_cast<int>(state.range(0));
    static const char* const kNames[] = {"png", "jpg", "bmp", "tif", "png"};
    const QString file = QDir::temp().filePath(QStringLiteral("zorvix_bench_ortho.") + QString::fromLatin1(kNames[format]));
    // The toolkit's own PNG writer at its default compression, on a copy made once.
    const QImage copy = format == 4 ? picture.Copy() : QImage();
    for (auto _ : state) {
        const bool written = format == 4 ? QImageWriter(file, "PNG").write(copy) : picture.Save(file);
        if (!written) {
            state.SkipWithError("the picture could not be written");
            return;
        }
    }
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kBigWidth) * kBigHeight * 3 / 1048576.0,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(file).size()) / 1048576.0;
    QFile::remove(file);
}
BENCHMARK(BM_OrthoPictureSave)->ArgName("format")->DenseRange(0, 4)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 50-megapixel photo of a flat wall with a grid of marks and noise in every pixel, as BMP (quick to write
// and to read: the run's own figures are what is measured), with a calibration of a quadrilateral on it.
struct DriverJob {
    QString photo, calibration, out;
};

const DriverJob& TheDriverJob() {
    static const DriverJob job = [] {
        DriverJob j;
        const QDir temp = QDir::temp();
        j.photo = temp.filePath(QStringLiteral("zorvix_bench_photo_50mp.bmp"));
        j.calibration = temp.filePath(QStringLiteral("zorvix_bench_photo_50mp.txt"));
        j.out = temp.filePath(QStringLiteral("zorvix_bench_rectified"));
        QImage img(kBigWidth, kBigHeight, QImage::Format_RGB888);
        uint32_t noise = 54321u;
        for (int y = 0; y < kBigHeight; ++y) {
            uchar* line = img.scanLine(y);
            for (int x = 0; x < kBigWidth; ++x, line += 3) {
                noise = noise * 1664525u + 1013904223u;
                const bool mark = x % 400 < 8 || y % 400 < 8;
                line[0] = mark ? 20 : static_cast<uchar>(150 + x / 64 + (noise >> 29));
                line[1] = mark ? 20 : static_cast<uchar>(120 + ((noise >> 22) & 7));
                line[2] = mark ? 20 : static_cast<uchar>(90 + y / 64 + ((noise >> 17) & 7));
            }
        }
        img.save(j.photo, "BMP");
        QFile cal(j.calibration);
        if (cal.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cal.write("mode 0\nquad 900 600 7800 750 7650 5200 1050 5050\ndistance 10\n");
        return j;
    }();
    return job;
}

void BM_RectifyDriver50MP(benchmark::State& state) {
    zorvix_bench::EnsureApplication();
    const QString driver = QCoreApplication::applicationDirPath() + QStringLiteral("/zorvix_rectify");
    if (!QFileInfo(driver).isExecutable()) {
        state.SkipWithError("zorvix_rectify is not built beside the benchmark program");
        return;
    }
    const DriverJob& job = TheDriverJob();
    QMap<QString, double> figures;
    for (auto _ : state) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVIX_RECTIFY_FIGURES"), QStringLiteral("1"));
        run.setProcessEnvironment(env);
        run.start(driver, {job.photo, job.calibration, job.out});
        if (!run.waitForFinished(600000) || run.exitCode() != 0) {
            state.SkipWithError("the rectification failed");
            return;
        }
        // "zorvix_rectify figures: peak N kB, read N ms, orthophoto N ms, written N ms, placed N ms"
        for (const QString& line : QString::fromUtf8(run.readAllStandardError()).split(u'\n')) {
            if (!line.startsWith(QStringLiteral("zorvix_rectify figures: ")))
                continue;
            const QStringList words = line.mid(24).split(u' ', Qt::SkipEmptyParts);
            for (int i = 0; i + 1 < words.size(); i += 3)
                figures[words[i]] = words[i + 1].toDouble();
        }
    }
    const QSize ortho = QImageReader(job.out + QStringLiteral("/orthophoto.png")).size();
    state.counters["peak_MB"] = figures.value(QStringLiteral("peak")) / 1024.0;
    state.counters["photo_MB"] = double(kBigWidth) * 3 * kBigHeight / 1048576.0;
    state.counters["ortho_MB"] = double(ortho.width()) * 3 * ortho.height() / 1048576.0;
    for (const char* step : {"read", "orthophoto", "written", "placed"})
        state.counters[std::string(step) + "_ms"] = figures.value(QString::fromLatin1(step));
}
BENCHMARK(BM_RectifyDriver50MP)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace orthophoto_bench
