#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/unit_circle_table.h"

// Where the polyline division operations write their points: the caller's array and how many points it
// holds. A null array makes division do nothing; division never writes more than `capacity` points.
struct GeDivisionPointStore {
    CGePoint* points = nullptr;
    size_t capacity = 0;
};

// Working state that the whole geometry library shares. The engine runs on one thread and none of this is
// re-entrant; everything lives here, in one place, so that tests can put it back to its start values.
struct GeAngleCache {
    double angle = 0.0;
    double cos = 1.0;
    double sin = 0.0;
};

struct GeIntersectionTable {
    static constexpr size_t kCapacity = 1000;
    CGePoint points[kCapacity];
    size_t count = 0;
};

// Output of ClipPolylineToBox, rewritten by every call: points with one flag byte each (2 a vertex inside
// the box, 1 a point on the box border, 0 the end of a piece, 100 an entry moved by the wrap-around of a
// closed polyline). The walk stores a little over 16000 entries; the wrap-around may copy up to as many
// again, which the capacity allows for.
struct GeClipBuffer {
    static constexpr size_t kWalkLimit = 16000;
    static constexpr size_t kCapacity = 2 * kWalkLimit + 16;
    CGePoint points[kCapacity];
    uint8_t flags[kCapacity];
    size_t count = 0;
    size_t scanPosition = 0;  // where NextClipPiece goes on
};

// The library's large working arrays, all zero at start. They live apart from the rest of the state so
// that they need no writing when a module that holds the library is loaded (a program, each plug-in): zero
// from the start, they sit in memory the system fills on first use only.
struct GeLibraryBuffers {
    static constexpr size_t kSharedPointCapacity = 64016;

    GeIntersectionTable IntersectionTable;
    CGePoint SharedPointBuffer[kSharedPointCapacity];
    int32_t SharedPointVertex[kSharedPointCapacity];
    GeClipBuffer ClipBuffer;
};

struct GeLibraryState {
    static constexpr size_t kSharedPointCapacity = GeLibraryBuffers::kSharedPointCapacity;

    explicit GeLibraryState(GeLibraryBuffers& buffers)
        : IntersectionTable(buffers.IntersectionTable),
          SharedPointBuffer(buffers.SharedPointBuffer),
          SharedPointVertex(buffers.SharedPointVertex),
          ClipBuffer(buffers.ClipBuffer) {}
    GeLibraryState(const GeLibraryState&) = delete;
    GeLibraryState& operator=(const GeLibraryState&) = delete;

    double PointTolerance = 1e-7;
    double TangencyTolerance = 1e-7;
    bool SkipRepeatedVertices = true;
    GeAngleCache AngleCache;
    // Cosine and sine of minus the angle of the last link InverseLinkTransform undid.
    GeAngleCache InverseLinkCache;
    // Origin of ClassifyFromOrigin; the copy command sets it to its base point.
    CGePoint ClassifyOrigin;
    GeIntersectionTable& IntersectionTable;
    // The spline and Bezier routines take their point count by reference; the entity fits keep theirs in
    // SharedPointCount, with the number of the vertex each point comes from beside it.
    CGePoint (&SharedPointBuffer)[kSharedPointCapacity];
    int32_t (&SharedPointVertex)[kSharedPointCapacity];
    size_t SharedPointCount = 0;
    // Output array of CGePolyline::DivideByLength and DivideByCount.
    GeDivisionPointStore DivisionPointStore;
    // Directions, cosines and sines that circles, arcs and ellipses are drawn on.
    GeUnitCircleTable UnitCircleTable;
    // Pieces of the last ClipPolylineToBox, read back by NextClipPiece.
    GeClipBuffer& ClipBuffer;
};

// The library's one state, and its reset to the values the library starts with.
GeLibraryState& GeState();
void ResetGeometryState();
