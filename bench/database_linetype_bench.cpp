// Linetype definitions: parsing a dash pattern (every linetype added or read from a file) and finding a
// linetype in the text of a linetype file (the Load Linetypes dialog and AddFromFile).

#include <benchmark/benchmark.h>

#include <string>

#include "database/drawing.h"
#include "database/events.h"
#include "database/linetype.h"

namespace database_linetype_bench {

void BM_LinetypeParse(benchmark::State& state) {
    EngineEventState().Reset();
    VzDrawing drawing;
    VzDbLinetype lt(&drawing);
    for (auto _ : state)
        benchmark::DoNotOptimize(lt.ParseDefinition(u"A,24,-3,0,-3,0,-3,12.5,-6.25,0,-1.5"));
}
BENCHMARK(BM_LinetypeParse);

// A file of n linetypes; the one looked for is the last.
void BM_LinFileLookup(benchmark::State& state) {
    std::u16string text = u";; linetypes\r\n";
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::u16string n = std::u16string(u"LT") + static_cast<char16_t>(u'A' + i % 26) +
                                 static_cast<char16_t>(u'A' + i / 26 % 26) + static_cast<char16_t>(u'A' + i / 676);
        text += u"*" + n + u",Linetype " + n + u" __ . __ . __\r\nA,12,-3,0,-3\r\n";
    }
    text += u"*WANTED,The one\r\nA,1,-1\r\n";
    for (auto _ : state) {
        VzLinFileEntry entry;
        benchmark::DoNotOptimize(FindLinFileEntry(text, u"wanted", entry));
    }
}
BENCHMARK(BM_LinFileLookup)->Arg(40)->Arg(1000);

}  // namespace database_linetype_bench
