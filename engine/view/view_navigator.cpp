// The navigator window of a view: the picture of the view's extents with the view's visible rectangle
// marked, a live pan by dragging the mark, a zoom by the wheel, and the process-wide window geometry.

#include "view/view_navigator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/events_view.h"
#include "database/qy_dib.h"
#include "foundation/lang_table.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace view_navigator {

// Engine cursors over the mark: the open hand, and the closed hand while it is dragged.
constexpr int kCursorOverMark = 104;
constexpr int kCursorDragging = 105;

// Pixel values of far-away drawing points stay in a range every drawing call takes.
constexpr double kPixelLimit = 1 << 24;

// Clamps before the conversion, since casting a double outside the range of int32_t is undefined.
// The negated tests matter: NaN fails the first comparison and becomes the lower limit.
int32_t ClampedPixel(double v) {
    if (!(v > -kPixelLimit))
        return int32_t(-kPixelLimit);
    if (!(v < kPixelLimit))
        return int32_t(kPixelLimit);
    return int32_t(std::trunc(v));
}

void ShowCursor(HWND window, int id) {
    const HCURSOR cursor = LoadCursor(id);
    // The class cursor is changed too, because the default handling of WM_SETCURSOR would
    // otherwise put the old one back at the next mouse move. It is shared by all windows of the
    // class.
    SetClassCursor(window, cursor);
    SetCursor(cursor);
}

}  // namespace view_navigator

// One geometry for the whole process: a navigator opens where the last one was moved or sized,
// whichever view it belonged to.
VzNavigator::Geometry& VzNavigator::SharedGeometry() {
    static Geometry geometry;
    return geometry;
}

VzNavigator::VzNavigator(VzWindow& view) : view_(&view), picture_(std::make_unique<CQyDib>()) {}

VzNavigator::~VzNavigator() { signature_ = 0; }

// A view has at most one navigator, so an existing one is returned as it is. Null means that the
// view has no window, or that the class or the new window could not be made.
VzNavigator* VzNavigator::Create(VzWindow& view) {
    if (view.Navigator())
        return view.Navigator();
    HWND viewWindow = view.Window();
    if (!viewWindow || !IsWindow(viewWindow))
        return nullptr;
    if (!IsWindowClassRegistered(kClassName)) {
        VzWindowClass windowClass;
        windowClass.name = kClassName;
        windowClass.proc = &VzNavigator::WndProc;
        windowClass.cursor = IDC_ARROW;
        windowClass.background = VZ_NO_BACKGROUND;
        if (!RegisterWindowClass(windowClass))
            return nullptr;
    }
    const Geometry g = SharedGeometry();
    // Popup, visible, caption, system menu and sizing border.
    constexpr uint32_t kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    // The navigator is owned by the parent of the view's window. Messages sent during creation
    // find no user data yet and go to DefWindowProc.
    HWND window = CreateVzWindow(kClassName, EngineLangTable().Lookup(u"NAV_TITLE"), kStyle, g.left, g.top, g.width,
                                 g.height, GetParent(viewWindow), 0, nullptr);
    // A navigator without a window could never be closed: none is kept.
    if (!window)
        return nullptr;
    auto* navigator = new VzNavigator(view);
    navigator->window_ = window;
    // Set before the user data, which opens the way for messages: OnDestroy clears the view's
    // entry only when it names this object.
    view.SetNavigator(navigator);
    SetWindowUserData(window, navigator);
    // Dragging the border by the user keeps the same smallest extent as the sizing message.
    SetWindowMinimumSize(window, kMinSizingExtent, kMinSizingExtent);
    VzRect client;
    // The size messages of the creation did not reach the object, so the client size is read here.
    // It stays at least 1 because it is used as a divisor.
    if (GetClientRect(window, &client)) {
        navigator->clientWidth_ = std::max(client.Width(), 1);
        navigator->clientHeight_ = std::max(client.Height(), 1);
    }
    ShowWindow(window, SW_SHOW);
    // Showing the window delivers messages, and one of them may have closed and deleted the
    // navigator. The pointer is only compared until the view confirms it, and the result is read
    // from the view again.
    if (view.Navigator() == navigator)
        navigator->Reload();
    return view.Navigator();
}

