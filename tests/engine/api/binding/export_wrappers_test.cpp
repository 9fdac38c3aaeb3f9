// The host's wrappers: functions with the exports' names that call through the bound pointers, pass every
// argument on unchanged and give the zero of their result when the export is not bound.

#include <gtest/gtest.h>

#include <array>

#include "api/vizenta_binding.h"

VZ_DEFINE_EXPORT_WRAPPERS()

namespace {

struct FaceCall {
    HANDLE block = nullptr;
    int flags = 0;
    std::array<double, 9> coords{};
    int calls = 0;
};
FaceCall gFace;

HANDLE RecordFace(HANDLE hBlock, int Flags, double X0, double Y0, double Z0, double X1, double Y1, double Z1,
                  double X2, double Y2, double Z2) {
    gFace.block = hBlock;
    gFace.flags = Flags;
    gFace.coords = {X0, Y0, Z0, X1, Y1, Z1, X2, Y2, Z2};
    ++gFace.calls;
    // A non-null address that the wrapper's zero result cannot be mistaken for.
    return &gFace;
}

// -1 means not called yet, which keeps a skipped call distinct from a passed false (0).
int gTopDown = -1;
HANDLE RecordImage2(HANDLE, const char16_t*, int, int, int, HANDLE, bool bTopDown) {
    gTopDown = bTopDown ? 1 : 0;
    return nullptr;
}

char16_t gEngineText[] = u"engine text";
const char16_t* ReturnEngineText(HANDLE, int) { return gEngineText; }

class ExportWrappers : public ::testing::Test {
protected:
    void SetUp() override { ResetBinding(); }
    void TearDown() override { ResetBinding(); }
};

}  // namespace

TEST_F(ExportWrappers, UnboundExportsGiveZeroResults) {
    EXPECT_EQ(vzPropGetFloat(nullptr, 3003), 0.0);
    EXPECT_EQ(vzPropGetStr(nullptr, 3003), nullptr);
    EXPECT_EQ(vzDrwGetFirstObject(nullptr, 1), nullptr);
    EXPECT_EQ(vzInitialize(), 0);
    EXPECT_EQ(vzPaint_SetPixel(nullptr, 1, 2, 3), 0u);
    vzEventSetProc(102, nullptr, 0, nullptr);  // nothing registered, nothing happens
    vzEventReturnCode(1);
}

TEST_F(ExportWrappers, UnboundExportsLeaveOutValuesAlone) {
    // Non-zero starting values, so that a wrapper writing zeros through the pointers would show.
    double x = 7.0, y = 8.0, dist = 9.0;
    vzGetPolarPoint(0, 0, 1, 1, &x, &y);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
    EXPECT_EQ(vzPlineGetDist(nullptr, 1, 2, &x, &y, &dist), 0.0);
    EXPECT_EQ(dist, 9.0);
}

TEST_F(ExportWrappers, BoundExportGetsEveryArgumentInOrder) {
    // ResetBinding is not given this global, so it is cleared here for the count of 1 to hold on
    // repeated runs.
    gFace = FaceCall{};
    pfvzBlockAddFace = RecordFace;
    int block = 0;
    // The nine coordinates all differ, so swapping any two fails the array comparison.
    HANDLE result = vzBlockAddFace(&block, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(result, &gFace);
    EXPECT_EQ(gFace.calls, 1);
    EXPECT_EQ(gFace.block, &block);
    EXPECT_EQ(gFace.flags, 5);
    EXPECT_EQ(gFace.coords, (std::array<double, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ExportWrappers, BoolArgumentReachesTheEngineAsTrue) {
    pfvzDrwAddImage2 = RecordImage2;
    vzDrwAddImage2(nullptr, u"img", 2, 2, 24, nullptr, true);
    EXPECT_EQ(gTopDown, 1);
}

TEST_F(ExportWrappers, ReturnedTextIsTheEnginesOwnPointer) {
    pfvzPropGetStr = ReturnEngineText;
    // This compares addresses, not characters: a copy with equal text would fail.
    EXPECT_EQ(vzPropGetStr(nullptr, 1), gEngineText);
}
