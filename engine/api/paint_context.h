#pragma once

// The check every view-bound paint call starts with: the host may draw into a view only while that view
// paints (its render pass, its command's paint, its cursor overlay).

#include "api/api_frame.h"
#include "api/vizenta_types.h"
#include "view/view_window.h"

// The view behind the handle when it is a live view with its system window and it is painting right now;
// null otherwise.
VzWindow* PaintingView(const void* handle);

// Runs `draw(view, dc)` on the painting view behind the handle and gives its result; 0 when the view is not
// painting (or when the call fails on exhausted memory).
template <class F>
BOOL OnPaintingView(HANDLE handle, F&& draw) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzWindow* view = PaintingView(handle);
        return view ? draw(*view, *view->PaintDC()) : BOOL{0};
    });
}

// Whether the box (left, bottom, right, top) meets the view's visible rectangle; touching counts.
bool PaintBoxVisible(const VzWindow& view, double left, double bottom, double right, double top);
