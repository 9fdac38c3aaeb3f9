/*
 * Drives the pick from Step alone: 1 waits for the first corner, and any other value counts as
 * waiting for the opposite one.
 */
#include "commands/cmd_corner_pick.h"

#include "commands/cmd_view.h"

void CCornerPickCmd::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                                 bool /*ctrl*/, COLORREF /*color*/) {
    if (Step == 1) {
        SetCursorText(u"CORNER_1");
        return;
    }
    // Cursor and click order the corners alike, so the drawn box is the one delivered.
    SetCursorText(u"CORNER_2");
    const VzDRect box = VzDRect{FirstCorner.x, FirstCorner.y, point.x, point.y}.Ordered();
    Window->DrawRect(dc, box.x0, box.y0, box.x1, box.y1);
}

void CCornerPickCmd::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    if (Step == 1) {
        FirstCorner = point;
        Step = 2;
        HideCursor();
        return;
    }
    ShowCursor();
    CornersPicked(VzDRect{FirstCorner.x, FirstCorner.y, point.x, point.y}.Ordered());
    // CornersPicked runs first, so the restart can already use its result.
    if (!Start(0))
        Done();
}
