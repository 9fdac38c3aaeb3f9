/*
 * Runs a child window that shows a row of tabs with two scroll buttons and a close button, and
 * keeps the tab list, the current tab and the scroll offset behind it. WindowProc finds the strip
 * through the window's user data and HandleMessage passes input to the handlers, which change that
 * state and invalidate the window; painting happens later, on WM_PAINT. Tabs are measured when
 * added, placed in a row by Layout and hit-tested by TabAt with the offset taken off. Selecting
 * with askOwner set and removing ask the owner first, and removals_ reveals whether the owner
 * changed the list while answering. The tooltip text and its shown flag are shared by the strips
 * of the process.
 */
#include "view/tab_strip.h"

#include <algorithm>

#include "platform/gui_app.h"
#include "platform/tooltip.h"
#include "platform/window.h"

namespace {

constexpr char16_t kStripClass[] = u"CQyTabsClass";
constexpr size_t kMaxTooltipText = 255;

// One tooltip text and shown flag for every strip of the process: only one tooltip shows at a time.
std::u16string& SharedTooltipText() {
    static std::u16string text;
    return text;
}
bool g_tooltipShown = false;

// The first `limit` characters, never ending between the two halves of a surrogate pair.
std::u16string Cut(std::u16string_view text, size_t limit) {
    if (text.size() <= limit)
        return std::u16string(text);
    size_t n = limit;
    // The last unit kept is the first half of a pair, so it goes too: a limit of 3 that falls
    // inside a pair at positions 2 and 3 keeps 2 units.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return std::u16string(text.substr(0, n));
}

}  // namespace

// ---- Tabs ---------------------------------------------------------------------------------------------------

CQyBaseTab::CQyBaseTab(uint64_t key, std::u16string_view caption, std::u16string_view tooltip, void* userData)
    : CQyObject(key), userData(userData), caption_(Cut(caption, kMaxCaption)), tooltip_(Cut(tooltip, kMaxTooltip)) {}

// An empty argument leaves that text as it was. Both widths drop to 0, so the tab takes no room in
// Layout until Measure runs again.
void CQyBaseTab::SetTexts(std::u16string_view caption, std::u16string_view tooltip) {
    if (!caption.empty())
        caption_ = Cut(caption, kMaxCaption);
    if (!tooltip.empty())
        tooltip_ = Cut(tooltip, kMaxTooltip);
    width = 0;
    currentWidth = 0;
}

void CQyBaseTab::SetTooltip(std::u16string_view tooltip) { tooltip_ = Cut(tooltip, kMaxTooltip); }

// Measure uses this text, so the width has to be measured again after `modified` changes.
std::u16string CQyBaseTab::DisplayText() const { return modified ? caption_ + u"*" : caption_; }

// Computes two widths, since the current tab is measured in bold and the others in normal weight.
// The padding grows with the font: a height of 13 adds 130 / 8 = 16 to the normal width and 130 /
// 7 = 18 plus `extra` to the bold one. An empty caption, or no GUI application, leaves both at 0.
void CQyBaseTab::Measure(std::u16string_view face, int fontHeight, int extra) {
    width = 0;
    currentWidth = 0;
    if (caption_.empty() || !EnsureGuiApplication())
        return;
    // The one-pixel bitmap only provides a device context to measure text with; nothing is drawn
    // on it.
    VzBitmap scratch(1, 1);
    VzDC dc(scratch);
    VzFontSpec font;
    font.face.assign(face);
    font.height = fontHeight;
    font.weight = FW_NORMAL;
    const std::u16string text = DisplayText();
    dc.SelectFont(font);
    width = dc.GetTextExtent(text).cx + (fontHeight * 10) / 8;
    font.weight = FW_BOLD;
    dc.SelectFont(font);
    currentWidth = dc.GetTextExtent(text).cx + (fontHeight * 10) / 7 + extra;
}

// ---- The strip ------------------------------------------------------------------------------------------------

