// The 3D face: its drawing in plan with hidden edges, extents, picking, the end-point snap measured in space,
// grips, transforms, property rows and values, and its file record.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "entities/linear/face.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Builds faces in the model space and checks what they draw, how they are picked and snapped, and
// how their corners change. Faces come from one helper that sets the corners and then calls
// Update, so the extents are computed before a test reads them. Property values travel through one
// exchange object shared by the engine: a put loads it before the call, a get reads it afterwards.
// That is why it is reset before and after each test, together with the selection settings that
// the picking test changes.
class FaceTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        EnginePropExchange().Reset();
    }
    void TearDown() override {
        EnginePropExchange().Reset();
        EngineSelSettings().Reset();
        DbEntityTest::TearDown();
    }
    VzDbFace* Face(std::vector<VzFaceCorner> corners) {
        auto* f = static_cast<VzDbFace*>(NewEntityOfType(ms, kEntTypeFace));
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f->SetCorners(corners.data(), int(corners.size())));
        f->Update();
        return f;
    }
    // The segments the face draws, as (x1, y1, x2, y2).
    static std::vector<std::vector<double>> Edges(VzDbFace& f) {
        VzDrawBuffer b;
        b.Allocate(100, 20);
        f.Draw(b);
        std::vector<std::vector<double>> out;
        // The points of the runs lie back to back, so the index moves on by the length of each
        // run. An edge is an open run of two points, which the checks inside the loop insist on.
        uint64_t at = 0;
        for (uint64_t r = 0; r < b.runCount; ++r) {
            EXPECT_EQ(b.runFlags[r], 0);
            EXPECT_EQ(b.runLengths[r], 2u);
            out.push_back({b.points[at].x, b.points[at].y, b.points[at + 1].x, b.points[at + 1].y});
            at += b.runLengths[r];
        }
        return out;
    }
    double GetDouble(VzDbFace& f, int32_t id) {
        EXPECT_TRUE(f.GetProp(id));
        return EnginePropExchange().doubleValue;
    }
    void PutDouble(VzDbFace& f, int32_t id, double v) {
        EnginePropExchange().doubleValue = v;
        EXPECT_TRUE(f.PutProp(id, kVzPropDouble));
    }
};

TEST_F(FaceTest, ThreeCornersRepeatTheThirdAndHiddenEdgesAreNotDrawn) {
    VzDbFace* f = Face({{0, 0, 0}, {1, 0, 0}, {0, 1, 5}});
    EXPECT_EQ(f->CornerCount(), 3);
    EXPECT_EQ(f->Corner(3), f->Corner(2));
    EXPECT_EQ(f->GetOwnPropRowCount(), 13);
    EXPECT_EQ(Edges(*f), (std::vector<std::vector<double>>{{0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}}));
    VzDbFace* g = Face({{0, 0, 0}, {4, 0, 0}, {4, 3, 100}, {0, 3, 0}});
    // 5 is 1 + 4, so the first and third edges are hidden. What remains is the second, from (4, 0)
    // to (4, 3), and the fourth, which closes back to the first corner.
    g->SetHiddenEdges(5);
    EXPECT_EQ(Edges(*g), (std::vector<std::vector<double>>{{4, 0, 4, 3}, {0, 3, 0, 0}}));
    EXPECT_TRUE(g->GetProp(kPropFaceEdge1));
    EXPECT_FALSE(EnginePropExchange().boolValue);
    std::u16string text;
    EXPECT_TRUE(g->GetPropText(kPropFaceEdge1, text));
    EXPECT_EQ(text, u"1");
    // z plays no part in the extents.
    EXPECT_EQ(g->extents.x1, 0.0);
    EXPECT_EQ(g->extents.y2, 3.0);
    EXPECT_EQ(g->GetOwnPropRowCount(), 17);
}

