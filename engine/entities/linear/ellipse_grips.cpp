// The ellipse's grips: centre, rotation, the four axis ends and the two ends of the arc.
#include "entities/linear/ellipse.h"

#include <cmath>

#include "database/selection.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::PositiveDiff;

// Grip numbers.
enum : int {
    kGripCentre = 0,
    kGripRotation = 1,
    kGripAxis1Plus = 2,
    kGripAxis1Minus = 3,
    kGripAxis2Plus = 4,
    kGripAxis2Minus = 5,
    kGripStart = 6,
    kGripEnd = 7,
};

// Grip kinds the view draws: a point, the rotation marker, the start and end direction markers.
constexpr uint8_t kGripKindPoint = 0;
constexpr uint8_t kGripKindRotation = 1;
constexpr uint8_t kGripKindStart = 2;
constexpr uint8_t kGripKindEnd = 3;

// The sweep from direction `from` to direction `to` (directions from the centre) in the arc's sense.
double SweepBetween(double from, double to, bool counterClockwise) {
    return counterClockwise ? PositiveDiff(to - from) : -PositiveDiff(from - to);
}

}  // namespace

bool VzDbEllipse::GetGrip(int index, VzGrip& out) const {
    const CGePoint c = Centre();
    CGePoint ends[4];
    AxisEndPoints(ends);
    CGePoint p = c;
    CGePoint base = c;
    uint8_t kind = kGripKindPoint;
    double angle = 0.0;
    switch (index) {
    case kGripCentre: break;
    case kGripRotation:
        kind = kGripKindRotation;
        angle = rotation;
        break;
    case kGripAxis1Plus: p = ends[0]; break;
    case kGripAxis1Minus: p = ends[1]; break;
    case kGripAxis2Plus: p = ends[2]; break;
    case kGripAxis2Minus: p = ends[3]; break;
    case kGripStart:
        p = StartPoint();
        kind = kGripKindStart;
        angle = startAngle + rotation;
        break;
    case kGripEnd:
        p = EndPoint();
        kind = kGripKindEnd;
        angle = EndAngle() + rotation;
        break;
    default: return false;
    }
    if (index >= kGripAxis1Plus && index <= kGripAxis2Minus)
        base = p;
    out.entity = const_cast<VzDbEllipse*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = base;
    out.kind = kind;
    out.angle = angle;
    return true;
}

bool VzDbEllipse::MoveGrip(int index, const CGePoint& p) {
    const CGePoint c = Centre();
    const double dirP = VectorAngle(p.x - c.x, p.y - c.y);
    switch (index) {
    case kGripCentre:
        SetCenter(p);
        return true;
    case kGripRotation:
        SetRotation(dirP);
        return true;
    case kGripAxis1Plus:
    case kGripAxis1Minus:
        SetRadius1(PointDistance(c, p));
        return true;
    case kGripAxis2Plus:
    case kGripAxis2Minus:
        SetRadius2(PointDistance(c, p));
        return true;
    case kGripStart:
    case kGripEnd: {
        // The other end stays where it is; a whole ellipse turns into an arc from or to the point.
        const CGePoint s = StartPoint();
        const CGePoint e = EndPoint();
        const double dirS = VectorAngle(s.x - c.x, s.y - c.y);
        const double dirE = VectorAngle(e.x - c.x, e.y - c.y);
        const bool ccw = sweep >= 0.0;
        const CGeEllipse before = *this;
        if (index == kGripStart) {
            CGeEllipse::SetStartAngle(dirP - rotation);
            SetSweep(SweepBetween(dirP, dirE, ccw));
        } else {
            SetSweep(SweepBetween(dirS, dirP, ccw));
        }
        if (before.startAngle != startAngle || before.sweep != sweep || before.sector != sector)
            NotifyGeometryChange(before);
        return true;
    }
    default:
        return false;
    }
}
