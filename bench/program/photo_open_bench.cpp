// Opening a 24-megapixel JPEG photo in the main window, through its "new photo" button until the photo is
// shown in both views, against the image library alone decoding the same file, in one run: each iteration
// times both, and the counters give their ratio (the program's open should cost at most twice the decode).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <chrono>
#include <cstdlib>

#include "bench_window.h"
#include "cadlink/freeimage.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "base/tools.h"

namespace photo_open_bench {

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_OpenPhotoAgainstDecode(benchmark::State& state) {
    zorvix_bench::EnsureApplication();
    const QString photo = zorvix_bench::MakePhoto24();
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
