// The property side of the text: its own rows, values through the property exchange and their texts in the
// property window.
#include <iterator>

#include "foundation/geometry/angles.h"
#include "database/drawing.h"
#include "foundation/lang_table.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "entities/text/text.h"
#include "entities/text/text_style_ref.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// The property window's group of text rows.
constexpr int32_t kTextRowGroup = 14;

// Row flag conditions that depend on the alignment.
enum RowRule : uint8_t { kAlways, kBlankUnlessPoints, kFixedWhenAligned, kFixedWhenFit, kFixedWithPoints, kBlankWithPoints };

// One row of the property window: the property id, how it is edited, the language table key of its
// name and the rule that makes its flags from the alignment.
struct TextRow {
    int32_t id;
    int32_t editKind;
    std::u16string_view key;
    RowRule rule;
};

// Own rows 1..14 (row 0 is the heading).
constexpr TextRow kTextRows[] = {
    {kPropTextText, VZ_EDIT_TEXT, u"PROP_TEXT_TEXT", kAlways},
    {kPropTextStyle, VZ_EDIT_LIST, u"PROP_TEXTSTYLE", kAlways},
    {kPropTextPosX, VZ_EDIT_VALUE, u"PROP_POSX", kAlways},
    {kPropTextPosY, VZ_EDIT_VALUE, u"PROP_POSY", kAlways},
    {kPropTextAlign, VZ_EDIT_LIST, u"PROP_TEXT_ALIGN", kAlways},
    {kPropTextAlignX, VZ_EDIT_VALUE, u"PROP_TEXT_ADX", kBlankUnlessPoints},
    {kPropTextAlignY, VZ_EDIT_VALUE, u"PROP_TEXT_ADY", kBlankUnlessPoints},
    {kPropTextHeight, VZ_EDIT_VALUE, u"PROP_HEIGHT", kFixedWhenAligned},
    {kPropTextWidthFactor, VZ_EDIT_VALUE, u"PROP_TEXT_W", kFixedWhenFit},
    {kPropTextRotation, VZ_EDIT_VALUE, u"PROP_ROTATION", kFixedWithPoints},
    {kPropTextOblique, VZ_EDIT_VALUE, u"PROP_TEXT_OBL", kAlways},
    {kPropTextUpsideDown, VZ_EDIT_TOGGLE, u"PROP_TEXT_UPDOWN", kAlways},
    {kPropTextBackward, VZ_EDIT_TOGGLE, u"PROP_TEXT_BACKWARD", kBlankWithPoints},
    {kPropTextCharSpacing, VZ_EDIT_VALUE, u"PROP_TEXT_CSPACE", kAlways},
};
// The heading counts as a row, so the 14 entries need a kOwnRowCount of 15; changing one without
// the other stops the build, and GetPropRow's index check relies on it.
static_assert(std::size(kTextRows) + 1 == VzDbText::kOwnRowCount);

// The nine column and row alignments that Layout splits by 3, then the two that are set by end
// points.
constexpr int32_t kAlignChoices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, VzDbText::kAlignAligned, VzDbText::kAlignFit};

// Rows whose value Layout computes are read-only: the height for aligned, the width factor for
// fit, the rotation for both. The alignment point rows are disabled for the other alignments,
// since the point is then a result, and the backward row is disabled for these two.
uint32_t RowFlags(RowRule rule, uint8_t align) {
    const bool points = align == VzDbText::kAlignAligned || align == VzDbText::kAlignFit;
    switch (rule) {
    case kBlankUnlessPoints: return points ? 0u : uint32_t{VZ_ROW_DISABLED};
    case kFixedWhenAligned: return align == VzDbText::kAlignAligned ? uint32_t{VZ_ROW_READONLY} : 0u;
    case kFixedWhenFit: return align == VzDbText::kAlignFit ? uint32_t{VZ_ROW_READONLY} : 0u;
    case kFixedWithPoints: return points ? uint32_t{VZ_ROW_READONLY} : 0u;
    case kBlankWithPoints: return points ? uint32_t{VZ_ROW_DISABLED} : 0u;
    default: return 0;
    }
}

// A length, or "By Style" for 0.
std::u16string LengthOrByStyle(const VzDrawing* drawing, double value) {
    // Serves the width factor as well as the height, as 0 means the style's value in both.
    return value == 0.0 ? std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE")) : FormatLengthText(drawing, value);
}

}  // namespace

