// Entity properties through the property exchange: the common ids 5001..5060 that every entity shares,
// then the ids of the entity's own class (its get-property and put-property slots).
//
// The colour reads that need the engine palette or the colour texts (5003, 5005, 5012, 5014: the resolved
// RGB value and the colour's text) join when the colour functions exist; until then they answer that the
// id is not handled. The identifier put (5001) waits for an id setter of the entity that keeps its
// block's id index in step.

#include <cmath>
#include <string>

#include "api/api_frame.h"
#include "api/prop_dispatch.h"
#include "api/vizenta_ids.h"
#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "foundation/object_id.h"

namespace {

// The property ids as hosts know them; the others are the database's own names or local below.
using vzapi::VZ_PROP_ENT_ID;
using vzapi::VZ_PROP_ENT_COLORI;
using vzapi::VZ_PROP_ENT_COLORT;
using vzapi::VZ_PROP_ENT_COLORBYLAYER;
using vzapi::VZ_PROP_ENT_COLORBYBLOCK;
using vzapi::VZ_PROP_ENT_FCOLORI;
using vzapi::VZ_PROP_ENT_FCOLORT;
using vzapi::VZ_PROP_ENT_FCOLORBYLAYER;
using vzapi::VZ_PROP_ENT_FCOLORBYBLOCK;
using vzapi::VZ_PROP_ENT_BLOCK;
using vzapi::VZ_PROP_ENT_VISIBLE;
using vzapi::VZ_PROP_ENT_TYPE;
using vzapi::VZ_PROP_ENT_XMIN;
using vzapi::VZ_PROP_ENT_YMIN;
using vzapi::VZ_PROP_ENT_XMAX;
using vzapi::VZ_PROP_ENT_YMAX;
constexpr int32_t kPropEntDrawing = 5025;
constexpr int32_t kPropEntLocked = 5026;
constexpr int32_t kPropEntCentreX = 5056;
constexpr int32_t kPropEntCentreY = 5057;
constexpr int32_t kPropEntWidth = 5058;
constexpr int32_t kPropEntHeight = 5059;

// The palette index that the integer colour properties show: n for the palette-type value 0x80000000 + n
// with n up to 256 (0 ByBlock, 256 ByLayer), else 0.
int32_t ColorIndexOf(uint32_t color) {
    if ((color & 0x80000000u) == 0)
        return 0;
    const uint32_t n = color - 0x80000000u;
    return n <= 256 ? static_cast<int32_t>(n) : 0;
}

bool IsRgbColor(uint32_t color) { return (color & 0x80000000u) == 0; }

// A record handle for an entity of `entity`'s drawing: a live record of the kind that belongs to that
// drawing's table. A record of another drawing would leave the entity pointing into a drawing that may be
// deleted before it.
VzDbTableRecord* RecordOfEntityDrawing(const VzDbEntity& entity, const void* handle, int16_t kind) {
    VzDbTableRecord* record = AsTableRecordOfKind(handle, kind);
    VzDrawing* drawing = entity.GetDrawing();
    if (!record || !drawing || record->GetDrawing() != drawing)
        return nullptr;
    VzDbSymbolTable* table = drawing->TableOfKind(kind);
    return table && table->IsMember(record) ? record : nullptr;
}

void PutRecord(VzPropExchange& x, const VzDbTableRecord* record) {
    x.handle = const_cast<VzDbTableRecord*>(record);
    x.SetText(record ? record->GetName() : std::u16string());
}

// The 64-bit value of an identifier put: the integer (sign-extended), the 64-bit register or a
// hexadecimal text; false for other kinds.
bool Id64FromPut(const VzPropExchange& x, int32_t kind, uint64_t& out) {
    if (kind == kVzPropInt) {
        out = static_cast<uint64_t>(static_cast<int64_t>(x.intValue));
        return true;
    }
    if (kind == kVzPropInt64) {
        out = static_cast<uint64_t>(x.int64Value);
        return true;
    }
    if (kind == kVzPropText) {
        out = ParseHexHandle(std::u16string_view(x.text));
        return true;
    }
    return false;
}

// Line weight put as a double in millimetres: -3, -2, -1 within 0.01, or 0..32.5 mm stored in thousandths
// rounded half up.
bool LineWeightFromMm(double mm, int16_t& out) {
    for (int code = -3; code <= -1; ++code) {
        if (std::fabs(mm - code) <= 0.01) {
            out = static_cast<int16_t>(code);
            return true;
        }
    }
    if (!(mm >= 0.0 && mm <= 32.5))
        return false;
    out = static_cast<int16_t>(std::floor(mm * 1000.0 + 0.5));
    return true;
}

}  // namespace

