// The view's cursor: the shape chosen for it, the pan cursor while it is dragged, and the rule that one of
// the cursor and the cross-hair stays visible.

#include "platform/window.h"
#include "view/view_window.h"

namespace {

// The engine cursors behind shapes 7 (pan: the closed hand) and 8 (pick: box with cross-hair).
constexpr int kPanCursorId = 105;
constexpr int kPickCursorId = 101;

HCURSOR CursorOfShape(intptr_t shape) {
    switch (shape) {
    case VzWindow::kCursorArrow: return LoadCursor(IDC_ARROW);
    case VzWindow::kCursorCross: return LoadCursor(IDC_CROSS);
    case VzWindow::kCursorHand: return LoadCursor(IDC_HAND);
    case VzWindow::kCursorHelp: return LoadCursor(IDC_HELP);
    case VzWindow::kCursorForbidden: return LoadCursor(IDC_NO);
    case VzWindow::kCursorWait: return LoadCursor(IDC_WAIT);
    case VzWindow::kCursorPan: return LoadCursor(kPanCursorId);
    case VzWindow::kCursorPick: return LoadCursor(kPickCursorId);
    default: return nullptr;
    }
}

}  // namespace

bool VzWindow::SetCursorShape(intptr_t shapeOrHandle) {
    HCURSOR chosen = nullptr;
    if (shapeOrHandle >= kCursorNone && shapeOrHandle <= kCursorPick) {
        chosen = CursorOfShape(shapeOrHandle);
        if (shapeOrHandle != kCursorNone && !chosen)
            return false;
    } else if (shapeOrHandle > kCursorPick && shapeOrHandle <= 19) {
        return false;
    } else {
        // A host's handle is taken only when the platform made that cursor: any other value would be
        // followed as a pointer.
        chosen = reinterpret_cast<HCURSOR>(shapeOrHandle);
        if (!IsCursor(chosen))
            return false;
    }
    cursor_ = chosen;
    ApplyCursor();
    return true;
}

void VzWindow::ApplyCursor() {
    appliedCursor_ = panning_ ? LoadCursor(kPanCursorId) : cursorShown_ ? cursor_ : nullptr;
    if (window_ && IsWindow(window_))
        SetWindowCursor(window_, appliedCursor_);
}

bool VzWindow::SetCursorShown(bool shown) {
    if (!shown && !crossHair_)
        return false;
    cursorShown_ = shown;
    ApplyCursor();
    return true;
}

bool VzWindow::SetCrossHairShown(bool shown) {
    if (!shown && !cursorShown_)
        return false;
    crossHair_ = shown;
    Redraw();
    return true;
}

void VzWindow::GetCursorPoint(VzPixelPoint* pixel, VzDPoint* point) const {
    if (pixel)
        *pixel = cursorPixel_;
    if (point)
        *point = cursorPoint_;
}
