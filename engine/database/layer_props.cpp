// The properties of a layer (4101-4120) through the engine's property exchange.

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"

namespace {

// The boolean of a put: the boolean slot, or the integer when the host filled that one.
bool PutBool(const VzPropExchange& x, int32_t kind) { return kind == kVzPropInt ? x.intValue != 0 : x.boolValue; }

void GetColorText(VzPropExchange& x, uint32_t color) {
    std::u16string text;
    ColorToText(color, text);
    x.SetText(text);
    x.intValue = static_cast<int32_t>(ColorToRgb(color, nullptr));
}

void GetColorIndex(VzPropExchange& x, uint32_t color) {
    x.boolValue = !ColorIsRgb(color);
    x.intValue = ColorGetIndex(color);
}

void GetColorRgb(VzPropExchange& x, uint32_t color) {
    x.boolValue = ColorIsRgb(color);
    x.intValue = static_cast<int32_t>(ColorToRgb(color, nullptr));
}

}  // namespace

void VzDbLayer::SetColorFromValue(bool paletteIndex) {
    SetColorFromInt(color, paletteIndex, EnginePropExchange().intValue);
}

void VzDbLayer::SetFillColorFromValue(bool paletteIndex) {
    SetColorFromInt(fillColor, paletteIndex, EnginePropExchange().intValue);
}

bool VzDbLayer::SetColorText() { return ColorFromText(color, EnginePropExchange().text, false); }

bool VzDbLayer::SetFillColorText() { return ColorFromText(fillColor, EnginePropExchange().text, false); }

bool VzDbLayer::GetProp(int32_t id) {
    if (id < 4100)
        return GetCommonProp(id);
    return GetOwnProp(id);
}

bool VzDbLayer::PutProp(int32_t id, int32_t kind) {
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
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LAYER_COLOR:
        GetColorText(x, color);
        return true;
    case VZ_PROP_LAYER_COLORI:
        GetColorIndex(x, color);
        return true;
    case VZ_PROP_LAYER_COLORT:
        GetColorRgb(x, color);
        return true;
    case VZ_PROP_LAYER_FCOLOR:
        GetColorText(x, fillColor);
        return true;
    case VZ_PROP_LAYER_FCOLORI:
        GetColorIndex(x, fillColor);
        return true;
    case VZ_PROP_LAYER_FCOLORT:
        GetColorRgb(x, fillColor);
        return true;
    case VZ_PROP_LAYER_LINETYPE:
        x.handle = linetype;
        x.SetText(linetype ? linetype->GetName() : std::u16string());
        return true;
    case VZ_PROP_LAYER_LWIDTH:
        x.intValue = lineWeight;
        return true;
    case VZ_PROP_LAYER_LOCKED:
        x.SetBool((flags & kVzLayerLocked) != 0);
        return true;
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
    switch (id) {
    case VZ_PROP_LAYER_COLOR:
        return SetColorText();
    case VZ_PROP_LAYER_COLORI:
        SetColorFromValue(true);
        return true;
    case VZ_PROP_LAYER_COLORT:
        SetColorFromValue(false);
        return true;
    case VZ_PROP_LAYER_FCOLOR:
        return SetFillColorText();
    case VZ_PROP_LAYER_FCOLORI:
        SetFillColorFromValue(true);
        return true;
    case VZ_PROP_LAYER_FCOLORT:
        SetFillColorFromValue(false);
        return true;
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
        SetVisible(PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_DEFAULT:
        return false;
    case VZ_PROP_LAYER_HIDDEN:
        setBit(kVzLayerHidden, PutBool(x, kind));
        return true;
    case VZ_PROP_LAYER_JUMPS:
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
