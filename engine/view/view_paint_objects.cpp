// The paint state a view keeps for the host's paint calls: the device context handed out, the pens and
// brushes made during a paint and the paint font.

#include <cmath>

#include "fonts/qy_font.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/view_paint_objects.h"
#include "view/view_window.h"

namespace {

// Surface styles of the pen styles 1..4 (width 0 only).
constexpr int kDashedStyles[4] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
// Hatches of the brush styles 1..6.
constexpr int kHatches[6] = {HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS, HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};

// A positive width in pixels: truncated, at least 1 and never wider than the surface's widest pen.
int ClampedWidth(double pixels) {
    // The negated test also catches NaN. The upper cap comes before the cast, because converting
    // an infinite or huge double to int is undefined.
    if (!(pixels >= 1.0))  // also not a number
        return 1;
    return pixels >= 1000.0 ? 1000 : int(pixels);
}

}  // namespace

CPaintBrush::CPaintBrush(uint64_t id, COLORREF color, int32_t style, int32_t alpha)
    : CQyObject(id, 0, kQyTagPaintBrush), color(color) {
    if (style >= 1 && style <= 6) {
        this->style = style;
        this->alpha = 255;
        // Styles count from 1 and the table from 0, so style 3 takes kHatches[2], HS_DIAGCROSS.
        brush = VzBrush{BS_HATCHED, kHatches[style - 1], color};
    } else {
        this->style = 0;
        // Alpha 0 does not mean invisible: 0, 255 and anything outside 1..254 all become 255,
        // while 128 stays 128.
        this->alpha = alpha >= 1 && alpha <= 254 ? alpha : 255;
        brush = VzBrush{BS_SOLID, HS_HORIZONTAL, color};
    }
}

// Dashes need a width of exactly 0; a dashed style with any other width falls back to a solid pen.
int PaintPenStyle(double width, int32_t style) {
    return width == 0.0 && style >= 1 && style <= 4 ? kDashedStyles[style - 1] : PS_SOLID;
}

// Order matters: panning overrides every width, then printing overrides the screen's lineweight
// modes. Positive widths are converted to pixels, negative ones are a pixel count from 1 to 10
// (-3.7 gives 3, -12 gives 1), and zero or NaN gives 1.
int PaintPenWidth(const VzPaintPenInput& in) {
    if (in.thinWhilePanning)
        return 1;
    const double w = in.width;
    if (w > 0.0) {
        if (in.printing) {
            if (in.lineweightMode == 0 || !(in.unitsPerPixel > 0.0))
                return 1;
            return ClampedWidth(std::trunc(w / in.unitsPerPixel + 0.5));
        }
        if (in.lineweightMode == 1 && in.unitsPerPixel > 0.0)
            return ClampedWidth(std::trunc(w / in.unitsPerPixel + 0.5));
        // Mode 2 divides by a fixed scale instead of the zoom, so widths stay the same at any
        // zoom. With 0.49 an exact half rounds down: 0.5 at scale 0.2 is 2.5 + 0.49 = 2.99, so 2
        // pixels, where 0.5 would give 3.
        if (in.lineweightMode == 2 && in.lineweightScale > 0.0)
            return ClampedWidth(std::trunc(w / in.lineweightScale + 0.49));
        return 1;
    }
    if (w < 0.0) {
        const double n = std::trunc(-w);
        return n >= 1.0 && n <= 10.0 ? int(n) : 1;
    }
    return 1;
}

// Paints may nest: the returned state holds the outer device context, and whether this call
// registered `dc`. Each state must go back to EndPaintDC in reverse order.
VzWindow::PaintDCState VzWindow::BeginPaintDC(VzDC& dc) {
    PaintDCState state{paintDC_, false};
    paintDC_ = &dc;
    if (!LiveObjects().IsLive(&dc, VzLiveKind::DeviceContext)) {
        LiveObjects().Add(&dc, VzLiveKind::DeviceContext);
        state.registered = true;
    }
    return state;
}

void VzWindow::EndPaintDC(VzDC& dc, const PaintDCState& state) {
    // Only the call that registered the context removes it, so an inner paint on the same context
    // leaves the outer one's registration alone.
    if (state.registered)
        LiveObjects().Remove(&dc);
    paintDC_ = state.previous;
}

