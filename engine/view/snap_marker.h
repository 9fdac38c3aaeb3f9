#pragma once

#include <cstdint>

#include "platform/win_defs.h"

class VzDC;
struct VzPoint;

// The marker of a snap kind (one kSnap... bit) centred on a pixel, `size` pixels from the centre to its
// edge: a solid pen two pixels wide in the colour, or with `thin` one pixel wide in black (dialog
// samples). The kinds with a centre dot (endpoint, midpoint, centre, tangent, quadrant) also set the centre
// pixel and its four neighbours unless thin. Any other kind draws nothing.
void DrawSnapMarker(VzDC& dc, const VzPoint& centre, int32_t kind, int32_t size, COLORREF color, bool thin);

// The aperture box: four L-shaped ticks at the corners of the square of half-size `half` around the
// centre, pointing away from it, drawn with the current pen.
void DrawApertureCorners(VzDC& dc, const VzPoint& centre, int32_t half);