// Teardown from the view's side: both links are cut, then the window and the object go. With the
// user data cleared, OnDestroy does not run, so the object is deleted once and no navigator event
// is fired from here. Closing the window takes the other way, through OnDestroy.
void VzNavigator::Release(VzWindow* view) {
    VzNavigator* navigator = view ? view->Navigator() : nullptr;
    if (!navigator)
        return;
    view->SetNavigator(nullptr);
    navigator->view_ = nullptr;
    HWND window = navigator->window_;
    navigator->window_ = nullptr;
    if (window && IsWindow(window)) {
        // Detached first: the window's last messages must not reach the freed object.
        SetWindowUserData(window, nullptr);
        DestroyWindow(window);
    }
    delete navigator;
}

// WM_CLOSE falls through to DefWindowProc, which destroys the window, and OnDestroy then deletes
// this object. All of that happens inside SendMessage, so no member may be used after this call.
void VzNavigator::Close() {
    if (window_ && IsWindow(window_))
        SendMessage(window_, WM_CLOSE, 0, 0);
}

// Rebuilds the mapping and the picture from the view's extents. PixelToDrawing, DrawingToPixel and
// HitsMark depend on box_ and unitsPerPixel_ set here.
void VzNavigator::Reload() {
    if (!view_)
        return;
    VzRect client;
    if (window_ && GetClientRect(window_, &client)) {
        clientWidth_ = std::max(client.Width(), 1);
        clientHeight_ = std::max(client.Height(), 1);
    }
    const double w = clientWidth_, h = clientHeight_;
    box_ = view_->state().extents.Ordered();
    viewRect_ = view_->Visible();
    // The box fitted to the window about its centre: widened or heightened to the window's proportions.
    const double boxWidth = box_.Width(), boxHeight = box_.Height();
    // A box without height counts as extremely wide, which avoids the division and leads to the
    // branch that takes the scale from the width.
    const double ratio = boxHeight > 0 ? boxWidth / boxHeight : 1e9;
    double s = 0;
    // The tighter side sets the scale. In a 200 by 100 window, a box 50 wide and 100 high gives 1
    // unit per pixel and is widened to 200; a box of 400 by 100 gives 2 units per pixel and is
    // heightened to 200.
    if (ratio < w / h) {
        s = boxHeight / h;
        if (s * w > 0) {
            const double half = s * w / 2;
            box_.x0 = box_.CenterX() - half;
            box_.x1 = box_.x0 + 2 * half;
        }
    } else {
        s = boxWidth / w;
        if (s * h > 0) {
            const double half = s * h / 2;
            box_.y0 = box_.CenterY() - half;
            box_.y1 = box_.y0 + 2 * half;
        }
    }
    // An extents box without width or height (a single point) shows no picture; the mapping stays usable.
    unitsPerPixel_ = std::isfinite(s) && s > 0 ? s : 1.0;
    // An overview, as the secondary views show the drawing: without the base-point marker.
    busy_ = true;
    // A reference into the view's own settings: the old value must be put back on every path, so
    // nothing may return before that.
    bool& marker = view_->Settings().basePointMarker;
    const bool markerShown = marker;
    marker = false;
    // The negated test also catches NaN. An empty picture makes PaintTo fill the window with the
    // background colour.
    if (!(s > 0) || !view_->RenderRectToDib(box_, unitsPerPixel_, *picture_, false, false))
        picture_->Clear();
    marker = markerShown;
    busy_ = false;
    ++reloads_;
    if (window_ && IsWindow(window_))
        InvalidateRect(window_, nullptr, false);
}

