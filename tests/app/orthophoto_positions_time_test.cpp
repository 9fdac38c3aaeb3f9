// The orthophoto's photo positions are found in the processor's widest vector instructions: on a processor
// with AVX2 or AVX-512 the widest level takes well under the time of the plain one (a pixel at a time) on the
// same rows, processor time side by side in turns.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rectify/orthophoto_positions.h"
#include "support/cpu_time.h"

namespace orthophoto_positions_time_test {

TEST(OrthophotoPositionsTime, TheWidestInstructionsFindThePositionsInTimeBelowThePlainOnes) {
    if (!OrthoLevelRuns(OrthoLevel::Avx2))
        GTEST_SKIP() << "this processor has no vector instructions wider than the plain ones";
    // Rows of a facade in perspective, most of their points on the photo.
    std::vector<OrthoRowMap> rows;
    for (int i = 0; i < 64; ++i) {
        const double d0 = 0.9 + 0.003 * i, d1 = 2e-5;
        rows.push_back({(100 + i) * d0, 0.97 * d0 + 3000 * d1, (50 + 31 * i) * d0, 0.02 * d0, d0, d1});
    }
    const OrthoPhotoShape shape{6000, 4000, 1, 18000, 3};
    int64_t at[128];
    int64_t sum = 0;
    auto positions = [&](OrthoLevel level) {
        const OrthoPositionsFn fn = OrthoPositionsFor(level);
        return [&, fn] {
            for (int turn = 0; turn < 100; ++turn)
                for (const OrthoRowMap& k : rows)
                    for (int j0 = 0; j0 < 2048; j0 += 128) {
                        fn(k, shape, j0, 128, at);
                        sum += at[turn % 128];
                    }
        };
    };
    // Four pixels at a time: about a third of the time, eight: about a fifth.
    const cpu_time::Turns t = cpu_time::InTurns(positions(OrthoLevel::Widest), positions(OrthoLevel::Plain), 5);
    EXPECT_LT(t.small, 0.8 * t.large) << t.small << " s at the widest level, " << t.large << " s at the plain one";
    EXPECT_NE(sum, 0);
}

}  // namespace orthophoto_positions_time_test
