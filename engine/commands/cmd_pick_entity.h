#pragma once

// The one-entity pick of the editing commands: the view's pick box around a clicked point.

#include "foundation/geometry/ge_point.h"
#include "view/coord_space.h"

class VzCmdView;
class VzDbBlock;
class VzDbEntity;

// The view's pick box around a drawing point: a square of half side the view's pick tolerance.
CGeLine CommandPickBox(const VzCmdView& view, const VzDPoint& point);

// The entity drawn on top that the pick box around `point` (a drawing point of the view) hits in `block`: a
// square of half side the view's pick tolerance, that half side also being the hit tolerance, the curves'
// hit reach following the view's pixel size. The block names the view as the picking one, so that the host
// hears of the hit and may claim it. Null when nothing is hit, when the host claimed the pick, or when the
// view, the block or the entity went away while the host heard of it.
VzDbEntity* PickCommandEntity(VzCmdView& view, VzDbBlock& block, const VzDPoint& point);

// The same in the block the view shows (null when it shows none).
VzDbEntity* PickEntityAt(VzCmdView& view, const VzDPoint& point);
