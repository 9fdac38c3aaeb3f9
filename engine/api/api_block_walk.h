#pragma once

// Helpers the block exports share: the engine-wide selection cursor of vzBlockGetFirstSel /
// vzBlockGetNextSel lives in the database's selection state (EngineSelectionState); the exports clear it
// when the selection is reset through them.

#include <cstdint>

#include "database/selection.h"

class VzDbBlock;
class VzDbEntity;

// The object id a host's 32-bit id stands for: sign-extended to 64 bits.
inline uint64_t SignExtendedId(int id) { return static_cast<uint64_t>(static_cast<int64_t>(id)); }
// The entity of the block (erased ones included) whose id is the host's hexadecimal text (up to 16 digits);
// null for a null, empty or longer text and when none has it.
VzDbEntity* FindEntityByHexId(const VzDbBlock& block, const char16_t* hexId);

// Clears the selection cursor (the next vzBlockGetNextSel then answers null). The stamp counter stays.
inline void ClearSelectionCursor() {
    VzSelectionState& cursor = EngineSelectionState();
    cursor.cursorBlock = nullptr;
    cursor.cursorNode = nullptr;
    cursor.cursorEntity = nullptr;
    cursor.cursorStamp = 0;
}
