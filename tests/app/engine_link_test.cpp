// The program reaches the engine library through its wrappers only: loaded by path, every export is bound
// and the wrappers call through; before the engine is loaded they answer the zero of their result.

#include <gtest/gtest.h>

#define VZ_API_CONSTANTS_GLOBAL
#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "test_paths.h"

// The ids in the global namespace, whichever file of a batch included their header first.
using namespace vzapi;

namespace engine_link_test {

TEST(EngineLinkTest, WrappersAnswerZeroUntilTheEngineIsBoundThenCallThrough) {
    ResetBinding();
    EXPECT_EQ(vzColorRGB(1, 2, 3), 0);
    EXPECT_EQ(vzDrwGetFirstObject(nullptr, 1), nullptr);
    ASSERT_EQ(VzLoadLibFrom(kVzTestEngineLibrary), 1);
    EXPECT_EQ(VzBinding().boundCount, VZ_EXPORT_COUNT);
    EXPECT_NE(vzColorRGB(1, 2, 3), 0);
}

}  // namespace engine_link_test
