#pragma once

// The engine-wide state of the drawing exports and the steps they share.

#include <cstdint>

class VzDbBlock;
class VzDbSymbolTable;
class VzDrawing;

struct VzApiDrawingState {
    // Set by vzDrwGetFirstObject for the layouts (kind 11), cleared by it for all blocks (kind 10): tells
    // vzDrwGetNextObject whether a walk of the block table visits only the model space and layouts.
    bool layoutEnumeration = false;

    // Back to the state at library load (tests).
    void Reset() { layoutEnumeration = false; }
};

VzApiDrawingState& ApiDrawingState();

// Table kinds of the drawing exports beyond the record kinds 1..10.
inline constexpr int32_t kVzTableDrawing = 0;   // the drawing's own user data (vzDrwClearXData)
inline constexpr int32_t kVzTableLayouts = 11;  // the model space and layouts, a view of the block table
inline constexpr int32_t kVzTableStyles = -1;   // layers, linetypes, text styles, dimension styles (renumbering)

// The table the exports address by a kind: 1..6, 9 and 10 (kinds 8 and 11 only when `allowMlines` /
// `layoutsAsBlocks` say so). Null for every other kind.
VzDbSymbolTable* TableForKind(VzDrawing& drawing, int32_t kind, bool allowMlines, bool layoutsAsBlocks);

// The block the host's undo and redo replay against: the active layout when it is set, else the model
// space (null only for a drawing without blocks).
VzDbBlock* UndoBlockOf(VzDrawing& drawing);
