// The property side of the arc: its own rows, values through the property exchange and their texts in the
// property window.
#include "entities/linear/arc.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"

namespace {

// Rows marked read-only show values derived from centre, radius, start angle and sweep; PutProp
// and SetPropText have no case for them. A row made editable here needs a case in both. The array
// size comes from kOwnRowCount, so the two change together: a surplus row does not compile, a
// missing one leaves a zeroed row at the end.
constexpr VzPropRowSpec kArcRows[VzDbArc::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_ARC", 0},
    {kPropArcXCen, VZ_EDIT_VALUE, u"PROP_XCEN", 0},
    {kPropArcYCen, VZ_EDIT_VALUE, u"PROP_YCEN", 0},
    {kPropArcXStart, VZ_EDIT_VALUE, u"PROP_XSTA", VZ_ROW_READONLY},
    {kPropArcYStart, VZ_EDIT_VALUE, u"PROP_YSTA", VZ_ROW_READONLY},
    {kPropArcXEnd, VZ_EDIT_VALUE, u"PROP_XEND", VZ_ROW_READONLY},
    {kPropArcYEnd, VZ_EDIT_VALUE, u"PROP_YEND", VZ_ROW_READONLY},
    {kPropArcRadius, VZ_EDIT_VALUE, u"PROP_RADIUS", 0},
    {kPropArcStartAngle, VZ_EDIT_VALUE, u"PROP_ANGSTA", 0},
    {kPropArcSweep, VZ_EDIT_VALUE, u"PROP_ANGARC", 0},
    {kPropArcEndAngle, VZ_EDIT_VALUE, u"PROP_ANGEND", VZ_ROW_READONLY},
    {kPropArcLength, VZ_EDIT_VALUE, u"PROP_ARC_LEN", VZ_ROW_READONLY},
    {kPropArcChord, VZ_EDIT_VALUE, u"PROP_ARC_CHLEN", VZ_ROW_READONLY},
    {kPropArcArea, VZ_EDIT_VALUE, u"PROP_AREA", VZ_ROW_READONLY},
    {kPropArcSector, VZ_EDIT_TOGGLE, u"PROP_SECTOR", 0},
};

}  // namespace

bool VzDbArc::GetPropRow(int index, VzPropItem& row) const {
    return SetRowFromTable(kArcRows, kOwnRowCount, index, row);
}

// The result travels in the engine's shared exchange, in the field of the property's type, so a
// caller has to take it before the next property call overwrites it. On false for an id from 5100
// up the exchange is left as it was.
bool VzDbArc::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropArcXCen: x.doubleValue = cx; return true;
    case kPropArcYCen: x.doubleValue = cy; return true;
    case kPropArcRadius: x.doubleValue = radius; return true;
    case kPropArcStartAngle: x.doubleValue = startAngle; return true;
    case kPropArcSweep: x.doubleValue = sweep; return true;
    // Not a stored field: it follows from start angle and sweep, and changes only through them.
    case kPropArcEndAngle: x.doubleValue = EndAngle(); return true;
    case kPropArcXStart: x.doubleValue = StartPoint().x; return true;
    case kPropArcYStart: x.doubleValue = StartPoint().y; return true;
    // Held as a float and widened here, so 0.1 put in reads back as about 0.1000000015.
    case kPropArcZStart: x.doubleValue = startZ_; return true;
    case kPropArcXMid: x.doubleValue = MidPoint().x; return true;
    case kPropArcYMid: x.doubleValue = MidPoint().y; return true;
    case kPropArcXEnd: x.doubleValue = EndPoint().x; return true;
    case kPropArcYEnd: x.doubleValue = EndPoint().y; return true;
    case kPropArcZEnd: x.doubleValue = endZ_; return true;
    case kPropArcLength: x.doubleValue = Length(); return true;
    case kPropArcChord: x.doubleValue = ChordLength(); return true;
    case kPropArcArea: x.doubleValue = SegmentArea(); return true;
    // The direction is the sign of the sweep: -1.5 gives false, 1.5 gives true.
    case kPropArcCcw: x.boolValue = sweep >= 0.0; return true;
    case kPropArcSector: x.boolValue = sector; return true;
    default: return false;
    }
}

// For the arc's own ids the id alone selects the exchange field; `kind` matters only to the base.
// True mostly means that the id is settable, since most setter results are not passed on.
bool VzDbArc::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropArcXCen: SetCenterX(x.doubleValue); return true;
    case kPropArcYCen: SetCenterY(x.doubleValue); return true;
    // Here the setter's answer is returned: false for a radius not above kMinRadius or not finite,
    // true for one equal to the present radius.
    case kPropArcRadius: return SetRadius(x.doubleValue);
    // Only the start angle is stored and the sweep stays, so the whole arc turns: start 0 with
    // sweep 1.5 becomes start 1, end 2.5.
    case kPropArcStartAngle: SetStartAngle(x.doubleValue); return true;
    case kPropArcSweep: SetArcAngle(x.doubleValue); return true;
    // The setter also refreshes the flag by which Save decides whether to write the elevations.
    case kPropArcZStart: SetStartElevation(x.doubleValue); return true;
    case kPropArcZEnd: SetEndElevation(x.doubleValue); return true;
    case kPropArcSector: SetSector(x.boolValue); return true;
    default: return false;
    }
}

// Covers the ids in kArcRows; elevations, mid point and direction have no text and return false.
bool VzDbArc::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropArcXCen: out = FormatLengthText(drawing, cx); return true;
    case kPropArcYCen: out = FormatLengthText(drawing, cy); return true;
    case kPropArcRadius: out = FormatLengthText(drawing, radius); return true;
    case kPropArcXStart: out = FormatLengthText(drawing, StartPoint().x); return true;
    case kPropArcYStart: out = FormatLengthText(drawing, StartPoint().y); return true;
    case kPropArcXEnd: out = FormatLengthText(drawing, EndPoint().x); return true;
    case kPropArcYEnd: out = FormatLengthText(drawing, EndPoint().y); return true;
    case kPropArcLength: out = FormatLengthText(drawing, Length()); return true;
    case kPropArcChord: out = FormatLengthText(drawing, ChordLength()); return true;
    case kPropArcArea: out = FormatLengthText(drawing, SegmentArea()); return true;
    case kPropArcStartAngle: out = FormatAngleText(drawing, startAngle); return true;
    case kPropArcEndAngle: out = FormatAngleText(drawing, EndAngle()); return true;
    // The sweep keeps its sign and size.
    case kPropArcSweep: out = FormatAngleText(drawing, sweep, false); return true;
    // The same form SetPropText reads back, where any nonzero integer means on.
    case kPropArcSector: out = sector ? u"1" : u"0"; return true;
    default: return false;
    }
}

// True says the id is editable as text, not that the setter accepted the value.
bool VzDbArc::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropArcXCen: SetCenterX(TextToDouble(text)); return true;
    case kPropArcYCen: SetCenterY(TextToDouble(text)); return true;
    case kPropArcRadius: SetRadius(TextToDouble(text)); return true;
    // Parsed with the drawing, as GetPropText formats with it; the setter then normalises the
    // angle.
    case kPropArcStartAngle: SetStartAngle(ParseAngleText(drawing, text)); return true;
    case kPropArcSweep: SetArcAngle(ParseAngleText(drawing, text)); return true;
    case kPropArcSector: SetSector(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
