// The property side of the attribute definition: its own rows, values through the property exchange and
// their texts in the property window.
#include "foundation/geometry/angles.h"
#include "entities/text/attdef.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Value texts are cut to this many characters.
constexpr size_t kAttdefMaxValueText = 7999;

// The rows; the flags that depend on the alignment are added by GetPropRow.
constexpr VzPropRowSpec kAttdefRows[VzDbAttdef::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_ATT", 0},
    {kPropAttdefTag, VZ_EDIT_VALUE, u"PROP_ATT_TAG", 0},
    {kPropAttdefPrompt, VZ_EDIT_VALUE, u"PROP_ATT_PROMPT", 0},
    {kPropAttdefValue, VZ_EDIT_VALUE, u"PROP_ATT_VALUE", 0},
    {kPropAttdefStyle, VZ_EDIT_LIST, u"PROP_TEXTSTYLE", 0},
    // The alignment decides which rows can be edited: a change rebuilds them.
    {kPropAttdefAlign, VZ_EDIT_LIST, u"PROP_TEXT_ALIGN", VZ_ROW_REBUILD},
    {kPropAttdefHeight, VZ_EDIT_VALUE, u"PROP_HEIGHT", 0},
    {kPropAttdefRotation, VZ_EDIT_VALUE, u"PROP_ROTATION", 0},
    {kPropAttdefWidth, VZ_EDIT_VALUE, u"PROP_TEXT_W", 0},
    {kPropAttdefOblique, VZ_EDIT_VALUE, u"PROP_TEXT_OBL", 0},
    {kPropAttdefPosX, VZ_EDIT_VALUE, u"PROP_POSX", 0},
    {kPropAttdefPosY, VZ_EDIT_VALUE, u"PROP_POSY", 0},
    {kPropAttdefAlignX, VZ_EDIT_VALUE, u"PROP_TEXT_ADX", 0},
    {kPropAttdefAlignY, VZ_EDIT_VALUE, u"PROP_TEXT_ADY", 0},
    {0, VZ_EDIT_HEADING, u"PROP_ATTMISC", 0},
    {kPropAttdefUpsideDown, VZ_EDIT_TOGGLE, u"PROP_TEXT_UPDOWN", 0},
    {kPropAttdefBackward, VZ_EDIT_TOGGLE, u"PROP_TEXT_BACKWARD", 0},
    {kPropAttdefInvisible, VZ_EDIT_TOGGLE, u"PROP_ATT_INVIS", 0},
    {kPropAttdefMultiline, VZ_EDIT_TOGGLE, u"PROP_ATT_MTEXT", 0},
    {kPropAttdefLock, VZ_EDIT_TOGGLE, u"PROP_ATT_LOCK", 0},
};

// The alignments offered by the list row, in this order; 9 and 10 are left out. The list only
// feeds the choices in GetPropRow: a value that arrives another way is judged by SetAlign, through
// VzDbTextStyle::IsValidAlign.
constexpr int32_t kAttdefAlignChoices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};

// Shown in place of a stored 0 for the height, the width factor and the oblique angle, where 0
// means that the text style supplies the value. The text is looked up again on each call.
std::u16string AttdefByStyleText() { return std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE")); }

// The limit counts UTF-16 units, and a shorter or empty text comes back whole. Only the window
// texts pass through here; GetProp hands over the full strings.
std::u16string AttdefValueText(const std::u16string& text) { return text.substr(0, kAttdefMaxValueText); }

}  // namespace

// Fills one row from the table entry at `index`, which is a place in the table and not a property
// id. Outside 0 to kOwnRowCount - 1 it answers false and leaves `row` as it was.
bool VzDbAttdef::GetPropRow(int index, VzPropItem& row) const {
    if (index < 0 || index >= kOwnRowCount)
        return false;
    // A copy, since the table is constant and shared by all definitions while the flags below
    // depend on this one's alignment.
    VzPropRowSpec spec = kAttdefRows[index];
    const bool aligned = align == kAlignAligned, fit = align == kAlignFit;
    switch (spec.id) {
    // For example, kAlignAligned locks height and rotation but leaves the width factor open, while
    // kAlignFit locks rotation and width factor but leaves the height open. Other alignments lock
    // none of the three.
    case kPropAttdefHeight: spec.flags |= aligned ? uint32_t{VZ_ROW_READONLY} : 0u; break;
    case kPropAttdefRotation: spec.flags |= aligned || fit ? uint32_t{VZ_ROW_READONLY} : 0u; break;
    case kPropAttdefWidth: spec.flags |= fit ? uint32_t{VZ_ROW_READONLY} : 0u; break;
    case kPropAttdefAlignX:
    case kPropAttdefAlignY: spec.flags |= HasAlignPoint() ? 0u : uint32_t{VZ_ROW_DISABLED}; break;
    // The reverse of the align point rows: this toggle is disabled while there is an align point.
    // The flag concerns the row alone; PutProp and SetPropText do not consult it.
    case kPropAttdefBackward: spec.flags |= HasAlignPoint() ? uint32_t{VZ_ROW_DISABLED} : 0u; break;
    default: break;
    }
    // The adjusted copy is passed as a table of one entry, so the position given is 0 and not
    // `index`.
    SetRowFromTable(&spec, 1, 0, row);
    if (spec.id == kPropAttdefStyle)
        AddRecordChoices(row, GetDrawing(), kVzRecTextStyle, false);
    if (spec.id == kPropAttdefAlign)
        for (int32_t choice : kAttdefAlignChoices)
            row.AddChoice(choice);
    return true;
}

