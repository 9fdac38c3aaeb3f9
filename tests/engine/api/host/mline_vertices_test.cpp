// Walking, finding, deleting and reversing the vertices of a multiline through the exports.

#include <array>
#include <vector>

#include "host_samples.h"

namespace {

struct Pt {
    double x, y;
};

// Each test builds its multilines with MakeMline and compares vertex handles by identity, so the
// order of the returned vector is the reference for every walk, index and search below.
class MlineTest : public HostTest {
protected:
    // A multiline of fit kind 0 through the points; the vertex handles in order.
    std::vector<HANDLE> MakeMline(const std::vector<Pt>& points, HANDLE& mline, bool closed = false) {
        mline = vzBlockAddMline(model, 0, closed ? 1 : 0);
        std::vector<HANDLE> vertices;
        // After a failed creation the caller gets a null mline and an empty vector, so tests
        // assert on one of them before they index into the result.
        if (!mline)
            return vertices;
        // With a null second argument each vertex goes after the ones already there, which keeps
        // the handles in the order of the points. A failed add is kept as a null entry.
        for (const Pt& p : points)
            vertices.push_back(vzMlineAddVer(mline, nullptr, p.x, p.y));
        return vertices;
    }

    // WalkChain stops at a null handle or at 100000 entries, so a last vertex linked back to the
    // first would give an overlong vector and a failed comparison, not an endless loop.
    static std::vector<HANDLE> WalkForward(HANDLE mline) {
        return WalkChain(mline, vzMlineGetFirstVer, vzMlineGetNextVer);
    }
    static std::vector<HANDLE> WalkBackward(HANDLE mline) {
        return WalkChain(mline, vzMlineGetLastVer, vzMlineGetPrevVer);
    }

    // Neighbouring corners lie at least 50 apart, so the small tolerances used in the searches can
    // match one vertex at most.
    const std::vector<Pt> square{{0, 0}, {100, 0}, {100, 50}, {0, 50}};
};

TEST_F(MlineTest, WalksFindAndIndexGiveTheAddedVertices) {
    HANDLE mline = nullptr;
    const std::vector<HANDLE> added = MakeMline(square, mline);
    ASSERT_NE(mline, nullptr);
    ASSERT_EQ(added.size(), 4u);
    // Without this check a failed add could pass unnoticed later, since a null from a lookup would
    // equal a null in `added`.
    for (HANDLE v : added)
        ASSERT_NE(v, nullptr);
    EXPECT_EQ(vzPropGetInt(mline, VZ_PROP_MLINE_NVERS), 4);

    EXPECT_EQ(WalkForward(mline), added);
    const std::vector<HANDLE> reversed(added.rbegin(), added.rend());
    EXPECT_EQ(WalkBackward(mline), reversed);

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vzMlineGetVer(mline, i), added[i]) << i;
        // The tolerance applies to x and y separately. For i = 2 the probe is (100.4, 49.6), 0.4
        // off the corner (100, 50) on each axis and so within 0.5, although the straight distance
        // is about 0.57.
        EXPECT_EQ(vzMlineGetVerPt(mline, square[i].x + 0.4, square[i].y - 0.4, 0.5), added[i]) << i;
    }
    EXPECT_EQ(vzMlineGetVer(mline, -1), nullptr);
    EXPECT_EQ(vzMlineGetVer(mline, 4), nullptr);
    // The square around the point is open: a vertex exactly the tolerance away is not found.
    EXPECT_EQ(vzMlineGetVerPt(mline, 100.5, 0, 0.5), nullptr);
    // The middle of the square is 50 away in x and 25 in y from every corner, well beyond the
    // tolerance of 10.
    EXPECT_EQ(vzMlineGetVerPt(mline, 50, 25, 10), nullptr);
    // Multilines have no segment search.
    EXPECT_EQ(vzMlineGetSeg(mline, 50, 0, 1), nullptr);
    // A closed multiline's walk still ends at its last vertex.
    HANDLE closed = nullptr;
    const std::vector<HANDLE> closedAdded = MakeMline(square, closed, true);
    EXPECT_EQ(WalkForward(closed), closedAdded);
    EXPECT_EQ(vzMlineGetNextVer(closed, closedAdded.back()), nullptr);
    EXPECT_EQ(vzMlineGetPrevVer(closed, closedAdded.front()), nullptr);
}

