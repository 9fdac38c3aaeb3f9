// Undo and redo: groups, the replay of every record kind the database builds now, and the rule that no
// record outlives an entity it names.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "database/notify.h"
#include "event_log.h"

namespace undo_test {
namespace {

// Runs edits through the drawing's undo list and checks what comes back. The usual path is
// BeginGroup, an edit that records itself or is recorded by hand, EndGroup, then Undo and Redo
// with the block whose entities are replayed; entity state, record kinds and logged events are
// compared along the way. Undo walks a group backwards and Redo forwards, so steps and records
// have to mirror each other. Later tests free entities, or the block itself, before or during a
// replay, because property and addition records hold pointers while selection records hold ids.
// The last test checks the value slots without a drawing.
class UndoTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // Bound to the list inside the base's drawing. This works because a base class is constructed
    // before the members of the class derived from it.
    VzUndoList& undo = drawing.undo;

    // Returns a copy, so a test can keep the geometry from before an edit while the line itself is
    // changed.
    static CGeLine Seg(const VzDbLine* l) { return l->seg; }
};

// Compares with a small tolerance because rotating or scaling and then applying the inverse can
// leave rounding errors in the last digits.
void ExpectSeg(const VzDbLine* l, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(l->seg.x1, x1, 1e-12);
    EXPECT_NEAR(l->seg.y1, y1, 1e-12);
    EXPECT_NEAR(l->seg.x2, x2, 1e-12);
    EXPECT_NEAR(l->seg.y2, y2, 1e-12);
}

// In the kinds listed by RecordKinds, 1 opens a group, 2 closes it and 11 is a property change, so
// one colour change in a group gives 1, 11, 2.
TEST_F(UndoTest, ColourChangeUndoRedo) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    undo.BeginGroup();
    line->SetColor(0x80000005);
    undo.EndGroup();
    // Emptied after the edit, so the single event counted below can come only from the undo.
    log.events.clear();

    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->color, 0x80000100u);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].ints[2], int32_t(0x80000005));  // old and new reversed
    EXPECT_EQ(log.events[0].ints[3], int32_t(0x80000100));
    EXPECT_FALSE(undo.Undo(model));  // nothing more to undo

    // Redo applies the new value of the same record, and a second Redo finds no step after it.
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000005u);
    EXPECT_FALSE(undo.Redo(model));
    EXPECT_EQ(undo.LastBlock(), model);
    EXPECT_EQ(undo.LastDrawing(), &drawing);
    // Replaying recorded nothing.
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2}));
}

// Three steps with two records each. With c = 2 the step sets colour 0x80000002 and fill
// 0x80000012. Two undos take back steps 3 and 2 and land on the values of step 1, and both
// properties have to move together, which shows that one call replays a whole group.
TEST_F(UndoTest, StepsUndoOneGroupAtATimeAndRedoForward) {
    VzDbLine* line = Line(0, 0, 1, 0);
    for (uint32_t c : {1u, 2u, 3u}) {
        undo.BeginGroup();
        line->SetColor(0x80000000 + c);
        line->SetFillColor(0x80000010 + c);
        undo.EndGroup();
    }
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->color, 0x80000001u);
    EXPECT_EQ(line->fillColor, 0x80000011u);
    // The third undo reaches the colour the line had before the first group, so a fourth has
    // nothing to take back.
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->color, 0x80000100u);
    EXPECT_FALSE(undo.Undo(model));
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000002u);
    EXPECT_EQ(line->fillColor, 0x80000012u);
}

// The undone groups stay while the new group is open (it may yet leave no step) and go when it closes.
TEST_F(UndoTest, GroupClosedAfterUndoDropsTheUndoneGroups) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000001);
    undo.EndGroup();
    undo.BeginGroup();
    line->SetColor(0x80000002);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    undo.BeginGroup();
    // The undone second group is still in the list, followed by the begin record of the new group.
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2, 1, 11, 2, 1}));
    EXPECT_FALSE(undo.Redo(model)) << "no redo while a group is open";
    undo.EndGroup();
    // Closing removes the undone group, 1, 11, 2 in the middle. The new group recorded nothing but
    // stays as the pair 1, 2, since EndGroup keeps an empty step where EndGroupOrDrop would not.
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2, 1, 2}));
    EXPECT_FALSE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000001u);
}

