// Walking, finding and editing polyline vertices through the exports.

#include "pline_test_util.h"

namespace {

const std::vector<PlinePt> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

int VertexCount(HANDLE pline) { return vzPropGetInt(pline, VZ_PROP_PLINE_NVERS); }

}  // namespace

TEST_F(HostTest, PlineWalkForwardBackwardAndByIndex) {
    HANDLE pl = MakePline(model, kSquare);
    ASSERT_NE(pl, nullptr);
    HANDLE first = vzPlineGetFirstVer(pl);
    HANDLE last = vzPlineGetLastVer(pl);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(vzPlineGetVer(pl, 0), first);
    EXPECT_EQ(vzPlineGetVer(pl, 3), last);
    EXPECT_EQ(vzPlineGetVer(pl, 4), nullptr);
    EXPECT_EQ(vzPlineGetVer(pl, -1), nullptr);
    EXPECT_EQ(vzPlineGetPrevVer(pl, first), nullptr);
    EXPECT_EQ(vzPlineGetNextVer(pl, last), nullptr);

    // Forward and backward walks meet the same vertices as the index walk, in order.
    std::vector<HANDLE> forward, backward;
    for (HANDLE v = first; v; v = vzPlineGetNextVer(pl, v))
        forward.push_back(v);
    for (HANDLE v = last; v; v = vzPlineGetPrevVer(pl, v))
        backward.insert(backward.begin(), v);
    ASSERT_EQ(forward.size(), 4u);
    EXPECT_EQ(forward, backward);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vzPlineGetVer(pl, i), forward[i]);
        EXPECT_EQ(vzPropGetFloat(forward[i], VZ_PROP_VER_X), kSquare[i].x);
        EXPECT_EQ(vzPropGetFloat(forward[i], VZ_PROP_VER_Y), kSquare[i].y);
    }
    // Index walks in both directions (the engine caches the position) give the same vertices.
    for (int i = 3; i >= 0; --i)
        EXPECT_EQ(vzPlineGetVer(pl, i), forward[i]);
}

