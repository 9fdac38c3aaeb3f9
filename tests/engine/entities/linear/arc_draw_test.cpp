// Drawing, extents, object snap and grips of the arc.

#include <cmath>
#include <numbers>

#include "arc_test_support.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "foundation/geometry/polyline.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(ArcTest, SegmentCountFollowsRequestResolutionOrSizeOnScreen) {
    drawing.units.circleResolution = 64;
    struct Case {
        int32_t requested;
        double scale;  // drawing units per device unit
        double radius;
        double sweep;
        uint64_t points;
    };
    // A half turn: the table gives n / 2 + 1 points at n segments per turn.
    const Case cases[] = {
        {16, 1, 5, pi, 9},         {128, 1, 5, pi, 65},        // requested counts
        {0, 1, 5, pi, 33},         {-1, 0, 5, pi, 33},         // the drawing's resolution
        {-1, -1, 0.5, pi, 257},                                // a negative scale: the finest
        {-1, 1, 20, pi, 9},        {-1, 1, 21, pi, 17},        {-1, 1, 60, pi, 17},   {-1, 1, 61, pi, 33},
        {-1, 1, 180, pi, 33},      {-1, 1, 181, pi, 65},       {-1, 1, 500, pi, 65},  {-1, 1, 501, pi, 129},
        {-1, 1, 1200, pi, 129},    {-1, 1, 1201, pi, 257},
        {-1, 1, 10, pi / 6, 5},    // 16 segments per turn would give 30 degrees less than five: five points
        {-1, 0.5, 11, pi, 17},     // 22 device units
    };
    for (const Case& c : cases) {
        VzDbArc* arc = Arc(3, -2, c.radius, 0.3, c.sweep);
        VzDrawBuffer b = Buffer();
        b.segmentCount = c.requested;
        b.scale = c.scale;
        arc->Draw(b);
        ASSERT_EQ(b.runCount, 1u) << c.radius;
        EXPECT_EQ(b.runLengths[0], c.points) << c.requested << " " << c.scale << " " << c.radius;
        EXPECT_EQ(b.pointCount, c.points);
        EXPECT_EQ(b.runFlags[0], kRunOpen);
        for (uint64_t i = 0; i < b.pointCount; ++i)
            EXPECT_NEAR(std::hypot(b.points[i].x - 3, b.points[i].y + 2), c.radius, 1e-9 * c.radius);
        const CGePoint s = arc->StartPoint(), e = arc->EndPoint();
        EXPECT_NEAR(b.points[0].x, s.x, 1e-9 * c.radius);
        EXPECT_NEAR(b.points[0].y, s.y, 1e-9 * c.radius);
        EXPECT_NEAR(b.points[b.pointCount - 1].x, e.x, 1e-9 * c.radius);
        EXPECT_NEAR(b.points[b.pointCount - 1].y, e.y, 1e-9 * c.radius);
    }
}

TEST_F(ArcTest, SectorDrawsClosedThroughTheCentreAndFilledAsAsked) {
    VzDbArc* arc = Arc(1, 1, 4, 0, pi / 2);
    arc->SetSector(true);
    arc->Update();
    EXPECT_EQ(arc->extents.x1, 1);
    EXPECT_EQ(arc->extents.y1, 1);
    EXPECT_NEAR(arc->extents.x2, 5, 1e-12);
    EXPECT_NEAR(arc->extents.y2, 5, 1e-12);
    struct Case {
        bool filled;
        int16_t weight;
        uint8_t flag;
    };
    for (const Case& c : {Case{false, 0, kRunClosed}, Case{true, 0, 7}, Case{true, 3, 15}}) {
        arc->SetFilledFlag(c.filled);
        arc->lineWeight = c.weight;
        VzDrawBuffer b = Buffer();
        b.segmentCount = 16;
        arc->Draw(b);
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runFlags[0], c.flag);
        const CGePoint last = b.points[b.pointCount - 1];
        EXPECT_EQ(last.x, 1);
        EXPECT_EQ(last.y, 1);
    }
}

TEST_F(ArcTest, DrawingMapsThroughTheChainAndRefusesAFullBuffer) {
    VzDbArc* arc = Arc(0, 0, 1, 0, pi);
    TransformLink move = TransformLink::Placement(0, 0, 10, 20, 2, 2, 0);
    VzDrawBuffer b = Buffer();
    b.segmentCount = 16;
    b.chain = &move;
    arc->Draw(b);
    ASSERT_EQ(b.runCount, 1u);
    EXPECT_NEAR(b.points[0].x, 12, 1e-12);
    EXPECT_NEAR(b.points[0].y, 20, 1e-12);
    // No room: nothing is written.
    VzDrawBuffer small = Buffer(10, 1);
    small.segmentCount = 512;
    arc->Draw(small);
    EXPECT_EQ(small.runCount, 0u);
    EXPECT_EQ(small.pointCount, 0u);
    // A pattern longer than a quarter of the arc is drawn solid.
    VzDrawBuffer patterned = Buffer();
    patterned.patternLength = pi / 4 + 0.01;
    arc->Draw(patterned);
    EXPECT_TRUE(patterned.noPattern);
}

