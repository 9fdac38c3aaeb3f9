// Events of the drawing database: registration, the switch, the firing protocol of the notifiers and
// of the firing routines, nesting of host procedures that change the database.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "database/notify.h"
#include "event_log.h"

namespace undo_test {
namespace {

// Calls event registration, the notifiers and the firing routines directly on a small drawing and
// checks two results: what a host procedure received, from the copies EventLog takes, and what
// went into the undo list, from RecordKinds. The event records, the switch and the return code are
// shared by the whole process, so the fixture base resets them before and after each test. A test
// registers its log first and then fires. Where undo records matter it opens a group by hand, or
// lets the notifier open one. Record kinds 1 and 2 are the group marks, and the changes stand
// between them.
class EventsTest : public ::testing::Test, public DrawingFixtureBase {};

TEST_F(EventsTest, RegistrationKnowsTheEventTable) {
    // Just the address of this variable matters. Nothing in this test fires an event, so
    // EventLog::Proc does not get to treat it as an EventLog.
    int host = 0;
    EXPECT_EQ(SetEventProc(104, &EventLog::Proc, 1, &host), nullptr);  // not an event
    EXPECT_EQ(SetEventProc(0, &EventLog::Proc, 1, &host), nullptr);    // the engine's own listener
    VzEventRecord* r = SetEventProc(VZ_EVENT_ENTPROP, &EventLog::Proc, -5, &host);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->tag, kVzEventTag);
    EXPECT_EQ(r->id, 135);
    EXPECT_EQ(r->userInt, -5);  // sign-extended
    EXPECT_EQ(r->userPtr, &host);
    EXPECT_TRUE(IsEventHandle(r));
    EXPECT_FALSE(IsEventHandle(&host));
    // The 48 host events are all there.
    const int ids[] = {101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                       118, 119, 120, 121, 122, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
                       151, 152, 153, 154, 155, 156, 161, 162, 163, 164, 165, 166, 167, 171, 212, 303};
    for (int id : ids)
        EXPECT_NE(EventRecordById(id), nullptr) << id;
    // A registration with a null procedure removes it.
    EXPECT_EQ(SetEventProc(VZ_EVENT_ENTPROP, nullptr, 0, nullptr), r);
    // Removal clears the procedure but hands back the same record, so a null result means an
    // unknown id and not a removed registration.
    EXPECT_EQ(r->proc, nullptr);
}

TEST_F(EventsTest, SwitchReturnsThePreviousStateAndTheScopeRestoresIt) {
    // The reset in the fixture leaves events on, so the first call returns true while switching
    // them off, and the second returns false because they are off already.
    EXPECT_TRUE(SetEventsEnabled(false));
    EXPECT_FALSE(SetEventsEnabled(false));
    SetEventsEnabled(true);
    {
        VzEventsOffScope off;
        EXPECT_FALSE(EventsEnabled());
        {
            // The inner scope starts with events off and has to put back that state. If its end
            // simply switched events on, the check after it would fail while the outer scope is
            // still open.
            VzEventsOffScope inner;
            EXPECT_FALSE(EventsEnabled());
        }
        EXPECT_FALSE(EventsEnabled());
    }
    EXPECT_TRUE(EventsEnabled());
}

TEST_F(EventsTest, DisabledEventsStillRecordUndoAndMarkTheDrawingChanged) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    log.action = [](VzEventRecord&) { SetEventReturnCode(7); };
    // Both codes are set up to be told apart from the expected 0: a 9 would mean that a disabled
    // firing left the old code standing, a 7 that the procedure ran after all.
    SetEventReturnCode(9);
    SetEventsEnabled(false);
    drawing.undo.BeginGroup();
    EXPECT_TRUE(line->SetColor(0x80000005));
    drawing.undo.EndGroup();
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(EventReturnCode(), 0);  // every firing first sets it to 0
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 11, 2}));
    EXPECT_EQ(drawing.changed, 1);
}

