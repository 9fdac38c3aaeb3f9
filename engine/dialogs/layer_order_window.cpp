/*
 * Lists a drawing's layers in one popup window, topmost first, where rows are dragged to restack
 * them and bulbs are clicked to switch or isolate layers. WndProc hands each message to the single
 * CLayerWnd, whose OnMessage passes it to a handler. The rows hold bare layer pointers, so
 * painting and the mouse button handlers call FollowView before using them, and layer table events
 * rebuild them. Drop holds off those rebuilds while it walks the rows, writes the new order into
 * the layers and has the displayed block reordered.
 */
#include "dialogs/layer_order_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/layer.h"
#include "dialogs/order_progress.h"
#include "foundation/lang_table.h"
#include "platform/dc.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "view/view_window.h"

namespace {

constexpr char16_t kLayerWndClass[] = u"VzLayerWnd";
constexpr size_t kMaxCaption = 63;
// Darker than a light grey, so that the mark stands out on the white list.
constexpr COLORREF kMarkerColor = RGB(110, 110, 110);

std::u16string LayerWndCaption() { return std::u16string(EngineLangTable().Lookup(u"LAYERS_ORDER").substr(0, kMaxCaption)); }

// Has no parent window, since it reports failures that happen before the layer window exists.
void LayerWndError(const char16_t* text) {
    VzMessageBox(nullptr, text, EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
}

// The bulb of a layer that is on (lit) or off, 12 x 14 pixels.
void DrawLayerBulb(VzDC& dc, int x, int y, bool on) {
    // The saved state is popped again by RestoreDC(-1), so the bulb's pen and brush do not carry
    // over to the row's text.
    dc.SaveDC();
    dc.SelectPen(VzPen{PS_SOLID, 1, on ? RGB(150, 120, 0) : RGB(90, 90, 90)});
    dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, on ? RGB(255, 220, 40) : RGB(150, 150, 170)});
    // The glass takes 12 x 11 pixels and the base below it 4 x 3, centred, which together make the
    // 14 pixels of height.
    dc.Ellipse(x, y, x + 12, y + 11);
    dc.FillSolidRect(VzRect{x + 4, y + 11, x + 8, y + 14}, RGB(90, 90, 90));
    dc.RestoreDC(-1);
}

// The insertion marker above a row: a line with an arrowhead at each end pointing inwards.
void DrawInsertMarker(VzDC& dc, int left, int top, int right) {
    // The line lies one pixel above the row, but at the window's upper edge it moves down to stay
    // visible: a top of 1 gives 2, a top of 41 gives 40.
    const int y = top < 5 ? top + 1 : top - 1;
    dc.SaveDC();
    dc.SelectPen(VzPen{PS_SOLID, 2, kMarkerColor});
    dc.MoveTo(left + 5, y);
    dc.LineTo(right - 5, y);
    const VzPoint leftHead[] = {{left, y - 5}, {left + 5, y}, {left, y + 5}};
    const VzPoint rightHead[] = {{right, y - 5}, {right - 5, y}, {right, y + 5}};
    dc.Polyline(leftHead, 3);
    dc.Polyline(rightHead, 3);
    dc.RestoreDC(-1);
}

// The engine's own listener hears of every change of a layer table; the procedure found there before is
// still called.
F_VZEVENT previousListener = nullptr;

void LayerWndListener(void* event) {
    auto* record = static_cast<VzEventRecord*>(event);
    const F_VZEVENT previous = previousListener;
    // Goes to the window object even when no window is open; OnLayerTableChanged then returns at
    // once.
    if (record && record->extra == VZ_EVENT_LAYERTABLE)
        CLayerWnd::Instance().OnLayerTableChanged(record->drawing, record->ints[0]);
    // Events of other kinds, and a null one, are passed on as well, so the earlier listener misses
    // nothing.
    if (previous)
        previous(event);
}

// Runs at each opening and hooks in once. Without the second test LayerWndListener would be saved
// as its own predecessor and call itself without end. The hook stays in place after the window
// closes.
void ListenToLayerTables() {
    VzEventRecord* listener = EventRecordById(VZ_EVENT_LISTENER);
    if (!listener || listener->proc == &LayerWndListener)
        return;
    previousListener = listener->proc;
    listener->proc = &LayerWndListener;
}

}  // namespace

