// The layer-property viewport, the layer-dialog viewport and the layer dialog's accessors.
#include "entities/layout/layer_prop_viewport.h"

#include <limits>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/layer.h"
#include "database/layer_prop_redirect.h"
#include "database/linetype.h"
#include "entities/layout/viewport.h"

namespace {

// Created at first use, so it does not depend on the order in which static objects are
// initialised. The reference lets the setter replace the watch in place.
VzEntityWatch& PropViewportWatch() {
    static VzEntityWatch watch(nullptr);
    return watch;
}

VzEntityWatch& DialogViewportWatch() {
    static VzEntityWatch watch(nullptr);
    return watch;
}

// The viewport's override of the layer; only a layer of the viewport's own drawing has one (ids are
// counted per drawing).
VzVpLayer* ViewportEntryFor(VzDbViewport& vp, const VzDbLayer& layer) {
    if (layer.GetDrawing() != vp.GetDrawing())
        return nullptr;
    return vp.FindLayerEntry(layer.GetId());
}

// Changes the override of the layer (found again inside the edit) and reports the list's change.
template <class Change>
bool EditViewportEntry(VzDbViewport& vp, const VzDbLayer& layer, Change&& change) {
    // The override is looked up by id inside the edit because a pointer taken earlier would go
    // stale if the list's storage moved. The callback answers false when the override is gone or
    // the change refuses.
    const uint64_t layerId = layer.GetId();
    return vp.EditLayers([&](VzDbViewport& v) {
        VzVpLayer* e = v.FindLayerEntry(layerId);
        return e && change(*e);
    });
}

// Two results are kept apart: the return value says whether the request was taken over, and
// `answer` carries the outcome of the get or put. `answer` is left alone when no viewport is set.
bool TakeLayerProp(VzDbLayer& layer, int32_t id, int32_t kind, bool put, bool& answer) {
    VzDbViewport* vp = LayerPropViewport();
    if (!vp)
        return false;
    // Set before the lookup so that a layer without an override counts as taken over and failed,
    // instead of being answered from the layer.
    answer = false;
    const VzVpLayer* e = ViewportEntryFor(*vp, layer);
    if (!e)
        return true;
    const VzDrawing* drawing = vp->GetDrawing();
    // A get reads the entry just found; a put goes through EditViewportEntry, which finds it again
    // and reports the change.
    if (!put)
        answer = e->GetProp(id, drawing);
    else
        answer = EditViewportEntry(*vp, layer, [&](VzVpLayer& entry) { return entry.PutProp(id, kind, drawing); });
    return true;
}

// Also hands the viewport back through `vp`. A non-null entry implies a non-null `vp`, which the
// callers below rely on when they use it without a test.
VzVpLayer* DialogEntry(const VzDbLayer& layer, VzDbViewport*& vp) {
    vp = LayerDialogViewport();
    return vp ? ViewportEntryFor(*vp, layer) : nullptr;
}

// One state written by the layer dialog: to the dialog viewport's override of the layer when it has one
// (reported as a change of the overrides), else to the layer.
template <class OnEntry, class OnLayer>
void SetDialogLayerState(VzDbLayer& layer, OnEntry&& onEntry, OnLayer&& onLayer) {
    VzDbViewport* vp = nullptr;
    // The entry serves only to choose the target here; the edit below finds it again.
    if (!DialogEntry(layer, vp)) {
        onLayer();
        return;
    }
    EditViewportEntry(*vp, layer, [&](VzVpLayer& e) {
        onEntry(e);
        return true;
    });
}

}  // namespace

// The hook asks for the viewport at each call, so setting or clearing it later takes effect
// without registering again.
void RegisterLayerPropRedirect() { EngineLayerPropRedirect().take = TakeLayerProp; }

// Assigning a new watch replaces the previous one, so a single viewport is followed at a time. The
// dialog viewport has its own watch and is not affected.
void SetLayerPropViewport(VzDbViewport* viewport) { PropViewportWatch() = VzEntityWatch(viewport); }

