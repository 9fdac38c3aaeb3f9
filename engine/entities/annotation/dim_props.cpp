// The properties every dimension class shares: its dimension style, the measured value and the text
// override, through the property exchange, as texts, and as the first and last rows of the class's rows.
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "entities/annotation/dim.h"
#include "foundation/object_id.h"

namespace {

// The heading's id is 0, so it stands for no property. These rows come before the class's own
// rows.
constexpr VzPropRowSpec kLeadingRows[] = {
    {0, VZ_EDIT_HEADING, u"PROP_DIM", 0},
    {VZ_PROP_DIM_DIMSTYLE, VZ_EDIT_LIST, u"PROP_DIMSTYLE", 0},
};
constexpr VzPropRowSpec kTrailingRows[] = {
    {VZ_PROP_DIM_MEAS, VZ_EDIT_VALUE, u"PROP_DIM_MEAS", VZ_ROW_READONLY},
    {VZ_PROP_DIM_TEXT, VZ_EDIT_TEXT, u"PROP_DIM_TEXT", 0},
};
// The counts are written by hand beside the tables. A row added to a table needs its count raised,
// and the assertion then makes kCommonRowCount follow, from which a class can work out how many
// rows of its own it has.
constexpr int kLeadingCount = 2;
constexpr int kTrailingCount = 2;
static_assert(kLeadingCount + kTrailingCount == VzDbDim::kCommonRowCount);

}  // namespace

// A leader shares only the style, since it has neither a measured value nor an override here. The
// style's id is asked from DimStylePropId, so code that tests for the style must compare with that
// and not with a constant.
bool VzDbDim::IsCommonDimProp(int32_t id) const {
    if (id == DimStylePropId())
        return true;
    return type != kEntTypeLeader && (id == VZ_PROP_DIM_MEAS || id == VZ_PROP_DIM_TEXT);
}

bool VzDbDim::GetDimProp(int32_t id) {
    if (!IsCommonDimProp(id))
        return false;
    VzPropExchange& x = EnginePropExchange();
    if (id == DimStylePropId()) {
        // The style goes out both as a handle and as its name; a dimension without a style gives a
        // null handle and an empty text.
        x.handle = dimStyle_;
        x.SetText(dimStyle_ ? std::u16string_view(dimStyle_->GetName()) : std::u16string_view());
    } else if (id == VZ_PROP_DIM_MEAS) {
        x.doubleValue = measuredValue_;
        x.SetText(FormatLengthText(GetDrawing(), measuredValue_));
    } else {
        // Only the override can reach this branch, because IsCommonDimProp has refused other ids.
        // A new shared id would need its own branch here and in GetDimPropText.
        x.SetText(textOverride_);
    }
    return true;
}

// The style is accepted as a handle or as a name, the override only as text. The measured value
// ends at the final false: it follows from the points and cannot be written.
bool VzDbDim::PutDimProp(int32_t id, int32_t kind) {
    if (!IsCommonDimProp(id))
        return false;
    const VzPropExchange& x = EnginePropExchange();
    if (id == DimStylePropId()) {
        if (kind == kVzPropHandle) {
            // Only a dimension style of this drawing (the address is compared, nothing of it is read first).
            VzDrawing* drawing = GetDrawing();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!record || !drawing || !drawing->DimStyles().IsMember(record))
                return false;
            return SetDimStyle(static_cast<VzDbDimStyle*>(record));
        }
        return kind == kVzPropText && SetDimStyleByName(x.text);
    }
    if (id == VZ_PROP_DIM_TEXT && kind == kVzPropText) {
        SetTextOverride(x.text);
        return true;
    }
    return false;
}

bool VzDbDim::GetDimPropText(int32_t id, std::u16string& out) const {
    if (!IsCommonDimProp(id))
        return false;
    // As text the style is its serial number, not the name that GetDimProp gives, and 0 stands for
    // no style. SetDimPropText reads the same form back but refuses 0, so a style cannot be
    // cleared that way.
    if (id == DimStylePropId())
        out = UInt64ToText(dimStyle_ ? dimStyle_->Serial() : 0);
    else if (id == VZ_PROP_DIM_MEAS)
        out = FormatLengthText(GetDrawing(), measuredValue_);
    else
        out = textOverride_;
    return true;
}

bool VzDbDim::SetDimPropText(int32_t id, std::u16string_view text) {
    if (!IsCommonDimProp(id))
        return false;
    if (id == DimStylePropId()) {
        const int64_t serial = TextToInt64(text);
        // The sign is tested before the cast, since a negative number would turn into a huge
        // unsigned serial.
        return serial > 0 && SetDimStyleBySerial(static_cast<uint64_t>(serial));
    }
    if (id == VZ_PROP_DIM_TEXT) {
        SetTextOverride(text);
        return true;
    }
    return false;
}

// Maps one running index onto three tables. With ownCount 4, index 5 is entry 3 of the class's
// table and index 6 is entry 0 of the trailing one.
bool VzDbDim::GetDimPropRow(int index, const VzPropRowSpec* ownRows, int ownCount, VzPropItem& row) const {
    if (index < 0)
        return false;
    bool found = false;
    if (index < kLeadingCount)
        found = SetRowFromTable(kLeadingRows, kLeadingCount, index, row);
    else if (index < kLeadingCount + ownCount)
        found = SetRowFromTable(ownRows, ownCount, index - kLeadingCount, row);
    else
        found = SetRowFromTable(kTrailingRows, kTrailingCount, index - kLeadingCount - ownCount, row);
    // The list of styles is built on each request, so it shows the drawing's present styles. The
    // row's id is looked at only when a table has filled the row.
    if (found && row.id == VZ_PROP_DIM_DIMSTYLE) {
        AddRecordChoices(row, GetDrawing(), kVzRecDimStyle, false);
        row.SortChoices(GetDrawing());
    }
    return found;
}

// False can mean that the record belongs to the class itself, so a caller such as
// VzDbDimOrd::ReplayUndo goes on to its own ids. The record's type must be tested before the cast
// to the property record.
bool VzDbDim::ReplayDimUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (!IsCommonDimProp(r.propId))
        return false;
    if (r.IsText())
        return r.propId == VZ_PROP_DIM_TEXT && SetTextOverride(r.Text(redo));
    if (r.propId != DimStylePropId())
        return false;
    // The record keeps the styles' ids.
    VzDrawing* drawing = GetDrawing();
    const uint64_t id = static_cast<uint64_t>(r.IntValue(redo));
    auto* style = drawing && id ? static_cast<VzDbDimStyle*>(drawing->DimStyles().FindRecordById(id)) : nullptr;
    // An id of 0, a missing drawing or a style that is no longer found fails the replay and leaves
    // the present style in place.
    return style && SetDimStyle(style);
}
