// The text style reference of the text entity classes.
#include "entities/text/text_style_ref.h"

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "foundation/vz_stream.h"

const VzDbTextStyle* StyleForRecord(const VzDbTextStyle* style, const VzDrawing* drawing) {
    if (!style && drawing)
        style = drawing->TextStyles().FindDefaultStyle();
    return style;
}

VzDbTextStyle* ReadStyleRef(VzStream& s, VzDrawing* drawing) {
    uint64_t id = 0;
    if (!ReadObjectId(id, s) || !drawing)
        return nullptr;
    return static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(id));
}

VzDbTextStyle* StyleFromPut(VzDrawing* drawing, int32_t kind) {
    if (!drawing)
        return nullptr;
    const VzPropExchange& x = EnginePropExchange();
    if (kind == kVzPropText)
        return drawing->TextStyles().FindStyle(x.text);
    auto* record = static_cast<VzDbTableRecord*>(x.handle);
    if (kind != kVzPropHandle || !drawing->TextStyles().IsMember(record))
        return nullptr;
    return static_cast<VzDbTextStyle*>(record);
}

VzDbTextStyle* StyleFromSerialText(VzDrawing* drawing, std::u16string_view text) {
    if (!drawing)
        return nullptr;
    return static_cast<VzDbTextStyle*>(drawing->TextStyles().FindBySerial(static_cast<uint64_t>(TextToInt64(text))));
}
