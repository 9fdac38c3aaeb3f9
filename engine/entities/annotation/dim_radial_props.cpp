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

constexpr int32_t kElevationId = 5051;

constexpr VzPropRowSpec kDiaRows[VzDbDimDia::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_DIM", 0},
    {VZ_PROP_DIM_DIMSTYLE, VZ_EDIT_LIST, u"PROP_DIMSTYLE", 0},
    {VZ_PROP_DIMDIA_CPX, VZ_EDIT_VALUE, u"PROP_DIM_CPX", 0},
    {VZ_PROP_DIMDIA_CPY, VZ_EDIT_VALUE, u"PROP_DIM_CPY", 0},
    {VZ_PROP_DIMDIA_RPX, VZ_EDIT_VALUE, u"PROP_DIM_RPX", 0},
    {VZ_PROP_DIMDIA_RPY, VZ_EDIT_VALUE, u"PROP_DIM_RPY", 0},
    {VZ_PROP_DIMDIA_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMDIA_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
    {kElevationId, VZ_EDIT_VALUE, u"PROP_ENT_Z", 0},
    {VZ_PROP_DIM_MEAS, VZ_EDIT_VALUE, u"PROP_DIM_MEAS", VZ_ROW_READONLY},
    {VZ_PROP_DIM_TEXT, VZ_EDIT_VALUE, u"PROP_DIM_TEXT", 0},
};

constexpr VzPropRowSpec kRadRows[VzDbDimRad::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_DIM", 0},
    {VZ_PROP_DIM_DIMSTYLE, VZ_EDIT_LIST, u"PROP_DIMSTYLE", 0},
    {VZ_PROP_DIMRAD_CPX, VZ_EDIT_VALUE, u"PROP_DIM_CPX", 0},
    {VZ_PROP_DIMRAD_CPY, VZ_EDIT_VALUE, u"PROP_DIM_CPY", 0},
    {VZ_PROP_DIMRAD_RPX, VZ_EDIT_VALUE, u"PROP_DIM_RPX", 0},
    {VZ_PROP_DIMRAD_RPY, VZ_EDIT_VALUE, u"PROP_DIM_RPY", 0},
    {VZ_PROP_DIMRAD_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMRAD_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
    {VZ_PROP_DIM_MEAS, VZ_EDIT_VALUE, u"PROP_DIM_MEAS", VZ_ROW_READONLY},
    {VZ_PROP_DIM_TEXT, VZ_EDIT_VALUE, u"PROP_DIM_TEXT", 0},
};

bool FillRow(const VzPropRowSpec* table, int count, int index, const VzDrawing* drawing, VzPropItem& row) {
    if (!SetRowFromTable(table, count, index, row))
        return false;
    // The drawing's dimension styles in table order.
    if (row.id == VZ_PROP_DIM_DIMSTYLE)
        AddRecordChoices(row, drawing, kVzRecDimStyle, false);
    return true;
}

}  // namespace

bool VzDbDimDia::GetPropRow(int index, VzPropItem& row) const {
    return FillRow(kDiaRows, kOwnRowCount, index, GetDrawing(), row);
}

bool VzDbDimRad::GetPropRow(int index, VzPropItem& row) const {
    return FillRow(kRadRows, kOwnRowCount, index, GetDrawing(), row);
}

bool VzDbDimRadial::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: {
        VzDbDimStyle* style = DimStyle();
        x.handle = style;
        x.SetText(style ? std::u16string_view(style->GetName()) : std::u16string_view());
        return true;
    }
    case VZ_PROP_DIM_MEAS:
        x.doubleValue = measured_;
        x.SetText(FormatLengthText(GetDrawing(), measured_));
        return true;
    case VZ_PROP_DIM_TEXT: x.SetText(textOverride_); return true;
    case VZ_PROP_DIMDIA_FPX:
    case VZ_PROP_DIMDIA_FPY:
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
    const VzPropExchange& x = EnginePropExchange();
    if (id == VZ_PROP_DIM_DIMSTYLE) {
        if (kind == kVzPropHandle) {
            // Only a dimension style of this drawing (the address is compared, nothing of it is read first).
            VzDrawing* drawing = GetDrawing();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!record || !drawing || !drawing->DimStyles().IsMember(record))
                return false;
            SetDimStyle(static_cast<VzDbDimStyle*>(record));
            return true;
        }
        return kind == kVzPropText && SetDimStyleByName(x.text);
    }
    if (id == VZ_PROP_DIM_TEXT)
        return SetText(x.text);
    return SetCoordinate(id, x.doubleValue);
}

bool VzDbDimRadial::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: out = UInt64ToText(DimStyle() ? DimStyle()->Serial() : 0); return true;
    case VZ_PROP_DIM_MEAS: out = FormatLengthText(drawing, measured_); return true;
    case VZ_PROP_DIM_TEXT: out = textOverride_.substr(0, VzPropExchange::kMaxText - 1); return true;
    default: break;
    }
    double value = 0.0;
    if (!CoordinateById(id, value))
        return false;
    out = FormatLengthText(drawing, value);
    return true;
}

bool VzDbDimRadial::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: {
        const int64_t serial = TextToInt64(text);
        return serial > 0 && SetDimStyleBySerial(static_cast<uint64_t>(serial));
    }
    case VZ_PROP_DIM_TEXT: return SetText(text);
    default: return SetCoordinate(id, TextToDouble(text));
    }
}

bool VzDbDimRadial::SetCoordinate(int32_t id, double value) {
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
    return true;
}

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
