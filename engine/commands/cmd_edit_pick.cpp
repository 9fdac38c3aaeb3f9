// The picking, the pick square and the grips of the entity-editing commands.

#include "commands/cmd_edit_pick.h"

#include <cmath>

#include "commands/cmd_pick_entity.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/selection_settings.h"
#include "platform/dc.h"

// Brackets an editing run: StartPicking takes the shown block and switches the engine-wide grips
// setting off, FinishPicking puts it back and clears the selection. In between, picks go through
// EditBlock, which compares the view's current block with the one taken at the start and gives
// null on a mismatch, so that PickOne then finds nothing.
VzDbBlock* CEditPickCmd::EditBlock() const {
    VzDbBlock* shown = Window->IsValid() ? Window->ShownBlock() : nullptr;
    return shown && shown == Block ? shown : nullptr;
}

double CEditPickCmd::PickSize() const { return Window->PickTolerance(); }

CGeLine CEditPickCmd::PickBox(const VzDPoint& point) const { return CommandPickBox(*Window, point); }

VzDbEntity* CEditPickCmd::PickOne(const VzDPoint& point) const {
    VzDbBlock* block = EditBlock();
    return block ? PickCommandEntity(*Window, *block, point) : nullptr;
}

void CEditPickCmd::DrawPickSquare(VzDC& dc, const VzDPoint& point, bool enlarged) const {
    if (!enlarged) {
        Window->DrawMarker(dc, point, 0);
        return;
    }
    // Half the side in pixels: a pickBoxSize of 5 gives 7, a square 14 pixels across whose fifth
    // point repeats the first to close it.
    const int s = EngineSelSettings().pickBoxSize + 2;
    const VzPixelPoint c = Window->DrawingToPixel(point.x, point.y);
    const VzPoint square[5] = {{c.x - s, c.y - s}, {c.x - s, c.y + s}, {c.x + s, c.y + s}, {c.x + s, c.y - s},
                               {c.x - s, c.y - s}};
    dc.Polyline(square, 5);
}

bool CEditPickCmd::StartPicking(const char16_t* promptKey, bool keepSelection) {
    Step = 1;
    // Saved first, so that an end that follows a refused start puts back what it found.
    VzSelSettings& settings = EngineSelSettings();
    SavedGrips = settings.enableGrips;
    Block = Window->ShownBlock();
    if (!Block)
        return false;
    SetPromptText(promptKey);
    HideCursor();
    if (!keepSelection)
        Block->Unselect();
    settings.enableGrips = false;
    Window->Redraw();
    return true;
}

void CEditPickCmd::FinishPicking() {
    // Restored before the view is looked at, since the setting outlives a view that is no longer
    // valid.
    EngineSelSettings().enableGrips = SavedGrips;
    if (VzDbBlock* block = EditBlock())
        block->Unselect();
    ShowCursor();
    if (Window->IsValid())
        Window->Redraw();
}
