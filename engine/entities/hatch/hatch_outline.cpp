// The hatch as polyline items for the exporters, and the boundary of the dialogs' preview hatch.
#include "entities/hatch/hatch.h"

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

size_t VzDbHatch::LinesToPolylines(PolygonList& out) const {
    size_t added = 0;
    for (const VzHatchDash& dash : segments_) {
        // A dot is one point; so is a segment whose end repeats its start while repeated vertices are
        // skipped (AddVertex leaves the repeat out).
        CItemPline* item = nullptr;
        if (dash.dot) {
            item = AddPolygonItem(out, 0);
            if (item)
                item->AddVertex(dash.start);
        } else {
            item = AddTwoPointPolygon(out, dash.start, dash.end);
        }
        if (item)
            ++added;
    }
    return added;
}

size_t VzDbHatch::AppendListedOutline(PolygonList& out) const {
    size_t added = 0;
    size_t start = 0;
    for (const uint32_t size : loopSizes_) {
        if (start + size > points_.size())
            break;
        if (size >= 3 && AddPointsPolygon(out, points_.data() + start, size, true, 0))
            ++added;
        start += size;
    }
    return added + LinesToPolylines(out);
}

bool HatchPreviewSetBoundary(VzDbHatch& preview, std::span<const CGePoint> points) {
    if (points.size() < 3)
        return false;
    preview.DropAssociation();
    preview.ClearBoundary();
    if (!preview.AppendLoop(points.data(), points.size()))
        return false;
    preview.ComputeExtents();
    preview.ComputeCentroid();
    return true;
}
