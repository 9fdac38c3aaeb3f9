// The photo record's number reading: focal lengths up to the first blank, GPS "d:m:s" texts with their
// hemisphere reference, the general number format of the degrees; also under a French C locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "rectify/photo.h"
#include "base/tools.h"

namespace photo_text_test {

// The whole piece before the first blank must be a number, or the result is 0. "50mm" has no
// blank, so the unit spoils it, and "  5.4 mm" starts with a blank, so its first piece is empty.
// Not-a-number, infinite and overflowing texts such as "1e999" also give 0.
TEST(PhotoTextTest, FocalLengthReadsTheNumberBeforeTheFirstBlank) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"5.4 mm", 5.4}, {"28 mm", 28}, {"", 0}, {"5,4 mm", 0}, {"  5.4 mm", 0}, {"50mm", 0},
                 {"1e3 mm", 1000}, {"-3 mm", -3}, {"+2.5 mm", 2.5}, {"nan mm", 0}, {"inf mm", 0},
                 {"1e999 mm", 0}, {".5 mm", 0.5}, {"0x10 mm", 0}, {"5.4  mm", 5.4}};
    // French writes the decimal separator as a comma, so a reading that followed the C locale
    // would stop at the dot of "5.4" and accept "5,4".
    const char* locales[] = {"C", "fr_FR.UTF-8"};
    for (const char* locale : locales) {
        std::setlocale(LC_ALL, locale);
        for (const auto& c : cases) {
            cImage photo;
            photo.Focale = QString::fromUtf8(c.text);
            photo.Focale35 = photo.Focale;
            EXPECT_EQ(photo.GetDblFocale(), c.value) << c.text << " " << locale;
            EXPECT_EQ(photo.GetDblFocale35(), c.value) << c.text << " " << locale;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

TEST(PhotoTextTest, GpsDegreesFromTextAndReference) {
    const struct {
        const char* text;
        const char* ref;
        bool longitude;
        double value;
        // At most 15 significant digits, without trailing zeros: 2.29444444444444 but
        // 179.999997222222.
        const char* shown;
    } cases[] = {
        {"2:17:40", "W", true, -(2 + 17 / 60.0 + 40 / 3600.0), "-2.29444444444444°"},
        {"2:17:40", "E", true, 2 + 17 / 60.0 + 40 / 3600.0, "2.29444444444444°"},
        {"2", "E", true, 2, "2°"},
        {"2:17:40:5", "E", true, 2 + 17 / 60.0 + 40 / 3600.0, "2.29444444444444°"},
        {"48:51:23.76", "S", false, -(48 + 51 / 60.0 + 23.76 / 3600.0), "-48.8566°"},
        {"48:51:23.76", "N", false, 48 + 51 / 60.0 + 23.76 / 3600.0, "48.8566°"},
        {"48:30:0", "n", false, -48.5, "-48.5°"},  // only an exact "N" is north
        {"48:30:0", "", false, -48.5, "-48.5°"},
        {"", "", false, 0, "0°"},                   // no GPS data: zero without a sign
        {"x:30:0", "N", false, 0.5, "0.5°"},        // an unreadable part counts as 0
        {"0:0:0.36", "E", true, 0.0001, "0.0001°"},
        {"179:59:59.99", "W", true, -(179 + 59 / 60.0 + 59.99 / 3600.0), "-179.999997222222°"},
    };
    for (const auto& c : cases) {
        cImage photo;
        (c.longitude ? photo.Longitude : photo.Latitude) = QString::fromUtf8(c.text);
        (c.longitude ? photo.LongitudeRef : photo.LatitudeRef) = QString::fromUtf8(c.ref);
        const double v = c.longitude ? photo.LongitudeDeg() : photo.LatitudeDeg();
        const QString shown = c.longitude ? photo.LongitudeDegre() : photo.LatitudeDegre();
        EXPECT_NEAR(v, c.value, 1e-12) << c.text << " " << c.ref;
        // The tolerance above cannot tell -0 from 0; only this exact text shows that empty data
        // has no sign.
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.text << " " << c.ref;
    }
}

// The metadata texts as the record splits and reads them (the shared helpers).
TEST(PhotoTextTest, FieldsAndNumbers) {
    const QString colon = QStringLiteral(":");
    EXPECT_EQ(STR(QStringLiteral("a:b:c"), 1, colon), QStringLiteral("a"));
    EXPECT_EQ(STR(QStringLiteral("a:b:c"), 3, colon), QStringLiteral("c"));
    EXPECT_EQ(STR(QStringLiteral("a:b:c"), 4, colon), QString());
    // Neighbouring separators are not merged, so an empty field keeps its place and "c" stays the
    // third.
    EXPECT_EQ(STR(QStringLiteral("a::c"), 2, colon), QString());
    EXPECT_EQ(STR(QStringLiteral("35 mm"), 1, QStringLiteral(" ")), QStringLiteral("35"));
    // Empty text gives 0 rather than the fallback 7, which is for text that cannot be read.
    EXPECT_EQ(StrToDouble(QStringLiteral(""), 7), 0.0);
    EXPECT_EQ(StrToDouble(QStringLiteral("abc"), 7), 7.0);
    EXPECT_EQ(StrToDouble(QStringLiteral("  -1.5e2"), 7), -150.0);
    // Leading blanks are accepted, as in the line above, but a trailing one makes the text
    // unreadable.
    EXPECT_EQ(StrToDouble(QStringLiteral("1.5 "), 7), 7.0);
    EXPECT_EQ(StrToDouble(QStringLiteral("١٢"), 7), 7.0);  // non-Latin digits are not read
    EXPECT_EQ(photo_text::General(1e20), QStringLiteral("1E20"));
    // The exponent has no padding zeros; 0.0001 is still written out in the degrees test.
    EXPECT_EQ(photo_text::General(0.00005), QStringLiteral("5E-5"));
    EXPECT_EQ(photo_text::General(-0.0), QStringLiteral("0"));
}

}  // namespace photo_text_test
