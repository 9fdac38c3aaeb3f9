// Hatches through the drawing file: an associative hatch finds its boundary entities again when the
// drawing is read, and one left with nothing to follow does not survive the reading.

#include <cmath>
#include <numbers>

#include "drawing_file_fixture.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/circle.h"

namespace {

VzDbHatch* AddHatch(VzDbBlock& block) {
    return static_cast<VzDbHatch*>(block.AddEntity(VzDbHatch::Create(&block)));
}

TEST_F(DrawingFileTest, AssociativeHatchFindsItsBoundaryAgain) {
    auto d = NewDrawing();
    VzDbBlock& model = *d->ModelSpace();
    VzDbCircle* c = model.AddCircle(CGePoint{3, -1}, 2);
    ASSERT_NE(c, nullptr);
    VzDbHatch* h = AddHatch(model);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->AddBoundaryEntity(c));
    h->Update();
    const uint64_t hatchId = h->key;
    const uint64_t circleId = c->key;
    // A hatch left associative without boundary entities.
    VzDbHatch* orphan = AddHatch(model);
    ASSERT_NE(orphan, nullptr);
    const uint64_t orphanId = orphan->key;

    const auto image = Image(*d);
    auto back = FromImage(image);
    ASSERT_NE(back, nullptr);
    auto* read = static_cast<VzDbHatch*>(back->ModelSpace()->FindEntityById(hatchId));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsErased());
    ASSERT_TRUE(read->IsAssociative());
    VzDbEntity* circle = back->ModelSpace()->FindEntityById(circleId);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(read->IsAssociatedWith(circle));
    EXPECT_TRUE(circle->flags & kEntHatchBoundary);
    EXPECT_EQ(read->LoopCount(), 1u);
    EXPECT_NEAR(read->Area(), h->Area(), 1e-12);
    VzDbEntity* readOrphan = back->ModelSpace()->FindEntityById(orphanId);
    EXPECT_TRUE(readOrphan == nullptr || readOrphan->IsErased());
    EXPECT_EQ(Image(*back), Image(*FromImage(Image(*back))));
}

}  // namespace
