// The property side of the construction line: its own rows, values through the property exchange and
// their texts in the property window.
#include "entities/linear/xline.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/geometry/angles.h"

// Serves the construction line's properties in two forms: typed values through the shared
// exchange, and texts for the property window, whose rows are listed here. Ids below 5100 go to
// the common entity part. Writes go through the setters, which check for changes and report them,
// so this code never stores into the geometry itself. The direction components are derived from
// the angle and can be read but not written.
bool VzDbXline::GetPropRow(int index, VzPropItem& row) const {
    switch (index) {
    case 0: SetHeadingRow(row, u"PROP_XLINE", 0); return true;
    case 1: SetRow(row, VZ_PROP_XLINE_XBASE, VZ_EDIT_VALUE, u"PROP_XBASE"); return true;
    case 2: SetRow(row, VZ_PROP_XLINE_YBASE, VZ_EDIT_VALUE, u"PROP_YBASE"); return true;
    case 3: SetRow(row, VZ_PROP_XLINE_ANGLE, VZ_EDIT_VALUE, u"PROP_ANGLE"); return true;
    case 4: SetRow(row, VZ_PROP_XLINE_DIRX, VZ_EDIT_VALUE, u"PROP_XLINE_DIRX", VZ_ROW_READONLY); return true;
    case 5: SetRow(row, VZ_PROP_XLINE_DIRY, VZ_EDIT_VALUE, u"PROP_XLINE_DIRY", VZ_ROW_READONLY); return true;
    case 6:
        SetRow(row, VZ_PROP_XLINE_RAY, VZ_EDIT_TOGGLE, u"PROP_XLINE_RAY");
        SetYesNoChoices(row);
        return true;
    default: return false;
    }
}

bool VzDbXline::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    // The result is left in the shared exchange, not returned: the caller reads doubleValue, or
    // boolValue for the ray flag.
    VzPropExchange& x = EnginePropExchange();
    CGePoint dir;
    // Worked out from the angle on each call, so it cannot disagree with it; angle 0 gives (1, 0).
    GetDirection(dir);
    switch (id) {
    case VZ_PROP_XLINE_XBASE: x.doubleValue = geom.x; return true;
    case VZ_PROP_XLINE_YBASE: x.doubleValue = geom.y; return true;
    case VZ_PROP_XLINE_ANGLE: x.doubleValue = geom.angle; return true;
    case VZ_PROP_XLINE_DIRX: x.doubleValue = dir.x; return true;
    case VZ_PROP_XLINE_DIRY: x.doubleValue = dir.y; return true;
    case VZ_PROP_XLINE_RAY: x.boolValue = IsRay(); return true;
    default: return false;
    }
}

bool VzDbXline::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    // True means the id was handled, not that something changed: an unchanged or refused
    // non-finite value also returns true.
    switch (id) {
    case VZ_PROP_XLINE_XBASE: SetBaseX(x.doubleValue); return true;
    case VZ_PROP_XLINE_YBASE: SetBaseY(x.doubleValue); return true;
    case VZ_PROP_XLINE_ANGLE: SetAngle(x.doubleValue); return true;
    case VZ_PROP_XLINE_RAY: SetRay(x.boolValue); return true;
    default: return false;  // the direction components are read-only
    }
}

bool VzDbXline::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    CGePoint dir;
    GetDirection(dir);
    switch (id) {
    case VZ_PROP_XLINE_XBASE: out = FormatLengthText(drawing, geom.x); return true;
    case VZ_PROP_XLINE_YBASE: out = FormatLengthText(drawing, geom.y); return true;
    // The angle is formatted by the drawing's angle rules, the other numbers as lengths, the
    // direction components included.
    case VZ_PROP_XLINE_ANGLE: out = FormatAngleText(drawing, geom.angle); return true;
    case VZ_PROP_XLINE_DIRX: out = FormatLengthText(drawing, dir.x); return true;
    case VZ_PROP_XLINE_DIRY: out = FormatLengthText(drawing, dir.y); return true;
    case VZ_PROP_XLINE_RAY: out = IsRay() ? u"1" : u"0"; return true;
    default: return false;
    }
}

bool VzDbXline::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_XLINE_XBASE: SetBaseX(TextToDouble(text)); return true;
    case VZ_PROP_XLINE_YBASE: SetBaseY(TextToDouble(text)); return true;
    // Only the first 62 characters are parsed. Starting the cut at 0 is valid for an empty text
    // too, so substr cannot throw here.
    case VZ_PROP_XLINE_ANGLE: SetAngle(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText))); return true;
    // Any non-zero number turns the ray on, though reading the property back gives just 1 or 0.
    case VZ_PROP_XLINE_RAY: SetRay(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
