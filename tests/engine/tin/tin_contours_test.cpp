// Contour lines and colour fill of a surface: the lines compared with matplotlib's tricontour of the same
// triangles and checked to lie at their height on the triangles; the fill bands, their colours and their
// outlines, which shapely finds covering the surface without gaps or overlaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "foundation/vz_stream.h"
#include "tin/qy_tin.h"
#include "support/sanitizer_build.h"
#include "tin/tin_color_fill.h"
#include "tin/tin_contours.h"
#include "tin_shapes_check.h"
#include "support/cpu_time.h"

namespace tin_contours_test {

// Builds surfaces from seeded or hand-written points, asks them for isolines or fill bands, and
// compares the results with outside tools, barycentric arithmetic or figures worked out by hand.
// MakeHill uses this height formula for irregular surfaces, while MakeSurface gives full control
// of corners and triangles. A finished isoline carries its height in carriedValue and its major
// mark in carriedFlag; a fill piece carries its band's index in userValue. Triangles exist and the
// surface's extents are refreshed before lines are made, BuildFillRanges runs before
// BuildFillOutlines, and the TinFill lookups are asked between TinFillBegin and TinFillEnd.
double HillHeight(double x, double y) { return 10 + 5 * std::sin(x / 15) * std::cos(y / 20) + 0.1 * x; }

// Random points over 100 x 100 on a smooth hill, triangulated.
void MakeHill(CQyTIN& tin, int n, unsigned seed) {
    // The generator's sequence is fixed by the standard, but the distribution's mapping is not, so
    // coordinates may differ between standard libraries. Tests on this hill therefore check
    // properties and not fixed coordinates.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 100);
    tin.GetDefaultPtype();
    for (int i = 0; i < n; ++i) {
        // The two declarators are evaluated in order, so x takes the first draw and y the second.
        // Passing both draws as arguments of one call would leave that order open.
        const double x = u(rng), y = u(rng);
        tin.AddPoint(x, y, HillHeight(x, y));
    }
    // A failed ASSERT in a helper returns from the helper alone; the calling test would run on
    // with an unfinished surface and fail further down.
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    tin.UpdateTriangles();
}

// A surface of the given points (x, y, z) and triangles (indices).
void MakeSurface(CQyTIN& tin, const std::vector<std::array<double, 3>>& pts, const std::vector<std::array<int, 3>>& tris) {
    tin.GetDefaultPtype();
    std::vector<CTinPoint*> p;
    // AddPoint's results are kept in input order, so index i in a triangle means row i of pts. The
    // indices are not range-checked.
    for (const auto& q : pts) p.push_back(tin.AddPoint(q[0], q[1], q[2]));
    for (const auto& t : tris) tin.AddTriangle(p[t[0]], p[t[1]], p[t[2]], false);
    tin.UpdateTriangles();
}

// The pointers are borrowed from tin.isolines and come in list order. A test that makes the lines
// again collects them again instead of keeping the earlier result.
std::vector<const CItemPline*> Lines(const CQyTIN& tin) {
    std::vector<const CItemPline*> out;
    for (auto* o = tin.isolines.GetFirst(); o; o = o->GetNextItem()) out.push_back(static_cast<const CItemPline*>(o));
    return out;
}

// Writes points, triangles and lines as flat arrays of doubles, so that matplotlib contours
// exactly the triangles the engine used and a different triangulation cannot cause a difference.
TEST(TinContours, LinesMatchMatplotlibsTricontourOfTheSameTriangles) {
    CQyTIN tin;
    MakeHill(tin, 400, 11);
    ASSERT_TRUE(tin.SetIsolineStep(0.75));
    const size_t made = tin.MakeIsolines(nullptr, nullptr);
    // Guards against a pass on next to nothing, since the loops below accept an empty list of
    // lines.
    ASSERT_GT(made, 10u);

    std::unordered_map<const CTinPoint*, double> index;
    std::vector<double> pts, tris, lines;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        // Since C++17 the right side is evaluated first, so size() is read before index[p] inserts
        // its entry: the first point gets 0, the second 1. The numbers are doubles because the
        // exchange file holds nothing else.
        index[p] = static_cast<double>(index.size());
        pts.insert(pts.end(), {p->x, p->y, p->z});
    }
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        // Every corner has to be in tin.points already: operator[] would quietly add an unknown
        // one with index 0 and send a wrong triangle.
        tris.insert(tris.end(), {index[t->p1], index[t->p2], index[t->p3]});
    }
    std::set<double> levels;
    for (const CItemPline* l : Lines(tin)) {
        // The set compares doubles exactly, so all lines of one level need the identical
        // carriedValue. Two values differing in the last bit would count as two levels and fail
        // the size check.
        levels.insert(l->carriedValue);
        // Each line is a header of height, closed flag and vertex count, followed by its x, y
        // pairs. The count tells the reader where the next header starts: a line of 3 vertices
        // takes 3 + 6 = 9 numbers.
        lines.insert(lines.end(), {l->carriedValue, l->IsClosed() ? 1.0 : 0.0, static_cast<double>(l->Count())});
        for (const CGeVertex* v = l->First(); v; v = v->Next()) lines.insert(lines.end(), {v->x, v->y});
    }
    // The levels: every multiple of the step within the heights.
    std::set<double> expected;
    // Rounding up gives the first multiple not below the lowest point: a zmin of 5.2 gives k = 7
    // and the level 5.25. The 0.75 here has to match the step set above.
    for (int k = static_cast<int>(std::ceil(tin.zmin / 0.75)); k * 0.75 <= tin.zmax; ++k) expected.insert(k * 0.75);
    // Equal sizes are asserted first because the next loop tests only the first iterator for its
    // end.
    ASSERT_EQ(levels.size(), expected.size());
    for (auto a = levels.begin(), b = expected.begin(); a != levels.end(); ++a, ++b) EXPECT_NEAR(*a, *b, 1e-9);

    const std::vector<double> r = RunShapesCheck("contours", {WriteCheckDoubles("iso_points.bin", pts),
                                                              WriteCheckDoubles("iso_tris.bin", tris),
                                                              WriteCheckDoubles("iso_lines.bin", lines)});
    // The answer holds four numbers per level: the level, a deviation that must be almost zero,
    // and two amounts that must agree to one part in a million.
    ASSERT_EQ(r.size(), 4 * levels.size()) << "matplotlib did not answer";
    for (size_t i = 0; i < r.size(); i += 4) {
        EXPECT_LT(r[i + 1], 1e-6) << "level " << r[i];
        EXPECT_NEAR(r[i + 2], r[i + 3], 1e-6 * r[i + 3]) << "level " << r[i];
    }
}

