// The host's paint texts: a text line with the engine-wide paint text settings, a text fitted between two
// points and a text along a circle, drawn as character outlines (filled where the font allows it) or, when
// they would be too small to read, as character cells.

#include <algorithm>
#include <cmath>

#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/geometry/polygon_list.h"
#include "service/paint_settings.h"
#include "view/paint_text_layout.h"
#include "view/view_window.h"

namespace paint_text {

constexpr double kTwoPi = 6.283185307179586;
constexpr uint32_t kBlank = 32;

double NormalizedAngle(double a) {
    if (!std::isfinite(a))
        return 0.0;
    // fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -90 degrees
    // becomes 270.
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

// The polygons of one glyph at the placement.
void GlyphPolygons(const CQyGlyph& glyph, const VzTextPlace& place, int level, PolygonList& out) {
    PolygonListClear(out);
    for (uint32_t k = 0;; ++k) {
        // The item is added before it is known whether polygon k exists; when TextToPolygons
        // reports none, the empty item is taken out again and the loop ends.
        CItemPline* item = AddPolygonItem(out, 0);
        if (!TextToPolygons(glyph, place, k, *item, level)) {
            out.Delete(item);
            break;
        }
        if (level <= 0)
            break;  // the one cell rectangle
    }
}

// Whether the glyph at the placement may reach the box: its cell (level 0) or the box of the cell and all
// its points (control points bound their curves), mapped at its four corners.
bool GlyphMayReach(const CQyGlyph& glyph, const VzTextPlace& place, int level, const CGeLine& box) {
    // The cell is one unit high and runs from 0 to the glyph's right edge; min and max keep the
    // box ordered if that edge is negative.
    double x0 = std::min(glyph.right, 0.0), y0 = 0.0, x1 = std::max(glyph.right, 0.0), y1 = 1.0;
    if (level > 0)
        for (const CGePoint& p : glyph.points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    CGePoint corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    place.MapPoints(corners, 4);
    // The upright box around the mapped corners can be larger than a turned glyph, so the test may
    // let an unseen glyph through but does not drop one that shows.
    double l = corners[0].x, r = l, b = corners[0].y, t = b;
    for (const CGePoint& c : corners) {
        l = std::min(l, c.x), r = std::max(r, c.x);
        b = std::min(b, c.y), t = std::max(t, c.y);
    }
    return r >= box.x1 && l <= box.x2 && t >= box.y1 && b <= box.y2;
}

}  // namespace paint_text

// Reads one code point at `pos`, which must be inside the text, and moves `pos` past it. A
// surrogate pair is joined: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired
// surrogate is returned as it stands.
uint32_t NextTextCode(std::u16string_view text, size_t& pos) {
    const uint32_t c = text[pos++];
    if (c >= 0xD800 && c < 0xDC00 && pos < text.size()) {
        const uint32_t low = text[pos];
        if (low >= 0xDC00 && low < 0xE000) {
            ++pos;
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

// Calls `each` once per drawn glyph with a list that is refilled for the next one, so the callback
// must not keep it. A null `visible` turns culling off, which measuring relies on.
void WalkPaintText(CQyFont& font, const VzPaintSettings& s, const CGePoint& start, double angle,
                   std::u16string_view text, int level, const std::function<void(PolygonList&)>& each,
                   const CGeLine* visible) {
    PolygonList polygons;
    CGePoint pen = start;
    VzTextPlace place;
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t code = NextTextCode(text, pos);
        const CQyGlyph* glyph = font.GetGlyph(code, true);
        // A character without a glyph takes no room: the pen stays where it is.
        if (!glyph)
            continue;
        place.Set(pen, s.textHeight, s.textWidthScale, angle, s.textOblique, s.textUpsideDown, s.textBackward,
                  s.textSpacing);
        if (code != paint_text::kBlank && (!visible || paint_text::GlyphMayReach(*glyph, place, level, *visible))) {
            paint_text::GlyphPolygons(*glyph, place, level, polygons);
            if (!polygons.IsEmpty())
                each(polygons);
        }
        // Blanks and culled glyphs still advance the pen, or the glyphs after them would shift.
        glyph->AdvancePen(pen, place);
    }
    PolygonListClear(polygons);
}

CQyFont* VzWindow::PaintTextFont() const {
    if (CQyFont* font = PaintFont())
        return font;
    return GetLoadedFont(EngineFonts(), 0);
}

// Picks the outline detail from the text's height in pixels; 0 means plain cells. Height 10 at
// 0.25 units per pixel gives 40 steps and level 2; with the coarse panning pixel of 0.75 it gives
// 13 and level 1.
int VzWindow::PaintTextLevel(double height) const {
    double pixel = UnitsPerPixel();
    if (panning_ && EngineViewGlobals().panCoarseText)
        pixel *= 3.0;
    const double steps = pixel > 0.0 ? height / pixel + 0.5 : 0.0;
    if (!(steps >= 9.0))  // also not a number
        return 0;
    const double limits[] = {20.0, 50.0, 150.0, 450.0, 1000.0, 1500.0};
    const double n = std::trunc(steps);
    for (int i = 0; i < 6; ++i)
        if (n <= limits[i])
            return i + 1;
    return 7;
}

// Lays the text out unrotated from the origin with the engine-wide settings, so width and height
// are the largest x and y of the cells. Blanks produce no cells: trailing ones add nothing, and a
// text of blanks alone returns false with both at 0.
bool VzWindow::MeasurePaintText(CQyFont& font, std::u16string_view text, double& width, double& height) const {
    bool any = false;
    width = height = 0.0;
    WalkPaintText(font, EnginePaintSettings(), CGePoint{0.0, 0.0}, 0.0, text, 0, [&](PolygonList& cells) {
        for (const CItemPline* item = FirstPolygonItem(cells); item; item = NextPolygonItem(item))
            for (const CGeVertex* v = item->First(); v; v = v->Next()) {
                // The first vertex sets the values instead of being compared with the initial 0,
                // so extents that are negative throughout are kept.
                width = any ? std::max(width, v->x) : v->x;
                height = any ? std::max(height, v->y) : v->y;
                any = true;
            }
    });
    return any;
}

void VzWindow::DrawPaintPolygons(VzDC& dc, const PolygonList& polygons, bool fill, bool testVisible) {
    if (testVisible) {
        CGeLine box;
        PolygonListExtents(polygons, box);
        const VzDRect v = Visible().Ordered();
        // Written as a negation so that extents that are not numbers are skipped too.
        if (!(box.x2 >= v.x0 && box.x1 <= v.x1 && box.y2 >= v.y0 && box.y1 <= v.y1))
            return;
    }
    if (fill)
        PaintMpgonFilled(dc, polygons, true, EnginePaintSettings().textFillBorder);
    else
        PaintMpgonOutline(dc, polygons);
}

void VzWindow::DrawPaintText(VzDC& dc, double x, double y, std::u16string_view text) {
    CQyFont* font = PaintTextFont();
    if (!font || text.empty())
        return;
    const VzPaintSettings& s = EnginePaintSettings();
    const int level = PaintTextLevel(s.textHeight);
    // Level 0 cells are drawn as outlines only, even when filling is on.
    const bool fill = s.textFilled && font->filled && level > 0;
    CGePoint start{x, y};
    if (s.textAlign >= 1 && s.textAlign <= 8) {
        double w = 0.0, h = 0.0;
        MeasurePaintText(*font, text, w, h);
        const double fx[] = {0.5, 1.0, 0.0, 0.5, 1.0, 0.0, 0.5, 1.0};
        const double fy[] = {0.0, 0.0, 0.5, 0.5, 0.5, 1.0, 1.0, 1.0};
        // The tables hold the share of the text's size to step back from (x, y). Alignment 4 is
        // the centre: a 20 x 4 text at (100, 50) starts at (90, 48). Alignments outside 1..8 start
        // at the point itself.
        start = CGePoint{x - w * fx[s.textAlign - 1], y - h * fy[s.textAlign - 1]};
        // The size was measured unrotated, so the shifted start has to be turned about the anchor
        // to match the rotated text.
        if (s.textAngle != 0.0)
            start.RotateAbout(CGePoint{x, y}, s.textAngle);
    }
    const VzDRect v = Visible().Ordered();
    const CGeLine box{v.x0, v.y0, v.x1, v.y1};
    WalkPaintText(
        *font, s, start, s.textAngle, text, level,
        [&](PolygonList& polygons) { DrawPaintPolygons(dc, polygons, fill, true); }, &box);
}

void VzWindow::DrawPaintText2(VzDC& dc, double x1, double y1, double x2, double y2, int32_t align,
                              std::u16string_view text) {
    const double d = std::hypot(x2 - x1, y2 - y1);
    if (!(d > 0.0) || !std::isfinite(d) || (align != 11 && align != 12))
        return;
    CQyFont* font = PaintTextFont();
    if (!font)
        return;
    double w = 0.0, h = 0.0;
    MeasurePaintText(*font, text, w, h);
    if (!(w > 0.0) || !(h > 0.0))
        return;
    VzPaintSettings& s = EnginePaintSettings();
    // DrawPaintText reads the engine-wide settings, so the fit is made by changing them for one
    // call; the four changed fields are put back afterwards.
    const VzPaintSettings kept = s;
    s.textAlign = 0;
    // The text must be measured before this point, as the factor d / w relates to the unchanged
    // settings. With points 30 apart and a measured width of 20 it is 1.5: alignment 11 enlarges
    // the whole text, 12 only stretches its width.
    s.textAngle = paint_text::NormalizedAngle(std::atan2(y2 - y1, x2 - x1));
    if (align == 11)
        s.textHeight *= d / w;
    else
        s.textWidthScale *= d / w;
    DrawPaintText(dc, x1, y1, text);
    s.textAlign = kept.textAlign;
    s.textAngle = kept.textAngle;
    s.textHeight = kept.textHeight;
    s.textWidthScale = kept.textWidthScale;
}

void VzWindow::DrawPaintArcText(VzDC& dc, std::u16string_view text, double cx, double cy, double radius,
                                double angle, bool clockwise, double height, double widthFactor, int32_t align) {
    if (!(widthFactor >= 0.1 && widthFactor <= 10.0))
        widthFactor = 1.0;
    // Without a circle of positive radius (and, counterclockwise, a positive inner radius to scale the
    // advances by) there is nothing to lay the text along.
    const double base = clockwise ? radius : radius + height;
    if (!(height > 0.0) || !(base > 0.0) || !(radius > 0.0) || !std::isfinite(base) ||
        !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle))
        return;
    CQyFont* font = PaintTextFont();
    if (!font || text.empty())
        return;
    const VzPaintSettings& s = EnginePaintSettings();
    const int level = PaintTextLevel(height);
    const bool fill = s.textFilled && font->filled && level > 0;
    // Counterclockwise baselines lie on the outer circle, radius + height, with the letters' tops
    // pointing inward. Scaling the advances by m keeps the spacing of the inner circle: with
    // radius 10 and height 2, an advance of 1 becomes 1.2, and 1.2 / 12 is the same angle as 1 /
    // 10.
    const double m = clockwise ? 1.0 : (radius + height) / radius;
    const double hw = height * widthFactor;
    const double spacing = s.textSpacing > 0.0 ? s.textSpacing : 0.0;

    double offset = 0.0;
    if (align != 0) {
        double length = 0.0;
        for (size_t pos = 0; pos < text.size();) {
            const uint32_t code = NextTextCode(text, pos);
            const CQyGlyph* glyph = font->GetGlyph(code, true);
            if (!glyph)
                continue;
            // The last character counts only to its right edge, so the space after it does not
            // push the text off its alignment.
            const double cell = pos >= text.size() ? glyph->right : glyph->advance;
            length += hw * cell * (1.0 + spacing);
        }
        // Alignment 1 centres the text on `angle`, any other nonzero value ends it there, and 0
        // starts it there.
        offset = (align == 1 ? length / 2.0 : length) * m;
    }

    const double sense = clockwise ? -1.0 : 1.0;
    PolygonList polygons;
    VzTextPlace place;
    double run = 0.0;
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t code = NextTextCode(text, pos);
        const CQyGlyph* glyph = font->GetGlyph(code, true);
        if (!glyph)
            continue;
        if (code != paint_text::kBlank) {
            const double k = hw * glyph->right;
            // phi is the angle at the glyph's left edge and psi the one at its middle. Dividing a
            // length along the circle by its radius gives radians.
            const double phi = angle + sense * (run - offset) / base;
            const double psi = paint_text::NormalizedAngle(angle + sense * (run - offset + k / 2.0) / base);
            // A flat glyph is a chord whose middle dips inside the circle by this much; the origin
            // is moved outward along psi by the same amount, so the middle of the baseline touches
            // the circle.
            const double sagitta = base * (1.0 - std::cos(k / (2.0 * base)));
            const CGePoint origin{cx + base * std::cos(phi) + sagitta * std::cos(psi),
                                  cy + base * std::sin(phi) + sagitta * std::sin(psi)};
            // The glyph is built upright at the origin and only then turned and moved. Oblique,
            // upside-down and backward settings are not applied, and spacing is 0 because `run`
            // adds it.
            place.Set(CGePoint{0.0, 0.0}, height, widthFactor, 0.0, 0.0, false, false, 0.0);
            paint_text::GlyphPolygons(*glyph, place, level, polygons);
            // A quarter turn back from psi points the glyph's top away from the centre, a quarter
            // turn forward points it at the centre.
            const double turn = clockwise ? psi - paint_text::kTwoPi / 4.0 : psi + paint_text::kTwoPi / 4.0;
            RotateMovePolygonList(polygons, CGePoint{0.0, 0.0}, turn, origin);
            if (!polygons.IsEmpty())
                DrawPaintPolygons(dc, polygons, fill, true);
        }
        const double step = hw * glyph->advance * m;
        run += step + step * spacing;
    }
    PolygonListClear(polygons);
}
