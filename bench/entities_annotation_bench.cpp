// The view's hot path for arrows and leaders: drawing many of them into the draw buffer and hit-testing
// them with a small pick box, and the leader's update (layout of its text, landing and extents), which runs
// after every change of one.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/annotation/arrow.h"
#include "entities/annotation/leader.h"
#include "entities_bench_draw.h"

namespace entities_annotation_bench {

constexpr int64_t kArrows = 10000;
constexpr int64_t kLeaders = 2000;

template <class Entity>
struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<Entity*> entities;
};

Scene<VzDbArrow> MakeArrows() {
    Scene<VzDbArrow> s{NewBenchDrawing(), {}};
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), delta(-30.0, 30.0);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kArrows; ++i) {
        const CGePoint start{coord(rng), coord(rng)};
        VzDbArrow* a = ms->AddArrow(start, CGePoint{start.x + delta(rng), start.y + delta(rng)});
        if (!a)
            continue;
        a->SetSharp(i % 3 == 0);
        a->SetFilledFlag(i % 4 == 0);
        a->Update();
        s.entities.push_back(a);
    }
    ms->NoNotify = false;
    return s;
}

// Leaders with one- to three-line texts, some with format codes, every landing kind.
Scene<VzDbLeader> MakeLeaders() {
    Scene<VzDbLeader> s{NewBenchDrawing(), {}};
    VzDbBlock* ms = s.drawing->ModelSpace();
    const std::u16string texts[] = {u"Beam B2", u"Wall 24 cm\\Pplaster both sides", u"{\\H0.7x;%%c 300}\\PSteel\\PS235"};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), delta(-30.0, 30.0);
    for (int64_t i = 0; i < kLeaders; ++i) {
        const CGePoint text{coord(rng), coord(rng)};
        VzDbLeader* l = ms->AddLeader(texts[i % 3], text, static_cast<double>(i % 4),
                                      CGePoint{text.x + delta(rng), text.y + delta(rng)});
        if (!l)
            continue;
        ms->NoNotify = true;
        l->SetAlign(static_cast<int32_t>(i % 3));
        l->SetLandingDir(i % 2 == 0);
        l->SetLandingAttach(i % 5 == 0);
        ms->NoNotify = false;
        l->Update();
        s.entities.push_back(l);
    }
    return s;
}

void BM_DrawArrows(benchmark::State& state) {
    auto s = MakeArrows();
    DrawEntities(state, s.entities, -1, false);
}

void BM_HitTestArrowsClick(benchmark::State& state) {
    auto s = MakeArrows();
    HitTestEntities(state, s.entities, 1.0);
}

void BM_DrawLeaders(benchmark::State& state) {
    auto s = MakeLeaders();
    DrawEntities(state, s.entities, -1, false);
}

void BM_HitTestLeadersClick(benchmark::State& state) {
    auto s = MakeLeaders();
    HitTestEntities(state, s.entities, 1.0);
}

void BM_UpdateLeaders(benchmark::State& state) {
    auto s = MakeLeaders();
    for (auto _ : state)
        for (VzDbLeader* l : s.entities)
            l->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.entities.size()));
}

BENCHMARK(BM_DrawArrows);
BENCHMARK(BM_HitTestArrowsClick);
BENCHMARK(BM_DrawLeaders);
BENCHMARK(BM_HitTestLeadersClick);
BENCHMARK(BM_UpdateLeaders);

}  // namespace entities_annotation_bench

namespace entities_annotation_bench {

// The measurement text as outlines, as every dimension builds it when drawn: a short value text turned to
// an angle, at a size on screen that draws the glyphs.
void BM_DimTextOutline(benchmark::State& state) {
    std::unique_ptr<VzDrawing> drawing = NewBenchDrawing();
    VzDbLeader* l = drawing->ModelSpace()->AddLeader(u"x", CGePoint{0, 0}, 0.0, CGePoint{5, 5});
    VzDrawBuffer buffer;
    buffer.Allocate(1000, 100);
    buffer.scale = 0.05;
    VzDimTextOutline out;
    if (!l || !l->BuildTextOutline(u"1234.56", CGePoint{10, 20}, 2.5, buffer, out)) {
        state.SkipWithError("no text style font");
        return;
    }
    double angle = 0.0;
    for (auto _ : state) {
        angle += 0.01;
        l->BuildTextOutline(u"1234.56", CGePoint{10, 20}, angle, buffer, out);
        benchmark::DoNotOptimize(out.glyphs.data());
    }
}
BENCHMARK(BM_DimTextOutline);

}  // namespace entities_annotation_bench
