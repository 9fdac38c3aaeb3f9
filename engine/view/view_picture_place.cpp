// Pictures placed by a view: in a rectangle of the drawing (with an optional clip polygon) and at their
// own pixel size; their outlines and the placeholder lines while pictures show as frames.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/qy_dib.h"
#include "foundation/geometry/polyline.h"
#include "platform/dc.h"
#include "platform/dib_draw.h"
#include "view/primitive_pixels.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

// A picture's target side in pixels, held inside the range a surface takes.
int TargetPixels(double units, double unitsPerPixel) {
    const double pixels = std::trunc(units / unitsPerPixel + 0.5);
    return std::isfinite(pixels) ? int(std::clamp(pixels, 0.0, double(CCoordSpace::kMaxClientSize))) : 0;
}

// The picture into the target with its own draw mode; only the part inside the client area is read.
void DrawPictureAt(VzDC& dc, const CQyDib& picture, const VzWindow& view, VzPixelPoint lowerLeft, int width,
                   int height) {
    const VzPixelRect client = view.GetClientRect();
    VzDibDrawRequest request;
    request.dc = &dc;
    request.x = lowerLeft.x;
    request.y = lowerLeft.y;
    request.width = width;
    request.height = height;
    request.corner = true;
    request.clip = true;
    request.clipLeft = client.left;
    request.clipTop = client.top;
    request.clipRight = client.right - 1;
    request.clipBottom = client.bottom - 1;
    DrawDib(picture, request);
}

bool FramesOnly(const VzWindow& view) { return view.IsPanning() && EngineViewGlobals().panImageFrames; }

}  // namespace

void VzWindow::PaintImage(VzDC& dc, const CQyDib* picture, const VzDPoint& corner, double w, double h,
                          const CGePolyline* clip) {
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
        if (!frames)
            DrawPictureAt(dc, *picture, *this, DrawingToPixel(corner.x, corner.y), TargetPixels(w, UnitsPerPixel()),
                          TargetPixels(h, UnitsPerPixel()));
        const bool outline = picture->outline != 0 || frames;
        if (outline)
            DrawRectGrid(dc, VzDPoint{corner.x + w / 2, corner.y + h / 2}, w, h, picture->rotation);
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
    if (!picture.IsValid() || picture.Width() <= 0 || picture.Rows() == 0 || !std::isfinite(scale)) {
        DrawPoint(dc, corner, 64, 7.0);
        return;
    }
    const int width = TargetPixels(double(picture.Width()) * scale, 1.0);
    const int height = TargetPixels(double(picture.Rows()) * scale, 1.0);
    DrawPictureAt(dc, picture, *this, DrawingToPixel(corner.x, corner.y), width, height);
    if (picture.outline != 0 || FramesOnly(*this)) {
        const double u = UnitsPerPixel(), w = width * u, h = height * u;
        DrawRectGrid(dc, VzDPoint{corner.x + w / 2, corner.y + h / 2}, w, h, 0.0);
        DrawRect(dc, corner.x, corner.y, corner.x + w, corner.y + h);
    }
}
