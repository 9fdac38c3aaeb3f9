#pragma once

// The engine-wide state of the drawing comparison's result: the difference raster itself is the engine's
// shared tile raster (BriShared().raster, emptied whenever a drawing is loaded or reset); beside it, whether
// a comparison is being computed (the views then leave the raster out, also from the comparison's own
// renders) and whether the views draw their entities over the raster.

struct VzCompareDisplay {
    bool running = false;       // a comparison is computing its raster
    bool showEntities = false;  // the views draw their entities over the raster (Space)
    void Reset() { *this = VzCompareDisplay{}; }
};
VzCompareDisplay& CompareDisplay();

// Whether the shared raster holds a comparison result to show.
bool CompareRasterHasPixels();
// Drops the comparison result (the shared raster's tiles).
void ClearCompareRaster();
