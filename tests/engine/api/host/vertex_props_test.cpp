// Properties of polyline, multiline and road-plan vertices through the vertex handles.

#include "pline_test_util.h"

namespace {

constexpr int kVerFixed = 10006;
constexpr int kVerIndexProp = 10009;
constexpr int kVerIsFirst = 10010;
constexpr int kVerIsLast = 10011;

}  // namespace

TEST_F(HostTest, VertexPropsReadPointSegmentAndPlace) {
    HANDLE pl = MakePline(model, {{0, 0}, {3, 4}, {3, 10}});
    HANDLE v0 = vzPlineGetVer(pl, 0);
    HANDLE v1 = vzPlineGetVer(pl, 1);
    HANDLE v2 = vzPlineGetVer(pl, 2);
    EXPECT_EQ(vzPropGetFloat(v1, VZ_PROP_VER_X), 3.0);
    EXPECT_EQ(vzPropGetFloat(v1, VZ_PROP_VER_Y), 4.0);
    EXPECT_EQ(vzPropGetFloat(v0, VZ_PROP_PLINE_SEGDX), 3.0);
    EXPECT_EQ(vzPropGetFloat(v0, VZ_PROP_PLINE_SEGDY), 4.0);
    EXPECT_EQ(vzPropGetFloat(v0, VZ_PROP_PLINE_SEGLEN), 5.0);
    EXPECT_NEAR(vzPropGetFloat(v1, VZ_PROP_PLINE_SEGANG), M_PI / 2, 1e-12);
    // The last vertex of an open polyline starts no segment: its segment values read 0.
    EXPECT_EQ(vzPropGetFloat(v2, VZ_PROP_PLINE_SEGLEN), 0.0);
    EXPECT_EQ(vzPropGetInt(v1, kVerIndexProp), 1);
    EXPECT_EQ(vzPropGetInt(v2, kVerIndexProp), 2);
    EXPECT_EQ(vzPropGetBool(v0, kVerIsFirst), 1);
    EXPECT_EQ(vzPropGetBool(v1, kVerIsFirst), 0);
    EXPECT_EQ(vzPropGetBool(v2, kVerIsLast), 1);
    EXPECT_EQ(vzPropGetBool(v0, kVerFixed), 1);
    // A double property read as an integer gives the cleared integer register.
    EXPECT_EQ(vzPropGetInt(v1, VZ_PROP_VER_X), 0);
    // Ids of the vertex range no handler knows.
    EXPECT_EQ(vzPropGetFloat(v1, 10030), 0.0);
    EXPECT_EQ(vzPropPutFloat(v1, 10030, 1.0), 0);
}

TEST_F(HostTest, VertexPropsWriteThroughThePolyline) {
    HANDLE pl = MakePline(model, {{0, 0}, {3, 4}, {3, 10}});
    HANDLE v1 = vzPlineGetVer(pl, 1);
    EXPECT_NEAR(vzPropGetFloat(pl, VZ_PROP_PLINE_LENGTH), 11.0, 1e-12);
    ASSERT_EQ(vzPropPutFloat(v1, VZ_PROP_VER_X, 0.0), 1);
    ASSERT_EQ(vzPropPutFloat(v1, VZ_PROP_VER_Y, 5.0), 1);
    EXPECT_EQ(vzPropGetFloat(v1, VZ_PROP_VER_X), 0.0);
    EXPECT_EQ(vzPropGetFloat(v1, VZ_PROP_VER_Y), 5.0);
    // The polyline follows its vertex: 5 + hypot(3, 5).
    EXPECT_NEAR(vzPropGetFloat(pl, VZ_PROP_PLINE_LENGTH), 5.0 + std::hypot(3.0, 5.0), 1e-12);
    // A segment length moves the segment's end along its direction.
    HANDLE v0 = vzPlineGetVer(pl, 0);
    ASSERT_EQ(vzPropPutFloat(v0, VZ_PROP_PLINE_SEGLEN, 2.0), 1);
    EXPECT_NEAR(vzPropGetFloat(v1, VZ_PROP_VER_Y), 2.0, 1e-12);
    // Widths and a bulge; an integer write of a double property reads the cleared double register.
    ASSERT_EQ(vzPropPutFloat(v0, VZ_PROP_VER_WSTA, 0.5), 1);
    EXPECT_EQ(vzPropGetFloat(v0, VZ_PROP_VER_WSTA), 0.5);
    ASSERT_EQ(vzPropPutFloat(v0, VZ_PROP_VER_BULGE, 1.0), 1);
    EXPECT_EQ(vzPropGetFloat(v0, VZ_PROP_VER_BULGE), 1.0);
    EXPECT_EQ(vzPropGetBool(v0, 10006), 0);
    // A half circle over the chord of 2: length pi.
    EXPECT_NEAR(vzPropGetFloat(v0, VZ_PROP_PLINE_SEGARCLEN), M_PI, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(v0, VZ_PROP_PLINE_SEGARCRAD), 1.0, 1e-9);
    // Read-only ids.
    EXPECT_EQ(vzPropPutInt(v0, 10009, 3), 0);
    EXPECT_EQ(vzPropPutBool(v0, 10010, 0), 0);
}