// Moves only the mark; the picture and its mapping stay as Reload left them. While Reload renders,
// busy_ turns this away, so a change reported during the render does not move the mark.
void VzNavigator::FollowView() {
    if (busy_ || !view_)
        return;
    viewRect_ = view_->Visible();
    if (window_ && IsWindow(window_))
        InvalidateRect(window_, nullptr, false);
}

// Corrects only the edge being dragged, so the opposite one stays in place: with right at 300, a
// left edge dragged too far becomes 300 - kMinSizingExtent. A drag of the top or bottom edge alone
// leaves the width as it is.
void VzNavigator::KeepSizingExtent(uint32_t edge, VzRect& rect) {
    if (rect.right - rect.left < kMinSizingExtent) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            rect.left = rect.right - kMinSizingExtent;
        else if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
            rect.right = rect.left + kMinSizingExtent;
    }
    if (rect.bottom - rect.top < kMinSizingExtent) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            rect.top = rect.bottom - kMinSizingExtent;
        else if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
            rect.bottom = rect.top + kMinSizingExtent;
    }
}

// Pixel y grows downwards and drawing y upwards, hence the subtraction. In a 200 by 100 window at
// 2 units per pixel with the box centred on 0,0, pixel 150,20 is the point 100,60.
VzDPoint VzNavigator::PixelToDrawing(int32_t px, int32_t py) const {
    return VzDPoint{(px - clientWidth_ / 2) * unitsPerPixel_ + box_.CenterX(),
                    box_.CenterY() - (py - clientHeight_ / 2) * unitsPerPixel_};
}

// The inverse of PixelToDrawing, using the same integer halves of the client size so that the two
// agree for odd sizes. Adding 0.5 before truncation rounds non-negative values to the nearest
// pixel: the point 100,60 of that example gives 150.5 and 20.5, thus 150,20.
VzPixelPoint VzNavigator::DrawingToPixel(double x, double y) const {
    using view_navigator::ClampedPixel;
    return VzPixelPoint{ClampedPixel((x - box_.CenterX()) / unitsPerPixel_ + clientWidth_ / 2 + 0.5),
                        ClampedPixel(clientHeight_ / 2 - (y - box_.CenterY()) / unitsPerPixel_ + 0.5)};
}

// Compares in drawing units with strict bounds, so a view rectangle without width or height is
// never hit.
bool VzNavigator::HitsMark(int32_t px, int32_t py) const {
    const VzDPoint p = PixelToDrawing(px, py);
    const VzDRect v = viewRect_.Ordered();
    return v.x0 < p.x && p.x < v.x1 && v.y0 < p.y && p.y < v.y1;
}

// During a drag the centre follows the mouse, less the offset of the grab, so the mark does not
// jump to the cursor: grabbed at 110,60 with its centre at 100,50, it stands at 120,50 when the
// mouse is at 130,60.
VzPixelPoint VzNavigator::MarkCentre() const {
    if (dragging_)
        return VzPixelPoint{dragMouse_.x - dragOffset_.x, dragMouse_.y - dragOffset_.y};
    return DrawingToPixel(viewRect_.CenterX(), viewRect_.CenterY());
}

void VzNavigator::PaintTo(VzDC& dc) {
    if (picture_->Width() > 0 && picture_->Rows() > 0)
        dc.StretchDIBits(0, 0, clientWidth_, clientHeight_, 0, 0, picture_->Width(), int(picture_->Rows()), *picture_,
                         SRCCOPY);
    else
        dc.FillSolidRect(VzRect{0, 0, clientWidth_, clientHeight_}, view_ ? view_->BackgroundColor() : 0);
    const VzPixelPoint c = MarkCentre();
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, kMarkColor});
    // A polyline leaves out its last point, so ending at +4 gives arms of 3 pixels on both sides
    // of the centre.
    const VzPoint across[2] = {{c.x - 3, c.y}, {c.x + 4, c.y}};
    const VzPoint down[2] = {{c.x, c.y - 3}, {c.x, c.y + 4}};
    dc.Polyline(across, 2);
    dc.Polyline(down, 2);
    // The pen returned here is the thin one and is dropped; the pen to restore is the one kept
    // from the first SelectPen.
    dc.SelectPen(VzPen{PS_SOLID, 2, kMarkColor});
    // Half the size in pixels: 60 units at 2 units per pixel reach 15 pixels to each side. The
    // clamp leaves room for adding the centre without overflow.
    const int32_t hw = view_navigator::ClampedPixel(viewRect_.Width() / 2 / unitsPerPixel_);
    const int32_t hh = view_navigator::ClampedPixel(viewRect_.Height() / 2 / unitsPerPixel_);
    const VzPoint frame[5] = {
        {c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}, {c.x - hw, c.y - hh}};
    dc.Polyline(frame, 5);
    dc.SelectPen(oldPen);
}

