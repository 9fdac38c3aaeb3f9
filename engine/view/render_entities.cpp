// The entity pass of a render: which entities of the displayed block are drawn (erased, hidden, layers off
// or not printed, selection), culling to the visible rectangle through the block's spatial index, tiny
// entities as one pixel, and the dispatcher that has an entity write its outline into the shared draw
// buffer and hands the buffer to the painters.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_outline.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/selection_settings.h"
#include "entities/blockref/block_ref.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/pt_array.h"
#include "entities/linear/xline.h"
#include "database/xref_entity.h"
#include "entities/text/attdef.h"
#include "foundation/transform_chain.h"
#include "entities/hatch/hatch_fill.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/view_window.h"

namespace {

// Whether two boxes meet, their corners in any order.
bool UnorderedBoxesMeet(const CGeLine& a, const CGeLine& b) {
    return std::min(a.x1, a.x2) <= b.x2 && std::max(a.x1, a.x2) >= b.x1 && std::min(a.y1, a.y2) <= b.y2 &&
           std::max(a.y1, a.y2) >= b.y1;
}

// Whether the view box covers at most a quarter of the block's extents (all zero: unknown, so taken as
// seen in part).
bool SeenInPart(const CGeLine& extents, const CGeLine& view) {
    const double w = std::fabs(extents.x2 - extents.x1), h = std::fabs(extents.y2 - extents.y1);
    const double cw = std::max(0.0, std::min(view.x2, std::max(extents.x1, extents.x2)) -
                                         std::max(view.x1, std::min(extents.x1, extents.x2)));
    const double ch = std::max(0.0, std::min(view.y2, std::max(extents.y1, extents.y2)) -
                                         std::max(view.y1, std::min(extents.y1, extents.y2)));
    return !(w * h > 0.0) || cw * ch <= 0.25 * w * h;
}

// Stored extents are outlined in this colour while the engine shows them.
constexpr COLORREF kExtentsColor = 0xFFC800;

// How large an entity shows: its stored size, except for an array of references, whose stored size is
// that of one cell while its cells together span the whole box.
double ShownSize(const VzDbEntity& e) {
    if (e.type != kEntTypeBlockRef)
        return e.extentsSize;
    return std::max(e.extentsSize, std::hypot(e.extents.x2 - e.extents.x1, e.extents.y2 - e.extents.y1));
}

}  // namespace

VzDrawBuffer& VzWindow::RenderDrawBuffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    return buffer;
}

VzWindow::RenderOptions& VzWindow::RenderOptionSettings() {
    static RenderOptions options;
    return options;
}

void VzWindow::AddXlineSegment(VzDrawBuffer& buffer, const VzDbXline& xline, const TransformLink* chain) const {
    // A segment from the base (or from beyond the view, for a line) to beyond the view: long enough to
    // cross the visible rectangle from anywhere the base lies.
    CGePoint base = xline.Base();
    CGePoint ahead{base.x + std::cos(xline.Angle()), base.y + std::sin(xline.Angle())};
    MapThroughChain(chain, base.x, base.y);
    MapThroughChain(chain, ahead.x, ahead.y);
    const double dx = ahead.x - base.x, dy = ahead.y - base.y;
    const double unit = std::hypot(dx, dy);
    const VzDRect v = Visible().Ordered();
    const double reach = std::hypot(v.CenterX() - base.x, v.CenterY() - base.y) + v.Width() + v.Height();
    if (!(unit > 0.0) || !std::isfinite(reach))
        return;
    const double ux = dx / unit * reach, uy = dy / unit * reach;
    const CGePoint from = xline.IsRay() ? base : CGePoint{base.x - ux, base.y - uy};
    buffer.AddSegment(from, CGePoint{base.x + ux, base.y + uy});
}

bool VzWindow::EntityShown(const VzDbEntity& e) const {
    if (e.IsErased())
        return false;
    const VzDbLayer* layer = e.GetLayer();
    const bool layerOff = layer && !layer->IsOn() && e.type != kEntTypeViewport;
    return showHidden_ || !((e.flags & kEntHidden) || layerOff);
}

