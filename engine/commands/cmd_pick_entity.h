#pragma once

// The one-entity pick of the editing commands: the view's pick box around a clicked point.

#include "view/view_window.h"

class VzCmdView;
class VzDbBlock;
class VzDbEntity;

// The entity drawn on top that the pick box around `point` hits in `block`: a square of half side the pick
// box size in pixels times the view's drawing units per pixel, that half side also being the pick
// tolerance. While it picks, the curves' hit reach follows the view's pixel size (reset to 0 afterwards)
// and the block names the view as the picking one, so that the host hears of the hit and may claim it.
// Null when nothing is hit, when the host claimed the pick, or when the view or the block went away while
// the host heard of it.
VzDbEntity* PickCommandEntity(VzCmdView& view, VzDbBlock& block, const VzDPoint& point);