bool VzDbText::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_TEXT", kTextRowGroup);
        return true;
    }
    // Table entries are reached with index - 1, so 1 to kOwnRowCount - 1 is the full valid range.
    if (index < 1 || index >= kOwnRowCount)
        return false;
    const TextRow& r = kTextRows[index - 1];
    // The flags follow the present alignment, so rows fetched before an alignment change may be
    // out of date.
    SetRow(row, r.id, r.editKind, r.key, RowFlags(r.rule, align));
    if (r.editKind == VZ_EDIT_TOGGLE) {
        SetYesNoChoices(row);
    } else if (r.id == kPropTextStyle) {
        // The choices are the drawing's text style records, gathered anew on each call and then
        // sorted.
        AddRecordChoices(row, GetDrawing(), kVzRecTextStyle, false);
        row.SortChoices(GetDrawing());
    } else if (r.id == kPropTextAlign) {
        for (int32_t a : kAlignChoices)
            row.AddChoice(a);
    }
    return true;
}

// Leaves the value in the engine's property exchange and returns true, or returns false for an id
// it does not know. Ids below 5100 go to the base class. The values are the stored ones: angles in
// radians, and 0 where the style decides.
bool VzDbText::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropTextStyle:
        x.handle = style_;
        // The record goes out as a handle and its name as text; without a style the handle is null
        // and the name empty.
        x.SetText(style_ ? std::u16string_view(style_->GetName()) : std::u16string_view());
        return true;
    case kPropTextText: x.SetText(text_); return true;
    case kPropTextDisplayText: x.SetText(display_); return true;
    // Counts UTF-16 units of the unexpanded text, so a surrogate pair counts as 2 although the
    // glyph walk takes it as one character.
    case kPropTextLength: x.intValue = static_cast<int32_t>(text_.size()); return true;
    case kPropTextAlign: x.intValue = align; return true;
    case kPropTextHeight: x.doubleValue = height; return true;
    case kPropTextPosX: x.doubleValue = position.x; return true;
    case kPropTextPosY: x.doubleValue = position.y; return true;
    case kPropTextLabelDx: x.intValue = labelDx; return true;
    case kPropTextLabelDy: x.intValue = labelDy; return true;
    case kPropTextWidthFactor: x.doubleValue = widthFactor; return true;
    case kPropTextRotation: x.doubleValue = rotation; return true;
    case kPropTextOblique: x.doubleValue = oblique; return true;
    case kPropTextCharSpacing: x.doubleValue = charSpacing; return true;
    // The text width and the origin come from the layout; they can be read here, but PutProp has
    // no case for them.
    case kPropTextWidth: x.doubleValue = textWidth; return true;
    case kPropTextOriginX: x.doubleValue = origin.x; return true;
    case kPropTextOriginY: x.doubleValue = origin.y; return true;
    // Given for all alignments; where the text takes no alignment point, this is the baseline end
    // that Layout worked out.
    case kPropTextAlignX: x.doubleValue = alignPoint.x; return true;
    case kPropTextAlignY: x.doubleValue = alignPoint.y; return true;
    case kPropTextUpsideDown: x.SetBool((textFlags & kFlagUpsideDown) != 0); return true;
    case kPropTextBackward: x.SetBool((textFlags & kFlagBackward) != 0); return true;
    default: return false;
    }
}

// Reads the new value from the exchange, with `kind` telling how the number, integer or flag is
// held there. A setter's result is passed on, so a refused value returns false; the rotation and
// the two flags have no result to pass on and return true.
bool VzDbText::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropTextStyle: {
        VzDbTextStyle* style = StyleFromPropPut(*this, kind);
        // A put that yields no style is refused before SetStyle is reached.
        return style && SetStyle(style);
    }
    case kPropTextText: return SetText(x.text);
    case kPropTextAlign: return SetAlign(x.IntOf(kind));
    case kPropTextHeight: return SetHeight(x.NumberOf(kind));
    case kPropTextPosX: return SetPosX(x.NumberOf(kind));
    case kPropTextPosY: return SetPosY(x.NumberOf(kind));
    case kPropTextLabelDx: return SetLabelOffsetX(x.IntOf(kind));
    case kPropTextLabelDy: return SetLabelOffsetY(x.IntOf(kind));
    case kPropTextWidthFactor: return SetWidthFactor(x.NumberOf(kind));
    case kPropTextRotation: SetRotation(x.NumberOf(kind)); return true;
    case kPropTextOblique: return SetOblique(x.NumberOf(kind));
    case kPropTextCharSpacing: return SetCharSpacing(x.NumberOf(kind));
    case kPropTextAlignX: return SetAlignX(x.NumberOf(kind));
    case kPropTextAlignY: return SetAlignY(x.NumberOf(kind));
    case kPropTextUpsideDown: SetUpsideDown(x.FlagOf(kind)); return true;
    case kPropTextBackward: SetBackward(x.FlagOf(kind)); return true;
    default: return false;
    }
}

