// Crossings placed along a point list in one pass agree with measuring each against the whole list.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "editing/cut_records.h"
#include "editing/trim_pieces.h"
#include "foundation/geometry/polyline.h"

namespace {

TEST(PlaceAlongPathTest, AgreesWithTheNearestPointOfTheWholeList) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> step(-1.0, 1.0), unit(0.0, 1.0);
    // Random walks that wander mostly along x, mostly along y, and both (crossing themselves).
    for (const auto& [sx, sy] : {std::pair{3.0, 0.3}, std::pair{0.3, 3.0}, std::pair{2.0, 2.0}}) {
        CGePolyline path;
        CGePoint p{0, 0};
        for (int i = 0; i < 300; ++i) {
            path.AddVertex(p);
            p = {p.x + sx * step(rng), p.y + sy * step(rng)};
        }
        path.ComputeDistances();
        std::vector<VzCutRecord> records;
        for (int i = 0; i < 200; ++i) {
            const CGeVertex* a = path.VertexAt(static_cast<uint64_t>(unit(rng) * 298));
            const CGeVertex* b = a->Next();
            const double t = i % 10 == 0 ? 0.0 : unit(rng);  // some at vertices
            records.push_back({a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), -1.0});
        }
        PlaceAlongPath(path, records);
        for (const VzCutRecord& r : records) {
            double want = 0.0;
            path.DistToPoint(r.Point(), nullptr, &want);
            EXPECT_NEAR(r.param, want, 1e-9) << sx << " " << sy;
        }
    }
}

}  // namespace
