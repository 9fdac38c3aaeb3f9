// The HATCH reader on groups written in the test: its fields, polyline and edge boundary paths rebuilt as
// point loops, repeated points, unfinished paths and its owner.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dxf_entities.h"
#include "dxf_entity_read_fixture.h"
#include "dxf_reader.h"

namespace dxf_entity_read_hatch_test {

using dxf_entity_read::Entity;
using dxf_entity_read::Groups;
using dxf_entity_read::Reader;

using Points = std::vector<std::vector<double>>;  // x, y, bulge

constexpr double kDegree = 0.0174532925199433;

// A real as a group value, every digit kept.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The groups of a hatch: its head, the boundary paths, then the pattern groups and one seed point.
Groups Hatch(const Groups& paths, const char* pathCount = "1") {
    Groups groups = {{10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "ANSI31"},
                     {70, "0"}, {71, "1"}, {91, pathCount}};
    groups.insert(groups.end(), paths.begin(), paths.end());
    const Groups tail = {{75, "1"}, {76, "1"}, {52, "45"}, {41, "2.5"}, {77, "1"}, {78, "1"}, {53, "45"},
                         {43, "0"}, {44, "0"}, {45, "-1"}, {46, "1"}, {79, "0"}, {98, "1"}, {10, "7"}, {20, "7"}};
    groups.insert(groups.end(), tail.begin(), tail.end());
    return groups;
}

// A polyline path: 92 = 2 (with the external bit), 72, 73, 93, then 10, 20 (and 42 when bulges are given)
// per vertex.
Groups PolylinePath(const Points& points, bool bulges, bool closed, int count = -1) {
    Groups groups = {{92, "3"}, {72, bulges ? "1" : "0"}, {73, closed ? "1" : "0"},
                     {93, std::to_string(count < 0 ? static_cast<int>(points.size()) : count)}};
    for (const auto& p : points) {
        groups.push_back({10, Num(p[0])});
        groups.push_back({20, Num(p[1])});
        if (bulges && p.size() > 2)
            groups.push_back({42, Num(p[2])});
    }
    groups.push_back({97, "0"});
    return groups;
}

Groups LineEdge(double x1, double y1, double x2, double y2) {
    return {{72, "1"}, {10, Num(x1)}, {20, Num(y1)}, {11, Num(x2)},
            {21, Num(y2)}};
}

Groups ArcEdge(double cx, double cy, double r, double start, double end, bool ccw = true) {
    return {{72, "2"}, {10, Num(cx)}, {20, Num(cy)}, {40, Num(r)},
            {50, Num(start)}, {51, Num(end)}, {73, ccw ? "1" : "0"}};
}

// An elliptic arc edge centred at (1, 2) whose major axis, 4 long, points along (0, 1); minor axis 2.
Groups EllipseEdge(const char* start, const char* end, bool ccw) {
    return {{72, "3"}, {10, "1"}, {20, "2"}, {11, "0"}, {21, "4"}, {40, "0.5"}, {50, start}, {51, end},
            {73, ccw ? "1" : "0"}};
}

// A cubic spline edge on the control points (0, 0), (1, 1), (2, 0), (3, 1); with `usable` false its knots do
// not fit them (and it has no fit points), so it gives no point.
Groups SplineEdge(bool endTangent, bool usable = true) {
    Groups g = {{72, "4"}, {94, "3"}, {73, "0"}, {74, "0"}, {95, "8"}, {96, "4"}};
    for (const char* k : {"0", "0", "0", "0", "1", "1", "1", "1"})
        if (usable || k[0] == '0')
            g.push_back({40, k});
    for (int i = 0; i < 4; ++i) {
        g.push_back({10, std::to_string(i)});
        g.push_back({20, std::to_string(i % 2)});
    }
    g.push_back({97, "0"});
    if (endTangent)
        g.insert(g.end(), {{12, "1"}, {22, "0"}, {13, "1"}, {23, "0"}});
    return g;
}

Groups EdgePath(const std::vector<Groups>& edges, int count = -1) {
    Groups g = {{92, "1"}, {93, std::to_string(count < 0 ? static_cast<int>(edges.size()) : count)}};
    for (const Groups& e : edges)
        g.insert(g.end(), e.begin(), e.end());
    g.push_back({97, "0"});
    return g;
}

Groups Join(std::vector<Groups> parts) {
    Groups g;
    for (const Groups& p : parts)
        g.insert(g.end(), p.begin(), p.end());
    return g;
}

const CDxfEntHatch* ReadHatch(Reader& reader, const Groups& groups) {
    reader.Load(Entity("HATCH", groups));
    EXPECT_TRUE(reader.ReadOne());
    return reader.Get<CDxfEntHatch>();
}

// The points of a loop's outline as (x, y, bulge) triples.
Points PointsOf(const DxfHatchLoop& loop) {
    Points out;
    for (const auto& p : loop.Outline())
        out.push_back({p.x, p.y, p.bulge});
    return out;
}

TEST(DxfHatchReadTest, BoundaryPathsBecomePointLoops) {
    const Points square = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const Points bulged = {{0, 0, 0.5}, {4, 0, 0}, {4, 3, -0.25}, {0, 3, 1}};
    struct Case {
        const char* name;
        Groups paths;
        std::vector<Points> loops;
        std::vector<bool> closed;
    } const cases[] = {
        {"polyline path, closed", PolylinePath(square, false, true),
         {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}}, {true}},
        {"polyline path, open", PolylinePath(square, false, false),
         {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}}, {false}},
        {"polyline path with bulges", PolylinePath(bulged, true, true),
         {{{0, 0, 0.5}, {4, 0, 0}, {4, 3, -0.25}, {0, 3, 1}}}, {true}},
        // A vertex without its 42 is neither added nor counted: the loop never reaches its count.
        {"bulge missing", PolylinePath({{0, 0, 0.5}, {4, 0}, {4, 3, 0.5}, {0, 3, 0.5}}, true, true), {}, {}},
        {"repeated vertex counted, not added", PolylinePath({{0, 0}, {4, 0}, {4.00000005, 0}, {4, 3}}, false, true),
         {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}}, {true}},
        {"count 0: never finished", PolylinePath(square, false, true, 0), {}, {}},
        {"edge square", EdgePath({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 4, 3), LineEdge(4, 3, 0, 3),
                                  LineEdge(0, 3, 0, 0)}),
         {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}}}, {false}},
        // Arc edges keep their arcs: the point where each starts carries the bulge of its half circle.
        {"edge slot", EdgePath({LineEdge(0, 0, 2, 0), ArcEdge(2, 0.5, 0.5, -90, 90), LineEdge(2, 1, 0, 1),
                                ArcEdge(0, 0.5, 0.5, 90, 270)}),
         {{{0, 0, 0}, {2, 0, 1}, {2, 1, 0}, {0, 1, 1}, {0, 0, 0}}}, {false}},
        // A whole circle in two halves; a quarter written clockwise (angles negated).
        {"edge circle", EdgePath({ArcEdge(1, 1, 2, 0, 360)}), {{{3, 1, 1}, {-1, 1, 1}, {3, 1, 0}}}, {false}},
        {"clockwise quarter", EdgePath({LineEdge(1, 0, 0, 0), LineEdge(0, 0, 0, 1), ArcEdge(0, 0, 1, 270, 360, false)}),
         {{{1, 0, 0}, {0, 0, 0}, {0, 1, std::tan(-22.5 * kDegree)}, {1, 0, 0}}}, {false}},
        {"arc of no radius", EdgePath({LineEdge(0, 0, 1, 0), ArcEdge(1, 0, 0, 0, 90)}), {{{0, 0, 0}, {1, 0, 0}}},
         {false}},
        {"unusable spline edge adds no point",
         EdgePath({LineEdge(0, 0, 1, 0), SplineEdge(true, false), LineEdge(5, 5, 6, 6)}),
         {{{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {6, 6, 0}}}, {false}},
        {"edge count 0: never finished", EdgePath({LineEdge(0, 0, 1, 0)}, 0), {}, {}},
        // A spline edge without end tangent counts where the next edge or path starts.
        {"spline without end tangent, last edge",
         Join({EdgePath({LineEdge(0, 0, 1, 0), SplineEdge(false, false)}), EdgePath({LineEdge(1, 0, 2, 2)})}),
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 2, 0}}}, {false, false}},
        {"spline without end tangent, then a line",
         EdgePath({LineEdge(0, 0, 1, 0), SplineEdge(false, false), LineEdge(3, 1, 0, 0)}),
         {{{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {0, 0, 0}}}, {false}},
        {"spline without end tangent, the only path", EdgePath({LineEdge(0, 0, 1, 0), SplineEdge(false, false)}),
         {{{0, 0, 0}, {1, 0, 0}}}, {false}},
        {"two paths in file order",
         Join({EdgePath({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 0, 1)}), PolylinePath(square, false, true)}),
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}}, {false, true}},
        {"no path", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader({});
        const CDxfEntHatch* h = ReadHatch(reader, Hatch(c.paths));
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->m_loops.size(), c.loops.size());
        for (size_t i = 0; i < c.loops.size(); ++i) {
            const Points got = PointsOf(h->m_loops[i]);
            ASSERT_EQ(got.size(), c.loops[i].size()) << i;
            for (size_t k = 0; k < got.size(); ++k)
                for (size_t j = 0; j < 3; ++j)
                    EXPECT_NEAR(got[k][j], j < c.loops[i][k].size() ? c.loops[i][k][j] : 0.0, 1e-12)
                        << "loop " << i << " point " << k << " value " << j;
            EXPECT_EQ(h->m_loops[i].m_closed, c.closed[i]) << i;
        }
        EXPECT_EQ(h->m_loopCount, 1);  // group 91 as written
    }
}

