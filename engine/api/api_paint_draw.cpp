// The host's paint drawing calls: lines, rectangles, construction lines, point markers, the pick box, the
// cursor prompt, paint texts and paint images drawn into a view while it paints, and the outlines of a
// paint text appended to a multi-polygon.

#include <algorithm>
#include <cmath>

#include "api/api_frame.h"
#include "api/api_paint_image.h"
#include "api/paint_context.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "database/selection_settings.h"
#include "fonts/qy_font.h"
#include "service/paint_settings.h"
#include "view/paint_text_layout.h"
#include "view/view_window.h"

namespace api_paint_draw {

// A paint image at its size times `scale` with its lower-left corner at (x, y); the clip buffer, when it
// holds at least three points all inside the unit square, is the part of the picture shown.
int DrawImage(HANDLE hVzWnd, HANDLE hImage, double x, double y, double scale, int mode, int value, HANDLE hClip) {
    // Both handles are resolved before the picture's draw fields are written, so the early return
    // has nothing to restore.
    VzWindow* view = PaintingView(hVzWnd);
    CPaintImage* image = CPaintImage::FromHandle(hImage);
    if (!view || !image)
        return 0;
    CQyDib& picture = image->picture;
    // The meaning of value depends on the mode: a colour for mode 1, a constant alpha for mode 2.
    // Mode 2 with 128 draws with alpha 128; with 0 or 256 it falls through to opaque, as does any
    // other mode. Without the range test the cast to eight bits would turn 256 into 0.
    if (mode == 1) {
        picture.drawMode = kDibDrawTransparent;
        // Only the low 24 bits count as colour: 0xFF102030 becomes 0x102030.
        picture.transparentColor = uint32_t(value) & 0xFFFFFF;
    } else if (mode == 2 && value >= 1 && value <= 255) {
        picture.drawMode = kDibDrawAlpha;
        picture.constantAlpha = uint8_t(value);
    } else {
        picture.drawMode = kDibDrawOpaque;
    }
    const double w = picture.Width() * scale, h = picture.Rows() * scale;
    const VzDPoint corner{x, y};
    CGePolyline clip;
    bool clipped = false;
    // A missing buffer or one with fewer than three points is no error; the whole picture is
    // drawn.
    if (const CPtsBuffer* buffer = PtbufFromHandle(hClip); buffer && buffer->vertices.Count() >= 3) {
        clipped = true;
        for (const CGeVertex* v = buffer->vertices.First(); v && clipped; v = v->Next()) {
            // One point outside the unit square drops the whole clip, not just that point. The
            // test is a negated "inside", so a NaN coordinate fails it too.
            if (!(v->x >= 0.0 && v->x <= 1.0 && v->y >= 0.0 && v->y <= 1.0))
                clipped = false;
            else
                clip.AddVertexXY(x + v->x * w, y + v->y * h);
        }
    }
    // Pictures without pixels and sizes that are not numbers show nothing.
    if (picture.IsValid() && w > 0.0 && h > 0.0 && std::isfinite(w) && std::isfinite(h)) {
        // The polyline may still hold points gathered before a bad one, so its count alone does
        // not make it usable; the flag must hold as well.
        if (clipped && clip.Count() >= 3) {
            // Visibility is judged by the box of the clip, not of the picture: when the part shown
            // lies outside the view, nothing is painted even if the rest would be in it.
            double left = clip.First()->x, right = left, bottom = clip.First()->y, top = bottom;
            for (const CGeVertex* v = clip.First(); v; v = v->Next()) {
                left = std::min(left, v->x);
                right = std::max(right, v->x);
                bottom = std::min(bottom, v->y);
                top = std::max(top, v->y);
            }
            if (PaintBoxVisible(*view, left, bottom, right, top))
                view->PaintImage(*view->PaintDC(), &picture, corner, w, h, &clip);
        } else if (PaintBoxVisible(*view, x, y, x + w, y + h)) {
            view->PaintImage(*view->PaintDC(), &picture, corner, w, h, nullptr);
        }
    }
    // The mode applies to this one call.
    const CQyDib plain;
    // The draw fields belong to the host's image, which outlives this call, so a transparent or
    // alpha mode would otherwise carry over to later uses. They go back to the values of a newly
    // made CQyDib, not to what they were before the call.
    picture.drawMode = plain.drawMode;
    picture.transparentColor = plain.transparentColor;
    picture.constantAlpha = plain.constantAlpha;
    // 1 means that the handles were accepted; it is also returned when the picture was out of view
    // or had no size.
    return 1;
}

}  // namespace api_paint_draw