CLayerWnd& CLayerWnd::Instance() {
    static CLayerWnd instance;
    return instance;
}

// Closes first, because the assignment overwrites the window handle that Close needs to destroy
// the window.
void CLayerWnd::Reset() {
    Close();
    *this = CLayerWnd{};
}

// The stored view is looked up again at each use, so callers must be ready for null.
VzWindow* CLayerWnd::View() const { return view_ ? VzWindow::FromHandle(view_) : nullptr; }

bool CLayerWnd::Open(VzWindow& view) {
    // An open window stays with the view it has; the argument is ignored.
    if (window_)
        return true;
    view_ = nullptr;
    // The class outlives the window, so it is registered only at the first opening. A failure is
    // just reported here, and the creation below decides the result.
    if (!IsWindowClassRegistered(kLayerWndClass)) {
        VzWindowClass windowClass;
        windowClass.name = kLayerWndClass;
        windowClass.proc = &CLayerWnd::WndProc;
        windowClass.cursor = IDC_ARROW;
        // Paint fills the whole client area itself, so a background brush would only add flicker.
        windowClass.background = VZ_NO_BACKGROUND;
        if (!RegisterWindowClass(windowClass))
            LayerWndError(u"Can't register CLayerWnd window");
    }
    // Inside the screen, never at a negative coordinate.
    VzDialogGeometry& place = EngineSettings().layerOrderWindow;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // With a screen 1920 wide and a window 300 wide, an x of 1800 becomes 1618. A window larger
    // than the screen gives a negative value here, which the lines below raise to 0.
    if (place.x + outerWidth_ > screenWidth)
        place.x = screenWidth - outerWidth_ - 2;
    if (place.y + outerHeight_ > screenHeight)
        place.y = screenHeight - outerHeight_ - 2;
    place.x = std::max(place.x, 0);
    place.y = std::max(place.y, 0);
    constexpr uint32_t kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VSCROLL;
    HWND window = CreateVzWindow(kLayerWndClass, LayerWndCaption(), kStyle, place.x, place.y, outerWidth_,
                                 outerHeight_, view.Window(), 0, nullptr);
    if (!window) {
        LayerWndError(u"Can't create CLayerWnd window");
        return false;
    }
    // WndProc serves the object only once both the handle and the user data are set, so messages
    // sent during creation get the default handling.
    window_ = window;
    SetWindowUserData(window, this);
    ListenToLayerTables();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    VzRect client;
    // The size message sent during creation did not reach the object, so the size is taken here.
    // It must come before ReloadFor, which limits the scroll position by the rows per page.
    if (GetClientRect(window, &client))
        OnSize(client.Width(), client.Height());
    ReloadFor(view);
    return true;
}

void CLayerWnd::Close() {
    // Comes first, as releasing the mouse needs the window handle.
    EndDrag();
    HWND window = window_;
    window_ = nullptr;
    view_ = nullptr;
    drawing_ = nullptr;
    rows_.clear();
    // The handle may have died already. Clearing the user data first keeps WM_DESTROY from coming
    // back into this object, whose fields are already empty.
    if (window && IsWindow(window)) {
        SetWindowUserData(window, nullptr);
        DestroyWindow(window);
    }
}

void CLayerWnd::ReloadFor(VzWindow& view) {
    view_ = &view;
    VzDbBlock* block = view.DisplayedBlock();
    // A view that displays no block gives no drawing, and the list is then empty.
    drawing_ = block ? block->GetDrawing() : nullptr;
    Reload();
}

void CLayerWnd::OnLayerTableChanged(const VzDrawing* drawing, int32_t propId) {
    // During a drop the table reports the changes Drop itself makes, and a rebuild would replace
    // the rows it is walking.
    if (!window_ || dropping_)
        return;
    VzWindow* view = View();
    // A layer switched on or off only needs its bulb drawn again; any other change may have added or
    // deleted layers, so the rows are rebuilt from the table.
    if (propId == kLayerVisibleProp && drawing == drawing_)
        InvalidateRect(window_, nullptr, false);
    else if (view)
        ReloadFor(*view);
}

