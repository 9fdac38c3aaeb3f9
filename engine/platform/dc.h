#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/win_defs.h"

// A drawing surface with the state and the calls that the engine's drawing code is written against: a pen,
// a brush, a font, text and background colours, a binary raster operation, clipping, paths and blits. It
// draws into a VzBitmap (a window's back buffer, a memory picture, a print page) that outlives it.
//
// Pixel rules, kept exactly because views and dialogs rely on them:
// - a line or polyline drawn with a one-pixel pen paints every pixel of the path except its last point;
// - a polygon or rectangle fills the pixels inside it (a pixel stands for the point of its coordinates, as
//   the end of a line does), excluding the right and bottom edges; polygons fill by the fill mode
//   (alternate: even-odd; winding: non-zero);
// - every pixel a one-pixel pen or a fill paints is combined with the pixel below by the raster operation,
//   once (so drawing the same figure twice with R2_NOTXORPEN or R2_XORPEN restores the picture);
// - Rectangle(l, t, r, b) outlines the pixels l .. r-1 and t .. b-1 (without a pen its brush fills them
//   all); FillRect fills the same pixels with its brush, whatever the raster operation;
// - where the sides of a one-pixel outline cross or meet at a sharp point, each side paints its own
//   pixels, so such a pixel meets the raster operation once per side;
// - text is placed by the alignment flags: x is the left edge, centre or right edge of the text's advance
//   and y its top, base line or bottom (TA_TOP / TA_BASELINE / TA_BOTTOM); with an opaque background the
//   text's box is filled with the background colour first.
// Coordinates are device pixels of the bitmap; nothing is drawn outside it or outside the clip region.

struct VzPoint {
    int x = 0;
    int y = 0;
};
struct VzSize {
    int cx = 0;
    int cy = 0;
};
// A rectangle; right and bottom are outside it.
struct VzRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct VzPen {
    int style = PS_SOLID;  // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME
    int width = 1;         // pixels; 0 counts as 1
    COLORREF color = 0;
};

struct VzBrush {
    int style = BS_SOLID;  // BS_SOLID, BS_NULL, BS_HATCHED
    int hatch = HS_HORIZONTAL;  // HS_... when hatched: lines of the colour, gaps left as they are (transparent
                                // background) or in the background colour (opaque background)
    COLORREF color = 0xFFFFFF;
};

struct VzFontSpec {
    std::u16string face = u"MS Shell Dlg";  // resolved through the system's font matching
    int height = -11;     // < 0: character height in pixels; > 0: cell height (ascent + descent); 0: default
    int width = 0;        // average character width; 0: the face's own proportions
    int escapement = 0;   // direction of the base line, tenths of a degree counter-clockwise
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct VzTextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// Where and how an engine bitmap is laid onto a surface (VzDC::DrawDibPlaced). Positions are device
// coordinates in which pixel k spans k .. k + 1 (its centre at k + 0.5), the viewport origin not yet added:
// the picture's top-left corner lands at (x, y), its top edge runs along (acrossX, acrossY) and its left
// edge, top to bottom, along (downX, downY). Turned, mirrored and sheared placements are all allowed.
struct VzDibPlacement {
    double x = 0.0;
    double y = 0.0;
    double acrossX = 0.0;
    double acrossY = 0.0;
    double downX = 0.0;
    double downY = 0.0;
    uint32_t mode = 0;               // 0 opaque, 1 leaving out `transparent`, 2 blended with `alpha`
    COLORREF transparent = 0xFFFFFF;  // 0x00BBGGRR
    uint8_t alpha = 255;
};

class VzDC {
public:
    // A surface on `target`, which must outlive it. Initial state: black one-pixel solid pen, white solid
    // brush, the default GUI font, black text on a white opaque background, TA_LEFT | TA_TOP, R2_COPYPEN,
    // ALTERNATE fill, COLORONCOLOR stretching, no clipping, current position (0, 0).
    explicit VzDC(VzBitmap& target);
    ~VzDC();
    VzDC(const VzDC&) = delete;
    VzDC& operator=(const VzDC&) = delete;

    VzBitmap& Target();
    const VzBitmap& Target() const;

    // ---- State (each setter returns the previous value) ----
    VzPen SelectPen(const VzPen& pen);
    VzBrush SelectBrush(const VzBrush& brush);
    VzFontSpec SelectFont(const VzFontSpec& font);
    VzPen CurrentPen() const;
    VzBrush CurrentBrush() const;
    VzFontSpec CurrentFont() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);             // TRANSPARENT or OPAQUE
    uint32_t SetTextAlign(uint32_t flags);  // TA_...
    int SetROP2(int rop);                // R2_...
    int SetPolyFillMode(int mode);       // ALTERNATE or WINDING
    int SetStretchBltMode(int mode);     // COLORONCOLOR, HALFTONE ...
    VzPoint SetViewportOrg(int x, int y);  // offset added to every coordinate drawn
    VzPoint GetViewportOrg() const;
    // Saves the whole state (including clipping); RestoreDC(-1) goes back to the last save, RestoreDC(n) to
    // the save that returned n. SaveDC returns the new save level (1, 2, ...).
    int SaveDC();
    bool RestoreDC(int level);