VzBufferPaintStyle VzWindow::EntityPaintStyle() const {
    VzBufferPaintStyle style;
    style.penColor = pens_.penColor;
    style.penWidth = pens_.penWidth;
    style.penStyle = pens_.penStyle;
    style.fillColor = pens_.fillColor;
    style.fillAlpha = pens_.fillAlpha;
    style.translucent = settings_.translucent;
    style.mapping = VzPixelMapping::FromCoordSpace(*this);
    if (pens_.selectedLook) {
        const VzSelSettings& sel = EngineSelSettings();
        style.penColor = COLORREF(sel.colorLine1);
        style.penWidth = 1;
        style.penStyle = PS_DOT;
        style.selectionColor = COLORREF(sel.colorFill);
        style.selectionBrushStyle = sel.hatchFill ? BS_HATCHED : BS_SOLID;
        style.selectionHatch = HS_DIAGCROSS;
    }
    return style;
}

VzLinePattern* VzWindow::EntityLinePattern(const VzDbEntity& e, double& length, double& scale) {
    length = 0.0;
    scale = 1.0;
    if (e.flags & kEntDimOwn)  // drawn continuous whatever its linetype
        return nullptr;
    VzDbLinetype* linetype = e.GetLinetype();
    if (linetype && linetype->IsByLayer()) {
        const VzDbLayer* layer = e.GetLayer();
        linetype = layer ? layer->GetLinetype() : nullptr;
    }
    if (!linetype || linetype->IsSpecial())
        return nullptr;
    const double entityScale = double(e.ltScale);
    linetype->entityLtScale = entityScale;
    const double walkScale = linetype->scale * entityScale;
    const double l = linetype->PatternLength() * walkScale;
    const double pixels = l / UnitsPerPixel();
    // Too fine to see or too coarse to show a repeat: continuous.
    if (!std::isfinite(pixels) || pixels < LinetypeRangeMin() || pixels > LinetypeRangeMax())
        return nullptr;
    VzLinePattern* pattern = LinetypePattern(linetype);
    if (!pattern)
        return nullptr;
    length = l;
    // The prepared pattern holds its lengths times the linetype's scale already: the walk adds the
    // entity's own scale only.
    scale = entityScale;
    return pattern;
}

bool VzWindow::DrawBlockEntities(VzDC& dc, bool selectedPass, size_t* selectedCount) {
    VzDbBlock* block = LiveBlock();
    if (selectedCount)
        *selectedCount = 0;
    if (!block)
        return true;
    const double p = UnitsPerPixel();
    const VzDRect v = Visible().Ordered();
    const CGeLine test{v.x0 - p, v.y0 - p, v.x1 + p, v.y1 + p};
    if (selectedPass)
        dc.SetBkMode(OPAQUE);  // the gaps of the dotted selection pen are painted; DrawBlock restores
    const bool bySelection = selectedPass || selectedCount;
    size_t selected = 0;

    // A large block seen in part answers which entities may be in view through its spatial index, in list
    // order; when most of it is in view, walking the list is cheaper than sorting the index's answer.
    std::vector<VzDbEntity*> candidates;  // per pass: a host procedure may render another view meanwhile
    const bool indexed = SeenInPart(block->extents, test) && block->IndexedCandidates(test, candidates, false);
    size_t next = 0;
    VzDbEntity* e = indexed ? (candidates.empty() ? nullptr : candidates[0]) : block->FirstEntity();

    uint32_t sinceCheck = 0;
    auto lastCheck = std::chrono::steady_clock::now();
    for (; e; e = indexed ? (++next < candidates.size() ? candidates[next] : nullptr) : block->NextEntity(e)) {
        if (!EntityShown(*e))
            continue;
        const VzDbLayer* layer = e->GetLayer();
        const bool noPrint = layer && !layer->IsPrintable();
        if (noPrint && (printMode_ || (rasterMode_ == 1 && rasterSkipNoPrint_)))
            continue;
        if (e->type == kEntTypeClipRect && (!selectedPass || rasterMode_ != 0))
            continue;
        if (bySelection) {
            if (selectedPass) {
                if (!e->IsSelected())
                    continue;
            } else if (e->IsSelected()) {
                ++selected;
                continue;
            }
        }
        // The box must describe the present geometry before it decides anything.
        e->UpdateIfChanged();
        if (!(e->extentsSize > 0.0)) {
            DrawEntity(dc, *e, false, nullptr);
        } else {
            if (!UnorderedBoxesMeet(e->extents, test))
                continue;
            if (ShownSize(*e) / p > kTinyEntityPixels) {
                DrawEntity(dc, *e, false, nullptr);
            } else {
                DrawTinyEntityPixel(dc, (e->extents.x1 + e->extents.x2) / 2, (e->extents.y1 + e->extents.y2) / 2,
                                    selectedPass ? 0 : EntityPenColor(*e), selectedPass);
            }
        }
        if (++sinceCheck > yieldCheckEntities_) {
            sinceCheck = 0;
            const auto now = std::chrono::steady_clock::now();
            if (now - lastCheck > std::chrono::milliseconds(yieldCheckMilliseconds_)) {
                if (RenderInputWaiting()) {
                    if (selectedCount)
                        *selectedCount = selected;
                    return false;
                }
                lastCheck = now;
            }
        }
    }
    if (selectedCount)
        *selectedCount = selected;
    return true;
}

