// The properties of a linetype (4145-4165) through the engine's property exchange.

#include "database/drawing.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "foundation/number_text.h"

namespace {

// The text of an element as the property shows it: the text or shape name, or the number of a shape code.
std::u16string ElementText(const VzLtElement& e) {
    // RenderElements looks up a shape given by name and stores its code with SetShapeCode, so an
    // element entered by name can show a number here after rendering.
    if (e.HasShapeCode())
        return IntToText(e.ShapeCode());
    return e.text;
}

}  // namespace

// The result is the exchange field that suits the id; false means the id is not readable here.
bool VzDbLinetype::GetProp(int32_t id) {
    if (id < 4100)
        return GetCommonProp(id);
    VzPropExchange& x = EnginePropExchange();
    // Element properties come from this engine-wide selection, not from the linetype asked, so an
    // element has to be selected through VZ_PROP_LTYPE_IELEM first.
    const VzLtElement& selected = EngineLinetypeState().selected;
    switch (id) {
    case VZ_PROP_LTYPE_DEFTEXT:
        x.SetText(definition);
        return true;
    case VZ_PROP_LTYPE_SCALE:
        x.doubleValue = scale;
        return true;
    case VZ_PROP_LTYPE_CONTINUOUS:
        x.SetBool(IsContinuous());
        return true;
    case VZ_PROP_LTYPE_BYLAYER:
        x.SetBool(IsByLayer());
        return true;
    case VZ_PROP_LTYPE_BYBLOCK:
        x.SetBool(IsByBlock());
        return true;
    case VZ_PROP_LTYPE_SPECIAL:
        x.SetBool(IsSpecial());
        return true;
    case VZ_PROP_LTYPE_PATLEN:
        // The stored pattern length is unscaled: 1.5 with a scale of 2 reads as 3.0. The element
        // length below is given without the scale.
        x.doubleValue = patternLength * scale;
        return true;
    case VZ_PROP_LTYPE_NELEMS:
        x.intValue = static_cast<int32_t>(count);
        return true;
    case VZ_PROP_LTYPE_ELEM_LEN:
        x.doubleValue = selected.length;
        return true;
    case VZ_PROP_LTYPE_ELEM_COMPLEX:
        x.SetBool(selected.IsComplex());
        return true;
    case VZ_PROP_LTYPE_ELEM_ISTEXT:
        // The text flag counts only on a complex element, so a plain dash reads as false whatever
        // the flag holds.
        x.SetBool(selected.IsComplex() && selected.isText);
        return true;
    case VZ_PROP_LTYPE_ELEM_TEXT:
        x.SetText(ElementText(selected));
        return true;
    case VZ_PROP_LTYPE_ELEM_STYLE:
    case VZ_PROP_LTYPE_ELEM_STYLE2:
        x.SetText(selected.style);
        return true;
    case VZ_PROP_LTYPE_ELEM_SCALE:
        x.doubleValue = selected.scale;
        return true;
    case VZ_PROP_LTYPE_ELEM_ROT:
        // In radians: ParseDefinition converts the degrees of R= and A=, so R=90 reads back as
        // about 1.5708.
        x.doubleValue = selected.rotation;
        return true;
    case VZ_PROP_LTYPE_ELEM_ABSROT:
        x.SetBool(selected.absRotation != 0);
        return true;
    case VZ_PROP_LTYPE_ELEM_DX:
        x.doubleValue = selected.dx;
        return true;
    case VZ_PROP_LTYPE_ELEM_DY:
        x.doubleValue = selected.dy;
        return true;
    default:
        return false;
    }
}

// A new name goes through the linetype table, so it is handled ahead of the common properties;
// without a drawing it is refused.
bool VzDbLinetype::PutProp(int32_t id, int32_t kind) {
    VzPropExchange& x = EnginePropExchange();
    if (id == VZ_PROP_TREC_NAME) {
        VzDrawing* drawing = GetDrawing();
        return drawing && drawing->Linetypes().Rename(this, x.text);
    }
    if (id < 4100)
        return SetCommonProp(id, kind);
    switch (id) {
    case VZ_PROP_LTYPE_DEFTEXT: {
        const std::u16string text = x.text;  // rendering may use the exchange's neighbours; keep a copy
        // False when the text yields no element; elements and count then keep their former values.
        return ParseDefinition(text);
    }
    case VZ_PROP_LTYPE_SCALE:
        return SetScale(x.doubleValue);
    case VZ_PROP_LTYPE_IELEM:
        return SelectElement(x.intValue);
    default:
        // The kind and pattern properties and the selected element are read only.
        return false;
    }
}
