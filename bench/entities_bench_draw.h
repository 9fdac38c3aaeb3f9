#pragma once

// The draw loop the entity benchmarks share: every entity of a scene drawn into one draw buffer per
// iteration, as the view draws a block.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "database/snap_request.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"

// segments: the buffer's request (-1 by size on screen at `scale` drawing units per pixel); chained: drawn
// through a block reference's placement. Reports entities per second and, as a counter, points per second.
template <class Entity>
void DrawEntities(benchmark::State& state, const std::vector<Entity*>& entities, int32_t segments, bool chained,
                  double scale = 1.0) {
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    TransformLink link = TransformLink::Placement(0, 0, 50, 50, 2, 2, 0.3);
    uint64_t points = 0;
    for (auto _ : state) {
        for (Entity* e : entities) {
            buffer.Reset();
            buffer.chain = chained ? &link : nullptr;
            buffer.segmentCount = segments;
            buffer.scale = scale;
            e->Draw(buffer);
            points += buffer.pointCount;
        }
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entities.size()));
    state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// Every entity hit-tested (crossing, with the inside test) against one square pick box of the half size per
// iteration, its centre at random over 0..1000: a click for a small half size, a window for a large one.
template <class Entity>
void HitTestEntities(benchmark::State& state, const std::vector<Entity*>& entities, double half) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    int64_t hits = 0;
    for (auto _ : state) {
        const double x = coord(rng), y = coord(rng);
        const CGeLine pick{x - half, y - half, x + half, y + half};
        for (Entity* e : entities)
            hits += e->HitTest(pick, 1, 1) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entities.size()));
}

// Every entity asked for the snap modes at the cursor (500, 500), with a base point (10, 20) and an aperture
// of 2.
template <class Entity>
void SnapEntities(benchmark::State& state, const std::vector<Entity*>& entities, uint32_t modes) {
    VzSnapRequest request;
    request.modes = modes;
    request.cursor = CGePoint{500, 500};
    request.hasBase = true;
    request.base = CGePoint{10, 20};
    request.aperture = 2.0;
    for (auto _ : state) {
        for (Entity* e : entities) {
            request.ClearResult();
            benchmark::DoNotOptimize(e->Snap(request));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entities.size()));
}
