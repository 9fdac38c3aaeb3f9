// Drawing the host's point buffers and multi-polygons into a view while it paints.

#include "api/api_frame.h"
#include "api/paint_context.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "foundation/geometry/ge_point.h"
#include "service/paint_settings.h"
#include "view/view_window.h"

namespace {

// Both filled and hatch drawing ask the multi-polygon for its own extents here, so a change to its
// polygon list has to invalidate them first.
bool MpgonVisible(const VzWindow& view, CMpgon& mpgon) {
    return PaintBoxVisible(view, mpgon.GetLeft(), mpgon.GetBottom(), mpgon.GetRight(), mpgon.GetTop());
}

}  // namespace

// The result tells whether the buffer was found, not whether it showed: an empty or out-of-view
// buffer still gives 1.
VZ_API BOOL vzPaint_DrawPtbuf(HANDLE hVzWnd, HANDLE hPtbuf, BOOL bClosed) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return 0;
        const CGeLine box = buffer->vertices.GetExtents();
        // The count is tested first because the box of an empty buffer says nothing about a
        // position.
        if (buffer->vertices.Count() > 0 && PaintBoxVisible(view, box.x1, box.y1, box.x2, box.y2))
            view.PaintPointBuffer(dc, buffer->vertices, bClosed != 0);
        // Emptied whether it showed or not, so that the host can rebuild it for the next paint.
        if (EnginePaintSettings().pointBufferAutoClear)
            buffer->vertices.Clear();
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawMpgon(HANDLE hVzWnd, HANDLE hMpgon, BOOL bFill, BOOL bOutline) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!mpgon)
            return 0;
        if (FirstPolygonItem(mpgon->polygons) && MpgonVisible(view, *mpgon))
            view.PaintMpgonFilled(dc, mpgon->polygons, bFill != 0, bOutline != 0);
        // The list is emptied directly, so the extents are invalidated by hand; otherwise the next
        // visibility test could use the box of polygons that are gone.
        if (EnginePaintSettings().multiPolygonAutoClear) {
            PolygonListClear(mpgon->polygons);
            mpgon->InvalidateExtents();
        }
        return 1;
    });
}

// Unlike vzPaint_DrawMpgon, this leaves the polygons in place whatever multiPolygonAutoClear says,
// so the same multi-polygon can be drawn again afterwards.
VZ_API BOOL vzPaint_DrawHatch(HANDLE hVzWnd, HANDLE hMpgon) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!mpgon)
            return 0;
        if (FirstPolygonItem(mpgon->polygons) && MpgonVisible(view, *mpgon))
            view.PaintMpgonOutline(dc, mpgon->polygons);
        return 1;
    });
}
