// Mouse and menu-command input of a view: where the cursor is, what the view does itself (pan drags,
// selection clicks and rectangles of the edit mode, zoom in place) and the events the host hears of, in the
// order it hears of them. A running command, object snap, grips and the displayed block's selection come
// in through the hooks of VzWindow. Keys are handled in view_keys.cpp.

#include <cmath>
#include <cstdlib>

#include "database/block.h"
#include "database/events_view.h"
#include "database/selection_settings.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"
#include "platform/window.h"
#include "view/view_window.h"

bool VzWindow::SetPanThreshold(int32_t pixels) { return EngineViewGlobals().SetPanThreshold(pixels); }

int32_t VzWindow::PanThreshold() { return EngineViewGlobals().panThreshold; }

VzViewPointer VzWindow::Pointer(bool shift, bool ctrl, bool withScale) const {
    VzViewPointer p;
    p.window = const_cast<VzWindow*>(this);
    p.drawing = drawing_;
    p.block = block_;
    p.x = cursorPoint_.x;
    p.y = cursorPoint_.y;
    p.unitsPerPixel = withScale ? UnitsPerPixel() : 0.0;
    p.pixelX = cursorPixel_.x;
    p.pixelY = cursorPixel_.y;
    p.shift = shift;
    p.ctrl = ctrl;
    return p;
}

void VzWindow::TakeCursor(int32_t x, int32_t y, bool click) {
    cursorPixel_ = {x, y};
    cursorPoint_ = PixelToDrawing(x, y);
    VzDPoint adjusted = cursorPoint_;
    if (AdjustPoint(adjusted, click)) {
        cursorPoint_ = adjusted;
        cursorPixel_ = DrawingToPixel(adjusted.x, adjusted.y);
    }
}

// ---- Pan drags (middle button, or the left one outside edit mode) ----------------------------------------

void VzWindow::StartPan(int32_t x, int32_t y) {
    previousPixel_ = {x, y};
    panning_ = true;
    if (window_ && IsWindow(window_))
        SetCapture(window_);
    ApplyCursor();
}

bool VzWindow::PanDragTo(int32_t x, int32_t y) {
    const int32_t dx = previousPixel_.x - x, dy = y - previousPixel_.y;
    if (std::abs(dx) <= PanThreshold() && std::abs(dy) <= PanThreshold())
        return false;
    PushView(kPushPanDrag);
    const double s = UnitsPerPixel();
    previousPixel_ = {x, y};
    Pan(double(dx) * s, double(dy) * s);
    UpdateScrollBars();
    Redraw();
    return true;
}

void VzWindow::EndPan() {
    panning_ = false;
    UpdateScrollBars();
    Redraw();
    if (window_ && GetCapture() == window_)
        ReleaseCapture();
    ApplyCursor();
}

// ---- Mouse ------------------------------------------------------------------------------------------------