    // ---- Lines and figures ----
    VzPoint MoveTo(int x, int y);
    bool LineTo(int x, int y);
    VzPoint CurrentPosition() const;
    bool Polyline(const VzPoint* points, int count);
    bool PolyPolyline(const VzPoint* points, const int* counts, int polylines);
    bool Polygon(const VzPoint* points, int count);
    bool PolyPolygon(const VzPoint* points, const int* counts, int polygons);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise elliptic arc of the box from the radial through (x1, y1) to the one through (x2, y2).
    bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    bool Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    COLORREF SetPixel(int x, int y, COLORREF color);  // the colour set, CLR_INVALID outside or clipped
    COLORREF GetPixel(int x, int y) const;            // CLR_INVALID outside the bitmap
    void FillRect(const VzRect& rect, const VzBrush& brush);
    void FillSolidRect(const VzRect& rect, COLORREF color);
    void FrameRect(const VzRect& rect, const VzBrush& brush);  // one-pixel frame inside the rectangle
    void InvertRect(const VzRect& rect);

    // ---- Text ----
    bool TextOut(int x, int y, std::u16string_view text);
    // With ETO_OPAQUE the rectangle is filled with the background colour; with ETO_CLIPPED the text is
    // clipped to it. The rectangle may be null.
    bool ExtTextOut(int x, int y, uint32_t options, const VzRect* rect, std::u16string_view text);
    // Lines of text in a rectangle (DT_...); returns the height of the text. DT_CALCRECT only measures and
    // widens or heightens the rectangle.
    int DrawText(std::u16string_view text, VzRect& rect, uint32_t format);
    VzSize GetTextExtent(std::u16string_view text) const;
    VzTextMetrics GetTextMetrics() const;

    // ---- Clipping (in device pixels; the viewport origin does not move the clip) ----
    int SelectClipRect(const VzRect* rect);  // null: no clipping
    int IntersectClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    // Combines the clip region with a polygon (fill mode ALTERNATE or WINDING) by RGN_AND, RGN_OR, RGN_DIFF
    // or RGN_COPY. Returns the region kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or RGN_ERROR.
    int SelectClipPolygon(const VzPoint* points, int count, int fillMode, int combine);
    VzRect GetClipBox() const;  // the bounds of what can be painted (the whole bitmap without clipping)
    // The same two in drawing coordinates, as the figures take them (the viewport origin added to the
    // rectangle, taken off the box): for a painter that works wherever the surface's origin is put.
    int IntersectDrawingClipRect(int left, int top, int right, int bottom);
    VzRect GetDrawingClipBox() const;
    bool PtVisible(int x, int y) const;  // a drawing coordinate (the viewport origin added), as SetPixel

    // ---- Paths: MoveTo, LineTo, Polyline, Polygon, Rectangle and Ellipse between BeginPath and EndPath
    // record figures instead of drawing them ----
    bool BeginPath();
    bool EndPath();
    bool CloseFigure();
    bool AbortPath();
    bool StrokePath();
    bool FillPath();
    bool StrokeAndFillPath();
    bool SelectClipPath(int combine);

    // ---- Blits from another surface's bitmap (or this one's) ----
    bool BitBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, uint32_t rop);
    bool StretchBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw, int sh,
                    uint32_t rop);
    // Copies the source except its pixels of the transparent colour, stretched to the target size.
    bool TransparentBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw,
                        int sh, COLORREF transparent);
    // Blends the source over the target: each source pixel weighted by `constantAlpha` (0..255) and, when
    // `perPixelAlpha`, by its own alpha as a premultiplied colour.
    bool AlphaBlend(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw,
                    int sh, uint8_t constantAlpha, bool perPixelAlpha);
    // Draws an engine bitmap of any depth (bottom-up or top-down rows) stretched into the rectangle, opaque;
    // the source rectangle's rows of a bottom-up picture are counted from its bottom row. The picture's
    // rows are read as they are needed, never copied whole.
    bool StretchDIBits(int x, int y, int width, int height, int sx, int sy, int sw, int sh, const CQyDib& dib,
                       uint32_t rop);
    // Draws an engine bitmap onto the parallelogram of `where` (see VzDibPlacement) with nearest sampling:
    // each target pixel whose centre falls on the picture takes the picture pixel under that centre. Only
    // the target pixels inside the bitmap and the clip region are visited, so the cost follows the pixels
    // drawn, not the picture's size, and nothing of the picture is copied or converted. False for a
    // picture without readable pixels or a degenerate or non-finite placement.
    bool DrawDibPlaced(const CQyDib& dib, const VzDibPlacement& where);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Keeps the device context's pen and brush and selects them again when it goes out of scope.
class VzSavedPenBrush {
public:
    explicit VzSavedPenBrush(VzDC& dc) : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()) {}
    ~VzSavedPenBrush() {
        dc_.SelectPen(pen_);
        dc_.SelectBrush(brush_);
    }
    VzSavedPenBrush(const VzSavedPenBrush&) = delete;
    VzSavedPenBrush& operator=(const VzSavedPenBrush&) = delete;

private:
    VzDC& dc_;
    VzPen pen_;
    VzBrush brush_;
};

// A system colour (COLOR_...) of the toolkit's palette.
COLORREF GetSysColor(int index);
// The default GUI font (the face and size of dialogs).
VzFontSpec DefaultGuiFont();
