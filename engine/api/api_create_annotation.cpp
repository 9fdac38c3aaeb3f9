// Creators of arrows and leaders.
//
// The arrow is made directly: set with events and recording as they stand, updated, and recorded once
// when an undo group is open. The leader is made quietly and announced, then given its justification and
// landing options with events on, updated, and recorded a second time when a group is open.

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/annotation/arrow.h"

VZ_API HANDLE vzBlockAddArrow(HANDLE hBlock, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block, block->AddArrow({X1, Y1}, {X2, Y2}), true, true);
    });
}