void VzWindow::DrawTinyEntityPixel(VzDC& dc, double x, double y, COLORREF color, bool selected) {
    // The box that let the entity in reaches a pixel beyond the view: its centre may lie outside.
    const VzPixelPoint px = DrawingToPixel(x, y);
    ++renderCounts_.pixels;
    if (!PtInClient(px))
        return;
    if (selected) {
        const VzPoint dot[2] = {{px.x, px.y}, {px.x + 1, px.y + 1}};
        dc.Polyline(dot, 2);
    } else {
        dc.SetPixel(px.x, px.y, color);
    }
}

void VzWindow::DrawEntity(VzDC& dc, VzDbEntity& e, bool preview, const TransformLink* chain,
                          VzDbEntity* attribOwner) {
    e.UpdateIfChanged();
    const bool fast = panning_ || (rasterMode_ == 1 && !rasterFills_);
    if ((e.flags & kEntHidden) && !preview)
        return;
    // The selection shows in the selection pass only: with it off, a selected entity keeps its own look.
    if (!chain)
        pens_.selectedLook = e.IsSelected() && showSelection_ && selectionPass_;
    if (!preview && !pens_.selectedLook) {
        SetEntityPen(e);
        SetEntityFill(e);
    }
    if (!chain && RenderOptionSettings().showExtents) {
        const VzPen oldPen = dc.SelectPen(VzPen{PS_DOT, 1, kExtentsColor});
        DrawRect(dc, e.extents.x1, e.extents.y1, e.extents.x2, e.extents.y2);
        dc.SelectPen(oldPen);
    }
    // Entities the view draws itself; a rectangle adds its grid nodes to its outline.
    switch (e.type) {
    case kEntTypeBlockRef: {
        // While a reference is drawn its ByBlock entities take its colours; the entities after it take
        // the top level's again.
        const COLORREF byBlock = pens_.byBlockColor, byBlockFill = pens_.byBlockFillColor;
        if (!chain) {
            pens_.byBlockColor = pens_.penColor;
            pens_.byBlockFillColor = pens_.fillColor;
        }
        DrawBlockRef(dc, e, preview, chain);
        pens_.byBlockColor = byBlock;
        pens_.byBlockFillColor = byBlockFill;
        break;
    }
    case kEntTypePoint:
        DrawPointEntity(dc, e, preview, fast, chain);
        break;
    case kEntTypeViewport:
        DrawViewport(dc, e, preview, chain);
        break;
    case kEntTypeXref:
        DrawXref(dc, e, preview, chain);
        break;
    // Picture-bearing entities draw their pixels through the picture primitives (render_raster.cpp).
    case kEntTypeImageRef:
        DrawImageRef(dc, e, preview, chain);
        break;
    case kEntTypeEcw:
        DrawEcw(dc, e, chain);
        break;
    case kEntTypeBri:
        DrawBri(dc, e);
        break;
    case kEntTypeCamera:
        DrawCamera(dc, e, preview, chain);
        break;
    case kEntTypePtArray:
        DrawPtArrayEntity(dc, e, preview, chain);
        break;
    case kEntTypeTin:
        DrawTinEntity(dc, e, preview);
        break;
    case kEntTypeRect:
        DrawRectGridNodes(dc, e, preview, chain);
        [[fallthrough]];
    default:
        // Screen labels, system-font texts and multi-line texts are written by the view itself.
        if (!DrawTextEntity(dc, e, preview, fast, chain))
            DrawEntityOutline(dc, e, preview, fast, chain, attribOwner);
        break;
    }
    ++renderCounts_.drawn;
    if (!chain)
        pens_.selectedLook = false;
}

