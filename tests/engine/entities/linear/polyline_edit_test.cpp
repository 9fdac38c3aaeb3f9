// Building and editing a polyline's vertex list: the vertex operations, their undo records and events, undo
// and redo of every vertex edit, and edits of very long polylines.

#include <cmath>
#include <numbers>

#include "polyline_edit_support.h"

namespace {

using std::numbers::pi;

// The tolerance applies to each coordinate on its own, not to the distance between the points. The
// default suits values that are copied or nearly exact; callers pass 1e-9 where lengths or
// tangents enter the result.
void ExpectPoint(const CGePoint& p, double x, double y, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// ---- adding and inserting ----

TEST_F(PlineEditTest, AddVertexAppliesWidthAndRadiusRules) {
    // One row is a polyline's state before the call, the values handed to AddVertex, and the bulge
    // and flags expected afterwards. The widths have no expected column, because they must be
    // stored as given even when the polyline has a constant width.
    struct Case {
        int32_t fit;
        uint32_t flags;
        double width, roundRadius;
        double bulge, startWidth, endWidth;
        double wantBulge;
        uint32_t wantFlags;
    };
    const Case cases[] = {
        // Constant width 2: a vertex without widths keeps the bit, one with other widths clears it.
        {kFitBulge, kPlineConstWidth | kPlineHasWidths, 2, 0, 0, 0, 0, 0, kPlineConstWidth | kPlineHasWidths},
        {kFitBulge, kPlineConstWidth | kPlineHasWidths, 2, 0, 0, 2, 2, 0, kPlineConstWidth | kPlineHasWidths},
        {kFitBulge, kPlineConstWidth | kPlineHasWidths, 2, 0, 0, 1, 1, 0, kPlineHasWidths},
        {kFitBulge, 0, 0, 0, 0.5, 0, 3, 0.5, kPlineHasWidths},
        // The round kind with one radius for every corner ignores the bulge given.
        {kFitRound, kPlineConstRadius, 0, 3, 0.7, 0, 0, 3, kPlineConstRadius},
        {kFitRound, 0, 0, 3, 0.7, 0, 0, 0.7, 0},
        {kFitQuad, kPlineConstRadius, 0, 3, 0.7, 0, 0, 0.7, kPlineConstRadius},
    };
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline({{0, 0}}, c.fit);
        // The flags, width and radius are written straight into the fields after the first vertex
        // exists, so the call to AddVertex below is the first one to meet them.
        pl->plineFlags = c.flags;
        pl->width = c.width;
        pl->roundRadius = c.roundRadius;
        VzVertex* v = pl->AddVertex(CGePoint{1, 2}, c.bulge, c.startWidth, c.endWidth);
        ASSERT_NE(v, nullptr);
        // The bulge field doubles as the corner radius of the round kind: in the fifth row the
        // vertex gets 3 from roundRadius instead of the 0.7 passed in. The last row has the same
        // flag with another kind, and there 0.7 stays.
        EXPECT_EQ(v->bulge, c.wantBulge);
        EXPECT_EQ(v->startWidth, c.startWidth);
        EXPECT_EQ(v->endWidth, c.endWidth);
        EXPECT_EQ(pl->plineFlags, c.wantFlags);
        EXPECT_EQ(pl->current, v);
        EXPECT_EQ(pl->vertexCount, 2);
        EXPECT_EQ(pl->LastVertex(), v);
        EXPECT_TRUE(pl->IsChanged());
    }
}

TEST_F(PlineEditTest, InsertVertexKeepsItsBulgeAndPlacesItBeforeTheVertex) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {2, 0}}, kFitRound);
    pl->plineFlags |= kPlineConstRadius;
    pl->roundRadius = 3;
    VzVertex* second = pl->GetVertex(1);
    // The setup matches the case in which AddVertex would replace the bulge by the radius 3.
    // InsertVertex must store the 0.7 it was given, so the two calls are not interchangeable for
    // round polylines.
    VzVertex* v = pl->InsertVertex(second, CGePoint{0.5, 0}, 0.7);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->bulge, 0.7);
    EXPECT_EQ(v->Next(), second);
    EXPECT_EQ(pl->current, v);
    VzVertex* front = pl->InsertVertex(pl->FirstVertex(), CGePoint{-1, 0});
    EXPECT_EQ(pl->FirstVertex(), front);
    // A null position means the end of the list, so this insertion appends. Together with the two
    // before it, it takes the count from 3 to 6.
    VzVertex* back = pl->InsertVertex(nullptr, CGePoint{9, 9});
    EXPECT_EQ(pl->LastVertex(), back);
    EXPECT_EQ(pl->vertexCount, 6);
    // The polyline keeps its own count beside that of the list. Both must move together with every
    // edit, since other code may read either one.
    EXPECT_EQ(pl->vertexCount, static_cast<int32_t>(pl->vertices.Count()));

    // A vertex of another polyline is no place to insert at.
    VzDbPolyline* other = Pline({{5, 5}, {6, 6}});
    EXPECT_EQ(pl->InsertVertex(other->FirstVertex(), CGePoint{7, 7}), nullptr);
    EXPECT_EQ(pl->vertexCount, 6);
}

TEST_F(PlineEditTest, EachAdditionMakesOneRecordWithItsIndexAndNoEvent) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {2, 0}});
    log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    Begin();
    pl->AddVertex(CGePoint{3, 0});
    pl->InsertVertex(pl->GetVertex(1), CGePoint{0.5, 0});
    pl->InsertVertex(pl->FirstVertex(), CGePoint{-1, 0});
    pl->InsertVertex(nullptr, CGePoint{9, 9});
    End();
    const std::vector<const CUndoPlineVer*> records = VertexRecords();
    ASSERT_EQ(records.size(), 4u);
    // Each index is the position at the moment of the edit, not in the final list. Appending to
    // three vertices gives 3, the next two insertions give 1 and 0, and by then six vertices
    // exist, so the last one lands at 6. Undo relies on this, as it takes the edits back in
    // reverse order.
    const int32_t wantIndex[4] = {3, 1, 0, 6};
    const CGePoint wantPoint[4] = {{3, 0}, {0.5, 0}, {-1, 0}, {9, 9}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i]->mode, CUndoPlineVer::kAdded);
        EXPECT_EQ(records[i]->index, wantIndex[i]);
        EXPECT_EQ(records[i]->x, wantPoint[i].x);
        EXPECT_EQ(records[i]->y, wantPoint[i].y);
        EXPECT_EQ(records[i]->entity, pl);
    }
    // 13 is the value of kUndoPlineVer. The comparison covers the other kinds too, so an
    // additional property record for any of the four additions would fail here.
    EXPECT_EQ(RecordKinds(), (std::vector<int32_t>{13, 13, 13, 13}));
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PlineEditTest, NothingIsRecordedOutsideAGroupOrUnderConstruction) {
    VzDbPolyline* pl = Pline({{0, 0}});
    pl->AddVertex(CGePoint{1, 0});
    EXPECT_TRUE(VertexRecords().empty());
    Begin();
    // A group is open this time, so the flag alone must suppress the record. The first AddVertex
    // above tests the opposite case, with the flag clear and no group open.
    pl->underConstruction = 1;
    pl->AddVertex(CGePoint{2, 0});
    pl->underConstruction = 0;
    End();
    EXPECT_TRUE(VertexRecords().empty());
}

