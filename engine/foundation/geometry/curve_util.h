#pragma once

#include <cmath>
#include <initializer_list>
#include <numbers>

// Angle constants and small helpers shared across the geometry code (the arc, circle and ellipse code most).
namespace gecurve {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kHalfPi = 0.5 * std::numbers::pi;

// Brings an angle into [0, 2pi] by one addition or subtraction of a whole turn (only one: values further
// out stay out, as the callers expect of this step).
inline double WrapOnce(double a) {
    if (a < 0.0)
        return a + kTwoPi;
    if (a > kTwoPi)
        return a - kTwoPi;
    return a;
}

// A direction difference brought into [0, 2pi) by adding a turn when negative.
inline double PositiveDiff(double a) { return a < 0.0 ? a + kTwoPi : a; }

// Removes whole turns from a non-negative finite magnitude until it is at most 2pi (2pi itself stays). Small
// multiples go by subtraction, as the sweep setters always did; large ones by fmod, so that the work is
// bounded whatever the value.
inline double ReduceTurns(double magnitude) {
    if (magnitude <= kTwoPi)
        return magnitude;
    if (magnitude <= 64.0 * kTwoPi) {
        while (magnitude > kTwoPi)
            magnitude -= kTwoPi;
        return magnitude;
    }
    const double r = std::fmod(magnitude, kTwoPi);
    return r == 0.0 ? kTwoPi : r;
}

// True when every value is a finite number.
inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace gecurve