VzSnapRequest ArcSnapRequest(uint32_t modes, double x, double y, double aperture = 0.5) {
    VzSnapRequest r;
    r.modes = modes;
    r.cursor = CGePoint{x, y};
    r.aperture = aperture;
    return r;
}

TEST_F(ArcTest, SnapPicksTheNearestCandidateOfTheArc) {
    // From +x counter-clockwise to +y about (10, 20), radius 5.
    VzDbArc* arc = Arc(10, 20, 5, 0, pi / 2);
    struct Case {
        const char* name;
        uint32_t modes;
        CGePoint cursor;
        uint32_t kind;
        CGePoint point;
    };
    const double s = 5 / std::sqrt(2.0);
    const Case cases[] = {
        {"start", kSnapEnd, {15.2, 19.5}, kSnapEnd, {15, 20}},
        {"end", kSnapEnd, {9, 26}, kSnapEnd, {10, 25}},
        {"middle", kSnapMid | kSnapEnd, {13.4, 23.4}, kSnapMid, {10 + s, 20 + s}},
        {"centre", kSnapCenter | kSnapEnd, {11, 21}, kSnapCenter, {10, 20}},
        {"quadrant within the sweep", kSnapQuadrant, {10.5, 15}, kSnapQuadrant, {15, 20}},
        {"nearest", kSnapNear, {20, 30}, kSnapNear, {10 + s, 20 + s}},
        // Beyond the end, within the aperture: the end point, as an end point when both are asked.
        {"nearest beyond the end", kSnapNear, {9.7, 25.1}, kSnapNear, {10, 25}},
        {"end over nearest beyond the end", kSnapEnd | kSnapNear, {9.7, 25.1}, kSnapEnd, {10, 25}},
    };
    for (const Case& c : cases) {
        VzSnapRequest r = ArcSnapRequest(c.modes, c.cursor.x, c.cursor.y);
        ASSERT_TRUE(arc->Snap(r)) << c.name;
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-12) << c.name;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(r.distance, PointDistance(c.cursor, r.point)) << c.name;
    }
    // Outside the sweep and beyond the aperture nothing is near; quadrants outside the sweep are none.
    VzSnapRequest far = ArcSnapRequest(kSnapNear, 0, 10);
    EXPECT_FALSE(arc->Snap(far));
    // The quadrant at the end direction is the end point's: only +x is offered.
    VzSnapRequest lower = ArcSnapRequest(kSnapQuadrant, 10, 26);
    ASSERT_TRUE(arc->Snap(lower));
    EXPECT_EQ(lower.point.x, 15);
    EXPECT_EQ(lower.point.y, 20);
    VzDbArc* inside = Arc(0, 0, 1, 0.1, 0.2);  // holds no quadrant point
    VzSnapRequest noQuadrant = ArcSnapRequest(kSnapQuadrant, 1, 0);
    EXPECT_FALSE(inside->Snap(noQuadrant));
}

