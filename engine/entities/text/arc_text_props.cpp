// The property side of the arc text: its own rows, values through the property exchange (its own ids and
// the single-line text's ids of the same meaning) and their texts in the property window.
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "entities/text/arc_text.h"
#include "entities/text/text.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// The property exchange text holds at most this many characters.
constexpr size_t kArcTextMaxPropText = 7999;

// The array bound is the class's own kOwnRowCount, the count GetPropRow also hands to the lookup,
// so a new row needs that constant raised with it. The start and end angles are flagged read-only
// because they are computed, and neither PutProp nor SetPropText has a case for them.
constexpr VzPropRowSpec kArcTextRows[VzDbArcText::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_ATEXT", 0},
    {kPropArcTextText, VZ_EDIT_TEXT, u"PROP_TEXT_TEXT", 0},
    {kPropArcTextStyle, VZ_EDIT_LIST, u"PROP_TEXTSTYLE", 0},
    {kPropArcTextXCen, VZ_EDIT_VALUE, u"PROP_XCEN", 0},
    {kPropArcTextYCen, VZ_EDIT_VALUE, u"PROP_YCEN", 0},
    {kPropArcTextHeight, VZ_EDIT_VALUE, u"PROP_HEIGHT", 0},
    {kPropArcTextRadius, VZ_EDIT_VALUE, u"PROP_RADIUS", 0},
    {kPropArcTextAngle, VZ_EDIT_VALUE, u"PROP_ANGLE", 0},
    {kPropArcTextAlign, VZ_EDIT_TOGGLE, u"PROP_TEXT_ALIGN", 0},
    {kPropArcTextClockwise, VZ_EDIT_TOGGLE, u"PROP_CLOCKWISE", 0},
    {kPropArcTextSpacing, VZ_EDIT_VALUE, u"PROP_TEXT_CSPACE", 0},
    {kPropArcTextWidth, VZ_EDIT_VALUE, u"PROP_TEXT_W", 0},
    {kPropArcTextStartAngle, VZ_EDIT_VALUE, u"PROP_ANGSTA", VZ_ROW_READONLY},
    {kPropArcTextEndAngle, VZ_EDIT_VALUE, u"PROP_ANGEND", VZ_ROW_READONLY},
};

// The single-line text's ids that the arc text answers with the same meaning.
struct IdAlias {
    int32_t textId, arcTextId;
};
// The point and rotation of a single-line text land on the arc's centre and start direction: a
// write to kPropTextPosX moves centre.x, and one to kPropTextRotation sets angle.
constexpr IdAlias kArcTextAliases[] = {
    {kPropTextStyle, kPropArcTextStyle},          {kPropTextText, kPropArcTextText},
    {kPropTextLength, kPropArcTextChars},         {kPropTextAlign, kPropArcTextAlign},
    {kPropTextHeight, kPropArcTextHeight},        {kPropTextPosX, kPropArcTextXCen},
    {kPropTextPosY, kPropArcTextYCen},            {kPropTextWidthFactor, kPropArcTextWidth},
    {kPropTextRotation, kPropArcTextAngle},       {kPropTextCharSpacing, kPropArcTextSpacing},
};

// An id without an alias comes back unchanged, so the arc text's own ids pass straight through and
// unknown ones reach the caller's default case. Both callers deal with ids below 5100 first, so an
// alias can take effect only for a textId of 5100 or more.
int32_t OwnId(int32_t id) {
    for (const IdAlias& a : kArcTextAliases)
        if (a.textId == id)
            return a.arcTextId;
    return id;
}

}  // namespace

