// OFFSET: offset copies of one curve at a distance or through a point.

#include "commands/cmd_offset.h"

#include <cmath>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_pick_entity.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/undo_step.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/input_dialogs.h"
#include "entities/block_ops/entity_queries.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "platform/menu.h"

namespace offset_cmd {

// The distance box keeps this many characters with the terminator.
constexpr int kDistanceBoxSize = 30;
// Distances shown in the prompt, the menu and the box: five decimals, trailing zeros removed, one kept.
constexpr int kDistanceDecimals = 5;

std::u16string Text(const char16_t* key) { return std::u16string(EngineLangTable().Lookup(key)); }

}  // namespace offset_cmd

CBaseCmd* NewCCmd_OFFSET(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_OFFSET(v, id, w, k);
}

// Used both for a curve selected beforehand and for one picked by a click, so the two ways accept
// the same entities.
bool CCmd_OFFSET::Accepts(const VzDbEntity* entity) { return IsOffsetCurve(entity); }

// Takes the mode as an argument because the menu shows the distance entry even in through-point
// mode. A distance of 10 reads "<10.0>" after the mode's name.
std::u16string CCmd_OFFSET::ModeText(int32_t mode) const {
    if (mode != kDistance)
        return offset_cmd::Text(u"OFFSET_MODE_POINT");
    return offset_cmd::Text(u"OFFSET_MODE_DIST") + u" <" +
           FormatDecimal(Distance, offset_cmd::kDistanceDecimals, true) + u">";
}

void CCmd_OFFSET::UpdatePrompt() {
    const std::u16string prompt = offset_cmd::Text(u"CMD_OFFSET") + u" (" + ModeText(Mode) + u")";
    SetPromptText(prompt.c_str());
}

// A param of 1 or 2 chooses the mode; other values keep the mode of the previous run. Grips are
// switched off for the run, and Finish puts back the setting saved here.
bool CCmd_OFFSET::Start(int32_t param) {
    EditBlock = Block();
    VzSelSettings& sel = EngineSelSettings();
    SavedGrips = sel.enableGrips;
    sel.enableGrips = false;
    if (param == 1)
        Mode = kThroughPoint;
    else if (param == 2)
        Mode = kDistance;
    UpdatePrompt();
    ResetCounters();
    Object = nullptr;
    // Exactly one selected curve skips the picking step. Any other selection is cleared below and
    // the user picks the curve.
    if (EditBlock && EditBlock->selection.Count() == 1) {
        const auto* first = static_cast<const VzEntPtr*>(EditBlock->selection.Entities().GetFirst());
        if (first && Accepts(first->entity) && EntityInBlock(first->entity)) {
            // The one selected curve is the object: no pick needed.
            Object = first->entity;
            Step = ObjectStep();
            return true;
        }
    }
    if (EditBlock && EditBlock->selection.Count() > 0) {
        EditBlock->Unselect();
        if (Window->IsValid())
            Window->Redraw();
    }
    Step = kStepObject;
    HideCursor();
    return true;
}

// EditBlock is only compared with the view's current block, and used once they match, since it may
// point to a block that no longer exists.
void CCmd_OFFSET::Finish() {
    EngineSelSettings().enableGrips = SavedGrips;
    Object = nullptr;
    // The block may have gone with its drawing while the command ran.
    if (VzDbBlock* block = Block(); block && block == EditBlock)
        block->Unselect();
    EditBlock = nullptr;
    ShowCursor();
    if (Window->IsValid())
        Window->Redraw();
}

// Typed text counts only as the point to go through; the other steps need a click.
void CCmd_OFFSET::OnText(std::u16string_view text) {
    if (Step != kStepThrough)
        return;
    ClickTypedPoint(*this, text, true);
}

void CCmd_OFFSET::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                              bool /*ctrl*/, COLORREF /*color*/) {
    switch (Step) {
    case kStepObject:
        SetCursorText(u"OFFSET_SELOBJ");
        Window->DrawMarker(dc, point, 0);
        break;
    case kStepSide:
        SetCursorText(u"OFFSET_SIDE");
        break;
    case kStepThrough:
        SetCursorText(u"OFFSET_POINT");
        break;
    default:
        break;
    }
}

