// Creators of block references: vzBlockAddBlockRef, vzBlockAddBlockRefID, vzBlockAddBlockRefIDH.
//
// The block makes the reference quietly and announces it (event and one add-entity record, unless its
// skip-announcement flag is set). A reference placed by block handle is recomputed and recorded once more
// when an undo group is open; a reference placed by id waits for the drawing to bind it, so it is neither
// recomputed nor recorded a second time.

#include <cstdint>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/blockref/block_ref.h"
#include "foundation/object_id.h"

namespace {

HANDLE AddByIdTo(HANDLE hBlock, uint64_t blockId, double x, double y, double scale, double angle) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block || blockId == 0)
        return nullptr;
    VzDbBlockRef* ref = block->AddBlockRefById(blockId, {x, y}, scale, angle);
    return FinishCreation(block, ref, false, false);
}

}  // namespace

VZ_API HANDLE vzBlockAddBlockRef(HANDLE hBlock, HANDLE hBlockDef, double X, double Y, double Scale, double Angle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbBlock* definition = AsBlock(hBlockDef);
        if (!definition)
            return nullptr;
        return FinishCreation(block, block->AddBlockRef(definition, {X, Y}, Scale, Scale, Angle), false, true);
    });
}

VZ_API HANDLE vzBlockAddBlockRefID(HANDLE hBlock, int idBlock, double X, double Y, double Scale, double Angle) {
    // The id is widened with its sign, as the other 32-bit id look-ups do.
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        return AddByIdTo(hBlock, static_cast<uint64_t>(static_cast<int64_t>(idBlock)), X, Y, Scale, Angle);
    });
}

VZ_API HANDLE vzBlockAddBlockRefIDH(HANDLE hBlock, const char16_t* szHexId, double X, double Y, double Scale,
                                    double Angle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        if (!MainHandle(AsBlock(hBlock)))
            return nullptr;
        // One character more than an id can have is enough to tell a text that is too long (id 0).
        const std::u16string_view text = HostText(szHexId, 17);
        if (text.empty())
            return nullptr;
        return AddByIdTo(hBlock, ParseHexHandle(text), X, Y, Scale, Angle);
    });
}