void VzWindow::DrawEntityOutline(VzDC& dc, VzDbEntity& e, bool preview, bool fast, const TransformLink* chain,
                                 VzDbEntity* attribOwner) {
    VzDrawBuffer& buffer = RenderDrawBuffer();
    buffer.Reset();
    // While the view pans, curves may be made for a three times coarser scale.
    const double p = UnitsPerPixel() * (fast && rasterMode_ == 0 && RenderOptionSettings().panCoarse ? 3.0 : 1.0);
    const VzDRect v = Visible().Ordered();
    const CGeLine viewBox{v.x0, v.y0, v.x1, v.y1};
    buffer.chain = chain;
    buffer.scale = p;
    buffer.segmentCount = -1;
    double patternLength = 0.0, patternScale = 1.0;
    VzLinePattern* pattern = EntityLinePattern(e, patternLength, patternScale);
    buffer.patternLength = patternLength;
    buffer.viewBox = &viewBox;
    ExportState().fillRotation = 0.0;
    if (e.type == kEntTypeXline)
        AddXlineSegment(buffer, static_cast<const VzDbXline&>(e), chain);
    else if (attribOwner && e.type == kEntTypeAttdef && attribOwner->type == kEntTypeBlockRef)
        static_cast<VzDbBlockRef*>(attribOwner)->DrawAttdef(static_cast<VzDbAttdef&>(e), buffer);
    else
        e.Draw(buffer);
    buffer.viewBox = nullptr;
    buffer.chain = nullptr;
    buffer.patternLength = 0.0;
    if (buffer.viewWords[1] == kHatchBoundaryViewWord) {
        DrawHatchSegments(dc, e, chain);
    } else if (buffer.runCount > 0) {
        VzBufferPaintStyle style = EntityPaintStyle();
        style.pattern = pattern;
        style.patternScale = patternScale;
        if (e.type == kEntTypeXline && !pens_.selectedLook) {
            // A construction line reaches beyond the drawing: thin and dash-dot-dotted, never solid.
            style.penStyle = PS_DASHDOTDOT;
            style.penWidth = 1;
        }
        if (!fast && !pens_.selectedLook && !preview) {
            style.mode = VzBufferPaintMode::kFull;
            PaintDrawBuffer(dc, buffer, style);
            if (e.HasFilling())
                DrawFillingLines(dc, e, buffer, style, ExportState().fillRotation);
        } else {
            style.mode = VzBufferPaintMode::kPlain;
            PaintDrawBuffer(dc, buffer, style);
            if (pens_.selectedLook && !preview && !fast) {
                style.mode = VzBufferPaintMode::kSelectionFill;
                PaintDrawBuffer(dc, buffer, style);
            }
        }
    }
}

void VzWindow::DrawHatchSegments(VzDC& dc, const VzDbEntity& e, const TransformLink* chain) {
    if (e.type != kEntTypeHatch)
        return;
    const auto& dashes = static_cast<const VzDbHatch&>(e).Segments();
    VzBufferPaintStyle style = EntityPaintStyle();
    style.mode = VzBufferPaintMode::kPlain;
    // The segments go to the painters in buffer loads.
    static VzDrawBuffer load;
    if (load.pointCapacity == 0)
        load.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    load.Reset();
    const auto flush = [&] {
        if (load.runCount == 0)
            return;
        load.Transform(chain);
        PaintDrawBuffer(dc, load, style);
        load.Reset();
    };
    for (const VzHatchDash& dash : dashes) {
        const bool added = dash.dot ? load.AddPoint(dash.start) : load.AddSegment(dash.start, dash.end);
        if (!added) {
            flush();
            dash.dot ? load.AddPoint(dash.start) : load.AddSegment(dash.start, dash.end);
        }
    }
    flush();
}