// The step advances only while the view is still valid after the selection change.
void CCmd_OFFSET::TakeObject(VzDbEntity* entity) {
    Object = entity;
    EditBlock->SelectEntity(entity, true);
    if (!Window->IsValid())
        return;
    Window->Redraw();
    Step = ObjectStep();
}

// Unselects the curve only if it is still held and the view still shows its block; the return to
// the picking step happens in any case.
void CCmd_OFFSET::ReleaseObject() {
    if (Held(Object) && EditBlock && Block() == EditBlock)
        EditBlock->SelectEntity(Object, false);
    Object = nullptr;
    Step = kStepObject;
    HideCursor();
}

void CCmd_OFFSET::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    if (!EditBlock || Block() != EditBlock)
        return;  // the view shows another block now, or none
    if (Step == kStepObject) {
        // A miss leaves the step unchanged, so the user can click again. The view and block are
        // checked anew after the pick, before the hit is used.
        VzDbEntity* hit = PickCommandEntity(View(), *EditBlock, point);
        if (!hit || !Window->IsValid() || Block() != EditBlock)
            return;
        ShowCursor();
        if (Accepts(hit))
            TakeObject(hit);
        return;
    }
    if (Step != kStepSide && Step != kStepThrough)
        return;
    if (!Held(Object)) {
        // The object went (deleted by the host, or undone) while the command waited.
        Step = kStepObject;
        HideCursor();
        Window->Redraw();
        return;
    }
    // The sign tells the side of the curve and the size tells how far away the point is. A point
    // for which no finite distance can be found is ignored and the step stays.
    double signedDistance = 0.0;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) ||
        !EntityPointDistance(Object, CGePoint{point.x, point.y}, signedDistance) || !std::isfinite(signedDistance))
        return;
    // In distance mode the click chooses only the side. Here its distance is also stored, so it
    // becomes the value offered when the mode changes to distance.
    if (Step == kStepThrough)
        Distance = std::fabs(signedDistance);
    NegativeSide = signedDistance < 0.0;
    MakeOffset();
}

// Makes one offset curve as one undo step, from the Object, Distance and NegativeSide that the
// click has set.
void CCmd_OFFSET::MakeOffset() {
    const bool counted = Multiple && Mode == kDistance;
    // Repeated copies are all made from the source curve, so each needs a growing multiple. With
    // Distance 5 on the negative side and NegativeCount 3, d is -15, and the next click there
    // gives -20. Each side counts for itself. Through a point the factor is 1, as the distance was
    // just measured.
    const int32_t factor = counted ? (NegativeSide ? NegativeCount : PositiveCount) : 1;
    const double d = (NegativeSide ? -Distance : Distance) * factor;
    VzUndoStep step(Drawing());
    int count = 0;
    VzDbEntity* first = nullptr;
    const bool made = std::isfinite(d) && OffsetEntity(Object, d, count, first) && count > 0;
    // An offset that made nothing leaves no step (and the steps that could be redone stay).
    if (!made)
        step.Cancel(EditBlock);
    step.End();
    // The host heard of the new curve and may have freed the drawing or the view meanwhile.
    if (!Window->IsValid())
        return;
    if (VzDbBlock* block = Block(); block && block == EditBlock)
        block->UpdateExtents(nullptr);
    if (!made)
        return;
    if (Multiple) {
        // Counts on only after a curve was made, so a failed offset does not leave a gap in the
        // series.
        if (Mode == kDistance)
            ++(NegativeSide ? NegativeCount : PositiveCount);
    } else {
        ReleaseObject();
    }
    if (Window->IsValid())
        Window->Redraw();
}

// Returns true only when a new distance was stored. Cancelling, or a view that has gone, leaves
// the old one.
bool CCmd_OFFSET::AskDistance() {
    std::u16string text = FormatDecimal(Distance, offset_cmd::kDistanceDecimals, true);
    const VzPixelPoint at = Window->CursorPixel();
    // If either coordinate is negative, both become -1: a cursor at (-3, 40) gives (-1, -1).
    const VzPoint place = at.x < 0 || at.y < 0 ? VzPoint{-1, -1} : VzPoint{at.x, at.y};
    bool confirmed = false;
    {
        // The hold covers just the time the box is open; the view's validity is tested right after
        // it ends.
        VzWindow::InUse hold(Window);
        confirmed = RunInputDialog(Window->Window(), place, u"OFFSET", offset_cmd::Text(u"OFFSET_DIST_PROMPT"), text,
                                   offset_cmd::kDistanceBoxSize);
    }
    if (!confirmed || !Window->IsValid())
        return false;
    double value = 0.0;
    // A text that holds no number, and a zero distance (copies on top of the source), leave the distance.
    if (!ParseDecimalText(text, value) || !std::isfinite(value) || value == 0.0)
        return false;
    Distance = value;
    return true;
}

