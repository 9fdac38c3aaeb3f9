// The grip and drawing-order exports of one entity.

#include <cmath>

#include "api/api_entity_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "database/selection_settings.h"

namespace {
VzApiEntityState g_entityState;
}

VzApiEntityState& ApiEntityState() { return g_entityState; }

VZ_API BOOL vzEntGetGrip(HANDLE hEnt, int Index, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        if (pX)
            *pX = 0.0;
        if (pY)
            *pY = 0.0;
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        VzGrip grip;
        if (!e->GetGrip(Index, grip))
            return 0;
        const CGePoint p = grip.GetMarkerPoint(ApiEntityState().gripPixelSize, EngineSelSettings().gripSize);
        if (pX)
            *pX = p.x;
        if (pY)
            *pY = p.y;
        return 1;
    });
}

VZ_API BOOL vzEntPutGrip(HANDLE hEnt, int Index, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        if (!std::isfinite(X) || !std::isfinite(Y))
            return 0;
        VzGrip grip;
        if (!e->GetGrip(Index, grip))
            return 0;
        // A direction grip (kind 1) takes its angle from its base point to the target; the entity's
        // grip move reads that direction from the target itself. The move reports its changes, and the
        // host may free the entity (or its whole drawing) while it hears of them.
        bool moved = false;
        GrowBlockExtents(EditEntity(*e, [&](VzDbEntity& x) { moved = x.MoveGrip(Index, CGePoint{X, Y}); }));
        return moved ? 1 : 0;
    });
}

namespace {

// The draw-order moves of two entities: the error code tells whether both are entities.
BOOL MoveRelative(HANDLE hEnt, HANDLE hOther, bool after) {
    VzDbEntity* e = AsEntity(hEnt);
    VzDbEntity* other = AsEntity(hOther);
    if (!MainHandle(e && other ? other : nullptr))
        return 0;
    if (e == other)
        return 1;
    // Only entities of one block have an order between them.
    if (!e->owner || e->owner != other->owner)
        return 0;
    const bool moved = after ? e->owner->MoveEntityAfter(e, other) : e->owner->MoveEntityBefore(e, other);
    return moved ? 1 : 0;
}

}  // namespace

VZ_API BOOL vzEntToUnder(HANDLE hEnt, HANDLE hOther) {
    return ApiGuard(BOOL{0}, [&] { return MoveRelative(hEnt, hOther, false); });
}

VZ_API BOOL vzEntToAbove(HANDLE hEnt, HANDLE hOther) {
    return ApiGuard(BOOL{0}, [&] { return MoveRelative(hEnt, hOther, true); });
}

VZ_API BOOL vzEntToBottom(HANDLE hEnt) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e || !e->owner)
            return 0;
        e->owner->MoveEntityToBottom(e);
        return 1;
    });
}

VZ_API BOOL vzEntToTop(HANDLE hEnt) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e || !e->owner)
            return 0;
        e->owner->MoveEntityToTop(e);
        return 1;
    });
}
