// Quadrilateral maps (vzQuad...) and rubber-sheet grids (vzGrid...) as a host uses them, with the grid's
// read-only properties 1882..1889.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"

namespace grid_quad_test {

class QuadMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        quad_ = vzQuadCreate();
        ASSERT_NE(quad_, nullptr);
    }
    void TearDown() override {
        if (quad_)
            vzQuadDelete(quad_);
    }
    HANDLE quad_ = nullptr;
};

TEST_F(QuadMapTest, NewMapIsTheHundredSquare) {
    double x = 0, y = 0;
    ASSERT_TRUE(vzQuadTransUVtoXY(quad_, 0.5, 0.5, &x, &y));
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 50);
    // Corners and edges belong to the quadrilateral.
    EXPECT_TRUE(vzQuadContains(quad_, 0, 0));
    EXPECT_TRUE(vzQuadContains(quad_, 100, 100));
    EXPECT_TRUE(vzQuadContains(quad_, 50, 0));
    EXPECT_FALSE(vzQuadContains(quad_, 100.001, 50));
    EXPECT_FALSE(vzQuadContains(quad_, NAN, 50));
}

// Solutions of the bilinear equations of the quadrilateral (0,0) (10,1) (12,9) (-1,7), found by a
// general root finder (scipy.optimize.fsolve) independently of the engine's closed forms.
struct InverseCase {
    double x, y, u, v;
};

