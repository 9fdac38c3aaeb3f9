#pragma once

// What the entity-editing commands that work by picking share (TRIM, EXTEND, BREAK, FILLET): the block they
// edit, the pick box around a click, the pick square drawn at the cursor, and the grips switched off while
// they run, so that the entities they select are shown highlighted without grips and nothing stays
// selected afterwards. Their own hit tests run inside a VzViewPickScope (view/view_pick_scope.h), so that
// they reach as the view's picks do.

#include <cstdint>

#include "commands/cmd_base.h"
#include "foundation/geometry/ge_point.h"

class CEditPickCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    // The block every pick, selection and edit of the run goes to, while the view still shows it (null once
    // the view shows another block or the block went away).
    VzDbBlock* EditBlock() const;
    // The view's pick box half size in drawing units: the tolerance of picks, extends and breaks.
    double PickSize() const;
    // The square of the pick box around a point.
    CGeLine PickBox(const VzDPoint& point) const;
    // The entity drawn on top that the pick box around the point hits (PickCommandEntity); null when none,
    // when the host refused the one found, or when the view, its block or the entity went while the host
    // heard of it.
    VzDbEntity* PickOne(const VzDPoint& point) const;
    // The pick square at the point: the pick box size, or 2 pixels more on each side when enlarged.
    void DrawPickSquare(VzDC& dc, const VzDPoint& point, bool enlarged) const;

    VzDbBlock* Block = nullptr;
    bool SavedGrips = true;

protected:
    // The start all four share: step 1, the prompt of `promptKey`, the cross-hair off, the block taken, its
    // selection cleared unless `keepSelection`, grips off. False (the run ends at once) without a block.
    bool StartPicking(const char16_t* promptKey, bool keepSelection);
    // The end all four share: grips as they were, the selection cleared, the cross-hair back, the view
    // redrawn.
    void FinishPicking();
};
