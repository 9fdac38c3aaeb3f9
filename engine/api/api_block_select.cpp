// A block's selection through the exports: vzBlockSelectEnt, vzBlockUnselect, the edits of the selected
// entities (vzBlockSelErase, vzBlockSelExplode, vzBlockSelMove, vzBlockSelRotate, vzBlockSelScale,
// vzBlockSelMirror, vzBlockSelAlign, vzBlockSelSplit, vzBlockSelJoin) and vzBlockSelBlock.

#include <string>

#include "api/api_block_walk.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "entities/linear/polyline.h"

// Each export resolves the block handle inside ApiGuard, answers 0 or null when that gives no
// block, and otherwise hands the work to the block, whose own selection is the state they all
// share. The host therefore selects first and edits afterwards. The edits that return BOOL answer
// 1 once the block has been called, so 1 does not tell whether anything was selected or changed;
// joining and block making return a handle and can still fail later. Selecting or unselecting
// everything also clears the engine-wide selection cursor, which ends a walk begun with
// vzBlockGetFirstSel.
VZ_API BOOL vzBlockSelectEnt(HANDLE hBlock, HANDLE hEnt, BOOL bSelect) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // A handle that is not an entity falls through just as null does, so with bSelect set it
        // selects the whole block.
        if (VzDbEntity* e = AsEntity(hEnt)) {
            block->SelectEntity(e, bSelect != 0);
            return 1;
        }
        // Without an entity the call selects everything or nothing; the missing entity is still reported.
        SetErrorCode(kVzErrWrongObject);
        if (bSelect)
            block->SelectAll();
        else
            block->Unselect();
        // A cursor left from before the change would let vzBlockGetNextSel carry on a walk of the
        // old selection; cleared, it answers null until vzBlockGetFirstSel starts again.
        ClearSelectionCursor();
        return 1;
    });
}

VZ_API BOOL vzBlockUnselect(HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->Unselect();
        ClearSelectionCursor();
        return 1;
    });
}

VZ_API BOOL vzBlockSelErase(HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->SelErase();
        return 1;
    });
}

VZ_API BOOL vzBlockSelExplode(HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->SelExplode();
        return 1;
    });
}

VZ_API BOOL vzBlockSelMove(HANDLE hBlock, double dX, double dY, BOOL bCopy, BOOL bSelectCopies) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // Host flags are integers, so any nonzero value counts as true. bSelectCopies is passed on
        // even when bCopy is 0.
        block->SelMove(CGePoint{dX, dY}, bCopy != 0, bSelectCopies != 0);
        return 1;
    });
}

VZ_API BOOL vzBlockSelRotate(HANDLE hBlock, double BaseX, double BaseY, double Angle, BOOL bCopy, BOOL bSelectCopies) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // Angle goes through as given, with no conversion here, so its unit is the one SelRotate
        // takes.
        block->SelRotate(CGePoint{BaseX, BaseY}, Angle, bCopy != 0, bSelectCopies != 0);
        return 1;
    });
}

VZ_API BOOL vzBlockSelScale(HANDLE hBlock, double BaseX, double BaseY, double Factor, BOOL bCopy, BOOL bSelectCopies) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->SelScale(CGePoint{BaseX, BaseY}, Factor, bCopy != 0, bSelectCopies != 0);
        return 1;
    });
}

VZ_API BOOL vzBlockSelMirror(HANDLE hBlock, double X1, double Y1, double X2, double Y2, BOOL bCopy,
                             BOOL bSelectCopies) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->SelMirror(CGeLine{X1, Y1, X2, Y2}, bCopy != 0, bSelectCopies != 0);
        return 1;
    });
}

VZ_API BOOL vzBlockSelAlign(HANDLE hBlock, int Mode, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->SelAlign(Mode, CGePoint{X, Y});
        return 1;
    });
}

VZ_API BOOL vzBlockSelSplit(HANDLE hBlock, int nParts) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        block->SelSplit(nParts);
        return 1;
    });
}

VZ_API HANDLE vzBlockSelJoin(HANDLE hBlock, double Tolerance) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbPolyline* joined = nullptr;
        if (!block->SelJoin(Tolerance, &joined))
            return nullptr;
        // HANDLE carries no type, so the pointer becomes a VzDbEntity* first and the handle holds
        // the address of the entity base, whatever the layout of VzDbPolyline.
        return static_cast<VzDbEntity*>(joined);
    });
}

VZ_API HANDLE vzBlockSelBlock(HANDLE hBlock, const char16_t* szName, double BaseX, double BaseY, int Mode,
                              BOOL bReplace) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDrawing* drawing = block->GetDrawing();
        // An empty selection has to end here, before bReplace can lead to an existing definition
        // being emptied with nothing to refill it.
        if (!drawing || block->selection.Count() == 0)
            return nullptr;
        VzSelToBlockParams params;
        // The name is cut to the limit given to HostText before the lookup, so FindBlock searches
        // for the same text that SelToBlock receives.
        params.name = std::u16string(HostText(szName, 254));
        params.basePoint = CGePoint{BaseX, BaseY};
        params.mode = Mode;
        if (VzDbBlock* existing = drawing->Blocks().FindBlock(params.name)) {
            // Only a block definition may be emptied and refilled: the name of the model space or of a
            // layout would otherwise throw away a whole drawing space.
            if (!bReplace || existing->kind != kVzBlockDefinition)
                return nullptr;
            params.block = existing;
        }
        VzDbEntity* reference = nullptr;
        VzDbBlock* made = block->SelToBlock(params, &reference, true);
        if (!made)
            return nullptr;
        // Only mode 1 with a reference filled in returns that entity; any other case returns the
        // block itself, so the kind of handle depends on Mode.
        if (Mode == 1 && reference)
            return reference;
        return made;
    });
}
