// Point sets drawn by a view: vertex lists, point buffers and multi-polygons (outlined or filled).

#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"
#include "platform/dc.h"
#include "view/primitive_pixels.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

// The pixels of a vertex chain from `first` into the chain (until it is full).
void ChainPixels(const VzWindow& view, const CGeVertex* first, VzPixelChain& chain) {
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const VzPixelPoint p = view.DrawingToPixel(v->x, v->y);
        if (!chain.Add(VzPoint{p.x, p.y}))
            break;
    }
}

// One polygon of a multi-polygon as a polyline (repeats kept); a lone point as the dash (x, y)-(x + 1, y).
void DrawPolygonOutline(VzDC& dc, const VzWindow& view, const CGePolyline& polygon, bool close) {
    VzPixelChain chain(false);
    ChainPixels(view, polygon.First(), chain);
    if (chain.Count() == 1) {
        const VzPoint dash[2] = {chain.First(), {chain.First().x + 1, chain.First().y}};
        dc.Polyline(dash, 2);
        return;
    }
    if (chain.Count() < 2)
        return;
    if (close) {
        // Repeats are kept: the closing pixel goes on even when the last pixel equals the first.
        const VzPoint first = chain.First();
        VzPoint* pixels = PrimitivePixels().data();
        pixels[chain.Count()] = first;
        dc.Polyline(pixels, chain.Count() + 1);
        return;
    }
    dc.Polyline(chain.Data(), chain.Count());
}

}  // namespace

void VzWindow::DrawPointList(VzDC& dc, const CGeVertex* first) const {
    VzPixelChain chain(true);
    ChainPixels(*this, first, chain);
    if (chain.Count() >= 2)
        dc.Polyline(chain.Data(), chain.Count());
}

void VzWindow::PaintPointBuffer(VzDC& dc, const CGePolyline& buffer, bool closed) const {
    // A buffer of more pixels than the shared list holds goes out in pieces, each starting on the last
    // pixel of the one before (a polyline leaves its last pixel to the next piece): one unbroken line.
    VzPixelChain chain(true);
    VzPoint first{};
    bool pieces = false;
    for (const CGeVertex* v = buffer.First(); v; v = v->Next()) {
        const VzPixelPoint pixel = DrawingToPixel(v->x, v->y);
        const VzPoint p{pixel.x, pixel.y};
        if (v == buffer.First())
            first = p;
        if (chain.Add(p))
            continue;
        const VzPoint last = chain.Last();
        dc.Polyline(chain.Data(), chain.Count());
        pieces = true;
        chain.Restart();
        chain.Add(last);
        chain.Add(p);
    }
    const bool close = closed || buffer.IsClosed();
    if (!pieces) {
        if (chain.Count() < 2)
            return;
        if (close)
            chain.Close();
    } else if (close) {
        chain.Add(first);
    }
    if (chain.Count() >= 2)
        dc.Polyline(chain.Data(), chain.Count());
}

void VzWindow::PaintMpgonOutline(VzDC& dc, const PolygonList& polygons) const {
    for (const CItemPline* item = FirstPolygonItem(polygons); item; item = NextPolygonItem(item))
        DrawPolygonOutline(dc, *this, *item, item->IsClosed());
}

void VzWindow::PaintMpgonFilled(VzDC& dc, const PolygonList& polygons, bool fill, bool outline) {
    const bool pathMode = fill && !(IsPanning() && EngineViewGlobals().panSkipFills);
    if (!pathMode) {
        for (const CItemPline* item = FirstPolygonItem(polygons); item; item = NextPolygonItem(item))
            DrawPolygonOutline(dc, *this, *item, fill || outline);
        return;
    }
    dc.BeginPath();
    for (const CItemPline* item = FirstPolygonItem(polygons); item; item = NextPolygonItem(item)) {
        DrawPolygonOutline(dc, *this, *item, false);
        dc.CloseFigure();
    }
    dc.EndPath();
    if (paintFillStyle_ == 0 && paintFillAlpha_ < 255) {
        // Without the scratch picture a translucent fill draws nothing, its outline included.
        if (!FillPathTranslucent(dc, paintFillColor_, paintFillAlpha_)) {
            dc.AbortPath();
            return;
        }
        if (outline)
            for (const CItemPline* item = FirstPolygonItem(polygons); item; item = NextPolygonItem(item))
                DrawPolygonOutline(dc, *this, *item, true);
        return;
    }
    if (outline)
        dc.StrokeAndFillPath();
    else
        dc.FillPath();
}
