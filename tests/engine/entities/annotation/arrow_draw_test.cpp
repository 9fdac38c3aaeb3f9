// The arrow's outline, drawing, extents, picking, grips, explode and offset.

#include <cmath>
#include <numbers>
#include <vector>

#include "arrow_test_support.h"
#include "database/selection.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/transform_chain.h"

namespace undo_test {
namespace {

using std::numbers::pi;

std::vector<CGePoint> Outline(const VzDbArrow& a) {
    CGePoint points[VzDbArrow::kMaxOutlinePoints];
    const int n = a.GetOutline(points);
    return std::vector<CGePoint>(points, points + n);
}

void ExpectPoints(const std::vector<CGePoint>& got, const std::vector<CGePoint>& want, const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << name << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << name << " point " << i;
    }
}

TEST_F(ArrowTest, OutlineOfSquareAndSharpStarts) {
    // The expected points are written out from the arrow's proportions: shaft half width 0.0572 L, head
    // half width 0.1168 L, head length 0.115 L.
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    ExpectPoints(Outline(*a), {{0, 0.572}, {8.85, 0.572}, {8.85, 1.168}, {10, 0}, {8.85, -1.168}, {8.85, -0.572},
                               {0, -0.572}},
                 "square");
    a->SetSharp(true);
    ExpectPoints(Outline(*a), {{0, 0}, {8.85, 0.572}, {8.85, 1.168}, {10, 0}, {8.85, -1.168}, {8.85, -0.572}},
                 "sharp");

    // Pointing straight down from (1, 2), 4 long, with its own ratios: left of the direction is +x.
    VzDbArrow* b = Arrow(1, 2, 1, -2);
    ASSERT_TRUE(b->SetWidth(0.25));
    ASSERT_TRUE(b->SetSpikeWidth(0.1));  // a head narrower than the shaft follows the same formulas
    ASSERT_TRUE(b->SetSpikeLength(0.5));
    ExpectPoints(Outline(*b), {{2, 2}, {2, 0}, {1.4, 0}, {1, -2}, {0.6, 0}, {0, 0}, {0, 2}}, "down");
}

TEST_F(ArrowTest, ExtentsAndZeroLength) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    EXPECT_NEAR(a->extents.x1, 0, 1e-12);
    EXPECT_NEAR(a->extents.y1, -1.168, 1e-12);
    EXPECT_NEAR(a->extents.x2, 10, 1e-12);
    EXPECT_NEAR(a->extents.y2, 1.168, 1e-12);
    EXPECT_FALSE(a->IsChanged());

    // A zero-length arrow: seven coincident points, extents shrunk to the point, diagonal 0.
    VzDbArrow* z = Arrow(3, 4, 3, 4);
    const std::vector<CGePoint> points = Outline(*z);
    ASSERT_EQ(points.size(), 7u);
    for (const CGePoint& p : points)
        EXPECT_TRUE(p.x == 3 && p.y == 4);
    EXPECT_EQ(z->extents.x1, 3);
    EXPECT_EQ(z->extents.y2, 4);
    EXPECT_EQ(z->extentsSize, 0);
}

TEST_F(ArrowTest, DrawOneClosedRunWhoseFlagFollowsTheFill) {
    struct Case {
        bool filled;
        int16_t lineWeight;
        uint8_t flag;
    };
    // Plain: closed (1); filled: closed filled group (7), with the outline over the fill when it has a
    // line weight (15).
    for (const Case c : {Case{false, 0, 1}, Case{false, 35, 1}, Case{true, 0, 7}, Case{true, 35, 15}}) {
        VzDbArrow* a = Arrow(0, 0, 10, 0);
        a->SetFilledFlag(c.filled);
        a->lineWeight = c.lineWeight;
        VzDrawBuffer b = Buffer();
        a->Draw(b);
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runLengths[0], 7u);
        EXPECT_EQ(b.runFlags[0], c.flag) << c.filled << " " << c.lineWeight;
    }
    // Inside a placement the points are mapped: x' = 2x + 5, y' = 2y - 1.
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    a->SetSharp(true);
    TransformLink place = TransformLink::Placement(0, 0, 5, -1, 2, 2, 0);
    VzDrawBuffer b = Buffer();
    b.chain = &place;
    a->Draw(b);
    ASSERT_EQ(b.pointCount, 6u);
    EXPECT_NEAR(b.points[0].x, 5, 1e-12);
    EXPECT_NEAR(b.points[3].x, 25, 1e-12);
    EXPECT_NEAR(b.points[3].y, -1, 1e-12);
    // A full buffer takes nothing.
    VzDrawBuffer small = Buffer(10, 1);
    small.AddPoints(b.points.data(), 2, 0);
    a->Draw(small);
    EXPECT_EQ(small.runCount, 1u);
}

