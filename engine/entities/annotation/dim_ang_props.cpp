// The property side of the angular dimension: its rows by form, values through the property exchange and
// their texts in the property window.
#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/annotation/dim_ang.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Lets an angular dimension be listed, read and written by property id. GetPropRow picks one of
// two row tables by the dimension's form. GetProp and PutProp carry numbers through the shared
// exchange object, while GetPropText and SetPropText carry text and first ask HasPropText whether
// the form offers the id. These four send low ids to the base entity, resolve coordinates through
// PropPoint, and then turn to the common dimension properties and the remaining angular ones.
// Writes to the dimension's own values end in its setters, which mark and report the change.
constexpr VzPropRowSpec kThreePointRows[VzDbDimAng::kThreePointRowCount - VzDbDim::kCommonRowCount] = {
    {VZ_PROP_DIMANG_CPX, VZ_EDIT_VALUE, u"PROP_DIM_CPX", 0},
    {VZ_PROP_DIMANG_CPY, VZ_EDIT_VALUE, u"PROP_DIM_CPY", 0},
    {VZ_PROP_DIMANG_DP1X, VZ_EDIT_VALUE, u"PROP_DIM_DP1X", 0},
    {VZ_PROP_DIMANG_DP1Y, VZ_EDIT_VALUE, u"PROP_DIM_DP1Y", 0},
    {VZ_PROP_DIMANG_DP2X, VZ_EDIT_VALUE, u"PROP_DIM_DP2X", 0},
    {VZ_PROP_DIMANG_DP2Y, VZ_EDIT_VALUE, u"PROP_DIM_DP2Y", 0},
    {VZ_PROP_DIMANG_APX, VZ_EDIT_VALUE, u"PROP_DIM_APX", 0},
    {VZ_PROP_DIMANG_APY, VZ_EDIT_VALUE, u"PROP_DIM_APY", 0},
    {VZ_PROP_DIMANG_EXT1, VZ_EDIT_TOGGLE, u"PROP_DIM_EXT1", 0},
    {VZ_PROP_DIMANG_EXT2, VZ_EDIT_TOGGLE, u"PROP_DIM_EXT2", 0},
    {VZ_PROP_DIMANG_RAD, VZ_EDIT_VALUE, u"PROP_DIM_RAD", VZ_ROW_READONLY},
    {VZ_PROP_DIMANG_TPOS, VZ_EDIT_VALUE, u"PROP_DIM_TPOS", 0},
};

// The line starts reuse the DP1 and DP2 ids under V11 and V21 labels, since both forms keep them
// in point1_ and point2_. The centre has no row here because it is derived from the lines.
constexpr VzPropRowSpec kTwoLinesRows[VzDbDimAng::kTwoLinesRowCount - VzDbDim::kCommonRowCount] = {
    {VZ_PROP_DIMANG_DP1X, VZ_EDIT_VALUE, u"PROP_DIM_V11X", 0},
    {VZ_PROP_DIMANG_DP1Y, VZ_EDIT_VALUE, u"PROP_DIM_V11Y", 0},
    {VZ_PROP_DIMANG_V12X, VZ_EDIT_VALUE, u"PROP_DIM_V12X", 0},
    {VZ_PROP_DIMANG_V12Y, VZ_EDIT_VALUE, u"PROP_DIM_V12Y", 0},
    {VZ_PROP_DIMANG_DP2X, VZ_EDIT_VALUE, u"PROP_DIM_V21X", 0},
    {VZ_PROP_DIMANG_DP2Y, VZ_EDIT_VALUE, u"PROP_DIM_V21Y", 0},
    {VZ_PROP_DIMANG_V22X, VZ_EDIT_VALUE, u"PROP_DIM_V22X", 0},
    {VZ_PROP_DIMANG_V22Y, VZ_EDIT_VALUE, u"PROP_DIM_V22Y", 0},
    {VZ_PROP_DIMANG_APX, VZ_EDIT_VALUE, u"PROP_DIM_APX", 0},
    {VZ_PROP_DIMANG_APY, VZ_EDIT_VALUE, u"PROP_DIM_APY", 0},
    {VZ_PROP_DIMANG_EXT1, VZ_EDIT_TOGGLE, u"PROP_DIM_EXT1", 0},
    {VZ_PROP_DIMANG_EXT2, VZ_EDIT_TOGGLE, u"PROP_DIM_EXT2", 0},
    {VZ_PROP_DIMANG_RAD, VZ_EDIT_VALUE, u"PROP_DIM_RAD", VZ_ROW_READONLY},
    {VZ_PROP_DIMANG_TPOS, VZ_EDIT_VALUE, u"PROP_DIM_TPOS", 0},
};

}  // namespace

