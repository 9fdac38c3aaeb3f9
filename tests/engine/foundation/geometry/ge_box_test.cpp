/*
 * Checks the free functions that treat a CGeLine as an axis-parallel box, x1 and y1 holding the
 * lower bounds and x2 and y2 the upper ones. Crossing and clipping run through tables of cases
 * that end in NaN input. The tests that resize and move boxes work as chains: one box is changed
 * step by step, so an expectation starts from what the calls before it left, and refused calls
 * must leave that state alone. The last test sends a box through a stream over a local byte block
 * and reads it back from the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/vz_stream.h"

namespace {

using namespace geomtest;

using GeBoxTest = GeometryTest;

struct CrossCase {
    const char* name;
    CGeLine seg;
    bool expected;
};

// Crossing here is not plain overlap: an oblique segment wholly inside does not count, while a
// horizontal, vertical or point-like one inside does. Touching an edge or corner counts. The
// corner cases differ by one unit: {9, 12}-{12, 9} runs along x + y = 21 and misses (10, 10),
// whose sum is 20, while {9, 11}-{11, 9} runs along x + y = 20 and hits it.
TEST_F(GeBoxTest, BoxCrossesSegmentTable)
{
    const CGeLine box{0, 0, 10, 10};
    const CrossCase cases[] = {
        {"oblique wholly inside", {2, 2, 3, 5}, false},
        {"horizontal inside", {2, 2, 3, 2}, true},
        {"vertical inside", {4, 1, 4, 9}, true},
        {"oblique entering", {-1, 5, 5, 6}, true},
        {"oblique through", {-5, -4, 15, 16}, true},
        {"oblique passing a corner", {9, 12, 12, 9}, false},
        {"oblique touching a corner", {9, 11, 11, 9}, true},
        {"horizontal on the top edge", {-5, 10, 15, 10}, true},
        {"horizontal above", {-5, 10.5, 15, 10.5}, false},
        {"horizontal to the left", {-5, 5, -1, 5}, false},
        {"horizontal ending on the left edge", {-5, 5, 0, 5}, true},
        {"vertical below", {5, -5, 5, -1}, false},
        {"vertical to the right", {11, -5, 11, 15}, false},
        {"vertical through", {5, -5, 5, 15}, true},
        {"a point inside", {5, 5, 5, 5}, true},
        {"NaN", {kNaN, 5, 5, 6}, false},
        {"NaN horizontal", {kNaN, 5, 5, 5}, false},
        {"NaN at the end of a horizontal", {5, 5, kNaN, 5}, false},
        {"NaN at the end of a vertical", {5, 5, 5, kNaN}, false},
    };
    for (const CrossCase& c : cases) {
        EXPECT_EQ(BoxCrossesSegment(box, c.seg), c.expected) << c.name;
        // The same question with the arguments swapped must give the same answer, so one expected
        // value serves both.
        EXPECT_EQ(SegmentCrossesBox(c.seg, box), c.expected) << c.name;
    }
}

// A segment at 45 degrees through the centre of a tiny square box runs through two of its corners, where every
// computed edge crossing can round to just outside its edge.
TEST_F(GeBoxTest, BoxCrossesSegmentThroughOppositeCorners)
{
    const CGeLine box{0.5 - 1e-7, 3.5 - 1e-7, 0.5 + 1e-7, 3.5 + 1e-7};
    EXPECT_TRUE(BoxCrossesSegment(box, CGeLine{2, 5, -1, 2}));
    EXPECT_TRUE(BoxCrossesSegment(box, CGeLine{-1, 2, 2, 5}));
    EXPECT_TRUE(BoxCrossesSegment(box, CGeLine{-1, 5, 2, 2}));
    // Raised by 0.001, which is ten thousand times the box's half side of 1e-7: any tolerance that
    // lets the corner hits through must still be far smaller than that.
    EXPECT_FALSE(BoxCrossesSegment(box, CGeLine{2, 5.001, -1, 2.001}));
}

// The code tells which ends were moved: 0 nothing left, 1 neither, 2 the start, 3 the end, 4 both.
// The expected points os and oe count only when the code is not 0.
struct ClipCase {
    const char* name;
    CGePoint s, e;
    int code;
    CGePoint os, oe;
};

TEST_F(GeBoxTest, ClipSegmentToBoxEveryCode)
{
    const CGeLine box{0, 0, 10, 10};
    // Where an end passes two limits, the one reached first along the segment decides. From (5, 5)
    // to (15, 25), y = 10 comes at a quarter of the way and x = 10 only at half, so the end is x =
    // 5 + 10 / 4 = 7.5, y = 10.
    const ClipCase cases[] = {
        {"beside the box", {11, 0}, {12, 10}, 0, {}, {}},
        {"missing the corner", {9, 12}, {12, 9}, 0, {}, {}},
        {"both inside", {1, 1}, {9, 2}, 1, {1, 1}, {9, 2}},
        {"both on the border", {0, 0}, {10, 10}, 1, {0, 0}, {10, 10}},
        {"start outside", {-5, 5}, {5, 5}, 2, {0, 5}, {5, 5}},
        {"end outside above", {5, 5}, {5, 15}, 3, {5, 5}, {5, 10}},
        {"end outside above and right: y first, then x", {5, 5}, {15, 25}, 3, {5, 5}, {7.5, 10}},
        {"end outside right and above: the x limit binds", {5, 5}, {25, 15}, 3, {5, 5}, {10, 7.5}},
        {"both outside, through", {-5, 5}, {15, 5}, 4, {0, 5}, {10, 5}},
        {"both outside, diagonal", {-2, -2}, {12, 12}, 4, {0, 0}, {10, 10}},
        {"both outside, steep", {4, -10}, {6, 20}, 4, {4 + 2.0 / 3, 0}, {4 + 2 * 20.0 / 30, 10}},
        {"NaN", {kNaN, 5}, {5, 5}, 0, {}, {}},
        {"NaN at the outside end", {5, 5}, {kNaN, 5}, 0, {}, {}},
    };
    for (const ClipCase& c : cases) {
        // -99 lies outside the box, so no clipped result can equal it and an output written
        // despite code 0 shows up.
        CGePoint os{-99, -99}, oe{-99, -99};
        EXPECT_EQ(ClipSegmentToBox(box, c.s, c.e, os, oe), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(os.x, -99) << c.name;
            EXPECT_EQ(oe.x, -99) << c.name;
            continue;
        }
        EXPECT_NEAR(os.x, c.os.x, 1e-12) << c.name;
        EXPECT_NEAR(os.y, c.os.y, 1e-12) << c.name;
        EXPECT_NEAR(oe.x, c.oe.x, 1e-12) << c.name;
        EXPECT_NEAR(oe.y, c.oe.y, 1e-12) << c.name;
    }
}

TEST_F(GeBoxTest, ContainmentAndGrownBox)
{
    const CGeLine outer{0, 0, 10, 10};
    EXPECT_TRUE(BoxStrictlyContainsBox(outer, {1, 1, 9, 9}));
    EXPECT_FALSE(BoxStrictlyContainsBox(outer, {0, 1, 9, 9}));
    EXPECT_FALSE(BoxStrictlyContainsBox(outer, {1, 1, 9, 10}));
    EXPECT_FALSE(BoxStrictlyContainsBox(outer, {1, 1, 11, 9}));

    // Grown by 1 the box reaches x = 11, so 10.5 is still inside.
    EXPECT_FALSE(PointOutsideGrownBox(outer, {10.5, 5}, 1));
    EXPECT_TRUE(PointOutsideGrownBox(outer, {11, 5}, 1));   // on the grown border: not strictly inside
    EXPECT_TRUE(PointOutsideGrownBox(outer, {5, -2}, 1));
    // NaN counts as outside here, so a false result means the point really compared as inside.
    EXPECT_TRUE(PointOutsideGrownBox(outer, {kNaN, 5}, 1));

    CGeLine t;
    TriangleExtents(t, {3, -1}, {-2, 4}, {1, 2});
    ExpectBox(t, -2, -1, 3, 4);
}

TEST_F(GeBoxTest, NormaliseScaleAndPlace)
{
    CGeLine b{10, 2, 0, 8};
    CGeLine n;
    // The copying form must leave its reversed source as it was; only NormaliseBox below swaps the
    // bounds in place.
    NormalisedBox(b, n);
    ExpectBox(n, 0, 2, 10, 8);
    ExpectBox(b, 10, 2, 0, 8);
    NormaliseBox(b);
    ExpectBox(b, 0, 2, 10, 8);

    // The centre (5, 5) stays and the half sizes 5 and 3 become 10 and 6.
    EXPECT_TRUE(ScaleBoxAboutCentre(b, 2));
    ExpectBox(b, -5, -1, 15, 11);
    for (const double refused : {0.0, -1.0, kNaN}) {
        EXPECT_FALSE(ScaleBoxAboutCentre(b, refused));
        ExpectBox(b, -5, -1, 15, 11);
    }
    CGeLine copy;
    EXPECT_TRUE(ScaledBoxCopy({0, 0, 4, 2}, copy, 0.5));
    ExpectBox(copy, 1, 0.5, 3, 1.5);

    // Scaling about a point off the centre, with separate factors: x runs from 1 + 0 * 2 to 1 + 2
    // * 2, y from 0.5 * 3 to 1.5 * 3.
    ScaleBoxAbout(copy, {1, 0}, 2, 3);
    ExpectBox(copy, 1, 1.5, 5, 4.5);

    // BoxFromCentre takes full sizes, 5 ± 2 and 5 ± 1, whereas SquareBoxAround below takes half
    // the side, 1 ± 3 and 2 ± 3.
    BoxFromCentre(b, {5, 5}, 4, 2);
    ExpectBox(b, 3, 4, 7, 6);
    SquareBoxAround(b, {1, 2}, 3);
    ExpectBox(b, -2, -1, 4, 5);
    MoveBox(b, 1, -1);
    ExpectBox(b, -1, -2, 5, 4);
    MoveBoxCentreTo(b, {0, 0});
    ExpectBox(b, -3, -3, 3, 3);
}

TEST_F(GeBoxTest, SizeAndBoundSettersRefuseBadValues)
{
    CGeLine b{0, 0, 10, 4};
    // The flag chooses what stays put: true keeps the centre, 5 ± 2, and false keeps the lower
    // bound, 3 to 3 + 2.
    EXPECT_TRUE(SetBoxWidth(b, 4, true));
    ExpectBox(b, 3, 0, 7, 4);
    EXPECT_TRUE(SetBoxWidth(b, 2, false));
    ExpectBox(b, 3, 0, 5, 4);
    EXPECT_TRUE(SetBoxHeight(b, 2, true));
    ExpectBox(b, 3, 1, 5, 3);
    EXPECT_TRUE(SetBoxHeight(b, 5, false));
    ExpectBox(b, 3, 1, 5, 6);
    for (const double refused : {0.0, -2.0, kNaN}) {
        EXPECT_FALSE(SetBoxWidth(b, refused, true));
        EXPECT_FALSE(SetBoxHeight(b, refused, false));
    }
    ExpectBox(b, 3, 1, 5, 6);

    EXPECT_TRUE(SetBoxXmin(b, 10, true));  // keep size: the box moves
    ExpectBox(b, 10, 1, 12, 6);
    // Equal bounds are refused too, as the upper bound is 12 here.
    EXPECT_FALSE(SetBoxXmin(b, 12, false));  // would not stay below xmax
    EXPECT_TRUE(SetBoxXmin(b, 11, false));
    ExpectBox(b, 11, 1, 12, 6);
    EXPECT_TRUE(SetBoxYmin(b, -1, true));
    ExpectBox(b, 11, -1, 12, 4);
    EXPECT_FALSE(SetBoxYmin(b, 4, false));
    EXPECT_FALSE(SetBoxYmin(b, kNaN, true));
    EXPECT_FALSE(SetBoxXmax(b, 11));
    EXPECT_TRUE(SetBoxXmax(b, 20));
    EXPECT_FALSE(SetBoxYmax(b, -1));
    EXPECT_FALSE(SetBoxYmax(b, kNaN));
    EXPECT_TRUE(SetBoxYmax(b, 0));
    ExpectBox(b, 11, -1, 20, 0);

    CGeLine s{0, 0, 10, 1};
    // Takes 2 off the left and 3 off the right, and only if more than the last argument remains:
    // 10 - 5 = 5 is above 4.
    EXPECT_TRUE(ShrinkBoxX(s, 2, 3, 4));
    ExpectBox(s, 2, 0, 7, 1);
    EXPECT_FALSE(ShrinkBoxX(s, 0.5, 0.5, 4));  // exactly 4 would remain
    EXPECT_FALSE(ShrinkBoxX(s, kNaN, 0, 0));
    ExpectBox(s, 2, 0, 7, 1);
}

TEST_F(GeBoxTest, MeasuresRotationsAndPointSets)
{
    EXPECT_DOUBLE_EQ(BoxAspect({0, 0, 4, 2}), 2.0);
    // A zero or negative height gives 1e9 in place of a quotient.
    EXPECT_DOUBLE_EQ(BoxAspect({0, 0, 4, 0}), 1e9);
    EXPECT_DOUBLE_EQ(BoxAspect({0, 3, 4, 1}), 1e9);
    EXPECT_DOUBLE_EQ(BoxDiagonal({1, 1, 4, 5}), 5.0);

    CGeLine b{0, 0, 4, 2};  // centre (2, 1), w 4, h 2
    // The two stored corners are turned about the centre and not put in order again: (0, 0) lies
    // at (-2, -1) from the centre, turns to (1, -2) and lands on (3, -1). The result therefore has
    // x1 above x2.
    RotateBoxQuarterCcw(b);
    ExpectBox(b, 3, -1, 1, 3);
    b = {0, 0, 4, 2};
    RotateBoxQuarterCw(b);
    ExpectBox(b, 1, 3, 3, -1);

    CGePoint c[4];
    BoxToCornerPoints({0, 1, 4, 3}, c);
    // The walk starts at the lower left corner and goes up the left side first; the eight points
    // below follow the same walk with the side middles between the corners.
    const CGePoint corners[4] = {{0, 1}, {0, 3}, {4, 3}, {4, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i].x, corners[i].x);
        EXPECT_EQ(c[i].y, corners[i].y);
    }
    CGePoint e[8];
    BoxToEightPoints({0, 1, 4, 3}, e);
    const CGePoint eight[8] = {{0, 1}, {0, 2}, {0, 3}, {2, 3}, {4, 3}, {4, 2}, {4, 1}, {2, 1}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(e[i].x, eight[i].x);
        EXPECT_EQ(e[i].y, eight[i].y);
    }
}

TEST_F(GeBoxTest, WriteAndReadBack)
{
    uint8_t block[64] = {};
    // 1e300 does not fit a float, so storing the bounds in single precision would be noticed.
    const CGeLine box{-1.5, 2.25, 1e300, -0.0};
    {
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, block, sizeof block));
        EXPECT_TRUE(WriteBox(box, s));
        EXPECT_EQ(s.count, 32u);
        StreamClose(s);
    }
    // Four raw little-endian doubles in the order xmin, ymin, xmax, ymax.
    EXPECT_EQ(block[7], 0xBF);  // -1.5 = 0xBFF8000000000000
    EXPECT_EQ(block[6], 0xF8);
    {
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, block, sizeof block));
        CGeLine read;
        EXPECT_TRUE(ReadBox(read, s));
        EXPECT_EQ(read.x1, box.x1);
        EXPECT_EQ(read.y1, box.y1);
        EXPECT_EQ(read.x2, box.x2);
        EXPECT_EQ(read.y2, box.y2);
        StreamClose(s);
    }
    {
        // A stream holding only three doubles: the read fails and the box stays as it was.
        VzStream s;
        // 24 bytes hold the first three bounds, so a reader that stored values as they arrived
        // would change the box before failing.
        ASSERT_TRUE(StreamOpenMemory(s, block, 24));
        CGeLine read{7, 7, 7, 7};
        EXPECT_FALSE(ReadBox(read, s));
        ExpectBox(read, 7, 7, 7, 7);
        StreamClose(s);
    }
    {
        // A block too small for the box: the write reports the failure.
        uint8_t small[16];
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, small, sizeof small));
        EXPECT_FALSE(WriteBox(box, s));
        StreamClose(s);
    }
}
}  // namespace
