// The property side of the line: its own rows, values through the property exchange, their texts in the
// property window and the length-and-angle text of an end-grip drag.
#include "entities/linear/line.h"

#include <iterator>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/object_id.h"

namespace {

// Typed angles are read from at most this many characters.
constexpr size_t kMaxAngleText = 62;

// The key views a string literal, which lives as long as the program, so the table owns no text.
struct LineRow {
    int32_t id;
    std::u16string_view key;
};

// Own rows 1..13: plain value rows.
constexpr LineRow kValueRows[] = {
    {VZ_PROP_LINE_XSTART, u"PROP_XSTA"}, {VZ_PROP_LINE_YSTART, u"PROP_YSTA"}, {VZ_PROP_LINE_ZSTART, u"PROP_ZSTA"},
    {VZ_PROP_LINE_XEND, u"PROP_XEND"},   {VZ_PROP_LINE_YEND, u"PROP_YEND"},   {VZ_PROP_LINE_ZEND, u"PROP_ZEND"},
    {VZ_PROP_LINE_DX, u"PROP_DX"},       {VZ_PROP_LINE_DY, u"PROP_DY"},       {VZ_PROP_LINE_DZ, u"PROP_DZ"},
    {VZ_PROP_LINE_LENGTH, u"PROP_LENGTH"}, {VZ_PROP_LINE_ANGLE, u"PROP_ANGLE"},
    {VZ_PROP_LINE_WIDTH0, u"PROP_LINE_W0"}, {VZ_PROP_LINE_WIDTH1, u"PROP_LINE_W1"},
};
// Follows the table, but the rows after it have fixed numbers in GetPropRow: a fourteenth value
// row would take index 14 away from the solid row, so those case labels and the row count have to
// move with it.
constexpr int kValueRowCount = static_cast<int>(std::size(kValueRows));

// Every id other than the first arrow's gives 1, so call it only where the id is already known to
// be one of the two arrows.
int ArrowEnd(int32_t id) { return id == VZ_PROP_LINE_ARROW0 ? 0 : 1; }

}  // namespace

bool VzDbLine::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_LINE", 0);
        return true;
    }
    // Row 0 is the heading, hence the shift by one: row 1 is the start x at table index 0, row 13
    // the end width at index 12.
    if (index >= 1 && index <= kValueRowCount) {
        const LineRow& r = kValueRows[index - 1];
        SetRow(row, r.id, VZ_EDIT_VALUE, r.key);
        return true;
    }
    switch (index) {
    case 14:
        // Without a width the row is disabled instead of left out, so the arrow rows keep their
        // indexes 15 and 16.
        SetRow(row, VZ_PROP_LINE_SOLID, VZ_EDIT_TOGGLE, u"PROP_SOLID", HasWidth() ? 0u : VZ_ROW_DISABLED);
        SetYesNoChoices(row);
        return true;
    case 15:
    case 16:
        SetRow(row, index == 15 ? VZ_PROP_LINE_ARROW0 : VZ_PROP_LINE_ARROW1, VZ_EDIT_LIST,
               index == 15 ? u"PROP_DSARROW0" : u"PROP_DSARROW1");
        AddRecordChoices(row, GetDrawing(), kVzRecDimStyle, true);
        return true;
    default:
        return false;
    }
}