TEST_F(ArrowTest, HitTestByEdgesNotByArea) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    struct Case {
        const char* name;
        CGeLine box;
        int crossing;
        bool hit;
    };
    const Case cases[] = {
        {"box around it", {-1, -2, 11, 2}, 0, true},
        {"box around it, crossing", {-1, -2, 11, 2}, 1, true},
        {"over the tip, window", {9.5, -0.1, 10.5, 0.1}, 0, false},
        {"over the tip, crossing", {9.5, -0.1, 10.5, 0.1}, 1, true},
        {"inside the shaft, touching no edge", {2, -0.1, 3, 0.1}, 1, false},
        {"over the upper shaft edge", {2, 0.5, 3, 0.6}, 1, true},
        {"beside the head", {9, 1.5, 10, 2}, 1, false},
        {"far away", {20, 20, 21, 21}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a->HitTest(c.box, c.crossing, 0), c.hit) << c.name;
}

TEST_F(ArrowTest, GripsAndTheirMoves) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    VzGrip g;
    ASSERT_TRUE(a->GetGrip(3, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.point.x, 5);
    EXPECT_EQ(g.basePoint.x, 5);
    EXPECT_EQ(g.angle, 0);
    ASSERT_TRUE(a->GetGrip(2, g));
    EXPECT_EQ(g.kind, 0);
    EXPECT_FALSE(a->GetGrip(4, g));
    EXPECT_FALSE(a->GetGrip(-1, g));

    // The turning grip at a point straight above the midpoint: the arrow points up, length kept.
    ASSERT_TRUE(a->MoveGrip(3, CGePoint{5, 7}));
    EXPECT_NEAR(a->Start().x, 5, 1e-12);
    EXPECT_NEAR(a->Start().y, -5, 1e-12);
    EXPECT_NEAR(a->End().x, 5, 1e-12);
    EXPECT_NEAR(a->End().y, 5, 1e-12);
    EXPECT_NEAR(a->Length(), 10, 1e-12);
    EXPECT_FALSE(a->MoveGrip(3, CGePoint{5, 0}));  // onto the midpoint: no direction
    // The midpoint grip moves the whole arrow.
    ASSERT_TRUE(a->MoveGrip(2, CGePoint{6, 1}));
    EXPECT_NEAR(a->Start().x, 6, 1e-12);
    EXPECT_NEAR(a->End().y, 6, 1e-12);
    ASSERT_TRUE(a->MoveGrip(1, CGePoint{20, 20}));
    EXPECT_EQ(a->End().x, 20);
    EXPECT_FALSE(a->MoveGrip(4, CGePoint{1, 1}));
}

TEST_F(ArrowTest, OffsetMakesALongerArrowWithTheSameShape) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    a->SetSharp(true);
    a->SetWidth(0.2);
    a->SetValue(7);
    a->SetColor(0x00112233);
    a->SetSelectedFlag(true);
    log.events.clear();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(a->Offset(1, count, first));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(first->type, kEntTypeArrow);
    auto* o = static_cast<VzDbArrow*>(first);
    EXPECT_EQ(ArrowState::Of(*o), (ArrowState{-1, 0, 11, 0, 0.2, a->SpikeWidthRatio(), a->SpikeLengthRatio(), 7,
                                              true}));
    EXPECT_EQ(o->color, 0x00112233u);
    EXPECT_FALSE(o->IsSelected());
    EXPECT_FALSE(o->IsChanged());  // updated
    // Only the addition is heard.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);

    // A negative distance shortens it.
    ASSERT_TRUE(a->Offset(-2, count, first));
    EXPECT_EQ(static_cast<VzDbArrow*>(first)->Start().x, 2);
    EXPECT_EQ(static_cast<VzDbArrow*>(first)->End().x, 8);
}

TEST_F(ArrowTest, ExplodeGivesOneClosedPolylineThroughTheOutline) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    a->SetKey(12);
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(a->Explode(count, first));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(first->type, kEntTypePolyline);
    auto* pl = static_cast<VzDbPolyline*>(first);
    EXPECT_TRUE(pl->flags & kEntClosed);
    EXPECT_EQ(pl->userKey, 0);
    ASSERT_EQ(pl->VertexCount(), 7);
    EXPECT_NEAR(pl->VertexAt(2)->y, 1.168, 1e-12);
    EXPECT_FALSE(model->EditMark);  // the next creator still announces
}

}  // namespace
}  // namespace undo_test
