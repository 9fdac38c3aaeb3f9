// The property side of the multi-line text: its own rows, values through the property exchange (its own ids
// and the single-line text's ids of the same meaning) and their texts in the property window.
#include "foundation/geometry/angles.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_style_ref.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Longest text GetPropText hands to the property window, in code units. It lies above
// VzMText::kMaxChars (7996), so a text stored by SetText is shown whole.
constexpr size_t kMaxValueText = 7999;
// Code units of a typed rotation that reach ParseAngleText; anything after them is ignored.
constexpr size_t kMaxMTextAngleText = 62;
// The line spacing factor that puts baselines one character height apart.
constexpr double kSpacingPerHeight = 0.6;

// GetPropRow passes kOwnRowCount as the size of this table, so a new row needs that constant
// raised with it. The record count and line distance rows have no value in GetProp; GetPropText
// derives both. The read-only rows show results of the last layout, which no setter changes.
constexpr VzPropRowSpec kMTextRows[VzDbMText::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_MTEXT", 0},
    {kPropMTextText, VZ_EDIT_TEXT, u"PROP_TEXT_TEXT", 0},
    {kPropMTextRecordCount, VZ_EDIT_VALUE, u"PROP_TEXT_NCHARS", VZ_ROW_READONLY},
    {kPropMTextStyle, VZ_EDIT_LIST, u"PROP_TEXTSTYLE", 0},
    {kPropMTextPosX, VZ_EDIT_VALUE, u"PROP_POSX", 0},
    {kPropMTextPosY, VZ_EDIT_VALUE, u"PROP_POSY", 0},
    {kPropMTextAlign, VZ_EDIT_LIST, u"PROP_TEXT_ALIGN", 0},
    {kPropMTextWrapWidth, VZ_EDIT_VALUE, u"PROP_MTEXT_WW", 0},
    {kPropMTextHeight, VZ_EDIT_VALUE, u"PROP_MTEXT_CH", 0},
    {kPropMTextRotation, VZ_EDIT_VALUE, u"PROP_ROTATION", 0},
    {kPropMTextLineSpacing, VZ_EDIT_VALUE, u"PROP_MTEXT_LINESPACE", 0},
    {kPropMTextLineDistance, VZ_EDIT_VALUE, u"PROP_MTEXT_LSDIST", 0},
    {kPropMTextCharSpacing, VZ_EDIT_VALUE, u"PROP_TEXT_CSPACE", 0},
    {kPropMTextWidthFactor, VZ_EDIT_VALUE, u"PROP_TEXT_W", 0},
    {kPropMTextOblique, VZ_EDIT_VALUE, u"PROP_TEXT_OBL", 0},
    {kPropMTextBlockHeight, VZ_EDIT_VALUE, u"PROP_MTEXT_AH", VZ_ROW_READONLY},
    {kPropMTextBlockWidth, VZ_EDIT_VALUE, u"PROP_MTEXT_AW", VZ_ROW_READONLY},
    {kPropMTextMirror, VZ_EDIT_TOGGLE, u"PROP_MTEXT_MIRROR", 0},
};

// The multi-line text's id for a single-line text's id of the same meaning (the id itself otherwise).
// The oblique angle's alias is taken on put only.
int32_t MTextPropAlias(int32_t id, bool put) {
    // Callers that know only the single-line ids can address this entity too: kPropTextHeight, for
    // one, ends up reading or setting the same height as kPropMTextHeight.
    switch (id) {
    case kPropTextStyle: return kPropMTextStyle;
    case kPropTextText: return kPropMTextText;
    case kPropTextLength: return kPropMTextLength;
    case kPropTextAlign: return kPropMTextAlign;
    case kPropTextPosX: return kPropMTextPosX;
    case kPropTextPosY: return kPropMTextPosY;
    case kPropTextHeight: return kPropMTextHeight;
    case kPropTextWidthFactor: return kPropMTextWidthFactor;
    case kPropTextRotation: return kPropMTextRotation;
    // On a get the id stays as it is, matches no case in GetProp and the call returns false; on a
    // put it reaches SetOblique.
    case kPropTextOblique: return put ? kPropMTextOblique : id;
    case kPropTextCharSpacing: return kPropMTextCharSpacing;
    default: return id;
    }
}