// Records appended while no group is open belong to no step, so undo could not reach them as a
// unit. The next BeginGroup discards them and gives back the references they held on the entity.
TEST_F(UndoTest, RecordsOutsideGroupsVanishAtTheNextBeginGroup) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000001);
    undo.EndGroup();
    undo.AddEntPropInt(line, 5003, 1, 2);  // appended without a group
    undo.AddEntity(line);
    // One reference from the colour record in the closed group and one from each of the two stray
    // records. After BeginGroup only the first is left.
    EXPECT_EQ(line->undoRefs, 3u);
    undo.BeginGroup();
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2, 1}));
    EXPECT_EQ(line->undoRefs, 1u);
    // A group left open goes the same way.
    undo.AddEntity(line);
    // Opening a group while one is open discards the unfinished one together with its begin
    // record, so the kinds end in a single 1 and not in two.
    undo.BeginGroup();
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2, 1}));
    undo.EndGroup();
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2, 1, 2}));
    // Every record of a closed group is marked closed.
    for (const CQyObject* r = undo.Records().GetFirst(); r; r = r->GetNextItem())
        EXPECT_EQ(r->key, 1u);
}

TEST_F(UndoTest, GroupsWithRecordingOffAndClosingWithoutAGroup) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.EndGroup();  // no group open: nothing to close
    EXPECT_TRUE(undo.Records().IsEmpty());
    undo.BeginGroup();
    // Since the switch is refused, the colour change that follows is still recorded and can be
    // undone.
    EXPECT_FALSE(undo.SetRecording(false));  // refused while a group is open
    line->SetColor(0x80000001);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    undo.EndGroup();  // would otherwise close a group that was never opened, after the undone one
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000001u);

    // Accepted now because the group is closed. With recording off, BeginGroup opens nothing and
    // the colour change leaves no record, so the list keeps just the earlier step.
    ASSERT_TRUE(undo.SetRecording(false));
    undo.BeginGroup();
    EXPECT_FALSE(undo.IsGroupOpen());
    line->SetColor(0x80000002);
    undo.EndGroup();
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2}));
}

TEST_F(UndoTest, UndoOfAnAdditionErasesAndRedoRestoresWithExtents) {
    Line(0, 0, 1, 1);
    // Brings the block's extents up to date before the group, so 0 to 1 in x is the state that the
    // undo has to return to.
    model->UpdateExtents(nullptr);
    EventLog log;
    log.Listen({VZ_EVENT_EXTENTS, VZ_EVENT_ENTERASE});
    undo.BeginGroup();
    VzDbLine* a = Line(10, 10, 20, 20);
    VzDbLine* b = Line(-5, -5, 0, 0);
    // The additions are put into the group by these calls, a first and then b.
    NotifyEntityAdded(&drawing, a, false);
    NotifyEntityAdded(&drawing, b, false);
    undo.EndGroup();
    model->UpdateExtents(nullptr);
    EXPECT_EQ(model->extents.x2, 20.0);
    log.events.clear();

    // Undoing an addition erases the line but does not free it, so the pointers stay valid and
    // Redo can restore the same objects. The walk runs backwards, which is why b's event comes
    // before a's.
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_TRUE(a->IsErased());
    EXPECT_TRUE(b->IsErased());
    EXPECT_EQ(model->extents.x1, 0.0);
    EXPECT_EQ(model->extents.x2, 1.0);
    // Both erase events, then the extents once for the whole step.
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].entity, b);
    EXPECT_EQ(log.events[1].entity, a);
    EXPECT_EQ(log.events[2].id, VZ_EVENT_EXTENTS);

    EXPECT_TRUE(undo.Redo(model));
    EXPECT_FALSE(a->IsErased());
    EXPECT_FALSE(b->IsErased());
    // With both lines back, x runs from -5, the start of b, to 20, the end of a.
    EXPECT_EQ(model->extents.x1, -5.0);
    EXPECT_EQ(model->extents.x2, 20.0);
}