// The coordinate a property id names, or null.
CGePoint* VzDbDimAng::PropPoint(int32_t id, bool& isY) {
    // Parity picks the axis, so X ids must lie at an even distance from VZ_PROP_DIMANG_CPX and Y
    // ids at an odd one. For an id that names no point the flag means nothing; callers test the
    // returned pointer first.
    isY = (id - VZ_PROP_DIMANG_CPX) % 2 == 1;
    switch (id) {
    case VZ_PROP_DIMANG_CPX: case VZ_PROP_DIMANG_CPY: return &center_;
    case VZ_PROP_DIMANG_DP1X: case VZ_PROP_DIMANG_DP1Y: case VZ_PROP_DIMANG_V11X: case VZ_PROP_DIMANG_V11Y: return &point1_;
    case VZ_PROP_DIMANG_DP2X: case VZ_PROP_DIMANG_DP2Y: case VZ_PROP_DIMANG_V21X: case VZ_PROP_DIMANG_V21Y: return &point2_;
    case VZ_PROP_DIMANG_V12X: case VZ_PROP_DIMANG_V12Y: return &line1End_;
    case VZ_PROP_DIMANG_V22X: case VZ_PROP_DIMANG_V22Y: return &line2End_;
    case VZ_PROP_DIMANG_APX: case VZ_PROP_DIMANG_APY: return &arcPoint_;
    default: return nullptr;
    }
}

// Whether the property window shows the id as text for the dimension's form.
bool VzDbDimAng::HasPropText(int32_t id) const {
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: case VZ_PROP_DIM_MEAS: case VZ_PROP_DIM_TEXT:
    case VZ_PROP_DIMANG_DP1X: case VZ_PROP_DIMANG_DP1Y: case VZ_PROP_DIMANG_DP2X: case VZ_PROP_DIMANG_DP2Y:
    case VZ_PROP_DIMANG_APX: case VZ_PROP_DIMANG_APY: case VZ_PROP_DIMANG_EXT1: case VZ_PROP_DIMANG_EXT2:
    case VZ_PROP_DIMANG_RAD: case VZ_PROP_DIMANG_TPOS:
        return true;
    // The centre is user input only in the three-point form, the line ends only in the two-lines
    // form.
    case VZ_PROP_DIMANG_CPX: case VZ_PROP_DIMANG_CPY: return !IsTwoLines();
    case VZ_PROP_DIMANG_V12X: case VZ_PROP_DIMANG_V12Y: case VZ_PROP_DIMANG_V22X: case VZ_PROP_DIMANG_V22Y:
        return IsTwoLines();
    default: return false;
    }
}

bool VzDbDimAng::GetPropRow(int index, VzPropItem& row) const {
    const bool two = IsTwoLines();
    // The row count constants include the common dimension rows, while the tables hold only the
    // rows after them, hence the subtraction.
    return GetDimPropRow(index, two ? kTwoLinesRows : kThreePointRows,
                         two ? kTwoLinesRowCount - kCommonRowCount : kThreePointRowCount - kCommonRowCount, row);
}

