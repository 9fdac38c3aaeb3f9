// The property side of the barcode: its own rows (which change with the symbology), values through the
// property exchange and their texts.
#include <algorithm>
#include <iterator>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/text/text_style_ref.h"
#include "foundation/barcode/barcode_types.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

// Describes the barcode's property rows and moves their values in and out, either typed through
// the shared property exchange or as text. A row index is first turned into a property id, from
// nine fixed rows followed by a table chosen by typeCode. That id then selects a case in the typed
// pair GetProp and PutProp or in the text pair GetPropText and SetPropText; ids under 5100 go to
// the base entity instead. Reads take the members directly, while writes go through the barcode's
// setters, apart from the check character flag, which is set in place.
constexpr size_t kMaxAngleText = 62;
// Limits only what a read hands out: GetProp and GetPropText cut the code to this many UTF-16
// units, while the stored text and the character count keep the full length.
constexpr size_t kMaxCodeText = 7999;
// The first of three consecutive group numbers: 15 heads the position rows, 16 the parameters and
// 17 the text rows.
constexpr int32_t kBarcodeGroup = 15;


// Row kinds beyond the plain value row.
enum : int { kPlain = 0, kReadOnly = 1, kGroup = 2, kToggle = 3, kShowText = 4, kAlign = 5, kStyle = 6, kEcLevel = 7 };

// One row of a symbology's table. The id is the property that the value functions switch on, and
// is 0 for a heading, which has no value; the kind picks the case in GetPropRow that builds the
// row. The order in a table is the order of the row indices.
struct BarcodeRow {
    int32_t id;
    std::u16string_view key;
    int kind;
};

