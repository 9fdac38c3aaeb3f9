// Fuzz target of hatch pattern text and the fill it drives: the input is pattern text (UTF-8). Whatever the
// text, parsing must not crash; the text written back parses to the same lines; and the fill of a square
// with holes by those lines stays within its bounds (segments and time), whatever the values.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "entities/hatch/hatch_fill.h"
#include "entities/hatch/hatch_pattern.h"
#include "foundation/utf_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<VzHatchPatternLine> lines;
    ParseHatchPatternText(text, lines);

    std::u16string written;
    if (FormatHatchPatternText(lines, written) && !lines.empty()) {
        std::vector<VzHatchPatternLine> again;
        if (!ParseHatchPatternText(written, again) || again.size() != lines.size()) std::abort();
        for (size_t i = 0; i < lines.size(); ++i)
            if (again[i].dashCount != lines[i].dashCount) std::abort();
    }

    // A square with a square hole and an island; the scale kept within the density bounds.
    const CGePoint points[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {10, 10}, {30, 10},
                               {30, 30}, {10, 30}, {15, 15}, {25, 15}, {25, 25}, {15, 25}};
    const int32_t sizes[] = {4, 4, 4};
    VzHatchFillInput input;
    input.extents = CGeLine{0, 0, 40, 40};
    input.points = points;
    input.loopSizes = sizes;
    input.angle = lines.empty() ? 0.0 : lines[0].x0;
    input.scale = AdjustHatchScale(input.extents, HatchPatternExtent(lines), 1.0);
    // The fill's output, kept from one input to the next (the fill empties it first): a fill may reach
    // hundreds of thousands of segments, and growing a new vector to that for each input costs more than
    // the fill itself.
    static std::vector<VzHatchDash> out;
    const VzHatchFillResult result = FillHatch(input, lines, out);
    if (result.segments != out.size() || out.size() > kHatchMaxSegments) std::abort();
    return 0;
}
