// Keeping texts and naming styles in the text classes' records.
#include "entities/text/text_record.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "foundation/vz_stream.h"

// Filters a text down to the characters that are kept and settles the style reference on both
// sides of a file record: the writer gets a style to name, the reader turns a stored id back into
// a style of the given drawing. When reading fails, the stream is failed and null is returned.
std::u16string PrintableText(std::u16string_view text, size_t maxUnits) {
    std::u16string kept;
    kept.reserve(std::min(text.size(), maxUnits));
    for (char16_t c : text) {
        if (c < u' ')
            continue;
        // The limit counts kept units only: "a", tab, "bcd" with a limit of 3 gives "abc".
        if (kept.size() == maxUnits)
            break;
        kept.push_back(c);
    }
    // A high surrogate cut off from its partner would leave half a character.
    if (!kept.empty() && kept.size() == maxUnits && kept.back() >= 0xD800 && kept.back() <= 0xDBFF)
        kept.pop_back();
    return kept;
}

const VzDbTextStyle* StyleToWrite(const VzDbTextStyle* own, const VzDrawing* drawing) {
    if (own || !drawing)
        return own;
    return drawing->TextStyles().FindDefaultStyle();
}

VzDbTextStyle* ReadStyleOfRecord(VzStream& s, const VzDrawing* drawing) {
    uint64_t styleId = 0;
    if (s.error || !ReadObjectId(styleId, s)) {
        FailRecord(s);
        return nullptr;
    }
    auto* style = drawing ? static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(styleId)) : nullptr;
    if (!style)
        FailRecord(s);
    return style;
}
