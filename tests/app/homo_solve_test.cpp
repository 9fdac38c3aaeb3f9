// The homography solved from four point pairs: known transforms, the flags, the two coefficient sets, the
// elimination, the reverse direction, and the refusal of pairs that fix no transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "rectify/homography.h"

namespace homo_solve_test {

struct Quad {
    double p[8];  // X1, Y1, ..., X4, Y4
};

// An instance given the pairs source -> dest and solved into set 0; returns InitCoef's result.
int Solve(gHomographie& h, const Quad& s, const Quad& d) {
    h.Source(s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5], s.p[6], s.p[7]);
    h.Dest(d.p[0], d.p[1], d.p[2], d.p[3], d.p[4], d.p[5], d.p[6], d.p[7]);
    return h.InitCoef(0);
}

const Quad kUnit = {{0, 0, 1, 0, 1, 1, 0, 1}};

struct KnownCase {
    const char* name;
    Quad dest;
    double h[8];
};

TEST(HomoSolveTest, KnownTransformsOfTheUnitSquare) {
    const KnownCase cases[] = {
        {"identity", kUnit, {1, 0, 0, 0, 1, 0, 0, 0}},
        {"doubled", {{0, 0, 2, 0, 2, 2, 0, 2}}, {2, 0, 0, 0, 2, 0, 0, 0}},
        {"perspective", {{0, 0, 2, 0, 1, 1, 0, 1}}, {2, 0, 0, 0, 2, 0, 0, 1}},
        {"scaled and moved", {{10, 20, 30, 20, 30, 40, 10, 40}}, {20, 0, 10, 0, 20, 20, 0, 0}},
    };
    for (const KnownCase& c : cases) {
        SCOPED_TRACE(c.name);
        gHomographie h;
        ASSERT_EQ(Solve(h, kUnit, c.dest), 1);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(h.Mr[k], c.h[k], 1e-12) << "h" << k;
        for (int i = 0; i < 4; ++i) {
            double x = -1, y = -1;
            ASSERT_EQ(h.CalcPt(kUnit.p[2 * i], kUnit.p[2 * i + 1], &x, &y, 0), 1);
            EXPECT_NEAR(x, c.dest.p[2 * i], 1e-12);
            EXPECT_NEAR(y, c.dest.p[2 * i + 1], 1e-12);
        }
    }
}

TEST(HomoSolveTest, PerspectiveMapsTheCentreToTwoThirds) {
    gHomographie h;
    ASSERT_EQ(Solve(h, kUnit, {{0, 0, 2, 0, 1, 1, 0, 1}}), 1);
    double x = 0, y = 0;
    ASSERT_EQ(h.CalcPt(0.5, 0.5, &x, &y, 0), 1);
    EXPECT_NEAR(x, 2.0 / 3.0, 1e-15);
    EXPECT_NEAR(y, 2.0 / 3.0, 1e-15);
}

TEST(HomoSolveTest, SolvingClearsTheFlagsAndMarksTheSolution) {
    gHomographie h;
    EXPECT_EQ(h.Resolu, 0);
    EXPECT_EQ(h.Source(0, 0, 1, 0, 1, 1, 0, 1), 1);
    EXPECT_EQ(h.FlagS, 1.0);
    EXPECT_EQ(h.Dest(0, 0, 2, 0, 2, 2, 0, 2), 1);
    EXPECT_EQ(h.FlagD, 1.0);
    EXPECT_EQ(h.InitCoef(0), 1);
    EXPECT_EQ(h.FlagS, 0.0);
    EXPECT_EQ(h.FlagD, 0.0);
    EXPECT_EQ(h.Resolu, 1);
    // The flags are gone, so Init has nothing to solve until the pairs are given again.
    EXPECT_EQ(h.Init(), 0);
    h.Clear();
    for (double v : h.Mr)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(h.Resolu, 0);
}

