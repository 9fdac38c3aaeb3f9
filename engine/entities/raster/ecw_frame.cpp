/*
 * Shared geometry for raster entities placed by one axis-aligned rectangle: its corners, its drawn
 * outline, its grip records and its pick test. FrameCorners fixes the corner order, and both
 * drawing and picking walk the outline in that order. No state is kept here; callers pass in the
 * frame and, for picking, the extents.
 */
#include "entities/raster/ecw_frame.h"

#include "database/selection.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"

std::array<CGePoint, 4> FrameCorners(const CGeLine& frame) {
    return {CGePoint{frame.x1, frame.y1}, CGePoint{frame.x1, frame.y2}, CGePoint{frame.x2, frame.y2},
            CGePoint{frame.x2, frame.y1}};
}

void DrawFrame(VzDrawBuffer& buffer, const CGeLine& frame, uint8_t runFlag) {
    if (buffer.runCount >= buffer.runCapacity)
        return;
    std::array<CGePoint, 4> corners = FrameCorners(frame);
    if (buffer.chain)
        for (CGePoint& p : corners)
            p.TransformByChain(buffer.chain);
    buffer.AddPoints(corners.data(), corners.size(), runFlag);
}

void SetPointGrip(VzGrip& out, const VzDbEntity* entity, int index, const CGePoint& p) {
    // The grip record holds a non-const pointer, while the GetGrip methods that call this are
    // const.
    out.entity = const_cast<VzDbEntity*>(entity);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.point = p;
    out.basePoint = p;
}

bool HitFrame(const CGeLine& frame, const CGeLine& extents, const CGeLine& pick, bool crossing, bool pickInside) {
    // Enclosing the extents hits whatever the two options say, and touching edges count as
    // enclosed.
    if (pick.x1 <= extents.x1 && extents.x2 <= pick.x2 && pick.y1 <= extents.y1 && extents.y2 <= pick.y2)
        return true;
    const std::array<CGePoint, 4> corners = FrameCorners(frame);
    if (pickInside) {
        const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
        CGeLine square;
        SquareBoxAround(square, centre, GeState().PointTolerance);
        if (BoxCrossesPointChain(square, corners.data(), corners.size(), true))
            return true;
        // The frame is axis-aligned: the even-odd ray test reduces to lying between its edges.
        if (PointStrictlyInsideBox(frame, centre))
            return true;
    }
    // A pick box wholly inside the frame meets no edge, so it hits only through pickInside above.
    return crossing && extents.BoxOverlaps(pick) &&
           BoxCrossesPointChain(pick, corners.data(), corners.size(), true);
}
