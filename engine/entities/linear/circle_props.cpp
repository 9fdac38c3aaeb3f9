// The property side of the circle: its own rows, values through the property exchange and their texts in
// the property window.
#include "entities/linear/circle.h"

#include <iterator>
#include <numbers>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"

namespace {

// Ties a property id to the key of its row title. The order of the table below is the order of the
// rows.
struct CircleRow {
    int32_t id;
    std::u16string_view key;
};

// Own rows 1..6: plain value rows.
constexpr CircleRow kValueRows[] = {
    {kPropCircleXCen, u"PROP_XCEN"},   {kPropCircleYCen, u"PROP_YCEN"},       {kPropCircleRadius, u"PROP_RADIUS"},
    {kPropCircleDiameter, u"PROP_DIAM"}, {kPropCircleLength, u"PROP_LENGTH"}, {kPropCircleArea, u"PROP_AREA"},
};
// These rows and the heading make up kOwnRowCount in circle.h (6 + 1 = 7); a row added to the
// table needs that constant raised as well.
constexpr int kValueRowCount = static_cast<int>(std::size(kValueRows));

}  // namespace

bool VzDbCircle::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_CIRCLE", 0);
        return true;
    }
    // Row 1 is table entry 0, as the heading takes index 0. The start angle and the direction have
    // no row and are reached by id only.
    if (index < 1 || index > kValueRowCount)
        return false;
    const CircleRow& r = kValueRows[index - 1];
    SetRow(row, r.id, VZ_EDIT_VALUE, r.key);
    return true;
}

// The answer travels in the shared exchange, and only the field that fits the property's type is
// written. An unknown id in the circle's own range returns false and leaves the exchange as it
// was.
bool VzDbCircle::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    const double r = circle.radius;
    switch (id) {
    case kPropCircleXCen: x.doubleValue = circle.cx; return true;
    case kPropCircleYCen: x.doubleValue = circle.cy; return true;
    case kPropCircleRadius: x.doubleValue = r; return true;
    // Diameter, length and area are derived from the radius on each call, not stored: radius 3
    // gives 6, about 18.85 and about 28.27.
    case kPropCircleDiameter: x.doubleValue = 2.0 * r; return true;
    case kPropCircleLength: x.doubleValue = GetLength(); return true;
    case kPropCircleArea: x.doubleValue = std::numbers::pi * r * r; return true;
    case kPropCircleStartAngle: x.doubleValue = startAngle_; return true;
    case kPropCircleClockwise: x.boolValue = clockwise_ != 0; return true;
    default: return false;
    }
}

// The caller puts the value into the exchange first. The kind matters only for the common
// properties below 5100; the circle's own ids pick their field themselves.
bool VzDbCircle::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    // The centre cases answer true whatever the setter returned, while the four size cases below
    // pass the setter's own answer on.
    case kPropCircleXCen: SetCenterX(x.doubleValue); return true;
    case kPropCircleYCen: SetCenterY(x.doubleValue); return true;
    case kPropCircleRadius: return SetRadius(x.doubleValue);
    case kPropCircleDiameter: return SetRadius(x.doubleValue / 2.0);
    case kPropCircleLength: return SetCircumference(x.doubleValue);
    case kPropCircleArea: return SetArea(x.doubleValue);
    // The start angle and the direction change no reported value: no event, and the answer is false.
    case kPropCircleStartAngle:
        // No argument is passed, because PutStartAngle takes the angle from the exchange itself.
        PutStartAngle();
        return false;
    case kPropCircleClockwise:
        SetClockwise(x.boolValue);
        return false;
    default:
        return false;
    }
}

// Covers just the six properties that have value rows; for the start angle and the direction the
// answer is false and the text stays unchanged.
bool VzDbCircle::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    const double r = circle.radius;
    switch (id) {
    case kPropCircleXCen: out = FormatLengthText(drawing, circle.cx); return true;
    case kPropCircleYCen: out = FormatLengthText(drawing, circle.cy); return true;
    case kPropCircleRadius: out = FormatLengthText(drawing, r); return true;
    case kPropCircleDiameter: out = FormatLengthText(drawing, 2.0 * r); return true;
    case kPropCircleLength: out = FormatLengthText(drawing, GetLength()); return true;
    case kPropCircleArea: out = FormatLengthText(drawing, std::numbers::pi * r * r); return true;
    default: return false;
    }
}

bool VzDbCircle::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    // Converted once for all cases, before the id is known to be one of the circle's.
    const double value = TextToDouble(text);
    switch (id) {
    case kPropCircleXCen: SetCenterX(value); return true;
    case kPropCircleYCen: SetCenterY(value); return true;
    // Here true means that the id was recognised, not that the value was taken: a radius text of
    // "0" is refused by the setter, the circle keeps its radius and the answer is still true.
    // PutProp returns the refusal instead.
    case kPropCircleRadius: SetRadius(value); return true;
    case kPropCircleDiameter: SetRadius(value / 2.0); return true;
    case kPropCircleLength: SetCircumference(value); return true;
    case kPropCircleArea: SetArea(value); return true;
    default: return false;
    }
}