// Before any solution the set is zero: every point maps to (0, 0), never to a value that is not a number.
TEST(HomoSolveTest, AnUnsolvedInstanceMapsEveryPointToTheOrigin) {
    gHomographie h;
    double x = 5, y = 5;
    ASSERT_EQ(h.CalcPt(123.0, -7.0, &x, &y, 0), 1);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

TEST(HomoSolveTest, InitSolvesBothSetsAndEachSetIsChosenBySetNumber) {
    gHomographie h;
    EXPECT_EQ(h.Init(), 0);  // nothing given
    h.Source(0, 0, 1, 0, 1, 1, 0, 1);
    EXPECT_EQ(h.Init(), 0);  // no destination yet
    h.Dest(0, 0, 2, 0, 1, 1, 0, 1);
    ASSERT_EQ(h.Init(), 1);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(h.Mr[k], h.Mr2[k]) << "h" << k;
    EXPECT_NEAR(h.Mr[7], 1.0, 1e-15);

    // A second solution into set 1 only: set 0 keeps the first transform.
    h.Dest(0, 0, 2, 0, 2, 2, 0, 2);
    ASSERT_EQ(h.InitCoef(1), 1);
    double x0, y0, x1, y1;
    ASSERT_EQ(h.CalcPt(0.5, 0.5, &x0, &y0, 0), 1);
    ASSERT_EQ(h.CalcPt(0.5, 0.5, &x1, &y1, 7), 1);  // any set number but 0 is set 1
    EXPECT_NEAR(x0, 2.0 / 3.0, 1e-15);
    EXPECT_NEAR(x1, 1.0, 1e-15);
    EXPECT_NEAR(y1, 1.0, 1e-15);
}

TEST(HomoSolveTest, EliminationReportsAZeroPivotForOneRepeatedSourcePoint) {
    gHomographie h;
    h.Source(0, 0, 0, 0, 0, 0, 0, 0);
    h.Dest(0, 0, 1, 0, 1, 1, 0, 1);
    double ma[72];
    ASSERT_EQ(h.Remplir(ma), 1);
    // Rows 0..3 are the x equations, rows 4..7 the y equations.
    EXPECT_EQ(ma[9 * 1 + 8], 1.0);      // x of pair 2
    EXPECT_EQ(ma[9 * 6 + 5], 1.0);      // the constant of a y equation
    EXPECT_EQ(h.Gauss(ma), 0);
}

TEST(HomoSolveTest, PermutExchangesWholeRows) {
    double ma[72];
    for (int k = 0; k < 72; ++k)
        ma[k] = k;
    gHomographie::Permut(2, 5, ma);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(ma[9 * 2 + c], 9 * 5 + c);
        EXPECT_EQ(ma[9 * 5 + c], 9 * 2 + c);
        EXPECT_EQ(ma[9 * 3 + c], 9 * 3 + c);
    }
    gHomographie::Permut(4, 4, ma);
    EXPECT_EQ(ma[9 * 4 + 8], 9 * 4 + 8);
}

// The points on the line that the transform sends to infinity have no image: nothing is written.
TEST(HomoSolveTest, APointOnTheVanishingLineHasNoImage) {
    gHomographie h;
    // The perspective transform of the unit square above, set exactly: its denominator is Y + 1.
    const double coefficients[8] = {2, 0, 0, 0, 2, 0, 0, 1};
    std::copy(coefficients, coefficients + 8, h.Mr);
    double x = 42, y = 43;
    EXPECT_EQ(h.CalcPt(3.0, -1.0, &x, &y, 0), 0);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 43);
    double X = 42, Y = 43, Z = 44;
    h.Active();
    EXPECT_EQ(HOMOTransCoord(3.0, -1.0, 0.0, &X, &Y, &Z, 0), 0);
    EXPECT_EQ(X, 42);
    EXPECT_EQ(Y, 43);
    EXPECT_EQ(Z, 44);
    // Near the line the image is far away but finite.
    ASSERT_EQ(h.CalcPt(3.0, -1.0 + 1e-9, &x, &y, 0), 1);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_GT(std::fabs(x), 1e8);
}

