#pragma once

// The line preview of the linetype dialogs: one line drawn with the linetype of the grid's current row,
// shown in an owner-drawn control of the dialog (white on black). The line and the copy of the linetype's
// pattern it is drawn with live in a small drawing of the preview's own, so the edited drawing holds
// nothing of the preview and no name of its blocks or linetypes can clash with it. The view that draws the
// line has no window: it paints into the control when the control is drawn, and takes no input.

#include "dialogs/dialog_preview.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

class VzDbLine;
class VzDbLinetype;
class VzWindow;
struct VzDrawItem;

class VzLinetypePreview {
public:
    VzLinetypePreview();
    ~VzLinetypePreview();
    VzLinetypePreview(const VzLinetypePreview&) = delete;
    VzLinetypePreview& operator=(const VzLinetypePreview&) = delete;

    // Shows the linetype's pattern on a line eight scaled patterns long (1 unit for a linetype without a
    // pattern: Continuous, ByLayer, ByBlock); null keeps what is shown.
    void Show(const VzDbLinetype* linetype);
    // Paints the preview into the owner-drawn control: the view takes the control's size and shows the
    // line's extents with a small margin.
    void Paint(VzDC& dc, const VzRect& rect);
    void Paint(const VzDrawItem& item);

    // What is shown (tests): the line, and the preview drawing's copy of the pattern it is drawn with.
    const VzDbLine* Line() const { return line_; }
    const VzDbLinetype* Pattern() const { return pattern_; }
    const VzWindow* View() const { return &preview_.View(); }

    static constexpr COLORREF kForeground = VzDialogPreview::kForeground;
    static constexpr COLORREF kBackground = VzDialogPreview::kBackground;

private:
    VzDialogPreview preview_;
    VzDbLinetype* pattern_ = nullptr;  // the preview drawing's linetype, a copy of the one shown
    VzDbLine* line_ = nullptr;
};
