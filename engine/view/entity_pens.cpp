// The pens and fills of the entities a view draws: colour rules (ByLayer, ByBlock, palette, foreground and
// background values, print and raster looks), line widths by the view's line-weight mode, and the cache
// that keeps the pen and the fill of the last entity while the next one wants the same.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/layout/viewport.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// Line weights wider than this many pixels are drawn this wide: a heavy weight seen from very close would
// otherwise ask for a pen wider than any view.
constexpr int32_t kMaxPenWidth = 100;

}  // namespace

void VzWindow::ResetPenCache() {
    pens_.penColor = RenderPens::kNoColor;
    pens_.penWidth = 1000000;
    pens_.penStyle = 11;
    pens_.byBlockColor = settings_.foregroundColor;
    pens_.selectedLook = false;
}

void VzWindow::ResetFillCache() {
    pens_.fillColor = RenderPens::kNoColor;
    pens_.fillAlpha = 255;
    pens_.byBlockFillColor = settings_.foregroundColor;
}

COLORREF VzWindow::ResolveColor(uint32_t c, COLORREF byBlock) const {
    if (c == kColorByBlock)
        return byBlock;
    if (c == kColorForeground)
        return settings_.foregroundColor;
    if (c == kColorBackground)
        return background_;
    if (ColorIsRgb(c))
        return c & 0xFFFFFF;
    if (c == kColorByLayer || c == kColorByColor)  // left over from a layer that names itself
        return kWhite;
    return GetPaletteEntry(int32_t(c & 0xFF));
}

bool VzWindow::UniformLookColor(COLORREF& color) const {
    if (rasterMode_ == 2)
        color = kWhite;  // a mask picture: the whole drawing white on black
    else if ((rasterMode_ == 1 && !rasterColors_) || (printMode_ && printMonochrome_))
        color = settings_.foregroundColor;
    else
        return false;
    return true;
}

COLORREF VzWindow::EntityPenColor(const VzDbEntity& e) const {
    if (COLORREF uniform; UniformLookColor(uniform))
        return uniform;
    uint32_t c = e.color;
    if (c == kColorByLayer) {
        const VzDbLayer* layer = e.GetLayer();
        const VzVpLayer* entry = ViewportLayerEntry(e);
        c = entry ? entry->color : layer ? layer->color : kColorForeground;
        if (c == kColorByBlock)  // a layer colour of ByBlock is no colour of any block
            return kWhite;
    }
    return ResolveColor(c, pens_.byBlockColor);
}

int32_t VzWindow::EntityPenWidth(const VzDbEntity& e) const {
    if (inputMode_ == kInputPaintOnly || (rasterMode_ == 1 && !rasterColors_))
        return 1;
    const int32_t mode = printMode_ ? 1 : settings_.lineWeightMode;
    if (mode == 0 || (panning_ && !EngineViewGlobals().panLineWeights))
        return 1;
    const VzDrawing* drawing = e.GetDrawing();
    const int32_t drawingDefault = drawing ? drawing->defaultLineWeight : 0;
    int32_t w = e.lineWeight;
    if (w == 0 || w == -2)
        return 1;
    if (w == -1) {
        const VzDbLayer* layer = e.GetLayer();
        const VzVpLayer* entry = ViewportLayerEntry(e);
        w = entry ? entry->lineWeight : layer ? layer->lineWeight : -3;
    }
    if (w == -3)
        w = drawingDefault;
    if (w <= 0)
        return 1;
    double width = 1.0;
    if (mode == 1) {
        // A print with line weights in millimetres of paper: a drawing unit is k millimetres there.
        const double s = UnitsPerPixel() * (printMode_ && printWeightScale_ > 0 ? printWeightScale_ : 1.0);
        width = s > 0.0 ? std::trunc(w / 1000.0 / s + 0.5) : 1.0;
    } else if (mode == 2) {
        const double scale = settings_.lineWeightScale;
        width = scale > 0.0 ? std::trunc(w / 1000.0 / scale + 0.49) : 1.0;
    }
    if (!(width >= 1.0))  // also not a number
        return 1;
    return int32_t(std::min(width, double(kMaxPenWidth)));
}

COLORREF VzWindow::EntityFillColor(const VzDbEntity& e) const {
    const bool point = e.type == kEntTypePoint;
    if (!point && rasterMode_ == 2)
        return kWhite;
    uint32_t c = e.fillColor;
    if (!point && c == kColorBackground)
        return block_ && block_->kind == kVzBlockLayout ? paperColor_ : background_;
    if (c == kColorByLayer) {
        const VzDbLayer* layer = e.GetLayer();
        const VzVpLayer* entry = ViewportLayerEntry(e);
        c = entry ? entry->fillColor : layer ? layer->fillColor : kColorForeground;
        if (c == kColorByBlock || c == kColorBackground)
            return kWhite;
    } else if (c == kColorByColor) {
        // The entity's own line colour.
        return EntityPenColor(e);
    }
    return ResolveColor(c, pens_.byBlockFillColor);
}

void VzWindow::SetEntityPen(const VzDbEntity& e) {
    const COLORREF color = EntityPenColor(e);
    const int32_t width = EntityPenWidth(e);
    int32_t style = PS_SOLID;
    if (e.type == kEntTypeClipRect && !clipRectMode_)
        style = PS_DOT;
    pens_.lastEntityColor = color;
    pens_.penColor = color;
    pens_.penWidth = width;
    pens_.penStyle = style;
}

void VzWindow::SetEntityFill(const VzDbEntity& e) {
    if (!(e.flags & kEntFilled) && e.type != kEntTypeBlockRef)
        return;
    pens_.fillColor = EntityFillColor(e);
    pens_.fillAlpha = e.fillAlpha;
}
