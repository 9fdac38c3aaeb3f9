// The 3D face creators: the corners and hidden-edge flags as given, a three-corner face repeating its third
// corner, extents known at once, and the failure for a block handle that is none.

#include <vector>

#include "api_fixture.h"
#include "entities/linear/face.h"

namespace {

class CreateFaceTest : public ApiTest {};

TEST_F(CreateFaceTest, ThreeAndFourCornerFaces) {
    auto* f = static_cast<VzDbFace*>(vzBlockAddFace(ms, 5, 0, 0, 0, 1, 0, 0, 0, 1, 5));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, kEntTypeFace);
    EXPECT_EQ(f->CornerCount(), 3);
    EXPECT_EQ(f->Corner(3), (VzFaceCorner{0, 1, 5}));
    EXPECT_EQ(f->HiddenEdges(), 5);
    EXPECT_EQ(f->GetPropRowCount(), f->GetBasePropRowCount() + 13);
    EXPECT_GT(f->extentsSize, 0.0);
    EXPECT_EQ(f->extents.x2, 1.0);
    auto* g = static_cast<VzDbFace*>(vzBlockAddFace4(ms, 0, 0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 3, 2));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CornerCount(), 4);
    EXPECT_EQ(g->Corner(3), (VzFaceCorner{0, 3, 2}));
    EXPECT_EQ(vzBlockAddFace(nullptr, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0), nullptr);
}

}  // namespace