TEST(DxfHatchReadTest, EllipticArcEdgesGivePointsAlongThem) {
    struct Case {
        const char* name;
        Groups edge;
        std::vector<double> first, last;  // x, y
        size_t points;
    } const cases[] = {
        // Directions from the centre measured from the major axis (0, 1): 0 is (1, 6), 90 is (-1, 2).
        {"whole, counter-clockwise", EllipseEdge("0", "360", true), {1, 6}, {1, 6}, 129},
        {"quarter, counter-clockwise", EllipseEdge("0", "90", true), {1, 6}, {-1, 2}, 33},
        {"quarter, clockwise (angles negated)", EllipseEdge("270", "360", false), {-1, 2}, {1, 6}, 33},
        {"no ratio", {{72, "3"}, {11, "1"}, {40, "0"}, {50, "0"}, {51, "90"}, {73, "1"}}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader({});
        const CDxfEntHatch* h = ReadHatch(reader, Hatch(EdgePath({c.edge, LineEdge(50, 50, 50, 60)}, 2)));
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->m_loops.size(), 1u);
        const auto p = h->m_loops[0].Outline();
        ASSERT_EQ(p.size(), c.points + 2);
        if (c.points == 0)
            continue;
        EXPECT_NEAR(p.front().x, c.first[0], 1e-12);
        EXPECT_NEAR(p.front().y, c.first[1], 1e-12);
        EXPECT_NEAR(p[c.points - 1].x, c.last[0], 1e-12);
        EXPECT_NEAR(p[c.points - 1].y, c.last[1], 1e-12);
        for (size_t i = 0; i < c.points; ++i) {
            // On the ellipse: ((x - 1) / 2)^2 + ((y - 2) / 4)^2 = 1, no bulge.
            const double u = (p[i].x - 1) / 2, v = (p[i].y - 2) / 4;
            EXPECT_NEAR(u * u + v * v, 1.0, 1e-12) << i;
            EXPECT_EQ(p[i].bulge, 0.0);
        }
        // The quarters run through the quadrant between their ends (x >= 1 - 2, y >= 2).
        if (c.points == 33) {
            for (const auto& q : std::vector<DxfHatchLoop::Point>(p.begin(), p.begin() + 33))
                EXPECT_TRUE(q.x <= 1 + 1e-12 && q.y >= 2 - 1e-12) << q.x << " " << q.y;
        }
    }
}

