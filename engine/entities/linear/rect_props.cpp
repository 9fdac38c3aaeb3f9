// The property side of the rectangle: its own rows, values through the property exchange and their texts.
#include "entities/linear/rect.h"

#include <cstdint>
#include <iterator>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"

namespace {

// Typed angles are read from at most this many characters.
constexpr size_t kMaxAngleText = 62;

// One row of the property list. GetPropRow turns an entry into a VzPropItem, so the order of the
// table below is the order in which rows appear.
struct RectRow {
    // The id ties the row to the switches of GetProp, PutProp, GetPropText and SetPropText; a new
    // row needs a case in each that should answer for it.
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    // 0 plain; 1 read-only; 2 read-only while the grid is off.
    int readOnly;
};

// Own rows 1..14 (row 0 is the group heading).
constexpr RectRow kRectRows[] = {
    {VZ_PROP_RECT_XCEN, u"PROP_XCEN", VZ_EDIT_VALUE, 0},
    {VZ_PROP_RECT_YCEN, u"PROP_YCEN", VZ_EDIT_VALUE, 0},
    {VZ_PROP_RECT_WIDTH, u"PROP_WIDTH", VZ_EDIT_VALUE, 0},
    {VZ_PROP_RECT_HEIGHT, u"PROP_HEIGHT", VZ_EDIT_VALUE, 0},
    {VZ_PROP_RECT_ANGLE, u"PROP_ANGLE", VZ_EDIT_VALUE, 0},
    {VZ_PROP_RECT_RADIUS, u"PROP_RECT_RAD", VZ_EDIT_VALUE, 0},
    {VZ_PROP_RECT_CHAMFER, u"PROP_RECT_CHAMFER", VZ_EDIT_TOGGLE, 0},
    {VZ_PROP_RECT_PERIMETER, u"PROP_PERIM", VZ_EDIT_VALUE, 1},
    {VZ_PROP_RECT_AREA, u"PROP_AREA", VZ_EDIT_VALUE, 1},
    {VZ_PROP_RECT_GRID, u"PROP_RECT_GRID", VZ_EDIT_TOGGLE, 0},
    {VZ_PROP_RECT_GRID_COLS, u"PROP_RECT_GRNW", VZ_EDIT_VALUE, 2},
    {VZ_PROP_RECT_GRID_ROWS, u"PROP_RECT_GRNH", VZ_EDIT_VALUE, 2},
    {VZ_PROP_RECT_CELL_W, u"PROP_RECT_GRDW", VZ_EDIT_VALUE, 2},
    {VZ_PROP_RECT_CELL_H, u"PROP_RECT_GRDH", VZ_EDIT_VALUE, 2},
};
// Taken from the table, so adding an entry extends the range GetPropRow accepts without another
// edit.
constexpr int kRowCount = static_cast<int>(std::size(kRectRows));

constexpr int32_t kRectGroup = 12;

// A grid count typed as text: kept only within 2..100 (other values are ignored).
bool GridCountFromText(std::u16string_view text, int& n) {
    // Compared as 64 bits before it is narrowed, so a huge typed number is refused by the range
    // test instead of wrapping into it.
    const int64_t value = TextToInt64(text);
    if (value < VzDbRect::kMinGrid || value > VzDbRect::kMaxGrid)
        return false;
    // Written on success alone; on false the caller's n keeps its earlier value.
    n = static_cast<int>(value);
    return true;
}

}  // namespace

// Index 0 is the heading and 1..14 are the table rows, so index 6 gives kRectRows[5], the corner
// size. An index outside that range returns false and leaves the row untouched. The clockwise flag
// and the start corner have no row here, though GetProp and PutProp answer for them.
bool VzDbRect::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_RECT", kRectGroup);
        return true;
    }
    if (index < 1 || index > kRowCount)
        return false;
    const RectRow& r = kRectRows[index - 1];
    // Worked out from the present grid state, so the four grid rows change between editable and
    // read-only when the grid is switched; rows fetched before the switch are out of date.
    const bool readOnly = r.readOnly == 1 || (r.readOnly == 2 && !grid_);
    SetRow(row, r.id, r.editKind, r.key, readOnly ? VZ_ROW_READONLY : 0u);
    if (r.editKind == VZ_EDIT_TOGGLE)
        SetYesNoChoices(row);
    return true;
}