CQyCtrlTabs::CQyCtrlTabs() = default;

CQyCtrlTabs::~CQyCtrlTabs() {
    // Must come while window_ is still set, because the tooltip timer belongs to that window.
    HideTooltip();
    if (window_ && IsWindow(window_)) {
        HWND window = window_;
        // The link is cut in both directions before the window goes, so messages sent during
        // DestroyWindow reach the default procedure and not a strip that is being torn down.
        window_ = nullptr;
        SetWindowUserData(window, nullptr);
        DestroyWindow(window);
    }
    current_ = nullptr;
    ++removals_;
    tabs_.Clear();
}

HWND CQyCtrlTabs::Create(int x, int y, int width, HWND parent) {
    // A second call returns the existing window and ignores the position and parent given.
    if (window_ && IsWindow(window_))
        return window_;
    if (!EnsureGuiApplication())
        return nullptr;
    if (!IsWindowClassRegistered(kStripClass)) {
        VzWindowClass windowClass;
        windowClass.name = kStripClass;
        windowClass.proc = &CQyCtrlTabs::WindowProc;
        windowClass.cursor = IDC_ARROW;
        windowClass.background = VZ_NO_BACKGROUND;  // the strip paints every pixel
        if (!RegisterWindowClass(windowClass))
            return nullptr;
    }
    SharedTooltipText().clear();
    HWND window = CreateVzWindow(kStripClass, u"", WS_CHILD | WS_VISIBLE, x, y, std::max(width, 0), StripHeight(),
                                 parent, 0, nullptr);
    if (!window)
        return nullptr;
    window_ = window;
    // Until this link is set, WindowProc gives the window's messages to the default procedure.
    // Resize follows because it also places the buttons and lays out the tabs.
    SetWindowUserData(window, this);
    Resize(x, y, width);
    ShowWindow(window, SW_SHOW);
    return window;
}

void CQyCtrlTabs::Resize(int x, int y, int width) {
    width = std::max(width, 0);
    stripWidth_ = width;
    // This can be negative in a narrow strip; Layout then leaves the offset alone except for its
    // lower limit.
    tabAreaWidth_ = width - kButtonAreaWidth;
    // The buttons are centred in the tabs' band; a band lower than a button puts them at its top.
    int buttonY = std::max(StripHeight() - topMargin_ - 15, 0) / 2;
    if (!tabsPointUp_)
        buttonY += topMargin_;
    // The buttons are placed from the right end: at width 300 they start at 254, 267 and 282.
    buttonPos_[kScrollLeft] = VzPoint{width - 46, buttonY};
    buttonPos_[kScrollRight] = VzPoint{width - 33, buttonY};
    buttonPos_[kClose] = VzPoint{width - 18, buttonY};
    if (window_ && IsWindow(window_))
        MoveWindow(window_, x, y, width, StripHeight(), true);
    Layout();
}

void CQyCtrlTabs::SetButtonTips(std::u16string_view scrollLeft, std::u16string_view scrollRight,
                                std::u16string_view close) {
    buttonTips_[kScrollLeft] = Cut(scrollLeft, kMaxButtonTip);
    buttonTips_[kScrollRight] = Cut(scrollRight, kMaxButtonTip);
    buttonTips_[kClose] = Cut(close, kMaxButtonTip);
}

bool CQyCtrlTabs::SetColor(int index, COLORREF color) {
    if (index < 0 || index >= kColorCount)
        return false;
    // Only the three colour bytes are stored, so a colour set here can never equal the CLR_INVALID
    // that GetColor returns for a bad index.
    colors_[index] = color & 0xFFFFFF;
    Invalidate();
    return true;
}

COLORREF CQyCtrlTabs::GetColor(int index) const {
    return index >= 0 && index < kColorCount ? colors_[index] : CLR_INVALID;
}

