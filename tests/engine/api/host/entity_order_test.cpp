// Grips and drawing order of single entities through the exports.

#include <vector>

#include "entity_test_util.h"

using namespace entity_test;

// The expected lists run from bottom to top, and each step starts from the order the previous one
// left.
TEST_F(HostTest, EntDrawOrderMoves) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE b = vzBlockAddLine(model, 0, 1, 1, 1);
    HANDLE c = vzBlockAddLine(model, 0, 2, 1, 2);
    ASSERT_EQ(vzEntToBottom(c), 1);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{c, a, b}));
    ASSERT_EQ(vzEntToTop(c), 1);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{a, b, c}));
    // The first handle moves and the second stays as the reference: c leaves the top and lands
    // just below a.
    ASSERT_EQ(vzEntToUnder(c, a), 1);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{c, a, b}));
    ASSERT_EQ(vzEntToAbove(c, b), 1);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{a, b, c}));
    // Above means directly above the reference, not on top: from a, b, c, moving a over b gives b,
    // a, c.
    ASSERT_EQ(vzEntToAbove(a, b), 1);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{b, a, c}));
    // An entity placed relative to itself counts as success and changes nothing.
    EXPECT_EQ(vzEntToAbove(a, a), 1);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{b, a, c}));

    // Either handle that is not an entity is refused and reported.
    EXPECT_EQ(vzEntToUnder(a, model), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzEntToUnder(nullptr, a), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    // Entities of two blocks have no order between them.
    HANDLE other = vzCreateDrawing();
    HANDLE foreign = vzBlockAddLine(vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
    // A null handle would be refused as well, so the line must exist for the next check to be
    // about the two blocks.
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(vzEntToAbove(a, foreign), 0);
    EXPECT_EQ(AllEntities(model), (std::vector<HANDLE>{b, a, c}));
    vzDeleteDrawing(other);
}

TEST_F(HostTest, EntGripsOfALine) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 4);
    struct Case {
        int index;
        double x, y;
    };
    // Grips 0 and 1 are the start and end; grip 2 is the midpoint, (0 + 10) / 2 = 5 and (0 + 4) /
    // 2 = 2.
    const Case cases[] = {{0, 0, 0}, {1, 10, 4}, {2, 5, 2}};
    for (const Case& c : cases) {
        double x = -1, y = -1;
        ASSERT_EQ(vzEntGetGrip(line, c.index, &x, &y), 1) << c.index;
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
    double x = -1, y = -1;
    EXPECT_EQ(vzEntGetGrip(line, 3, &x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Set back to -1, since the failed call above already left zeros that would hide a missing
    // write.
    x = y = -1;
    EXPECT_EQ(vzEntGetGrip(nullptr, 0, &x, &y), 0);  // outputs zeroed for a bad handle too
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    ASSERT_EQ(vzEntPutGrip(line, 1, 20, 5), 1);
    EXPECT_EQ(LineEnds(line), (std::array<double, 4>{0, 0, 20, 5}));
    // The extents follow the moved end, from 10 to 20.
    EXPECT_NEAR(vzPropGetFloat(line, VZ_PROP_ENT_XMAX), 20, 1e-12);
    EXPECT_EQ(vzEntPutGrip(line, 7, 1, 1), 0);
    EXPECT_EQ(vzEntPutGrip(model, 0, 1, 1), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}
