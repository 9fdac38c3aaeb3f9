// Multi-line text layout: every update of a multi-line text or a leader lays its whole text out again
// (format codes, glyph metrics, word wrap, line placement). The layout must stay linear in the text's
// length: the sizes below go up to 1 MB of text, and the complexity fit should come out as O(N).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "database/drawing.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "entities/text/mtext_layout.h"
#include "foundation/utf_convert.h"

namespace mtext_bench {

// Paragraphs of words with the usual codes: height and colour groups, a stacked fraction, special
// characters, a non-breaking space.
std::u16string SampleText(size_t bytes) {
    static constexpr std::u16string_view kParagraph =
        u"Plan de masse {\\H1.2x;\\C3;parcelle} 1024 : 356,25 m%%178 \\S1/2; {\\LPorte\\l} 90%%d \\~ Fen\\U+00EAtre "
        u"\\Fcomplex;mur porteur\\Fsimplex; longueur 12,50 m et hauteur 2,70 m.\\P";
    std::u16string text;
    text.reserve(bytes / 2 + kParagraph.size());
    while (text.size() * 2 < bytes)
        text += kParagraph;
    return text;
}

void LayoutText(benchmark::State& state) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::u16string folder = FromUtf8((exe.parent_path() / "data" / "fonts").string());
    if (LoadBuiltinFonts(EngineFonts(), folder) < 1) {
        state.SkipWithError("built-in fonts not available");
        return;
    }
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbTextStyle* style = drawing.TextStyles().Add(u"Bench", u"simplex", false);
    style->LoadFont();
    VzMText layout;
    layout.textStyle = style;
    layout.height = 2.5;
    layout.wrapWidth = 60.0;
    layout.alignment = 4;
    const std::u16string text = SampleText(static_cast<size_t>(state.range(0)));
    layout.SetText(text, text.size());  // beyond the entity's limit, to measure the growth
    for (auto _ : state) {
        layout.Layout();
        benchmark::DoNotOptimize(layout.records.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
    EngineFonts().Reset();
}
BENCHMARK(LayoutText)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace mtext_bench
