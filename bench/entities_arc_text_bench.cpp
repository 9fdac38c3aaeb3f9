// The view's hot path for texts on an arc: placing and drawing their characters (by size on screen, at a
// fixed detail and inside a block reference), and hit-testing them with a click and a window.

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/text/arc_text.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_arc_text_bench {

// With lengths evenly spread from 4 to 40, the average is 22 characters, so a scene holds about
// 44,000 characters.
constexpr int64_t kTexts = 2000;

// The drawing owns the texts and the vector only points to them, so the pointers are good just as
// long as the drawing lives. Returning the scene moves the owner without moving the entities.
struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbArcText*> texts;
};

// Texts of 4 to 40 characters on circles of every size, either way round, every alignment.
Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> radius(2.0, 80.0);
    std::uniform_real_distribution<double> angle(0.0, 2 * std::numbers::pi);
    std::uniform_int_distribution<int> length(4, 40);
    std::uniform_int_distribution<int> letter('A', 'Z');
    s.texts.reserve(kTexts);
    // The flag covers the whole filling loop and is lowered before the return, so the timed code
    // runs with it off. An early return added in between would leave it set.
    ms->NoNotify = true;
    for (int64_t i = 0; i < kTexts; ++i) {
        std::u16string text;
        // The count runs down, so blanks fall at every seventh place from the end: length 10 gives
        // three letters, a blank and six letters. The last character is always a letter, and texts
        // under 7 characters have no blank.
        for (int n = length(rng); n > 0; --n)
            text.push_back(n % 7 == 0 ? u' ' : static_cast<char16_t>(letter(rng)));
        const double r = radius(rng);
        const CGePoint centre{coord(rng), coord(rng)};
        // The direction alternates and the alignment cycles through three values, so every
        // combination of the two returns every six texts. The size follows the radius, from 0.2 to
        // 8.
        VzDbArcText* t = ms->AddArcText(text, centre, r, angle(rng), i % 2 == 0, r / 10, 1.0,
                                        static_cast<int32_t>(i % 3));
        if (!t)
            continue;
        t->Update();
        s.texts.push_back(t);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, int32_t segments, bool chained) {
    Scene s = MakeScene();
    DrawEntities(state, s.texts, segments, chained);
}

void BM_DrawArcTextsBySize(benchmark::State& state) { DrawAll(state, -1, false); }
void BM_DrawArcTexts4(benchmark::State& state) { DrawAll(state, 4, false); }
void BM_DrawArcTextsInBlockReference(benchmark::State& state) { DrawAll(state, -1, true); }

// Every text was already updated once in the scene, so this times repeated layout of unchanged
// texts. The rate uses the vector's size because texts that could not be added are left out.
void BM_UpdateArcTexts(benchmark::State& state) {
    Scene s = MakeScene();
    for (auto _ : state)
        for (VzDbArcText* t : s.texts)
            t->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.texts.size()));
}

void BM_HitTestArcTextsClick(benchmark::State& state) {
    Scene s = MakeScene();
    HitTestEntities(state, s.texts, 1.0);
}

void BM_HitTestArcTextsWindow(benchmark::State& state) {
    Scene s = MakeScene();
    HitTestEntities(state, s.texts, 150.0);
}

BENCHMARK(BM_DrawArcTextsBySize);
BENCHMARK(BM_DrawArcTexts4);
BENCHMARK(BM_DrawArcTextsInBlockReference);
BENCHMARK(BM_UpdateArcTexts);
BENCHMARK(BM_HitTestArcTextsClick);
BENCHMARK(BM_HitTestArcTextsWindow);

}  // namespace entities_arc_text_bench
