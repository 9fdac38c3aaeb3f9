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
#include "entities/annotation/leader.h"

VZ_API HANDLE vzBlockAddArrow(HANDLE hBlock, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block, block->AddArrow({X1, Y1}, {X2, Y2}), true, true);
    });
}

VZ_API HANDLE vzBlockAddLeader(HANDLE hBlock, const char16_t* szText, double TextX, double TextY, double Landing,
                               double ArrowX, double ArrowY, int Flags, int Align) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbLeader* leader = block->AddLeader(HostText(szText), {TextX, TextY}, Landing, {ArrowX, ArrowY});
        if (!leader || !EntityStillLive(leader))
            return nullptr;
        // After the announcement, with events and undo as they stand: the justification (the leader's own
        // 0 centre, 1 left, 2 right; other values are refused), then bit 0 of the flags for a vertical
        // landing and bit 1 for a landing at the text's corner.
        leader->SetAlign(Align);
        if (EntityStillLive(leader))
            leader->SetLandingDir((Flags & 1) != 0);
        if (EntityStillLive(leader))
            leader->SetLandingAttach((Flags & 2) != 0);
        if (!EntityStillLive(leader))
            return nullptr;
        return FinishCreation(block, leader, true, true);
    });
}
