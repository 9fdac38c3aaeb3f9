// What a host procedure hears of the leader's changes, undo and redo of them, the setters' limits, and the
// property values, rows and texts.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "database/drawing.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"
#include "foundation/object_id.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Each edit is applied through one route (setter, transform, grip, property value or property
// text) and must report exactly the ids listed for it, in that order. An id stands for one
// property, so a point has one for x and one for y, and a coordinate that keeps its value is not
// reported.
TEST_F(LeaderTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbLeader&)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    // Added before the table because the style cases capture this pointer. The lookup for "OTHER"
    // finds it too, so style names match without regard to case.
    VzDbDimStyle* other = drawing.DimStyles().Add(u"Other");
    ASSERT_NE(other, nullptr);
    // The expected ids follow from the start state: text point (10, 0), arrow point (0, 0),
    // landing 2. A quarter turn about the origin takes the text point to (0, 10), so both its
    // coordinates are heard while the arrow point stays. Scaling by 2 changes only text x (10 to
    // 20) and the landing. Mirroring at x = 5 swaps the two x values and leaves both y at 0. A
    // move reports the arrow point before the text point.
    const Case cases[] = {
        {"text", [](VzDbLeader& l) { EXPECT_TRUE(l.SetText(u"xyz")); }, {6203}},
        {"align", [](VzDbLeader& l) { EXPECT_TRUE(l.SetAlign(2)); }, {6204}},
        {"text point", [](VzDbLeader& l) { EXPECT_TRUE(l.SetTextPoint(CGePoint{3, 4})); }, {6205, 6206}},
        {"arrow point, one coordinate", [](VzDbLeader& l) { EXPECT_TRUE(l.SetStartPoint(CGePoint{0, 7})); }, {6208}},
        {"landing", [](VzDbLeader& l) { EXPECT_TRUE(l.SetLandingDist(5)); }, {6213}},
        {"direction", [](VzDbLeader& l) { EXPECT_TRUE(l.SetLandingDir(true)); }, {6214}},
        {"attachment", [](VzDbLeader& l) { EXPECT_TRUE(l.SetLandingAttach(true)); }, {6215}},
        {"style", [other](VzDbLeader& l) { EXPECT_TRUE(l.SetDimStyle(other)); }, {6202}},
        {"style by name", [](VzDbLeader& l) { EXPECT_TRUE(l.SetDimStyleByName(u"OTHER")); }, {6202}},
        {"move", [](VzDbLeader& l) { l.Move(CGePoint{1, -1}); }, {6207, 6208, 6205, 6206}},
        {"rotate", [](VzDbLeader& l) { l.Rotate(CGePoint{0, 0}, pi / 2); }, {6205, 6206}},
        {"scale", [](VzDbLeader& l) { l.Scale(CGePoint{0, 0}, 2, 2); }, {6205, 6213}},
        {"mirror", [](VzDbLeader& l) { l.Mirror(5, 0, 5, 1); }, {6207, 6205}},
        {"text grip", [](VzDbLeader& l) { l.MoveGrip(2, CGePoint{12, 1}); }, {6205, 6206}},
        {"landing grip", [](VzDbLeader& l) { l.MoveGrip(1, CGePoint{2.5, 0}); }, {6213}},
        {"direction text", [](VzDbLeader& l) { EXPECT_TRUE(l.SetPropText(VZ_PROP_LDR_LDIR, u"1")); }, {6214}},
        {"direction put", [](VzDbLeader& l) {
             // PutProp takes its value from the shared exchange, so the field that matches the
             // kind must be filled just before the call.
             EnginePropExchange().boolValue = true;
             EXPECT_TRUE(l.PutProp(VZ_PROP_LDR_LDIR, kVzPropBool));
         }, {6214}},
        {"style handle put", [other](VzDbLeader& l) {
             EnginePropExchange().handle = other;
             EXPECT_TRUE(l.PutProp(VZ_PROP_LDR_DIMSTYLE, kVzPropHandle));
         }, {6202}},
        {"style serial text", [other](VzDbLeader& l) {
             // As text, the property holds the style's serial number, not its name.
             EXPECT_TRUE(l.SetPropText(VZ_PROP_LDR_DIMSTYLE, UInt64ToText(other->Serial())));
         }, {6202}},
        // Nothing changes, nothing is heard.
        {"same text", [](VzDbLeader& l) { EXPECT_TRUE(l.SetText(u"a\tb")); }, {}},
        {"align 3", [](VzDbLeader& l) { EXPECT_FALSE(l.SetAlign(3)); }, {}},
        {"align -1", [](VzDbLeader& l) { EXPECT_FALSE(l.SetAlign(-1)); }, {}},
        {"negative landing", [](VzDbLeader& l) { EXPECT_FALSE(l.SetLandingDist(-1)); }, {}},
        {"landing NaN", [](VzDbLeader& l) { EXPECT_FALSE(l.SetLandingDist(std::nan(""))); }, {}},
        {"same point", [](VzDbLeader& l) { EXPECT_FALSE(l.SetTextPoint(CGePoint{10, 0})); }, {}},
        {"same style", [this](VzDbLeader& l) { EXPECT_FALSE(l.SetDimStyle(dimStyle)); }, {}},
        {"unknown style name", [](VzDbLeader& l) { EXPECT_FALSE(l.SetDimStyleByName(u"nope")); }, {}},
        {"not a style handle", [this](VzDbLeader& l) {
             // A valid object of the wrong class: the handle must be refused for what it is, not
             // only when it is null.
             EnginePropExchange().handle = textStyle;
             EXPECT_FALSE(l.PutProp(VZ_PROP_LDR_DIMSTYLE, kVzPropHandle));
         }, {}},
        {"style of a number kind", [](VzDbLeader& l) { EXPECT_FALSE(l.PutProp(VZ_PROP_LDR_DIMSTYLE, kVzPropDouble)); },
         {}},
        {"read-only put", [](VzDbLeader& l) { EXPECT_FALSE(l.PutProp(VZ_PROP_LDR_LEX, kVzPropDouble)); }, {}},
        {"move by nothing", [](VzDbLeader& l) { l.Move(CGePoint{0, 0}); }, {}},
    };
    for (const Case& c : cases) {
        // A new leader for each case, so that no edit starts from the result of the one before and
        // the expected ids hold.
        VzDbLeader* leader = Leader(u"ab", {10, 0}, 2, {0, 0});
        // State and edit go in as callbacks, because the helper has to compare the state at
        // several moments around the edit.
        ExpectEditHeardAndUndone(
            drawing, model, log, [&] { return LeaderState::Of(*leader); }, [&] { c.op(*leader); }, c.events, c.name);
    }
}

