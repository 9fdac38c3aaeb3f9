// The draw-order command: the order of the block's entity list is the order they are drawn in (a later
// entity covers an earlier one). Brings picked entities (or the selection) to the front or the back, puts
// one above or under another, or swaps two. Each change is one undo step.

#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_pick_entity.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/undo_step.h"

namespace {

enum : int32_t { kOrderFront = 1, kOrderBack = 2, kOrderAbove = 3, kOrderUnder = 4, kOrderSwap = 5 };
// The popup's mode items are 10 + the mode.
enum : int32_t { kOrderMenuFirstMode = 11 };

constexpr const char16_t* kOrderModeKeys[] = {u"ORDER_FRONT", u"ORDER_BACK", u"ORDER_ABOVE", u"ORDER_UNDER",
                                              u"ORDER_SWAP"};

// Whether the move changes the order (an unchanged order makes no undo step).
bool OrderMoveChanges(const VzDbBlock& block, VzDbBlock::OrderMove how, const VzDbEntity* a,
                      const VzDbEntity* b) {
    switch (how) {
    case VzDbBlock::OrderMove::ToTop: return block.Entities().GetLast() != a;
    case VzDbBlock::OrderMove::ToBottom: return block.Entities().GetFirst() != a;
    case VzDbBlock::OrderMove::Above: return a->GetPrevItem() != b;
    case VzDbBlock::OrderMove::Under: return a->GetNextItem() != b;
    case VzDbBlock::OrderMove::Swap: return a != b;
    }
    return false;
}

// Whether bringing the selection to the front (or the back) changes the order: the selected entities, taken
// in selection order, end as the last ones of the list in that order (as the first ones in the reverse
// order); already there, nothing moves.
bool SelOrderChanges(const VzDbBlock& block, bool toTop) {
    std::vector<const VzDbEntity*> selected;
    for (const CQyObject* n = block.selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        const VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity;
        if (block.IsMember(e))
            selected.push_back(e);
    }
    const CQyObject* item = toTop ? block.Entities().GetLast() : block.Entities().GetFirst();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (item != *it)
            return true;
        item = toTop ? item->GetPrevItem() : item->GetNextItem();
    }
    return false;
}

class CCmd_ORDER : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override {
        if (param >= kOrderFront && param <= kOrderSwap)
            Mode = param;
        View().SetSwallowClick(false);
        Object = nullptr;
        Step = 1;
        VzDbBlock* block = Block();
        if (!block)
            return false;
        if ((Mode == kOrderFront || Mode == kOrderBack) && block->selection.Count() > 0) {
            if (SelOrderChanges(*block, Mode == kOrderFront)) {
                VzUndoStep step(Drawing());
                block->SelOrderRecorded(Mode == kOrderFront);
            } else {
                block->Unselect();
            }
            View().Redraw();
            return false;
        }
        Step = Mode * 10 + 1;
        const std::u16string prompt = ModePromptText(u"CMD_ORDER", kOrderModeKeys[Mode - 1]);
        SetPromptText(prompt.c_str());
        HideCursor();
        View().Redraw();
        return true;
    }

    void Finish() override { ShowCursor(); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        View().DrawMarker(dc, point, 0);
        switch (Step) {
        case 11:
        case 21:
        case 31:
        case 41: SetCursorText(u"ORDER_OBJECT"); break;
        case 32:
        case 42: SetCursorText(u"ORDER_REFOBJECT"); break;
        case 51: SetCursorText(u"ORDER_OBJ1"); break;
        case 52: SetCursorText(u"ORDER_OBJ2"); break;
        default: break;
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        VzDbBlock* block = Block();
        if (!block)
            return;
        VzDbEntity* picked = PickEntityAt(View(), point);
        if (!picked)
            return;  // a click on nothing
        Held(Object);
        switch (Step) {
        case 11:
        case 21:
            Reorder(*block, Step == 11 ? VzDbBlock::OrderMove::ToTop : VzDbBlock::OrderMove::ToBottom, picked,
                    nullptr);
            break;
        case 31:
        case 41:
        case 51:
            Object = picked;
            ++Step;
            View().Redraw();
            break;
        case 32:
        case 42:
        case 52: {
            if (!Object) {
                // The first object was deleted meanwhile: this pick is the first one again.
                Object = picked;
                break;
            }
            if (picked == Object)
                return;
            const VzDbBlock::OrderMove how = Step == 32   ? VzDbBlock::OrderMove::Above
                                             : Step == 42 ? VzDbBlock::OrderMove::Under
                                                          : VzDbBlock::OrderMove::Swap;
            VzDbEntity* object = Object;
            Object = nullptr;
            --Step;
            Reorder(*block, how, object, picked);
            break;
        }
        default: break;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        std::vector<VzMenuItem> items;
        for (int32_t m = kOrderFront; m <= kOrderSwap; ++m)
            items.push_back(DrawMenuItem(kOrderMenuFirstMode + m - 1, kOrderModeKeys[m - 1], m == Mode));
        items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen == kDrawMenuExit) {
            Done();
            return;
        }
        const int32_t mode = chosen - kOrderMenuFirstMode + 1;
        if (mode >= kOrderFront && mode <= kOrderSwap && mode != Mode) {
            Mode = mode;
            // A front or back choice with a selection reorders it at once; the command then waits in
            // step 1, where clicks do nothing, until Exit or Esc.
            Start(0);
        }
    }

    // The mode, kept between runs for the life of the view.
    int32_t Mode = kOrderFront;
    // The entity picked first in the two-pick modes.
    VzDbEntity* Object = nullptr;

private:
    void Reorder(VzDbBlock& block, VzDbBlock::OrderMove how, VzDbEntity* a, VzDbEntity* b) {
        if (!OrderMoveChanges(block, how, a, b))
            return;
        {
            VzUndoStep step(Drawing());
            block.OrderEntity(how, a, b);
        }
        View().Redraw();
    }
};

}  // namespace

CBaseCmd* NewCCmd_ORDER(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_ORDER(view, id, word, key);
}