TEST(DxfHatchReadTest, SplineEdgesGivePointsAlongTheCurve) {
    for (bool endTangent : {true, false}) {
        SCOPED_TRACE(endTangent);
        Reader reader({});
        const CDxfEntHatch* h = ReadHatch(reader, Hatch(EdgePath({SplineEdge(endTangent), LineEdge(3, 1, 0, 0)})));
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->m_loops.size(), 1u);
        const auto p = h->m_loops[0].Outline();
        // The curve is x = 3t, y = 3t (1 - t)^2 + t^3: the points lie on it from end to end, then the line's
        // end follows; the chords stray from it by at most half a thousandth of the edge's size (3), and no more
        // points are drawn than that needs.
        const auto curveY = [](double x) {
            const double t = x / 3;
            return 3 * t * (1 - t) * (1 - t) + t * t * t;
        };
        ASSERT_GE(p.size(), 10u);
        EXPECT_LE(p.size(), 40u);
        const size_t last = p.size() - 2;
        EXPECT_NEAR(p[0].x, 0, 1e-12);
        EXPECT_NEAR(p[0].y, 0, 1e-12);
        EXPECT_NEAR(p[last].x, 3, 1e-12);
        EXPECT_NEAR(p[last].y, 1, 1e-12);
        EXPECT_EQ(p.back().x, 0);
        EXPECT_EQ(p.back().y, 0);
        double stray = 0;
        for (size_t i = 0; i <= last; ++i) {
            EXPECT_NEAR(p[i].y, curveY(p[i].x), 1e-12) << i;
            if (i == 0)
                continue;
            EXPECT_GT(p[i].x, p[i - 1].x) << i;
            for (int k = 1; k < 8; ++k) {  // points of the chord against the curve above them
                const double x = p[i - 1].x + (p[i].x - p[i - 1].x) * k / 8;
                const double y = p[i - 1].y + (p[i].y - p[i - 1].y) * k / 8;
                stray = std::max(stray, std::abs(y - curveY(x)));
            }
        }
        EXPECT_LE(stray, 1.5e-3);
    }
    // Only fit points: the outline runs through them.
    Groups fitOnly = {{72, "4"}, {94, "3"}, {73, "0"}, {74, "0"}, {95, "0"}, {96, "0"}, {97, "3"}, {11, "0"},
                      {21, "0"}, {11, "1"}, {21, "2"}, {11, "3"}, {21, "1"}, {12, "1"}, {22, "0"}, {13, "1"},
                      {23, "0"}};
    Reader reader({});
    const CDxfEntHatch* h = ReadHatch(reader, Hatch(EdgePath({fitOnly})));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->m_loops.size(), 1u);
    EXPECT_EQ(PointsOf(h->m_loops[0]), (Points{{0, 0, 0}, {1, 2, 0}, {3, 1, 0}}));
}