// The result goes into the exchange object that PutProp also reads, so a caller must take the
// value out before the next property call. Ids below 5100 belong to the common entity properties.
bool VzDbRect::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_RECT_XCEN: x.doubleValue = geom_.cx; return true;
    case VZ_PROP_RECT_YCEN: x.doubleValue = geom_.cy; return true;
    case VZ_PROP_RECT_WIDTH: x.doubleValue = geom_.width; return true;
    case VZ_PROP_RECT_HEIGHT: x.doubleValue = geom_.height; return true;
    case VZ_PROP_RECT_ANGLE: x.doubleValue = geom_.angle; return true;
    case VZ_PROP_RECT_RADIUS: x.doubleValue = geom_.radius; return true;
    case VZ_PROP_RECT_CHAMFER: x.SetBool(geom_.chamfer != 0); return true;
    case VZ_PROP_RECT_CLOCKWISE: x.SetBool(clockwise_ != 0); return true;
    case VZ_PROP_RECT_START: x.intValue = startCorner_; return true;
    // Perimeter and area are computed from the geometry on request and are not stored, so they
    // need no update after a resize.
    case VZ_PROP_RECT_PERIMETER: x.doubleValue = GetPerimeter(); return true;
    case VZ_PROP_RECT_AREA: x.doubleValue = GetArea(); return true;
    case VZ_PROP_RECT_GRID: x.SetBool(grid_ != 0); return true;
    // The stored count is given as it is, while the cell sizes below divide by the count clamped
    // to 2..100. With a count of 0 read from a file and a width of 40, this yields 0 and the cell
    // width is 20.
    case VZ_PROP_RECT_GRID_COLS: x.intValue = gridColumns_; return true;
    case VZ_PROP_RECT_GRID_ROWS: x.intValue = gridRows_; return true;
    case VZ_PROP_RECT_CELL_W: x.doubleValue = GetCellWidth(); return true;
    case VZ_PROP_RECT_CELL_H: x.doubleValue = GetCellHeight(); return true;
    default: return false;
    }
}

// Takes the new value from the exchange, which the caller must fill first in the member that suits
// the id: doubleValue, intValue or boolValue. The result is the setter's own where it can refuse a
// value, so a width that is too small returns false. The kind matters to the common properties
// alone.
bool VzDbRect::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_RECT_XCEN: SetCenterX(x.doubleValue); return true;
    case VZ_PROP_RECT_YCEN: SetCenterY(x.doubleValue); return true;
    case VZ_PROP_RECT_WIDTH: return SetWidth(x.doubleValue);
    case VZ_PROP_RECT_HEIGHT: return SetHeight(x.doubleValue);
    case VZ_PROP_RECT_ANGLE: SetAngle(x.doubleValue); return true;
    case VZ_PROP_RECT_RADIUS: SetCornerRadius(x.doubleValue); return true;
    case VZ_PROP_RECT_CHAMFER: SetChamfer(x.boolValue); return true;
    case VZ_PROP_RECT_CLOCKWISE: SetClockwise(x.boolValue); return true;
    case VZ_PROP_RECT_START: return SetStartCorner(x.intValue);
    case VZ_PROP_RECT_GRID: SetGridOn(x.boolValue); return true;
    case VZ_PROP_RECT_GRID_COLS: return SetGridColumns(x.intValue);
    case VZ_PROP_RECT_GRID_ROWS: return SetGridRows(x.intValue);
    // A cell size is not stored: it is multiplied by the column count and becomes a new rectangle
    // width.
    case VZ_PROP_RECT_CELL_W: return SetCellWidth(x.doubleValue);
    case VZ_PROP_RECT_CELL_H: return SetCellHeight(x.doubleValue);
    default: return false;  // perimeter and area are read-only
    }
}