// ---- deleting ----

TEST_F(PlineEditTest, DeleteVertexMovesTheCurrentVertexAndRecordsIndexAndPoint) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {2, 5}, {3, 0}});
    log.Listen({VZ_EVENT_ENTPROP});
    Begin();
    // The vertex to go is the one at (2, 5). It is made current first, because the rule under test
    // concerns what becomes of the current pointer when its own vertex disappears.
    VzVertex* third = pl->GetVertex(2);
    pl->current = third;
    EXPECT_TRUE(pl->DeleteVertex(third));
    EXPECT_EQ(pl->current, pl->GetVertex(1));  // the predecessor
    pl->current = pl->FirstVertex();
    EXPECT_TRUE(pl->DeleteVertex(pl->FirstVertex()));
    EXPECT_EQ(pl->current, pl->FirstVertex());  // no predecessor: the successor
    End();
    EXPECT_EQ(VertexPoints(*pl), (std::vector<XY>{{1, 0}, {3, 0}}));
    EXPECT_EQ(pl->vertexCount, 2);
    const std::vector<const CUndoPlineVer*> records = VertexRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->mode, CUndoPlineVer::kDeleted);
    // The indices are those at the time of each deletion: 2 for the point (2, 5), then 0 for the
    // first vertex. The point is part of the record because the vertex itself has left the list.
    EXPECT_EQ(records[0]->index, 2);
    EXPECT_EQ(records[0]->x, 2);
    EXPECT_EQ(records[0]->y, 5);
    EXPECT_EQ(records[1]->index, 0);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PlineEditTest, DeleteVertexRefusesTheOnlyCurrentVertexAndStrangers) {
    VzDbPolyline* pl = Pline({{0, 0}});
    VzDbPolyline* other = Pline({{5, 5}, {6, 6}});
    Begin();
    // A polyline's sole vertex, being current, has neither a predecessor nor a successor to hand
    // the current pointer to. The call must fail and leave the count, the pointer and the undo
    // list as they were.
    EXPECT_FALSE(pl->DeleteVertex(pl->FirstVertex()));
    EXPECT_EQ(pl->vertexCount, 1);
    EXPECT_EQ(pl->current, pl->FirstVertex());
    EXPECT_FALSE(pl->DeleteVertex(other->FirstVertex()));
    EXPECT_FALSE(pl->DeleteVertex(nullptr));
    End();
    EXPECT_EQ(other->vertexCount, 2);
    EXPECT_TRUE(VertexRecords().empty());
}

TEST_F(PlineEditTest, DeletingDownToOneVertexOpensTheOutline) {
    VzDbPolyline* pl = Closed({{0, 0, 0.5}, {4, 0}});
    // The snapshot holds the closed state twice, in plineFlags and in the entity's own flags.
    // Comparing it after undo therefore catches a polyline that was closed again in one place but
    // not in the other.
    const PlState before = State(*pl);
    Begin();
    EXPECT_TRUE(pl->DeleteVertex(pl->LastVertex()));
    End();
    EXPECT_EQ(pl->vertexCount, 1);
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_EQ(pl->flags & kEntClosed, 0u);
    // Opening the outline does not add a second vertex record. Undo must still restore the closed
    // state along with the vertex, which the comparison below verifies.
    EXPECT_EQ(VertexRecords().size(), 1u);
    // Undo closes the outline again (with the bulge the opening took) and brings the vertex back.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(*pl), before);
}

TEST_F(PlineEditTest, RemoveLastAndClearRecordNothing) {
    VzDbPolyline* pl = Closed({{0, 0}, {4, 0}, {4, 4}});
    pl->current = pl->LastVertex();
    Begin();
    // The three calls walk down from three vertices: the first leaves two, the second leaves one
    // and opens the outline, the third refuses. Emptying the list completely takes ClearVertices.
    EXPECT_TRUE(pl->RemoveLastVertex());
    EXPECT_EQ(pl->current, pl->LastVertex());
    EXPECT_TRUE(pl->RemoveLastVertex());
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_FALSE(pl->RemoveLastVertex());
    EXPECT_EQ(pl->vertexCount, 1);
    // The vertices here have no bulges, so the bit is set by hand. Otherwise the check that
    // ClearVertices takes it away would pass without testing anything.
    pl->plineFlags |= kPlineHasBulges;
    pl->ClearVertices();
    End();
    EXPECT_EQ(pl->vertexCount, 0);
    EXPECT_EQ(pl->current, nullptr);
    EXPECT_EQ(pl->plineFlags & kPlineHasBulges, 0u);
    EXPECT_EQ(pl->GetLength(), 0.0);
    EXPECT_TRUE(VertexRecords().empty());
}