TEST(DxfHatchReadTest, CurvedEdgesAreKeptAsReadAndDrawnInTheirPlace) {
    // A line to the start of an elliptic quarter, a half circle from its end, a spline edge and a line back
    // from the spline's end: the record holds the straight edges' points and the two curves as read; the
    // outline draws the curves between them, without the points where edges meet twice, and the half
    // circle's bulge on the quarter's last point.
    Reader reader({});
    const CDxfEntHatch* h = ReadHatch(
        reader, Hatch(EdgePath({LineEdge(3, 6, 1, 6), EllipseEdge("0", "90", true), ArcEdge(0, 2, 1, 180, 360),
                                SplineEdge(true), LineEdge(3, 1, 3, 6)})));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->m_loops.size(), 1u);
    const DxfHatchLoop& loop = h->m_loops[0];
    const Points straight = PointsOf(DxfHatchLoop{loop.m_points, {}, false});
    const Points want = {{3, 6, 0}, {1, 6, 0}, {1, 2, 0}, {3, 6, 0}};
    ASSERT_EQ(straight.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
        for (size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(straight[k][j], want[k][j], 1e-12) << k << " " << j;
    ASSERT_EQ(loop.m_curves.size(), 2u);
    EXPECT_EQ(loop.m_curves[0].m_at, 2u);
    EXPECT_EQ(loop.m_curves[0].m_edge.m_kind, DxfHatchCurve::kEllipticArc);
    EXPECT_NEAR(loop.m_curves[0].m_endBulge, 1.0, 1e-12);
    EXPECT_EQ(loop.m_curves[1].m_at, 3u);
    EXPECT_EQ(loop.m_curves[1].m_edge.m_kind, DxfHatchCurve::kSpline);

    const Points p = PointsOf(loop);
    const size_t spline = loop.m_curves[1].m_edge.Points().size();
    // The quarter's start and the line back's start repeat the points before them: they are not added.
    ASSERT_EQ(p.size(), 2 + 32 + 1 + spline + 1);
    EXPECT_EQ(p[1], (Points::value_type{1, 6, 0}));
    EXPECT_NEAR(p[33][0], -1, 1e-12);  // the quarter's end, where the half circle starts
    EXPECT_NEAR(p[33][1], 2, 1e-12);
    EXPECT_NEAR(p[33][2], 1.0, 1e-12);
    EXPECT_NEAR(p[34][0], 1, 1e-12);  // the half circle's end
    EXPECT_NEAR(p[34][1], 2, 1e-12);
    EXPECT_EQ(p[35], (Points::value_type{0, 0, 0}));  // the spline's start
    EXPECT_NEAR(p[p.size() - 2][0], 3, 1e-12);
    EXPECT_NEAR(p[p.size() - 2][1], 1, 1e-12);
    EXPECT_EQ(p.back(), (Points::value_type{3, 6, 0}));
    for (size_t i = 1; i < p.size(); ++i)
        EXPECT_FALSE(std::fabs(p[i][0] - p[i - 1][0]) <= 1e-7 && std::fabs(p[i][1] - p[i - 1][1]) <= 1e-7) << i;
}

TEST(DxfHatchReadTest, PatternFields) {
    Reader reader({});
    const CDxfEntHatch* h = ReadHatch(reader, Hatch(PolylinePath({{0, 0}, {1, 0}, {1, 1}}, false, true), "3"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_kind, kDxfHatch);
    EXPECT_EQ(h->m_pattern, u"ANSI31");
    EXPECT_FALSE(h->m_solid);
    EXPECT_TRUE(h->m_associative);
    EXPECT_EQ(h->m_loopCount, 3);
    EXPECT_EQ(h->m_hatchStyle, 1);
    EXPECT_EQ(h->m_patternType, 1);
    EXPECT_EQ(h->m_patternAngle, 45.0);  // degrees, as read
    EXPECT_EQ(h->m_patternScale, 2.5);
    EXPECT_TRUE(h->m_patternDouble);
    EXPECT_EQ(h->m_patternLines, 1);
    EXPECT_EQ(h->m_extrusion, (DxfPoint{0, 0, 1}));
    ASSERT_EQ(h->m_loops.size(), 1u);  // the seed point after the path is dropped
    EXPECT_EQ(h->m_loops[0].Outline().size(), 3u);

    const CDxfEntHatch* solid = ReadHatch(reader, {{2, "SOLID"}, {70, "1"}, {2, std::string(300, 'P')}});
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->m_solid);
    EXPECT_EQ(solid->m_pattern, std::u16string(254, u'P'));
}

TEST(DxfHatchReadTest, HatchWithoutPathsHasTheDefaults) {
    Reader reader({});
    const CDxfEntHatch* h = ReadHatch(reader, {{8, "0"}});
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->m_loops.empty());
    EXPECT_TRUE(h->m_pattern.empty());
    EXPECT_EQ(h->m_patternScale, 1.0);
    EXPECT_EQ(h->m_patternAngle, 0.0);
    EXPECT_FALSE(h->m_solid || h->m_associative || h->m_patternDouble);
    EXPECT_EQ(h->m_loopCount + h->m_hatchStyle + h->m_patternType + h->m_patternLines, 0);
}

