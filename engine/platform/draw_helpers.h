#pragma once

// Small drawing routines that views and dialogs share: the transparent blit, a three-pixel frame, point
// markers, and the engine's compiled-in bitmaps. Centres and rectangles are in the surface's pixels;
// filled shapes use the surface's brush, outlines its pen.

#include "platform/bitmap.h"
#include "platform/dc.h"

// The engine's compiled-in bitmap of that id, or null. 101: the corner where a view's two rulers meet.
inline constexpr int kEngineBitmapRulerCorner = 101;
const VzBitmap* EngineBitmap(int id);

// Draws the source's pixels from its origin, sw x sh stretched to w x h at (x, y), leaving out those of
// the transparent colour. False when nothing could be drawn (an empty source or size).
bool TransparentBltDyn(VzDC& target, int x, int y, int w, int h, const VzBitmap& source, int sw, int sh,
                       COLORREF transparent);

// The rectangle's outline three pixels thick: each edge as three one-pixel lines, at the edge and one
// pixel to either side (left - 1, left, left + 1, then the top, right and bottom edges).
void DrawThickRect(VzDC& dc, const VzRect& rect);

// The focus rectangle of a control's entry: every other pixel of the rectangle's outline inverted, starting
// at its top-left pixel, so that drawing it again takes it away.
void DrawFocusRect(VzDC& dc, const VzRect& rect);

// Radius 3: the octagon through (x-1, y-3), (x+1, y-3), (x+3, y-1), (x+3, y+1), (x+1, y+3), (x-1, y+3),
// (x-3, y+1), (x-3, y-1), filled and outlined as a path or outlined; any other radius the ellipse in the box
// (x-r, y-r)-(x+r+1, y+r+1), filled or outlined.
void DrawCircleMarker(VzDC& dc, int x, int y, int r, bool filled);
// The lines (x-r, y)-(x+r+1, y) and (x, y-r)-(x, y+r+1).
void DrawPlusMarker(VzDC& dc, int x, int y, int r);
// The diamond (x-r, y), (x, y-r), (x+r, y), (x, y+r), filled or outlined.
void DrawDiamondMarker(VzDC& dc, int x, int y, int r, bool filled);
// r = 0: the pixel (x, y); otherwise the square (x-r, y-r) .. (x+r, y+r), filled or outlined.
void DrawSquareMarker(VzDC& dc, int x, int y, int r, bool filled);

// Draws the engine bitmap `bitmapId` at (x, y), w x h: with the transparent colour left out, or copied
// when `transparent` is CLR_INVALID. Id 0 and unknown ids draw nothing.
void DrawResourceBitmap(VzDC& dc, int x, int y, int bitmapId, int w, int h, COLORREF transparent);
