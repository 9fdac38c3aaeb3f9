#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

using gecurve::kTwoPi;

namespace {
// Values this close to a whole turn read as 0, so a full turn and its rounding noise compare equal to 0.
constexpr double kTurnSnap = 1e-7;
constexpr double kAngleLimit = 1000000.0;
}  // namespace

double NormalizeAngle(double a) {
    // Whole turns are added or taken off one at a time; the 1e6 limit bounds the loop.
    if (a < 0.0) {
        if (a < -kAngleLimit)
            return 0.0;
        while (a < 0.0)
            a += kTwoPi;
    } else {
        if (a > kAngleLimit)
            return 0.0;
        while (a > kTwoPi)
            a -= kTwoPi;
    }
    if (a < kTurnSnap || a > kTwoPi - kTurnSnap)
        return 0.0;
    return a;
}

double AngleDifference(double a, double b) {
    if (a > b) {
        const double around = b - a + kTwoPi;
        const double direct = a - b;
        return around < direct ? around : direct;
    }
    const double around = a - b + kTwoPi;
    const double direct = b - a;
    return around < direct ? around : direct;
}

bool AnglesMatch(double a, double b, double tolerance) {
    return a == b || AngleDifference(a, b) < tolerance;
}