bool EntityCommonPropGet(VzDbEntity& e, int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_ENT_ID:
        x.SetText(FormatHandleHex(e.key));
        x.int64Value = static_cast<int64_t>(e.key);
        x.intValue = static_cast<int32_t>(static_cast<uint32_t>(e.key));
        return true;
    case kPropEntKey:
        x.intValue = e.userKey;
        return true;
    case VZ_PROP_ENT_COLORI:
        x.intValue = ColorIndexOf(e.color);
        x.boolValue = !IsRgbColor(e.color);
        return true;
    case VZ_PROP_ENT_COLORBYLAYER:
        x.boolValue = e.color == kColorByLayer;
        return true;
    case VZ_PROP_ENT_COLORBYBLOCK:
        x.boolValue = e.color == kColorByBlock;
        return true;
    case kPropEntFilled:
        x.boolValue = (e.flags & kEntFilled) != 0;
        return true;
    case kPropEntFillBackground:
        x.boolValue = e.fillColor == kColorBackground;
        return true;
    case VZ_PROP_ENT_FCOLORI:
        x.intValue = ColorIndexOf(e.fillColor);
        x.boolValue = !IsRgbColor(e.fillColor);
        return true;
    case VZ_PROP_ENT_FCOLORBYLAYER:
        x.boolValue = e.fillColor == kColorByLayer;
        return true;
    case VZ_PROP_ENT_FCOLORBYBLOCK:
        x.boolValue = e.fillColor == kColorByBlock;
        return true;
    case kPropEntFillAlpha:
        x.intValue = e.fillAlpha;
        return true;
    case kPropEntFilling:
        PutRecord(x, e.GetFilling());
        return true;
    case kPropEntLayer:
        PutRecord(x, e.GetLayer());
        return true;
    case kPropEntLinetype:
        PutRecord(x, e.GetLinetype());
        return true;
    case kPropEntLtScale:
        x.doubleValue = e.ltScale;
        return true;
    case kPropEntLineWeight:
        x.intValue = e.lineWeight;
        return true;
    case VZ_PROP_ENT_BLOCK:
        PutRecord(x, e.owner);
        return true;
    case kPropEntDrawing:
        x.handle = e.GetDrawing();
        return true;
    case kPropEntLocked:
        x.boolValue = e.IsLayerLocked();
        return true;
    case VZ_PROP_ENT_VISIBLE:
        x.boolValue = e.IsVisible();
        return true;
    case kPropEntHidden:
        x.boolValue = (e.flags & kEntHidden) != 0;
        return true;
    case VZ_PROP_ENT_TYPE:
        x.intValue = e.type;
        return true;
    case kPropEntErased:
        x.boolValue = e.IsErased();
        return true;
    case kPropEntNoErase:
        x.boolValue = (e.flags & kEntNoErase) != 0;
        return true;
    case kPropEntSelected:
        x.boolValue = e.IsSelected();
        return true;
    case kPropEntCopied:
        x.boolValue = (e.flags & kEntCopied) != 0;
        return true;
    case kPropEntUserValue:
        x.int64Value = static_cast<int64_t>(e.userValue);
        x.intValue = static_cast<int32_t>(static_cast<uint32_t>(e.userValue));
        x.SetText(FormatHandleHex(e.userValue));
        return true;
    case kPropEntXDataId:
        x.intValue = e.GetXDataId();
        return true;
    case kPropEntXDataValue:
        x.intValue = e.GetXDataValue();
        return true;
    case kPropEntXDataLength:
        x.intValue = static_cast<int32_t>(e.GetXDataLength());
        return true;
    case kPropEntXDataBytes:
        x.handle = e.GetXDataBytes();
        return true;
    case kPropEntXDataText: {
        x.boolValue = e.HasXDataText();
        // Copied when it fits the shared text buffer with room to spare (fewer than 15996 bytes).
        constexpr size_t kCapacity = 7998;
        std::u16string buffer(kCapacity, u'\0');
        if (x.boolValue && e.GetXDataText(buffer.data(), kCapacity))
            x.SetText(HostText(buffer.c_str(), kCapacity));
        return true;
    }
    case kPropEntElevation:
        x.doubleValue = e.elevation;
        return true;
    case VZ_PROP_ENT_XMIN:
        x.doubleValue = e.extents.x1;
        return true;
    case VZ_PROP_ENT_YMIN:
        x.doubleValue = e.extents.y1;
        return true;
    case VZ_PROP_ENT_XMAX:
        x.doubleValue = e.extents.x2;
        return true;
    case VZ_PROP_ENT_YMAX:
        x.doubleValue = e.extents.y2;
        return true;
    case kPropEntCentreX:
        x.doubleValue = (e.extents.x1 + e.extents.x2) / 2.0;
        return true;
    case kPropEntCentreY:
        x.doubleValue = (e.extents.y1 + e.extents.y2) / 2.0;
        return true;
    case kPropEntWidth:
        x.doubleValue = e.extents.x2 - e.extents.x1;
        return true;
    case kPropEntHeight:
        x.doubleValue = e.extents.y2 - e.extents.y1;
        return true;
    case kPropEntLength:
        x.doubleValue = e.GetLength();
        return true;
    default:
        return false;
    }
}