// Lengths and angles are written through the drawing's formatting, counts as plain integers and
// switches as "1" or "0", the form SetPropText reads back. The clockwise flag and the start corner
// have no text and return false.
bool VzDbRect::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_RECT_XCEN: out = FormatLengthText(drawing, geom_.cx); return true;
    case VZ_PROP_RECT_YCEN: out = FormatLengthText(drawing, geom_.cy); return true;
    case VZ_PROP_RECT_WIDTH: out = FormatLengthText(drawing, geom_.width); return true;
    case VZ_PROP_RECT_HEIGHT: out = FormatLengthText(drawing, geom_.height); return true;
    case VZ_PROP_RECT_ANGLE: out = FormatAngleText(drawing, geom_.angle); return true;
    case VZ_PROP_RECT_RADIUS: out = FormatLengthText(drawing, geom_.radius); return true;
    case VZ_PROP_RECT_CHAMFER: out = geom_.chamfer ? u"1" : u"0"; return true;
    case VZ_PROP_RECT_PERIMETER: out = FormatLengthText(drawing, GetPerimeter()); return true;
    case VZ_PROP_RECT_AREA: out = FormatLengthText(drawing, GetArea()); return true;
    case VZ_PROP_RECT_GRID: out = grid_ ? u"1" : u"0"; return true;
    case VZ_PROP_RECT_GRID_COLS: out = IntToText(gridColumns_); return true;
    case VZ_PROP_RECT_GRID_ROWS: out = IntToText(gridRows_); return true;
    case VZ_PROP_RECT_CELL_W: out = FormatLengthText(drawing, GetCellWidth()); return true;
    case VZ_PROP_RECT_CELL_H: out = FormatLengthText(drawing, GetCellHeight()); return true;
    default: return false;
    }
}

// True means that the id is known here, not that the text was accepted: a refused width or grid
// count leaves the rectangle as it was and still returns true. PutProp differs, as it passes the
// refusal on.
bool VzDbRect::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    int n = 0;
    switch (id) {
    case VZ_PROP_RECT_XCEN: SetCenterX(TextToDouble(text)); return true;
    case VZ_PROP_RECT_YCEN: SetCenterY(TextToDouble(text)); return true;
    case VZ_PROP_RECT_WIDTH: SetWidth(TextToDouble(text)); return true;
    case VZ_PROP_RECT_HEIGHT: SetHeight(TextToDouble(text)); return true;
    // substr with a count cuts long input and accepts text shorter than the limit, including empty
    // text.
    case VZ_PROP_RECT_ANGLE: SetAngle(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText))); return true;
    case VZ_PROP_RECT_RADIUS: SetCornerRadius(TextToDouble(text)); return true;
    // Any number other than 0 switches the cut corner on, so "2" works like "1".
    case VZ_PROP_RECT_CHAMFER: SetChamfer(TextToInt64(text) != 0); return true;
    case VZ_PROP_RECT_GRID: SetGridOn(TextToInt64(text) != 0); return true;
    case VZ_PROP_RECT_GRID_COLS:
        // Out-of-range counts are dropped before the setter; "1" or "101" changes nothing.
        if (GridCountFromText(text, n))
            SetGridColumns(n);
        return true;
    case VZ_PROP_RECT_GRID_ROWS:
        if (GridCountFromText(text, n))
            SetGridRows(n);
        return true;
    case VZ_PROP_RECT_CELL_W: SetCellWidth(TextToDouble(text)); return true;
    case VZ_PROP_RECT_CELL_H: SetCellHeight(TextToDouble(text)); return true;
    // Perimeter and area end here too, being computed values with nothing to set.
    default: return false;
    }
}
