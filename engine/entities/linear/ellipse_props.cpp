// The property side of the ellipse: its own rows, values through the property exchange and their texts in
// the property window.
#include "entities/linear/ellipse.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"

namespace {

// Lists the ellipse's rows for the property window and moves its values in and out, either as
// numbers and flags in the shared exchange or as text. A row index leads to a property id in the
// table, and that id then selects the case in GetProp, PutProp, GetPropText or SetPropText. Ids
// below 5100 go to the base entity in all four. Changes go through the ellipse's setters, which
// hold the value rules; derived values such as the end points, the end angle, the length and the
// area have no case for writing.
constexpr VzPropRowSpec kEllipseRows[VzDbEllipse::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_ELLIPSE", 0},
    {kPropEllXCen, VZ_EDIT_VALUE, u"PROP_XCEN", 0},
    {kPropEllYCen, VZ_EDIT_VALUE, u"PROP_YCEN", 0},
    {kPropEllXStart, VZ_EDIT_VALUE, u"PROP_XSTA", VZ_ROW_READONLY},
    {kPropEllYStart, VZ_EDIT_VALUE, u"PROP_YSTA", VZ_ROW_READONLY},
    {kPropEllXEnd, VZ_EDIT_VALUE, u"PROP_XEND", VZ_ROW_READONLY},
    {kPropEllYEnd, VZ_EDIT_VALUE, u"PROP_YEND", VZ_ROW_READONLY},
    {kPropEllR1, VZ_EDIT_VALUE, u"PROP_ELL_R1", 0},
    {kPropEllR2, VZ_EDIT_VALUE, u"PROP_ELL_R2", 0},
    {kPropEllRatio, VZ_EDIT_VALUE, u"PROP_ELL_RATIO", 0},
    {kPropEllRotation, VZ_EDIT_VALUE, u"PROP_ROTATION", 0},
    {kPropEllStartAngle, VZ_EDIT_VALUE, u"PROP_ANGSTA", 0},
    {kPropEllArcAngle, VZ_EDIT_VALUE, u"PROP_ANGARC", 0},
    {kPropEllEndAngle, VZ_EDIT_VALUE, u"PROP_ANGEND", VZ_ROW_READONLY},
    {kPropEllLength, VZ_EDIT_VALUE, u"PROP_LENGTH", VZ_ROW_READONLY},
    {kPropEllArea, VZ_EDIT_VALUE, u"PROP_AREA", VZ_ROW_READONLY},
    {kPropEllSector, VZ_EDIT_TOGGLE, u"PROP_SECTOR", 0},
};

}  // namespace

bool VzDbEllipse::GetPropRow(int index, VzPropItem& row) const {
    // The index may be used on the table only after SetRowFromTable has accepted it, so the sector
    // test below has to come second.
    if (!SetRowFromTable(kEllipseRows, kOwnRowCount, index, row))
        return false;
    // A whole ellipse cannot be a sector.
    if (kEllipseRows[index].id == kPropEllSector && IsWhole())
        row.readOnly = 1;
    return true;
}

// The value is left in the shared exchange, and the caller reads the member that fits the id,
// doubleValue or boolValue. For an unknown id from 5100 up the result is false and the exchange
// keeps its old content.
bool VzDbEllipse::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropEllXCen: x.doubleValue = cx; return true;
    case kPropEllYCen: x.doubleValue = cy; return true;
    case kPropEllR1: x.doubleValue = r1; return true;
    case kPropEllR2: x.doubleValue = r2; return true;
    // The division relies on r1 being above 0, which SetRadius1 and ReplayUndo insist on. With r1
    // = 10 and r2 = 4 the ratio is 0.4.
    case kPropEllRatio: x.doubleValue = r2 / r1; return true;
    case kPropEllRotation: x.doubleValue = rotation; return true;
    case kPropEllStartAngle: x.doubleValue = startAngle; return true;
    case kPropEllArcAngle: x.doubleValue = sweep; return true;
    case kPropEllEndAngle: x.doubleValue = EndAngle(); return true;
    case kPropEllXStart: x.doubleValue = StartPoint().x; return true;
    case kPropEllYStart: x.doubleValue = StartPoint().y; return true;
    case kPropEllXEnd: x.doubleValue = EndPoint().x; return true;
    case kPropEllYEnd: x.doubleValue = EndPoint().y; return true;
    case kPropEllLength: x.doubleValue = GetLength(); return true;
    case kPropEllArea: x.doubleValue = Area(); return true;
    // This flag and the next have no row in the table and no case in PutProp. A sweep of exactly 0
    // gives true for the next one.
    case kPropEllFull: x.boolValue = IsWhole(); return true;
    case kPropEllCcw: x.boolValue = sweep >= 0.0; return true;
    case kPropEllSector: x.boolValue = sector; return true;
    default: return false;
    }
}

