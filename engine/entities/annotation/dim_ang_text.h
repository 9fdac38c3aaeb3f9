#pragma once

#include <string>
#include <string_view>

class VzDbDimStyle;
struct VzDimStyleSettings;

// Degrees in a radian, as the angle texts and the arc's chord count take it.
inline constexpr double kDimAngDegreesPerRadian = 57.29577951308232;

// The measurement text of an angle, written by the angular settings of a dimension style: its unit
// (degrees, degrees/minutes/seconds, grads, radians, or a bare radian number for any other code), its
// precision, its trailing-zero suppression, its decimal separator and its "prefix<>suffix" template.
//
// A non-empty override replaces the template: its first "<>" takes the value text, and an override without
// "<>" stands as it is. The value text is cut to 63 characters and the whole text to 255.
std::u16string FormatAngularMeasurement(const VzDbDimStyle& style, double radians,
                                        std::u16string_view textOverride);

// The value text alone (no template, no override).
std::u16string FormatAngularValueText(const VzDimStyleSettings& style, double radians);