TEST_F(EventsTest, EntityPropertyEventCarriesTheValuesByType) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    int window = 0;
    EngineEventState().currentWindow = &window;

    // The notifiers are called without changing the line, so the values are free to cover the edge
    // cases. The arguments are the property id, the old value and the new value, and for doubles
    // also an index.
    NotifyEntPropInt(&drawing, line, 5003, 3, -4);
    NotifyEntPropInt64(&drawing, line, 5101, (int64_t(1) << 32) + 2, -1);
    NotifyEntPropDouble(&drawing, line, 10001, -2.75, 1e300, 6);
    NotifyEntPropDouble(&drawing, line, 10002, std::numeric_limits<double>::quiet_NaN(), 3.5, 0);
    NotifyEntPropBool(&drawing, line, 5028, false, true);
    ASSERT_EQ(log.events.size(), 5u);

    const LoggedEvent& i = log.events[0];
    EXPECT_EQ(i.window, &window);
    EXPECT_EQ(i.drawing, &drawing);
    EXPECT_EQ(i.block, model);
    EXPECT_EQ(i.entity, line);
    // The layout for a property change: the id in slot 0, the index in slot 1, old and new values
    // in slots 2 and 3. An integer change repeats both values in floats, so 3 and -4 also arrive
    // as 3.0 and -4.0.
    EXPECT_EQ(i.ints, (std::array<int32_t, 6>{5003, 0, 3, -4, 0, 0}));
    EXPECT_EQ(i.floats[0], 3.0);
    EXPECT_EQ(i.floats[1], -4.0);

    const LoggedEvent& w = log.events[1];
    // The old value 4294967298 is 2^32 + 2, so its low half is 2. A host that needs the full value
    // has to read oldValue, since floats stay 0 for this type.
    EXPECT_EQ(w.ints[2], 2);  // low 32 bits
    EXPECT_EQ(w.ints[3], -1);
    EXPECT_EQ(w.oldValue, (int64_t(1) << 32) + 2);
    EXPECT_EQ(w.newValue, -1);
    EXPECT_EQ(w.floats[0], 0.0);

    const LoggedEvent& d = log.events[2];
    EXPECT_EQ(d.ints[0], 10001);
    EXPECT_EQ(d.ints[1], 6);   // the index
    // Conversion goes toward zero: -2.75 becomes -2, where rounding down would give -3. The exact
    // value is in floats.
    EXPECT_EQ(d.ints[2], -2);  // truncated
    EXPECT_EQ(d.ints[3], 0);   // out of range: no undefined conversion
    EXPECT_EQ(d.floats[0], -2.75);
    EXPECT_EQ(d.floats[1], 1e300);
    EXPECT_EQ(d.oldValue, 0);  // the previous firing's 64-bit values were cleared

    // NaN compares false with every bound, so a range test that looks for values too small or too
    // large would let it through to the conversion. The new value 3.5 still arrives as 3.
    EXPECT_EQ(log.events[3].ints[2], 0);  // NaN
    EXPECT_EQ(log.events[3].ints[3], 3);

    const LoggedEvent& b = log.events[4];
    EXPECT_EQ(b.ints[2], 0);
    EXPECT_EQ(b.ints[3], 1);
    EXPECT_EQ(b.floats[1], 1.0);
}

TEST_F(EventsTest, TextsBelongToTextChangesOnly) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    drawing.undo.BeginGroup();
    NotifyEntPropText(&drawing, line, 5110, u"old text", u"new text");
    // The integer change sits between two text changes on purpose. All three firings share one
    // record, so texts left over from the first would show up in the second event.
    NotifyEntPropInt(&drawing, line, 5003, 1, 2);
    NotifyEntPropText(&drawing, line, 5110, u"", u"x");
    drawing.undo.EndGroup();
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].text1, u"old text");
    EXPECT_EQ(log.events[0].text2, u"new text");
    EXPECT_EQ(log.events[0].ints[2], 0);
    EXPECT_EQ(log.events[1].text1, u"");  // an integer change carries no texts
    EXPECT_EQ(log.events[1].text2, u"");
    EXPECT_EQ(log.events[2].text1, u"");
    EXPECT_EQ(log.events[2].text2, u"x");
    // The text form of kind 11 keeps its own copies.
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 0x1000B, 11, 0x1000B, 2}));
    // The first record is the group mark, so the one after it is the first text change. The cast
    // relies on the kind 0x1000B in second place, which is tag 1 shifted up 16 bits plus kind 11.
    const auto* rec = static_cast<const CUndoEntPropVar*>(drawing.undo.Records().GetFirst()->GetNextItem());
    EXPECT_EQ(rec->oldText, u"old text");
    EXPECT_EQ(rec->newText, u"new text");
}

