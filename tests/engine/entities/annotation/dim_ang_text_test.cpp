// Angle texts by the style's angular unit, precision, trailing-zero suppression and separator.
// The expected texts are worked out by hand from the angle in degrees.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "database/dim_style.h"
#include "entities/annotation/dim_ang_text.h"

namespace {

using std::numbers::pi;

// One row of the table. The unit is 0 for degrees, 1 for degrees-minutes-seconds, 2 for grads and
// 3 for radians; another value writes the number without a suffix.
struct AngleTextCase {
    const char* name;
    int32_t unit;
    int32_t precision;
    bool trim;
    char16_t separator;
    double radians;
    const char16_t* expected;
};

double Deg(double degrees) { return degrees * pi / 180.0; }

TEST(DimAngText, ValueTextByUnitAndPrecision) {
    const AngleTextCase cases[] = {
        {"degrees, whole", 0, 0, true, u'.', pi / 2, u"90\u00B0"},
        {"degrees, rounded half up", 0, 0, true, u'.', Deg(44.5), u"45\u00B0"},
        {"degrees, zeros kept", 0, 2, false, u'.', Deg(45.5), u"45.50\u00B0"},
        {"degrees, zeros trimmed", 0, 2, true, u'.', Deg(45.5), u"45.5\u00B0"},
        {"degrees, comma", 0, 3, true, u',', Deg(12.3456), u"12,346\u00B0"},
        {"dms, minutes", 1, 1, true, u'.', Deg(45.5), u"45\u00B030'"},
        {"dms, degrees truncated", 1, 0, true, u'.', Deg(29.99), u"29\u00B0"},
        {"dms, minutes truncated", 1, 1, true, u'.', Deg(29.99), u"29\u00B059'"},
        {"dms, seconds carry", 1, 2, true, u'.', Deg(10.999999), u"11\u00B000'00\""},
        {"dms, half", 1, 2, true, u'.', Deg(12.5), u"12\u00B030'00\""},
        {"dms, carry into degrees", 1, 2, true, u'.', Deg(59.99999), u"60\u00B000'00\""},
        {"dms, decimal seconds", 1, 4, true, u',', Deg(10.5001), u"10\u00B030'0,36\""},
        {"dms, decimal seconds kept", 1, 3, false, u'.', Deg(30.25), u"30\u00B015'0.0\""},
        {"dms, decimal seconds trimmed", 1, 3, true, u'.', Deg(30.25), u"30\u00B015'0\""},
        {"dms, decimal seconds carry", 1, 3, true, u'.', Deg(10.99999999), u"11\u00B000'0\""},
        {"dms, seconds 7.5", 1, 3, true, u'.', Deg(1.0 + 2.0 / 60 + 7.5 / 3600), u"1\u00B002'7.5\""},
        {"grads", 2, 0, true, u'.', pi / 2, u"100g"},
        {"grads, decimals", 2, 1, false, u'.', Deg(45), u"50.0g"},
        {"radians", 3, 2, false, u'.', 1.0, u"1.00r"},
        {"radians trimmed", 3, 2, true, u'.', 1.0, u"1r"},
        {"other unit: bare radians", 4, 2, false, u'.', 1.0, u"1.00"},
        {"not a number", 0, 0, true, u'.', std::numeric_limits<double>::quiet_NaN(), u"*"},
    };
    // One style serves all cases; the loop sets each of the four fields again, so no case depends
    // on the one before it.
    VzDimStyleSettings style;
    for (const AngleTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        style.angularFormat = c.unit;
        style.angularPrecision = c.precision;
        // Bit value 2 turns on the trimming of trailing zeros: 45.50 becomes 45.5, and 1.00
        // becomes 1.
        style.angularFlags = c.trim ? 2 : 0;
        style.decimalSeparator = c.separator;
        EXPECT_EQ(FormatAngularValueText(style, c.radians), std::u16string(c.expected));
    }
}

}  // namespace
