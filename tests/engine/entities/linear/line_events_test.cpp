// What a host procedure hears of the line's changes, and undo and redo of them.

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/dim_style.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "foundation/object_id.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Everything of a line that its properties can change.
struct LineState {
    // Start and end in the plane; x1, y1, x2 and y2 are what the ids 5131, 5132, 5134 and 5135
    // report in the tests below.
    CGeLine seg;
    double z0, z1, w0, w1;
    bool solid;
    // Arrow styles are held as bare pointers, so taking a state adds no counted reference and
    // cannot disturb the RefCount checks.
    const VzDbDimStyle* a0;
    const VzDbDimStyle* a1;

    static LineState Of(const VzDbLine& l) {
        return LineState{l.seg, l.StartZ(), l.EndZ(), l.StartWidth(), l.EndWidth(), l.IsSolid(),
                         l.GetArrow(0), l.GetArrow(1)};
    }
    // Exact comparison, with no tolerance: undo has to bring back the very same doubles, not
    // values recomputed to within rounding. Arrows are equal only if they are the same style
    // record.
    bool operator==(const LineState& o) const {
        return seg.x1 == o.seg.x1 && seg.y1 == o.seg.y1 && seg.x2 == o.seg.x2 && seg.y2 == o.seg.y2 &&
               z0 == o.z0 && z1 == o.z1 && w0 == o.w0 && w1 == o.w1 && solid == o.solid && a0 == o.a0 &&
               a1 == o.a1;
    }
};

// The key state and the property exchange are engine-wide and outlive a test, so both are reset
// before and after each one; otherwise a value left by one test could be put into a line by the
// next. The log hears only property changes and added entities.
class LineEventsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    LineEventsTest() {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        // Added before the log starts to listen, so nothing from setting up the style can reach a
        // test's events.
        style = drawing.DimStyles().Add(u"Arrows");
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~LineEventsTest() override {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
    }

    // The property ids of the entity-property events heard since the last call.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        // Empties the whole log, events of other kinds included, so the next call reports only
        // what happened after this one.
        log.events.clear();
        return ids;
    }

    EventLog log;
    VzDbDimStyle* style = nullptr;
};

// Runs each operation on a fresh line from (0,0) to (10,0) and compares the ids heard, in order,
// with those expected. Then it checks that one undo and one redo give exactly the states before
// and after. Only coordinates that really change may be announced: scaling by 2 about the origin
// takes the end from x 10 to 20 and leaves the three zeros alone, so 5134 is the only event.
TEST_F(LineEventsTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbLine&)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    // A lambda cannot capture a member by name; this local copy lets the arrow cases hold the
    // style pointer by value.
    VzDbDimStyle* s = style;
    // The ids follow from the start line. "end" goes to (10,5), and x is 10 already, so only y is
    // heard. "rotate" turns about the end itself, so only the start moves. "grip" drags the middle
    // from (5,0) to (5,3), which lifts both ends by 3 and changes no x. "nearest end" picks (10,0)
    // for the point (9,1). The last three cases leave the line as it was, a refused width among
    // them, and must be silent.
    const Case cases[] = {
        {"start x", [](VzDbLine& l) { l.SetStartX(2); }, {5131}},
        {"start y", [](VzDbLine& l) { l.SetStartY(2); }, {5132}},
        {"start z", [](VzDbLine& l) { l.SetStartZ(2); }, {5133}},
        {"end x", [](VzDbLine& l) { l.SetEndX(2); }, {5134}},
        {"end y", [](VzDbLine& l) { l.SetEndY(2); }, {5135}},
        {"end z", [](VzDbLine& l) { l.SetEndZ(2); }, {5136}},
        {"start width", [](VzDbLine& l) { l.SetStartWidth(2); }, {5144}},
        {"end width", [](VzDbLine& l) { l.SetEndWidth(2); }, {5145}},
        {"solid", [](VzDbLine& l) { l.SetSolid(true); }, {5146}},
        {"start arrow", [s](VzDbLine& l) { l.SetArrow(0, s); }, {5142}},
        {"end arrow", [s](VzDbLine& l) { l.SetArrow(1, s); }, {5143}},
        {"start", [](VzDbLine& l) { l.SetStart(CGePoint{3, 4}); }, {5131, 5132}},
        {"end", [](VzDbLine& l) { l.SetEnd(CGePoint{10, 5}); }, {5135}},
        {"angle", [](VzDbLine& l) { l.SetAngle(pi / 2); }, {5134, 5135}},
        {"length", [](VzDbLine& l) { l.SetLength(5); }, {5134}},
        {"move", [](VzDbLine& l) { l.Move(CGePoint{1, 1}); }, {5131, 5132, 5134, 5135}},
        {"scale", [](VzDbLine& l) { l.Scale(CGePoint{0, 0}, 2, 2); }, {5134}},
        {"rotate", [](VzDbLine& l) { l.Rotate(CGePoint{10, 0}, pi / 2); }, {5131, 5132}},
        {"mirror", [](VzDbLine& l) { l.Mirror(0, 0, 0, 1); }, {5134}},
        {"grip", [](VzDbLine& l) { l.MoveGrip(2, CGePoint{5, 3}); }, {5132, 5135}},
        {"nearest end", [](VzDbLine& l) { l.MoveNearestEnd(CGePoint{9, 1}); }, {5134, 5135}},
        {"same value", [](VzDbLine& l) { l.SetStartX(0); }, {}},
        {"move by nothing", [](VzDbLine& l) { l.Move(CGePoint{0, 0}); }, {}},
        {"negative width", [](VzDbLine& l) { l.SetEndWidth(-1); }, {}},
    };
    for (const Case& c : cases) {
        // A new line for each case, so the expected ids can always be worked out from the same
        // coordinates.
        VzDbLine* line = Line(0, 0, 10, 0);
        // Clears the changed mark left from making the line; without this the IsChanged check
        // below could not tell what the operation did.
        line->Update();
        // Making the line was itself announced as an added entity.
        log.events.clear();
        const LineState before = LineState::Of(*line);
        // One group around the operation, so that a change of several properties, such as the four
        // of a move, is taken back by a single Undo.
        drawing.undo.BeginGroup();
        c.op(*line);
        drawing.undo.EndGroup();
        const LineState after = LineState::Of(*line);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // MoveNearestEnd recomputes the extents, which clears the mark.
        const bool updates = std::string(c.name) == "nearest end";
        EXPECT_EQ(line->IsChanged(), !c.events.empty() && !updates) << c.name;
        // An operation that changed nothing has nothing to take back, so the undo half is skipped.
        if (c.events.empty())
            continue;
        // ASSERT, because comparing states after a failed undo would say nothing.
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_TRUE(LineState::Of(*line) == before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_TRUE(LineState::Of(*line) == after) << c.name;
        log.events.clear();
    }
}

