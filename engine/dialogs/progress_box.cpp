#include "dialogs/progress_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dialogs/popup_window.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/window.h"

namespace {

constexpr char16_t kProgressBoxClass[] = u"ProgressBox";

// Range ends beyond this are taken as this: positions, counts and their sums then stay far inside 64 bits.
constexpr int64_t kRangeLimit = int64_t{1} << 60;

// "Always look": Step takes its slow path at every call.
constexpr int64_t kLookEveryStep = INT64_MIN;

// Colours and geometry of the painting.
constexpr COLORREF kBackground = RGB(200, 200, 200);
constexpr COLORREF kTroughLine = RGB(128, 0, 0);
constexpr COLORREF kTroughFill = RGB(190, 190, 190);
constexpr COLORREF kBar = RGB(128, 255, 255);
constexpr COLORREF kNumber = RGB(200, 0, 0);

int64_t FloorHalf(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

int64_t ClampRangeEnd(int64_t v) { return std::clamp(v, -kRangeLimit, kRangeLimit); }

std::u16string DecimalText(int64_t value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::u16string text;
    for (const char* c = digits; c != end; ++c)
        text += static_cast<char16_t>(*c);
    return text;
}

// The face of the number: the dialog face in bold, a little larger than the text line, as the system font
// stands out from dialog text.
VzFontSpec NumberFont() {
    VzFontSpec font = DefaultGuiFont();
    font.weight = FW_BOLD;
    font.height = -13;
    return font;
}

}  // namespace

VzProgressBox::VzProgressBox() { Init(); }

VzProgressBox::~VzProgressBox() {
    Close();
    tag_ = 0;
}

void VzProgressBox::Init() {
    window_ = nullptr;
    width_ = 0;
    height_ = 0;
    text_.clear();
    low_ = 0;
    high_ = 1;
    count_ = 1;
    position_ = 0;
    lastPercent_ = 0;
    countMode_ = false;
    multiplier_ = 1;
    savedFocus_ = nullptr;
    keptOwner_ = nullptr;
    repaints_ = 0;
    drawWhole_ = true;
    nextRepaint_ = NextRepaintPosition();
}

bool VzProgressBox::Open(HWND owner, int width, int height, std::u16string_view caption) {
    if (window_)
        return false;
    Init();
    if (!EnsurePopupClass(kProgressBoxClass, &VzProgressBox::WindowProc))
        return false;
    width_ = std::clamp(width, kMinWidth, kMaxWidth);
    height_ = std::clamp(height, kMinHeight, kMaxHeight);
    const VzRect around = OwnerRectOrScreen(owner);
    const int x = static_cast<int>(around.left + FloorHalf(int64_t{around.Width()} - width_ + 1));
    const int y = static_cast<int>(around.top + FloorHalf(int64_t{around.Height()} - height_ + 1));
    // The focus is taken before the box exists, so that showing the box cannot make it its own.
    HWND focus = GetFocus();
    HWND window = CreateVzWindow(kProgressBoxClass, caption, WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, width_,
                                 height_, owner, 0, nullptr);
    if (!window)
        return false;
    // The size asked for is the whole window's, its frame included.
    MoveWindow(window, x, y, width_, height_, false);
    savedFocus_ = focus;
    SetWindowUserData(window, this);
    window_ = window;
    nextRepaint_ = NextRepaintPosition();
    Paint(nullptr);
    return true;
}

void VzProgressBox::SetOwner(HWND owner) { keptOwner_ = owner; }

bool VzProgressBox::OpenDefault(std::u16string_view caption) {
    return Open(keptOwner_, kDefaultWidth, kDefaultHeight, caption);
}

bool VzProgressBox::Close() {
    if (!window_) {
        savedFocus_ = nullptr;
        return false;
    }
    HWND window = window_;
    window_ = nullptr;
    nextRepaint_ = kLookEveryStep;
    SetWindowUserData(window, nullptr);
    DestroyWindow(window);
    text_.clear();
    if (savedFocus_ && IsWindow(savedFocus_))
        SetFocus(savedFocus_);
    savedFocus_ = nullptr;
    return true;
}

void VzProgressBox::SetRange(int64_t a, int64_t b) {
    a = ClampRangeEnd(a);
    b = ClampRangeEnd(b);
    if (a == b) {
        countMode_ = true;
        low_ = 0;
        high_ = 1;
        position_ = 0;
        if (a > 0)
            multiplier_ = a;
    } else {
        countMode_ = false;
        low_ = std::min(a, b);
        high_ = std::max(a, b);
        position_ = low_;
    }
    lastPercent_ = 0;
    count_ = high_ - low_ + 1;
    nextRepaint_ = NextRepaintPosition();
    Paint(nullptr);
}

void VzProgressBox::SetText(std::u16string_view text) {
    text_.assign(CutText(text, kMaxTextChars));
    drawWhole_ = true;
    Paint(nullptr);
}

bool VzProgressBox::SetPos(int64_t value) {
    if (value < low_ || value >= high_) {
        Paint(nullptr);
        return false;
    }
    position_ = value - 1;
    return Step();
}

int64_t VzProgressBox::PercentAt(int64_t position) const {
    // The integer part of the rounded percentage, as floating point gives it.
    const double percent = static_cast<double>(position - low_) * 100.0 / static_cast<double>(count_) + 0.5;
    return static_cast<int64_t>(std::clamp(percent, -9.0e18, 9.0e18));
}

int64_t VzProgressBox::NextRepaintPosition() const {
    if (!window_ || countMode_)
        return kLookEveryStep;
    // The percentage passes the one shown where (q - low) * 100 / count + 0.5 reaches last + 1. The
    // estimate is moved back while an earlier position passes already, so that no growth is ever missed;
    // a position at or after the estimate is always checked exactly (StepReached).
    const double boundary = (static_cast<double>(lastPercent_) + 0.5) * static_cast<double>(count_) / 100.0;
    if (!(boundary >= 0.0 && boundary < static_cast<double>(kRangeLimit)))
        return kLookEveryStep;
    int64_t q = low_ + static_cast<int64_t>(std::ceil(boundary));
    for (int i = 0; PercentAt(q - 1) > lastPercent_; ++i) {
        if (i == 8)
            return kLookEveryStep;
        --q;
    }
    return q;
}

bool VzProgressBox::StepReached() {
    if (!window_) {
        --position_;  // nothing changes without a window
        return false;
    }
    if (!countMode_) {
        const int64_t percent = PercentAt(position_);
        if (percent <= lastPercent_) {
            nextRepaint_ = NextRepaintPosition();
            return false;
        }
        lastPercent_ = percent;
        nextRepaint_ = NextRepaintPosition();
    }
    Paint(nullptr);
    return true;
}

std::u16string VzProgressBox::NumberText() const {
    if (countMode_) {
        int64_t shown = 0;
        if (__builtin_mul_overflow(position_, multiplier_, &shown))
            shown = (position_ < 0) != (multiplier_ < 0) ? INT64_MIN : INT64_MAX;
        return DecimalText(shown);
    }
    return DecimalText(lastPercent_) + u"%";
}

void VzProgressBox::Draw(VzDC& dc, bool whole) const {
    VzRect client;
    if (!GetClientRect(window_, &client) || client.IsEmpty())
        return;
    const int w = client.Width();
    const int h = client.Height();
    dc.SetBkMode(TRANSPARENT);
    if (whole) {
        dc.FillSolidRect(VzRect{0, 0, w, h}, kBackground);
        if (!text_.empty()) {
            dc.SelectFont(DefaultGuiFont());
            dc.SetTextColor(RGB(0, 0, 0));
            dc.SetTextAlign(TA_CENTER | TA_TOP);
            dc.TextOut(w / 2, 8, text_);
        }
    }

    // The trough covers everything that follows, the number included (its face fits the trough's height).
    dc.SelectPen(VzPen{PS_SOLID, 1, kTroughLine});
    dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, kTroughFill});
    dc.Rectangle(10, h - 32, w - 10, h - 10);

    if (!countMode_ && lastPercent_ > 0) {
        const int right = lastPercent_ >= 99
                              ? w - 12
                              : static_cast<int>(static_cast<double>(lastPercent_) / 100.0 * (w - 23) + 0.5) + 12;
        dc.SelectPen(VzPen{PS_SOLID, 1, kBar});
        dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, kBar});
        dc.Rectangle(12, h - 30, right, h - 12);
    }

    dc.SelectFont(NumberFont());
    dc.SetTextColor(kNumber);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(w / 2, h - 15, NumberText());
}

