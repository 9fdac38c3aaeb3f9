// The order of a block's entities through the exports: vzBlockOrderByLayers, vzBlockSortEnts,
// vzBlockSortEnts2, vzBlockGetJumpsLen and vzBlockSortTSP.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_order.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "dialogs/order_progress.h"

namespace {

// The layer argument of the layer functions: the given table object, or the drawing's current layer.
VzDbTableRecord* LayerOrCurrent(const VzDbBlock& block, HANDLE hLayer) {
    if (hLayer)
        return AsTableRecord(hLayer);
    VzDrawing* drawing = block.GetDrawing();
    return drawing ? drawing->Layers().CurrentLayer() : nullptr;
}

// One pair of the host's sort table: the entity id, then its sort value, 8 bytes each.
constexpr size_t kSortPairBytes = 16;

// The first `pairs` pairs of the host's table (which need not be aligned).
std::vector<VzDbBlock::SortPair> ReadSortTable(const void* table, size_t pairs) {
    std::vector<VzDbBlock::SortPair> out(pairs);
    const auto* bytes = static_cast<const unsigned char*>(table);
    for (size_t i = 0; i < pairs; ++i) {
        std::memcpy(&out[i].id, bytes + i * kSortPairBytes, sizeof out[i].id);
        std::memcpy(&out[i].value, bytes + i * kSortPairBytes + sizeof out[i].id, sizeof out[i].value);
    }
    return out;
}

}  // namespace

VZ_API BOOL vzBlockOrderByLayers(HANDLE hBlock, HWND hWndParent) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        VzBoxOrderProgress progress(hWndParent);
        block->OrderByLayers(true, progress.Display());
        return 1;
    });
}

VZ_API BOOL vzBlockSortEnts(HANDLE hBlock, BOOL bByLayers, HWND hWndParent) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        VzBoxOrderProgress progress(bByLayers ? hWndParent : nullptr);
        block->OrderByLayers(bByLayers != 0, progress.Display());
        return 1;
    });
}

VZ_API BOOL vzBlockSortEnts2(HANDLE hBlock, const void* pSortTable, int Count) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // The host sizes the table from the block's entity count; no more pairs than that are looked at,
        // and never more than the host says the table holds.
        if (pSortTable && Count > 0) {
            const size_t pairs = std::min(block->EntityCount(), static_cast<size_t>(Count));
            block->LoadSortValues(ReadSortTable(pSortTable, pairs));
        }
        block->OrderByLayers(false, nullptr);
        return 1;
    });
}

VZ_API double vzBlockGetJumpsLen(HANDLE hBlock, HANDLE hLayer, HWND hWndParent) {
    return ApiGuard(0.0, [&]() -> double {
        (void)hWndParent;  // the length is not shown: the engine has no window to show it over
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0.0;
        const VzDbTableRecord* record = LayerOrCurrent(*block, hLayer);
        // Any table object is taken; only a layer can carry entities, so any other gives 0.
        if (!record || record->type != kVzRecLayer)
            return 0.0;
        return block->GetLayerPathLength(static_cast<const VzDbLayer*>(record));
    });
}

VZ_API BOOL vzBlockSortTSP(HANDLE hBlock, HANDLE hLayer, HWND hWndParent) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        (void)hWndParent;
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        // The order is left as it is: only the arguments are checked.
        return LayerOrCurrent(*block, hLayer) ? 1 : 0;
    });
}
