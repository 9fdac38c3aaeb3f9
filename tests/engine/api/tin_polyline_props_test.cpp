// The properties of a TIN's contour lines (polyline items) through the property exports: level, vertex
// count, closed flag and the engine-wide vertex cursor (a walk from 0, direct jumps, the end, a cursor on
// another item, an item made again at the same place).

#include <string>
#include <vector>

#include "api/global_props.h"
#include "api_fixture.h"
#include "entities/tin/tin_entity.h"
#include "foundation/geometry/item_list.h"

namespace tin_polyline_props_test {

using namespace vzapi;

class TinPolylinePropsTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_EQ(vzTIN_AddPoint(nullptr, u"Sol", 0, 0, 0), 1);
        tin = vzBlockAddTIN(ms, nullptr, 0);
        ASSERT_NE(tin, nullptr);
    }
    CQyTIN& Surface() { return *static_cast<VzDbTIN*>(tin); }
    // A contour line of the points at the level, open or closed.
    CItemPline* AddLine(const std::vector<CGePoint>& points, bool closed, double level) {
        auto* line = new CItemPline(points.data(), points.size(), closed, 0);
        line->carriedValue = level;
        Surface().isolines.Append(line);
        return line;
    }
    static std::vector<CGePoint> Five() { return {{0, 0}, {1, 2}, {3, 5}, {6, 9}, {10, 14}}; }

    HANDLE tin = nullptr;
};

TEST_F(TinPolylinePropsTest, LevelCountAndClosedFlag) {
    AddLine(Five(), false, 12.5);
    AddLine({{0, 0}, {4, 0}, {4, 3}}, true, -2);
    HANDLE first = vzTIN_IsoGetFirst(tin);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vzPropGetFloat(first, VZ_PROP_PLITEM_LEVEL), 12.5);
    EXPECT_EQ(vzPropGetInt(first, VZ_PROP_PLITEM_NVERS), 5);
    EXPECT_FALSE(vzPropGetBool(first, VZ_PROP_PLITEM_CLOSED));
    HANDLE second = vzTIN_IsoGetNext(tin, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(vzPropGetFloat(second, VZ_PROP_PLITEM_LEVEL), -2.0);
    EXPECT_EQ(vzPropGetInt(second, VZ_PROP_PLITEM_NVERS), 3);
    EXPECT_TRUE(vzPropGetBool(second, VZ_PROP_PLITEM_CLOSED));
    // Ids polyline items do not have, and a polyline item is no point.
    for (int id : {787, 800, VZ_PROP_TINPT_X, VZ_PROP_TINTRI_NUM})
        EXPECT_EQ(vzPropGetInt(first, id), 0) << id;
    EXPECT_EQ(vzPropPutFloat(first, VZ_PROP_PLITEM_LEVEL, 3.0), 0) << "the level is read-only";
}

TEST_F(TinPolylinePropsTest, TheCursorWalksFromZeroAndJumpsToAnyVertex) {
    const std::vector<CGePoint> points = Five();
    AddLine(points, false, 1);
    HANDLE line = vzTIN_IsoGetFirst(tin);
    ASSERT_NE(line, nullptr);
    // A walk: 0, then 1, 2, ... with a read after each.
    std::vector<CGePoint> walked;
    for (int n = 0; vzPropPutInt(line, VZ_PROP_PLITEM_IVER, n) == 1; ++n) {
        EXPECT_EQ(vzPropGetInt(line, VZ_PROP_PLITEM_IVER), n);
        walked.push_back({vzPropGetFloat(line, VZ_PROP_PLITEM_X), vzPropGetFloat(line, VZ_PROP_PLITEM_Y)});
        ASSERT_LT(n, 10);
    }
    ASSERT_EQ(walked.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(walked[i].x, points[i].x);
        EXPECT_EQ(walked[i].y, points[i].y);
    }
    // Past the end: no vertex, index 0; the next step is refused until the walk starts again.
    EXPECT_EQ(vzPropGetInt(line, VZ_PROP_PLITEM_IVER), 0);
    EXPECT_EQ(vzPropGetFloat(line, VZ_PROP_PLITEM_X), 0.0);
    EXPECT_EQ(vzPropPutInt(line, VZ_PROP_PLITEM_IVER, 1), 0);
    // Straight to the third vertex; 5 and -1 are outside.
    ASSERT_EQ(vzPropPutInt(line, VZ_PROP_PLITEM_IVER, 2), 1);
    EXPECT_EQ(vzPropGetFloat(line, VZ_PROP_PLITEM_X), 3.0);
    EXPECT_EQ(vzPropGetFloat(line, VZ_PROP_PLITEM_Y), 5.0);
    EXPECT_EQ(vzPropPutInt(line, VZ_PROP_PLITEM_IVER, 5), 0);
    EXPECT_EQ(vzPropGetInt(line, VZ_PROP_PLITEM_IVER), 0);
    EXPECT_EQ(vzPropPutInt(line, VZ_PROP_PLITEM_IVER, -1), 0);
}

