// Editing single entities through the exports: type test, erase, transforms, alignment, reverse, offset,
// split, explode, break, copying common properties and the extended data block.

#include <cmath>
#include <cstring>
#include <numbers>

#include "entity_test_util.h"
#include "pline_test_util.h"

using namespace entity_test;

TEST_F(HostTest, EntTypeAndErase) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 0);
    EXPECT_EQ(vzEntType(line, 101), 1);
    EXPECT_EQ(vzEntType(line, 102), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzEntType(nullptr, 101), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);

    ASSERT_EQ(vzEntErase(line, 1), 1);
    EXPECT_EQ(vzPropGetBool(line, kPropEntErased), 1);
    ASSERT_EQ(vzEntErase(line, 0), 1);
    EXPECT_EQ(vzPropGetBool(line, kPropEntErased), 0);
    EXPECT_EQ(vzEntUpdate(line), 1);
}

TEST_F(HostTest, EntTransformsOfALine) {
    HANDLE line = vzBlockAddLine(model, 1, 0, 3, 0);
    ASSERT_EQ(vzEntMove(line, 1, 2), 1);
    EXPECT_EQ(LineEnds(line), (std::array<double, 4>{2, 2, 4, 2}));
    EXPECT_NEAR(vzPropGetFloat(line, VZ_PROP_ENT_XMAX), 4, 1e-12);  // extents follow

    ASSERT_EQ(vzEntRotate(line, 2, 2, std::numbers::pi / 2), 1);
    auto e = LineEnds(line);
    EXPECT_NEAR(e[0], 2, 1e-12);
    EXPECT_NEAR(e[1], 2, 1e-12);
    EXPECT_NEAR(e[2], 2, 1e-12);
    EXPECT_NEAR(e[3], 4, 1e-12);

    ASSERT_EQ(vzEntScale(line, 2, 0, 3), 1);
    e = LineEnds(line);
    EXPECT_NEAR(e[1], 6, 1e-12);
    EXPECT_NEAR(e[3], 12, 1e-12);

    ASSERT_EQ(vzEntMirror(line, 0, 0, 0, 1), 1);  // about the y axis
    e = LineEnds(line);
    EXPECT_NEAR(e[0], -2, 1e-12);
    EXPECT_NEAR(e[2], -2, 1e-12);

    // Factors and mirror lines that cannot be taken back change nothing.
    const auto before = LineEnds(line);
    EXPECT_EQ(vzEntScale(line, 0, 0, 0), 0);
    EXPECT_EQ(vzEntScale(line, 0, 0, NAN), 0);
    EXPECT_EQ(vzEntMirror(line, 1, 1, 1, 1), 0);
    EXPECT_EQ(vzEntMove(line, INFINITY, 0), 0);
    EXPECT_EQ(LineEnds(line), before);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(HostTest, EntAlignModes) {
    struct Case {
        int mode;
        double x, y;
        double xmin, ymin;  // the box (10 by 4) afterwards
    };
    const Case cases[] = {
        {1, 20, 99, 20, 0},    // left edge to x
        {2, 99, 10, 0, 6},     // top edge to y
        {3, 20, 99, 10, 0},    // right edge to x
        {4, 99, -5, 0, -5},    // bottom edge to y
        {5, 0, 0, -5, -2},     // centre to the point
        {6, 0, 99, -5, 0},     // horizontal centre to x
        {7, 99, 0, 0, -2},     // vertical centre to y
    };
    for (const Case& c : cases) {
        HANDLE line = vzBlockAddLine(model, 0, 0, 10, 4);
        ASSERT_EQ(vzEntAlign(line, c.mode, c.x, c.y), 1) << c.mode;
        EXPECT_NEAR(vzPropGetFloat(line, VZ_PROP_ENT_XMIN), c.xmin, 1e-12) << c.mode;
        EXPECT_NEAR(vzPropGetFloat(line, VZ_PROP_ENT_YMIN), c.ymin, 1e-12) << c.mode;
        EXPECT_NEAR(vzPropGetFloat(line, VZ_PROP_ENT_XMAX), c.xmin + 10, 1e-12) << c.mode;
    }
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 4);
    EXPECT_EQ(vzEntAlign(line, 8, 1, 1), 0);
    EXPECT_EQ(vzEntAlign(line, 0, 1, 1), 0);
    EXPECT_EQ(LineEnds(line), (std::array<double, 4>{0, 0, 10, 4}));
}

