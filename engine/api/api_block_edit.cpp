// Changes to a whole block through the exports: vzBlockMove, vzBlockRotate, vzBlockScale, vzBlockMirror,
// vzBlockUpdate, vzBlockPurge, vzBlockClear, vzBlockDeleteEnt, vzBlockCopyLayer, vzBlockJoinAll,
// vzBlockRepEllipse, vzBlockSetPaperSize, vzBlockSetViewRect and vzBlockSetViewRect2.

#include <algorithm>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/polyline.h"

namespace {

// A layer handle (a table record of kind 1), or null.
VzDbLayer* AsLayer(HANDLE handle) {
    return static_cast<VzDbLayer*>(AsTableRecordOfKind(handle, kVzRecLayer));
}

}  // namespace

// With bUpdate false the entities are moved but the block is not recomputed, so a caller can make
// several changes and finish with one vzBlockUpdate. The rotate, scale and mirror calls below work
// the same way.
VZ_API BOOL vzBlockMove(HANDLE hBlock, double dX, double dY, bool bUpdate) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->MoveEntities(CGePoint{dX, dY});
        if (bUpdate)
            block->Update();
        return 1;
    });
}

VZ_API BOOL vzBlockRotate(HANDLE hBlock, double BaseX, double BaseY, double Angle, bool bUpdate) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->RotateEntities(CGePoint{BaseX, BaseY}, Angle);
        if (bUpdate)
            block->Update();
        return 1;
    });
}

VZ_API BOOL vzBlockScale(HANDLE hBlock, double BaseX, double BaseY, double Factor, bool bUpdate) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // The one factor serves both directions, so this export cannot distort the shapes.
        block->ScaleEntities(CGePoint{BaseX, BaseY}, Factor, Factor);
        if (bUpdate)
            block->Update();
        return 1;
    });
}

VZ_API BOOL vzBlockMirror(HANDLE hBlock, double X1, double Y1, double X2, double Y2, BOOL bUpdate) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // The four numbers are two points on the mirror axis.
        block->MirrorEntities(CGeLine{X1, Y1, X2, Y2});
        if (bUpdate)
            block->Update();
        return 1;
    });
}

// With a valid entity only that entity is recomputed and handed on to the extents; otherwise the
// whole block is handled. The result is 1 in both cases, so a caller learns of a wrong entity
// handle only from the error code. Recomputing comes before the extents so that they are taken
// from current geometry, and the grips are rebuilt last, whichever branch ran.
VZ_API BOOL vzBlockUpdate(HANDLE hBlock, BOOL bRecompute, HANDLE hEnt) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        if (VzDbEntity* e = AsEntity(hEnt)) {
            if (bRecompute)
                e->Update();
            block->UpdateExtents(e);
        } else {
            // Updating the whole block is the answer to a missing entity, which is still reported.
            SetErrorCode(kVzErrWrongObject);
            if (bRecompute)
                block->Update();
            block->UpdateExtents(nullptr);
        }
        block->selection.BuildGrips(false);
        return 1;
    });
}

VZ_API BOOL vzBlockPurge(HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->PurgeErased();
        return 1;
    });
}

VZ_API BOOL vzBlockClear(HANDLE hBlock, HANDLE hLayer) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->Clear(AsLayer(hLayer));
        return 1;
    });
}

VZ_API BOOL vzBlockDeleteEnt(HANDLE hBlock, HANDLE hEnt) {
    // The result is 1 on every path, a wrong block handle included, so it does not tell the caller
    // whether anything was deleted.
    return ApiGuard(BOOL{1}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 1;
        // Only a member of this block is deleted: an entity of another block stays where it is.
        block->RemoveEntity(AsEntity(hEnt));
        return 1;
    });
}

VZ_API int vzBlockCopyLayer(HANDLE hBlock, HANDLE hLayerA, HANDLE hLayerB) {
    return ApiGuard(0, [&]() -> int {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        const size_t copies = block->CopyLayerEntities(AsLayer(hLayerA), AsLayer(hLayerB));
        // The count is capped before narrowing: 3,000,000,000 copies would come back as
        // 2,147,483,647 and not as a negative number.
        return static_cast<int>(std::min<size_t>(copies, INT32_MAX));
    });
}

VZ_API HANDLE vzBlockJoinAll(HANDLE hBlock, double Tolerance) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbPolyline* joined = nullptr;
        if (!block->JoinAll(Tolerance, &joined))
            return nullptr;
        // Handles are untyped, so the pointer is first turned into the base type that entity
        // handles are read back as. Handing out the polyline pointer directly would be right only
        // while both types share one address.
        return static_cast<VzDbEntity*>(joined);
    });
}

// Swaps an ellipse for the entity that ReplaceEllipse makes and reports through pKind which kind
// it was. The output is optional. It is zeroed once the block is known to be valid, so a wrong
// ellipse handle leaves 0 there, while a wrong block handle leaves the caller's value as it was.
VZ_API HANDLE vzBlockRepEllipse(HANDLE hBlock, HANDLE hEllipse, int* pKind) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        if (pKind)
            *pKind = 0;
        auto* ellipse = static_cast<VzDbEllipse*>(AsEntityOfType(hEllipse, kEntTypeEllipse));
        if (!ellipse)
            return nullptr;
        int32_t kind = 0;
        VzDbEntity* made = block->ReplaceEllipse(ellipse, &kind);
        // The circle that stands for a whole ellipse is added without announcement, as the direct creators
        // add theirs: an open undo group records it.
        if (made && kind == 1)
            made = FinishCreation(block, made, false, true);
        // Tested after FinishCreation, whose result replaces the pointer, so a kind is reported
        // only together with a returned entity.
        if (pKind && made)
            *pKind = kind;
        return made;
    });
}

VZ_API BOOL vzBlockSetPaperSize(HANDLE hBlock, int idPaperSize, BOOL bLandscape, double Width, double Height) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        // Only layout blocks take a paper size; the model and block definitions are refused with
        // 0.
        if (!block || block->kind != kVzBlockLayout)
            return 0;
        return block->SetPaperSize(idPaperSize, bLandscape, Width, Height) ? 1 : 0;
    });
}

VZ_API BOOL vzBlockSetViewRect(HANDLE hBlock, double CenterX, double CenterY, double Width, double Height) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // Half sizes turn the centre form into two corners: centre (100, 50) with 40 by 20 gives
        // (80, 40) to (120, 60).
        const double hw = Width / 2.0;
        const double hh = Height / 2.0;
        block->SetViewRect(CGeLine{CenterX - hw, CenterY - hh, CenterX + hw, CenterY + hh});
        return 1;
    });
}

VZ_API BOOL vzBlockSetViewRect2(HANDLE hBlock, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // The two corners may come in any order: (10, 8) and (2, 3) are stored as (2, 3) to (10,
        // 8), lower values first.
        block->SetViewRect(CGeLine{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)});
        return 1;
    });
}
