// The import's time grows in step with the drawing: four times the entities take about four times as long,
// where work per entity that grows with the drawing (a search, a sort or a shift of a list per added entity)
// would take sixteen times as long. The margin is wide: caches and a busy machine shift the figures, not
// their order.

#include <algorithm>
#include <chrono>

#include "tmv_fixture.h"

namespace tmv_linear_time_test {

using namespace tmv_test;

class TmvLinearTimeTest : public TmvTest {
protected:
    // The shorter of two imports of the file, in seconds; every import must bring all the entities.
    double BestImportSeconds(const fs::path& file, int entities) {
        double best = 1e9;
        for (int run = 0; run < 2; ++run) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(vzDrwLoad(drawing, U16(file).c_str(), nullptr), 1);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            EXPECT_EQ(vzPropGetInt(Model(), VZ_PROP_BLOCK_NENTS), entities);
        }
        return best;
    }
};

TEST_F(TmvLinearTimeTest, EightyThousandEntitiesImportInLinearTime) {
    constexpr int kSmall = 20000;
    const fs::path small = WriteTmv(MixedDrawing6(kSmall), "small.tmv");
    const fs::path large = WriteTmv(MixedDrawing6(4 * kSmall), "large.tmv");
    const double smallTime = BestImportSeconds(small, kSmall);
    const double largeTime = BestImportSeconds(large, 4 * kSmall);
    RecordProperty("ratio", std::to_string(largeTime / smallTime));
    EXPECT_LT(largeTime, 9.0 * smallTime) << smallTime << " s for " << kSmall << " entities, " << largeTime
                                          << " s for four times as many";
}

}  // namespace tmv_linear_time_test
