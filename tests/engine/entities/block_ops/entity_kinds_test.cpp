// The entity kinds the entity library registers with the database: the reader and the creators build every
// kind through them, and the database builds nothing without them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "database/entity_create.h"
#include "database/xref_entity.h"
#include "entities/block_ops/entity_kinds.h"

namespace {

class EntityKindsTest : public DbEntityTest {};

// Every kind the drawing reader reads.
constexpr int16_t kKinds[] = {
    kEntTypeLine,  kEntTypePolyline, kEntTypeCircle, kEntTypePoint, kEntTypeXline,  kEntTypeImageRef,
    kEntTypeClipRect, kEntTypeRect,  kEntTypeEcw,    kEntTypeMline, kEntTypeRPlan,  kEntTypeShape,
    kEntTypeBri,   kEntTypeSpiral,   kEntTypeCamera, kEntTypeBezier, kEntTypeXref,  kEntTypeArc,
    kEntTypeEllipse, kEntTypeTin,
};

TEST_F(EntityKindsTest, EveryKindTheReaderReadsIsBuiltOfItsType) {
    for (const int16_t type : kKinds) {
        std::unique_ptr<VzDbEntity> e(ConstructEntity(ms, type));
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->type, type);
        EXPECT_EQ(e->owner, ms);
    }
    // Types no class builds stay unknown.
    EXPECT_EQ(ConstructEntity(ms, 0), nullptr);
    EXPECT_EQ(ConstructEntity(ms, 999), nullptr);
    EXPECT_EQ(ConstructEntity(ms, kEntTypeCustom), nullptr);
}

TEST_F(EntityKindsTest, WithoutTheRegistrationTheDatabaseBuildsNoKindAndAReadFails) {
    ASSERT_NE(ms->AddLine({0, 0}, {1, 1}), nullptr);
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 8);
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_EQ(drawing->SaveToMemory(image.data(), image.size()), size);

    SetEntityKindConstructor(nullptr);
    EXPECT_EQ(ConstructEntity(ms, kEntTypeLine), nullptr);
    EXPECT_EQ(NewEntityOfType(ms, kEntTypeLine), nullptr);
    VzDrawing without;
    without.ResetToDefaults();
    const bool readWithout = without.LoadFromMemory(image.data(), static_cast<size_t>(size - 8));

    // Registering again (twice changes nothing) brings every kind back.
    RegisterEntityKinds();
    RegisterEntityKinds();
    EXPECT_FALSE(readWithout);
    VzDrawing again;
    again.ResetToDefaults();
    ASSERT_TRUE(again.LoadFromMemory(image.data(), static_cast<size_t>(size - 8)));
    const VzDbEntity* line = again.ModelSpace()->FirstEntity();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, kEntTypeLine);
}

}  // namespace
