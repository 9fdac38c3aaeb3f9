// The geometry of the diametric and radial dimensions: what the setters, grips and transforms make of the
// three points, the measured value and the text side, worked out by hand from the circle they describe.

#include <cmath>
#include <numbers>

#include "dim_radial_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

struct Expect {
    double cx, cy, rx, ry, tx, ty, direction, measured;
    bool inside;
};

void ExpectGeometry(const VzDbDimRadial& d, const Expect& e, const char* name) {
    constexpr double kTol = 1e-12;
    EXPECT_NEAR(d.Center().x, e.cx, kTol) << name;
    EXPECT_NEAR(d.Center().y, e.cy, kTol) << name;
    EXPECT_NEAR(d.RadiusPoint().x, e.rx, kTol) << name;
    EXPECT_NEAR(d.RadiusPoint().y, e.ry, kTol) << name;
    EXPECT_NEAR(d.TextPoint().x, e.tx, kTol) << name;
    EXPECT_NEAR(d.TextPoint().y, e.ty, kTol) << name;
    EXPECT_NEAR(d.Direction(), e.direction, kTol) << name;
    EXPECT_NEAR(d.MeasuredValue(), e.measured, kTol) << name;
    EXPECT_EQ(d.IsTextInside(), e.inside) << name;
}

TEST_F(DimRadialTest, SettersGripsAndTransformsKeepThePointsOnOneRay) {
    using Op = std::function<void(VzDbDimRadial&)>;
    struct Case {
        const char* name;
        bool diametric;
        Op op;
        Expect expect;
    };
    // Every case starts from centre (0, 0), radius point (5, 0), text point (10, 0).
    const double snapped = std::sqrt(9.04);  // |(3, 0.2)|, slid onto the line at direction 0
    const Case cases[] = {
        {"diametric as made", true, [](VzDbDimRadial&) {}, {0, 0, 5, 0, 10, 0, 0, 10, false}},
        {"radial as made", false, [](VzDbDimRadial&) {}, {0, 0, 5, 0, 10, 0, 0, 5, false}},
        {"far grip", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.MoveGrip(2, CGePoint{0, -7})); },
         {0, 0, 0, 7, 0, 12, pi / 2, 14, false}},
        {"text snaps onto the line", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextPos(CGePoint{3, 0.2}, -1)); },
         {0, 0, 5, 0, snapped, 0, 0, 10, true}},
        {"text beyond the snap turns the dimension", true,
         [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextPos(CGePoint{3, 1.3}, -1)); },
         {0, 0, 5 * 3 / std::hypot(3, 1.3), 5 * 1.3 / std::hypot(3, 1.3), 3, 1.3, std::atan2(1.3, 3), 10, true}},
        {"text without snap", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextPos(CGePoint{0, 8}, 0)); },
         {0, 0, 0, 5, 0, 8, pi / 2, 10, false}},
        {"radial text grip", false, [](VzDbDimRadial& d) { EXPECT_TRUE(d.MoveGrip(2, CGePoint{0, -8})); },
         {0, 0, 0, -5, 0, -8, 3 * pi / 2, 5, false}},
        {"centre", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetCenter(CGePoint{1, 0})); },
         {1, 0, 5, 0, 10, 0, 0, 8, false}},
        {"centre grip, radial", false, [](VzDbDimRadial& d) { EXPECT_TRUE(d.MoveGrip(0, CGePoint{5, -4})); },
         {5, -4, 5, 0, 5, 5, pi / 2, 4, false}},
        {"radius point keeps an inside text inside", true,
         [](VzDbDimRadial& d) {
             d.SetTextPos(CGePoint{2, 0}, 0);
             EXPECT_TRUE(d.SetRadiusPoint(CGePoint{0, 6}));
         },
         {0, 0, 0, 6, 0, 3, pi / 2, 12, true}},
        {"rotate, diametric", true, [](VzDbDimRadial& d) { d.Rotate(CGePoint{0, 0}, pi / 2); },
         {0, 0, 0, 5, 0, 10, pi / 2, 10, false}},
        {"rotate, radial", false, [](VzDbDimRadial& d) { d.Rotate(CGePoint{0, 0}, pi / 2); },
         {0, 0, 0, 5, 0, 10, pi / 2, 5, false}},
        {"scale", true, [](VzDbDimRadial& d) { d.Scale(CGePoint{0, 0}, 2, 2); }, {0, 0, 10, 0, 20, 0, 0, 20, false}},
        {"mirrored by a negative scale", true, [](VzDbDimRadial& d) { d.Scale(CGePoint{0, 0}, -1, 1); },
         {0, 0, -5, 0, -10, 0, pi, 10, false}},
        {"mirror", false, [](VzDbDimRadial& d) { d.Mirror(0, 0, 1, 1); }, {0, 0, 0, 5, 0, 10, pi / 2, 5, false}},
        {"move", true, [](VzDbDimRadial& d) { d.Move(CGePoint{1, 2}); }, {1, 2, 6, 2, 11, 2, 0, 10, false}},
        // A text on the centre: the turned radius point still gives the direction.
        {"rotate with the text on the centre", false,
         [](VzDbDimRadial& d) {
             d.SetTextPos(CGePoint{0, 0}, 0);
             d.Rotate(CGePoint{0, 0}, pi / 2);
         },
         {0, 0, 0, 5, 0, 0, pi / 2, 5, true}},
        // A radius point on the centre measures 0 and points along 0.
        {"radius point on the centre", false, [](VzDbDimRadial& d) { d.SetRadiusPoint(CGePoint{0, 0}); },
         {0, 0, 0, 0, 5, 0, 0, 0, false}},
        // Points that are not numbers are refused; nothing moves.
        {"NaN centre", true, [](VzDbDimRadial& d) { EXPECT_FALSE(d.SetCenter(CGePoint{std::nan(""), 0})); },
         {0, 0, 5, 0, 10, 0, 0, 10, false}},
        {"infinite text point", false,
         [](VzDbDimRadial& d) { EXPECT_FALSE(d.SetTextPos(CGePoint{INFINITY, 0}, 0)); },
         {0, 0, 5, 0, 10, 0, 0, 5, false}},
        {"NaN grip", true, [](VzDbDimRadial& d) { EXPECT_FALSE(d.MoveGrip(1, CGePoint{0, std::nan("")})); },
         {0, 0, 5, 0, 10, 0, 0, 10, false}},
        {"grip out of range", false, [](VzDbDimRadial& d) { EXPECT_FALSE(d.MoveGrip(3, CGePoint{1, 1})); },
         {0, 0, 5, 0, 10, 0, 0, 5, false}},
    };
    for (const Case& c : cases) {
        VzDbDimRadial* d = Make(c.diametric, {0, 0}, {5, 0}, {10, 0});
        c.op(*d);
        ExpectGeometry(*d, c.expect, c.name);
    }
}

