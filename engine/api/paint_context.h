#pragma once

// The check every view-bound paint call starts with: the host may draw into a view only while that view
// paints (its render pass, its command's paint, its cursor overlay).

class VzWindow;
class VzDC;

// The view behind the handle when it is a live view with its system window and it is painting right now;
// null otherwise.
VzWindow* PaintingView(const void* handle);
