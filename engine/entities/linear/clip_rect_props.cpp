// The property side of the clip rectangle: its own rows, values through the property exchange and their
// texts in the property window.
#include "entities/linear/clip_rect.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"

namespace {

// Typed angles are read from at most this many characters (as the line's angle text).
constexpr size_t kMaxAngleText = 62;

// One entry of the row table: the property id, the key of its caption and the row flags, handed to
// SetRow by GetPropRow.
struct ClipRectRow {
    int32_t id;
    std::u16string_view key;
    uint32_t flags;
};

// Own rows 1..7.
constexpr ClipRectRow kClipRectRows[] = {
    {VZ_PROP_CRECT_ID, u"PROP_RECT_ID", VZ_ROW_READONLY},
    {VZ_PROP_CRECT_NAME, u"PROP_RECT_NAME", 0},
    {VZ_PROP_CRECT_XCEN, u"PROP_XCEN", 0},
    {VZ_PROP_CRECT_YCEN, u"PROP_YCEN", 0},
    {VZ_PROP_CRECT_WIDTH, u"PROP_WIDTH", 0},
    {VZ_PROP_CRECT_HEIGHT, u"PROP_HEIGHT", 0},
    {VZ_PROP_CRECT_ANGLE, u"PROP_ANGLE", 0},
};

}  // namespace

// Row 0 is the heading and has no table entry, so row n reads entry n - 1: row 5 is the width at
// entry 4. kOwnRowCount is therefore the table length plus one, and a new row has to change both.
bool VzDbClipRect::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_RECT", 0);
        return true;
    }
    if (index < 1 || index >= kOwnRowCount)
        return false;
    const ClipRectRow& r = kClipRectRows[index - 1];
    SetRow(row, r.id, VZ_EDIT_VALUE, r.key, r.flags);
    return true;
}

// Hands a value over through the shared exchange, in the field that fits its type, so the caller
// must read it before the next property call overwrites it. Ids below 5100 belong to the base
// entity. Perimeter and area have no row in the table but can be read here.
bool VzDbClipRect::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_CRECT_ID: x.intValue = number_; return true;
    case VZ_PROP_CRECT_NAME: x.SetText(name_); return true;
    case VZ_PROP_CRECT_XCEN: x.doubleValue = geom_.cx; return true;
    case VZ_PROP_CRECT_YCEN: x.doubleValue = geom_.cy; return true;
    case VZ_PROP_CRECT_WIDTH: x.doubleValue = geom_.width; return true;
    case VZ_PROP_CRECT_HEIGHT: x.doubleValue = geom_.height; return true;
    case VZ_PROP_CRECT_ANGLE: x.doubleValue = geom_.angle; return true;
    case VZ_PROP_CRECT_PERIMETER: x.doubleValue = GetPerimeter(); return true;
    case VZ_PROP_CRECT_AREA: x.doubleValue = GetArea(); return true;
    default: return false;
    }
}

// The result differs by property. Width and height pass on the setter's answer, so a size of 0
// gives false, while centre and angle give true even when their setter refuses the value or finds
// it unchanged.
bool VzDbClipRect::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_CRECT_ID:
        // The number is stored without a look at the other rectangles, so two of them can hold the
        // same one.
        SetNumber(x.IntOf(kind));
        return true;
    case VZ_PROP_CRECT_NAME:
        // The name is the one value here that is not converted from another kind; anything but
        // text is refused.
        if (kind != kVzPropText)
            return false;
        SetName(x.text);
        return true;
    case VZ_PROP_CRECT_XCEN: SetCenterX(x.NumberOf(kind)); return true;
    case VZ_PROP_CRECT_YCEN: SetCenterY(x.NumberOf(kind)); return true;
    case VZ_PROP_CRECT_WIDTH: return SetWidth(x.NumberOf(kind));
    case VZ_PROP_CRECT_HEIGHT: return SetHeight(x.NumberOf(kind));
    case VZ_PROP_CRECT_ANGLE: SetAngle(x.NumberOf(kind)); return true;
    default: return false;  // perimeter and area are read only
    }
}

// Lengths and angles are formatted with the drawing passed along. Perimeter and area have no text
// here and give false.
bool VzDbClipRect::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_CRECT_ID: out = IntToText(number_); return true;
    case VZ_PROP_CRECT_NAME: out = name_; return true;
    case VZ_PROP_CRECT_XCEN: out = FormatLengthText(drawing, geom_.cx); return true;
    case VZ_PROP_CRECT_YCEN: out = FormatLengthText(drawing, geom_.cy); return true;
    case VZ_PROP_CRECT_WIDTH: out = FormatLengthText(drawing, geom_.width); return true;
    case VZ_PROP_CRECT_HEIGHT: out = FormatLengthText(drawing, geom_.height); return true;
    case VZ_PROP_CRECT_ANGLE: out = FormatAngleText(drawing, geom_.angle); return true;
    default: return false;
    }
}

// True means that the id can be edited, not that the value was taken: the text "0" for the width
// gives true and the old width stays.
bool VzDbClipRect::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_CRECT_NAME: SetName(text); return true;
    case VZ_PROP_CRECT_XCEN: SetCenterX(TextToDouble(text)); return true;
    case VZ_PROP_CRECT_YCEN: SetCenterY(TextToDouble(text)); return true;
    case VZ_PROP_CRECT_WIDTH: SetWidth(TextToDouble(text)); return true;
    case VZ_PROP_CRECT_HEIGHT: SetHeight(TextToDouble(text)); return true;
    case VZ_PROP_CRECT_ANGLE:
        // The text is cut to its limit before parsing. The drawing goes along to the parser, as it
        // does to FormatAngleText on the way out.
        SetAngle(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText)));
        return true;
    default: return false;  // the number is read only in the window
    }
}
