// Whole-layer operations: copying one layer's drawing values to another and deleting a layer's entities.
// Neither sets the error code; a wrong layer handle gives 0.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/layer.h"

namespace {

VzDbLayer* AsLayer(HANDLE handle) { return static_cast<VzDbLayer*>(AsTableRecordOfKind(handle, kVzRecLayer)); }

}  // namespace

VZ_API BOOL vzLayerCopyProps(HANDLE hLayer, HANDLE hLayerSource) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbLayer* layer = AsLayer(hLayer);
        const VzDbLayer* source = AsLayer(hLayerSource);
        if (!layer || !source || layer == source)
            return 0;
        // No event and no undo record: the host redraws.
        layer->CopyFrom(*source);
        return 1;
    });
}

VZ_API BOOL vzLayerClear(HANDLE hLayer, HANDLE hBlock) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbLayer* layer = AsLayer(hLayer);
        if (!layer)
            return 0;
        // Anything that is no block clears every block of the layer's drawing.
        layer->DeleteEntities(AsBlock(hBlock));
        return 1;
    });
}
