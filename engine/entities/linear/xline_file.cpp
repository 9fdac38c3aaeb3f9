// The construction line's record in the drawing file.
//
// Current record (after the common part): base x, base y, angle (doubles, the angle as stored), the ray
// byte: 25 bytes. Records up to version 53 hold, instead of the angle, four doubles: the entity's elevation
// and a direction vector (dx, dy, dz; dz dropped). Records up to version 37 have no ray byte.
#include "entities/linear/xline.h"

#include "database/record_io.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionAngle = 54;
constexpr int32_t kVersionRay = 38;

}  // namespace

bool VzDbXline::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, geom.x);
    PutValue<double>(s, geom.y);
    PutValue<double>(s, geom.angle);
    PutValue<uint8_t>(s, geom.ray ? 1 : 0);
    return !s.error;
}

bool VzDbXline::Load(VzStream& s) {
    geom = CGeXline{};
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    geom.x = StreamReadDouble(s);
    geom.y = StreamReadDouble(s);
    if (v >= kVersionAngle) {
        geom.angle = StreamReadDouble(s);
    } else {
        elevation = StreamReadDouble(s);
        const double dx = StreamReadDouble(s);
        const double dy = StreamReadDouble(s);
        StreamReadDouble(s);  // the direction's z
        // The direction of (dx, dy) in [0, 2pi); the zero vector gives 0.
        geom.angle = VectorAngle(dx, dy);
    }
    if (v >= kVersionRay)
        geom.ray = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    return !s.error;
}
