// The angular dimension's record in the drawing file.
//
// Record (after the common part): the dimension style's id, the dimension flags (int32), then by the form
// bit either the centre and both definition points (three-point form, 6 doubles) or both line starts and
// both line ends (two-lines form, 8 doubles), the arc point (2 doubles), the text position (double) and the
// text override (stream string).
//
// Files before version 53 hold four points, a side byte and a radius in place of the form's points and the
// arc point; files before version 54 hold the elevation after the text position.
#include <cmath>
#include <numbers>

#include "database/record_io.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionArcPoint = 53;

CGePoint ReadPoint(VzStream& s) {
    CGePoint p;
    p.x = StreamReadDouble(s);
    p.y = StreamReadDouble(s);
    return p;
}

void WritePoint(VzStream& s, const CGePoint& p) {
    PutValue<double>(s, p.x);
    PutValue<double>(s, p.y);
}

// Where the lines through a, b and through c, d cross; the origin for parallel lines.
CGePoint LineCrossing(const CGePoint& a, const CGePoint& b, const CGePoint& c, const CGePoint& d) {
    const double d1x = b.x - a.x, d1y = b.y - a.y, d2x = d.x - c.x, d2y = d.y - c.y;
    const double cross = d1x * d2y - d1y * d2x;
    if (cross == 0.0 || !std::isfinite(cross))
        return CGePoint{};
    const double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / cross;
    return CGePoint{a.x + t * d1x, a.y + t * d1y};
}

}  // namespace

bool VzDbDimAng::Save(VzStream& s) const {
    if (!SaveDimHead(s))
        return false;
    if (IsTwoLines()) {
        WritePoint(s, point1_);
        WritePoint(s, point2_);
        WritePoint(s, line1End_);
        WritePoint(s, line2End_);
    } else {
        WritePoint(s, center_);
        WritePoint(s, point1_);
        WritePoint(s, point2_);
    }
    WritePoint(s, arcPoint_);
    PutValue<double>(s, textPos_);
    StreamWriteString(s, TextOverride());
    return !s.error;
}

bool VzDbDimAng::Load(VzStream& s) {
    if (!LoadDimHead(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v >= kVersionArcPoint) {
        if (IsTwoLines()) {
            point1_ = ReadPoint(s);
            point2_ = ReadPoint(s);
            line1End_ = ReadPoint(s);
            line2End_ = ReadPoint(s);
        } else {
            center_ = ReadPoint(s);
            point1_ = ReadPoint(s);
            point2_ = ReadPoint(s);
        }
        arcPoint_ = ReadPoint(s);
    } else {
        const CGePoint a = ReadPoint(s), b = ReadPoint(s), c = ReadPoint(s), d = ReadPoint(s);
        const auto side = GetValue<int8_t>(s);
        const double r = StreamReadDouble(s);
        (void)ReadPoint(s);  // kept by older writers, not used
        if (IsTwoLines()) {
            point1_ = b;
            point2_ = d;
            line1End_ = a;
            line2End_ = c;
            center_ = LineCrossing(a, b, c, d);
            arcPoint_ = CGePoint{center_.x + r, center_.y};
        } else {
            center_ = a;
            point1_ = b;
            point2_ = d;
            const CGePoint& from = side == 0 ? b : d;
            const CGePoint& to = side == 0 ? d : b;
            const double a0 = a.AngleTo(from);
            const double f = NormalizeAngle(a.AngleTo(to) - a0);
            const bool away = from.x != a.x || from.y != a.y;
            const double at = away && f > 0.0001 ? a0 + f / 2.0 : 0.5;
            const CGePoint base = away && f > 0.0001 ? a : CGePoint{};
            arcPoint_ = CGePoint{base.x + r * std::cos(at), base.y + r * std::sin(at)};
        }
    }
    textPos_ = StreamReadDouble(s);
    if (v < kVersionEntityElevation)
        elevation = StreamReadDouble(s);
    // A damaged record cannot store a text position the setter refuses.
    if (!(textPos_ > -kTextPosLimit && textPos_ < kTextPosLimit))
        textPos_ = 0.5;
    std::u16string text;
    if (!StreamReadString(s, text, kMaxDimOverrideLength))
        return FailRecord(s);
    StoreTextOverride(text);
    SetDimOwnFlag();
    flags |= kEntChanged;
    return !s.error;
}
