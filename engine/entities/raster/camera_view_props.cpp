// The property side of the camera view: left, bottom, width and height, as values and as texts.
#include "entities/raster/camera_view.h"

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"

namespace {

struct CameraRow {
    int32_t id;
    std::u16string_view key;
};

// The order is the display order of rows 1 to 4, and the table must keep kOwnRowCount - 1 entries
// because GetPropRow indexes it without a further check.
constexpr CameraRow kCameraRows[] = {
    {VZ_PROP_CAMERA_LEFT, u"PROP_LEFT"},
    {VZ_PROP_CAMERA_BOTTOM, u"PROP_BOTTOM"},
    {VZ_PROP_CAMERA_WIDTH, u"PROP_WIDTH"},
    {VZ_PROP_CAMERA_HEIGHT, u"PROP_HEIGHT"},
};

}  // namespace

bool VzDbCamera::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_CAMERA", 0);
        return true;
    }
    if (index < 1 || index >= kOwnRowCount)
        return false;
    // Row 0 is the heading, hence the shift by one: row 4, the last, reads entry 3.
    const CameraRow& r = kCameraRows[index - 1];
    SetRow(row, r.id, VZ_EDIT_VALUE, r.key);
    return true;
}

// The value is handed over in the engine's exchange object and the result only says whether the id
// was known. Ids below 5100 belong to the common properties of the base class.
bool VzDbCamera::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_CAMERA_LEFT: x.doubleValue = box_.left; return true;
    case VZ_PROP_CAMERA_BOTTOM: x.doubleValue = box_.bottom; return true;
    case VZ_PROP_CAMERA_WIDTH: x.doubleValue = GetWidth(); return true;
    case VZ_PROP_CAMERA_HEIGHT: x.doubleValue = GetHeight(); return true;
    default: return false;
    }
}

bool VzDbCamera::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const double value = EnginePropExchange().NumberOf(kind);
    switch (id) {
    // Left and bottom count as handled even when the setter turns the value down; width and height
    // pass its refusal on.
    case VZ_PROP_CAMERA_LEFT: SetLeft(value); return true;
    case VZ_PROP_CAMERA_BOTTOM: SetBottom(value); return true;
    case VZ_PROP_CAMERA_WIDTH: return SetWidth(value);
    case VZ_PROP_CAMERA_HEIGHT: return SetHeight(value);
    default: return false;
    }
}

bool VzDbCamera::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    // Lengths are formatted with the entity's drawing at hand, so the text is not simply the raw
    // double that GetProp gives.
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_CAMERA_LEFT: out = FormatLengthText(drawing, box_.left); return true;
    case VZ_PROP_CAMERA_BOTTOM: out = FormatLengthText(drawing, box_.bottom); return true;
    case VZ_PROP_CAMERA_WIDTH: out = FormatLengthText(drawing, GetWidth()); return true;
    case VZ_PROP_CAMERA_HEIGHT: out = FormatLengthText(drawing, GetHeight()); return true;
    default: return false;
    }
}

// Text ends in the same setters as PutProp, so a width of "0" is refused. Here left and bottom
// pass on the setter's result too: entering the present value returns false.
bool VzDbCamera::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_CAMERA_LEFT: return SetLeft(TextToDouble(text));
    case VZ_PROP_CAMERA_BOTTOM: return SetBottom(TextToDouble(text));
    case VZ_PROP_CAMERA_WIDTH: return SetWidth(TextToDouble(text));
    case VZ_PROP_CAMERA_HEIGHT: return SetHeight(TextToDouble(text));
    default: return false;
    }
}