// A length, or "By Style" for a value that is not above 0.
std::u16string ByStyleOr(const VzDrawing* drawing, double value) {
    // Meant for parameters where 0 stands for the style's value, such as height and width factor.
    // It does not suit the oblique angle, where a negative value is a real slant.
    return value > 0.0 ? FormatLengthText(drawing, value) : std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE"));
}

}  // namespace

// Fills the row from the table, then adds the choices the table cannot hold. The style and
// alignment rows are the two list rows, so a further list row needs a branch of its own here.
bool VzDbMText::GetPropRow(int index, VzPropItem& row) const {
    if (!SetRowFromTable(kMTextRows, kOwnRowCount, index, row))
        return false;
    if (row.id == kPropMTextStyle) {
        AddRecordChoices(row, GetDrawing(), kVzRecTextStyle, false);
        row.SortChoices(GetDrawing());
    } else if (row.id == kPropMTextAlign) {
        // These are the numbers SetAlign accepts and PlaceLines splits into row a / 3 and column a
        // % 3: 5 gives row 1 and column 2, the middle row aligned right.
        for (int32_t a = 0; a <= 8; ++a)
            row.AddChoice(a);
    }
    return true;
}

// Leaves the value in the shared exchange object, in the field that fits its type, and returns
// whether the id was known. The caller has to read that field before another property call
// overwrites it.
bool VzDbMText::GetProp(int32_t id) {
    // Ids below 5100 never reach the alias switch, so an id handled below has to be 5100 or
    // higher.
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (MTextPropAlias(id, false)) {
    case kPropMTextStyle:
        // Both the handle and the name are set; without a style they are null and empty, and the
        // get still succeeds.
        x.handle = textStyle;
        x.SetText(textStyle ? std::u16string_view(textStyle->GetName()) : std::u16string_view());
        return true;
    case kPropMTextText: x.SetText(Text()); return true;
    // Counts UTF-16 code units of the raw text, format codes and blanks included, so it usually
    // differs from the number of records.
    case kPropMTextLength: x.intValue = static_cast<int32_t>(Text().size()); return true;
    case kPropMTextAlign: x.intValue = alignment; return true;
    case kPropMTextPosX: x.doubleValue = position.x; return true;
    case kPropMTextPosY: x.doubleValue = position.y; return true;
    // The stored value, not EffHeight: 0 tells the caller that the style's height applies. Width
    // factor and oblique angle are returned the same way.
    case kPropMTextHeight: x.doubleValue = height; return true;
    case kPropMTextWidthFactor: x.doubleValue = widthFactor; return true;
    case kPropMTextRotation: x.doubleValue = rotation; return true;
    case kPropMTextOblique: x.doubleValue = oblique; return true;
    // Block sizes come from the last layout, so after a setter they describe the old text until
    // the next update.
    case kPropMTextBlockWidth: x.doubleValue = blockWidth; return true;
    case kPropMTextBlockHeight: x.doubleValue = blockHeight; return true;
    case kPropMTextWrapWidth: x.doubleValue = wrapWidth; return true;
    case kPropMTextLineSpacing: x.doubleValue = lineSpacing; return true;
    case kPropMTextCharSpacing: x.doubleValue = charSpacing; return true;
    case kPropMTextMirror: x.SetBool(mirror != 0); return true;
    default: return false;
    }
}

// `kind` tells how the value lies in the exchange object. The setters do the range checks, and
// their result is passed on: true also when the value was already in place. Text length and block
// sizes have no case and return false.
bool VzDbMText::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (MTextPropAlias(id, true)) {
    case kPropMTextStyle: {
        VzDbTextStyle* style = StyleFromPropPut(*this, kind);
        return style && SetStyle(style);
    }
    case kPropMTextText: return SetText(x.text);
    case kPropMTextAlign: return SetAlign(x.IntOf(kind));
    case kPropMTextPosX: return SetPosX(x.NumberOf(kind));
    case kPropMTextPosY: return SetPosY(x.NumberOf(kind));
    case kPropMTextHeight: return SetCharHeight(x.NumberOf(kind));
    case kPropMTextWidthFactor: return SetWidthFactor(x.NumberOf(kind));
    case kPropMTextRotation: return SetRotation(x.NumberOf(kind));
    case kPropMTextOblique: return SetOblique(x.NumberOf(kind));
    case kPropMTextWrapWidth: return SetWrapWidth(x.NumberOf(kind));
    case kPropMTextLineSpacing: return SetLineSpacing(x.NumberOf(kind));
    case kPropMTextCharSpacing: return SetCharSpacing(x.NumberOf(kind));
    case kPropMTextMirror: return SetMirror(x.FlagOf(kind));
    default: return false;
    }
}

