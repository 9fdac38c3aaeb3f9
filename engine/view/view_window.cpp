// The view window's life: its system window, placement, painting and the notifications it receives.

#include "view/view_window.h"

#include <algorithm>
#include <chrono>

#include "database/events.h"
#include "database/qy_dib.h"
#include "platform/gui_app.h"
#include "platform/window.h"
#include "view/view_navigator.h"

namespace {

uint32_t WindowStyleOf(int32_t flags) {
    uint32_t style = WS_CHILD | WS_VISIBLE;
    if (flags & VzWindow::kStyleHScroll)
        style |= WS_HSCROLL;
    if (flags & VzWindow::kStyleVScroll)
        style |= WS_VSCROLL;
    if (flags & VzWindow::kStyleBorder)
        style |= WS_BORDER;
    return style;
}

}  // namespace

bool EnsureViewClass(const char16_t* name, VzWndProc proc, uint32_t classStyle) {
    if (IsWindowClassRegistered(name))
        return true;
    VzWindowClass windowClass;
    windowClass.name = name;
    windowClass.proc = proc;
    windowClass.style = classStyle;
    windowClass.cursor = IDC_ARROW;
    windowClass.background = VZ_NO_BACKGROUND;
    return RegisterWindowClass(windowClass);
}

VzWindow::VzWindow() = default;

VzWindow::~VzWindow() {
    tag_ = 0;
    // A navigator still open goes with its view.
    VzNavigator::Release(this);
    // No event record or focus pointer may keep the address of a freed view.
    ForgetEventObject(this);
    if (focusedView_ == this)
        focusedView_ = nullptr;
    if (EngineEventState().currentWindow == this)
        EngineEventState().currentWindow = nullptr;
    DestroyTabs();
    DestroyFrames();
    if (window_ && IsWindow(window_)) {
        KillTimer(window_, kTimerCamera);
        KillTimer(window_, kTimerXrefCheck);
    }
    for (std::u16string& slot : stringSlots_)
        std::u16string().swap(slot);
    if (window_) {
        // Detach first: the window's last messages must not reach a half-destroyed view.
        HWND window = window_;
        window_ = nullptr;
        if (IsWindow(window)) {
            SetWindowUserData(window, nullptr);
            DestroyWindow(window);
        }
    }
}

VzWindow* VzWindow::Create(HWND parent, int32_t styleFlags, int x, int y, int width, int height) {
    auto* view = new VzWindow();
    if (!view->Open(parent, styleFlags, x, y, width, height)) {
        delete view;
        return nullptr;
    }
    return view;
}

bool VzWindow::Open(HWND parent, int32_t styleFlags, int x, int y, int width, int height) {
    if (window_ || !parent || (!IsWindow(parent) && !IsHostWindow(parent)))
        return false;
    if (!EnsureGuiApplication() || !EnsureViewClass(kClassName, &VzWindow::WndProc, CS_DBLCLKS))
        return false;
    styleFlags_ = styleFlags;
    placeX_ = x;
    placeY_ = y;
    placeWidth_ = width;
    placeHeight_ = height;
    rulers_ = (styleFlags & kStyleRulers) != 0;
    HWND window = CreateVzWindow(kClassName, u"", WindowStyleOf(styleFlags), x, y, width, height, parent, 0, nullptr);
    if (!window)
        return false;
    window_ = window;
    SetWindowUserData(window, this);
    cursor_ = LoadCursor(IDC_ARROW);
    if (!CreateFrames(parent) || !CreateTabs(parent))
        return false;
    // The real client size, without a refit: the caller zooms once the view has its drawing.
    VzRect client;
    if (::GetClientRect(window, &client))
        SetClientSize(uint32_t(std::max(client.right - client.left, 0)),
                      uint32_t(std::max(client.bottom - client.top, 0)), false);
    return true;
}

VzWindow* VzWindow::FromHandleForDelete(const void* handle) {
    if (!LiveObjects().IsLive(handle, VzLiveKind::View))
        return nullptr;
    auto* view = static_cast<VzWindow*>(const_cast<void*>(handle));
    return view->IsValid() ? view : nullptr;
}

VzWindow* VzWindow::FromHandle(const void* handle) {
    VzWindow* view = FromHandleForDelete(handle);
    return view && view->window_ && IsWindow(view->window_) ? view : nullptr;
}

