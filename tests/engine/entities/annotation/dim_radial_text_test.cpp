// The measured texts of the diametric and radial dimensions against strings worked out apart from the
// engine (by hand, and checked with Python's decimal module rounding half up), and the text following
// every kind of edit of the points.

#include <functional>
#include <numbers>
#include <string>

#include "database/undo.h"
#include "dim_radial_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// The style's settings a case changes; everything else stays at the new style's defaults (two decimals,
// trailing zeros suppressed, decimal comma, no template).
struct TextStyleCase {
    int32_t precision = 2;
    int32_t flags = 8;
    int32_t separator = 44;
    int32_t format = 2;
    double measureScale = 1.0;
    double roundingStep = 0.0;
    std::u16string textTemplate;
};

TEST_F(DimRadialTest, MeasuredTextFollowsTheStyle) {
    struct Case {
        const char* name;
        bool diametric;
        CGePoint center, radiusPoint;
        TextStyleCase style;
        std::u16string override;
        std::u16string expected;
    };
    const auto with = [](auto change) {
        TextStyleCase s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"diameter sign", true, {0, 0}, {5, 0}, {}, u"", u"\u220510"},
        {"R", false, {0, 0}, {5, 0}, {}, u"", u"R5"},
        {"3-4-5 radius", false, {1, 1}, {4, 5}, {}, u"", u"R5"},
        {"6-8-10 diameter", true, {-2, 3}, {4, 11}, {}, u"", u"\u220520"},
        {"template prefix replaces the sign", true, {0, 0}, {5, 0}, with([](auto& s) { s.textTemplate = u"D=<>"; }),
         u"", u"D=10"},
        {"template suffix keeps R", false, {0, 0}, {5, 0}, with([](auto& s) { s.textTemplate = u"<> mm"; }), u"",
         u"R5 mm"},
        {"template without mark is all prefix", false, {0, 0}, {5, 0}, with([](auto& s) { s.textTemplate = u"mm"; }),
         u"", u"mm5"},
        {"override template", true, {0, 0}, {5, 0}, {}, u"D=<>", u"D=10"},
        {"override with typed sign", true, {0, 0}, {5, 0}, {}, u"%%c<> typ.", u"\u220510 typ."},
        {"override without mark", false, {0, 0}, {5, 0}, {}, u"fixed", u"fixed"},
        {"rounded up, point", false, {0, 0}, {2.3456, 0}, with([](auto& s) { s.separator = 46; }), u"", u"R2.35"},
        {"rounded up, comma", false, {0, 0}, {2.3456, 0}, {}, u"", u"R2,35"},
        {"zeros kept", false, {0, 0}, {1.5, 0}, with([](auto& s) { s.precision = 3, s.flags = 0, s.separator = 46; }),
         u"", u"R1.500"},
        {"half up at two decimals", true, {0, 0}, {4.0625, 0}, with([](auto& s) { s.flags = 0, s.separator = 46; }),
         u"", u"\u22058.13"},
        {"half up, no decimals", false, {0, 0}, {2.5, 0}, with([](auto& s) { s.precision = 0; }), u"", u"R3"},
        {"half up, negative scale", false, {0, 0}, {0.125, 0}, with([](auto& s) { s.measureScale = -1; }), u"",
         u"R-0,13"},
        {"no decimals", false, {0, 0}, {7.6, 0}, with([](auto& s) { s.precision = 0; }), u"", u"R8"},
        {"leading zero", true, {0, 0}, {0.25, 0}, {}, u"", u"\u22050,5"},
        {"trailing zeros to a whole", false, {0, 0}, {12.0004, 0}, with([](auto& s) { s.precision = 3; }), u"",
         u"R12"},
        {"four decimals trimmed", false, {0, 0}, {0, 3.1}, with([](auto& s) { s.precision = 4; }), u"", u"R3,1"},
        {"rounds to zero", false, {0, 0}, {0.004, 0}, {}, u"", u"R0"},
        {"measure scale", true, {0, 0}, {1.25, 0}, with([](auto& s) { s.measureScale = 10; }), u"", u"\u220525"},
        {"round-off step up", false, {0, 0}, {1.3, 0}, with([](auto& s) { s.roundingStep = 0.5; }), u"", u"R1,5"},
        {"round-off step down", false, {0, 0}, {1.1, 0}, with([](auto& s) { s.roundingStep = 0.25; }), u"", u"R1"},
        {"blank separator", false, {0, 0}, {2.5, 0}, with([](auto& s) { s.separator = 32; }), u"", u"R2 5"},
        {"scientific", false, {0, 0}, {1500, 0}, with([](auto& s) { s.format = 1, s.separator = 46; }), u"",
         u"R1.50E+03"},
        {"feet and inches", true, {0, 0}, {15, 0}, with([](auto& s) { s.format = 3, s.precision = 0; }), u"",
         u"\u22052'-6\""},
        {"radius point on the centre", false, {3, 3}, {3, 3}, {}, u"", u"R0"},
    };
    for (const Case& c : cases) {
        VzDimStyleSettings& s = dimStyle->settings;
        s.linearPrecision = c.style.precision;
        s.linearFlags = c.style.flags;
        s.decimalSeparator = c.style.separator;
        s.linearFormat = c.style.format;
        s.measureScale = c.style.measureScale;
        s.roundingStep = c.style.roundingStep;
        s.textTemplate = c.style.textTemplate;
        const CGePoint& m = c.radiusPoint;
        // The text stands outside, twice as far from the centre as the radius point.
        VzDbDimRadial* d =
            Make(c.diametric, c.center, m, {2 * m.x - c.center.x + 1, 2 * m.y - c.center.y}, c.override);
        d->Update();
        EXPECT_EQ(d->MeasuredText(), c.expected) << c.name;
    }
}

