#pragma once

// The draw loop the entity benchmarks share: every entity of a scene drawn into one draw buffer per
// iteration, as the view draws a block.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"

// segments: the buffer's request (-1 by size on screen at one unit per pixel); chained: drawn through a
// block reference's placement. Reports entities per second and, as a counter, points per second.
template <class Entity>
void DrawEntities(benchmark::State& state, const std::vector<Entity*>& entities, int32_t segments, bool chained) {
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    TransformLink link = TransformLink::Placement(0, 0, 50, 50, 2, 2, 0.3);
    uint64_t points = 0;
    for (auto _ : state) {
        for (Entity* e : entities) {
            buffer.Reset();
            buffer.chain = chained ? &link : nullptr;
            buffer.segmentCount = segments;
            buffer.scale = 1.0;
            e->Draw(buffer);
            points += buffer.pointCount;
        }
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entities.size()));
    state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
