// ctest runs a test program as a few processes, each a share of its tests: GTEST_TOTAL_SHARDS and
// GTEST_SHARD_INDEX in the environment tell the test framework which share. The framework chooses the
// share's tests before it sets up its global environments; from then on the two variables only mislead:
// a test that runs this program again for one of its tests, in a child process, must run that test there,
// not the part of it that the shard numbers would give (nothing at all, in most shards). So the set-up
// below takes them out of the environment.

#include <gtest/gtest.h>

#include <cstdlib>

namespace shard_variables {

class ClearShardVariables : public ::testing::Environment {
public:
    void SetUp() override {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
    }
};

// Registered before main runs the tests; the framework owns the object.
[[maybe_unused]] ::testing::Environment* const kClearShardVariables =
    ::testing::AddGlobalTestEnvironment(new ClearShardVariables);

}  // namespace shard_variables

// Under ctest, the shard that holds this test checks that its own tests see no shard numbers.
TEST(ShardVariables, AreGoneOnceTheTestsRun) {
    EXPECT_EQ(std::getenv("GTEST_TOTAL_SHARDS"), nullptr);
    EXPECT_EQ(std::getenv("GTEST_SHARD_INDEX"), nullptr);
}