void CCmd_OFFSET::OnRButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    auto item = [](int32_t id, std::u16string text, bool checked = false) {
        VzMenuItem m;
        m.id = id;
        m.text = std::move(text);
        m.checked = checked;
        return m;
    };
    VzMenuItem separator;
    separator.separator = true;
    // The input entry follows the mode: coordinates in through-point mode, a distance otherwise.
    const std::vector<VzMenuItem> menu = {
        item(kItemThroughPoint, offset_cmd::Text(u"OFFSET_MODE_POINT"), Mode == kThroughPoint),
        item(kItemDistance, ModeText(kDistance), Mode == kDistance),
        separator,
        item(kItemMultiple, offset_cmd::Text(u"OFFSET_MENU_MULTI"), Multiple),
        separator,
        Mode == kThroughPoint ? item(kItemInputPoint, offset_cmd::Text(u"OFFSET_MENU_INPUT"))
                              : item(kItemInputDistance, offset_cmd::Text(u"OFFSET_MENU_DIST")),
        separator,
        item(kItemExit, offset_cmd::Text(u"CMD_MENU_EXIT")),
    };
    const int32_t chosen = Window->TrackCommandPopup(menu, false);
    // A result of 0 means nothing was chosen. The view may also have gone while the menu was open.
    if (chosen != 0 && Window->IsValid())
        RunMenuItem(chosen, point);
}

void CCmd_OFFSET::RunMenuItem(int32_t item, const VzDPoint& at) {
    switch (item) {
    case kItemThroughPoint:
        if (Mode == kThroughPoint)
            return;
        Mode = kThroughPoint;
        // Relies on kStepObject being lower than the side and through steps. With a curve already
        // taken, the command goes straight to the new mode's step; otherwise it keeps waiting for
        // the pick.
        if (Step > kStepObject)
            Step = kStepThrough;
        ResetCounters();
        UpdatePrompt();
        Window->RestoreFocus();
        return;
    case kItemDistance:
        if (Mode == kDistance)
            return;
        Mode = kDistance;
        // The result is not needed: if the box is cancelled, the mode still changes and the
        // previous distance stays in use.
        AskDistance();
        if (!Window->IsValid())
            return;
        if (Step > kStepObject)
            Step = kStepSide;
        ResetCounters();
        UpdatePrompt();
        Window->RestoreFocus();
        return;
    case kItemInputPoint: {
        // Starts at zero, which serves as the base if GetRefPoint has no point to give.
        VzDPoint base{};
        GetRefPoint(base);
        CGePoint typed{at.x, at.y};
        const VzDialogView dialogView = DialogViewOf(*Window);
        bool confirmed = false;
        {
            VzWindow::InUse hold(Window);
            confirmed = RunInputCoordDialog(&dialogView, Drawing(), CGePoint{base.x, base.y}, typed);
        }
        if (!Window->IsValid())
            return;
        // The typed point takes the same way as a mouse click. That can make an offset, so the
        // view is checked again afterwards.
        if (confirmed)
            ClickAt(VzDPoint{typed.x, typed.y});
        if (!Window->IsValid())
            return;
        Window->Redraw();
        Window->RestoreFocus();
        return;
    }
    case kItemInputDistance:
        AskDistance();
        if (!Window->IsValid())
            return;
        // A new distance starts a new series; old counts would multiply it at once.
        ResetCounters();
        UpdatePrompt();
        Window->RestoreFocus();
        return;
    case kItemMultiple:
        ResetCounters();
        Multiple = !Multiple;
        // Switching multiple off drops the current curve, so the next click picks another.
        // Switching it on keeps the curve already taken.
        if (!Multiple && Object) {
            ReleaseObject();
            if (Window->IsValid())
                Window->Redraw();
        }
        return;
    case kItemExit:
        Done();
        return;
    default:
        return;
    }
}
