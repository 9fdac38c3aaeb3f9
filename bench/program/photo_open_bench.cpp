// Opening a 24-megapixel JPEG photo in the main window, through its "new photo" button until the photo is
// shown in both views, against the image library alone decoding the same file, in one run: each iteration
// times both, and the counters give their ratio (the program's open should cost at most twice the decode).
// The photo is made once per run in the temporary folder (a smooth picture with some detail, quality 90).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <chrono>
#include <cstdlib>

#include "cadlink/freeimage.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "ui/tools.h"

namespace photo_open_bench {

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "zorvix_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    DemarrageProgramme();
}

// A 6000 × 4000 photo: gradients, a grid of coloured blocks and fine lines, so that the JPEG holds about
// what a real facade photo holds per pixel.
QString MakePhoto() {
    static const QString file = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("zorvix_bench_photo_24mp.jpg"));
        QImage img(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 255) / 6000, (y * 255) / 4000, ((x / 37) ^ (y / 53)) & 0xFF);
        }
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 2));
        for (int i = 0; i < 6000; i += 150)
            p.drawLine(i, 0, 6000 - i, 4000);
        p.end();
        img.save(path, "JPG", 90);
        return path;
    }();
    return file;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_OpenPhotoAgainstDecode(benchmark::State& state) {
    EnsureApplication();
    const QString photo = MakePhoto();
    const QByteArray name = QFile::encodeName(photo);
    SetMessageBoxHandler([](MessageKind kind, const QString&) { return kind == MessageKind::Confirmation ? int(mrNo) : int(mrOk); });
    SetOpenFileHandler([&](const OpenFileRequest&) { return photo; });
    TForm1 window;
    window.ArreteMoteur = false;
    if (FDivers != nullptr)
        FDivers->Execute = [](TFDiagStandard&) { return 2; };
    window.resize(1380, 860);
    window.show();
    QApplication::processEvents();
    double decode = 0, open = 0;
    for (auto _ : state) {
        // The image library alone: the file decoded into its bitmap, then let go.
        auto t0 = std::chrono::steady_clock::now();
        const FREE_IMAGE_FORMAT format = FreeImage.GetFileType(name.constData(), 0);
        FIBITMAP* dib = FreeImage.Load(format, name.constData(), 0);
        decode += Seconds(t0);
        benchmark::DoNotOptimize(dib);
        FreeImage.Unload(dib);
        // The program: the photo chosen with the button, read, placed, calculated and shown in both views.
        t0 = std::chrono::steady_clock::now();
        window.bNew->click();
        window.repaint();
        QApplication::processEvents();
        open += Seconds(t0);
        if (Zorv == nullptr || Zorv->FrameS->GetWPix() != 6000)
            state.SkipWithError("the photo did not open");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["decode_s"] = decode / n;
    state.counters["open_s"] = open / n;
    state.counters["open_over_decode"] = decode > 0 ? open / decode : 0;
    SetOpenFileHandler(nullptr);
    SetMessageBoxHandler(nullptr);
}
BENCHMARK(BM_OpenPhotoAgainstDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace photo_open_bench
