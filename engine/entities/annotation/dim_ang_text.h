#pragma once

#include <string>

struct VzDimStyleSettings;

// Degrees in a radian, as the angle texts and the arc's chord count take it.
inline constexpr double kDimAngDegreesPerRadian = 57.29577951308232;

// The value text of an angle (radians), written by the angular settings of a dimension style: its unit
// (0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, any other code a bare radian number), its
// precision, its trailing-zero suppression and its decimal separator. At most 63 characters; an angle that
// is not a number reads "*". The dimension adds prefix, suffix or override (VzDbDim::ComposeMeasuredText).
std::u16string FormatAngularValueText(const VzDimStyleSettings& style, double radians);
