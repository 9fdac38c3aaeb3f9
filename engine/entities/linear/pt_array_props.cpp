// The property side of the points array: its file, its counts and its display limits, as values and as
// texts in the property window. Only the limits can be changed; none of them is reported as a change.
#include "entities/linear/pt_array.h"

#include <string>

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"

namespace {

constexpr VzPropRowSpec kPtArrayRows[VzDbPtArray::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_PTARR", 0},
    {kPropPtArrFileName, VZ_EDIT_VALUE, u"PROP_PTARR_FNAME", VZ_ROW_READONLY},
    {kPropPtArrPath, VZ_EDIT_VALUE, u"PROP_PTARR_PATH", 0},
    {kPropPtArrLoaded, VZ_EDIT_TOGGLE, u"PROP_PTARR_LOADED", VZ_ROW_READONLY},
    {kPropPtArrCount, VZ_EDIT_VALUE, u"PROP_PTARR_NUM", VZ_ROW_READONLY},
    {kPropPtArrVisible, VZ_EDIT_VALUE, u"PROP_PTARR_NUMVIS", VZ_ROW_READONLY},
    {kPropPtArrTextLimit, VZ_EDIT_VALUE, u"PROP_PTARR_TEXTVLIM", 0},
    {kPropPtArrLimit10, VZ_EDIT_VALUE, u"PROP_PTARR_VLIM10", 0},
    {kPropPtArrLimit100, VZ_EDIT_VALUE, u"PROP_PTARR_VLIM100", 0},
};

// The point count as the 32-bit value the property carries (a larger count shows its largest value).
int32_t CountValue(uint64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

}  // namespace

bool VzDbPtArray::GetPropRow(int index, VzPropItem& row) const {
    return SetRowFromTable(kPtArrayRows, kOwnRowCount, index, row);
}

bool VzDbPtArray::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropPtArrPath: x.SetText(path_); return true;
    case kPropPtArrFileName: x.SetText(GetFileTitle(path_, true)); return true;
    case kPropPtArrLoaded: x.SetBool(loaded_); return true;
    case kPropPtArrCount: x.intValue = CountValue(points_.count); return true;
    case kPropPtArrVisible: x.intValue = visibleCount_; return true;
    case kPropPtArrTextLimit: x.doubleValue = textLimit_; return true;
    case kPropPtArrLimit10: x.doubleValue = limit10_; return true;
    case kPropPtArrLimit100: x.doubleValue = limit100_; return true;
    default: return false;
    }
}

bool VzDbPtArray::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (id != kPropPtArrTextLimit)
        return false;
    return SetTextViewLimit(EnginePropExchange().NumberOf(kind));
}

bool VzDbPtArray::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropPtArrPath: out = path_; return true;
    case kPropPtArrFileName: out = GetFileTitle(path_, true); return true;
    case kPropPtArrLoaded: out = loaded_ ? u"1" : u"0"; return true;
    case kPropPtArrCount: out = IntToText(CountValue(points_.count)); return true;
    case kPropPtArrVisible: out = IntToText(visibleCount_); return true;
    case kPropPtArrTextLimit: out = FormatLengthText(drawing, textLimit_); return true;
    case kPropPtArrLimit10: out = FormatLengthText(drawing, limit10_); return true;
    case kPropPtArrLimit100: out = FormatLengthText(drawing, limit100_); return true;
    default: return false;
    }
}

bool VzDbPtArray::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    // A value the limits refuse is left out quietly: the row shows the value kept.
    case kPropPtArrTextLimit: SetTextViewLimit(TextToDouble(text)); return true;
    case kPropPtArrLimit10: SetViewLimit10(TextToDouble(text)); return true;
    case kPropPtArrLimit100: SetViewLimit100(TextToDouble(text)); return true;
    default: return false;
    }
}
