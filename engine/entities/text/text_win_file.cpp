// The system-font text's record in the drawing file.
//
// Current record (after the common part): style id, position x and y, height, width factor, rotation
// (doubles), the alignment byte, the pixel offsets (two int16, labels only) and the text (16-bit count,
// UTF-16).
//
// Older records: before version 54 a double after the position carries the elevation; before version 140
// a label has no pixel offsets.
#include <cmath>

#include "database/drawing.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kTextWinVersionElevation = 54;
constexpr int32_t kTextWinVersionLabelOffsets = 140;

}  // namespace

bool VzDbTextWin::Save(VzStream& s) const {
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
    PutValue<uint8_t>(s, align);
    if (height < 0.0) {
        PutValue<int16_t>(s, static_cast<int16_t>(labelDx));
        PutValue<int16_t>(s, static_cast<int16_t>(labelDy));
    }
    StreamWriteString(s, text_);
    return !s.error;
}

bool VzDbTextWin::Load(VzStream& s) {
    labelDx = labelDy = 0;
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    VzDbTextStyle* style = ReadRecordStyle(s, *this);
    if (!style)
        return FailRecord(s);
    SetStyle(style);
    position.x = StreamReadDouble(s);
    position.y = StreamReadDouble(s);
    if (v < kTextWinVersionElevation)
        elevation = StreamReadDouble(s);
    height = StreamReadDouble(s);
    widthFactor = StreamReadDouble(s);
    rotation = StreamReadDouble(s);
    align = GetValue<uint8_t>(s);
    if (height < 0.0 && v >= kTextWinVersionLabelOffsets) {
        labelDx = GetValue<int16_t>(s);
        labelDy = GetValue<int16_t>(s);
    }
    // An endless value would leave the text nowhere to measure or place: a damaged record.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(height) ||
        !std::isfinite(widthFactor) || !std::isfinite(rotation))
        return FailRecord(s);
    // The reader takes every text the writer writes.
    std::u16string text;
    if (!StreamReadString(s, text, kMaxChars))
        return FailRecord(s);
    text_ = KeptText(text);
    flags |= kEntChanged;
    return !s.error;
}
