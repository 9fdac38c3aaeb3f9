// The view's render pass: underlays, the host's paint event under and over the block, the block with its
// entity pass and selection pass, and the overlays, all into the one device context the caller gives.

#include <chrono>
#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/events_view.h"
#include "database/selection_settings.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/compare_display.h"
#include "view/view_window.h"

bool VzWindow::GridShown() const {
    const VzGridPrm& grid = drawing_ ? drawing_->grid : settings_.ownAids.grid;
    return grid.show != 0;
}

void VzWindow::RenderView(VzDC& dc, int32_t mode) {
    const COLORREF foreground = settings_.foregroundColor;
    if (printMode_)
        settings_.foregroundColor = 0;  // entities in the foreground colour print black on white paper
    ResetPenCache();
    ResetFillCache();
    renderCounts_ = RenderCounts{};
    // Nothing of the pass reaches beyond the client area (the rulers and the frame around it, or the rest
    // of a larger surface), whatever a primitive or the host paints.
    const int savedState = dc.SaveDC();
    // The client area is where the surface's viewport origin puts it (a preview drawn into a control away
    // from the surface's corner).
    const VzPixelRect client = GetClientRect();
    dc.IntersectDrawingClipRect(client.left, client.top, client.right, client.bottom);
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, settings_.foregroundColor});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, settings_.foregroundColor});
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    renderPaperShown_ = false;

    // Underlays: a mask bitmap and a printed page show only the drawing itself.
    if (mode == kRenderSecondary) {
        renderPaperShown_ = DrawPaper(dc);
    } else if (rasterMode_ != 2 && !printMode_) {
        renderPaperShown_ = DrawPaper(dc);
        if (GridShown())
            DrawGridLines(dc);
        FillLimitsRect(dc);
    }

    const PaintDCState paintState = BeginPaintDC(dc);
    VzDbBlock* block = LiveBlock();
    VzDrawing* drawing = block ? drawing_ : nullptr;
    // A host that answers the paint event under the block with a non-zero code draws instead of it.
    if (FirePaint(this, drawing, block, &dc, 0) == 0) {
        DrawGrid(dc);
        if (mode == kRenderSecondary) {
            showBasePointNow_ = showEditBannerNow_ = false;
            DrawBlock(dc);
            showBasePointNow_ = showEditBannerNow_ = true;
        } else {
            DrawBlock(dc);
            if (inputMode_ != kInputPaintOnly)
                DrawWatermark(dc);
        }
    }
    // The host's procedure may have deleted the view's block: the overlays read only the view.
    FirePaint(this, LiveBlock() ? drawing_ : nullptr, LiveBlock(), &dc, 1);
    DrawHostGrips(dc);
    if (mode != kRenderSecondary && !printMode_ && rasterMode_ == 0)
        DrawCommandOverlay(dc);
    DrawActiveViewports(dc);
    if (GridShown())
        DrawGridDots(dc);

    dc.SetBkMode(oldBkMode);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.RestoreDC(savedState);
    settings_.foregroundColor = foreground;
    EndPaintDC(dc, paintState);
    ClearPaintObjects();  // the host's pens and brushes live for one pass
    ResetPenCache();
    ResetFillCache();
}

void VzWindow::DrawBlock(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    // A drawing comparison's result lies behind model space; its entities only while the user shows them.
    const bool compareShown = CompareRasterShown();
    if (compareShown) {
        DrawCompareRaster(dc);
        if (!CompareDisplay().showEntities) {
            DrawCompareHint(dc);
            return;
        }
    }
    // Clip rectangles are shown in model space on screen, in their edit mode or while the view's display flag
    // is on.
    const bool clipPassDue = block->kind == kVzBlockModel && rasterMode_ == 0 && (clipRectMode_ || clipRectDisplay_);
    PrepareLinetypePatterns(drawing_, true);
    size_t selected = 0;
    // An entity pass that gave way to waiting input has not seen every selected entity: the selection
    // pass runs all the same, so that the selection stays in sight while the view moves.
    const bool whole = DrawBlockEntities(dc, false, showSelection_ ? &selected : nullptr);
    if (clipPassDue) {
        const size_t selectedClips = DrawClipRects(dc);
        if (clipRectMode_)
            selected = selectedClips;
    }
    if (showSelection_ && (selected != 0 || !whole)) {
        // Selected entities: a dotted pen whose gaps are painted in the second selection colour.
        const VzSelSettings& sel = EngineSelSettings();
        const VzPen oldPen = dc.SelectPen(VzPen{PS_DOT, 1, COLORREF(sel.colorLine1)});
        const COLORREF oldBkColor = dc.SetBkColor(COLORREF(sel.colorLine2));
        const int oldBkMode = dc.SetBkMode(OPAQUE);
        pens_.penColor = pens_.lastEntityColor = COLORREF(sel.colorLine1);
        selectionPass_ = true;
        DrawBlockEntities(dc, true, nullptr);
        selectionPass_ = false;
        pens_.penColor = RenderPens::kNoColor;
        dc.SetBkMode(oldBkMode);
        dc.SetBkColor(oldBkColor);
        dc.SelectPen(oldPen);
        if (sel.enableGrips && DrawGrips(dc) && selected == 1)
            DrawVertexNumbers(dc);
    }
    DrawEditBanners(dc);
    PrepareLinetypePatterns(drawing_, false);
    if (showDrawOrder_)
        DrawOrderOverlay(dc);
    if (compareShown)
        DrawCompareHint(dc);
}
