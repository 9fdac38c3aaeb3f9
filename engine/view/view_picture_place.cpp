// Pictures placed by a view: in a rectangle of the drawing (with an optional clip polygon, turned by the
// picture's rotation) and at their own pixel size; their outlines and the placeholder lines while pictures
// show as frames.
//
// The pixels go through VzDC::DrawDibPlaced, which samples the picture straight from its rows for the
// target pixels in view only: drawing a photo of 50 megapixels copies nothing of it, at any zoom.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/qy_dib.h"
#include "foundation/geometry/polyline.h"
#include "platform/dc.h"
#include "view/picture_look.h"
#include "view/primitive_pixels.h"
#include "view/view_settings.h"
#include "view/view_window.h"

VzPictureLook VzPictureLook::Of(const CQyDib& picture) {
    VzPictureLook look;
    look.outline = picture.outline != 0;
    look.rotation = picture.rotation;
    look.mode = picture.drawMode;
    look.transparentColor = picture.transparentColor;
    look.alpha = picture.constantAlpha;
    return look;
}

namespace {

bool FramesOnly(const VzWindow& view) { return view.IsPanning() && EngineViewGlobals().panImageFrames; }

// A drawing point as a device position of DrawDibPlaced (where pixel k spans k .. k + 1, so that a pixel is
// painted when the point it stands for lies on the picture). On whole pixels a picture from (x0, y0) to
// (x1, y1) paints the columns from x0's pixel to the one before x1's and the rows from y1's pixel to the
// one above y0's: the pixels a polygon region of the same corners holds, so a clip to the picture's own
// outline takes nothing from it.
VzDPoint DevicePoint(const VzWindow& view, double x, double y) {
    const VzDPoint p = view.DrawingToPixelExact(x, y);
    return {p.x + 0.5, p.y + 0.5};
}

// The placement of a picture whose top-left, top-right and bottom-left corners are these drawing points.
VzDibPlacement PlacementOf(const VzWindow& view, const VzDPoint& topLeft, const VzDPoint& topRight,
                           const VzDPoint& bottomLeft, const VzPictureLook& look) {
    const VzDPoint o = DevicePoint(view, topLeft.x, topLeft.y);
    const VzDPoint r = DevicePoint(view, topRight.x, topRight.y);
    const VzDPoint b = DevicePoint(view, bottomLeft.x, bottomLeft.y);
    VzDibPlacement p;
    p.x = o.x;
    p.y = o.y;
    p.acrossX = r.x - o.x;
    p.acrossY = r.y - o.y;
    p.downX = b.x - o.x;
    p.downY = b.y - o.y;
    // A placement that stays axis-parallel takes the fast path: rounding must not turn it by a hair.
    if (std::fabs(p.acrossY) < 1e-9 * std::fabs(p.acrossX))
        p.acrossY = 0.0;
    if (std::fabs(p.downX) < 1e-9 * std::fabs(p.downY))
        p.downX = 0.0;
    p.mode = look.mode;
    p.transparent = look.transparentColor;
    p.alpha = look.alpha;
    return p;
}

// Where the picture lies: on its own outline when a four-point clip polygon gives it, else turned by the
// look's rotation about the centre of the w x h box it fills (its own proportions kept), else the box.
VzDibPlacement PicturePlacement(const VzWindow& view, const CQyDib& picture, const VzPictureLook& look,
                                const VzDPoint& corner, double w, double h, const CGePolyline* clip) {
    if (clip && clip->Count() == 4) {
        const CGeVertex* p0 = clip->First();  // lower left, upper left, upper right, lower right
        const CGeVertex* p1 = p0->Next();
        const CGeVertex* p2 = p1->Next();
        return PlacementOf(view, {p1->x, p1->y}, {p2->x, p2->y}, {p0->x, p0->y}, look);
    }
    if (look.rotation != 0.0 && std::isfinite(look.rotation)) {
        const double c = std::cos(look.rotation), s = std::sin(look.rotation);
        const double aspect = double(picture.Width()) / double(picture.Rows());
        const double ph = w / (aspect * std::fabs(c) + std::fabs(s)), pw = aspect * ph;
        const double cx = corner.x + w / 2, cy = corner.y + h / 2;
        const auto at = [&](double u, double v) { return VzDPoint{cx + u * c - v * s, cy + u * s + v * c}; };
        return PlacementOf(view, at(-pw / 2, ph / 2), at(pw / 2, ph / 2), at(-pw / 2, -ph / 2), look);
    }
    return PlacementOf(view, {corner.x, corner.y + h}, {corner.x + w, corner.y + h}, {corner.x, corner.y}, look);
}

}  // namespace

