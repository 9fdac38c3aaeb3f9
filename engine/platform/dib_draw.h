#pragma once

#include <cstdint>

#include "platform/bitmap.h"

class CQyDib;
class VzDC;

// Where and how a picture is drawn into a device context.
struct VzDibDrawRequest {
    VzDC* dc = nullptr;
    int x = 0;  // the bottom-left pixel of the drawn rectangle (centre of the natural size without `corner`)
    int y = 0;
    int width = 0;  // the drawn size; the picture's own size when either is 0
    int height = 0;
    bool corner = false;  // natural size: (x, y) is the bottom-left corner rather than the centre
    bool clip = false;    // draw only inside the clip rectangle (device pixels, inclusive)
    int clipLeft = 0;
    int clipRight = 0;
    int clipTop = 0;
    int clipBottom = 0;
};

// Draws the picture with its draw mode: opaque, leaving out its transparent colour, or blended with its
// constant alpha; a 32-bit picture drawn opaque is blended by its own (premultiplied) alpha. Only the part
// inside the clip rectangle is copied for drawing, so a small part of a large picture costs little. False for
// an empty picture, a size below 2, a picture wholly outside the clip rectangle or a failed allocation.
bool DrawDib(const CQyDib& picture, const VzDibDrawRequest& request);
// Draws the top-left width x height pixels (at most the picture) stretched to (0, 0, width, height), opaque.
bool StretchDrawDib(VzDC& dc, const CQyDib& picture, int width, int height);
// The picture as a device bitmap (32-bit, top row first); false and an empty bitmap for an empty picture.
bool CreateDeviceBitmap(const CQyDib& picture, VzBitmap& bitmap);
