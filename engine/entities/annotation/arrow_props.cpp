// The property side of the arrow: its own rows, values through the property exchange and their texts in
// the property window.
#include "entities/annotation/arrow.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"

namespace {

// The value (5810) has no row.
constexpr VzPropRowSpec kArrowRows[VzDbArrow::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_ARROW", 0},
    {VZ_PROP_ARROW_XSTA, VZ_EDIT_VALUE, u"PROP_XSTA", 0},
    {VZ_PROP_ARROW_YSTA, VZ_EDIT_VALUE, u"PROP_YSTA", 0},
    {VZ_PROP_ARROW_XEND, VZ_EDIT_VALUE, u"PROP_XEND", 0},
    {VZ_PROP_ARROW_YEND, VZ_EDIT_VALUE, u"PROP_YEND", 0},
    {VZ_PROP_ARROW_ANGLE, VZ_EDIT_VALUE, u"PROP_ANGLE", 0},
    {VZ_PROP_ARROW_LENGTH, VZ_EDIT_VALUE, u"PROP_LENGTH", 0},
    {VZ_PROP_ARROW_W, VZ_EDIT_VALUE, u"PROP_ARR_W", 0},
    {VZ_PROP_ARROW_SW, VZ_EDIT_VALUE, u"PROP_ARR_SW", 0},
    {VZ_PROP_ARROW_SL, VZ_EDIT_VALUE, u"PROP_ARR_SL", 0},
    {VZ_PROP_ARROW_SHARP, VZ_EDIT_TOGGLE, u"PROP_ARR_SHARP", 0},
};

// An integer of a property text cut into the int32 range.
int32_t TextToInt32(std::u16string_view text) {
    // The text is read as 64 bits first, so that a number beyond int32 is still known by its size
    // when it is cut. 3000000000 becomes 2147483647; a bare cast would wrap it to -1294967296,
    // which SetValue refuses as negative.
    const int64_t v = TextToInt64(text);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

}  // namespace

bool VzDbArrow::GetPropRow(int index, VzPropItem& row) const {
    // The order of kArrowRows is the order of the rows, with the heading (id 0) first. The table
    // is sized by kOwnRowCount: one row more than that does not compile, while raising the count
    // alone leaves zeroed rows at the end.
    return SetRowFromTable(kArrowRows, kOwnRowCount, index, row);
}

bool VzDbArrow::GetProp(int32_t id) {
    // Ids below 5100 belong to the entity base; all four property methods split at the same
    // number, so an own id of the arrow must be 5100 or above.
    if (id < 5100)
        return GetBaseProp(id);
    // The result is left in the engine's shared exchange, in the member that fits the property:
    // doubleValue, intValue or the bool. The caller has to read it before another property call
    // overwrites it.
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_ARROW_XSTA: x.doubleValue = start_.x; return true;
    case VZ_PROP_ARROW_YSTA: x.doubleValue = start_.y; return true;
    case VZ_PROP_ARROW_XEND: x.doubleValue = end_.x; return true;
    case VZ_PROP_ARROW_YEND: x.doubleValue = end_.y; return true;
    // Angle and length are not stored; they are worked out from the two points at each call. An
    // arrow from (0, 0) to (3, 4) answers 5 as its length.
    case VZ_PROP_ARROW_ANGLE: x.doubleValue = Angle(); return true;
    case VZ_PROP_ARROW_LENGTH: x.doubleValue = Length(); return true;
    case VZ_PROP_ARROW_W: x.doubleValue = width_; return true;
    case VZ_PROP_ARROW_SW: x.doubleValue = spikeWidth_; return true;
    case VZ_PROP_ARROW_SL: x.doubleValue = spikeLength_; return true;
    case VZ_PROP_ARROW_VALUE: x.intValue = value_; return true;
    case VZ_PROP_ARROW_SHARP: x.SetBool(sharp_); return true;
    default: return false;
    }
}

