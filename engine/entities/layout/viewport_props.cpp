// The property side of the viewport: its rows, values through the property exchange and their texts in the
// property window.
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/layout/viewport.h"
#include "foundation/number_text.h"

namespace {

// Offers a viewport's properties to callers in two forms: typed values passed through the shared
// exchange object, and texts for the property window. In both forms an id below 5100 goes to the
// base entity, the rest are picked by a switch, and an unknown id gives false. Writes go through
// the viewport's setters, which do the checking and reporting. The two forms do not cover the same
// ids: right and top exist only as texts, and the view can be read as values but is written only
// as text.
constexpr VzPropRowSpec kViewportRows[VzDbViewport::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_VPORT", 0},
    {VZ_PROP_VPORT_LEFT, VZ_EDIT_VALUE, u"PROP_LEFT", 0},
    {VZ_PROP_VPORT_BOTTOM, VZ_EDIT_VALUE, u"PROP_BOTTOM", 0},
    {VZ_PROP_VPORT_RIGHT, VZ_EDIT_VALUE, u"PROP_RIGHT", 0},
    {VZ_PROP_VPORT_TOP, VZ_EDIT_VALUE, u"PROP_TOP", 0},
    {VZ_PROP_VPORT_WIDTH, VZ_EDIT_VALUE, u"PROP_WIDTH", 0},
    {VZ_PROP_VPORT_HEIGHT, VZ_EDIT_VALUE, u"PROP_HEIGHT", 0},
    {VZ_PROP_VPORT_VX, VZ_EDIT_VALUE, u"PROP_VPORT_VX", 0},
    {VZ_PROP_VPORT_VY, VZ_EDIT_VALUE, u"PROP_VPORT_VY", 0},
    {VZ_PROP_VPORT_VSCALE, VZ_EDIT_VALUE, u"PROP_VPORT_VSCALE", 0},
    {VZ_PROP_VPORT_VANGLE, VZ_EDIT_VALUE, u"PROP_VPORT_VANGLE", 0},
    {VZ_PROP_VPORT_FIXSCALE, VZ_EDIT_TOGGLE, u"PROP_VPORT_FIXSCALE", 0},
    {VZ_PROP_VPORT_BORDER, VZ_EDIT_TOGGLE, u"PROP_VPORT_BORDER", 0},
};
// Zero-based position of the VZ_PROP_VPORT_VSCALE row in the table above, with the heading counted
// as row 0. A row inserted before it must raise this number, or GetPropRow locks the wrong row.
constexpr int kScaleRow = 9;

}  // namespace

// Everything in the row comes from the table except the lock on the scale, which depends on the
// viewport's state. The lock exists only in the row: SetViewScale does not look at the fixed-scale
// switch, so an undo replay can still put an old scale back.
bool VzDbViewport::GetPropRow(int index, VzPropItem& row) const {
    if (!SetRowFromTable(kViewportRows, kOwnRowCount, index, row))
        return false;
    // A fixed scale is not edited here.
    if (index == kScaleRow && IsFixedScale())
        row.readOnly = 1;
    return true;
}

// The value is left in the shared exchange object, and the result only says whether one was put
// there. The caller has to know the type by id: border and fixed scale go in through SetBool, the
// others as doubleValue.
bool VzDbViewport::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_VPORT_LEFT: x.doubleValue = left_; return true;
    case VZ_PROP_VPORT_BOTTOM: x.doubleValue = bottom_; return true;
    case VZ_PROP_VPORT_BORDER: x.SetBool(border_); return true;
    case VZ_PROP_VPORT_WIDTH: x.doubleValue = Width(); return true;
    case VZ_PROP_VPORT_HEIGHT: x.doubleValue = Height(); return true;
    case VZ_PROP_VPORT_VX: x.doubleValue = viewCenter_.x; return true;
    case VZ_PROP_VPORT_VY: x.doubleValue = viewCenter_.y; return true;
    case VZ_PROP_VPORT_VSCALE: x.doubleValue = viewScale_; return true;
    case VZ_PROP_VPORT_VANGLE: x.doubleValue = viewAngle_; return true;
    case VZ_PROP_VPORT_FIXSCALE: x.SetBool(IsFixedScale()); return true;
    default: return false;  // right and top are read as texts only
    }
}

// The caller fills the exchange object first, in the field that fits the id. The kind matters only
// to the base entity's properties.
bool VzDbViewport::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_VPORT_LEFT: SetLeft(x.doubleValue); return true;
    case VZ_PROP_VPORT_BOTTOM: SetBottom(x.doubleValue); return true;
    case VZ_PROP_VPORT_BORDER: SetBorder(x.boolValue); return true;
    // Width and height pass on the setter's answer, so a size that is not positive, or one that
    // leaves the edges as they are, gives false. The other cases give true whenever the id is
    // known.
    case VZ_PROP_VPORT_WIDTH: return SetWidth(x.doubleValue);
    case VZ_PROP_VPORT_HEIGHT: return SetHeight(x.doubleValue);
    case VZ_PROP_VPORT_FIXSCALE: SetFixedScale(x.boolValue); return true;
    default: return false;  // the view is put as text only
    }
}

// Unlike GetProp this leaves the exchange object alone. The switches become "1" or "0", which
// SetPropText reads back as integers.
bool VzDbViewport::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_VPORT_LEFT: out = FormatLengthText(drawing, left_); return true;
    case VZ_PROP_VPORT_BOTTOM: out = FormatLengthText(drawing, bottom_); return true;
    case VZ_PROP_VPORT_RIGHT: out = FormatLengthText(drawing, right_); return true;
    case VZ_PROP_VPORT_TOP: out = FormatLengthText(drawing, top_); return true;
    case VZ_PROP_VPORT_WIDTH: out = FormatLengthText(drawing, Width()); return true;
    case VZ_PROP_VPORT_HEIGHT: out = FormatLengthText(drawing, Height()); return true;
    case VZ_PROP_VPORT_VX: out = FormatLengthText(drawing, viewCenter_.x); return true;
    case VZ_PROP_VPORT_VY: out = FormatLengthText(drawing, viewCenter_.y); return true;
    case VZ_PROP_VPORT_VSCALE: out = FormatLengthText(drawing, viewScale_); return true;
    case VZ_PROP_VPORT_VANGLE: out = FormatAngleText(drawing, viewAngle_); return true;
    case VZ_PROP_VPORT_BORDER: out = border_ ? u"1" : u"0"; return true;
    case VZ_PROP_VPORT_FIXSCALE: out = IsFixedScale() ? u"1" : u"0"; return true;
    default: return false;
    }
}

// True means that the id is known, not that the value was taken: the text "-5" for the width is
// refused by SetWidth, the rectangle stays, and the result is still true.
bool VzDbViewport::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_VPORT_LEFT: SetLeft(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_BOTTOM: SetBottom(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_RIGHT: SetRight(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_TOP: SetTop(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_WIDTH: SetWidth(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_HEIGHT: SetHeight(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_VX: SetViewCenterX(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_VY: SetViewCenterY(TextToDouble(text)); return true;
    case VZ_PROP_VPORT_VSCALE: SetViewScale(TextToDouble(text)); return true;
    // The angle is parsed with the drawing, as GetPropText formats it with the drawing, so both
    // must keep using the same one.
    case VZ_PROP_VPORT_VANGLE: SetViewAngle(ParseAngleText(drawing, text)); return true;
    case VZ_PROP_VPORT_BORDER: SetBorder(TextToInt64(text) != 0); return true;
    case VZ_PROP_VPORT_FIXSCALE: SetFixedScale(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