// Where a vertex of a line lies: on some edge of the surface, at the level by the edge's linear heights.
TEST(TinContours, EveryVertexAndSegmentLiesAtItsLevelOnTheTriangles) {
    CQyTIN tin;
    MakeHill(tin, 120, 5);
    ASSERT_TRUE(tin.SetIsolineStep(0.5));
    ASSERT_GT(tin.MakeIsolines(nullptr, nullptr), 5u);
    std::vector<const CTinTrian*> tris;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) tris.push_back(static_cast<const CTinTrian*>(o));

    // Projects the point onto every edge, with f as the fraction along it, and accepts an edge
    // that passes through the point and has the right height there. On an edge rising from 0.5 to
    // 3, level 1 lies at f = 0.5 / 2.5 = 0.2.
    auto onEdgeAtLevel = [&](double x, double y, double level) {
        for (const CTinTrian* t : tris) {
            const CTinPoint* c[3] = {t->p1, t->p2, t->p3};
            for (int e = 0; e < 3; ++e) {
                const CTinPoint* a = c[e];
                const CTinPoint* b = c[(e + 1) % 3];
                // An edge of no length makes f 0 / 0, a NaN. The comparisons below are then all
                // false, so such an edge is never accepted.
                const double dx = b->x - a->x, dy = b->y - a->y, len2 = dx * dx + dy * dy;
                const double f = ((x - a->x) * dx + (y - a->y) * dy) / len2;
                // The small slack admits a vertex that lies on a corner and rounds to just outside
                // 0 .. 1.
                if (f < -1e-12 || f > 1 + 1e-12) continue;
                if (std::hypot(a->x + f * dx - x, a->y + f * dy - y) > 1e-9) continue;
                if (std::fabs(a->z + f * (b->z - a->z) - level) < 1e-9) return true;
            }
        }
        return false;
    };
    // The height of the surface at a point of a triangle, by its barycentric weights.
    auto heightIn = [&](double x, double y, double& z) {
        for (const CTinTrian* t : tris) {
            const CTinPoint *a = t->p1, *b = t->p2, *c = t->p3;
            // Twice the signed area of the triangle. The weights' numerators change sign with it,
            // so either winding gives the same weights. For corners (0,0), (10,0), (0,10) and the
            // point (2,3), d is 100 and the weights are 0.5, 0.2 and 0.3.
            const double d = (b->y - c->y) * (a->x - c->x) + (c->x - b->x) * (a->y - c->y);
            const double wa = ((b->y - c->y) * (x - c->x) + (c->x - b->x) * (y - c->y)) / d;
            const double wb = ((c->y - a->y) * (x - c->x) + (a->x - c->x) * (y - c->y)) / d;
            const double wc = 1 - wa - wb;
            // The slack accepts points on an edge. Whichever of two neighbours is found first does
            // not matter, as both give the same height along their shared edge.
            if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9) continue;
            z = wa * a->z + wb * b->z + wc * c->z;
            return true;
        }
        return false;
    };
    size_t checked = 0;
    for (const CItemPline* l : Lines(tin)) {
        for (const CGeVertex* v = l->First(); v; v = v->Next()) {
            ASSERT_TRUE(onEdgeAtLevel(v->x, v->y, l->carriedValue)) << v->x << ", " << v->y << " level " << l->carriedValue;
            // A closed line does not repeat its first vertex, so its last segment is formed by
            // going back to First(). An open line has no segment after its last vertex.
            const CGeVertex* w = v->Next() ? v->Next() : (l->IsClosed() ? l->First() : nullptr);
            if (!w) continue;
            double z = 0;
            // Correct ends are not enough: a segment that jumped over a triangle could have both
            // ends at the level and still leave the surface's level line between them. The
            // midpoint exposes that.
            ASSERT_TRUE(heightIn((v->x + w->x) / 2, (v->y + w->y) / 2, z));
            EXPECT_NEAR(z, l->carriedValue, 1e-9);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100u);
}

