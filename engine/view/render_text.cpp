// Texts the view writes itself instead of painting their outlines: screen labels of single-line texts (a
// system font at a fixed pixel height), texts in a system face (at a pixel height, or scaled to the
// drawing) and multi-line texts, whose laid-out items are painted one by one, each in its own colour.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/geometry/angles.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "entities/layout/viewport.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polyline.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

constexpr COLORREF kTextWhite = 0xFFFFFF;
// Screen labels up to this many pixels high (and not turned) are written in the default GUI font.
constexpr int kGuiFontLabelPixels = 5;
// The face name of a system-font text is cut to this many characters.
constexpr size_t kMaxFaceChars = 31;

// Truncation toward zero into the int range; not a number gives 0.
int TruncToInt(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -2.0e9, 2.0e9)));
}

// An angle in radians as the font's escapement: tenths of a degree, rounded.
int EscapementOf(double radians) {
    return TruncToInt(radians * kDegreesPerRadian * 10.0 + 0.5);
}

// A pixel coordinate moved by a pixel offset, kept in the int range.
int Shifted(int32_t pixel, int64_t offset) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(pixel) + offset, INT32_MIN, INT32_MAX));
}

// The text alignment of a pixel-sized system-font text: its base line and middle rows both on the base
// line, its top row on the top.
uint32_t TextWinLabelAlign(uint8_t align) {
    switch (align) {
    case 1:
    case 4: return TA_BASELINE | TA_CENTER;
    case 2:
    case 5: return TA_BASELINE | TA_RIGHT;
    case 6: return TA_TOP | TA_LEFT;
    case 7: return TA_TOP | TA_CENTER;
    case 8: return TA_TOP | TA_RIGHT;
    default: return TA_BASELINE | TA_LEFT;
    }
}

// The font of a system-font text: its style's face, `height` (a cell height in pixels) and direction;
// stretched to the average width of the style's face times the width factor unless that factor is 1.
VzFontSpec TextWinFont(const VzDbTextStyle* style, double widthFactor, int height, double angle) {
    const double average = style && std::isfinite(style->avgWidthRatio) ? style->avgWidthRatio : 1.0;
    VzFontSpec font;
    font.face = style ? style->fontName.substr(0, kMaxFaceChars) : std::u16string();
    font.height = height;
    font.width = widthFactor == 1.0 ? 0 : std::max(TruncToInt(height * average * widthFactor + 0.5), 0);
    font.escapement = EscapementOf(angle);
    font.weight = FW_NORMAL;
    return font;
}

// The cap-height ratio of a style: the height of the capital I per unit of cell height (1 without a
// measured face).
double CapHeightRatio(const VzDbTextStyle* style) {
    const double r = style ? style->capHeightRatio : 1.0;
    return r > 0.0 && std::isfinite(r) ? r : 1.0;
}

// Whether a text of `chars` characters written at (x, y) in a font `pixels` high, stretched up to `stretch`
// times, can reach what the device context paints. No character is wider than two font heights, so a text
// at any angle stays within its length of its point; labels have no extents of their own to be culled by.
bool TextMayShow(const VzDC& dc, int x, int y, size_t chars, int pixels, double stretch) {
    const VzRect clip = dc.GetClipBox();
    if (clip.IsEmpty())
        return false;
    const VzPoint org = dc.GetViewportOrg();
    const double em = std::max(pixels, 1);
    const double reach = (double(chars) + 1.0) * 2.0 * em * std::max(stretch, 1.0) + em;
    const double px = double(x) + org.x, py = double(y) + org.y;
    return px >= clip.left - reach && px <= clip.right + reach && py >= clip.top - reach &&
           py <= clip.bottom + reach;
}

// The draw buffer the multi-line texts are painted from, one item at a time (GUI thread only).
VzDrawBuffer& ItemBuffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    return buffer;
}

}  // namespace

