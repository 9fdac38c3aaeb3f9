// Grip rebuild: runs after every selection change, so selecting a very large polyline must stay fast.
// The straight polyline takes the direct path; the one with an arc asks the entity grip by grip.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace database_grips_bench {

VzDbPolyline* AddPolyline(VzDbBlock* block, int32_t count, bool withArc) {
    auto* pl = new VzDbPolyline(block);
    block->AddEntity(pl);
    for (int32_t i = 0; i < count; ++i)
        pl->LinkVertex(new VzVertex(pl, CGePoint{double(i), double(i % 13)}, 0.0, 0.0, 0.0));
    if (withArc)
        pl->GetVertex(count / 2)->bulge = 0.4;
    pl->Update();
    return pl;
}

void BuildGripsOfPolyline(benchmark::State& state, bool withArc) {
    EngineSelSettings().Reset();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* ms = drawing.ModelSpace();
    const auto count = static_cast<int32_t>(state.range(0));
    ms->selection.Select(AddPolyline(ms, count, withArc), true);
    for (auto _ : state) {
        ms->selection.BuildGrips(false);
        benchmark::DoNotOptimize(ms->selection.GripCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_BuildGripsStraightPolyline(benchmark::State& state) { BuildGripsOfPolyline(state, false); }
BENCHMARK(BM_BuildGripsStraightPolyline)->Arg(100000)->Unit(benchmark::kMillisecond);

// Grip by grip through the entity: the cost per grip is the entity's look-up of grip i.
void BM_BuildGripsPolylineWithArc(benchmark::State& state) { BuildGripsOfPolyline(state, true); }
BENCHMARK(BM_BuildGripsPolylineWithArc)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace database_grips_bench
