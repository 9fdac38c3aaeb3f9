// The fillet calculator of the API: the arc that rounds the corner between two lines, worked out for the
// host without touching any drawing. vzFilletSetLines sets the lines, vzFillet rounds their corner and
// vzFilletGetPoint reads the points back.

#include <cmath>
#include <numbers>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/fillet.h"

namespace {

// Lines whose direction cross product lies within this are parallel.
constexpr double kParallelCross = 1e-7;

// Points of the calculator, by index.
enum FilletCalcPoint : int {
    kFarEnd1 = 0,   // end of the first line farther from the corner
    kTangent1 = 1,  // tangent point on the first line
    kArcMiddle = 2,
    kTangent2 = 3,  // tangent point on the second line
    kFarEnd2 = 4,   // end of the second line farther from the corner
    kCentre = 5,
    kCorner = 6,    // where the two lines meet
    kPointCount = 7,
};

// One calculator for the whole engine, used from the host's GUI thread only.
struct FilletCalculator {
    bool set = false;
    CGePoint points[kPointCount];
};

FilletCalculator& FilletCalc() {
    static FilletCalculator calc;
    return calc;
}

// The end of the segment farther from the corner (the second end on equal distances).
CGePoint FarEnd(const CGePoint& a, const CGePoint& b, const CGePoint& corner) {
    return PointDistance(a, corner) > PointDistance(b, corner) ? a : b;
}

// Half the angle between the two lines at the corner, measured between the directions to their far ends.
double HalfCornerAngle(const FilletCalculator& calc) {
    const CGePoint& corner = calc.points[kCorner];
    double diff = corner.AngleTo(calc.points[kFarEnd2]) - corner.AngleTo(calc.points[kFarEnd1]);
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    diff = std::fmod(diff, kTwoPi);
    if (diff < 0.0)
        diff += kTwoPi;
    if (diff > std::numbers::pi)
        diff = kTwoPi - diff;
    return diff / 2.0;
}

}  // namespace

VZ_API BOOL vzFilletSetLines(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        FilletCalculator& calc = FilletCalc();
        calc.set = false;
        const double m = (X2 - X1) * (Y4 - Y3) - (Y2 - Y1) * (X4 - X3);
        // Parallel lines have no corner; nor have lines given by numbers that are not finite.
        if (!(std::fabs(m) > kParallelCross) || !std::isfinite(m))
            return 0;
        const double k = ((X1 - X3) * (Y4 - Y3) - (Y1 - Y3) * (X4 - X3)) / m;
        const CGePoint corner{X1 - k * (X2 - X1), Y1 - k * (Y2 - Y1)};
        if (!IsFinitePoint(corner))
            return 0;
        for (CGePoint& p : calc.points)
            p = corner;
        calc.points[kFarEnd1] = FarEnd(CGePoint{X1, Y1}, CGePoint{X2, Y2}, corner);
        calc.points[kFarEnd2] = FarEnd(CGePoint{X3, Y3}, CGePoint{X4, Y4}, corner);
        calc.set = true;
        return 1;
    });
}

VZ_API BOOL vzFillet(double Radius, double Dist, double TanLength) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        FilletCalculator& calc = FilletCalc();
        if (!calc.set)
            return 0;
        double r = Radius;
        if (!(r > 0.0)) {
            // No radius: it follows from the distance of the arc from the corner, else from the tangent
            // length; with neither there is nothing to do.
            if (!(Dist > 0.0) && !(TanLength > 0.0))
                return 1;
            const double h = HalfCornerAngle(calc);
            if (Dist > 0.0) {
                const double s = std::sin(h);
                r = Dist * s / (1.0 - s);
            } else {
                r = TanLength * std::tan(h);
            }
        }
        if (!(r > 0.0) || !std::isfinite(r))
            return 0;
        CGePoint t1, t2, middle;
        if (!GetRoundCornerPrm(calc.points[kFarEnd1], calc.points[kCorner], calc.points[kFarEnd2], r, t1, t2, nullptr,
                               &middle))
            return 0;
        CGeArc arc;
        if (!arc.FromThreePoints(t1, middle, t2))
            return 0;
        calc.points[kTangent1] = t1;
        calc.points[kArcMiddle] = middle;
        calc.points[kTangent2] = t2;
        calc.points[kCentre] = arc.Centre();
        return 1;
    });
}

VZ_API BOOL vzFilletGetPoint(int Index, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const FilletCalculator& calc = FilletCalc();
        if (!calc.set || Index < 0 || Index >= kPointCount)
            return 0;
        if (pX)
            *pX = calc.points[Index].x;
        if (pY)
            *pY = calc.points[Index].y;
        return 1;
    });
}
