// The detail of glyph outlines by the size of the characters on the device.
#include "entities/text/text_detail.h"

#include <cmath>
#include <cstdint>

#include "database/drawing.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"

// Chooses the segment count for glyph outlines by testing cases in order, the first match
// deciding, so a coarse buffer wins over a segment request and a positive request over the
// measured size.
int TextCurveDetail(const VzDrawBuffer& buffer, const VzDrawing* drawing, double height, bool outlineFont) {
    constexpr int kFinest = 7;
    if (buffer.coarse)
        return 0;
    if (buffer.segmentCount > 0)
        return buffer.segmentCount;
    if (buffer.segmentCount == 0 || buffer.scale == 0.0)
        return drawing ? drawing->units.textCurveResolution : 1;
    if (buffer.scale < 0.0)
        return kFinest;
    const uint64_t steps = LengthToDeviceSteps(std::fabs(height), buffer.chain, buffer.scale);
    if (steps < static_cast<uint64_t>(kMinTextPixels))
        return 0;
    if (!outlineFont || steps <= 20)
        return 1;
    constexpr struct {
        uint64_t upTo;
        int detail;
    } kSteps[] = {{50, 2}, {150, 3}, {450, 4}, {1000, 5}, {1500, 6}};
    // The limits must rise, as the first one not exceeded decides: an outline character of 200
    // steps passes 50 and 150 and gets 4 from 450.
    for (const auto& s : kSteps)
        if (steps <= s.upTo)
            return s.detail;
    return kFinest;
}