// Rows 9 on, by symbology.
constexpr BarcodeRow kCode39Rows[] = {
    {VZ_PROP_BARC_CHECKSUM, u"PROP_BARC_CHECKSUM", kToggle}, {VZ_PROP_BARC_NCHARS, u"PROP_BARC_NCHARS", kReadOnly},
    {VZ_PROP_BARC_NBARS, u"PROP_BARC_NBARS", kReadOnly},     {VZ_PROP_BARC_NARSIZE, u"PROP_BARC_NARSIZE", kReadOnly},
    {VZ_PROP_BARC_WIDERATIO, u"PROP_BARC_WIDERATIO", kPlain}, {VZ_PROP_BARC_QZONE, u"PROP_BARC_QZONE", kPlain},
    {VZ_PROP_BARC_OFFSET, u"PROP_BARC_OFFSET", kPlain},       {VZ_PROP_BARC_INVERT, u"PROP_BARC_INVERT", kToggle},
    {0, u"PROP_BARC_TEXT", kGroup},                          {VZ_PROP_BARC_SHOWTEXT, u"PROP_BARC_SHOWTEXT", kShowText},
    {VZ_PROP_BARC_TEXTSTYLE, u"PROP_TEXTSTYLE", kStyle},     {VZ_PROP_BARC_TEXTHEIGHT, u"PROP_HEIGHT", kPlain},
    {VZ_PROP_BARC_TEXT_W, u"PROP_TEXT_W", kPlain},           {VZ_PROP_BARC_TEXT_CSPACE, u"PROP_TEXT_CSPACE", kPlain},
    {VZ_PROP_BARC_TEXT_ALIGN, u"PROP_TEXT_ALIGN", kAlign},
};
// Differs from the Code 39 table by having neither the check character toggle nor the wide bar
// ratio.
constexpr BarcodeRow kCode128Rows[] = {
    {VZ_PROP_BARC_NCHARS, u"PROP_BARC_NCHARS", kReadOnly},   {VZ_PROP_BARC_NBARS, u"PROP_BARC_NBARS", kReadOnly},
    {VZ_PROP_BARC_NARSIZE, u"PROP_BARC_NARSIZE", kReadOnly}, {VZ_PROP_BARC_QZONE, u"PROP_BARC_QZONE", kPlain},
    {VZ_PROP_BARC_OFFSET, u"PROP_BARC_OFFSET", kPlain},       {VZ_PROP_BARC_INVERT, u"PROP_BARC_INVERT", kToggle},
    {0, u"PROP_BARC_TEXT", kGroup},                          {VZ_PROP_BARC_SHOWTEXT, u"PROP_BARC_SHOWTEXT", kShowText},
    {VZ_PROP_BARC_TEXTSTYLE, u"PROP_TEXTSTYLE", kStyle},     {VZ_PROP_BARC_TEXTHEIGHT, u"PROP_HEIGHT", kPlain},
    {VZ_PROP_BARC_TEXT_W, u"PROP_TEXT_W", kPlain},           {VZ_PROP_BARC_TEXT_CSPACE, u"PROP_TEXT_CSPACE", kPlain},
    {VZ_PROP_BARC_TEXT_ALIGN, u"PROP_TEXT_ALIGN", kAlign},
};
// The text rows here leave out the width factor and the alignment that the other linear tables
// offer.
constexpr BarcodeRow kEanRows[] = {
    {VZ_PROP_BARC_NCHARS, u"PROP_BARC_NCHARS", kReadOnly},   {VZ_PROP_BARC_NBARS, u"PROP_BARC_NBARS", kReadOnly},
    {VZ_PROP_BARC_NARSIZE, u"PROP_BARC_NARSIZE", kReadOnly}, {VZ_PROP_BARC_QZONE, u"PROP_BARC_QZONE", kPlain},
    {VZ_PROP_BARC_OFFSET, u"PROP_BARC_OFFSET", kPlain},       {VZ_PROP_BARC_INVERT, u"PROP_BARC_INVERT", kToggle},
    {0, u"PROP_BARC_TEXT", kGroup},                          {VZ_PROP_BARC_SHOWTEXT, u"PROP_BARC_SHOWTEXT", kShowText},
    {VZ_PROP_BARC_TEXTSTYLE, u"PROP_TEXTSTYLE", kStyle},     {VZ_PROP_BARC_TEXTHEIGHT, u"PROP_HEIGHT", kPlain},
    {VZ_PROP_BARC_TEXT_CSPACE, u"PROP_TEXT_CSPACE", kPlain},
};
// Has the wide bar ratio like Code 39, but no check character toggle.
constexpr BarcodeRow kItfRows[] = {
    {VZ_PROP_BARC_NCHARS, u"PROP_BARC_NCHARS", kReadOnly},   {VZ_PROP_BARC_NBARS, u"PROP_BARC_NBARS", kReadOnly},
    {VZ_PROP_BARC_NARSIZE, u"PROP_BARC_NARSIZE", kReadOnly}, {VZ_PROP_BARC_WIDERATIO, u"PROP_BARC_WIDERATIO", kPlain},
    {VZ_PROP_BARC_QZONE, u"PROP_BARC_QZONE", kPlain},         {VZ_PROP_BARC_OFFSET, u"PROP_BARC_OFFSET", kPlain},
    {VZ_PROP_BARC_INVERT, u"PROP_BARC_INVERT", kToggle},     {0, u"PROP_BARC_TEXT", kGroup},
    {VZ_PROP_BARC_SHOWTEXT, u"PROP_BARC_SHOWTEXT", kShowText}, {VZ_PROP_BARC_TEXTSTYLE, u"PROP_TEXTSTYLE", kStyle},
    {VZ_PROP_BARC_TEXTHEIGHT, u"PROP_HEIGHT", kPlain},       {VZ_PROP_BARC_TEXT_W, u"PROP_TEXT_W", kPlain},
    {VZ_PROP_BARC_TEXT_CSPACE, u"PROP_TEXT_CSPACE", kPlain}, {VZ_PROP_BARC_TEXT_ALIGN, u"PROP_TEXT_ALIGN", kAlign},
};
// Two-dimensional symbols have no text group. The module width keeps its id VZ_PROP_BARC_NARSIZE
// but is labelled as the cell size, so the value functions need no separate case for it.
constexpr BarcodeRow kQrRows[] = {
    {VZ_PROP_BARC_NCHARS, u"PROP_BARC_NCHARS", kReadOnly},   {VZ_PROP_BARC_ECLEVEL, u"PROP_BARC_ECLEVEL", kEcLevel},
    {VZ_PROP_BARC_MASKPAT, u"PROP_BARC_MASKPAT", kReadOnly}, {VZ_PROP_BARC_DATATYPE, u"PROP_BARC_DATATYPE", kReadOnly},
    {VZ_PROP_BARC_SIZE, u"PROP_BARC_SIZE", kReadOnly},       {VZ_PROP_BARC_NUBITS, u"PROP_BARC_NUBITS", kReadOnly},
    {VZ_PROP_BARC_NARSIZE, u"PROP_BARC_CELLSIZE", kReadOnly}, {VZ_PROP_BARC_QZONE, u"PROP_BARC_QZONE", kPlain},
    {VZ_PROP_BARC_OFFSET, u"PROP_BARC_OFFSET", kPlain},       {VZ_PROP_BARC_INVERT, u"PROP_BARC_INVERT", kToggle},
};
// The QR rows without the error correction level, the mask and the data type.
constexpr BarcodeRow kDataMatrixRows[] = {
    {VZ_PROP_BARC_NCHARS, u"PROP_BARC_NCHARS", kReadOnly},   {VZ_PROP_BARC_SIZE, u"PROP_BARC_SIZE", kReadOnly},
    {VZ_PROP_BARC_NUBITS, u"PROP_BARC_NUBITS", kReadOnly},   {VZ_PROP_BARC_NARSIZE, u"PROP_BARC_CELLSIZE", kReadOnly},
    {VZ_PROP_BARC_QZONE, u"PROP_BARC_QZONE", kPlain},         {VZ_PROP_BARC_OFFSET, u"PROP_BARC_OFFSET", kPlain},
    {VZ_PROP_BARC_INVERT, u"PROP_BARC_INVERT", kToggle},
};

