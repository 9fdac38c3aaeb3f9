// The record of the diametric and radial dimensions in the drawing file (the same for both kinds).
//
// Record (after the common part): the dimension style's id, the dimension flags (int32), centre x, y,
// radius point x, y, text point x, y (doubles), in files before version 54 the elevation (double), and the
// text override (stream string, at most 252 characters). The direction and the measured value follow
// from the points and are not written.
#include <cmath>

#include "database/record_io.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/dim_text.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kRadialVersionEntityElevation = 54;

// A damaged record cannot place a point at infinity.

}  // namespace

bool VzDbDimRadial::Save(VzStream& s) const {
    if (!SaveDimHead(s))
        return false;
    PutValue<double>(s, center_.x);
    PutValue<double>(s, center_.y);
    PutValue<double>(s, radiusPoint_.x);
    PutValue<double>(s, radiusPoint_.y);
    PutValue<double>(s, textPoint_.x);
    PutValue<double>(s, textPoint_.y);
    StreamWriteString(s, TextOverride());
    return !s.error;
}

bool VzDbDimRadial::Load(VzStream& s) {
    if (!LoadDimHead(s))
        return false;
    const int32_t v = RecordVersion(s);
    center_.x = ReadFiniteOrZero(s);
    center_.y = ReadFiniteOrZero(s);
    radiusPoint_.x = ReadFiniteOrZero(s);
    radiusPoint_.y = ReadFiniteOrZero(s);
    textPoint_.x = ReadFiniteOrZero(s);
    textPoint_.y = ReadFiniteOrZero(s);
    if (v < kRadialVersionEntityElevation)
        elevation = StreamReadDouble(s);
    std::u16string text;
    if (!StreamReadString(s, text, kMaxDimOverrideLength))
        return FailRecord(s);
    StoreTextOverride(text);
    // The file's text-inside bit stays as written.
    direction_ = RayDirection(center_, radiusPoint_, textPoint_);
    StoreMeasuredValue(MeasureFrom(center_, radiusPoint_));
    SetDimOwnFlag();
    flags |= kEntChanged;
    return !s.error;
}
