// The helpers of the shared character walk.
#include "entities/text/text_glyph_walk.h"

#include <algorithm>

#include "foundation/geometry/ge_box.h"

// Gathers points into a bounding box and tests a glyph cell against a box.
void AddPointsToBox(CGeLine& box, bool& any, const std::vector<CGePoint>& pts) {
    for (const CGePoint& p : pts) {
        if (!any) {
            box = CGeLine{p.x, p.y, p.x, p.y};
            any = true;
            continue;
        }
        box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
    }
}

bool CellMeetsBox(const std::vector<CGePoint>& cell, const CGeLine& box) {
    const size_t n = cell.size();
    if (n < 2)
        return false;
    const CGePoint c{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    bool inside = false;
    // j trails i from the last corner, so the closing edge is tested as well.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = cell[j];
        const CGePoint& b = cell[i];
        if (SegmentCrossesBox(CGeLine{a.x, a.y, b.x, b.y}, box))
            return true;
        // Even-odd count along a ray from the centre towards +x. A level edge fails the first
        // test, so the division has no zero divisor.
        if ((a.y > c.y) != (b.y > c.y) && c.x < (b.x - a.x) * (c.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