TEST_F(QuadMapTest, InverseMatchesAnIndependentSolver) {
    ASSERT_TRUE(vzQuadSet(quad_, 0, 0, 10, 1, 12, 9, -1, 7));
    const std::vector<InverseCase> cases = {
        {5, 4, 0.479376738442106, 0.470710780413397},
        {1, 1, 0.108461006446095, 0.125419411141939},
        {11, 8, 0.938505396903367, 0.889524444469253},
        {0.2, 6.5, 0.0869007510112488, 0.904922966230852},
        {6, 0.8, 0.597888770434935, 0.0266009724111157},
    };
    for (const InverseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        double u = -1, v = -1;
        ASSERT_TRUE(vzQuadTransXYtoUV(quad_, c.x, c.y, &u, &v));
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
        double x = 0, y = 0;
        ASSERT_TRUE(vzQuadTransUVtoXY(quad_, u, v, &x, &y));
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

// Inside or on the boundary, as shapely's Polygon.covers answers for the same quadrilateral.
TEST_F(QuadMapTest, ContainsAgreesWithAPolygonLibrary) {
    ASSERT_TRUE(vzQuadSet(quad_, 0, 0, 10, 1, 12, 9, -1, 7));
    struct ContainsCase {
        double x, y;
        bool inside;
    };
    const std::vector<ContainsCase> cases = {
        {5, 4, true},     {11.9, 8.9, true}, {-0.9, 6.5, true}, {10.5, 0.5, false}, {6, 8.5, false},
        {0, 0, true},     {5, 0.5, true},    {5, 0.4, false},   {-0.5, 3, false},
    };
    for (const ContainsCase& c : cases)
        EXPECT_EQ(vzQuadContains(quad_, c.x, c.y) != 0, c.inside) << c.x << ", " << c.y;
    // Given clockwise, the same quadrilateral is stored counter-clockwise and contains the same points.
    ASSERT_TRUE(vzQuadSet(quad_, 0, 0, -1, 7, 12, 9, 10, 1));
    for (const ContainsCase& c : cases)
        EXPECT_EQ(vzQuadContains(quad_, c.x, c.y) != 0, c.inside) << c.x << ", " << c.y;
}

TEST_F(QuadMapTest, RefusedCornersAndBadArguments) {
    struct Corners {
        double c[8];
    };
    const std::vector<Corners> refused = {
        {{0, 0, 10, 10, 10, 0, 0, 10}},   // bow-tie: the edges cross
        {{0, 0, 10, 0, 2, 2, 0, 10}},     // not convex
        {{0, 0, 10, 0, 10, 0, 0, 10}},    // two corners in one place
        {{0, 0, 10, 0, NAN, 10, 0, 10}},  // not a number
    };
    for (const Corners& r : refused) {
        EXPECT_FALSE(vzQuadSet(quad_, r.c[0], r.c[1], r.c[2], r.c[3], r.c[4], r.c[5], r.c[6], r.c[7]));
        double x = 0, y = 0;
        ASSERT_TRUE(vzQuadTransUVtoXY(quad_, 1, 1, &x, &y));
        EXPECT_DOUBLE_EQ(x, 100);  // the map is as it was
        EXPECT_DOUBLE_EQ(y, 100);
    }
    double x = 7, y = 7;
    EXPECT_FALSE(vzQuadTransUVtoXY(quad_, 0.5, 0.5, nullptr, &y));
    EXPECT_FALSE(vzQuadTransXYtoUV(quad_, 5, 5, &x, nullptr));
    EXPECT_FALSE(vzQuadTransUVtoXY(quad_, NAN, 0.5, &x, &y));
    EXPECT_EQ(x, 7);
    // Handles that are not live maps are refused without being read.
    HANDLE grid = vzGridCreate();
    int64_t notAnObject = 0x2E0D7A69;
    for (HANDLE h : {HANDLE{nullptr}, grid, HANDLE(&notAnObject)}) {
        EXPECT_FALSE(vzQuadTransUVtoXY(h, 0.5, 0.5, &x, &y));
        EXPECT_FALSE(vzQuadContains(h, 1, 1));
        EXPECT_FALSE(vzQuadDelete(h));
    }
    vzGridDelete(grid);
    SetErrorCode(5);
    ASSERT_TRUE(vzQuadDelete(quad_));
    EXPECT_FALSE(vzQuadDelete(quad_));
    EXPECT_FALSE(vzQuadContains(quad_, 1, 1));
    EXPECT_EQ(ErrorCode(), 5u);  // none of them touches the error code
    quad_ = nullptr;
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid_ = vzGridCreate();
        ASSERT_NE(grid_, nullptr);
    }
    void TearDown() override {
        if (grid_)
            vzGridDelete(grid_);
    }
    HANDLE grid_ = nullptr;
};

struct SetCase {
    double x, y, width, height;
    int columns, rows;
    bool accepted;
};

TEST_F(GridTest, SetAcceptsOneTo256DivisionsOfAPositiveRectangle) {
    const std::vector<SetCase> cases = {
        {10, 20, 100, 50, 256, 1, true},  {10, 20, 100, 50, 257, 1, false}, {10, 20, 100, 50, 4, 256, true},
        {10, 20, 100, 50, 4, 0, false},   {10, 20, 0, 50, 4, 4, false},     {10, 20, 100, -5, 4, 4, false},
        {10, 20, 100, 50, -1, 4, false},  {10, 20, NAN, 50, 4, 4, false},   {-5, -5, 10, 10, 1, 1, true},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.columns << " x " << c.rows);
        ASSERT_TRUE(vzGridSet(grid_, 1, 1, 1, 1, 1, 1));  // set before, so a refusal must unset it
        EXPECT_EQ(vzGridSet(grid_, c.x, c.y, c.width, c.height, c.columns, c.rows) != 0, c.accepted);
        double nx = 0, ny = 0;
        EXPECT_EQ(vzGridGetNode(grid_, 0, 0, 0, &nx, &ny) != 0, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_WIDTH), 0.0);
            EXPECT_FALSE(vzGridUpdate(grid_));
            continue;
        }
        EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_XMIN), c.x);
        EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_XMAX), c.x + c.width);
        EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_YMIN), c.y);
        EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_YMAX), c.y + c.height);
        EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_WIDTH), c.width);
        EXPECT_EQ(vzPropGetFloat(grid_, vzapi::VZ_PROP_GRID_HEIGHT), c.height);
        EXPECT_EQ(vzPropGetInt(grid_, vzapi::VZ_PROP_GRID_NCOLS), c.columns);
        EXPECT_EQ(vzPropGetInt(grid_, vzapi::VZ_PROP_GRID_NROWS), c.rows);
        // The last node is the far corner.
        ASSERT_TRUE(vzGridGetNode(grid_, 1, c.columns, c.rows, &nx, &ny));
        EXPECT_NEAR(nx, c.x + c.width, 1e-9);
        EXPECT_NEAR(ny, c.y + c.height, 1e-9);
        EXPECT_FALSE(vzGridGetNode(grid_, 1, c.columns + 1, 0, &nx, &ny));
    }
    // Ids 1881 and 1890 and every write give 0.
    EXPECT_EQ(vzPropGetStr2(grid_, 1881), 0);
    EXPECT_FALSE(vzPropPutFloat(grid_, vzapi::VZ_PROP_GRID_XMIN, 1.0));
    EXPECT_EQ(vzPropGetInt(grid_, 1890), 0);
}

TEST_F(GridTest, UnmovedGridCarriesPointsOntoThemselves) {
    ASSERT_TRUE(vzGridSet(grid_, 0, 0, 300, 200, 3, 4));
    struct TransCase {
        double x, y;
        bool inCell;  // strictly inside the rectangle
    };
    const std::vector<TransCase> cases = {
        {150, 100, true}, {0.5, 199.5, true}, {300, 100, false}, {0, 0, false},
        {300, 200, false}, {123.456, 0, false}, {299.999, 1e-9, true},
    };
    for (const TransCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        double x = -1, y = -1;
        ASSERT_TRUE(vzGridTrans(grid_, c.x, c.y, &x, &y));
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        int column = -1, row = -1;
        EXPECT_EQ(vzGridGetCell(grid_, c.x, c.y, &column, &row) != 0, c.inCell);
    }
    double x = 0, y = 0;
    EXPECT_FALSE(vzGridTrans(grid_, 300.001, 100, &x, &y));
    EXPECT_FALSE(vzGridTrans(grid_, 150, 100, nullptr, &y));

    // A point on the right edge lies in the last column at u = 1: moving that column's right nodes moves it.
    for (int row = 0; row <= 4; ++row)
        ASSERT_TRUE(vzGridSetDest(grid_, 3, row, 310, row * 50.0));
    ASSERT_TRUE(vzGridTrans(grid_, 300, 100, &x, &y));
    EXPECT_NEAR(x, 300, 1e-9);  // not rebuilt yet
    ASSERT_TRUE(vzGridUpdate(grid_));
    ASSERT_TRUE(vzGridTrans(grid_, 300, 100, &x, &y));
    EXPECT_NEAR(x, 310, 1e-9);
    ASSERT_TRUE(vzGridTrans(grid_, 250, 100, &x, &y));
    EXPECT_NEAR(x, 255, 1e-9);  // half way across the last column
    EXPECT_FALSE(vzGridSetDest(grid_, 4 + 1, 0, 1, 1));
    EXPECT_FALSE(vzGridSetDest(grid_, 0, 6, 1, 1));
    EXPECT_FALSE(vzGridSetDest(grid_, -3, 0, 1, 1));
    int column = 0, row = 0;
    ASSERT_TRUE(vzGridGetCell(grid_, 299, 199, &column, &row));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 3);
}

