#pragma once

// Two operations of the view that run a dialog of their own: the line hatching of the selected shapes (the
// id-only commands XHL and XHP) and the context menu's "Vertex Parameters..." on a road-plan vertex.

#include <cstdint>

class VzCmdView;
class VzDbRPlan;
class VzRPlanRec;

// "Input hatch parameters" over the view, then, when confirmed, every selected shape entity of the displayed
// block gets a new shape of hatch lines (mode 1, XHL) or of hatch outlines (mode 2, XHP) at the distance and
// angle confirmed; all of them one undo step. The view is redrawn in every case. The number of shapes made.
int32_t HatchSelectedShapes(VzCmdView& window, int32_t mode);

// "Vertex Parameters" over the view for a vertex of a road plan of the displayed block; the values that
// changed are applied as one undo step and the view redrawn. False when cancelled, or when the road plan or
// its vertex is gone.
bool EditRoadPlanVertex(VzCmdView& window, VzDbRPlan* rplan, VzRPlanRec* vertex);
