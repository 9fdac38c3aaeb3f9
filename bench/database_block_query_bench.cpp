// Block-wide queries over large blocks: removing overlapping lines (entity-grid path) and ordering the
// list by layers or by sort value.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/block.h"
#include "database_bench_drawing.h"
#include "database/layer.h"
#include "entities/linear/line.h"

namespace database_block_query_bench {

// Each new object starts from the same seed and so repeats the same sequence, which keeps the
// drawings identical from run to run.
struct Lcg {
    uint64_t seed = 12345;
    // The result is always below 1, so multiplying by a size and truncating gives a valid index:
    // for a size of 20 the largest is 19.
    double operator()() {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    }
};

// `count` lines over a square of side 1000; every fourth one lies on a line drawn before it, partly or
// wholly, so the clean-up has work to do.
void BM_DeleteOverlappingLinesGrid(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    Lcg next;
    std::vector<VzDbLine*> lines;
    std::vector<CGeLine> original;
    for (int64_t i = 0; i < state.range(0); ++i) {
        CGeLine s;
        // The first such line is i = 3, when three lines are already recorded, so there is always
        // a base to choose from.
        if (i % 4 == 3) {
            const CGeLine& base = original[static_cast<size_t>(next() * static_cast<double>(original.size()))];
            // t and u are positions along the base, 0 at its start and 1 at its end. With t = 0.5
            // and u = 0.9 the new line lies inside the base; with t = -0.1 and u = 0.3 it sticks
            // out before the start.
            const double t = next() * 1.5 - 0.25, u = t + next();
            s = CGeLine{base.x1 + (base.x2 - base.x1) * t, base.y1 + (base.y2 - base.y1) * t,
                        base.x1 + (base.x2 - base.x1) * u, base.y1 + (base.y2 - base.y1) * u};
        } else {
            const double x = next() * 1000.0, y = next() * 1000.0;
            s = CGeLine{x, y, x + next() * 10.0, y + next() * 10.0};
        }
        // Entry i keeps the coordinates that lines[i] was created with; the restore below pairs
        // the two vectors by index, so they must grow together.
        original.push_back(s);
        VzDbLine* line = ms->AddLine(s.Start(), s.End());
        line->Update();
        lines.push_back(line);
    }
    ms->Update();
    size_t erased = 0, extended = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ms->DeleteOverlappingLines(1e-6, erased, extended));
        state.PauseTiming();
        // Puts the drawing back untimed, so each pass cleans up the same overlaps: every line is
        // unerased and given its first geometry again. The flag is cleared before timing resumes,
        // so the measured call runs with it off.
        ms->NoNotify = true;
        for (size_t i = 0; i < lines.size(); ++i) {
            lines[i]->SetErased(false);
            lines[i]->SetGeom(&original[i], sizeof(CGeLine));
            lines[i]->Update();
        }
        ms->NoNotify = false;
        state.ResumeTiming();
    }
    // Neither count is reset between passes, so the counters report what the last call left in
    // them.
    state.counters["erased"] = static_cast<double>(erased);
    state.counters["extended"] = static_cast<double>(extended);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteOverlappingLinesGrid)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// `count` lines spread over 20 layers.
void FillOnLayers(VzDrawing& drawing, int64_t count) {
    VzDbBlock* ms = drawing.ModelSpace();
    std::vector<VzDbLayer*> layers;
    // The names run from LA to LT.
    for (int i = 0; i < 20; ++i)
        layers.push_back(drawing.Layers().Add(u"L" + std::u16string(1, char16_t(u'A' + i)), 1, nullptr, 0));
    Lcg next;
    for (int64_t i = 0; i < count; ++i) {
        const CGePoint start{next(), next()}, end{next(), next()};
        VzDbLine* line = ms->AddLine(start, end);
        line->SetLayer(layers[static_cast<size_t>(next() * 20.0)]);
        // Drawn independently of the layer, so an order by layers leaves these values unsorted.
        line->userValue = static_cast<uint64_t>(next() * 1e9);
    }
}

void BM_OrderByLayers(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    FillOnLayers(*drawing, state.range(0));
    // Nothing reorders the list between passes, so from the second one on the call meets the order
    // left by the one before.
    for (auto _ : state)
        benchmark::DoNotOptimize(drawing->ModelSpace()->OrderByLayers(true, nullptr));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderByLayers)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_OrderBySortValue(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    FillOnLayers(*drawing, state.range(0));
    VzDbBlock* ms = drawing->ModelSpace();
    for (auto _ : state) {
        // Without this untimed reordering, later passes would be given a list already sorted by
        // value.
        state.PauseTiming();
        ms->OrderByLayers(true, nullptr);  // back to an order unsorted by value
        state.ResumeTiming();
        benchmark::DoNotOptimize(ms->OrderByLayers(false, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderBySortValue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace database_block_query_bench