bool VzDbDimAng::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    bool isY = false;
    // The form is not checked here, so the centre of a two-lines dimension can be read as a number
    // although HasPropText hides its text.
    if (const CGePoint* p = PropPoint(id, isY)) {
        x.doubleValue = isY ? p->y : p->x;
        return true;
    }
    if (IsCommonDimProp(id))
        return GetDimProp(id);
    switch (id) {
    case VZ_PROP_DIMANG_THREEPOINT: x.SetBool(!IsTwoLines()); return true;
    case VZ_PROP_DIMANG_TWOLINES: x.SetBool(IsTwoLines()); return true;
    case VZ_PROP_DIMANG_RAD: x.doubleValue = radius_; return true;
    case VZ_PROP_DIMANG_TPOS: x.doubleValue = textPos_; return true;
    default: return false;
    }
}

bool VzDbDimAng::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    bool isY = false;
    if (PropPoint(id, isY)) {
        // The pointer from PropPoint serves only as a test. Writing through it would skip the
        // solving, change mark and notification that SetCoordinate brings. True means the id was
        // handled: a non-finite value is refused there and the coordinate stays.
        SetCoordinate(id, x.doubleValue);
        return true;
    }
    if (IsCommonDimProp(id))
        return PutDimProp(id, kind);
    switch (id) {
    case VZ_PROP_DIMANG_TPOS: SetTextPos(x.doubleValue); return true;
    default: return false;  // read-only ids, and the extension lines, which are set as text
    }
}

bool VzDbDimAng::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    if (!HasPropText(id))
        return false;
    const VzDrawing* drawing = GetDrawing();
    bool isY = false;
    // PropPoint is not const because SetCoordinate writes through its result; here the point is
    // only read.
    if (const CGePoint* p = const_cast<VzDbDimAng*>(this)->PropPoint(id, isY)) {
        out = FormatLengthText(drawing, isY ? p->y : p->x);
        return true;
    }
    // Unlike the other dimensions, the measurement reads as the shown text (the angle in the style's format).
    if (id == VZ_PROP_DIM_MEAS) {
        out = MeasuredText();
        return true;
    }
    if (IsCommonDimProp(id))
        return GetDimPropText(id, out);
    switch (id) {
    // The flag stores hiding but the property states visibility, so a set bit reads as "0".
    case VZ_PROP_DIMANG_EXT1: out = (dimFlags & kFlagHideExt1) ? u"0" : u"1"; return true;
    case VZ_PROP_DIMANG_EXT2: out = (dimFlags & kFlagHideExt2) ? u"0" : u"1"; return true;
    case VZ_PROP_DIMANG_RAD: out = FormatLengthText(drawing, radius_); return true;
    // The position is a fraction of the arc, not a distance: 0 is its start, 0.5 its middle, 1 its
    // end. A text half an arc length past the end has 0.5 + 1 = 1.5, and values below 0 lie before
    // the start.
    case VZ_PROP_DIMANG_TPOS: out = FormatLengthText(drawing, textPos_); return true;
    default: return false;
    }
}

bool VzDbDimAng::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    // This also keeps text from setting the centre of a two-lines dimension.
    if (!HasPropText(id))
        return false;
    bool isY = false;
    if (PropPoint(id, isY)) {
        SetCoordinate(id, TextToDouble(text));
        return true;
    }
    if (IsCommonDimProp(id))
        return SetDimPropText(id, text);
    switch (id) {
    // Any non-zero number shows the line, which clears the hide bit; setting the state it already
    // has reports nothing.
    case VZ_PROP_DIMANG_EXT1: SetExtLine1(TextToInt64(text) != 0); return true;
    case VZ_PROP_DIMANG_EXT2: SetExtLine2(TextToInt64(text) != 0); return true;
    case VZ_PROP_DIMANG_TPOS: SetTextPos(TextToDouble(text)); return true;
    default: return false;  // the measurement and the radius are read-only
    }
}
