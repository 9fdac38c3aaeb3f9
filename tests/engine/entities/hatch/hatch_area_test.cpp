// The area of a hatch is that of the even-odd fill of its loops, read back through the property a host
// reads, for loops that cross themselves and each other everywhere (checked against shapely and against the
// exact area of a star), and it stays that of the points through moves, rotations, scales, mirrors, grip
// moves and their undo and redo, and through new points.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "hatch_fixture.h"
#include "engine/foundation/geometry/even_odd_area_shapely.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/prop_exchange.h"
#include "entities/hatch/hatch.h"

namespace undo_test {
namespace {

// The star {n/m} of radius 100 about (cx, cy): one loop drawn by joining every m-th of n points of a circle.
std::vector<CGePoint> StarLoop(int n, int m, double cx = 0.0, double cy = 0.0) {
    std::vector<CGePoint> loop;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * m * k / n;
        loop.push_back({cx + 100 * std::cos(a), cy + 100 * std::sin(a)});
    }
    return loop;
}

class HatchAreaTest : public HatchFixture {
protected:
    // The area as a host reads it: the typed property.
    double AreaProperty(VzDbHatch& h) {
        EnginePropExchange().Reset();
        EXPECT_TRUE(h.GetProp(kPropHatchArea));
        return EnginePropExchange().doubleValue;
    }
    // The area a new hatch of the same points works out.
    double FreshArea(const VzDbHatch& h) {
        std::vector<std::vector<CGePoint>> loops;
        const std::vector<CGePoint> points = Points(h);
        size_t start = 0;
        for (uint32_t size : LoopSizes(h)) {
            loops.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(start),
                               points.begin() + static_cast<std::ptrdiff_t>(start + size));
            start += size;
        }
        VzDbHatch* fresh = PlainHatch(loops);
        const double area = AreaProperty(*fresh);
        fresh->SetErased(true);
        return area;
    }
};

// The 600-point star {600/299} is one loop whose sides cross 178,800 times; its even-odd fill (shapely's
// polygonized faces: 12136.258551090212) is far from the 31,415.9 its loop encloses counted by its turns.
TEST_F(HatchAreaTest, LoopsCrossingEverywhereGiveTheAreaOfTheirEvenOddFill) {
    VzDbHatch* star = PlainHatch({StarLoop(600, 299)});
    EXPECT_NEAR(AreaProperty(*star), 12136.258551090212, 1e-6);

    std::mt19937 rng(110);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    auto randomLoop = [&](int points) {
        std::vector<CGePoint> loop;
        for (int i = 0; i < points; ++i)
            loop.push_back({coordinate(rng), coordinate(rng)});
        return loop;
    };
    const std::vector<EvenOddLoops> cases = {
        {StarLoop(101, 50), {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}},
        {StarLoop(61, 30), StarLoop(59, 29, 40, 10)},
        {randomLoop(150)},
        {randomLoop(60), randomLoop(70), randomLoop(40)},
    };
    const std::vector<double> shapely = ShapelyEvenOddAreas(cases);
    ASSERT_EQ(shapely.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(AreaProperty(*PlainHatch(cases[i])), shapely[i], 1e-9 * shapely[i]) << "case " << i;
}

TEST_F(HatchAreaTest, AreaFollowsEditsUndoAndRedo) {
    struct Edit {
        const char* name;
        std::function<void(HatchAreaTest&, VzDbHatch&)> apply;
    };
    const std::vector<Edit> edits = {
        {"move", [](HatchAreaTest& t, VzDbHatch&) { ASSERT_EQ(t.model->SelMove({3.5, -2.25}, false, false), 1); }},
        {"rotate", [](HatchAreaTest& t, VzDbHatch&) { ASSERT_EQ(t.model->SelRotate({1, 1}, 0.7, false, false), 1); }},
        {"scale", [](HatchAreaTest& t, VzDbHatch&) { ASSERT_EQ(t.model->SelScale({-1, 2}, 1.75, false, false), 1); }},
        {"mirror",
         [](HatchAreaTest& t, VzDbHatch&) { ASSERT_EQ(t.model->SelMirror(CGeLine{0, 0, 1, 2}, false, false), 1); }},
        {"grip",
         [](HatchAreaTest&, VzDbHatch& h) {
             const CGePoint c = h.Centroid();
             bool moved = false;
             EditEntity(h, [&](VzDbEntity& x) { moved = x.MoveGrip(0, {c.x + 1.5, c.y - 4}); });
             ASSERT_TRUE(moved);
         }},
    };
    const std::vector<std::vector<std::vector<CGePoint>>> boundaries = {
        {kSquare10, kHole2},
        {StarLoop(201, 100), {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}}},
    };
    // The area read before the edit, after it, or only after the undo.
    for (const auto& loops : boundaries) {
        for (const Edit& edit : edits) {
            for (int readAt = 0; readAt < 3; ++readAt) {
                const std::string name = std::string(edit.name) + " " + std::to_string(loops.size()) + " loops, read " +
                                         std::to_string(readAt);
                SCOPED_TRACE(name);
                VzDbHatch* h = PlainHatch(loops);
                const double before = FreshArea(*h);
                if (readAt == 0)
                    EXPECT_NEAR(AreaProperty(*h), before, 1e-9 * before);
                model->selection.Clear();
                ASSERT_TRUE(model->SelectEntity(h, true));
                drawing.undo.Clear();
                drawing.undo.BeginGroup();
                edit.apply(*this, *h);
                drawing.undo.EndGroup();
                const double after = FreshArea(*h);
                if (readAt <= 1)
                    EXPECT_NEAR(AreaProperty(*h), after, 1e-9 * after);
                ASSERT_TRUE(drawing.undo.Undo(model));
                EXPECT_NEAR(AreaProperty(*h), before, 1e-9 * before);
                EXPECT_NEAR(FreshArea(*h), before, 1e-9 * before);
                ASSERT_TRUE(drawing.undo.Redo(model));
                EXPECT_NEAR(AreaProperty(*h), after, 1e-9 * after);
                EXPECT_NEAR(FreshArea(*h), after, 1e-9 * after);
                model->selection.Clear();
                h->SetErased(true);
            }
        }
    }
}

