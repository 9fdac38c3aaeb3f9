// Walking a dashed linetype along a polyline of 1,000,000 segments: the cost of finding the visible pieces,
// handed to a painter that only counts them (the drawing itself is the painters' cost), and of advancing
// the walk without a painter.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "view/line_pattern.h"

namespace view_line_pattern_bench {

class CountingPainter : public VzLinePiecePainter {
public:
    void DrawDot(const CGePoint& point) override { sum += point.x; ++pieces; }
    void DrawDash(const CGePoint& from, const CGePoint& to) override { sum += from.x + to.y; ++pieces; }
    void DrawShape(const CGePoint& origin, const CGePoint&, std::span<const CGePoint> points) override {
        sum += origin.y + static_cast<double>(points.size());
        ++pieces;
    }
    double sum = 0.0;
    int64_t pieces = 0;
};

// A zigzag of segments 1 to 3 long: each segment holds a few dashes, and dashes turn corners.
std::vector<CGePoint> Zigzag(int64_t segments) {
    std::vector<CGePoint> points;
    points.reserve(static_cast<size_t>(segments) + 1);
    for (int64_t i = 0; i <= segments; ++i)
        points.push_back({static_cast<double>(i) * 1.5, (i % 2) * (1.0 + static_cast<double>(i % 7) * 0.3)});
    return points;
}

// Dash 0.5, gap 0.25, dot, gap 0.25, and a small triangle.
VzLinePattern DashDotShape() {
    VzLinePattern pattern;
    pattern.AddDash(0.5);
    pattern.AddGap(0.25);
    pattern.AddDot();
    pattern.AddGap(0.25);
    pattern.AddShape(4);
    pattern.CurrentShape()->Shape = {{0, 0}, {0.1, 0}, {0, 0.1}, {0, 0}};
    return pattern;
}

void BM_LinePatternWalk(benchmark::State& state) {
    const std::vector<CGePoint> points = Zigzag(state.range(0));
    VzLinePattern pattern = DashDotShape();
    CountingPainter painter;
    for (auto _ : state) {
        pattern.WalkPolyline(&painter, points, false, 1.0);
        benchmark::DoNotOptimize(painter.sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pieces/walk"] = static_cast<double>(painter.pieces) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LinePatternWalk)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LinePatternAdvanceOnly(benchmark::State& state) {
    const std::vector<CGePoint> points = Zigzag(state.range(0));
    VzLinePattern pattern = DashDotShape();
    for (auto _ : state) {
        pattern.WalkPolyline(nullptr, points, false, 1.0);
        benchmark::DoNotOptimize(pattern.Position());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LinePatternAdvanceOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace view_line_pattern_bench