// Two triangles over the unit square with heights 0.5 .. 7.2.
void MakeSquare(CQyTIN& tin) {
    // Both triangles share the diagonal from (0,0) to (10,10), which holds the lowest and the
    // highest point. A level between them crosses it once, so each gives a single open line.
    MakeSurface(tin, {{0, 0, 0.5}, {10, 0, 3}, {10, 10, 7.2}, {0, 10, 4}}, {{0, 1, 2}, {0, 2, 3}});
}

// Lines of the same level collapse into one entry, whose flag is that of the last line in the
// list.
std::map<double, bool> LevelsAndMajors(const CQyTIN& tin) {
    std::map<double, bool> out;
    for (const CItemPline* l : Lines(tin)) out[l->carriedValue] = l->carriedFlag != 0;
    return out;
}

TEST(TinContours, LevelsCountFromTheMajorMultipleBelowAndMajorsFallOnItsMultiples) {
    CQyTIN tin;
    MakeSquare(tin);
    // No step or major interval has been set, so this also pins the defaults: a step of 1 with
    // every fifth level major. Heights 0.5 .. 7.2 then hold 1 to 7, with 5 the only major.
    ASSERT_EQ(tin.MakeIsolines(nullptr, nullptr), 7u);  // one open line per level
    const std::map<double, bool> expected = {{1, false}, {2, false}, {3, false}, {4, false},
                                             {5, true},  {6, false}, {7, false}};
    EXPECT_EQ(LevelsAndMajors(tin), expected);

    // The lower limit itself is kept, 4.5 shuts out 5, and with it goes the only major level. The
    // new lines replace the old seven.
    ASSERT_TRUE(tin.SetIsolineZRange(2, 4.5));
    tin.MakeIsolines(nullptr, nullptr);
    const std::map<double, bool> ranged = {{2, false}, {3, false}, {4, false}};
    EXPECT_EQ(LevelsAndMajors(tin), ranged);

    // The range 0, 0 lifts the limit: level 6, above the former 4.5, comes back below.
    ASSERT_TRUE(tin.SetIsolineZRange(0, 0));
    ASSERT_TRUE(tin.SetIsolineMajorEvery(2));
    // With a step of 2 and every second level major, majors fall on multiples of 4, so 4 is marked
    // while 2 and 6 are not.
    ASSERT_TRUE(tin.SetIsolineStep(2));
    tin.MakeIsolines(nullptr, nullptr);
    const std::map<double, bool> doubled = {{2, false}, {4, true}, {6, false}};
    EXPECT_EQ(LevelsAndMajors(tin), doubled);
}