TEST_F(EventsTest, DrawingPropertyEventAndRecord) {
    EventLog log;
    log.Listen({VZ_EVENT_DRWPROP});
    drawing.undo.BeginGroup();
    NotifyDrwProp(&drawing, 3093, 2, 0);
    // The setter goes through the same path as the direct call above: one event and one record of
    // kind 10. Its old value 0.2 is what ResetToDefaults left in the drawing.
    EXPECT_TRUE(drawing.SetLwScale(0.5));
    drawing.undo.EndGroup();
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].ints, (std::array<int32_t, 6>{3093, 0, 2, 0, 0, 0}));
    EXPECT_EQ(log.events[0].floats[0], 2.0);
    EXPECT_EQ(log.events[0].entity, nullptr);
    EXPECT_EQ(log.events[1].ints[0], 3094);
    EXPECT_EQ(log.events[1].floats[0], 0.2);
    EXPECT_EQ(log.events[1].floats[1], 0.5);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 10, 10, 2}));
    EXPECT_EQ(drawing.changed, 1);
}

TEST_F(EventsTest, AddedEntityWithOwnGroupIsOneUndoStep) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY});
    // Line() alone leaves no undo record; the announcement makes it. No group is open here, so the
    // flag makes the notifier put its own marks around the record, and a single Undo takes the
    // line back.
    NotifyEntityAdded(&drawing, line, true);
    ASSERT_EQ(log.Of(132).size(), 1u);
    EXPECT_EQ(log.events[0].block, model);
    EXPECT_EQ(log.events[0].entity, line);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));
    EXPECT_EQ(drawing.changed, 1);
    EXPECT_TRUE(drawing.undo.Undo(model));
    // Undo of an addition marks the line erased and keeps the object, so the pointer can still be
    // read.
    EXPECT_TRUE(line->IsErased());

    // With recording off nothing is recorded.
    drawing.undo.Clear();
    // The result reports success and not the previous state: turning recording off here and on
    // again below both give true. SetEventsEnabled works differently.
    ASSERT_TRUE(drawing.undo.SetRecording(false));
    VzDbLine* second = Line(0, 0, 2, 0);
    NotifyEntityAdded(&drawing, second, true);
    EXPECT_TRUE(drawing.undo.Records().IsEmpty());
    // The event is sent even though recording is off; the undo list and the events are switched
    // separately.
    EXPECT_EQ(log.Of(132).size(), 2u);

    // Inside an open group the addition joins that group; without the own-group flag and without a
    // group nothing is recorded.
    ASSERT_TRUE(drawing.undo.SetRecording(true));
    NotifyEntityAdded(&drawing, second, false);
    EXPECT_TRUE(drawing.undo.Records().IsEmpty());
    drawing.undo.BeginGroup();
    // The flag opens no second group inside an open one: the kinds are 1, 12, 2 and not 1, 1, 12,
    // 2, 2.
    NotifyEntityAdded(&drawing, second, true);
    drawing.undo.EndGroup();
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));
}

TEST_F(EventsTest, HostChangesToANewEntityAreReportedEvenWhenTheBlockWasQuiet) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY, VZ_EVENT_ENTPROP});
    // The colour change fires a property event that comes back to this same action, so the id test
    // keeps it from changing the colour again from inside its own event.
    log.action = [](VzEventRecord& r) {
        if (r.id == VZ_EVENT_ADDENTITY)
            r.entity->SetColor(0x80000003);
    };
    // With this flag set, the host's colour change would go unreported. The notifier therefore
    // clears it while the procedure runs, which the log sees as false, and sets it again
    // afterwards.
    model->NoNotify = true;
    drawing.undo.BeginGroup();
    NotifyEntityAdded(&drawing, line, false);
    drawing.undo.EndGroup();
    EXPECT_TRUE(model->NoNotify);  // put back
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].id, 132);
    EXPECT_FALSE(log.events[0].blockNoNotify);
    EXPECT_EQ(log.events[1].id, 135);
    EXPECT_EQ(log.events[1].ints[3], int32_t(0x80000003));
    // The nested change is recorded before the addition (its notifier ran first).
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 11, 12, 2}));
}