// Changes the numbers only. Tab widths come from Measure and button positions from Resize, so call
// this before adding tabs and creating the window.
void CQyCtrlTabs::SetMetrics() {
    topMargin_ = 5;
    tabHeight_ = 17;
    lowerMargin1_ = 3;
    lowerMargin2_ = 3;
    textOffset_ = 1;
    currentTextOffset_ = 3;
    fontHeight_ = 13;
}

void CQyCtrlTabs::SetFrames(bool outerFrame, bool baseLineFrame) {
    outerFrame_ = outerFrame;
    baseLineFrame_ = baseLineFrame;
    Invalidate();
}

// Resize reads the direction when it places the buttons, so set it before Create or follow it with
// Resize.
void CQyCtrlTabs::SetTabsPointUp(bool up) {
    tabsPointUp_ = up;
    Invalidate();
}

void CQyCtrlTabs::ShowCloseButton(bool show) {
    closeButtonShown_ = show;
    // OnLeftDown acts on the hovered button without testing the position again, so a hidden button
    // must not stay hovered.
    if (!show && hoveredButton_ == kClose)
        hoveredButton_ = kNoButton;
    Invalidate();
}

// Refuses null and a tab already in the strip. The new tab is measured but not placed; it gets its
// position from the next Layout, for example through SelectTab.
bool CQyCtrlTabs::AddTab(CQyBaseTab* tab) {
    if (!tab || tabs_.Contains(tab))
        return false;
    tabs_.Append(tab);
    tab->Measure(fontFace_, fontHeight_, lowerMargin1_);
    return true;
}

bool CQyCtrlTabs::SelectTab(CQyBaseTab* tab, bool askOwner) {
    if (!HasTab(tab))
        return false;
    // The pointer alone cannot show that the tab is still the same one, since a new tab may be
    // created at the address of a removed one. The counter reveals any removal made during the
    // call to the owner.
    const uint64_t removalsBefore = removals_;
    if (askOwner && !CanSelectTab(tab))
        return false;
    // The owner may have rebuilt the tabs while answering and chosen the current one itself: the tab asked
    // about is then gone, and the owner's choice stands.
    if (removals_ != removalsBefore || !HasTab(tab))
        return true;
    current_ = tab;
    // The current tab has a different width, so the tabs after it move, and the offset may have to
    // change to bring it into view.
    Layout();
    return true;
}

// Sets the current tab without asking the owner, and accepts null for none. Positions and offset
// stay as they are until the next Layout.
bool CQyCtrlTabs::SetCurrentTab(CQyBaseTab* tab) {
    if (tab && !HasTab(tab))
        return false;
    current_ = tab;
    return true;
}

// Null means the current tab. False means that nothing was removed here: the tab is unknown, the
// owner refused, or the owner changed the list while being asked.
bool CQyCtrlTabs::RemoveTab(CQyBaseTab* tab) {
    if (!tab)
        tab = current_;
    if (!HasTab(tab))
        return false;
    const uint64_t removalsBefore = removals_;
    if (!CanCloseTab(tab) || removals_ != removalsBefore || !HasTab(tab))
        return false;
    const bool wasCurrent = tab == current_;
    // The neighbour is looked up while the tab is still linked into the list: the next one, or the
    // previous one when the last tab goes.
    CQyBaseTab* heir = NextTab(tab);
    if (!heir)
        heir = static_cast<CQyBaseTab*>(tab->GetPrevItem());
    // Pointers to the tab are dropped before it leaves the list, so that none outlives it.
    if (tooltipTab_ == tab)
        tooltipTab_ = nullptr;
    if (wasCurrent)
        current_ = nullptr;
    tabs_.Remove(tab);
    ++removals_;
    // A successful SelectTab has already done the layout. If the owner refuses the heir, the strip
    // has no current tab, but the removal still counts as done.
    if (wasCurrent && heir && SelectTab(heir, true))
        return true;
    Layout();
    return true;
}

