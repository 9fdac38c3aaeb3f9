// The properties of a layer (4101-4120) through the engine's property exchange.

#include "database/drawing.h"
#include "database/layer.h"
#include "database/layer_color_form.h"
#include "database/layer_prop_redirect.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"

namespace {

// The boolean of a put: the boolean slot, or the integer when the host filled that one.
bool PutBool(const VzPropExchange& x, int32_t kind) { return kind == kVzPropInt ? x.intValue != 0 : x.boolValue; }

}  // namespace

// One instance for the whole engine, built on the first call, so a start-up registration finds it
// ready whatever the order in which the program's static objects are built.
LayerPropRedirect& EngineLayerPropRedirect() {
    static LayerPropRedirect redirect;
    return redirect;
}

// The result is dropped because the integer forms have no failing case: an index that is refused
// just leaves the colour as it was.
void VzDbLayer::SetColorFromValue(bool paletteIndex) {
    PutLayerColor(color, paletteIndex ? VzLayerColorForm::Index : VzLayerColorForm::Rgb);
}

void VzDbLayer::SetFillColorFromValue(bool paletteIndex) {
    PutLayerColor(fillColor, paletteIndex ? VzLayerColorForm::Index : VzLayerColorForm::Rgb);
}

bool VzDbLayer::SetColorText() { return PutLayerColor(color, VzLayerColorForm::Text); }

bool VzDbLayer::SetFillColorText() { return PutLayerColor(fillColor, VzLayerColorForm::Text); }

bool VzDbLayer::GetProp(int32_t id) {
    bool answer = false;
    // The redirect is asked before anything else, so while it takes the call even the common
    // properties and the name come from the other object. With no function registered, the layer
    // answers for itself.
    if (const LayerPropRedirect& r = EngineLayerPropRedirect(); r.take && r.take(*this, id, 0, false, answer))
        return answer;
    if (id < 4100)
        return GetCommonProp(id);
    return GetOwnProp(id);
}

bool VzDbLayer::PutProp(int32_t id, int32_t kind) {
    bool answer = false;
    if (const LayerPropRedirect& r = EngineLayerPropRedirect(); r.take && r.take(*this, id, kind, true, answer))
        return answer;
    // Handled ahead of the split at 4100, so that a new name goes through the table's Rename and
    // not through the common setter. A layer without a drawing has no table to rename it in and
    // refuses.
    if (id == VZ_PROP_TREC_NAME) {
        VzDrawing* drawing = GetDrawing();
        if (!drawing)
            return false;
        // A copy: renaming fires the table event, in which the host may write the exchange.
        const std::u16string name = EnginePropExchange().text;
        return drawing->Layers().Rename(this, name);
    }
    if (id < 4100)
        return SetCommonProp(id, kind);
    return PutOwnProp(id, kind);
}

bool VzDbLayer::GetOwnProp(int32_t id) {
    if (GetLayerColorProp(id, color, fillColor))
        return true;
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LAYER_LINETYPE:
        // A layer with no linetype still answers true, with a null handle and an empty text.
        x.handle = linetype;
        x.SetText(linetype ? linetype->GetName() : std::u16string());
        return true;
    case VZ_PROP_LAYER_LWIDTH:
        x.intValue = lineWeight;
        return true;
    case VZ_PROP_LAYER_LOCKED:
        x.SetBool((flags & kVzLayerLocked) != 0);
        return true;
    // The bool is the no-print bit as stored: true means that the layer is kept out of print. The
    // put uses the same sense.
    case VZ_PROP_LAYER_PRINT:
        x.SetBool((flags & kVzLayerNoPrint) != 0);
        return true;
    case VZ_PROP_LAYER_VISIBLE:
        x.SetBool(IsOn());
        return true;
    case VZ_PROP_LAYER_DEFAULT:
        x.SetBool(IsDefault());
        return true;
    case VZ_PROP_LAYER_HIDDEN:
        x.SetBool(IsHidden());
        return true;
    case VZ_PROP_LAYER_JUMPS:
        x.SetBool(HasJumpLines());
        return true;
    case VZ_PROP_LAYER_OSNAP:
        x.SetBool(HasOsnap());
        return true;
    case VZ_PROP_LAYER_FLAG20:
        x.SetBool((flags & kVzLayerFlag20) != 0);
        return true;
    default:
        return false;
    }
}

bool VzDbLayer::PutOwnProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    auto setBit = [this](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    // Colour ids end here, whether or not the put worked; `answer` is false when the text names no
    // colour.
    if (bool answer = false; PutLayerColorProp(id, color, fillColor, answer))
        return answer;
    switch (id) {
    case VZ_PROP_LAYER_LINETYPE: {
        VzDrawing* drawing = GetDrawing();
        if (!drawing)
            return false;
        if (kind == kVzPropHandle) {
            // Only a linetype of this drawing: the handle is compared with the table's members before use.
            VzDbLinetypeTable& table = drawing->Linetypes();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!table.IsMember(record))
                return false;
            SetLinetype(static_cast<VzDbLinetype*>(record));
            return true;
        }
        // A linetype can be put as a handle or as a name; other kinds are refused with the layer
        // unchanged.
        if (kind == kVzPropText)
            return SetLinetypeByName(x.text);
        return false;
    }
    case VZ_PROP_LAYER_LWIDTH:
        SetLineWeight(x.intValue);
        return true;
    case VZ_PROP_LAYER_LOCKED:
        setBit(kVzLayerLocked, PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_PRINT:
        setBit(kVzLayerNoPrint, PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_VISIBLE:
        // Through SetVisible and not setBit, because switching a layer on or off also fires the
        // layer table event.
        SetVisible(PutBool(x, kind));
        return true;
    // Read-only: the get answers it, the put refuses.
    case VZ_PROP_LAYER_DEFAULT:
        return false;
    case VZ_PROP_LAYER_HIDDEN:
        setBit(kVzLayerHidden, PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_JUMPS:
        // The flag is stored negated, so putting true clears the bit. Object snap below works the
        // same way. A layer whose flags are 0 therefore has both features on.
        setBit(kVzLayerNoJumps, !PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_OSNAP:
        setBit(kVzLayerNoOsnap, !PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_FLAG20:
        setBit(kVzLayerFlag20, PutBool(x, kind));
        return true;
    default:
        return false;
    }
}
