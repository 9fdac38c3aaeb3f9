#pragma once

// Time for the tests that check what work costs, measured so that a busy machine cannot turn them red.
//
// - Processor time, never the wall clock: the time the system gives to other processes does not count.
// - A cost is judged against other work run side by side in the same process, in turns, each the best of
//   several turns: what is left of a busy machine's noise (caches shared with other processes, a slower
//   clock) touches both alike, and one disturbed turn does not decide.
// - Bounds leave several times the room the work needs, and sit well below what the fault they guard
//   against would cost (a quadratic walk, a loop over a count a file cannot hold).
//
// Figures that matter for speed belong in the benchmarks (bench/), not here.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace cpu_time {

// Processor seconds of the calling thread so far.
inline double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds of the whole process so far (work the engine hands to threads of its own included).
inline double ProcessSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds of the child processes the process has waited for so far (their threads included).
inline double ChildrenSeconds() {
    rusage r{};
    ::getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
}

// The processor seconds of the calling thread that `work` takes.
template <class Work>
double SecondsOf(Work&& work) {
    const double start = ThreadSeconds();
    std::forward<Work>(work)();
    return ThreadSeconds() - start;
}

// The seconds one turn of `work` costs: what it returns when it returns a double (work that times only
// its own part, without its preparation), else the thread processor time of the whole call.
template <class Work>
double TurnSeconds(Work& work) {
    if constexpr (std::is_same_v<std::invoke_result_t<Work&>, double>)
        return work();
    else
        return SecondsOf(work);
}

// The best times of `small` and `large` run in turns (small, large, small, large ...), `turns` times each.
struct Turns {
    double small = std::numeric_limits<double>::max();
    double large = std::numeric_limits<double>::max();
    // large / small; a small time below `floor` counts as `floor`, so that work too quick to measure does
    // not blow the ratio up.
    double Ratio(double floor = 1e-4) const { return large / std::max(small, floor); }
};

template <class Small, class Large>
Turns InTurns(Small&& small, Large&& large, int turns = 3) {
    Turns t;
    for (int i = 0; i < turns; ++i) {
        t.small = std::min(t.small, TurnSeconds(small));
        t.large = std::min(t.large, TurnSeconds(large));
    }
    return t;
}

}  // namespace cpu_time
