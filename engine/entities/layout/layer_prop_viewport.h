#pragma once

// The two engine-wide viewports that take over layer states:
// - the layer-property viewport: while it is set, every layer property get and put of the engine (through
//   VzDbLayer::GetProp / PutProp) goes to that viewport's override of the layer instead; a layer without
//   an override answers false, and so do the ids an override does not hold;
// - the layer-dialog viewport: the viewport whose overrides the layer dialog shows and edits through the
//   ViewportLayer... accessors, which fall back to the layer itself for a layer without an override.
// Both are watched: a viewport freed while it is set leaves it unset, nothing dangling.

#include <cstdint>

class VzDbLayer;
class VzDbLinetype;
class VzDbViewport;

// Hands the database the redirection of layer properties (once, at start-up, with the entity kinds).
void RegisterLayerPropRedirect();

// Null ends the redirection.
void SetLayerPropViewport(VzDbViewport* viewport);
// The viewport while it is set and alive, else null.
VzDbViewport* LayerPropViewport();

void SetLayerDialogViewport(VzDbViewport* viewport);
VzDbViewport* LayerDialogViewport();

// The layer dialog's reading and writing of layer states. With a layer-dialog viewport that holds an
// override of the layer, the override is read and written (its changes reported as one change of the
// viewport's overrides); otherwise the layer itself.
// Shown: the override's switch, else the layer is on.
bool ViewportLayerState(const VzDbLayer& layer);
// The layer itself through VzDbLayer::SetVisible (with its table event).
void ViewportLayerSetVisible(VzDbLayer& layer, bool on);
// The layer's colours are stored directly (no event).
void ViewportLayerSetColor(VzDbLayer& layer, uint32_t color);
void ViewportLayerSetFillColor(VzDbLayer& layer, uint32_t color);
// Null gives the override no linetype of its own and leaves the layer's linetype.
void ViewportLayerSetLinetype(VzDbLayer& layer, VzDbLinetype* linetype);
// An override takes any weight its 16 bits hold; the layer takes -3 or 0..32767 (VzDbLayer::SetLineWeight).
void ViewportLayerSetLineWeight(VzDbLayer& layer, int32_t weight);
uint32_t ViewportLayerGetColor(const VzDbLayer& layer);
uint32_t ViewportLayerGetFillColor(const VzDbLayer& layer);
// The override's linetype is looked up in the drawing by id (null when it has none or it is gone).
VzDbLinetype* ViewportLayerGetLinetype(const VzDbLayer& layer);
int32_t ViewportLayerGetLineWeight(const VzDbLayer& layer);