TEST_F(HostTest, EntTransformLeavesOtherEntitiesAlone) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 0);
    const double chain[1 + 6] = {0, 1, 0, 0, 1, 10, 20};  // the count's 8 bytes, then one link
    int32_t count = 1;
    double record[7];
    std::memcpy(record, chain, sizeof record);
    std::memcpy(record, &count, sizeof count);
    EXPECT_EQ(vzEntTransform(line, record), 1);
    EXPECT_EQ(LineEnds(line), (std::array<double, 4>{0, 0, 1, 0}));
    EXPECT_EQ(vzEntTransform(nullptr, record), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(HostTest, EntReverse) {
    HANDLE line = vzBlockAddLine(model, 1, 2, 3, 4);
    ASSERT_EQ(vzEntReverse(line), 1);
    EXPECT_EQ(LineEnds(line), (std::array<double, 4>{3, 4, 1, 2}));
    HANDLE pl = AddPolyline(model, {{0, 0}, {4, 0}, {4, 3}}, false);
    ASSERT_EQ(vzEntReverse(pl), 1);
    double x = 0, y = 0;
    ASSERT_EQ(vzEntGetPoint(pl, 0, &x, &y, nullptr), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    HANDLE point = vzBlockAddPoint(model, 0, 0);
    EXPECT_EQ(vzEntReverse(point), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(HostTest, EntOffset) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 0);
    const size_t before = AllEntities(model).size();
    ASSERT_EQ(vzEntOffset(line, 2), 1);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), before + 1);
    // Positive distances lie to the right of the direction.
    EXPECT_EQ(LineEnds(all.back()), (std::array<double, 4>{0, -2, 10, -2}));
    HANDLE point = vzBlockAddPoint(model, 0, 0);
    EXPECT_EQ(vzEntOffset(point, 2), 0);
}

// The polyline offset: the segment offset with its joints, nothing made for a distance larger than the
// shape, and the fitted kinds keeping their kind.
TEST_F(HostTest, EntOffsetOfPolylines) {
    HANDLE corner = MakePline(model, {{0, 0}, {10, 0}, {10, 10}});
    const size_t before = AllEntities(model).size();
    ASSERT_EQ(vzEntOffset(corner, 1), 1);
    auto all = AllEntities(model);
    ASSERT_EQ(all.size(), before + 1);
    const std::vector<PlinePt> right = VertexPoints(all.back());
    ASSERT_EQ(right.size(), 3u);
    EXPECT_DOUBLE_EQ(right[1].x, 11);
    EXPECT_DOUBLE_EQ(right[1].y, -1);

    // Closed: the outside of a counter-clockwise square is on the right; inside by more than half its side
    // nothing is left, and nothing is made.
    HANDLE square = MakePline(model, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ASSERT_EQ(vzEntOffset(square, 1), 1);
    all = AllEntities(model);
    const std::vector<PlinePt> outside = VertexPoints(all.back());
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_DOUBLE_EQ(outside[0].x, 11);
    EXPECT_DOUBLE_EQ(outside[0].y, -1);
    const size_t count = all.size();
    EXPECT_EQ(vzEntOffset(square, -6), 0);
    EXPECT_EQ(vzEntOffset(square, -1e300), 0);
    EXPECT_EQ(AllEntities(model).size(), count);

    // A cubic fit keeps its kind; its control vertices move.
    HANDLE cubic = MakePline(model, {{0, 0}, {10, 0}, {10, 10}}, false, 6);
    ASSERT_EQ(vzEntOffset(cubic, 1), 1);
    EXPECT_EQ(vzPropGetInt(AllEntities(model).back(), VZ_PROP_PLINE_FIT), 6);
}

TEST_F(HostTest, EntSplitLine) {
    HANDLE first = vzBlockAddLine(model, 0, 0, 10, 0);
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 0);
    HANDLE last = vzBlockAddPoint(model, 5, 5);
    for (int bad : {1, 0, -3, 1001}) {
        EXPECT_EQ(vzEntSplit(line, bad, 0, 0), nullptr) << bad;
        EXPECT_EQ(AllEntities(model).size(), 3u);
    }
    HANDLE piece = vzEntSplit(line, 4, 0, 1);
    ASSERT_NE(piece, nullptr);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 7u);
    // The pieces follow the source in the drawing order, the first is returned.
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], line);
    EXPECT_EQ(all[2], piece);
    EXPECT_EQ(all[6], last);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(LineEnds(all[2 + k]), (std::array<double, 4>{2.5 * k, 0, 2.5 * (k + 1), 0}));
    EXPECT_EQ(vzPropGetBool(line, kPropEntErased), 1);
    // A circle splits into arcs that follow it; the result is the first of them.
    HANDLE circle = vzBlockAddCircle(model, 0, 0, 1, 0);
    HANDLE arc = vzEntSplit(circle, 4, 0, 1);
    ASSERT_NE(arc, nullptr);
    const auto now = AllEntities(model);
    ASSERT_EQ(now.size(), 12u);
    EXPECT_EQ(now[7], circle);
    EXPECT_EQ(now[8], arc);
    for (size_t k = 8; k < 12; ++k)
        EXPECT_EQ(vzEntType(now[k], 104), 1) << k;
    EXPECT_EQ(vzPropGetBool(circle, kPropEntErased), 1);
}

