/*
 * Draws frames, point markers and the engine's own bitmaps through the device context it is given,
 * with the pen and brush already selected there. The routines keep no state between calls. The
 * outlines rely on a polyline leaving out its end point, which is why some lines run one pixel
 * further than the shape.
 */
#include "platform/draw_helpers.h"

bool TransparentBltDyn(VzDC& target, int x, int y, int w, int h, const VzBitmap& source, int sw, int sh,
                       COLORREF transparent) {
    return target.TransparentBlt(x, y, w, h, source, 0, 0, sw, sh, transparent);
}

void DrawFocusRect(VzDC& dc, const VzRect& r) {
    if (r.IsEmpty())
        return;
    // Walks the outline once, clockwise from the top-left pixel; each pixel is met once, so a corner is
    // not inverted twice.
    auto dot = [&dc](int x, int y) { dc.InvertRect(VzRect{x, y, x + 1, y + 1}); };
    const int right = r.right - 1, bottom = r.bottom - 1;
    // The count runs on through all four sides, so the alternation does not restart at a corner.
    // In a rectangle 4 wide, the top uses 0 to 3 and the right side goes on with 4.
    int n = 0;
    for (int x = r.left; x <= right; ++x, ++n)
        if (n % 2 == 0)
            dot(x, r.top);
    for (int y = r.top + 1; y <= bottom; ++y, ++n)
        if (n % 2 == 0)
            dot(right, y);
    // Without the test on bottom, a rectangle one row high would be walked back over its only row,
    // inverting dots a second time and so erasing them. The left side has the same guard for a
    // single column.
    for (int x = right - 1; x >= r.left && bottom > r.top; --x, ++n)
        if (n % 2 == 0)
            dot(x, bottom);
    for (int y = bottom - 1; y > r.top && right > r.left; --y, ++n)
        if (n % 2 == 0)
            dot(r.left, y);
}

void DrawThickRect(VzDC& dc, const VzRect& r) {
    for (int o = -1; o <= 1; ++o) {
        const VzPoint edge[2] = {{r.left + o, r.top}, {r.left + o, r.bottom}};
        dc.Polyline(edge, 2);
    }
    for (int o = -1; o <= 1; ++o) {
        const VzPoint edge[2] = {{r.left, r.top + o}, {r.right, r.top + o}};
        dc.Polyline(edge, 2);
    }
    for (int o = -1; o <= 1; ++o) {
        const VzPoint edge[2] = {{r.right + o, r.top}, {r.right + o, r.bottom}};
        dc.Polyline(edge, 2);
    }
    for (int o = -1; o <= 1; ++o) {
        const VzPoint edge[2] = {{r.left, r.bottom + o}, {r.right, r.bottom + o}};
        dc.Polyline(edge, 2);
    }
}

void DrawCircleMarker(VzDC& dc, int x, int y, int r, bool filled) {
    if (r == 3) {
        const VzPoint octagon[9] = {{x - 1, y - 3}, {x + 1, y - 3}, {x + 3, y - 1}, {x + 3, y + 1}, {x + 1, y + 3},
                                    {x - 1, y + 3}, {x - 3, y + 1}, {x - 3, y - 1}, {x - 1, y - 3}};
        if (filled) {
            dc.BeginPath();
            // Polygon closes the shape itself and takes 8 points; the outline needs the ninth,
            // which repeats the first.
            dc.Polygon(octagon, 8);
            dc.EndPath();
            dc.StrokeAndFillPath();
        } else {
            dc.Polyline(octagon, 9);
        }
        return;
    }
    if (filled)
        dc.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
    else
        dc.Arc(x - r, y - r, x + r + 1, y + r + 1, x + r, y, x + r, y);
}

void DrawPlusMarker(VzDC& dc, int x, int y, int r) {
    const VzPoint across[2] = {{x - r, y}, {x + r + 1, y}};
    const VzPoint down[2] = {{x, y - r}, {x, y + r + 1}};
    dc.Polyline(across, 2);
    dc.Polyline(down, 2);
}

void DrawDiamondMarker(VzDC& dc, int x, int y, int r, bool filled) {
    const VzPoint diamond[5] = {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
    if (filled)
        dc.Polygon(diamond, 4);
    else
        dc.Polyline(diamond, 5);
}

void DrawSquareMarker(VzDC& dc, int x, int y, int r, bool filled) {
    if (r == 0) {
        // The end point is left out, so this short diagonal marks a single pixel.
        const VzPoint dot[2] = {{x, y}, {x + 1, y + 1}};
        dc.Polyline(dot, 2);
        return;
    }
    const VzPoint square[5] = {{x - r, y - r}, {x - r, y + r}, {x + r, y + r}, {x + r, y - r}, {x - r, y - r}};
    if (filled)
        dc.Polygon(square, 4);
    else
        dc.Polyline(square, 5);
}

void DrawResourceBitmap(VzDC& dc, int x, int y, int bitmapId, int w, int h, COLORREF transparent) {
    if (bitmapId == 0)
        return;
    const VzBitmap* picture = EngineBitmap(bitmapId);
    if (!picture)
        return;
    // w x h is the source size as well, so nothing is scaled. If the transparent drawing fails,
    // the plain copy below takes its place.
    if (transparent != CLR_INVALID && TransparentBltDyn(dc, x, y, w, h, *picture, w, h, transparent))
        return;
    dc.BitBlt(x, y, w, h, *picture, 0, 0, SRCCOPY);
}