// A view of one of the constant tables above, which live as long as the program, so it can be
// copied freely. A null rows pointer means that the type code has no table.
struct RowTable {
    const BarcodeRow* rows;
    int count;
};

// Similar symbologies share a table, and the count is taken from the array itself, so adding a row
// to a table needs no other change here. A code without a case gives a null table, which leaves
// the barcode with no own rows at all, not even the fixed ones.
RowTable RowsOf(int64_t code) {
    switch (code) {
    case kBarcodeCode39: return {kCode39Rows, static_cast<int>(std::size(kCode39Rows))};
    case kBarcodeCode93:
    case kBarcodeCode128: return {kCode128Rows, static_cast<int>(std::size(kCode128Rows))};
    case kBarcodeEan13:
    case kBarcodeEan8: return {kEanRows, static_cast<int>(std::size(kEanRows))};
    case kBarcodeItf: return {kItfRows, static_cast<int>(std::size(kItfRows))};
    case kBarcodeQr:
    case kBarcodeMicroQr: return {kQrRows, static_cast<int>(std::size(kQrRows))};
    case kBarcodeDataMatrix:
    case kBarcodeDataMatrixRect: return {kDataMatrixRows, static_cast<int>(std::size(kDataMatrixRows))};
    default: return {nullptr, 0};
    }
}

std::u16string IntText(int64_t v) { return IntToText(v); }

}  // namespace

// Gives an empty view when the code is not in the type table; the sign has to be tested before the
// cast, since a negative row would become a huge index.
std::u16string_view BarcodeTypeName(int64_t code) {
    const int i = BarcodeTypeRow(code);
    return i < 0 ? std::u16string_view() : kBarcodeTypes[static_cast<size_t>(i)].name;
}

// The 9 counts the fixed rows, cases 0 to 8 of GetPropRow, and must change together with them. A
// QR code has 10 table rows and so reports 19; a Data Matrix has 7 and reports 16.
int VzDbBarcode::GetOwnPropRowCount() const {
    const RowTable t = RowsOf(typeCode);
    return t.rows ? 9 + t.count : 0;
}

