// The property side of the spiral: its own rows, values through the property exchange and their texts in
// the property window.
#include "entities/linear/spiral.h"

#include <iterator>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"

namespace {

// Typed angles are read from at most this many characters.
constexpr size_t kMaxAngleText = 62;

// One property row as data. GetPropRow hands these fields to SetRow, so the order of the table is
// the order of the rows, and a toggle edit kind also brings the yes/no choices.
struct SpiralRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    uint32_t rowFlags;
};

// Own rows 1..10 (row 0 is the group heading).
constexpr SpiralRow kSpiralRows[] = {
    {kPropSpiralXCen, u"PROP_XCEN", VZ_EDIT_VALUE, 0},
    {kPropSpiralYCen, u"PROP_YCEN", VZ_EDIT_VALUE, 0},
    {kPropSpiralRadius, u"PROP_RADIUS", VZ_EDIT_VALUE, 0},
    {kPropSpiralRatio, u"PROP_SPIR_RATIO", VZ_EDIT_VALUE, 0},
    {kPropSpiralRadius2, u"PROP_SPIR_R2", VZ_EDIT_VALUE, 0},
    {kPropSpiralRotation, u"PROP_ROTATION", VZ_EDIT_VALUE, 0},
    {kPropSpiralTurns, u"PROP_SPIR_TURNS", VZ_EDIT_VALUE, 0},
    {kPropSpiralTurnDistance, u"PROP_SPIR_DSTEP", VZ_EDIT_VALUE, VZ_ROW_READONLY},
    {kPropSpiralClockwise, u"PROP_CLOCKWISE", VZ_EDIT_TOGGLE, 0},
    {kPropSpiralClosed, u"PROP_SPIR_CLOSED", VZ_EDIT_TOGGLE, 0},
};
constexpr int kRowCount = static_cast<int>(std::size(kSpiralRows));
// The heading has no table entry, hence the one added: 10 entries and the heading make 11. A row
// added to the table needs kOwnRowCount raised with it.
static_assert(kRowCount + 1 == VzDbSpiral::kOwnRowCount);

}  // namespace

// Index 0 is answered by the heading, so the table is read one lower: index 8 takes entry 7, the
// read-only turn distance. An index outside 0 to 10 gives false and leaves the row untouched.
bool VzDbSpiral::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_SPIRAL", 0);
        return true;
    }
    if (index < 1 || index > kRowCount)
        return false;
    const SpiralRow& r = kSpiralRows[index - 1];
    SetRow(row, r.id, r.editKind, r.key, r.rowFlags);
    if (r.editKind == VZ_EDIT_TOGGLE)
        SetYesNoChoices(row);
    return true;
}

// The value is left in the engine's property exchange, the same one PutProp reads from, and true
// tells the caller that it is there. Ids below 5100 belong to the base entity.
bool VzDbSpiral::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropSpiralXCen: x.doubleValue = geom_.cx; return true;
    case kPropSpiralYCen: x.doubleValue = geom_.cy; return true;
    case kPropSpiralRadius: x.doubleValue = geom_.radius; return true;
    case kPropSpiralRadius2: x.doubleValue = Radius2(); return true;
    case kPropSpiralRatio: x.doubleValue = geom_.ratio; return true;
    case kPropSpiralRotation: x.doubleValue = geom_.rotation; return true;
    case kPropSpiralTurns: x.doubleValue = turns_; return true;
    case kPropSpiralClockwise: x.SetBool(clockwise_ != 0); return true;
    case kPropSpiralClosed: x.SetBool(closed_ != 0); return true;
    default: return false;  // the distance between turns is a text only
    }
}

// The result does not mean the same for every id. Centre, rotation, winding and outer circle
// answer true whatever the setter did. Radius, second radius, ratio and turns pass on the setter's
// answer, which is false for a refused value and also for an equal one: putting radius 5 on a
// spiral of radius 5 gives false.
bool VzDbSpiral::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropSpiralXCen: SetCenterX(x.doubleValue); return true;
    case kPropSpiralYCen: SetCenterY(x.doubleValue); return true;
    case kPropSpiralRadius: return SetRadius(x.doubleValue);
    // The second radius is not stored; the setter turns it into a ratio and keeps the radius. With
    // radius 4, a value of 2 makes the ratio 0.5.
    case kPropSpiralRadius2: return SetRadius2(x.doubleValue);
    case kPropSpiralRatio: return SetRatio(x.doubleValue);
    case kPropSpiralRotation: SetRotation(x.doubleValue); return true;
    case kPropSpiralTurns: return SetTurns(x.doubleValue);
    case kPropSpiralClockwise: SetClockwise(x.boolValue); return true;
    case kPropSpiralClosed: SetClosed(x.boolValue); return true;
    default: return false;
    }
}

// Ratio and turns go through the length format as well, though neither is a length. The toggles
// give 1 or 0, which SetPropText reads back as numbers.
bool VzDbSpiral::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropSpiralXCen: out = FormatLengthText(drawing, geom_.cx); return true;
    case kPropSpiralYCen: out = FormatLengthText(drawing, geom_.cy); return true;
    case kPropSpiralRadius: out = FormatLengthText(drawing, geom_.radius); return true;
    case kPropSpiralRadius2: out = FormatLengthText(drawing, Radius2()); return true;
    case kPropSpiralRatio: out = FormatLengthText(drawing, geom_.ratio); return true;
    case kPropSpiralRotation: out = FormatAngleText(drawing, geom_.rotation); return true;
    case kPropSpiralTurns: out = FormatLengthText(drawing, turns_); return true;
    case kPropSpiralClockwise: out = clockwise_ ? u"1" : u"0"; return true;
    case kPropSpiralClosed: out = closed_ ? u"1" : u"0"; return true;
    // The radius grows evenly with the angle, so radius 6 over 3 turns puts neighbouring turns 2
    // apart. The ratio is left out, so this is the distance along the own x axis.
    case kPropSpiralTurnDistance:
        // Without turns the spiral is its centre and radius: the whole radius lies between "turns".
        out = FormatLengthText(drawing, turns_ > 0.0 ? geom_.radius / turns_ : geom_.radius);
        return true;
    default: return false;
    }
}

// True means that the id is one that can be set, not that the value was stored: a radius text of
// -1 is refused by SetRadius and still answers true. The turn distance has no case here, in
// keeping with its read-only row.
bool VzDbSpiral::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case kPropSpiralXCen: SetCenterX(TextToDouble(text)); return true;
    case kPropSpiralYCen: SetCenterY(TextToDouble(text)); return true;
    case kPropSpiralRadius: SetRadius(TextToDouble(text)); return true;
    case kPropSpiralRadius2: SetRadius2(TextToDouble(text)); return true;
    case kPropSpiralRatio: SetRatio(TextToDouble(text)); return true;
    case kPropSpiralRotation:
        // A text shorter than the limit is passed whole. SetRotation brings the angle into one
        // turn, so minus a quarter turn is stored as three quarters.
        SetRotation(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText)));
        return true;
    case kPropSpiralTurns: SetTurns(TextToDouble(text)); return true;
    case kPropSpiralClockwise: SetClockwise(TextToInt64(text) != 0); return true;
    case kPropSpiralClosed: SetClosed(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
