#pragma once

#include <cstdint>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/road_curve.h"
#include "foundation/live_registry.h"
#include "foundation/qy_object.h"

class VzDbEntity;
class VzDbRPlan;

// Property ids of a road-plan vertex (the current vertex of the road plan's property rows, or a vertex
// handle of the exported functions).
enum VzRPlanVertexProp : int32_t {
    kPropRPlanVertexX = 10041,
    kPropRPlanVertexY = 10042,
    kPropRPlanTurnAngle = 10043,      // deflection, negative for a right turn
    kPropRPlanDirection = 10044,      // direction to the next vertex
    kPropRPlanRadius = 10045,
    kPropRPlanTransition1 = 10046,
    kPropRPlanTransition2 = 10047,
    kPropRPlanTransAngle1 = 10048,
    kPropRPlanArcAngle = 10049,
    kPropRPlanTransAngle2 = 10050,
    kPropRPlanBisector = 10051,
    kPropRPlanShortening = 10052,
    kPropRPlanArcLength = 10053,
    kPropRPlanCurveLength = 10054,
    kPropRPlanLineBefore = 10055,
    kPropRPlanTangent1 = 10056,
    kPropRPlanTangent2 = 10057,
    kPropRPlanLineAfter = 10058,
    kPropRPlanStartChainage = 10059,
    kPropRPlanEndChainage = 10060,
};

// The whole state of one vertex as the road plan's geometry record holds it (a plain copy).
struct VzRPlanVertexState {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double transition1 = 0.0;
    double transition2 = 0.0;
    double startChainage = 0.0;
    double endChainage = 0.0;
    VzRPlanCurve curve;
    uint8_t failed = 0;
};

// One vertex of a road plan: an intersection point of two straights, with the radius and the transition
// lengths of the curve that joins them there (radius 0 or less: a plain corner). The road plan's vertex
// list owns it; the object key holds the owning road plan and the tag (1411) lets the exported functions
// recognise road-plan vertex handles. Chainages, curve record and failed mark are derived by the road
// plan's alignment computation (VzDbRPlan::Update).
class VzRPlanRec : public CQyObject {
public:
    static constexpr uint16_t kTag = 1411;

    // A vertex of `owner` at the point with its curve values; chainages 0, empty curve, not failed.
    VzRPlanRec(const VzDbRPlan* owner, const CGePoint& p, double radius, double transition1, double transition2);
    // A copy of point, curve values, curve record and chainages of another vertex (same owner key), not failed.
    explicit VzRPlanRec(const VzRPlanRec& other);
    VzRPlanRec& operator=(const VzRPlanRec&) = delete;

    CGePoint Point() const { return CGePoint{x, y}; }
    // Stores the point (nothing else).
    void SetPoint(const CGePoint& p) { x = p.x, y = p.y; }
    // Stores R, L1, L2, clears the failed mark and empties the curve record.
    bool SetCurveValues(double radius, double transition1, double transition2);
    // Computes the curve record from the vertex's R, L1, L2 for the deflection and turn; false when the
    // transitions do not fit.
    bool ComputeCurve(double deflection, bool turnLeft);
    // Start chainage less the previous vertex's end chainage; 0 for the first vertex.
    double GetLineBefore() const;
    // The next vertex's start chainage less this vertex's end chainage; 0 for the last vertex.
    double GetLineAfter() const;
    // Direction to the next vertex in [0, 2pi); 0 for the last vertex.
    double GetDirection() const;
    // Signed deflection at the vertex from its neighbours (negative for a right turn); 0 at an end.
    double GetTurnAngle() const;

    // Neighbours in the owner's list, null at the ends.
    VzRPlanRec* Next() const { return static_cast<VzRPlanRec*>(GetNextItem()); }
    VzRPlanRec* Prev() const { return static_cast<VzRPlanRec*>(GetPrevItem()); }
    // The owning road plan (the object key), or null when the key names none.
    VzDbRPlan* GetOwner() const;
    void SetOwner(const VzDbRPlan* owner);
    bool IsRoadPlanVertex() const { return tag == kTag; }
    static bool IsRoadPlanVertexHandle(const CQyObject* object) { return object && object->tag == kTag; }

    // The vertex values of ids 10041..10060 into the engine's property exchange; true for those ids (an id
    // whose neighbour is missing leaves the exchange as it was), false for every other id.
    bool GetProp(int32_t id) const;

    // The geometry record's copy of the vertex, and back.
    VzRPlanVertexState State() const;
    void SetState(const VzRPlanVertexState& state);

    // Registers the vertex as live for its whole lifetime (vertex handles of the exported functions are
    // looked up before they are followed).
    VzLiveMark liveMark_{this, VzLiveKind::Vertex};

    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;          // R; 0 or less: no curve
    double transition1 = 0.0;     // L1
    double transition2 = 0.0;     // L2
    double startChainage = 0.0;   // to TS, or to the vertex without a curve
    double endChainage = 0.0;     // to ST
    VzRPlanCurve curve;           // the computed curve (empty while none is formed)
    uint8_t failed = 0;           // the curve could not be formed or does not fit between its neighbours
};