void VzWindow::OnMouseMove(uintptr_t keys, int32_t x, int32_t y, bool fromPaint) {
    if (!PtInClient(x, y))
        return;
    if (fromPaint) {
        // A repaint erased the overlay: draw it again where it was. The mouse did not move, so neither the
        // point is adjusted again nor the host told. A view without the keyboard draws it at the next move
        // (a box over the view may have taken the mouse meanwhile, and the command's rubber band moves
        // what it draws).
        if (hasFocus_ && !panning_)
            DrawCursorOverlay(keys);
        return;
    }
    // The view under the mouse follows it whichever window has the keyboard (a list or a button of the
    // host beside it): its cursor point, the cross-hair and the host's readout are never left behind.
    cursorPixel_ = {x, y};
    if (mouseOutside_) {
        mouseOutside_ = false;
        ApplyCursor();
    }
    if (panning_) {
        PanDragTo(x, y);
        return;
    }
    TakeCursor(x, y, false);
    UpdateTinElevationReadout();
    DrawCursorOverlay(keys);
    previousPixel_ = cursorPixel_;
    FireMouseEvent(VZ_EVENT_MOUSEMOVE, Pointer((keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true));
}

void VzWindow::OnLButtonDown(uintptr_t keys, int32_t x, int32_t y) {
    if (!hasFocus_)
        RestoreFocus();
    if (ignoreNextLeftPress_) {
        ignoreNextLeftPress_ = false;
        return;
    }
    ApplyCursor();
    if (printPreview_)
        return;
    TakeCursor(x, y, true);
    if (!IsValid())
        return;
    if (waitingForPoint_) {
        pickedPoint_ = cursorPoint_;
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    bool done = false;
    bool commandTook = false;
    if (CommandRunning()) {
        // A press within two pixels of the last one repeats it and does not reach the command again.
        const double d = std::hypot(cursorPoint_.x - lastClickPoint_.x, cursorPoint_.y - lastClickPoint_.y);
        if (d > 1.99 * UnitsPerPixel()) {
            // The press is the last click before the command sees it, so that a command (or the host) that
            // forgets the last click meanwhile has the next click taken wherever it is.
            lastClickPixel_ = cursorPixel_;
            lastClickPoint_ = cursorPoint_;
            commandTook = true;
            CommandButton(WM_LBUTTONDOWN, shift, ctrl);
        } else {
            done = true;
        }
        // The command may have closed the view.
        if (!IsValid())
            return;
    }
    if (!done)
        done = ActiveViewportPress();
    if (!done && FireMouseEvent(VZ_EVENT_MOUSELBDOWN, Pointer(shift, ctrl, false)) != 0)
        done = true;
    if (!IsValid())
        return;
    if (!done && !CommandRunning()) {
        if (editMode_)
            PickPress(shift, ctrl);
        else
            StartPan(x, y);
        if (!IsValid())
            return;
    }
    if (!commandTook) {
        lastClickPixel_ = cursorPixel_;
        lastClickPoint_ = cursorPoint_;
    }
}

bool VzWindow::ActiveViewportPress() {
    VzDbBlock* block = LiveBlock();
    VzActVport* entry = block && HasActiveViewports() ? GetDraggedEntry(block) : nullptr;
    if (viewportDrag_ && !entry) {
        // The handle's viewport was deactivated (or the block left) meanwhile: picking starts again.
        viewportDrag_ = false;
        pickState_ = editMode_ ? 1 : 0;
    }
    if (!entry)
        return false;
    if (viewportDrag_ && entry) {
        // The second press drops the handle taken by the first: the viewport's view follows.
        entry->DragTo(CGePoint{cursorPoint_.x, cursorPoint_.y});
        viewportDrag_ = false;
        CancelAll(false, true);
        if (!IsValid())
            return true;
        if (VzActVport* still = GetDraggedEntry(LiveBlock()))
            still->selected = -1;
    } else {
        // Object snap made a handle hot on this press: it is taken, the next press drops it.
        viewportDrag_ = true;
        pickState_ = 0;
        Redraw();
    }
    return true;
}

void VzWindow::PickPress(bool shift, bool ctrl) {
    const VzSelSettings& sel = EngineSelSettings();
    switch (pickState_) {
    case 0:
        if (gripDrag_) {
            MoveGrips(shift, ctrl);
            EndGripDrag();
        }
        break;
    case 1: {
        const double half = double(sel.pickBoxSize) * UnitsPerPixel();
        const VzDRect box{cursorPoint_.x - half, cursorPoint_.y - half, cursorPoint_.x + half, cursorPoint_.y + half};
        if (HitGrips(box, ctrl)) {
            gripDrag_ = true;
            pickState_ = 0;
        } else if (SelectByPick(box, shift, ctrl) == 0 && sel.pickByRect) {
            pickState_ = 2;
            rectCorner_ = cursorPoint_;
        }
        break;
    }
    case 2:
        if (!sel.pickDrag)
            FinishPickRect(shift, ctrl, false);
        break;
    default: break;
    }
}

void VzWindow::FinishPickRect(bool shift, bool ctrl, bool dragged) {
    const VzDRect rect = VzDRect{rectCorner_.x, rectCorner_.y, cursorPoint_.x, cursorPoint_.y}.Ordered();
    // Drawn from right to left (the cursor not right of the corner) it is a crossing rectangle.
    const bool crossing = !(cursorPoint_.x > rectCorner_.x);
    const double s = UnitsPerPixel();
    // A dragged rectangle of two pixels or less was a click.
    if (!dragged || rect.Width() / s > 2 || rect.Height() / s > 2)
        SelectByRect(rect, crossing, shift, ctrl);
    pickState_ = 1;
}

void VzWindow::OnLButtonUp(uintptr_t keys, int32_t x, int32_t y) {
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    // Ctrl+Shift release in the top-left corner: the about box.
    if (shift && ctrl && x < 7 && y < 7) {
        ShowAboutBox();
        if (!IsValid())
            return;
    }
    if (CommandRunning()) {
        CommandButton(WM_LBUTTONUP, shift, ctrl);
        return;
    }
    if (FireMouseEvent(VZ_EVENT_MOUSELBUP, Pointer(shift, ctrl, false)) != 0 || !IsValid())
        return;
    if (editMode_) {
        if (EngineSelSettings().pickDrag && pickState_ == 2) {
            FinishPickRect(shift, ctrl, true);
            if (!IsValid())
                return;
            Redraw();
            // The rubber rectangle is gone: the cursor overlay is drawn again where the mouse is.
            OnMouseMove(0, x, y, false);
        }
    } else if (panning_) {
        EndPan();
    }
}

bool VzWindow::PrintFromPreview() {
    if (!printPreview_)
        return false;
    ExecuteCommand(kCommandPrint, 0);
    return true;
}

void VzWindow::OnLButtonDblClk(uintptr_t keys, int32_t x, int32_t y) {
    if (PrintFromPreview())
        return;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    if (DoubleClickViewport() || !IsValid())
        return;
    if (FireMouseEvent(VZ_EVENT_MOUSEDBLCLICK, Pointer(shift, ctrl, false)) != 0 || !IsValid() || editMode_)
        return;
    // Zoom in place: a tenth of the view about the double-clicked point, and back.
    if (!EndTempZoom()) {
        const VzDPoint at = PixelToDrawing(x, y);
        BeginTempZoom(10, &at);
    }
    UpdateScrollBars();
    Redraw();
}

bool VzWindow::DoubleClickViewport() {
    VzDbBlock* block = LiveBlock();
    if (!block || !drawing_)
        return false;
    const CGePoint at{cursorPoint_.x, cursorPoint_.y};
    if (block->kind == kVzBlockLayout) {
        VzDbViewport* v = block->FindViewportAt(at);
        if (!v)
            return false;
        CancelAll(false, true);
        if (!IsValid())
            return true;
        // An active viewport is deactivated; another is shown from model space and activated.
        ToggleViewportAtCursor(!v->IsActive());
        return true;
    }
    if (block->kind == kVzBlockModel && HasActiveViewports() &&
        FindActiveViewportAt(block, at, UnitsPerPixel())) {
        ZoomToViewportAtCursor();
        return true;
    }
    return false;
}

void VzWindow::OnRButtonDown(uintptr_t keys, int32_t x, int32_t y) {
    if (PrintFromPreview())
        return;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    // Shift with the right button: the object-snap menu, when the view offers it there.
    if (shift && settings_.snapMenu && ShowSnapMenu(x, y))
        return;
    if (!IsValid())
        return;
    if (CommandRunning()) {
        CommandButton(WM_RBUTTONDOWN, shift, ctrl);
        return;
    }
    if (FireMouseEvent(VZ_EVENT_MOUSERBDOWN, Pointer(shift, ctrl, false)) != 0 || !IsValid())
        return;
    // The press that dismisses a shown menu is not a pick.
    if (ShowContextMenu(x, y, shift))
        ignoreNextLeftPress_ = true;
    if (IsValid())
        Redraw();
}

void VzWindow::OnRButtonUp(uintptr_t keys) {
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    if (CommandRunning())
        CommandButton(WM_RBUTTONUP, shift, ctrl);
    else
        FireMouseEvent(VZ_EVENT_MOUSERBUP, Pointer(shift, ctrl, false));
}

// ---- Menu commands ------------------------------------------------------------------------------------------

bool VzWindow::OnCommand(int32_t id) {
    if (id >= kContextMenuFirst && id <= kContextMenuLast && OnContextMenuCommand(id))
        return true;
    if (id == kColorMenuItem && ExecuteCommand(kCommandColor, 0))
        return true;
    return ExecuteCommand(id, 0);
}
