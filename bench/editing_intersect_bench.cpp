// Entity-pair intersections over a large block: every entity against the candidates the block's spatial
// pick index offers for its box, as an intersection snap or a trim over a whole drawing does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/block_spatial_index.h"
#include "database_bench_drawing.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/rect.h"

namespace editing_intersect_bench {

// `count` entities of sizes up to 30 over a square of side 1000: lines, bulge polylines of 6 vertices,
// circles, arcs, ellipses, elliptic arcs and rounded rectangles in turn.
void Fill(VzDbBlock& ms, int64_t count) {
    // The fixed seed gives the same sequence of draws on every run, so timings of two builds
    // compare the same block. Every entity takes its numbers from this one stream, so one draw
    // more or less in any case below changes all the entities after it.
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto next = [&] { return unit(rng); };
    const double turn = 2 * std::numbers::pi;
    for (int64_t i = 0; i < count; ++i) {
        const CGePoint at{next() * 1000.0, next() * 1000.0};
        VzDbEntity* e = nullptr;
        switch (i % 7) {
        case 0: e = ms.AddLine(at, CGePoint{at.x + next() * 30 - 15, at.y + next() * 30 - 15}); break;
        case 1: {
            // The polyline is created empty and gets its vertices one by one. The pending flag is
            // cleared only once all six are in, and the Update after the switch then sees the
            // whole shape.
            VzDbPolyline* pl = AddPolylineToBlock(&ms, 0, false, nullptr);
            CGePoint p = at;
            for (int k = 0; k < 6; ++k) {
                // A first draw under 0.5 gives a straight segment; otherwise a second draw gives a
                // bulge from -0.5 up to 0.5. A first draw of 0.7 followed by 0.9 makes a bulge of
                // 0.4. About half the vertices thus take one draw more than the others.
                pl->AddVertex(p, next() < 0.5 ? 0.0 : next() - 0.5);
                p = CGePoint{p.x + next() * 10 - 5, p.y + next() * 10 - 5};
            }
            pl->SetPendingAdd(false);
            e = pl;
            break;
        }
        case 2: e = ms.AddCircle(at, 1 + next() * 14); break;
        case 3: {
            // The elements of a braced list are evaluated from left to right, while the order of
            // function arguments is unspecified. Drawing into an array first keeps the block
            // independent of the compiler's choice; the cases below do the same.
            const double v[] = {1 + next() * 14, next() * turn, next() * 6 - 3};
            e = ms.AddArc(at, v[0], v[1], v[2]);
            break;
        }
        case 4: {
            const double v[] = {2 + next() * 13, 1 + next() * 10, next() * turn};
            e = ms.AddEllipse(at, v[0], v[1], v[2], 0.0, 0.0);
            break;
        }
        case 5: {
            const double v[] = {2 + next() * 13, 1 + next() * 10, next() * turn, next() * turn};
            e = ms.AddEllipse(at, v[0], v[1], v[2], v[3], 2.0);
            break;
        }
        default: {
            const double v[] = {5 + next() * 20, 5 + next() * 20, next() * turn, next() * 2};
            e = ms.AddRect(at, v[0], v[1], v[2], v[3], 0);
            break;
        }
        }
        if (e)
            e->Update();
    }
}

// The block, the entity list and the index are built before the timed loop, which only queries and
// intersects. A pair is met from both sides when each entity is offered for the other's box, so it
// can count twice.
void BM_IntersectThroughPickIndex(benchmark::State& state) {
    auto drawing = NewBenchDrawing();
    VzDbBlock* ms = drawing->ModelSpace();
    Fill(*ms, state.range(0));
    std::vector<VzDbEntity*> all;
    // The list hands out const base pointers, while the candidate vector and the calls below work
    // with mutable entities, hence both casts. They rely on every item of this list being an
    // entity.
    for (const CQyObject* o = ms->Entities().GetFirst(); o; o = o->GetNextItem())
        all.push_back(const_cast<VzDbEntity*>(static_cast<const VzDbEntity*>(o)));
    VzBlockSpatialIndex index;
    index.Build(ms->Entities());
    std::vector<VzDbEntity*> candidates;
    size_t pairs = 0, points = 0;
    for (auto _ : state) {
        // Restarting the totals in each pass makes the counters report one pass rather than a sum
        // that grows with the number of iterations.
        pairs = points = 0;
        for (VzDbEntity* e : all) {
            candidates.clear();
            index.Query(e->extents, candidates);
            for (VzDbEntity* other : candidates) {
                // An entity's own box finds the entity itself, which must not count as a pair.
                if (other == e)
                    continue;
                ++pairs;
                points += static_cast<size_t>(e->Intersect(*other, 0));
            }
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["points"] = static_cast<double>(points);
    // Items are entities, not pairs, so the rate also depends on how many candidates each box
    // finds.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IntersectThroughPickIndex)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace editing_intersect_bench
