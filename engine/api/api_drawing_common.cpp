// The engine-wide state of the drawing exports and the steps they share.

#include "api/api_drawing_state.h"

#include "database/block.h"
#include "database/drawing.h"

// A single state is built on the first call and shared by all drawings, so the kind of walk chosen
// for one drawing also steers vzDrwGetNextObject in another.
VzApiDrawingState& ApiDrawingState() {
    static VzApiDrawingState state;
    return state;
}

VzDbSymbolTable* TableForKind(VzDrawing& drawing, int32_t kind, bool allowMlines, bool layoutsAsBlocks) {
    switch (kind) {
    case kVzRecLayer:
    case kVzRecLinetype:
    case kVzRecTextStyle:
    case kVzRecDimStyle:
    case kVzRecPointStyle:
    case kVzRecImage:
    case kVzRecFilling:
    case kVzRecBlock:
        return drawing.TableOfKind(kind);
    case kVzRecMlineStyle:
        return allowMlines ? drawing.TableOfKind(kind) : nullptr;
    // Layouts live in the block table, so this returns every block; telling layouts apart is left
    // to the caller.
    case kVzTableLayouts:
        return layoutsAsBlocks ? drawing.TableOfKind(kVzRecBlock) : nullptr;
    default:
        return nullptr;
    }
}

VzDbBlock* UndoBlockOf(VzDrawing& drawing) {
    VzDbBlock* layout = drawing.activeLayout;
    if (layout && drawing.Blocks().IsMember(layout))
        return layout;
    return drawing.ModelSpace();
}