// Returns true when the rows were rebuilt for another drawing, which makes row indices obtained
// earlier meaningless.
bool CLayerWnd::FollowView() {
    VzWindow* view = View();
    VzDbBlock* block = view ? view->DisplayedBlock() : nullptr;
    VzDrawing* shown = block ? block->GetDrawing() : nullptr;
    if (shown == drawing_)
        return false;
    // The view shows another drawing, or none, or is gone: the rows must not point at another drawing's
    // layers.
    drawing_ = shown;
    if (!view)
        view_ = nullptr;
    Reload();
    return true;
}

void CLayerWnd::Reload() {
    if (!window_)
        return;
    rows_.clear();
    if (drawing_) {
        const VzDbLayerTable& table = drawing_->Layers();
        rows_.reserve(table.Count());
        // From the table's last layer (drawn on top) to its first; layers marked deleted are not listed.
        for (auto* r = static_cast<VzDbLayer*>(table.Last()); r; r = static_cast<VzDbLayer*>(r->GetPrevItem())) {
            // Positions are 10, 20, 30 and so on, counting listed layers only. The gaps leave room
            // for the value in between that Drop gives a moved row.
            if (!r->IsDeleted())
                rows_.push_back(Row{r, static_cast<int32_t>(10 * (rows_.size() + 1))});
        }
    }
    // With 20 rows and 8 per page the first visible row is at most 12; when all rows fit it is 0.
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(0, static_cast<int>(rows_.size()) - rowsPerPage_));
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, false);
}

void CLayerWnd::UpdateScrollBar() {
    if (!window_)
        return;
    VzScrollInfo info;
    // Keeps the bar in place, greyed, when all rows fit, so the client width does not change with
    // the number of layers.
    info.mask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.min = 0;
    // The range includes its maximum: 20 rows run from 0 to 19, and with a page of 8 the bar stops
    // at 12, the limit used for firstVisible_.
    info.max = std::max(0, static_cast<int>(rows_.size()) - 1);
    info.page = static_cast<unsigned>(std::max(rowsPerPage_, 0));
    info.pos = firstVisible_;
    SetScrollInfo(window_, SB_VERT, info, true);
}

void CLayerWnd::OnSize(int width, int height) {
    VzRect outer;
    if (window_ && GetWindowRect(window_, &outer)) {
        outerWidth_ = outer.Width() + 1;
        outerHeight_ = outer.Height() + 1;
    }
    clientWidth_ = width;
    clientHeight_ = height;
    VzDialogGeometry& place = EngineSettings().layerOrderWindow;
    // The settings keep the client size here, while the outer size used by Open stays in the
    // object.
    place.width = width;
    place.height = height;
    firstVisible_ = 0;
    // Counts whole rows only; Paint adds the one cut off at the bottom.
    rowsPerPage_ = std::max(height / kRowHeight, 0);
    UpdateScrollBar();
    if (window_)
        InvalidateRect(window_, nullptr, false);
}

void CLayerWnd::OnScroll(int code) {
    // The thumb position comes from the scroll info because the message itself carries only 16
    // bits of it.
    VzScrollInfo info;
    info.mask = SIF_ALL;
    GetScrollInfo(window_, SB_VERT, &info);
    switch (code) {
        case SB_LINEUP: --firstVisible_; break;
        case SB_LINEDOWN: ++firstVisible_; break;
        case SB_PAGEUP: firstVisible_ -= 4; break;
        case SB_PAGEDOWN: firstVisible_ += 4; break;
        case SB_THUMBTRACK: firstVisible_ = info.trackPos; break;
        default: break;
    }
    // One limit for all cases, so the steps above may run past either end.
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(0, static_cast<int>(rows_.size()) - rowsPerPage_));
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, false);
}

