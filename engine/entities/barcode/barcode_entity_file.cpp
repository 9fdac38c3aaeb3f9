// The barcode's record in the drawing file, after the common part: type byte, code text, checksum byte, text
// band height, rotation, wide ratio, quiet zone, bar width reduction (doubles), invert byte, error-correction
// byte, centre x and y, width, height (doubles), text-hidden byte, text style id, text height ratio, width
// factor, character spacing (doubles) and the alignment byte. Every file version holds the same record.
// Reading does not encode: the drawing recomputes its entities after a read.
#include "entities/barcode/barcode_entity.h"

#include "database/record_io.h"
#include "database/text_style.h"
#include "entities/text/text_style_ref.h"
#include "foundation/vz_stream.h"

bool VzDbBarcode::Save(VzStream& s) const {
    // The record must name a style; a barcode without one names the drawing's default style.
    const VzDbTextStyle* style = StyleForRecord(*this, style_);
    if (!style)
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    PutValue<int8_t>(s, static_cast<int8_t>(typeCode));
    StreamWriteString(s, std::u16string_view(text).substr(0, kMaxCodeChars));
    PutValue<uint8_t>(s, checkCharFlag ? 1 : 0);
    // The band as the next recompute sets it, so that a barcode saved before its recompute writes what it
    // reads back.
    PutValue<double>(s, TextBandDepth());
    PutValue<double>(s, geom_.rotation);
    PutValue<double>(s, wideRatio);
    PutValue<double>(s, quietZone);
    PutValue<double>(s, offset);
    PutValue<uint8_t>(s, invert ? 1 : 0);
    PutValue<int8_t>(s, static_cast<int8_t>(ecLevel));
    PutValue<double>(s, geom_.cx);
    PutValue<double>(s, geom_.cy);
    PutValue<double>(s, geom_.width);
    PutValue<double>(s, geom_.height);
    PutValue<uint8_t>(s, textHidden_);
    style->WriteId(s);
    PutValue<double>(s, textHeight_);
    PutValue<double>(s, textWidth_);
    PutValue<double>(s, charSpacing_);
    PutValue<uint8_t>(s, static_cast<uint8_t>(textAlign_));
    return !s.error;
}

bool VzDbBarcode::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    typeCode = GetValue<int8_t>(s);
    std::u16string code;
    if (!StreamReadString(s, code, kMaxCodeChars))
        return FailRecord(s);
    if (!code.empty())
        CGeBarcode::SetText(code);
    checkCharFlag = GetValue<uint8_t>(s) != 0;
    textBandHeight = StreamReadDouble(s);
    geom_.rotation = StreamReadDouble(s);
    wideRatio = StreamReadDouble(s);
    quietZone = StreamReadDouble(s);
    offset = StreamReadDouble(s);
    invert = GetValue<uint8_t>(s) != 0;
    ecLevel = GetValue<int8_t>(s);
    geom_.cx = StreamReadDouble(s);
    geom_.cy = StreamReadDouble(s);
    geom_.width = StreamReadDouble(s);
    geom_.height = StreamReadDouble(s);
    textHidden_ = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    VzDbTextStyle* style = ReadRecordStyle(s, *this);
    if (!style)
        return false;
    AttachStyle(style);
    textHeight_ = StreamReadDouble(s);
    textWidth_ = StreamReadDouble(s);
    charSpacing_ = StreamReadDouble(s);
    textAlign_ = GetValue<uint8_t>(s);
    // Values a damaged record may carry that the encoder and the layout cannot take are brought back into
    // their ranges (a size not above 1e-5, a negative zone, a ratio outside 2..3).
    if (!(geom_.width > kMinSize) || !std::isfinite(geom_.width))
        geom_.width = 1.0;
    if (!(geom_.height > kMinSize) || !std::isfinite(geom_.height))
        geom_.height = 1.0;
    if (!(quietZone >= 0.0) || !std::isfinite(quietZone))
        quietZone = 0.0;
    if (!(offset >= 0.0) || !std::isfinite(offset))
        offset = 0.0;
    if (!(textBandHeight >= 0.0) || !std::isfinite(textBandHeight))
        textBandHeight = 0.0;
    if (!(wideRatio >= 2.0 && wideRatio <= 3.0))
        wideRatio = 2.5;
    if (!(textHeight_ >= 0.1 && textHeight_ <= 0.5))
        textHeight_ = 0.2;
    if (!(textWidth_ >= 0.2 && textWidth_ <= 3.0))
        textWidth_ = 1.0;
    if (!(charSpacing_ >= 0.0 && charSpacing_ <= 2.0))
        charSpacing_ = 0.0;
    if (textAlign_ > 2)
        textAlign_ = 1;
    flags &= ~kEntClosed;
    flags |= kEntDimOwn | kEntChanged;
    return !s.error;
}
