#pragma once

#include <cstdint>

#include "foundation/geometry/ge_point.h"

class VzDbEntity;

// Object-snap mode bits of a snap request.
enum : uint32_t {
    kSnapNode = 1,
    kSnapEnd = 2,
    kSnapMid = 4,
    kSnapCenter = 8,
    kSnapNear = 16,
    kSnapIntersection = 32,
    kSnapPerp = 64,
    kSnapTangent = 128,
    kSnapQuadrant = 256,
    kSnapInsertion = 512,
};

// The query that the view gives an entity's snap slot, with the answer the entity writes back. An entity
// collects candidates (point, kind, distance to the cursor) and keeps the best one in the result fields.
struct VzSnapRequest {
    // ---- the query ----
    uint32_t modes = 0;        // requested kSnap... bits
    CGePoint cursor;
    bool hasBase = false;      // a base point is known (perpendicular and tangent snaps measure from it)
    CGePoint base;
    double aperture = 0.0;     // catch distance in drawing units

    // ---- the answer ----
    uint32_t kind = 0;         // the kSnap... bit of the point found; 0 for none
    CGePoint point;
    double distance = 1e300;   // distance of the point from the cursor
    // A perpendicular that waits for its base point: the entity it is to be dropped onto.
    const VzDbEntity* deferredEntity = nullptr;

    bool Wants(uint32_t mode) const { return (modes & mode) != 0; }
    // Forgets an earlier answer; the query stays.
    void ClearResult() {
        kind = 0;
        point = CGePoint{};
        distance = 1e300;
        deferredEntity = nullptr;
    }
};