TEST_F(EventsTest, AHostMirrorsAddedEntitiesIntoASecondDrawing) {
    VzDrawing mirror;
    mirror.ResetToDefaults();
    VzDbBlock* mirrorModel = mirror.ModelSpace();
    EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY, VZ_EVENT_ENTPROP});
    log.action = [&](VzEventRecord& r) {
        // Read everything first: the nested events reuse this record.
        if (r.id == VZ_EVENT_ADDENTITY && r.drawing == &drawing) {
            // The drawing test before this keeps the mirror's own addition event from being copied
            // once more.
            auto* src = static_cast<VzDbLine*>(r.entity);
            VzDbLine* copy = mirrorModel->AddLine(src->Start(), src->End());
            mirrorModel->AnnounceEntity(copy);  // nested event 132 for the mirror
            copy->SetColor(0x80000004);         // nested event 135
        }
        // The nested fill colour event passes this test again and sets the same fill colour. That
        // second call changes nothing and fires nothing, which ends the recursion; the list of
        // five events below depends on it.
        if (r.id == VZ_EVENT_ENTPROP && r.drawing == &drawing)
            static_cast<VzDbEntity*>(r.entity)->SetFillColor(0x80000009);  // nested 135, same drawing
    };
    // Each drawing has its own undo list, so each needs its own group for the changes made during
    // one host call.
    mirror.undo.BeginGroup();
    drawing.undo.BeginGroup();
    VzDbLine* line = Line(1, 2, 3, 4);
    model->AnnounceEntity(line);
    line->SetColor(0x80000001);
    drawing.undo.EndGroup();
    mirror.undo.EndGroup();

    std::vector<std::pair<int, VzDrawing*>> order;
    for (const LoggedEvent& e : log.events)
        order.push_back({e.id, e.drawing});
    // Proc logs an event before it runs the action, so an outer event stands before those it
    // causes: the source addition, then the mirror's addition and colour, then the source colour
    // and its nested fill colour.
    EXPECT_EQ(order, (std::vector<std::pair<int, VzDrawing*>>{{132, &drawing},
                                                              {132, &mirror},
                                                              {135, &mirror},
                                                              {135, &drawing},
                                                              {135, &drawing}}));
    ASSERT_EQ(mirrorModel->EntityCount(), 1u);
    // The current settings AddEntity stamps on a new entity are its first values, not recorded changes.
    EXPECT_EQ(RecordKinds(mirror.undo), (std::vector<int32_t>{1, 12, 11, 2}));
    // Records come in the opposite order to events for nested changes: the fill colour set inside
    // the colour event is recorded before the colour itself.
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 11, 11, 2}));
    EXPECT_EQ(line->color, 0x80000001u);
    EXPECT_EQ(line->fillColor, 0x80000009u);

    // Undo of the source step replays the records backwards: colour, the nested fill colour, erase.
    log.events.clear();
    // Undo fires property events too. With the action still in place, undoing the colour would set
    // the fill colour again in the middle of the undo.
    log.action = nullptr;
    EXPECT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(line->IsErased());
    EXPECT_EQ(line->color, 0x80000100u);
    EXPECT_EQ(line->fillColor, 0x80000100u);  // the stamped value
    std::vector<int32_t> props;
    for (const LoggedEvent& e : log.Of(135))
        props.push_back(e.ints[0]);
    // Undo announces each step as a property change: 5003 for the colour, 5012 for the fill colour
    // and 5031 for the erased state that takes back the addition.
    EXPECT_EQ(props, (std::vector<int32_t>{5003, 5012, 5031}));
}

TEST_F(EventsTest, AProcedureThatFreesTheEntityLeavesNoDanglingRecord) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    log.action = [this](VzEventRecord& r) { model->DestroyEntity(r.entity); };
    drawing.undo.BeginGroup();
    // Once the procedure returns, this pointer is dangling, so neither the setter nor its notifier
    // may touch the line again. The group stays empty, because a record of the change would point
    // to a freed entity.
    line->SetColor(0x80000002);  // the host frees the line inside the event
    drawing.undo.EndGroup();
    EXPECT_EQ(model->EntityCount(), 0u);
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTPROP)->entity, nullptr);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 2}));
    // Undoing a group with no records between its marks still counts as success.
    EXPECT_TRUE(drawing.undo.Undo(model));
}