TEST_F(HostTest, EntSplitArc) {
    HANDLE arc = vzBlockAddArc(model, 1, 1, 2, 0, 3);
    ASSERT_NE(arc, nullptr);
    HANDLE piece = vzEntSplit(arc, 3, 0, 0);
    ASSERT_NE(piece, nullptr);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1], piece);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(vzPropGetInt(all[1 + k], VZ_PROP_ENT_TYPE), 104);
        EXPECT_NEAR(vzPropGetFloat(all[1 + k], 5235), k, 1e-12);  // start angle
        EXPECT_NEAR(vzPropGetFloat(all[1 + k], 5236), 1, 1e-12);  // sweep
    }
    EXPECT_EQ(vzPropGetBool(arc, kPropEntErased), 0);  // kept without the erase flag
}

TEST_F(HostTest, EntExplodePolyline) {
    // The drawing's options: polylines explode into segments, even those without arcs.
    ASSERT_EQ(vzPropPutBool(drawing, 3132, 1), 1);
    ASSERT_EQ(vzPropPutBool(drawing, 3133, 1), 1);
    HANDLE pl = AddPolyline(model, {{0, 0}, {4, 0}, {4, 3}}, false);
    ASSERT_EQ(vzBlockSelectEnt(model, pl, 1), 1);
    ASSERT_EQ(vzEntExplode(pl, 1, 1), 1);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(vzPropGetBool(pl, kPropEntErased), 1);
    EXPECT_EQ(vzPropGetBool(pl, kPropEntSelected), 0);
    EXPECT_EQ(LineEnds(all[1]), (std::array<double, 4>{0, 0, 4, 0}));
    EXPECT_EQ(LineEnds(all[2]), (std::array<double, 4>{4, 0, 4, 3}));
    EXPECT_EQ(vzPropGetBool(all[1], kPropEntSelected), 1);
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 0);
    EXPECT_EQ(vzEntExplode(line, 0, 1), 0);
    EXPECT_EQ(vzPropGetBool(line, kPropEntErased), 0);
}

TEST_F(HostTest, EntBreakLine) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 0);
    EXPECT_EQ(vzEntBreak(line, 4, 3, 0.1, 0, 0), nullptr);  // off the line
    EXPECT_EQ(vzEntBreak(line, 0, 0, 0.1, 0, 0), nullptr);  // at an end nothing is cut
    EXPECT_EQ(AllEntities(model).size(), 1u);
    HANDLE piece = vzEntBreak(line, 4, 0.05, 0.1, 1, 0);
    ASSERT_NE(piece, nullptr);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], piece);
    EXPECT_EQ(LineEnds(all[1]), (std::array<double, 4>{0, 0, 4, 0}));
    EXPECT_EQ(LineEnds(all[2]), (std::array<double, 4>{4, 0, 10, 0}));
    EXPECT_EQ(vzPropGetBool(line, kPropEntErased), 1);
    EXPECT_EQ(vzPropGetBool(all[1], kPropEntSelected), 1);
    EXPECT_EQ(vzPropGetBool(all[2], kPropEntSelected), 1);
}

TEST_F(HostTest, EntBreakCircleNeedsTwoPointsAndGivesArcs) {
    HANDLE circle = vzBlockAddCircle(model, 0, 0, 2, 0);
    EXPECT_EQ(vzEntBreak(circle, 0, 2, 0.1, 0, 0), nullptr);  // one point does not cut a ring
    EXPECT_EQ(vzEntBreak(circle, 0, 1, 0.1, 0, 0), nullptr);  // inside, off the circle
    EXPECT_EQ(AllEntities(model).size(), 1u);
    EXPECT_EQ(vzPropGetBool(circle, kPropEntErased), 0);
    // Its half from angle 0 to pi, broken at the top: two arcs, selected, the first one returned.
    HANDLE half = vzEntSplit(circle, 2, 0, 1);
    ASSERT_NE(half, nullptr);
    HANDLE piece = vzEntBreak(half, 0, 2.05, 0.1, 1, 0);
    ASSERT_NE(piece, nullptr);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3], piece);
    for (size_t k = 3; k < 5; ++k) {
        EXPECT_EQ(vzEntType(all[k], 104), 1);
        EXPECT_EQ(vzPropGetBool(all[k], kPropEntSelected), 1);
    }
    EXPECT_EQ(vzPropGetBool(half, kPropEntErased), 1);
}

