#pragma once

// The life cycle shared by the commands that build one annotation entity at a time (dimensions, leaders,
// arrows, texts): the entity lives in the displayed block as its last entity, hidden, while the block is
// silent (its setters record no undo and fire no events); it is either committed as one undo step or
// removed with its object id given back.

#include <cstdint>

#include "commands/cmd_base.h"

class VzDbEntity;
class VzDbBlock;

class CTempEntityCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    // The entity under construction, or null.
    VzDbEntity* PendingEntity() const { return TempEntity; }

protected:
    // Takes a just-made entity of the displayed block as the entity under construction and makes the block
    // silent (its previous state is put back by EndSilent). False for null.
    bool BeginPending(VzDbEntity* entity);
    // Commits the entity under construction: the block's silence ends first, so that the addition is
    // announced and recorded as one undo step. False when there is none.
    bool CommitPending();
    // Removes the entity under construction, if any (its object id is given back).
    void DropPending();
    // Ends the block's silence (put back as it was before BeginPending).
    void EndSilent();
    // Drops what is pending, ends the silence, redraws the view and gives it the focus back.
    void EndPendingRun();
    // Whether `p` lies on `earlier`: both its x and its y within 10 pixels of the earlier point's.
    bool OnEarlierPoint(const VzDPoint& p, const VzDPoint& earlier) const;

    // Whether TempEntity is still a member of the displayed block (forgotten when not: a host procedure
    // may delete it while the command runs).
    bool PendingAlive();
    // TempEntity when it is still there, else null.
    VzDbEntity* LiveEntity() { return PendingAlive() ? TempEntity : nullptr; }

    VzDbEntity* TempEntity = nullptr;

private:

    VzDbBlock* silentBlock_ = nullptr;
    bool savedSilent_ = false;
};

// The tolerance of "a click on an earlier point" in pixels.
inline constexpr double kEarlierPointPixels = 10.0;