// Leaves the value in the engine's shared exchange, so a caller has to read it before the next
// exchange call. The id decides which field is filled: integer, double, handle, text or flag. Ids
// below 5100 belong to the base entity, and false means that the id is unknown here.
bool VzDbAttdef::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropAttdefFlags: x.intValue = attFlags; return true;
    case kPropAttdefStyle:
        // Without a style the handle is null and no name is set, so the handle has to be looked at
        // before the text.
        x.handle = style_;
        if (style_)
            x.SetText(style_->GetName());
        return true;
    case kPropAttdefTag: x.SetText(tag_); return true;
    case kPropAttdefPrompt: x.SetText(prompt_); return true;
    case kPropAttdefValue: x.SetText(value_); return true;
    case kPropAttdefAlign: x.intValue = align; return true;
    case kPropAttdefPosX: x.doubleValue = position.x; return true;
    case kPropAttdefPosY: x.doubleValue = position.y; return true;
    case kPropAttdefHeight: x.doubleValue = height; return true;
    case kPropAttdefWidth: x.doubleValue = widthFactor; return true;
    case kPropAttdefRotation: x.doubleValue = rotation; return true;
    case kPropAttdefOblique: x.doubleValue = oblique; return true;
    // The origin can be read but has no case in PutProp: it follows the position, which
    // SetPosition sees to.
    case kPropAttdefOriginX: x.doubleValue = origin.x; return true;
    case kPropAttdefOriginY: x.doubleValue = origin.y; return true;
    // The stored point is given whatever the alignment; GetPropText leaves its text empty when
    // there is no align point.
    case kPropAttdefAlignX: x.doubleValue = alignPoint.x; return true;
    case kPropAttdefAlignY: x.doubleValue = alignPoint.y; return true;
    case kPropAttdefUpsideDown: x.SetBool(IsUpsideDown()); return true;
    case kPropAttdefBackward: x.SetBool(IsBackward()); return true;
    case kPropAttdefInvisible: x.SetBool(IsInvisible()); return true;
    case kPropAttdefLock: x.SetBool(IsLockPosition()); return true;
    case kPropAttdefMultiline: x.SetBool(IsMultiline()); return true;
    default: return false;
    }
}

// Takes the value from the shared exchange, where `kind` says which field the caller filled;
// IntOf, NumberOf and FlagOf read it accordingly. The setters do the checking, marking and
// reporting.
bool VzDbAttdef::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropAttdefFlags: return SetAttFlags(x.IntOf(kind));
    case kPropAttdefStyle: {
        // A style may come by name or by handle; any other kind is refused.
        if (kind == kVzPropText)
            return SetStyleByName(x.text);
        if (kind != kVzPropHandle)
            return false;
        // Only a text style of this drawing (the address is compared, nothing of it is read first).
        VzDrawing* drawing = GetDrawing();
        auto* record = static_cast<VzDbTableRecord*>(x.handle);
        // Membership has to be settled before SetStyle, which reads the style's fields and would
        // follow a stale or foreign pointer.
        if (!record || !drawing || !drawing->TextStyles().IsMember(record))
            return false;
        return SetStyle(static_cast<VzDbTextStyle*>(record));
    }
    // Tag and prompt are set by their texts or the setters.
    case kPropAttdefTag:
    case kPropAttdefPrompt: return false;
    case kPropAttdefValue: return SetValue(x.text);
    case kPropAttdefAlign: return SetAlign(x.IntOf(kind));
    case kPropAttdefPosX: return SetPosX(x.NumberOf(kind));
    case kPropAttdefPosY: return SetPosY(x.NumberOf(kind));
    case kPropAttdefHeight: return SetHeight(x.NumberOf(kind));
    case kPropAttdefWidth: return SetWidthFactor(x.NumberOf(kind));
    // True says here that the property is known, not that the value was taken: SetRotation leaves
    // the old angle in place when the new one is not finite.
    case kPropAttdefRotation: SetRotation(x.NumberOf(kind)); return true;
    case kPropAttdefOblique: return SetOblique(x.NumberOf(kind));
    case kPropAttdefAlignX: SetAlignX(x.NumberOf(kind)); return true;
    case kPropAttdefAlignY: SetAlignY(x.NumberOf(kind)); return true;
    case kPropAttdefUpsideDown: SetUpsideDown(x.FlagOf(kind)); return true;
    case kPropAttdefBackward: SetBackward(x.FlagOf(kind)); return true;
    case kPropAttdefInvisible: SetInvisible(x.FlagOf(kind)); return true;
    case kPropAttdefLock: SetLockPosition(x.FlagOf(kind)); return true;
    case kPropAttdefMultiline: SetMultiline(x.FlagOf(kind)); return true;
    default: return false;
    }
}