void CLayerWnd::Paint(VzDC& dc, int width, int height) {
    dc.FillSolidRect(VzRect{0, 0, width, height}, RGB(255, 255, 255));
    if (!drawing_)
        return;
    dc.SaveDC();
    dc.SelectFont(DefaultGuiFont());
    dc.SetBkMode(TRANSPARENT);
    const int count = static_cast<int>(rows_.size());
    // One row more than a page is drawn, to fill the partly visible strip at the bottom.
    for (int i = 0; firstVisible_ + i < count && i < rowsPerPage_ + 1; ++i) {
        const int index = firstVisible_ + i;
        const Row& row = rows_[static_cast<size_t>(index)];
        const int y = 3 + kRowHeight * i;
        DrawLayerBulb(dc, 3, y, row.layer->IsOn());
        dc.SetTextColor(dragging_ && index == dragged_ ? RGB(255, 0, 0) : RGB(0, 0, 0));
        dc.TextOut(kIconWidth, y, row.layer->GetName());
    }
    // The marker row counts from the first visible row, not from the start of the list.
    if (dragging_ && markerRow_ >= 0)
        DrawInsertMarker(dc, 1, kRowHeight * markerRow_ + 1, width - 2);
    dc.RestoreDC(-1);
}

void CLayerWnd::RedrawView() {
    if (VzWindow* view = View())
        view->Redraw();
}

void CLayerWnd::OnLeftDown(int x, int y) {
    // Must precede the index calculation, which would otherwise refer to rows of a drawing no
    // longer shown.
    FollowView();
    const int index = firstVisible_ + y / kRowHeight;
    // Division rounds towards zero, so a slightly negative y would pass for row 0 without its own
    // test.
    if (!drawing_ || y < 0 || index >= static_cast<int>(rows_.size()))
        return;
    dragged_ = index;
    if (x < kIconWidth) {
        VzDbLayer* layer = rows_[static_cast<size_t>(index)].layer;
        layer->SetVisible(!layer->IsOn());
        RedrawView();
        InvalidateRect(window_, nullptr, false);
        return;
    }
    dragging_ = true;
    // No marker is shown until the mouse moves.
    markerRow_ = -1;
    // The drag follows the mouse outside the window too, so that a release anywhere ends it.
    SetCapture(window_);
    InvalidateRect(window_, nullptr, false);
}

void CLayerWnd::OnMouseMove(int y) {
    if (!dragging_)
        return;
    // Above the window counts as the first visible row, since the captured mouse can report
    // negative values.
    const int b = std::max(y, 0) / kRowHeight;
    // A sum equal to the number of rows is allowed: it means below the last row.
    if (b == markerRow_ || b + firstVisible_ > static_cast<int>(rows_.size()))
        return;
    markerRow_ = b;
    InvalidateRect(window_, nullptr, false);
}

void CLayerWnd::EndDrag() {
    // Releases the mouse only while this window holds it, so another window's capture is left
    // alone.
    if (dragging_ && window_ && GetCapture() == window_)
        ReleaseCapture();
    dragging_ = false;
    markerRow_ = -1;
}

void CLayerWnd::OnLeftUp(int y) {
    if (!dragging_)
        return;
    const int dragged = dragged_;
    EndDrag();
    // The dragged index belonged to the former drawing's list, so the drop is given up; Reload has
    // already asked for a repaint.
    if (FollowView())
        return;
    const int target = std::min(std::max(y, 0) / kRowHeight + firstVisible_, static_cast<int>(rows_.size()));
    // A refused drop rebuilds nothing, so the red text and the marker have to be cleared by a
    // repaint.
    if (!Drop(dragged, target) && window_)
        InvalidateRect(window_, nullptr, false);
}

void CLayerWnd::OnRightDown(int x, int y) {
    FollowView();
    const int index = firstVisible_ + y / kRowHeight;
    if (!drawing_ || x >= kIconWidth || y < 0 || index >= static_cast<int>(rows_.size()))
        return;
    drawing_->Layers().IsolateLayer(rows_[static_cast<size_t>(index)].layer);
    RedrawView();
    InvalidateRect(window_, nullptr, false);
}