TEST_F(MlineTest, EmptyMultilineHasNoVertices) {
    HANDLE mline = vzBlockAddMline(model, 0, 0);
    ASSERT_NE(mline, nullptr);
    EXPECT_EQ(vzMlineGetFirstVer(mline), nullptr);
    EXPECT_EQ(vzMlineGetLastVer(mline), nullptr);
    EXPECT_EQ(vzMlineGetVer(mline, 0), nullptr);
    EXPECT_EQ(vzMlineGetVerPt(mline, 0, 0, 1), nullptr);
    // Reversing with nothing to reverse counts as success, unlike the 0 given for a handle that is
    // no multiline.
    EXPECT_EQ(vzMlineReverse(mline), 1);
    EXPECT_EQ(vzMlineGetFirstVer(mline), nullptr);
}

TEST_F(MlineTest, DeleteRemovesOnlyItsOwnVertices) {
    HANDLE mline = nullptr;
    const std::vector<HANDLE> added = MakeMline(square, mline);
    HANDLE other = nullptr;
    // The second multiline supplies vertex handles that are valid but belong to another owner.
    const std::vector<HANDLE> otherAdded = MakeMline({{5, 5}, {6, 6}}, other);
    ASSERT_EQ(otherAdded.size(), 2u);

    EXPECT_EQ(vzMlineDeleteVer(mline, added[1]), 1);
    EXPECT_EQ(vzPropGetInt(mline, VZ_PROP_MLINE_NVERS), 3);
    // The neighbours of the removed vertex must be joined: the step from added[0] now leads to
    // added[2].
    EXPECT_EQ(WalkForward(mline), (std::vector<HANDLE>{added[0], added[2], added[3]}));
    // The deleted vertex is gone: its handle is refused everywhere.
    EXPECT_EQ(vzMlineDeleteVer(mline, added[1]), 0);
    // A deleted vertex no longer leads to its successor, so a loop that deletes while walking has
    // to fetch the next handle first.
    EXPECT_EQ(vzMlineGetNextVer(mline, added[1]), nullptr);

    // A vertex of another multiline, a null vertex or the multiline itself delete nothing.
    EXPECT_EQ(vzMlineDeleteVer(mline, otherAdded[0]), 0);
    EXPECT_EQ(vzMlineDeleteVer(mline, nullptr), 0);
    EXPECT_EQ(vzMlineDeleteVer(mline, mline), 0);
    EXPECT_EQ(vzPropGetInt(mline, VZ_PROP_MLINE_NVERS), 3);
    EXPECT_EQ(vzPropGetInt(other, VZ_PROP_MLINE_NVERS), 2);

    // Now the first and the last vertex go, so the one left has to serve as both ends of the
    // chain.
    EXPECT_EQ(vzMlineDeleteVer(mline, added[0]), 1);
    EXPECT_EQ(vzMlineDeleteVer(mline, added[3]), 1);
    EXPECT_EQ(WalkForward(mline), (std::vector<HANDLE>{added[2]}));
}

