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
    if (!SaveBase(s))
        return false;
    SaveDimStyleId(s);
    PutValue<uint32_t>(s, dimFlags);
    PutValue<double>(s, defPoint_.x);
    PutValue<double>(s, defPoint_.y);
    PutValue<double>(s, leaderEnd_.x);
    PutValue<double>(s, leaderEnd_.y);
    StreamWriteString(s, TextOverride());
    return !s.error;
}

bool VzDbDimOrd::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (!LoadDimStyleId(s))
        return false;
    dimFlags = GetValue<uint32_t>(s);
    // A damaged record cannot give the dimension a point the setters refuse.
    const auto coordinate = [&s] {
        const double v = StreamReadDouble(s);
        return std::isfinite(v) ? v : 0.0;
    };
    defPoint_.x = coordinate();
    defPoint_.y = coordinate();
    StoreMeasuredValue(AxisValue());
    leaderEnd_.x = coordinate();
    leaderEnd_.y = coordinate();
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
