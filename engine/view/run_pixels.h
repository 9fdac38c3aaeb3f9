#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "platform/dc.h"
#include "view/buffer_paint.h"

// Runs of drawing points turned into pixels and drawn on a device context: lines, one-pixel dots and
// even-odd filled areas. Every point is mapped to an exact (fractional) pixel position first; runs that
// leave the area of the view (grown by a margin wider than the pen) are clipped there in floating point,
// so the device context only ever sees small whole pixel coordinates, whatever the drawing coordinates.
// Repeated pixels are dropped before drawing (with a tolerance of 1, pixels within one pixel of the last
// kept one each way). No more than kMaxPixels pixels go to one call of the device context: longer lines
// are drawn in pieces, areas keep the rings that fit.
class VzRunPixels {
public:
    static constexpr size_t kMaxPixels = 64000;

    // While it lives, the device context is clipped to the mapping's view.
    VzRunPixels(VzDC& dc, const VzPixelMapping& mapping, int penWidth);
    ~VzRunPixels();
    VzRunPixels(const VzRunPixels&) = delete;
    VzRunPixels& operator=(const VzRunPixels&) = delete;

    // False when the mapping cannot place anything (units per pixel not above 0 or not finite).
    bool Usable() const { return usable_; }

    // The run as a polyline with the current pen; closed joins the last point to the first. A run that
    // keeps one pixel is drawn as that pixel.
    void Stroke(const CGePoint* points, size_t n, bool closed, int dropWithin);
    // One pixel with the current pen (the segment from it to the next pixel diagonally) when it is in view.
    void Dot(const CGePoint& p);

    // ---- filled areas: rings gathered, then filled together by the even-odd rule ----
    void BeginArea();
    // A ring of the area; one that keeps fewer than 2 pixels becomes a three-pixel triangle at its pixel.
    void AddRing(const CGePoint* points, size_t n, int dropWithin);
    bool AreaEmpty() const { return areaCounts_.empty(); }
    // Fills the gathered rings with the brush, no outline. An alpha below 255 blends the colour of a solid
    // brush over what is drawn; 0 draws nothing.
    void FillArea(const VzBrush& brush, uint8_t alpha);

    // The pixel a drawing point falls on, and whether it lies in the view.
    bool PixelInView(const CGePoint& p, VzPoint& pixel) const;

private:
    struct DPoint {
        double x, y;
    };
    DPoint Exact(const CGePoint& p) const;
    bool InClip(const DPoint& p) const;
    // Appends the pixel of an exact position to `out` unless it is within `dropWithin` of the last one
    // kept at or after index `from`.
    static void Keep(std::vector<VzPoint>& out, const DPoint& p, int dropWithin, size_t from = 0);
    // Draws the kept line pixels (more than one) and empties them; a piece of more than kMaxPixels is
    // drawn in parts that share their joining pixel.
    void FlushLine();
    // Clips the ring against the clip box (Sutherland-Hodgman) into ringExact_.
    void ClipRing(const CGePoint* points, size_t n);

    VzDC& dc_;
    VzPixelMapping map_;
    bool usable_ = false;
    int savedLevel_ = 0;  // the device context's save level to restore, 0 for none
    VzRect view_;                       // pixels that may be painted
    double cx0_, cy0_, cx1_, cy1_;      // the clip box: the view grown by the margin
    // Working arrays, kept from one painter to the next so that drawing allocates nothing once they have
    // grown; a painter made while another one works gets arrays of its own.
    struct Scratch {
        std::vector<VzPoint> line;        // pixels of the line being drawn
        std::vector<VzPoint> areaPoints;  // rings of the area being gathered
        std::vector<int> areaCounts;
        std::vector<DPoint> ringExact, ringTemp;
    };
    static Scratch& SharedScratch();
    static bool sharedScratchBusy_;
    std::unique_ptr<Scratch> ownScratch_;
    Scratch& scratch_;
    std::vector<VzPoint>& line_;
    std::vector<VzPoint>& areaPoints_;
    std::vector<int>& areaCounts_;
    std::vector<DPoint>& ringExact_;
    std::vector<DPoint>& ringTemp_;
};

// The style's line pen selected on the device context while it lives; the earlier pen afterwards.
class VzStylePenScope {
public:
    // A pen equal to the selected one is left as it is: a view paints most entities with the same pen.
    VzStylePenScope(VzDC& dc, const VzBufferPaintStyle& style) : dc_(dc), old_(dc.CurrentPen()) {
        const VzPen pen{style.penStyle, style.penWidth, style.penColor};
        changed_ = pen.style != old_.style || pen.width != old_.width || pen.color != old_.color;
        if (changed_)
            dc_.SelectPen(pen);
    }
    ~VzStylePenScope() {
        if (changed_)
            dc_.SelectPen(old_);
    }
    VzStylePenScope(const VzStylePenScope&) = delete;
    VzStylePenScope& operator=(const VzStylePenScope&) = delete;

private:
    VzDC& dc_;
    VzPen old_;
    bool changed_ = false;
};
