// The twin of a long polyline on an object-type layer: made in the rectified drawing, then updated as a grip
// move updates it, and a move noted as a step of the undo and undone, for polylines of 10,000 to 400,000
// vertices (the time per vertex should stay flat).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

#include <cmath>

#include "api/vizenta.h"
#include "bench_engine.h"
#include "api/vizenta_ids.h"
#include "cadlink/vizenta_load.h"
#include "rectify/frame_elements.h"
#include "rectify/zorv.h"

namespace zorv_mirror_bench {

using namespace vzapi;

using zorvix_bench::StartEngine;

// Two window-free frames, the document between them, an object type "Mur" in both drawings and a source
// polyline of n vertices on it: an ellipse's outline, convex, as a digitised outline would be.
struct Setup {
    cFrameCalage S{kFrameSource}, D{kFrameRectified};
    cZorv doc;
    HANDLE pl = nullptr;

    explicit Setup(int n) {
        S.hDrw = vzCreateDrawing();
        D.hDrw = vzCreateDrawing();
        doc.CadS = &S;
        doc.CadD = &D;
        vzEventsEnable(0);
        for (cFrameCalage* f : {&S, &D}) {
            cLayer l;
            l.Add(f->hDrw, QStringLiteral("Mur"), QStringLiteral("7"), nullptr, 0);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT4, 1);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT0, 1);
            if (f == &S) {
                pl = vzBlockAddPolyline(S.Model(), 0, 0, 0);
                vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, l.hTab);
            }
        }
        for (int i = 0; i < n; ++i)
            vzPlineAddVer(pl, nullptr, 150 * std::cos(6.283185307179586 * i / n), 100 * std::sin(6.283185307179586 * i / n));
        vzPlineEnd(pl);
        vzEventsEnable(1);
        doc.Homo.Source(-300, -200, 300, -200, 220, 180, -220, 180);
        doc.Homo.Dest(-150, -100, 150, -100, 150, 100, -150, 100);
        doc.Homo.InitCoef(0);
        doc.MAJOk = 1;
    }
    ~Setup() {
        doc.CadS = doc.CadD = nullptr;
        vzDeleteDrawing(S.hDrw);
        vzDeleteDrawing(D.hDrw);
    }
};

// False, the run marked skipped, when the engine does not start.
bool Demarre(benchmark::State& state) {
    if (StartEngine())
        return true;
    state.SkipWithError("the engine library did not start");
    return false;
}

void BM_TwinUpdate(benchmark::State& state) {
    if (!Demarre(state))
        return;
    const int n = static_cast<int>(state.range(0));
    Setup s(n);
    s.doc.MAJEnt(s.pl);  // the twin exists: each pass moves its vertices
    for (auto _ : state)
        benchmark::DoNotOptimize(s.doc.MAJEnt(s.pl));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TwinUpdate)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

// A move of the polyline by the user (its first vertex moved, one way then back) noted as a step of its
// drawing's undo with the states of the pair, then the step undone: the twin comes back as it stood.
void BM_TwinEditUndone(benchmark::State& state) {
    if (!Demarre(state))
        return;
    const int n = static_cast<int>(state.range(0));
    Setup s(n);
    s.doc.MAJEnt(s.pl);
    const HANDLE v = vzPlineGetFirstVer(s.pl);
    const double x = vzPropGetFloat(v, VZ_PROP_VER_X);
    for (auto _ : state) {
        vzEventsEnable(0);
        vzPropPutFloat(v, VZ_PROP_VER_X, x + 1);
        vzEventsEnable(1);
        benchmark::DoNotOptimize(s.doc.MAJEnt(s.pl, true));
        vzEventsEnable(0);
        vzPropPutFloat(v, VZ_PROP_VER_X, x);
        vzEventsEnable(1);
        s.doc.SuitAnnulation(s.S.hDrw, false);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TwinEditUndone)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_TwinNew(benchmark::State& state) {
    if (!Demarre(state))
        return;
    const int n = static_cast<int>(state.range(0));
    Setup s(n);
    for (auto _ : state) {
        state.PauseTiming();
        // The twin's key cleared: the next pass makes a new twin.
        vzEventsEnable(0);
        if (HANDLE twin = vzBlockGetEntByKey(s.D.Model(), vzPropGetInt(s.pl, VZ_PROP_ENT_KEY)))
            vzEntErase(twin, 1);
        vzEventsEnable(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.doc.MAJEnt(s.pl));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TwinNew)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace zorv_mirror_bench
