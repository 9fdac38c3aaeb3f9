// The spiral's record in the drawing file.
//
// Record (after the common part): centre x, centre y, radius, ratio, rotation, turns, a reserved double
// (written 0), then the clockwise and outer-circle bytes: 58 bytes. Every file version reads it the same way.
#include "entities/linear/spiral.h"

#include "database/record_io.h"
#include "foundation/vz_stream.h"

bool VzDbSpiral::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, geom_.cx);
    PutValue<double>(s, geom_.cy);
    PutValue<double>(s, geom_.radius);
    PutValue<double>(s, geom_.ratio);
    PutValue<double>(s, geom_.rotation);
    PutValue<double>(s, turns_);
    PutValue<double>(s, 0.0);
    PutValue<uint8_t>(s, clockwise_ ? 1 : 0);
    PutValue<uint8_t>(s, closed_ ? 1 : 0);
    return !s.error;
}

bool VzDbSpiral::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    // The values are taken as they were written; drawing copes with any of them.
    geom_.cx = StreamReadDouble(s);
    geom_.cy = StreamReadDouble(s);
    geom_.radius = StreamReadDouble(s);
    geom_.ratio = StreamReadDouble(s);
    geom_.rotation = StreamReadDouble(s);
    turns_ = StreamReadDouble(s);
    StreamReadDouble(s);  // reserved
    clockwise_ = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    closed_ = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    flags |= kEntChanged;
    return !s.error;
}
