// The arc text's record in the drawing file.
//
// Current record (after the common part): centre x and y, radius, start angle (doubles), the clockwise
// byte, the style id, height, width factor, character spacing (doubles), the alignment byte and the text
// (16-bit count, UTF-16).
//
// Older records: before version 41 three unused doubles come before the centre; before version 54 a double
// after the centre carries the elevation.
#include "database/drawing.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "entities/text/arc_text.h"
#include "entities/text/text_style_ref.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kArcTextVersionNoLeadingDoubles = 41;
constexpr int32_t kArcTextVersionEntityElevation = 54;

}  // namespace

bool VzDbArcText::Save(VzStream& s) const {
    // The record must name a style; an arc text without one names the drawing's default style.
    const VzDbTextStyle* style = StyleForRecord(*this, style_);
    if (!style)
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, centre.x);
    PutValue<double>(s, centre.y);
    PutValue<double>(s, radius);
    PutValue<double>(s, angle);
    PutValue<uint8_t>(s, clockwise ? 1 : 0);
    style->WriteId(s);
    PutValue<double>(s, height);
    PutValue<double>(s, widthFactor);
    PutValue<double>(s, charSpacing);
    PutValue<int8_t>(s, static_cast<int8_t>(align));
    StreamWriteString(s, text_);
    return !s.error;
}

bool VzDbArcText::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v < kArcTextVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    centre.x = StreamReadDouble(s);
    centre.y = StreamReadDouble(s);
    if (v < kArcTextVersionEntityElevation)
        elevation = StreamReadDouble(s);
    radius = StreamReadDouble(s);
    angle = StreamReadDouble(s);
    clockwise = GetValue<uint8_t>(s) != 0;
    VzDbTextStyle* style = ReadRecordStyle(s, *this);
    if (!style)
        return false;
    StoreStyle(style);
    height = StreamReadDouble(s);
    widthFactor = StreamReadDouble(s);
    charSpacing = StreamReadDouble(s);
    align = GetValue<int8_t>(s);
    std::u16string text;
    if (s.error || !StreamReadString(s, text, kMaxFileChars))
        return FailRecord(s);
    SetText(text);
    MarkChanged();
    return !s.error;
}
