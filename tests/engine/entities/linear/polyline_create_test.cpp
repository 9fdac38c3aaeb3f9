// The block's polyline creators: what each sets, which switches it uses, and when it announces.
#include "polyline_test_support.h"

namespace {

class PolylineCreateTest : public PolylineTest {
protected:
    void SetUp() override {
        PolylineTest::SetUp();
        // Both kinds have to be listened for before a test runs; otherwise the checks for zero
        // events would prove nothing.
        Listen(VZ_EVENT_ADDENTITY);
        Listen(VZ_EVENT_ENTPROP);
    }
    // Property events of any kind (the creators set their values quietly).
    size_t PropEvents() const { return CountFired(VZ_EVENT_ENTPROP); }
};

TEST_F(PolylineCreateTest, NewPolylineIsEmptyOpenAndSilent) {
    drawing->undo.BeginGroup();
    VzDbPolyline* pl = ms->NewPolyline();
    drawing->undo.EndGroup();
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->VertexCount(), 0);
    EXPECT_EQ(pl->fit, kFitBulge);
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_FALSE(pl->IsPendingAdd());
    // The polyline is in the block at once, although neither an event nor an undo record tells of
    // it.
    EXPECT_EQ(ms->LastEntity(), pl);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 0u);
    EXPECT_EQ(CountUndo(kUndoAddEntity), 0u);
}

TEST_F(PolylineCreateTest, AddPolylineWithoutListIsPendingAndSilent) {
    drawing->undo.BeginGroup();
    // Without a source list there is nothing to announce yet, so the polyline waits as pending and
    // the caller adds the vertices.
    VzDbPolyline* pl = ms->AddPolyline(kFitSpline, true, nullptr);
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->IsPendingAdd());
    EXPECT_EQ(pl->fit, kFitSpline);
    EXPECT_TRUE(pl->IsClosed());
    // The closed state is also kept in the flags common to all entities, so both have to agree.
    EXPECT_TRUE(pl->flags & kEntClosed);
    // Vertices added while it is pending leave no vertex records: its addition is recorded as a whole.
    pl->AddVertex(CGePoint{0, 0});
    pl->AddVertex(CGePoint{1, 0});
    drawing->undo.EndGroup();
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 0u);
    EXPECT_EQ(PropEvents(), 0u);
    EXPECT_EQ(CountUndo(kUndoAddEntity), 0u);
    EXPECT_EQ(CountUndo(kUndoPlineVer), 0u);
    EXPECT_EQ(CountUndo(kUndoEntProp), 0u);
}

TEST_F(PolylineCreateTest, AddPolylineCopiesTheListAndAnnouncesOnce) {
    VzDbPolyline* src = Pline({{0, 0, 0.5, 1.0, 2.0}, {10, 0, 0.0, 2.0, 3.0}, {10, 5, -0.25, 0, 0}});
    // The short vertex list of Pline gives only position, bulge and widths. Flags and z are set by
    // hand, so that the comparison below shows they are copied too.
    src->GetVertex(1)->flags = 1;
    src->GetVertex(2)->z = 7.0;
    // Drops what making the source list reported, so that the counts below belong to AddPolyline
    // alone.
    fired.clear();

    drawing->undo.BeginGroup();
    VzDbPolyline* pl = ms->AddPolyline(kFitBulge, true, src);
    drawing->undo.EndGroup();
    ASSERT_NE(pl, nullptr);
    EXPECT_FALSE(pl->IsPendingAdd());
    EXPECT_TRUE(pl->IsClosed());
    ASSERT_EQ(pl->VertexCount(), 3);
    int i = 0;
    // Walks both lists in step and would stop at the shorter one, which is why the vertex count is
    // checked first.
    for (const VzVertex *a = pl->FirstVertex(), *b = src->FirstVertex(); a && b; a = a->Next(), b = b->Next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a->x, b->x);
        EXPECT_EQ(a->y, b->y);
        EXPECT_EQ(a->bulge, b->bulge);
        EXPECT_EQ(a->startWidth, b->startWidth);
        EXPECT_EQ(a->endWidth, b->endWidth);
        EXPECT_EQ(a->flags, b->flags);
        EXPECT_EQ(a->z, b->z);
    }
    EXPECT_TRUE(pl->plineFlags & kPlineHasWidths);  // the copied widths are drawn
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
    EXPECT_EQ(PropEvents(), 0u);
    // One record stands for the polyline with all its vertices, so the single undo below removes
    // it as a whole.
    EXPECT_EQ(CountUndo(kUndoAddEntity), 1u);
    EXPECT_EQ(CountUndo(kUndoPlineVer), 0u);
    EXPECT_EQ(CountUndo(kUndoEntProp), 0u);

    // Undo takes the whole polyline away again.
    EXPECT_TRUE(drawing->undo.Undo(ms));
    // The undone polyline is only marked as erased, so the pointer can still be asked.
    EXPECT_TRUE(pl->IsErased());
}

TEST_F(PolylineCreateTest, AnnouncedCreatorsConsumeTheSkipFlag) {
    VzDbPolyline* src = Pline({{0, 0}, {1, 1}});
    fired.clear();
    CGePolyline pts;
    pts.AddVertexXY(0, 0);
    pts.AddVertexXY(5, 0);

    // The flag works once: the next creator that would announce stays silent and clears it.
    ms->EditMark = true;
    ASSERT_NE(ms->AddPolyline(kFitBulge, false, nullptr), nullptr);  // silent: leaves the flag
    EXPECT_TRUE(ms->EditMark);
    ASSERT_NE(ms->AddPolyline(kFitBulge, false, src), nullptr);
    EXPECT_FALSE(ms->EditMark);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 0u);
    ms->EditMark = true;
    ASSERT_NE(ms->AddPolylineFromPoints(pts), nullptr);
    EXPECT_FALSE(ms->EditMark);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 0u);
    // The same call as before, now with the flag used up, announces normally.
    ASSERT_NE(ms->AddPolylineFromPoints(pts), nullptr);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
}

TEST_F(PolylineCreateTest, AddPolylineFromPointsTakesPointsAndClosedFlag) {
    // Open and closed lists must give the same vertices, one event and no vertex records; only the
    // closed flag differs.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        CGePolyline pts;
        pts.AddVertexXY(0, 0, 0.7);  // a bulge of the list is not taken: plain vertices
        pts.AddVertexXY(4, 0);
        pts.AddVertexXY(4, 3);
        pts.closed = closed ? 1 : 0;
        // Starts the event count afresh in each pass, so that exactly one addition is expected
        // both times.
        fired.clear();
        drawing->undo.BeginGroup();
        VzDbPolyline* pl = ms->AddPolylineFromPoints(pts);
        drawing->undo.EndGroup();
        ASSERT_NE(pl, nullptr);
        EXPECT_EQ(pl->fit, kFitBulge);
        EXPECT_EQ(pl->IsClosed(), closed);
        ASSERT_EQ(pl->VertexCount(), 3);
        EXPECT_EQ(pl->GetVertex(0)->x, 0.0);
        // The list held a bulge of 0.7 for this vertex, which must not arrive.
        EXPECT_EQ(pl->GetVertex(0)->bulge, 0.0);
        EXPECT_EQ(pl->GetVertex(2)->x, 4.0);
        EXPECT_EQ(pl->GetVertex(2)->y, 3.0);
        EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
        EXPECT_EQ(PropEvents(), 0u);
        EXPECT_EQ(CountUndo(kUndoPlineVer), 0u);
    }
}

}  // namespace