TEST_F(HostTest, PlineWalkRefusesWrongHandles) {
    HANDLE pl = MakePline(model, kSquare);
    HANDLE other = MakePline(model, {{0, 0}, {5, 5}});
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    ASSERT_NE(pl, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(line, nullptr);
    HANDLE v = vzPlineGetFirstVer(pl);
    HANDLE foreignVertex = vzPlineGetFirstVer(other);
    int local = 0;

    vzDeleteDrawing(nullptr);  // error code 1
    // Not a polyline: null, a block, a line, a drawing, a vertex, a stack address.
    for (HANDLE bad : {HANDLE(nullptr), model, line, drawing, v, HANDLE(&local)}) {
        EXPECT_EQ(vzPlineGetFirstVer(bad), nullptr);
        EXPECT_EQ(vzPlineGetLastVer(bad), nullptr);
        EXPECT_EQ(vzPlineGetVer(bad, 0), nullptr);
        EXPECT_EQ(vzPlineGetNextVer(bad, v), nullptr);
        EXPECT_EQ(vzPlineGetVerPt(bad, 0, 0, 1), nullptr);
        EXPECT_EQ(vzPlineGetSeg(bad, 5, 0, 1), nullptr);
        EXPECT_EQ(vzPlineDeleteVer(bad, nullptr), 0);
        EXPECT_EQ(vzPlineReverse(bad), 0);
        EXPECT_EQ(vzPlineDelExVers(bad, 1.0), 0);
        EXPECT_EQ(vzPlineSplitBySI(bad, 0, 0), nullptr);
    }
    // Not a vertex of this polyline: null, the polyline itself, a vertex of another polyline, a line.
    for (HANDLE bad : {HANDLE(nullptr), pl, foreignVertex, line, HANDLE(&local)}) {
        EXPECT_EQ(vzPlineGetNextVer(pl, bad), nullptr);
        EXPECT_EQ(vzPlineGetPrevVer(pl, bad), nullptr);
        EXPECT_EQ(vzPlineSetStartVer(pl, bad), 0);
    }
    EXPECT_EQ(vzPlineDeleteVer(pl, foreignVertex), 0);
    EXPECT_EQ(vzPlineDeleteVer(pl, line), 0);
    EXPECT_EQ(VertexCount(other), 2);
    // The polyline functions leave the error code alone.
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(HostTest, PlineDeletedVertexHandleIsRefused) {
    HANDLE pl = MakePline(model, kSquare);
    HANDLE second = vzPlineGetVer(pl, 1);
    ASSERT_EQ(vzPlineDeleteVer(pl, second), 1);
    EXPECT_EQ(VertexCount(pl), 3);
    // The freed vertex is neither walked from nor read.
    EXPECT_EQ(vzPlineGetNextVer(pl, second), nullptr);
    EXPECT_EQ(vzPlineDeleteVer(pl, second), 0);
    EXPECT_EQ(vzPropGetFloat(second, VZ_PROP_VER_X), 0.0);
    EXPECT_EQ(vzPropPutFloat(second, VZ_PROP_VER_X, 3.0), 0);
    EXPECT_EQ(VertexPoints(pl).size(), 3u);
    EXPECT_EQ(VertexPoints(pl)[1].x, 10.0);
    EXPECT_EQ(VertexPoints(pl)[1].y, 10.0);
}

TEST_F(HostTest, PlineDeleteVertexKeepsTheOnlyOneAndNullClearsAll) {
    HANDLE pl = MakePline(model, {{1, 1}, {2, 2}});
    ASSERT_EQ(vzPlineDeleteVer(pl, vzPlineGetLastVer(pl)), 1);
    EXPECT_EQ(VertexCount(pl), 1);
    EXPECT_EQ(vzPlineDeleteVer(pl, vzPlineGetFirstVer(pl)), 0);
    EXPECT_EQ(VertexCount(pl), 1);
    EXPECT_EQ(vzPlineDeleteVer(pl, nullptr), 1);
    EXPECT_EQ(VertexCount(pl), 0);
    EXPECT_EQ(vzPlineGetFirstVer(pl), nullptr);
    EXPECT_EQ(vzPlineGetLastVer(pl), nullptr);
    EXPECT_EQ(vzPlineGetVer(pl, 0), nullptr);
}

TEST_F(HostTest, PlineFindVertexAndSegmentNearPoint) {
    HANDLE pl = MakePline(model, kSquare, true);
    // Strictly inside the square of half side tolerance.
    EXPECT_EQ(vzPlineGetVerPt(pl, 10.4, 9.6, 0.5), vzPlineGetVer(pl, 2));
    EXPECT_EQ(vzPlineGetVerPt(pl, 10.5, 10.0, 0.5), nullptr);
    EXPECT_EQ(vzPlineGetVerPt(pl, 5, 5, 1), nullptr);
    // The segment under a point: the vertex it starts at; the closing segment starts at the last vertex.
    EXPECT_EQ(vzPlineGetSeg(pl, 5, 0.05, 0.1), vzPlineGetVer(pl, 0));
    EXPECT_EQ(vzPlineGetSeg(pl, 10.05, 5, 0.1), vzPlineGetVer(pl, 1));
    EXPECT_EQ(vzPlineGetSeg(pl, 0.05, 5, 0.1), vzPlineGetVer(pl, 3));
    EXPECT_EQ(vzPlineGetSeg(pl, 5, 5, 0.1), nullptr);
}

TEST_F(HostTest, PlineDeleteExtraVerticesCountsThem) {
    // Two points on the straight sides and one doubled corner are superfluous.
    HANDLE pl = MakePline(model, {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 10}});
    EXPECT_EQ(vzPlineDelExVers(pl, 0.01), 3);
    const std::vector<PlinePt> pts = VertexPoints(pl);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].x, 10.0);
    EXPECT_EQ(pts[1].y, 0.0);
    EXPECT_EQ(vzPlineDelExVers(pl, 0.01), 0);
}

