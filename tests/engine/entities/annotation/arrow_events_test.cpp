// What a host procedure hears of the arrow's changes, undo and redo of them, the quiet block, the setters'
// limits, and the property values, rows and texts.

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "arrow_test_support.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/prop_item.h"
#include "database/value_text.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Checks that an arrow's changes are reported by property id, once each and only for values that
// really changed, and that one undo and one redo restore them exactly. The tests act through
// setters, whole-arrow edits, grips, property puts and texts, then compare the logged ids and the
// stored state. Property values travel through one shared exchange, which is filled before a put
// and read after a get. A quiet block stores the same kinds of change with no report and no undo
// record. Refused or unchanged values must leave the arrow as it was.
TEST_F(ArrowTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbArrow&)>;
    struct Case {
        const char* name;
        Op op;
        // Ids in the order they must be heard; empty means the change is refused or makes no
        // difference.
        std::vector<int32_t> events;
    };
    // Start x, start y, end x and end y, for changes that move all four coordinates.
    const std::vector<int32_t> points = {5801, 5802, 5803, 5804};
    // Only coordinates that differ are listed. Mirroring (0, 0) to (10, 0) about x = 5 swaps the
    // ends, so just the two x values change; the middle grip at (5, 3) lifts both y values to 3;
    // the turning grip at (5, 9) gives (5, -5) to (5, 5) and changes all four. The setters
    // disagree on an unchanged value: SetWidth returns true, SetValue and SetSharp return false,
    // yet none of them reports anything.
    const Case cases[] = {
        {"start x", [](VzDbArrow& a) { a.SetStartX(2); }, {5801}},
        {"end y", [](VzDbArrow& a) { a.SetEndY(-2); }, {5804}},
        {"start point", [](VzDbArrow& a) { a.SetStartPoint(CGePoint{3, 4}); }, {5801, 5802}},
        {"end point, one coordinate", [](VzDbArrow& a) { a.SetEndPoint(CGePoint{10, 7}); }, {5804}},
        {"both points", [](VzDbArrow& a) { a.SetPoints(CGePoint{1, 1}, CGePoint{2, 2}); }, points},
        {"angle", [](VzDbArrow& a) { a.SetAngle(pi / 2); }, {5803, 5804}},
        {"length", [](VzDbArrow& a) { a.SetLength(4); }, {5803}},
        {"negative length", [](VzDbArrow& a) { a.SetLength(-5); }, {5803}},
        {"width", [](VzDbArrow& a) { EXPECT_TRUE(a.SetWidth(0.5)); }, {5807}},
        {"spike width", [](VzDbArrow& a) { EXPECT_TRUE(a.SetSpikeWidth(1)); }, {5808}},
        {"spike length", [](VzDbArrow& a) { EXPECT_TRUE(a.SetSpikeLength(0.05)); }, {5809}},
        {"value", [](VzDbArrow& a) { EXPECT_TRUE(a.SetValue(12)); }, {5810}},
        {"sharp", [](VzDbArrow& a) { EXPECT_TRUE(a.SetSharp(true)); }, {5811}},
        {"move", [](VzDbArrow& a) { a.Move(CGePoint{1, -1}); }, points},
        {"scale", [](VzDbArrow& a) { a.Scale(CGePoint{0, 0}, 2, 3); }, {5803}},
        {"rotate", [](VzDbArrow& a) { a.Rotate(CGePoint{0, 0}, pi / 3); }, {5803, 5804}},
        {"mirror", [](VzDbArrow& a) { a.Mirror(5, 0, 5, 1); }, {5801, 5803}},
        {"start grip", [](VzDbArrow& a) { a.MoveGrip(0, CGePoint{-1, 1}); }, {5801, 5802}},
        {"middle grip", [](VzDbArrow& a) { a.MoveGrip(2, CGePoint{5, 3}); }, {5802, 5804}},
        {"turning grip", [](VzDbArrow& a) { a.MoveGrip(3, CGePoint{5, 9}); }, points},
        {"angle text", [](VzDbArrow& a) { a.SetPropText(VZ_PROP_ARROW_ANGLE, u"90"); }, {5803, 5804}},
        {"value text", [](VzDbArrow& a) { a.SetPropText(VZ_PROP_ARROW_VALUE, u"3"); }, {5810}},
        {"sharp put", [](VzDbArrow& a) {
             // PutProp takes its value from the shared exchange, so the field must be filled
             // before the call.
             EnginePropExchange().boolValue = true;
             EXPECT_TRUE(a.PutProp(VZ_PROP_ARROW_SHARP, kVzPropBool));
         }, {5811}},
        // Nothing changes, nothing is heard.
        {"same start", [](VzDbArrow& a) { EXPECT_FALSE(a.SetStartPoint(CGePoint{0, 0})); }, {}},
        {"start NaN", [](VzDbArrow& a) { EXPECT_FALSE(a.SetStartX(std::nan(""))); }, {}},
        {"length 0", [](VzDbArrow& a) { EXPECT_FALSE(a.SetLength(0)); }, {}},
        {"same width", [](VzDbArrow& a) { EXPECT_TRUE(a.SetWidth(VzDbArrow::kDefaultWidth)); }, {}},
        {"width too large", [](VzDbArrow& a) { EXPECT_FALSE(a.SetWidth(0.51)); }, {}},
        {"width NaN", [](VzDbArrow& a) { EXPECT_FALSE(a.SetWidth(std::nan(""))); }, {}},
        {"spike width too large", [](VzDbArrow& a) { EXPECT_FALSE(a.SetSpikeWidth(1.01)); }, {}},
        {"spike length too small", [](VzDbArrow& a) { EXPECT_FALSE(a.SetSpikeLength(0.04)); }, {}},
        {"negative value", [](VzDbArrow& a) { EXPECT_FALSE(a.SetValue(-1)); }, {}},
        {"same value", [](VzDbArrow& a) { EXPECT_FALSE(a.SetValue(0)); }, {}},
        {"same sharp", [](VzDbArrow& a) { EXPECT_FALSE(a.SetSharp(false)); }, {}},
        {"width put out of range", [](VzDbArrow& a) {
             // Below the smallest accepted width of 0.01, so the put must fail and store nothing.
             EnginePropExchange().doubleValue = 0.005;
             EXPECT_FALSE(a.PutProp(VZ_PROP_ARROW_W, kVzPropDouble));
         }, {}},
        {"move by nothing", [](VzDbArrow& a) { a.Move(CGePoint{0, 0}); }, {}},
        {"scale by 1", [](VzDbArrow& a) { a.Scale(CGePoint{5, 5}, 1, 1); }, {}},
        {"rotate by 0", [](VzDbArrow& a) { a.Rotate(CGePoint{5, 5}, 0); }, {}},
        {"grip onto the midpoint", [](VzDbArrow& a) { EXPECT_FALSE(a.MoveGrip(3, CGePoint{5, 0})); }, {}},
    };
    for (const Case& c : cases) {
        VzDbArrow* arrow = Arrow(0, 0, 10, 0);
        const ArrowState before = ArrowState::Of(*arrow);
        // One operation can change several properties; the group makes them a single step, so the
        // one Undo below takes all of them back.
        drawing.undo.BeginGroup();
        c.op(*arrow);
        drawing.undo.EndGroup();
        const ArrowState after = ArrowState::Of(*arrow);
        EXPECT_EQ(log.TakePropIds(), c.events) << c.name;
        if (c.events.empty()) {
            EXPECT_EQ(after, before) << c.name;
            EXPECT_FALSE(arrow->IsChanged()) << c.name;
            // Nothing was stored, so there is no step to undo or redo.
            continue;
        }
        // The value shapes nothing: the arrow needs no recompute for it.
        EXPECT_EQ(arrow->IsChanged(), c.events != std::vector<int32_t>{5810}) << c.name;
        // Without a real difference, the undo and redo comparisons below would prove nothing.
        EXPECT_FALSE(after == before) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(ArrowState::Of(*arrow), before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_EQ(ArrowState::Of(*arrow), after) << c.name;
        // Whatever undo and redo logged must not count towards the next case.
        log.events.clear();
    }
}