// The texts are made so that SetPropText can read the same ids back: the style as its serial
// number, toggles as 1 or 0, the alignment as its number. For an unknown id `out` is left alone.
bool VzDbAttdef::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    // The comparison with 0.0 is exact because 0 is a marker here and not a measured value.
    const auto byStyle = [&](double value) { return value == 0.0 ? AttdefByStyleText() : FormatLengthText(drawing, value); };
    switch (id) {
    case kPropAttdefStyle: out = style_ ? UInt64ToText(style_->Serial()) : u"0"; return true;
    case kPropAttdefTag: out = AttdefValueText(tag_); return true;
    case kPropAttdefPrompt: out = AttdefValueText(prompt_); return true;
    case kPropAttdefValue: out = AttdefValueText(value_); return true;
    case kPropAttdefAlign: out = IntToText(align); return true;
    case kPropAttdefPosX: out = FormatLengthText(drawing, position.x); return true;
    case kPropAttdefPosY: out = FormatLengthText(drawing, position.y); return true;
    case kPropAttdefHeight: out = byStyle(height); return true;
    case kPropAttdefWidth: out = byStyle(widthFactor); return true;
    case kPropAttdefRotation: out = FormatAngleText(drawing, rotation); return true;
    case kPropAttdefOblique:
        // Stored in radians, shown in degrees with two decimals: 0.5236 divided by
        // kRadiansPerDegree gives 30. SetPropText multiplies by the same constant on the way back.
        out = oblique == 0.0 ? AttdefByStyleText() : FormatDecimal(oblique / kRadiansPerDegree, 2, false);
        return true;
    case kPropAttdefAlignX: out = HasAlignPoint() ? FormatLengthText(drawing, alignPoint.x) : u""; return true;
    case kPropAttdefAlignY: out = HasAlignPoint() ? FormatLengthText(drawing, alignPoint.y) : u""; return true;
    case kPropAttdefUpsideDown: out = IsUpsideDown() ? u"1" : u"0"; return true;
    case kPropAttdefBackward: out = IsBackward() ? u"1" : u"0"; return true;
    case kPropAttdefInvisible: out = IsInvisible() ? u"1" : u"0"; return true;
    case kPropAttdefLock: out = IsLockPosition() ? u"1" : u"0"; return true;
    case kPropAttdefMultiline: out = IsMultiline() ? u"1" : u"0"; return true;
    default: return false;
    }
}

// Parses the window's text by the id and passes the result to the matching setter. The setters'
// answers are dropped, so false means only that the id is unknown.
bool VzDbAttdef::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    const VzDrawing* drawing = GetDrawing();
    // Worked out once for all the toggles: 0 is off and any other number is on.
    const bool on = TextToInt64(text) != 0;
    switch (id) {
    case kPropAttdefStyle: SetStyleBySerial(static_cast<uint64_t>(TextToInt64(text))); break;
    case kPropAttdefTag: SetTag(text); break;
    case kPropAttdefPrompt: SetPrompt(text); break;
    case kPropAttdefValue: SetValue(text); break;
    case kPropAttdefAlign: {
        const int64_t value = TextToInt64(text);
        // The range is tested before the cast because narrowing could turn a wrong number into a
        // valid one: 4294967297 would become 1.
        if (value >= INT32_MIN && value <= INT32_MAX)
            SetAlign(static_cast<int32_t>(value));
        break;
    }
    case kPropAttdefPosX: SetPosX(TextToDouble(text)); break;
    case kPropAttdefPosY: SetPosY(TextToDouble(text)); break;
    case kPropAttdefHeight: SetHeight(TextToDouble(text)); break;
    case kPropAttdefWidth: SetWidthFactor(TextToDouble(text)); break;
    case kPropAttdefAlignX: SetAlignX(TextToDouble(text)); break;
    case kPropAttdefAlignY: SetAlignY(TextToDouble(text)); break;
    // Read with the drawing at hand, as FormatAngleText wrote it, while the oblique angle below is
    // plain degrees.
    case kPropAttdefRotation: SetRotation(ParseAngleText(drawing, text)); break;
    case kPropAttdefOblique: SetOblique(TextToDouble(text) * kRadiansPerDegree); break;
    case kPropAttdefUpsideDown: SetUpsideDown(on); break;
    case kPropAttdefBackward: SetBackward(on); break;
    case kPropAttdefInvisible: SetInvisible(on); break;
    case kPropAttdefLock: SetLockPosition(on); break;
    case kPropAttdefMultiline: SetMultiline(on); break;
    default: return false;
    }
    // The text was taken; a refused value changed nothing.
    return true;
}
