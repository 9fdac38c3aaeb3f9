#pragma once

#include <cstdint>

#include "foundation/geometry/ge_point.h"

class CQyTIN;

// The colour fill of a surface is a raster over its extents whose pixels take the colour of the height band
// under them. The raster asks the two callbacks below (in the form the tiled raster's rendering takes them);
// they work on one surface at a time, the current fill surface, which TinFillBegin sets (building its bands
// and copying its colour ramp into the colour table) and TinFillEnd clears. One fill at a time, on one thread.
bool TinFillBegin(CQyTIN* tin);
void TinFillEnd();
// Copies the current fill surface's colour ramp into the colour table (blue, green, red, 0 per entry).
void TinPaletteToTable();
// The band holding height z (the last band also takes its upper bound) and its place in the height range.
bool TinFillBandPositionAt(double z, double& relative);
// The colour under (x, y): black and false off the triangles or outside the bands.
bool TinFillColourAt(double x, double y, uint8_t* red, uint8_t* green, uint8_t* blue, void* user);
// Whether some triangle's box overlaps the tile (bounds included); the raster skips the tiles without.
bool TinFillTileHasTriangle(int code, int64_t value, const CGeLine* rect, void* user);