TEST_F(PlineEditTest, PointListsAndCopies) {
    CGePolyline square;
    // The vector is a temporary that dies at the end of this statement, so the pointer handed over
    // is good for this call only.
    square.SetFromPoints(std::vector<CGePoint>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}.data(), 4, true);
    VzDbPolyline* pl = Pline({{9, 9}});
    EXPECT_TRUE(pl->SetFromPointList(square));
    EXPECT_EQ(VertexPoints(*pl), (std::vector<XY>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(pl->IsClosed());
    CGePolyline empty;
    // An empty list is refused before anything is replaced: the four vertices of the previous call
    // are still there. Appending the square afterwards adds its four points and returns that
    // number, which makes eight.
    EXPECT_FALSE(pl->SetFromPointList(empty));
    EXPECT_EQ(pl->vertexCount, 4);
    EXPECT_EQ(pl->AppendPoints(square), 4u);
    EXPECT_EQ(pl->vertexCount, 8);

    VzDbPolyline* source = Pline({{1, 1, 0.5, 1, 2}, {3, 1}});
    source->FirstVertex()->z = 7;
    VzDbPolyline* copy = Pline({{5, 5}});
    EXPECT_TRUE(copy->CopyVerticesFrom(*source));
    // Only the vertex lists are compared, including z, bulge and both widths. The remaining state
    // belongs to the target and is checked separately.
    EXPECT_EQ(State(*copy).vertices, State(*source).vertices);
    EXPECT_FALSE(copy->IsClosed());
    VzDbPolyline* none = Pline({});
    EXPECT_FALSE(copy->CopyVerticesFrom(*none));
    EXPECT_EQ(copy->vertexCount, 2);
    VzDbPolyline* keep = Closed({{0, 0}, {1, 0}, {1, 1}});
    // The source is open and the target closed; the target must stay closed although its vertices
    // are replaced.
    EXPECT_TRUE(keep->CopyVerticesKeepClosed(*source));
    EXPECT_TRUE(keep->IsClosed());
    EXPECT_EQ(keep->vertexCount, 2);
    // An empty source fails in both copy calls but leaves different results: CopyVerticesFrom kept
    // its two vertices above, while this one ends with none. A caller cannot take a false return
    // to mean that the target is unchanged.
    EXPECT_FALSE(keep->CopyVerticesKeepClosed(*none));
    EXPECT_EQ(keep->vertexCount, 0);
}

// ---- vertex values ----

TEST_F(PlineEditTest, VertexSettersAnnounceOnlyWhatChangedWithTheIndex) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {2, 0}});
    // Updating first settles the changed state, so that the IsChanged check at the end can be
    // credited to the setters.
    pl->Update();
    VzVertex* v = pl->GetVertex(1);
    log.Listen({VZ_EVENT_ENTPROP});
    Begin();
    // The vertex is at (1, 0), so only y differs and only the y event may follow. The same call
    // repeated changes nothing, returns false and sends nothing.
    EXPECT_TRUE(pl->SetVertexPoint(CGePoint{1, 5}, v, 1));
    EXPECT_FALSE(pl->SetVertexPoint(CGePoint{1, 5}, v, 1));
    EXPECT_TRUE(pl->SetVertexX(4, v, 1));
    EXPECT_FALSE(pl->SetVertexX(4, v, 1));
    EXPECT_TRUE(pl->SetVertexY(6, v, 1));
    EXPECT_TRUE(pl->SetVertexZ(2, v, 1));
    EXPECT_TRUE(pl->SetVertexBulge(0.25, v, 1));
    End();
    const std::vector<undo_test::LoggedEvent> events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 5u);
    const int32_t ids[5] = {kPropVertexY, kPropVertexX, kPropVertexY, kPropVertexZ, kPropVertexBulge};
    // Each old value is what the previous setter left behind. For y the first change goes from 0
    // to 5, so the later one must report 5 as its old value, not 0.
    const double olds[5] = {0, 1, 5, 0, 0};
    const double news[5] = {5, 4, 6, 2, 0.25};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].entity, pl);
        // The event's integers are the property id and the vertex index, its floats the old and
        // the new value. The index is the one the caller passed to the setter.
        EXPECT_EQ(events[i].ints[0], ids[i]);
        EXPECT_EQ(events[i].ints[1], 1);
        EXPECT_EQ(events[i].floats[0], olds[i]);
        EXPECT_EQ(events[i].floats[1], news[i]);
    }
    EXPECT_EQ(CountUndo(kUndoEntProp), 5u);
    EXPECT_TRUE(pl->IsChanged());
    // A vertex of another polyline is not set.
    VzDbPolyline* other = Pline({{5, 5}});
    EXPECT_FALSE(pl->SetVertexX(1, other->FirstVertex(), 0));
    EXPECT_EQ(other->FirstVertex()->x, 5);
}

TEST_F(PlineEditTest, VertexSettersInAQuietBlockSetWithoutEvents) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}});
    pl->Update();
    log.Listen({VZ_EVENT_ENTPROP});
    ms->NoNotify = true;
    // The setters return false although the values are stored, as the checks below show. In a
    // quiet block the result therefore does not tell whether the vertex moved, and the polyline is
    // not marked as changed either.
    EXPECT_FALSE(pl->SetVertexPoint(CGePoint{3, 3}, pl->FirstVertex(), 0));
    EXPECT_FALSE(pl->SetVertexZ(3, pl->FirstVertex(), 0));
    ms->NoNotify = false;
    ExpectPoint(pl->FirstVertex()->Point(), 3, 3);
    EXPECT_EQ(pl->FirstVertex()->z, 3);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(pl->IsChanged());
}

TEST_F(PlineEditTest, BulgeThroughAPoint) {
    VzDbPolyline* pl = Pline({{0, 0, 1}, {2, 0}});
    log.Listen({VZ_EVENT_ENTPROP});
    EXPECT_TRUE(pl->SetBulgeThroughPoint(pl->FirstVertex(), CGePoint{1, 1}));
    EXPECT_NEAR(pl->FirstVertex()->bulge, -1.0, 1e-12);  // clockwise half circle over the chord
    EXPECT_TRUE(pl->SetBulgeThroughPoint(pl->FirstVertex(), CGePoint{1, -0.5}));
    // For a point over the middle of the chord, the bulge is its height divided by half the chord:
    // 0.5 / 1 = 0.5. It is positive because the arc passing below runs counterclockwise from (0,
    // 0) to (2, 0).
    EXPECT_NEAR(pl->FirstVertex()->bulge, 0.5, 1e-12);
    // On the chord: straight.
    EXPECT_TRUE(pl->SetBulgeThroughPoint(pl->FirstVertex(), CGePoint{1, 0}));
    // This exact zero turns the segment into a straight one, which is why the very next call is
    // refused. The order of the calls in this test matters.
    EXPECT_EQ(pl->FirstVertex()->bulge, 0.0);
    // A straight segment, the last vertex of an open polyline, another fit kind: nothing.
    EXPECT_FALSE(pl->SetBulgeThroughPoint(pl->FirstVertex(), CGePoint{1, 1}));
    // The last vertex gets a bulge so that it is not turned away for being straight. What remains
    // as a reason is that no segment leaves it in an open polyline.
    pl->LastVertex()->bulge = 1;
    EXPECT_FALSE(pl->SetBulgeThroughPoint(pl->LastVertex(), CGePoint{1, 1}));
    const std::vector<undo_test::LoggedEvent> events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].ints[0], kPropVertexBulge);
    EXPECT_EQ(events[2].floats[1], 0.0);
}

