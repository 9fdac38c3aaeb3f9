// The circle's record in the drawing file.
//
// Current record (after the common part): centre x, centre y, radius, start angle (doubles) and the
// clockwise byte: 33 bytes.
//
// Older records: up to version 40 three unused doubles come first; before version 54 a double after the
// centre carries the elevation; before version 100 the start angle and the clockwise byte are absent.
#include "entities/linear/circle.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionLeadingDoubles = 40;  // up to and including this version
constexpr int32_t kVersionStartAngle = 100;

}  // namespace

bool VzDbCircle::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, circle.cx);
    PutValue<double>(s, circle.cy);
    PutValue<double>(s, circle.radius);
    PutValue<double>(s, startAngle_);
    PutValue<uint8_t>(s, clockwise_ ? 1 : 0);
    return !s.error;
}

bool VzDbCircle::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v <= kVersionLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    circle.cx = StreamReadDouble(s);
    circle.cy = StreamReadDouble(s);
    if (v < kVersionEntityElevation)
        elevation = StreamReadDouble(s);
    // A radius that is not a positive number would leave no circle: the circle keeps its own.
    const double r = StreamReadDouble(s);
    if (r > 0.0 && std::isfinite(r))
        circle.radius = r;
    startAngle_ = 0.0;
    clockwise_ = 0;
    if (v >= kVersionStartAngle) {
        const double a = StreamReadDouble(s);
        startAngle_ = std::isfinite(a) ? a : 0.0;
        clockwise_ = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    }
    flags |= kEntClosed | kEntChanged;
    return !s.error;
}
