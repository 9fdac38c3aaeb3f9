// Fuzz target of the surface's text file readers: the input is the whole content of a .tot triangle list
// and of a points file. Whatever the bytes, reading must not crash, hang or read past the file; the points a
// points file gave are written back and must read again as the same points of the same types.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/utf_convert.h"
#include "fuzz_input_file.h"
#include "tin/qy_tin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTempFile inputFile("tin_text_fuzz", ".txt");
    static const FuzzTempFile copyFile("tin_text_fuzz", "_copy.csv");
    if (!WriteFuzzInput(inputFile.Path(), data, size)) return 0;
    const std::u16string input = FromUtf8(inputFile.Path());

    CQyTIN list;
    if (list.LoadTot(input))
        for (auto* o = list.triangles.GetFirst(); o; o = o->GetNextItem()) {
            const auto* t = static_cast<const CTinTrian*>(o);
            double z = 0;
            (void)list.GetZAt(t->cx, t->cy, z);
        }

    CQyTIN tin;
    if (!tin.LoadCsvPoints(input)) return 0;
    const std::u16string copy = FromUtf8(copyFile.Path());
    CQyTIN again;
    if (!tin.SavePoints(copy, false) || !again.LoadCsvPoints(copy) || again.points.Count() != tin.points.Count())
        __builtin_trap();
    for (auto *a = tin.points.GetFirst(), *b = again.points.GetFirst(); a && b; a = a->GetNextItem(), b = b->GetNextItem()) {
        const auto* p = static_cast<const CTinPoint*>(a);
        const auto* q = static_cast<const CTinPoint*>(b);
        const auto near = [](double u, double v) { return std::fabs(u - v) <= 1e-5 * (1 + std::fabs(u)); };
        if (!near(p->x, q->x) || !near(p->y, q->y) || !near(p->z, q->z)) __builtin_trap();
    }
    return 0;
}