void VzWindow::PaintImage(VzDC& dc, const CQyDib* picture, const VzDPoint& corner, double w, double h,
                          const CGePolyline* clip) {
    PaintPicture(dc, picture, picture ? VzPictureLook::Of(*picture) : VzPictureLook{}, corner, w, h, clip);
}

void VzWindow::PaintPicture(VzDC& dc, const CQyDib* picture, const VzPictureLook& look, const VzDPoint& corner,
                            double w, double h, const CGePolyline* clip) {
    const bool frames = FramesOnly(*this);
    if (picture) {
        // A place or size that is not a number has no pixels.
        if ((w <= 0 && h <= 0) || std::isnan(w) || std::isnan(h) || !std::isfinite(corner.x) ||
            !std::isfinite(corner.y))
            return;
        const int32_t rows = int32_t(picture->Rows());
        const double aspect = rows == 0 ? 1e9 : double(picture->Width()) / double(rows);
        if (w <= 0)
            w = aspect * h;
        if (h <= 0)
            h = w / aspect;
        int level = 0;
        if (clip && clip->Count() >= 3) {
            VzPixelChain chain(false);
            for (const CGeVertex* v = clip->First(); v; v = v->Next()) {
                const VzPixelPoint p = DrawingToPixel(v->x, v->y);
                if (!chain.Add(VzPoint{p.x, p.y}))
                    break;
            }
            level = dc.SaveDC();
            // A polygon that cannot become a region leaves the picture unclipped.
            dc.SelectClipPolygon(chain.Data(), chain.Count(), ALTERNATE, RGN_AND);
        }
        if (!frames && picture->IsValid())
            dc.DrawDibPlaced(*picture, PicturePlacement(*this, *picture, look, corner, w, h, clip));
        const bool outline = look.outline || frames;
        if (outline)
            DrawRectGrid(dc, VzDPoint{corner.x + w / 2, corner.y + h / 2}, w, h, look.rotation);
        if (level)
            dc.RestoreDC(level);
        if (!outline)
            return;
    }
    if (clip) {
        PaintPointBuffer(dc, *clip, false);
        if (!picture && clip->Count() == 4) {
            // A missing picture shows its place as a crossed box.
            const CGeVertex* p0 = clip->First();
            const CGeVertex* p1 = p0->Next();
            const CGeVertex* p2 = p1->Next();
            const CGeVertex* p3 = p2->Next();
            DrawLineXY(dc, p0->x, p0->y, p2->x, p2->y);
            DrawLineXY(dc, p1->x, p1->y, p3->x, p3->y);
        }
    } else if (w > 0 || h > 0) {
        if (w <= 0)
            w = h;
        if (h <= 0)
            h = w;
        DrawRect(dc, corner.x, corner.y, corner.x + w, corner.y + h);
    }
}

void VzWindow::PaintImageBox(VzDC& dc, const CQyDib& picture, double x1, double y1, double x2, double y2) {
    PaintImage(dc, &picture, VzDPoint{x1, y1}, x2 - x1, y2 - y1, nullptr);
}

void VzWindow::DrawImageAtPoint(VzDC& dc, const CQyDib& picture, const VzDPoint& corner, double scale) {
    DrawPictureAtPoint(dc, picture, VzPictureLook::Of(picture), corner, scale);
}

void VzWindow::DrawPictureAtPoint(VzDC& dc, const CQyDib& picture, const VzPictureLook& look,
                                  const VzDPoint& corner, double scale) {
    if (!picture.IsValid() || picture.Width() <= 0 || picture.Rows() == 0 || !(scale > 0) || !std::isfinite(scale)) {
        DrawPoint(dc, corner, 64, 7.0);
        return;
    }
    // Whole pixels from the corner's pixel up and to the right.
    const double width = std::trunc(double(picture.Width()) * scale + 0.5);
    const double height = std::trunc(double(picture.Rows()) * scale + 0.5);
    const VzPixelPoint at = DrawingToPixel(corner.x, corner.y);
    VzDibPlacement p;
    p.x = at.x;
    p.y = double(at.y) + 1.0 - height;
    p.acrossX = width;
    p.downY = height;
    p.mode = look.mode;
    p.transparent = look.transparentColor;
    p.alpha = look.alpha;
    if (width >= 1 && height >= 1)
        dc.DrawDibPlaced(picture, p);
    if (look.outline || FramesOnly(*this)) {
        const double u = UnitsPerPixel(), w = width * u, h = height * u;
        DrawRectGrid(dc, VzDPoint{corner.x + w / 2, corner.y + h / 2}, w, h, 0.0);
        DrawRect(dc, corner.x, corner.y, corner.x + w, corner.y + h);
    }
}
