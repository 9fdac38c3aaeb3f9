// The layout of a barcode's human-readable line.
#include "foundation/barcode/barcode_text_layout.h"

#include <cmath>

#include "foundation/barcode/barcode.h"

bool LayoutBarcodeText(int64_t typeCode, const CGePoint anchors[5], double angle, int32_t align,
                       const std::vector<double>& advances, const std::vector<double>& rights,
                       std::vector<VzBarcodeGlyphPlace>& out) {
    out.clear();
    const size_t n = advances.size();
    if (n == 0 || rights.size() != n)
        return false;
    const bool ean13 = typeCode == kBarcodeEan13, ean8 = typeCode == kBarcodeEan8;
    if ((ean13 && n != 13) || (ean8 && n != 8))
        return false;
    // The last character counts up to its right end and not its advance: advances of 6, 6, 6 with
    // a last right end of 5 make 17.
    double total = rights.back();
    for (size_t i = 0; i + 1 < n; ++i)
        total += advances[i];
    // The negated comparison also catches NaN. All refusals come before the resize, so they leave
    // out empty.
    if (!(total > 0.0) || !std::isfinite(total))
        return false;
    const double c = std::cos(angle), s = std::sin(angle);
    auto along = [&](const CGePoint& p, double d) { return CGePoint{p.x + d * c, p.y + d * s}; };
    out.resize(n);
    if (ean13 || ean8) {
        const int groups = ean13 ? 6 : 4;
        const double cell = std::hypot(anchors[2].x - anchors[1].x, anchors[2].y - anchors[1].y) / groups;
        // One factor serves all characters and makes their average width equal to a cell: a cell
        // of 7 with a total of 130 over 13 characters gives 0.7.
        const double sx = cell * static_cast<double>(n) / total;
        size_t next = 0;
        if (ean13) {
            out[0] = {along(anchors[0], -rights[0] * sx), sx};
            next = 1;
        }
        for (int group = 0; group < 2; ++group) {
            const CGePoint& from = anchors[group == 0 ? 1 : 3];
            // Half the scaled right end is taken off the cell centre: a cell of 7 and a right end
            // of 6 at scale 1 put the first origin at 0.5.
            for (int i = 0; i < groups; ++i, ++next)
                out[next] = {along(from, (i + 0.5) * cell - rights[next] * sx / 2.0), sx};
        }
        return true;
    }
    CGePoint pen = anchors[0];
    if (align == 1)
        pen = along({(anchors[0].x + anchors[1].x) / 2.0, (anchors[0].y + anchors[1].y) / 2.0}, -total / 2.0);
    else if (align == 2)
        pen = along(anchors[1], -total);
    // These characters keep their own widths; the pen moves by each advance along the turned base
    // line.
    for (size_t i = 0; i < n; ++i) {
        out[i] = {pen, 1.0};
        pen = along(pen, advances[i]);
    }
    return true;
}