// A selection edit is stored as one record with the ids and the parameters, without the old
// coordinates. Undo therefore has to work out the inverse: a move by (10, 5) goes back by (-10,
// -5), a scale by 2 about (1, 1) goes back by 0.5 about the same point, and a mirror is its own
// inverse.
TEST_F(UndoTest, SelectionEditsAreReplayedByIdWithTheInverseTransform) {
    VzDbLine* a = Line(1, 0, 2, 0);
    VzDbLine* b = Line(0, 1, 0, 2);
    VzDbEntity* both[] = {a, b};
    struct Case {
        const char* name;
        std::function<void()> record;  // records the edit (the edit itself is applied by hand)
        std::function<void(VzDbEntity*)> apply;
    };
    const Case cases[] = {
        {"move", [&] { undo.AddSelMove(both, 10, 5); },
         [](VzDbEntity* e) { e->Move(CGePoint{10, 5}); }},
        {"scale", [&] { undo.AddSelScale(both, 1, 1, 2); },
         [](VzDbEntity* e) { e->Scale(CGePoint{1, 1}, 2, 2); }},
        {"rotate", [&] { undo.AddSelRotate(both, 3, 4, 0.7); },
         [](VzDbEntity* e) { e->Rotate(CGePoint{3, 4}, 0.7); }},
        {"mirror", [&] { undo.AddSelMirror(both, 0, 0, 1, 2); },
         [](VzDbEntity* e) { e->Mirror(0, 0, 1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The geometry before the edit, and below it the geometry after, are kept as copies to
        // compare with the results of Undo and Redo.
        const CGeLine sa = Seg(a), sb = Seg(b);
        undo.BeginGroup();
        {
            // The selection edit records the whole edit; the entities' own change records stay out.
            VzUndoRecordingOffScope quiet(undo);
            for (VzDbEntity* e : both) {
                c.apply(e);
                e->Update();
            }
        }
        // Has to run after the quiet scope has ended. While recording is off this record would be
        // lost as well, and the step would hold nothing to replay.
        c.record();
        undo.EndGroup();
        const CGeLine ta = Seg(a), tb = Seg(b);
        ASSERT_TRUE(undo.Undo(model));
        ExpectSeg(a, sa.x1, sa.y1, sa.x2, sa.y2);
        ExpectSeg(b, sb.x1, sb.y1, sb.x2, sb.y2);
        EXPECT_FALSE(a->IsChanged());  // recomputed after the transform
        ASSERT_TRUE(undo.Redo(model));
        ExpectSeg(a, ta.x1, ta.y1, ta.x2, ta.y2);
        ExpectSeg(b, tb.x1, tb.y1, tb.x2, tb.y2);
        // Leaves the lines at their starting geometry, so the next case begins from the same
        // place.
        ASSERT_TRUE(undo.Undo(model));
        undo.BeginGroup();  // drops the undone step
        undo.EndGroup();
    }
}

// Two transforms in one step have to be undone in reverse order. The line (0,0)-(4,2) is moved to
// (10,5)-(14,7) and then scaled to (20,10)-(28,14). Halving first and moving back second returns
// it to the start; moving back first would end at (5,2.5)-(9,4.5).
TEST_F(UndoTest, MoveBackByTheNegatedVectorAndScaleByTheInverse) {
    VzDbLine* a = Line(0, 0, 4, 2);
    VzDbEntity* sel[] = {a};
    EventLog log;
    log.Listen({VZ_EVENT_EXTENTS});
    undo.BeginGroup();
    a->Move(CGePoint{10, 5});
    undo.AddSelMove(sel, 10, 5);
    a->Scale(CGePoint{0, 0}, 2, 2);
    undo.AddSelScale(sel, 0, 0, 2);
    undo.EndGroup();
    ExpectSeg(a, 20, 10, 28, 14);
    ASSERT_TRUE(undo.Undo(model));
    ExpectSeg(a, 0, 0, 4, 2);
    EXPECT_EQ(model->extents.x2, 4.0);
    // Two records are replayed, yet the extents are reported once, because they are recomputed at
    // the end of the step.
    EXPECT_EQ(log.Of(VZ_EVENT_EXTENTS).size(), 1u);

    // A factor of 0 has no inverse: the undo leaves the geometry alone instead of dividing by zero.
    undo.BeginGroup();
    undo.AddSelScale(sel, 0, 0, 0);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    ExpectSeg(a, 0, 0, 4, 2);
}

TEST_F(UndoTest, EraseCopyAlignExplodeAndJoinByMode) {
    VzDbLine* l[6];
    for (int i = 0; i < 6; ++i)
        l[i] = Line(i, 0, i, 1);
    const auto erased = [&] {
        std::string s;
        for (VzDbLine* x : l)
            s += x->IsErased() ? 'x' : '-';
        return s;
    };
    // The explode and join lists name lines by key, not by pointer.
    const auto id = [&](int i) { return l[i]->key; };

    struct Case {
        const char* name;
        std::function<void()> record;
        std::string before;  // state when the step is done (and after redo)
        std::string undone;  // state after undo
    };
    // Undo of a copy erases the copies 4 and 5. An explode list repeats source, piece count,
    // pieces. In join mode 0 the first id is the result and the rest are sources, so undo erases 3
    // and restores 0 and 1. In mode 1 results and sources alternate: 3 and 4 are erased, 0 and 1
    // restored. The last two cases change no line.
    const Case cases[] = {
        {"erase", [&] { VzDbEntity* s[] = {l[0], l[2]}; undo.AddSelErase(s); }, "x-x---", "------"},
        {"copy", [&] { VzDbEntity* s[] = {l[4], l[5]}; undo.AddSelCopy(s); }, "------", "----xx"},
        // Explode: source 0 with no pieces, then source 1 with pieces 4 and 5.
        {"explode", [&] { const uint64_t ids[] = {id(0), 0, id(1), 2, id(4), id(5)}; undo.AddExplode(ids); },
         "xx----", "----xx"},
        // A count larger than what follows is cut to what is there.
        {"explode cut", [&] { const uint64_t ids[] = {id(0), 99, id(4)}; undo.AddExplode(ids); }, "x-----",
         "----x-"},
        {"join 0", [&] { const uint64_t ids[] = {id(3), id(0), id(1)}; undo.AddJoin(ids, 0); }, "xx----",
         "---x--"},
        {"join 1", [&] { const uint64_t ids[] = {id(3), id(0), id(4), id(1)}; undo.AddJoin(ids, 1); },
         "xx----", "---xx-"},
        {"join empty", [&] { undo.AddJoin({}, 0); }, "------", "------"},
        {"block creation", [&] { const uint64_t ids[] = {id(0)}; undo.AddSelCopy({}); undo.AddCreBlock(ids); }, "------",
         "------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finished state is set by hand, since the Add calls only describe an edit. It is done
        // before BeginGroup, so records made by SetErased fall outside the group and are discarded
        // when it opens.
        for (int i = 0; i < 6; ++i)
            l[i]->SetErased(c.before[i] == 'x');
        undo.BeginGroup();
        c.record();
        undo.EndGroup();
        ASSERT_TRUE(undo.Undo(model));
        EXPECT_EQ(erased(), c.undone);
        ASSERT_TRUE(undo.Redo(model));
        EXPECT_EQ(erased(), c.before);
    }
}

// The moves are recorded but not carried out, so the lines still stand at their first place when
// Undo subtracts the vectors. For a, (0,0)-(1,0) minus (1, 2) gives (-1,-2)-(0,-2); for b,
// subtracting (-3, 4) gives (3,-4)-(3,-3).
TEST_F(UndoTest, AlignMovesEachEntityByItsOwnVector) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 0, 0, 1);
    CQyList moves;
    moves.Append(new CUndoEntMove(a->key, 1, 2));
    moves.Append(new CUndoEntMove(b->key, -3, 4));
    // The item carries the move kind number but is a plain CQyObject with no vector in it, so a
    // replay that went by the number alone would read members that are not there.
    moves.Append(new CQyObject(b->key, kUndoEntMove));  // not a move item: ignored
    undo.BeginGroup();
    undo.AddSelAlign(moves);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    ExpectSeg(a, -1, -2, 0, -2);
    ExpectSeg(b, 3, -4, 3, -3);
    ASSERT_TRUE(undo.Redo(model));
    ExpectSeg(a, 0, 0, 1, 0);
    ExpectSeg(b, 0, 0, 0, 1);
}

// Undo and Redo report that a step was replayed, not that something changed. A group whose records
// have no effect still counts, and still has to be stepped over to reach the one before it.
TEST_F(UndoTest, RecordsWithoutReplayStillMakeAStep) {
    VzDbLine* a = Line(0, 0, 1, 0);
    undo.BeginGroup();
    undo.AddPlineReduce(a);
    undo.EndGroup();
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_TRUE(undo.Redo(model));
    // Vertex and image records of a class that has no replay for them change nothing.
    undo.BeginGroup();
    undo.AddPlineVertexDeleted(a, 0, 5, 5);
    undo.AddResizeImage(a, VzImageSizeState{1, 2, 3, 4, 5}, VzImageSizeState{6, 7, 8, 9, 10});
    undo.EndGroup();
    EXPECT_TRUE(undo.Undo(model));
    ExpectSeg(a, 0, 0, 1, 0);
    EXPECT_TRUE(undo.Redo(model));
    // The reduce, vertex and image records hold one reference each, and replaying them releases
    // none.
    EXPECT_EQ(a->undoRefs, 3u);
}

TEST_F(UndoTest, LineWeightDisplayModeIsTheOnlyDrawingSettingRestored) {
    EventLog log;
    log.Listen({VZ_EVENT_DRWPROP});
    ASSERT_EQ(drawing.lwDisplay, 2);
    undo.BeginGroup();
    drawing.lwDisplay = 0;
    // The mode is assigned directly above, so this call makes the record, with 2 as the old value
    // and 0 as the new one.
    NotifyDrwProp(&drawing, 3093, 2, 0);
    undo.EndGroup();
    undo.BeginGroup();
    ASSERT_TRUE(drawing.SetLwScale(0.7));
    undo.EndGroup();
    log.events.clear();

    // This takes back the scale step. It succeeds as a step although the scale stays at 0.7 and no
    // event is sent.
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(drawing.lwScale, 0.7);  // 3094 is not restored
    EXPECT_TRUE(log.events.empty());
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(drawing.lwDisplay, 2);
    ASSERT_EQ(log.events.size(), 1u);
    // The event describes the replay itself, so the value before it, 0, comes first and the
    // restored value, 2, second.
    EXPECT_EQ(log.events[0].ints, (std::array<int32_t, 6>{3093, 0, 0, 2, 0, 0}));
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_EQ(drawing.lwDisplay, 0);

    // A recorded mode outside 0..2 is not taken.
    undo.BeginGroup();
    // The 7 is in the old slot, which is the one that Undo applies. It is refused and the mode
    // stays at 0.
    undo.AddDrwPropInt(3093, 7, 0);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(drawing.lwDisplay, 0);
}

TEST_F(UndoTest, CommonPropertiesReplayByTheirRules) {
    VzDbLine* line = Line(0, 0, 1, 0);
    VzDbLayer* layer0 = drawing.Layers().CurrentLayer();
    VzDbLayer* layer1 = drawing.Layers().Add(u"L1", 0x80000001, nullptr, -1);
    ASSERT_NE(layer1, nullptr);
    VzDbLinetype* lt0 = line->GetLinetype();
    VzDbLinetype* lt1 = drawing.Linetypes().Add(u"Dashed");
    ASSERT_NE(lt1, nullptr);
    VzDbFilling* f0 = line->GetFilling();
    VzDbFilling* f1 = static_cast<VzDbFilling*>(drawing.Fillings().Last());
    ASSERT_NE(f0, f1);

    // The property number labels a failure, and the two checks hold for the state after Undo and
    // after Redo.
    struct Case {
        int32_t prop;
        std::function<void()> change;  // makes the change and records it
        std::function<void()> checkOld;
        std::function<void()> checkNew;
    };
    // Colour, fill colour and the erased state are recorded by their setters; the other replayed
    // properties get their record by hand. Filling, layer and linetype are stored as keys, so a
    // replay has to find the object in its table again.
    const Case cases[] = {
        {5002, [&] { line->SetKey(42); undo.AddEntPropInt(line, 5002, 0, 42); },
         [&] { EXPECT_EQ(line->userKey, 0); }, [&] { EXPECT_EQ(line->userKey, 42); }},
        {5003, [&] { line->SetColor(0x80000003); }, [&] { EXPECT_EQ(line->color, 0x80000100u); },
         [&] { EXPECT_EQ(line->color, 0x80000003u); }},
        {5012, [&] { line->SetFillColor(0x00FF0000); }, [&] { EXPECT_EQ(line->fillColor, 0x80000100u); },
         [&] { EXPECT_EQ(line->fillColor, 0x00FF0000u); }},
        {5018, [&] { line->SetFilling(f1); undo.AddEntPropInt64(line, 5018, f0->key, f1->key); },
         [&] { EXPECT_EQ(line->GetFilling(), f0); }, [&] { EXPECT_EQ(line->GetFilling(), f1); }},
        {5020, [&] { line->SetLayer(layer1); undo.AddEntPropInt64(line, 5020, layer0->key, layer1->key); },
         [&] { EXPECT_EQ(line->GetLayer(), layer0); }, [&] { EXPECT_EQ(line->GetLayer(), layer1); }},
        {5021, [&] { line->SetLinetype(lt1); undo.AddEntPropInt64(line, 5021, lt0->key, lt1->key); },
         [&] { EXPECT_EQ(line->GetLinetype(), lt0); }, [&] { EXPECT_EQ(line->GetLinetype(), lt1); }},
        {5022, [&] { line->SetLtScale(2.5); undo.AddEntPropDouble(line, 5022, 1.0, 2.5, 0); },
         [&] { EXPECT_EQ(line->ltScale, 1.0f); }, [&] { EXPECT_EQ(line->ltScale, 2.5f); }},
        {5023, [&] { line->lineWeight = 300; undo.AddEntPropInt(line, 5023, -1, 300); },
         [&] { EXPECT_EQ(line->lineWeight, -1); }, [&] { EXPECT_EQ(line->lineWeight, 300); }},
        {5028, [&] { line->SetHiddenFlag(true); undo.AddEntPropBool(line, 5028, false, true); },
         [&] { EXPECT_EQ(line->flags & kEntHidden, 0u); }, [&] { EXPECT_NE(line->flags & kEntHidden, 0u); }},
        {5031, [&] { line->SetErased(true); }, [&] { EXPECT_FALSE(line->IsErased()); },
         [&] { EXPECT_TRUE(line->IsErased()); }},
        // Not replayed: the fill alpha.
        {5017, [&] { line->SetFillAlpha(10); }, [&] { EXPECT_EQ(line->fillAlpha, 10); },
         [&] { EXPECT_EQ(line->fillAlpha, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        undo.BeginGroup();
        c.change();
        undo.EndGroup();
        ASSERT_TRUE(undo.Undo(model));
        c.checkOld();
        ASSERT_TRUE(undo.Redo(model));
        c.checkNew();
        // A second undo puts the old value back before the next case, and the empty group after it
        // discards the undone step.
        ASSERT_TRUE(undo.Undo(model));
        c.checkOld();
        undo.BeginGroup();
        undo.EndGroup();
    }

    // Values a setter refuses, or records no table has, leave the property as it is.
    line->lineWeight = 5;
    undo.BeginGroup();
    // The unusable values are in the old slots, because those are what Undo applies: a weight of
    // 40000, a scale of 5000 and a layer key that is in no table. The step still succeeds, and the
    // weight keeps the 5 set just before the group.
    undo.AddEntPropInt(line, 5023, 40000, 6);
    undo.AddEntPropDouble(line, 5022, 5000.0, 1.0, 0);
    undo.AddEntPropInt64(line, 5020, 999999, layer0->key);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->lineWeight, 5);
    EXPECT_EQ(line->ltScale, 1.0f);
    EXPECT_EQ(line->GetLayer(), layer0);
}

// Each coordinate has its own record: 5131 and 5132 for the first point, 5134 and 5135 for the
// second. Undo has to put all four back and then recompute the line, or the extents would still
// describe the old place.
TEST_F(UndoTest, LineCoordinatesReplayThroughTheLineAndRecompute) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    undo.BeginGroup();
    line->seg = CGeLine{2, 3, 4, 5};
    undo.AddEntPropDouble(line, 5131, 0, 2, 0);
    undo.AddEntPropDouble(line, 5132, 0, 3, 0);
    undo.AddEntPropDouble(line, 5134, 1, 4, 0);
    undo.AddEntPropDouble(line, 5135, 0, 5, 0);
    undo.AddEntPropDouble(line, 5999, 0, 5, 0);  // not a line property: nothing
    undo.EndGroup();
    // Brings the line up to date with the new coordinates first, so the checks after Undo show
    // that the replay did its own recomputing.
    line->Update();
    ASSERT_TRUE(undo.Undo(model));
    ExpectSeg(line, 0, 0, 1, 0);
    EXPECT_FALSE(line->IsChanged());
    EXPECT_EQ(line->extents.x2, 1.0);
    EXPECT_EQ(model->extents.x2, 1.0);
    // Four events for five records: the one with the unknown number 5999 sends none.
    EXPECT_EQ(log.Of(VZ_EVENT_ENTPROP).size(), 4u);
    ASSERT_TRUE(undo.Redo(model));
    ExpectSeg(line, 2, 3, 4, 5);
    EXPECT_EQ(model->extents.y2, 5.0);
}

TEST_F(UndoTest, HostCannotRestructureTheListWhileAStepReplays) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000001);
    line->SetFillColor(0x80000002);
    undo.EndGroup();
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    // Both start as true, so finding false afterwards proves that the callback ran and that the
    // calls were refused.
    bool nestedUndo = true, nestedRedo = true;
    // Runs inside Undo, while the walk stands on a record. Removing records here would pull the
    // list from under the walk, so the nested calls must leave it alone.
    log.action = [&](VzEventRecord&) {
        EXPECT_TRUE(undo.IsReplaying());
        nestedUndo = undo.Undo(model);
        nestedRedo = undo.Redo(model);
        undo.BeginGroup();
        undo.EndGroup();
        // Deleting the records is put off to the end of the step; the records the walk has not reached
        // yet are cleared too, so they replay nothing.
        undo.Clear();
    };
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_FALSE(nestedUndo);
    EXPECT_FALSE(nestedRedo);
    // The fill colour was recorded last and is undone first. Its event triggers the Clear, so the
    // colour record is not replayed and the colour keeps its new value.
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(line->fillColor, 0x80000100u);
    EXPECT_EQ(line->color, 0x80000001u);
    EXPECT_TRUE(undo.Records().IsEmpty());
    EXPECT_EQ(undo.Position(), nullptr);
    EXPECT_EQ(line->undoRefs, 0u);
}

// ---- integrity: entities freed while records name them ----

TEST_F(UndoTest, DestroyingNamedEntitiesRemovesTheirRecordsAndKeepsTheRestOfTheGroup) {
    VzDbLine* keep = Line(0, 0, 1, 0);
    VzDbLine* gone = Line(0, 0, 2, 0);
    undo.BeginGroup();
    keep->SetColor(0x80000001);
    gone->SetColor(0x80000002);
    NotifyEntityAdded(&drawing, gone, false);
    undo.EndGroup();
    undo.BeginGroup();  // a step that only names the freed entity
    gone->SetFillColor(0x80000003);
    undo.EndGroup();
    EXPECT_EQ(gone->undoRefs, 3u);

    EXPECT_TRUE(model->DestroyEntity(gone));
    // Two records leave the first group, which keeps the one for the surviving line. The second
    // group named just the freed line, so it goes as a whole and does not stay behind as an empty
    // step.
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2}));
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(keep->color, 0x80000100u);
    EXPECT_FALSE(undo.Undo(model));
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(keep->color, 0x80000001u);
}

