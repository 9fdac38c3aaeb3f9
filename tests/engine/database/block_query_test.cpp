/*
 * Puts questions to a block and checks the answers: which crossing of a segment lies nearest a
 * box's centre, which open polyline was added last, and how long the path through a layer's box
 * centres is. Each test fills the block through the two helpers below, which finish an entity with
 * Update before it is queried. The crossing query is also run with and without its index, and both
 * ways must agree to the last bit. Erased entities must drop out of the polyline search and the
 * path length, hidden ones out of the crossing query.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "database/entity_create.h"
#include "database/layer.h"
#include "db_entity_fixture.h"
#include "entities/linear/polyline.h"

namespace {

class BlockQueryTest : public DbEntityTest {
protected:
    // Update comes last, after the vertices and the closed flag, so that it sees the finished
    // shape.
    VzDbPolyline* AddPolyline(std::initializer_list<CGePoint> points, bool closed) {
        auto* p = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
        for (const CGePoint& q : points)
            p->AddVertex(q);
        if (closed)
            p->SetClosed(true);
        p->Update();
        return p;
    }
    VzDbLine* Line(double x1, double y1, double x2, double y2) {
        VzDbLine* l = AddLine(x1, y1, x2, y2);
        l->Update();
        return l;
    }
};

TEST_F(BlockQueryTest, IntersectSegmentNearestTakesTheCrossingNearestTheBoxCentre) {
    // Vertical lines at x = 0..9 from y = -5 to 5; the segment runs along y = 0.
    std::vector<VzDbLine*> lines;
    for (int x = 0; x < 10; ++x)
        lines.push_back(Line(x, -5, x, 5));
    // A polyline crossing y = 0 at x = 4.4 (segment from (4.4, -1) up to (4.4, 1)).
    AddPolyline({{4.4, -1}, {4.4, 1}, {6, 1}}, false);
    // The segment passes all ten lines and the polyline, so the box alone decides which crossing
    // is the answer.
    const CGeLine segment{-1, 0, 20, 0};

    // The first box has its centre at x = 3.1 and holds only the crossing at 3. The second is
    // centred at 4.3, so the polyline at 4.4 (0.1 away) beats the line at 4 (0.3 away).
    struct Case {
        const char* name;
        CGeLine box;
        bool found;
        double x;
    } cases[] = {
        {"box round 3.1", {2.5, -0.5, 3.7, 0.5}, true, 3.0},
        {"polyline nearer than the line at 4", {4.0, -0.5, 4.6, 0.5}, true, 4.4},
        {"box holding no entity", {20.5, 3, 21, 4}, false, 0.0},
    };
    for (const Case& c : cases) {
        // Starts far from every expected point, so a call that reports a crossing but leaves p
        // unwritten fails below.
        CGePoint p{-99, -99};
        EXPECT_EQ(ms->IntersectSegmentNearest(segment, c.box, p), c.found) << c.name;
        if (c.found) {
            EXPECT_NEAR(p.x, c.x, 1e-12) << c.name;
            EXPECT_NEAR(p.y, 0.0, 1e-12) << c.name;
        }
    }

    // Hidden entities and entities on layers that are off are not looked at.
    VzDbLayer* off = drawing->Layers().Add(u"Off", 1, nullptr, 0);
    off->flags |= kVzLayerOff;
    lines[3]->SetLayer(off);
    lines[2]->SetHiddenFlag(true);
    CGePoint p;
    // The box is centred at x = 2.4 and takes in the lines at 1, 2 and 3, at distances 1.4, 0.4
    // and 0.6. With the two nearer ones out, the farthest has to win.
    ASSERT_TRUE(ms->IntersectSegmentNearest(segment, CGeLine{0.9, -0.5, 3.9, 0.5}, p));
    EXPECT_EQ(p.x, 1.0);  // 2 (the nearest) hidden, 3 on a layer that is off
}

TEST_F(BlockQueryTest, IntersectSegmentNearestAnswersTheSameThroughTheIndex) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0.0, 100.0);
    for (int i = 0; i < 400; ++i) {
        const double x1 = pos(rng), y1 = pos(rng), x2 = pos(rng), y2 = pos(rng);
        Line(x1, y1, x2, y2);
    }
    for (int i = 0; i < 100; ++i) {
        const double x = pos(rng), y = pos(rng);
        const CGeLine segment{x - 10, y - 3, x + 10, y + 3};
        const CGeLine box{x - 2, y - 2, x + 2, y + 2};
        CGePoint walk{}, indexed{};
        // This threshold is above any entity count, so the block is walked; the 0 below sends the
        // same query through the index.
        ms->pickIndexMinEntities = SIZE_MAX;
        const bool a = ms->IntersectSegmentNearest(segment, box, walk);
        ms->pickIndexMinEntities = 0;
        const bool b = ms->IntersectSegmentNearest(segment, box, indexed);
        ASSERT_EQ(a, b) << i;
        if (a) {
            // Exact equality is intended: both ways must choose the same crossing and compute it
            // alike, so a tolerance would hide a difference.
            EXPECT_EQ(walk.x, indexed.x) << i;
            EXPECT_EQ(walk.y, indexed.y) << i;
        }
    }
}

TEST_F(BlockQueryTest, FindOpenPolylineTakesTheLastQualifyingOne) {
    EXPECT_EQ(ms->FindOpenPolyline(), nullptr);
    VzDbPolyline* first = AddPolyline({{0, 0}, {1, 0}}, false);
    VzDbPolyline* second = AddPolyline({{0, 1}, {1, 1}, {2, 2}}, false);
    AddPolyline({{0, 2}, {1, 2}, {1, 3}}, true);  // closed
    AddPolyline({{5, 5}}, false);                // a single vertex
    Line(0, 0, 1, 1);
    EXPECT_EQ(ms->FindOpenPolyline(), second);
    // Erasing the later polyline uncovers the earlier one; the closed and the single-vertex ones,
    // though added after both, still do not qualify.
    second->SetErased(true);
    EXPECT_EQ(ms->FindOpenPolyline(), first);
    // The classes of these kinds are not in the engine yet: nothing to find.
    EXPECT_EQ(ms->FindOpenMline(), nullptr);
    EXPECT_EQ(ms->FindOpenBezier(), nullptr);
    EXPECT_EQ(ms->FindAttdefByTag(u"TAG"), nullptr);
    EXPECT_EQ(ms->FindTinByName(u""), nullptr);
    EXPECT_EQ(ms->FindBlockRefByTag(nullptr, u"TAG", nullptr, false), nullptr);
}

TEST_F(BlockQueryTest, LayerPathLengthJoinsTheBoxCentresOfTheLayer) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 1, nullptr, 0);
    VzDbLayer* other = drawing->Layers().Add(u"Other", 1, nullptr, 0);
    EXPECT_EQ(ms->GetLayerPathLength(walls), 0.0);
    Line(-1, -1, 1, 1)->SetLayer(walls);       // centre (0, 0)
    // A single centre has nothing to be joined to, so the length stays 0.
    EXPECT_EQ(ms->GetLayerPathLength(walls), 0.0);
    Line(100, 100, 200, 200)->SetLayer(other);  // not on the layer
    Line(2, 4, 4, 4)->SetLayer(walls);          // centre (3, 4): 5 from the first
    // Its centre (55, 55) would lengthen the path by far if erased entities counted.
    VzDbLine* gone = Line(50, 50, 60, 60);
    gone->SetLayer(walls);
    gone->SetErased(true);
    Line(3, 0, 3, 0)->SetLayer(walls);          // centre (3, 0): 4 further
    // The centres are joined in the order the lines were added: (0, 0) to (3, 4) is 5, on to (3,
    // 0) is 4, together 9. Sorted by x and y they would give 3 + 4 = 7.
    EXPECT_DOUBLE_EQ(ms->GetLayerPathLength(walls), 9.0);
}

}  // namespace