TEST_F(ArcTest, PerpendicularAndTangentFromTheBasePointWithinTheSweep) {
    // The upper half of the circle of radius 3 about the origin.
    VzDbArc* arc = Arc(0, 0, 3, 0, pi);
    VzSnapRequest perp = ArcSnapRequest(kSnapPerp, 2, 2);
    perp.hasBase = true;
    perp.base = CGePoint{10, 10};
    ASSERT_TRUE(arc->Snap(perp));
    EXPECT_EQ(perp.kind, kSnapPerp);
    EXPECT_NEAR(perp.point.x, 3 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(perp.point.y, 3 / std::sqrt(2.0), 1e-12);
    // From below the far point lies on the arc, the near one not.
    perp.base = CGePoint{0, -10};
    perp.cursor = CGePoint{0, -2};
    ASSERT_TRUE(arc->Snap(perp));
    EXPECT_NEAR(perp.point.x, 0, 1e-12);
    EXPECT_NEAR(perp.point.y, 3, 1e-12);

    // Tangents from (0, 5): both tangent points lie in the upper half.
    VzSnapRequest tan = ArcSnapRequest(kSnapTangent, 2.5, 2);
    tan.hasBase = true;
    tan.base = CGePoint{0, 5};
    ASSERT_TRUE(arc->Snap(tan));
    EXPECT_EQ(tan.kind, kSnapTangent);
    EXPECT_NEAR(tan.point.x, 2.4, 1e-3);
    EXPECT_NEAR(tan.point.y, 1.8, 1e-3);
    // From (0, -5) they lie in the lower half: none.
    tan.base = CGePoint{0, -5};
    EXPECT_FALSE(arc->Snap(tan));
    // From inside the circle: none.
    tan.base = CGePoint{0, 1};
    EXPECT_FALSE(arc->Snap(tan));

    // Without a base point both wait for it.
    for (const uint32_t mode : {uint32_t(kSnapPerp), uint32_t(kSnapTangent)}) {
        VzSnapRequest r = ArcSnapRequest(mode, 1, 1);
        EXPECT_FALSE(arc->Snap(r));
        EXPECT_EQ(r.kind, mode);
        EXPECT_EQ(r.deferredEntity, arc);
        EXPECT_EQ(r.point.x, 1);
    }
}

TEST_F(ArcTest, GripsAndTheirMoves) {
    VzDbArc* arc = Arc(0, 0, 2, 0, pi / 2);
    VzGrip g;
    struct Want {
        uint8_t kind;
        CGePoint point, base;
        double angle;
    };
    const double a7 = 0.33 * pi / 2;
    const Want wants[8] = {
        {0, {2, 0}, {2, 0}, 0},
        {0, {std::sqrt(2.0), std::sqrt(2.0)}, {std::sqrt(2.0), std::sqrt(2.0)}, 0},
        {0, {0, 2}, {0, 2}, 0},
        {0, {0, 0}, {0, 0}, 0},
        {1, {0, 0}, {0, 0}, 0},
        {2, {2, 0}, {0, 0}, 0},
        {2, {0, 2}, {0, 0}, pi / 2},
        {6, {2 * std::cos(a7), 2 * std::sin(a7)}, {0, 0}, a7},
    };
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(arc->GetGrip(i, g)) << i;
        EXPECT_EQ(g.entity, arc);
        EXPECT_EQ(g.index, i);
        EXPECT_EQ(g.kind, wants[i].kind) << i;
        EXPECT_NEAR(g.point.x, wants[i].point.x, 1e-12) << i;
        EXPECT_NEAR(g.point.y, wants[i].point.y, 1e-12) << i;
        EXPECT_NEAR(g.basePoint.x, wants[i].base.x, 1e-12) << i;
        EXPECT_NEAR(g.basePoint.y, wants[i].base.y, 1e-12) << i;
        EXPECT_NEAR(g.angle, wants[i].angle, 1e-12) << i;
    }
    EXPECT_EQ(g.value, 2);
    EXPECT_FALSE(arc->GetGrip(8, g));
    EXPECT_FALSE(arc->GetGrip(-1, g));

    // The end grip through three points; collinear points are refused.
    ASSERT_TRUE(arc->MoveGrip(2, CGePoint{-2, 0}));
    ExpectArcNear(*arc, ArcState{0, 0, 2, 0, pi, false});
    EXPECT_FALSE(arc->MoveGrip(1, CGePoint{0, 0}));
    // The end's direction grip: the start stays, the sweep follows in the arc's sense.
    ASSERT_TRUE(arc->MoveGrip(6, CGePoint{0, -7}));
    ExpectArcNear(*arc, ArcState{0, 0, 2, 0, 1.5 * pi, false});
    // The start's direction grip: the end stays where it was.
    ASSERT_TRUE(arc->MoveGrip(5, CGePoint{0, 1}));
    ExpectArcNear(*arc, ArcState{0, 0, 2, pi / 2, pi, false});
    EXPECT_FALSE(arc->MoveGrip(5, CGePoint{0, 0}));  // the centre gives no direction
    // Rotation, radius and centre grips.
    ASSERT_TRUE(arc->MoveGrip(4, CGePoint{-1, 0}));
    ExpectArcNear(*arc, ArcState{0, 0, 2, pi, pi, false});
    ASSERT_TRUE(arc->MoveGrip(7, CGePoint{3, 4}));
    EXPECT_EQ(arc->radius, 5);
    ASSERT_TRUE(arc->MoveGrip(3, CGePoint{1, 1}));
    ExpectArcNear(*arc, ArcState{1, 1, 5, pi, pi, false});
    EXPECT_FALSE(arc->MoveGrip(8, CGePoint{1, 1}));

    // A clockwise arc keeps running clockwise.
    VzDbArc* cw = Arc(0, 0, 1, pi / 2, -pi / 2);
    ASSERT_TRUE(cw->MoveGrip(6, CGePoint{-1, 0}));
    ExpectArcNear(*cw, ArcState{0, 0, 1, pi / 2, -1.5 * pi, false});
}

}  // namespace
}  // namespace undo_test