// The position marks the group that Redo would replay next. When that group is removed the
// position has to move on, or it would point at a freed record.
TEST_F(UndoTest, DestroyingEntitiesOfUndoneStepsMovesThePosition) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 0, 2, 0);
    VzDbLine* c = Line(0, 0, 3, 0);
    for (VzDbLine* l : {a, b, c}) {
        undo.BeginGroup();
        l->SetColor(0x80000001);
        undo.EndGroup();
    }
    ASSERT_TRUE(undo.Undo(model));  // c
    ASSERT_TRUE(undo.Undo(model));  // b: the position is b's group
    VzDbEntity* doomed[] = {b, c};
    EXPECT_EQ(model->DestroyEntities(doomed), 2u);
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 2}));
    EXPECT_EQ(undo.Position(), nullptr);  // nothing is left to redo
    EXPECT_FALSE(undo.Redo(model));
    // The step of a lies before the position and is still there to undo.
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(a->color, 0x80000100u);

    // The position's group goes, a later undone group stays and becomes the position.
    VzDbLine* d = Line(0, 0, 4, 0);
    VzDbLine* e = Line(0, 0, 5, 0);
    // Removes the step left from the first half, so the list holds just the groups of d and e.
    undo.Clear();
    for (VzDbLine* l : {d, e}) {
        undo.BeginGroup();
        l->SetColor(0x80000002);
        undo.EndGroup();
    }
    ASSERT_TRUE(undo.Undo(model));
    ASSERT_TRUE(undo.Undo(model));
    model->DestroyEntity(d);
    // Both steps are undone and the position was at d's group. With that gone it has moved to the
    // begin record of e's group, now the first in the list, and Redo replays e.
    ASSERT_NE(undo.Position(), nullptr);
    EXPECT_EQ(undo.Position()->type, kUndoGroupBegin);
    EXPECT_EQ(undo.Position(), undo.Records().GetFirst());
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(e->color, 0x80000002u);
}

