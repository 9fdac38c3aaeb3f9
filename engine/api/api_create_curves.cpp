// Creators of the empty vertex-based entities (Bezier curves, multilines, road plans, shapes) and the
// functions that fill and finish them.
//
// Multilines, road plans and shapes are created unrecorded (no event, no undo record); a Bezier curve is
// created directly (an add-entity record when an undo group is open) and announced by vzBezierEnd.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/notify.h"
#include "entities/linear/bezier.h"
#include "entities/linear/mline.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/vertex.h"

namespace {

// A live vertex of this curve, or null (a vertex of another curve is refused). The curve's list holds every
// live vertex the curve owns, so no search through it is needed.
VzBezVertex* BezierVertexOf(const VzDbBezier& curve, HANDLE hVer) {
    auto* v = static_cast<VzBezVertex*>(AsTaggedObject(hVer, VzLiveKind::Vertex, VzBezVertex::kTag));
    return v && v->owner == &curve ? v : nullptr;
}

VzDbMline* AsMline(HANDLE h) { return static_cast<VzDbMline*>(AsEntityOfType(h, kEntTypeMline)); }
VzDbBezier* AsBezier(HANDLE h) { return static_cast<VzDbBezier*>(AsEntityOfType(h, kEntTypeBezier)); }

// A multiline vertex handle of this multiline, or null.
VzVertex* MlineVertexOf(const VzDbMline& ml, HANDLE hVer) {
    auto* v = static_cast<VzVertex*>(AsTaggedObject(hVer, VzLiveKind::Vertex, VzVertex::kTag));
    return v && v->Owner() == &ml ? v : nullptr;
}

}  // namespace

// ---- Bezier curves ----

VZ_API HANDLE vzBlockAddBezier(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbBezier* curve = block->NewBezier();
        if (!curve)
            return nullptr;
        curve->openForVertices = true;
        return FinishCreation(block, curve, false, true);
    });
}

VZ_API HANDLE vzBezierAddVer(HANDLE hBezier, HANDLE hVer, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBezier* curve = AsBezier(hBezier);
        if (!curve)
            return nullptr;
        if (!hVer)
            return curve->AddVertex({X, Y});
        VzBezVertex* before = BezierVertexOf(*curve, hVer);
        return before ? curve->InsertVertex(before, {X, Y}) : nullptr;
    });
}

VZ_API BOOL vzBezierSetVerPrm(HANDLE hBezier, HANDLE hVer, int Which, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBezier* curve = AsBezier(hBezier);
        VzBezVertex* v = curve ? BezierVertexOf(*curve, hVer) : nullptr;
        if (!v)
            return 0;
        if (Which != VzBezVertex::kIn && Which != VzBezVertex::kOut)
            return 1;
        // The control point is kept in polar form about its vertex.
        const double dx = X - v->x;
        const double dy = Y - v->y;
        const double length = std::hypot(dx, dy);
        v->SetHandle(Which, length, length > 0.0 ? std::atan2(dy, dx) : 0.0);
        curve->MarkChanged();
        return 1;
    });
}

VZ_API BOOL vzBezierEnd(HANDLE hBezier) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBezier* curve = AsBezier(hBezier);
        if (!curve)
            return 0;
        if (curve->openForVertices) {
            curve->openForVertices = false;
            NotifyEntityAdded(curve->GetDrawing(), curve, false);
            if (EntityStillLive(curve))
                curve->Update();
        }
        return 1;
    });
}

// ---- multilines ----

VZ_API HANDLE vzBlockAddMline(HANDLE hBlock, int FitType, BOOL bClosed) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return block->AddMline(FitType, bClosed != 0);
    });
}

VZ_API HANDLE vzMlineAddVer(HANDLE hMline, HANDLE hVer, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbMline* ml = AsMline(hMline);
        if (!ml)
            return nullptr;
        if (!hVer)
            return ml->AddVertex({X, Y});
        VzVertex* before = MlineVertexOf(*ml, hVer);
        return before ? ml->InsertVertex(before, {X, Y}) : nullptr;
    });
}

VZ_API HANDLE vzMlineAddVerDir(HANDLE hMline, HANDLE hVer, double Angle, double Dist) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbMline* ml = AsMline(hMline);
        if (!ml)
            return nullptr;
        // The base point may be any live vertex; null means the multiline's last vertex.
        const VzVertex* from = hVer ? static_cast<const VzVertex*>(
                                          AsTaggedObject(hVer, VzLiveKind::Vertex, VzVertex::kTag))
                                    : ml->LastVertex();
        if (!from)
            return nullptr;
        return ml->AddVertex({from->x + Dist * std::cos(Angle), from->y + Dist * std::sin(Angle)});
    });
}

// ---- road plans ----

VZ_API HANDLE vzBlockAddRPlan(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        return block ? block->NewRPlan() : nullptr;
    });
}

VZ_API HANDLE vzRPlanAddVer(HANDLE hRPlan, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        auto* plan = static_cast<VzDbRPlan*>(AsEntityOfType(hRPlan, kEntTypeRPlan));
        return plan ? plan->AddVertex({X, Y}) : nullptr;
    });
}

VZ_API HANDLE vzBlockAddRPlan2(HANDLE hBlock, HANDLE hFirstEnt) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        // Clears the selection first; numbers nothing for a null or foreign entity.
        block->ChainNumber(AsEntity(hFirstEnt));
        return nullptr;
    });
}

// ---- shapes ----

VZ_API BOOL vzBlockBeginShape(HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block) {
            ApiCreateState().ClearShapeMark();
            return 0;
        }
        ApiCreateState().SetShapeMark(*block);
        return 1;
    });
}

VZ_API HANDLE vzBlockAddShape(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzApiCreateState& state = ApiCreateState();
        // Without a mark: an empty shape for vzShapeAddEnt.
        VzDbShape* shape = state.markSet ? block->AddShapeFromMarked() : block->NewShape();
        state.ClearShapeMark();
        return shape;
    });
}

VZ_API HANDLE vzBlockAddShapeSel(HANDLE hBlock, BOOL bErase) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        return block ? block->AddShapeFromSel(bErase != 0) : nullptr;
    });
}

VZ_API BOOL vzShapeAddEnt(HANDLE hShape, HANDLE hEnt, BOOL bErase) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        auto* shape = static_cast<VzDbShape*>(AsEntityOfType(hShape, kEntTypeShape));
        VzDbEntity* source = AsEntity(hEnt);
        if (!shape || !source || source == shape)
            return 0;
        shape->AddEntity(source);
        if (bErase)
            source->SetErased(true);
        return 1;
    });
}

VZ_API BOOL vzShapeEnd(HANDLE hShape) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        auto* shape = static_cast<VzDbShape*>(AsEntityOfType(hShape, kEntTypeShape));
        if (!shape)
            return 0;
        shape->Update();
        shape->ResetBasePoint();
        return 1;
    });
}
