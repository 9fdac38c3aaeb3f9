#pragma once

// What the TIN operations of a view ask of the layer that has the dialogs: the input box for one value,
// the progress window (three lines and a Cancel button) of the triangulation, boundary and contours, and
// the progress box (a bar) of the duplicate points and the colour fill. The command view provides them
// (VzWindow::TinUi); a view without them runs the operations without boxes.

#include <cstdint>
#include <string>
#include <string_view>

class VzWindow;

class VzTinUi {
public:
    virtual ~VzTinUi() = default;
    // The input box centred on the view: at most `size` - 1 characters; false when cancelled.
    virtual bool InputText(VzWindow& view, std::u16string_view caption, std::u16string_view prompt,
                           std::u16string& text, int size) = 0;

    // The progress window, `width` pixels wide, centred on the view.
    virtual bool OpenProgressWindow(VzWindow& view, int width, std::u16string_view caption) = 0;
    virtual void SetProgressLines(std::u16string_view line1, std::u16string_view line2,
                                  std::u16string_view line3) = 0;
    // Lets the user's clicks reach the window, then tells whether Cancel was pressed.
    virtual bool PollProgressCancel() = 0;
    virtual void CloseProgressWindow() = 0;

    // The progress box over the view with its text; its range and steps as VzProgressBox takes them.
    virtual bool OpenProgressBox(VzWindow& view, int width, int height, std::u16string_view caption,
                                 std::u16string_view text) = 0;
    virtual void SetProgressBoxRange(int64_t low, int64_t high) = 0;
    virtual void StepProgressBox() = 0;
    virtual void CloseProgressBox() = 0;
};
