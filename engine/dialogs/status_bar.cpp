/*
 * Draws a flat bar of text cells in a child window and manages a bar object and window that can
 * die in either order. Create makes both and links them through the window's user data; WindowProc
 * finds the bar by that link and passes WM_PAINT to Paint, which works only from the stored cells,
 * colours and sizes. Cell and look changes touch stored state alone, so they show at the next
 * paint, which Redraw asks for. Delete cuts the link before it destroys the window, while a window
 * destroyed first only cuts the link and leaves the object to Delete.
 */
#include "dialogs/status_bar.h"

#include <algorithm>

#include "dialogs/popup_window.h"
#include "platform/window.h"

namespace {

constexpr char16_t kStatusBarClass[] = u"QYStatusBar";

}  // namespace

VzStatusBar::VzStatusBar() : live_(this, VzLiveKind::Other), background_(GetSysColor(COLOR_BTNFACE)) {}

VzStatusBar::~VzStatusBar() { tag = 0; }

VzStatusBar* VzStatusBar::Create(HWND parent) {
    // No class background: the bar paints every pixel itself.
    if (!EnsurePopupClass(kStatusBarClass, &VzStatusBar::WindowProc, VZ_NO_BACKGROUND))
        return nullptr;
    auto* bar = new VzStatusBar();
    HWND window = CreateVzWindow(kStatusBarClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, 0, nullptr);
    if (!window) {
        delete bar;
        return nullptr;
    }
    // Until window_ and the user data are both set, WindowProc cannot find the bar, so messages
    // sent during creation go to DefWindowProc.
    bar->window_ = window;
    bar->width_ = 100;
    SetWindowUserData(window, bar);
    ShowWindow(window, SW_SHOW);
    return bar;
}

VzStatusBar* VzStatusBar::FromHandle(const void* handle) {
    // The registry must answer before the tag is read, because reading through a freed handle
    // would touch released memory.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other))
        return nullptr;
    // Other kinds of objects share the registry kind; the tag is the first field of each of them.
    auto* bar = static_cast<VzStatusBar*>(const_cast<void*>(handle));
    return *static_cast<const uint32_t*>(handle) == kTag ? bar : nullptr;
}

void VzStatusBar::Delete(VzStatusBar* bar) {
    if (!bar)
        return;
    if (bar->window_ && IsWindow(bar->window_)) {
        HWND window = bar->window_;
        // Both directions of the link are cut first, so the WM_DESTROY sent by DestroyWindow no
        // longer reaches this bar.
        bar->window_ = nullptr;
        SetWindowUserData(window, nullptr);
        DestroyWindow(window);
    }
    bar->tag = 0;
    delete bar;
}

void VzStatusBar::AddCell(int64_t id, int32_t left) {
    CStbText cell;
    cell.id = id;
    cell.left = std::max(left, kMinLeft);
    cells_.push_back(std::move(cell));
}

bool VzStatusBar::SetCellText(int64_t id, std::u16string_view text) {
    const auto it = std::find_if(cells_.begin(), cells_.end(), [id](const CStbText& c) { return c.id == id; });
    if (it == cells_.end())
        return false;
    it->text.assign(text);
    return true;
}

void VzStatusBar::Resize(int x, int y, int width, int height) {
    if (!window_ || !IsWindow(window_))
        return;
    if (height < kMinHeight)
        height = kDefaultHeight;
    width = std::max(width, 0);
    MoveWindow(window_, x, y, width, height, true);
    width_ = width;
    height_ = height;
}

void VzStatusBar::Redraw() {
    if (window_ && IsWindow(window_))
        InvalidateRect(window_, nullptr, false);
}

void VzStatusBar::ComputeCellWidths() {
    // The last cell has no right neighbour and keeps width 0, which Paint takes as running to the
    // bar's right edge. With left edges 2 and 100 the first cell gets 100 - 2 - 1 = 97.
    for (size_t i = 0; i + 1 < cells_.size(); ++i) {
        CStbText& cell = cells_[i];
        if (cell.width != 0)
            continue;
        // Computed in 64 bits: left edges come from the host and may be far apart.
        const int64_t width = int64_t{cells_[i + 1].left} - cell.left - 1;
        // A next cell at or left of this one's edge gives no usable width: the cell runs to the right edge.
        if (width > 0 && width < kMaxComputedWidth)
            cell.width = static_cast<int32_t>(width);
    }
}

void VzStatusBar::Paint(VzDC& dc) {
    dc.FillSolidRect(VzRect{0, 0, width_, height_}, background_);
    ComputeCellWidths();

    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, frameColor_});
    const VzPoint frame[5] = {{1, 1}, {width_ - 2, 1}, {width_ - 2, height_ - 3}, {1, height_ - 3}, {1, 1}};
    dc.Polyline(frame, 5);
    for (const CStbText& cell : cells_) {
        if (cell.width == 0)
            continue;
        // For a cell at 2 with width 97 the separator stands at 99, one pixel before the next
        // cell's left edge.
        const int x = cell.left + cell.width;
        dc.MoveTo(x, 1);
        dc.LineTo(x, height_ - 3);
    }
    dc.SelectPen(oldPen);

    // A face without a height, or the reverse, falls back to the default GUI font at the fixed top
    // of 5; textTop_ counts only with a named font.
    const bool namedFont = !fontFace_.empty() && fontHeight_ != 0;
    VzFontSpec font = DefaultGuiFont();
    int top = 5;
    if (namedFont) {
        font = VzFontSpec{};
        font.face = fontFace_;
        font.height = fontHeight_;
        font.weight = FW_NORMAL;
        // A text top too close to the bottom falls back to 0: in a bar 23 high, 18 is still used
        // and 19 is not.
        top = height_ - 5 < textTop_ ? 0 : textTop_;
    }
    const VzFontSpec oldFont = dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColor_);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (const CStbText& cell : cells_) {
        if (cell.text.empty())
            continue;
        // A cell at 100 without a width in a bar 300 wide gets 198 here, so its text is clipped at
        // 296, inside the frame line at 298.
        const int w = cell.width != 0 ? cell.width : width_ - cell.left - 2;
        const VzRect clip{cell.left, 2, cell.left + w - 2, height_ - 2};
        if (clip.IsEmpty())
            continue;
        dc.SelectClipRect(&clip);
        dc.TextOut(cell.left + 5, top, cell.text);
    }
    // Lifts the last cell's clip, which would otherwise limit later drawing into the same DC.
    dc.SelectClipRect(nullptr);
    dc.SelectFont(oldFont);
}

intptr_t VzStatusBar::WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* bar = static_cast<VzStatusBar*>(GetWindowUserData(window));
    if (!bar || bar->window_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        VzRect invalid;
        VzDC* dc = BeginPaint(window, &invalid);
        if (dc) {
            // The window's back buffer is the memory bitmap: the bar is drawn whole and then shown.
            bar->Paint(*dc);
            EndPaint(window);
        }
        return 0;
    }
    case WM_DESTROY:
        // The host destroyed its window first: the bar stays until deleted but has no window any more.
        bar->window_ = nullptr;
        SetWindowUserData(window, nullptr);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
