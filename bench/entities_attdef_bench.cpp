// The view's hot path for attribute definitions: laying out many definitions, drawing them into the draw
// buffer (by size on screen and inside a block reference) and hit-testing them, with and without an
// attached attribute's value.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database_bench_drawing.h"
#include "entities/text/attdef.h"
#include "entities_bench_draw.h"

namespace entities_attdef_bench {

// Every benchmark below builds its own scene of this size before its timed loop, so creating the
// definitions is not part of any result.
constexpr int64_t kDefinitions = 2000;

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    std::vector<VzDbAttdef*> definitions;
};

// Tags of 4 to 40 characters at every alignment, size and angle.
Scene MakeScene() {
    Scene s;
    s.drawing = NewBenchDrawing();
    VzDbBlock* ms = s.drawing->ModelSpace();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(0.0, 1000.0);
    std::uniform_real_distribution<double> height(0.5, 20.0);
    std::uniform_real_distribution<double> angle(0.0, 6.28);
    std::uniform_int_distribution<int> length(4, 40), align(0, 8);
    s.definitions.reserve(kDefinitions);
    for (int64_t i = 0; i < kDefinitions; ++i) {
        std::u16string tag;
        // The running number makes each tag different, and the run of W that follows varies its
        // length: number 12 with a draw of 5 gives T12WWWWW. The characters are plain ASCII, so
        // widening them one by one is exact.
        for (char c : "T" + std::to_string(i))
            tag.push_back(static_cast<char16_t>(c));
        tag.append(static_cast<size_t>(length(rng)), u'W');
        const CGePoint at{coord(rng), coord(rng)};
        // Alignment and height are drawn in statements of their own, which leaves a single draw
        // inside the call below. The order in which arguments are evaluated then cannot change the
        // scene.
        const int alignment = align(rng);
        const double h = height(rng);
        VzDbAttdef* a = ms->AddAttdef(0, tag, u"", u"", at, alignment, h, 1.0, angle(rng), 0.0);
        if (!a)
            continue;
        a->Update();
        s.definitions.push_back(a);
    }
    return s;
}

void BM_LayOutDefinitions(benchmark::State& state) {
    Scene s = MakeScene();
    for (auto _ : state)
        for (VzDbAttdef* a : s.definitions)
            a->Update();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.definitions.size()));
}

// Times the layout of a definition that shows an attribute's value instead of its own tag. The
// reference and the values are declared after the scene, so they are destroyed before the drawing;
// no definition may still point to them by then, which the detaching in the loop ensures.
void BM_LayOutAttachedValues(benchmark::State& state) {
    Scene s = MakeScene();
    VzDbEntity reference(s.drawing->ModelSpace(), 0, kEntTypeBlockRef);
    std::vector<std::unique_ptr<VzAttrib>> values;
    values.reserve(s.definitions.size());
    // One value is made per definition, in the same order and with its tag, so index i pairs them
    // in the loop. Making them here keeps their allocation out of the timing.
    for (VzDbAttdef* a : s.definitions)
        values.push_back(std::make_unique<VzAttrib>(a->Tag(), u"Value of the reference 123"));
    for (auto _ : state)
        for (size_t i = 0; i < s.definitions.size(); ++i) {
            // The update must come between attaching and detaching, or it would lay out the tag
            // alone. Both attachment calls are therefore part of the measured time.
            s.definitions[i]->AttachAttribute(values[i].get(), &reference);
            s.definitions[i]->Update();
            s.definitions[i]->AttachAttribute(nullptr, nullptr);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.definitions.size()));
}

// Nothing is attached in the drawing and hit-test runs, so they work on the definitions as the
// scene laid them out.
void BM_DrawDefinitionsBySize(benchmark::State& state) {
    Scene s = MakeScene();
    DrawEntities(state, s.definitions, -1, false);
}

void BM_DrawDefinitionsInBlockReference(benchmark::State& state) {
    Scene s = MakeScene();
    DrawEntities(state, s.definitions, -1, true);
}

void BM_HitTestDefinitionsClick(benchmark::State& state) {
    Scene s = MakeScene();
    HitTestEntities(state, s.definitions, 1.0);
}

BENCHMARK(BM_LayOutDefinitions);
BENCHMARK(BM_LayOutAttachedValues);
BENCHMARK(BM_DrawDefinitionsBySize);
BENCHMARK(BM_DrawDefinitionsInBlockReference);
BENCHMARK(BM_HitTestDefinitionsClick);

}  // namespace entities_attdef_bench
