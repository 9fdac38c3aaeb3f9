// The fixed overlays a render pass draws over the displayed block: the edit frames and titles, the
// base-point marker, the drawing-order path and the comparison hint. Each draws with its own pens and puts
// the pen and brush of the pass back.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "entities/linear/arc.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/lang_table.h"
#include "foundation/text_case.h"
#include "platform/dc.h"
#include "platform/draw_helpers.h"
#include "service/paint_settings.h"
#include "view/view_window.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The command during which the block-edit banner is not drawn.
constexpr int32_t kBannerHidingCommand = 116;
constexpr COLORREF kRed = 0x0000FF, kYellow = 0x00FFFF, kOrderColor = 0x0080FF;

// The frame along the client area's edge, three pixels wide.
void DrawEditFrame(VzDC& dc, COLORREF color, int32_t w, int32_t h) {
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 3, color});
    const VzPoint frame[5] = {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}};
    dc.Polyline(frame, 5);
    dc.SelectPen(old);
}

// A title framed by two blanks on each side, on white. Alignment, colours and mode stay set afterwards.
void DrawTitle(VzDC& dc, int x, int y, std::u16string_view text, uint32_t align, COLORREF color, bool guiFont) {
    dc.SetTextAlign(align);
    dc.SetTextColor(color);
    dc.SetBkColor(0xFFFFFF);
    dc.SetBkMode(OPAQUE);
    const std::u16string framed = u"  " + std::u16string(text) + u"  ";
    if (guiFont) {
        const VzFontSpec old = dc.SelectFont(DefaultGuiFont());
        dc.TextOut(x, y, framed);
        dc.SelectFont(old);
    } else {
        dc.TextOut(x, y, framed);
    }
}

bool OrderShown(const VzDbEntity& e, bool keepViewports) {
    if (e.IsErased() || (e.flags & kEntHidden))
        return false;
    const VzDbLayer* layer = e.GetLayer();
    return !(layer && !layer->IsOn() && !(keepViewports && e.type == kEntTypeViewport));
}

bool StrictlyInside(const VzDRect& r, const CGePoint& p) {
    return r.x0 < p.x && p.x < r.x1 && r.y0 < p.y && p.y < r.y1;
}

}  // namespace

void VzWindow::DrawEditBanners(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    if (block->kind != kVzBlockDefinition) {
        if (showEditBannerNow_ && TinBeingEdited())
            DrawTinEditBanner(dc);
        if (clipRectMode_ && !CommandRunning())
            DrawTitle(dc, 4, 3, EngineLangTable().Lookup(u"CRECTS_MODE"), TA_LEFT, kRed, false);
    } else if (showEditBannerNow_ && settings_.editBanner && inputMode_ != kInputPaintOnly) {
        DrawBlockEditBanner(dc);
    }
    if (showBasePointNow_ && settings_.basePointMarker)
        DrawBasePointMarker(dc);
}

void VzWindow::DrawBlockEditBanner(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    // No banner while the command that hides it runs.
    if (!block || (command_ && command_->CommandId() == kBannerHidingCommand))
        return;
    const int32_t w = int32_t(s_.clientWidth), h = int32_t(s_.clientHeight);
    DrawEditFrame(dc, kRed, w, h);
    const std::u16string title =
        block->GetEditShape() ? std::u16string(u"Edit Shape object") : block->GetName();
    DrawTitle(dc, w / 2, 3, title, TA_CENTER, 0x000080, true);
}

void VzWindow::DrawTinEditBanner(VzDC& dc) {
    const int32_t w = int32_t(s_.clientWidth), h = int32_t(s_.clientHeight);
    DrawEditFrame(dc, kYellow, w, h);
    DrawTitle(dc, w / 2, 3, EngineLangTable().Lookup(u"TIN_EDIT_BANNER"), TA_CENTER, 0x000000, true);
}

void VzWindow::DrawBasePointMarker(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    const VzPixelPoint c = DrawingToPixel(block->basePoint.x, block->basePoint.y);
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, kRed});
    DrawPlusMarker(dc, c.x, c.y, 10);
    dc.SelectPen(VzPen{PS_SOLID, 1, settings_.foregroundColor});
    const VzPoint square[5] = {{c.x - 3, c.y - 3}, {c.x - 3, c.y + 3}, {c.x + 3, c.y + 3}, {c.x + 3, c.y - 3},
                               {c.x - 3, c.y - 3}};
    dc.Polyline(square, 5);
    const VzPoint dot[2] = {{c.x, c.y}, {c.x + 1, c.y + 1}};
    dc.Polyline(dot, 2);
    dc.SelectPen(old);
}

void VzWindow::DrawCompareHint(VzDC& dc) {
    const int saved = dc.SaveDC();
    dc.SelectFont(DefaultGuiFont());
    dc.SetTextAlign(TA_CENTER);
    dc.SetTextColor(kRed);
    dc.SetBkColor(0xFFF5F5);
    dc.SetBkMode(OPAQUE);
    dc.TextOut(int32_t(s_.clientWidth) / 2, 3, EngineLangTable().Lookup(u"CMPD_HINT"));
    dc.RestoreDC(saved);
}

