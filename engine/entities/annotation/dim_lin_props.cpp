// The property side of the linear and aligned dimensions: their rows, values through the property exchange
// and their texts in the property window (the style, measured value and override are the base's).
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"

namespace {

// Serves the geometry of the linear and aligned dimensions as property rows, numbers and texts. An
// id below 5100 goes to the entity base, a common dimension id to the dimension base, and the rest
// are matched against the geometry values. Number and text access both read through GeomValueById
// and write through SetGeomValueById, so typed text passes the same checks as a number.
constexpr int kLinOwnRows = VzDbDimLin::kOwnRowCount - VzDbDim::kCommonRowCount;
// The array size comes from the row counts: an extra row here fails to compile, while a missing
// one would leave a zeroed row at the end.
constexpr VzPropRowSpec kDimLinRows[kLinOwnRows] = {
    {VZ_PROP_DIMLIN_ANGLE, VZ_EDIT_VALUE, u"PROP_DIM_ANGLE", 0},
    {VZ_PROP_DIMLIN_DP1X, VZ_EDIT_VALUE, u"PROP_DIM_DP1X", 0},
    {VZ_PROP_DIMLIN_DP1Y, VZ_EDIT_VALUE, u"PROP_DIM_DP1Y", 0},
    {VZ_PROP_DIMLIN_DP2X, VZ_EDIT_VALUE, u"PROP_DIM_DP2X", 0},
    {VZ_PROP_DIMLIN_DP2Y, VZ_EDIT_VALUE, u"PROP_DIM_DP2Y", 0},
    {VZ_PROP_DIMLIN_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMLIN_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
};

constexpr int kAliOwnRows = VzDbDimAli::kOwnRowCount - VzDbDim::kCommonRowCount;
constexpr VzPropRowSpec kDimAliRows[kAliOwnRows] = {
    {VZ_PROP_DIMALI_DP1X, VZ_EDIT_VALUE, u"PROP_DIM_DP1X", 0},
    {VZ_PROP_DIMALI_DP1Y, VZ_EDIT_VALUE, u"PROP_DIM_DP1Y", 0},
    {VZ_PROP_DIMALI_DP2X, VZ_EDIT_VALUE, u"PROP_DIM_DP2X", 0},
    {VZ_PROP_DIMALI_DP2Y, VZ_EDIT_VALUE, u"PROP_DIM_DP2Y", 0},
    {VZ_PROP_DIMALI_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMALI_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
};

}  // namespace

bool VzDbDimLin::GetPropRow(int index, VzPropItem& row) const {
    return GetDimPropRow(index, kDimLinRows, kLinOwnRows, row);
}

bool VzDbDimAli::GetPropRow(int index, VzPropItem& row) const {
    return GetDimPropRow(index, kDimAliRows, kAliOwnRows, row);
}

bool VzDbDimLin::GeomValueById(int32_t id, double& value) const {
    // Seven slots hold the angle and three coordinate pairs. The loop stops at the returned count,
    // so a zeroed spare slot cannot match an id of 0.
    std::array<VzDimGeomValue, 7> values{};
    const size_t count = GeomValues(values);
    for (size_t i = 0; i < count; ++i)
        if (values[i].propId == id) {
            value = values[i].value;
            return true;
        }
    return false;
}

// The point setters take whole points, so a single coordinate is paired with the stored other one:
// with DP1 at (2, 3), a new y of 7 calls SetPoint1 with (2, 7).
bool VzDbDimLin::SetGeomValueById(int32_t id, double value) {
    const PropIds ids = GeomPropIds();
    if (id == ids.dp1x)
        return SetPoint1(CGePoint{value, dp1_.y});
    if (id == ids.dp1y)
        return SetPoint1(CGePoint{dp1_.x, value});
    if (id == ids.dp2x)
        return SetPoint2(CGePoint{value, dp2_.y});
    if (id == ids.dp2y)
        return SetPoint2(CGePoint{dp2_.x, value});
    if (id == ids.tpx)
        return SetTextPointX(value);
    if (id == ids.tpy)
        return SetTextPointY(value);
    // An angle id of 0 means there is no angle property, so it must not match an id of 0.
    if (ids.angle && id == ids.angle)
        return SetAngle(value);
    return false;
}

bool VzDbDimLin::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    if (IsCommonDimProp(id))
        return GetDimProp(id);
    return GeomValueById(id, EnginePropExchange().doubleValue);
}

bool VzDbDimLin::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (IsCommonDimProp(id))
        return PutDimProp(id, kind);
    return SetGeomValueById(id, EnginePropExchange().NumberOf(kind));
}

bool VzDbDimLin::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    if (IsCommonDimProp(id))
        return GetDimPropText(id, out);
    double value = 0.0;
    if (!GeomValueById(id, value))
        return false;
    const PropIds ids = GeomPropIds();
    out = ids.angle && id == ids.angle ? FormatAngleText(GetDrawing(), value) : FormatLengthText(GetDrawing(), value);
    return true;
}

bool VzDbDimLin::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    if (IsCommonDimProp(id))
        return SetDimPropText(id, text);
    const PropIds ids = GeomPropIds();
    const bool angle = ids.angle && id == ids.angle;
    // Angles and lengths are parsed differently, so the id is classified first. A result that is
    // not finite is refused by the setter it reaches.
    return SetGeomValueById(id, angle ? ParseAngleText(GetDrawing(), text) : TextToDouble(text));
}