bool VzDbLine::GetProp(int32_t id) {
    // Lower ids are common to entities and go to the base; from 5100 on an id missing from the
    // switch is refused.
    if (id < 5100)
        return GetBaseProp(id);
    // The answer travels through the shared exchange, not the return value. The id decides which
    // member is filled, so the caller must read the matching one, and must do so before another
    // request overwrites it.
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LINE_XSTART: x.doubleValue = seg.x1; return true;
    case VZ_PROP_LINE_YSTART: x.doubleValue = seg.y1; return true;
    case VZ_PROP_LINE_ZSTART: x.doubleValue = startZ_; return true;
    case VZ_PROP_LINE_XEND: x.doubleValue = seg.x2; return true;
    case VZ_PROP_LINE_YEND: x.doubleValue = seg.y2; return true;
    case VZ_PROP_LINE_ZEND: x.doubleValue = endZ_; return true;
    // The deltas are worked out from the two ends on each request and have no field of their own:
    // a line from (2, 3) to (10, 9) gives 8 and 6.
    case VZ_PROP_LINE_DX: x.doubleValue = seg.x2 - seg.x1; return true;
    case VZ_PROP_LINE_DY: x.doubleValue = seg.y2 - seg.y1; return true;
    case VZ_PROP_LINE_DZ: x.doubleValue = endZ_ - startZ_; return true;
    case VZ_PROP_LINE_ANGLE: x.doubleValue = Angle(); return true;
    case VZ_PROP_LINE_LENGTH: x.doubleValue = GetLength(); return true;
    case VZ_PROP_LINE_WIDTH0: x.doubleValue = startWidth_; return true;
    case VZ_PROP_LINE_WIDTH1: x.doubleValue = endWidth_; return true;
    case VZ_PROP_LINE_SOLID:
        x.boolValue = IsSolid();
        return true;
    case VZ_PROP_LINE_ARROW0:
    case VZ_PROP_LINE_ARROW1: {
        VzDbDimStyle* style = arrows_[ArrowEnd(id)];
        x.handle = style;
        // An end without a style gives a null handle and an empty text, and still succeeds.
        x.SetText(style ? std::u16string_view(style->GetName()) : std::u16string_view());
        return true;
    }
    default:
        return false;
    }
}

bool VzDbLine::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    // For the plain values true means that the id was handled, not that the line changed: a length
    // of 0 is turned down by SetLength and the answer is still true.
    switch (id) {
    case VZ_PROP_LINE_XSTART: SetStartX(x.doubleValue); return true;
    case VZ_PROP_LINE_YSTART: SetStartY(x.doubleValue); return true;
    case VZ_PROP_LINE_ZSTART: SetStartZ(x.doubleValue); return true;
    case VZ_PROP_LINE_XEND: SetEndX(x.doubleValue); return true;
    case VZ_PROP_LINE_YEND: SetEndY(x.doubleValue); return true;
    case VZ_PROP_LINE_ZEND: SetEndZ(x.doubleValue); return true;
    case VZ_PROP_LINE_ANGLE: SetAngle(x.doubleValue); return true;
    case VZ_PROP_LINE_LENGTH: SetLength(x.doubleValue); return true;
    case VZ_PROP_LINE_WIDTH0: SetStartWidth(x.doubleValue); return true;
    case VZ_PROP_LINE_WIDTH1: SetEndWidth(x.doubleValue); return true;
    case VZ_PROP_LINE_SOLID: SetSolid(x.boolValue); return true;
    case VZ_PROP_LINE_ARROW0:
    case VZ_PROP_LINE_ARROW1: {
        const int which = ArrowEnd(id);
        if (kind == kVzPropHandle) {
            // Only a dimension style of this drawing (the address is compared, nothing of it is read first).
            VzDrawing* drawing = GetDrawing();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            // A null handle is refused as well, so an arrow is not cleared this way; SetPropText
            // does that with serial 0.
            if (!record || !drawing || !drawing->DimStyles().IsMember(record))
                return false;
            SetArrow(which, static_cast<VzDbDimStyle*>(record));
            return true;
        }
        // The text is a style name here, while SetPropText expects the style's serial number.
        if (kind == kVzPropText)
            return SetArrowByName(which, x.text);
        return false;
    }
    default:
        return false;  // the deltas 5137-5139 are set through their texts only
    }
}