TEST(DxfHatchReadTest, SourceBoundaryReferencesDoNotReplaceTheOwner) {
    Reader reader({});
    CDxfBlock* paper = reader.r.AddBlock(u"*Paper_Space");  // handle 0x20
    CDxfBlock* other = reader.r.AddBlock(u"B");             // handle 0x21
    Groups path = PolylinePath({{0, 0}, {1, 0}, {1, 1}}, false, true);
    path.pop_back();  // the path's 97 0
    path.insert(path.end(), {{97, "2"}, {330, "21"}, {330, "5A"}});
    Groups groups = {{5, "80"}, {330, "20"}, {100, "AcDbEntity"}, {8, "0"}, {2, "SOLID"}, {70, "1"}, {91, "1"}};
    groups.insert(groups.end(), path.begin(), path.end());
    groups.insert(groups.end(), {{75, "0"}, {76, "1"}, {98, "0"}});
    reader.r.m_groups.Load(dxf_entity_read::GroupText(Entity("HATCH", groups)));
    reader.r.m_cursor = reader.r.FirstGroup();
    ASSERT_TRUE(reader.ReadOne());
    EXPECT_TRUE(reader.Model().empty());
    EXPECT_TRUE(other->m_entities.empty());
    ASSERT_EQ(paper->m_entities.size(), 1u);
    const auto* h = dynamic_cast<const CDxfEntHatch*>(paper->m_entities[0].get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_owner, paper);
    EXPECT_EQ(h->m_handle, 0x80u);
    ASSERT_EQ(h->m_loops.size(), 1u);
    EXPECT_TRUE(h->m_loops[0].m_closed);

    // A 330 that is no source reference still names the owner.
    Reader later({});
    CDxfBlock* block = later.r.AddBlock(u"B");
    later.r.m_groups.Load(dxf_entity_read::GroupText(
        Entity("HATCH", {{97, "1"}, {330, "77"}, {8, "0"}, {330, std::string("20")}})));
    later.r.m_cursor = later.r.FirstGroup();
    ASSERT_TRUE(later.ReadOne());
    EXPECT_EQ(block->m_entities.size(), 1u);
}

}  // namespace dxf_entity_read_hatch_test
