#include <benchmark/benchmark.h>

#include <string>

#include "foundation/barcode/barcode_matrix.h"

namespace barcode_matrix_bench {

std::u16string Repeated(std::u16string_view unit, size_t length)
{
    std::u16string text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

// The largest QR symbol: version 40 (177 x 177) filled with 2953 bytes at level L, the mask chosen by
// penalty over all eight (the usual case) or forced.
void BM_QrVersion40(benchmark::State& state)
{
    const std::u16string text = Repeated(u"Releve de facade, echelle 1:50; ", 2953);
    const int64_t mask = state.range(0);
    VzBarcodeMatrix m;
    for (auto _ : state) {
        EncodeQrMatrix(text, 0, mask, false, m);
        benchmark::DoNotOptimize(m.dark.data());
    }
    if (m.version != 40)
        state.SkipWithError("not version 40");
}
BENCHMARK(BM_QrVersion40)->Arg(-1)->Arg(3)->Unit(benchmark::kMillisecond);

// The largest Data Matrix symbol: 132 x 132 with 1304 data codewords in eight blocks (2608 digits).
void BM_DataMatrix132(benchmark::State& state)
{
    const std::u16string text = Repeated(u"0123456789", 2608);
    VzBarcodeMatrix m;
    for (auto _ : state) {
        EncodeDataMatrix(text, false, false, m);
        benchmark::DoNotOptimize(m.dark.data());
    }
    if (m.columns != 132)
        state.SkipWithError("not 132 x 132");
}
BENCHMARK(BM_DataMatrix132)->Unit(benchmark::kMillisecond);

}  // namespace barcode_matrix_bench
