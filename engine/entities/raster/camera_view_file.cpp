// The camera view's record in the drawing file: after the common part, the box as four doubles (left,
// bottom, right, top).
#include "entities/raster/camera_view.h"

#include <algorithm>
#include <cmath>

#include "database/record_io.h"
#include "foundation/vz_stream.h"

bool VzDbCamera::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    const double values[4] = {box_.left, box_.bottom, box_.right, box_.top};
    StreamWrite(s, values, sizeof values);
    return !s.error;
}

bool VzDbCamera::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    double v[4];
    StreamRead(s, v, sizeof v);
    if (s.error)
        return false;
    // A box that is not a number can neither be drawn nor picked, nor ordered.
    for (double value : v)
        if (!std::isfinite(value))
            return FailRecord(s);
    box_.left = std::min(v[0], v[2]);
    box_.right = std::max(v[0], v[2]);
    box_.bottom = std::min(v[1], v[3]);
    box_.top = std::max(v[1], v[3]);
    flags &= ~kEntClosed;
    Update();
    return true;
}
