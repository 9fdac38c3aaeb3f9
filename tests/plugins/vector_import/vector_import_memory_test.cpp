// The memory an import takes at its peak, compared with the memory of the drawing it makes: a file is read
// once and what is read goes into the drawing as it comes, so that the peak stays within twice the drawing
// (the file's bytes and the drawing's own work on top of it). Measured in the optimised build only (the
// test's name is among the measuring tests).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "large_vector_files.h"
#include "support/process_memory.h"
#include "support/sanitizer_build.h"
#include "vector_plugins_fixture.h"

namespace vector_import_memory_test {

using namespace vector_test;

TEST_F(VectorPluginsTest, LongStrokesAndPathsAreHeldOnce) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "memory peaks are measured in the plain build";
    struct Case {
        const char* name;
        std::string bytes;
        int64_t vertices;
    };
    const Case cases[] = {
        {"stroke.plt", LongStrokePlot(300000), 300001},
        {"path.ai", LongCurvePath(100000), 300001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write(c.name, c.bytes);
        vzDrwNew(drawing, nullptr, nullptr);  // the drawing of the case before is let go before measuring
        bool loaded = false;
        const MemoryTaken taken = MeasureMemory([&] { loaded = Load(file); });
        ASSERT_TRUE(loaded);
        const std::vector<EngineEntity> entities = Entities();
        ASSERT_EQ(entities.size(), 1u);
        ASSERT_EQ(static_cast<int64_t>(entities[0].vertices.size()), c.vertices);
        if (taken.peak < 0)
            GTEST_SKIP() << "the system keeps no memory peak to measure";
        std::printf("%s: %.1f MB at the peak, %.1f MB held by the drawing (%.0f bytes a vertex), file %.1f MB\n",
                    c.name, taken.peak / 1048576.0, taken.held / 1048576.0,
                    static_cast<double>(taken.held) / static_cast<double>(c.vertices), c.bytes.size() / 1048576.0);
        EXPECT_GT(taken.held, 0);
        EXPECT_LE(taken.peak, 2 * taken.held);
    }
}

}  // namespace vector_import_memory_test