bool VzDbLine::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_LINE_XSTART: out = FormatLengthText(drawing, seg.x1); return true;
    case VZ_PROP_LINE_YSTART: out = FormatLengthText(drawing, seg.y1); return true;
    case VZ_PROP_LINE_ZSTART: out = FormatLengthText(drawing, startZ_); return true;
    case VZ_PROP_LINE_XEND: out = FormatLengthText(drawing, seg.x2); return true;
    case VZ_PROP_LINE_YEND: out = FormatLengthText(drawing, seg.y2); return true;
    case VZ_PROP_LINE_ZEND: out = FormatLengthText(drawing, endZ_); return true;
    case VZ_PROP_LINE_DX: out = FormatLengthText(drawing, seg.x2 - seg.x1); return true;
    case VZ_PROP_LINE_DY: out = FormatLengthText(drawing, seg.y2 - seg.y1); return true;
    case VZ_PROP_LINE_DZ: out = FormatLengthText(drawing, endZ_ - startZ_); return true;
    case VZ_PROP_LINE_LENGTH: out = FormatLengthText(drawing, GetLength()); return true;
    case VZ_PROP_LINE_WIDTH0: out = FormatLengthText(drawing, startWidth_); return true;
    case VZ_PROP_LINE_WIDTH1: out = FormatLengthText(drawing, endWidth_); return true;
    case VZ_PROP_LINE_ANGLE: out = FormatAngleText(drawing, Angle()); return true;
    case VZ_PROP_LINE_ARROW0:
    case VZ_PROP_LINE_ARROW1: {
        const VzDbDimStyle* style = arrows_[ArrowEnd(id)];
        // The serial is written, with 0 for no style; SetPropText reads the same form back, so the
        // two must change together.
        out = UInt64ToText(style ? style->Serial() : 0);
        return true;
    }
    case VZ_PROP_LINE_SOLID:
        // Matches SetPropText, which takes a nonzero number as on.
        out = IsSolid() ? u"1" : u"0";
        return true;
    default:
        return false;
    }
}

bool VzDbLine::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_LINE_XSTART: SetStartX(TextToDouble(text)); return true;
    case VZ_PROP_LINE_YSTART: SetStartY(TextToDouble(text)); return true;
    case VZ_PROP_LINE_ZSTART: SetStartZ(TextToDouble(text)); return true;
    case VZ_PROP_LINE_XEND: SetEndX(TextToDouble(text)); return true;
    case VZ_PROP_LINE_YEND: SetEndY(TextToDouble(text)); return true;
    case VZ_PROP_LINE_ZEND: SetEndZ(TextToDouble(text)); return true;
    case VZ_PROP_LINE_WIDTH0: SetStartWidth(TextToDouble(text)); return true;
    case VZ_PROP_LINE_WIDTH1: SetEndWidth(TextToDouble(text)); return true;
    // A typed delta moves the end and leaves the start alone: with the start x at 2, a delta of 5
    // puts the end x at 7.
    case VZ_PROP_LINE_DX: SetEndX(seg.x1 + TextToDouble(text)); return true;
    case VZ_PROP_LINE_DY: SetEndY(seg.y1 + TextToDouble(text)); return true;
    case VZ_PROP_LINE_DZ: SetEndZ(startZ_ + TextToDouble(text)); return true;
    case VZ_PROP_LINE_ANGLE:
        // substr takes a shorter text whole, so the limit only cuts off what lies beyond it. The
        // drawing is passed because the angle is read by its settings, as FormatAngleText writes
        // it.
        SetAngle(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText)));
        return true;
    case VZ_PROP_LINE_LENGTH: SetLength(TextToDouble(text)); return true;
    case VZ_PROP_LINE_ARROW0:
    case VZ_PROP_LINE_ARROW1: {
        const int which = ArrowEnd(id);
        // Zero clears the arrow. A serial that no style of the drawing has leaves the present
        // arrow in place, since SetArrowBySerial then stores nothing, and the id still counts as
        // handled.
        const int64_t serial = TextToInt64(text);
        if (serial != 0)
            SetArrowBySerial(which, static_cast<uint64_t>(serial));
        else
            SetArrow(which, nullptr);
        return true;
    }
    case VZ_PROP_LINE_SOLID:
        SetSolid(TextToInt64(text) != 0);
        return true;
    default:
        return false;
    }
}

bool VzDbLine::FormatLengthAngle(int grip, std::u16string& out) const {
    // Only the end grips change length or angle by a plain drag; the midpoint grip moves the line
    // as a whole, so it gets no text and out stays untouched.
    if (grip != 0 && grip != 1)
        return false;
    const VzDrawing* drawing = GetDrawing();
    // Assignment drops whatever the caller's string held; the parts after it are appended.
    out = u"L=";
    out += FormatLengthText(drawing, GetLength());
    out += u" A=";
    out += FormatAngleText(drawing, Angle());
    return true;
}