// Every edit of the points leaves the dimension marked for the block's update, which writes the new
// measurement and draws the text where the text point went; undo and redo bring the texts back.
TEST_F(DimRadialTest, EditsOfThePointsRewriteTheText) {
    using Op = std::function<void(VzDbDimRadial&)>;
    struct Case {
        const char* name;
        bool diametric;
        Op op;
        std::u16string expected;
    };
    // From centre (0, 0), radius point (5, 0), text point (10, 0): "R5", or the diameter "10".
    const Case cases[] = {
        {"centre setter", true, [](VzDbDimRadial& d) { d.SetCenter({1, 0}); }, u"\u22058"},
        {"centre x setter", false, [](VzDbDimRadial& d) { d.SetCenterX(-1); }, u"R6"},
        {"radius point setter", false, [](VzDbDimRadial& d) { d.SetRadiusPoint({0, 7}); }, u"R7"},
        {"radius point y setter", false, [](VzDbDimRadial& d) { d.SetRadiusPointY(12); }, u"R13"},
        {"far point setter", true, [](VzDbDimRadial& d) { static_cast<VzDbDimDia&>(d).SetFarPoint({-6, -8}); },
         u"\u220520"},
        {"centre grip", false, [](VzDbDimRadial& d) { d.MoveGrip(0, {2, 0}); }, u"R3"},
        {"radius grip", true, [](VzDbDimRadial& d) { d.MoveGrip(1, {0, 6}); }, u"\u220512"},
        {"far grip", true, [](VzDbDimRadial& d) { d.MoveGrip(2, {0, -7}); }, u"\u220514"},
        {"scale", true, [](VzDbDimRadial& d) { d.Scale({0, 0}, 2, 2); }, u"\u220520"},
        {"scale unequal", false, [](VzDbDimRadial& d) { d.Scale({0, 0}, 3, 1); }, u"R15"},
        {"scale across", false, [](VzDbDimRadial& d) { d.Scale({0, 0}, 0.5, 0.5); }, u"R2,5"},
        // The measure stays; the text and what is drawn go along.
        {"move", false, [](VzDbDimRadial& d) { d.Move({100, 50}); }, u"R5"},
        {"rotate", true, [](VzDbDimRadial& d) { d.Rotate({0, 0}, pi / 2); }, u"\u220510"},
        {"centre property", false, [](VzDbDimRadial& d) { d.SetPropText(VZ_PROP_DIMRAD_CPY, u"-12"); }, u"R13"},
    };
    for (const Case& c : cases) {
        VzDbDimRadial* d = Make(c.diametric, {0, 0}, {5, 0}, {10, 0});
        const std::u16string before = d->MeasuredText();
        drawing.undo.BeginGroup();
        c.op(*d);
        drawing.undo.EndGroup();
        model->UpdateChanged(true);
        EXPECT_EQ(d->MeasuredText(), c.expected) << c.name;
        // What is drawn holds the text point where it went.
        EXPECT_LE(d->extents.x1, d->TextPoint().x) << c.name;
        EXPECT_GE(d->extents.x2, d->TextPoint().x) << c.name;
        EXPECT_LE(d->extents.y1, d->TextPoint().y) << c.name;
        EXPECT_GE(d->extents.y2, d->TextPoint().y) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        model->UpdateChanged(true);
        EXPECT_EQ(d->MeasuredText(), before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        model->UpdateChanged(true);
        EXPECT_EQ(d->MeasuredText(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace undo_test
