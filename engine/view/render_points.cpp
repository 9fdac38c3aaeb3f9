// Entities the view marks at points of the device: points with their styles (block, label, marker), the
// grid nodes of rectangles, and external references (their drawing placed, or a marker while none is
// loaded).

#include <string_view>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/point_style.h"
#include "database/xref_entity.h"
#include "entities/linear/point.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/view_window.h"

namespace {

// Grid nodes show as circles of this size (pixels); the marker of an external drawing not loaded is a
// plus of this size, with "XREF" this far right of and above it.
constexpr double kGridNodeSize = -3.0;
constexpr double kXrefMarkerSize = -8.0;
constexpr int kXrefLabelOffset = 4;
constexpr int32_t kCircleMarker = 0x20;
constexpr int32_t kPlusMarker = 2;
// Pixels a marker may reach beyond its half size (pen width, the coloured pixel patterns).
constexpr int kMarkerMargin = 4;

// Points placed through a style block and external drawings nest drawings into drawings; a style block
// showing a point of its own style, or two drawings referring to each other, would nest without end.
constexpr int kMaxNesting = 16;
int nesting = 0;

struct NestingScope {
    const bool entered = nesting < kMaxNesting;
    NestingScope() {
        if (entered)
            ++nesting;
    }
    ~NestingScope() {
        if (entered)
            --nesting;
    }
};

// Negative point sizes count in pixels for the scope's life, whatever the engine-wide setting says.
struct PixelSizesScope {
    bool& flag = VzWindow::PointDisplaySettings().negativeInPixels;
    const bool old = flag;
    PixelSizesScope() { flag = true; }
    ~PixelSizesScope() { flag = old; }
};

// The entity's pen and a brush of its colour for filled markers, selected while the scope lives; in a
// preview the caller's pen and brush stay.
class MarkerPenScope {
public:
    MarkerPenScope(VzDC& dc, const VzBufferPaintStyle& style, bool preview) : dc_(dc), preview_(preview) {
        if (preview)
            return;
        oldPen_ = dc.SelectPen(VzPen{style.penStyle, style.penWidth, style.penColor});
        oldBrush_ = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, style.penColor});
    }
    ~MarkerPenScope() {
        if (preview_)
            return;
        dc_.SelectBrush(oldBrush_);
        dc_.SelectPen(oldPen_);
    }
    MarkerPenScope(const MarkerPenScope&) = delete;
    MarkerPenScope& operator=(const MarkerPenScope&) = delete;

private:
    VzDC& dc_;
    const bool preview_;
    VzPen oldPen_;
    VzBrush oldBrush_;
};

}  // namespace

