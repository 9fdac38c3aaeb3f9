// Lines, circles, arcs, points and polylines made through the creators, and the events they send.

#include <cmath>
#include <vector>

#include "host_samples.h"

namespace {

// Creates simple entities and polylines through the exports, reads their geometry back through
// properties, and checks which creations are announced. The announced list and Count() show two
// separate effects: the events sent and the entities in the block. A polyline can be made empty,
// filled vertex by vertex and closed off with vzPlineEnd, or its vertices can be staged first
// under a null polyline handle and taken over at creation. The stage is shared state between
// calls, so tests that use it depend on call order.
class CreateTest : public AddEventTest {
protected:
    static double D(HANDLE h, int id) { return vzPropGetFloat(h, id); }
};

}  // namespace

TEST_F(CreateTest, LineAndLineDirAreDirectAndSendNoEvent) {
    HANDLE a = vzBlockAddLine(model, 1, 2, 4, 6);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ENT_TYPE), 101);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_LINE_XSTA), 1);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_LINE_YEND), 6);
    // From (1, 2) to (4, 6) is 3 across and 4 up, so the length is 5.
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_LINE_LENGTH), 5);
    HANDLE b = vzBlockAddLineDir(model, 1, 1, M_PI / 2, 3);
    ASSERT_NE(b, nullptr);
    // The angle is in radians: a quarter turn from (1, 1) over a length of 3 ends at (1, 4). The
    // tolerance is needed because the cosine of M_PI / 2 is not exactly zero.
    EXPECT_NEAR(D(b, VZ_PROP_LINE_XEND), 1, 1e-12);
    EXPECT_NEAR(D(b, VZ_PROP_LINE_YEND), 4, 1e-12);
    // Holds only while nothing else takes an id between the two creations.
    EXPECT_EQ(vzPropGetInt(b, VZ_PROP_ENT_ID), vzPropGetInt(a, VZ_PROP_ENT_ID) + 1);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Count(), 2);
}

TEST_F(CreateTest, CircleNeedsAPositiveRadiusAndTakesTheFill) {
    EXPECT_EQ(vzBlockAddCircle(model, 0, 0, 0, 0), nullptr);
    // A refused radius gives null but leaves the code at 0, so a host must test the handle as well
    // as the code.
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzBlockAddCircle(model, 0, 0, -1, 0), nullptr);
    EXPECT_EQ(Count(), 0);
    HANDLE c = vzBlockAddCircle(model, 3, 4, 2, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(D(c, VZ_PROP_CIRCLE_XCEN), 3);
    EXPECT_DOUBLE_EQ(D(c, VZ_PROP_CIRCLE_RADIUS), 2);
    EXPECT_EQ(vzPropGetBool(c, VZ_PROP_ENT_FILLED), 1);
    HANDLE plain = vzBlockAddCircle(model, 3, 4, 2, 0);
    EXPECT_EQ(vzPropGetBool(plain, VZ_PROP_ENT_FILLED), 0);
    EXPECT_TRUE(announced.empty());
}

TEST_F(CreateTest, ArcsAreAnnouncedOnceWithTheirSweepWithinOneTurn) {
    EXPECT_EQ(vzBlockAddArc(model, 0, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // The radius is fine here; the sweep of 5e-5 is too short for an arc.
    EXPECT_EQ(vzBlockAddArc(model, 0, 0, 1, 0, 5e-5), nullptr);
    // The three points lie on one straight line, so no circle passes through them.
    EXPECT_EQ(vzBlockAddArc3P(model, 0, 0, 1, 1, 2, 2), nullptr);
    EXPECT_EQ(Count(), 0);
    // A sweep of -7 is more than one turn. One full turn is taken off and the sign stays, which
    // leaves about -0.717, a clockwise arc.
    HANDLE a = vzBlockAddArc(model, 3, 4, 2, 0.5, -7.0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ENT_TYPE), 104);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_ARC_XCEN), 3);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_ARC_RADIUS), 2);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_ARC_ANGSTA), 0.5);
    EXPECT_NEAR(D(a, VZ_PROP_ARC_ANGARC), -(7.0 - 2 * M_PI), 1e-12);
    EXPECT_EQ(vzPropGetBool(a, VZ_PROP_ARC_CCW), 0);
    HANDLE b = vzBlockAddArc3P(model, 1, 0, 0, 1, -1, 0);
    ASSERT_NE(b, nullptr);
    // From (1, 0) through (0, 1) to (-1, 0) is the upper half of the unit circle,
    // counter-clockwise, so the sweep is plus pi and the middle lies at (0, 1).
    EXPECT_NEAR(D(b, VZ_PROP_ARC_ANGARC), M_PI, 1e-12);
    EXPECT_NEAR(D(b, VZ_PROP_ARC_XMID), 0, 1e-12);
    EXPECT_NEAR(D(b, VZ_PROP_ARC_YMID), 1, 1e-12);
    // The three refused arcs must leave no trace here, and each arc made appears once.
    EXPECT_EQ(announced, (std::vector<HANDLE>{a, b}));
    EXPECT_EQ(Count(), 2);
}