// Sends each property through the typed put or the text, then undoes and redoes it. The values are
// picked to differ from the line (1,2) to (11,7): its deltas are 10, 5 and 0, so the text 4
// changes each of them, and its length of about 11.18 differs from both 3 and 7.25.
TEST_F(LineEventsTest, EveryPropertyPutAndTextUndoesAndRedoes) {
    struct Case {
        int32_t id;
        int32_t kind;  // 0: through the text
        // Fills both the double and the bool of the exchange; any value but 0 makes the bool true.
        double value;
        // The word "serial" is replaced below by the style's serial number, which is known only at
        // run time.
        std::u16string text;
    };
    const Case cases[] = {
        {5131, kVzPropDouble, 3, u""},  {5132, kVzPropDouble, 3, u""},  {5133, kVzPropDouble, 3, u""},
        {5134, kVzPropDouble, 3, u""},  {5135, kVzPropDouble, 3, u""},  {5136, kVzPropDouble, 3, u""},
        {5140, kVzPropDouble, 1, u""},  {5141, kVzPropDouble, 3, u""},  {5144, kVzPropDouble, 3, u""},
        {5145, kVzPropDouble, 3, u""},  {5146, kVzPropBool, 1, u""},    {5142, kVzPropText, 0, u"arrows"},
        {5143, kVzPropHandle, 0, u""},  {5137, 0, 0, u"4"},              {5138, 0, 0, u"4"},
        {5139, 0, 0, u"4"},             {5140, 0, 0, u"33.5"},           {5141, 0, 0, u"7.25"},
        {5142, 0, 0, u"serial"},        {5146, 0, 0, u"1"},
    };
    for (const Case& c : cases) {
        VzDbLine* line = Line(1, 2, 11, 7);
        const LineState before = LineState::Of(*line);
        // Every member of the exchange is filled for every case, and the id and kind decide which
        // one the line reads. The text "arrows" has to find the style named "Arrows", so names
        // match without regard to case.
        VzPropExchange& x = EnginePropExchange();
        x.doubleValue = c.value;
        x.boolValue = c.value != 0;
        x.handle = style;
        x.SetText(c.text);
        drawing.undo.BeginGroup();
        if (c.kind == 0) {
            const std::u16string text = c.text == u"serial" ? UInt64ToText(style->Serial()) : c.text;
            EXPECT_TRUE(line->SetPropText(c.id, text)) << c.id;
        } else {
            EXPECT_TRUE(line->PutProp(c.id, c.kind)) << c.id;
        }
        drawing.undo.EndGroup();
        const LineState after = LineState::Of(*line);
        // Guards the checks that follow: if the put had done nothing, undo and redo would seem to
        // work without restoring anything.
        ASSERT_FALSE(after == before) << c.id;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.id;
        EXPECT_TRUE(LineState::Of(*line) == before) << c.id;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.id;
        EXPECT_TRUE(LineState::Of(*line) == after) << c.id;
    }
}

