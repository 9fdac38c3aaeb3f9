// What the engine's last stop frees of the exported API's own state: the creators' staging polyline, which
// a host fills through vzPlineAddVer with no polyline, goes with the engine and a new start stages afresh.

#include "api/api_create_state.h"
#include "api/vizenta.h"
#include "entities/linear/polyline.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

using EngineStopStateTest = ServiceTest;

TEST_F(EngineStopStateTest, TheLastStopFreesTheStagingPolyline) {
    ASSERT_EQ(vzInitialize(), 1);
    ASSERT_EQ(vzInitialize(), 0);
    ASSERT_NE(vzPlineAddVer(nullptr, nullptr, 1.0, 2.0), nullptr);
    ASSERT_NE(ApiCreateState().stage.get(), nullptr);
    // A stop that leaves the engine running keeps what is staged.
    EXPECT_EQ(vzUninitialize(0), 0);
    ASSERT_NE(ApiCreateState().stage.get(), nullptr);
    EXPECT_EQ(ApiCreateState().stage->VertexCount(), 1);
    // The last stop frees it.
    EXPECT_EQ(vzUninitialize(0), 1);
    EXPECT_EQ(ApiCreateState().stage.get(), nullptr);
    // A new start stages into a new, empty polyline.
    ASSERT_EQ(vzInitialize(), 1);
    ASSERT_NE(vzPlineAddVer(nullptr, nullptr, 3.0, 4.0), nullptr);
    ASSERT_NE(ApiCreateState().stage.get(), nullptr);
    EXPECT_EQ(ApiCreateState().stage->VertexCount(), 1);
    EXPECT_EQ(vzUninitialize(0), 1);
    EXPECT_EQ(ApiCreateState().stage.get(), nullptr);
}

}  // namespace
}  // namespace vz_service_test
