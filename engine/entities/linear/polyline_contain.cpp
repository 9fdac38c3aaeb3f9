// The inside/outside/on-outline test of a polyline against its drawn outline.
#include "entities/linear/polyline.h"

#include <cstdint>
#include <vector>

#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polygon_list.h"

int VzDbPolyline::ClassifyPointDrawn(const CGePoint& p) const {
    // A point within the tolerance of the outline is on it, whichever way the edge runs (the crossing
    // count alone cannot tell a point on a horizontal edge).
    const double tol = GeState().PointTolerance;
    const CGeLine box{p.x - tol, p.y - tol, p.x + tol, p.y + tol};
    const int32_t segments = fit == kFitBulge || fit == kFitRound ? 128 : 25;
    if (plineFlags & kPlineHasWidths) {
        // With widths the drawn outline is the wide one, in runs of the draw buffer; holes toggle.
        VzDrawBuffer& buffer = CurveState().WorkBuffer();
        buffer.segmentCount = segments;
        // Draw is a slot of the entity base; it only writes into the buffer.
        const_cast<VzDbPolyline*>(this)->Draw(buffer);
        if (buffer.pointCount > 0) {
            if (buffer.CrossesBox(box))
                return kDrawBufferOnBoundary;
            return buffer.ContainsPoint(p, true, true);
        }
    }
    // Otherwise the drawing is the one run of the fitted points: the same points, without the draw
    // buffer's limit on their number.
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    VzFitSink sink(pts, numbers);
    if (!RunFit(VzFitRequest{nullptr, segments, 0.0}, sink) || pts.size() < 3)
        return 0;
    if (BoxCrossesPointChain(box, pts.data(), pts.size(), true))
        return 2;
    return PointInPolygon(pts.data(), pts.size(), p);
}
