#pragma once

// One entity picked by a command with the view's pick box.

#include "view/coord_space.h"

class VzCmdView;
class VzDbEntity;

// The entity drawn on top that the pick box around `point` (a drawing point of the view) hits in the view's
// block; null for none, for one the host refused, and when the view shows no block.
VzDbEntity* PickEntityAt(VzCmdView& view, const VzDPoint& point);
