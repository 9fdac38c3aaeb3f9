// The linear dimension's record in the drawing file.
//
// Record (after the common part): the dimension style's id, the dimension flags (int32), DP1 x, y, DP2 x, y,
// TP x, y (doubles), in files before version 54 the elevation (double), the measuring angle (double) and
// the text override (stream string). The aligned dimension's record has no angle: it follows from the
// points. The derived line ends are not stored: Update recomputes them.
#include "entities/annotation/dim_lin.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kDimVersionEntityElevation = 54;

}  // namespace

bool VzDbDimLin::ReadFinite(VzStream& s, double& out) {
    const double value = StreamReadDouble(s);
    if (!std::isfinite(value))
        return FailRecord(s);
    out = value;
    return !s.error;
}

bool VzDbDimLin::Save(VzStream& s) const { return SaveRecord(s, true); }

bool VzDbDimLin::Load(VzStream& s) { return LoadRecord(s, true); }

bool VzDbDimLin::SaveRecord(VzStream& s, bool withAngle) const {
    if (!SaveDimHead(s))
        return false;
    PutValue<double>(s, dp1_.x);
    PutValue<double>(s, dp1_.y);
    PutValue<double>(s, dp2_.x);
    PutValue<double>(s, dp2_.y);
    PutValue<double>(s, tp_.x);
    PutValue<double>(s, tp_.y);
    if (withAngle)
        PutValue<double>(s, angle_);
    StreamWriteString(s, TextOverride());
    return !s.error;
}

bool VzDbDimLin::LoadRecord(VzStream& s, bool withAngle) {
    if (!LoadDimHead(s))
        return false;
    const int32_t v = RecordVersion(s);
    // Points that are not numbers would be drawn as such: the record is refused.
    if (!ReadFinite(s, dp1_.x) || !ReadFinite(s, dp1_.y) || !ReadFinite(s, dp2_.x) || !ReadFinite(s, dp2_.y) ||
        !ReadFinite(s, tp_.x) || !ReadFinite(s, tp_.y))
        return false;
    if (v < kDimVersionEntityElevation)
        elevation = StreamReadDouble(s);
    double angle = 0.0;
    if (withAngle && !ReadFinite(s, angle))
        return false;
    angle_ = NormalizeAngle(angle);
    angle_ = AngleForPoints(dp1_, dp2_);
    std::u16string text;
    if (!StreamReadString(s, text, kMaxOverrideChars))
        return FailRecord(s);
    StoreTextOverride(text);
    SetDimOwnFlag();
    flags |= kEntChanged;
    return !s.error;
}