TEST_F(LeaderTest, TextIsCleanedAndCutWholeCharacters) {
    VzDbLeader* l = Leader(u"", {0, 0}, 0, {0, 0});
    // Control characters are removed, not turned into blanks: the six units become "abc".
    l->SetText(u"a\r\nb\tc");
    EXPECT_EQ(l->Text(), u"abc");
    // A text longer than the setter keeps loses its end, never half of a pair.
    std::u16string longText(VzDbLeader::kMaxTextChars - 1, u'x');
    // The pair would take the last unit that fits and the first that does not. It is dropped
    // whole, and the z after it does not move up into the free place, so the text ends one unit
    // short of the limit.
    longText += u"\U0001F600z";
    l->SetText(longText);
    EXPECT_EQ(l->Text().size(), VzDbLeader::kMaxTextChars - 1);
}

TEST_F(LeaderTest, PropertyValuesRowsAndTexts) {
    VzDbLeader* l = Leader(u"ab", {10, 0}, 2, {0, 0});
    // A reference to the one shared exchange: each GetProp below overwrites it, so its values must
    // be checked before the next call.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(l->GetProp(VZ_PROP_LDR_DIMSTYLE));
    EXPECT_EQ(x.handle, dimStyle);
    EXPECT_EQ(x.text, dimStyle->GetName());
    ASSERT_TRUE(l->GetProp(VZ_PROP_LDR_TW));
    // At height 2.5, "a" advances 2.5 and the ink of "b" adds 0.6 x 2.5 = 1.5, which makes 4.
    EXPECT_NEAR(x.doubleValue, 4, 1e-12);
    ASSERT_TRUE(l->GetProp(VZ_PROP_LDR_TH));
    EXPECT_NEAR(x.doubleValue, 2.5, 1e-12);
    ASSERT_TRUE(l->GetProp(VZ_PROP_LDR_LSX));
    // 2.5 to the left of the text point at 10: the landing of 2 and a gap of 0.5.
    EXPECT_NEAR(x.doubleValue, 7.5, 1e-12);
    ASSERT_TRUE(l->GetProp(VZ_PROP_LDR_TEXT));
    EXPECT_EQ(x.text, u"ab");
    EXPECT_FALSE(l->GetProp(6218));

    // 6214 = 1: the property gives 1, its text "1", and its row chooses "Vertical".
    x.boolValue = true;
    ASSERT_TRUE(l->PutProp(VZ_PROP_LDR_LDIR, kVzPropBool));
    ASSERT_TRUE(l->GetProp(VZ_PROP_LDR_LDIR));
    EXPECT_TRUE(x.boolValue);
    EXPECT_EQ(x.intValue, 1);
    std::u16string text;
    ASSERT_TRUE(l->GetPropText(VZ_PROP_LDR_LDIR, text));
    EXPECT_EQ(text, u"1");

    // Row 0 is counted here but not looked at below; rows 1 to 10 carry the leader's properties.
    EXPECT_EQ(l->GetOwnPropRowCount(), 11);
    VzPropItem row;
    row.Init();
    std::vector<int32_t> ids;
    for (int i = 1; i < 11; ++i) {
        ASSERT_TRUE(l->GetPropRow(i, row));
        ids.push_back(row.id);
        if (row.id == VZ_PROP_LDR_LDIR) {
            EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
            // A choice's index is the stored value, so index 1 must be the text for a direction of
            // 1. The same holds for the justification, where 2 is right.
            EXPECT_EQ(row.choiceText[1], EngineLangTable().Lookup(u"PROP_LDR_VERT"));
        }
        if (row.id == VZ_PROP_LDR_ALIGN) {
            EXPECT_EQ(row.choiceText[2], EngineLangTable().Lookup(u"PROP_RIGHT"));
        }
        if (row.id == VZ_PROP_LDR_DIMSTYLE) {
            EXPECT_EQ(row.editKind, VZ_EDIT_LIST);
            EXPECT_EQ(row.choiceCount, drawing.DimStyles().Count());
        }
        if (row.id == VZ_PROP_LDR_TEXT) {
            EXPECT_EQ(row.editKind, VZ_EDIT_TEXT);
        }
    }
    // The rows have an order of their own, not that of the ids: the text comes before the style,
    // and the arrow point before the text point.
    EXPECT_EQ(ids, (std::vector<int32_t>{6203, 6202, 6204, 6207, 6208, 6205, 6206, 6213, 6214, 6215}));
    EXPECT_FALSE(l->GetPropRow(11, row));

    const VzDrawing* d = l->GetDrawing();
    struct TextCase {
        int32_t id;
        std::u16string want;
    };
    // Lengths are written in the drawing's own format, while the style, the justification and the
    // switches are plain numbers.
    for (const TextCase& c : {TextCase{6202, UInt64ToText(dimStyle->Serial())}, TextCase{6203, u"ab"},
                              TextCase{6204, u"0"}, TextCase{6205, FormatLengthText(d, 10)},
                              TextCase{6213, FormatLengthText(d, 2)}, TextCase{6215, u"0"}}) {
        ASSERT_TRUE(l->GetPropText(c.id, text)) << c.id;
        EXPECT_EQ(text, c.want) << c.id;
    }
    EXPECT_FALSE(l->GetPropText(VZ_PROP_LDR_LEX, text));
    // A unit after the number is accepted.
    EXPECT_TRUE(l->SetPropText(VZ_PROP_LDR_TPX, u"12.5 m"));
    EXPECT_EQ(l->TextPoint().x, 12.5);
    EXPECT_TRUE(l->SetPropText(VZ_PROP_LDR_ALIGN, u"1"));
    EXPECT_EQ(l->Align(), 1);
    // The result is true although the value was not taken, so a caller has to read the property
    // back to know. An unknown style serial, in contrast, returns false.
    EXPECT_TRUE(l->SetPropText(VZ_PROP_LDR_ALIGN, u"7"));  // refused by the setter
    EXPECT_EQ(l->Align(), 1);
    EXPECT_FALSE(l->SetPropText(VZ_PROP_LDR_DIMSTYLE, u"999999"));
    EXPECT_FALSE(l->SetPropText(VZ_PROP_LDR_TW, u"1"));
}

}  // namespace
}  // namespace undo_test
