// The property side of the point: its own rows (a styled point shows style, angles, offset and label; a
// point without style its marker size, shape and switches), values through the property exchange and their
// texts in the property window.
#include "entities/linear/point.h"

#include "database/drawing.h"
#include "database/point_style.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// The property exchange text holds at most this many characters.
constexpr size_t kMaxPropText = 7999;

// One entry of the two tables below: GetPropRow passes the three fields to SetRow as they are and
// then looks at id and editKind to decide which choices the row needs. The key views a string
// literal, so it stays valid for the whole run.
struct PointRow {
    int32_t id;
    int32_t editKind;
    std::u16string_view key;
};

// Own rows 4..9 by whether the point has a style.
constexpr PointRow kStyledRows[] = {
    {VZ_PROP_PNT_STYLE, VZ_EDIT_LIST, u"PROP_PNTSTYLE"}, {VZ_PROP_PNT_BLKANG, VZ_EDIT_VALUE, u"PROP_PNT_BLKANG"},
    {VZ_PROP_PNT_TDX, VZ_EDIT_VALUE, u"PROP_PNT_TDX"},     {VZ_PROP_PNT_TDY, VZ_EDIT_VALUE, u"PROP_PNT_TDY"},
    {VZ_PROP_PNT_TANG, VZ_EDIT_VALUE, u"PROP_PNT_TANG"},   {VZ_PROP_PNT_TEXT, VZ_EDIT_VALUE, u"PROP_PNT_TEXT"},
};
// Must keep six entries, as kStyledRows does: GetPropRow bounds the index with the fixed range
// 4..9 and not with the table's size, so a shorter table would be read past its end at index 9.
constexpr PointRow kPlainRows[] = {
    {VZ_PROP_PNT_SIZE, VZ_EDIT_VALUE, u"PROP_PNT_SIZE"},    {VZ_PROP_PNT_MODE, VZ_EDIT_LIST, u"PROP_PNT_MODE"},
    {VZ_PROP_PNT_CIRCLE, VZ_EDIT_TOGGLE, u"PROP_PNT_CIRCLE"}, {VZ_PROP_PNT_SQUARE, VZ_EDIT_TOGGLE, u"PROP_PNT_SQUARE"},
    {VZ_PROP_PNT_RHOMB, VZ_EDIT_TOGGLE, u"PROP_PNT_RHOMB"},  {VZ_PROP_PNT_FILLED, VZ_EDIT_TOGGLE, u"PROP_PNT_FILLED"},
};

// The mode bit of the marker switch ids 1..4; 0 for other ids.
int32_t MarkerBit(int32_t id) {
    // The 0 also means "not a marker switch": GetPropText and SetPropText use the result as their
    // first test, and an id that gives 0 goes on to their other cases.
    switch (id) {
    case VZ_PROP_PNT_CIRCLE: return kPntCircle;
    case VZ_PROP_PNT_SQUARE: return kPntSquare;
    case VZ_PROP_PNT_RHOMB: return kPntRhombus;
    case VZ_PROP_PNT_FILLED: return kPntFilled;
    default: return 0;
    }
}

}  // namespace

// Rows 0 to 3 are the same for both kinds of point, rows 4 to 9 come from the table that fits the
// style. Index 7 is table entry 3: VZ_PROP_PNT_TDY with a style, VZ_PROP_PNT_SQUARE without one. A
// negative index or one above 9 gives false and leaves the row untouched.
bool VzDbPoint::GetPropRow(int index, VzPropItem& row) const {
    switch (index) {
    case 0:
        SetHeadingRow(row, u"PROP_PNT", 0);
        return true;
    case 1:
        SetRow(row, VZ_PROP_PNT_X, VZ_EDIT_VALUE, u"PROP_POSX");
        return true;
    case 2:
        SetRow(row, VZ_PROP_PNT_Y, VZ_EDIT_VALUE, u"PROP_POSY");
        return true;
    case 3:
        SetRow(row, kPropEntElevation, VZ_EDIT_VALUE, u"PROP_Z");
        return true;
    default:
        break;
    }
    if (index < 4 || index > 9)
        return false;
    const PointRow& r = (style_ ? kStyledRows : kPlainRows)[index - 4];
    SetRow(row, r.id, r.editKind, r.key);
    if (r.id == VZ_PROP_PNT_STYLE) {
        AddRecordChoices(row, GetDrawing(), kVzRecPointStyle, false);
        row.SortChoices(GetDrawing());
    } else if (r.id == VZ_PROP_PNT_MODE) {
        // The choices are shape numbers, not whole modes: the text side of this property reads
        // through kPntShapeMask and writes through SetShape, so picking a shape leaves the marker
        // switches as they were.
        for (int64_t shape = 0; shape <= 4; ++shape)
            row.AddChoice(shape);
    } else if (r.editKind == VZ_EDIT_TOGGLE) {
        SetYesNoChoices(row);
    }
    return true;
}

// Answers by filling the field of the shared exchange that fits the property's type. The style is
// not consulted for the numbers, so a styled point still answers its size and mode, and a plain
// one its angles and offsets.
bool VzDbPoint::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_PNT_STYLE:
        if (style_) {
            // Both forms are filled because PutProp takes a style either as a handle or as a name.
            x.handle = style_;
            x.SetText(style_->GetName());
        }
        return true;
    case VZ_PROP_PNT_X: x.doubleValue = geom.x; return true;
    case VZ_PROP_PNT_Y: x.doubleValue = geom.y; return true;
    case VZ_PROP_PNT_SIZE: x.doubleValue = size_; return true;
    // The whole mode with its switch bits, where GetPropText gives the shape part alone.
    case VZ_PROP_PNT_MODE: x.intValue = mode_; return true;
    case VZ_PROP_PNT_BLKANG: x.doubleValue = geom.blockAngle; return true;
    case VZ_PROP_PNT_TDX: x.doubleValue = geom.textDx; return true;
    case VZ_PROP_PNT_TDY: x.doubleValue = geom.textDy; return true;
    case VZ_PROP_PNT_TANG: x.doubleValue = geom.textAngle; return true;
    case VZ_PROP_PNT_TEXT: x.SetText(text_); return true;
    default: return false;
    }
}

