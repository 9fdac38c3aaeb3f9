#pragma once

// The entity under construction of the commands that draw one entity of a kind after another (line,
// rectangle, circle, arc, ellipse, construction line): made by the block's creator of the kind as the
// block's last entity while the block is silent, committed as one undo step and followed by the next, made
// again when the host deleted it behind the command's back, and removed when the run ends uncommitted.

#include "commands/cmd_base.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_view.h"

class VzDbBlock;

template <class T>
class CDrawEntityCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    // The end of a run: the entity under construction removed, the block no longer silent.
    void Finish() override {
        Held(TempEntity);
        if (TempEntity) {
            VzDbEntity* entity = TempEntity;
            TempEntity = nullptr;
            DropTempEntity(entity);
        }
        SetBlockSilent(Block(), false);
    }

    T* TempEntity = nullptr;

protected:
    // A new, empty entity of the kind in the block (the block's creator); null when none can be made.
    virtual T* MakeEntity(VzDbBlock& block) = 0;

    // The start of a run (or of a new mode): false without a displayed block or when no entity under
    // construction can be had; else the next click counts (none is swallowed) and TempEntity is at hand.
    bool PrepareRun() {
        if (!Block())
            return false;
        View().SetSwallowClick(false);
        return Held(TempEntity) || NewTempEntity();
    }
    // A new entity under construction; false without a displayed block or when none can be made.
    bool NewTempEntity() {
        VzDbBlock* block = Block();
        T* made = block ? MakeEntity(*block) : nullptr;
        if (!made)
            return false;
        BeginTempEntity(made);
        TempEntity = made;
        return true;
    }
    // Commits the entity under construction (TempEntity is null afterwards).
    void CommitTemp() {
        VzDbEntity* entity = TempEntity;
        TempEntity = nullptr;
        CommitTempEntity(entity);
    }
    // When the host deleted the entity under construction while the run goes on: a new one, and true (the
    // command then starts its mode again).
    bool Renewed() { return !Held(TempEntity) && !Finished && NewTempEntity(); }
};