VzDbViewport* LayerPropViewport() { return static_cast<VzDbViewport*>(PropViewportWatch().Entity()); }

void SetLayerDialogViewport(VzDbViewport* viewport) { DialogViewportWatch() = VzEntityWatch(viewport); }

VzDbViewport* LayerDialogViewport() { return static_cast<VzDbViewport*>(DialogViewportWatch().Entity()); }

bool ViewportLayerState(const VzDbLayer& layer) {
    VzDbViewport* vp = nullptr;
    const VzVpLayer* e = DialogEntry(layer, vp);
    // The override's switch replaces the layer's; the two are not combined, so an override that is
    // on shows a layer that is off.
    return e ? e->on : layer.IsOn();
}

void ViewportLayerSetVisible(VzDbLayer& layer, bool on) {
    SetDialogLayerState(layer, [&](VzVpLayer& e) { e.SetOn(on); }, [&] { layer.SetVisible(on); });
}

void ViewportLayerSetColor(VzDbLayer& layer, uint32_t color) {
    SetDialogLayerState(layer, [&](VzVpLayer& e) { e.SetColor(color); }, [&] { layer.SetColor(color); });
}

void ViewportLayerSetFillColor(VzDbLayer& layer, uint32_t color) {
    SetDialogLayerState(layer, [&](VzVpLayer& e) { e.SetFillColor(color); }, [&] { layer.SetFillColor(color); });
}

void ViewportLayerSetLinetype(VzDbLayer& layer, VzDbLinetype* linetype) {
    SetDialogLayerState(layer, [&](VzVpLayer& e) { e.SetLinetype(linetype); }, [&] {
        if (linetype)
            layer.SetLinetype(linetype);
    });
}

void ViewportLayerSetLineWeight(VzDbLayer& layer, int32_t weight) {
    // An override keeps 16 bits: a wider weight is left out rather than cut.
    const bool fits = weight >= std::numeric_limits<int16_t>::min() && weight <= std::numeric_limits<int16_t>::max();
    // A weight of 40000 is skipped when there is an override; without one it reaches the layer's
    // own setter unchanged.
    SetDialogLayerState(layer, [&](VzVpLayer& e) {
        if (fits)
            e.SetLineWeight(static_cast<int16_t>(weight));
    }, [&] { layer.SetLineWeight(weight); });
}

uint32_t ViewportLayerGetColor(const VzDbLayer& layer) {
    VzDbViewport* vp = nullptr;
    const VzVpLayer* e = DialogEntry(layer, vp);
    return e ? e->color : layer.color;
}

uint32_t ViewportLayerGetFillColor(const VzDbLayer& layer) {
    VzDbViewport* vp = nullptr;
    const VzVpLayer* e = DialogEntry(layer, vp);
    return e ? e->fillColor : layer.fillColor;
}

VzDbLinetype* ViewportLayerGetLinetype(const VzDbLayer& layer) {
    VzDbViewport* vp = nullptr;
    const VzVpLayer* e = DialogEntry(layer, vp);
    // Only a missing override falls back to the layer. An override without a linetype gives null,
    // even when the layer has one.
    if (!e)
        return layer.GetLinetype();
    const VzDrawing* d = vp->GetDrawing();
    // Id 0 stands for no linetype, as the override's constructor stores it, so it is not looked
    // up.
    return d && e->linetypeId ? static_cast<VzDbLinetype*>(d->Linetypes().FindRecordById(e->linetypeId)) : nullptr;
}

int32_t ViewportLayerGetLineWeight(const VzDbLayer& layer) {
    VzDbViewport* vp = nullptr;
    const VzVpLayer* e = DialogEntry(layer, vp);
    // The override's 16-bit weight widens to the return type without loss.
    return e ? e->lineWeight : layer.lineWeight;
}
