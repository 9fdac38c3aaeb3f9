#include "foundation/transform_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kEps = 1e-12;

TEST(AffineChain, OneLinkTranslates)
{
    CQyList chain;
    chain.Append(new CAffineLink(1, 0, 0, 1, 10, 20));
    double x = 1, y = 1;
    TransformChainApply(&chain, x, y);
    EXPECT_DOUBLE_EQ(x, 11);
    EXPECT_DOUBLE_EQ(y, 21);
}

TEST(AffineChain, EmptyOrNullChainLeavesPoint)
{
    CQyList chain;
    double x = 3.5, y = -2;
    TransformChainApply(&chain, x, y);
    TransformChainApply(nullptr, x, y);
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(y, -2);
}

TEST(AffineChain, TailLinkIsAppliedFirst)
{
    // Head: a quarter turn (x, y) -> (-y, x). Tail: a move by (5, 0).
    // Tail first: (1, 2) -> (6, 2) -> (-2, 6). The other order would give (3, 1).
    CQyList chain;
    chain.Append(new CAffineLink(0, 1, -1, 0, 0, 0));
    chain.Append(new CAffineLink(1, 0, 0, 1, 5, 0));
    double x = 1, y = 2;
    TransformChainApply(&chain, x, y);
    EXPECT_NEAR(x, -2, kEps);
    EXPECT_NEAR(y, 6, kEps);
}

TEST(AffineChain, ThreeLinksMatchHandComposition)
{
    // Head M1 = (2, 0, 1, 1, 3, -1):  (x, y) -> (2x + y + 3, y - 1)
    // M2 = (0, -1, 1, 0, 0, 4):       (x, y) -> (y, -x + 4)
    // Tail M3 = (1, 0, 0, 3, -2, 0):  (x, y) -> (x - 2, 3y)
    // (1, 1) -> M3 (-1, 3) -> M2 (3, 5) -> M1 (14, 4).
    CQyList chain;
    chain.Append(new CAffineLink(2, 0, 1, 1, 3, -1));
    chain.Append(new CAffineLink(0, -1, 1, 0, 0, 4));
    chain.Append(new CAffineLink(1, 0, 0, 3, -2, 0));
    double x = 1, y = 1;
    TransformChainApply(&chain, x, y);
    EXPECT_NEAR(x, 14, kEps);
    EXPECT_NEAR(y, 4, kEps);

    // The composed map gives the same for any point: (0, 0) -> (-2, 0) -> (0, 6) -> (9, 5).
    const AffineMap m = ComposeAffineChain(&chain);
    double px = 0, py = 0;
    m.Apply(px, py);
    EXPECT_NEAR(px, 9, kEps);
    EXPECT_NEAR(py, 5, kEps);
}

TEST(TransformLinks, OneLinkScalesAboutBaseRotatesAndMoves)
{
    // Base (1, 1), scales 2 and 3, a quarter turn, target (10, 20):
    // (2, 2) -> u = 2, v = 3 -> rotated (-3, 2) -> (7, 22).
    const TransformLink link = TransformLink::Placement(1, 1, 10, 20, 2, 3, std::numbers::pi / 2);
    double x = 2, y = 2;
    link.Map(x, y);
    EXPECT_NEAR(x, 7, kEps);
    EXPECT_NEAR(y, 22, kEps);
}

TEST(TransformLinks, ChainAppliesFirstLinkFirst)
{
    // Inner: a quarter turn about the origin; outer: a move by (100, 0).
    TransformLink outer = TransformLink::Placement(0, 0, 100, 0, 1, 1, 0);
    TransformLink inner = TransformLink::Placement(0, 0, 0, 0, 1, 1, std::numbers::pi / 2);
    inner.next = &outer;
    double x = 1, y = 0;
    MapThroughChain(&inner, x, y);  // (1, 0) -> (0, 1) -> (100, 1)
    EXPECT_NEAR(x, 100, kEps);
    EXPECT_NEAR(y, 1, kEps);

    // The further values play no part in mapping.
    inner.further[0] = 42;
    inner.further[5] = -7;
    double x2 = 1, y2 = 0;
    MapThroughChain(&inner, x2, y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);

    double x3 = 4, y3 = 5;
    MapThroughChain(nullptr, x3, y3);
    EXPECT_EQ(x3, 4);
    EXPECT_EQ(y3, 5);
}

}  // namespace