TEST_F(PlineEditTest, MovingTheEnds) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0}, {10, 10}});
    // The first argument selects the end: true moves the last vertex, false the first.
    EXPECT_TRUE(pl->MoveEndPoint(true, CGePoint{12, 12}));
    ExpectPoint(pl->LastVertex()->Point(), 12, 12);
    EXPECT_FALSE(pl->IsChanged());  // extents recomputed
    EXPECT_NEAR(pl->extents.x2, 12, 1e-9);
    // Of two points, the one nearer the line of the end segment.
    EXPECT_TRUE(pl->MoveEndToNearer(false, CGePoint{1, 5}, CGePoint{2, -1}));
    // The end segment runs along y = 0, so the candidates are 5 and 1 away from its line, and the
    // second one wins.
    ExpectPoint(pl->FirstVertex()->Point(), 2, -1);
    // The line now runs from the moved end (2, -1) to (10, 0). The point (3, 1) is about 1.86 away
    // from it and (4, -1) about 0.25. Measured against the former line y = 0 both would be 1 away,
    // so this case depends on the current position of the end.
    EXPECT_TRUE(pl->MoveEndToNearer(false, CGePoint{3, 1}, CGePoint{4, -1}));
    ExpectPoint(pl->FirstVertex()->Point(), 4, -1);
    // One vertex has no end segment to measure against, and an empty polyline has no end to move.
    // Both calls must fail without touching a vertex.
    VzDbPolyline* single = Pline({{0, 0}});
    EXPECT_FALSE(single->MoveEndToNearer(true, CGePoint{1, 1}, CGePoint{2, 2}));
    VzDbPolyline* empty = Pline({});
    EXPECT_FALSE(empty->MoveEndPoint(false, CGePoint{1, 1}));
}

// ---- queries ----

TEST_F(PlineEditTest, VertexQueries) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0, 0.5}, {2, 0}, {3, 0}});
    for (int64_t i = 0; i < 4; ++i) {
        ASSERT_NE(pl->GetVertex(i), nullptr);
        EXPECT_EQ(pl->GetVertex(i)->x, double(i));
        EXPECT_EQ(pl->IndexOfVertex(pl->GetVertex(i)), i);
    }
    EXPECT_EQ(pl->GetVertex(-1), nullptr);
    EXPECT_EQ(pl->GetVertex(4), nullptr);
    EXPECT_EQ(pl->IndexOfVertex(nullptr), -1);
    VzDbPolyline* other = Pline({{0, 0}});
    EXPECT_EQ(pl->IndexOfVertex(other->FirstVertex()), -1);
    // Strictly inside the square.
    EXPECT_EQ(pl->FindVertexAt(CGePoint{2.05, 0.05}, 0.1), pl->GetVertex(2));
    EXPECT_EQ(pl->FindVertexAt(CGePoint{2.1, 0}, 0.1), nullptr);
    // Straight segments on both sides of the vertex; the ends of an open polyline never.
    EXPECT_FALSE(pl->IsSegmentStraight(pl->GetVertex(1)));
    // The bulge is stored with the vertex where the segment starts. The 0.5 of vertex 1 thus also
    // counts against vertex 2, whose own outgoing segment is straight.
    EXPECT_FALSE(pl->IsSegmentStraight(pl->GetVertex(2)));
    EXPECT_FALSE(pl->IsSegmentStraight(pl->GetVertex(3)));
    EXPECT_FALSE(pl->IsSegmentStraight(pl->FirstVertex()));
    VzDbPolyline* closed = Closed({{0, 0}, {1, 0}, {1, 1}});
    // In a closed polyline the closing segment leads into the first vertex, so it has two
    // neighbours like the others.
    EXPECT_TRUE(closed->IsSegmentStraight(closed->FirstVertex()));
    EXPECT_FALSE(pl->IsStraightOnly());
    EXPECT_TRUE(closed->IsStraightOnly());
    // All bulges are zero here, yet the fit kind alone makes the outline curved.
    VzDbPolyline* curve = Pline({{0, 0}, {1, 1}, {2, 0}}, kFitCubic);
    EXPECT_FALSE(curve->IsStraightOnly());
}

// ---- inserting near a vertex ----

TEST_F(PlineEditTest, AddVertexNearTakesFiftyPixelsOrHalfTheSegment) {
    // The flag after chooses the side of the vertex on which the new one goes, and pixel is the
    // size of one pixel in drawing units. The expected index refers to the list after the
    // insertion.
    struct Case {
        bool closed;
        int vertex;
        bool after;
        double pixel;
        CGePoint want;
        int wantIndex;
    };
    const Case cases[] = {
        {false, 0, true, 1.0, {5, 0}, 1},       // half of the 10 long segment, not 50
        {false, 0, true, 0.01, {0.5, 0}, 1},    // 50 pixels of 0.01
        {false, 2, true, 1.0, {10, 60}, 3},     // open end: on along the last segment, 50 beyond
        {false, 1, false, 1.0, {5, 0}, 1},      // towards the predecessor
        {false, 0, false, 1.0, {-50, 0}, 0},    // open start: the first segment extended backwards
        {true, 2, true, 1.0, {5, 5}, 3},        // closed: towards the first vertex, half the way
        {true, 0, false, 1.0, {5, 5}, 0},       // closed: towards the last vertex, becomes the first
    };
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline({{0, 0}, {10, 0}, {10, 10}}, kFitBulge, c.closed);
        // Between two vertices the step is the smaller of 50 * pixel and half the segment: min(50,
        // 5) = 5 in the first row, min(0.5, 5) = 0.5 in the second. Beyond an open end there is no
        // segment to halve, so the full 50 applies.
        VzVertex* made = pl->AddVertexNear(pl->GetVertex(c.vertex), c.pixel, c.after);
        ASSERT_NE(made, nullptr);
        ExpectPoint(made->Point(), c.want.x, c.want.y, 1e-9);
        EXPECT_EQ(pl->IndexOfVertex(made), c.wantIndex);
        EXPECT_EQ(pl->current, made);
        EXPECT_EQ(pl->vertexCount, 4);
    }
    VzDbPolyline* single = Pline({{1, 1}});
    // A single vertex gives no direction, so the new point goes 50 along the positive x axis, from
    // 1 to 51. It becomes the last vertex even though the call asks for the place before.
    VzVertex* made = single->AddVertexNear(single->FirstVertex(), 1.0, false);
    ASSERT_NE(made, nullptr);
    ExpectPoint(made->Point(), 51, 1);
    EXPECT_EQ(single->LastVertex(), made);
}