// Selection records, kind 15, look their ids up in the block given to Undo or Redo. Freeing an
// entity therefore leaves the records in place, and an id that is no longer found is skipped while
// the rest of the selection is replayed.
TEST_F(UndoTest, EntitiesNamedByIdAreSkippedOnceFreed) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 0, 2, 0);
    VzDbEntity* both[] = {a, b};
    undo.BeginGroup();
    {
        VzUndoRecordingOffScope quiet(undo);
        for (VzDbEntity* e : both)
            e->Move(CGePoint{1, 1});
    }
    undo.AddSelMove(both, 1, 1);
    undo.AddSelErase(both);
    undo.EndGroup();
    model->DestroyEntity(a);
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 15, 15, 2}));  // ids are not pointers
    ASSERT_TRUE(undo.Undo(model));
    ExpectSeg(b, 0, 0, 2, 0);
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_TRUE(b->IsErased());
    // Another block does not hold the ids either.
    VzDbBlock* other = drawing.Blocks().AddBlockRecord();
    ASSERT_NE(other, nullptr);
    // The step counts as undone although no id is found in this block, so b stays erased.
    ASSERT_TRUE(undo.Undo(other));
    EXPECT_TRUE(b->IsErased());
}

TEST_F(UndoTest, AHostThatFreesEntitiesDuringAReplayLeavesTheRestOfTheStepSound) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 0, 2, 0);
    undo.BeginGroup();
    b->SetColor(0x80000001);
    NotifyEntityAdded(&drawing, b, false);
    a->SetColor(0x80000002);
    NotifyEntityAdded(&drawing, a, false);
    undo.EndGroup();
    EventLog log;
    log.Listen({VZ_EVENT_ENTERASE});
    // Undoing a's addition erases it; the host answers by freeing b, whose records come next in the walk.
    log.action = [&](VzEventRecord& r) {
        if (r.entity == a && b) {
            model->DestroyEntity(b);
            // The pointer is cleared because Redo can send another event for a, and b must not be
            // freed a second time.
            b = nullptr;
        }
    };
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(model->EntityCount(), 1u);
    EXPECT_TRUE(a->IsErased());
    EXPECT_EQ(a->color, 0x80000100u);
    // The colour and addition records of b, kinds 11 and 12, are gone and those of a remain, so
    // Redo can still replay the step.
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, 11, 12, 2}));
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_FALSE(a->IsErased());
    EXPECT_EQ(a->color, 0x80000002u);
}

