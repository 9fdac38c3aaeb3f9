// The polyline offset: the methods of the fit kinds on a table of exact cases, loop and spike removal, the
// new polyline's properties, and the results against shapely's offset of the same outline.

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "database/layer.h"
#include "foundation/geometry/arc.h"
#include "entities/linear/polyline_offset_curve.h"
#include "polyline_edit_support.h"
#include "polyline_test_support.h"

namespace {

struct ExpVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};

std::vector<VzDbPolyline*> Results(int count, VzDbEntity* first) {
    std::vector<VzDbPolyline*> out;
    for (VzDbEntity* e = first; e && static_cast<int>(out.size()) < count; e = e->owner->NextEntity(e))
        out.push_back(static_cast<VzDbPolyline*>(e));
    return out;
}

void ExpectVertices(const VzDbPolyline* pl, const std::vector<ExpVertex>& expected, const std::string& label) {
    ASSERT_EQ(pl->vertexCount, static_cast<int32_t>(expected.size())) << label;
    const VzVertex* v = pl->FirstVertex();
    for (size_t i = 0; i < expected.size(); ++i, v = v->Next()) {
        EXPECT_NEAR(v->x, expected[i].x, 1e-9) << label << " vertex " << i;
        EXPECT_NEAR(v->y, expected[i].y, 1e-9) << label << " vertex " << i;
        EXPECT_NEAR(v->bulge, expected[i].bulge, 1e-9) << label << " vertex " << i;
    }
}

// Points of the polyline's outline with each bulge arc cut into `perArc` chords, for shapely.
std::vector<CGePoint> Outline(const std::vector<PlVertexSpec>& vs, bool closed, int perArc) {
    std::vector<CGePoint> out;
    const size_t n = vs.size();
    for (size_t i = 0; i < n; ++i) {
        const CGePoint a{vs[i].x, vs[i].y};
        out.push_back(a);
        if (i + 1 == n && !closed)
            break;
        const CGePoint b{vs[(i + 1) % n].x, vs[(i + 1) % n].y};
        CGeArc arc;
        if (vs[i].bulge == 0.0 || !arc.FromStartBulgeEnd(a, vs[i].bulge, b))
            continue;
        for (int k = 1; k < perArc; ++k) {
            const double t = arc.startAngle + arc.sweep * k / perArc;
            out.push_back(CGePoint{arc.cx + arc.radius * std::cos(t), arc.cy + arc.radius * std::sin(t)});
        }
    }
    return out;
}

std::vector<PlVertexSpec> SpecsOf(const VzDbPolyline* pl) {
    std::vector<PlVertexSpec> out;
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
        out.push_back(PlVertexSpec{v->x, v->y, v->bulge});
    return out;
}

std::string PyPoints(const std::vector<CGePoint>& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
    return s + "]";
}

}  // namespace

