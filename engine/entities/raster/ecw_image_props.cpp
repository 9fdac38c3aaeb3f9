// The property side of the ECW image: its rows, values and texts. Only the border flag can be changed.
#include "entities/raster/ecw_image.h"

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"

namespace {

// One table-driven row; `flags` is passed on to SetRow and marks the rows that are read-only.
struct EcwRow {
    int32_t id;
    std::u16string_view key;
    uint32_t flags;
};

// Own rows 1..7; row 8, the border, is a toggle.
constexpr EcwRow kEcwRows[] = {
    {VzDbEcw::kRowName, u"PROP_ECW_NAME", 0},
    {VZ_PROP_ECW_FILENAME, u"PROP_ECW_PATH", 0},
    {VzDbEcw::kRowSize, u"PROP_ECW_SIZE", VZ_ROW_READONLY},
    {VZ_PROP_ECW_WIDTH, u"PROP_WIDTH", VZ_ROW_READONLY},
    {VZ_PROP_ECW_HEIGHT, u"PROP_HEIGHT", VZ_ROW_READONLY},
    {VZ_PROP_ECW_SCALEX, u"PROP_ECW_SCALEX", VZ_ROW_READONLY},
    {VZ_PROP_ECW_SCALEY, u"PROP_ECW_SCALEY", VZ_ROW_READONLY},
};

}  // namespace

// Three sources make up the nine rows: the heading at 0, the table for 1 to 7 and the border
// toggle at 8.
bool VzDbEcw::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_ECW", 0);
        return true;
    }
    // Must come before the table lookup: index 8 passes the range check below, but kEcwRows ends
    // at entry 7 - 1 = 6.
    if (index == kOwnRowCount - 1) {
        SetRow(row, VZ_PROP_ECW_BORDER, VZ_EDIT_TOGGLE, u"PROP_IMAGE_BORDER");
        SetYesNoChoices(row);
        return true;
    }
    if (index < 1 || index >= kOwnRowCount)
        return false;
    const EcwRow& r = kEcwRows[index - 1];
    SetRow(row, r.id, VZ_EDIT_VALUE, r.key, r.flags);
    return true;
}

// Answers from the stored rectangle and file information without touching the file, so it also
// works while no view is open.
bool VzDbEcw::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_ECW_FILENAME: x.SetText(fileName_); return true;
    case VZ_PROP_ECW_OPEN: x.SetBool(IsOpen()); return true;
    case VZ_PROP_ECW_WPIX: x.intValue = static_cast<int32_t>(info_.width); return true;
    case VZ_PROP_ECW_HPIX: x.intValue = static_cast<int32_t>(info_.height); return true;
    case VZ_PROP_ECW_NBANDS: x.intValue = info_.bands; return true;
    case VZ_PROP_ECW_XMIN: x.doubleValue = x0_; return true;
    case VZ_PROP_ECW_YMIN: x.doubleValue = y0_; return true;
    // The upper limits are not stored but derived from origin and size: x0 = 500 with width 200
    // gives 700.
    case VZ_PROP_ECW_XMAX: x.doubleValue = x0_ + width_; return true;
    case VZ_PROP_ECW_YMAX: x.doubleValue = y0_ + height_; return true;
    case VZ_PROP_ECW_WIDTH: x.doubleValue = width_; return true;
    case VZ_PROP_ECW_HEIGHT: x.doubleValue = height_; return true;
    // The cell size is 0 while the cell count is 0, which spares a division by zero for an image
    // whose file did not open.
    case VZ_PROP_ECW_SCALEX: x.doubleValue = GetPixelSizeX(); return true;
    case VZ_PROP_ECW_SCALEY: x.doubleValue = GetPixelSizeY(); return true;
    case VZ_PROP_ECW_BORDER: x.SetBool(border_); return true;
    default: return false;
    }
}

// The remaining properties follow from the file or the saved record, so they are refused. A border
// write returns true even if the flag stays as it was.
bool VzDbEcw::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (id != VZ_PROP_ECW_BORDER)
        return false;
    SetBorder(EnginePropExchange().FlagOf(kind));
    return true;
}

bool VzDbEcw::GetPropText(int32_t id, std::u16string& out) const {
    // The two text-only rows have ids of their own below the common ones.
    if (id == kRowName) {
        out = GetFileTitle(fileName_, true);
        return true;
    }
    // An image of 4000 by 3000 cells with 3 bands reads "4000 x 3000 x 3".
    if (id == kRowSize) {
        out = IntToText(static_cast<int32_t>(info_.width)) + u" x " + IntToText(static_cast<int32_t>(info_.height)) +
              u" x " + IntToText(info_.bands);
        return true;
    }
    // Has to follow the two tests above, since ids 1 and 2 are below 5100 too and would go to the
    // base class.
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    // The open state, cell counts, band count and limits (5582 to 5589) have values in GetProp but
    // no text, so they end in the default.
    switch (id) {
    case VZ_PROP_ECW_FILENAME: out = fileName_; return true;
    case VZ_PROP_ECW_WIDTH: out = FormatLengthText(drawing, width_); return true;
    case VZ_PROP_ECW_HEIGHT: out = FormatLengthText(drawing, height_); return true;
    case VZ_PROP_ECW_SCALEX: out = FormatLengthText(drawing, GetPixelSizeX()); return true;
    case VZ_PROP_ECW_SCALEY: out = FormatLengthText(drawing, GetPixelSizeY()); return true;
    // Written as a digit because SetPropText reads the border back as a number.
    case VZ_PROP_ECW_BORDER: out = border_ ? u"1" : u"0"; return true;
    default: return false;
    }
}

bool VzDbEcw::SetPropText(int32_t id, std::u16string_view text) {
    // Caught before the 5100 test so that the base class is never asked to set these two ids.
    if (id == kRowName || id == kRowSize)
        return false;
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    if (id != VZ_PROP_ECW_BORDER)
        return false;
    // Any non-zero number switches the border on, so "2" works like "1".
    SetBorder(TextToInt64(text) != 0);
    return true;
}

// Accepts only a numeric record of the border, the one property of its own that this class lets
// change. The type is tested before the cast, which is unchecked.
bool VzDbEcw::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText() || r.propId != VZ_PROP_ECW_BORDER)
        return false;
    // Going through SetBorder means that the replay hands the old and new flag to ReportChanges,
    // as an ordinary edit does.
    SetBorder(r.IntValue(redo) != 0);
    return true;
}