TEST_F(EventsTest, RecordsForgetFreedObjects) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ENTMOVE});
    line->SetColor(0x80000002);
    FireEntMove(&drawing, line, 1, 2);
    // Both records still hold the line from their last firing. Destroying it has to clear every
    // record that names it, not just the latest, while the block pointer stays.
    model->DestroyEntity(line);
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTPROP)->entity, nullptr);
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTMOVE)->entity, nullptr);
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTMOVE)->block, model);
    // The block itself is not destroyed here; this call alone makes the records drop its address.
    ForgetEventObject(model);
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTMOVE)->block, nullptr);
}

TEST_F(EventsTest, FiringRoutinesFillTheirFields) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({136, 137, 138, 139, 140, 113, 131});
    // No action is set yet, so the result is the 0 that the firing put in the return code.
    EXPECT_EQ(FireEntMove(&drawing, line, 10, 5), 0);
    FireEntScale(&drawing, line, 1, 2, 3);
    FireEntRotate(&drawing, line, 4, 5, 0.5);
    FireEntMirror(&drawing, line, 1, 2, 3, 4);
    FireEntErase(&drawing, line, true);
    int loadView = 0;
    FireDrawingLoaded(&drawing, &loadView);
    ASSERT_EQ(log.events.size(), 6u);
    // Arguments go into floats in call order and the remaining slots are 0, so a host can tell a
    // short event from leftovers of another one.
    EXPECT_EQ(log.events[0].floats, (std::array<double, 6>{10, 5, 0, 0, 0, 0}));
    EXPECT_EQ(log.events[1].floats, (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(log.events[2].floats, (std::array<double, 6>{4, 5, 0.5, 0, 0, 0}));
    EXPECT_EQ(log.events[3].floats, (std::array<double, 6>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(log.events[4].ints[0], 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log.events[i].block, model);
        EXPECT_EQ(log.events[i].entity, line);
    }
    EXPECT_EQ(log.events[5].drawing, &drawing);
    EXPECT_EQ(log.events[5].window, &loadView);
    // Loading concerns the drawing as a whole, so no block is given, and the window is the one
    // passed in by the caller.
    EXPECT_EQ(log.events[5].block, nullptr);

    // The answer of the host is the result.
    log.action = [](VzEventRecord&) { SetEventReturnCode(3); };
    EXPECT_EQ(FireEntErase(&drawing, line, false), 3);
    SetEventsEnabled(false);
    // The action that answers 3 is still registered, but with events off it does not run, so the
    // caller gets 0 and the host has no say.
    EXPECT_EQ(FireEntErase(&drawing, line, false), 0);
}

TEST_F(EventsTest, ExtentsEventShowsAnEmptyBlockAsTheDefaultBox) {
    EventLog log;
    log.Listen({VZ_EVENT_EXTENTS});
    // Four zeros stand for a block without extents, and the event then reports 0, 0, 100, 100. The
    // second box, with real values, passes through unchanged.
    model->extents = CGeLine{0, 0, 0, 0};
    FireExtents(&drawing, model);
    model->extents = CGeLine{-1, -2, 3, 4};
    FireExtents(&drawing, model);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].floats, (std::array<double, 6>{0, 0, 100, 100, 0, 0}));
    EXPECT_EQ(log.events[0].block, model);
    EXPECT_EQ(log.events[0].entity, nullptr);
    EXPECT_EQ(log.events[1].floats, (std::array<double, 6>{-1, -2, 3, 4, 0, 0}));
}