TEST(TinContours, SettingsRefuseWhatTheyCannotUse) {
    CQyTIN tin;
    MakeSquare(tin);
    struct Case {
        bool ok;
        bool got;
    };
    // A braced list is evaluated from left to right, so the setters act on the one surface in this
    // order and each refusal follows an accepted value. The heights span 6.7, so a fill step of
    // 3.35, half of that, is taken and 3.36 refused.
    const Case cases[] = {
        {true, tin.SetIsolineStep(0.25)},        {false, tin.SetIsolineStep(0)},
        {false, tin.SetIsolineStep(-1)},         {false, tin.SetIsolineStep(INFINITY)},
        {true, tin.SetIsolineMajorEvery(10)},    {false, tin.SetIsolineMajorEvery(1)},
        {false, tin.SetIsolineMajorEvery(11)},   {true, tin.SetIsolineZRange(0, 0)},
        {true, tin.SetIsolineZRange(0, 3)},      {false, tin.SetIsolineZRange(-1, 3)},
        {false, tin.SetIsolineZRange(3, 3)},     {true, tin.SetZStep(3.35)},
        {false, tin.SetZStep(3.36)},             {false, tin.SetZStep(-1)},
        {true, tin.SetFillCellSize(0.1)},        {false, tin.SetFillCellSize(0.11)},
        {false, tin.SetFillCellSize(0)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].ok) << "case " << i;
    // The refused calls after each accepted one must have left the setting alone.
    EXPECT_EQ(tin.isoStep, 0.25);
    EXPECT_EQ(tin.majorEvery, 10u);
    EXPECT_EQ(tin.fillCellSize, 0.1);
    // A step of zero asks for an automatic one, the height range divided by 256.
    ASSERT_TRUE(tin.SetZStep(0));
    EXPECT_DOUBLE_EQ(tin.fillZStep, 6.7 / 256);
}

TEST(TinContours, AStepTooSmallForTheHeightsEndsAtOnceWithNoLines) {
    struct Case {
        // Two ways for a loop over the levels to run on: 10 / 1e-12 is 1e13 levels, while near
        // 1e17 doubles lie 16 apart, so adding a step of 1 changes nothing.
        double base;
        double step;
    } cases[] = {{0, 1e-12}, {1e17, 1}};
    for (const Case& c : cases) {
        CQyTIN tin;
        MakeSurface(tin, {{0, 0, c.base}, {10, 0, c.base + 5}, {10, 10, c.base + 10}}, {{0, 1, 2}});
        ASSERT_TRUE(tin.SetIsolineStep(c.step));
        // Processor time, which a busy machine does not lengthen: a loop over the steps would take hours.
        const double start = cpu_time::ThreadSeconds();
        EXPECT_EQ(tin.MakeIsolines(nullptr, nullptr), 0u);
        EXPECT_LT(cpu_time::ThreadSeconds() - start, 1.0);
        // The field is written directly, so BuildFillRanges has to cope with the step itself,
        // without the checks in SetZStep.
        tin.fillZStep = c.step;
        EXPECT_EQ(tin.BuildFillRanges(), 0u);
        EXPECT_LT(cpu_time::ThreadSeconds() - start, 1.0);
    }
}

TEST(TinContours, FlatTrianglesAtALevelAndTouchingCorners) {
    // A flat triangle at height 2 gives its first edge; a triangle touching 3 at one corner gives nothing.
    CQyTIN tin;
    MakeSurface(tin, {{0, 0, 2}, {4, 0, 2}, {0, 4, 2}, {10, 0, 3}, {14, 0, 5}, {10, 4, 6}}, {{0, 1, 2}, {3, 4, 5}});
    ASSERT_TRUE(tin.SetIsolineStep(1));
    tin.MakeIsolines(nullptr, nullptr);
    std::map<double, std::vector<double>> byLevel;
    for (const CItemPline* l : Lines(tin))
        for (const CGeVertex* v = l->First(); v; v = v->Next()) byLevel[l->carriedValue].insert(byLevel[l->carriedValue].end(), {v->x, v->y});
    EXPECT_EQ(byLevel[2], (std::vector<double>{0, 0, 4, 0}));
    // Uses count because operator[] would add an empty entry for level 3.
    EXPECT_EQ(byLevel.count(3), 0u);
    // The line ends on the edge from (10,0) at height 3 to (10,4) at height 6, two thirds of the
    // way up, at about (10, 2.67). Two vertices make four numbers.
    EXPECT_EQ(byLevel[5].size(), 4u);  // from the corner (14, 0) across the opposite edge
}