TEST_F(HostTest, EntBreakArcAcrossTheZeroDirection) {
    HANDLE arc = vzBlockAddArc(model, 0, 0, 2, 5.5, 1.5);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(vzEntBreak(arc, 2 * std::cos(5.5), 2 * std::sin(5.5), 0.1, 0, 0), nullptr);  // at its start
    HANDLE piece = vzEntBreak(arc, 2.02, 0, 0.1, 0, 1);
    ASSERT_NE(piece, nullptr);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], piece);
    EXPECT_EQ(vzEntType(all[1], 104), 1);
    EXPECT_EQ(vzEntType(all[2], 104), 1);
    EXPECT_EQ(vzPropGetBool(arc, kPropEntErased), 1);
}

TEST_F(HostTest, EntBreakClosedPolylineNeedsTwoPoints) {
    HANDLE square = AddPolyline(model, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    EXPECT_EQ(vzEntBreak(square, 2, 0, 0.1, 0, 0), nullptr);  // one point does not cut a ring
    HANDLE open = AddPolyline(model, {{0, 0}, {4, 0}, {4, 4}}, false);
    HANDLE piece = vzEntBreak(open, 4, 2, 0.1, 0, 1);
    ASSERT_NE(piece, nullptr);
    const auto all = AllEntities(model);
    ASSERT_EQ(all.size(), 4u);
    double x = 0, y = 0;
    ASSERT_EQ(vzEntGetPoint(all[2], 4, &x, &y, nullptr), 1);  // the first piece is 6 long
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_EQ(vzEntGetPoint(all[2], 6.01, &x, &y, nullptr), 0);
    EXPECT_EQ(vzEntGetPoint(all[3], 2, &x, &y, nullptr), 1);
    EXPECT_EQ(vzEntGetPoint(all[3], 2.01, &x, &y, nullptr), 0);
}

TEST_F(HostTest, EntCopyBaseAndXData) {
    HANDLE source = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE target = vzBlockAddCircle(model, 0, 0, 1, 0);
    ASSERT_EQ(vzPropPutInt(source, VZ_PROP_ENT_COLORI, 3), 1);
    ASSERT_EQ(vzPropPutInt(source, VZ_PROP_ENT_KEY, 77), 1);
    ASSERT_EQ(vzPropPutInt(target, VZ_PROP_ENT_KEY, 5), 1);
    ASSERT_EQ(vzEntXData(source, 12, 34, 20), 1);
    ASSERT_EQ(vzEntCopyBase(target, source), 1);
    EXPECT_EQ(vzPropGetInt(target, VZ_PROP_ENT_COLOR), vzPropGetInt(source, VZ_PROP_ENT_COLOR));
    EXPECT_EQ(vzPropGetInt(target, VZ_PROP_ENT_KEY), 0);
    EXPECT_EQ(vzPropGetInt(target, kPropEntXDataLength), 20);
    EXPECT_EQ(vzEntCopyBase(target, model), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzEntCopyBase(model, source), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);

    // Extended data: an id above 10000 keeps what is there; size 0 removes it.
    EXPECT_EQ(vzEntXData(target, 10001, 0, 8), 0);
    EXPECT_EQ(vzPropGetInt(target, kPropEntXDataLength), 20);
    EXPECT_EQ(vzEntXData(target, 1, 0, 0), 0);
    EXPECT_EQ(vzPropGetInt(target, kPropEntXDataLength), 0);
    EXPECT_EQ(vzEntXData(target, 1, 0, 128000001), 0);
    EXPECT_EQ(vzEntXData(target, 1, 0, -5), 0);
    EXPECT_EQ(vzEntXData(target, 1, 0, 3), 1);
    EXPECT_EQ(vzPropGetInt(target, kPropEntXDataLength), 3);

    EXPECT_EQ(vzEntCrossEnt(source, target), 0);
    EXPECT_EQ(vzEntContainEnt(source, target), 0);
}
