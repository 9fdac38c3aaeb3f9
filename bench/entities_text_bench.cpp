// The view's hot path for single-line texts: laying out (Update), drawing by size on screen and as boxes
// (small on screen), and the crossing pick that finds the character first and then tests its outlines.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/text/text.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_text_bench {

// Times layout, drawing and picking on the same 2,000 texts. MakeScene runs before each timed
// loop, so building is not counted, and its fixed seed gives every benchmark an identical set.
// Layout loops here, while drawing and picking pass the state and the list to shared helpers.
constexpr int64_t kTexts = 2000;

// The list holds plain pointers obtained from the drawing's model space, so the drawing must stay
// alive while the list is used.
struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbText*> texts;
};

Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> height(0.5, 20.0);
    std::uniform_int_distribution<int> align(0, 8);
    s.texts.reserve(kTexts);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kTexts; ++i) {
        const CGePoint at{coord(rng), coord(rng)};
        const double h = height(rng);
        // Text 27 starts "Room B", as 27 % 26 is 1. The last argument is the only random draw
        // inside the call, so the unspecified order of argument evaluation cannot change the
        // scene.
        VzDbText* t =
            ms->AddText(u"Room " + std::u16string(1, char16_t(u'A' + i % 26)) + u" 12.5 m%%d", at, h, coord(rng));
        t->SetAlign(align(rng));
        t->Update();
        s.texts.push_back(t);
    }
    ms->NoNotify = false;
    return s;
}

void BM_TextLayout(benchmark::State& state) {
    Scene s = MakeScene();
    for (auto _ : state)
        for (VzDbText* t : s.texts)
            t->Update();
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_DrawTextsBySize(benchmark::State& state) {
    Scene s = MakeScene();
    DrawEntities(state, s.texts, -1, false);
}

// Passes a fixed segment count of 6 where BM_DrawTextsBySize passes -1.
void BM_DrawTextsFine(benchmark::State& state) {
    Scene s = MakeScene();
    DrawEntities(state, s.texts, 6, false);
}

void BM_PickTexts(benchmark::State& state) {
    Scene s = MakeScene();
    HitTestEntities(state, s.texts, 2.0);
}

BENCHMARK(BM_TextLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextsBySize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextsFine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickTexts)->Unit(benchmark::kMillisecond);

}  // namespace entities_text_bench
