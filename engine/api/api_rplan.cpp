// The road plan's vertex and alignment functions: walking the vertices, setting a curve or moving a
// vertex, deleting vertices, points and distances along the alignment and the vertex table as text (the
// adding function lives with the creators). None of them sets the error code: a wrong handle gives 0 or
// null.

#include <cmath>
#include <cstdint>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "entities/linear/road_plan.h"

namespace {

VzDbRPlan* AsRPlan(const void* handle) { return static_cast<VzDbRPlan*>(AsEntityOfType(handle, kEntTypeRPlan)); }

// A live road-plan vertex (tag 1411), or null.
VzRPlanRec* AsRPlanVertex(const void* handle) {
    return static_cast<VzRPlanRec*>(AsTaggedObject(handle, VzLiveKind::Vertex, VzRPlanRec::kTag));
}

// A vertex handle of this road plan: a live road-plan vertex whose owner is the road plan.
VzRPlanRec* AsVertexOf(const VzDbRPlan& plan, const void* handle) {
    VzRPlanRec* vertex = AsRPlanVertex(handle);
    return vertex && vertex->key == reinterpret_cast<uintptr_t>(static_cast<const VzDbEntity*>(&plan)) ? vertex
                                                                                                    : nullptr;
}

// The road plan that holds a vertex: its owner key must name a live road plan whose list holds the vertex
// (the key is looked up, never followed blindly).
VzDbRPlan* OwnerOf(const VzRPlanRec& vertex) {
    VzDbRPlan* plan = AsRPlan(reinterpret_cast<const void*>(static_cast<uintptr_t>(vertex.key)));
    return plan && plan->IndexOfVertex(&vertex) >= 0 ? plan : nullptr;
}

// Curves and chainages are derived: a road plan edited since its last recompute is recomputed first.
void Refresh(VzDbRPlan& plan) {
    if (plan.IsChanged())
        plan.Update();
}

}  // namespace

VZ_API HANDLE vzRPlanGetFirstVer(HANDLE hRPlan) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbRPlan* plan = AsRPlan(hRPlan);
        return plan ? plan->FirstVertex() : nullptr;
    });
}

VZ_API HANDLE vzRPlanGetLastVer(HANDLE hRPlan) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbRPlan* plan = AsRPlan(hRPlan);
        return plan ? plan->LastVertex() : nullptr;
    });
}

VZ_API HANDLE vzRPlanGetNextVer(HANDLE hRPlan, HANDLE hVer) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbRPlan* plan = AsRPlan(hRPlan);
        const VzRPlanRec* vertex = plan ? AsVertexOf(*plan, hVer) : nullptr;
        return vertex ? vertex->Next() : nullptr;
    });
}

VZ_API HANDLE vzRPlanGetPrevVer(HANDLE hRPlan, HANDLE hVer) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbRPlan* plan = AsRPlan(hRPlan);
        const VzRPlanRec* vertex = plan ? AsVertexOf(*plan, hVer) : nullptr;
        return vertex ? vertex->Prev() : nullptr;
    });
}

VZ_API HANDLE vzRPlanGetVer(HANDLE hRPlan, int Index) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbRPlan* plan = AsRPlan(hRPlan);
        return plan ? plan->VertexAt(Index) : nullptr;
    });
}

VZ_API BOOL vzRPlanSetCurve(HANDLE hVer, double Radius, double Transition1, double Transition2) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzRPlanRec* vertex = AsRPlanVertex(hVer);
        VzDbRPlan* plan = vertex ? OwnerOf(*vertex) : nullptr;
        return plan && plan->SetCurve(vertex, Radius, Transition1, Transition2) ? 1 : 0;
    });
}

VZ_API BOOL vzRPlanSetPos(HANDLE hVer, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzRPlanRec* vertex = AsRPlanVertex(hVer);
        VzDbRPlan* plan = vertex ? OwnerOf(*vertex) : nullptr;
        if (!plan)
            return 0;
        const CGePoint old = vertex->Point();
        if (!plan->MoveVertex(vertex, CGePoint{X, Y}))
            return 0;  // refused, the old point kept
        if (plan->IsValid())
            return 1;
        // The move left the alignment invalid (the plan was invalid before too, which the class accepts
        // so that a drawn plan can be mended step by step): the host asked for a valid result, so the
        // vertex goes back.
        plan->MoveVertex(vertex, old);
        return 0;
    });
}

VZ_API BOOL vzRPlanDeleteVer(HANDLE hRPlan, HANDLE hVer) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbRPlan* plan = AsRPlan(hRPlan);
        if (!plan)
            return 0;
        if (!hVer) {
            plan->ClearVertices();
            return 1;
        }
        VzRPlanRec* vertex = AsVertexOf(*plan, hVer);
        return vertex && plan->DeleteVertex(vertex) ? 1 : 0;
    });
}

VZ_API BOOL vzRPlanGetPoint(HANDLE hRPlan, double Dist, double* pX, double* pY, double* pAngle, int* pElement) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbRPlan* plan = AsRPlan(hRPlan);
        if (!plan)
            return 0;
        Refresh(*plan);
        CGePoint point;
        double direction = 0.0;
        int side = 0;
        if (!plan->GetPointAtDist(Dist, point, direction, side))
            return 0;
        if (pX)
            *pX = point.x;
        if (pY)
            *pY = point.y;
        if (pAngle)
            *pAngle = direction;
        if (pElement)
            *pElement = side;
        return 1;
    });
}

VZ_API BOOL vzRPlanGetDist(HANDLE hRPlan, double X, double Y, double* pX, double* pY, double* pAlong,
                           double* pOffset) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbRPlan* plan = AsRPlan(hRPlan);
        if (!plan || !std::isfinite(X) || !std::isfinite(Y))
            return 0;  // a point that is not a number has no nearest point
        Refresh(*plan);
        CGePoint nearest;
        double along = 0.0;
        double offset = 0.0;
        if (!plan->GetDistance(CGePoint{X, Y}, nearest, along, offset))
            return 0;
        if (pX)
            *pX = nearest.x;
        if (pY)
            *pY = nearest.y;
        if (pAlong)
            *pAlong = along;
        if (pOffset)
            *pOffset = offset;
        return 1;
    });
}

VZ_API BOOL vzRPlanWriteCSV(HANDLE hRPlan, const char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzDbRPlan* plan = AsRPlan(hRPlan);
        return plan && plan->WriteCsv(HostText(szFileName)) ? 1 : 0;
    });
}