// Takes ids without aliasing, so a single-line id goes to the base class here although GetProp
// would accept it.
bool VzDbMText::GetPropText(int32_t id, std::u16string& out) const {
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    // Counts what is left after layout: "a b" gives 2, because WrapLines removes blanks and line
    // breaks.
    case kPropMTextRecordCount: out = IntToText(static_cast<int32_t>(records.size())); return true;
    case kPropMTextLineDistance:
        // With height 3 and factor 1 the baselines lie 1 / 0.6 * 3 = 5 apart. The object's own
        // height is used, so a text that takes its height from the style shows 0.
        out = FormatLengthText(drawing, height > 0.0 ? lineSpacing / kSpacingPerHeight * height : 0.0);
        return true;
    // The style list's choices are the styles' run-time serials.
    case kPropMTextStyle: out = textStyle ? UInt64ToText(textStyle->Serial()) : std::u16string(); return true;
    case kPropMTextText: out = Text().substr(0, kMaxValueText); return true;
    case kPropMTextAlign: out = IntToText(alignment); return true;
    case kPropMTextPosX: out = FormatLengthText(drawing, position.x); return true;
    case kPropMTextPosY: out = FormatLengthText(drawing, position.y); return true;
    case kPropMTextWrapWidth: out = FormatLengthText(drawing, wrapWidth); return true;
    case kPropMTextLineSpacing: out = FormatLengthText(drawing, lineSpacing); return true;
    case kPropMTextCharSpacing: out = FormatLengthText(drawing, charSpacing); return true;
    case kPropMTextHeight: out = ByStyleOr(drawing, height); return true;
    case kPropMTextWidthFactor: out = ByStyleOr(drawing, widthFactor); return true;
    case kPropMTextRotation: out = FormatAngleText(drawing, rotation); return true;
    case kPropMTextOblique:
        // Only an exact 0 means the style's angle. Other values are shown in degrees, while the
        // field holds radians.
        out = oblique == 0.0 ? std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE"))
                             : FormatDecimal(oblique * kDegreesPerRadian, 2, true);
        return true;
    case kPropMTextBlockWidth: out = FormatLengthText(drawing, blockWidth); return true;
    case kPropMTextBlockHeight: out = FormatLengthText(drawing, blockHeight); return true;
    case kPropMTextMirror: out = mirror ? u"1" : u"0"; return true;
    default: return VzDbEntity::GetPropText(id, out);
    }
}

bool VzDbMText::SetPropText(int32_t id, std::u16string_view text) {
    switch (id) {
    case kPropMTextLineDistance: {
        // The distance between baselines back to a factor of the character height.
        const double d = TextToDouble(text);
        // Inverse of the text shown for this row: distance 5 at height 3 gives 5 / 3 * 0.6 = 1. A
        // height of 0 is refused before the division, and SetLineSpacing still checks the range of
        // the factor.
        return height > 0.0 && SetLineSpacing(d / height * kSpacingPerHeight);
    }
    case kPropMTextStyle: {
        VzDbTextStyle* style = StyleFromSerialText(GetDrawing(), text);
        return style && SetStyle(style);
    }
    case kPropMTextText: return SetText(text);
    case kPropMTextAlign: return SetAlign(static_cast<int32_t>(TextToInt64(text)));
    case kPropMTextPosX: return SetPosX(TextToDouble(text));
    case kPropMTextPosY: return SetPosY(TextToDouble(text));
    case kPropMTextWrapWidth: return SetWrapWidth(TextToDouble(text));
    case kPropMTextLineSpacing: return SetLineSpacing(TextToDouble(text));
    case kPropMTextCharSpacing: return SetCharSpacing(TextToDouble(text));
    // Entering 0 hands the height back to the style; the width factor and oblique rows accept 0 in
    // the same sense.
    case kPropMTextHeight: return SetCharHeight(TextToDouble(text));
    case kPropMTextWidthFactor: return SetWidthFactor(TextToDouble(text));
    case kPropMTextRotation: return SetRotation(ParseAngleText(GetDrawing(), text.substr(0, kMaxMTextAngleText)));
    case kPropMTextOblique: return SetOblique(TextToDouble(text) * kRadiansPerDegree);
    case kPropMTextMirror: return SetMirror(TextToInt64(text) != 0);
    default: return VzDbEntity::SetPropText(id, text);
    }
}