// The exact cases of the segment offset: corners meeting, a closed square starting at its first joint,
// collinear segments, a bulge too small for an arc, arcs growing, shrinking and vanishing.
TEST_F(PolylineTest, SegmentOffsetTable) {
    struct Case {
        const char* label;
        std::vector<PlVertexSpec> vs;
        bool closed;
        double d;
        std::vector<ExpVertex> expected;  // empty: nothing made
    } cases[] = {
        {"corner right", {{0, 0}, {10, 0}, {10, 10}}, false, 1, {{0, -1}, {11, -1}, {11, 10}}},
        {"corner left", {{0, 0}, {10, 0}, {10, 10}}, false, -1, {{0, 1}, {9, 1}, {9, 10}}},
        {"square outside", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 1, {{11, -1}, {11, 11}, {-1, 11}, {-1, -1}}},
        {"square inside", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, -2, {{8, 2}, {8, 8}, {2, 8}, {2, 2}}},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, false, 1, {{0, -1}, {5, -1}, {10, -1}}},
        {"tiny bulge", {{0, 0}, {10, 0, 0.0005}, {20, 0}, {20, 10}}, false, 1, {{0, -1}, {21, -1}, {21, 10}}},
        {"clockwise arc shrinks", {{0, 0, -1}, {4, 0}}, false, 1, {{1, 0, -1}, {3, 0}}},
        {"clockwise arc vanishes", {{0, 0, -1}, {4, 0}}, false, 3, {}},
        {"counter-clockwise arc grows", {{0, 0, 1}, {4, 0}}, false, 1, {{-1, 0, 1}, {5, 0}}},
        // Arc then tangent line: they touch where the arc ends.
        {"arc then line", {{0, 0, -1}, {4, 0}, {4, -5}}, false, 1, {{1, 0, -1}, {3, 0}, {3, -5}}},
        {"circle of two arcs", {{0, 0, 1}, {10, 0, 1}}, true, 1, {{11, 0, 1}, {-1, 0, 1}}},
        {"circle of two arcs inside", {{0, 0, 1}, {10, 0, 1}}, true, -4, {{6, 0, 1}, {4, 0, 1}}},
        // A full reversal is joined by a half turn ahead of the corner.
        {"reversal", {{0, 0}, {10, 0}, {5, 0}}, false, 1, {{0, -1}, {10, -1, 1}, {10, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline(c.vs, kFitBulge, c.closed);
        const size_t before = ms->EntityCount();
        int count = -1;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(pl->Offset(c.d, count, first)) << c.label;
        if (c.expected.empty()) {
            EXPECT_EQ(count, 0) << c.label;
            EXPECT_EQ(first, nullptr) << c.label;
            EXPECT_EQ(ms->EntityCount(), before) << c.label;
            continue;
        }
        ASSERT_EQ(count, 1) << c.label;
        auto* off = static_cast<VzDbPolyline*>(first);
        EXPECT_EQ(off->IsClosed(), c.closed) << c.label;
        EXPECT_EQ(off->fit, kFitBulge) << c.label;
        ExpectVertices(off, c.expected, c.label);
        EXPECT_EQ(pl->vertexCount, static_cast<int32_t>(c.vs.size())) << c.label << ": source unchanged";
    }
}

// Inward offsets larger than the shape: a square, a circle made of two arcs and a narrow strip leave
// nothing (true, count 0) instead of an inverted copy; a dumbbell splits into its two lobes.
TEST_F(PolylineTest, SegmentOffsetLargerThanTheShape) {
    struct Case {
        const char* label;
        std::vector<PlVertexSpec> vs;
        double d;
        int count;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -6, 0},
        {"square far", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1e6, 0},
        {"square farthest", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1e99, 0},
        {"circle", {{0, 0, 1}, {10, 0, 1}}, -7, 0},
        {"strip", {{0, 0}, {100, 0}, {100, 1}, {0, 1}}, -0.6, 0},
        {"dumbbell",
         {{0, 0}, {10, 0}, {10, 4}, {12, 4}, {12, 0}, {22, 0}, {22, 10}, {12, 10}, {12, 6}, {10, 6}, {10, 10}, {0, 10}},
         -2, 2},
    };
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline(c.vs, kFitBulge, true);
        int count = -1;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(pl->Offset(c.d, count, first)) << c.label;
        EXPECT_EQ(count, c.count) << c.label;
        for (VzDbPolyline* r : Results(count, first)) {
            EXPECT_TRUE(r->IsClosed()) << c.label;
            EXPECT_EQ(r->vertexCount, 4) << c.label;  // each lobe is a square
        }
    }
}

TEST_F(PolylineTest, OffsetOfAConcaveNotchLeavesNoLoop) {
    // The notch is 1 wide: offset by 2 into it, the pieces of its sides cross; what is left runs straight.
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0}, {10, -5}, {11, -5}, {11, 0}, {20, 0}});
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(pl->Offset(-2, count, first));
    ASSERT_EQ(count, 1);
    ExpectVertices(static_cast<VzDbPolyline*>(first), {{0, 2}, {20, 2}}, "notch");
}