// Works only between BeginPaintDC and EndPaintDC, otherwise null. The view owns the pen; the
// pointer holds until ClearPaintObjects, and further pens do not move it, since the vector stores
// unique_ptrs.
CPaintPen* VzWindow::CreatePaintPen(int32_t id, COLORREF color, double width, int32_t style) {
    if (!paintDC_)
        return nullptr;
    VzPaintPenInput in;
    in.width = width;
    in.style = style;
    in.thinWhilePanning = panning_ && EngineViewGlobals().panLineWeights;
    in.printing = printMode_;
    in.lineweightMode = settings_.lineWeightMode;
    in.lineweightScale = settings_.lineWeightScale;
    in.unitsPerPixel = UnitsPerPixel();
    // Near-white lines would vanish on paper.
    if (printMode_ && (color & 0xFF) >= 250 && ((color >> 8) & 0xFF) >= 250 && ((color >> 16) & 0xFF) >= 250)
        color = 0;
    const int penStyle = PaintPenStyle(width, style);
    // Dashed pens stay 1 pixel wide because GDI's simple pens draw these styles as solid when
    // wider.
    const int pixels = penStyle == PS_SOLID ? PaintPenWidth(in) : 1;
    paintPens_.push_back(std::make_unique<CPaintPen>(uint64_t(int64_t(id)), penStyle, pixels, color & 0xFFFFFF));
    return paintPens_.back().get();
}

CPaintBrush* VzWindow::CreatePaintBrush(int32_t id, COLORREF color, int32_t style, int32_t alpha) {
    if (!paintDC_)
        return nullptr;
    // Only exact white turns black here, whereas pens also swap near-white.
    if (printMode_ && color == 0xFFFFFF)
        color = 0;
    paintBrushes_.push_back(std::make_unique<CPaintBrush>(uint64_t(int64_t(id)), color & 0xFFFFFF, style, alpha));
    return paintBrushes_.back().get();
}

// The pointer is only compared with the pens this view holds, never dereferenced; no match gives
// false.
bool VzWindow::SelectPaintPen(const void* pen) {
    if (!paintDC_ || !pen)
        return false;
    for (const auto& p : paintPens_)
        if (p.get() == pen) {
            p->Select(*paintDC_);
            return true;
        }
    return false;
}

bool VzWindow::SelectPaintPenById(int32_t id) {
    if (!paintDC_)
        return false;
    // The id is sign-extended exactly as in CreatePaintPen, so negative ids match too. If an id
    // was used twice, the pen made first wins.
    for (const auto& p : paintPens_)
        if (p->key == uint64_t(int64_t(id))) {
            p->Select(*paintDC_);
            return true;
        }
    return false;
}

namespace {
// The fill values are copied into the view, so they outlast the brush when ClearPaintObjects
// destroys it.
void TakeBrush(VzWindow& view, VzDC& dc, const CPaintBrush& brush) {
    brush.Select(dc);
    view.paintFillColor_ = brush.color;
    view.paintFillStyle_ = brush.style;
    view.paintFillAlpha_ = brush.alpha;
}
}  // namespace

bool VzWindow::SelectPaintBrush(const void* brush) {
    if (!paintDC_ || !brush)
        return false;
    for (const auto& b : paintBrushes_)
        if (b.get() == brush) {
            TakeBrush(*this, *paintDC_, *b);
            return true;
        }
    return false;
}

bool VzWindow::SelectPaintBrushById(int32_t id) {
    if (!paintDC_)
        return false;
    for (const auto& b : paintBrushes_)
        if (b->key == uint64_t(int64_t(id))) {
            TakeBrush(*this, *paintDC_, *b);
            return true;
        }
    return false;
}

void VzWindow::ClearPaintObjects() {
    paintPens_.clear();
    paintBrushes_.clear();
}

void VzWindow::SetPaintFont(CQyFont* font) {
    // The view does not own the font; it only watches it. A null font empties the watch, and
    // PaintTextFont then falls back to the engine's font 0.
    paintFont_ = font ? VzLiveWatch<CQyFont>(font, VzLiveKind::Other) : VzLiveWatch<CQyFont>();
}
