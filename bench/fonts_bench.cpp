// Glyph outline look-up: every text entity of a drawing asks its font for each character's glyph and maps
// its contours through a text placement whenever it is drawn, so big drawings with many texts go through
// these paths for every character on every redraw.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/qy_font.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/utf_convert.h"

namespace fonts_bench {

constexpr std::u16string_view kLine = u"Plan de masse - Parcelle 1024 : 356,25 m\u00B2 (\u00C9chelle 1/500)";

// The built-in fonts in the data folder beside the program.
std::u16string BuiltinFont(const char* file) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return FromUtf8((exe.parent_path() / "data" / "fonts" / file).string());
}

bool OpenFont(benchmark::State& state, CQyFont& font, bool trueType) {
    const bool ok = trueType ? font.OpenTT(u"Liberation Sans", {}) : font.Open(BuiltinFont("simplex.vzf"), true);
    if (!ok)
        state.SkipWithError("font not available");
    return ok;
}

void GlyphLookup(benchmark::State& state, bool trueType) {
    CQyFont font;
    if (!OpenFont(state, font, trueType))
        return;
    for (char16_t c : kLine)
        font.GetGlyph(c, true);  // built once, as after the first redraw
    for (auto _ : state) {
        for (char16_t c : kLine)
            benchmark::DoNotOptimize(font.GetGlyph(c, true));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}

void LayoutLine(benchmark::State& state, bool trueType, int segments) {
    ResetGeometryState();
    CQyFont font;
    if (!OpenFont(state, font, trueType))
        return;
    std::vector<CGePoint> points;
    size_t total = 0;
    for (auto _ : state) {
        VzTextPlace place;
        place.Set({100.0, 200.0}, 2.5, 0.9, 0.3, 0.1, false, false, 0.0);
        CGePoint pen{place.x, place.y};
        for (char16_t c : kLine) {
            const CQyGlyph* glyph = font.GetGlyph(c, true);
            place.x = pen.x;
            place.y = pen.y;
            if (c != u' ') {
                for (uint32_t k = 0; TextLayoutGlyphs(*glyph, place, k, points, segments); ++k)
                    total += points.size();
            }
            glyph->AdvancePen(pen, place);
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}

void BM_GlyphLookupVector(benchmark::State& state) { GlyphLookup(state, false); }
void BM_GlyphLookupTrueType(benchmark::State& state) { GlyphLookup(state, true); }
void BM_TextLayoutVector(benchmark::State& state) { LayoutLine(state, false, 1); }
void BM_TextLayoutTrueType(benchmark::State& state) { LayoutLine(state, true, static_cast<int>(state.range(0))); }

// The first use of each glyph of a face: the outline read through FreeType and converted.
void BM_TrueTypeGlyphFirstUse(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CQyFont font;
        if (!OpenFont(state, font, true))
            return;
        state.ResumeTiming();
        for (char16_t c : kLine)
            benchmark::DoNotOptimize(font.GetGlyph(c, true));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}

BENCHMARK(BM_GlyphLookupVector);
BENCHMARK(BM_GlyphLookupTrueType);
BENCHMARK(BM_TextLayoutVector);
BENCHMARK(BM_TextLayoutTrueType)->Arg(1)->Arg(4)->Arg(10);
BENCHMARK(BM_TrueTypeGlyphFirstUse);

}  // namespace fonts_bench
