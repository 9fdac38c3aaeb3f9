// The ellipse's record in the drawing file.
//
// Current record (after the common part): centre x, centre y, r1, r2, rotation, start angle, sweep
// (doubles) and the sector byte: 57 bytes.
//
// Older records: up to version 40 three unused doubles come first; before version 54 a double after the
// centre carries the elevation.
#include "entities/linear/ellipse.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kEllipseVersionLeadingDoubles = 40;  // up to and including this version
constexpr int32_t kEllipseVersionElevation = 54;

// An angle of the file brought into [0, 2pi]; a value that is not a number reads as 0.
double FileAngle(double a) { return std::isfinite(a) ? NormalizeAngle(a) : 0.0; }


}  // namespace

bool VzDbEllipse::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, cx);
    PutValue<double>(s, cy);
    PutValue<double>(s, r1);
    PutValue<double>(s, r2);
    PutValue<double>(s, rotation);
    PutValue<double>(s, startAngle);
    PutValue<double>(s, sweep);
    PutValue<uint8_t>(s, sector ? 1 : 0);
    return !s.error;
}

bool VzDbEllipse::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v <= kEllipseVersionLeadingDoubles)
        SkipRecordBytes(s, 3 * sizeof(double));
    cx = ReadFiniteOrZero(s);
    cy = ReadFiniteOrZero(s);
    if (v < kEllipseVersionElevation)
        elevation = StreamReadDouble(s);
    // A radius that is not a positive number leaves no ellipse: both radii stay 1 then.
    const double a = StreamReadDouble(s);
    const double b = StreamReadDouble(s);
    r1 = 1.0;
    r2 = 1.0;
    if (a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b)) {
        r1 = a;
        r2 = b;
    }
    rotation = FileAngle(StreamReadDouble(s));
    startAngle = FileAngle(StreamReadDouble(s));
    sector = false;
    SetSweep(StreamReadDouble(s));
    // A whole ellipse is never a sector, whatever the byte says.
    sector = GetValue<uint8_t>(s) != 0 && sweep != 0.0;
    SyncClosedFlag();
    flags |= kEntChanged;
    return !s.error;
}