// Undo starts with the selection record, the last in the group. Restoring the first line sends an
// event whose handler removes the block, and both lines go with it. The walk has to notice this
// before it looks up the second id, so just one event is logged.
TEST_F(UndoTest, AHostThatFreesTheBlockDuringAReplayStopsTheIdLookups) {
    VzDbBlock* other = drawing.Blocks().AddBlockRecord();
    ASSERT_NE(other, nullptr);
    VzDbLine* a = other->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    VzDbLine* b = other->AddLine(CGePoint{0, 0}, CGePoint{2, 0});
    VzDbEntity* both[] = {a, b};
    undo.BeginGroup();
    a->SetErased(true);
    b->SetErased(true);
    undo.AddSelErase(both);
    undo.EndGroup();
    EventLog log;
    log.Listen({VZ_EVENT_ENTERASE});
    log.action = [&](VzEventRecord&) { drawing.Blocks().Remove(other); };
    ASSERT_TRUE(undo.Undo(other));
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_FALSE(LiveObjects().IsLive(other));
}

// The records name entities that go away with the drawing's content, so the list has to be emptied
// along with it.
TEST_F(UndoTest, ClearingTheDrawingForgetsEverything) {
    VzDbLine* a = Line(0, 0, 1, 0);
    undo.BeginGroup();
    a->SetColor(0x80000001);
    NotifyEntityAdded(&drawing, a, false);
    undo.EndGroup();
    drawing.Clear(true);
    EXPECT_TRUE(undo.Records().IsEmpty());
    EXPECT_FALSE(undo.Undo(model));
}

