#pragma once

#include <cstdint>

#include "view/coord_space.h"

// One view of a drawing: a child window of the host's window showing one block of one drawing, with its
// pixel <-> drawing mapping (CCoordSpace). This header holds the view's zoom, pan and scroll operations;
// each refuses silently (no change) while the view is locked unless said otherwise.
class VzWindow : public CCoordSpace {
public:
    static constexpr uint32_t kTag = 0x023B7319u;
    // Why the view was pushed onto the zoom-previous stack. A run of pushes with the same non-zero reason
    // (wheel steps, scroll moves, pan drags) keeps only the view before the run.
    enum PushReason : int32_t { kPushCommand = 0, kPushWheel = 1, kPushHScroll = 2, kPushVScroll = 3, kPushPanDrag = 5 };
    // Scroll-bar requests of ScrollByRequest.
    enum ScrollRequest : int32_t { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };
    static constexpr int32_t kScrollLinePixels = 16;
    static constexpr int32_t kScrollPagePixels = 64;
    static constexpr double kPanThird = 0.333;
    static constexpr double kZoomStep = 1.3;

    // One scroll bar's stored range (1..range), page and position.
    struct ScrollInfo {
        int32_t range = 0, page = 0, pos = 0;
        int32_t pixelsPerPos = 1;  // above 1 when a long range was halved to fit the bar
    };

    VzWindow();
    ~VzWindow() override;

    // The first field's counterpart: a view is valid while its tag is intact.
    bool IsValid() const { return tag_ == kTag; }

    // Shows `rect` (or the extents box for an all-zero rect); with `refit` it is fitted at once. False when
    // locked or nothing to show.
    bool ZoomWindow(const VzDRect& rect, bool refit);
    void ZoomRect(double x0, double y0, double x1, double y1);
    void Pan(double dx, double dy);
    void PanThird(int32_t direction);  // 0 left, 1 up, 2 right, 3 down
    void CenterAt(VzDPoint p);
    // Zooms in by `k` (> 1) or out (< 1) keeping the drawing point (x, y) (or the target's centre) under
    // the same pixel, within the minimum scale and the zoom-out limit or limits scale.
    void ZoomByFactor(double k, bool usePoint, double x, double y);
    bool SetPixelSize(double unitsPerPixel);
    bool SetViewWidth(double width);
    bool SetViewHeight(double height);
    void ZoomCenterScale(double x, double y, double unitsPerPixel);
    void ZoomExtents();
    void ZoomPage();
    void ZoomLimits();

    void PushView(int32_t reason);
    void ZoomPrevious();

    bool BeginTempZoom(double k, const VzDPoint* p);
    bool EndTempZoom();
    void DropTempZoom();

    // Pans for a scroll-bar request; `delta` is the thumb position minus the stored position for the
    // thumb requests and 0 otherwise.
    void ScrollByRequest(bool vertical, int32_t request, int32_t delta);
    // Computes the scroll bars' ranges, pages and positions from the visible rectangle and the extents
    // and stores them (the window shows them when it has the bars).
    void UpdateScrollBars();
    const ScrollInfo& HScroll() const { return hscroll_; }
    const ScrollInfo& VScroll() const { return vscroll_; }

    // The last push reason, shared by all views.
    static int32_t LastPushReason();
    static void ResetLastPushReason();

    // How many times the view changed (OnViewChanged ran); for callers that wait for a change.
    uint64_t ViewChangeCount() const { return viewChanges_; }

protected:
    void OnViewChanged() override;
    // Layout tab strip notifications: a tab is about to be selected / was right-clicked. The base view
    // accepts every selection and does nothing on a right click.
    virtual bool OnTabSelecting(int32_t index);
    virtual void OnTabRightClick(int32_t index);

private:
    // The common last step of every zoom: the candidate (or the extents box for an all-zero one) becomes
    // the target and is fitted. False when locked or nothing to show.
    bool ShowRect(const VzDRect& candidate);

    uint32_t tag_ = kTag;
    ScrollInfo hscroll_, vscroll_;
    uint64_t viewChanges_ = 0;
};
