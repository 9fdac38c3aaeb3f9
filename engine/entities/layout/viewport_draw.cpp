// Drawing, extents and picking of the viewport's rectangle on its layout.
#include "entities/layout/viewport.h"

#include <algorithm>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polygon_list.h"

namespace {

// Draws, measures and picks the viewport's rectangle on paper. Drawing and picking share one
// helper that lists the corners in order around the outline, so that joining neighbours and
// closing the run gives the four edges. The extents come straight from the stored edges, sorted
// because these may lie either way round.
void RectangleCorners(const VzDbViewport& vp, CGePoint (&out)[4]) {
    out[0] = CGePoint{vp.Left(), vp.Bottom()};
    out[1] = CGePoint{vp.Left(), vp.Top()};
    out[2] = CGePoint{vp.Right(), vp.Top()};
    out[3] = CGePoint{vp.Right(), vp.Bottom()};
}

}  // namespace

void VzDbViewport::Draw(VzDrawBuffer& buffer) {
    CGePoint corners[4];
    RectangleCorners(*this, corners);
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(corners, 4, kRunClosed))
        return;
    // Only the points appended here, from `first` on, go through the chain; earlier ones in the
    // buffer are left alone.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

void VzDbViewport::Update() {
    CGeLine box;
    box.x1 = std::min(left_, right_);
    box.x2 = std::max(left_, right_);
    box.y1 = std::min(bottom_, top_);
    box.y2 = std::max(bottom_, top_);
    SetExtents(box);
    flags &= ~kEntChanged;
}

bool VzDbViewport::HitTest(const CGeLine& pick, int crossing, int interior) {
    CGePoint corners[4];
    RectangleCorners(*this, corners);
    CGeLine box;
    PointsExtents(corners, 4, box);
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if ((!crossing && !interior) || !box.BoxOverlaps(pick))
        return false;
    // A small pick box deep inside the rectangle meets no edge: (4, 4)-(5, 5) in (0, 0)-(10, 10)
    // hits only through this centre test.
    if (interior) {
        const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
        if (PointInPolygon(corners, 4, centre) != 0)
            return true;
    }
    return BoxCrossesPointChain(pick, corners, 4, true);
}