TEST_F(CreateTest, PointsAreAnnouncedOnce) {
    HANDLE p = vzBlockAddPoint(model, 5, 6);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vzPropGetInt(p, VZ_PROP_ENT_TYPE), 107);
    EXPECT_DOUBLE_EQ(D(p, VZ_PROP_POINT_POSX), 5);
    EXPECT_DOUBLE_EQ(D(p, VZ_PROP_POINT_POSY), 6);
    HANDLE q = vzBlockAddPoint2(model, 1, 2, 3, 0.5);
    ASSERT_NE(q, nullptr);
    EXPECT_DOUBLE_EQ(D(q, VZ_PROP_POINT_SIZE), 0.5);
    HANDLE r = vzBlockAddPoint3d(model, 1, 2, 7);
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(D(r, VZ_PROP_ENT_Z), 7);
    EXPECT_EQ(announced, (std::vector<HANDLE>{p, q, r}));
    // With events off nothing is sent.
    vzEventsEnable(0);
    // The point is still created with events off; only its announcement is missing, so the list
    // stays at three.
    EXPECT_NE(vzBlockAddPoint(model, 0, 0), nullptr);
    EXPECT_EQ(announced.size(), 3u);
}

TEST_F(CreateTest, EmptyPolylineIsAnnouncedByItsEnd) {
    HANDLE pl = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_ENT_TYPE), 102);
    EXPECT_EQ(vzPropGetBool(pl, VZ_PROP_PLINE_CLOSED), 1);
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), 0);
    // A null vertex argument appends at the end; a vertex of the same polyline inserts before it.
    HANDLE v0 = vzPlineAddVer(pl, nullptr, 0, 0);
    HANDLE v2 = vzPlineAddVer(pl, nullptr, 10, 10);
    ASSERT_NE(v0, nullptr);
    ASSERT_NE(v2, nullptr);
    // Inserted before the second vertex.
    EXPECT_NE(vzPlineAddVer(pl, v2, 10, 0), nullptr);
    // A vertex of another polyline, or no vertex at all, gives null.
    HANDLE other = vzBlockAddPolyline(model, 0, 0, 0);
    EXPECT_EQ(vzPlineAddVer(other, v0, 1, 1), nullptr);
    EXPECT_EQ(vzPlineAddVer(pl, model, 1, 1), nullptr);
    // Neither creating the polyline nor adding vertices announces anything. A host that leaves out
    // vzPlineEnd gets no event for it.
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(vzPlineEnd(pl), 1);
    // The other polyline was never ended, so it is missing from the list.
    EXPECT_EQ(announced, std::vector<HANDLE>{pl});
    // Ending again announces nothing more.
    EXPECT_EQ(vzPlineEnd(pl), 1);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), 3);
    // The corners (0, 0), (10, 0) and (10, 10) form a right triangle with area 10 * 10 / 2.
    EXPECT_NEAR(D(pl, VZ_PROP_PLINE_AREA), 50, 1e-9);
    EXPECT_EQ(vzPlineEnd(model), 0);
    EXPECT_EQ(vzPlineEnd(nullptr), 0);
}