TEST_F(HostTest, VertexPropsRefuseOtherHandles) {
    HANDLE pl = MakePline(model, {{0, 0}, {3, 4}});
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    int local = 0;
    for (HANDLE bad : {pl, line, model, drawing, HANDLE(&local)}) {
        EXPECT_EQ(vzPropGetFloat(bad, VZ_PROP_VER_X), 0.0);
        EXPECT_EQ(vzPropPutFloat(bad, VZ_PROP_VER_X, 1.0), 0);
        EXPECT_EQ(vzPropGetFloat(bad, VZ_PROP_RPLAN_X), 0.0);
    }
    // A polyline vertex is not a road-plan vertex.
    EXPECT_EQ(vzPropGetFloat(vzPlineGetLastVer(pl), VZ_PROP_RPLAN_X), 0.0);
    EXPECT_EQ(vzPropGetFloat(vzPlineGetLastVer(pl), VZ_PROP_VER_X), 3.0);
}

TEST_F(HostTest, VertexPropsOfMultilineVertices) {
    HANDLE ml = vzBlockAddMline(model, 0, 0);
    ASSERT_NE(ml, nullptr);
    HANDLE a = vzMlineAddVer(ml, nullptr, 1, 2);
    HANDLE b = vzMlineAddVer(ml, nullptr, 4, 6);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(vzPropGetFloat(b, VZ_PROP_VER_X), 4.0);
    EXPECT_EQ(vzPropGetFloat(b, VZ_PROP_VER_Y), 6.0);
    EXPECT_EQ(vzPropGetFloat(a, VZ_PROP_PLINE_SEGLEN), 5.0);
    ASSERT_EQ(vzPropPutFloat(b, VZ_PROP_VER_Y, 7.0), 1);
    EXPECT_EQ(vzPropGetFloat(b, VZ_PROP_VER_Y), 7.0);
}

TEST_F(HostTest, RoadPlanVertexPropsAreReadOnly) {
    HANDLE rp = vzBlockAddRPlan(model);
    ASSERT_NE(rp, nullptr);
    HANDLE a = vzRPlanAddVer(rp, 0, 0);
    HANDLE b = vzRPlanAddVer(rp, 100, 0);
    HANDLE c = vzRPlanAddVer(rp, 100, 100);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(vzPropGetFloat(b, VZ_PROP_RPLAN_X), 100.0);
    EXPECT_EQ(vzPropGetFloat(c, VZ_PROP_RPLAN_Y), 100.0);
    EXPECT_NEAR(vzPropGetFloat(b, VZ_PROP_RPLAN_DIRANG), M_PI / 2, 1e-12);
    // A left turn of 90 degrees at the middle vertex.
    EXPECT_NEAR(std::fabs(vzPropGetFloat(b, VZ_PROP_RPLAN_ANGLE)), M_PI / 2, 1e-12);
    // Values that need a missing neighbour read 0.
    EXPECT_EQ(vzPropGetFloat(a, VZ_PROP_RPLAN_LINE1), 0.0);
    EXPECT_EQ(vzPropGetFloat(c, VZ_PROP_RPLAN_DIRANG), 0.0);
    // Nothing is written; ids beyond 10060 give 0; a road-plan vertex is not a polyline vertex.
    EXPECT_EQ(vzPropPutFloat(b, VZ_PROP_RPLAN_X, 5.0), 0);
    EXPECT_EQ(vzPropGetFloat(b, VZ_PROP_RPLAN_X), 100.0);
    EXPECT_EQ(vzPropPutFloat(b, VZ_PROP_RPLAN_R, 5.0), 0);
    EXPECT_EQ(vzPropGetFloat(b, 10061), 0.0);
    EXPECT_EQ(vzPropGetFloat(b, VZ_PROP_VER_X), 0.0);
    EXPECT_EQ(vzPropPutFloat(b, VZ_PROP_VER_X, 1.0), 0);
}