TEST_F(DimRadialTest, FarPointAndGrips) {
    VzDbDimDia* d = Dia({0, 0}, {5, 0}, {10, 0});
    EXPECT_EQ(d->FarPoint().x, -5);
    EXPECT_EQ(d->FarPoint().y, 0);
    const CGePoint dia[] = {{0, 0}, {5, 0}, {-5, 0}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        VzGrip g;
        ASSERT_TRUE(d->GetGrip(i, g)) << i;
        EXPECT_EQ(g.kind, 0) << i;
        EXPECT_NEAR(g.point.x, dia[i].x, 1e-12) << i;
        EXPECT_EQ(g.basePoint.x, g.point.x) << i;
    }
    VzGrip g;
    EXPECT_FALSE(d->GetGrip(4, g));
    EXPECT_FALSE(d->GetGrip(-1, g));
    VzDbDimRadial* r = Make(false, {0, 0}, {5, 0}, {10, 0});
    ASSERT_TRUE(r->GetGrip(2, g));
    EXPECT_EQ(g.point.x, 10);
    EXPECT_FALSE(r->GetGrip(3, g));
    // The diametric far point as properties; the radial dimension has none.
    EnginePropExchange().Reset();
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIMDIA_FPX));
    EXPECT_EQ(EnginePropExchange().doubleValue, -5);
    EXPECT_FALSE(r->GetProp(VZ_PROP_DIMDIA_FPX));
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIMDIA_FPX, kVzPropDouble));
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIM_MEAS, kVzPropDouble));
}

