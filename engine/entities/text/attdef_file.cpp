// The attribute definition's record in the drawing file.
//
// Current record (after the common part): the attribute flags (int16), the style id, insertion x and y,
// height, width factor, rotation, oblique (doubles), the alignment byte, the alignment point (two doubles,
// aligned and fit only), the flags byte, then tag, prompt and default value (16-bit count, UTF-16).
//
// Older records: before version 41 three unused doubles follow the style id; before version 54 a double
// after the insertion point carries the elevation.
#include "database/drawing.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "entities/text/attdef.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kAttdefVersionNoLeadingDoubles = 41;
constexpr int32_t kAttdefVersionEntityElevation = 54;

}  // namespace

bool VzDbAttdef::Save(VzStream& s) const {
    // The record must name a style; a definition without one names the drawing's default style.
    const VzDbTextStyle* style = style_;
    if (const VzDrawing* drawing = GetDrawing(); !style && drawing) {
        style = drawing->TextStyles().FindDefaultStyle();
        if (!style)
            style = drawing->TextStyles().FirstStyle();
    }
    if (!style)
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    PutValue<int16_t>(s, static_cast<int16_t>(attFlags & 0xFFFF));
    style->WriteId(s);
    PutValue<double>(s, position.x);
    PutValue<double>(s, position.y);
    PutValue<double>(s, height);
    PutValue<double>(s, widthFactor);
    PutValue<double>(s, rotation);
    PutValue<double>(s, oblique);
    PutValue<uint8_t>(s, align);
    if (HasAlignPoint()) {
        PutValue<double>(s, alignPoint.x);
        PutValue<double>(s, alignPoint.y);
    }
    PutValue<uint8_t>(s, textFlags);
    StreamWriteString(s, tag_);
    StreamWriteString(s, prompt_);
    StreamWriteString(s, value_);
    return !s.error;
}

bool VzDbAttdef::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    attFlags = GetValue<int16_t>(s);  // sign-extended
    uint64_t styleId = 0;
    if (!ReadObjectId(styleId, s))
        return FailRecord(s);
    // A style the drawing does not hold gives its first style: the definition stays readable.
    VzDbTextStyle* style = nullptr;
    if (VzDrawing* drawing = GetDrawing()) {
        style = static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(styleId));
        if (!style)
            style = drawing->TextStyles().FirstStyle();
    }
    AssignRecordRef(style_, style);
    if (v < kAttdefVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    position.x = StreamReadDouble(s);
    position.y = StreamReadDouble(s);
    if (v < kAttdefVersionEntityElevation)
        elevation = StreamReadDouble(s);
    align = 0;
    textFlags = 0;
    height = StreamReadDouble(s);
    widthFactor = StreamReadDouble(s);
    rotation = StreamReadDouble(s);
    oblique = StreamReadDouble(s);
    align = GetValue<uint8_t>(s);
    if (HasAlignPoint()) {
        alignPoint.x = StreamReadDouble(s);
        alignPoint.y = StreamReadDouble(s);
    }
    textFlags = GetValue<uint8_t>(s);
    // A string over the limit sets the stream's error: it and every later one stay empty.
    std::u16string text;
    StreamReadString(s, text, kMaxChars);
    tag_ = NormalizeAttribTag(KeptText(text));
    StreamReadString(s, text, kMaxChars);
    prompt_ = KeptText(text);
    StreamReadString(s, text, kMaxChars);
    value_ = KeptText(text);
    MarkChanged();
    return !s.error;
}