TEST_F(TinPolylinePropsTest, TheCursorBelongsToOneItemAtATime) {
    AddLine(Five(), false, 1);
    AddLine({{100, 100}, {101, 100}, {102, 100}, {103, 100}}, false, 2);
    HANDLE first = vzTIN_IsoGetFirst(tin);
    HANDLE second = vzTIN_IsoGetNext(tin, first);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(vzPropPutInt(first, VZ_PROP_PLITEM_IVER, 2), 1);
    EXPECT_EQ(vzPropGetInt(second, VZ_PROP_PLITEM_IVER), 0) << "the cursor is on the first item";
    EXPECT_EQ(vzPropGetFloat(second, VZ_PROP_PLITEM_X), 0.0);
    // Index + 1 on the other item reaches that item's own vertex 3, never the vertex after the first
    // item's cursor vertex.
    ASSERT_EQ(vzPropPutInt(second, VZ_PROP_PLITEM_IVER, 3), 1);
    EXPECT_EQ(vzPropGetFloat(second, VZ_PROP_PLITEM_X), 103.0);
    EXPECT_EQ(vzPropGetInt(first, VZ_PROP_PLITEM_IVER), 0) << "now on the second item";
    ASSERT_EQ(vzPropPutInt(first, VZ_PROP_PLITEM_IVER, 1), 1);
    EXPECT_EQ(vzPropGetFloat(first, VZ_PROP_PLITEM_X), 1.0);
}

TEST_F(TinPolylinePropsTest, LinesMadeAgainAreNewItemsForTheCursor) {
    AddLine(Five(), false, 1);
    HANDLE line = vzTIN_IsoGetFirst(tin);
    ASSERT_EQ(vzPropPutInt(line, VZ_PROP_PLITEM_IVER, 3), 1);
    // The lines are made again; the new one may well take the old one's place in memory.
    Surface().ClearIsolines();
    AddLine({{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}}, false, 1);
    HANDLE again = vzTIN_IsoGetFirst(tin);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(vzPropGetInt(again, VZ_PROP_PLITEM_IVER), 0) << "the cursor was on the old item";
    ASSERT_EQ(vzPropPutInt(again, VZ_PROP_PLITEM_IVER, 4), 1);
    EXPECT_EQ(vzPropGetFloat(again, VZ_PROP_PLITEM_X), 11.0);
}

TEST_F(TinPolylinePropsTest, ContourLinesOfASurfaceAreWalkedAtTheirLevels) {
    // Four points of a plane rising 1 per unit of x: the contour at level 2 is the line x = 2.
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Sol", 4, 0, 4), 1);
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Sol", 4, 4, 4), 1);
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Sol", 0, 4, 0), 1);
    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    Surface().SetIsolineStep(2);
    Surface().SetIsolineMajorEvery(2);
    ASSERT_GT(Surface().MakeIsolines(nullptr, nullptr), 0u);
    int atTwo = 0;
    for (HANDLE h = vzTIN_IsoGetFirst(tin); h; h = vzTIN_IsoGetNext(tin, h)) {
        if (vzPropGetFloat(h, VZ_PROP_PLITEM_LEVEL) != 2.0)
            continue;
        ++atTwo;
        for (int n = 0; vzPropPutInt(h, VZ_PROP_PLITEM_IVER, n) == 1; ++n)
            EXPECT_NEAR(vzPropGetFloat(h, VZ_PROP_PLITEM_X), 2.0, 1e-12);
    }
    EXPECT_EQ(atTwo, 1);
}

}  // namespace tin_polyline_props_test