TEST_F(DimRadialTest, MeasuredTextTakesTheDefaultPrefix) {
    // The measured value is 10 (diameter) and 5 (radius); the text begins with the kind's prefix.
    VzDbDimRadial* d = Make(true, {0, 0}, {5, 0}, {10, 0});
    VzDbDimRadial* r = Make(false, {0, 0}, {5, 0}, {10, 0});
    VzDbDimRadial* o = Make(true, {0, 0}, {5, 0}, {10, 0}, u"D=<>");
    VzDbDimRadial* c = Make(false, {0, 0}, {5, 0}, {10, 0}, u"%%c<> mm");
    ASSERT_FALSE(d->MeasuredText().empty());
    EXPECT_EQ(d->MeasuredText()[0], u'\u2205');
    EXPECT_EQ(d->MeasuredText().substr(1, 2), u"10");
    EXPECT_EQ(r->MeasuredText().substr(0, 2), u"R5");
    EXPECT_EQ(o->MeasuredText().substr(0, 3), u"D=1");
    EXPECT_EQ(c->TextOverride(), u"\u2205<> mm");
    EXPECT_EQ(c->MeasuredText().substr(0, 2), u"\u22055");
    EXPECT_EQ(c->MeasuredText().substr(c->MeasuredText().size() - 3), u" mm");
    // A new dimension shows "*" until its first update.
    VzDbDimRad fresh(model);
    EXPECT_EQ(fresh.MeasuredText(), u"*");
}

TEST_F(DimRadialTest, DrawsTheDiameterOnlyWithTheTextOutside) {
    struct Case {
        const char* name;
        bool diametric;
        CGePoint text;
        size_t runs;         // runs drawn
        size_t onePointRuns;  // the centre dot
    };
    // Outside, diametric: tail, diameter, leader, two arrowheads. Inside: dot, leader, one arrowhead.
    // Outside, radial: radius, leader, one arrowhead.
    const Case cases[] = {
        {"diametric outside", true, {10, 0}, 5, 0},
        {"diametric inside", true, {2, 0}, 3, 1},
        {"radial outside", false, {10, 0}, 3, 0},
        {"radial inside", false, {2, 0}, 3, 1},
    };
    // The lines, dot and arrowheads alone: a style whose text has no height draws no text.
    dimStyle->settings.textHeight = 0;
    for (const Case& c : cases) {
        VzDbDimRadial* d = Make(c.diametric, {0, 0}, {5, 0}, c.text);
        VzDrawBuffer b = Buffer();
        d->Draw(b);
        EXPECT_EQ(b.runCount, c.runs) << c.name;
        size_t dots = 0;
        uint64_t at = 0;
        bool reachesFar = false;
        for (uint64_t i = 0; i < b.runCount; ++i) {
            if (b.runLengths[i] == 1)
                ++dots;
            for (uint64_t k = at; k < at + b.runLengths[i]; ++k) {
                EXPECT_TRUE(std::isfinite(b.points[k].x) && std::isfinite(b.points[k].y)) << c.name;
                if (b.points[k].x <= -5 + 1e-12)
                    reachesFar = true;
            }
            at += b.runLengths[i];
        }
        EXPECT_EQ(dots, c.onePointRuns) << c.name;
        // Only the diameter line and its far arrowhead reach the far side of the circle.
        EXPECT_EQ(reachesFar, c.diametric && c.text.x > 5) << c.name;
        // Extents hold everything drawn.
        EXPECT_LE(d->extents.x1, 0.0) << c.name;
        EXPECT_GE(d->extents.x2, c.text.x) << c.name;
    }
    // A degenerate dimension (every point on the centre) draws finite points.
    VzDbDimRadial* z = Make(true, {3, 3}, {3, 3}, {3, 3});
    VzDrawBuffer b = Buffer();
    z->Draw(b);
    for (uint64_t k = 0; k < b.pointCount; ++k)
        EXPECT_TRUE(std::isfinite(b.points[k].x) && std::isfinite(b.points[k].y));
    // A creator refuses points that are not numbers.
    EXPECT_EQ(model->AddDimDia(CGePoint{std::nan(""), 0}, CGePoint{1, 0}, CGePoint{2, 0}, u""), nullptr);
    EXPECT_EQ(model->AddDimRad(CGePoint{0, 0}, CGePoint{1, 0}, CGePoint{2, INFINITY}, u""), nullptr);
}

}  // namespace
}  // namespace undo_test