TEST_F(CreateTest, StagedPolylineCopiesTheStageAndEmptiesIt) {
    // A null polyline with the vertex value 1 at (0, 0) is the clearing call. It makes sure the
    // stage holds no vertices from earlier calls.
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0, 0);
    ASSERT_NE(vzPlineAddVer(nullptr, nullptr, 0, 0), nullptr);
    ASSERT_NE(vzPlineAddVer2(nullptr, nullptr, 4, 0, 0, 1, 1), nullptr);
    // Starts from the last staged vertex (4, 0) and goes up by 3 to (4, 3).
    ASSERT_NE(vzPlineAddVerDir(nullptr, nullptr, M_PI / 2, 3), nullptr);
    HANDLE pl = vzBlockAddPolyline(model, 0, 1, 1);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), 3);
    // The staged triangle has sides 4, 3 and 5: area 4 * 3 / 2 = 6, and length 12 with the closing
    // side counted.
    EXPECT_NEAR(D(pl, VZ_PROP_PLINE_AREA), 6, 1e-9);
    EXPECT_NEAR(D(pl, VZ_PROP_PLINE_LENGTH), 12, 1e-9);
    EXPECT_EQ(vzPropGetBool(pl, VZ_PROP_ENT_FILLED), 1);
    // Made from staged vertices, the polyline is announced at creation, without vzPlineEnd.
    EXPECT_EQ(announced, std::vector<HANDLE>{pl});
    // The stage is empty now: the next creation is the empty form.
    HANDLE empty = vzBlockAddPolyline(model, 0, 0, 0);
    EXPECT_EQ(vzPropGetInt(empty, VZ_PROP_PLINE_NVERS), 0);
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(CreateTest, StageClearingCallAndWrongBlockStillEmptyTheStage) {
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 1, 0);
    // Not the clearing call: (0.5, 0) with the vertex argument 1, which is no vertex.
    EXPECT_EQ(vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.5, 0), nullptr);
    // A drawing is not a block, so the creation fails, but the two staged vertices are dropped all
    // the same. The polyline made next would otherwise receive them.
    EXPECT_EQ(vzBlockAddPolyline(drawing, 0, 0, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), 0);
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 1, 0);
    // The real clearing call also returns null, so its effect shows only in the vertex count of
    // the next polyline.
    EXPECT_EQ(vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0, 0), nullptr);
    HANDLE pl2 = vzBlockAddPolyline(model, 0, 0, 0);
    EXPECT_EQ(vzPropGetInt(pl2, VZ_PROP_PLINE_NVERS), 0);
    // Direction from the last vertex; none there gives null.
    EXPECT_EQ(vzPlineAddVerDir(pl2, nullptr, 0, 10), nullptr);
    vzPlineAddVer(pl2, nullptr, 1, 1);
    HANDLE v = vzPlineAddVerDir(pl2, nullptr, 0, 10);
    ASSERT_NE(v, nullptr);
    // Direction 0 over a length of 10 leads from (1, 1) to (11, 1).
    EXPECT_NEAR(vzPropGetFloat(pl2, VZ_PROP_PLINE_LENGTH), 10, 1e-9);
}

TEST_F(CreateTest, WrongBlockHandlesSetErrorCodeOne) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE freed = vzCreateDrawing();
    HANDLE freedModel = vzPropGetHandle(freed, VZ_PROP_DRW_BLOCK_MODEL);
    vzDeleteDrawing(freed);
    // Four kinds of wrong block: none, a drawing, an entity, and the model block of a deleted
    // drawing.
    for (HANDLE bad : {HANDLE{nullptr}, drawing, line, freedModel}) {
        EXPECT_EQ(vzBlockAddLine(bad, 0, 0, 1, 1), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddLineDir(bad, 0, 0, 1, 1), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddCircle(bad, 0, 0, 1, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddArc(bad, 0, 0, 1, 0, 1), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddArc3P(bad, 1, 0, 0, 1, -1, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddPoint(bad, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddPoint2(bad, 0, 0, 0, 1), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddPoint3d(bad, 0, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzBlockAddPolyline(bad, 0, 0, 0), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        // Vertex functions never set the code; a non-polyline gives null.
        EXPECT_EQ(vzPlineAddVer(bad ? bad : line, nullptr, 0, 0), nullptr);
    }
    // Only the line made at the start is there; no refused call left an entity in the model.
    EXPECT_EQ(Count(), 1);
}

TEST_F(CreateTest, DirectionFromAGivenVertex) {
    HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
    vzPlineAddVer(pl, nullptr, 1, 1);
    HANDLE last = vzPlineAddVer(pl, nullptr, 5, 1);
    HANDLE other = vzBlockAddPolyline(model, 0, 0, 0);
    HANDLE base = vzPlineAddVer(other, nullptr, 0, 100);
    // From the other polyline's vertex (0, 100) straight up by 10: appended at (0, 110).
    ASSERT_NE(vzPlineAddVerDir(pl, base, M_PI / 2, 10), nullptr);
    vzPlineEnd(pl);
    // Measured from the polyline's own last vertex (5, 1), the top would be 11 instead of 110.
    EXPECT_NEAR(vzPropGetFloat(pl, VZ_PROP_ENT_YMAX), 110, 1e-9);
    // The two refusals differ: first the base is no vertex, then the target is no polyline. The
    // count of three below shows that neither added anything.
    EXPECT_EQ(vzPlineAddVerDir(pl, model, 0, 1), nullptr);
    EXPECT_EQ(vzPlineAddVerDir(model, last, 0, 1), nullptr);
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), 3);
}
