// The entities that carry pictures: placed images, big tiled rasters, ECW images and camera views. Their
// pixels go through the picture primitives (view_picture_place.cpp), their frames through the buffer
// painters in the entity's pen. Each shows a frame or placeholder lines where it has no pixels to show,
// and only frames while the view is drag-panned with pictures as frames (engine-wide switch).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/drawing.h"
#include "database/entity.h"
#include "database/events_view.h"
#include "database/image_table.h"
#include "database/qy_bri.h"
#include "database/qy_dib.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_reader.h"
#include "entities/raster/image_ref.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polyline.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "view/buffer_paint.h"
#include "view/picture_look.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

bool FramesWhilePanning(const VzWindow& view) { return view.IsPanning() && EngineViewGlobals().panImageFrames; }

// Four corners (lower left, upper left, upper right, lower right) and their bounding box.
struct Quad {
    std::array<CGePoint, 4> p;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    void Map(const TransformLink* chain) {
        for (CGePoint& q : p)
            MapThroughChain(chain, q.x, q.y);
    }
    void Bound() {
        x0 = x1 = p[0].x;
        y0 = y1 = p[0].y;
        for (const CGePoint& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    bool Finite() const { return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1); }
    void ToPolyline(CGePolyline& out) const { out.SetFromPoints(p.data(), p.size(), true); }
};

// The entity's pen (the selection pen in the selected look) selected into the surface for the lines the
// primitives draw with the current pen, and the previous one put back.
class PenScope {
public:
    PenScope(VzDC& dc, const VzBufferPaintStyle& style)
        : dc_(dc), old_(dc.SelectPen(VzPen{style.penStyle, style.penWidth, style.penColor})) {}
    ~PenScope() { dc_.SelectPen(old_); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    VzDC& dc_;
    VzPen old_;
};

Quad QuadOf(const CGeLine& r) {
    Quad q;
    q.p = {CGePoint{r.x1, r.y1}, CGePoint{r.x1, r.y2}, CGePoint{r.x2, r.y2}, CGePoint{r.x2, r.y1}};
    q.Bound();
    return q;
}

}  // namespace

void VzWindow::DrawPlainOutline(VzDC& dc, VzDbEntity& e, const TransformLink* chain) {
    VzDrawBuffer& buffer = RenderDrawBuffer();
    buffer.Reset();
    const VzDRect v = Visible().Ordered();
    const CGeLine viewBox{v.x0, v.y0, v.x1, v.y1};
    buffer.chain = chain;
    buffer.scale = UnitsPerPixel();
    buffer.segmentCount = -1;
    buffer.viewBox = &viewBox;
    e.Draw(buffer);
    buffer.viewBox = nullptr;
    buffer.chain = nullptr;
    if (buffer.runCount == 0)
        return;
    VzBufferPaintStyle style = EntityPaintStyle();
    style.mode = VzBufferPaintMode::kPlain;
    PaintDrawBuffer(dc, buffer, style);
}

// ---- placed images ----

void VzWindow::DrawImageRef(VzDC& dc, VzDbEntity& e, bool preview, const TransformLink* chain) {
    if (e.type != kEntTypeImageRef)
        return;
    const PenScope pen(dc, EntityPaintStyle());
    auto& r = static_cast<VzDbImageRef&>(e);
    const double upp = UnitsPerPixel();
    // Unscaled placements are sized by the view that draws them; their outline reads the same size.
    ImageRefState().unitsPerPixel = upp;
    const bool unscaled = r.IsUnscaled();
    Quad quad;
    double rotation = 0.0;
    if (unscaled) {
        quad = QuadOf(r.GetUnscaledRect(upp));
    } else {
        quad.p = r.GetOutline();
        rotation = r.GetAngle();
        if (chain) {
            quad.Map(chain);
            // The direction of the mapped bottom edge.
            rotation = std::atan2(quad.p[3].y - quad.p[0].y, quad.p[3].x - quad.p[0].x);
            if (rotation < 0)
                rotation += 2 * M_PI;
        }
        quad.Bound();
    }
    if (!quad.Finite())
        return;
    const double w = quad.x1 - quad.x0, h = quad.y1 - quad.y0;

    if (r.GetImage() || r.GetPlaceId() == 0) {
        VzPictureLook look;
        look.outline = pens_.selectedLook;
        look.rotation = rotation;
        const int32_t mode = r.GetTransparent();
        look.mode = mode == 1 ? kDibDrawTransparent : mode == 2 ? kDibDrawAlpha : kDibDrawOpaque;
        look.transparentColor = uint32_t(r.GetTransparentColor()) & 0xFFFFFFu;
        look.alpha = uint8_t(std::clamp(r.GetAlpha(), 0, 255));
        const CQyDib* picture = r.DrawPicture();
        // A picture without pixels draws nothing here: only the frame below shows where it is.
        if (!preview && picture && picture->IsValid()) {
            if (unscaled) {
                DrawPictureAtPoint(dc, *picture, look, VzDPoint{quad.x0, quad.y0}, r.GetUnscaledScale());
            } else {
                CGePolyline outline;
                quad.ToPolyline(outline);
                PaintPicture(dc, picture, look, VzDPoint{quad.x0, quad.y0}, w, h, &outline);
            }
        }
    } else if (!preview) {
        // A picture the host draws: it is told where.
        const VzPixelPoint corner = DrawingToPixel(quad.x0, quad.y0);
        VzDrawImageArgs args;
        args.left = corner.x;
        args.top = corner.y;
        args.width = w;
        args.height = h;
        args.clientWidth = int32_t(state().clientWidth);
        args.clientHeight = int32_t(state().clientHeight);
        args.placement = r.GetPlaceId();
        VzDbBlock* block = LiveBlock();
        FireDrawImage(this, block ? drawing_ : nullptr, block, &e, &dc, args);
    }

    if (r.HasBorder() || preview) {
        if (unscaled)
            DrawRect(dc, quad.x0, quad.y0, quad.x1, quad.y1);
        else
            DrawPlainOutline(dc, e, chain);
    }
}

// ---- big raster images ----

void VzWindow::DrawBriTile(VzDC& dc, const CQyDib* tile, const VzPictureLook& look, const CGeLine& rect, bool marks,
                           double halfPixel) {
    const double x0 = std::min(rect.x1, rect.x2), y0 = std::min(rect.y1, rect.y2);
    const double x1 = std::max(rect.x1, rect.x2), y1 = std::max(rect.y1, rect.y2);
    const bool pixels = tile && tile->IsValid();
    if (pixels)
        PaintPicture(dc, tile, look, VzDPoint{x0, y0}, x1 - x0, y1 - y0, nullptr);
    if (!marks)
        return;
    const double a = x0 - halfPixel, b = y0 - halfPixel, c = x1 + halfPixel, d = y1 + halfPixel;
    DrawRect(dc, a, b, c, d);
    if (!pixels) {
        DrawLineXY(dc, a, b, c, d);
        DrawLineXY(dc, a, d, c, b);
    }
}

void VzWindow::DrawBri(VzDC& dc, VzDbEntity& e) {
    if (e.type != kEntTypeBri)
        return;
    const PenScope pen(dc, EntityPaintStyle());
    auto& b = static_cast<VzDbBRI&>(e);
    const CGeLine f = b.GetFrame();
    const double x0 = std::min(f.x1, f.x2), y0 = std::min(f.y1, f.y2);
    const double x1 = std::max(f.x1, f.x2), y1 = std::max(f.y1, f.y2);
    if (!b.IsLoaded()) {
        DrawRect(dc, x0, y0, x1, y1);
        DrawLineXY(dc, x0, y0, x1, y1);
        DrawLineXY(dc, x0, y1, x1, y0);
        return;
    }
    bool tiles = true, frame = b.GetBorder(), marks = false;
    if (FramesWhilePanning(*this))
        tiles = false, frame = true, marks = true;
    if (pens_.selectedLook)
        frame = true, marks = true;
    if (tiles) {
        CQyBri& raster = b.Raster();
        // Every tile is drawn with the raster's transparency: the pixels no colour was drawn into are left
        // out, so the tiles' parts beyond the raster show nothing.
        VzPictureLook look;
        look.mode = raster.transparent ? kDibDrawTransparent : kDibDrawOpaque;
        look.transparentColor = raster.transparentColor & 0xFFFFFFu;
        const VzDRect v = Visible().Ordered();
        const CGeLine view{v.x0, v.y0, v.x1, v.y1};
        // The last tiles of a row or column reach past the raster: they are cut at its frame.
        const VzPixelPoint topLeft = DrawingToPixel(x0, y1), bottomRight = DrawingToPixel(x1, y0);
        const int level = dc.SaveDC();
        dc.IntersectDrawingClipRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
        for (const CQyBri::TileRef& t : raster.VisibleTiles(view)) {
            const std::shared_ptr<const CQyDib> tile = raster.GetTile(t.level, t.column, t.row);
            const double halfPixel = raster.pixelSize * std::pow(3.0, t.level) / 2;
            DrawBriTile(dc, tile.get(), look, t.rect, false, halfPixel);
        }
        dc.RestoreDC(level);
    }
    if (frame)
        DrawRect(dc, x0, y0, x1, y1);
    if (marks)
        DrawRectGrid(dc, VzDPoint{(x0 + x1) / 2, (y0 + y1) / 2}, x1 - x0, y1 - y0, 0.0);
}

// ---- ECW images ----

void VzWindow::DrawEcw(VzDC& dc, VzDbEntity& e, const TransformLink* chain) {
    if (e.type != kEntTypeEcw)
        return;
    const PenScope pen(dc, EntityPaintStyle());
    auto& ecw = static_cast<VzDbEcw&>(e);
    double x0 = ecw.X0(), y0 = ecw.Y0(), w = ecw.GetWidth(), h = ecw.GetHeight();
    if (chain) {
        CGePoint corner{x0, y0}, right{x0 + w, y0}, centre{x0 + w / 2, y0 + h / 2};
        CGePoint rightMid{x0 + w, y0 + h / 2}, topMid{x0 + w / 2, y0 + h};
        for (CGePoint* q : {&corner, &right, &centre, &rightMid, &topMid})
            MapThroughChain(chain, q->x, q->y);
        // Drawn only unturned: a bottom edge that no longer runs to the right leaves it out entirely.
        const double dx = right.x - corner.x, dy = right.y - corner.y;
        if (!(dx > 0) || std::atan2(dy, dx) != 0.0)
            return;
        x0 = corner.x, y0 = corner.y;
        w = 2 * std::hypot(rightMid.x - centre.x, rightMid.y - centre.y);
        h = 2 * std::hypot(topMid.x - centre.x, topMid.y - centre.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    const double x1 = x0 + w, y1 = y0 + h;
    if (!ecw.IsOpen()) {
        DrawRect(dc, x0, y0, x1, y1);
        DrawLineXY(dc, x0, y0, x1, y1);
        DrawLineXY(dc, x0, y1, x1, y0);
        return;
    }
    bool pixels = !FramesWhilePanning(*this);
    if (pixels)
        pixels = DrawEcwPixels(dc, ecw, x0, y0, w, h);
    const bool selected = pens_.selectedLook;
    if (selected || ecw.HasBorder() || FramesWhilePanning(*this))
        DrawRect(dc, x0, y0, x1, y1);
    if (selected || !pixels)
        DrawRectGrid(dc, VzDPoint{x0 + w / 2, y0 + h / 2}, w, h, 0.0);
}

bool VzWindow::DrawEcwPixels(VzDC& dc, VzDbEcw& ecw, double x0, double y0, double w, double h) {
    const double upp = UnitsPerPixel();
    const VzEcwFileInfo& info = ecw.Info();
    if (info.width == 0 || info.height == 0 || !(upp > 0))
        return false;
    // The image's pixel rectangle: from the corner's pixel up and to the right.
    const VzPixelPoint corner = DrawingToPixel(x0, y0);
    const double pw = std::trunc(w / upp + 0.5), ph = std::trunc(h / upp + 0.5);
    if (!(pw > 1) || !(ph > 1))
        return false;  // a pixel wide or high: nothing worth reading
    const double left = corner.x, top = double(corner.y) + 1 - ph;
    // The part of it inside the client area.
    const VzPixelRect client = GetClientRect();
    const double vl = std::max(left, double(client.left)), vr = std::min(left + pw, double(client.right));
    const double vt = std::max(top, double(client.top)), vb = std::min(top + ph, double(client.bottom));
    if (!(vl < vr) || !(vt < vb))
        return true;  // out of view: nothing to read, and nothing missing
    // Cells under that part, the last cell included.
    const double cellsX = info.width / pw, cellsY = info.height / ph;
    VzEcwRegion region;
    region.c0 = uint32_t(std::clamp(std::floor((vl - left) * cellsX), 0.0, double(info.width - 1)));
    region.c1 = uint32_t(std::clamp(std::ceil((vr - left) * cellsX) - 1, double(region.c0), double(info.width - 1)));
    region.r0 = uint32_t(std::clamp(std::floor((vt - top) * cellsY), 0.0, double(info.height - 1)));
    region.r1 = uint32_t(std::clamp(std::ceil((vb - top) * cellsY) - 1, double(region.r0), double(info.height - 1)));
    region.width = uint32_t(vr - vl);
    region.height = uint32_t(vb - vt);
    const uint64_t rowBytes = CQyDib::RowStride(region.width, 24);
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(size_t(rowBytes) * region.height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t outW = 0, outH = 0;
    if (!ReadEcwRegion(ecw.View(), region, size_t(rowBytes), buffer.data(), buffer.size(), outW, outH))
        return false;
    // The rows came bottom-up in the first outH rows of the buffer.
    CQyDib part;
    if (outW < 2 || outH < 2)
        return false;
    const size_t outStride = size_t(CQyDib::RowStride(outW, 24));
    for (uint32_t i = 1; i < outH && outStride != rowBytes; ++i)
        std::copy_n(buffer.data() + i * rowBytes, outStride, buffer.data() + i * outStride);
    if (!part.Create(outW, outH, 24, buffer.data(), false))
        return false;
    // The cells read cover exactly the cell rectangle: lay them onto its pixels.
    VzDibPlacement p;
    p.x = left + region.c0 / cellsX;
    p.y = top + region.r0 / cellsY;
    p.acrossX = (region.c1 + 1 - region.c0) / cellsX;
    p.downY = (region.r1 + 1 - region.r0) / cellsY;
    return dc.DrawDibPlaced(part, p);
}

// ---- camera views ----

void VzWindow::DrawCamera(VzDC& dc, VzDbEntity& e, bool preview, const TransformLink* chain) {
    if (e.type != kEntTypeCamera)
        return;
    const CameraPictureHook& camera = EngineCameraPicture();
    if (!camera.picture)
        return;  // no camera binding: nothing at all
    auto& c = static_cast<VzDbCamera&>(e);
    const PenScope pen(dc, EntityPaintStyle());
    if (!preview) {
        const CQyDib* live = camera.Current(true);
        const bool connected = live != nullptr;
        const CQyDib* picture = connected ? live : camera.Current(false);
        Quad quad = QuadOf(c.Frame());
        if (chain) {
            quad.Map(chain);
            quad.Bound();
        }
        if (picture && picture->IsValid() && quad.Finite()) {
            VzPictureLook look = VzPictureLook::Of(*picture);
            look.outline = pens_.selectedLook;
            look.rotation = 0.0;
            CGePolyline outline;
            quad.ToPolyline(outline);
            PaintPicture(dc, picture, look, VzDPoint{quad.x0, quad.y0}, quad.x1 - quad.x0, quad.y1 - quad.y0,
                         &outline);
        }
        // A connected camera is asked for a new picture after the period (timer 18223).
        if (connected && CameraPeriod() > 0 && window_)
            SetTimer(window_, kTimerCamera, unsigned(CameraPeriod()));
    }
    DrawPlainOutline(dc, e, chain);
}

void VzWindow::DrawRasterTilesInView(VzDC& dc, CQyBri& raster, bool outlines) {
    VzPictureLook look;
    look.mode = raster.transparent ? kDibDrawTransparent : kDibDrawOpaque;
    look.transparentColor = raster.transparentColor & 0xFFFFFFu;
    const VzDRect v = Visible().Ordered();
    CGeLine frame;
    raster.GetExtents(frame);
    const VzPixelPoint topLeft = DrawingToPixel(frame.x1, frame.y2), bottomRight = DrawingToPixel(frame.x2, frame.y1);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 0, 0x0000FF});
    for (const CQyBri::TileRef& t : raster.VisibleTiles(CGeLine{v.x0, v.y0, v.x1, v.y1})) {
        const std::shared_ptr<const CQyDib> tile = raster.GetTile(t.level, t.column, t.row);
        DrawBriTile(dc, tile.get(), look, t.rect, false, raster.pixelSize * std::pow(3.0, t.level) / 2);
        if (outlines) {
            const VzPixelPoint a = DrawingToPixel(t.rect.x1, t.rect.y2), b = DrawingToPixel(t.rect.x2, t.rect.y1);
            const VzPoint ring[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
            dc.Polyline(ring, 5);
        }
    }
    dc.SelectPen(oldPen);
    dc.RestoreDC(saved);
}