TEST_F(MlineTest, ReverseTurnsTheOrderAndKeepsTheMeasures) {
    HANDLE mline = nullptr;
    const std::vector<HANDLE> added = MakeMline(square, mline);
    // The length is read after an update both here and after the reversal, so that the two values
    // are comparable.
    ASSERT_EQ(vzEntUpdate(mline), 1);
    const double length = vzPropGetFloat(mline, VZ_PROP_MLINE_LENGTH);
    EXPECT_GT(length, 0.0);

    ASSERT_EQ(vzMlineReverse(mline), 1);
    const std::vector<HANDLE> walked = WalkForward(mline);
    ASSERT_EQ(walked.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Pt& p = square[3 - i];
        // Vertices are found by position and not compared with `added`, so the test fixes the
        // order of the points, not which handle carries which point. For i = 0 the first vertex
        // walked must lie at square[3], (0, 50).
        EXPECT_EQ(vzMlineGetVerPt(mline, p.x, p.y, 1e-6), walked[i]) << i;
    }
    ASSERT_EQ(vzEntUpdate(mline), 1);
    EXPECT_NEAR(vzPropGetFloat(mline, VZ_PROP_MLINE_LENGTH), length, 1e-9);
    // Reversing twice gives the first order back.
    ASSERT_EQ(vzMlineReverse(mline), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(vzMlineGetVerPt(mline, square[i].x, square[i].y, 1e-6), nullptr);
    // One reversal had put the vertex at (0, 0) last; the second must bring it back to index 0.
    EXPECT_EQ(vzMlineGetVer(mline, 0), vzMlineGetVerPt(mline, 0, 0, 1e-6));
}

TEST_F(MlineTest, WrongHandlesGiveNullAndLeaveTheErrorCode) {
    HANDLE mline = nullptr;
    const std::vector<HANDLE> added = MakeMline(square, mline);
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    ASSERT_NE(line, nullptr);
    // A multiline of a drawing that has been freed.
    HANDLE gone = vzCreateDrawing();
    HANDLE goneModel = vzPropGetHandle(gone, VZ_PROP_DRW_BLOCK_MODEL);
    // The stale handles are taken while their drawing still exists and checked for null, so that
    // after the deletion they stand for freed objects and do not merely repeat the null case.
    HANDLE staleMline = vzBlockAddMline(goneModel, 0, 0);
    ASSERT_NE(staleMline, nullptr);
    HANDLE staleVertex = vzMlineAddVer(staleMline, nullptr, 1, 1);
    ASSERT_NE(staleVertex, nullptr);
    ASSERT_EQ(vzDeleteDrawing(gone), 1);
    // Memory of the test itself, whose address the engine never gave out as a handle.
    double foreign[8] = {};

    const std::array<HANDLE, 7> badMlines{nullptr, drawing, model, line, added[0], staleMline,
                                          static_cast<HANDLE>(foreign)};
    // Both starting codes are needed: a call that wrongly set 0 would not show when the code is 0
    // already, nor one that set 1 when it is 1.
    for (const uint32_t code : {0u, 1u}) {
        // vzDeleteDrawing sets the code: 1 for a null handle; vzBlockAddLine sets 0.
        SetErrorCodeTo(code, model);
        ASSERT_EQ(static_cast<uint32_t>(vzGetErrorCode()), code);
        for (HANDLE bad : badMlines) {
            EXPECT_EQ(vzMlineGetFirstVer(bad), nullptr);
            EXPECT_EQ(vzMlineGetLastVer(bad), nullptr);
            // In the good multiline added[0] has a next vertex and added[1] a previous one, so
            // null here comes from the wrong owner and not from the end of a chain.
            EXPECT_EQ(vzMlineGetNextVer(bad, added[0]), nullptr);
            EXPECT_EQ(vzMlineGetPrevVer(bad, added[1]), nullptr);
            EXPECT_EQ(vzMlineGetVer(bad, 0), nullptr);
            EXPECT_EQ(vzMlineGetVerPt(bad, 0, 0, 1), nullptr);
            EXPECT_EQ(vzMlineDeleteVer(bad, added[0]), 0);
            EXPECT_EQ(vzMlineReverse(bad), 0);
        }
        // Vertex arguments that are not vertices of this multiline.
        for (HANDLE badVertex : {HANDLE{nullptr}, mline, line, staleVertex, static_cast<HANDLE>(foreign)}) {
            EXPECT_EQ(vzMlineGetNextVer(mline, badVertex), nullptr);
            EXPECT_EQ(vzMlineGetPrevVer(mline, badVertex), nullptr);
            EXPECT_EQ(vzMlineDeleteVer(mline, badVertex), 0);
        }
        EXPECT_EQ(static_cast<uint32_t>(vzGetErrorCode()), code);
    }
    // The refused deletions were given a real vertex of this multiline, so the walk confirms that
    // none of them took effect.
    EXPECT_EQ(WalkForward(mline), added);
}

TEST_F(MlineTest, PolylineVerticesAreNotMultilineVertices) {
    HANDLE mline = nullptr;
    const std::vector<HANDLE> added = MakeMline(square, mline);
    HANDLE pline = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_NE(pline, nullptr);
    // The first polyline vertex gets a successor, so a null from the next-vertex calls below means
    // refusal and not the end of the chain.
    HANDLE pv1 = vzPlineAddVer(pline, nullptr, 0, 0);
    HANDLE pv2 = vzPlineAddVer(pline, nullptr, 10, 0);
    ASSERT_NE(pv1, nullptr);
    ASSERT_NE(pv2, nullptr);
    vzPlineEnd(pline);
    EXPECT_EQ(vzMlineGetFirstVer(pline), nullptr);
    EXPECT_EQ(vzMlineGetNextVer(mline, pv1), nullptr);
    // Owner and vertex belong together here, yet the call refuses them because the owner is a
    // polyline.
    EXPECT_EQ(vzMlineGetNextVer(pline, pv1), nullptr);
    EXPECT_EQ(vzMlineDeleteVer(mline, pv1), 0);
    EXPECT_EQ(vzMlineDeleteVer(pline, pv1), 0);
    EXPECT_EQ(vzMlineReverse(pline), 0);
    EXPECT_EQ(WalkForward(mline), added);
}

}  // namespace
