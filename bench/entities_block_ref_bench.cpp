// Many references of one block: recomputing the drawing (extents of every reference), saving it to memory
// and reading it back, and picking among them. Each should grow at most linearly with the number of
// references.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/blockref/block_ref.h"

namespace entities_block_ref_bench {

// A block of four lines and `count` references of it in the model space on a grid, turned and scaled.
std::unique_ptr<VzDrawing> ManyReferences(int64_t count) {
    auto d = NewBenchDrawing();
    VzDbBlock* square = d->Blocks().FindOrAdd(u"Square", nullptr);
    square->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    square->AddLine(CGePoint{1, 0}, CGePoint{1, 1});
    square->AddLine(CGePoint{1, 1}, CGePoint{0, 1});
    square->AddLine(CGePoint{0, 1}, CGePoint{0, 0});
    square->Update();
    VzDbBlock* ms = d->ModelSpace();
    ms->NoNotify = true;
    for (int64_t i = 0; i < count; ++i) {
        auto* r = VzDbBlockRef::Create(ms);
        ms->AddEntity(r);
        r->SetBlock(square);
        r->SetPos(CGePoint{double(i % 1000) * 2.0, double(i / 1000) * 2.0});
        r->SetAngle(0.001 * double(i));
        r->SetScale(1.5, 0.5);
    }
    ms->NoNotify = false;
    return d;
}

std::vector<uint8_t> Image(const VzDrawing& d) {
    std::vector<uint8_t> bytes(static_cast<size_t>(d.SaveToMemory(nullptr, 0)));
    d.SaveToMemory(bytes.data(), bytes.size());
    return bytes;
}

void BM_RecomputeReferences(benchmark::State& state) {
    auto d = ManyReferences(state.range(0));
    for (auto _ : state) {
        d->UpdateAllBlocks();
        benchmark::DoNotOptimize(d->ModelSpace()->extents);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SaveReferences(benchmark::State& state) {
    auto d = ManyReferences(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Image(*d));
    state.SetComplexityN(state.range(0));
}

void BM_LoadReferences(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Image(*ManyReferences(state.range(0)));
    for (auto _ : state) {
        VzDrawing d;
        benchmark::DoNotOptimize(d.LoadFromMemory(bytes.data(), bytes.size()));
    }
    state.SetComplexityN(state.range(0));
}

// One click on the corner of the middle reference: the block's pick index finds the few references near
// it, each tested through its placement.
void BM_PickReferenceByPoint(benchmark::State& state) {
    auto d = ManyReferences(state.range(0));
    d->UpdateAllBlocks();
    VzDbBlock* ms = d->ModelSpace();
    const int64_t middle = state.range(0) / 2;
    const CGePoint corner{double(middle % 1000) * 2.0, double(middle / 1000) * 2.0};
    const CGeLine box{corner.x - 0.01, corner.y - 0.01, corner.x + 0.01, corner.y + 0.01};
    ms->PickEntByPoint(box, 0.05, false);  // the first pick builds the block's pick index
    for (auto _ : state) {
        VzDbEntity* hit = ms->PickEntByPoint(box, 0.05, false);
        if (!hit)
            state.SkipWithError("the reference was not picked");
        benchmark::DoNotOptimize(hit);
    }
    state.SetComplexityN(state.range(0));
}

// A crossing window over the lower half of the references: every reference in it is tested.
void BM_PickReferencesByWindow(benchmark::State& state) {
    auto d = ManyReferences(state.range(0));
    d->UpdateAllBlocks();
    VzDbBlock* ms = d->ModelSpace();
    const CGeLine window = ms->extents;
    const CGeLine lower{window.x1, window.y1, window.x2, (window.y1 + window.y2) / 2.0};
    ms->PickEntsByRect(lower, 1, 0, false);  // the first pick builds the block's pick index
    ms->ClearPickMarks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ms->PickEntsByRect(lower, 1, 0, false));
        ms->ClearPickMarks();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_RecomputeReferences)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveReferences)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadReferences)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_PickReferenceByPoint)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oAuto);
BENCHMARK(BM_PickReferencesByWindow)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace entities_block_ref_bench