TEST_F(HostTest, PlineReverseAndStartVertex) {
    HANDLE pl = MakePline(model, kSquare);
    EXPECT_EQ(vzPlineReverse(pl), 1);
    std::vector<PlinePt> pts = VertexPoints(pl);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[0].x, 0.0);
    EXPECT_EQ(pts[0].y, 10.0);
    EXPECT_EQ(pts[3].x, 0.0);
    EXPECT_EQ(pts[3].y, 0.0);
    // An open polyline keeps its first vertex.
    EXPECT_EQ(vzPlineSetStartVer(pl, vzPlineGetVer(pl, 2)), 0);

    HANDLE closed = MakePline(model, kSquare, true);
    HANDLE third = vzPlineGetVer(closed, 2);
    EXPECT_EQ(vzPlineSetStartVer(closed, third), 1);
    pts = VertexPoints(closed);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[0].x, 10.0);
    EXPECT_EQ(pts[0].y, 10.0);
    EXPECT_EQ(pts[1].x, 0.0);
    EXPECT_EQ(pts[1].y, 10.0);
    EXPECT_EQ(pts[2].x, 0.0);
    EXPECT_EQ(pts[2].y, 0.0);
}

TEST_F(HostTest, PlineMakeArrowNeedsThreeVerticesInLine) {
    HANDLE pl = MakePline(model, {{0, 0}, {6, 0}, {10, 0}});
    ASSERT_EQ(vzPlineMakeArrow(pl, 1.0, 3.0), 1);
    EXPECT_EQ(vzPropGetBool(pl, VZ_PROP_PLINE_CLOSED), 1);
    const std::vector<PlinePt> pts = VertexPoints(pl);
    ASSERT_EQ(pts.size(), 7u);
    // Tip, head corners at half the head size and shaft corners at half the shaft size.
    EXPECT_EQ(pts[0].x, 0.0);
    double ys[7];
    for (int i = 0; i < 7; ++i)
        ys[i] = pts[i].y;
    EXPECT_NEAR(std::fabs(ys[1]), 1.5, 1e-12);
    EXPECT_NEAR(std::fabs(ys[2]), 0.5, 1e-12);
    EXPECT_NEAR(pts[3].x, 10.0, 1e-12);

    EXPECT_EQ(vzPlineMakeArrow(MakePline(model, kSquare), 1.0, 3.0), 0);
    EXPECT_EQ(vzPlineMakeArrow(MakePline(model, {{0, 0}, {5, 5}, {10, 0}}), 1.0, 3.0), 0);
}

TEST_F(HostTest, PlineSplitAtSelfIntersectionsSelectsAndErases) {
    // A bow tie crossing itself once at (5, 5), with a tail.
    HANDLE pl = MakePline(model, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 20}});
    HANDLE straight = MakePline(model, {{0, 0}, {10, 0}, {20, 0}});
    const int before = vzPropGetInt(model, VZ_PROP_BLOCK_NENTS);
    // Nothing to split: null, and the source stays.
    EXPECT_EQ(vzPlineSplitBySI(straight, 1, 1), nullptr);
    EXPECT_EQ(vzPropGetBool(straight, VZ_PROP_ENT_DELETED), 0);
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), before);

    HANDLE first = vzPlineSplitBySI(pl, 1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vzPropGetBool(pl, VZ_PROP_ENT_DELETED), 1);
    // Every new piece is selected, the source is not; the pieces together keep the length.
    double length = 0.0;
    int pieces = 0;
    for (HANDLE e = vzBlockGetFirstSel(model); e; e = vzBlockGetNextSel(model)) {
        EXPECT_NE(e, pl);
        length += vzPropGetFloat(e, VZ_PROP_PLINE_LENGTH);
        ++pieces;
    }
    EXPECT_GE(pieces, 2);
    EXPECT_NEAR(length, 20.0 * std::sqrt(2.0) + 20.0, 1e-9);
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), before - 1 + pieces);
}
