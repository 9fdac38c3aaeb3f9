// The text's record in the drawing file.
//
// Current record (after the common part): style id, insertion x and y, height, width factor, rotation,
// oblique, character spacing (doubles), the alignment byte, the alignment point (two doubles, aligned and fit
// only), the flags byte, the label offsets (two int16, labels only) and the text (16-bit count, UTF-16).
//
// Older records: before version 41 three unused doubles follow the style id; before version 54 a double
// after the insertion point carries the elevation; before version 35 there is no character spacing; before
// version 140 a label has no offsets.
#include <cmath>

#include "database/drawing.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "entities/text/text.h"
#include "entities/text/text_style_ref.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionNoLeadingDoubles = 41;
constexpr int32_t kVersionCharSpacing = 35;
constexpr int32_t kVersionLabelOffsets = 140;

}  // namespace

bool VzDbText::Save(VzStream& s) const {
    // The record must name a style; a text without one names the drawing's default style.
    const VzDbTextStyle* style = StyleForRecord(*this, style_);
    if (!style)
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    style->WriteId(s);
    PutValue<double>(s, position.x);
    PutValue<double>(s, position.y);
    PutValue<double>(s, height);
    PutValue<double>(s, widthFactor);
    PutValue<double>(s, rotation);
    PutValue<double>(s, oblique);
    PutValue<double>(s, charSpacing);
    PutValue<uint8_t>(s, align);
    if (HasAlignPoint()) {
        PutValue<double>(s, alignPoint.x);
        PutValue<double>(s, alignPoint.y);
    }
    PutValue<uint8_t>(s, textFlags);
    if (height < 0.0) {
        PutValue<int16_t>(s, static_cast<int16_t>(labelDx));
        PutValue<int16_t>(s, static_cast<int16_t>(labelDy));
    }
    // An empty text is written empty (a count of 0), so that it reads back empty.
    StreamWriteString(s, text_);
    return !s.error;
}

bool VzDbText::Load(VzStream& s) {
    labelDx = labelDy = 0;
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    VzDbTextStyle* style = ReadRecordStyle(s, *this);
    if (!style)
        return false;
    AttachStyle(style);
    if (v < kVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    position.x = StreamReadDouble(s);
    position.y = StreamReadDouble(s);
    if (v < kVersionEntityElevation)
        elevation = StreamReadDouble(s);
    charSpacing = 0.0;
    align = 0;
    textFlags = 0;
    height = StreamReadDouble(s);
    widthFactor = StreamReadDouble(s);
    rotation = StreamReadDouble(s);
    oblique = StreamReadDouble(s);
    if (v >= kVersionCharSpacing)
        charSpacing = StreamReadDouble(s);
    align = GetValue<uint8_t>(s);
    if (HasAlignPoint()) {
        alignPoint.x = StreamReadDouble(s);
        alignPoint.y = StreamReadDouble(s);
    }
    textFlags = GetValue<uint8_t>(s);
    if (height < 0.0 && v >= kVersionLabelOffsets) {
        labelDx = GetValue<int16_t>(s);
        labelDy = GetValue<int16_t>(s);
    }
    std::u16string text;
    if (!StreamReadString(s, text, kMaxFileChars))
        return FailRecord(s);
    StoreText(text);
    return !s.error;
}
