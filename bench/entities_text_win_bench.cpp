// System-font texts: measuring a text (the recompute after every change, through the face's advance
// widths) by its length, and the view's hot path of drawing and picking many texts by their boxes.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "entities/text/text_win.h"
#include "database_bench_drawing.h"
#include "entities_bench_draw.h"

namespace entities_text_win_bench {

// Times Update on one text of growing length, then drawing and picking over a fixed set of 10,000
// short texts. Both parts take their style from SheetStyle, added to a new drawing on each run.
// Setup comes before the timed loop, so neither the style nor the texts are counted.
constexpr int64_t kTexts = 10000;

// Gives null when the table returns no style; the font is set only on a real one.
VzDbTextStyle* SheetStyle(VzDrawing& d) {
    VzDbTextStyle* style = d.TextStyles().Add(u"Sheet", u"Arial", true);
    if (style)
        style->SetFont(u"Arial", true);
    return style;
}

// Update of one text of state.range(0) characters, measured each time.
void BM_MeasureTextWin(benchmark::State& state) {
    auto d = NewBenchDrawing();
    VzDbTextStyle* style = SheetStyle(*d);
    VzDbTextWin* t = d->ModelSpace()->NewTextWin(true);
    t->SetStyle(style);
    std::u16string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text.push_back(static_cast<char16_t>(u'A' + i % 58));
    t->SetText(text);
    for (auto _ : state) {
        t->Update();
        benchmark::DoNotOptimize(t->textWidth);
    }
    // Counts characters, not texts, so the rates for 16, 256 and 7999 characters can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureTextWin)->Arg(16)->Arg(256)->Arg(7999);

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbTextWin*> texts;
};

Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbTextStyle* style = SheetStyle(*s.drawing);
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> angle(0.0, 6.28);
    ms->NoNotify = true;
    for (int64_t i = 0; i < kTexts; ++i) {
        VzDbTextWin* t = ms->NewTextWin(true);
        t->SetStyle(style);
        t->SetText(u"Room " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" 12.5 m\u00B2");
        t->SetPosition(CGePoint{coord(rng), coord(rng)});
        t->SetRotation(angle(rng));
        // Cycles through alignments 0 to 8 evenly: of 10,000 texts, 0 gets 1,112 and each other
        // value 1,111.
        t->SetAlign(static_cast<int32_t>(i % 9));
        // Comes after all five setters, so the recompute works from the final values.
        t->Update();
        s.texts.push_back(t);
    }
    ms->NoNotify = false;
    return s;
}

void BM_DrawTextWins(benchmark::State& state) {
    Scene s = MakeScene();
    DrawEntities(state, s.texts, -1, false);
}
BENCHMARK(BM_DrawTextWins);

void BM_HitTestTextWins(benchmark::State& state) {
    Scene s = MakeScene();
    HitTestEntities(state, s.texts, 0.5);
}
BENCHMARK(BM_HitTestTextWins);

}  // namespace entities_text_win_bench