int VzWindow::Resize(int x, int y, int width, int height) {
    if (!window_ || !IsWindow(window_))
        return 0;
    placeX_ = x;
    placeY_ = y;
    placeWidth_ = width;
    placeHeight_ = height;
    LayOut();
    TakeClientSize();
    UpdateScrollBars();
    Redraw();
    return 1;
}

void VzWindow::TakeClientSize() {
    VzRect client;
    if (window_ && ::GetClientRect(window_, &client))
        SetClientSize(uint32_t(std::max(client.right - client.left, 0)),
                      uint32_t(std::max(client.bottom - client.top, 0)), true);
}

void VzWindow::Redraw() {
    if (window_ && IsWindow(window_))
        InvalidateRect(window_, nullptr, true);
    InvalidateFrames();
}

void VzWindow::Paint(VzDC& dc) {
    ++paints_;
    PaintBackground(dc);
    const auto renderStart = std::chrono::steady_clock::now();
    OnRender(dc);
    settings_.redrawMilliseconds = int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - renderStart)
                                .count());
    if (printPreview_) {
        DrawPreviewOverlay(dc, 1);
        if (previewBlinkOn_)
            DrawPreviewOverlay(dc, 0);
    }
    DrawHoverText(dc);
    NoteRenderEnd();
    // Whatever changed the picture may have changed what the property window shows.
    RefreshPropertyWindow(false);
}

namespace {
VzWindow::PropertyWindowRefresh g_propertyWindowRefresh = nullptr;
}  // namespace

void VzWindow::SetPropertyWindowRefresh(PropertyWindowRefresh refresh) { g_propertyWindowRefresh = refresh; }

void VzWindow::RefreshPropertyWindow(bool rebuild) {
    if (propertyWindow_ && g_propertyWindowRefresh)
        g_propertyWindowRefresh(*this, propertyWindow_, rebuild);
}

void VzWindow::OnRender(VzDC& dc) {
    // Every pass that renders translucent fills (on screen, printed or into a picture) has their scratch
    // picture at the pass's client size, unless its caller made one; it is freed when the pass ends.
    struct AlphaPass {
        VzWindow& view;
        bool made;
        ~AlphaPass() {
            if (made)
                view.FreeAlphaBuffer();
        }
    } alpha{*this, settings_.translucent && !alphaBuffer_ && CreateAlphaBuffer(dc)};
    RenderView(dc, kRenderMain);
}

void VzWindow::OnViewChanged() {
    // The magnifier's inset zooms the view for its own render: nothing of that reaches the screen.
    if (notificationsSuspended_ || magnifierDrawing_)
        return;
    ++viewChanges_;
    // The bars follow every change, also the host's zooms: a bar left on the previous view would make
    // the next thumb drag jump by the difference.
    UpdateScrollBars();
    Redraw();
    RememberViewInBlock();
    // The host hears of the new view last: its procedure may delete the view (InUse keeps the object
    // until the caller is done with it).
    if (VzEventRecord* record = BeginEvent(VZ_EVENT_WNDVIEW)) {
        record->window = this;
        CallEvent(record);
    }
    // The navigator marks what the view shows now (its procedure may have closed it meanwhile).
    if (IsValid() && navigator_)
        navigator_->FollowView();
}

intptr_t VzWindow::WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* view = static_cast<VzWindow*>(GetWindowUserData(window));
    if (view && view->IsValid()) {
        if (message == WM_DESTROY) {
            // The system window goes first (its parent was destroyed): the view stays, refused by every
            // export until the host deletes it.
            view->window_ = nullptr;
            SetWindowUserData(window, nullptr);
        } else if (ViewMessageHandler(view, window, message, wParam, lParam)) {
            return 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void VzWindow::Delete(VzWindow* view) {
    if (!view)
        return;
    if (view->useDepth_ > 0) {
        view->tag_ = 0;
        view->deletePending_ = true;
        if (view->window_ && IsWindow(view->window_))
            ShowWindow(view->window_, SW_HIDE);
        view->OnDeletePending();
        return;
    }
    delete view;
}

VzWindow::InUse::~InUse() {
    if (--view_->useDepth_ == 0 && view_->deletePending_)
        delete view_;
}
