// The property side of the ordinate dimension: its own rows, values through the property exchange and
// their texts in the property window (the style, measured value and override are the base's).
#include "entities/annotation/dim_ord.h"

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"

namespace {

// The axis (6101) has no row: the dimension is made for one axis. The elevation (5051) is shown by the
// general rows of every entity, so it has no second row here.
constexpr int kPointRowCount = VzDbDimOrd::kOwnRowCount - VzDbDim::kCommonRowCount;
// Row order here is the order in the property window. The array size comes from the header's
// counts: an entry too many fails to compile, but one too few leaves a zeroed row at the end, so
// kOwnRowCount has to change together with this table.
constexpr VzPropRowSpec kDimOrdRows[kPointRowCount] = {
    {VZ_PROP_DIMORD_DPX, VZ_EDIT_VALUE, u"PROP_DIM_DPX", 0},
    {VZ_PROP_DIMORD_DPY, VZ_EDIT_VALUE, u"PROP_DIM_DPY", 0},
    {VZ_PROP_DIMORD_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMORD_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
};

}  // namespace

// The index counts the shared rows too. With four point rows, 0 and 1 are the shared leading rows,
// 2 to 5 come from the table above, and 6 and 7 are the measured value and the override.
bool VzDbDimOrd::GetPropRow(int index, VzPropItem& row) const {
    return GetDimPropRow(index, kDimOrdRows, kPointRowCount, row);
}

bool VzDbDimOrd::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    // The shared ids have to be taken out before the switch below, which would answer false for
    // them.
    if (IsCommonDimProp(id))
        return GetDimProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    // The axis can be read and written through the exchange although it has no row, and the two
    // text methods below have no case for it.
    case VZ_PROP_DIMORD_XDATUM: x.SetBool(IsXDatum()); return true;
    case VZ_PROP_DIMORD_DPX: x.doubleValue = defPoint_.x; return true;
    case VZ_PROP_DIMORD_DPY: x.doubleValue = defPoint_.y; return true;
    case VZ_PROP_DIMORD_TPX: x.doubleValue = leaderEnd_.x; return true;
    case VZ_PROP_DIMORD_TPY: x.doubleValue = leaderEnd_.y; return true;
    default: return false;
    }
}

// The caller fills the shared exchange first. For the coordinates, true means that the id is
// known, not that anything changed: SetDefPoint keeps the old coordinate when the new one is not
// finite.
bool VzDbDimOrd::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (IsCommonDimProp(id))
        return PutDimProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_DIMORD_XDATUM: return SetAxis(x.boolValue);
    // Goes through the setter, not the field, so that a snapped leader end follows the point and
    // the measured value is stored anew.
    case VZ_PROP_DIMORD_DPX: SetDefPoint(CGePoint{x.doubleValue, defPoint_.y}); return true;
    case VZ_PROP_DIMORD_DPY: SetDefPoint(CGePoint{defPoint_.x, x.doubleValue}); return true;
    // The leader end setters snap at the style's default distance, so the stored value can differ
    // from the one given. For an X datum at x = 10 with text height 2.5 and overall scale 1, the
    // distance is 1.25 and a given 11 is stored as 10.
    case VZ_PROP_DIMORD_TPX: SetLeaderEndX(x.doubleValue); return true;
    case VZ_PROP_DIMORD_TPY: SetLeaderEndY(x.doubleValue); return true;
    default: return false;
    }
}

bool VzDbDimOrd::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    if (IsCommonDimProp(id))
        return GetDimPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_DIMORD_DPX: out = FormatLengthText(drawing, defPoint_.x); return true;
    case VZ_PROP_DIMORD_DPY: out = FormatLengthText(drawing, defPoint_.y); return true;
    case VZ_PROP_DIMORD_TPX: out = FormatLengthText(drawing, leaderEnd_.x); return true;
    case VZ_PROP_DIMORD_TPY: out = FormatLengthText(drawing, leaderEnd_.y); return true;
    default: return false;
    }
}

bool VzDbDimOrd::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    if (IsCommonDimProp(id))
        return SetDimPropText(id, text);
    switch (id) {
    case VZ_PROP_DIMORD_DPX: SetDefPoint(CGePoint{TextToDouble(text), defPoint_.y}); return true;
    case VZ_PROP_DIMORD_DPY: SetDefPoint(CGePoint{defPoint_.x, TextToDouble(text)}); return true;
    case VZ_PROP_DIMORD_TPX: SetLeaderEndX(TextToDouble(text)); return true;
    case VZ_PROP_DIMORD_TPY: SetLeaderEndY(TextToDouble(text)); return true;
    default: return false;
    }
}