// The static table gives the fixed part of a row; choices that depend on the drawing or the
// language are added afterwards. An index the table lookup refuses gives false before anything is
// added.
bool VzDbArcText::GetPropRow(int index, VzPropItem& row) const {
    if (!SetRowFromTable(kArcTextRows, kOwnRowCount, index, row))
        return false;
    if (row.id == kPropArcTextStyle) {
        AddRecordChoices(row, GetDrawing(), kVzRecTextStyle, false);
        row.SortChoices(GetDrawing());
    } else if (row.id == kPropArcTextAlign) {
        const VzLangTable& lang = EngineLangTable();
        // Left and right stand at the two ends, as kAlignLeft and kAlignRight bound the range
        // SetAlign accepts. Keep this order in step with the alignment numbers.
        row.SetChoiceTexts(lang.Lookup(u"PROP_LEFT"), lang.Lookup(u"PROP_CENTER"), lang.Lookup(u"PROP_RIGHT"));
    }
    return true;
}

// The value is left in the shared exchange object, and the result only tells whether the id was
// known. Which field to read follows from the id: doubleValue for lengths and angles, intValue for
// the count and the alignment, boolValue for the direction.
bool VzDbArcText::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (OwnId(id)) {
    case kPropArcTextStyle:
        if (style_) {
            // The style goes out both as a handle and as a name; PutProp takes either form back,
            // told apart by its kind argument.
            x.handle = style_;
            x.SetText(style_->GetName());
        }
        return true;
    case kPropArcTextText: x.SetText(text_); return true;
    case kPropArcTextDisplay: x.SetText(display_); return true;
    // This counts UTF-16 units, so a surrogate pair would count as two. It is derived from the
    // text and has no case in PutProp.
    case kPropArcTextChars: x.intValue = static_cast<int32_t>(text_.size()); return true;
    case kPropArcTextXCen: x.doubleValue = centre.x; return true;
    case kPropArcTextYCen: x.doubleValue = centre.y; return true;
    case kPropArcTextRadius: x.doubleValue = radius; return true;
    case kPropArcTextAngle: x.doubleValue = angle; return true;
    case kPropArcTextStartAngle: x.doubleValue = GetStartAngle(); return true;
    case kPropArcTextEndAngle: x.doubleValue = GetEndAngle(); return true;
    case kPropArcTextClockwise: x.boolValue = clockwise; return true;
    // The stored number goes out as it is, so a height of 0 stays 0 here, while GetPropText shows
    // it as the by-style text.
    case kPropArcTextHeight: x.doubleValue = height; return true;
    case kPropArcTextWidth: x.doubleValue = widthFactor; return true;
    case kPropArcTextSpacing: x.doubleValue = charSpacing; return true;
    case kPropArcTextAlign: x.intValue = align; return true;
    default: return false;
    }
}

// Only the style looks at kind; for the other own ids the id alone decides which exchange field is
// read. Centre, angle, direction and alignment answer true whatever their setter returned, while
// text, radius, height, width and spacing pass the setter's answer on.
bool VzDbArcText::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (OwnId(id)) {
    case kPropArcTextStyle:
        if (kind == kVzPropHandle) {
            // Only a text style of this drawing (the address is compared, nothing of it is read first).
            VzDrawing* drawing = GetDrawing();
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!record || !drawing || !drawing->TextStyles().IsMember(record))
                return false;
            // Membership in the style table is what justifies the downcast. SetStyle returns false
            // for the style already in use, so its result is not passed on and choosing the same
            // style again still counts as success.
            SetStyle(static_cast<VzDbTextStyle*>(record));
            return true;
        }
        if (kind == kVzPropText)
            return SetStyleByName(x.text);
        return false;
    case kPropArcTextText: return SetText(x.text);
    case kPropArcTextXCen: SetCenterX(x.doubleValue); return true;
    case kPropArcTextYCen: SetCenterY(x.doubleValue); return true;
    case kPropArcTextRadius: return SetRadius(x.doubleValue);
    case kPropArcTextAngle: SetAngle(x.doubleValue); return true;
    case kPropArcTextClockwise: SetClockwise(x.boolValue); return true;
    case kPropArcTextHeight: return SetHeight(x.doubleValue);
    case kPropArcTextWidth: return SetWidthFactor(x.doubleValue);
    case kPropArcTextSpacing: return SetCharSpacing(x.doubleValue);
    case kPropArcTextAlign: SetAlign(x.intValue); return true;
    default: return false;
    }
}