// The owner is told of each tab but not asked. The loop steps on from the tab after OnTabRemoved
// returns, so that call must not take tabs out of the list.
void CQyCtrlTabs::ClearTabs() {
    for (CQyBaseTab* tab = FirstTab(); tab; tab = NextTab(tab))
        OnTabRemoved(tab);
    current_ = nullptr;
    tooltipTab_ = nullptr;
    ++removals_;
    tabs_.Clear();
    totalWidth_ = 0;
    Invalidate();
}

CQyBaseTab* CQyCtrlTabs::FindTab(uint64_t key) const {
    for (CQyBaseTab* tab = FirstTab(); tab; tab = NextTab(tab))
        if (tab->GetId() == key)
            return tab;
    return nullptr;
}

bool CQyCtrlTabs::HasTab(const CQyBaseTab* tab) const { return tab && tabs_.Contains(tab); }

void CQyCtrlTabs::Layout() {
    int x = 0;
    totalWidth_ = 0;
    for (CQyBaseTab* tab = FirstTab(); tab; tab = NextTab(tab)) {
        // Positions are unscrolled and start at 0; the offset is applied only when they are used.
        tab->left = x;
        tab->right = x + (tab == current_ ? tab->currentWidth : tab->width);
        x = tab->right;
        totalWidth_ = x;
    }
    if (current_ && tabAreaWidth_ > 0) {
        // Scrolls just far enough to show the current tab. With an area of 200, a right edge at
        // 260 and offset 0, 260 exceeds 185, so the offset becomes 75 and the edge lands at 185.
        // With a left edge at 50 and offset 60, the tab would start at -10, so the offset becomes
        // 37 and it starts at 13.
        if (current_->right - offset_ > tabAreaWidth_ - 15)
            offset_ = current_->right - tabAreaWidth_ + 15;
        else if (current_->left - offset_ < 13)
            offset_ = current_->left - 13;
    }
    offset_ = std::max(offset_, kMinOffset);
    Invalidate();
}

VzRect CQyCtrlTabs::ButtonBox(int button) const {
    if (button < kScrollLeft || button > kClose)
        return VzRect{};
    const VzPoint p = buttonPos_[button];
    return VzRect{p.x, p.y, p.x + kButtonBoxWidth, p.y + kButtonBoxHeight};
}

CQyBaseTab* CQyCtrlTabs::TabAt(int x) const {
    if (x >= tabAreaWidth_)
        return nullptr;
    // Both comparisons are strict, so the pixel where two tabs meet belongs to neither, and a tab
    // of width 0 is never hit.
    for (CQyBaseTab* tab = FirstTab(); tab; tab = NextTab(tab))
        if (tab->left - offset_ < x && x < tab->right - offset_)
            return tab;
    return nullptr;
}

const std::u16string& CQyCtrlTabs::TooltipText() { return SharedTooltipText(); }

bool CQyCtrlTabs::TooltipShown() { return g_tooltipShown; }

void CQyCtrlTabs::Invalidate() {
    if (window_ && IsWindow(window_))
        InvalidateRect(window_, nullptr, false);
}

// A tooltip already showing changes at once when the text differs. Otherwise each call sets the
// timer again under the same id, which restarts the wait, so the tooltip appears once the pointer
// rests.
void CQyCtrlTabs::UpdateTooltip(std::u16string_view text) {
    const std::u16string cut = Cut(text, kMaxTooltipText);
    const bool changed = cut != SharedTooltipText();
    SharedTooltipText() = cut;
    if (cut.empty()) {
        HideTooltip();
        return;
    }
    if (!window_ || !IsWindow(window_))
        return;
    if (g_tooltipShown) {
        if (changed)
            ShowTooltipNow();
    } else {
        SetTimer(window_, kTooltipTimer, kTooltipDelay);
    }
}

