// The property side of the leader: its own rows, values through the property exchange and their texts in
// the property window.
#include "entities/annotation/leader.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

// The row index is the position in this table, heading first, and GetOwnPropRowCount() reports
// kOwnRowCount, so a new row needs that constant raised too. The landing's end points and the text
// block's width and height have no row: the layout computes them, and they can only be read,
// through GetProp().
constexpr VzPropRowSpec kLeaderRows[VzDbLeader::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_LEADER", 0},
    {VZ_PROP_LDR_TEXT, VZ_EDIT_TEXT, u"PROP_LDR_TEXT", 0},
    {VZ_PROP_LDR_DIMSTYLE, VZ_EDIT_LIST, u"PROP_DIMSTYLE", 0},
    {VZ_PROP_LDR_ALIGN, VZ_EDIT_TOGGLE, u"PROP_LDR_ALIGN", 0},
    {VZ_PROP_LDR_P0X, VZ_EDIT_VALUE, u"PROP_LDR_P0X", 0},
    {VZ_PROP_LDR_P0Y, VZ_EDIT_VALUE, u"PROP_LDR_P0Y", 0},
    {VZ_PROP_LDR_TPX, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0},
    {VZ_PROP_LDR_TPY, VZ_EDIT_VALUE, u"PROP_DIM_TPY", 0},
    {VZ_PROP_LDR_LDIST, VZ_EDIT_VALUE, u"PROP_LDR_LDIST", 0},
    {VZ_PROP_LDR_LDIR, VZ_EDIT_TOGGLE, u"PROP_LDR_LDIR", 0},
    {VZ_PROP_LDR_LATT, VZ_EDIT_TOGGLE, u"PROP_LDR_LATT", 0},
};

// An empty third key makes a choice of two: it is passed on as an empty text and not looked up in
// the language table.
void SetChoiceKeys(VzPropItem& row, std::u16string_view a, std::u16string_view b, std::u16string_view c) {
    const VzLangTable& lang = EngineLangTable();
    row.SetChoiceTexts(lang.Lookup(a), lang.Lookup(b), c.empty() ? std::u16string_view() : lang.Lookup(c));
}

}  // namespace

// The table fills the fixed part of the row; the switch then adds the choices of the list and
// toggle rows. An index the table does not accept fails before the row's id is read.
bool VzDbLeader::GetPropRow(int index, VzPropItem& row) const {
    if (!SetRowFromTable(kLeaderRows, kOwnRowCount, index, row))
        return false;
    switch (row.id) {
    case VZ_PROP_LDR_DIMSTYLE:
        // The drawing's dimension styles in table order.
        AddRecordChoices(row, GetDrawing(), kVzRecDimStyle, false);
        break;
    // The order of the keys follows the stored values, 0 centre, 1 left, 2 right; the two flags
    // below likewise put the text for a clear bit first.
    case VZ_PROP_LDR_ALIGN: SetChoiceKeys(row, u"PROP_CENTER", u"PROP_LEFT", u"PROP_RIGHT"); break;
    case VZ_PROP_LDR_LDIR: SetChoiceKeys(row, u"PROP_LDR_HOR", u"PROP_LDR_VERT", u""); break;
    case VZ_PROP_LDR_LATT: SetChoiceKeys(row, u"PROP_LDR_CENTER", u"PROP_LDR_CORNER", u""); break;
    default: break;
    }
    return true;
}

// Leaves the value in the engine's shared exchange, in the field that fits the property's type, so
// a caller must take it before the next property call overwrites it.
bool VzDbLeader::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LDR_DIMSTYLE: return GetDimProp(id);
    case VZ_PROP_LDR_TEXT: x.SetText(Text()); return true;
    case VZ_PROP_LDR_ALIGN: x.intValue = align_; return true;
    case VZ_PROP_LDR_TPX: x.doubleValue = textPoint_.x; return true;
    case VZ_PROP_LDR_TPY: x.doubleValue = textPoint_.y; return true;
    case VZ_PROP_LDR_P0X: x.doubleValue = arrowPoint_.x; return true;
    case VZ_PROP_LDR_P0Y: x.doubleValue = arrowPoint_.y; return true;
    // The landing points, like the block's width and height below, come from the last layout.
    // After a setter has marked the leader changed they stay at their old values until Update()
    // runs.
    case VZ_PROP_LDR_LEX: x.doubleValue = landingEnd_.x; return true;
    case VZ_PROP_LDR_LEY: x.doubleValue = landingEnd_.y; return true;
    case VZ_PROP_LDR_LSX: x.doubleValue = landingStart_.x; return true;
    case VZ_PROP_LDR_LSY: x.doubleValue = landingStart_.y; return true;
    case VZ_PROP_LDR_LDIST: x.doubleValue = landingDistance_; return true;
    case VZ_PROP_LDR_LDIR: x.SetBool(IsVerticalLanding()); return true;
    case VZ_PROP_LDR_LATT: x.SetBool(IsCornerAttach()); return true;
    case VZ_PROP_LDR_TW: x.doubleValue = blockWidth; return true;
    case VZ_PROP_LDR_TH: x.doubleValue = blockHeight; return true;
    default: return false;
    }
}

