// Redraw of a view holding 1,000,000 lines, at fit (everything in view, most lines a pixel or two) and zoomed
// in on a small part (the block's spatial index leaves out what is not seen), next to raw QPainter drawing
// of the same segments into a picture of the same size: what the engine's pass costs over plain painting.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "view_bench_support.h"

namespace view_render_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kLines = 1000000;
constexpr double kSide = 10000.0;  // the lines lie in a square of this side

struct Scene {
    VzDrawing drawing;
    std::vector<QLineF> segments;  // drawing coordinates
    VzWindow view;

    Scene() {
        drawing.ResetToDefaults();
        VzDbBlock* model = drawing.ModelSpace();
        segments.reserve(kLines);
        BenchSequence sequence(12345);
        const auto next = [&sequence] { return sequence.Next(); };
        for (int i = 0; i < kLines; ++i) {
            const double x = next() * kSide, y = next() * kSide;
            const double dx = (next() - 0.5) * 40.0, dy = (next() - 0.5) * 40.0;
            VzDbLine* line = model->AddLine({x, y}, {x + dx, y + dy});
            if (line)
                line->color = 0x00C0FF;
            segments.emplace_back(x, y, x + dx, y + dy);
        }
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
    }
};

Scene& TheScene() {
    static auto* scene = new Scene;  // built once for every benchmark of the file; kept to the end
    return *scene;
}

// Argument 1: fit, the whole square in view (each line a pixel or two). Above 1: that part of the square's
// width around its centre (at 10 about 10,000 lines drawn whole, at 100 about 100).
void ZoomTo(VzWindow& view, int64_t part) {
    const double upp = part > 1 ? kSide / double(part) / kWidth : kSide / kHeight;
    view.ZoomCenterScale(kSide / 2, kSide / 2, upp);
}

void EngineRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    ZoomTo(s.view, state.range(0));
    TimeViewRedraws(state, s.view, kWidth, kHeight);
}
BENCHMARK(EngineRedraw)->ArgName("part")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The same segments through QPainter's one-pixel pen, mapped as the view maps them.
void RawQPainter(benchmark::State& state) {
    Scene& s = TheScene();
    ZoomTo(s.view, state.range(0));
    const double upp = s.view.UnitsPerPixel();
    const VzDPoint origin = s.view.PixelToDrawing(0, 0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<QLineF> mapped(s.segments.size());
    for (auto _ : state) {
        image.fill(QColor(0x20, 0x20, 0x20));
        for (size_t i = 0; i < s.segments.size(); ++i) {
            const QLineF& l = s.segments[i];
            mapped[i] = QLineF((l.x1() - origin.x) / upp, (origin.y - l.y1()) / upp, (l.x2() - origin.x) / upp,
                               (origin.y - l.y2()) / upp);
        }
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0xFF, 0xC0, 0x00), 0));
        painter.drawLines(mapped.data(), int(mapped.size()));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(RawQPainter)->ArgName("part")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace view_render_bench