TEST_F(PolylineTest, SpikeRemovalKeepsArcsAndRunsInOnePass) {
    // Open: the ends stay; the spike at (10, 0) goes, then (5, 0) is a spike of the new neighbours and goes.
    VzOffsetCurve open{{{{0, 0}}, {{5, 0}}, {{10, 0}}, {{4, 0.001}}, {{4, 5}}}, false};
    RemoveOffsetSpikes(open);
    ASSERT_EQ(open.v.size(), 3u);
    EXPECT_EQ(open.v[1].p.x, 4);
    // A bulge is real geometry: a half circle back to where it came from is no spike.
    VzOffsetCurve arc{{{{0, 0}}, {{10, 0}, 1.0}, {{0, 0.0}}}, false};
    arc.v[2].p = CGePoint{0, 0};
    RemoveOffsetSpikes(arc);
    EXPECT_EQ(arc.v.size(), 3u);
    // Closed: the seam is tested both ways; a doubled vertex is merged.
    VzOffsetCurve ring{{{{0, 0}}, {{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}, {{0, -3}}}, true};
    RemoveOffsetSpikes(ring);
    ASSERT_EQ(ring.v.size(), 4u);
    EXPECT_EQ(ring.v.back().p.y, 10);
    VzOffsetCurve front{{{{0, -3}}, {{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true};
    RemoveOffsetSpikes(front);
    ASSERT_EQ(front.v.size(), 4u);
    EXPECT_EQ(front.v[0].p.y, 0);
}

TEST_F(PolylineTest, VertexOffsetOfFitKinds) {
    // Cubic: the control polygon moves, the fit kind and flags stay.
    VzDbPolyline* cubic = Pline({{0, 0}, {10, 0}, {10, 10}}, kFitCubic);
    cubic->plineFlags |= kPlineHasEndAngle;
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(cubic->Offset(1, count, first));
    ASSERT_EQ(count, 1);
    auto* off = static_cast<VzDbPolyline*>(first);
    EXPECT_EQ(off->fit, kFitCubic);
    EXPECT_EQ(off->plineFlags & kPlineHasEndAngle, kPlineHasEndAngle);
    ExpectVertices(off, {{0, -1}, {11, -1}, {11, 10}}, "cubic");

    // Round kind: the corner radius grows on the outside, shrinks (to no less than 0) on the inside.
    struct {
        double d;
        double radius;
    } round[] = {{1, 3}, {-1, 1}, {-3, 0}};
    for (const auto& r : round) {
        VzDbPolyline* pl = Pline({{0, 0, 0.5}, {10, 0, 2}, {10, 10, 0.5}}, kFitRound);
        pl->plineFlags |= kPlineConstRadius;
        pl->GetVertex(1)->z = 7;
        ASSERT_TRUE(pl->Offset(r.d, count, first));
        off = static_cast<VzDbPolyline*>(first);
        EXPECT_EQ(off->fit, kFitRound);
        EXPECT_EQ(off->plineFlags & kPlineConstRadius, 0u);
        EXPECT_EQ(off->GetVertex(1)->bulge, r.radius) << r.d;
        EXPECT_EQ(off->GetVertex(0)->bulge, 0.5) << "end vertices keep their value";
        EXPECT_EQ(off->GetVertex(1)->z, 7);
    }
}

TEST_F(PolylineTest, OffsetRefusesLockedAndShortPolylinesAndCopiesProperties) {
    VzDbPolyline* pl = Pline({{0, 0, 0.3}, {10, 0}, {10, 10}});
    pl->GetVertex(1)->z = 4;
    pl->color = 3;
    const size_t before = ms->EntityCount();
    int count = 0;
    VzDbEntity* first = nullptr;
    pl->GetLayer()->SetLocked(true);
    EXPECT_FALSE(pl->Offset(1, count, first));
    pl->GetLayer()->SetLocked(false);
    drawing->locked = 1;
    EXPECT_FALSE(pl->Offset(1, count, first));
    drawing->locked = 0;
    EXPECT_FALSE(pl->Offset(std::nan(""), count, first));
    EXPECT_FALSE(pl->Offset(-1e300, count, first));
    EXPECT_FALSE(Pline({{0, 0}})->Offset(1, count, first));
    EXPECT_EQ(ms->EntityCount(), before + 1);

    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY});
    ASSERT_TRUE(pl->Offset(1, count, first));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    auto* off = static_cast<VzDbPolyline*>(first);
    EXPECT_EQ(off->color, 3u);
    EXPECT_EQ(off->GetVertex(1)->z, 4);
    EXPECT_GT(off->extentsSize, 0.0);
}

// The offset is one undo step of additions only (one per polyline made, no vertex records); undo takes the
// new polylines away and redo brings them back with the same vertices.
TEST_F(PlineEditTest, OffsetIsOneUndoStepOfAdditions) {
    VzDbPolyline* pl = Closed({{0, 0}, {10, 0}, {10, 4}, {12, 4}, {12, 0}, {22, 0}, {22, 10}, {12, 10}, {12, 6},
                               {10, 6}, {10, 10}, {0, 10}});
    const size_t live = ms->LiveEntityCount();
    int count = 0;
    VzDbEntity* first = nullptr;
    Begin();
    ASSERT_TRUE(pl->Offset(-2, count, first));
    End();
    ASSERT_EQ(count, 2);
    EXPECT_EQ(RecordKinds(), (std::vector<int32_t>{kUndoAddEntity, kUndoAddEntity}));
    std::vector<std::vector<XY>> made;
    for (VzDbPolyline* r : Results(count, first))
        made.push_back(VertexPoints(*r));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(ms->LiveEntityCount(), live);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(ms->LiveEntityCount(), live + 2);
    std::vector<std::vector<XY>> back;
    for (VzDbPolyline* r : Results(count, first))
        back.push_back(VertexPoints(*r));
    EXPECT_EQ(back, made);
}

// Open and closed, convex, concave, self-touching and bulge polylines, both sides, against shapely's offset
// of the same outline (arcs cut into 512 chords: the outlines agree to 1e-3). Straight corners are mitred on
// both sides; the bulge cases join tangentially or meet at concave corners, where both offsets agree (at a
// convex corner of an arc the offset joins round, shapely's mitre does not).
TEST_F(PolylineTest, SegmentOffsetMatchesShapely) {
    if (!HasPythonModule("shapely"))
        GTEST_FAIL() << "no shapely for the system python";
    struct Case {
        const char* label;
        std::vector<PlVertexSpec> vs;
        bool closed;
        double d;
    };
    const std::vector<PlVertexSpec> zig{{0, 0}, {4, 3}, {8, 0}, {12, 3}, {16, 0}};
    const std::vector<PlVertexSpec> convex{{0, 0}, {10, 0}, {14, 5}, {8, 11}, {-2, 7}};
    const std::vector<PlVertexSpec> concave{{0, 0}, {12, 0}, {12, 9}, {7, 9}, {7, 3}, {4, 3}, {4, 9}, {0, 9}};
    // Touches itself at (5, 5): two squares sharing a corner, run as one closed outline.
    const std::vector<PlVertexSpec> touching{{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}};
    // A slot: straight sides joined by half circles (tangent), and a bulge bay at a concave corner.
    const std::vector<PlVertexSpec> slot{{0, 0}, {10, 0, 1}, {10, 6}, {0, 6, 1}};
    // A bump out of the bottom side: concave corners on the outside, where the arc and the lines meet.
    const std::vector<PlVertexSpec> bump{{0, 0}, {4, 0, 0.4}, {10, 0}, {14, 0}, {14, 8}, {0, 8}};
    const std::vector<PlVertexSpec> hook{{0, 0}, {10, 0, 1}, {10, 4}, {2, 4}};
    const Case cases[] = {
        {"zigzag right", zig, false, 0.5},     {"zigzag left", zig, false, -0.5},
        {"zigzag deep", zig, false, 2.5},      {"convex out", convex, true, 1.5},
        {"convex in", convex, true, -2},       {"concave out", concave, true, 1},
        {"concave in", concave, true, -1.2},   {"concave open", concave, false, -1.2},
        {"touching out", touching, true, 1},   {"touching in", touching, true, -1},
        {"slot out", slot, true, 1},           {"slot in", slot, true, -2},
        {"bump out", bump, true, 1},           {"concave split", concave, true, -2},
        {"touching far in", touching, true, -2},
        {"hook right", hook, false, 0.5},      {"hook left", hook, false, -1},
        {"hook collapses", hook, false, -1.5},
    };
    std::string script =
        "from shapely.geometry import LineString, LinearRing, Point, Polygon, MultiLineString\n"
        "from shapely.ops import unary_union\n"
        "def check(src, closed, d, ours, closedFlags):\n"
        "    if closed:\n"
        "        ring = LinearRing(src)\n"
        "        theirs = Polygon(src).buffer(d if ring.is_ccw else -d, join_style=2, mitre_limit=100).boundary\n"
        "    else:\n"
        "        theirs = LineString(src).parallel_offset(abs(d), 'right' if d > 0 else 'left', join_style=2,\n"
        "                                                 mitre_limit=100)\n"
        "    parts = [LinearRing(p) if c else LineString(p) for p, c in zip(ours, closedFlags)]\n"
        "    simple = all(p.is_simple for p in parts)\n"
        "    mine = MultiLineString([list(p.coords) for p in parts]) if parts else None\n"
        "    n = 0 if theirs.is_empty else (len(theirs.geoms) if hasattr(theirs, 'geoms') else 1)\n"
        "    h = 0.0 if mine is None and theirs.is_empty else (mine.hausdorff_distance(theirs) if mine else 1e9)\n"
        "    source = LinearRing(src) if closed else LineString(src)\n"
        "    nearest = min([source.distance(Point(q)) for p in parts for q in p.coords], default=abs(d))\n"
        "    print(n, len(parts), repr(theirs.length), repr(mine.length if mine else 0.0), repr(h),\n"
        "          1 if simple else 0, repr(nearest - abs(d)))\n";
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline(c.vs, kFitBulge, c.closed);
        int count = 0;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(pl->Offset(c.d, count, first)) << c.label;
        std::string ours = "[", flags = "[";
        for (VzDbPolyline* r : Results(count, first)) {
            ours += PyPoints(Outline(SpecsOf(r), r->IsClosed(), 512)) + ",";
            flags += r->IsClosed() ? "True," : "False,";
        }
        script += "check(" + PyPoints(Outline(c.vs, c.closed, 512)) + "," + (c.closed ? "True" : "False") + "," +
                  PyNum(c.d) + "," + ours + "]," + flags + "])\n";
    }
    const std::string out = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(out);
    ASSERT_EQ(v.size(), 7 * std::size(cases)) << out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double* r = &v[7 * i];
        const char* label = cases[i].label;
        EXPECT_EQ(r[0], r[1]) << label << ": piece count";
        EXPECT_NEAR(r[2], r[3], 1e-3) << label << ": length";
        EXPECT_LT(r[4], 1e-3) << label << ": distance to shapely's offset";
        EXPECT_EQ(r[5], 1) << label << ": a loop is left";
        EXPECT_GT(r[6], -1e-3) << label << ": a vertex nearer to the source than the distance";
    }
}

