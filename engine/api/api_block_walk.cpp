// Walking and searching a block's entities, and the shared selection cursor: vzBlockGetFirstEnt,
// vzBlockGetNextEnt, vzBlockGetPrevEnt, vzBlockGetLastEnt, vzBlockGetEntByID, vzBlockGetEntByIDH,
// vzBlockGetEntByKey, vzBlockGetTIN, vzBlockGetBlkRefByTag, vzBlockGetFirstSel, vzBlockGetNextSel.

#include <cstdint>
#include <optional>
#include <string>

#include "api/api_block_walk.h"
#include "api/api_frame.h"
#include "api/global_props.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "foundation/object_id.h"

namespace {

// An entity a command is building is never walked over (writers walk blocks so); while the walk skips (the
// engine default, global property 30 off), erased entities and clip rectangles are passed over too.
bool WalkSkips(const CQyObject* item) {
    const auto* e = static_cast<const VzDbEntity*>(item);
    if (e->IsUnderConstruction())
        return true;
    if (EngineGlobalProps().enumDeleted)
        return false;
    return e->IsErased() || e->type == kEntTypeClipRect;
}

// The first entity from item on (item included) that the walk does not skip, going forward or backward.
HANDLE WalkFrom(CQyObject* item, bool forward) {
    while (item && WalkSkips(item))
        item = forward ? item->GetNextItem() : item->GetPrevItem();
    return item;
}

// vzBlockGetNextEnt and vzBlockGetPrevEnt: the neighbour of an entity of the block; a handle that is not an
// entity is reported as a wrong object.
HANDLE WalkFromEntity(HANDLE hBlock, HANDLE hEnt, bool forward) {
    if (!MainHandle(AsBlock(hBlock)))
        return nullptr;
    VzDbEntity* e = AsEntity(hEnt);
    if (!e) {
        SetErrorCode(kVzErrWrongObject);
        return nullptr;
    }
    return WalkFrom(forward ? e->GetNextItem() : e->GetPrevItem(), forward);
}

}  // namespace

VzDbEntity* FindEntityByHexId(const VzDbBlock& block, const char16_t* hexId) {
    // One character more than an id can have is enough to tell a text that is too long (id 0).
    const std::u16string_view text = HostText(hexId, 17);
    if (text.empty())
        return nullptr;
    return block.FindEntityById(ParseHexHandle(text));
}

VZ_API HANDLE vzBlockGetFirstEnt(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return WalkFrom(block->FirstEntity(), true);
    });
}

VZ_API HANDLE vzBlockGetLastEnt(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return WalkFrom(block->LastEntity(), false);
    });
}

VZ_API HANDLE vzBlockGetNextEnt(HANDLE hBlock, HANDLE hEnt) {
    return ApiGuard(HANDLE{nullptr}, [&] { return WalkFromEntity(hBlock, hEnt, true); });
}

VZ_API HANDLE vzBlockGetPrevEnt(HANDLE hBlock, HANDLE hEnt) {
    return ApiGuard(HANDLE{nullptr}, [&] { return WalkFromEntity(hBlock, hEnt, false); });
}

VZ_API HANDLE vzBlockGetEntByID(HANDLE hBlock, int Id) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return block->FindEntityById(SignExtendedId(Id));
    });
}

VZ_API HANDLE vzBlockGetEntByIDH(HANDLE hBlock, const char16_t* szHexId) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        return block ? FindEntityByHexId(*block, szHexId) : nullptr;
    });
}

VZ_API HANDLE vzBlockGetEntByKey(HANDLE hBlock, int Key) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return block->FindEntityByKey(Key);
    });
}

VZ_API HANDLE vzBlockGetTIN(HANDLE hBlock, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return block->FindTinByName(HostText(szName));
    });
}

VZ_API HANDLE vzBlockGetBlkRefByTag(HANDLE hBlock, HANDLE hBlockDef, const char16_t* szTag, const char16_t* szValue,
                                    BOOL bSelect) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        // A definition that is not a block is reported and then searched for as if none was given.
        const VzDbBlock* definition = nullptr;
        if (hBlockDef) {
            definition = AsBlock(hBlockDef);
            if (!definition)
                SetErrorCode(kVzErrWrongObject);
        }
        const std::u16string tag(HostText(szTag));
        std::optional<std::u16string> value;
        if (szValue)
            value.emplace(HostText(szValue));
        return block->FindBlockRefByTag(definition, tag, value ? value->c_str() : nullptr, bSelect != 0);
    });
}

VZ_API HANDLE vzBlockGetFirstSel(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block) {
            ClearSelectionCursor();
            return nullptr;
        }
        return block->GetSelEntity(true);
    });
}

VZ_API HANDLE vzBlockGetNextSel(HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzSelectionState& cursor = EngineSelectionState();
        // A walk that has ended (or never began) stays ended, and the error code is left as it is.
        if (!cursor.cursorEntity)
            return nullptr;
        if (!MainHandle(AsBlock(hBlock))) {
            ClearSelectionCursor();
            return nullptr;
        }
        // The cursor is shared by all blocks: it goes on in the selection of the block where the walk
        // began, as long as that block still exists.
        const VzDbBlock* walked = AsBlock(cursor.cursorBlock);
        if (!walked) {
            ClearSelectionCursor();
            return nullptr;
        }
        VzDbEntity* next = walked->GetSelEntity(false);
        if (!next)
            ClearSelectionCursor();
        return next;
    });
}