// ---- rounding a corner ----

TEST_F(PlineEditTest, RoundVertexInsertsTheArcAndMovesTheCorner) {
    VzDbPolyline* pl = Pline({{0, 0, 0, 1, 1.5}, {10, 0, 0, 2, 2.5}, {10, 10}});
    log.Listen({VZ_EVENT_ENTPROP});
    // At a right angle the arc touches both sides at a distance equal to its radius. With 2 it
    // starts at (8, 0), a new vertex, and ends at (10, 2), which takes the place of the corner in
    // the list.
    EXPECT_TRUE(pl->RoundVertex(pl->GetVertex(1), 2.0));
    ASSERT_EQ(pl->vertexCount, 4);
    const VzVertex* arc = pl->GetVertex(1);
    ExpectPoint(arc->Point(), 8, 0, 1e-9);
    // A bulge is the tangent of a quarter of the arc's angle. The turn is pi / 2, so the value is
    // tan(pi / 8), about 0.414.
    EXPECT_NEAR(arc->bulge, std::tan(pi / 8), 1e-9);  // a left quarter turn
    // The arc takes over the widths that meet at the corner: it starts with the end width 1.5 of
    // the segment before and ends with the start width 2 of the segment after. This keeps the
    // outline free of steps.
    EXPECT_EQ(arc->startWidth, 1.5);
    EXPECT_EQ(arc->endWidth, 2.0);
    ExpectPoint(pl->GetVertex(2)->Point(), 10, 2, 1e-9);
    EXPECT_TRUE(log.events.empty());

    // Only between two straight, non-parallel segments.
    VzDbPolyline* straight = Pline({{0, 0}, {5, 0}, {10, 0}});
    EXPECT_FALSE(straight->RoundVertex(straight->GetVertex(1), 1.0));
    VzDbPolyline* bulged = Pline({{0, 0, 0.3}, {5, 0}, {5, 5}});
    EXPECT_FALSE(bulged->RoundVertex(bulged->GetVertex(1), 1.0));
    EXPECT_FALSE(pl->RoundVertex(pl->FirstVertex(), 1.0));
    // A radius the shorter side cannot take.
    VzDbPolyline* tight = Pline({{0, 0}, {1, 0}, {1, 10}});
    // The tangent points would have to lie 5 away from the corner, but one side is only 1 long.
    // The refusal must come before a vertex is inserted, hence the count check.
    EXPECT_FALSE(tight->RoundVertex(tight->GetVertex(1), 5.0));
    EXPECT_EQ(tight->vertexCount, 3);
}

TEST_F(PlineEditTest, UndoingARoundedCornerPutsTheCornerBack) {
    VzDbPolyline* pl = Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const PlState before = State(*pl);
    Begin();
    // The first vertex of a closed outline is the case where the side before the corner is the
    // closing segment, from (0, 10) to (0, 0). Its neighbour has to be found by wrapping around.
    ASSERT_TRUE(pl->RoundVertex(pl->FirstVertex(), 3.0));
    End();
    const PlState rounded = State(*pl);
    ASSERT_EQ(rounded.count, 5);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(*pl), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(*pl), rounded);
}

// ---- reversing ----

TEST_F(PlineEditTest, ReverseCarriesBulgesAndWidthsWithTheirSegments) {
    // A, B, C, D with bulges a, b, c, d give D, C, B, A with -c, -b, -a, -d.
    VzDbPolyline* pl = Closed({{0, 0, 0.1, 1, 2}, {10, 0, 0.2, 3, 4}, {10, 10, 0.3, 5, 6}, {0, 10, 0.4, 7, 8}});
    // Every vertex gets a different z: 0, 10, 10.1 and 0.1. Unlike the bulge and the widths, z
    // belongs to the point and must travel with it unchanged.
    for (VzVertex* v = pl->FirstVertex(); v; v = v->Next())
        v->z = v->x + v->y / 100;
    const PlState before = State(*pl);
    pl->Reverse();
    const PlState reversed = State(*pl);
    // Bulge and widths describe the segment that leaves a vertex. The first new segment, D to C,
    // was C to D with 0.3 and widths 5 to 6, so D now holds -0.3 and 6 to 5. The closing segment's
    // values move from D to A in the same way.
    const std::vector<PlVertexState> want = {
        {0, 10, 0.1, -0.3, 6, 5}, {10, 10, 10.1, -0.2, 4, 3}, {10, 0, 10, -0.1, 2, 1}, {0, 0, 0, -0.4, 8, 7}};
    EXPECT_EQ(reversed.vertices, want);
    EXPECT_EQ(pl->current, pl->LastVertex());
    pl->Reverse();
    EXPECT_EQ(State(*pl), before);
}

TEST_F(PlineEditTest, ReversingAnOpenPolylineTwiceGivesEverythingBack) {
    // The last vertex carries 0.75 and the widths 5 and 6 although no segment leaves it. The full
    // comparison at the end requires these idle values to survive two reversals as well.
    VzDbPolyline* pl = Pline({{0, 0, 0.5, 1, 2}, {4, 0, -0.25, 3, 4}, {4, 4, 0.75, 5, 6}});
    const PlState before = State(*pl);
    pl->Reverse();
    EXPECT_EQ(pl->FirstVertex()->x, 4);
    EXPECT_EQ(pl->FirstVertex()->y, 4);
    EXPECT_EQ(pl->FirstVertex()->bulge, 0.25);  // the segment from (4, 4) back to (4, 0)
    EXPECT_EQ(pl->GetVertex(1)->bulge, -0.5);
    pl->Reverse();
    EXPECT_EQ(State(*pl), before);
}