TEST_F(FaceTest, CornerPropertiesFollowTheCornerCount) {
    VzDbFace* f = Face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    PutDouble(*f, 6288, 7.5);  // corner 3 y: corner 4 follows
    EXPECT_EQ(f->Corner(2).y, 7.5);
    EXPECT_EQ(f->Corner(3).y, 7.5);
    // PutDouble expects PutProp to report success, so this write is accepted and yet changes
    // nothing.
    PutDouble(*f, 6291, 9.0);  // corner 4 of a three-corner face: nothing
    EXPECT_EQ(f->Corner(3).y, 7.5);
    // The exchange was last loaded with 9.0, so a 0 here has to come from the getter.
    EXPECT_EQ(GetDouble(*f, 6287), 0.0);
    VzPropItem row;
    ASSERT_TRUE(f->GetPropRow(12, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_EQ(row.id, kPropFaceEdge1 + 2);
    EXPECT_FALSE(f->GetPropRow(13, row));
}

TEST_F(FaceTest, PickingAndTheSnapMeasuredInSpace) {
    VzDbFace* f = Face({{0, 0, 0}, {10, 0, 0}, {10, 10, 100}, {0, 10, 0}});
    // A window around it, a crossing box on an edge; a click inside only with the pick-inside settings.
    EXPECT_TRUE(f->HitTest(CGeLine{-1, -1, 11, 11}, 0, 0));
    EXPECT_TRUE(f->HitTest(CGeLine{9, 4, 11, 6}, 1, 0));
    EXPECT_FALSE(f->HitTest(CGeLine{4, 4, 6, 6}, 1, 1));
    EngineSelSettings().pickInPolygon = true;
    EngineSelSettings().pickInFilledPolygon = false;
    EXPECT_TRUE(f->HitTest(CGeLine{4, 4, 6, 6}, 1, 1));
    EXPECT_FALSE(f->HitTest(CGeLine{4, 4, 6, 6}, 1, 0));
    VzSnapRequest r;
    r.modes = kSnapEnd;
    // Corners 2 and 4 are equally far in plan and in space, the square root of 82; the expected
    // point (10, 0) shows that the earlier corner wins the tie.
    r.cursor = CGePoint{9, 9};
    ASSERT_TRUE(f->Snap(r));
    // Corner 3 is 100 units up: corner 2 or 4 (9.06 away) is nearer than it.
    EXPECT_EQ(r.kind, kSnapEnd);
    EXPECT_EQ(r.point.x, 10.0);
    EXPECT_EQ(r.point.y, 0.0);
    EXPECT_NEAR(r.distance, std::hypot(1.0, 9.0), 1e-12);
    r.modes = kSnapMid;
    EXPECT_FALSE(f->Snap(r));
}

TEST_F(FaceTest, GripsAndTransformsMoveXAndYOnly) {
    VzDbFace* f = Face({{0, 0, 1}, {2, 0, 2}, {2, 2, 3}});
    VzGrip g;
    EXPECT_TRUE(f->GetGrip(2, g));
    EXPECT_FALSE(f->GetGrip(3, g));
    EXPECT_TRUE(f->MoveGrip(2, CGePoint{5, 6}));
    EXPECT_EQ(f->Corner(3), (VzFaceCorner{5, 6, 3}));
    // Corner 1 goes from (0, 0) to (1, 1), turns to (-1, 1), mirrors about the y axis to (1, 1)
    // and scales to (2, 3), with its z left at 1.
    f->Move(CGePoint{1, 1});
    f->Rotate(CGePoint{0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(f->Corner(0).x, -1, 1e-12);
    EXPECT_NEAR(f->Corner(0).y, 1, 1e-12);
    EXPECT_EQ(f->Corner(0).z, 1.0);
    f->Mirror(0, 0, 0, 1);
    EXPECT_NEAR(f->Corner(0).x, 1, 1e-12);
    f->Scale(CGePoint{0, 0}, 2, 3);
    EXPECT_NEAR(f->Corner(0).y, 3, 1e-12);
    EXPECT_EQ(f->Corner(2).z, 3.0);
}

}  // namespace