TEST_F(ArrowTest, SettersStoreWhatTheyPromise) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    // A negative length puts the tip behind the start: the arrow is reversed.
    ASSERT_TRUE(a->SetLength(-5));
    // The start stays at (0, 0) and the end lies -5 along the old direction (1, 0), which gives
    // (-5, 0).
    EXPECT_NEAR(a->End().x, -5, 1e-12);
    EXPECT_NEAR(a->End().y, 0, 1e-12);
    // The sign is not kept: the arrow now has length 5 and angle pi. Turning it to pi / 2
    // therefore puts the end at (0, 5), not (0, -5).
    EXPECT_NEAR(a->Angle(), pi, 1e-12);
    ASSERT_TRUE(a->SetAngle(pi / 2));
    EXPECT_NEAR(a->End().x, 0, 1e-12);
    EXPECT_NEAR(a->End().y, 5, 1e-12);
    // A coordinate that is not a number is refused on its own.
    ASSERT_TRUE(a->SetStartPoint(CGePoint{std::nan(""), 2}));
    // The call still returned true, because y was taken although x was dropped.
    EXPECT_EQ(a->Start().x, 0);
    EXPECT_EQ(a->Start().y, 2);

    struct Limit {
        // A pointer to member lets one loop run all three ratio setters, which share this
        // signature.
        bool (VzDbArrow::*set)(double);
        double value;
        bool taken;
    };
    // The limits are inclusive: 0.01 to 0.5 for the width and 0.05 to 0.5 for the spike length,
    // while the spike width may go up to 1.
    const Limit limits[] = {
        {&VzDbArrow::SetWidth, 0.5, true},        {&VzDbArrow::SetWidth, 0.01, true},
        {&VzDbArrow::SetWidth, 0.51, false},      {&VzDbArrow::SetWidth, 0.0099, false},
        {&VzDbArrow::SetSpikeWidth, 1, true},     {&VzDbArrow::SetSpikeWidth, 0.01, true},
        {&VzDbArrow::SetSpikeWidth, 1.01, false}, {&VzDbArrow::SetSpikeWidth, -0.5, false},
        {&VzDbArrow::SetSpikeLength, 0.05, true}, {&VzDbArrow::SetSpikeLength, 0.5, true},
        {&VzDbArrow::SetSpikeLength, 0.04, false}, {&VzDbArrow::SetSpikeLength, 0.51, false},
    };
    for (const Limit& l : limits) {
        // A new arrow for each value, so an accepted one does not carry over into the next
        // comparison.
        VzDbArrow* b = Arrow(0, 0, 1, 0);
        const ArrowState before = ArrowState::Of(*b);
        // The parentheses are required, since a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((b->*l.set)(l.value), l.taken) << l.value;
        if (!l.taken) {
            EXPECT_EQ(ArrowState::Of(*b), before) << l.value;
        }
    }
}

