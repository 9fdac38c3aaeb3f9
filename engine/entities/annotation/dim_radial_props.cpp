// The property side of the diametric and radial dimensions: their rows, values through the property
// exchange and their texts in the property window.
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/annotation/dim_radial.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Lies below 5100, so the four property methods here hand it to the base entity instead of looking
// it up among the coordinates.
constexpr int32_t kElevationId = 5051;

// The array length is the count that GetPropRow passes on, so a row added or removed here needs
// kOwnRowCount changed with it; a missing initializer would leave a zeroed row.
constexpr VzPropRowSpec kDiaRows[VzDbDimDia::kOwnRowCount - VzDbDim::kCommonRowCount] = {
    {VZ_PROP_DIMDIA_CPX, VZ_EDIT_VALUE, u"PROP_DIM_CPX", 0},
    {VZ_PROP_DIMDIA_CPY, VZ_EDIT_VALUE, u"PROP_DIM_CPY", 0},
    {VZ_PROP_DIMDIA_RPX, VZ_EDIT_VALUE, u"PROP_DIM_RPX", 0},
    {VZ_PROP_DIMDIA_RPY, VZ_EDIT_VALUE, u"PROP_DIM_RPY", 0},
    {VZ_PROP_DIMDIA_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMDIA_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
    {kElevationId, VZ_EDIT_VALUE, u"PROP_ENT_Z", 0},
};

constexpr VzPropRowSpec kRadRows[VzDbDimRad::kOwnRowCount - VzDbDim::kCommonRowCount] = {
    {VZ_PROP_DIMRAD_CPX, VZ_EDIT_VALUE, u"PROP_DIM_CPX", 0},
    {VZ_PROP_DIMRAD_CPY, VZ_EDIT_VALUE, u"PROP_DIM_CPY", 0},
    {VZ_PROP_DIMRAD_RPX, VZ_EDIT_VALUE, u"PROP_DIM_RPX", 0},
    {VZ_PROP_DIMRAD_RPY, VZ_EDIT_VALUE, u"PROP_DIM_RPY", 0},
    {VZ_PROP_DIMRAD_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMRAD_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
};

}  // namespace

// Overridden in each kind, because the row table and kOwnRowCount differ between the two, while
// the value methods below are shared.
bool VzDbDimDia::GetPropRow(int index, VzPropItem& row) const {
    return GetDimPropRow(index, kDiaRows, kOwnRowCount - kCommonRowCount, row);
}

bool VzDbDimRad::GetPropRow(int index, VzPropItem& row) const {
    return GetDimPropRow(index, kRadRows, kOwnRowCount - kCommonRowCount, row);
}

bool VzDbDimRadial::GetProp(int32_t id) {
    // The ids are sorted in a fixed order, the same in all four methods: below 5100 to the base
    // entity, then those common to all dimensions, and only the rest to this class.
    if (id < 5100)
        return GetBaseProp(id);
    if (IsCommonDimProp(id))
        return GetDimProp(id);
    // The value travels through the shared exchange object; the return value only tells whether
    // the id was answered.
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_DIMDIA_FPX:
    case VZ_PROP_DIMDIA_FPY:
        // The far point is not one of the six stored coordinates, so it is answered here before
        // CoordinateById, and a radial dimension refuses it.
        if (!IsDiametric())
            return false;
        x.doubleValue = id == VZ_PROP_DIMDIA_FPX ? FarPoint().x : FarPoint().y;
        return true;
    default: break;
    }
    return CoordinateById(id, x.doubleValue);
}

bool VzDbDimRadial::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (IsCommonDimProp(id))
        return PutDimProp(id, kind);
    // The caller must have put the new value into the exchange's doubleValue beforehand; kind
    // plays no part for coordinates.
    return SetCoordinate(id, EnginePropExchange().doubleValue);
}

bool VzDbDimRadial::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    if (IsCommonDimProp(id))
        return GetDimPropText(id, out);
    double value = 0.0;
    if (!CoordinateById(id, value))
        return false;
    // Coordinates are written as lengths in the drawing's format; out stays untouched when the id
    // is unknown.
    out = FormatLengthText(GetDrawing(), value);
    return true;
}

bool VzDbDimRadial::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    if (IsCommonDimProp(id))
        return SetDimPropText(id, text);
    return SetCoordinate(id, TextToDouble(text));
}

bool VzDbDimRadial::SetCoordinate(int32_t id, double value) {
    // Ids() supplies the property ids of the actual kind, so one chain serves both dimensions and
    // an id of the other kind falls through to false.
    const PropIds& ids = Ids();
    if (id == ids.cx)
        SetCenterX(value);
    else if (id == ids.cy)
        SetCenterY(value);
    else if (id == ids.rx)
        SetRadiusPointX(value);
    else if (id == ids.ry)
        SetRadiusPointY(value);
    else if (id == ids.tx)
        SetTextPosX(value);
    else if (id == ids.ty)
        SetTextPosY(value);
    else
        return false;
    // True means that the id named a coordinate, not that the setter took the value.
    return true;
}

// Must cover the same six ids as SetCoordinate, or a property could be read but not written. On an
// unknown id value is left as it was.
bool VzDbDimRadial::CoordinateById(int32_t id, double& value) const {
    const PropIds& ids = Ids();
    if (id == ids.cx)
        value = center_.x;
    else if (id == ids.cy)
        value = center_.y;
    else if (id == ids.rx)
        value = radiusPoint_.x;
    else if (id == ids.ry)
        value = radiusPoint_.y;
    else if (id == ids.tx)
        value = textPoint_.x;
    else if (id == ids.ty)
        value = textPoint_.y;
    else
        return false;
    return true;
}
