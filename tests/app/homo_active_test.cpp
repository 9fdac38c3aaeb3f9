// The active homography (gHomo) through the instances' lives, the free mapping function, copies and the
// change test of the point tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <memory>

#include "rectify/homography.h"

namespace homo_active_test {

// Leaves no active homography behind, whatever a test did.
class HomoActiveTest : public ::testing::Test {
protected:
    void TearDown() override { gHomo = nullptr; }
};

// (X, Y) -> (2X + 10, 2Y + 20): the unit square onto the square of side 2 at (10, 20).
void MakeDoubling(gHomographie& h) {
    h.Source(0, 0, 1, 0, 1, 1, 0, 1);
    h.Dest(10, 20, 12, 20, 12, 22, 10, 22);
    ASSERT_EQ(h.InitCoef(0), 1);
}

TEST_F(HomoActiveTest, ConstructionDesignatesAndAnyDestructionClears) {
    gHomo = nullptr;
    auto a = std::make_unique<gHomographie>();
    EXPECT_EQ(gHomo, a.get());
    auto b = std::make_unique<gHomographie>();
    EXPECT_EQ(gHomo, b.get());
    b.reset();
    EXPECT_EQ(gHomo, nullptr);  // although a still exists
    a->Active();
    EXPECT_EQ(gHomo, a.get());
    {
        gHomographie temporary;  // made and dropped inside an operation
        EXPECT_EQ(gHomo, &temporary);
    }
    EXPECT_EQ(gHomo, nullptr);
}

TEST_F(HomoActiveTest, ACopyIsAnInstanceOfItsOwnAndAssignmentDesignatesNothing) {
    gHomographie a;
    MakeDoubling(a);
    gHomographie other;
    other.Active();
    {
        gHomographie copy(a);
        EXPECT_EQ(gHomo, &copy);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(copy.Mr[k], a.Mr[k]);
        EXPECT_EQ(copy.Resolu, 1);
        EXPECT_EQ(copy.IsChanged(a), 0);
    }
    EXPECT_EQ(gHomo, nullptr);
    other.Active();
    gHomographie kept;
    other.Active();
    kept = a;  // as the document keeps its previous solution
    EXPECT_EQ(gHomo, &other);
    EXPECT_EQ(kept.IsChanged(a), 0);
    EXPECT_EQ(kept.Mr[2], a.Mr[2]);
}

TEST_F(HomoActiveTest, TheFreeMappingGoesThroughTheActiveInstanceOnly) {
    gHomo = nullptr;
    double X = 1, Y = 2, Z = 3;
    EXPECT_EQ(HOMOTransCoord(0.5, 0.5, 0.0, &X, &Y, &Z, 0), 0);
    EXPECT_EQ(X, 1);
    EXPECT_EQ(Y, 2);
    EXPECT_EQ(Z, 3);

    gHomographie doubling, identity;
    MakeDoubling(doubling);
    identity.Source(0, 0, 1, 0, 1, 1, 0, 1);
    identity.Dest(0, 0, 1, 0, 1, 1, 0, 1);
    ASSERT_EQ(identity.InitCoef(0), 1);

    gHomo = &doubling;
    EXPECT_EQ(HOMOTransCoord(0.5, 0.25, 7.0, &X, &Y, &Z, 1), 1);
    EXPECT_NEAR(X, 11.0, 1e-12);
    EXPECT_NEAR(Y, 20.5, 1e-12);
    EXPECT_EQ(Z, 3);  // never written

    identity.Active();
    EXPECT_EQ(HOMOTransCoord(0.5, 0.25, 0.0, &X, &Y, &Z, 0), 1);
    EXPECT_NEAR(X, 0.5, 1e-12);
    EXPECT_NEAR(Y, 0.25, 1e-12);
    EXPECT_EQ(Z, 3);
}

// Each of the sixteen entries of the point table counts, compared exactly.
TEST_F(HomoActiveTest, IsChangedSeesAnyEntryOfThePointTable) {
    gHomographie a;
    a.Source(-1.5, -2, 3, -1, 2.5, 4, -1, 3.5);
    a.Dest(0, 0, 10, 0, 10, 8, 0, 8);
    const gHomographie same(a);
    EXPECT_EQ(a.IsChanged(same), 0);
    EXPECT_EQ(a.IsChanged(a), 0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE("entry " + std::to_string(r) + "," + std::to_string(c));
            gHomographie b(a);
            b.Mt[r][c] = std::nextafter(b.Mt[r][c], 1e9);  // the smallest change there is
            EXPECT_EQ(a.IsChanged(b), 1);
            EXPECT_EQ(b.IsChanged(a), 1);
            b.Mt[r][c] = std::numeric_limits<double>::quiet_NaN();
            EXPECT_EQ(b.IsChanged(b), 1);  // not a number equals nothing, itself included
        }
    }
    // The coefficients, the flags and the second table take no part.
    gHomographie b(a);
    b.Mr[0] = 5, b.FlagS = 0, b.MtPrec[1][1] = 9;
    EXPECT_EQ(a.IsChanged(b), 0);
    // +0 and -0 are the same coordinate.
    gHomographie z1, z2;
    z1.Mt[0][0] = 0.0;
    z2.Mt[0][0] = -0.0;
    EXPECT_EQ(z1.IsChanged(z2), 0);
}

TEST_F(HomoActiveTest, InverseSwapsThePairsAndKeepsTheCoefficients) {
    gHomographie h;
    MakeDoubling(h);
    const double h0 = h.Mr[0];
    h.Inverse();
    EXPECT_EQ(h.Mt[1][0], 1.0);
    EXPECT_EQ(h.Mt[1][2], 12.0);
    EXPECT_EQ(h.Mt[2][3], 22.0);
    EXPECT_EQ(h.Mr[0], h0);
    EXPECT_EQ(h.Resolu, 1);
    ASSERT_EQ(h.InitCoef(0), 1);
    double X, Y;
    ASSERT_EQ(h.CalcPt(11.0, 20.5, &X, &Y, 0), 1);
    EXPECT_NEAR(X, 0.5, 1e-12);
    EXPECT_NEAR(Y, 0.25, 1e-12);
}

}  // namespace homo_active_test
