// The entity under construction of the annotation commands.

#include "commands/cmd_dim_temp.h"

#include <cmath>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/entity.h"

bool CTempEntityCmd::BeginPending(VzDbEntity* entity) {
    VzDbBlock* block = Block();
    if (!entity || !block)
        return false;
    TempEntity = BeginTempEntity(entity);
    // The old state is saved only on the first call for a block. A command started again during
    // its run would otherwise save its own silence as the state to put back.
    if (silentBlock_ != block) {
        EndSilent();
        silentBlock_ = block;
        savedSilent_ = block->NoNotify;
    }
    block->NoNotify = true;
    return true;
}

bool CTempEntityCmd::PendingAlive() {
    if (TempEntity && !EntityInBlock(TempEntity))
        TempEntity = nullptr;  // removed behind the command's back: nothing to commit or drop
    return TempEntity != nullptr;
}

bool CTempEntityCmd::CommitPending() {
    if (!PendingAlive())
        return false;
    EndSilent();
    return CommitTempEntity(TempEntity);
}

void CTempEntityCmd::DropPending() {
    if (PendingAlive())
        DropTempEntity(TempEntity);
    TempEntity = nullptr;
}

void CTempEntityCmd::EndSilent() {
    // The flag is written back only while the stored block is still the displayed one. Clearing
    // the pointer afterwards makes a second call harmless, as when EndPendingRun follows
    // CommitPending.
    if (silentBlock_ && silentBlock_ == Block())
        silentBlock_->NoNotify = savedSilent_;
    silentBlock_ = nullptr;
    savedSilent_ = false;
}

void CTempEntityCmd::EndPendingRun() {
    DropPending();
    EndSilent();
    if (Window->IsValid()) {
        Window->Redraw();
        Window->RestoreFocus();
    }
}

bool CTempEntityCmd::OnEarlierPoint(const VzDPoint& p, const VzDPoint& earlier) const {
    // The tolerance is in drawing units and so follows the zoom: at 0.5 units per pixel it is 5,
    // and (104,97) counts as on (100,100) while (106,100) does not.
    const double tolerance = kEarlierPointPixels * Window->UnitsPerPixel();
    return std::fabs(p.x - earlier.x) <= tolerance && std::fabs(p.y - earlier.y) <= tolerance;
}
