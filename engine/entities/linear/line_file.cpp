// The line's record in the drawing file.
//
// Current record (after the common part): start x, start y, end x, end y (doubles), a content-flags byte
// (bit 0 elevations follow, bit 1 widths follow, bit 2 arrow ids follow), then what the flags announce:
// start and end z, start and end width, start and end arrow id (object ids, 0 for none).
//
// Records before version 144 have no flags byte: start x, start y, [z], end x, end y, [z] (the z values
// only before version 54, the second one being the elevation), start and end z from version 59, one spare
// byte in version 111 and two in versions 112 to 143, and the two arrow ids from version 123.
#include "entities/linear/line.h"

#include <cmath>

#include "database/dim_style.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionFlagsByte = 144;
constexpr int32_t kVersionEndElevations = 59;
constexpr int32_t kVersionOneSpareByte = 111;
constexpr int32_t kVersionTwoSpareBytes = 112;
constexpr int32_t kVersionArrows = 123;

}  // namespace

bool VzDbLine::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    const double points[4] = {seg.x1, seg.y1, seg.x2, seg.y2};
    StreamWrite(s, points, sizeof points);
    uint8_t content = 0;
    if (startZ_ != 0.0 || endZ_ != 0.0)
        content |= kRecElevations;
    if (HasWidth())
        content |= kRecWidths;
    if (arrows_[0] || arrows_[1])
        content |= kRecArrows;
    PutValue<uint8_t>(s, content);
    if (content & kRecElevations) {
        PutValue<double>(s, startZ_);
        PutValue<double>(s, endZ_);
    }
    if (content & kRecWidths) {
        PutValue<double>(s, startWidth_);
        PutValue<double>(s, endWidth_);
    }
    if (content & kRecArrows) {
        WriteObjectId(arrows_[0] ? arrows_[0]->key : 0, s);
        WriteObjectId(arrows_[1] ? arrows_[1]->key : 0, s);
    }
    return !s.error;
}

bool VzDbLine::Load(VzStream& s) {
    startZ_ = endZ_ = 0.0;
    startWidth_ = endWidth_ = 0.0;
    StoreArrow(0, nullptr);
    StoreArrow(1, nullptr);
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    bool arrowsFollow = false;
    if (v >= kVersionFlagsByte) {
        seg.x1 = StreamReadDouble(s);
        seg.y1 = StreamReadDouble(s);
        seg.x2 = StreamReadDouble(s);
        seg.y2 = StreamReadDouble(s);
        const uint8_t content = GetValue<uint8_t>(s);
        if (content & kRecElevations) {
            startZ_ = StreamReadDouble(s);
            endZ_ = StreamReadDouble(s);
        }
        if (content & kRecWidths) {
            // A damaged record cannot give a line a negative width: the setters never allow one.
            const double w0 = StreamReadDouble(s);
            const double w1 = StreamReadDouble(s);
            startWidth_ = w0 > 0.0 && std::isfinite(w0) ? w0 : 0.0;
            endWidth_ = w1 > 0.0 && std::isfinite(w1) ? w1 : 0.0;
        }
        arrowsFollow = (content & kRecArrows) != 0;
    } else {
        double z = 0.0;
        seg.x1 = StreamReadDouble(s);
        seg.y1 = StreamReadDouble(s);
        if (v < kVersionEntityElevation)
            z = StreamReadDouble(s);
        seg.x2 = StreamReadDouble(s);
        seg.y2 = StreamReadDouble(s);
        if (v < kVersionEntityElevation) {
            z = StreamReadDouble(s);
            elevation = z;
        }
        if (v >= kVersionEndElevations) {
            startZ_ = StreamReadDouble(s);
            endZ_ = StreamReadDouble(s);
        }
        if (v == kVersionOneSpareByte)
            SkipRecordBytes(s, 1);
        else if (v >= kVersionTwoSpareBytes)
            SkipRecordBytes(s, 2);
        arrowsFollow = v >= kVersionArrows;
    }
    if (arrowsFollow) {
        uint64_t ids[2] = {0, 0};
        ReadObjectId(ids[0], s);
        ReadObjectId(ids[1], s);
        if (s.error)
            return false;
        // An id that no dimension style of the drawing has leaves that end without an arrow: the line
        // itself is still good.
        StoreArrow(0, FindDimStyleById(ids[0]));
        StoreArrow(1, FindDimStyleById(ids[1]));
    }
    flags |= kEntChanged;
    return !s.error;
}
