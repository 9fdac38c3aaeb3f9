// The text style a text takes and names in its file record.
#include "entities/text/text_style_ref.h"

#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "foundation/vz_stream.h"

// Finds text styles through the drawing that a block or text belongs to: the style for a new text,
// the one a record names, and the one meant by an id, name, serial or property put. A lookup
// without a drawing or a match gives null, and ReadRecordStyle also fails the stream then.
VzDbTextStyle* CurrentTextStyle(const VzDbBlock& block) {
    VzDrawing* drawing = block.GetDrawing();
    if (!drawing)
        return nullptr;
    VzDbTextStyleTable& styles = drawing->TextStyles();
    auto* style = static_cast<VzDbTextStyle*>(styles.GetCurrent());
    return style ? style : styles.FindDefaultStyle();
}

const VzDbTextStyle* StyleForRecord(const VzDbEntity& text, const VzDbTextStyle* own) {
    // The text's own style is returned even when the text has no drawing; only the fallback needs
    // one.
    if (own)
        return own;
    const VzDrawing* drawing = text.GetDrawing();
    return drawing ? drawing->TextStyles().FindDefaultStyle() : nullptr;
}

VzDbTextStyle* ReadRecordStyle(VzStream& s, const VzDbEntity& text) {
    uint64_t styleId = 0;
    VzDrawing* drawing = text.GetDrawing();
    VzDbTextStyle* style = nullptr;
    if (!s.error && ReadObjectId(styleId, s) && drawing)
        style = static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(styleId));
    // One test covers an earlier stream error, an unreadable id, a text without a drawing and an
    // id that names no style.
    if (!style)
        FailRecord(s);
    return style;
}

VzDbTextStyle* TextStyleByName(const VzDbEntity& text, std::u16string_view name) {
    VzDrawing* drawing = text.GetDrawing();
    return drawing ? drawing->TextStyles().FindStyle(name) : nullptr;
}

VzDbTextStyle* TextStyleBySerial(const VzDbEntity& text, uint64_t serial) {
    VzDrawing* drawing = text.GetDrawing();
    return drawing ? static_cast<VzDbTextStyle*>(drawing->TextStyles().FindBySerial(serial)) : nullptr;
}

VzDbTextStyle* StyleFromPropPut(const VzDbEntity& text, int32_t kind) {
    // The value is taken from the engine-wide exchange, so the caller must fill in its text or
    // handle before calling.
    const VzPropExchange& x = EnginePropExchange();
    if (kind == kVzPropText)
        return TextStyleByName(text, x.text);
    VzDrawing* drawing = text.GetDrawing();
    if (!drawing || kind != kVzPropHandle)
        return nullptr;
    auto* record = static_cast<VzDbTableRecord*>(x.handle);
    // The record is cast down only after IsMember has found it in the text style table, so a
    // record of another table gives null.
    return record && drawing->TextStyles().IsMember(record) ? static_cast<VzDbTextStyle*>(record) : nullptr;
}

VzDbTextStyle* StyleFromSerialText(VzDrawing* drawing, std::u16string_view text) {
    if (!drawing)
        return nullptr;
    // The number is parsed as signed and then cast, so "-1" searches for serial
    // 18446744073709551615.
    return static_cast<VzDbTextStyle*>(drawing->TextStyles().FindBySerial(static_cast<uint64_t>(TextToInt64(text))));
}