TEST_F(PlineEditTest, ReversedSplineKeepsItsEndTangents) {
    VzDbPolyline* pl = Pline({{0, 0}, {5, 5}, {10, 0}}, kFitSpline);
    pl->plineFlags |= kPlineHasStartAngle;
    pl->startAngle = 0.3;
    // The end angle is given a value without its flag. It must still change places with the start
    // angle, while the flags are exchanged on their own.
    pl->endAngle = 1.0;
    pl->Reverse();
    EXPECT_EQ(pl->plineFlags & (kPlineHasStartAngle | kPlineHasEndAngle), uint32_t{kPlineHasEndAngle});
    // The tangent at an end points along the direction of travel. Running the curve the other way
    // turns it by half a circle, so 0.3 comes back as 0.3 + pi at the other end.
    EXPECT_NEAR(pl->endAngle, 0.3 + pi, 1e-12);
    EXPECT_NEAR(pl->startAngle, 1.0 + pi, 1e-12);
}

TEST_F(PlineEditTest, ReverseRecordsOnceAndUndoReversesBack) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {4, 0}, {4, 4}});
    pl->SetKey(5002);
    const PlState before = State(*pl);
    log.Listen({VZ_EVENT_ENTPROP});
    Begin();
    pl->Reverse();
    End();
    // One record stands for the whole reversal, since reversing again restores every vertex. No
    // vertex values need to be stored.
    EXPECT_EQ(RecordKinds(), std::vector<int32_t>{13});
    ASSERT_EQ(VertexRecords().size(), 1u);
    EXPECT_EQ(VertexRecords()[0]->mode, CUndoPlineVer::kReversed);
    EXPECT_TRUE(log.events.empty());
    const PlState reversed = State(*pl);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(*pl), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(*pl), reversed);
    EXPECT_EQ(pl->userKey, 5002);
    // The key must still lead to the same object: undo and redo work on the polyline in place and
    // do not exchange it for a copy.
    EXPECT_EQ(ms->FindEntityByKey(5002), pl);
}

// ---- the start vertex ----

TEST_F(PlineEditTest, SetStartVertexRotatesAClosedPolylineAndCanBeUndone) {
    VzDbPolyline* open = Pline({{0, 0}, {1, 0}, {1, 1}});
    const PlState openBefore = State(*open);
    EXPECT_FALSE(open->SetStartVertex(open->GetVertex(1)));
    EXPECT_EQ(State(*open), openBefore);

    VzDbPolyline* pl = Closed({{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}, {0, 1, 0.4}});
    const PlState before = State(*pl);
    VzDbPolyline* other = Pline({{0, 0}});
    EXPECT_FALSE(pl->SetStartVertex(other->FirstVertex()));
    Begin();
    ASSERT_TRUE(pl->SetStartVertex(pl->GetVertex(2)));
    End();
    const PlState rotated = State(*pl);
    ASSERT_EQ(rotated.vertices.size(), 4u);
    // Starting at index 2 turns A, B, C, D into C, D, A, B. Each vertex keeps its bulge, as the
    // segments and their direction stay the same.
    EXPECT_EQ(rotated.vertices[0], before.vertices[2]);
    EXPECT_EQ(rotated.vertices[1], before.vertices[3]);
    EXPECT_EQ(rotated.vertices[3], before.vertices[1]);
    EXPECT_EQ(pl->current, pl->LastVertex());
    const std::vector<const CUndoPlineVer*> records = VertexRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->mode, CUndoPlineVer::kStartChanged);
    EXPECT_EQ(records[0]->index, 2);
    EXPECT_EQ(records[0]->x2, 0);
    EXPECT_EQ(records[0]->y2, 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(*pl), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(*pl), rotated);
}

// ---- removing vertices ----

TEST_F(PlineEditTest, DeleteCoincidentVertices) {
    // The number in removed serves twice: as the expected result of the call and as the number of
    // undo records. The points in left are compared exactly, so the rows also state which of two
    // close vertices has to stay.
    struct Case {
        std::vector<PlVertexSpec> vertices;
        bool closed;
        double tolerance;
        int64_t removed;
        std::vector<XY> left;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 0}, {1, 0}}, false, 0.0, 1, {{0, 0}, {1, 0}}},
        {{{0, 0}, {1e-9, 0}, {1, 0}}, false, 0.0, 0, {{0, 0}, {1e-9, 0}, {1, 0}}},
        // Of two close vertices the one lining up with the neighbours stays.
        {{{0, 0}, {5, 0.001}, {5, 0}, {10, 0}}, false, 0.01, 1, {{0, 0}, {5, 0}, {10, 0}}},
        // A closed outline drops the end vertices that repeat its first.
        {{{0, 0}, {5, 0}, {5, 5}, {0, 0}}, true, 0.0, 1, {{0, 0}, {5, 0}, {5, 5}}},
        // All in one place: the first vertex stays.
        {{{1, 1}, {1, 1}, {1, 1}}, true, 0.0, 2, {{1, 1}}},
    };
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline(c.vertices, kFitBulge, c.closed);
        const PlState before = State(*pl);
        Begin();
        // A tolerance of 0 still removes exact repetitions, but a gap of 1e-9 is enough to keep
        // both vertices, as the second row shows.
        EXPECT_EQ(pl->DeleteCoincidentVertices(c.tolerance), c.removed);
        End();
        const PlState after = State(*pl);
        EXPECT_EQ(VertexPoints(*pl), c.left);
        EXPECT_EQ(pl->vertexCount, static_cast<int32_t>(c.left.size()));
        // Each deleted vertex is one record, so that undo puts every one back in its place.
        EXPECT_EQ(VertexRecords().size(), static_cast<size_t>(c.removed));
        if (c.removed > 0) {
            EXPECT_EQ(pl->current, pl->FirstVertex());
            EXPECT_TRUE(pl->IsChanged());  // the cached measures are stale
            ASSERT_TRUE(Undo());
            EXPECT_EQ(State(*pl).vertices, before.vertices);
            ASSERT_TRUE(Redo());
            EXPECT_EQ(State(*pl).vertices, after.vertices);
        }
        // The undo list is shared by all rows. Emptying it here keeps the record count of the next
        // row from including this one's.
        drawing->undo.Clear();
    }
}

