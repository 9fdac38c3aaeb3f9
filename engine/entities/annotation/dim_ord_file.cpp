// The ordinate dimension's record in the drawing file.
//
// Record (after the common part): the dimension style's id, the dimension flags (int32), DP.x, DP.y, LE.x,
// LE.y (doubles), in files before version 54 the elevation (double), and the text override (stream
// string).
#include "entities/annotation/dim_ord.h"

#include <cmath>

#include "database/record_io.h"
#include "entities/annotation/dim_text.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kDimOrdVersionEntityElevation = 54;

}  // namespace

bool VzDbDimOrd::Save(VzStream& s) const {
    if (!SaveDimHead(s))
        return false;
    PutValue<double>(s, defPoint_.x);
    PutValue<double>(s, defPoint_.y);
    PutValue<double>(s, leaderEnd_.x);
    PutValue<double>(s, leaderEnd_.y);
    StreamWriteString(s, TextOverride());
    return !s.error;
}

bool VzDbDimOrd::Load(VzStream& s) {
    if (!LoadDimHead(s))
        return false;
    const int32_t v = RecordVersion(s);
    // A damaged record cannot give the dimension a point the setters refuse.
    defPoint_.x = ReadFiniteOrZero(s);
    defPoint_.y = ReadFiniteOrZero(s);
    StoreMeasuredValue(AxisValue());
    leaderEnd_.x = ReadFiniteOrZero(s);
    leaderEnd_.y = ReadFiniteOrZero(s);
    if (v < kDimOrdVersionEntityElevation)
        elevation = StreamReadDouble(s);
    std::u16string text;
    if (!StreamReadString(s, text, kMaxDimOverrideLength))
        return FailRecord(s);
    StoreTextOverride(text);
    SetDimOwnFlag();
    flags |= kEntChanged;
    return !s.error;
}
