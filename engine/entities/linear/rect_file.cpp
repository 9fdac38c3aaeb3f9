// The rectangle's record in the drawing file.
//
// Current record (after the common part), 56 bytes: centre x, centre y, width, height, angle, corner size
// (doubles), the corner-mode byte, the grid byte, grid columns and rows (16-bit), the clockwise byte and the
// start-corner byte.
//
// Older records: before version 41 three doubles precede the centre; before version 54 a double after the
// centre holds the elevation; before version 131 there is no grid (off, 3 by 3); before version 139 no
// direction (clockwise from corner 0). Values are taken as they are read.
#include "entities/linear/rect.h"

#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionNoLeadingDoubles = 41;
constexpr int32_t kVersionGrid = 131;
constexpr int32_t kVersionDirection = 139;

}  // namespace

bool VzDbRect::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    const double values[6] = {geom_.cx, geom_.cy, geom_.width, geom_.height, geom_.angle, geom_.radius};
    StreamWrite(s, values, sizeof values);
    PutValue<uint8_t>(s, geom_.chamfer ? 1 : 0);
    PutValue<uint8_t>(s, grid_ ? 1 : 0);
    PutValue<int16_t>(s, gridColumns_);
    PutValue<int16_t>(s, gridRows_);
    PutValue<uint8_t>(s, clockwise_ ? 1 : 0);
    PutValue<uint8_t>(s, startCorner_);
    return !s.error;
}

bool VzDbRect::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v < kVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    geom_.cx = StreamReadDouble(s);
    geom_.cy = StreamReadDouble(s);
    if (v < kVersionEntityElevation)
        elevation = StreamReadDouble(s);
    geom_.width = StreamReadDouble(s);
    geom_.height = StreamReadDouble(s);
    geom_.angle = StreamReadDouble(s);
    geom_.radius = StreamReadDouble(s);
    geom_.chamfer = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    if (v < kVersionGrid) {
        grid_ = 0;
        gridColumns_ = 3;
        gridRows_ = 3;
    } else {
        grid_ = GetValue<uint8_t>(s) != 0 ? 1 : 0;
        gridColumns_ = GetValue<int16_t>(s);
        gridRows_ = GetValue<int16_t>(s);
    }
    if (v < kVersionDirection) {
        clockwise_ = 1;
        startCorner_ = 0;
    } else {
        clockwise_ = GetValue<uint8_t>(s) != 0 ? 1 : 0;
        startCorner_ = GetValue<uint8_t>(s);
    }
    flags |= kEntClosed | kEntChanged;
    return !s.error;
}
