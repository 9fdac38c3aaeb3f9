// A host's round trip of extended data: laid out with the cursor, stored in a drawing, saved, read back from
// the file with vzGetDrwXData and walked with the cursor again. Also the plane maps and the help as a host
// calls them through the library.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file_test_util.h"

using namespace file_test;

namespace xdata_grid_host_test {

TEST_F(HostTest, ExtendedDataTravelsThroughADrawingFile) {
    // Any non-null handle reaches the cursor: the drawing serves.
    auto* block = static_cast<const uint8_t*>(vzXDataBegin());
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(vzPropPutInt(drawing, VZ_PROP_XDATA_INT, 7));
    ASSERT_TRUE(vzPropPutStr(drawing, VZ_PROP_XDATA_STR, u"ab"));
    ASSERT_TRUE(vzPropPutFloat(drawing, VZ_PROP_XDATA_FLOAT, 1.5));
    const int size = vzXDataEnd();
    ASSERT_EQ(size, 4 + (2 + 6) + 8);
    // The drawing keeps a copy of the bytes; the engine's block is then given back.
    ASSERT_TRUE(vzPropPutInt(drawing, VZ_PROP_DRW_XDATASIZE, size));
    ASSERT_TRUE(vzPropPutHandle(drawing, VZ_PROP_DRW_XDATA, const_cast<uint8_t*>(block)));
    ASSERT_TRUE(vzXDataClear());
    ASSERT_TRUE(vzPropPutStr(drawing, VZ_PROP_DRW_DESCR, u"Survey of 12 March"));
    const std::u16string path = U16(TempDir() / "survey.vzd");
    ASSERT_EQ(vzDrwSave(drawing, path.c_str(), 0, nullptr), 1);

    ASSERT_TRUE(vzGetDrwXData(path.c_str()));
    EXPECT_EQ(std::u16string(vzPropGetStr(nullptr, VZ_PROP_DRW_DESCR)), u"Survey of 12 March");
    ASSERT_EQ(vzPropGetInt(nullptr, VZ_PROP_DRW_XDATASIZE), size);
    HANDLE cached = vzPropGetHandle(nullptr, VZ_PROP_DRW_XDATA);
    ASSERT_NE(cached, nullptr);
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(cached), static_cast<const uint8_t*>(cached) + size);

    ASSERT_TRUE(vzXDataSet(copy.data()));
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_XDATA_INT), 7);
    EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_XDATA_STR)), u"ab");
    EXPECT_EQ(vzPropGetFloat(drawing, VZ_PROP_XDATA_FLOAT), 1.5);
    EXPECT_EQ(vzXDataEnd(), size);
    EXPECT_FALSE(vzXDataSet(nullptr));
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_XDATA_INT), 0);

    EXPECT_TRUE(vzGetDrwXData(nullptr));
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_DRW_XDATASIZE), 0);
}

TEST_F(HostTest, PlaneMapsAndHelpThroughTheLibrary) {
    HANDLE quad = vzQuadCreate();
    ASSERT_NE(quad, nullptr);
    ASSERT_TRUE(vzQuadSet(quad, 0, 0, 10, 1, 12, 9, -1, 7));
    double u = 0, v = 0, x = 0, y = 0;
    ASSERT_TRUE(vzQuadTransXYtoUV(quad, 5, 4, &u, &v));
    ASSERT_TRUE(vzQuadTransUVtoXY(quad, u, v, &x, &y));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 4, 1e-12);
    EXPECT_FALSE(vzQuadSet(quad, 0, 0, 10, 10, 10, 0, 0, 10));
    ASSERT_TRUE(vzQuadDelete(quad));

    HANDLE grid = vzGridCreate();
    ASSERT_TRUE(vzGridSet(grid, 0, 0, 100, 100, 10, 10));
    ASSERT_TRUE(vzGridSetDest(grid, -1, 0, 0, 0));
    ASSERT_TRUE(vzGridTrans(grid, 50, 50, &x, &y));
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_EQ(vzPropGetInt(grid, VZ_PROP_GRID_NCOLS), 10);
    EXPECT_EQ(vzPropGetFloat(grid, VZ_PROP_GRID_HEIGHT), 100.0);
    ASSERT_TRUE(vzGridDelete(grid));
    EXPECT_EQ(vzPropGetInt(grid, VZ_PROP_GRID_NCOLS), 0);

    // The engine's folder has no help folder here.
    EXPECT_FALSE(vzHelp(nullptr));
    EXPECT_FALSE(vzHelp(u"../x"));
}

}  // namespace xdata_grid_host_test
