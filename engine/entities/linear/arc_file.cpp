// The arc's record in the drawing file.
//
// Current record (after the common part): centre x, centre y, radius, start angle, sweep (doubles), the
// sector byte, then, only while bit 0 of the class's flag byte is set, the start and end elevations
// (doubles): 41 or 57 bytes.
//
// Older records: before version 41 three unused doubles come first; before version 54 a double after the
// centre carries the elevation; before version 39 the sector byte is absent.
#include "entities/linear/arc.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kArcVersionNoLeadingDoubles = 41;
constexpr int32_t kArcVersionSectorByte = 39;
constexpr int32_t kArcVersionEntityElevation = 54;

}  // namespace

bool VzDbArc::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, cx);
    PutValue<double>(s, cy);
    PutValue<double>(s, radius);
    PutValue<double>(s, startAngle);
    PutValue<double>(s, sweep);
    PutValue<uint8_t>(s, sector ? 1 : 0);
    if (flags & kFlagEndElevations) {
        PutValue<double>(s, startZ_);
        PutValue<double>(s, endZ_);
    }
    return !s.error;
}

bool VzDbArc::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v < kArcVersionNoLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    cx = StreamReadDouble(s);
    cy = StreamReadDouble(s);
    if (v < kArcVersionEntityElevation)
        elevation = StreamReadDouble(s);
    // A radius that is not a positive number would leave no arc: the arc keeps its own.
    const double r = StreamReadDouble(s);
    if (r > 0.0 && std::isfinite(r))
        radius = r;
    const double a = StreamReadDouble(s);
    startAngle = std::isfinite(a) ? NormalizeAngle(a) : 0.0;
    // A sweep the geometry refuses (too small, not a number) leaves the arc's own.
    SetSweep(StreamReadDouble(s));
    sector = v >= kArcVersionSectorByte && GetValue<uint8_t>(s) != 0;
    SetClosedFlag(sector);
    startZ_ = 0.0f;
    endZ_ = 0.0f;
    if (flags & kFlagEndElevations) {
        startZ_ = NarrowElevation(StreamReadDouble(s));
        endZ_ = NarrowElevation(StreamReadDouble(s));
    }
    flags |= kEntChanged;
    return !s.error;
}
