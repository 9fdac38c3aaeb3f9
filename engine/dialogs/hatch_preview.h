#pragma once

// The preview of the hatch dialogs: one hatch filling a rectangle the size of the preview control, drawn
// with the pattern, angle and colour chosen, shown in an owner-drawn control of the dialog. The hatch lives
// in the drawing of a dialog preview (dialog_preview.h), so the edited drawing never holds anything of the
// preview and hears of none of its changes.

#include <string_view>
#include <vector>

#include "dialogs/dialog_preview.h"
#include "entities/hatch/hatch_pattern.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

class VzDbHatch;
struct VzDrawItem;

class VzHatchPreview {
public:
    static constexpr COLORREF kBackground = VzDialogPreview::kBackground;
    // The pattern repeats about this many times across the preview.
    static constexpr double kRepeatsAcross = 5.123;

    // `color`: the colour the hatch is drawn in (RGB).
    explicit VzHatchPreview(COLORREF color);
    ~VzHatchPreview();
    VzHatchPreview(const VzHatchPreview&) = delete;
    VzHatchPreview& operator=(const VzHatchPreview&) = delete;

    // The boundary becomes the rectangle (-0.01, 0)-(width, height), the control's size in pixels.
    void SetArea(int width, int height);
    // The pattern's lines (none: solid), scaled to repeat about kRepeatsAcross times across the area, at the
    // angle (radians).
    void Show(const std::vector<VzHatchPatternLine>& lines, std::u16string_view name, double angle);
    // Paints the preview into the owner-drawn control: the view takes the control's size and shows the
    // hatch's extents with a small margin.
    void Paint(VzDC& dc, const VzRect& rect);
    void Paint(const VzDrawItem& item);

    // What is shown (tests).
    const VzDbHatch* Hatch() const { return hatch_; }

private:
    VzDialogPreview preview_;
    VzDbHatch* hatch_ = nullptr;
    double width_ = 100.0;
    double height_ = 50.0;
};
