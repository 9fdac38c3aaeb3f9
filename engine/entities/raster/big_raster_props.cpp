// The property side of the big raster image: its own rows, values through the property exchange and their
// texts in the property window. Only the border can be changed.
#include "entities/raster/big_raster.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"

namespace {

// Describes and exchanges the image's properties, which are read from the frame, the raster, the
// stored name and the border flag. The table lists the window's rows; typed values travel through
// the shared exchange and texts through the text methods. The border is the one property of its
// own that can be written: an edit by value, an edit by text and an undo replay all end in
// SetBorder.
constexpr VzPropRowSpec kBigRasterRows[VzDbBRI::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_BRI", 0},
    {VZ_PROP_BRI_ROW_NAME, VZ_EDIT_VALUE, u"PROP_ECW_NAME", 0},
    {VZ_PROP_BRI_FILENAME, VZ_EDIT_VALUE, u"PROP_ECW_PATH", 0},
    {VZ_PROP_BRI_ROW_SIZE, VZ_EDIT_VALUE, u"PROP_ECW_SIZE", VZ_ROW_READONLY},
    {VZ_PROP_BRI_WIDTH, VZ_EDIT_VALUE, u"PROP_WIDTH", VZ_ROW_READONLY},
    {VZ_PROP_BRI_HEIGHT, VZ_EDIT_VALUE, u"PROP_HEIGHT", VZ_ROW_READONLY},
    {VZ_PROP_BRI_PIXSIZE, VZ_EDIT_VALUE, u"PROP_BRI_PIXSIZE", VZ_ROW_READONLY},
    {VZ_PROP_BRI_BORDER, VZ_EDIT_TOGGLE, u"PROP_IMAGE_BORDER", 0},
};

}  // namespace

bool VzDbBRI::GetPropRow(int index, VzPropItem& row) const {
    return SetRowFromTable(kBigRasterRows, kOwnRowCount, index, row);
}

bool VzDbBRI::GetProp(int32_t id) {
    // Row ids 1 and 2 also take this path, because they have meaning only in the text methods.
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    // The typed value is the entity's own stored name, while the text for this id comes from the
    // raster.
    case VZ_PROP_BRI_FILENAME: x.SetText(fileName_); return true;
    case VZ_PROP_BRI_LOADED: x.SetBool(raster_.loaded); return true;
    // The exchange carries the pixel counts as 32-bit integers, hence the casts.
    case VZ_PROP_BRI_WPIX: x.intValue = static_cast<int32_t>(raster_.width); return true;
    case VZ_PROP_BRI_HPIX: x.intValue = static_cast<int32_t>(raster_.height); return true;
    case VZ_PROP_BRI_XMIN: x.doubleValue = frame_.x1; return true;
    case VZ_PROP_BRI_YMIN: x.doubleValue = frame_.y1; return true;
    case VZ_PROP_BRI_XMAX: x.doubleValue = frame_.x2; return true;
    case VZ_PROP_BRI_YMAX: x.doubleValue = frame_.y2; return true;
    // Width and height are measured on the frame in drawing units, not in pixels: x from 100 to
    // 350 gives 250.
    case VZ_PROP_BRI_WIDTH: x.doubleValue = frame_.x2 - frame_.x1; return true;
    case VZ_PROP_BRI_HEIGHT: x.doubleValue = frame_.y2 - frame_.y1; return true;
    case VZ_PROP_BRI_PIXSIZE: x.doubleValue = raster_.pixelSize; return true;
    case VZ_PROP_BRI_BORDER: x.SetBool(border_); return true;
    default: return false;
    }
}

bool VzDbBRI::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    if (id != VZ_PROP_BRI_BORDER)
        return false;
    SetBorder(EnginePropExchange().boolValue);
    return true;
}

bool VzDbBRI::GetPropText(int32_t id, std::u16string& out) const {
    // Row ids 1 and 2 lie below 5100, so they are exempted here; otherwise the name and size rows
    // would be sent to the common part.
    if (id < 5100 && id != VZ_PROP_BRI_ROW_NAME && id != VZ_PROP_BRI_ROW_SIZE)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_BRI_ROW_NAME: out = GetFileTitle(raster_.fileName, false); return true;
    case VZ_PROP_BRI_ROW_SIZE:
        // A raster of 4000 by 3000 pixels reads "4000 x 3000".
        out = FromUtf8(std::to_string(raster_.width)) + u" x " + FromUtf8(std::to_string(raster_.height));
        return true;
    case VZ_PROP_BRI_FILENAME: out = raster_.fileName; return true;
    case VZ_PROP_BRI_WIDTH: out = FormatLengthText(drawing, frame_.x2 - frame_.x1); return true;
    case VZ_PROP_BRI_HEIGHT: out = FormatLengthText(drawing, frame_.y2 - frame_.y1); return true;
    case VZ_PROP_BRI_PIXSIZE: out = FormatLengthText(drawing, raster_.pixelSize); return true;
    case VZ_PROP_BRI_BORDER: out = border_ ? u"1" : u"0"; return true;
    default: return false;
    }
}

bool VzDbBRI::SetPropText(int32_t id, std::u16string_view text) {
    // With the same exemption, ids 1 and 2 reach the refusal below instead of the common part.
    if (id < 5100 && id != VZ_PROP_BRI_ROW_NAME && id != VZ_PROP_BRI_ROW_SIZE)
        return VzDbEntity::SetPropText(id, text);
    if (id != VZ_PROP_BRI_BORDER)
        return false;
    SetBorder(TextToInt64(text) != 0);
    return true;
}

bool VzDbBRI::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The type must be checked before the cast, which is valid only for property records.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    // Text records are turned away before IntValue is read.
    if (r.IsText() || r.propId != VZ_PROP_BRI_BORDER)
        return false;
    // Replay uses the ordinary setter, so an equal value does nothing and a quiet block gets no
    // report.
    SetBorder(r.IntValue(redo) != 0);
    return true;
}
