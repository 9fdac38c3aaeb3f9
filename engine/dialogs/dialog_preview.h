#pragma once

// The preview of a dialog that shows entities: a small drawing of the dialog's own, white on black, shown
// by a view without a window that paints into an owner-drawn control of the dialog when the control is
// drawn and takes no input. The edited drawing holds nothing of the preview, and the host hears nothing of
// the preview's drawing or view. The dialog fills the drawing's model space and frames the view at each
// paint.

#include <functional>
#include <memory>

#include "platform/dc.h"
#include "platform/win_defs.h"

struct CGeLine;
class VzDbBlock;
class VzDrawing;
class VzWindow;
struct VzDrawItem;

class VzDialogPreview {
public:
    VzDialogPreview();
    ~VzDialogPreview();
    VzDialogPreview(const VzDialogPreview&) = delete;
    VzDialogPreview& operator=(const VzDialogPreview&) = delete;

    VzDrawing& Drawing() const { return *drawing_; }
    // The model space the view shows (null only when the drawing could not make one).
    VzDbBlock* Model() const;
    const VzWindow& View() const { return *view_; }

    // Paints the control: its background, then the view sized to the control with `frame` choosing what it
    // shows, drawing the model space.
    void Paint(const VzDrawItem& item, const std::function<void(VzWindow&)>& frame);
    // The same into a rectangle of a device context (the view clips itself to its client size).
    void Paint(VzDC& dc, const VzRect& rect, const std::function<void(VzWindow&)>& frame);
    // A frame: the extents of the model space with a small margin.
    static void ShowExtents(VzWindow& view);
    // A frame: the box, zoomed out by `zoomOut` (below 1) for a margin.
    static void ShowBox(VzWindow& view, const CGeLine& box, double zoomOut);
    // The box a preview frames: the extents, or a square of `side` from the origin when they are empty (all
    // zero: nothing drawn).
    static CGeLine ExtentsOrSquare(const CGeLine& extents, double side);

    // What every dialog preview is made of and painted with, also for a preview that shows a drawing of
    // its own choosing (VzBlockPreview): a view without a window that only paints, without the base point
    // marker, and its paint into a rectangle of a device context (the background, then the view sized to
    // the rectangle and framed by `frame`).
    static std::unique_ptr<VzWindow> MakeView();
    static void PaintView(VzWindow& view, VzDC& dc, const VzRect& rect, const std::function<void(VzWindow&)>& frame);

    // The host's events stay off while the preview's drawing is changed (entities made or set).
    class Quiet {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        bool were_;
    };

    static constexpr COLORREF kForeground = 0xFFFFFF;
    static constexpr COLORREF kBackground = 0x000000;

private:
    std::unique_ptr<VzDrawing> drawing_;
    std::unique_ptr<VzWindow> view_;
};
