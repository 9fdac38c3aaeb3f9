// The view's work for points: drawing many points into the draw buffer (plain points draw nothing, styled
// points with a label draw its glyph outlines in a vector font), recomputing their extents and picking.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "entities/linear/point.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/utf_convert.h"
#include "database_bench_drawing.h"

namespace entities_point_bench {

// Sizes the scene and scales the item counts, so every rate in this benchmark is in points per
// second, whether a point is plain or labelled.
constexpr int64_t kPoints = 10000;

// The built-in fonts in the data folder beside the program.
std::u16string BuiltinFontFolder() {
    std::error_code ec;
    // With the error code overload a failed read gives an empty path instead of an exception. The
    // result is then the relative folder data/fonts, and it is left to the font loading to report
    // failure. A program at /opt/bench/run gives /opt/bench/data/fonts.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return FromUtf8((exe.parent_path() / "data" / "fonts").string());
}

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbPoint*> points;
    // False when the fonts or the text style could not be set up. The point list is then empty, so
    // callers check this before timing and skip with an error.
    bool ok = true;
};

// Builds the points at the same random positions for both cases. Without labels no font is
// touched, the style stays null and the scene cannot fail.
Scene MakeScene(bool labelled) {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    VzDbPntStyle* style = nullptr;
    if (labelled) {
        VzFontRegistry& reg = EngineFonts();
        reg.fontFolder = BuiltinFontFolder();
        if (LoadBuiltinFonts(reg, reg.fontFolder) < 1) {
            s.ok = false;
            return s;
        }
        VzDbTextStyle* ts = s.drawing->TextStyles().Add(u"Labels", u"simplex", false);
        if (!ts) {
            s.ok = false;
            return s;
        }
        // The font is loaded before the point style takes the text style and before any point is
        // updated.
        ts->LoadFont();
        style = s.drawing->PointStyles().Add(u"Target", nullptr, 1.0, ts, 2.5, 1.0);
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    // Set only after the last early return, so every path that sets the flag also clears it below.
    ms->NoNotify = true;
    for (int64_t i = 0; i < kPoints; ++i) {
        VzDbPoint* p = ms->AddPoint2(CGePoint{coord(rng), coord(rng)}, 0x23, -2.0);
        if (style) {
            p->SetStyle(style);
            // The digit cycles with the index, so i = 23 gives "P3-17". All labels have five
            // characters, which keeps the work per point nearly even.
            p->SetText(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"-17");
        }
        // Follows the style and text so that the update takes the label into account.
        p->Update();
        s.points.push_back(p);
    }
    ms->NoNotify = false;
    return s;
}

void DrawAll(benchmark::State& state, bool labelled) {
    Scene s = MakeScene(labelled);
    if (!s.ok) {
        state.SkipWithError("the built-in vector fonts are not available");
        return;
    }
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    buffer.scale = 0.05;  // drawing units per device unit: labels 50 device units high
    for (auto _ : state) {
        uint64_t total = 0;
        for (VzDbPoint* p : s.points) {
            // Each point is drawn into a reset buffer, so its count can be summed on its own and
            // the labels do not pile up against the buffer's capacity.
            buffer.Reset();
            p->Draw(buffer);
            total += buffer.pointCount;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_PointDrawPlain(benchmark::State& state) { DrawAll(state, false); }
void BM_PointDrawLabelled(benchmark::State& state) { DrawAll(state, true); }

void BM_PointUpdateLabelled(benchmark::State& state) {
    Scene s = MakeScene(true);
    if (!s.ok) {
        state.SkipWithError("the built-in vector fonts are not available");
        return;
    }
    for (auto _ : state)
        for (VzDbPoint* p : s.points)
            p->Update();
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_PointHitTestLabelled(benchmark::State& state) {
    Scene s = MakeScene(true);
    if (!s.ok) {
        state.SkipWithError("the built-in vector fonts are not available");
        return;
    }
    for (auto _ : state) {
        int hits = 0;
        for (VzDbPoint* p : s.points) {
            // The box lies up and to the right of the position and leaves the position itself
            // outside, aiming at the label area. A point at (100, 200) is tested with 101.2..101.6
            // by 201.2..203.
            const CGeLine box{p->Position().x + 1.2, p->Position().y + 1.2, p->Position().x + 1.6,
                              p->Position().y + 3.0};
            hits += p->HitTest(box, 1, 0) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_PointDrawPlain);
BENCHMARK(BM_PointDrawLabelled);
BENCHMARK(BM_PointUpdateLabelled);
BENCHMARK(BM_PointHitTestLabelled);

}  // namespace entities_point_bench