// Random star-shaped outlines (some sides bulged), open and closed, offset to both sides by distances up to
// larger than the shape: never a loop and never a point nearer to the source than the distance
// (the outlines cut into chords for the check: 1e-2 of slack).
TEST_F(PolylineTest, RandomOffsetsLeaveNoLoops) { RandomOffsets(60); }

// More of them: among these, distances larger than a narrow part of the outline, where a piece runs into
// the region within the distance of a segment across the part of that segment's offset that its neighbours
// trimmed away.
TEST_F(PolylineTest, RandomOffsetsLeaveNoLoopsWide) { RandomOffsets(300); }

void PolylineTest::RandomOffsets(int cases) {
    if (!HasPythonModule("shapely"))
        GTEST_FAIL() << "no shapely for the system python";
    std::mt19937 random(2023);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string script =
        "from shapely.geometry import LineString, LinearRing, Point\n"
        "def check(src, closed, d, ours, closedFlags):\n"
        "    source = LinearRing(src) if closed else LineString(src)\n"
        "    if not source.is_simple:\n"
        "        print(1, 0.0)\n"
        "        return\n"
        "    parts = [LinearRing(p) if c else LineString(p) for p, c in zip(ours, closedFlags)]\n"
        "    simple = all(p.is_simple for p in parts)\n"
        "    nearest = min([source.distance(Point(q)) for p in parts for q in p.coords], default=abs(d))\n"
        "    print(1 if simple else 0, repr(nearest - abs(d)))\n";
    std::vector<std::string> shown;  // each case as distance, closed flag and x, y, bulge of each vertex
    for (int c = 0; c < cases; ++c) {
        const int n = 4 + static_cast<int>(unit(random) * 9);
        std::vector<PlVertexSpec> vs;
        for (int i = 0; i < n; ++i) {
            const double angle = 2.0 * std::numbers::pi * (i + 0.8 * unit(random)) / n;
            const double radius = 3.0 + 7.0 * unit(random);
            const double bulge = unit(random) < 0.3 ? 0.3 * (unit(random) - 0.5) : 0.0;
            vs.push_back(PlVertexSpec{radius * std::cos(angle), radius * std::sin(angle), bulge});
        }
        const bool closed = c % 2 == 0;
        const double sign = unit(random) < 0.5 ? -1.0 : 1.0;
        const double share = unit(random);
        const double d = sign * (0.2 + 6.0 * share * unit(random));
        shown.push_back(PyNum(d) + (closed ? " 1" : " 0"));
        for (const PlVertexSpec& s : vs)
            shown.back() += " " + PyNum(s.x) + " " + PyNum(s.y) + " " + PyNum(s.bulge);
        VzDbPolyline* pl = Pline(vs, kFitBulge, closed);
        int count = 0;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(pl->Offset(d, count, first)) << shown.back();
        std::string ours = "[", flags = "[";
        for (VzDbPolyline* r : Results(count, first)) {
            ours += PyPoints(Outline(SpecsOf(r), r->IsClosed(), 64)) + ",";
            flags += r->IsClosed() ? "True," : "False,";
        }
        script += "check(" + PyPoints(Outline(vs, closed, 64)) + "," + (closed ? "True" : "False") + "," + PyNum(d) +
                  "," + ours + "]," + flags + "])\n";
    }
    const std::string out = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(out);
    ASSERT_EQ(v.size(), 2u * cases) << out;
    for (int c = 0; c < cases; ++c) {
        EXPECT_EQ(v[2 * c], 1) << shown[c] << ": a loop is left";
        if (std::fabs(ParseNumbers(shown[c])[0]) < 3.0)
            EXPECT_GT(v[2 * c + 1], -1e-2) << shown[c] << ": a point nearer to the source than the distance";
    }
}
