#pragma once

// Helpers the block exports share: the engine-wide selection cursor of vzBlockGetFirstSel /
// vzBlockGetNextSel lives in the database's selection state (EngineSelectionState); the exports clear it
// when the selection is reset through them.

#include "database/selection.h"

// Clears the selection cursor (the next vzBlockGetNextSel then answers null). The stamp counter stays.
inline void ClearSelectionCursor() {
    VzSelectionState& cursor = EngineSelectionState();
    cursor.cursorBlock = nullptr;
    cursor.cursorNode = nullptr;
    cursor.cursorEntity = nullptr;
    cursor.cursorStamp = 0;
}