void VzNavigator::OnLButtonDown(int32_t x, int32_t y) {
    if (!HitsMark(x, y)) {
        dragging_ = false;
        return;
    }
    view_navigator::ShowCursor(window_, view_navigator::kCursorDragging);
    // Read before dragging_ is set, since MarkCentre would otherwise answer from the values of the
    // previous drag.
    const VzPixelPoint c = MarkCentre();
    dragOffset_ = VzPixelPoint{x - c.x, y - c.y};
    dragMouse_ = VzPixelPoint{x, y};
    dragging_ = true;
    // The drag goes on outside the window (beyond the extents).
    SetCapture(window_);
}

void VzNavigator::OnMouseMove(int32_t x, int32_t y) {
    if (!dragging_) {
        view_navigator::ShowCursor(window_, HitsMark(x, y) ? view_navigator::kCursorOverMark : IDC_ARROW);
        return;
    }
    dragMouse_ = VzPixelPoint{x, y};
    // Painted directly instead of by invalidating, so the mark follows the mouse before the view
    // starts its own work.
    if (VzDC* dc = GetDC(window_)) {
        PaintTo(*dc);
        ReleaseDC(window_, dc);
    }
    if (!view_ || !livePan_ || view_->IsLocked())
        return;
    const VzPixelPoint c = MarkCentre();
    const VzDPoint p = PixelToDrawing(c.x, c.y);
    // The size of the visible rectangle is kept and only its centre moves, which makes the window
    // zoom a pan.
    const double hw = viewRect_.Width() / 2, hh = viewRect_.Height() / 2;
    // Its view-changed step brings the view rectangle here. The host hears of the new view and may delete
    // the view (and with it this navigator): nothing is read afterwards.
    VzWindow* view = view_;
    const VzWindow::InUse inUse(view);
    view->ZoomWindow(VzDRect{p.x - hw, p.y - hh, p.x + hw, p.y + hh}.Ordered(), true);
}

// Applies nothing to the view; panning happens during the moves. With dragging_ cleared, the
// repaint places the mark from viewRect_ again, so it returns to the view's real position if the
// view did not follow.
void VzNavigator::OnLButtonUp() {
    if (!dragging_)
        return;
    dragging_ = false;
    if (GetCapture() == window_)
        ReleaseCapture();
    view_navigator::ShowCursor(window_, view_navigator::kCursorOverMark);
    InvalidateRect(window_, nullptr, false);
}

void VzNavigator::OnWheel(int32_t delta) {
    // The view is kept while the host hears of the zoom (it may delete it, and this navigator with it).
    VzWindow* view = view_;
    if (!view)
        return;
    const VzWindow::InUse inUse(view);
    // A run of wheel steps is one entry of the zoom-previous stack.
    view->PushView(VzWindow::kPushWheel);
    const VzDRect v = view->Visible();
    // Zooms about the centre of the visible rectangle, not about the mouse. Only the sign of the
    // delta counts.
    view->ZoomByFactor(delta > 0 ? kWheelZoom : 1 / kWheelZoom, true, v.CenterX(), v.CenterY());
    if (!view->IsValid())
        return;
    view->UpdateScrollBars();
    view->Redraw();
}

