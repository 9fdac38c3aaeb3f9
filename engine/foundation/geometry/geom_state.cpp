/*
 * Holds the single geometry state that GeState hands out by reference, and puts it back to its
 * start values in place.
 */
#include "foundation/geometry/geom_state.h"

namespace {
constinit GeLibraryBuffers g_geometryBuffers{};
// Must stay below the buffers: the state keeps references to them.
GeLibraryState g_geometryState(g_geometryBuffers);
}

GeLibraryState& GeState() { return g_geometryState; }

void ResetGeometryState() {
    // Field by field: a whole new state would be a megabyte-sized temporary.
    GeLibraryState& s = g_geometryState;
    // These values repeat the member defaults in GeLibraryState; change both together.
    s.PointTolerance = 1e-7;
    s.TangencyTolerance = 1e-7;
    s.SkipRepeatedVertices = true;
    s.AngleCache = GeAngleCache{};
    s.InverseLinkCache = GeAngleCache{};
    s.ClassifyOrigin = CGePoint{};
    s.IntersectionTable.count = 0;
    for (CGePoint& p : s.IntersectionTable.points)
        p = CGePoint{};
    for (CGePoint& p : s.SharedPointBuffer)
        p = CGePoint{};
    for (int32_t& v : s.SharedPointVertex)
        v = 0;
    s.SharedPointCount = 0;
    // Drops the caller's array without freeing it, so division does nothing until a new one is
    // set.
    s.DivisionPointStore = GeDivisionPointStore{};
    s.UnitCircleTable.Fill();
    s.ClipBuffer.count = 0;
    s.ClipBuffer.scanPosition = 0;
    for (CGePoint& p : s.ClipBuffer.points)
        p = CGePoint{};
    for (uint8_t& f : s.ClipBuffer.flags)
        f = 0;
}