// Reads the new value from the shared exchange. Text, justification and landing distance return
// the setter's own answer, so a refused value gives false; points and flags return true whatever
// the setter says.
bool VzDbLeader::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_LDR_DIMSTYLE: return PutDimProp(id, kind);
    case VZ_PROP_LDR_TEXT: return SetText(x.text);
    case VZ_PROP_LDR_ALIGN: return SetAlign(x.intValue);
    // A point is set one coordinate at a time, the other taken from the present point: with the
    // text point at (10, 5), a value of 12 here calls SetTextPoint with (12, 5).
    case VZ_PROP_LDR_TPX: SetTextPoint(CGePoint{x.doubleValue, textPoint_.y}); return true;
    case VZ_PROP_LDR_TPY: SetTextPoint(CGePoint{textPoint_.x, x.doubleValue}); return true;
    case VZ_PROP_LDR_P0X: SetStartPoint(CGePoint{x.doubleValue, arrowPoint_.y}); return true;
    case VZ_PROP_LDR_P0Y: SetStartPoint(CGePoint{arrowPoint_.x, x.doubleValue}); return true;
    case VZ_PROP_LDR_LDIST: return SetLandingDist(x.doubleValue);
    case VZ_PROP_LDR_LDIR: SetLandingDir(x.boolValue); return true;
    case VZ_PROP_LDR_LATT: SetLandingAttach(x.boolValue); return true;
    default: return false;
    }
}

// The texts use the form SetPropText() reads back: justification as its number, flags as 1 or 0,
// and lengths formatted by the drawing.
bool VzDbLeader::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case VZ_PROP_LDR_DIMSTYLE: return GetDimPropText(id, out);
    case VZ_PROP_LDR_TEXT: out = Text().substr(0, VzPropExchange::kMaxText - 1); return true;
    case VZ_PROP_LDR_ALIGN: out = IntToText(align_); return true;
    case VZ_PROP_LDR_TPX: out = FormatLengthText(drawing, textPoint_.x); return true;
    case VZ_PROP_LDR_TPY: out = FormatLengthText(drawing, textPoint_.y); return true;
    case VZ_PROP_LDR_P0X: out = FormatLengthText(drawing, arrowPoint_.x); return true;
    case VZ_PROP_LDR_P0Y: out = FormatLengthText(drawing, arrowPoint_.y); return true;
    case VZ_PROP_LDR_LDIST: out = FormatLengthText(drawing, landingDistance_); return true;
    case VZ_PROP_LDR_LDIR: out = IsVerticalLanding() ? u"1" : u"0"; return true;
    case VZ_PROP_LDR_LATT: out = IsCornerAttach() ? u"1" : u"0"; return true;
    default: return false;
    }
}

// Here true means that the id is known, not that the value was taken: the leader's own setters may
// refuse it and the result is still true, unlike in PutProp().
bool VzDbLeader::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_LDR_DIMSTYLE: return SetDimPropText(id, text);
    case VZ_PROP_LDR_TEXT: SetText(text); return true;
    case VZ_PROP_LDR_ALIGN: {
        const int64_t v = TextToInt64(text);
        // The range is checked on the 64-bit number, before narrowing: 4294967297 cast straight to
        // 32 bits would become 1 and pass as left. Anything outside 0 to 2 becomes -1, which
        // SetAlign() refuses, so the old justification stays.
        SetAlign(v >= 0 && v <= kMaxAlign ? static_cast<int32_t>(v) : -1);
        return true;
    }
    case VZ_PROP_LDR_TPX: SetTextPoint(CGePoint{TextToDouble(text), textPoint_.y}); return true;
    case VZ_PROP_LDR_TPY: SetTextPoint(CGePoint{textPoint_.x, TextToDouble(text)}); return true;
    case VZ_PROP_LDR_P0X: SetStartPoint(CGePoint{TextToDouble(text), arrowPoint_.y}); return true;
    case VZ_PROP_LDR_P0Y: SetStartPoint(CGePoint{arrowPoint_.x, TextToDouble(text)}); return true;
    // A negative length is refused by the setter, and the landing keeps its former distance.
    case VZ_PROP_LDR_LDIST: SetLandingDist(TextToDouble(text)); return true;
    case VZ_PROP_LDR_LDIR: SetLandingDir(TextToInt64(text) != 0); return true;
    case VZ_PROP_LDR_LATT: SetLandingAttach(TextToInt64(text) != 0); return true;
    default: return false;
    }
}
