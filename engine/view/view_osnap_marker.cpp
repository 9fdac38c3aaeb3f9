// The markers of the snap kinds, the aperture box, and what the cursor overlay draws of object snap.

#include <cmath>
#include <cstdint>

#include "database/snap_request.h"
#include "platform/dc.h"
#include "view/snap_marker.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

// Draws object-snap feedback over the view, in pixels. DrawSnapOverlay reads what the last
// ObjectSnap call left in lastSnapKind_ and lastSnapPoint_, maps that point to a pixel and passes
// it to DrawSnapMarker; the aperture corners go round the cursor instead. The shapes are polylines
// built from a centre and a half size s, so closed outlines repeat their first point.
constexpr int kCircleSides = 16;

// The offset scaled and truncated to whole pixels.
int Scaled(double factor, int s) { return int(factor * double(s)); }

// The modulo makes the last point equal the first, which closes the outline exactly. Truncation
// goes toward zero and so keeps the circle symmetric: radius 5 at 45 degrees gives 3.53, stored as
// 3, and -3 on the opposite side.
void Circle(VzDC& dc, const VzPoint& c, double radius) {
    VzPoint points[kCircleSides + 1];
    for (int i = 0; i <= kCircleSides; ++i) {
        const double a = 6.283185307179586 * double(i % kCircleSides) / kCircleSides;
        points[i] = VzPoint{c.x + int(radius * std::cos(a)), c.y + int(radius * std::sin(a))};
    }
    dc.Polyline(points, kCircleSides + 1);
}

void Line(VzDC& dc, int x0, int y0, int x1, int y1) {
    const VzPoint points[2] = {{x0, y0}, {x1, y1}};
    dc.Polyline(points, 2);
}

// The X of node and intersection markers.
void Cross(VzDC& dc, const VzPoint& c, int s) {
    // The far ends go one pixel beyond s because a GDI line leaves out its end pixel: with s = 5
    // around (20, 20) the line is given as (15, 15) to (26, 26) and shows up to (25, 25).
    Line(dc, c.x - s, c.y - s, c.x + s + 1, c.y + s + 1);
    Line(dc, c.x - s, c.y + s, c.x + s + 1, c.y - s - 1);
}

// The outlines of these five kinds do not pass through the centre; the dot marks the exact snap
// point there.
bool HasCentreDot(int32_t kind) {
    return kind == kSnapEnd || kind == kSnapMid || kind == kSnapCenter || kind == kSnapTangent ||
           kind == kSnapQuadrant;
}

}  // namespace

// A thin marker uses a one-pixel pen of colour 0, ignores color and gets no centre dot. An unknown
// kind draws nothing, but the old pen is still put back at the end.
void DrawSnapMarker(VzDC& dc, const VzPoint& c, int32_t kind, int32_t s, COLORREF color, bool thin) {
    const VzPen old = dc.SelectPen(thin ? VzPen{PS_SOLID, 1, 0} : VzPen{PS_SOLID, 2, color});
    const int x = c.x, y = c.y;
    bool drawn = true;
    switch (kind) {
    case kSnapNode:
        Cross(dc, c, s);
        Circle(dc, c, 0.9 * double(s));
        break;
    case kSnapEnd: {
        const VzPoint p[5] = {{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}, {x - s, y - s}};
        dc.Polyline(p, 5);
        break;
    }
    case kSnapMid: {
        const VzPoint p[4] = {{x, y - s}, {x - s, y + s}, {x + s, y + s}, {x, y - s}};
        dc.Polyline(p, 4);
        break;
    }
    case kSnapCenter:
        Circle(dc, c, double(s));
        break;
    case kSnapNear: {
        const VzPoint p[5] = {{x - s, y - s}, {x + s, y - s}, {x - s, y + s}, {x + s, y + s}, {x - s, y - s}};
        dc.Polyline(p, 5);
        break;
    }
    case kSnapIntersection:
        Cross(dc, c, s);
        break;
    case kSnapPerp: {
        const VzPoint corner[3] = {{x - s, y - s}, {x - s, y + s}, {x + s, y + s}};
        dc.Polyline(corner, 3);
        const VzPoint mark[3] = {{x - s, y}, {x, y}, {x, y + s}};
        dc.Polyline(mark, 3);
        break;
    }
    case kSnapTangent:
        Circle(dc, c, double(s));
        Line(dc, x - s, y - s, x + s + 1, y - s);
        break;
    case kSnapQuadrant: {
        const VzPoint p[5] = {{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}, {x - s, y}};
        dc.Polyline(p, 5);
        break;
    }
    case kSnapInsertion: {
        // The outline of two squares overlapping by a on each side of the centre. s = 10 gives a =
        // 2; s = 4 gives 0.8, cut to 0, and the squares then just touch at the centre.
        const int a = Scaled(0.2, s);
        const VzPoint p[9] = {{x - s, y - s}, {x + a, y - s}, {x + a, y - a}, {x + s, y - a}, {x + s, y + s},
                              {x - a, y + s}, {x - a, y + a}, {x - s, y + a}, {x - s, y - s}};
        dc.Polyline(p, 9);
        break;
    }
    default:
        drawn = false;
        break;
    }
    if (drawn && !thin && HasCentreDot(kind)) {
        dc.SetPixel(x, y, color);
        dc.SetPixel(x - 1, y, color);
        dc.SetPixel(x + 1, y, color);
        dc.SetPixel(x, y - 1, color);
        dc.SetPixel(x, y + 1, color);
    }
    dc.SelectPen(old);
}

// h is the half size in pixels. The ticks point outward, so the area inside the box stays clear.
void DrawApertureCorners(VzDC& dc, const VzPoint& c, int32_t h) {
    const int cx = c.x, cy = c.y;
    const VzPoint ticks[4][3] = {
        {{cx + h + 2, cy + h}, {cx + h, cy + h}, {cx + h, cy + h + 3}},
        {{cx + h + 2, cy - h}, {cx + h, cy - h}, {cx + h, cy - h - 3}},
        {{cx - h - 2, cy - h}, {cx - h, cy - h}, {cx - h, cy - h - 3}},
        {{cx - h - 2, cy + h}, {cx - h, cy + h}, {cx - h, cy + h + 3}},
    };
    for (const auto& tick : ticks)
        dc.Polyline(tick, 3);
}

void VzWindow::DrawSnapOverlay(VzDC& dc) { DrawSnapOverlay(dc, cursorPixel_); }

void VzWindow::DrawSnapOverlay(VzDC& dc, VzPixelPoint cursor) {
    const VzViewGlobals& g = EngineViewGlobals();
    // The same osnapAperture, multiplied by the units per pixel, bounds the entity search in
    // ObjectSnap, so the corners show its true reach.
    if (g.osnapApertureShown)
        DrawApertureCorners(dc, VzPoint{cursor.x, cursor.y}, g.osnapAperture);
    if (g.osnapMarkers && lastSnapKind_ != 0) {
        // Mapped anew at each drawing, so the marker stays on its drawing point when the view is
        // panned or zoomed.
        const VzPixelPoint p = DrawingToPixel(lastSnapPoint_.x, lastSnapPoint_.y);
        DrawSnapMarker(dc, VzPoint{p.x, p.y}, lastSnapKind_, g.osnapMarkerSize, COLORREF(g.osnapMarkerColor),
                       false);
    }
}