bool CLayerWnd::Drop(int draggedRow, int targetRow) {
    const int n = static_cast<int>(rows_.size());
    if (!drawing_ || draggedRow < 0 || draggedRow >= n || targetRow < 0 || targetRow > n)
        return false;
    // Row t - 1 stands at 10 * t and row t at 10 * t + 10, so the value falls halfway. Dropping
    // row 2 (position 30) at target 1 gives 15, between 10 and 20.
    const int32_t e = 10 * targetRow + 5;
    Row& moved = rows_[static_cast<size_t>(draggedRow)];
    // The gaps just above and just below the row itself are 5 away: row 2 at 30 gives 25 for
    // target 2 and 35 for target 3. Both mean no move.
    if (std::abs(moved.position - e) <= 5)
        return false;
    moved.position = e;
    // The rows are walked below: changes the table reports meanwhile must not rebuild them.
    dropping_ = true;
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.position < b.position; });
    // The top row gets the largest order, with four rows 40, 30, 20, 10, because Reload reads the
    // table from its last layer to its first.
    for (int i = 0; i < n; ++i)
        rows_[static_cast<size_t>(i)].layer->SetOrder(10 * (n - i));
    drawing_->Layers().SortByOrder();
    // The new order is saved with the drawing: closing it must ask to save it.
    drawing_->changed = 1;
    VzWindow* view = View();
    VzDbBlock* block = view ? view->DisplayedBlock() : nullptr;
    // The block is reordered only when the view still displays this drawing; the layers have their
    // new order either way.
    if (block && block->GetDrawing() == drawing_) {
        VzBoxOrderProgress progress(window_);
        block->OrderByLayers(true, progress.Display());
    }
    dropping_ = false;
    if (view && view->IsValid()) {
        view->Redraw();
        view->RestoreFocus();
    }
    // Rebuilding numbers the positions evenly again, which the next drop relies on.
    Reload();
    return true;
}

// True makes WndProc answer 0; false passes the message to the default procedure.
bool CLayerWnd::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_PAINT: {
            // Done before BeginPaint, so that the repaint a rebuild asks for is covered by this
            // one.
            FollowView();
            VzRect area;
            if (VzDC* dc = BeginPaint(window_, &area)) {
                VzRect client;
                GetClientRect(window_, &client);
                Paint(*dc, client.Width(), client.Height());
            }
            EndPaint(window_);
            return true;
        }
        case WM_ERASEBKGND:
            return true;
        case WM_SIZE:
            OnSize(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
            return true;
        case WM_MOVE: {
            VzRect outer;
            // The outer corner is stored and not the client corner the message carries, because
            // Open places the window by its outer corner.
            if (GetWindowRect(window_, &outer)) {
                EngineSettings().layerOrderWindow.x = outer.left;
                EngineSettings().layerOrderWindow.y = outer.top;
            }
            return true;
        }
        case WM_VSCROLL:
            OnScroll(LOWORD(wParam));
            return true;
        case WM_LBUTTONDOWN:
            // These macros keep the sign, which matters while the mouse is captured and moves left
            // of or above the window.
            OnLeftDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_Y_LPARAM(lParam));
            return true;
        case WM_LBUTTONUP:
            OnLeftUp(GET_Y_LPARAM(lParam));
            return true;
        case WM_RBUTTONDOWN:
            OnRightDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_DESTROY:
            // Closed by the user or with the owner view: forget everything.
            EndDrag();
            // Messages that follow the destruction then find no object and get the default
            // handling.
            SetWindowUserData(window_, nullptr);
            window_ = nullptr;
            view_ = nullptr;
            drawing_ = nullptr;
            rows_.clear();
            return true;
        default:
            return false;
    }
}

intptr_t CLayerWnd::WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* self = static_cast<CLayerWnd*>(GetWindowUserData(window));
    // The user data is null during creation and after Close, and the handle comparison admits only
    // the window the object currently owns.
    if (self && self->window_ == window && self->OnMessage(message, wParam, lParam))
        return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

void ToggleLayerOrderWindow(VzWindow& view) {
    CLayerWnd& wnd = CLayerWnd::Instance();
    if (wnd.IsOpen())
        wnd.Close();
    else
        wnd.Open(view);
    // Opening or closing takes the focus from the drawing, so it goes back to the view in both
    // cases.
    if (view.IsValid())
        view.RestoreFocus();
}
