#pragma once

#include <cstdint>
#include <memory>

// The tie between a view window's client pixels and drawing coordinates: the client size, the units per
// pixel (equal in x and y), the drawing point of the top-left client pixel, the visible rectangle, the
// rectangle last asked for, the boxes that bound zooming (extents, page, limits), the zoom-previous stack,
// the temporary zoom and the view lock. Pixel y grows downward and drawing y upward.
//
// The zoom and pan operations that work on this state are members of the view window (VzWindow); each
// one that changes the view ends in ZoomToRect, which fits the asked rectangle into the client area and
// then tells the window through OnViewChanged.

// A rectangle in drawing units: x0, y0, x1, y1. All four exactly 0 means "not set".
struct VzDRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool IsZero() const { return x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0; }
    bool IsFinite() const;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    double CenterX() const { return (x0 + x1) / 2; }
    double CenterY() const { return (y0 + y1) / 2; }
    // The same rectangle with x0 <= x1 and y0 <= y1.
    VzDRect Ordered() const;
    // The rectangle grown (or shrunk) about its centre by `factor` in width and height.
    VzDRect Scaled(double factor) const;
    bool operator==(const VzDRect&) const = default;
};

struct VzDPoint {
    double x = 0, y = 0;
};

struct VzPixelPoint {
    int32_t x = 0, y = 0;
};

struct VzPixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CCoordSpace {
public:
    static constexpr int kZoomStackSize = 50;
    static constexpr uint32_t kMinClientSize = 10;
    static constexpr uint32_t kMaxClientSize = 1000000000;
    static constexpr double kDefaultMinScale = 1e-4;
    static constexpr double kSmallestMinScale = 1e-10;
    // The zoom-out limit is this many times the units per pixel at which the extents box just fits.
    static constexpr double kZoomOutFactor = 30;

    // Everything that describes what the view shows; copied as one block by SaveState / RestoreState.
    struct State {
        int32_t clientLeft = 0, clientTop = 0;
        uint32_t clientWidth = 500, clientHeight = 500;
        VzDRect target{0, 0, 100, 100};
        VzDRect extents{0, 0, 100, 100};
        VzDRect page{};
        double minScale = kDefaultMinScale;
        double zoomOutLimit = 6;
        double limitsScale = 0;  // 0: no limits box
        VzDRect limits{};
        double unitsPerPixelX = 0.2, unitsPerPixelY = 0.2;
        double originX = 0, originY = 100;
        VzDRect visible{0, 0, 100, 100};
        VzDRect zoomStack[kZoomStackSize]{};
        int32_t zoomStackCount = 0;
        VzDRect tempZoomKept{};
        bool tempZoomActive = false;
        bool locked = false;
    };

    CCoordSpace() = default;
    virtual ~CCoordSpace();
    CCoordSpace(const CCoordSpace&) = delete;
    CCoordSpace& operator=(const CCoordSpace&) = delete;

    // Stores a client size of 10..1 000 000 000 pixels each way (else false, nothing changes); with
    // `refit` the target rectangle is fitted into it again.
    bool SetClientSize(uint32_t width, uint32_t height, bool refit);
    // Stores the extents box and derives the zoom-out limit from it.
    void SetExtents(const VzDRect& rect);
    // Sets the box the view must stay over, or clears it (null, or a box without width or height).
    void SetLimitsBox(const VzDRect* rect);
    // The smallest units per pixel; false (and unchanged) below 1e-10 or when not a number.
    bool SetMinScale(double value);
    // Fits the target rectangle into the client area (minimum scale, limits box) and calls OnViewChanged.
    void ZoomToRect();

    // Keeps a copy of the whole state (false while one is held) / puts it back and drops it (false
    // without one). Off-screen renders show another area in between.
    bool SaveState();
    bool RestoreState();
    bool HasSavedState() const { return saved_ != nullptr; }
    void ClearZoomStack();

    bool PtInClient(VzPixelPoint p) const { return PtInClient(p.x, p.y); }
    bool PtInClient(int32_t x, int32_t y) const;
    VzPixelRect GetClientRect() const;

    // Pixel <-> drawing mapping. The pixel of a drawing point is the nearest whole pixel (halves round
    // up), clamped to the 32-bit range for points far outside the client area.
    VzDPoint PixelToDrawing(double px, double py) const;
    VzPixelPoint DrawingToPixel(double x, double y) const;
    // The exact (fractional) pixel position of a drawing point, for callers that keep sub-pixel accuracy.
    VzDPoint DrawingToPixelExact(double x, double y) const;

    const State& state() const { return s_; }
    double UnitsPerPixel() const { return s_.unitsPerPixelX; }
    const VzDRect& Visible() const { return s_.visible; }
    const VzDRect& Target() const { return s_.target; }
    bool IsLocked() const { return s_.locked; }
    void SetLocked(bool locked) { s_.locked = locked; }
    void SetPageBox(const VzDRect& rect) { s_.page = rect; }

protected:
    // Called at the end of every ZoomToRect: the window redraws, tells the host, remembers the view.
    virtual void OnViewChanged() = 0;

    State s_;

private:
    std::unique_ptr<State> saved_;
};