// Builds the row for one index from 0 up to GetOwnPropRowCount() - 1 and returns false outside
// that range, leaving the row untouched. It fills in the label, the kind of editor and the
// choices; the value itself is fetched separately by the row's id.
bool VzDbBarcode::GetPropRow(int index, VzPropItem& row) const {
    const RowTable t = RowsOf(typeCode);
    if (!t.rows || index < 0 || index >= 9 + t.count)
        return false;
    const bool is2D = Is2D();
    switch (index) {
    case 0: SetHeadingRow(row, u"PROP_BARC_POS", kBarcodeGroup); return true;
    case 1: SetRow(row, VZ_PROP_BARC_XCEN, VZ_EDIT_VALUE, u"PROP_XCEN"); return true;
    case 2: SetRow(row, VZ_PROP_BARC_YCEN, VZ_EDIT_VALUE, u"PROP_YCEN"); return true;
    case 3: SetRow(row, VZ_PROP_BARC_WIDTH, VZ_EDIT_VALUE, u"PROP_WIDTH"); return true;
    // The height of a two-dimensional symbol follows its width, so its row is shown read-only. The
    // flag concerns the row alone: PutProp and SetPropText still accept a height and scale the
    // width with it.
    case 4: SetRow(row, VZ_PROP_BARC_HEIGHT, VZ_EDIT_VALUE, u"PROP_HEIGHT", is2D ? VZ_ROW_READONLY : 0u); return true;
    case 5: SetRow(row, VZ_PROP_BARC_ROTATION, VZ_EDIT_VALUE, u"PROP_ROTATION"); return true;
    case 6: SetHeadingRow(row, u"PROP_BARC_PRM", kBarcodeGroup + 1); return true;
    // The type row is flagged for a rebuild because another type can bring another table, and with
    // it other rows. Its choices are positions in kBarcodeTypes, the same numbers that GetPropText
    // returns and SetPropText expects, not type codes.
    case 7:
        SetRow(row, VZ_PROP_BARC_TYPE, VZ_EDIT_LIST, u"PROP_BARC_TYPE", VZ_ROW_REBUILD);
        for (size_t i = 0; i < kBarcodeTypes.size(); ++i)
            row.AddChoice(static_cast<int64_t>(i));
        return true;
    case 8: SetRow(row, VZ_PROP_BARC_CODE, is2D ? VZ_EDIT_TEXT : VZ_EDIT_VALUE, u"PROP_BARC_CODE"); return true;
    default: break;
    }
    // The range check above keeps this subtraction inside the table: index 9 is its first row and
    // index 9 + count - 1 its last.
    const BarcodeRow& r = t.rows[index - 9];
    switch (r.kind) {
    case kGroup: SetHeadingRow(row, r.key, kBarcodeGroup + 2); return true;
    case kReadOnly: SetRow(row, r.id, VZ_EDIT_VALUE, r.key, VZ_ROW_READONLY); return true;
    case kToggle:
        SetRow(row, r.id, VZ_EDIT_TOGGLE, r.key);
        SetYesNoChoices(row);
        return true;
    case kShowText:
        SetRow(row, r.id, VZ_EDIT_TOGGLE, r.key);
        SetYesNoChoices(row);
        std::swap(row.choiceText[0], row.choiceText[1]);  // 0 = the text is shown
        return true;
    // The order of the three texts is the meaning of the stored value: 0 is left, 1 is centre and
    // 2 is right, which is also the range SetTextAlign accepts.
    case kAlign:
        SetRow(row, r.id, VZ_EDIT_TOGGLE, r.key);
        row.SetChoiceTexts(EngineLangTable().Lookup(u"PROP_LEFT"), EngineLangTable().Lookup(u"PROP_CENTER"),
                           EngineLangTable().Lookup(u"PROP_RIGHT"));
        return true;
    // The styles come from the drawing, so the list is collected anew for each request and sorted
    // once all choices are in.
    case kStyle:
        SetRow(row, r.id, VZ_EDIT_LIST, r.key);
        AddRecordChoices(row, GetDrawing(), kVzRecTextStyle, false);
        row.SortChoices(GetDrawing());
        return true;
    case kEcLevel:
        SetRow(row, r.id, VZ_EDIT_LIST, r.key);
        // The choices are the stored level values themselves, so no translation is needed between
        // this list and ecLevel.
        for (int64_t level = 0; level <= 3; ++level)
            row.AddChoice(level);
        return true;
    default: SetRow(row, r.id, VZ_EDIT_VALUE, r.key); return true;
    }
}

