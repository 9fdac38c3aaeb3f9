#pragma once

// The pens and brushes a host makes for its paint calls. Each belongs to the view it was made in and lives
// until that view's paint ends (the render pass, the draw-cursor event, the grip-drag overlay) or the view
// is destroyed; a host makes and selects them again in every paint.

#include <cstdint>

#include "foundation/qy_object.h"
#include "platform/dc.h"

// Family tags of the paint objects.
inline constexpr uint16_t kQyTagPaintPen = 55382;
inline constexpr uint16_t kQyTagPaintBrush = 27753;

// The brush record's colour before any brush was selected ("no paint brush").
inline constexpr COLORREF kNoPaintBrushColor = 123456789;

// A pen: the host's id in the key and the pen the surface draws with.
class CPaintPen : public CQyObject {
public:
    // A pen of exactly this style, pixel width and colour.
    CPaintPen(uint64_t id, int style, int widthPixels, COLORREF color)
        : CQyObject(id, 0, kQyTagPaintPen), pen{style, widthPixels, color} {}

    void Select(VzDC& dc) const { dc.SelectPen(pen); }

    VzPen pen;
};

// A brush: the host's id in the key, its colour, style (0 solid, 1..6 hatches) and alpha (255 opaque).
class CPaintBrush : public CQyObject {
public:
    // Styles 1..6 hatch in the colour (alpha 255); any other style is solid with the alpha when it is
    // 1..254, else opaque.
    CPaintBrush(uint64_t id, COLORREF color, int32_t style, int32_t alpha);

    void Select(VzDC& dc) const { dc.SelectBrush(brush); }

    COLORREF color;
    int32_t style;
    int32_t alpha;
    VzBrush brush;
};

// The pixel width and surface style of a paint pen (the rules of VzWindow::CreatePaintPen once the view's
// state is known). `unitsPerPixel` is the screen's or the printer's; `printing` makes near-white colours
// black.
struct VzPaintPenInput {
    double width = 0.0;        // drawing units, or -n pixels
    int32_t style = 0;         // 1..4 dashed kinds, with width 0 only
    bool thinWhilePanning = false;
    bool printing = false;
    int32_t lineweightMode = 0;
    double lineweightScale = 0.2;
    double unitsPerPixel = 1.0;
};
int PaintPenStyle(double width, int32_t style);
int PaintPenWidth(const VzPaintPenInput& in);
