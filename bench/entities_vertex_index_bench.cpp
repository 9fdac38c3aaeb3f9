// Vertices of long polylines and multilines reached by index, as a host does through the vertex exports:
// the vertex at an index, then a coordinate put through its handle (which names the vertex's index in
// the event it fires). Random places and a run of neighbours; the count of vertices is the argument.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "database/block.h"
#include "database/prop_exchange.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "database_bench_drawing.h"

namespace entities_vertex_index_bench {

constexpr int kAccesses = 1000;

struct LongPolyline : PolylineBenchDrawing {
    explicit LongPolyline(int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            pl->LinkVertex(new VzVertex(pl, CGePoint{double(i), 0.0}, 0.0, 0.0, 0.0));
        pl->Update();
    }
};

// Puts x through the vertex handle's property function (what vzPropPutFloat does with id 10001).
void PutX(VzVertex* v, double x) {
    EnginePropExchange().doubleValue = x;
    v->PutProp(kPropVertexX, kVzPropDouble);
}

std::vector<int64_t> RandomIndices(int64_t count) {
    std::mt19937_64 rng(21);
    std::uniform_int_distribution<int64_t> any(0, count - 1);
    std::vector<int64_t> out(kAccesses);
    for (int64_t& i : out)
        i = any(rng);
    return out;
}

void BM_PlineVertexPutRandomIndex(benchmark::State& state) {
    LongPolyline f(state.range(0));
    const std::vector<int64_t> indices = RandomIndices(state.range(0));
    double x = 0.5;
    for (auto _ : state) {
        for (int64_t i : indices)
            PutX(f.pl->VertexAt(i), x);
        x += 1.0;
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
}
BENCHMARK(BM_PlineVertexPutRandomIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A run of neighbours from the middle of the list.
void BM_PlineVertexPutNeighbours(benchmark::State& state) {
    LongPolyline f(state.range(0));
    const int64_t from = state.range(0) / 2;
    double x = 0.5;
    for (auto _ : state) {
        for (int64_t i = from; i < from + kAccesses; ++i)
            PutX(f.pl->VertexAt(i), x);
        x += 1.0;
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
}
BENCHMARK(BM_PlineVertexPutNeighbours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MlineVertexPutRandomIndex(benchmark::State& state) {
    std::unique_ptr<VzDrawing> drawing = NewBenchDrawing();
    VzDbMline* ml = drawing->ModelSpace()->AddMline(kFitBulge, false);
    for (int64_t i = 0; i < state.range(0); ++i)
        ml->AddVertex(CGePoint{double(i), 0.0});
    const std::vector<int64_t> indices = RandomIndices(state.range(0));
    double x = 0.5;
    for (auto _ : state) {
        for (int64_t i : indices)
            ml->PutVertexX(ml->VertexAt(i), x);
        x += 1.0;
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
}
BENCHMARK(BM_MlineVertexPutRandomIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace entities_vertex_index_bench