// For the numbers and the label, true means that the id is known, not that a value changed: the
// setters' own results are dropped. The style case is stricter and returns false for a style it
// cannot take.
bool VzDbPoint::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_PNT_STYLE:
        if (kind == kVzPropHandle) {
            // Only a point style of this drawing (the address is compared, nothing of it is read first).
            VzDrawing* drawing = GetDrawing();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (record && (!drawing || !drawing->PointStyles().IsMember(record)))
                return false;
            // A null handle gets here too and takes the style off the point. The cast down to a
            // point style comes after the membership test, which is what shows the record to be
            // one.
            SetStyle(static_cast<VzDbPntStyle*>(record));
            return true;
        }
        // A name can put a style on but not take it off: one that finds no style returns false and
        // the point keeps what it has.
        if (kind == kVzPropText)
            return SetStyleByName(x.text);
        return false;
    case VZ_PROP_PNT_X: SetX(x.doubleValue); return true;
    case VZ_PROP_PNT_Y: SetY(x.doubleValue); return true;
    case VZ_PROP_PNT_SIZE: SetSize(x.doubleValue); return true;
    case VZ_PROP_PNT_MODE: SetMode(x.intValue); return true;
    case VZ_PROP_PNT_BLKANG: SetBlockAngle(x.doubleValue); return true;
    case VZ_PROP_PNT_TDX: SetTextDX(x.doubleValue); return true;
    case VZ_PROP_PNT_TDY: SetTextDY(x.doubleValue); return true;
    case VZ_PROP_PNT_TANG: SetTextAngle(x.doubleValue); return true;
    case VZ_PROP_PNT_TEXT: SetText(x.text); return true;
    default: return false;
    }
}

bool VzDbPoint::GetPropText(int32_t id, std::u16string& out) const {
    // Tested ahead of the base class, because a switch id below 5100 would otherwise be handed to
    // VzDbEntity.
    if (const int32_t bit = MarkerBit(id)) {
        if (style_)
            return false;
        out = (mode_ & bit) ? u"1" : u"0";
        return true;
    }
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_PNT_X: out = FormatLengthText(drawing, geom.x); return true;
    case VZ_PROP_PNT_Y: out = FormatLengthText(drawing, geom.y); return true;
    case VZ_PROP_PNT_SIZE: out = FormatLengthText(drawing, size_); return true;
    case VZ_PROP_PNT_MODE: out = IntToText(mode_ & kPntShapeMask); return true;
    default: break;
    }
    // Below this line are the texts that need a style. Size and mode were answered above for both
    // kinds of point, although SetPropText accepts them just for a plain one.
    if (!style_)
        return false;
    switch (id) {
    // The serial stands for the style here, and SetPropText looks the style up by the same number,
    // so the text can be written back unchanged.
    case VZ_PROP_PNT_STYLE: out = UInt64ToText(style_->Serial()); return true;
    case VZ_PROP_PNT_BLKANG: out = FormatAngleText(drawing, geom.blockAngle); return true;
    case VZ_PROP_PNT_TDX: out = FormatLengthText(drawing, geom.textDx); return true;
    case VZ_PROP_PNT_TDY: out = FormatLengthText(drawing, geom.textDy); return true;
    case VZ_PROP_PNT_TANG: out = FormatAngleText(drawing, geom.textAngle); return true;
    case VZ_PROP_PNT_TEXT: out = text_.substr(0, kMaxPropText); return true;
    default: return false;
    }
}

bool VzDbPoint::SetPropText(int32_t id, std::u16string_view text) {
    if (const int32_t bit = MarkerBit(id)) {
        if (style_)
            return false;
        // Any number other than 0 switches the bit on: "1" and "7" both set it, "0" clears it.
        SetModeBit(bit, TextToInt64(text) != 0);
        return true;
    }
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_PNT_X: SetX(TextToDouble(text)); return true;
    case VZ_PROP_PNT_Y: SetY(TextToDouble(text)); return true;
    default: break;
    }
    // A plain point takes size and shape and refuses the rest here, so its unused style values
    // cannot be edited through the window.
    if (!style_) {
        switch (id) {
        case VZ_PROP_PNT_SIZE: SetSize(TextToDouble(text)); return true;
        case VZ_PROP_PNT_MODE: SetShape(static_cast<int32_t>(TextToInt64(text))); return true;
        default: return false;
        }
    }
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    // A serial without a style changes nothing, yet the answer is true because the id was handled.
    case VZ_PROP_PNT_STYLE: SetStyleBySerial(static_cast<uint64_t>(TextToInt64(text))); return true;
    case VZ_PROP_PNT_BLKANG:
        SetBlockAngle(ParseAngleText(drawing, text.substr(0, kMaxAngleText)));
        return true;
    case VZ_PROP_PNT_TDX: SetTextDX(TextToDouble(text)); return true;
    case VZ_PROP_PNT_TDY: SetTextDY(TextToDouble(text)); return true;
    case VZ_PROP_PNT_TANG:
        SetTextAngle(ParseAngleText(drawing, text.substr(0, kMaxAngleText)));
        return true;
    case VZ_PROP_PNT_TEXT: SetText(text); return true;
    default: return false;
    }
}