TEST_F(PlineEditTest, DeleteExtraVerticesKeepsTheShapeWithinTheTolerance) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0.0001}, {2, 0}, {2, 1}});
    const PlState before = State(*pl);
    Begin();
    // The vertex at (1, 0.0001) is 0.0001 away from the line between its neighbours, well within
    // 0.001. The corner at (2, 0) is far off the line from (0, 0) to (2, 1) and must stay.
    EXPECT_EQ(pl->DeleteExtraVertices(0.001), 1);
    End();
    EXPECT_EQ(VertexPoints(*pl), (std::vector<XY>{{0, 0}, {2, 0}, {2, 1}}));
    // The deleted vertex is recorded, then the reduction: undo gives the vertex back, redo takes it again.
    EXPECT_EQ(RecordKinds(), (std::vector<int32_t>{13, 14}));
    const PlState after = State(*pl);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(*pl).vertices, before.vertices);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(*pl).vertices, after.vertices);
    // Arcs and fitted curves are left alone.
    VzDbPolyline* arc = Pline({{0, 0}, {1, 0.0001, 0.5}, {2, 0}, {2, 1}});
    // These are the same points as above; only the bulge differs. The result 0 thus comes from the
    // arc and not from the distances.
    EXPECT_EQ(arc->DeleteExtraVertices(0.001), 0);
    EXPECT_EQ(arc->vertexCount, 4);
    VzDbPolyline* quad = Pline({{0, 0}, {1, 0.0001}, {2, 0}, {2, 1}}, kFitQuad);
    EXPECT_EQ(quad->DeleteExtraVertices(0.001), 0);
    // Nothing to drop: the vertices stay.
    VzDbPolyline* corner = Closed({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(corner->DeleteExtraVertices(0.001), 0);
    EXPECT_TRUE(corner->IsClosed());
    EXPECT_EQ(corner->vertexCount, 3);
}

// ---- whole shapes ----

TEST_F(PlineEditTest, RegularPolygon) {
    VzDbPolyline* pl = Pline({{7, 7}});
    ASSERT_TRUE(pl->MakeRegularPolygon(CGePoint{0, 0}, 4, 1.0, 0.0, false));
    ASSERT_EQ(pl->vertexCount, 4);
    // With false as the last argument the radius reaches to the middle of the sides. A radius of 1
    // then gives a square from -1 to 1, whose first corner lies at 45 degrees instead of on the x
    // axis.
    const CGePoint want[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(pl->GetVertex(i)->Point(), want[i].x, want[i].y, 1e-12);
    EXPECT_TRUE(pl->IsClosed());
    ASSERT_TRUE(pl->MakeRegularPolygon(CGePoint{1, 2}, 6, 2.0, 0.0, true));
    // With true the corners lie on the circle itself. The first one is at angle 0: the centre (1,
    // 2) plus the radius 2 along x gives (3, 2).
    ExpectPoint(pl->FirstVertex()->Point(), 3, 2);
    EXPECT_EQ(pl->vertexCount, 6);
    // Two sides, 101 sides and a zero radius must each be refused before the existing vertices are
    // cleared, so that a failed call does not cost the user the shape.
    const PlState kept = State(*pl);
    EXPECT_FALSE(pl->MakeRegularPolygon(CGePoint{0, 0}, 2, 1.0, 0.0, true));
    EXPECT_FALSE(pl->MakeRegularPolygon(CGePoint{0, 0}, 101, 1.0, 0.0, true));
    EXPECT_FALSE(pl->MakeRegularPolygon(CGePoint{0, 0}, 5, 0.0, 0.0, true));
    EXPECT_EQ(State(*pl), kept);
}

TEST_F(PlineEditTest, Arrow) {
    VzDbPolyline* pl = Pline({{0, 0}, {5, 0}, {10, 0}});
    ASSERT_TRUE(pl->MakeArrow(1.0, 3.0));
    // The first vertex becomes the tip, the middle one marks the base of the head and the last one
    // the end of the shaft. The widths are halved to either side of the axis: 3 gives 1.5 at the
    // head, 1 gives 0.5 along the shaft.
    const std::vector<CGePoint> want = {{0, 0}, {5, 1.5}, {5, 0.5}, {10, 0.5}, {10, -0.5}, {5, -0.5}, {5, -1.5}};
    ASSERT_EQ(pl->vertexCount, static_cast<int32_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i)
        ExpectPoint(pl->GetVertex(int64_t(i))->Point(), want[i].x, want[i].y, 1e-12);
    EXPECT_TRUE(pl->IsClosed());
    VzDbPolyline* bent = Pline({{0, 0}, {5, 5}, {10, 0}});
    const PlState kept = State(*bent);
    EXPECT_FALSE(bent->MakeArrow(1.0, 3.0));
    EXPECT_EQ(State(*bent), kept);
    EXPECT_FALSE(pl->MakeArrow(1.0, 3.0));  // 7 vertices now
}

// ---- undo and redo ----

TEST_F(PlineEditTest, UndoAndRedoOfMixedVertexEditsRestoreEachState) {
    VzDbPolyline* pl = Closed({{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}});
    pl->SetKey(5002);
    const PlState before = State(*pl);
    Begin();
    // The indices below refer to the list as each edit leaves it. Calling the vertices A to E and
    // this one F, the insertion of G gives A B G C D E F, and deleting index 4 then takes D.
    pl->AddVertex(CGePoint{-2, 5});
    pl->InsertVertex(pl->GetVertex(2), CGePoint{11, 5});
    pl->DeleteVertex(pl->GetVertex(4));
    pl->SetVertexPoint(CGePoint{1, 1}, pl->FirstVertex(), 0);
    pl->Reverse();
    // The reversal has left F E C G B A, so index 3 is G and the new order is G B A F E C. The
    // last edit then puts a vertex between B and A.
    pl->SetStartVertex(pl->GetVertex(3));
    pl->AddVertexNear(pl->GetVertex(1), 1.0, true);
    End();
    const PlState after = State(*pl);
    // One record per vertex edit; the point change is reported as its two coordinates.
    EXPECT_EQ(VertexRecords().size(), 6u);
    EXPECT_EQ(CountUndo(kUndoEntProp), 2u);
    // The second round starts from a list that redo has built. It shows that undo and redo leave
    // their records usable and do not depend on the original vertices.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(State(*pl), before);
        ASSERT_TRUE(Redo());
        EXPECT_EQ(State(*pl), after);
    }
    EXPECT_EQ(pl->userKey, 5002);
    EXPECT_EQ(ms->FindEntityByKey(5002), pl);
}

TEST_F(PlineEditTest, UndoOfTheFirstVertexEmptiesThePolyline) {
    VzDbPolyline* pl = Pline({});
    Begin();
    pl->AddVertex(CGePoint{1, 2});
    pl->AddVertex(CGePoint{3, 4});
    End();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(pl->vertexCount, 0);
    // Taking back the additions one by one ends with an empty list. The current pointer must be
    // reset there, and redo has to start again without any vertex to refer to.
    EXPECT_EQ(pl->current, nullptr);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(VertexPoints(*pl), (std::vector<XY>{{1, 2}, {3, 4}}));
}

TEST_F(PlineEditTest, UndoOfADeletedVertexPutsItsPointBackAtItsIndex) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    Begin();
    // The gap is in the middle of the list, so putting the vertex back at either end would show up
    // in the comparison.
    pl->DeleteVertex(pl->GetVertex(1));
    End();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(VertexPoints(*pl), (std::vector<XY>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    ASSERT_TRUE(Redo());
    EXPECT_EQ(VertexPoints(*pl), (std::vector<XY>{{0, 0}, {2, 0}, {3, 0}}));
}

TEST_F(PlineEditTest, UndoOfADeletedVertexPutsTheWholeVertexBack) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    VzVertex* v = pl->GetVertex(1);
    // The fields are written directly and not through the setters, so the group holds the deletion
    // alone. All of them must therefore come back from that one record.
    v->bulge = 0.4;
    v->startWidth = 0.5;
    v->endWidth = 0.25;
    v->z = 7;
    v->flags = VzVertex::kFlagBreak;
    Begin();
    pl->DeleteVertex(v);
    End();
    ASSERT_TRUE(Undo());
    // The vertex is looked up again by its index, because undo need not put back the object that v
    // pointed to. The fields are checked one by one, since PlState does not contain the vertex
    // flags.
    const VzVertex* back = pl->GetVertex(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 1);
    EXPECT_EQ(back->y, 0);
    EXPECT_EQ(back->bulge, 0.4);
    EXPECT_EQ(back->startWidth, 0.5);
    EXPECT_EQ(back->endWidth, 0.25);
    EXPECT_EQ(back->z, 7);
    EXPECT_EQ(back->flags, VzVertex::kFlagBreak);
}

// ---- long polylines ----

class PlineEditLongTest : public PlineEditTest {
protected:
    // More vertices than 16 bits can number, so an index cut to that size would reach the wrong
    // vertex.
    static constexpr int64_t kCount = 100000;
    // An open polyline of kCount vertices at x = i, y = i % 7.
    VzDbPolyline* Long() {
        std::vector<PlVertexSpec> vs(kCount);
        // Each x equals the index of its vertex, which lets the tests read a vertex's original
        // position from its point. It also means that no two vertices coincide.
        for (int64_t i = 0; i < kCount; ++i)
            vs[i] = PlVertexSpec{double(i), double(i % 7)};
        return Pline(vs);
    }
};

TEST_F(PlineEditLongTest, EditsReachTheRightVertexAndUndoComesBack) {
    VzDbPolyline* pl = Long();
    pl->SetKey(5002);
    const PlState before = State(*pl);
    log.Listen({VZ_EVENT_ENTPROP});
    Begin();
    VzVertex* late = pl->GetVertex(99990);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->x, 99990);
    EXPECT_EQ(pl->IndexOfVertex(late), 99990);
    pl->InsertVertex(late, CGePoint{99989.5, -1});
    EXPECT_TRUE(pl->DeleteVertex(pl->GetVertex(70001)));
    // Index 65535 lies before both earlier edits, so it still names the vertex it was built with.
    // Both coordinates change, which gives the two events expected below.
    EXPECT_TRUE(pl->SetVertexPoint(CGePoint{-5, -5}, pl->GetVertex(65535), 65535));
    pl->AddVertex(CGePoint{kCount, 0});
    End();
    const std::vector<const CUndoPlineVer*> records = VertexRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->index, 99990);
    EXPECT_EQ(records[1]->index, 70001);
    EXPECT_EQ(records[1]->x, 70001);
    // The insertion and the deletion cancel out, so the list is back at kCount vertices when the
    // last one is appended, and kCount is its index.
    EXPECT_EQ(records[2]->index, kCount);
    const std::vector<undo_test::LoggedEvent> events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].ints[1], 65535);
    EXPECT_EQ(pl->vertexCount, kCount + 1);
    // The vertex was inserted at 99990, but the later deletion at 70001 moved everything behind it
    // down by one. The vertex it was placed before is back at 99990 for the same reason.
    EXPECT_EQ(pl->GetVertex(99989)->x, 99989.5);
    EXPECT_EQ(pl->GetVertex(99990)->x, 99990);
    const PlState after = State(*pl);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(*pl), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(*pl), after);
    EXPECT_EQ(pl->userKey, 5002);
}

