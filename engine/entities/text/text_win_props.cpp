// The property side of the system-font text: its own rows, values through the property exchange and their
// texts in the property window.
#include <iterator>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Feeds the system-font text to the property window and takes edits back. GetPropRow builds the
// rows from this table, GetProp and PutProp carry typed values through the one exchange that
// EnginePropExchange returns, and GetPropText and SetPropText carry values as strings. Writes to
// the text's own values end in its setters, which hold the range checks, so no field is assigned
// here.
constexpr VzPropRowSpec kTextWinRows[] = {
    {0, VZ_EDIT_HEADING, u"PROP_TEXTWIN", 0},
    {VZ_PROP_TEXTWIN_TEXT, VZ_EDIT_TEXT, u"PROP_TEXT_TEXT", 0},
    {VZ_PROP_TEXTWIN_TEXTSTYLE, VZ_EDIT_LIST, u"PROP_TEXTSTYLE", 0},
    {VZ_PROP_TEXTWIN_POSX, VZ_EDIT_VALUE, u"PROP_POSX", 0},
    {VZ_PROP_TEXTWIN_POSY, VZ_EDIT_VALUE, u"PROP_POSY", 0},
    {VZ_PROP_TEXTWIN_ALIGN, VZ_EDIT_LIST, u"PROP_TEXT_ALIGN", 0},
    {VZ_PROP_TEXTWIN_HEIGHT, VZ_EDIT_VALUE, u"PROP_HEIGHT", 0},
    {VZ_PROP_TEXTWIN_ROTATION, VZ_EDIT_VALUE, u"PROP_ROTATION", 0},
    {VZ_PROP_TEXTWIN_W, VZ_EDIT_VALUE, u"PROP_TEXT_W", 0},
};
// GetPropRow passes kOwnRowCount as the table's length, so a row added to the table needs the
// count raised with it.
static_assert(std::size(kTextWinRows) == VzDbTextWin::kOwnRowCount);

// Angle texts longer than this are not angles.
constexpr size_t kTextWinMaxAngleText = 62;

// Stands in for a number where the text has no value of its own: height 0, or a width factor not
// above 0.
std::u16string TextWinByStyleText() { return std::u16string(EngineLangTable().Lookup(u"PROP_BYSTYLE")); }

}  // namespace

bool VzDbTextWin::GetPropRow(int index, VzPropItem& row) const {
    // An index the table does not answer ends here, before row.id is read.
    if (!SetRowFromTable(kTextWinRows, kOwnRowCount, index, row))
        return false;
    if (row.id == VZ_PROP_TEXTWIN_TEXTSTYLE) {
        AddRecordChoices(row, GetDrawing(), kVzRecTextStyle, false);
        row.SortChoices(GetDrawing());
    } else if (row.id == VZ_PROP_TEXTWIN_ALIGN) {
        // The upper bound is included: the list offers exactly the codes SetAlign accepts.
        for (int32_t code = 0; code <= kMaxAlign; ++code)
            row.AddChoice(code);
    }
    return true;
}

// Answers through the exchange, so the caller must read the field that belongs to the id, and read
// it before the exchange is used again. An id of this class must be 5100 or more: a smaller one
// goes to the base entity and does not reach the switch.
bool VzDbTextWin::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_TEXTWIN_TEXTSTYLE:
        // A text without a style gives a null handle and an empty name.
        x.handle = style_;
        x.SetText(style_ ? style_->GetName() : std::u16string());
        return true;
    case VZ_PROP_TEXTWIN_TEXT: x.SetText(text_); return true;
    case VZ_PROP_TEXTWIN_DISPTEXT: x.SetText(GetDisplayText()); return true;
    // Counts UTF-16 units, not characters: a character stored as a surrogate pair counts as 2.
    case VZ_PROP_TEXTWIN_NCHARS: x.intValue = static_cast<int32_t>(text_.size()); return true;
    case VZ_PROP_TEXTWIN_ALIGN: x.intValue = align; return true;
    case VZ_PROP_TEXTWIN_POSX: x.doubleValue = position.x; return true;
    case VZ_PROP_TEXTWIN_POSY: x.doubleValue = position.y; return true;
    case VZ_PROP_TEXTWIN_HEIGHT: x.doubleValue = height; return true;
    case VZ_PROP_TEXTWIN_LBLDX: x.intValue = labelDx; return true;
    case VZ_PROP_TEXTWIN_LBLDY: x.intValue = labelDy; return true;
    case VZ_PROP_TEXTWIN_W: x.doubleValue = widthFactor; return true;
    case VZ_PROP_TEXTWIN_ROTATION: x.doubleValue = rotation; return true;
    default: return false;
    }
}

