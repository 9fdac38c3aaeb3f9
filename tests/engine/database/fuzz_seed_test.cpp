// The drawing reader's fuzz seed that holds every kind (fuzz/corpus/every_kind.vzd): it carries a sample of
// every entity class, every table record kind and two layouts, so that a short fuzz run reaches every reader
// from its start. When a class is added the seed is written again from the samples:
//   VZ_WRITE_FUZZ_SEED=1 build/bin/database_tests --gtest_filter='DrawingFileTest.EveryKindFuzzSeed*'

#include <cstdlib>
#include <map>
#include <string>

#include "drawing_file_fixture.h"
#include "entity_samples.h"
#include "test_paths.h"

namespace {

std::map<int16_t, int> EntityTypeCounts(const VzDbBlock& b) {
    std::map<int16_t, int> counts;
    for (const VzDbEntity* e = b.FirstEntity(); e; e = b.NextEntity(e))
        ++counts[e->type];
    return counts;
}

}  // namespace

TEST_F(DrawingFileTest, EveryKindFuzzSeedHoldsEveryEntitySample) {
    auto d = NewDrawing();
    AddSampleRecords(*d);
    SetSampleHeader(*d);
    AddSampleLayouts(*d);
    for (const auto& [type, maker] : EntitySampleMakers())
        ASSERT_NE(maker(*d->ModelSpace()), nullptr) << type;
    Settle(*d);

    const std::u16string seed = FromUtf8(std::string(kVzTestSourceDir) + "/fuzz/corpus/every_kind.vzd");
    if (std::getenv("VZ_WRITE_FUZZ_SEED"))
        ASSERT_TRUE(d->SaveFile(seed, nullptr, 0, nullptr, nullptr));

    auto read = NewDrawing();
    std::u16string error;
    ASSERT_TRUE(read->LoadFile(seed, &error, nullptr, false)) << ToUtf8(error);
    EXPECT_EQ(EntityTypeCounts(*read->ModelSpace()), EntityTypeCounts(*d->ModelSpace()))
        << "the seed lacks an entity sample: write it again (VZ_WRITE_FUZZ_SEED=1)";
    EXPECT_EQ(read->Blocks().Count(), d->Blocks().Count());
}