TEST_F(PlineEditLongTest, WholeListEditsOfALongPolyline) {
    VzDbPolyline* pl = Long();
    const PlState before = State(*pl);
    pl->Reverse();
    EXPECT_EQ(pl->FirstVertex()->x, kCount - 1);
    pl->Reverse();
    EXPECT_EQ(State(*pl), before);
    // Every vertex doubled: the duplicates go in one pass.
    for (VzVertex* v = pl->FirstVertex(); v; v = v->Next()) {
        pl->LinkVertex(new VzVertex(pl, v->Point(), 0, 0, 0), v->Next());
        // This steps onto the copy just linked, and the loop header then moves past it. Without it
        // the copy would be doubled in turn and the loop would not end.
        v = v->Next();
    }
    ASSERT_EQ(pl->vertexCount, 2 * kCount);
    EXPECT_EQ(pl->DeleteCoincidentVertices(0.0), kCount);
    EXPECT_EQ(State(*pl).vertices, before.vertices);
    // The closed state is kept in two places, and both are set here. SetStartVertex refuses an
    // open polyline.
    pl->plineFlags |= kPlineClosed;
    pl->SetClosedFlag(true);
    ASSERT_TRUE(pl->SetStartVertex(pl->GetVertex(kCount - 10)));
    // The new start was ten places before the end, and its x still equals its original index, so
    // it reads 99990.
    EXPECT_EQ(pl->FirstVertex()->x, kCount - 10);
}

}  // namespace