// Degenerate pairs: refused, with a zero set and Resolu at 0, so nothing downstream ever maps to NaN.
TEST(HomoSolveTest, PairsThatFixNoTransformAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Quad good = {{-120, -80, 130, -95, 140, 90, -110, 70}};
    struct Case {
        const char* name;
        Quad source, dest;
    };
    const Case cases[] = {
        {"three source points on a line", {{0, 0, 1, 1, 2, 2, 0, 5}}, good},
        {"three source points on a line, last three", {{0, 5, 0, 0, 1, 1, 2, 2}}, good},
        {"three destination points on a line", good, {{0, 0, 3, 0, 7, 0, 1, 4}}},
        {"collinear at pixel scale", {{-1500, -1000, 0, 0, 1500, 1000, -1400, 900}}, good},
        {"collinear up to rounding", {{0.1, 0.2, 0.3, 0.6, 0.7, 1.4, 0.0, 1.0}}, good},
        {"all four source points on a line", {{0, 0, 1, 0, 2, 0, 3, 0}}, good},
        {"two coincident source points", {{0, 0, 10, 0, 10, 0, 0, 10}}, good},
        {"two coincident destination points", good, {{5, 5, 5, 5, 8, 9, 0, 7}}},
        {"four identical source points", {{0, 0, 0, 0, 0, 0, 0, 0}}, good},
        {"four identical source and destination points", {{3, 3, 3, 3, 3, 3, 3, 3}}, {{3, 3, 3, 3, 3, 3, 3, 3}}},
        {"source NaN", {{0, 0, 1, 0, nan, 1, 0, 1}}, good},
        {"destination NaN", good, {{0, 0, 1, 0, 1, 1, 0, nan}}},
        {"source +inf", {{0, 0, inf, 0, 1, 1, 0, 1}}, good},
        {"destination -inf", good, {{0, 0, 1, 0, 1, 1, -inf, 1}}},
        {"coordinates whose products overflow", {{0, 0, 1e300, 0, 1e300, 1e300, 0, 1e300}}, good},
        {"destination whose products overflow", good, {{0, 0, 1e200, 0, 1e200, 1e200, 0, 1e200}}},
        // (X, Y) -> (X / Y, 1 / Y): the source origin would go to infinity, which no set with its ninth
        // coefficient at 1 expresses.
        {"source origin on the line sent to infinity", {{-1, 1, 1, 1, 1, 2, -1, 2}},
         {{-1, 1, 1, 1, 0.5, 0.5, -0.5, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gHomographie h;
        h.Mr[3] = 9.0;  // what a previous solution left
        EXPECT_EQ(Solve(h, c.source, c.dest), 0);
        EXPECT_EQ(h.Resolu, 0);
        for (double v : h.Mr)
            EXPECT_EQ(v, 0.0);
        double x = -1, y = -1;
        ASSERT_EQ(h.CalcPt(0.5, 0.5, &x, &y, 0), 1);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        h.Source(c.source.p[0], c.source.p[1], c.source.p[2], c.source.p[3], c.source.p[4], c.source.p[5],
                 c.source.p[6], c.source.p[7]);
        h.Dest(c.dest.p[0], c.dest.p[1], c.dest.p[2], c.dest.p[3], c.dest.p[4], c.dest.p[5], c.dest.p[6],
               c.dest.p[7]);
        EXPECT_EQ(h.Init(), 0);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(h.Mr[k], 0.0);
            EXPECT_EQ(h.Mr2[k], 0.0);
        }
    }
}

// Thin but proper quadrilaterals are solved: the refusal is for collinear points only.
TEST(HomoSolveTest, ThinQuadrilateralsAreSolvedExactlyEnough) {
    const Quad thin = {{0, 0, 1000, 0, 1000, 1, 0, 1}};  // 1000 × 1
    const Quad dest = {{0, 0, 10, 0, 10.5, 0.02, 0, 0.01}};
    gHomographie h;
    ASSERT_EQ(Solve(h, thin, dest), 1);
    for (int i = 0; i < 4; ++i) {
        double x, y;
        ASSERT_EQ(h.CalcPt(thin.p[2 * i], thin.p[2 * i + 1], &x, &y, 0), 1);
        EXPECT_NEAR(x, dest.p[2 * i], 1e-11);
        EXPECT_NEAR(y, dest.p[2 * i + 1], 1e-11);
    }
}

// A random convex quadrilateral: the corners of a rectangle of the given size around (cx, cy), each moved
// by up to a fifth of the size.
Quad RandomQuad(std::mt19937_64& rng, double cx, double cy, double size) {
    std::uniform_real_distribution<double> jitter(-0.2 * size, 0.2 * size);
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q.p[2 * i] = cx + corners[i][0] * size / 2 + jitter(rng);
        q.p[2 * i + 1] = cy + corners[i][1] * size / 2 + jitter(rng);
    }
    return q;
}

// The reverse transform, from the same pairs given the other way round, brings every point back; so does
// an instance whose pairs were swapped in place.
TEST(HomoSolveTest, TheReverseDirectionMapsPointsBack) {
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Scale {
        double cx, cy, size, dcx, dcy, dsize;
    };
    const Scale scales[] = {{0, 0, 1, 0, 0, 1}, {0, 0, 4000, 12, 8, 25}, {0, 0, 6000, 650000, 6860000, 80}};
    for (const Scale& s : scales) {
        for (int n = 0; n < 200; ++n) {
            const Quad src = RandomQuad(rng, s.cx, s.cy, s.size);
            const Quad dst = RandomQuad(rng, s.dcx, s.dcy, s.dsize);
            gHomographie forward, back;
            ASSERT_EQ(Solve(forward, src, dst), 1);
            ASSERT_EQ(Solve(back, dst, src), 1);
            gHomographie swapped = forward;
            swapped.Inverse();
            ASSERT_EQ(swapped.InitCoef(0), 1);
            for (int k = 0; k < 20; ++k) {
                // A point inside the source quadrilateral's box.
                const double X = s.cx + (unit(rng) - 0.5) * s.size, Y = s.cy + (unit(rng) - 0.5) * s.size;
                double x, y, X2, Y2, X3, Y3;
                ASSERT_EQ(forward.CalcPt(X, Y, &x, &y, 0), 1);
                if (back.CalcPt(x, y, &X2, &Y2, 0) == 0)
                    continue;  // beyond the vanishing line of the photo's plane
                ASSERT_EQ(swapped.CalcPt(x, y, &X3, &Y3, 0), 1);
                EXPECT_NEAR(X2, X, 1e-9 * s.size);
                EXPECT_NEAR(Y2, Y, 1e-9 * s.size);
                EXPECT_NEAR(X3, X, 1e-9 * s.size);
                EXPECT_NEAR(Y3, Y, 1e-9 * s.size);
            }
        }
    }
}

}  // namespace homo_solve_test
