// The block reference's property rows, typed values and texts (the attribute values among them), heard and
// undone; and the attributes following their block's definitions as these are added, removed and retagged.

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "block_ref_fixture.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "foundation/lang_table.h"
#include "foundation/object_id.h"
#include "entities/text/attdef.h"

namespace undo_test {
namespace {

constexpr int kAttribRow = 16;

class BlockRefPropsTest : public BlockRefTest {
protected:
    void SetUp() override { EnginePropExchange().Reset(); }
    void TearDown() override { EnginePropExchange().Reset(); }

    // The unit square with definitions A and B.
    VzDbBlock* BlockWithAttdefs(std::u16string_view name) {
        VzDbBlock* b = UnitSquareBlock(name);
        EXPECT_TRUE(b->AddAttdef(0, u"A", u"P", u"defA", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0));
        EXPECT_TRUE(b->AddAttdef(0, u"B", u"P", u"defB", CGePoint{0, 2}, 0, 1.0, 1.0, 0.0, 0.0));
        b->Update();
        return b;
    }

    std::u16string TextOf(VzDbEntity& e, int32_t id) {
        std::u16string out;
        EXPECT_TRUE(e.GetPropText(id, out)) << id;
        return out;
    }
};

TEST_F(BlockRefPropsTest, RowsListTheBlocksAndTheAttributes) {
    VzDbBlock* plain = UnitSquareBlock(u"PLAIN");
    VzDbBlock* att = BlockWithAttdefs(u"ATT");
    VzDbBlock* holder = drawing.Blocks().FindOrAdd(u"HOLDER", nullptr);
    VzDbBlockRef* r = Ref(holder, plain);
    EXPECT_EQ(r->GetOwnPropRowCount(), 15);
    VzPropItem row;
    ASSERT_TRUE(r->GetPropRow(1, row));
    EXPECT_EQ(row.id, kPropBlkRefBlock);
    // Every block definition but the reference's own block.
    const std::vector<int64_t> ids(row.choices.begin(), row.choices.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{int64_t(plain->GetId()), int64_t(att->GetId())}));
    EXPECT_FALSE(r->GetPropRow(15, row));
    ASSERT_TRUE(r->GetPropRow(5, row));
    EXPECT_EQ(row.readOnly, 0);
    plain->flags |= kVzBlockPlainFlag;  // uniform scale only: scale y follows scale x
    ASSERT_TRUE(r->GetPropRow(5, row));
    EXPECT_EQ(row.readOnly, 1);

