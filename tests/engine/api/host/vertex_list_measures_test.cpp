// The box and the measures of multilines, polylines and Bezier curves read through the property exports
// right after vertices are added, inserted or deleted: they describe the present vertices at once, the
// same as after an explicit recompute.

#include <functional>
#include <string>
#include <vector>

#include "host_samples.h"

namespace {

constexpr int kPropEntLength = 5060;  // the length every entity answers

// What the exports read of an entity's box and measures, in a fixed order.
std::vector<double> Measures(HANDLE e, const std::vector<int>& ownIds) {
    std::vector<double> out;
    for (int id : {VZ_PROP_ENT_XMIN, VZ_PROP_ENT_YMIN, VZ_PROP_ENT_XMAX, VZ_PROP_ENT_YMAX, kPropEntLength})
        out.push_back(vzPropGetFloat(e, id));
    for (int id : ownIds)
        out.push_back(vzPropGetFloat(e, id));
    return out;
}

// The values read at once after an edit are the ones read after vzEntUpdate.
void ExpectCurrent(HANDLE e, const std::vector<int>& ownIds, const std::string& step) {
    const std::vector<double> atOnce = Measures(e, ownIds);
    ASSERT_EQ(vzEntUpdate(e), 1) << step;
    const std::vector<double> recomputed = Measures(e, ownIds);
    EXPECT_EQ(atOnce, recomputed) << step;
}

class VertexListMeasuresTest : public HostTest {};

TEST_F(VertexListMeasuresTest, MultilineFollowsItsVerticesAtOnce) {
    HANDLE ml = vzBlockAddMline(model, 0, 0);
    ASSERT_NE(ml, nullptr);
    const std::vector<int> own{VZ_PROP_MLINE_LENGTH, VZ_PROP_MLINE_AREA};
    HANDLE a = vzMlineAddVer(ml, nullptr, 0, 0);
    HANDLE b = vzMlineAddVer(ml, nullptr, 100, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Read before anything recomputed the multiline: it has a box round its path and a length.
    EXPECT_LE(vzPropGetFloat(ml, VZ_PROP_ENT_XMIN), 0.0);
    EXPECT_GE(vzPropGetFloat(ml, VZ_PROP_ENT_XMAX), 100.0);
    EXPECT_GE(vzPropGetFloat(ml, VZ_PROP_MLINE_LENGTH), 100.0);
    EXPECT_GE(vzPropGetFloat(ml, kPropEntLength), 100.0);
    ExpectCurrent(ml, own, "two vertices");

    ASSERT_NE(vzMlineAddVer(ml, nullptr, 100, 50), nullptr);
    EXPECT_GE(vzPropGetFloat(ml, VZ_PROP_ENT_YMAX), 50.0);
    EXPECT_GE(vzPropGetFloat(ml, VZ_PROP_MLINE_LENGTH), 150.0);
    ExpectCurrent(ml, own, "appended");

    ASSERT_NE(vzMlineAddVer(ml, b, 50, -40), nullptr);  // inserted before the second vertex
    EXPECT_LE(vzPropGetFloat(ml, VZ_PROP_ENT_YMIN), -40.0);
    ExpectCurrent(ml, own, "inserted");

    ASSERT_NE(vzMlineAddVerDir(ml, nullptr, 0.0, 30.0), nullptr);  // (130, 50)
    EXPECT_GE(vzPropGetFloat(ml, VZ_PROP_ENT_XMAX), 130.0);
    ExpectCurrent(ml, own, "added by direction");

    ASSERT_EQ(vzMlineDeleteVer(ml, a), 1);
    EXPECT_GE(vzPropGetFloat(ml, VZ_PROP_ENT_XMIN), 45.0);
    ExpectCurrent(ml, own, "deleted");
}

TEST_F(VertexListMeasuresTest, PolylineAndBezierFollowTheirVerticesAtOnce) {
    // A polyline already ended: its box is exact (no width), its length the sum of its segments.
    HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_NE(pl, nullptr);
    vzPlineAddVer(pl, nullptr, 0, 0);
    HANDLE second = vzPlineAddVer(pl, nullptr, 100, 0);
    ASSERT_EQ(vzPlineEnd(pl), 1);
    ASSERT_NE(vzPlineAddVer(pl, nullptr, 100, 50), nullptr);
    EXPECT_EQ(Measures(pl, {VZ_PROP_PLINE_LENGTH}), (std::vector<double>{0, 0, 100, 50, 150, 150}));
    ASSERT_NE(vzPlineAddVer(pl, second, 50, -30), nullptr);
    EXPECT_EQ(vzPropGetFloat(pl, VZ_PROP_ENT_YMIN), -30.0);
    ExpectCurrent(pl, {VZ_PROP_PLINE_LENGTH}, "polyline");

    HANDLE bz = vzBlockAddBezier(model);
    ASSERT_NE(bz, nullptr);
    vzBezierAddVer(bz, nullptr, 0, 0);
    vzBezierAddVer(bz, nullptr, 10, 0);
    ASSERT_EQ(vzBezierEnd(bz), 1);
    ASSERT_NE(vzBezierAddVer(bz, nullptr, 10, 20), nullptr);
    EXPECT_EQ(vzPropGetFloat(bz, VZ_PROP_ENT_YMAX), 20.0);
    EXPECT_GE(vzPropGetFloat(bz, kPropEntLength), 30.0 - 1e-9);
    ExpectCurrent(bz, {}, "Bezier");
}

}  // namespace
