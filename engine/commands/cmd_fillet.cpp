// FILLET: pairs of entities joined by an arc of the radius typed in the Input box.

#include "commands/cmd_fillet.h"

#include <algorithm>
#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/undo_step.h"
#include "dialogs/input_dialogs.h"
#include "entities/block_ops/entity_queries.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "platform/win_defs.h"
#include "view/view_pick_scope.h"

namespace fillet_cmd {

// The Input box keeps this many characters.
constexpr int kRadiusTextSize = 30;
constexpr int kRadiusDecimals = 5;

}  // namespace fillet_cmd

bool CCmd_FILLET::IsValidCandidate(const VzDbEntity* entity) {
    int16_t type = 0;
    return entity && !entity->IsErased() && IsFilletCurve(entity, type);
}

std::u16string CCmd_FILLET::RadiusText(double radius) {
    return FormatDecimal(radius, fillet_cmd::kRadiusDecimals, true);
}

bool CCmd_FILLET::Start(int32_t /*param*/) {
    First = Second = nullptr;
    RadiusTyped = false;
    return StartPicking(u"CMD_FILLET", false);
}

void CCmd_FILLET::OnText(std::u16string_view text) {
    // A comma, "<" or "@" makes a point of the text, which a fillet does not take.
    double radius = 0.0;
    if (text.find_first_of(u",<@") != std::u16string_view::npos || !ParseDecimalText(text, radius) ||
        !std::isfinite(radius) || radius < 0.0)
        return;
    Radius = radius;
    RadiusTyped = true;
    // The prompt says which radius the next fillets take.
    const std::u16string prompt = KeyText() + u" (R=" + RadiusText(Radius) + u")";
    SetPromptText(prompt.c_str());
}

void CCmd_FILLET::Finish() {
    First = Second = nullptr;
    FinishPicking();
}

void CCmd_FILLET::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                              bool /*ctrl*/, COLORREF /*color*/) {
    SetCursorText(Step == 2 ? u"FILLET_ENT2" : u"FILLET_ENT1");
    DrawPickSquare(dc, point, false);
}

void CCmd_FILLET::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    VzDbBlock* block = EditBlock();
    if (!block || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    if (PickIntersection(point))
        return;
    VzDbEntity* picked = PickOne(point);
    const CGePoint click{point.x, point.y};
    if (Step != 2 || !Held(First)) {
        if (!IsValidCandidate(picked))
            return;
        First = picked;
        block->SelectEntity(First, true);
        FirstPoint = click;
        Step = 2;
        Window->Redraw();
        return;
    }
    SecondPoint = click;
    if (!IsValidCandidate(picked))
        return;
    // A second entity picked again after a cancelled radius takes the place of the one before.
    if (Held(Second) && Second != First && Second != picked)
        block->SelectEntity(Second, false);
    Second = picked;
    block->SelectEntity(Second, true);
    AskRadiusAndFillet();
}

bool CCmd_FILLET::PickIntersection(const VzDPoint& point) {
    VzDbBlock* block = EditBlock();
    if (!block)
        return false;
    size_t hits = 0;
    {
        const VzViewPickScope scope(*Window, *block);
        hits = block->PickEntsByRect(PickBox(point), 1, 0, false);
    }
    VzDbEntity* a = nullptr;
    VzDbEntity* b = nullptr;
    if (hits == 2) {
        // The marked entities in the block's order.
        for (VzDbEntity* e = block->FirstEntity(); e && !b; e = block->NextEntity(e)) {
            if ((e->flags & kEntPickMark) == 0)
                continue;
            if (!a)
                a = e;
            else
                b = e;
        }
    }
    block->ClearPickMarks();
    if (hits != 2 || !a || !b)
        return false;
    // The click belongs to the crossing whether or not the entities can be filleted.
    if (!IsValidCandidate(a))
        return true;
    const CGePoint click{point.x, point.y};
    block->Unselect();
    First = a;
    FirstPoint = click;
    block->SelectEntity(First, true);
    Second = nullptr;
    Step = 2;
    if (!IsValidCandidate(b)) {
        Window->Redraw();
        return true;
    }
    Second = b;
    SecondPoint = click;
    block->SelectEntity(Second, true);
    AskRadiusAndFillet();
    return true;
}

void CCmd_FILLET::AskRadiusAndFillet() {
    Window->Redraw();
    if (!RadiusTyped && !AskRadius())
        return;
    if (!MakeFillet()) {
        const std::u16string message = FormatLangText(EngineLangTable().Lookup(u"FILLET_ERR"), {RadiusText(Radius)});
        Window->ShowMessage(message, MB_OK | MB_ICONERROR);
        if (!Window->IsValid())
            return;
        Window->RestoreFocus();
    }
    ResetPair();
}

bool CCmd_FILLET::AskRadius() {
    const VzLangTable& texts = EngineLangTable();
    std::u16string text = RadiusText(Radius);
    const VzPixelPoint at = Window->CursorPixel();
    const VzPoint place = at.x < 0 && at.y < 0 ? VzPoint{-1, -1} : VzPoint{std::max(0, at.x), std::max(0, at.y)};
    const bool confirmed = RunInputDialog(Window->Window(), place, KeyText(), texts.Lookup(u"RADIUS_VAL"), text,
                                          fillet_cmd::kRadiusTextSize);
    // The view, the run or the entities may have gone while the box was open.
    if (!Window->IsValid() || Window->CurrentCommand() != this || !EditBlock())
        return false;
    Window->RestoreFocus();
    Window->Redraw();
    double radius = 0.0;
    if (!confirmed || !ParseDecimalText(text, radius) || !std::isfinite(radius) || radius < 0.0)
        return false;
    Radius = radius;
    return true;
}

bool CCmd_FILLET::MakeFillet() {
    VzDbBlock* block = EditBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing || !Held(First) || !Held(Second))
        return false;
    VzUndoStep step(drawing);
    VzDbEntity* arc = nullptr;
    const bool made = block->FilletEntities(First, Second, FirstPoint, SecondPoint, Radius, &arc);
    // A fillet that found no arc may already have brought the entities to their corner: the message says
    // nothing was made, so nothing stays changed and no step is left.
    if (!made)
        step.Cancel(EditBlock());
    step.End();
    return made;
}

void CCmd_FILLET::ResetPair() {
    if (VzDbBlock* block = EditBlock())
        block->Unselect();
    First = Second = nullptr;
    Step = 1;
    // The next pair's first click counts wherever it is.
    ResetLastPoint();
    if (Window->IsValid())
        Window->Redraw();
}

CBaseCmd* NewCCmd_FILLET(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_FILLET(v, id, w, k);
}