void VzWindow::DrawOrderOverlay(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    // The centres of the entities in drawing order; one that nearly repeats the last kept is left out, so
    // that entities stacked on one spot give no zero-length step.
    const double tol = GeState().PointTolerance;
    std::vector<CGePoint> centres;
    for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
        if (!OrderShown(*e, true))
            continue;
        const CGeLine& box = e->extents;
        const CGePoint c{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            continue;
        if (!centres.empty() && std::fabs(c.x - centres.back().x) <= tol && std::fabs(c.y - centres.back().y) <= tol)
            continue;
        centres.push_back(c);
    }
    const VzPen oldPen = dc.SelectPen(VzPen{PS_DOT, 1, kOrderColor});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, kOrderColor});
    const double u = UnitsPerPixel();
    const VzDRect& visible = Visible();
    const CGeLine visibleBox{visible.x0, visible.y0, visible.x1, visible.y1};
    auto pixel = [this](const CGePoint& p) {
        const VzPixelPoint q = DrawingToPixel(p.x, p.y);
        return VzPoint{q.x, q.y};
    };
    for (size_t i = 1; i < centres.size(); ++i) {
        const CGePoint a = centres[i - 1], b = centres[i];
        const bool bInside = StrictlyInside(visible, b);
        if (!(StrictlyInside(visible, a) || bInside || BoxCrossesSegment(visibleBox, CGeLine{a.x, a.y, b.x, b.y})))
            continue;
        const VzPoint seg[2] = {pixel(a), pixel(b)};
        dc.Polyline(seg, 2);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!bInside || !(u > 0) || length / u <= 30.0)
            continue;
        // A filled arrowhead at the later end: 15 pixels long, 8 wide.
        const double t = std::atan2(b.y - a.y, b.x - a.x);
        const CGePoint back{b.x - 15 * u * std::cos(t), b.y - 15 * u * std::sin(t)};
        const CGePoint left{back.x + 4 * u * std::cos(t - kPi / 2), back.y + 4 * u * std::sin(t - kPi / 2)};
        const CGePoint right{back.x + 4 * u * std::cos(t + kPi / 2), back.y + 4 * u * std::sin(t + kPi / 2)};
        const VzPoint head[3] = {pixel(b), pixel(left), pixel(right)};
        dc.BeginPath();
        dc.Polyline(head, 3);
        dc.EndPath();
        dc.FillPath();
    }
    // Each arc gets an open arrowhead at its middle pointing the way it runs.
    dc.SelectPen(VzPen{PS_SOLID, 1, kOrderColor});
    for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
        if (e->type != kEntTypeArc || !OrderShown(*e, false))
            continue;
        const auto& arc = static_cast<const VzDbArc&>(*e);
        const double m = arc.startAngle + arc.sweep / 2;
        const CGePoint p{arc.cx + arc.radius * std::cos(m), arc.cy + arc.radius * std::sin(m)};
        const double t = m + (arc.sweep >= 0 ? kPi / 2 : -kPi / 2);
        const CGePoint back{p.x - 20 * u * std::cos(t), p.y - 20 * u * std::sin(t)};
        const CGePoint left{back.x + 7 * u * std::cos(t - kPi / 2), back.y + 7 * u * std::sin(t - kPi / 2)};
        const CGePoint right{back.x + 7 * u * std::cos(t + kPi / 2), back.y + 7 * u * std::sin(t + kPi / 2)};
        const VzPoint head[3] = {pixel(left), pixel(p), pixel(right)};
        dc.Polyline(head, 3);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

VzWindow::Watermark& VzWindow::WatermarkSettings() {
    static Watermark watermark;
    return watermark;
}

void VzWindow::DrawWatermark(VzDC& dc) {
    const Watermark& w = WatermarkSettings();
    if (w.text.empty())
        return;
    const int32_t height = std::clamp(w.height, int32_t(10), int32_t(100));
    // The paint-text style the host's paint calls share takes the watermark's: centred, its height in
    // drawing units now, upright and plain. It stays so afterwards.
    VzPaintSettings& paint = EnginePaintSettings();
    paint.textAlign = 4;
    paint.textHeight = height * UnitsPerPixel();
    paint.textWidthScale = 1.0;
    paint.textSpacing = paint.textAngle = paint.textOblique = 0.0;
    paint.textUpsideDown = paint.textBackward = paint.textFilled = paint.textFillBorder = false;
    const VzDPoint c{(Visible().x0 + Visible().x1) / 2, (Visible().y0 + Visible().y1) / 2};
    const std::u16string_view text = std::u16string_view(w.text).substr(0, Watermark::kMaxChars);
    // The paint text in the font "complex" (or what stands in for it), selected only while it draws: the
    // view gets its own paint font back. A loaded font of that name is drawn with as it is, without a
    // copy of its glyphs in every pass.
    const VzFontRegistry& fonts = EngineFonts();
    CQyFont* loaded = nullptr;
    for (int i = 0; i < fonts.loaded.count && !loaded; ++i)
        if (fonts.loaded.fonts[i] && EqualsNoCase(fonts.loaded.fonts[i]->name, u"complex"))
            loaded = fonts.loaded.fonts[i].get();
    CQyFont opened;
    if (!loaded)
        OpenFontByName(fonts, opened, u"complex", false);
    CQyFont& paintFont = loaded ? *loaded : opened;
    if (paintFont.HasSource() && paintDC_ == &dc) {
        const VzLiveWatch<CQyFont> kept = paintFont_;
        SetPaintFont(&paintFont);
        const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, COLORREF(w.color) & 0xFFFFFF});
        DrawPaintText(dc, c.x, c.y, text);
        dc.SelectPen(oldPen);
        paintFont_ = kept;
        return;
    }
    // Without any engine font: a screen font whose capitals take as many pixels as the setting says at
    // every zoom, centred on the middle of the view.
    constexpr double kCapitalPerEm = 0.716;
    const int saved = dc.SaveDC();
    VzFontSpec font;
    font.face = u"Arial";
    font.height = -int(std::lround(height / kCapitalPerEm));
    dc.SelectFont(font);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetTextColor(COLORREF(w.color) & 0xFFFFFF);
    dc.SetBkMode(TRANSPARENT);
    const VzPixelPoint p = DrawingToPixel(c.x, c.y);
    dc.TextOut(p.x, p.y + height / 2, text);
    dc.RestoreDC(saved);
}