// A slot is 64 bits wide. An int of -1 fills only the low 32, giving 0xFFFFFFFF with the upper
// half zero, and AsInt reads the sign back from there.
TEST(UndoValueTest, SlotsHoldEachTypeInTheirLowBytes) {
    EXPECT_EQ(VzUndoValue::FromInt(-1).bits, 0xFFFFFFFFull);
    EXPECT_EQ(VzUndoValue::FromInt(-1).AsInt(), -1);
    EXPECT_EQ(VzUndoValue::FromBool(true).bits, 1u);
    EXPECT_EQ(VzUndoValue::FromInt64(-2).AsInt64(), -2);
    EXPECT_EQ(VzUndoValue::FromDouble(-0.5).AsDouble(), -0.5);
    // Converting a double that does not fit into an int is undefined in C++, so IntValue has to
    // check first. Both 1e30, the old value, and NaN, the new one, give 0.
    const CUndoEntPropVar r(nullptr, 1, VzUndoValueKind::Double, VzUndoValue::FromDouble(1e30),
                            VzUndoValue::FromDouble(std::nan("")), 0);
    EXPECT_EQ(r.IntValue(false), 0);  // out of range
    EXPECT_EQ(r.IntValue(true), 0);   // NaN
    const CUndoEntPropVar t(nullptr, 1, u"a", u"b");
    // A property record with text values keeps kind 11, which is 0xB, and is told apart by tag 1
    // in the upper half: 0xB | (1 << 16) = 0x1000B.
    EXPECT_EQ(t.type | (t.tag << 16), 0x1000B);
}

}  // namespace
}  // namespace undo_test
