// The property side of the ordinate dimension: its own rows, values through the property exchange and
// their texts in the property window.
#include "entities/annotation/dim_ord.h"

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// The axis (6101) has no row: the dimension is made for one axis.
constexpr VzPropRowSpec kDimOrdRows[VzDbDimOrd::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_DIM", 0},
    {VZ_PROP_DIM_DIMSTYLE, VZ_EDIT_LIST, u"PROP_DIMSTYLE", 0},
    {VZ_PROP_DIMORD_DPX, VZ_EDIT_VALUE, u"PROP_DIM_DPX", 0},
    {VZ_PROP_DIMORD_DPY, VZ_EDIT_VALUE, u"PROP_DIM_DPY", 0},
    {VZ_PROP_DIMORD_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_DIMORD_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
    {kPropEntElevation, VZ_EDIT_VALUE, u"PROP_ENT_Z", 0},
    {kPropDimMeasured, VZ_EDIT_VALUE, u"PROP_DIM_MEAS", VZ_ROW_READONLY},
    {kPropDimText, VZ_EDIT_TEXT, u"PROP_DIM_TEXT", 0},
};

}  // namespace

bool VzDbDimOrd::GetPropRow(int index, VzPropItem& row) const {
    if (!SetRowFromTable(kDimOrdRows, kOwnRowCount, index, row))
        return false;
    if (row.id == VZ_PROP_DIM_DIMSTYLE)
        AddRecordChoices(row, GetDrawing(), kVzRecDimStyle, false);
    return true;
}

bool VzDbDimOrd::GetProp(int32_t id) {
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
    case kPropDimMeasured:
        x.doubleValue = measured_;
        x.SetText(FormatLengthText(GetDrawing(), measured_));
        return true;
    case kPropDimText: x.SetText(override_); return true;
    case VZ_PROP_DIMORD_XDATUM: x.SetBool(IsXDatum()); return true;
    case VZ_PROP_DIMORD_DPX: x.doubleValue = defPoint_.x; return true;
    case VZ_PROP_DIMORD_DPY: x.doubleValue = defPoint_.y; return true;
    case VZ_PROP_DIMORD_TPX: x.doubleValue = leaderEnd_.x; return true;
    case VZ_PROP_DIMORD_TPY: x.doubleValue = leaderEnd_.y; return true;
    default: return false;
    }
}

bool VzDbDimOrd::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: {
        if (kind == kVzPropHandle) {
            // Only a dimension style of this drawing (the address is compared, nothing of it is read first).
            VzDrawing* drawing = GetDrawing();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!record || !drawing || !drawing->DimStyles().IsMember(record))
                return false;
            return SetDimStyle(static_cast<VzDbDimStyle*>(record));
        }
        if (kind == kVzPropText)
            return SetDimStyleByName(x.text);
        return false;
    }
    case kPropDimText: return SetText(x.text);
    case VZ_PROP_DIMORD_XDATUM: return SetAxis(x.boolValue);
    case VZ_PROP_DIMORD_DPX: SetDefPoint(CGePoint{x.doubleValue, defPoint_.y}); return true;
    case VZ_PROP_DIMORD_DPY: SetDefPoint(CGePoint{defPoint_.x, x.doubleValue}); return true;
    case VZ_PROP_DIMORD_TPX: SetLeaderEndX(x.doubleValue); return true;
    case VZ_PROP_DIMORD_TPY: SetLeaderEndY(x.doubleValue); return true;
    default: return false;
    }
}

bool VzDbDimOrd::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: out = UInt64ToText(DimStyle() ? DimStyle()->Serial() : 0); return true;
    case kPropDimMeasured: out = FormatLengthText(drawing, measured_); return true;
    case kPropDimText: out = override_.substr(0, VzPropExchange::kMaxText - 1); return true;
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
    switch (id) {
    case VZ_PROP_DIM_DIMSTYLE: {
        const int64_t serial = TextToInt64(text);
        return serial > 0 && SetDimStyleBySerial(static_cast<uint64_t>(serial));
    }
    case kPropDimText: return SetText(text);
    case VZ_PROP_DIMORD_DPX: SetDefPoint(CGePoint{TextToDouble(text), defPoint_.y}); return true;
    case VZ_PROP_DIMORD_DPY: SetDefPoint(CGePoint{defPoint_.x, TextToDouble(text)}); return true;
    case VZ_PROP_DIMORD_TPX: SetLeaderEndX(TextToDouble(text)); return true;
    case VZ_PROP_DIMORD_TPY: SetLeaderEndY(TextToDouble(text)); return true;
    default: return false;
    }
}
