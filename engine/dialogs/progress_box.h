#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win_defs.h"

class VzDC;

// The engine's general progress indicator: a small pop-up window (class "ProgressBox") with a caption, one
// line of text, a bar and a number, and no button. A long operation keeps the GUI thread busy and steps the
// box; the box repaints only when the shown whole percentage grows, so an operation may step it for every
// item. Each repaint lets the box's own window messages through (and no other window's), which keeps the box
// painted while the operation's loop runs. The box ignores the mouse: it cannot be clicked or moved.
//
// Two modes: percentage (a range low..high; the number is the percentage of (position - low) in
// high - low + 1 steps, the bar grows with it) and count (SetRange with equal ends; the number is the
// position times a multiplier, repainted at every step).
class VzProgressBox {
public:
    static constexpr uint32_t kTag = 0x4BEFC05F;
    static constexpr size_t kMaxTextChars = 80;
    static constexpr int kMinWidth = 150, kMaxWidth = 1000;
    static constexpr int kMinHeight = 50, kMaxHeight = 500;
    // Size of the box OpenDefault opens.
    static constexpr int kDefaultWidth = 300, kDefaultHeight = 90;

    VzProgressBox();
    ~VzProgressBox();
    VzProgressBox(const VzProgressBox&) = delete;
    VzProgressBox& operator=(const VzProgressBox&) = delete;

    // Opens the box over `owner` (an engine window, a host widget or null: the screen), centred on the
    // owner's window rectangle, width clamped to 150..1000 and height to 50..500 pixels, and paints it.
    // Everything is reset first (range 0..1, no text, percentage mode, multiplier 1, no owner kept by
    // SetOwner). False when the box is open already (nothing changes) or the window cannot be made.
    bool Open(HWND owner, int width, int height, std::u16string_view caption);
    // SetOwner keeps an owner for OpenDefault, which opens a 300 x 90 box over it with the caption. Open
    // forgets the kept owner, so every OpenDefault follows its own SetOwner.
    void SetOwner(HWND owner);
    bool OpenDefault(std::u16string_view caption);
    // Destroys the window, clears the text and gives the keyboard focus back to the window that had it when
    // the box opened. False when the box has no window (the remembered focus window is then forgotten).
    bool Close();
    // Closes the box and brings every value back to the closed state's (range 0..1, no text, multiplier 1).
    void Reset() {
        Close();
        Init();
    }

    // Equal ends: count mode from position 0, the multiplier becoming `a` when a > 0. Different ends:
    // percentage mode over the smaller .. the larger, from position low. Both restart the percentage at 0
    // and repaint.
    void SetRange(int64_t a, int64_t b);
    // At most 80 characters; repaints.
    void SetText(std::u16string_view text);
    // One step: false without a window. Count mode repaints at every step (true). Percentage mode repaints
    // (true) only when the whole percentage grew beyond the one shown.
    bool Step() {
        // One comparison for the steps between repaints; a box without a window always takes the slow
        // path, which undoes the step.
        if (++position_ < nextRepaint_)
            return false;
        return StepReached();
    }
    // A position low <= value < high: the position becomes value - 1, then Step. Any other value only
    // repaints and gives false.
    bool SetPos(int64_t value);

    // The painting of the client area into `dc` (a WM_PAINT), or, with null, a repaint through the
    // window's own surface followed by the delivery of the box's waiting messages. Nothing without a window.
    void Paint(VzDC* dc);
    // Delivers the box's waiting messages and the window system's notices (the box shown or uncovered),
    // without drawing anything new: an operation that moves the bar rarely calls it between its steps, so
    // that the box stays painted on the screen. Nothing without a window.
    void KeepShown();

    bool IsOpen() const { return window_ != nullptr; }
    HWND Window() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::u16string& Text() const { return text_; }
    int64_t Low() const { return low_; }
    int64_t High() const { return high_; }
    int64_t Count() const { return count_; }
    int64_t Position() const { return position_; }
    int64_t LastPercent() const { return lastPercent_; }
    bool CountMode() const { return countMode_; }
    int64_t Multiplier() const { return multiplier_; }
    // The number the box shows: "42%" or, in count mode, position x multiplier.
    std::u16string NumberText() const;
    // Repaints since the box opened (every repaint that Step, SetPos, SetRange, SetText or Open made).
    uint64_t RepaintCount() const { return repaints_; }

private:
    static intptr_t WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Back to the closed state's values (Open calls it).
    void Init();
    // The whole percentage at a position.
    int64_t PercentAt(int64_t position) const;
    // The first position at which Step must look again: every position without a window or in count
    // mode, else the first position whose percentage passes the one shown (never beyond it).
    int64_t NextRepaintPosition() const;
    // Step reached nextRepaint_: repaints when the percentage grew (or, without a window, undoes the step).
    bool StepReached();
    // Draws the client area, or (not `whole`) only its trough with the bar and the number.
    void Draw(VzDC& dc, bool whole) const;

    uint32_t tag_ = kTag;
    HWND window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::u16string text_;
    int64_t low_ = 0;
    int64_t high_ = 1;
    int64_t count_ = 1;
    int64_t position_ = 0;
    int64_t lastPercent_ = 0;
    bool countMode_ = false;
    int64_t multiplier_ = 1;
    HWND keptOwner_ = nullptr;
    HWND savedFocus_ = nullptr;

    int64_t nextRepaint_ = 0;
    uint64_t repaints_ = 0;
    bool drawWhole_ = true;  // the next repaint draws everything (after Open and SetText)
};