void CQyCtrlTabs::ShowTooltipNow() {
    // The timer would keep firing, and one showing is enough.
    if (window_ && IsWindow(window_))
        KillTimer(window_, kTooltipTimer);
    const std::u16string& text = SharedTooltipText();
    if (text.empty() || !window_)
        return;
    // Below the pointer, roughly centred on it.
    VzPoint at = pointer_;
    ClientToScreen(window_, &at);
    // Allows about 5 pixels for each half character: 20 characters move the tooltip 50 pixels to
    // the left.
    at.x -= static_cast<int>(text.size() / 2) * 5;
    at.y += 15;
    g_tooltipShown = ShowToolTip(window_, text, at);
}

// Also stops a pending timer, so a tooltip still waiting does not appear later.
void CQyCtrlTabs::HideTooltip() {
    if (window_ && IsWindow(window_))
        KillTimer(window_, kTooltipTimer);
    if (g_tooltipShown) {
        ::HideToolTip();
        g_tooltipShown = false;
    }
}

// ---- Mouse, timers and commands ---------------------------------------------------------------------------

void CQyCtrlTabs::OnMouseMove(int x, int y) {
    // ShowTooltipNow places the tooltip from this position when the timer fires.
    pointer_ = VzPoint{x, y};
    std::u16string_view tip;
    CQyBaseTab* previous = nullptr;
    // Clears the hover flag everywhere and remembers who had it, so at most one tab is hovered and
    // a move within the same tab causes no repaint.
    for (CQyBaseTab* tab = FirstTab(); tab; tab = NextTab(tab)) {
        if (tab->hover)
            previous = tab;
        tab->hover = false;
    }
    CQyBaseTab* under = TabAt(x);
    if (under) {
        under->hover = true;
        tip = under->GetTooltip();
        tooltipTab_ = under;
    }
    if (under != previous)
        Invalidate();

    int button = kNoButton;
    for (int b = kScrollLeft; b <= kClose; ++b) {
        if (!ButtonBox(b).Contains(x, y))
            continue;
        // The close button counts only while shown, the scroll buttons only while the tabs
        // overflow.
        if (b == kClose ? closeButtonShown_ : Overflows())
            button = b;
    }
    if (button != hoveredButton_) {
        hoveredButton_ = button;
        buttonPressed_ = false;
        Invalidate();
    }
    // The tip of a button takes precedence over that of a tab at the same x.
    if (button != kNoButton)
        tip = buttonTips_[button];
    UpdateTooltip(tip);
}

void CQyCtrlTabs::OnMouseLeave() {
    for (CQyBaseTab* tab = FirstTab(); tab; tab = NextTab(tab))
        tab->hover = false;
    // While a button is held the strip has the mouse captured and keeps its state until the release.
    if (!buttonPressed_)
        hoveredButton_ = kNoButton;
    SharedTooltipText().clear();
    HideTooltip();
    Invalidate();
}

void CQyCtrlTabs::OnLeftDown(int x, int /*y*/) {
    HideTooltip();
    // Relies on the button found by the last mouse move. A press on the current tab does nothing,
    // so the owner is not asked again.
    if (hoveredButton_ == kNoButton) {
        CQyBaseTab* tab = TabAt(x);
        if (tab && tab != current_)
            SelectTab(tab, true);
        return;
    }
    buttonPressed_ = true;
    Invalidate();
    if (hoveredButton_ == kScrollLeft || hoveredButton_ == kScrollRight) {
        const bool possible = hoveredButton_ == kScrollLeft ? CanScrollLeft() : CanScrollRight();
        if (possible) {
            // The release may come outside the strip: the capture brings it here, and it stops the timer.
            SetCapture(window_);
            SetTimer(window_, hoveredButton_ == kScrollLeft ? kScrollLeftTimer : kScrollRightTimer,
                     static_cast<unsigned>(scrollStep_));
        }
        return;
    }
    PressCloseButton();
}