void VzProgressBox::Paint(VzDC* dc) {
    if (!window_)
        return;
    if (dc) {
        Draw(*dc, true);
        return;
    }
    ++repaints_;
    // The window's surface draws into its back buffer, which the toolkit shows in one step. Between changes
    // of the text only the trough changes.
    HWND window = window_;
    if (VzDC* windowDc = GetDC(window)) {
        Draw(*windowDc, drawWhole_);
        drawWhole_ = false;
        ReleaseDC(window, windowDc);
    }
    // The box's own messages, then what the toolkit has waiting without the user's input (the window system's
    // notices that the box was shown or uncovered, and the showing of its back buffer), which keeps the box on
    // the screen while the operation holds the thread; the user's input waits for the operation.
    PumpWindowMessages(window);
    ProcessPendingEvents();
}

void VzProgressBox::KeepShown() {
    if (!window_)
        return;
    PumpWindowMessages(window_);
    ProcessPendingEvents();
}

intptr_t VzProgressBox::WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* box = static_cast<VzProgressBox*>(GetWindowUserData(window));
    if (!box || box->tag_ != kTag || box->window_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        VzRect invalid;
        if (VzDC* dc = BeginPaint(window, &invalid)) {
            box->Paint(dc);
            EndPaint(window);
        }
        return 0;
    }
    case WM_NCHITTEST:
        return HTNOWHERE;
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSELEAVE:
        return 0;
    case WM_CLOSE:
        return 0;  // only its owner closes the box
    case WM_DESTROY:
        // Destroyed with its owner: the box is closed from now on.
        box->window_ = nullptr;
        box->nextRepaint_ = kLookEveryStep;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