TEST(TinContours, SmoothingFitsEachLineAndKeepsItsLevelAndClosure) {
    CQyTIN tin;
    MakeHill(tin, 200, 3);
    ASSERT_TRUE(tin.SetIsolineStep(1));
    tin.MakeIsolines(nullptr, nullptr);
    // Values are copied, not pointers, because the second MakeIsolines replaces the lines they
    // would point to.
    std::vector<std::tuple<double, bool, uint64_t>> plain;
    for (const CItemPline* l : Lines(tin)) plain.emplace_back(l->carriedValue, l->IsClosed(), l->Count());
    tin.SetIsolineSmoothing(true);
    tin.MakeIsolines(nullptr, nullptr);
    const std::vector<const CItemPline*> smooth = Lines(tin);
    // Both runs must give their lines in the same order, as the loop pairs them by position.
    ASSERT_EQ(smooth.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(smooth[i]->carriedValue, std::get<0>(plain[i]));
        EXPECT_EQ(smooth[i]->IsClosed(), std::get<1>(plain[i]));
        // A line of two vertices is exempt from having to gain any through smoothing.
        if (std::get<2>(plain[i]) > 2) EXPECT_GT(smooth[i]->Count(), std::get<2>(plain[i]));
    }
}

struct LevelCalls {
    std::vector<double> levels;
};
// The user pointer is passed back untouched by the surface, which lets a plain function append to
// the test's own LevelCalls.
void RecordLevel(double level, uint64_t, CQyTIN*, void* user) { static_cast<LevelCalls*>(user)->levels.push_back(level); }

