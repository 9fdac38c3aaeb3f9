#pragma once

#include <array>
#include <cstdint>

#include "foundation/geometry/ge_point.h"

class VzDbEntity;
class VzDrawBuffer;
struct VzGrip;

// The axis-aligned frame that the ECW image, the camera view and the big raster image are placed by, and
// the parts of their slots that only depend on it.

// The corners from the lower left: up the left edge, along the top, down the right edge.
std::array<CGePoint, 4> FrameCorners(const CGeLine& frame);
// The four corners as one run with the run flag given, mapped through the buffer's transform chain;
// nothing when the buffer has no run left.
void DrawFrame(VzDrawBuffer& buffer, const CGeLine& frame, uint8_t runFlag);
// A plain point grip of the entity at p.
void SetPointGrip(VzGrip& out, const VzDbEntity* entity, int index, const CGePoint& p);
// The pick rules of a placed picture's frame:
// - a pick box that encloses the extents hits;
// - with `pickInside`: the frame hits when the square of the point tolerance around the box's centre meets
//   an edge, or when that centre lies inside the frame;
// - with `crossing` and the box overlapping the extents: when an edge meets the box.
bool HitFrame(const CGeLine& frame, const CGeLine& extents, const CGeLine& pick, bool crossing, bool pickInside);