// Puts the value into the shared exchange, in the member that suits the property's type. The
// caller must read that same member, because the others are not reset here and may still hold
// something from an earlier call. False means that the id has no case.
bool VzDbBarcode::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_BARC_XCEN: x.doubleValue = geom_.cx; return true;
    case VZ_PROP_BARC_YCEN: x.doubleValue = geom_.cy; return true;
    case VZ_PROP_BARC_WIDTH: x.doubleValue = geom_.width; return true;
    case VZ_PROP_BARC_HEIGHT: x.doubleValue = geom_.height; return true;
    case VZ_PROP_BARC_ROTATION: x.doubleValue = geom_.rotation; return true;
    // The exchange carries the type code itself, and PutProp takes a code back; only the text
    // functions work with positions in the type table.
    case VZ_PROP_BARC_TYPE: x.intValue = static_cast<int32_t>(typeCode); return true;
    case VZ_PROP_BARC_CODE: x.SetText(std::u16string_view(text).substr(0, kMaxCodeText)); return true;
    case VZ_PROP_BARC_CHECKSUM: x.SetBool(checkCharFlag); return true;
    // Counts UTF-16 units of the whole stored code, so it can exceed the length of the text
    // returned for the code itself.
    case VZ_PROP_BARC_NCHARS: x.intValue = static_cast<int32_t>(text.size()); return true;
    case VZ_PROP_BARC_NUBITS: x.intValue = static_cast<int32_t>(freeBits); return true;
    case VZ_PROP_BARC_NARSIZE: x.doubleValue = moduleWidth; return true;
    case VZ_PROP_BARC_WIDERATIO: x.doubleValue = wideRatio; return true;
    case VZ_PROP_BARC_QZONE: x.doubleValue = quietZone; return true;
    case VZ_PROP_BARC_OFFSET: x.doubleValue = offset; return true;
    case VZ_PROP_BARC_INVERT: x.SetBool(invert); return true;
    // True means that the text is hidden, as in SetShowText and in the text form, where hidden is
    // 1.
    case VZ_PROP_BARC_SHOWTEXT: x.SetBool(textHidden_ != 0); return true;
    // Without a style both parts are still written, as a null handle and an empty name, so that no
    // earlier style remains in the exchange.
    case VZ_PROP_BARC_TEXTSTYLE:
        x.handle = style_;
        x.SetText(style_ ? std::u16string_view(style_->GetName()) : std::u16string_view());
        return true;
    case VZ_PROP_BARC_TEXTHEIGHT: x.doubleValue = textHeight_; return true;
    case VZ_PROP_BARC_TEXT_W: x.doubleValue = textWidth_; return true;
    case VZ_PROP_BARC_TEXT_CSPACE: x.doubleValue = charSpacing_; return true;
    case VZ_PROP_BARC_TEXT_ALIGN: x.intValue = textAlign_; return true;
    case VZ_PROP_BARC_ECLEVEL: x.intValue = static_cast<int32_t>(ecLevel); return true;
    case VZ_PROP_BARC_MASKPAT: x.intValue = static_cast<int32_t>(mask); return true;
    case VZ_PROP_BARC_DATATYPE: x.intValue = static_cast<int32_t>(dataMode); return true;
    // Gives both forms at once, the version as a number and the readable size as text.
    case VZ_PROP_BARC_SIZE:
        x.intValue = static_cast<int32_t>(version);
        x.SetText(GetSizeText());
        return true;
    case VZ_PROP_BARC_NBARS: x.intValue = static_cast<int32_t>(barCount); return true;
    case VZ_PROP_BARC_NROWS: x.intValue = static_cast<int32_t>(rows); return true;
    default: return false;
    }
}

