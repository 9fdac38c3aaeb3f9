/*
 * Draws lines, arcs and polylines whose ends meet or nearly meet, joins them, and compares the
 * resulting vertices, bulges, erased flags and undo records with expected values. SelJoin and
 * JoinAll hand back one polyline through an optional pointer, while JoinAllProgress works through
 * the chains of the whole block and reports two counters. Sources used by SelJoin stay in the
 * entity list flagged as erased, so a test may still look at them; after JoinAllProgress they have
 * left the block, so results are looked up afresh. Tests that run several cases call SetUp again
 * to start each from an empty drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "entities/block_ops/block_join.h"
#include "database/undo.h"
#include "db_entity_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace {

class BlockJoinTest : public DbEntityTest {
protected:
    // Builds a polyline of straight, zero-width segments. Update runs after the last vertex is
    // linked, so it sees the complete outline; a test that needs an arc sets the bulge on a vertex
    // afterwards.
    VzDbPolyline* AddPline(std::initializer_list<CGePoint> points, int32_t fit = kFitBulge, bool closed = false) {
        VzDbPolyline* pl = AddPolylineToBlock(ms, fit, closed, nullptr);
        pl->underConstruction = 0;
        for (const CGePoint& p : points)
            pl->LinkVertex(new VzVertex(pl, p, 0.0, 0.0, 0.0));
        pl->Update();
        return pl;
    }

    std::vector<CGePoint> PointsOf(const VzDbPolyline* pl) const {
        std::vector<CGePoint> out;
        for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
            out.push_back(v->Point());
        return out;
    }

    // Skips erased entities because a joined source polyline can remain in the list with its
    // erased flag set.
    std::vector<VzDbPolyline*> LivePolylines() const {
        std::vector<VzDbPolyline*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e)) {
            if (e->type == kEntTypePolyline && !e->IsErased())
                out.push_back(static_cast<VzDbPolyline*>(e));
        }
        return out;
    }

    // Puts entities into the selection set directly and does not look at the erased flag, so call
    // it before anything is erased.
    void SelectAll() {
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            ms->selection.Add(e);
    }

    size_t LiveLines() const {
        size_t n = 0;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            n += e->type == kEntTypeLine && !e->IsErased() ? 1 : 0;
        return n;
    }
};

// Compares coordinates exactly, without a tolerance. This works because the tests use it on points
// taken over unchanged from the pieces' ends.
bool Same(const std::vector<CGePoint>& a, const std::vector<CGePoint>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    }
    return true;
}

// The same list of points read from either end and from any start (a closed outline).
bool SameLoop(std::vector<CGePoint> a, const std::vector<CGePoint>& b) {
    // Rotating once per point brings the list back to its starting order, so the unrotated list is
    // compared too, as the last step of the pass. The reverse then prepares the second direction.
    // An empty first list gives false even against another empty list, as the inner loop never
    // runs.
    for (int dir = 0; dir < 2; ++dir) {
        for (size_t s = 0; s < a.size(); ++s) {
            std::rotate(a.begin(), a.begin() + 1, a.end());
            if (Same(a, b))
                return true;
        }
        std::reverse(a.begin(), a.end());
    }
    return false;
}

}  // namespace

TEST_F(BlockJoinTest, ThreeLinesGiveOpenChainTakingTheThirdBackwards) {
    // Runs the same chain through the selection join and the block join, which must give the same
    // vertices in the same order.
    for (int op = 0; op < 2; ++op) {
        SetUp();
        AddLine(0, 0, 10, 0);
        AddLine(10, 0, 10, 10);
        // Runs from (0, 10) to (10, 10), while the chain arrives at (10, 10). It can be attached
        // only by its far end, which makes (0, 10) the last vertex.
        AddLine(0, 10, 10, 10);
        VzDbPolyline* pl = nullptr;
        if (op == 0) {
            SelectAll();
            ASSERT_TRUE(ms->SelJoin(0.01, &pl));
            EXPECT_EQ(ms->selection.Count(), 0u);
        } else {
            ASSERT_TRUE(ms->JoinAll(0.01, &pl));
        }
        ASSERT_NE(pl, nullptr);
        EXPECT_FALSE(pl->IsClosed());
        EXPECT_TRUE(Same(PointsOf(pl), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
        EXPECT_EQ(LiveLines(), 0u);
    }
}

// The last line returns to the first point. That point must become the closed flag and not a fifth
// vertex. SameLoop is used because the start vertex and the direction are not part of what is
// checked.
TEST_F(BlockJoinTest, FourLinesGiveClosedPolylineOfFourVertices) {
    AddLine(0, 0, 10, 0);
    AddLine(10, 0, 10, 10);
    AddLine(0, 10, 10, 10);
    AddLine(0, 10, 0, 0);
    VzDbPolyline* pl = nullptr;
    ASSERT_TRUE(ms->JoinAll(0.01, &pl));
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(SameLoop(PointsOf(pl), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

// The tolerance is a square around the end point, tested separately in x and y. An offset of
// (0.009, 0.009) is about 0.0127 away, more than 0.01, yet joins; (-0.011, 0.009) fails on x
// alone.
TEST_F(BlockJoinTest, GapsJustInsideJoinAndJustOutsideDoNot) {
    struct Case {
        double dx, dy;
        bool joins;
    } cases[] = {
        {0.009, 0.009, true},   // inside in both directions (further than 0.01 as a distance)
        {0.01, -0.01, true},    // on the square's corner
        {0.011, 0.0, false},
        {0.0, -0.011, false},
        {-0.011, 0.009, false},
    };
    for (const Case& c : cases) {
        SetUp();
        AddLine(0, 0, 10, 0);
        AddLine(10 + c.dx, 0 + c.dy, 20, 5);
        size_t joined = 0, made = 0;
        // The three operations agree on the gap.
        EXPECT_EQ(ms->JoinAll(0.01, nullptr), c.joins) << c.dx << ' ' << c.dy;
        // JoinAll may already have joined the pair, so the second operation needs the same two
        // lines drawn anew.
        SetUp();
        AddLine(0, 0, 10, 0);
        AddLine(10 + c.dx, 0 + c.dy, 20, 5);
        ms->JoinAllProgress(0.01, joined, made, nullptr);
        EXPECT_EQ(made, c.joins ? 1u : 0u);
        EXPECT_EQ(joined, c.joins ? 2u : 0u);
        // The count drops from 2 to 1 on a join: the two source lines leave the block, they are
        // not just flagged as erased.
        EXPECT_EQ(ms->EntityCount(), c.joins ? 1u : 2u);
    }
}

// A segment's bulge and widths are stored on the vertex where it starts. Reversing therefore has
// to move them to the neighbouring vertex, negate the bulge and swap the two widths, besides
// turning the points round.
TEST_F(BlockJoinTest, ReversingKeepsEachSegmentsBulgeAndWidths) {
    std::vector<VzJoinVertex> v = {
        {{0, 0}, 0.5, 1, 2, 0}, {{1, 0}, 0.2, 3, 4, 0}, {{2, 0}, 9, 9, 9, 0}};
    ReverseJoinVertices(v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].point.x, 2);
    // The segment from x = 1 to x = 2 had bulge 0.2 and widths 3 to 4. Read backwards it starts at
    // x = 2 with bulge -0.2 and widths 4 to 3.
    EXPECT_EQ(v[0].bulge, -0.2);
    EXPECT_EQ(v[0].startWidth, 4);
    EXPECT_EQ(v[0].endWidth, 3);
    EXPECT_EQ(v[1].bulge, -0.5);
    EXPECT_EQ(v[1].startWidth, 2);
    EXPECT_EQ(v[1].endWidth, 1);
    EXPECT_EQ(v[2].point.x, 0);
    // The last vertex starts no segment in an open chain, so its values become zero. The 9s on the
    // old last vertex belonged to no segment and are dropped.
    EXPECT_EQ(v[2].bulge, 0);
    EXPECT_EQ(v[2].startWidth, 0);
    // A single vertex has no segment to turn round, so it must come through unchanged, with its
    // bulge still 0.3 and not negated.
    std::vector<VzJoinVertex> one = {{{5, 5}, 0.3, 1, 1, 0}};
    ReverseJoinVertices(one);
    EXPECT_EQ(one[0].bulge, 0.3);
}

// A half circle has bulge 1 or -1 depending on the direction of travel. If the chain runs through
// the polyline backwards without negating the bulge, the arc would swing to the other side of its
// chord.
TEST_F(BlockJoinTest, PolylineJoinedBackwardsKeepsItsArcs) {
    VzDbPolyline* arc = AddPline({{10, 0}, {20, 0}});
    arc->FirstVertex()->bulge = 1.0;  // a half circle from (10, 0) to (20, 0)
    AddLine(20, 0, 30, 0);            // the chain starts here: the polyline is taken backwards
    AddLine(0, 0, 10, 0);
    VzDbPolyline* pl = nullptr;
    ASSERT_TRUE(ms->JoinAll(0.01, &pl));
    const std::vector<CGePoint> pts = PointsOf(pl);
    ASSERT_EQ(pts.size(), 4u);
    // One orientation or the other; the half circle keeps its side.
    const VzVertex* v = pl->FirstVertex();
    // The half circle is the middle of three segments, so its bulge sits on the second vertex in
    // both directions. Only the sign differs: 1 when the chain runs from x = 0 to 30, -1 when it
    // runs from 30 to 0.
    if (pts.front().x == 0) {
        EXPECT_EQ(v->Next()->bulge, 1.0);
    } else {
        EXPECT_EQ(v->Next()->bulge, -1.0);
    }
    EXPECT_EQ(pl->LastVertex()->bulge, 0.0);
}

// Three cases where pieces must stay as they are: a cubic-fitted polyline touching a line, a
// closed polyline touching a line, and a line with no partner. In the first two the ends do
// coincide, so it is the kind of polyline that rules the join out, not the distance.
TEST_F(BlockJoinTest, FittedClosedAndSingleAreNotJoined) {
    AddPline({{0, 0}, {5, 5}, {10, 0}}, kFitCubic);
    AddLine(10, 0, 20, 0);
    EXPECT_FALSE(ms->JoinAll(0.01, nullptr));
    EXPECT_EQ(ms->EntityCount(), 2u);
    SetUp();
    AddPline({{0, 0}, {10, 0}, {10, 10}}, kFitBulge, true);
    AddLine(0, 0, -10, 0);
    EXPECT_FALSE(ms->JoinAll(0.01, nullptr));
    SetUp();
    AddLine(0, 0, 10, 0);
    // An undo group is open here, so a record could be written; the zero count below shows that a
    // join that finds no chain leaves none.
    drawing->undo.BeginGroup();
    EXPECT_FALSE(ms->JoinAll(0.01, nullptr));
    drawing->undo.EndGroup();
    EXPECT_EQ(ms->EntityCount(), 1u);
    EXPECT_EQ(CountUndo(kUndoJoin), 0u);
}

// The join erases four entities and adds one, and a single join record must be enough to take all
// of that back and make it again.
TEST_F(BlockJoinTest, SelJoinIsOneRecordAndUndoesAndRedoesExactly) {
    VzDbLine* a = AddLine(0, 0, 10, 0);
    VzDbLine* b = AddLine(10, 0, 10, 10);
    VzDbPolyline* c = AddPline({{10, 10}, {0, 10}, {0, 20}});
    VzDbLine* tiny = AddLine(50, 50, 50.001, 50);  // shorter than half the tolerance
    VzDbLine* other = AddLine(100, 100, 200, 100);  // not selected: stays out
    SelectAll();
    ms->selection.Remove(other);
    drawing->undo.BeginGroup();
    VzDbPolyline* pl = nullptr;
    ASSERT_TRUE(ms->SelJoin(0.01, &pl));
    drawing->undo.EndGroup();
    EXPECT_EQ(CountUndo(kUndoJoin), 1u);
    // The join works on the selection, but that must not add a selection-edit record beside the
    // join record.
    EXPECT_EQ(CountUndo(kUndoSelEdit), 0u);
    // The short line contributes no vertex. The other three pieces give 2 + 1 + 2 = 5 vertices,
    // since a shared end is stored once.
    EXPECT_TRUE(Same(PointsOf(pl), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 20}}));
    // The casts give the braced list one element type; without them the line and polyline pointers
    // would not deduce to a common one.
    for (VzDbEntity* e : {(VzDbEntity*)a, (VzDbEntity*)b, (VzDbEntity*)c, (VzDbEntity*)tiny})
        EXPECT_TRUE(e->IsErased());
    EXPECT_FALSE(other->IsErased());

    ASSERT_TRUE(drawing->undo.Undo(ms));
    // Undo flags the new polyline as erased and keeps the object, which is why the pointer can
    // still be read here and redo can bring the same polyline back.
    EXPECT_TRUE(pl->IsErased());
    for (VzDbEntity* e : {(VzDbEntity*)a, (VzDbEntity*)b, (VzDbEntity*)c, (VzDbEntity*)tiny})
        EXPECT_FALSE(e->IsErased());
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_FALSE(pl->IsErased());
    for (VzDbEntity* e : {(VzDbEntity*)a, (VzDbEntity*)b, (VzDbEntity*)c, (VzDbEntity*)tiny})
        EXPECT_TRUE(e->IsErased());
}

// SelJoin returns false when no chain is made, but it has by then erased the selected piece
// shorter than half the tolerance (0.001 against 0.005). A false result therefore does not mean an
// unchanged drawing, and the erasure must be undoable.
TEST_F(BlockJoinTest, SelJoinWithoutChainStillUndoesTheShortPieces) {
    VzDbLine* tiny = AddLine(0, 0, 0.001, 0);
    AddLine(100, 0, 200, 0);
    SelectAll();
    drawing->undo.BeginGroup();
    EXPECT_FALSE(ms->SelJoin(0.01, nullptr));
    drawing->undo.EndGroup();
    EXPECT_TRUE(tiny->IsErased());
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_FALSE(tiny->IsErased());
}

TEST_F(BlockJoinTest, JoinAllTakesTheFirstPiecesProperties) {
    VzDbLine* a = AddLine(0, 0, 10, 0);
    a->color = 0x80000003u;
    a->lineWeight = 35;
    a->SetXDataText(u"first");
    a->SetKey(77);
    AddLine(10, 0, 20, 0);
    VzDbPolyline* pl = nullptr;
    ASSERT_TRUE(ms->JoinAll(0.01, &pl));
    EXPECT_EQ(pl->color, 0x80000003u);
    EXPECT_EQ(pl->lineWeight, 35);
    EXPECT_TRUE(pl->HasXDataText());
    // Colour, line weight and extended data carry over from the first piece, but its key 77 does
    // not: the polyline starts with key 0.
    EXPECT_EQ(pl->userKey, 0);
    EXPECT_EQ(ms->selection.Count(), 0u);
}

TEST_F(BlockJoinTest, JoinAllProgressJoinsEveryChainAndLeavesLonePieces) {
    // A square drawn in scattered directions, an open zigzag and a lone line.
    AddLine(0, 0, 10, 0);
    AddLine(10, 10, 10, 0);
    AddLine(0, 10, 10, 10);
    AddLine(0, 0, 0, 10);
    AddLine(50, 0, 60, 10);
    AddLine(70, 0, 60, 10);
    AddLine(70, 0, 80, 10);
    VzDbLine* lone = AddLine(200, 200, 300, 300);
    // Erased before the join starts, so it must count neither as a joined piece nor as an entity
    // that remains.
    VzDbLine* erasedBefore = AddLine(500, 500, 600, 600);
    erasedBefore->SetErased(true);
    size_t joined = 0, made = 0;
    // The return value is false although two chains were made, so read success from the counters.
    // Four lines of the square and three of the zigzag give 7 joined; the lone line is not
    // counted.
    EXPECT_FALSE(ms->JoinAllProgress(0.01, joined, made, nullptr));
    EXPECT_EQ(joined, 7u);
    EXPECT_EQ(made, 2u);
    EXPECT_EQ(ms->EntityCount(), 3u);  // two polylines and the lone line; erased entities are gone
    EXPECT_TRUE(ms->IsMember(lone));
    std::vector<VzDbPolyline*> pls = LivePolylines();
    ASSERT_EQ(pls.size(), 2u);
    // The order of the two results in the block is not assumed. If neither were closed, the second
    // would be taken for the square and the closed check below would fail.
    VzDbPolyline* square = pls[0]->IsClosed() ? pls[0] : pls[1];
    VzDbPolyline* zigzag = pls[0]->IsClosed() ? pls[1] : pls[0];
    EXPECT_TRUE(square->IsClosed());
    EXPECT_TRUE(SameLoop(PointsOf(square), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // The first line runs along the bottom from left to right, which is counter-clockwise, while
    // the other three run clockwise. The result's direction is thus not simply that of the first
    // piece.
    EXPECT_TRUE(square->VertexOutlineClockwise());
    EXPECT_FALSE(zigzag->IsClosed());
    std::vector<CGePoint> z = PointsOf(zigzag);
    if (z.front().x != 50)
        std::reverse(z.begin(), z.end());
    EXPECT_TRUE(Same(z, {{50, 0}, {60, 10}, {70, 0}, {80, 10}}));
}

// Puts 1200 lines through the search for touching ends in mixed order, so the pieces of one square
// are usually far apart in the list.
TEST_F(BlockJoinTest, JoinAllProgressMatchesManyShuffledSquares) {
    std::vector<std::pair<CGePoint, CGePoint>> lines;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        // Squares of side 10 stand 20 apart, 20 to a row, which leaves gaps of 10. No corner comes
        // near a corner of another square, so each chain can only close on its own four lines.
        const double x = (i % 20) * 20.0, y = (i / 20) * 20.0;
        lines.push_back({{x, y}, {x + 10, y}});
        lines.push_back({{x + 10, y + 10}, {x + 10, y}});
        lines.push_back({{x, y + 10}, {x + 10, y + 10}});
        lines.push_back({{x, y}, {x, y + 10}});
    }
    // A fixed seed keeps the order the same from run to run with the same standard library.
    std::mt19937 rng(7);
    std::shuffle(lines.begin(), lines.end(), rng);
    for (const auto& l : lines)
        ms->AddLine(l.first, l.second);
    size_t joined = 0, made = 0;
    ms->JoinAllProgress(0.01, joined, made, nullptr);
    EXPECT_EQ(made, static_cast<size_t>(n));
    EXPECT_EQ(joined, lines.size());
    for (VzDbPolyline* pl : LivePolylines()) {
        EXPECT_TRUE(pl->IsClosed());
        EXPECT_EQ(pl->VertexCount(), 4);
    }
}

// JoinAllProgress takes the source lines out of the block while the undo list and the selection
// still refer to one of them. Neither may lead back to it afterwards.
TEST_F(BlockJoinTest, UndoAfterJoinAllProgressTouchesNothingFreed) {
    VzDbLine* a = AddLine(0, 0, 10, 0);
    AddLine(10, 0, 20, 0);
    ms->selection.Add(a);
    drawing->undo.BeginGroup();
    a->SetColor(0x80000005u);  // a record that points to the line
    std::vector<VzDbEntity*> one = {a};
    drawing->undo.AddSelErase(one);  // and one that names it by id
    drawing->undo.EndGroup();
    size_t joined = 0, made = 0;
    ms->JoinAllProgress(0.01, joined, made, nullptr);
    EXPECT_EQ(made, 1u);
    EXPECT_EQ(ms->selection.Count(), 0u);
    // The results are left unchecked because the test does not fix whether a step remains to be
    // undone. What counts is that the calls run through and that the joined polyline is still the
    // one entity in the block.
    drawing->undo.Undo(ms);
    drawing->undo.Redo(ms);
    EXPECT_EQ(ms->EntityCount(), 1u);
}

// A crossing counts when the parameters on both the line and the segment lie within their ends.
// For the line from x = 0 to 10, x = 10 is parameter 1 and counts, while x = 10.001 is 1.0001 and
// does not. The segment from (5, 0.5) to (5, 2) would meet the line at its own parameter -1/3.
TEST(LineCrossesSegmentsTest, ParametersInsideAndParallelNever) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbLine* line = drawing.ModelSpace()->AddLine({0, 0}, {10, 0});
    struct Case {
        CGeLine seg;
        bool crosses;
    } cases[] = {
        {{5, -1, 5, 1}, true},
        {{10, 0, 10, 5}, true},    // touching the end: parameter 1
        {{10.001, -1, 10.001, 1}, false},
        {{0, 0, 10, 0}, false},    // collinear: parallel
        {{0, 1, 10, 1}, false},
        {{5, 0.5, 5, 2}, false},   // the segment stops short
    };
    for (const Case& c : cases) {
        const CGeLine segs[1] = {c.seg};
        EXPECT_EQ(LineCrossesSegments(line, segs), c.crosses) << c.seg.x1 << ',' << c.seg.y1;
    }
    // No line and no segments must give false.
    EXPECT_FALSE(LineCrossesSegments(nullptr, {}));
}

// Arcs join as one bulge segment, run either way; an arc of nearly a full turn is no piece.
TEST_F(BlockJoinTest, ArcsJoinAsBulgeSegmentsEitherWay) {
    const double pi = 3.14159265358979323846;
    // Goes through SelJoin, JoinAll and JoinAllProgress in turn, as the three must treat arcs
    // alike.
    for (int op = 0; op < 3; ++op) {
        SetUp();
        AddLine(0, 0, 10, 0);
        // A half circle from (10, 0) round to (10, 10) counter-clockwise, drawn from its far end clockwise.
        ASSERT_NE(ms->AddArc(CGePoint{10, 5}, 5, pi / 2, -pi), nullptr);
        AddLine(10, 10, 0, 10);
        // A sweep of 2 pi - 0.001 gives a bulge of tan(sweep / 4), about 4000. Its two ends are
        // only about 0.001 apart, within the tolerance, so without the limit on the bulge it could
        // close on itself.
        ASSERT_NE(ms->AddArc(CGePoint{100, 100}, 1, 0, 2 * pi - 1e-3), nullptr);  // bulge above 100
        VzDbPolyline* pl = nullptr;
        if (op == 0) {
            SelectAll();
            ASSERT_TRUE(ms->SelJoin(0.01, &pl));
        } else if (op == 1) {
            ASSERT_TRUE(ms->JoinAll(0.01, &pl));
        } else {
            size_t joined = 0, made = 0;
            ms->JoinAllProgress(0.01, joined, made, nullptr);
            EXPECT_EQ(joined, 3u);
            EXPECT_EQ(made, 1u);
            // JoinAllProgress hands back no polyline, so the result is found by walking the block.
            const std::vector<VzDbPolyline*> pls = LivePolylines();
            ASSERT_EQ(pls.size(), 1u);
            pl = pls[0];
        }
        ASSERT_NE(pl, nullptr) << op;
        EXPECT_FALSE(pl->IsClosed());
        std::vector<CGePoint> points = PointsOf(pl);
        std::vector<double> bulges;
        for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
            bulges.push_back(v->bulge);
        // Brings the result to the direction that starts at (0, 0), so one set of expected values
        // serves both. Read from the other end the bulges are 0, -1, 0, 0; reversing gives 0, 0,
        // -1, 0, rotating gives 0, -1, 0, 0, and negating gives 0, 1, 0, 0.
        if (points.front().x != 0 || points.front().y != 0) {
            std::reverse(points.begin(), points.end());
            std::reverse(bulges.begin(), bulges.end());
            // Read backwards, a segment's bulge sits on its other end and turns the other way.
            std::rotate(bulges.begin(), bulges.begin() + 1, bulges.end());
            for (double& b : bulges)
                b = -b;
        }
        ASSERT_EQ(points.size(), 4u) << op;
        EXPECT_NEAR(points[1].x, 10, 1e-9);
        EXPECT_NEAR(points[2].y, 10, 1e-9);
        EXPECT_NEAR(points[3].x, 0, 1e-9);
        EXPECT_NEAR(bulges[1], 1, 1e-9) << op;  // a counter-clockwise half circle
        EXPECT_EQ(bulges[0], 0);
        // Two lines of length 10 and a half circle of radius 5, which has length 5 pi. A lost or
        // flattened arc would show up here as a shorter length.
        EXPECT_NEAR(pl->ComputeLength(), 20 + 5 * pi, 1e-9) << op;
        size_t liveArcs = 0;
        // The joined arc can remain in the list flagged as erased, so it has to be filtered out
        // before counting.
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            liveArcs += e->type == kEntTypeArc && !e->IsErased() ? 1 : 0;
        EXPECT_EQ(liveArcs, 1u) << op;  // the near full turn stays
    }
}

// The block-wide join makes a circle of two half circles or four quarter circles of one circle; other closed
// chains of arcs stay polylines.
TEST_F(BlockJoinTest, JoinAllProgressMakesCirclesOfHalvesAndQuarters) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> arcs;  // start, sweep about (5, 5), radius 2
        bool circle;
    };
    // In the second case both arcs start at (7, 5) and end at (3, 5), one over the top and one
    // underneath, so one must be turned round to close the chain. The last case also covers the
    // full circle, but its parts are neither halves nor quarters.
    const Case cases[] = {
        {"two halves", {{0, pi}, {pi, pi}}, true},
        {"two halves, one drawn backwards", {{0, pi}, {0, -pi}}, true},
        {"four quarters", {{0, pi / 2}, {pi / 2, pi / 2}, {pi, pi / 2}, {1.5 * pi, pi / 2}}, true},
        {"a third and two thirds", {{0, 2 * pi / 3}, {2 * pi / 3, 4 * pi / 3}}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const auto& [start, sweep] : c.arcs) {
            VzDbArc* a = ms->AddArc(CGePoint{5, 5}, 2, start, sweep);
            ASSERT_NE(a, nullptr);
            // The arcs share one colour, so the check on the circle does not depend on which arc
            // supplies it.
            a->SetColor(0x00ABCDEF);
        }
        size_t joined = 0, made = 0;
        ms->JoinAllProgress(0.01, joined, made, nullptr);
        EXPECT_EQ(joined, c.arcs.size()) << c.name;
        EXPECT_EQ(made, 1u) << c.name;
        ASSERT_EQ(ms->EntityCount(), 1u) << c.name;
        VzDbEntity* e = ms->FirstEntity();
        if (!c.circle) {
            ASSERT_EQ(e->type, kEntTypePolyline) << c.name;
            EXPECT_TRUE(static_cast<VzDbPolyline*>(e)->IsClosed());
            // The closed polyline still follows the whole circle of radius 2: 2 pi * 2 = 4 pi.
            EXPECT_NEAR(static_cast<VzDbPolyline*>(e)->ComputeLength(), 4 * pi, 1e-9) << c.name;
            continue;
        }
        ASSERT_EQ(e->type, kEntTypeCircle) << c.name;
        auto* circle = static_cast<VzDbCircle*>(e);
        EXPECT_NEAR(circle->Center().x, 5, 1e-12);
        EXPECT_NEAR(circle->Center().y, 5, 1e-12);
        EXPECT_NEAR(circle->Radius(), 2, 1e-12);
        EXPECT_EQ(circle->color, 0x00ABCDEFu);
        EXPECT_TRUE(circle->flags & kEntClosed);
        // The circle must come out of the join already computed, with no update pending.
        EXPECT_FALSE(circle->IsChanged());
    }
}
