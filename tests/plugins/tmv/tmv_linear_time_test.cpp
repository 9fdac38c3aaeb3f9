// The import's cost grows in step with the drawing: eight times the entities cost about eight times as
// much, where work per entity that grows with the drawing (a search, a sort or a shift of a list per added
// entity) would cost sixty-four times. Processor time, the best of interleaved turns: caches and a busy
// machine shift the figures, not their order.

#include <algorithm>

#include "tmv_fixture.h"
#include "support/cpu_time.h"

namespace tmv_linear_time_test {

using namespace tmv_test;

class TmvLinearTimeTest : public TmvTest {
protected:
    // Processor seconds of one import of the file, which must bring all the entities.
    double ImportSeconds(const fs::path& file, int entities) {
        const double seconds = cpu_time::SecondsOf([&] { EXPECT_EQ(vzDrwLoad(drawing, U16(file).c_str(), nullptr), 1); });
        EXPECT_EQ(vzPropGetInt(Model(), VZ_PROP_BLOCK_NENTS), entities);
        return seconds;
    }
};

TEST_F(TmvLinearTimeTest, EightyThousandEntitiesImportInLinearTime) {
    constexpr int kSmall = 10000;
    const fs::path small = WriteTmv(MixedDrawing6(kSmall), "small.tmv");
    const fs::path large = WriteTmv(MixedDrawing6(8 * kSmall), "large.tmv");
    const cpu_time::Turns t = cpu_time::InTurns([&] { return ImportSeconds(small, kSmall); },
                                                [&] { return ImportSeconds(large, 8 * kSmall); });
    RecordProperty("ratio", std::to_string(t.Ratio()));
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for " << kSmall << " entities, " << t.large
                               << " s for eight times as many";
}

}  // namespace tmv_linear_time_test