// Expects the caller to have filled the exchange member that belongs to the property. True says
// that the id can be written, not that the value was taken: a setter may refuse a value out of
// range, and its result is not passed on.
bool VzDbBarcode::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_BARC_XCEN: SetCenterX(x.doubleValue); return true;
    case VZ_PROP_BARC_YCEN: SetCenterY(x.doubleValue); return true;
    case VZ_PROP_BARC_WIDTH: SetWidth(x.doubleValue); return true;
    case VZ_PROP_BARC_HEIGHT: SetHeight(x.doubleValue); return true;
    case VZ_PROP_BARC_ROTATION: SetRotation(x.doubleValue); return true;
    case VZ_PROP_BARC_TYPE: SetType(x.intValue); return true;
    case VZ_PROP_BARC_CODE: SetCode(x.text); return true;
    case VZ_PROP_BARC_CHECKSUM: checkCharFlag = x.boolValue; MarkChanged(); return true;
    case VZ_PROP_BARC_WIDERATIO: SetWideRatio(x.doubleValue); return true;
    case VZ_PROP_BARC_QZONE: SetQuietZone(x.doubleValue); return true;
    case VZ_PROP_BARC_OFFSET: SetOffset(x.doubleValue); return true;
    case VZ_PROP_BARC_INVERT: SetInvert(x.boolValue); return true;
    case VZ_PROP_BARC_SHOWTEXT: SetShowText(x.boolValue); return true;
    case VZ_PROP_BARC_TEXTSTYLE:
        // When no style can be found from the exchange, the current one stays.
        if (VzDbTextStyle* style = StyleFromPropPut(*this, kind))
            SetTextStyle(style);
        return true;
    case VZ_PROP_BARC_TEXTHEIGHT: SetTextHeight(x.doubleValue); return true;
    case VZ_PROP_BARC_TEXT_W: SetTextWidthFactor(x.doubleValue); return true;
    case VZ_PROP_BARC_TEXT_CSPACE: SetTextCharSpacing(x.doubleValue); return true;
    case VZ_PROP_BARC_TEXT_ALIGN: SetTextAlign(x.intValue); return true;
    case VZ_PROP_BARC_ECLEVEL: SetEcLevel(x.intValue); return true;
    default: return false;  // the results of encoding are read-only
    }
}

// Lengths and angles are formatted for the drawing, flags become 1 or 0, and lists give the number
// of the choice. Mask, data mode and size are given as readable texts here, where GetProp supplies
// their numbers.
bool VzDbBarcode::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* d = GetDrawing();
    switch (id) {
    case VZ_PROP_BARC_XCEN: out = FormatLengthText(d, geom_.cx); return true;
    case VZ_PROP_BARC_YCEN: out = FormatLengthText(d, geom_.cy); return true;
    case VZ_PROP_BARC_WIDTH: out = FormatLengthText(d, geom_.width); return true;
    case VZ_PROP_BARC_HEIGHT: out = FormatLengthText(d, geom_.height); return true;
    case VZ_PROP_BARC_ROTATION: out = FormatAngleText(d, geom_.rotation); return true;
    // A type code that is not in the table is reported as position 0, so the result is never
    // negative.
    case VZ_PROP_BARC_TYPE: out = IntText(std::max(0, BarcodeTypeRow(typeCode))); return true;
    case VZ_PROP_BARC_CODE: out = std::u16string(std::u16string_view(text).substr(0, kMaxCodeText)); return true;
    case VZ_PROP_BARC_CHECKSUM: out = checkCharFlag ? u"1" : u"0"; return true;
    case VZ_PROP_BARC_NCHARS: out = IntText(static_cast<int64_t>(text.size())); return true;
    case VZ_PROP_BARC_NUBITS: out = IntText(freeBits); return true;
    case VZ_PROP_BARC_NARSIZE: out = FormatLengthText(d, moduleWidth); return true;
    case VZ_PROP_BARC_WIDERATIO: out = FormatLengthText(d, wideRatio); return true;
    case VZ_PROP_BARC_QZONE: out = FormatLengthText(d, quietZone); return true;
    case VZ_PROP_BARC_OFFSET: out = FormatLengthText(d, offset); return true;
    case VZ_PROP_BARC_INVERT: out = invert ? u"1" : u"0"; return true;
    case VZ_PROP_BARC_SHOWTEXT: out = textHidden_ ? u"1" : u"0"; return true;
    // Styles travel as serial numbers in text form, the counterpart of SetTextStyleBySerial in
    // SetPropText; 0 stands for no style.
    case VZ_PROP_BARC_TEXTSTYLE: out = style_ ? IntText(static_cast<int64_t>(style_->Serial())) : u"0"; return true;
    case VZ_PROP_BARC_TEXTHEIGHT: out = FormatLengthText(d, textHeight_); return true;
    case VZ_PROP_BARC_TEXT_W: out = FormatLengthText(d, textWidth_); return true;
    case VZ_PROP_BARC_TEXT_CSPACE: out = FormatLengthText(d, charSpacing_); return true;
    case VZ_PROP_BARC_TEXT_ALIGN: out = IntText(textAlign_); return true;
    case VZ_PROP_BARC_ECLEVEL: out = IntText(ecLevel); return true;
    case VZ_PROP_BARC_MASKPAT: out = GetMaskText(); return true;
    case VZ_PROP_BARC_DATATYPE: out = GetModeText(); return true;
    case VZ_PROP_BARC_SIZE: out = GetSizeText(); return true;
    case VZ_PROP_BARC_NBARS: out = IntText(barCount); return true;
    default: return false;
    }
}