// Takes the value the caller left in the exchange; kind tells which form it has. The result is the
// setter's own, so false also means a value out of range. The displayed text and the character
// count can be read through GetProp but have no case here.
bool VzDbTextWin::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_TEXTWIN_TEXTSTYLE: {
        VzDbTextStyle* style = StyleFromPropPut(*this, kind);
        // Without a style to assign, the text keeps the one it has.
        if (!style)
            return false;
        SetStyle(style);
        return true;
    }
    case VZ_PROP_TEXTWIN_TEXT:
        if (kind != kVzPropText)
            return false;
        return SetText(x.text);
    case VZ_PROP_TEXTWIN_ALIGN: return SetAlign(x.IntOf(kind));
    case VZ_PROP_TEXTWIN_POSX: return SetX(x.NumberOf(kind));
    case VZ_PROP_TEXTWIN_POSY: return SetY(x.NumberOf(kind));
    case VZ_PROP_TEXTWIN_HEIGHT: return SetHeight(x.NumberOf(kind));
    case VZ_PROP_TEXTWIN_LBLDX: return SetLabelOffsetX(x.IntOf(kind));
    case VZ_PROP_TEXTWIN_LBLDY: return SetLabelOffsetY(x.IntOf(kind));
    case VZ_PROP_TEXTWIN_W: return SetWidthFactor(x.NumberOf(kind));
    case VZ_PROP_TEXTWIN_ROTATION: return SetRotation(x.NumberOf(kind));
    default: return false;
    }
}

// The style is given by its serial number, not its name, to match what SetPropText reads; "0"
// means no style.
bool VzDbTextWin::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_TEXTWIN_TEXTSTYLE: out = style_ ? UInt64ToText(style_->Serial()) : u"0"; return true;
    case VZ_PROP_TEXTWIN_TEXT: out = text_; return true;
    case VZ_PROP_TEXTWIN_ALIGN: out = IntToText(align); return true;
    case VZ_PROP_TEXTWIN_POSX: out = FormatLengthText(drawing, position.x); return true;
    case VZ_PROP_TEXTWIN_POSY: out = FormatLengthText(drawing, position.y); return true;
    // Only exactly 0 reads as "by style"; a label's negative height is formatted as it is stored.
    case VZ_PROP_TEXTWIN_HEIGHT: out = height != 0.0 ? FormatLengthText(drawing, height) : TextWinByStyleText(); return true;
    case VZ_PROP_TEXTWIN_W: out = widthFactor > 0.0 ? FormatLengthText(drawing, widthFactor) : TextWinByStyleText(); return true;
    case VZ_PROP_TEXTWIN_ROTATION: out = FormatAngleText(drawing, rotation); return true;
    default: return false;
    }
}

// True means that the id is known, not that the value was taken: the setters' results are dropped,
// and a refused value leaves the old one in place. PutProp is the way to learn of a refusal.
bool VzDbTextWin::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_TEXTWIN_TEXTSTYLE: SetStyleBySerial(static_cast<uint64_t>(TextToInt64(text))); return true;
    case VZ_PROP_TEXTWIN_TEXT: SetText(text); return true;
    case VZ_PROP_TEXTWIN_ALIGN: {
        // A number beyond the codes must not wrap into one.
        const int64_t code = TextToInt64(text);
        // Cast straight to 32 bits, 4294967297 would become 1, a valid code. Numbers out of range
        // are passed as -1 instead, which SetAlign refuses.
        SetAlign(code >= 0 && code <= kMaxAlign ? static_cast<int32_t>(code) : -1);
        return true;
    }
    case VZ_PROP_TEXTWIN_POSX: SetX(TextToDouble(text)); return true;
    case VZ_PROP_TEXTWIN_POSY: SetY(TextToDouble(text)); return true;
    case VZ_PROP_TEXTWIN_HEIGHT: SetHeight(TextToDouble(text)); return true;
    case VZ_PROP_TEXTWIN_W: SetWidthFactor(TextToDouble(text)); return true;
    case VZ_PROP_TEXTWIN_ROTATION:
        // Only the first 62 characters reach the parser; a shorter text is passed whole.
        SetRotation(ParseAngleText(GetDrawing(), text.substr(0, kTextWinMaxAngleText)));
        return true;
    default: return false;
    }
}
