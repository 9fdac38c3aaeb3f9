// The hatch entity's segments against shapely: boundaries of a polyline with bulges, a circle, an ellipse
// and nested islands, filled with patterns of the shipped pattern file. The area shapely cuts is made of the
// very points the hatch holds, read back through its boundary accessors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hatch_fixture.h"
#include "database/block.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/polyline.h"
#include "foundation/utf_convert.h"
#include "hatch_shapely_check.h"

namespace undo_test {
namespace {

class HatchEntityShapelyTest : public HatchFixture {
protected:
    VzDbPolyline* BulgedPolyline() {
        VzDbPolyline* pl = model->NewPolyline();
        pl->AddVertex({0, 0}, 0.0);
        pl->AddVertex({40, 0}, 0.6);    // bulging out on the right
        pl->AddVertex({40, 30}, 0.0);
        pl->AddVertex({0, 30}, -0.35);  // bulging in on the left
        pl->SetClosed(true);
        pl->Update();
        return pl;
    }
    // An associative hatch of the entities, brought up to date.
    VzDbHatch* HatchOf(std::initializer_list<VzDbEntity*> boundary) {
        VzDbHatch* h = NewHatch();
        for (VzDbEntity* e : boundary)
            EXPECT_TRUE(h->AddBoundaryEntity(e));
        return h;
    }
    // A plain hatch of the loops: outer square, a hole, an island in the hole, a hole in the island.
    VzDbHatch* NestedHatch() {
        return PlainHatch({
            {{0, 0}, {60, 0}, {60, 50}, {0, 50}},
            {{8, 6}, {52, 6}, {52, 44}, {8, 44}},
            {{15, 12}, {45, 12}, {45, 38}, {30, 30}, {15, 38}},
            {{22, 18}, {38, 18}, {30, 26}},
        });
    }
};

TEST_F(HatchEntityShapelyTest, SegmentsMatchTheAreaOfCurvedAndNestedBoundaries) {
    struct Case {
        const char* name;
        VzDbHatch* hatch;
        size_t loops;
    };
    VzDbPolyline* bulged = BulgedPolyline();
    const std::vector<Case> cases = {
        {"polyline with bulges", HatchOf({bulged}), 1},
        {"circle", HatchOf({model->AddCircle({5, 3}, 20)}), 1},
        {"ellipse", HatchOf({model->AddEllipse({-4, 2}, 25, 12, 0.4, 0, 0)}), 1},
        // A circle island inside the bulged polyline: two loops of two entities.
        {"polyline with a circle island", HatchOf({BulgedPolyline(), model->AddCircle({20, 15}, 6)}), 2},
        {"nested islands", NestedHatch(), 4},
    };
    std::vector<ShapelySpanCase> checks;
    for (const char16_t* name : kShapelyPatterns) {
        const std::vector<VzHatchPatternLine> lines = ShippedPatternLines(name);
        ASSERT_FALSE(lines.empty());
        for (const Case& c : cases) {
            for (const double angle : {0.0, 0.3}) {
                const std::string label = ToUtf8(name) + ", " + c.name + ", angle " + ShapelyNum(angle);
                SCOPED_TRACE(label);
                VzDbHatch& h = *c.hatch;
                h.SetPatternLines(lines);
                h.SetPatternName(name);
                ASSERT_TRUE(h.SetScale(0.8));
                ASSERT_TRUE(h.SetAngle(angle));
                h.Update();
                ASSERT_EQ(h.LoopCount(), c.loops);
                ASSERT_GT(h.Segments().size(), 5u);
                const std::vector<uint32_t> sizes = LoopSizes(h);
                checks.push_back({label, Points(h), std::vector<size_t>(sizes.begin(), sizes.end()), h.Segments(),
                                  h.GetScale() * lines[0].dy});
            }
        }
    }
    ExpectSpansMatchShapely(checks);
}

}  // namespace
}  // namespace undo_test