// The counterpart of GetPropText: parses the text and hands the value to the same setters that
// PutProp uses. As there, a known id returns true even when the setter refuses the value, and the
// results of encoding have no case.
bool VzDbBarcode::SetPropText(int32_t id, std::u16string_view value) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, value);
    switch (id) {
    case VZ_PROP_BARC_XCEN: SetCenterX(TextToDouble(value)); return true;
    case VZ_PROP_BARC_YCEN: SetCenterY(TextToDouble(value)); return true;
    case VZ_PROP_BARC_WIDTH: SetWidth(TextToDouble(value)); return true;
    case VZ_PROP_BARC_HEIGHT: SetHeight(TextToDouble(value)); return true;
    // The text is cut to kMaxAngleText units before it is parsed.
    case VZ_PROP_BARC_ROTATION: SetRotation(ParseAngleText(GetDrawing(), value.substr(0, kMaxAngleText))); return true;
    case VZ_PROP_BARC_TYPE: {
        // The text is a position in the type table and is translated to the type code here. A
        // position outside the table leaves the type as it is.
        const int64_t index = TextToInt64(value);
        if (index >= 0 && index < static_cast<int64_t>(kBarcodeTypes.size()))
            SetType(kBarcodeTypes[static_cast<size_t>(index)].typeCode);
        return true;
    }
    case VZ_PROP_BARC_CODE: SetCode(value); return true;
    // Any nonzero number switches the check character on.
    case VZ_PROP_BARC_CHECKSUM: checkCharFlag = TextToInt64(value) != 0; MarkChanged(); return true;
    case VZ_PROP_BARC_WIDERATIO: SetWideRatio(TextToDouble(value)); return true;
    case VZ_PROP_BARC_QZONE: SetQuietZone(TextToDouble(value)); return true;
    case VZ_PROP_BARC_OFFSET: SetOffset(TextToDouble(value)); return true;
    case VZ_PROP_BARC_INVERT: SetInvert(TextToInt64(value) != 0); return true;
    case VZ_PROP_BARC_SHOWTEXT: SetShowText(TextToInt64(value) != 0); return true;
    case VZ_PROP_BARC_TEXTSTYLE:
        SetTextStyleBySerial(static_cast<uint64_t>(TextToInt64(value)));
        return true;
    case VZ_PROP_BARC_TEXTHEIGHT: SetTextHeight(TextToDouble(value)); return true;
    case VZ_PROP_BARC_TEXT_W: SetTextWidthFactor(TextToDouble(value)); return true;
    case VZ_PROP_BARC_TEXT_CSPACE: SetTextCharSpacing(TextToDouble(value)); return true;
    case VZ_PROP_BARC_TEXT_ALIGN: SetTextAlign(static_cast<int32_t>(TextToInt64(value))); return true;
    case VZ_PROP_BARC_ECLEVEL: SetEcLevel(TextToInt64(value)); return true;
    default: return false;
    }
}