void VzWindow::DrawPointEntity(VzDC& dc, VzDbEntity& entity, bool preview, bool fast, const TransformLink* chain) {
    auto& point = static_cast<VzDbPoint&>(entity);
    const CGePoint position = point.Position();
    double qx = position.x, qy = position.y;
    MapThroughChain(chain, qx, qy);
    const VzDbPntStyle* style = point.GetStyle();

    if (style && (style->flags & kVzPntStyleHasBlock) && style->GetBlock()) {
        const NestingScope nest;
        VzDbBlock* block = style->GetBlock();
        if (nest.entered) {
            // The block's base point lands on the point (the chain maps the point's own position further).
            TransformLink link = TransformLink::Placement(block->basePoint.x, block->basePoint.y, position.x,
                                                          position.y, style->blockScale, style->blockScale,
                                                          point.geom.blockAngle);
            link.next = const_cast<TransformLink*>(chain);
            // ByBlock entities of the block take the point's colours.
            const COLORREF byBlock = pens_.byBlockColor, byBlockFill = pens_.byBlockFillColor;
            if (!preview && !pens_.selectedLook) {
                pens_.byBlockColor = pens_.penColor;
                pens_.byBlockFillColor = pens_.fillColor;
            }
            for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
                if (EntityShown(*e))
                    DrawEntity(dc, *e, preview, &link);
            pens_.byBlockColor = byBlock;
            pens_.byBlockFillColor = byBlockFill;
            // The block's entities left their own pens: the label and the marker take the point's again.
            if (!preview && !pens_.selectedLook)
                SetEntityPen(point);
        }
    }

    if (style && (style->flags & kVzPntStyleHasTextStyle)) {
        VzDrawBuffer& buffer = RenderDrawBuffer();
        buffer.Reset();
        buffer.chain = chain;
        buffer.scale = UnitsPerPixel() * (fast && !preview && rasterMode_ == 0 ? 3.0 : 1.0);
        buffer.segmentCount = -1;
        buffer.patternLength = 0.0;
        point.Draw(buffer);
        buffer.chain = nullptr;
        if (buffer.runCount > 0 || buffer.subBuffersInUse > 0) {
            VzBufferPaintStyle paint = EntityPaintStyle();
            paint.mode = preview || pens_.selectedLook ? VzBufferPaintMode::kPlain : VzBufferPaintMode::kFull;
            PaintDrawBuffer(dc, buffer, paint);
        }
    }

    // A point's box is the point alone, so the pass does not cull it: a marker wholly outside the view is
    // left out here.
    const int32_t mode = style ? style->mode : point.GetMode();
    const double size = style ? style->size : point.GetSize();
    const double reach = (PointHalfSize(size) + kMarkerMargin) * UnitsPerPixel();
    const VzDRect v = Visible().Ordered();
    if (!(qx >= v.x0 - reach && qx <= v.x1 + reach && qy >= v.y0 - reach && qy <= v.y1 + reach))
        return;
    const MarkerPenScope pen(dc, EntityPaintStyle(), preview);
    DrawPoint(dc, VzDPoint{qx, qy}, mode, size);
}

void VzWindow::DrawRectGridNodes(VzDC& dc, const VzDbEntity& entity, bool preview, const TransformLink* chain) {
    const auto& rect = static_cast<const VzDbRect&>(entity);
    if (!rect.IsGridOn())
        return;
    std::vector<CGePoint> nodes;
    rect.GetGridPoints(nodes);
    const VzDRect v = Visible().Ordered();
    const PixelSizesScope pixels;
    const MarkerPenScope pen(dc, EntityPaintStyle(), preview);
    for (CGePoint node : nodes) {
        MapThroughChain(chain, node.x, node.y);
        if (node.x > v.x0 && node.x < v.x1 && node.y > v.y0 && node.y < v.y1)
            DrawPoint(dc, VzDPoint{node.x, node.y}, kCircleMarker, kGridNodeSize);
    }
}

void VzWindow::DrawXref(VzDC& dc, VzDbEntity& entity, bool preview, const TransformLink* chain) {
    auto& xref = static_cast<VzDbXref&>(entity);
    const CGePoint at = xref.GetPos();
    if (VzDbBlock* model = xref.GetModelSpace()) {
        const NestingScope nest;
        if (!nest.entered)
            return;
        TransformLink link = TransformLink::Placement(model->basePoint.x, model->basePoint.y, at.x, at.y,
                                                      xref.GetScaleX(), xref.GetScaleY(), xref.GetAngle());
        link.next = const_cast<TransformLink*>(chain);
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e)) {
            if (e->flags & (kEntErased | kEntHidden))
                continue;
            const VzDbLayer* layer = e->GetLayer();
            if (layer && !layer->IsOn() && e->type != kEntTypeViewport)
                continue;
            DrawEntity(dc, *e, preview, &link);
        }
        return;
    }
    // Nothing loaded: a plus at the insertion point and the word "XREF" beside it.
    double x = at.x, y = at.y;
    MapThroughChain(chain, x, y);
    {
        const PixelSizesScope pixels;
        const MarkerPenScope pen(dc, EntityPaintStyle(), preview);
        DrawPoint(dc, VzDPoint{x, y}, kPlusMarker, kXrefMarkerSize);
    }
    const VzPixelPoint p = DrawingToPixel(x, y);
    const VzFontSpec oldFont = dc.SelectFont(DefaultGuiFont());
    const COLORREF oldColor = dc.SetTextColor(settings_.foregroundColor);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const uint32_t oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(p.x + kXrefLabelOffset, p.y - kXrefLabelOffset, u"XREF");
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}