VZ_API BOOL vzPaint_DrawLine(HANDLE hVzWnd, double X1, double Y1, double X2, double Y2) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.DrawLineXY(dc, X1, Y1, X2, Y2);
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawRect2(HANDLE hVzWnd, double X1, double Y1, double X2, double Y2) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.DrawRect(dc, X1, Y1, X2, Y2);
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawRect(HANDLE hVzWnd, double CenterX, double CenterY, double Width, double Height) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        // Half sizes, because the rectangle is given by its centre: 40 by 20 around (100, 50) runs
        // from (80, 40) to (120, 60). If either size is missing, the fallback replaces both.
        double hw = Width / 2.0, hh = Height / 2.0;
        // Without a size: a square twice the pick box.
        if (!(Width > 0.0) || !(Height > 0.0))
            hw = hh = EngineSelSettings().pickBoxSize * view.UnitsPerPixel();
        view.DrawRect(dc, CenterX - hw, CenterY - hh, CenterX + hw, CenterY + hh);
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawXline(HANDLE hVzWnd, double X, double Y, double Angle, BOOL bRay) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        return view.DrawXline(dc, VzDPoint{X, Y}, Angle, bRay != 0) ? 1 : 0;
    });
}

VZ_API BOOL vzPaint_DrawPoint(HANDLE hVzWnd, double X, double Y, int PointMode, double PointSize) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        const VzDRect v = view.Visible().Ordered();
        // Ordering the corners first lets each axis be tested as low to high. A point exactly on
        // the edge of the view is refused, and so is a marker centred outside it, however large
        // PointSize is.
        if (!(X > v.x0 && X < v.x1 && Y > v.y0 && Y < v.y1))
            return 0;
        view.DrawPoint(dc, VzDPoint{X, Y}, PointMode, PointSize);
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawPickBox(HANDLE hVzWnd) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.DrawPickBox(dc);
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawCPrompt(HANDLE hVzWnd, int PixelX, int PixelY, int Flag, const char16_t* szText) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.PaintCursorPrompt(dc, PixelX, PixelY, Flag != 0, HostText(szText));
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawText(HANDLE hVzWnd, double X, double Y, const char16_t* szText) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.DrawPaintText(dc, X, Y, HostText(szText));
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawText2(HANDLE hVzWnd, double X1, double Y1, double X2, double Y2, int Align,
                              const char16_t* szText) {
    // Answers 0 in every case.
    OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.DrawPaintText2(dc, X1, Y1, X2, Y2, Align, HostText(szText));
        return 0;
    });
    return 0;
}

VZ_API BOOL vzPaint_DrawArcText(HANDLE hVzWnd, const char16_t* szText, double CenterX, double CenterY,
                                double Radius, double Angle, BOOL bClockwise, double Height, double WidthFactor,
                                int Align) {
    // Answers 0 in every case.
    OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        view.DrawPaintArcText(dc, HostText(szText), CenterX, CenterY, Radius, Angle, bClockwise != 0, Height,
                              WidthFactor, Align);
        return 0;
    });
    return 0;
}

VZ_API BOOL vzPaint_DrawImage(HANDLE hVzWnd, HANDLE hImage, double X, double Y, double Scale, int Mode, int Value,
                              HANDLE hClipPtbuf) {
    // The shared drawing function has no guard of its own, so each exported caller wraps it.
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        return api_paint_draw::DrawImage(hVzWnd, hImage, X, Y, Scale, Mode, Value, hClipPtbuf);
    });
}

VZ_API BOOL vzPaint_DrawImage2(HANDLE hVzWnd, HANDLE hImage, double X, double Y, double Width, double Height,
                               int Mode, int Value, HANDLE hClipPtbuf) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = CPaintImage::FromHandle(hImage);
        if (!PaintingView(hVzWnd) || !image)
            return 0;
        const double pw = image->picture.Width(), ph = image->picture.Rows();
        double scale = 0.0;
        // The scale is uniform and the width wins. A 400 by 200 picture asked for at 100 by 80
        // gets the scale 0.25 and is drawn 100 by 50; the height counts only when no width is
        // given.
        if (Width > 0.0 && pw > 0.0)
            scale = Width / pw;
        else if (Height > 0.0 && ph > 0.0)
            scale = Height / ph;
        else
            return 0;  // no size asked for, or a picture without pixels to scale
        return api_paint_draw::DrawImage(hVzWnd, hImage, X, Y, scale, Mode, Value, hClipPtbuf) != 0 ? 1 : 0;
    });
}

VZ_API BOOL vzPaint_MpgonAddText(HANDLE hMpgon, HANDLE hFont, double X, double Y, const char16_t* szText,
                                 int CurveLevel) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        CQyFont* font = FontFromHandle(hFont);
        if (!mpgon || !font)
            return 0;
        const VzPaintSettings& s = EnginePaintSettings();
        // Levels outside the range are pulled in, not refused: -3 becomes 0 and 25 becomes 10.
        const int level = std::clamp(CurveLevel, 0, 10);
        WalkPaintText(*font, s, CGePoint{X, Y}, s.textAngle, HostText(szText), level, [&](PolygonList& polygons) {
            // The items are moved, not copied. Each must leave its list before it joins the other,
            // and the loop takes the first one anew each time, because a moved item's link no
            // longer leads through the old list. The order of the outlines is kept.
            while (CQyObject* item = polygons.GetFirst()) {
                polygons.Detach(item);
                mpgon->polygons.Append(item);
            }
        });
        // One invalidation after the walk covers all the outlines added.
        mpgon->InvalidateExtents();
        return 1;
    });
}