TEST_F(EventsTest, PickEventVetoAndWindow) {
    VzDbLine* line = Line(0, 0, 1, 0);
    int pickWindow = 0;
    // The pick event takes its window from the block. The current window of the event state is not
    // set in this test, so it cannot be the source.
    model->pickWindow = &pickWindow;
    EventLog log;
    log.Listen({VZ_EVENT_PICKENT});
    // The result tells whether the host refused the pick: code 0 gives false, and code 1 below
    // gives true.
    EXPECT_FALSE(FirePickEnt(&drawing, line, -1, -1, 1, 1, 1, 0));
    log.action = [](VzEventRecord&) { SetEventReturnCode(1); };
    EXPECT_TRUE(FirePickEnt(&drawing, line, -1, -1, 1, 1, 0, 1));
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].window, &pickWindow);
    EXPECT_EQ(log.events[0].floats, (std::array<double, 6>{-1, -1, 1, 1, 0, 0}));
    EXPECT_EQ(log.events[1].ints[1], 1);
}

TEST_F(EventsTest, GripDragTakesTheHostPositionOnlyWithCodeTwo) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_GRIPDRAG, VZ_EVENT_GRIPMOVE});
    int answer = 0;
    // The action writes 7, 8, 9 into the record whatever it answers, so the return code alone
    // decides whether the caller's position changes.
    log.action = [&answer](VzEventRecord& r) {
        r.floats[0] = 7;
        r.floats[1] = 8;
        r.floats[2] = 9;
        SetEventReturnCode(answer);
    };
    const VzGripEventArgs grip{line, 1, 4, 0.5, 0.75};
    struct Case {
        int code;
        double x, y, value;
    };
    // Code 2 copies all three values back. Codes 0, 1 and 5 are returned to the caller as they
    // are, but x, y and value keep 1, 2 and 3.
    for (const Case c : {Case{2, 7, 8, 9}, Case{1, 1, 2, 3}, Case{0, 1, 2, 3}, Case{5, 1, 2, 3}}) {
        answer = c.code;
        double x = 1, y = 2, value = 3;
        EXPECT_EQ(FireGripDrag(&drawing, grip, x, y, value, 1, 0), c.code);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(value, c.value);
    }
    const LoggedEvent& e = log.events[0];
    EXPECT_EQ(e.ints, (std::array<int32_t, 6>{1, 4, 1, 0, 0, 0}));
    // The log copied the record before the action overwrote it, so it shows the caller's 1 and 3,
    // although this first case ended with 7 and 9.
    EXPECT_EQ(e.floats[0], 1.0);
    EXPECT_EQ(e.floats[2], 3.0);
    EXPECT_EQ(e.entity, line);
    EXPECT_EQ(e.block, model);

    answer = 0;
    FireGripMove(&drawing, grip, 5, 6, 0, 1);
    EXPECT_EQ(log.events.back().id, 163);
    // The last two fields of the grip arguments, 0.5 and 0.75, arrive as the previous position
    // after the new one.
    EXPECT_EQ(log.events.back().floats, (std::array<double, 6>{5, 6, 0.5, 0.75, 0, 0}));  // new, previous
    EXPECT_EQ(log.events.back().ints, (std::array<int32_t, 6>{1, 4, 0, 1, 0, 0}));
}

TEST_F(EventsTest, AProcedureMayReplaceItsOwnRegistration) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EventLog log;
    log.Listen({VZ_EVENT_ENTMOVE});
    // The procedure removes itself while it is running. The user pointer is cleared as well, but
    // Proc has already read its log from the record, and the second firing finds no procedure to
    // call.
    log.action = [](VzEventRecord& r) { SetEventProc(r.id, nullptr, 0, nullptr); };
    FireEntMove(&drawing, line, 1, 1);
    FireEntMove(&drawing, line, 1, 1);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(EventsTest, ResetRestoresTheStateAtLoadAndKeepsRecordAddresses) {
    VzEventRecord* r = SetEventProc(VZ_EVENT_ENTPROP, &EventLog::Proc, 3, nullptr);
    r->text1 = u"a";
    SetEventsEnabled(false);
    SetEventReturnCode(4);
    EngineEventState().Reset();
    // Hosts may keep the pointer they got at registration, so the reset clears the record in
    // place. The id survives because the record is looked up by it.
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTPROP), r);
    EXPECT_EQ(r->proc, nullptr);
    EXPECT_EQ(r->userInt, 0);
    EXPECT_TRUE(r->text1.empty());
    EXPECT_EQ(r->id, 135);
    EXPECT_TRUE(EventsEnabled());
    EXPECT_EQ(EventReturnCode(), 0);
}

}  // namespace
}  // namespace undo_test