// An arrow holds a counted reference to its style, so undo has to release it and redo has to take
// it again: the count goes 0, 1, 0, 1.
TEST_F(LineEventsTest, ArrowUndoKeepsTheReferenceCountsRight) {
    VzDbLine* line = Line(0, 0, 10, 0);
    EXPECT_EQ(style->RefCount(), 0u);
    drawing.undo.BeginGroup();
    line->SetArrow(1, style);
    drawing.undo.EndGroup();
    EXPECT_EQ(style->RefCount(), 1u);
    const auto events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 1u);
    // The event carries style keys as its old and new value, with 0 for an end without an arrow.
    EXPECT_EQ(events[0].oldValue, 0);
    EXPECT_EQ(events[0].newValue, static_cast<int64_t>(style->key));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(line->GetArrow(1), nullptr);
    EXPECT_EQ(style->RefCount(), 0u);
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_EQ(style->RefCount(), 1u);
}

// While the block's NoNotify is set, changes still take effect and the setters still return true,
// but no event is raised, the line is not marked changed and no property record goes to the undo
// group.
TEST_F(LineEventsTest, QuietBlockChangesSilently) {
    VzDbLine* line = Line(0, 0, 10, 0);
    // Clears the mark from making the line, as the test ends by expecting none.
    line->Update();
    model->NoNotify = true;
    drawing.undo.BeginGroup();
    EXPECT_TRUE(line->SetStartX(1));
    EXPECT_TRUE(line->SetEndZ(1));
    EXPECT_TRUE(line->SetStartWidth(1));
    EXPECT_TRUE(line->SetSolid(true));
    EXPECT_TRUE(line->SetArrow(0, style));
    line->SetEnd(CGePoint{5, 5});
    line->Move(CGePoint{1, 1});
    line->Scale(CGePoint{0, 0}, 2, 2);
    line->Rotate(CGePoint{0, 0}, 1);
    line->Mirror(0, 0, 1, 0);
    drawing.undo.EndGroup();
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(line->IsChanged());
    // Only the low 16 bits of a record's kind are compared here; the mask drops whatever the upper
    // bits hold.
    for (int32_t kind : RecordKinds(drawing.undo))
        EXPECT_NE(kind & 0xFFFF, kUndoEntProp);
    // Silence does not extend to reference counting: the arrow set above still holds its style.
    EXPECT_EQ(style->RefCount(), 1u);
}

// One offset line and three split pieces make four announcements, in the order the lines are made,
// and one undo takes all four back while the source stays.
TEST_F(LineEventsTest, OffsetAndSplitAnnounceEachNewLineOnce) {
    VzDbLine* line = Line(0, 0, 9, 0);
    log.events.clear();
    drawing.undo.BeginGroup();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(line->Offset(1, count, first));
    // Split writes its own first piece into the same variable, so the offset line is kept aside
    // here.
    VzDbEntity* offset = first;
    ASSERT_TRUE(line->Split(3, count, first));
    drawing.undo.EndGroup();
    ASSERT_EQ(log.events.size(), 4u);
    std::vector<VzDbEntity*> announced;
    for (const LoggedEvent& e : log.events) {
        EXPECT_EQ(e.id, VZ_EVENT_ADDENTITY);
        announced.push_back(e.entity);
    }
    EXPECT_EQ(announced[0], offset);
    EXPECT_EQ(announced[1], first);
    // The pieces follow one another in the block, so the second is found as the entity after the
    // first.
    EXPECT_EQ(announced[2], model->NextEntity(first));
    // One record of kind 12 for each of the four new lines, between the 1 and the 2 at the ends of
    // the group.
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 12, 12, 12, 2}));
    // Undo erases the new lines, redo brings them back.
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(offset->IsErased());
    EXPECT_TRUE(first->IsErased());
    EXPECT_FALSE(line->IsErased());
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_FALSE(first->IsErased());

    // Offset of a quiet block still announces its new line.
    model->NoNotify = true;
    log.events.clear();
    ASSERT_TRUE(line->Offset(2, count, first));
    model->NoNotify = false;
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_TRUE(log.Of(VZ_EVENT_ENTPROP).empty());
}

// The host destroys the source line while the first piece is being announced. Split must notice,
// make no further pieces and still return true, with a count of 1 instead of 4.
TEST_F(LineEventsTest, HostThatDeletesTheSourceStopsTheSplit) {
    VzDbLine* line = Line(0, 0, 4, 0);
    const size_t before = model->EntityCount();
    log.action = [&](VzEventRecord& r) {
        if (r.id == VZ_EVENT_ADDENTITY && line) {
            VzDbLine* doomed = line;
            // Cleared before the destruction, so that a further announcement cannot destroy the
            // same line twice.
            line = nullptr;
            model->DestroyEntity(doomed);
        }
    };
    int count = 0;
    VzDbEntity* first = nullptr;
    // The action sets line to null during the call; this copy is a variable it does not touch.
    VzDbLine* source = line;
    EXPECT_TRUE(source->Split(4, count, first));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(model->EntityCount(), before);  // one piece in, the source out
}

}  // namespace
}  // namespace undo_test
