// The hatch exports: the creator, staging a boundary from points and entities, staging a pattern line by
// line, setting a pattern with its scale and angle, and reading the boundary and the boundary entities.
//
// Only the creator and vzHatchBoundEntity (for its entity) set the error code; the others give 0 or null
// for a handle that is not a hatch and leave the code as it was.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_entity_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/curve_kinds.h"
#include "database/entity_create.h"
#include "database/selection.h"
#include "entities/hatch/hatch.h"

namespace {

VzDbHatch* AsHatch(HANDLE handle) { return static_cast<VzDbHatch*>(AsEntityOfType(handle, kEntTypeHatch)); }

// The selected entities that make a new hatch associative: closed curves (the lines among the selection are
// then offered too).
bool IsAssociationTrigger(int16_t type) { return type != kEntTypeLine && IsPlainCurveType(type); }

// Offers every selected entity, in selection order, as a boundary entity when the selection holds at
// least one closed-curve kind; true when it did.
bool AssociateSelection(VzDbBlock* block, VzDbHatch* hatch) {
    const CQyList& selected = block->selection.Entities();
    bool trigger = false;
    for (const CQyObject* node = selected.GetFirst(); node && !trigger; node = node->GetNextItem())
        trigger = IsAssociationTrigger(static_cast<const VzEntPtr*>(node)->entity->type);
    if (!trigger)
        return false;
    for (const CQyObject* node = selected.GetFirst(); node; node = node->GetNextItem())
        hatch->AddBoundaryEntity(static_cast<const VzEntPtr*>(node)->entity);
    return true;
}

}  // namespace

VZ_API HANDLE vzBlockAddHatch(HANDLE hBlock, const char16_t* szPatFile, const char16_t* szPatName, double Scale,
                              double Angle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        auto* hatch = static_cast<VzDbHatch*>(NewEntityOfType(block, kEntTypeHatch));
        if (!hatch)
            return nullptr;
        {
            // A hatch nobody has heard of yet: its values are set without events or change records.
            VzQuietSetterScope quiet(block);
            const std::u16string_view file = HostText(szPatFile);
            if (!file.empty())
                hatch->SetPattern(file, HostText(szPatName), true);
            else
                hatch->SetPatternLines(HostText(szPatName));
            if (Scale > 0.0)
                hatch->SetScale(Scale);
            hatch->SetAngle(Angle);
        }
        const bool associated = AssociateSelection(block, hatch);
        return FinishCreation(block, hatch, associated, true);
    });
}

VZ_API BOOL vzHatchBoundStart(HANDLE hHatch) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch)
            return 0;
        hatch->StartBoundary();
        return 1;
    });
}

VZ_API BOOL vzHatchBoundPoint(HANDLE hHatch, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        return hatch && hatch->AddBoundaryPoint({X, Y}) ? 1 : 0;
    });
}

VZ_API BOOL vzHatchBoundEndLoop(HANDLE hHatch) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        return hatch && hatch->EndBoundaryLoop() ? 1 : 0;
    });
}

VZ_API BOOL vzHatchBoundEntity(HANDLE hHatch, HANDLE hEnt) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch)
            return 0;
        VzDbEntity* entity = MainHandle(AsEntity(hEnt));
        return entity && entity != hatch && hatch->AddBoundaryLoopFromEntity(entity) ? 1 : 0;
    });
}

VZ_API BOOL vzHatchBoundEnd(HANDLE hHatch) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch)
            return 0;
        hatch->EndBoundary();
        // The fill follows the new boundary at once, so that no segment of the old one is shown inside it.
        hatch->Update();
        return 1;
    });
}

VZ_API BOOL vzHatchPatStart(HANDLE hHatch) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch)
            return 0;
        hatch->StartPatternLines();
        return 1;
    });
}

VZ_API BOOL vzHatchPatLine(HANDLE hHatch, double Angle, double X0, double Y0, double dX, double dY, int nDashes,
                           double Dash1, double Dash2, double Dash3, double Dash4, double Dash5, double Dash6,
                           double Dash7, double Dash8) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch || nDashes < 0)
            return 0;
        const double dashes[] = {Dash1, Dash2, Dash3, Dash4, Dash5, Dash6, Dash7, Dash8};
        return hatch->AddPatternLine(Angle, X0, Y0, dX, dY, dashes, static_cast<size_t>(nDashes)) ? 1 : 0;
    });
}

VZ_API BOOL vzHatchPatEnd(HANDLE hHatch) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch)
            return 0;
        // With no line staged nothing changes, the fill included.
        if (hatch->StagedPatternLineCount() == 0)
            return 1;
        hatch->EndPatternLines();
        hatch->Update();
        return 1;
    });
}

VZ_API BOOL vzHatchSetPattern(HANDLE hHatch, const char16_t* szPatFile, const char16_t* szPatName, double Scale,
                              double Angle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbHatch* hatch = AsHatch(hHatch);
        return hatch && hatch->ApplyPattern(HostText(szPatFile), HostText(szPatName), Scale, Angle) ? 1 : 0;
    });
}

VZ_API BOOL vzHatchGetPoint(HANDLE hHatch, int Index, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzDbHatch* hatch = AsHatch(hHatch);
        CGePoint p;
        if (!hatch || Index < 0 || !hatch->GetBoundaryPoint(static_cast<size_t>(Index), p))
            return 0;
        if (pX)
            *pX = p.x;
        if (pY)
            *pY = p.y;
        return 1;
    });
}

VZ_API int vzHatchGetLoopSize(HANDLE hHatch, int Loop) {
    return ApiGuard(0, [&]() -> int {
        const VzDbHatch* hatch = AsHatch(hHatch);
        uint32_t size = 0;
        if (!hatch || Loop < 0 || !hatch->GetLoopSize(static_cast<size_t>(Loop), size))
            return 0;
        return static_cast<int>(size);
    });
}

VZ_API HANDLE vzHatchGetEnt(HANDLE hHatch, BOOL bNext) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbHatch* hatch = AsHatch(hHatch);
        if (!hatch || !hatch->IsAssociative())
            return nullptr;
        VzApiEntityState& state = ApiEntityState();
        if (!bNext) {
            state.hatchCursorHatch = hatch;
            state.hatchCursorIndex = 0;
        } else {
            // The cursor walks the list of the hatch it was set on; another hatch has no place in it.
            if (state.hatchCursorHatch != hatch)
                return nullptr;
            ++state.hatchCursorIndex;
        }
        // A boundary entity deleted unheard is passed over.
        const size_t count = hatch->AssociatedCount();
        for (; state.hatchCursorIndex < count; ++state.hatchCursorIndex)
            if (VzDbEntity* entity = hatch->AssociatedEntity(state.hatchCursorIndex))
                return entity;
        return nullptr;
    });
}
