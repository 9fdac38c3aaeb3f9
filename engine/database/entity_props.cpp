// The common properties of every entity (ids below 5100): their rows in the property panel, their values
// through the property exchange, and the texts the panel shows and reads back. The entity classes answer
// their own ids and hand the common ones to these handlers.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/line_weight_text.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/object_id.h"

namespace {

// The palette index that the integer colour properties show: n for the palette-type value 0x80000000 + n
// with n up to 256 (0 ByBlock, 256 ByLayer), else 0.
int32_t ColorIndexOf(uint32_t color) {
    // An RGB value has no palette index and reads as 0, the same result as ByBlock. A caller that
    // must tell them apart needs the flag that PutColorValues sets beside the index.
    if (ColorIsRgb(color))
        return 0;
    // The subtraction is unsigned, so a value below the palette bit wraps to a huge number and
    // fails the range test too. For example 0x80000007 gives 7, 0x80000100 gives 256 (ByLayer) and
    // 0x80000101 gives 0.
    const uint32_t n = color - kVzColorPaletteBit;
    return n <= 256 ? static_cast<int32_t>(n) : 0;
}

// The longest unsigned 64-bit value has 20 digits, so 24 characters suffice and the error code of
// to_chars needs no check. The digits are ASCII, so copying them char by char widens them
// correctly to UTF-16.
std::u16string DecimalText(uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// The signed overload needs at most a minus sign and 19 digits. Callers holding a narrower integer
// cast it first, because an int32_t would be ambiguous between the two overloads.
std::u16string DecimalText(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// The colour value, its text and its resolved RGB (5003 / 5012), or its index or RGB form.
void PutColorValues(VzPropExchange& x, uint32_t color, const VzDrawing* drawing, int32_t form) {
    // `form` is the distance of the asked id from the base colour id. The index id must therefore
    // be exactly one above its base id, for the entity colour and the fill colour alike; the RGB
    // id falls into the default branch.
    switch (form) {
    case 0:  // text and resolved RGB
        x.text.clear();
        ColorToText(color, x.text);
        x.intValue = static_cast<int32_t>(ColorToRgb(color, drawing));
        break;
    case 1:  // palette index; true when the value is not RGB
        x.intValue = ColorIndexOf(color);
        // The flag separates an index 0 that means ByBlock from the 0 that stands for an RGB
        // colour. The RGB form below sets it the other way round.
        x.boolValue = !ColorIsRgb(color);
        break;
    default:  // resolved RGB; true when the value is RGB
        // The drawing is passed because a colour such as ByLayer or a palette entry has to be
        // resolved to an RGB; the flag still tells about the stored value, not the resolved one.
        x.intValue = static_cast<int32_t>(ColorToRgb(color, drawing));
        x.boolValue = ColorIsRgb(color);
        break;
    }
}

void PutRecord(VzPropExchange& x, const VzDbTableRecord* record) {
    // The address goes out as a VzDbTableRecord pointer, the form in which RecordOfEntityDrawing
    // takes a handle back. A missing record gives a null handle and an empty text, so nothing of
    // an earlier answer remains in either.
    x.handle = const_cast<VzDbTableRecord*>(record);
    x.SetText(record ? record->GetName() : std::u16string());
}

// The record of the entity's drawing that a handle names: a member of the table of `kind` (compared by
// address, so a stale or foreign pointer is refused without being read).
VzDbTableRecord* RecordOfEntityDrawing(const VzDbEntity& entity, const void* handle, int16_t kind) {
    const VzDrawing* drawing = entity.GetDrawing();
    const VzDbSymbolTable* table = drawing ? drawing->TableOfKind(kind) : nullptr;
    // The cast only reinterprets the address; nothing behind it is read until IsMember has found
    // it in the table. Callers may then cast the result down to the record class of `kind`, since
    // it came from the table of that kind.
    auto* record = static_cast<VzDbTableRecord*>(const_cast<void*>(handle));
    return table && table->IsMember(record) ? record : nullptr;
}

// The record of the entity's drawing whose run-time serial is the text's value, or null.
VzDbTableRecord* RecordBySerialText(const VzDbEntity& entity, std::u16string_view text, int16_t kind) {
    const VzDrawing* drawing = entity.GetDrawing();
    const VzDbSymbolTable* table = drawing ? drawing->TableOfKind(kind) : nullptr;
    // Serials count from 1 here: 0 is what GetBasePropText shows for a missing record, so 0 and
    // negative numbers find nothing. Testing the sign before the cast keeps -1 from turning into a
    // huge unsigned serial.
    const int64_t serial = TextToInt64(text);
    return table && serial > 0 ? table->FindBySerial(static_cast<uint64_t>(serial)) : nullptr;
}

// The 64-bit value of an identifier put: the integer (sign-extended), the 64-bit member or a hexadecimal
// text; false for other kinds.
bool Id64FromPut(const VzPropExchange& x, int32_t kind, uint64_t& out) {
    switch (kind) {
    case kVzPropInt:
        // Going through int64_t is what extends the sign: -1 becomes 0xFFFFFFFFFFFFFFFF, not
        // 0x00000000FFFFFFFF.
        out = static_cast<uint64_t>(static_cast<int64_t>(x.intValue));
        return true;
    case kVzPropInt64:
        out = static_cast<uint64_t>(x.int64Value);
        return true;
    case kVzPropText:
        out = ParseHexHandle(std::u16string_view(x.text));
        return true;
    default:
        return false;
    }
}

// Line weight put as a double: -3, -2, -1 within 0.01, or a weight in millimetres.
bool LineWeightFromDouble(double mm, int16_t& out) {
    // The three special codes are tried before the weight conversion, with a tolerance for doubles
    // that are not exact: -1.004 gives code -1, while -1.5 matches none and is left to
    // WeightCodeFromMm, whose answer decides whether the value is accepted.
    for (int code = -3; code <= -1; ++code) {
        if (std::fabs(mm - code) <= 0.01) {
            out = static_cast<int16_t>(code);
            return true;
        }
    }
    return WeightCodeFromMm(mm, out);
}

int32_t ClampToInt32(int64_t v) {
    // Saturates instead of cutting off the high bits: 3000000000 becomes 2147483647, where a plain
    // cast would give a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- rows ----

int VzDbEntity::GetBasePropRowCount() const {
    // This count must agree with the switch in GetBasePropRow. Rows 0 to 14 exist for every
    // entity; lines, polylines and points have no elevation row, the others do, and a closed
    // entity gains the fill style row when the drawing shows fill styles. A closed polyline can
    // thus have 15 + 1 = 16 rows, another closed entity 16 + 1 = 17.
    const bool lineLike = type == kEntTypeLine || type == kEntTypePolyline || type == kEntTypePoint;
    const VzDrawing* drawing = GetDrawing();
    const bool fillStyleRow = (flags & kEntClosed) && drawing && drawing->fillStylesShown;
    return (lineLike ? 15 : 16) + (fillStyleRow ? 1 : 0);
}

bool VzDbEntity::GetAnyPropRow(int index, VzPropItem& row) const {
    // The entity's own rows follow the common ones and are numbered from 0 for GetPropRow: with 16
    // common rows, index 18 is own row 2. The offset is taken anew at each call because it shifts
    // by one when the fill style row appears or goes.
    const int common = GetBasePropRowCount();
    if (index < 0)
        return false;
    return index < common ? GetBasePropRow(index, row) : GetPropRow(index - common, row);
}

bool VzDbEntity::GetBasePropRow(int index, VzPropItem& row) const {
    VzDrawing* drawing = GetDrawing();
    const bool fillable = (flags & kEntClosed) != 0;
    const bool filled = (flags & kEntFilled) != 0;
    const bool fillStyleRow = fillable && drawing && drawing->fillStylesShown;
    const bool lineLike = type == kEntTypeLine || type == kEntTypePolyline || type == kEntTypePoint;

    // The colour rows offer the drawing's colour choices, the entity's own colour among them.
    const auto colorChoices = [&](uint32_t current, int64_t sentinel) {
        // Without a drawing there is no colour list, and the sentinel is then the only choice.
        if (drawing) {
            // The current colour is added before the count is read, so that an entry appended here
            // is offered as well. The choices are positions in the drawing's list, the same
            // numbers that GetBasePropText returns and SetBasePropText accepts.
            drawing->AddListColor(current);
            // The clamp keeps the positions within the fixed capacity of the list. SetBasePropText
            // applies the same bounds, so a position offered here is also accepted there.
            const int32_t count = std::clamp(drawing->colorChoiceCount, 0, VzDrawing::kMaxColorChoices);
            for (int32_t i = 0; i < count; ++i)
                row.AddChoice(i);
        }
        row.AddChoice(sentinel);
    };
    const auto recordChoices = [&](int16_t kind) {
        // Sorting comes after the records have been added, since it orders the choices already in
        // the row. The text that goes with such a row is the serial of the record, not its name.
        AddRecordChoices(row, drawing, kind, false);
        row.SortChoices(drawing);
    };

    // Row positions are a contract with GetBasePropRowCount: a row inserted or removed here needs
    // the same change there, or GetAnyPropRow sends indexes to the wrong handler.
    switch (index) {
    case 0:
        SetHeadingRow(row, u"PROP_GENERAL", 0);
        return true;
    case 1:
        // The identifier can be changed through PutBaseProp but not from the panel: the row is
        // read-only and SetBasePropText has no case for it.
        SetRow(row, kPropEntId, VZ_EDIT_VALUE, u"PROP_ENT_ID", VZ_ROW_READONLY);
        return true;
    case 2:
        SetRow(row, kPropEntKey, VZ_EDIT_VALUE, u"PROP_ENT_KEY");
        return true;
    case 3:
        SetRow(row, kPropEntColor, VZ_EDIT_LIST, u"PROP_COLOR");
        colorChoices(color, VZ_CHOICE_SELCOLOR);
        return true;
    case 4:
        SetRow(row, kPropEntLayer, VZ_EDIT_LIST, u"PROP_LAYER");
        recordChoices(kVzRecLayer);
        return true;
    case 5:
        SetRow(row, kPropEntLinetype, VZ_EDIT_LIST, u"PROP_LINETYPE");
        recordChoices(kVzRecLinetype);
        return true;
    case 6:
        SetRow(row, kPropEntLtScale, VZ_EDIT_VALUE, u"PROP_LTSCALE");
        return true;
    case 7:
        SetRow(row, kPropEntLineWeight, VZ_EDIT_VALUE, u"PROP_LWIDTH");
        return true;
    case 8:
        SetRow(row, kPropEntXMin, VZ_EDIT_VALUE, u"PROP_XMIN", VZ_ROW_READONLY);
        return true;
    case 9:
        SetRow(row, kPropEntYMin, VZ_EDIT_VALUE, u"PROP_YMIN", VZ_ROW_READONLY);
        return true;
    case 10:
        SetRow(row, kPropEntXMax, VZ_EDIT_VALUE, u"PROP_XMAX", VZ_ROW_READONLY);
        return true;
    case 11:
        SetRow(row, kPropEntYMax, VZ_EDIT_VALUE, u"PROP_YMAX", VZ_ROW_READONLY);
        return true;
    case 12:
        // Only a closed entity can be switched to filled in the panel; for an open one the row
        // stays visible but disabled, which keeps the row numbers the same.
        SetRow(row, kPropEntFilled, VZ_EDIT_TOGGLE, u"PROP_FILLED", fillable ? 0u : VZ_ROW_DISABLED);
        SetYesNoChoices(row);
        return true;
    case 13: {
        // The fill colour is editable for a block reference in any state. An open entity other
        // than a point has it disabled, and a closed entity or a point must be filled first. A
        // filled point without the closed flag can therefore change its fill colour here, while
        // its opacity row below stays disabled.
        uint32_t rowFlags = 0;
        if (type == kEntTypeBlockRef)
            rowFlags = 0;
        else if (!fillable && type != kEntTypePoint)
            rowFlags = VZ_ROW_DISABLED;
        else
            rowFlags = filled ? 0u : VZ_ROW_DISABLED;
        SetRow(row, kPropEntFillColor, VZ_EDIT_LIST, u"PROP_FCOLOR", rowFlags);
        colorChoices(fillColor, VZ_CHOICE_SELFCOLOR);
        return true;
    }
    case 14:
        SetRow(row, kPropEntFillAlpha, VZ_EDIT_VALUE, u"PROP_FALPHA", fillable && filled ? 0u : VZ_ROW_DISABLED);
        return true;
    case 15:
        // Index 15 has two meanings: the fill style when that row is shown, else the elevation.
        // The fill style test comes first so that a closed polyline gets its fill style row
        // although it has no elevation.
        if (fillStyleRow) {
            SetRow(row, kPropEntFilling, VZ_EDIT_LIST, u"PROP_LINFILL");
            recordChoices(kVzRecFilling);
            return true;
        }
        if (lineLike)
            return false;
        SetRow(row, kPropEntElevation, VZ_EDIT_VALUE, u"PROP_Z");
        return true;
    case 16:
        // The elevation moves to index 16 only when the fill style has taken 15, and not for
        // line-like entities. This is the last index that GetBasePropRowCount can include.
        if (!fillStyleRow || lineLike)
            return false;
        SetRow(row, kPropEntElevation, VZ_EDIT_VALUE, u"PROP_Z");
        return true;
    default:
        return false;
    }
}

// ---- values ----

bool VzDbEntity::GetBaseProp(int32_t id) {
    // The box and the length follow the geometry: a change only marks the entity, so they are recomputed
    // here before they are read.
    if (id >= kPropEntXMin && id <= kPropEntLength)
        UpdateIfChanged();
    // The answer goes into the engine's exchange, and each case sets just the fields that carry
    // its property. A caller must read the fields that belong to the id; true means that the id is
    // known here.
    VzPropExchange& x = EnginePropExchange();
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropEntId:
        x.SetText(FormatHandleHex(key));
        x.int64Value = static_cast<int64_t>(key);
        // The integer form keeps only the low 32 bits of the key. A larger key has to be read from
        // the 64-bit field or from the hexadecimal text.
        x.intValue = static_cast<int32_t>(static_cast<uint32_t>(key));
        return true;
    case kPropEntKey:
        x.intValue = userKey;
        return true;
    case kPropEntColor:
    case kPropEntColorIndex:
    case kPropEntColorRgb:
        PutColorValues(x, color, drawing, id - kPropEntColor);
        return true;
    case kPropEntColorByLayer:
        // True only when the stored value itself is ByLayer; an explicit colour that happens to
        // equal the layer's does not count.
        x.boolValue = color == kColorByLayer;
        return true;
    case kPropEntColorByBlock:
        x.boolValue = color == kColorByBlock;
        return true;
    case kPropEntFilled:
        x.boolValue = (flags & kEntFilled) != 0;
        return true;
    case kPropEntFillBackground:
        x.boolValue = fillColor == kColorBackground;
        return true;
    case kPropEntFillColor:
    case kPropEntFillColorIndex:
    case kPropEntFillColorRgb:
        PutColorValues(x, fillColor, drawing, id - kPropEntFillColor);
        return true;
    case kPropEntFillByLayer:
        x.boolValue = fillColor == kColorByLayer;
        return true;
    case kPropEntFillByBlock:
        x.boolValue = fillColor == kColorByBlock;
        return true;
    case kPropEntFillAlpha:
        x.intValue = fillAlpha;
        return true;
    case kPropEntFilling:
        PutRecord(x, GetFilling());
        return true;
    case kPropEntLayer:
        PutRecord(x, GetLayer());
        return true;
    case kPropEntLinetype:
        PutRecord(x, GetLinetype());
        return true;
    case kPropEntLtScale:
        x.doubleValue = ltScale;
        return true;
    case kPropEntLineWeight:
        x.intValue = lineWeight;
        return true;
    case kPropEntBlock:
        PutRecord(x, owner);
        return true;
    case kPropEntDrawing:
        x.handle = GetDrawing();
        return true;
    case kPropEntLocked:
        x.boolValue = IsLayerLocked();
        return true;
    case kPropEntVisible:
        x.boolValue = IsVisible();
        return true;
    case kPropEntHidden:
        x.boolValue = (flags & kEntHidden) != 0;
        return true;
    case kPropEntType:
        x.intValue = type;
        return true;
    case kPropEntErased:
        x.boolValue = IsErased();
        return true;
    case kPropEntNoErase:
        x.boolValue = (flags & kEntNoErase) != 0;
        return true;
    case kPropEntSelected:
        x.boolValue = IsSelected();
        return true;
    case kPropEntCopied:
        x.boolValue = (flags & kEntCopied) != 0;
        return true;
    case kPropEntUserValue:
        x.int64Value = static_cast<int64_t>(userValue);
        x.intValue = static_cast<int32_t>(static_cast<uint32_t>(userValue));
        x.SetText(FormatHandleHex(userValue));
        return true;
    case kPropEntXDataId:
        x.intValue = GetXDataId();
        return true;
    case kPropEntXDataValue:
        x.intValue = GetXDataValue();
        return true;
    case kPropEntXDataLength:
        x.intValue = static_cast<int32_t>(GetXDataLength());
        return true;
    case kPropEntXDataBytes:
        x.handle = GetXDataBytes();
        return true;
    case kPropEntXDataText: {
        x.boolValue = HasXDataText();
        // Copied when it fits the shared text with room to spare (fewer than 15996 bytes).
        constexpr size_t kCapacity = 7998;
        // The buffer starts zero-filled, and the copy below takes the characters up to the first
        // zero, so the unused rest of its 7998 characters does not end up in the text.
        std::u16string buffer(kCapacity, u'\0');
        // The flag reports that a text exists even when it is too long to be copied. In that case
        // this code does not set the exchange text.
        if (x.boolValue && GetXDataText(buffer.data(), kCapacity))
            x.SetText(std::u16string_view(buffer.c_str()));
        return true;
    }
    case kPropEntElevation:
        x.doubleValue = elevation;
        return true;
    case kPropEntXMin:
        // This id and those down to the length must lie numerically between kPropEntXMin and
        // kPropEntLength. Otherwise the test at the top of the method skips the update and they
        // would be read from outdated geometry.
        x.doubleValue = extents.x1;
        return true;
    case kPropEntYMin:
        x.doubleValue = extents.y1;
        return true;
    case kPropEntXMax:
        x.doubleValue = extents.x2;
        return true;
    case kPropEntYMax:
        x.doubleValue = extents.y2;
        return true;
    case kPropEntCentreX:
        // Centre and size are derived from the box at each request: with x from 10 to 30 the
        // centre is 20 and the width 20.
        x.doubleValue = (extents.x1 + extents.x2) / 2.0;
        return true;
    case kPropEntCentreY:
        x.doubleValue = (extents.y1 + extents.y2) / 2.0;
        return true;
    case kPropEntWidth:
        x.doubleValue = extents.x2 - extents.x1;
        return true;
    case kPropEntHeight:
        x.doubleValue = extents.y2 - extents.y1;
        return true;
    case kPropEntLength:
        x.doubleValue = GetLength();
        return true;
    default:
        return false;
    }
}

bool VzDbEntity::PutBaseProp(int32_t id, int32_t kind) {
    // `kind` tells which field of the exchange the caller filled. Cases that accept several kinds
    // branch on it; the plain switches and numbers read their one field without looking at it.
    // False means an unknown id, an unsuitable kind or a refused value.
    const VzPropExchange& x = EnginePropExchange();
    // An integer put as a colour is reduced to its RGB bits here. Palette indexes, ByLayer and
    // ByBlock have ids of their own below.
    const uint32_t rgb = static_cast<uint32_t>(x.intValue) & kVzRgbMask;
    switch (id) {
    case kPropEntId: {
        uint64_t value = 0;
        if (!Id64FromPut(x, kind, value))
            return false;
        SetId(value);
        return true;
    }
    case kPropEntKey:
        SetKey(x.intValue);
        return true;
    case kPropEntColor:
        if (kind == kVzPropInt) {
            SetColor(rgb);
            return true;
        }
        // A text: 1 only when it names a colour that differs from the current one.
        return kind == kVzPropText && SetColorText(x.text);
    case kPropEntColorIndex:
    case kPropEntColorRgb:
        if (kind != kVzPropInt)
            return false;
        // The first argument tells whether the integer is a palette index or an RGB value; both
        // ids share the setter and take integers only.
        SetColorCode(id == kPropEntColorIndex, x.intValue);
        return true;
    case kPropEntColorByLayer:
        SetColor(kColorByLayer);
        return true;
    case kPropEntColorByBlock:
        SetColor(kColorByBlock);
        return true;
    case kPropEntFilled:
        SetFilledFlag(x.boolValue);
        return true;
    case kPropEntFillBackground:
        SetFillBackground(x.boolValue);
        return true;
    case kPropEntFillColor:
        if (kind == kVzPropInt) {
            SetFillColor(rgb);
            return true;
        }
        if (kind == kVzPropText) {
            // 1 whenever the text names a colour, changed or not.
            uint32_t parsed = 0;
            // Parsing goes into a local variable, so a text that names no colour leaves the fill
            // colour as it was.
            if (!ColorFromText(parsed, x.text, true))
                return false;
            SetFillColor(parsed);
            return true;
        }
        return false;
    case kPropEntFillColorIndex:
    case kPropEntFillColorRgb:
        if (kind != kVzPropInt)
            return false;
        SetFillColorCode(id == kPropEntFillColorIndex, x.intValue);
        return true;
    case kPropEntFillByLayer:
        SetFillColor(kColorByLayer);
        return true;
    case kPropEntFillByBlock:
        SetFillColor(kColorByBlock);
        return true;
    case kPropEntFillAlpha:
        SetFillAlpha(x.intValue);
        return true;
    case kPropEntFilling:
        if (kind == kVzPropHandle) {
            // A null handle is a valid request here: it takes the fill style away. It has to be
            // caught before the membership test, whose null result means a refusal.
            if (!x.handle) {
                SetFilling(nullptr);
                return true;
            }
            auto* record = static_cast<VzDbFilling*>(RecordOfEntityDrawing(*this, x.handle, kVzRecFilling));
            if (!record)
                return false;
            SetFilling(record);
            return true;
        }
        return kind == kVzPropText && SetFillingByName(x.text);
    case kPropEntLayer:
    case kPropEntLinetype: {
        const bool layer = id == kPropEntLayer;
        if (kind == kVzPropHandle) {
            // The table is chosen by the id before the handle is checked, so a linetype handle put
            // as a layer is refused and the casts below get a record of the right kind.
            VzDbTableRecord* record = RecordOfEntityDrawing(*this, x.handle, layer ? kVzRecLayer : kVzRecLinetype);
            if (!record)
                return false;
            if (layer)
                SetLayer(static_cast<VzDbLayer*>(record));
            else
                SetLinetype(static_cast<VzDbLinetype*>(record));
            return true;
        }
        if (kind != kVzPropText)
            return false;
        return layer ? SetLayerByName(x.text) : SetLinetypeByName(x.text);
    }
    case kPropEntLtScale:
        // The setter decides whether the scale is acceptable, and its answer is passed on to the
        // caller.
        return SetLtScale(x.doubleValue);
    case kPropEntLineWeight: {
        int16_t code = 0;
        // A double is a special code or a weight in millimetres, while an integer is the stored
        // code itself. The same number can therefore mean different weights depending on the kind.
        if (kind == kVzPropDouble) {
            if (!LineWeightFromDouble(x.doubleValue, code))
                return false;
        } else if (kind == kVzPropInt) {
            // The limits are those of valid codes: -3 to -1 are the special ones, and 32500 still
            // fits int16_t (at most 32767), so the cast below loses nothing.
            if (x.intValue < -3 || x.intValue > 32500)
                return false;
            code = static_cast<int16_t>(x.intValue);
        } else {
            return false;
        }
        // Reached only after the value has passed its checks; a refused put leaves the old weight
        // in place.
        lineWeight = code;
        return true;
    }
    case kPropEntHidden:
        SetHiddenFlag(x.boolValue);
        return true;
    case kPropEntErased:
        SetErased(x.boolValue);
        return true;
    case kPropEntNoErase:
        SetNoErase(x.boolValue);
        return true;
    case kPropEntUserValue: {
        uint64_t value = 0;
        if (!Id64FromPut(x, kind, value))
            return false;
        userValue = value;
        return true;
    }
    case kPropEntXDataValue:
        // Only the low 16 bits of the integer are kept: 65537 would be stored as 1.
        return SetXDataValue(static_cast<uint16_t>(x.intValue));
    case kPropEntXDataBytes:
        // A null address would be read from: refused like missing data.
        return x.handle && WriteXDataBytes(x.handle);
    case kPropEntXDataText:
        return SetXDataText(x.text);
    case kPropEntElevation:
        SetZ(x.doubleValue);
        return true;
    default:
        return false;
    }
}

// ---- texts ----

bool VzDbEntity::GetBasePropText(int32_t id, std::u16string& out) const {
    // Cleared first, so that an id without a text leaves an empty string as well as returning
    // false.
    out.clear();
    const VzDrawing* drawing = GetDrawing();
    const auto listIndex = [&](uint32_t value) {
        // -1 stands for a colour that is not in the list or an entity without a drawing. It is set
        // again after a failed search, whatever the search wrote. SetBasePropText refuses negative
        // positions, so reading back an unchanged -1 does not alter the colour.
        int32_t index = -1;
        if (!drawing || !drawing->FindColorChoice(value, &index))
            index = -1;
        return DecimalText(static_cast<int64_t>(index));
    };
    const auto serial = [](const VzDbTableRecord* record) {
        // A missing record shows as 0, which RecordBySerialText treats as no record; a row read
        // back unchanged thus leaves the entity as it is. The typed zero gives both branches the
        // unsigned type and selects that overload.
        return DecimalText(record ? record->Serial() : uint64_t{0});
    };
    switch (id) {
    case kPropEntId:
        // The key is shown twice, first in decimal and then in brackets in the hexadecimal form
        // that PutBaseProp accepts as a text.
        out = DecimalText(key) + u" (" + FormatHandleHex(key) + u")";
        return true;
    case kPropEntKey:
        out = DecimalText(static_cast<int64_t>(userKey));
        return true;
    case kPropEntColor:
        out = listIndex(color);
        return true;
    case kPropEntFillColor:
        out = listIndex(fillColor);
        return true;
    case kPropEntFilled:
        out = (flags & kEntFilled) ? u"1" : u"0";
        return true;
    case kPropEntFillAlpha:
        out = DecimalText(static_cast<int64_t>(fillAlpha));
        return true;
    case kPropEntFilling:
        out = serial(GetFilling());
        return true;
    case kPropEntLayer:
        out = serial(GetLayer());
        return true;
    case kPropEntLinetype:
        out = serial(GetLinetype());
        return true;
    case kPropEntLtScale:
        out = FormatLengthText(drawing, ltScale);
        return true;
    case kPropEntLineWeight:
        out = LineWeightText(drawing, lineWeight, GetLayer());
        return true;
    case kPropEntElevation:
        out = FormatLengthText(drawing, elevation);
        return true;
    case kPropEntXMin:
        out = FormatLengthText(drawing, extents.x1);
        return true;
    case kPropEntYMin:
        out = FormatLengthText(drawing, extents.y1);
        return true;
    case kPropEntXMax:
        // The maximum is followed by the extent along its axis: a box from 10 to 30 shows 30 and
        // then +20 in brackets, both in the drawing's length format. The y row does the same.
        out = FormatLengthText(drawing, extents.x2) + u"  (+" + FormatLengthText(drawing, extents.x2 - extents.x1) +
              u")";
        return true;
    case kPropEntYMax:
        out = FormatLengthText(drawing, extents.y2) + u"  (+" + FormatLengthText(drawing, extents.y2 - extents.y1) +
              u")";
        return true;
    default:
        return false;
    }
}

bool VzDbEntity::SetBasePropText(int32_t id, std::u16string_view text) {
    // Here true means that the id belongs to this handler, not that the text was accepted: input
    // that fits no list entry, record or weight is dropped and the old value stays. PutBaseProp,
    // in contrast, reports such refusals as false.
    VzDrawing* drawing = GetDrawing();
    // The colour-list entry at the typed index, when there is one.
    const auto listColor = [&](uint32_t& out) {
        if (!drawing)
            return false;
        const int64_t index = TextToInt64(text);
        // The bounds are checked on the 64-bit number before it is narrowed to an index, so a very
        // large input cannot wrap round to a valid entry.
        if (index < 0 || index >= std::clamp(drawing->colorChoiceCount, 0, VzDrawing::kMaxColorChoices))
            return false;
        out = drawing->colorChoices[static_cast<size_t>(index)];
        return true;
    };
    switch (id) {
    case kPropEntKey:
        // Typed numbers beyond 32 bits are brought to the nearest limit before the setter sees
        // them, so 3000000000 does not turn negative.
        SetKey(ClampToInt32(TextToInt64(text)));
        return true;
    case kPropEntColor: {
        uint32_t value = 0;
        if (listColor(value))
            SetColor(value);
        return true;
    }
    case kPropEntFillColor: {
        uint32_t value = 0;
        if (listColor(value))
            SetFillColor(value);
        return true;
    }
    case kPropEntFilled:
        // Any number other than 0 switches the filling on; GetBasePropText writes just 1 or 0.
        SetFilledFlag(TextToInt64(text) != 0);
        return true;
    case kPropEntFillAlpha:
        SetFillAlpha(ClampToInt32(TextToInt64(text)));
        return true;
    case kPropEntFilling:
        // A serial that names no record of this table changes nothing. The fill style can
        // therefore not be taken away by typing 0; that goes through a null handle in PutBaseProp.
        if (auto* record = RecordBySerialText(*this, text, kVzRecFilling))
            SetFilling(static_cast<VzDbFilling*>(record));
        return true;
    case kPropEntLayer:
        if (auto* record = RecordBySerialText(*this, text, kVzRecLayer))
            SetLayer(static_cast<VzDbLayer*>(record));
        return true;
    case kPropEntLinetype:
        if (auto* record = RecordBySerialText(*this, text, kVzRecLinetype))
            SetLinetype(static_cast<VzDbLinetype*>(record));
        return true;
    case kPropEntLtScale:
        // The setter's answer is ignored here, unlike in PutBaseProp: a scale it refuses still
        // counts as handled.
        SetLtScale(TextToDouble(text));
        return true;
    case kPropEntLineWeight: {
        int16_t code = 0;
        // The parsed code goes through a local variable, so a text that is no line weight cannot
        // disturb the stored one.
        if (LineWeightFromText(text, code))
            lineWeight = code;
        return true;
    }
    case kPropEntElevation:
        SetZ(TextToDouble(text));
        return true;
    // Rows that are read-only in the panel, such as the identifier and the box, end up here
    // together with unknown ids.
    default:
        return false;
    }
}