TEST_F(ArrowTest, QuietBlockStoresWithoutAReport) {
    VzDbArrow* a = Arrow(0, 0, 10, 0);
    {
        VzQuietSetterScope quiet(model);
        // Set by hand in addition to the scope, so it has to be put back by hand before the block
        // ends.
        model->NoNotify = true;
        a->SetEndPoint(CGePoint{4, 4});
        a->SetWidth(0.3);
        a->Move(CGePoint{1, 1});
        a->Rotate(CGePoint{0, 0}, 1);  // a drag preview: the points only turn
        model->NoNotify = false;
    }
    EXPECT_TRUE(log.TakePropIds().empty());
    EXPECT_EQ(a->WidthRatio(), 0.3);
    // Counted over the whole test, so making the arrow must leave no record either.
    EXPECT_EQ(drawing.undo.Records().Count(), 0u);
}

TEST_F(ArrowTest, PropertyValuesRowsAndTexts) {
    // From (1, 2) to (4, 6) is 3 across and 4 up, hence the length 5 and the angle atan2(4, 3)
    // expected below.
    VzDbArrow* a = Arrow(1, 2, 4, 6);
    // A reference to the shared exchange: each GetProp overwrites it, so a value is checked before
    // the next call.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(a->GetProp(VZ_PROP_ARROW_LENGTH));
    EXPECT_DOUBLE_EQ(x.doubleValue, 5);
    ASSERT_TRUE(a->GetProp(VZ_PROP_ARROW_ANGLE));
    EXPECT_DOUBLE_EQ(x.doubleValue, std::atan2(4.0, 3.0));
    ASSERT_TRUE(a->GetProp(VZ_PROP_ARROW_SHARP));
    EXPECT_FALSE(x.boolValue);
    ASSERT_TRUE(a->GetProp(VZ_PROP_ARROW_W));
    EXPECT_EQ(x.doubleValue, VzDbArrow::kDefaultWidth);
    // 5812 is one past the last arrow property; the get, the put and both text calls must refuse
    // it.
    EXPECT_FALSE(a->GetProp(5812));
    EXPECT_FALSE(a->PutProp(5812, kVzPropDouble));

    // Rows: a heading and ten value rows; the value has none; the sharp row chooses between No and Yes.
    EXPECT_EQ(a->GetOwnPropRowCount(), 11);
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(a->GetPropRow(0, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    std::vector<int32_t> ids;
    for (int i = 1; i < 11; ++i) {
        ASSERT_TRUE(a->GetPropRow(i, row));
        ids.push_back(row.id);
    }
    // 5810, the value, is missing here although GetProp-style texts below still know it.
    EXPECT_EQ(ids, (std::vector<int32_t>{5801, 5802, 5803, 5804, 5805, 5806, 5807, 5808, 5809, 5811}));
    // The row still holds the last one filled by the loop, row 10, which is the sharp property.
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_FALSE(row.choiceText[0].empty());
    EXPECT_FALSE(a->GetPropRow(11, row));

    std::u16string text;
    struct TextCase {
        int32_t id;
        std::u16string want;
    };
    const VzDrawing* d = a->GetDrawing();
    // The ratio 0.115 is written with the length format, while the value and the sharp flag are
    // plain digits.
    for (const TextCase& c : {TextCase{5801, FormatLengthText(d, 1)}, TextCase{5806, FormatLengthText(d, 5)},
                              TextCase{5805, FormatAngleText(d, std::atan2(4.0, 3.0))},
                              TextCase{5809, FormatLengthText(d, 0.115)}, TextCase{5810, u"0"},
                              TextCase{5811, u"0"}}) {
        ASSERT_TRUE(a->GetPropText(c.id, text)) << c.id;
        EXPECT_EQ(text, c.want) << c.id;
    }
    EXPECT_FALSE(a->GetPropText(5812, text));
    // The text after the number is ignored, so the length becomes 10.
    EXPECT_TRUE(a->SetPropText(VZ_PROP_ARROW_LENGTH, u"10 units"));
    EXPECT_NEAR(a->Length(), 10, 1e-12);
    EXPECT_TRUE(a->SetPropText(VZ_PROP_ARROW_SW, u"0.5"));
    EXPECT_EQ(a->SpikeWidthRatio(), 0.5);
    // The flag is not limited to 0 and 1: 7 turns it on.
    EXPECT_TRUE(a->SetPropText(VZ_PROP_ARROW_SHARP, u"7"));
    EXPECT_TRUE(a->IsSharp());
    // True here means only that the property id is known, so a caller can't tell from it that the
    // text was stored.
    EXPECT_TRUE(a->SetPropText(VZ_PROP_ARROW_VALUE, u"-4"));  // refused, nothing stored
    EXPECT_EQ(a->Value(), 0);
    EXPECT_FALSE(a->SetPropText(5812, u"1"));
}

}  // namespace
}  // namespace undo_test