// The switch is on the id itself, without OwnId, so the single-line text's ids are not translated
// here or in SetPropText.
bool VzDbArcText::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    // A height or width factor of 0 is the style's.
    const auto byStyle = [&](double value) {
        // A height of 2.5 is formatted as a length, while 0 gives the by-style text. The width
        // factor goes through the same length formatting.
        return value > 0.0 ? FormatLengthText(drawing, value) : std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE"));
    };
    switch (id) {
    // The style as its run-time serial, the value the style row's choices carry.
    case kPropArcTextStyle: out = style_ ? UInt64ToText(style_->Serial()) : u"0"; return true;
    // Only the shown copy is cut, at 7999 UTF-16 units; text_ keeps its full length. An empty text
    // gives an empty string.
    case kPropArcTextText: out = text_.substr(0, kArcTextMaxPropText); return true;
    case kPropArcTextXCen: out = FormatLengthText(drawing, centre.x); return true;
    case kPropArcTextYCen: out = FormatLengthText(drawing, centre.y); return true;
    case kPropArcTextRadius: out = FormatLengthText(drawing, radius); return true;
    case kPropArcTextSpacing: out = FormatLengthText(drawing, charSpacing); return true;
    case kPropArcTextAngle: out = FormatAngleText(drawing, angle); return true;
    case kPropArcTextStartAngle: out = FormatAngleText(drawing, GetStartAngle()); return true;
    case kPropArcTextEndAngle: out = FormatAngleText(drawing, GetEndAngle()); return true;
    case kPropArcTextClockwise: out = clockwise ? u"1" : u"0"; return true;
    case kPropArcTextAlign: out = IntToText(align); return true;
    case kPropArcTextHeight: out = byStyle(height); return true;
    case kPropArcTextWidth: out = byStyle(widthFactor); return true;
    default: return false;
    }
}

// An own id with a case here answers true even when the setter refuses the value, so the result
// does not say that anything changed. To learn that, read the value back.
bool VzDbArcText::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    // This is the way back from the serial GetPropText writes. A serial for which no style is
    // found leaves the current style in place.
    case kPropArcTextStyle: SetStyleBySerial(static_cast<uint64_t>(TextToInt64(text))); return true;
    case kPropArcTextText: SetText(text); return true;
    case kPropArcTextXCen: SetCenterX(TextToDouble(text)); return true;
    case kPropArcTextYCen: SetCenterY(TextToDouble(text)); return true;
    case kPropArcTextRadius: SetRadius(TextToDouble(text)); return true;
    // "By Style" reads as 0, which is what it means.
    case kPropArcTextHeight: SetHeight(TextToDouble(text)); return true;
    case kPropArcTextWidth: SetWidthFactor(TextToDouble(text)); return true;
    case kPropArcTextSpacing: SetCharSpacing(TextToDouble(text)); return true;
    case kPropArcTextClockwise: SetClockwise(TextToInt64(text) != 0); return true;
    case kPropArcTextAlign: {
        // A number beyond 32 bits must not wrap round into an alignment.
        const int64_t value = TextToInt64(text);
        // For example, 4294967297 cast straight to 32 bits would become 1. Here it fails the range
        // test and goes on as -1, which SetAlign refuses as long as kAlignLeft is above -1.
        SetAlign(value >= kAlignLeft && value <= kAlignRight ? static_cast<int32_t>(value) : -1);
        return true;
    }
    // SetAngle drops a result that is not finite and normalises the rest, so no test is needed
    // here.
    case kPropArcTextAngle: SetAngle(ParseAngleText(GetDrawing(), text)); return true;
    default: return false;
    }
}
