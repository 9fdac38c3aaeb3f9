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

// The candidates one entity's snap slot gathers, each with its distance from the cursor. The nearest answers
// the request (the first of equally near ones; one at 1e15 or farther never does).
class VzSnapCandidates {
public:
    static constexpr int kMax = 16;

    // Adds a candidate; past kMax it is passed over. Returns its index (-1 when passed over).
    int Add(const CGePoint& point, uint32_t kind, double distance) {
        if (count_ >= kMax)
            return -1;
        items_[count_] = Item{point, kind, distance};
        return count_++;
    }
    // Takes a candidate out of the running (it keeps its place).
    void Withdraw(int index) {
        if (index >= 0 && index < count_)
            items_[index].distance = 1e300;
    }

    // The nearest candidate becomes the request's answer: true. Without one, a perpendicular or tangent
    // snap that waits for its base point (deferredKind, 0 for none) is left in the request, pointing at the
    // cursor and naming the entity; false.
    bool Answer(VzSnapRequest& request, uint32_t deferredKind, const VzDbEntity* entity) const {
        int best = -1;
        for (int i = 0; i < count_; ++i)
            if (items_[i].distance < 1e15 && (best < 0 || items_[i].distance < items_[best].distance))
                best = i;
        if (best < 0) {
            if (deferredKind != 0) {
                request.kind = deferredKind;
                request.point = request.cursor;
                request.distance = 0.0;
                request.deferredEntity = entity;
            }
            return false;
        }
        request.kind = items_[best].kind;
        request.point = items_[best].point;
        request.distance = items_[best].distance;
        request.deferredEntity = nullptr;
        return true;
    }

private:
    struct Item {
        CGePoint point;
        uint32_t kind = 0;
        double distance = 0.0;
    };
    Item items_[kMax];
    int count_ = 0;
};