bool VzDbArrow::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    // The caller fills the exchange before the call. The kind is passed on to the base only: for
    // the arrow's own ids the id alone decides which member is read, so the caller must have
    // filled that one.
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    // True for a coordinate, the angle, the length, the value or the sharp flag means that the id
    // is known; the setter's own answer is dropped.
    case VZ_PROP_ARROW_XSTA: SetStartX(x.doubleValue); return true;
    case VZ_PROP_ARROW_YSTA: SetStartY(x.doubleValue); return true;
    case VZ_PROP_ARROW_XEND: SetEndX(x.doubleValue); return true;
    case VZ_PROP_ARROW_YEND: SetEndY(x.doubleValue); return true;
    case VZ_PROP_ARROW_ANGLE: SetAngle(x.doubleValue); return true;
    case VZ_PROP_ARROW_LENGTH: SetLength(x.doubleValue); return true;
    // The ratios hand on the setter's answer: false for one outside its limits, true for one equal
    // to the present ratio.
    case VZ_PROP_ARROW_W: return SetWidth(x.doubleValue);
    case VZ_PROP_ARROW_SW: return SetSpikeWidth(x.doubleValue);
    case VZ_PROP_ARROW_SL: return SetSpikeLength(x.doubleValue);
    case VZ_PROP_ARROW_VALUE: SetValue(x.intValue); return true;
    case VZ_PROP_ARROW_SHARP: SetSharp(x.boolValue); return true;
    default: return false;
    }
}

bool VzDbArrow::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    // Lengths and angles are written in the drawing's format, so the same arrow can give other
    // texts in another drawing.
    case VZ_PROP_ARROW_XSTA: out = FormatLengthText(drawing, start_.x); return true;
    case VZ_PROP_ARROW_YSTA: out = FormatLengthText(drawing, start_.y); return true;
    case VZ_PROP_ARROW_XEND: out = FormatLengthText(drawing, end_.x); return true;
    case VZ_PROP_ARROW_YEND: out = FormatLengthText(drawing, end_.y); return true;
    case VZ_PROP_ARROW_ANGLE: out = FormatAngleText(drawing, Angle()); return true;
    case VZ_PROP_ARROW_LENGTH: out = FormatLengthText(drawing, Length()); return true;
    case VZ_PROP_ARROW_W: out = FormatLengthText(drawing, width_); return true;
    case VZ_PROP_ARROW_SW: out = FormatLengthText(drawing, spikeWidth_); return true;
    case VZ_PROP_ARROW_SL: out = FormatLengthText(drawing, spikeLength_); return true;
    case VZ_PROP_ARROW_VALUE: out = IntToText(value_); return true;
    // The flag is written as a digit because SetPropText reads it back as a number, where anything
    // but 0 means on.
    case VZ_PROP_ARROW_SHARP: out = sharp_ ? u"1" : u"0"; return true;
    default: return false;
    }
}

bool VzDbArrow::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_ARROW_XSTA: SetStartX(TextToDouble(text)); return true;
    case VZ_PROP_ARROW_YSTA: SetStartY(TextToDouble(text)); return true;
    case VZ_PROP_ARROW_XEND: SetEndX(TextToDouble(text)); return true;
    case VZ_PROP_ARROW_YEND: SetEndY(TextToDouble(text)); return true;
    // The angle is the one text here that is parsed with the drawing at hand, as the counterpart
    // of FormatAngleText.
    case VZ_PROP_ARROW_ANGLE: SetAngle(ParseAngleText(drawing, text)); return true;
    case VZ_PROP_ARROW_LENGTH: SetLength(TextToDouble(text)); return true;
    // Unlike PutProp, a ratio outside its limits also gives true here; the old ratio simply stays.
    case VZ_PROP_ARROW_W: SetWidth(TextToDouble(text)); return true;
    case VZ_PROP_ARROW_SW: SetSpikeWidth(TextToDouble(text)); return true;
    case VZ_PROP_ARROW_SL: SetSpikeLength(TextToDouble(text)); return true;
    // Through the setter, so that the change is heard and can be undone like the value's other puts.
    case VZ_PROP_ARROW_VALUE: SetValue(TextToInt32(text)); return true;
    case VZ_PROP_ARROW_SHARP: SetSharp(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