TEST_F(GridTest, RadialDistortionMovesNodesBySineOfTheirDistance) {
    EXPECT_FALSE(vzGridSetDest(grid_, -1, 0, 0, 0));  // not set yet
    ASSERT_TRUE(vzGridSet(grid_, 0, 0, 100, 100, 4, 4));
    for (int column : {-1, -2}) {
        SCOPED_TRACE(column);
        ASSERT_TRUE(vzGridSetDest(grid_, 0, 0, -50, -50));
        ASSERT_TRUE(vzGridSetDest(grid_, column, 0, 0, 0));
        const double r = std::hypot(50.0, 50.0);  // centre to node 0
        double x = 0, y = 0;
        ASSERT_TRUE(vzGridGetNode(grid_, 1, 2, 2, &x, &y));
        EXPECT_NEAR(x, 50, 1e-12);
        EXPECT_NEAR(y, 50, 1e-12);
        // Node (1, 1) lies at R / 2 from the centre.
        ASSERT_TRUE(vzGridGetNode(grid_, 1, 1, 1, &x, &y));
        const double expected = 1.01 * r * std::sin(std::numbers::pi / 2 * 0.5 / 1.01);
        EXPECT_NEAR(std::hypot(x - 50, y - 50), expected, 1e-9);
        EXPECT_NEAR(x, y, 1e-12);  // along the diagonal
        // Node 0 was reset from where it had been moved, and the cells follow at once.
        ASSERT_TRUE(vzGridGetNode(grid_, 1, 0, 0, &x, &y));
        EXPECT_GT(x, -1.0);
        double tx = 0, ty = 0;
        ASSERT_TRUE(vzGridTrans(grid_, 25, 25, &tx, &ty));
        ASSERT_TRUE(vzGridGetNode(grid_, 1, 1, 1, &x, &y));
        EXPECT_NEAR(tx, x, 1e-9);
        EXPECT_NEAR(ty, y, 1e-9);
    }
}

TEST_F(GridTest, AFoldedCellFailsAndTheOthersWork) {
    ASSERT_TRUE(vzGridSet(grid_, 0, 0, 20, 10, 2, 1));
    // Node (1, 1) pulled to the far side of the left cell's bottom-left corner makes that cell cross itself.
    ASSERT_TRUE(vzGridSetDest(grid_, 1, 1, -5, -3));
    ASSERT_TRUE(vzGridUpdate(grid_));
    double x = 0, y = 0;
    EXPECT_FALSE(vzGridTrans(grid_, 5, 5, &x, &y));  // no made-up answer inside a refused cell
    ASSERT_TRUE(vzGridSetDest(grid_, 1, 1, 10, 10));
    ASSERT_TRUE(vzGridUpdate(grid_));
    ASSERT_TRUE(vzGridTrans(grid_, 5, 5, &x, &y));
    EXPECT_NEAR(x, 5, 1e-9);
}

TEST_F(GridTest, DeletedAndForeignHandlesAreRefused) {
    ASSERT_TRUE(vzGridSet(grid_, 0, 0, 10, 10, 2, 2));
    HANDLE quad = vzQuadCreate();
    uint32_t tagOnly = 11003535;
    double x = 0, y = 0;
    for (HANDLE h : {quad, HANDLE(&tagOnly), HANDLE{nullptr}}) {
        EXPECT_FALSE(vzGridTrans(h, 1, 1, &x, &y));
        EXPECT_FALSE(vzGridSet(h, 0, 0, 1, 1, 1, 1));
        EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_GRID_NCOLS), 0);
        EXPECT_FALSE(vzGridDelete(h));
    }
    vzQuadDelete(quad);
    ASSERT_TRUE(vzGridDelete(grid_));
    EXPECT_FALSE(vzGridTrans(grid_, 1, 1, &x, &y));
    EXPECT_FALSE(vzGridDelete(grid_));
    grid_ = nullptr;
}

}  // namespace grid_quad_test
