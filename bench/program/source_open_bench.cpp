// Opening a saved source drawing whose 24-megapixel photo is stored by name, as the palette's open button
// does (checked, loaded into the source frame, the rectified frame rebuilt from the photo, calculated and
// shown), against the engine reading the same drawing file once into a drawing of its own. Before each
// iteration the window works on a small other photo, so that no record of the engine still holds the
// large one and each open decodes it. The counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include <chrono>

#include "api/vizenta.h"
#include "bench_window.h"
#include "cadlink/engine_text.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "base/tools.h"

namespace source_open_bench {

using namespace vzapi;

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_OpenSourceDrawingAgainstOneRead(benchmark::State& state) {
    zorvix_bench::EnsureApplication();
    const QString photo = zorvix_bench::MakePhoto24();
    const QString small = QDir::temp().filePath(QStringLiteral("zorvix_bench_small.png"));
    {
        QImage img(320, 240, QImage::Format_RGB32);
        img.fill(QColor(90, 120, 160));
        img.save(small, "PNG");
    }
    const QString drawing = QDir::temp().filePath(QStringLiteral("zorvix_bench_source_S.VZD"));
    QString chosen = photo;
    // Questions: the photo is not stored in the drawing, changed drawings are not saved.
    SetMessageBoxHandler([](MessageKind kind, const QString&) { return kind == MessageKind::Confirmation ? int(mrNo) : int(mrOk); });
    SetOpenFileHandler([&](const OpenFileRequest&) { return chosen; });
    SetSaveFileHandler([&](const SaveFileRequest&) { return SaveFileAnswer{drawing, 1}; });
    {
        TForm1 window;
        window.ArreteMoteur = false;
        if (FDivers != nullptr)
            FDivers->Execute = [](TFDiagStandard&) { return 2; };
        window.resize(1380, 860);
        window.show();
        QApplication::processEvents();
        window.bNew->click();
        QApplication::processEvents();
        if (Zorv == nullptr || Zorv->FrameS->GetWPix() != 6000) {
            state.SkipWithError("the photo did not open");
            return;
        }
        QFile::remove(drawing);
        Zorv->SauvePlanS(drawing);
        if (!QFile::exists(drawing)) {
            state.SkipWithError("the source drawing was not saved");
            return;
        }
        double read = 0, open = 0;
        for (auto _ : state) {
            state.PauseTiming();
            chosen = small;
            window.bNew->click();
            QApplication::processEvents();
            state.ResumeTiming();
            // The engine alone: the file read once into a drawing of its own, photo included.
            auto t0 = std::chrono::steady_clock::now();
            const HANDLE h = vzCreateDrawing();
            const bool readOk = vzDrwLoad(h, VzText(drawing), nullptr) != 0;
            vzDeleteDrawing(h);
            read += Seconds(t0);
            // The program: the drawing opened in the window, until both views have painted.
            t0 = std::chrono::steady_clock::now();
            Zorv->LoadPlanS(drawing);
            window.repaint();
            QApplication::processEvents();
            open += Seconds(t0);
            if (!readOk || Zorv->FrameS->GetWPix() != 6000 || !Zorv->CalculOk)
                state.SkipWithError("the source drawing did not open");
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["read_s"] = read / n;
        state.counters["open_s"] = open / n;
        state.counters["open_over_read"] = read > 0 ? open / read : 0;
    }
    QFile::remove(drawing);
    SetSaveFileHandler(nullptr);
    SetOpenFileHandler(nullptr);
    SetMessageBoxHandler(nullptr);
}
BENCHMARK(BM_OpenSourceDrawingAgainstOneRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace source_open_bench
