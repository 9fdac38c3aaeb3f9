/*
 * Shows a captioned pop-up with three centred lines above a Cancel button and records the wish to
 * stop. Open creates the window and its button, then ties the object to the window through the
 * user data, by which the window procedure finds it again. From then on the operation puts new
 * lines in, lets the messages through and polls the flag, which a click on Cancel or on the close
 * box sets. Neither ends the window: that is left to Close, which the destructor also calls.
 */
#include "dialogs/progress_wnd.h"

#include "dialogs/popup_window.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/window.h"

namespace {

constexpr char16_t kProgressWndClass[] = u"ProgressWnd";
// The strip at the bottom that holds the button; the lines are painted above it.
constexpr int kButtonStrip = 32;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 24;
constexpr int kLineTops[3] = {8, 30, 52};

}  // namespace

VzProgressWnd::VzProgressWnd() = default;

VzProgressWnd::~VzProgressWnd() { Close(); }

bool VzProgressWnd::Open(HWND owner, int width, std::u16string_view caption) {
    cancelled_ = false;
    clientWidth_ = 0;
    clientHeight_ = 0;
    for (std::u16string& line : lines_)
        line.clear();
    if (window_)
        return false;
    if (!EnsurePopupClass(kProgressWndClass, &VzProgressWnd::WindowProc))
        return false;
    // The sum of both edges less the width, halved, centres the window: an owner from 100 to 900
    // and a width of 300 give x = 350.
    const VzRect around = OwnerRectOrScreen(owner);
    const int x = (around.left + around.right - width) / 2;
    const int y = (around.top + around.bottom - kHeight) / 2;
    HWND window = CreateVzWindow(kProgressWndClass, caption, WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, width, kHeight,
                                 owner, 0, nullptr);
    if (!window)
        return false;
    // The size asked for is the whole window's, its frame included.
    MoveWindow(window, x, y, width, kHeight, false);
    VzRect client;
    GetClientRect(window, &client);
    clientWidth_ = client.Width();
    clientHeight_ = client.Height();
    // The button speaks the engine's language ("Cancel" while the table has no text for it).
    bool translated = false;
    const std::u16string_view cancelText = EngineLangTable().Lookup(u"TIN_CANCEL", &translated);
    buttonText_.assign(CutText(translated ? cancelText : std::u16string_view(u"Cancel"), kMaxButtonChars));
    // The window's client size places the button, so it must be read first. The 24-pixel button
    // starts 32 pixels above the bottom, which leaves 8 pixels below it.
    button_ = CreateVzWindow(u"BUTTON", buttonText_, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             clientWidth_ / 2 - kButtonWidth / 2, clientHeight_ - kButtonStrip, kButtonWidth,
                             kButtonHeight, window, kCancelId, nullptr);
    if (button_) {
        const VzFontSpec font = DefaultGuiFont();
        SendMessage(button_, WM_SETFONT, 0, reinterpret_cast<intptr_t>(&font));
    }
    // WindowProc answers for this object only when both the user data and window_ are set, so both
    // come before the window is shown and its first paint is forced.
    SetWindowUserData(window, this);
    window_ = window;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return true;
}

void VzProgressWnd::SetLines(std::u16string_view line1, std::u16string_view line2, std::u16string_view line3) {
    const std::u16string_view given[3] = {line1, line2, line3};
    // The lines are copied, so the caller's texts need not outlive the call. The repaint is merely
    // requested here; it happens when the operation lets messages through.
    for (size_t i = 0; i < 3; ++i)
        lines_[i].assign(CutText(given[i], kMaxLineChars));
    if (window_)
        InvalidateRect(window_, nullptr, false);
}

bool VzProgressWnd::Close() {
    if (!window_)
        return false;
    HWND window = window_;
    // With window_ and the user data cleared first, the WM_DESTROY that follows goes to the
    // default procedure instead of this object.
    window_ = nullptr;
    SetWindowUserData(window, nullptr);
    if (button_)
        DestroyWindow(button_);
    button_ = nullptr;
    DestroyWindow(window);
    return true;
}

void VzProgressWnd::Paint() {
    VzRect invalid;
    VzDC* dc = BeginPaint(window_, &invalid);
    if (!dc)
        return;
    dc->FillSolidRect(VzRect{0, 0, clientWidth_, clientHeight_ - kButtonStrip}, GetSysColor(COLOR_BTNFACE));
    dc->SelectFont(DefaultGuiFont());
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_CENTER | TA_TOP);
    for (size_t i = 0; i < 3; ++i)
        dc->TextOut(clientWidth_ / 2, kLineTops[i], lines_[i]);
    EndPaint(window_);
}

intptr_t VzProgressWnd::WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* progress = static_cast<VzProgressWnd*>(GetWindowUserData(window));
    if (!progress || progress->window_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        progress->Paint();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kCancelId)
            progress->cancelled_ = true;
        return 0;
    case WM_CLOSE:
        // The close box asks to stop, as Cancel does; the owner closes the window when its operation ends.
        progress->cancelled_ = true;
        return 0;
    case WM_DESTROY:
        // Reached when something other than Close destroys the window, for instance the end of its
        // owner. Dropping both handles makes a later Close return false.
        progress->window_ = nullptr;
        progress->button_ = nullptr;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
