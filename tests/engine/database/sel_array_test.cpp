// Arrays of 10,000 copies of a selection: every copy where the array puts it (computed here from the
// array's definition), the whole array one undo step, and undo and redo giving back every entity's record
// byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "database/sel_edit.h"
#include "entities/linear/polyline.h"
#include "entity_records.h"
#include "event_log.h"

namespace sel_array_test {
namespace {

using undo_test::DrawingFixtureBase;
using undo_test::RecordKinds;

constexpr double kPi = std::numbers::pi;

using Segment = std::array<double, 4>;

CGePoint Turned(CGePoint p, CGePoint about, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - about.x, dy = p.y - about.y;
    return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

// The segments of the live lines of the block, sorted, to compare with what the array should make.
std::vector<Segment> LineSegments(const VzDbBlock& block) {
    std::vector<Segment> out;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (!e->IsErased() && e->type == kEntTypeLine) {
            const auto* l = static_cast<const VzDbLine*>(e);
            out.push_back({l->seg.x1, l->seg.y1, l->seg.x2, l->seg.y2});
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Sorted the same way; values rounded to 1e-6 first so that rounding noise does not change the order.
void ExpectSameSegments(std::vector<Segment> got, std::vector<Segment> want) {
    const auto round = [](std::vector<Segment>& v) {
        for (Segment& s : v)
            for (double& x : s)
                x = std::round(x * 1e6) / 1e6;
        std::sort(v.begin(), v.end());
    };
    round(got);
    round(want);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            ASSERT_NEAR(got[i][k], want[i][k], 1e-6) << "segment " << i;
}

struct ArrayCase {
    const char* name;
    std::function<void(VzDbBlock&)> make;
    // Where the array puts the line (a, b) of the selection whose extents' centre is c: every item.
    std::function<std::vector<Segment>(CGePoint a, CGePoint b, CGePoint c)> expected;
    std::vector<int32_t> records;  // the undo group's record kinds
    size_t items;                  // the selection included
};

class SelArrayTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // A line and a polyline with an arc, both selected; the centre of their extents.
    CGePoint SelectSmallSet() {
        VzDbLine* l = Line(0, 0, 2, 1);
        VzDbPolyline* p = AddPolylineToBlock(model, 0, false, nullptr);
        p->AddVertex(CGePoint{0, 2}, 0.0);
        p->AddVertex(CGePoint{2, 2}, 0.5);
        p->AddVertex(CGePoint{2, 4}, 0.0);
        p->underConstruction = 0;
        p->Update();
        model->selection.Select(l, true);
        model->selection.Select(p, true);
        CGeLine box;
        EXPECT_TRUE(model->GetSelBounds(box));
        return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
    }
};

TEST_F(SelArrayTest, TenThousandCopiesAreOneUndoStepAndUndoExactly) {
    const double angle = 0.3;
    const ArrayCase cases[] = {
        {"rectangular, turned, items turned",
         [&](VzDbBlock& b) {
             VzSelArrayRectParams p;
             p.columns = 125;
             p.rows = 80;
             p.columnSpacing = 5.0;
             p.rowSpacing = 7.0;
             p.angle = angle;
             p.rotateItems = 1;
             p.order = 2;
             b.SelArrayRect(p);
         },
         [&](CGePoint a, CGePoint b, CGePoint c) {
             // Item (row r, column k): the selection turned about c, carried by the offset turned too.
             std::vector<Segment> out;
             for (int r = 0; r < 80; ++r)
                 for (int k = 0; k < 125; ++k) {
                     const CGePoint o = Turned(CGePoint{k * 5.0, r * 7.0}, CGePoint{0, 0}, angle);
                     const CGePoint ta = Turned(a, c, angle), tb = Turned(b, c, angle);
                     out.push_back({ta.x + o.x, ta.y + o.y, tb.x + o.x, tb.y + o.y});
                 }
             return out;
         },
         {1, kUndoSelCopy, kUndoSelEdit, 2},
         10000},
        {"polar, full circle, items turned",
         [](VzDbBlock& b) {
             VzSelArrayPolarParams p;
             p.basePoint = {1, 2};
             p.centre = {-300, 40};
             p.mode = 0;
             p.count = 10000;
             p.fillAngle = 2 * kPi;
             p.rotateItems = 1;
             b.SelArrayPolar(p);
         },
         [](CGePoint a, CGePoint b, CGePoint) {
             // Item i: the selection turned by i steps about the centre.
             std::vector<Segment> out;
             for (int i = 0; i < 10000; ++i) {
                 const double turn = i * 2 * kPi / 10000;
                 const CGePoint ta = Turned(a, CGePoint{-300, 40}, turn), tb = Turned(b, CGePoint{-300, 40}, turn);
                 out.push_back({ta.x, ta.y, tb.x, tb.y});
             }
             return out;
         },
         {1, kUndoSelCopy, 2},
         10000},
        {"polar, clockwise steps, items kept upright",
         [](VzDbBlock& b) {
             VzSelArrayPolarParams p;
             p.basePoint = {1, 2};
             p.centre = {50, 0};
             p.mode = 1;
             p.count = 10001;
             p.stepAngle = 0.001;
             p.clockwise = 1;
             b.SelArrayPolar(p);
         },
         [](CGePoint a, CGePoint b, CGePoint) {
             // Item i: the selection carried so that its base point turns by -i steps about the centre.
             std::vector<Segment> out;
             for (int i = 0; i <= 10000; ++i) {
                 const CGePoint q = Turned(CGePoint{1, 2}, CGePoint{50, 0}, -0.001 * i);
                 out.push_back({a.x + q.x - 1, a.y + q.y - 2, b.x + q.x - 1, b.y + q.y - 2});
             }
             return out;
         },
         {1, kUndoSelCopy, 2},
         10001},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        model->DestroyAllEntities();
        drawing.undo.Clear();
        const CGePoint centre = SelectSmallSet();
        const BlockState before = StateOf(*model);

        drawing.undo.BeginGroup();
        c.make(*model);
        drawing.undo.EndGroup();

        EXPECT_EQ(model->LiveEntityCount(), 2 * c.items);
        EXPECT_EQ(RecordKinds(drawing.undo), c.records);
        ExpectSameSegments(LineSegments(*model), c.expected({0, 0}, {2, 1}, centre));
        const BlockState after = StateOf(*model);

        ASSERT_TRUE(drawing.undo.Undo(model));
        ExpectSameState(StateOf(*model), before, "after undo");
        ASSERT_TRUE(drawing.undo.Redo(model));
        ExpectSameState(StateOf(*model), after, "after redo");
    }
}

}  // namespace
}  // namespace sel_array_test