// For the ellipse's own ids, true means that the id can be written, not that the value was stored:
// the setters' results are not passed on, and a radius of 0, for one, leaves the old radius in
// place. Only the base properties use kind.
bool VzDbEllipse::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropEllXCen: SetCenterX(x.doubleValue); return true;
    case kPropEllYCen: SetCenterY(x.doubleValue); return true;
    case kPropEllR1: SetRadius1(x.doubleValue); return true;
    case kPropEllR2: SetRadius2(x.doubleValue); return true;
    // The first radius stays and the second follows: with r1 = 10 a ratio of 0.5 stores r2 = 5,
    // while 0 and 1 both store 10.
    case kPropEllRatio: SetRatio(x.doubleValue); return true;
    case kPropEllRotation: SetRotation(x.doubleValue); return true;
    case kPropEllStartAngle: SetStartAngle(x.doubleValue); return true;
    case kPropEllArcAngle: SetArcAngle(x.doubleValue); return true;
    case kPropEllSector: SetSector(x.boolValue); return true;
    default: return false;
    }
}

bool VzDbEllipse::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    double length = 0.0;
    switch (id) {
    case kPropEllXCen: length = cx; break;
    case kPropEllYCen: length = cy; break;
    case kPropEllR1: length = r1; break;
    case kPropEllR2: length = r2; break;
    case kPropEllRatio: length = r2 / r1; break;
    case kPropEllXStart: length = StartPoint().x; break;
    case kPropEllYStart: length = StartPoint().y; break;
    case kPropEllXEnd: length = EndPoint().x; break;
    case kPropEllYEnd: length = EndPoint().y; break;
    case kPropEllLength: length = GetLength(); break;
    case kPropEllArea: length = Area(); break;
    case kPropEllRotation: out = FormatAngleText(drawing, rotation); return true;
    case kPropEllStartAngle: out = FormatAngleText(drawing, startAngle); return true;
    case kPropEllEndAngle: out = FormatAngleText(drawing, EndAngle()); return true;
    // The sweep keeps its sign and size: it is an amount of turning, not a direction.
    case kPropEllArcAngle: out = FormatAngleText(drawing, sweep, false); return true;
    case kPropEllSector: out = sector ? u"1" : u"0"; return true;
    default: return false;
    }
    // Only the cases that left the switch by break get here; the angles and the sector flag have
    // already returned their own text.
    out = FormatLengthText(drawing, length);
    return true;
}

bool VzDbEllipse::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropEllXCen: SetCenterX(TextToDouble(text)); return true;
    case kPropEllYCen: SetCenterY(TextToDouble(text)); return true;
    case kPropEllR1: SetRadius1(TextToDouble(text)); return true;
    case kPropEllR2: SetRadius2(TextToDouble(text)); return true;
    case kPropEllRatio: SetRatio(TextToDouble(text)); return true;
    case kPropEllRotation: SetRotation(ParseAngleText(drawing, text)); return true;
    case kPropEllStartAngle: SetStartAngle(ParseAngleText(drawing, text)); return true;
    case kPropEllArcAngle: SetArcAngle(ParseAngleText(drawing, text)); return true;
    // Any number other than 0 asks for a sector, but SetSector refuses it on a whole ellipse,
    // whose row is read-only as well.
    case kPropEllSector: SetSector(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