TEST(TinContours, ProgressIsToldEachLevel) {
    CQyTIN tin;
    MakeSquare(tin);
    LevelCalls calls;
    tin.MakeIsolines(RecordLevel, &calls);
    EXPECT_EQ(calls.levels, (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
}

// A strip 170,000 units long whose middle level line has about 340,000 vertices: more than the record keeps
// in one line, so it is kept in pieces, and the surface can still be written and read back.
TEST(TinContours, ALineLongerThanTheRecordHoldsIsKeptInPiecesThatStillSave) {
    if (kSanitizerBuild) GTEST_SKIP() << "a third of a million triangles: the pieces are checked small below";
    CQyTIN tin;
    tin.GetDefaultPtype();
    const int n = 170000;
    std::vector<CTinPoint*> bottom, top;
    for (int i = 0; i < n; ++i) {
        // The bottom row has height 0 and the top row 2, so level 1 runs midway along the whole
        // strip.
        bottom.push_back(tin.AddPoint(i, 0, 0));
        top.push_back(tin.AddPoint(i, 1, 2));
    }
    for (int i = 0; i + 1 < n; ++i) {
        // The diagonal from bottom[i + 1] to top[i] splits each cell, so the level line gains two
        // vertices per cell: one on the diagonal and one on the right side.
        tin.AddTriangle(bottom[i], bottom[i + 1], top[i], false);
        tin.AddTriangle(bottom[i + 1], top[i + 1], top[i], false);
    }
    tin.UpdateExtents();
    ASSERT_TRUE(tin.SetIsolineStep(1));
    tin.MakeIsolines(nullptr, nullptr);
    std::vector<const CItemPline*> middle;
    uint64_t vertices = 0;
    for (const CItemPline* l : Lines(tin)) {
        EXPECT_LE(l->Count(), CQyTIN::kMaxIsolineVertices);
        // Levels 0 and 2 coincide with the strip's long sides and may give lines too; only the
        // middle one is counted.
        if (l->carriedValue != 1) continue;
        middle.push_back(l);
        vertices += l->Count();
    }
    ASSERT_EQ(middle.size(), 2u);
    // There are n - 1 cells with two vertices each, one starting vertex, and one more for the
    // joint counted twice: 2 x 169,999 + 2 = 340,000.
    EXPECT_EQ(vertices, 2u * (n - 1) + 1 + 1);  // the joint vertex is in both pieces
    EXPECT_EQ(middle[0]->Last()->Point().x, middle[1]->First()->Point().x);

    VzStream counter;
    // The first write has no buffer and a limit of 2^40 bytes: it serves to learn the size, which
    // StreamClose returns for allocating the real buffer.
    StreamOpenMemory(counter, nullptr, uint64_t{1} << 40);
    EXPECT_TRUE(tin.WriteStream(counter));
    std::vector<uint8_t> bytes(StreamClose(counter) + 1);
    VzStream s;
    StreamOpenMemory(s, bytes.data(), bytes.size());
    ASSERT_TRUE(tin.WriteStream(s));
    StreamClose(s);
    CQyTIN back;
    VzStream r;
    StreamOpenMemory(r, bytes.data(), bytes.size());
    ASSERT_TRUE(back.ReadStream(r));
    EXPECT_EQ(back.isolines.Count(), tin.isolines.Count());
}

// The pieces of a long line: vertex numbers of each piece, for open and closed lines of a few lengths.
TEST(TinContours, LongLinesAreCutIntoPiecesSharingTheirEnds) {
    struct Case {
        int vertices;
        bool closed;
        uint64_t limit;
        std::vector<std::vector<int>> pieces;
    };
    // Neighbouring pieces repeat the vertex where they meet, so no segment is lost. Five closed
    // vertices with limit 3 give 0 1 2, 2 3 4 and then 4 0, the closing segment made explicit. A
    // limit of 1 still gives pieces of two vertices, the least that form a segment.
    const Case cases[] = {
        {4, false, 4, {{0, 1, 2, 3}}},
        {5, false, 4, {{0, 1, 2, 3}, {3, 4}}},
        {7, false, 4, {{0, 1, 2, 3}, {3, 4, 5, 6}}},
        {8, false, 3, {{0, 1, 2}, {2, 3, 4}, {4, 5, 6}, {6, 7}}},
        {4, true, 4, {{0, 1, 2, 3}}},
        {5, true, 3, {{0, 1, 2}, {2, 3, 4}, {4, 0}}},
        {3, false, 1, {{0, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        auto* line = new CItemPline();
        // The vertex number is stored as x, which lets the loop below read back which vertices
        // each piece received. The squares in y keep the points off a straight line.
        for (int i = 0; i < c.vertices; ++i) line->AddVertexXY(i, i * i);
        line->closed = c.closed;
        line->carriedValue = 2.5;
        line->carriedFlag = 1;
        CQyList list;
        TinAppendIsolineInPieces(list, line, c.limit);
        std::vector<std::vector<int>> got;
        for (auto* o = list.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CItemPline*>(o);
            EXPECT_EQ(p->carriedValue, 2.5);
            EXPECT_EQ(p->carriedFlag, 1);
            // A closed line stays closed only while it is whole; once cut, each piece is open.
            EXPECT_EQ(p->IsClosed(), c.closed && c.pieces.size() == 1);
            got.emplace_back();
            for (const CGeVertex* v = p->First(); v; v = v->Next()) got.back().push_back(static_cast<int>(v->x));
        }
        EXPECT_EQ(got, c.pieces) << c.vertices << (c.closed ? " closed, limit " : " open, limit ") << c.limit;
    }
}

// ---- colour fill ----

TEST(TinFill, BandsFollowTheStepFromTheMultipleBelow) {
    CQyTIN tin;
    MakeSurface(tin, {{0, 0, 0}, {10, 0, 10}, {0, 10, 4}}, {{0, 1, 2}});
    tin.fillZStep = 3;
    ASSERT_EQ(tin.BuildFillRanges(), 4u);
    std::vector<std::array<double, 3>> bands;
    for (auto* o = tin.fillBands.GetFirst(); o; o = o->GetNextItem()) {
        auto* b = static_cast<CFillRange*>(o);
        bands.push_back({b->zFrom, b->zTo, b->relative});
    }
    // The third number is the band's middle as a share of the height range: (0 + 3) / 2 / 10 =
    // 0.15. The last band is cut off at the top height, so its middle is 9.5 and not 10.5.
    const std::vector<std::array<double, 3>> expected = {{0, 3, 0.15}, {3, 6, 0.45}, {6, 9, 0.75}, {9, 10, 0.95}};
    ASSERT_EQ(bands.size(), expected.size());
    for (size_t i = 0; i < bands.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(bands[i][k], expected[i][k]);
}

TEST(TinFill, TheDefaultRampRunsFromBlueThroughGreenToRed) {
    CQyTIN tin;
    // Samples along the ramp of 256 entries, the last being 255; index 256 is refused further
    // down.
    const std::map<uint32_t, std::array<int, 3>> rows = {
        {0, {0, 0, 255}},      {32, {0, 76, 250}},    {64, {0, 151, 211}}, {96, {5, 220, 126}}, {128, {43, 254, 41}},
        {160, {129, 218, 5}}, {192, {213, 149, 0}}, {224, {250, 74, 0}}, {255, {255, 0, 0}}};
    for (const auto& [i, rgb] : rows) {
        uint8_t r, g, b;
        ASSERT_TRUE(tin.GetPaletteColour(i, r, g, b));
        EXPECT_EQ((std::array<int, 3>{r, g, b}), rgb) << i;
    }
    uint8_t r, g, b;
    EXPECT_FALSE(tin.GetPaletteColour(256, r, g, b));
    // Entries between the samples show where a channel is still or already at zero: red at 81,
    // before it starts to rise, and blue at 174, after it has faded out.
    ASSERT_TRUE(tin.GetPaletteColour(81, r, g, b));
    EXPECT_EQ(r, 0);
    ASSERT_TRUE(tin.GetPaletteColour(174, r, g, b));
    EXPECT_EQ(b, 0);
    ASSERT_TRUE(tin.SetPaletteColour(7, 1, 2, 3));
    ASSERT_TRUE(tin.GetPaletteColour(7, r, g, b));
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));
}

TEST(TinFill, PixelsTakeTheColourOfTheirBand) {
    CQyTIN tin;
    // These corners make the height equal to x anywhere on the triangle, so a pixel's band can be
    // read from its x.
    MakeSurface(tin, {{0, 0, 0}, {10, 0, 10}, {0, 10, 0}}, {{0, 1, 2}});
    tin.fillZStep = 3;
    // The lookup functions take no surface, so this call chooses the one they read until
    // TinFillEnd.
    ASSERT_TRUE(TinFillBegin(&tin));
    uint8_t r, g, b, er, eg, eb;
    // Height x at (x, 1): x = 4.5 lies in [3, 6], relative 0.45, ramp index 114.
    ASSERT_TRUE(TinFillColourAt(4.5, 1, &r, &g, &b, nullptr));
    // The position 0.45 becomes an index by 0.45 x 255 = 114.75, cut down to 114.
    tin.GetPaletteColour(114, er, eg, eb);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{er, eg, eb}));
    // The top height takes the last band.
    double relative = 0;
    ASSERT_TRUE(TinFillBandPositionAt(10, relative));
    EXPECT_DOUBLE_EQ(relative, 0.95);
    EXPECT_FALSE(TinFillBandPositionAt(10.5, relative));
    EXPECT_FALSE(TinFillBandPositionAt(-0.5, relative));
    // Off the triangles: black.
    EXPECT_FALSE(TinFillColourAt(9, 9, &r, &g, &b, nullptr));
    // A miss overwrites the outputs, so the colour of the earlier hit does not linger.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 0}));
    // The lines serve as boxes given by two corners. The second meets the triangle just at its
    // corner (10,0), which counts as a hit.
    const CGeLine inside{1, 1, 2, 2}, touching{10, 0, 12, 2}, apart{11, 11, 12, 12};
    EXPECT_TRUE(TinFillTileHasTriangle(0, 0, &inside, nullptr));
    EXPECT_TRUE(TinFillTileHasTriangle(0, 0, &touching, nullptr));
    EXPECT_FALSE(TinFillTileHasTriangle(0, 0, &apart, nullptr));
    TinFillEnd();
    // After the end the same point that had a colour before must find nothing.
    EXPECT_FALSE(TinFillColourAt(4.5, 1, &r, &g, &b, nullptr));
    EXPECT_FALSE(TinFillTileHasTriangle(0, 0, &inside, nullptr));
}

TEST(TinFill, BandOutlinesCoverTheSurfaceWithoutGapsOrOverlaps) {
    CQyTIN tin;
    MakeHill(tin, 150, 9);
    tin.fillZStep = 1.5;
    ASSERT_GT(tin.BuildFillRanges(), 5u);
    // At least one piece comes from each covered triangle, and some triangles straddle a bound and
    // are cut, so there are more pieces than triangles.
    ASSERT_GT(tin.BuildFillOutlines(), tin.triangles.Count());
    std::vector<double> pieces, tris;
    std::vector<const CFillRange*> bands;
    for (auto* o = tin.fillBands.GetFirst(); o; o = o->GetNextItem()) bands.push_back(static_cast<const CFillRange*>(o));
    for (auto* o = tin.fillOutlines.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CItemPline*>(o);
        pieces.insert(pieces.end(), {static_cast<double>(p->userValue), static_cast<double>(p->Count())});
        // A triangle cut by parallel level lines leaves convex pieces, so the mean of a piece's
        // vertices lies inside it.
        double cx = 0, cy = 0;
        for (const CGeVertex* v = p->First(); v; v = v->Next()) {
            pieces.insert(pieces.end(), {v->x, v->y});
            cx += v->x / static_cast<double>(p->Count());
            cy += v->y / static_cast<double>(p->Count());
        }
        // The piece's middle lies at a height of its band.
        ASSERT_LT(p->userValue, bands.size());
        double z = 0;
        ASSERT_TRUE(tin.GetZAt(cx, cy, z));
        EXPECT_GE(z, bands[p->userValue]->zFrom - 1e-9);
        EXPECT_LE(z, bands[p->userValue]->zTo + 1e-9);
        EXPECT_EQ(p->carriedValue, bands[p->userValue]->zFrom);
    }
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        tris.insert(tris.end(), {t->p1->x, t->p1->y, t->p2->x, t->p2->y, t->p3->x, t->p3->y});
    }
    const std::vector<double> r = RunShapesCheck("bands", {WriteCheckDoubles("fill_pieces.bin", pieces),
                                                           WriteCheckDoubles("fill_tris.bin", tris)});
    // The measures complement each other: the union alone would hide an overlap, and the sum alone
    // could hide a gap made up for by an equal overlap.
    ASSERT_EQ(r.size(), 5u);
    const double surface = r[0];
    EXPECT_NEAR(r[1], surface, 1e-9 * surface) << "pieces' union";
    EXPECT_NEAR(r[2], surface, 1e-9 * surface) << "sum of the pieces' areas: an overlap adds to it";
    EXPECT_LT(r[3], 1e-9 * surface) << "gap or overhang";
    EXPECT_LT(r[4], 1e-9 * surface) << "two bands share area";
}

TEST(TinFill, AFlatTriangleOnABandBoundGoesToOneBand) {
    CQyTIN tin;
    MakeSurface(tin, {{0, 0, 0}, {10, 0, 3}, {0, 10, 3}, {10, 10, 3}, {20, 0, 9}}, {{0, 1, 2}, {1, 3, 2}, {1, 4, 3}});
    tin.fillZStep = 3;
    tin.BuildFillRanges();
    tin.BuildFillOutlines();
    std::map<uint64_t, double> areaByBand;
    for (auto* o = tin.fillOutlines.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CItemPline*>(o);
        areaByBand[p->userValue] += p->Area(true);
    }
    // Bands [0,3], [3,6], [6,9]: the flat triangle (area 50) at 3 looks up into [3,6]; the last triangle
    // rises from 3 to 9 along x, 37.5 of its 50 below 6.
    EXPECT_NEAR(areaByBand[0], 50, 1e-9);
    EXPECT_NEAR(areaByBand[1], 50 + 37.5, 1e-9);
    // The part above 6 is a copy of the last triangle at half its size, so it has a quarter of the
    // area, 50 / 4 = 12.5. The three bands together give 150, all three triangles.
    EXPECT_NEAR(areaByBand[2], 12.5, 1e-9);
}


// A record read into a surface that already has isolines replaces them, never adds to them.
TEST(TinContours, ReadingARecordIntoASurfaceWithIsolinesReplacesThem) {
    CQyTIN tin;
    MakeSquare(tin);
    ASSERT_EQ(tin.MakeIsolines(nullptr, nullptr), 7u);
    VzStream counter;
    StreamOpenMemory(counter, nullptr, uint64_t{1} << 40);
    ASSERT_TRUE(tin.WriteStream(counter));
    std::vector<uint8_t> bytes(StreamClose(counter) + 1);
    VzStream s;
    StreamOpenMemory(s, bytes.data(), bytes.size());
    ASSERT_TRUE(tin.WriteStream(s));
    StreamClose(s);
    VzStream r;
    StreamOpenMemory(r, bytes.data(), bytes.size());
    // Reads into the very surface that wrote the record, whose seven lines are still there.
    ASSERT_TRUE(tin.ReadStream(r));
    // Adding the lines to the old ones would give 14.
    EXPECT_EQ(tin.isolines.Count(), 7u);
}

}  // namespace tin_contours_test
