// The block reference's intersection snap with the engine's own intersection finder, as the engine hands it
// over when it attaches: the crossing of two entities of the block, carried through the placement.

#include <gtest/gtest.h>

#include <cmath>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/snap_request.h"
#include "editing/editing_hooks.h"
#include "entities/blockref/block_ref.h"

namespace {

TEST(BlockRefSnapTest, IntersectionOfTheBlockIsFoundThroughThePlacement) {
    RegisterEditingHooks();
    VzDrawing d;
    d.ResetToDefaults();
    VzDbBlock* cross = d.Blocks().FindOrAdd(u"CROSS", nullptr);
    // Two diagonals crossing at (1, 0), away from every end.
    cross->AddLine(CGePoint{0, -1}, CGePoint{2, 1});
    cross->AddLine(CGePoint{0, 1}, CGePoint{2, -1});
    cross->Update();
    VzDbBlock* model = d.ModelSpace();
    auto* r = VzDbBlockRef::Create(model);
    ASSERT_NE(model->AddEntity(r), nullptr);
    ASSERT_TRUE(r->SetBlock(cross));
    r->SetPos(CGePoint{5, 5});
    ASSERT_TRUE(r->SetScale(2, -2));
    r->SetAngle(0.5);
    r->Update();
    // (1, 0) scaled (2, -2) and turned 0.5 rad: (2 cos 0.5, 2 sin 0.5) from (5, 5).
    const CGePoint expected{5 + 2 * std::cos(0.5), 5 + 2 * std::sin(0.5)};
    VzSnapRequest request;
    request.modes = kSnapIntersection;
    request.cursor = CGePoint{expected.x + 0.05, expected.y - 0.03};
    request.aperture = 0.2;
    ASSERT_TRUE(r->Snap(request));
    EXPECT_EQ(request.kind, uint32_t{kSnapIntersection});
    EXPECT_NEAR(request.point.x, expected.x, 1e-9);
    EXPECT_NEAR(request.point.y, expected.y, 1e-9);
    SetBlockRefIntersectionFinder(nullptr);
}

}  // namespace
