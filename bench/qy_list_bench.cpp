#include <benchmark/benchmark.h>

#include <cstdint>

#include "foundation/qy_list.h"

namespace qy_list_bench {

// Keys in a scrambled but repeatable order, with some repeats so that the sort's stability matters.
uint64_t ScrambledKey(uint64_t i) { return (i * 2654435761u) % 500009u; }

int CompareByKey(const CQyObject* a, const CQyObject* b) { return a->key > b->key ? 1 : (a->key < b->key ? -1 : 0); }

void Fill(CQyList& list, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        list.Append(new CQyObject(ScrambledKey(static_cast<uint64_t>(i))));
}

void BM_QyListSort(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        CQyList list;
        Fill(list, n);
        state.ResumeTiming();
        list.Sort(CompareByKey);
        benchmark::DoNotOptimize(list.GetFirst());
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_QyListSort)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// An already sorted list: the common case of tables kept in order.
void BM_QyListSortSorted(benchmark::State& state) {
    CQyList list;
    for (int64_t i = 0; i < state.range(0); ++i)
        list.Append(new CQyObject(static_cast<uint64_t>(i)));
    for (auto _ : state) {
        list.Sort(CompareByKey);
        benchmark::DoNotOptimize(list.GetFirst());
    }
}
BENCHMARK(BM_QyListSortSorted)->Arg(1000000)->Unit(benchmark::kMillisecond);

// FindById walks from the head; the id searched for lies at the tail, the worst case.
void BM_QyListFindById(benchmark::State& state) {
    CQyList list;
    const int64_t n = state.range(0);
    for (int64_t i = 0; i < n; ++i)
        list.Append(new CQyObject(static_cast<uint64_t>(i + 1)));
    const uint64_t last = static_cast<uint64_t>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FindById(last));
}
BENCHMARK(BM_QyListFindById)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace qy_list_bench
