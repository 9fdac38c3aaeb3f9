// The arrow's record in the drawing file.
//
// Current record (after the common part): start x, start y, end x, end y (doubles), the value (int32), the
// sharp byte (0 or 1), then the width, spike width and spike length ratios (doubles): 61 bytes.
//
// Older records: before version 114 the sharp byte is absent (a square start); before version 126 the
// ratios are absent (the defaults).
#include "entities/annotation/arrow.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kArrowVersionSharpByte = 114;
constexpr int32_t kArrowVersionRatios = 126;

// A ratio as read: one the setters would refuse (a damaged record) gives way to the default.
double RatioAsRead(double value, double low, double high, double fallback) {
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

bool VzDbArrow::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, start_.x);
    PutValue<double>(s, start_.y);
    PutValue<double>(s, end_.x);
    PutValue<double>(s, end_.y);
    PutValue<int32_t>(s, value_);
    PutValue<uint8_t>(s, sharp_ ? 1 : 0);
    PutValue<double>(s, width_);
    PutValue<double>(s, spikeWidth_);
    PutValue<double>(s, spikeLength_);
    return !s.error;
}

bool VzDbArrow::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    start_.x = StreamReadDouble(s);
    start_.y = StreamReadDouble(s);
    end_.x = StreamReadDouble(s);
    end_.y = StreamReadDouble(s);
    const int32_t value = GetValue<int32_t>(s);
    value_ = value >= 0 ? value : 0;
    sharp_ = v >= kArrowVersionSharpByte && GetValue<uint8_t>(s) != 0;
    width_ = kDefaultWidth;
    spikeWidth_ = kDefaultSpikeWidth;
    spikeLength_ = kDefaultSpikeLength;
    if (v >= kArrowVersionRatios) {
        width_ = RatioAsRead(StreamReadDouble(s), kMinWidth, kMaxWidth, kDefaultWidth);
        spikeWidth_ = RatioAsRead(StreamReadDouble(s), kMinSpikeWidth, kMaxSpikeWidth, kDefaultSpikeWidth);
        spikeLength_ = RatioAsRead(StreamReadDouble(s), kMinSpikeLength, kMaxSpikeLength, kDefaultSpikeLength);
    }
    SetClosedFlag(true);
    flags |= kEntChanged;
    return !s.error;
}