bool VzWindow::DrawTextEntity(VzDC& dc, VzDbEntity& e, bool preview, bool fast, const TransformLink* chain) {
    switch (e.type) {
    case kEntTypeText: {
        const auto& text = static_cast<const VzDbText&>(e);
        if (!text.IsLabel())
            return false;  // its glyph outlines, through its own draw operation
        DrawScreenText(dc, text, chain);
        return true;
    }
    case kEntTypeTextWin:
        DrawTextWin(dc, static_cast<const VzDbTextWin&>(e), preview, pens_.selectedLook, chain);
        return true;
    case kEntTypeMText:
        DrawMText(dc, static_cast<const VzDbMText&>(e), fast, chain);
        return true;
    default: return false;
    }
}

void VzWindow::DrawScreenText(VzDC& dc, const VzDbText& t, const TransformLink* chain) {
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // Labels align by their alignment byte as the hover text does by its kind: the middle row and the
    // aligned and fit alignments have no font alignment of their own and sit on the bottom of the text.
    dc.SetTextAlign(HoverAlignOfKind(t.align));
    dc.SetTextColor(pens_.lastEntityColor);
    const int height = TruncToInt(t.height);
    VzFontSpec font = DefaultGuiFont();
    if (t.rotation != 0.0 || height < -kGuiFontLabelPixels) {
        font = VzFontSpec{};
        font.face.clear();  // the system's plain sans-serif face
        font.height = height;
        font.escapement = EscapementOf(t.rotation);
        font.weight = FW_NORMAL;
    }
    double x = t.position.x, y = t.position.y;
    MapThroughChain(chain, x, y);
    const VzPixelPoint p = DrawingToPixel(x, y);
    const int at[2] = {Shifted(p.x, t.labelDx), Shifted(p.y, -int64_t(t.labelDy))};
    const int pixels = font.height < 0 ? -font.height : std::max(font.height, -DefaultGuiFont().height);
    if (!TextMayShow(dc, at[0], at[1], t.Text().size(), pixels, 1.0)) {
        dc.SetBkMode(oldMode);
        return;
    }
    const VzFontSpec oldFont = dc.SelectFont(font);
    dc.TextOut(at[0], at[1], t.Text());
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
}

void VzWindow::DrawTextWin(VzDC& dc, const VzDbTextWin& t, bool preview, bool selectedLook,
                           const TransformLink* chain) {
    const VzDbTextStyle* style = t.Style();
    const double r = CapHeightRatio(style);
    const double w = t.GetEffWidthFactor();

    if (t.IsLabel()) {  // a pixel size: the same while panning and in previews
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TextWinLabelAlign(t.align));
        dc.SetTextColor(pens_.lastEntityColor);
        const int cell = TruncToInt(std::fabs(t.height) / r + 0.5);
        double x = t.position.x, y = t.position.y;
        MapThroughChain(chain, x, y);
        const VzPixelPoint p = DrawingToPixel(x, y);
        // Moved by its pixel offsets, as a single-line label is (they are kept for this only).
        const int at[2] = {Shifted(p.x, t.labelDx), Shifted(p.y, -int64_t(t.labelDy))};
        if (TextMayShow(dc, at[0], at[1], t.Text().size(), cell, w)) {
            const VzFontSpec oldFont = dc.SelectFont(TextWinFont(style, w, cell, t.rotation));
            dc.TextOut(at[0], at[1], t.Text());
            dc.SelectFont(oldFont);
        }
        dc.SetBkMode(oldMode);
        return;
    }

    const bool outlineOnly = panning_ || preview;
    const auto& c = t.GetCorners();
    if ((t.IsSelected() && showSelection_) || selectedLook || outlineOnly) {
        CGePolyline box;
        for (const CGePoint& corner : c) {
            CGePoint q = corner;
            q.TransformByChain(chain);
            box.AddVertex(q);
        }
        // The entity's pen (or the selection's) as the buffer painters would take it.
        const VzBufferPaintStyle look = EntityPaintStyle();
        const VzPen oldPen = dc.SelectPen(VzPen{look.penStyle, look.penWidth, look.penColor});
        PaintPointBuffer(dc, box, true);
        dc.SelectPen(oldPen);
        if (outlineOnly)
            return;  // while panning and in previews only the box shows
    }

    CGePoint at = t.anchor;
    double angle = t.rotation, height = t.GetEffHeight();
    if (chain) {
        CGePoint c0 = c[0], c1 = c[1], c3 = c[3];
        c0.TransformByChain(chain);
        c1.TransformByChain(chain);
        c3.TransformByChain(chain);
        at = c0;
        angle = c0.AngleTo(c1);
        height = std::hypot(c3.x - c0.x, c3.y - c0.y);
    }
    const double p = UnitsPerPixel();
    const int cell = p > 0.0 ? TruncToInt(height / r / p + 0.5) : 0;
    // Below one pixel the font would fall back to its default size: such a text is too small to be seen.
    if (cell < 1)
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.SetTextColor(pens_.lastEntityColor);
    const VzFontSpec oldFont = dc.SelectFont(TextWinFont(style, w, cell, angle));
    const VzPixelPoint q = DrawingToPixel(at.x, at.y);
    dc.TextOut(q.x, q.y, t.Text());
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
}