bool EntityCommonPropPut(VzDbEntity& e, int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropEntKey:
        e.SetKey(x.intValue);
        return true;
    case kPropEntColor:
        if (kind == kVzPropInt) {
            e.SetColor(static_cast<uint32_t>(x.intValue) & 0xFFFFFFu);
            return true;
        }
        // A text: 1 only when it names a colour that differs from the current one.
        return kind == kVzPropText && e.SetColorText(x.text);
    case VZ_PROP_ENT_COLORI:
        if (kind != kVzPropInt)
            return false;
        e.SetColorCode(true, x.intValue);
        return true;
    case VZ_PROP_ENT_COLORT:
        if (kind != kVzPropInt)
            return false;
        e.SetColor(static_cast<uint32_t>(x.intValue) & 0xFFFFFFu);
        return true;
    case VZ_PROP_ENT_COLORBYLAYER:
        e.SetColor(kColorByLayer);
        return true;
    case VZ_PROP_ENT_COLORBYBLOCK:
        e.SetColor(kColorByBlock);
        return true;
    case kPropEntFilled:
        e.SetFilledFlag(x.boolValue);
        return true;
    case kPropEntFillBackground:
        e.SetFillBackground(x.boolValue);
        return true;
    case kPropEntFillColor:
        if (kind == kVzPropInt) {
            e.SetFillColor(static_cast<uint32_t>(x.intValue) & 0xFFFFFFu);
            return true;
        }
        if (kind != kVzPropText)
            return false;
        {
            // 1 whenever the text names a colour, changed or not.
            uint32_t parsed = kColorByBlock;
            if (!ColorFromText(parsed, x.text, true))
                return false;
            e.SetFillColor(parsed);
            return true;
        }
    case VZ_PROP_ENT_FCOLORI:
        if (kind != kVzPropInt)
            return false;
        e.SetFillColorCode(true, x.intValue);
        return true;
    case VZ_PROP_ENT_FCOLORT:
        if (kind != kVzPropInt)
            return false;
        e.SetFillColor(static_cast<uint32_t>(x.intValue) & 0xFFFFFFu);
        return true;
    case VZ_PROP_ENT_FCOLORBYLAYER:
        e.SetFillColor(kColorByLayer);
        return true;
    case VZ_PROP_ENT_FCOLORBYBLOCK:
        e.SetFillColor(kColorByBlock);
        return true;
    case kPropEntFillAlpha:
        e.SetFillAlpha(x.intValue);
        return true;
    case kPropEntFilling:
        if (kind == kVzPropHandle) {
            if (!x.handle) {
                e.SetFilling(nullptr);
                return true;
            }
            auto* record = static_cast<VzDbFilling*>(RecordOfEntityDrawing(e, x.handle, kVzRecFilling));
            if (!record)
                return false;
            e.SetFilling(record);
            return true;
        }
        return kind == kVzPropText && e.SetFillingByName(x.text);
    case kPropEntLayer:
    case kPropEntLinetype: {
        const bool layer = id == kPropEntLayer;
        if (kind == kVzPropHandle) {
            VzDbTableRecord* record =
                RecordOfEntityDrawing(e, x.handle, layer ? kVzRecLayer : kVzRecLinetype);
            if (!record)
                return false;
            if (layer)
                e.SetLayer(static_cast<VzDbLayer*>(record));
            else
                e.SetLinetype(static_cast<VzDbLinetype*>(record));
            return true;
        }
        if (kind != kVzPropText)
            return false;
        return layer ? e.SetLayerByName(x.text) : e.SetLinetypeByName(x.text);
    }
    case kPropEntLtScale:
        return e.SetLtScale(x.doubleValue);
    case kPropEntLineWeight:
        if (kind == kVzPropDouble) {
            int16_t code = 0;
            if (!LineWeightFromMm(x.doubleValue, code))
                return false;
            e.lineWeight = code;
            return true;
        }
        if (kind == kVzPropInt) {
            if (x.intValue < -3 || x.intValue > 32500)
                return false;
            e.lineWeight = static_cast<int16_t>(x.intValue);
            return true;
        }
        return false;
    case kPropEntHidden:
        e.SetHiddenFlag(x.boolValue);
        return true;
    case kPropEntErased:
        e.SetErased(x.boolValue);
        return true;
    case kPropEntNoErase:
        e.SetNoErase(x.boolValue);
        return true;
    case kPropEntUserValue: {
        uint64_t value = 0;
        if (!Id64FromPut(x, kind, value))
            return false;
        e.userValue = value;
        return true;
    }
    case kPropEntXDataValue:
        return e.SetXDataValue(static_cast<uint16_t>(x.intValue));
    case kPropEntXDataBytes:
        // A null address would be read from: refused like missing data.
        return x.handle && e.WriteXDataBytes(x.handle);
    case kPropEntXDataText:
        return e.SetXDataText(x.text);
    case kPropEntElevation:
        e.SetZ(x.doubleValue);
        return true;
    default:
        return false;
    }
}

bool EntityPropGet(VzDbEntity& entity, int32_t id) {
    // The common ids are one table for every class; the classes answer their own ids.
    if (id < 5100)
        return EntityCommonPropGet(entity, id);
    return entity.GetProp(id);
}

bool EntityPropPut(VzDbEntity& entity, int32_t id, int32_t kind) {
    if (id < 5100)
        return EntityCommonPropPut(entity, id, kind);
    return entity.PutProp(id, kind);
}
