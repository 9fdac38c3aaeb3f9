// A bulge polyline exploded into arcs and lines: the pieces run along what the polyline draws, end to end,
// and measure what it measures.

#include <cmath>
#include <numbers>
#include <vector>

#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "polyline_test_support.h"

namespace {

// The distance from the point to the segment.
double SegmentDistance(const CGeLine& s, const CGePoint& p) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - s.x1) * dx + (p.y - s.y1) * dy) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (s.x1 + t * dx), p.y - (s.y1 + t * dy));
}

// The distance from the point to the piece (a line or an arc).
double DistanceToPiece(const VzDbEntity& e, const CGePoint& p) {
    if (e.type == kEntTypeArc)
        return static_cast<const VzDbArc&>(e).NearestPoint(p);
    return SegmentDistance(static_cast<const VzDbLine&>(e).seg, p);
}

CGePoint PieceStart(const VzDbEntity& e) {
    return e.type == kEntTypeArc ? static_cast<const VzDbArc&>(e).StartPoint()
                                 : static_cast<const VzDbLine&>(e).seg.Start();
}

CGePoint PieceEnd(const VzDbEntity& e) {
    return e.type == kEntTypeArc ? static_cast<const VzDbArc&>(e).EndPoint()
                                 : static_cast<const VzDbLine&>(e).seg.End();
}

TEST_F(PolylineTest, BulgePolylineExplodesIntoArcsAlongItsDrawnPoints) {
    drawing->units.explodeBulgePlines = 1;
    struct Case {
        const char* name;
        std::vector<PlVertexSpec> vertices;
        bool closed;
        int arcs, lines;
    };
    const Case cases[] = {
        {"open, mixed", {{0, 0, 0.5}, {10, 0}, {10, 10, -1}, {0, 10}}, false, 2, 1},
        {"closed, the closing segment curved", {{0, 0}, {10, 0, 0.25}, {10, 10}, {0, 10, 2}}, true, 2, 2},
        {"half circles", {{0, 0, 1}, {4, 0, 1}}, true, 2, 0},
        {"a bulge too small for an arc stays straight", {{0, 0, 1e-7}, {5, 5}}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbPolyline* pl = Pline(c.vertices, kFitBulge, c.closed);
        pl->SetColor(0x123456);
        VzDrawBuffer drawn;
        drawn.Allocate(20000, 100);
        drawn.segmentCount = 256;
        pl->Draw(drawn);
        ASSERT_GT(drawn.pointCount, 0u);

        int count = 0;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(pl->Explode(count, first));
        std::vector<VzDbEntity*> pieces;
        for (VzDbEntity* e = first; e; e = ms->NextEntity(e))
            pieces.push_back(e);
        ASSERT_EQ(int(pieces.size()), count);
        int arcs = 0, lines = 0;
        double length = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const VzDbEntity& e = *pieces[i];
            ASSERT_TRUE(e.type == kEntTypeArc || e.type == kEntTypeLine);
            (e.type == kEntTypeArc ? arcs : lines)++;
            EXPECT_EQ(e.color, 0x123456u);
            EXPECT_FALSE(e.flags & kEntClosed);
            length += e.GetLength();
            // End to end, in the polyline's order.
            if (i > 0) {
                EXPECT_NEAR(PointDistance(PieceEnd(*pieces[i - 1]), PieceStart(e)), 0, 1e-9);
            }
            // The middle of every piece lies on what the polyline draws (within the chords' sagitta).
            if (e.type == kEntTypeArc) {
                const CGePoint m = static_cast<const VzDbArc&>(e).MidPoint();
                double nearest = 1e300;
                for (uint64_t k = 0; k < drawn.pointCount; ++k) {
                    const CGePoint a = drawn.points[k], b = drawn.points[(k + 1) % drawn.pointCount];
                    nearest = std::fmin(nearest, SegmentDistance(CGeLine{a.x, a.y, b.x, b.y}, m));
                }
                EXPECT_LT(nearest, 0.02);
            }
        }
        EXPECT_EQ(arcs, c.arcs);
        EXPECT_EQ(lines, c.lines);
        EXPECT_NEAR(length, pl->ComputeLength(), 1e-9);
        // Every point the polyline draws lies on a piece.
        for (uint64_t k = 0; k < drawn.pointCount; ++k) {
            double nearest = 1e300;
            for (const VzDbEntity* e : pieces)
                nearest = std::fmin(nearest, DistanceToPiece(*e, drawn.points[k]));
            EXPECT_LT(nearest, 1e-9) << k;
        }
    }
}

}  // namespace
