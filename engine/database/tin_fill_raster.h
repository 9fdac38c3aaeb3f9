#pragma once

class CQyTIN;
class CQyBri;

// Renders the colour fill of a surface into the raster: one pixel of the surface's fill cell size over its x
// and y extents, each pixel the ramp colour of the height band under its centre, tiles without a triangle
// left empty. The raster's build callback, when set, reports the progress. On success the surface's fill
// display switch is turned on. False when the surface has no triangles, no height range or too few pixels.
bool RenderTinColourFill(CQyTIN& tin, CQyBri& raster);
