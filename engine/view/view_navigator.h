#pragma once

// The navigator: a small sizeable popup window of one view that shows the extents of the view's block as
// a picture and marks what the view shows with a red rectangle and cross. Dragging the mark pans the view
// live, the wheel zooms it. A view has at most one; the view owns it and frees it with itself.

#include <cstdint>
#include <memory>

#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/coord_space.h"

class CQyDib;
class VzWindow;

class VzNavigator {
public:
    static constexpr uint32_t kSignature = 0x3BEF7CADu;
    static constexpr char16_t kClassName[] = u"VzNavigator";
    static constexpr COLORREF kMarkColor = 0x0000FF;  // red
    // The smallest outer size a sizing drag leaves (the geometry's puts ask for at least 150).
    static constexpr int kMinSizingExtent = 149;
    static constexpr int kMinGeometryExtent = 150;
    static constexpr double kWheelZoom = 1.3;

    // The outer window rectangle of the last navigator, one for the process (global properties 201..204);
    // the next navigator opens there.
    struct Geometry {
        int32_t left = 0, top = 0, width = 400, height = 300;
    };
    static Geometry& SharedGeometry();

    // Opens the navigator of the view (the view must have none): a popup owned by the view's parent
    // window at the shared geometry, its picture rendered. Null when the window cannot be made.
    static VzNavigator* Create(VzWindow& view);
    // Frees the navigator of a view that is going away (its window is destroyed without telling the view).
    static void Release(VzWindow* view);
    // Asks the window to close (WM_CLOSE); its end frees the navigator and tells the view.
    void Close();

    // Renders the picture of the view's extents box fitted to the client area, then repaints.
    void Reload();
    // The view changed: unless the picture is being rendered, the mark follows the view's visible
    // rectangle (the picture is not rendered again).
    void FollowView();

    // The sizing rule of the window: the outer rectangle `rect` being dragged by the edge (WMSZ_...) is
    // kept at least kMinSizingExtent pixels wide and high by moving the dragged edge.
    static void KeepSizingExtent(uint32_t edge, VzRect& rect);

    // Pixel <-> drawing mapping of the picture.
    VzDPoint PixelToDrawing(int32_t px, int32_t py) const;
    VzPixelPoint DrawingToPixel(double x, double y) const;
    // Whether the pixel's drawing point lies strictly inside the view rectangle.
    bool HitsMark(int32_t px, int32_t py) const;
    // The pixel of the mark's centre: the view rectangle's centre, or while dragging the mouse position
    // less the grab offset.
    VzPixelPoint MarkCentre() const;

    HWND Window() const { return window_; }
    VzWindow* View() const { return view_; }
    const VzDRect& Box() const { return box_; }
    const VzDRect& ViewRect() const { return viewRect_; }
    double UnitsPerPixel() const { return unitsPerPixel_; }
    bool Dragging() const { return dragging_; }
    const CQyDib& Picture() const { return *picture_; }
    int32_t ClientWidth() const { return clientWidth_; }
    int32_t ClientHeight() const { return clientHeight_; }
    uint64_t ReloadCount() const { return reloads_; }

    VzNavigator(const VzNavigator&) = delete;
    VzNavigator& operator=(const VzNavigator&) = delete;
    ~VzNavigator();

private:
    explicit VzNavigator(VzWindow& view);
    static intptr_t WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The picture stretched to the client area, then the mark at its centre pixel.
    void PaintTo(VzDC& dc);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp();
    void OnWheel(int32_t delta);
    // The window is gone: the view forgets its navigator, hears of it (event 116) and gets the focus back;
    // the object is freed.
    void OnDestroy();
    // The window's outer rectangle into the shared geometry.
    void TakeGeometry(bool position, bool size);
    // Event 116 through the view (kept meanwhile: the host may delete it, and this navigator with it, so
    // nothing of the navigator is read afterwards).
    void TellView();

    uint32_t signature_ = kSignature;
    HWND window_ = nullptr;
    int32_t clientWidth_ = 1, clientHeight_ = 1;
    VzWindow* view_ = nullptr;
    std::unique_ptr<CQyDib> picture_;
    bool livePan_ = true;
    bool dragging_ = false;
    bool busy_ = false;
    VzDRect box_{0, 0, 100, 100};
    VzDRect viewRect_{0, 0, 100, 100};
    double unitsPerPixel_ = 1.0;
    VzPixelPoint dragOffset_{};
    VzPixelPoint dragMouse_{};
    uint64_t reloads_ = 0;
};