void VzNavigator::TellView() {
    VzWindow* view = view_;
    if (!view || !view->IsValid())
        return;
    const VzWindow::InUse inUse(view);
    view->FireNavigatorEvent();
}

// Stores the outer rectangle, because Create passes these values as the window's outer position
// and size. A move updates only the position and a size message only the size.
void VzNavigator::TakeGeometry(bool position, bool size) {
    VzRect outer;
    if (!window_ || !GetWindowRect(window_, &outer))
        return;
    Geometry& g = SharedGeometry();
    if (position) {
        g.left = outer.left;
        g.top = outer.top;
    }
    if (size) {
        g.width = outer.Width();
        g.height = outer.Height();
    }
}

// Runs when the window goes first, by the user or through Close. The order matters: release the
// capture, detach the window, clear the view's entry, delete, and only then tell the host.
void VzNavigator::OnDestroy() {
    VzWindow* view = view_;
    if (dragging_ && GetCapture() == window_)
        ReleaseCapture();
    SetWindowUserData(window_, nullptr);
    window_ = nullptr;
    if (view && view->Navigator() == this)
        view->SetNavigator(nullptr);
    delete this;
    // From here only the local view may be used, as the members are gone. The event comes after
    // the entry was cleared, so it reports the navigator as closed.
    if (view && view->IsValid()) {
        const VzWindow::InUse inUse(view);
        view->FireNavigatorEvent();
        // Asked again because the host may have deleted the view during the event.
        if (view->IsValid() && view->Window() && IsWindow(view->Window()))
            SetFocus(view->Window());
    }
}

// True makes WndProc return 0 without looking at the object again, which matters since WM_DESTROY
// deletes it and a drag or wheel turn may do so through the host.
bool VzNavigator::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_PAINT: {
        VzRect area;
        if (VzDC* dc = BeginPaint(window_, &area))
            PaintTo(*dc);
        EndPaint(window_);
        return true;
    }
    case WM_ERASEBKGND:
        return true;  // the paint covers every pixel
    case WM_LBUTTONDOWN:
        OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return true;
    case WM_MOUSEWHEEL:
        OnWheel(int16_t(HIWORD(wParam)));
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_MOVE:
        TakeGeometry(true, false);
        TellView();
        return true;
    case WM_SIZE:
        TakeGeometry(false, true);
        // A minimized window reports 0 by 0; the size is held at 1 for the divisions, and the
        // picture is not rendered for it.
        clientWidth_ = std::max(LOWORD(uintptr_t(lParam)), 1);
        clientHeight_ = std::max(HIWORD(uintptr_t(lParam)), 1);
        if (wParam == SIZE_RESTORED)
            Reload();
        TellView();
        return true;
    case WM_SIZING:
        // The rectangle is changed in place, and the system takes the new values from it.
        if (lParam)
            KeepSizingExtent(uint32_t(wParam), *reinterpret_cast<VzRect*>(lParam));
        return true;
    case WM_SETFOCUS:
        // Renders the picture afresh when the window gets the focus, which picks up drawing
        // changes that FollowView leaves out.
        Reload();
        return true;
    default:
        return false;
    }
}

intptr_t VzNavigator::WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Null before Create attaches the object and after Release or OnDestroy detaches it; such
    // messages get the default handling.
    auto* navigator = static_cast<VzNavigator*>(GetWindowUserData(window));
    if (navigator && navigator->signature_ == kSignature && navigator->window_ == window &&
        navigator->OnMessage(message, wParam, lParam))
        return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

// The geometry comes from the shared record and not from the navigator, so the event can also be
// fired when the navigator is already gone.
void VzWindow::FireNavigatorEvent() {
    const VzNavigator::Geometry& g = VzNavigator::SharedGeometry();
    FireNavigator(this, drawing_, block_, navigator_ != nullptr, g.left, g.top, g.width, g.height);
}