    ASSERT_TRUE(r->SetBlock(att));
    EXPECT_EQ(r->GetOwnPropRowCount(), 18);
    ASSERT_TRUE(r->GetPropRow(15, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    ASSERT_TRUE(r->GetPropRow(kAttribRow + 1, row));
    EXPECT_EQ(row.id, kPropBlkRefFirstAttrib + 1);
    EXPECT_EQ(row.caption, u"B");  // the tag itself
    EXPECT_FALSE(r->GetPropRow(kAttribRow + 2, row));
}

TEST_F(BlockRefPropsTest, TypedValuesGoThroughTheSetters) {
    VzDbBlock* att = BlockWithAttdefs(u"ATT");
    VzDbBlock* other = UnitSquareBlock(u"OTHER");
    VzDbBlockRef* r = Ref(model, other);
    VzPropExchange& x = EnginePropExchange();
    EXPECT_TRUE(r->GetProp(kPropBlkRefHasAttribs));
    EXPECT_FALSE(x.boolValue);
    // The block by handle (a block record of this drawing), by name; a foreign pointer is refused unread.
    x.handle = att;
    EXPECT_TRUE(r->PutProp(kPropBlkRefBlock, kVzPropHandle));
    EXPECT_EQ(r->Block(), att);
    EXPECT_TRUE(r->GetProp(kPropBlkRefHasAttribs));
    EXPECT_TRUE(x.boolValue);
    VzDrawing elsewhere;
    x.handle = elsewhere.ModelSpace();
    EXPECT_FALSE(r->PutProp(kPropBlkRefBlock, kVzPropHandle));
    x.SetText(u"other");
    EXPECT_TRUE(r->PutProp(kPropBlkRefBlock, kVzPropText));
    EXPECT_EQ(r->Block(), other);
    x.SetText(u"NO SUCH BLOCK");
    EXPECT_FALSE(r->PutProp(kPropBlkRefBlock, kVzPropText));
    ASSERT_TRUE(r->GetProp(kPropBlkRefBlock));
    EXPECT_EQ(x.handle, other);
    EXPECT_EQ(x.text, u"OTHER");
    // 5534 sets both scales; 5537 tells whether they are equal.
    x.doubleValue = 4;
    EXPECT_TRUE(r->PutProp(kPropBlkRefScale, kVzPropDouble));
    EXPECT_EQ(r->ScaleX(), 4.0);
    EXPECT_EQ(r->ScaleY(), 4.0);
    ASSERT_TRUE(r->GetProp(kPropBlkRefUniform));
    EXPECT_TRUE(x.boolValue);
    x.doubleValue = 0;
    EXPECT_FALSE(r->PutProp(kPropBlkRefScaleX, kVzPropDouble));
    EXPECT_FALSE(r->PutProp(kPropBlkRefUniform, kVzPropBool));
    VzDbBlockRef unbound(model);
    EXPECT_FALSE(unbound.GetProp(kPropBlkRefBlock));
    ASSERT_TRUE(unbound.GetProp(kPropBlkRefHasAttribs));
    EXPECT_FALSE(x.boolValue);
}

TEST_F(BlockRefPropsTest, TextsReadAndWriteEveryRow) {
    VzDbBlock* att = BlockWithAttdefs(u"ATT");
    att->SetUnits(6);
    VzDbBlockRef* r = Ref(model, att, 1, 2);
    struct Case {
        int32_t id;
        std::u16string put;
        std::function<double()> value;
        double expected;
    };
    const std::vector<Case> cases = {
        {kPropBlkRefX, u"12.5", [&] { return r->Position().x; }, 12.5},
        {kPropBlkRefY, u"-3.25 and more", [&] { return r->Position().y; }, -3.25},
        {kPropBlkRefScaleX, u"2", [&] { return r->ScaleX(); }, 2},
        {kPropBlkRefScaleY, u"junk", [&] { return r->ScaleY(); }, 1},  // 0 is refused by the setter
        {kPropBlkRefColumns, u"7", [&] { return double(r->Columns()); }, 7},
        {kPropBlkRefRows, u"1001", [&] { return double(r->Rows()); }, 1},
        {kPropBlkRefColumnSpacing, u"-5", [&] { return r->ColumnSpacing(); }, -5},
        {kPropBlkRefRowSpacing, u"2.5", [&] { return r->RowSpacing(); }, 2.5},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(r->SetPropText(c.id, c.put)) << c.id;  // true whatever the setter decided
        EXPECT_DOUBLE_EQ(c.value(), c.expected) << c.id;
    }
    EXPECT_EQ(TextOf(*r, kPropBlkRefColumns), u"7");
    EXPECT_EQ(TextOf(*r, kPropBlkRefBlock), UInt64ToText(att->GetId()));
    EXPECT_EQ(TextOf(*r, 2), EngineLangTable().Lookup(u"IU_METER"));
    // Angles through the drawing's angle format, both ways.
    drawing.units.angularUnits = 1;
    drawing.units.angularPrecision = 4;
    drawing.units.angleBase = 0;
    drawing.units.anglesClockwise = 0;
    r->SetAngle(30.5 * std::numbers::pi / 180);
    const std::u16string m = std::u16string(1, drawing.units.marks[0]) + u"30" + drawing.units.marks[1] + u"00" +
                             drawing.units.marks[2];
    EXPECT_EQ(TextOf(*r, kPropBlkRefAngle), u"30" + m);
    EXPECT_TRUE(r->SetPropText(kPropBlkRefArrayAngle, u"45" + std::u16string(1, drawing.units.marks[0]) + u"30"));
    EXPECT_NEAR(r->ArrayAngle(), 45.5 * std::numbers::pi / 180, 1e-12);
    // The block by its id as text; an unknown id changes nothing.
    VzDbBlock* other = UnitSquareBlock(u"OTHER");
    EXPECT_TRUE(r->SetPropText(kPropBlkRefBlock, UInt64ToText(other->GetId())));
    EXPECT_EQ(r->Block(), other);
    EXPECT_TRUE(r->SetPropText(kPropBlkRefBlock, u"123456789"));
    EXPECT_EQ(r->Block(), other);
    // A uniform-scale block takes scale x for both.
    other->flags |= kVzBlockPlainFlag;
    EXPECT_TRUE(r->SetPropText(kPropBlkRefScaleX, u"3"));
    EXPECT_EQ(r->ScaleY(), 3.0);
}

TEST_F(BlockRefPropsTest, AttributeValuesAreRowsOfTheirOwn) {
    VzDbBlockRef* r = Ref(model, BlockWithAttdefs(u"ATT"));
    EXPECT_EQ(TextOf(*r, kPropBlkRefFirstAttrib), u"defA");
    EXPECT_TRUE(r->SetPropText(kPropBlkRefFirstAttrib + 1, u"mine"));
    EXPECT_EQ(r->FindAttrib(u"B")->value, u"mine");
    EXPECT_TRUE(r->IsChanged());
    std::u16string out;
    EXPECT_FALSE(r->GetPropText(kPropBlkRefFirstAttrib + 2, out));
    EXPECT_FALSE(r->SetPropText(kPropBlkRefFirstAttrib + 2, u"x"));
    // The window gets at most 7999 characters of a value.
    r->FindAttrib(u"A")->SetValue(std::u16string(9000, u'v'));
    EXPECT_EQ(TextOf(*r, kPropBlkRefFirstAttrib).size(), 7999u);
    // Without attribute definitions there are no attribute rows, even when attributes were added by hand.
    VzDbBlockRef* plain = Ref(model, UnitSquareBlock(u"PLAIN"));
    plain->AddAttrib(u"X", u"y");
    EXPECT_FALSE(plain->GetPropText(kPropBlkRefFirstAttrib, out));
}

// Property puts are heard under their ids and undone whole, the attribute values among them.
TEST_F(BlockRefPropsTest, PutsAreHeardAndUndone) {
    VzDbBlock* att = BlockWithAttdefs(u"ATT");
    VzDbBlock* other = UnitSquareBlock(u"OTHER");
    VzDbBlockRef* r = Ref(model, att, 1, 2);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    VzPropExchange& x = EnginePropExchange();
    const auto state = [&] {
        double g[10];
        r->GetGeom(g, sizeof g);
        std::u16string values;
        for (const VzAttrib* a = r->FirstAttrib(); a; a = r->NextAttrib(a))
            values += a->value + u"|";
        return std::make_tuple(std::vector<double>(g, g + 6), r->Rows(), r->Columns(), r->RowSpacing(),
                               r->ColumnSpacing(), r->BlockId(), values);
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::vector<int32_t> heard;
    };
    const std::vector<Case> cases = {
        {"scale both", [&] { x.doubleValue = 2.5; r->PutProp(kPropBlkRefScale, kVzPropDouble); },
         {kPropBlkRefScaleX, kPropBlkRefScaleY}},
        {"x as text", [&] { r->SetPropText(kPropBlkRefX, u"9"); }, {kPropBlkRefX}},
        {"angle as text", [&] { r->SetPropText(kPropBlkRefAngle, u"90"); }, {kPropBlkRefAngle}},
        {"columns", [&] { x.intValue = 4; r->PutProp(kPropBlkRefColumns, kVzPropInt); }, {kPropBlkRefColumns}},
        {"array angle", [&] { x.doubleValue = 1; r->PutProp(kPropBlkRefArrayAngle, kVzPropDouble); },
         {kPropBlkRefArrayAngle}},
        {"attribute value", [&] { r->SetPropText(kPropBlkRefFirstAttrib + 1, u"new value"); },
         {kPropBlkRefFirstAttrib + 1}},
        {"same attribute value", [&] { r->SetPropText(kPropBlkRefFirstAttrib, u"defA"); }, {}},
        {"block by handle", [&] { x.handle = other; r->PutProp(kPropBlkRefBlock, kVzPropHandle); }, {kPropBlkRefBlock}},
        // A block with definitions of its own replaces the values by its defaults; undo brings them back.
        {"back to the block with definitions", [&] { r->SetBlock(att); }, {kPropBlkRefAttribValues, kPropBlkRefBlock}},
    };
    for (const Case& c : cases)
        ExpectEditHeardAndUndone(drawing, model, log, state, c.edit, c.heard, c.name);
}

// The attributes follow the block's definitions at each rebuild (without clearing): a definition added
// brings its default value, one removed takes its attribute along, a retagged one starts afresh under the
// new tag; values of tags still defined stay.
TEST_F(BlockRefPropsTest, AttributesFollowTheirDefinitions) {
    VzDbBlock* b = BlockWithAttdefs(u"ATT");
    VzDbBlockRef* r = Ref(model, b);
    r->FindAttrib(u"A")->SetValue(u"a1");
    r->FindAttrib(u"B")->SetValue(u"b1");
    const auto listed = [&] {
        std::u16string s;
        for (const VzAttrib* a = r->FirstAttrib(); a; a = r->NextAttrib(a))
            s += a->tag + u"=" + a->value + (a->definition.Get() ? u";" : u"?;");
        return s;
    };
    const auto defOf = [&](std::u16string_view tag) {
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (e->type == kEntTypeAttdef && !e->IsErased() && static_cast<VzDbAttdef*>(e)->Tag() == tag)
                return static_cast<VzDbAttdef*>(e);
        return static_cast<VzDbAttdef*>(nullptr);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::u16string after;
    };
    const std::vector<Case> cases = {
        {"added", [&] { ASSERT_TRUE(b->AddAttdef(0, u"c", u"P", u"defC", CGePoint{0, 4}, 0, 1, 1, 0, 0)); },
         u"A=a1;B=b1;C=defC;"},
        {"removed", [&] { ASSERT_TRUE(defOf(u"A")->SetErased(true)); }, u"B=b1;C=defC;"},
        {"retagged", [&] { ASSERT_TRUE(defOf(u"B")->SetTag(u"renamed b")); }, u"C=defC;RENAMED_B=defB;"},
        {"tag taken back in other case", [&] { ASSERT_TRUE(defOf(u"RENAMED_B")->SetTag(u"c")); }, u"C=defC;"},
    };
    for (const Case& c : cases) {
        c.change();
        r->UpdateAttribs(false);
        EXPECT_EQ(listed(), c.after) << c.name;
    }
    // An attribute added by hand for a tag the block does not define goes at the next rebuild.
    r->AddAttrib(u"stray", u"s");
    r->UpdateAttribs(false);
    EXPECT_EQ(r->FindAttrib(u"STRAY"), nullptr);
}

}  // namespace
}  // namespace undo_test
