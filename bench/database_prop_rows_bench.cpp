// Property panel paths: angle and length texts (shown for every row of a selection and on every cursor move)
// and the common rows with their sorted record choices.

#include <benchmark/benchmark.h>

#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"

namespace database_prop_rows_bench {

void BM_FormatAngleDms(benchmark::State& state) {
    VzDrawing drawing;
    drawing.units.angularUnits = 1;
    drawing.units.angularPrecision = static_cast<int32_t>(state.range(0));
    double angle = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawing.FormatAngle(angle));
        angle += 0.0137;
    }
}
BENCHMARK(BM_FormatAngleDms)->Arg(2)->Arg(4)->Arg(8);

void BM_ParseAngleDms(benchmark::State& state) {
    VzDrawing drawing;
    drawing.units.angularUnits = 1;
    double angle = 0.0;
    for (auto _ : state) {
        drawing.ParseAngle(u"123d45m12.5s", angle);
        benchmark::DoNotOptimize(angle);
    }
}
BENCHMARK(BM_ParseAngleDms);

void BM_FormatLength(benchmark::State& state) {
    VzDrawing drawing;
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatLengthText(&drawing, value));
        value += 0.001;
    }
}
BENCHMARK(BM_FormatLength);

// All common rows of an entity in a drawing of many layers (the layer row sorts their serials by name).
void BM_CommonRows(benchmark::State& state) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    for (int64_t i = 0; i < state.range(0); ++i)
        drawing.Layers().Add(u"L" + IntToText(static_cast<int32_t>((i * 7919) % 100000)), 0x80000001u, nullptr, -3);
    VzDbBlock* ms = drawing.ModelSpace();
    VzDbEntity* e = ms->AddEntity(new VzDbEntity(ms, 0, kEntTypeCircle));
    VzPropItem row;
    row.Init();
    for (auto _ : state) {
        for (int i = 0; i < e->GetBasePropRowCount(); ++i)
            benchmark::DoNotOptimize(e->GetBasePropRow(i, row));
    }
}
BENCHMARK(BM_CommonRows)->Arg(10)->Arg(1000);

}  // namespace database_prop_rows_bench
