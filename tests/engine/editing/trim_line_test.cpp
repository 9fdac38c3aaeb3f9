// Trimming lines: which pieces stay, their elevations and settings, and what a refused trim leaves.

#include "edit_fixture.h"

namespace {

using TrimLineTest = EditTest;

// The edge divides the line at x = 4. A pick at 1 takes away 0 to 4 and leaves 4 to 10; a pick at
// 8 leaves 0 to 4.
TEST_F(TrimLineTest, PickBeforeOrAfterASingleCrossingKeepsTheOtherSide) {
    for (const bool before : {true, false}) {
        SetUp();
        VzDbLine* line = Line(0, 0, 10, 0);
        line->SetKey(7);
        Edge(4, -1, 4, 1);
        // Read after the edge is added, so that AddedAfter returns the pieces alone.
        const uint64_t last = LastId();
        // The first pick lies 0.01 off the line: a pick need not be exactly on the entity.
        ASSERT_TRUE(ms->TrimEntity(line, before ? CGePoint{1, 0.01} : CGePoint{8, 0}));
        EXPECT_TRUE(line->IsErased());
        const auto pieces = AddedAfter(last);
        ASSERT_EQ(pieces.size(), 1u);
        auto* piece = dynamic_cast<VzDbLine*>(pieces[0]);
        ASSERT_NE(piece, nullptr);
        // The key 7 set on the source must not pass to the piece.
        EXPECT_EQ(piece->userKey, 0);
        ExpectNear(piece->Start(), before ? CGePoint{4, 0} : CGePoint{0, 0});
        ExpectNear(piece->End(), before ? CGePoint{10, 0} : CGePoint{4, 0});
        TearDown();
    }
}

// Values at the cuts follow the distance along the line, while the outer ends keep those of the
// source.
TEST_F(TrimLineTest, PickBetweenTwoCrossingsKeepsBothOuterPiecesWithInterpolatedElevation) {
    VzDbLine* line = Line(0, 0, 10, 0);
    line->SetStartZ(1.0);
    line->SetEndZ(11.0);
    line->SetStartWidth(2.0);
    Edge(3, -1, 3, 1);
    Edge(6, -1, 6, 1);
    const uint64_t last = LastId();
    ASSERT_TRUE(ms->TrimEntity(line, {5, 0}));
    const auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 2u);
    auto* a = dynamic_cast<VzDbLine*>(pieces[0]);
    auto* b = dynamic_cast<VzDbLine*>(pieces[1]);
    ASSERT_TRUE(a && b);
    ExpectNear(a->Start(), {0, 0});
    ExpectNear(a->End(), {3, 0});
    ExpectNear(b->Start(), {6, 0});
    ExpectNear(b->End(), {10, 0});
    EXPECT_DOUBLE_EQ(a->StartZ(), 1.0);
    // The elevation rises from 1 to 11 over a length of 10, so the cut at 3 has 1 + 3 = 4 and the
    // one at 6 has 1 + 6 = 7.
    EXPECT_NEAR(a->EndZ(), 4.0, 1e-12);
    EXPECT_NEAR(b->StartZ(), 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(b->EndZ(), 11.0);
    EXPECT_DOUBLE_EQ(a->StartWidth(), 2.0);
    // The width falls from 2 to 0, and at 3 of 10 it is 2 - 0.6 = 1.4.
    EXPECT_NEAR(a->EndWidth(), 1.4, 1e-12);
    EXPECT_DOUBLE_EQ(b->EndWidth(), 0.0);
}

// Cases where nothing may change: the drawing keeps every record and the undo list stays empty.
TEST_F(TrimLineTest, RefusedTrimsChangeNothing) {
    struct Case {
        const char* name;
        std::vector<CGeLine> edges;
        CGePoint pick;
        // Added to the line's own flags before the trim.
        uint32_t flags;
    };
    const std::vector<Case> cases = {
        {"no edge", {}, {5, 0}, 0},
        {"edge that does not meet", {{20, -1, 20, 1}}, {5, 0}, 0},
        {"edge touching the end only: the pick's piece is the whole line", {{10, -1, 10, 1}}, {5, 0}, 0},
        {"two edges at one point, picked there", {{4, -1, 4, 1}, {3, -1, 5, 1}}, {4, 0}, 0},
        {"entity that cannot be erased", {{4, -1, 4, 1}}, {5, 0}, kEntNoErase},
    };
    for (const Case& c : cases) {
        SetUp();
        VzDbLine* line = Line(0, 0, 10, 0);
        line->flags |= c.flags;
        for (const CGeLine& e : c.edges)
            Edge(e.x1, e.y1, e.x2, e.y2);
        const auto before = State();
        // Ids are compared as well as records, since a piece made and then removed again would
        // have used one up.
        const uint64_t nextId = drawing->nextId;
        // Building the line and the edges may leave undo records of its own; emptied here, the
        // list shows only what the trim adds.
        drawing->undo.Clear();
        EXPECT_FALSE(ms->TrimEntity(line, c.pick)) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_EQ(drawing->nextId, nextId) << c.name;
        EXPECT_EQ(UndoRecords(), 0u) << c.name;
        TearDown();
    }
}

// Every crossing counts, however many edges there are: the piece removed is the one between the two
// crossings around the pick.
TEST_F(TrimLineTest, ManyEdgesStillCutAroundThePick) {
    VzDbLine* line = Line(0, 0, 100, 0);
    // Edges are added from left to right, so the two that matter are the 55th and 56th. A search
    // that stopped early would cut at the wrong place or leave the whole right end off.
    for (int x = 1; x <= 60; ++x)
        Edge(x, -1, x, 1);
    const uint64_t last = LastId();
    ASSERT_TRUE(ms->TrimEntity(line, {55.5, 0}));
    const auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectNear(dynamic_cast<VzDbLine*>(pieces[0])->End(), {55, 0});
    ExpectNear(dynamic_cast<VzDbLine*>(pieces[1])->Start(), {56, 0});
}

// The edge passes through the line's only point, so there is a crossing but no length on either
// side to keep.
TEST_F(TrimLineTest, ZeroLengthLineIsNotTrimmed) {
    VzDbLine* line = Line(4, 0, 4, 0);
    Edge(4, -1, 4, 1);
    EXPECT_FALSE(ms->TrimEntity(line, {4, 0}));
    EXPECT_FALSE(line->IsErased());
}

TEST_F(TrimLineTest, BadInputIsRefused) {
    VzDbLine* line = Line(0, 0, 10, 0);
    Edge(4, -1, 4, 1);
    EXPECT_FALSE(ms->TrimEntity(nullptr, {1, 0}));
    EXPECT_FALSE(ms->TrimEntity(line, {std::nan(""), 0}));
    EXPECT_FALSE(ms->TrimEntity(line, {std::numeric_limits<double>::infinity(), 0}));
    EXPECT_FALSE(ms->ExtendEntity(line, {1, 0}, std::nan("")));
    // Checked after all the refused calls, so none of them may have erased the line.
    EXPECT_FALSE(line->IsErased());
    // An entity of another drawing's block is not this block's to replace.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLine* foreign = other.ModelSpace()->AddLine({0, 0}, {10, 0});
    EXPECT_FALSE(ms->TrimEntity(foreign, {1, 0}));
    EXPECT_FALSE(ms->ExtendEntity(foreign, {1, 0}, 0.1));
    EXPECT_FALSE(foreign->IsErased());
}

}  // namespace