// New points, given as the geometry record, a new boundary, or an outline staged again: the area is that of
// the new points, whatever was read before.
TEST_F(HatchAreaTest, NewPointsGiveTheirOwnArea) {
    VzDbHatch* h = PlainHatch({kSquare10});
    EXPECT_NEAR(AreaProperty(*h), 100.0, 1e-12);
    std::vector<CGePoint> half = {{0, 0}, {5, 0}, {5, 10}, {0, 10}};
    ASSERT_TRUE(h->SetGeom(half.data(), half.size() * sizeof(CGePoint)));
    EXPECT_NEAR(AreaProperty(*h), 50.0, 1e-12);

    h->StartBoundary();
    for (const CGePoint& p : StarLoop(600, 299))
        ASSERT_TRUE(h->AddBoundaryPoint(p));
    ASSERT_TRUE(h->EndBoundaryLoop());
    h->EndBoundary();
    EXPECT_NEAR(AreaProperty(*h), 12136.258551090212, 1e-6);
    // A square within the star's middle, which lies within 299 turns of the loop: a hole.
    const std::vector<CGePoint> middle = {{-0.25, -0.25}, {0.25, -0.25}, {0.25, 0.25}, {-0.25, 0.25}};
    ASSERT_TRUE(h->AppendLoop(middle.data(), middle.size()));
    EXPECT_NEAR(AreaProperty(*h), 12136.258551090212 - 0.25, 1e-6);
    h->ClearBoundary();
    EXPECT_EQ(AreaProperty(*h), 0.0);
}

// Loops far longer one way than the other: an ellipse of axes 1e300 and 1 drawn in 128 sides, and tiles
// 1e290 long and 1e-290 high, side by side.
TEST_F(HatchAreaTest, LoopsFarLongerOneWayThanTheOtherKeepTheirArea) {
    std::vector<CGePoint> ellipse;
    for (int k = 0; k < 128; ++k)
        ellipse.push_back({1e300 * std::cos(2 * std::numbers::pi * k / 128), std::sin(2 * std::numbers::pi * k / 128)});
    const double polygon = 64 * std::sin(2 * std::numbers::pi / 128) * 1e300;
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(HatchPreviewSetBoundary(*h, ellipse));
    EXPECT_NEAR(AreaProperty(*h), polygon, 1e-12 * polygon);
    h->ClearBoundary();
    for (int i = 0; i < 4; ++i) {
        const std::vector<CGePoint> tile = {{i * 1e290, 0}, {(i + 1) * 1e290, 0}, {(i + 1) * 1e290, 1e-290}, {i * 1e290, 1e-290}};
        ASSERT_TRUE(h->AppendLoop(tile.data(), tile.size()));
    }
    EXPECT_NEAR(AreaProperty(*h), 4.0, 1e-12);
}

// A scale whose two factors multiply to less than the smallest number while the area they give does not: a
// square of side 1e150 (area 1e300) scaled by 1e-170 each way has the area of its points, 1e-40 (it was kept as
// 0), and a square then scaled back up has its own again.
TEST_F(HatchAreaTest, AScaleWhoseFactorsMultiplyPastTheNumbersKeepsTheAreaOfItsPoints) {
    const std::vector<CGePoint> big = {{0, 0}, {1e150, 0}, {1e150, 1e150}, {0, 1e150}};
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(HatchPreviewSetBoundary(*h, big));
    EXPECT_NEAR(AreaProperty(*h), 1e300, 1e288);
    h->Scale({0, 0}, 1e-170, 1e-170);
    EXPECT_NEAR(AreaProperty(*h), 1e-40, 1e-52);
    h->Scale({0, 0}, 1e170, 1e170);
    EXPECT_NEAR(AreaProperty(*h), 1e300, 1e288);
}

}  // namespace
}  // namespace undo_test
