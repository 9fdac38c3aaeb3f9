// The frame around a view: the left, top and right frame windows that carry the rulers and borders,
// the place of the layout tab strip, and the layout of the view inside its placement rectangle.

#include <algorithm>

#include "database/events_view.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

constexpr const char16_t* kFrameClasses[] = {u"BaseWndFrameL", u"BaseWndFrameT", u"BaseWndFrameR"};
// Registered with the others; no window of it is made (the tab strip closes the bottom edge).
constexpr char16_t kBottomFrameClass[] = u"BaseWndFrameB";

}  // namespace

bool VzWindow::CreateFrames(HWND parent) {
    for (const char16_t* name : kFrameClasses)
        if (!EnsureViewClass(name, &VzWindow::FrameProc, 0))
            return false;
    if (!EnsureViewClass(kBottomFrameClass, &VzWindow::FrameProc, 0))
        return false;
    // With a tab strip all three frames exist (borders or rulers); with rulers alone the left and top.
    const int count = HasTabStrip() ? 3 : rulers_ ? 2 : 0;
    for (int i = 0; i < count; ++i) {
        frames_[i] = CreateVzWindow(kFrameClasses[i], u"", WS_CHILD | WS_VISIBLE, placeX_, placeY_,
                                    std::max(placeWidth_, 0), std::max(placeHeight_, 0), parent, 0, nullptr);
        if (!frames_[i])
            return false;
        SetWindowUserData(frames_[i], this);
    }
    return true;
}

void VzWindow::DestroyFrames() {
    for (HWND& frame : frames_) {
        if (frame && IsWindow(frame)) {
            SetWindowUserData(frame, nullptr);
            DestroyWindow(frame);
        }
        frame = nullptr;
    }
}

void VzWindow::LayOut() {
    const int x = placeX_, y = placeY_, w = placeWidth_, h = placeHeight_;
    const int r = rulers_ ? kRulerSize : 0;
    const bool tabs = HasTabStrip();
    const int f = tabs ? kTabFrameSize : 0, t = tabs ? kTabStripHeight : 0;
    if (tabs) {
        tabStripRect_ = VzRect{x, y + h - t, x + w, y + h};
        OnTabStripPlaced(tabStripRect_);
    }
    VzRect view;
    if (tabs && rulers_)
        view = {x + r, y + r, x + w - 5, y + h - t};
    else if (tabs)
        view = {x + f, y + f, x + w - f, y + h - t};
    else
        view = {x + r, y + r, x + w, y + h};
    MoveWindow(window_, view.left, view.top, std::max(view.Width(), 0), std::max(view.Height(), 0), false);
    const int g = rulers_ ? kRulerSize : f;
    const VzRect frames[kFrameCount] = {
        {x, y, x + g, y + h - t},
        {x + g, y, x + w, y + g},
        {x + w - f, y + g, x + w, y + h - t},
    };
    for (int i = 0; i < kFrameCount; ++i) {
        if (frames_[i] && IsWindow(frames_[i]))
            MoveWindow(frames_[i], frames[i].left, frames[i].top, std::max(frames[i].Width(), 0),
                       std::max(frames[i].Height(), 0), false);
    }
}

bool VzWindow::ShowRulers(bool on) {
    if (on == rulers_)
        return false;
    InUse hold(this);  // the host hears of the change and may delete the view meanwhile
    rulers_ = on;
    if (window_ && IsWindow(window_)) {
        // Rulers without a tab strip need the left and top frames, which exist only with rulers.
        if (!HasTabStrip()) {
            if (on)
                CreateFrames(GetParent(window_));
            else
                DestroyFrames();
        }
        Relayout();
    }
    FireRulers(this, !on, on);
    return true;
}

void VzWindow::Relayout() { Resize(placeX_, placeY_, placeWidth_, placeHeight_); }

void VzWindow::InvalidateFrames() {
    for (HWND frame : frames_)
        if (frame && IsWindow(frame))
            InvalidateRect(frame, nullptr, false);
    if (tabs_ && tabs_->Window() && IsWindow(tabs_->Window()))
        InvalidateRect(tabs_->Window(), nullptr, false);
}

VzWindow::Frame VzWindow::FrameOf(HWND frame) const {
    for (int i = 0; i < kFrameCount; ++i)
        if (frame == frames_[i])
            return Frame(i);
    return kFrameCount;
}

void VzWindow::PaintFrame(HWND frame, VzDC& dc, const VzRect& area) {
    const Frame kind = FrameOf(frame);
    if (rulers_ && kind == kFrameTop) {
        PaintHorzRuler(dc, area);
        return;
    }
    if (rulers_ && kind == kFrameLeft) {
        PaintVertRuler(dc, area);
        return;
    }
    // A plain frame: its share of the line around the view and its frames (the left frame's top and left
    // edges, the top frame's top and right edges, the right frame's right edge).
    dc.FillSolidRect(area, kFrameFill);
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, kFrameLine});
    const int right = area.right - 1, bottom = area.bottom;
    switch (kind) {
    case kFrameLeft:
        dc.MoveTo(right, area.top);
        dc.LineTo(area.left, area.top);
        dc.LineTo(area.left, bottom);
        break;
    case kFrameTop:
        dc.MoveTo(area.left, area.top);
        dc.LineTo(right, area.top);
        dc.LineTo(right, bottom);
        break;
    case kFrameRight:
        dc.MoveTo(right, area.top);
        dc.LineTo(right, bottom);
        break;
    default:  // a bottom frame: the fill only
        break;
    }
    dc.SelectPen(old);
}

intptr_t VzWindow::FrameProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* view = static_cast<VzWindow*>(GetWindowUserData(window));
    if (view && view->IsValid()) {
        if (message == WM_PAINT) {
            VzDC* dc = BeginPaint(window, nullptr);
            VzRect client;
            if (dc && ::GetClientRect(window, &client))
                view->PaintFrame(window, *dc, client);
            EndPaint(window);
            return 0;
        }
        // The left ruler's corner shows the hand and answers the about gesture; other presses on a ruler
        // do nothing.
        const Frame kind = view->FrameOf(window);
        if (view->rulers_ && kind == kFrameLeft && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN)) {
            view->OnRulerFrameMouse(kind, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 1;
        }
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProc(window, message, wParam, lParam);
}