void CQyCtrlTabs::PressCloseButton() {
    // The owner goes first, and a true answer means the press is dealt with. current_ is tested
    // after the call because the owner may have cleared it.
    if (OnCloseButton(current_) || !current_)
        return;
    // A refused close leaves the tabs as they are; an allowed one hands over as RemoveTab does.
    RemoveTab(current_);
}

void CQyCtrlTabs::OnLeftUp() {
    if (hoveredButton_ != kNoButton && buttonPressed_)
        Invalidate();
    buttonPressed_ = false;
    StopScrolling();
}

void CQyCtrlTabs::StopScrolling() {
    if (window_ && IsWindow(window_)) {
        KillTimer(window_, kScrollLeftTimer);
        KillTimer(window_, kScrollRightTimer);
        // Released only if this strip holds it, so another window's capture is left alone.
        if (GetCapture() == window_)
            ReleaseCapture();
    }
    scrollStep_ = 1;
}

// The step grows by 1 with each tick up to kMaxScrollStep, so scrolling speeds up while the button
// is held: 1 pixel, then 2, then 3. At either end the handler returns without moving or growing
// the step.
void CQyCtrlTabs::OnScrollTimer(uintptr_t id) {
    if (id == kScrollLeftTimer) {
        if (!CanScrollLeft())
            return;
        offset_ = std::max(offset_ - scrollStep_, kMinOffset);
    } else {
        if (!CanScrollRight())
            return;
        offset_ += scrollStep_;
    }
    Invalidate();
    if (scrollStep_ < kMaxScrollStep)
        ++scrollStep_;
}

intptr_t CQyCtrlTabs::WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* strip = static_cast<CQyCtrlTabs*>(GetWindowUserData(window));
    // Covers messages that arrive before Create has linked the window and after the link is cut.
    if (!strip || strip->window_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    return strip->HandleMessage(message, wParam, lParam);
}

intptr_t CQyCtrlTabs::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A copy, because WM_DESTROY clears window_ and still needs the handle afterwards.
    HWND window = window_;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: {
        VzRect invalid;
        if (VzDC* dc = BeginPaint(window, &invalid)) {
            // The back buffer is the memory picture: the strip is drawn whole and then shown.
            dc->SelectClipRect(nullptr);
            Paint(*dc);
            EndPaint(window);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(x, y);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftDown(x, y);
        return 0;
    case WM_LBUTTONUP:
        OnLeftUp();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture while scrolling (another window took it) ends the scrolling as a release does.
        if (reinterpret_cast<HWND>(lParam) != window) {
            // Does what StopScrolling does, except for releasing the capture, which is already
            // gone.
            KillTimer(window, kScrollLeftTimer);
            KillTimer(window, kScrollRightTimer);
            scrollStep_ = 1;
            buttonPressed_ = false;
        }
        return 0;
    case WM_TIMER:
        if (wParam == kScrollLeftTimer || wParam == kScrollRightTimer)
            OnScrollTimer(wParam);
        else if (wParam == kTooltipTimer)
            ShowTooltipNow();
        return 0;
    case WM_RBUTTONDOWN:
        if (hoveredButton_ == kNoButton) {
            CQyBaseTab* tab = TabAt(x);
            // The tab under the pointer is selected first, so the click reported on release
            // concerns it unless the owner refuses the change.
            if (tab && tab != current_)
                SelectTab(tab, true);
            rightButtonDown_ = true;
        }
        return 0;
    case WM_RBUTTONUP:
        // Only a release whose press began on the strip, away from its buttons, is reported.
        // current_ may be null here.
        if (rightButtonDown_) {
            rightButtonDown_ = false;
            VzPoint screen{x, y};
            ClientToScreen(window, &screen);
            OnTabRightClick(current_, screen);
        }
        return 0;
    case WM_CONTEXTMENU:
        return 0;  // the right click is the owner's, through OnTabRightClick
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        // The parent went first: the strip keeps its tabs but has no window any more.
        HideTooltip();
        window_ = nullptr;
        SetWindowUserData(window, nullptr);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