// Gives the value as the property window shows it, formatted with the drawing's settings where it
// is a length or the rotation. Computed values such as the origin and the text width have no text
// here and return false.
bool VzDbText::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    // The style is given by its serial number, not its name; SetPropText looks it up again from
    // that number.
    case kPropTextStyle: out = style_ ? UInt64ToText(style_->Serial()) : std::u16string(); return true;
    // Cut to kMaxPropText units, unlike GetProp, which passes the text in full.
    case kPropTextText: out = text_.substr(0, kMaxPropText); return true;
    case kPropTextAlign: out = IntToText(align); return true;
    case kPropTextHeight: out = LengthOrByStyle(drawing, height); return true;
    case kPropTextWidthFactor: out = LengthOrByStyle(drawing, widthFactor); return true;
    case kPropTextPosX: out = FormatLengthText(drawing, position.x); return true;
    case kPropTextPosY: out = FormatLengthText(drawing, position.y); return true;
    case kPropTextCharSpacing: out = FormatLengthText(drawing, charSpacing); return true;
    case kPropTextRotation: out = FormatAngleText(drawing, rotation); return true;
    case kPropTextOblique:
        // Stored in radians and shown in degrees with two decimals, so pi/12 appears as 15
        // degrees; 0 shows the style wording instead.
        out = oblique == 0.0 ? std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE"))
                             : FormatDecimal(oblique * kDegreesPerRadian, 2, true);
        return true;
    case kPropTextAlignX:
    case kPropTextAlignY:
        // Blank unless the alignment takes the point as input, in keeping with the disabled rows.
        out = HasAlignPoint() ? FormatLengthText(drawing, id == kPropTextAlignX ? alignPoint.x : alignPoint.y)
                              : std::u16string();
        return true;
    case kPropTextUpsideDown: out = (textFlags & kFlagUpsideDown) ? u"1" : u"0"; return true;
    case kPropTextBackward: out = (textFlags & kFlagBackward) ? u"1" : u"0"; return true;
    default: return false;
    }
}

// The counterpart of GetPropText. True means the id is known, not that the value was accepted:
// setter results are dropped here, whereas PutProp returns them.
bool VzDbText::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case kPropTextStyle:
        // A serial that names no style changes nothing.
        if (VzDbTextStyle* style = StyleFromSerialText(GetDrawing(), text))
            SetStyle(style);
        return true;
    case kPropTextText: SetText(text); return true;
    case kPropTextAlign: SetAlign(static_cast<int32_t>(TextToInt64(text))); return true;
    case kPropTextHeight: SetHeight(TextToDouble(text)); return true;
    case kPropTextPosX: SetPosX(TextToDouble(text)); return true;
    case kPropTextPosY: SetPosY(TextToDouble(text)); return true;
    case kPropTextWidthFactor: SetWidthFactor(TextToDouble(text)); return true;
    case kPropTextCharSpacing: SetCharSpacing(TextToDouble(text)); return true;
    case kPropTextAlignX: SetAlignX(TextToDouble(text)); return true;
    case kPropTextAlignY: SetAlignY(TextToDouble(text)); return true;
    // The text is cut to kMaxAngleText before parsing, and the drawing goes along because
    // GetPropText formats the rotation with it.
    case kPropTextRotation: SetRotation(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText))); return true;
    // Typed in plain degrees: 15 is stored as about 0.2618 radians.
    case kPropTextOblique: SetOblique(TextToDouble(text) * kRadiansPerDegree); return true;
    // A nonzero number switches the flag on, which matches the 1 and 0 that GetPropText writes.
    case kPropTextUpsideDown: SetUpsideDown(TextToInt64(text) != 0); return true;
    case kPropTextBackward: SetBackward(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
