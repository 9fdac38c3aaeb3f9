#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win_defs.h"

// The progress window of the view's long commands (triangulation, boundaries, contours, joining): a small
// pop-up window (class "ProgressWnd") with a caption, three lines of text and a Cancel button. A click on
// Cancel sets a flag that the running operation polls; the flag stays set until the next Open. The owner
// lets the window's messages through itself while it works.
class VzProgressWnd {
public:
    static constexpr int kCancelId = 101;
    static constexpr int kHeight = 150;
    static constexpr size_t kMaxLineChars = 63;
    static constexpr size_t kMaxButtonChars = 15;

    VzProgressWnd();
    ~VzProgressWnd();
    VzProgressWnd(const VzProgressWnd&) = delete;
    VzProgressWnd& operator=(const VzProgressWnd&) = delete;

    // Clears the cancel flag and the lines; false when the window exists already. Otherwise opens a window
    // `width` x 150 pixels centred on the owner (an engine window, a host widget or null: the screen), with
    // the Cancel button at the bottom, and shows it.
    bool Open(HWND owner, int width, std::u16string_view caption);
    // Sets the three lines (at most 63 characters each) and repaints them.
    void SetLines(std::u16string_view line1, std::u16string_view line2, std::u16string_view line3);
    // Destroys the button and the window; false when there is no window.
    bool Close();

    bool IsOpen() const { return window_ != nullptr; }
    bool Cancelled() const { return cancelled_; }
    HWND Window() const { return window_; }
    HWND CancelButton() const { return button_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    const std::u16string& Line(int index) const { return lines_[static_cast<size_t>(index)]; }

private:
    static intptr_t WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void Paint();

    HWND window_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    HWND button_ = nullptr;
    bool cancelled_ = false;
    std::array<std::u16string, 3> lines_;
    std::u16string buttonText_ = u"Cancel";
};