COLORREF VzWindow::MTextItemColor(const VzDbMText& m, int32_t k) const {
    // The looks that colour every entity alike come first, as for any entity's pen.
    if (COLORREF uniform; UniformLookColor(uniform))
        return uniform;
    const VzDrawing* drawing = block_ ? drawing_ : nullptr;  // none: the drawing's colours are white
    const auto layerColor = [&]() -> uint32_t {
        if (const VzVpLayer* entry = ViewportLayerEntry(m))
            return entry->color;
        const VzDbLayer* layer = m.GetLayer();
        return layer ? layer->color : kColorForeground;
    };
    if (k == 257) {
        const uint32_t v = m.color;
        if (v == kColorByBlock)
            return pens_.byBlockColor;
        if (v == kColorByLayer) {
            const uint32_t l = layerColor();
            return l == kColorForeground ? settings_.foregroundColor : COLORREF(ColorToRgb(l, drawing));
        }
        return ColorToRgb(v, drawing);
    }
    if (k == 256)
        return ColorToRgb(layerColor(), drawing);
    if (k == 0)
        return pens_.byBlockFillColor;
    if (k == 7)
        return kTextWhite;
    if (k >= 1 && k <= 255)
        return GetPaletteEntry(k);
    return 0;  // above 257
}

void VzWindow::DrawMText(VzDC& dc, const VzDbMText& m, bool fast, const TransformLink* chain) {
    // Width and style as the entity's pen left them; the colour may change from item to item.
    const int32_t width = pens_.penWidth, penStyle = pens_.penStyle;
    const bool keep = (m.IsSelected() && showSelection_) || pens_.selectedLook;
    double scale = UnitsPerPixel();
    if (fast && rasterMode_ == 0 && EngineViewGlobals().panCoarseText)
        scale *= 3.0;
    const VzDRect v = Visible().Ordered();
    const CGeLine viewBox{v.x0, v.y0, v.x1, v.y1};
    VzDrawBuffer& buffer = ItemBuffer();
    // Every record is offered: one that draws nothing (a character of no height) does not end the text.
    for (size_t i = 0; i < m.records.size(); ++i) {
        buffer.Reset();
        buffer.scale = scale;
        buffer.chain = chain;
        buffer.coarse = false;
        buffer.segmentCount = -1;
        buffer.patternLength = 0.0;  // items are painted continuous
        buffer.viewBox = &viewBox;
        int16_t index = VzMTextChar::kColorByOwner;
        const bool built = m.BuildLineOutline(i, buffer, &index);
        buffer.viewBox = nullptr;
        buffer.chain = nullptr;
        if (!built || buffer.runCount == 0)
            continue;
        if (!keep) {
            const COLORREF color = MTextItemColor(m, uint16_t(index));
            if (color != pens_.penColor || width != pens_.penWidth || penStyle != pens_.penStyle) {
                pens_.lastEntityColor = color;
                pens_.penColor = color;
                pens_.penWidth = width;
                pens_.penStyle = penStyle;
            }
        }
        VzBufferPaintStyle style = EntityPaintStyle();
        style.mode = VzBufferPaintMode::kFull;
        PaintDrawBuffer(dc, buffer, style);
    }
}
