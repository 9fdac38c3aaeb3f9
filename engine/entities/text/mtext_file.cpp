// The multi-line text's record in the drawing file.
//
// Current record (after the common part): style id, insertion x and y, height, rotation (doubles), the
// alignment and mirror bytes, wrap width, line spacing, character spacing, width factor, oblique (doubles)
// and the text (16-bit count, UTF-16).
//
// Older records: before version 41 three unused doubles follow the style id; before version 54 a double
// after the insertion point carries the elevation; before version 55 there is no width factor (1) and no
// oblique angle (0).
#include <cmath>

#include "database/drawing.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/text_style_ref.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionNoLeadingDoubles = 41;
constexpr int32_t kVersionWidthAndOblique = 55;

// A stored value that is not a number takes the default.
double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

bool VzDbMText::Save(VzStream& s) const {
    // The record must name a style; a text without one names the drawing's default style.
    const VzDbTextStyle* style = StyleForRecord(*this, textStyle);
    if (!style)
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    style->WriteId(s);
    PutValue<double>(s, position.x);
    PutValue<double>(s, position.y);
    PutValue<double>(s, height);
    PutValue<double>(s, rotation);
    PutValue<uint8_t>(s, alignment);
    PutValue<uint8_t>(s, mirror);
    PutValue<double>(s, wrapWidth);
    PutValue<double>(s, lineSpacing);
    PutValue<double>(s, charSpacing);
    PutValue<double>(s, widthFactor);
    PutValue<double>(s, oblique);
    StreamWriteString(s, Text());
    return !s.error;
}

bool VzDbMText::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    VzDbTextStyle* style = ReadRecordStyle(s, *this);
    if (!style)
        return FailRecord(s);
    AttachStyle(style);
    if (v < kVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    position.x = FiniteOr(StreamReadDouble(s), 0.0);
    position.y = FiniteOr(StreamReadDouble(s), 0.0);
    if (v < kVersionEntityElevation)
        elevation = StreamReadDouble(s);
    height = FiniteOr(StreamReadDouble(s), 1.0);
    StoreRotation(FiniteOr(StreamReadDouble(s), 0.0));
    alignment = GetValue<uint8_t>(s);
    mirror = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    wrapWidth = FiniteOr(StreamReadDouble(s), 0.0);
    lineSpacing = FiniteOr(StreamReadDouble(s), 1.0);
    charSpacing = FiniteOr(StreamReadDouble(s), 0.0);
    widthFactor = 1.0;
    oblique = 0.0;
    if (v >= kVersionWidthAndOblique) {
        widthFactor = FiniteOr(StreamReadDouble(s), 1.0);
        oblique = FiniteOr(StreamReadDouble(s), 0.0);
    }
    // Every text the setter takes is read back, so a drawing the engine wrote always loads again.
    std::u16string text;
    if (!StreamReadString(s, text, kMaxChars))
        return FailRecord(s);
    VzMText::SetText(text);
    MarkChanged();
    return !s.error;
}
