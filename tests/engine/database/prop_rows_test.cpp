// The common entity property rows, values and texts, and the row descriptor.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/color_text.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "event_log.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

using undo_test::DrawingFixtureBase;
using undo_test::EventLog;

// Checks the property rows every entity shares, through the same process-wide exchange object the
// exported property functions use. A put helper stores a value in the exchange and calls
// PutBaseProp with the kind that says which field to read; a get runs the other way, filling the
// exchange for the test to look at. Since the exchange is shared and keeps its contents between
// calls, each helper sets its field just before the put, and the object is reset on both sides of
// a test. Row and Text fetch one row descriptor or one display text.
class PropRowsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // The language table and the exchange outlive a test, so both are reset here. The palette has
    // to be loaded because the value gets compare palette colours with GetPaletteEntry.
    void SetUp() override {
        EngineLangTableState().Reset();  // captions are the keys themselves
        EnginePropExchange().Reset();
        LoadDefaultPalette();
    }
    void TearDown() override { EnginePropExchange().Reset(); }

    // Makes a plain VzDbEntity that carries the type number, not an object of the derived class,
    // so it answers with the common rows and has none of its own. The extra flags are or-ed in
    // after AddEntity, which keeps whatever flags the entity already has.
    VzDbEntity* Add(int16_t type, uint32_t extraFlags = 0) {
        VzDbEntity* e = model->AddEntity(new VzDbEntity(model, 0, type));
        e->flags |= extraFlags;
        return e;
    }
    // Each call starts from a newly initialised descriptor, so nothing is carried over from a row
    // read earlier. A failed read is reported with its index, but the test goes on with the
    // initial row.
    static VzPropItem Row(const VzDbEntity& e, int index) {
        VzPropItem row;
        row.Init();
        EXPECT_TRUE(e.GetBasePropRow(index, row)) << index;
        return row;
    }
    // Puts through the exchange, as the exported property functions do.
    static int PutInt(VzDbEntity& e, int32_t id, int32_t v) {
        EnginePropExchange().intValue = v;
        // The kind must match the field just stored: PutBaseProp is told by it which member of the
        // exchange holds the value. The result is turned into 1 or 0, the form the expectations
        // compare.
        return e.PutBaseProp(id, kVzPropInt) ? 1 : 0;
    }
    static int PutDouble(VzDbEntity& e, int32_t id, double v) {
        EnginePropExchange().doubleValue = v;
        return e.PutBaseProp(id, kVzPropDouble) ? 1 : 0;
    }
    static int PutText(VzDbEntity& e, int32_t id, std::u16string_view v) {
        EnginePropExchange().SetText(v);
        return e.PutBaseProp(id, kVzPropText) ? 1 : 0;
    }
    // Stores the flag as a number too, so intValue agrees with boolValue and holds nothing left by
    // an earlier put.
    static int PutBool(VzDbEntity& e, int32_t id, bool v) {
        EnginePropExchange().boolValue = v;
        EnginePropExchange().intValue = v ? 1 : 0;
        return e.PutBaseProp(id, kVzPropBool) ? 1 : 0;
    }
    // The exchange carries a bare pointer without a type, so it is up to PutBaseProp to find out
    // whether the record fits the property; OtherPutsAnnounceNothing tries pointers that do not.
    static int PutHandle(VzDbEntity& e, int32_t id, void* v) {
        EnginePropExchange().handle = v;
        return e.PutBaseProp(id, kVzPropHandle) ? 1 : 0;
    }
    // The preset word shows up in the comparison if the call answers true without writing a text.
    static std::u16string Text(const VzDbEntity& e, int32_t id) {
        std::u16string out = u"unchanged";
        EXPECT_TRUE(e.GetBasePropText(id, out)) << id;
        return out;
    }
};

// ---- the row descriptor ----

TEST(PropItemTest, SetSplitsCaptionAndHintAndCuts) {
    VzPropItem row;
    row.Init();
    EXPECT_EQ(row.editKind, VZ_EDIT_VALUE);
    // Init reserves room for the full number of choices up front.
    EXPECT_GE(row.choices.capacity(), VzPropItem::kMaxChoices);
    row.SetGroup(u"Heading", 7);
    // The text is split at the double slash: caption before it, hint after it. Set has no group
    // argument, which is why the 7 given to SetGroup is still there afterwards.
    row.Set(5144, VZ_EDIT_VALUE, u"Width//Width of the line", 0);
    EXPECT_EQ(row.caption, u"Width");
    EXPECT_EQ(row.hint, u"Width of the line");
    EXPECT_EQ(row.group, 7);  // kept from the heading
    EXPECT_EQ(row.id, 5144);

    // The caption is cut from 40 to 31 characters and the hint from 300 to 255, so the second
    // double slash lies beyond the cut and cannot show in the hint.
    row.Set(1, VZ_EDIT_LIST, std::u16string(40, u'c') + u"//" + std::u16string(300, u'h') + u"//x", VZ_ROW_REBUILD);
    EXPECT_EQ(row.caption, std::u16string(31, u'c'));
    EXPECT_EQ(row.hint, std::u16string(255, u'h'));
    EXPECT_EQ(row.rebuildRows, 1);
    EXPECT_EQ(row.readOnly, 0);
    // Each Set replaces what the one before it left: with no double slash the hint becomes empty,
    // and the rebuild mark goes because its flag is not passed again. Disabled means read-only
    // with the value hidden; the plain read-only flag below leaves the value visible.
    row.Set(1, VZ_EDIT_VALUE, u"no hint here", VZ_ROW_DISABLED);
    EXPECT_EQ(row.caption, u"no hint here");
    EXPECT_EQ(row.hint, u"");
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_EQ(row.valueHidden, 1);
    EXPECT_EQ(row.rebuildRows, 0);
    row.Set(1, VZ_EDIT_VALUE, u"x", VZ_ROW_READONLY);
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_EQ(row.valueHidden, 0);

    row.SetCaption(std::u16string(50, u'z'));  // no limit
    EXPECT_EQ(row.caption.size(), 50u);
    // Choice texts are cut to 15 characters, so the second one loses everything after the "t" of
    // "than".
    row.SetChoiceTexts(u"No", u"a text longer than fifteen", u"");
    EXPECT_EQ(row.choiceText[1], u"a text longer t");

    // A group number out of range becomes 0 instead of being cut to the nearest allowed one; 600
    // is refused here and 499 is kept. A heading is read-only by its nature, without any flag.
    row.SetGroup(u"G", 600);
    EXPECT_EQ(row.group, 0);
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    EXPECT_EQ(row.readOnly, 1);
    row.SetGroup(u"G", 499);
    EXPECT_EQ(row.group, 499);

    // Adding stops quietly at the limit: of the values 0 to 2099 the first 2000 stay, so the last
    // one held is 1999 and the other 100 are dropped.
    for (int i = 0; i < 2100; ++i)
        row.AddChoice(i);
    EXPECT_EQ(row.choiceCount, VzPropItem::kMaxChoices);
    EXPECT_EQ(row.choices.size(), VzPropItem::kMaxChoices);
    EXPECT_EQ(row.choices.back(), 1999);
    row.Set(2, VZ_EDIT_LIST, u"x", 0);  // empties the choices
    EXPECT_EQ(row.choiceCount, 0u);
}

// ---- rows ----

TEST_F(PropRowsTest, CommonRowCounts) {
    // The switch belongs to the drawing and decides whether a fill style row exists. With it off,
    // the 15 common rows stand alone, and the circle has an elevation row on top of them, which
    // makes 16.
    drawing.fillStylesShown = 0;
    VzDbEntity* line = Add(kEntTypeLine);
    VzDbEntity* point = Add(kEntTypePoint);
    VzDbEntity* circle = Add(kEntTypeCircle, kEntClosed);
    VzDbEntity* openArc = Add(kEntTypeArc);
    VzDbEntity* closedPline = Add(kEntTypePolyline, kEntClosed);
    EXPECT_EQ(line->GetBasePropRowCount(), 15);
    EXPECT_EQ(point->GetBasePropRowCount(), 15);
    EXPECT_EQ(circle->GetBasePropRowCount(), 16);
    EXPECT_EQ(closedPline->GetBasePropRowCount(), 15);
    // Turning the switch on adds a row for the circle and the closed polyline but not for the
    // line. The circle goes from 16 to 17 and the polyline from 15 to 16.
    drawing.fillStylesShown = 1;
    EXPECT_EQ(line->GetBasePropRowCount(), 15);
    EXPECT_EQ(circle->GetBasePropRowCount(), 17);
    EXPECT_EQ(openArc->GetBasePropRowCount(), 16);
    EXPECT_EQ(closedPline->GetBasePropRowCount(), 16);

    VzPropItem row;
    row.Init();
    // Closed polyline: row 15 is the fill style, no elevation row.
    ASSERT_TRUE(closedPline->GetBasePropRow(15, row));
    EXPECT_EQ(row.id, kPropEntFilling);
    EXPECT_FALSE(closedPline->GetBasePropRow(16, row));
    // Circle with the switch on: fill style then elevation.
    ASSERT_TRUE(circle->GetBasePropRow(15, row));
    EXPECT_EQ(row.id, kPropEntFilling);
    ASSERT_TRUE(circle->GetBasePropRow(16, row));
    EXPECT_EQ(row.id, kPropEntElevation);
    // The same index now means another property: 15 was the fill style and becomes the elevation
    // once the fill style row is gone. Code that keeps a row must go by its id, not its index.
    drawing.fillStylesShown = 0;
    ASSERT_TRUE(circle->GetBasePropRow(15, row));
    EXPECT_EQ(row.id, kPropEntElevation);
    // An index at or past the count, or below zero, is answered with false.
    EXPECT_FALSE(circle->GetBasePropRow(16, row));
    EXPECT_FALSE(line->GetBasePropRow(15, row));
    EXPECT_FALSE(line->GetBasePropRow(-1, row));

    // All rows: the common ones, then the class's own.
    VzDbLine* realLine = Line(0, 0, 1, 1);
    // A class's own rows start right after the common ones, so for a line index 14 is still the
    // last common row and index 15 would be the first of its own.
    EXPECT_EQ(realLine->GetPropRowCount(), 15 + realLine->GetOwnPropRowCount());
    EXPECT_TRUE(realLine->GetAnyPropRow(14, row));
    EXPECT_EQ(row.id, kPropEntFillAlpha);
    EXPECT_FALSE(line->GetAnyPropRow(15, row));  // the base class has no rows of its own
}

TEST_F(PropRowsTest, RowTableOfACircle) {
    // Closed and filled, so the three fill rows are enabled and readOnly is 0 in all of them;
    // without the filled flag the fill colour and transparency rows would be disabled.
    VzDbEntity* circle = Add(kEntTypeCircle, kEntClosed | kEntFilled);
    struct Expected {
        int32_t id;
        int32_t kind;
        const char16_t* caption;
        uint8_t readOnly;
    } rows[] = {
        {0, VZ_EDIT_HEADING, u"PROP_GENERAL", 1},
        {5001, VZ_EDIT_VALUE, u"PROP_ENT_ID", 1},
        {5002, VZ_EDIT_VALUE, u"PROP_ENT_KEY", 0},
        {5003, VZ_EDIT_LIST, u"PROP_COLOR", 0},
        {5020, VZ_EDIT_LIST, u"PROP_LAYER", 0},
        {5021, VZ_EDIT_LIST, u"PROP_LINETYPE", 0},
        {5022, VZ_EDIT_VALUE, u"PROP_LTSCALE", 0},
        {5023, VZ_EDIT_VALUE, u"PROP_LWIDTH", 0},
        {5052, VZ_EDIT_VALUE, u"PROP_XMIN", 1},
        {5053, VZ_EDIT_VALUE, u"PROP_YMIN", 1},
        {5054, VZ_EDIT_VALUE, u"PROP_XMAX", 1},
        {5055, VZ_EDIT_VALUE, u"PROP_YMAX", 1},
        {5008, VZ_EDIT_TOGGLE, u"PROP_FILLED", 0},
        {5012, VZ_EDIT_LIST, u"PROP_FCOLOR", 0},
        {5017, VZ_EDIT_VALUE, u"PROP_FALPHA", 0},
        {5051, VZ_EDIT_VALUE, u"PROP_Z", 0},
    };
    // The count must be right before the loop, which reads the expected table by the same index.
    // Sixteen also shows that the fill style row is off unless a test turns it on.
    ASSERT_EQ(circle->GetBasePropRowCount(), 16);
    for (int i = 0; i < 16; ++i) {
        const VzPropItem row = Row(*circle, i);
        EXPECT_EQ(row.id, rows[i].id) << i;
        EXPECT_EQ(row.editKind, rows[i].kind) << i;
        EXPECT_EQ(row.caption, rows[i].caption) << i;
        EXPECT_EQ(row.readOnly, rows[i].readOnly) << i;
        EXPECT_EQ(row.valueHidden, 0) << i;
    }
    // Row 12 is the filled toggle. Its two texts are language table keys, since the table is empty
    // here, and the third slot stays empty because a toggle has two states.
    const VzPropItem toggle = Row(*circle, 12);
    EXPECT_EQ(toggle.choiceText[0], u"PROP_NO");
    EXPECT_EQ(toggle.choiceText[1], u"PROP_YES");
    EXPECT_EQ(toggle.choiceText[2], u"");
}

TEST_F(PropRowsTest, FillRowsFollowFillableAndFilled) {
    // Looks for both marks because read-only alone is also what an ordinary read-only row shows,
    // such as the extents. Indexes 12, 13 and 14 are the filled toggle, the fill colour and the
    // transparency.
    const auto disabled = [&](const VzDbEntity& e, int index) {
        const VzPropItem row = Row(e, index);
        return row.readOnly == 1 && row.valueHidden == 1;
    };
    VzDbEntity* line = Add(kEntTypeLine);
    EXPECT_TRUE(disabled(*line, 12));
    EXPECT_TRUE(disabled(*line, 13));
    EXPECT_TRUE(disabled(*line, 14));
    VzDbEntity* ref = Add(kEntTypeBlockRef);
    EXPECT_FALSE(disabled(*ref, 13));  // always enabled for a block reference
    VzDbEntity* point = Add(kEntTypePoint);
    EXPECT_TRUE(disabled(*point, 13));
    point->flags |= kEntFilled;
    EXPECT_FALSE(disabled(*point, 13));  // a point need not be fillable
    EXPECT_TRUE(disabled(*point, 14));   // transparency needs fillable and filled
    // Being closed is enough to make the circle fillable, so the toggle can be used, while colour
    // and transparency wait until the filled flag is set.
    VzDbEntity* circle = Add(kEntTypeCircle, kEntClosed);
    EXPECT_FALSE(disabled(*circle, 12));
    EXPECT_TRUE(disabled(*circle, 13));
    EXPECT_TRUE(disabled(*circle, 14));
    circle->flags |= kEntFilled;
    EXPECT_FALSE(disabled(*circle, 13));
    EXPECT_FALSE(disabled(*circle, 14));
}

TEST_F(PropRowsTest, ColourRowsAddTheColourToTheChoices) {
    VzDbEntity* e = Add(kEntTypeCircle, kEntClosed);
    e->color = 0x00102030u;
    // The colour is not among the drawing's choices yet, and asking for the text does not add it,
    // hence -1. Fetching the row on the next line does add it, so the order of these calls
    // matters.
    EXPECT_EQ(Text(*e, kPropEntColor), u"-1");
    VzPropItem row = Row(*e, 3);
    ASSERT_EQ(drawing.colorChoiceCount, 13);
    EXPECT_EQ(drawing.colorChoices[12], 0x00102030u);
    // Thirteen list indexes, 0 to 12, plus one closing entry that stands for picking another
    // colour. The entity's own colour took the last index, 12, which the text form now gives.
    ASSERT_EQ(row.choiceCount, 14u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(row.choices[static_cast<size_t>(i)], i);
    EXPECT_EQ(row.choices[13], VZ_CHOICE_SELCOLOR);
    EXPECT_EQ(Text(*e, kPropEntColor), u"12");

    // The fill colour shares the drawing's list with the colour: it lands at index 13, right after
    // the one added above, but its row closes with a different entry.
    e->fillColor = 0x00405060u;
    row = Row(*e, 13);
    EXPECT_EQ(row.choices.back(), VZ_CHOICE_SELFCOLOR);
    EXPECT_EQ(Text(*e, kPropEntFillColor), u"13");

    // A full list takes no more colours; the text index reads -1.
    for (uint32_t c = 1; drawing.colorChoiceCount < VzDrawing::kMaxColorChoices; ++c)
        drawing.AddColorChoice(c);
    e->color = 0x00ABCDEFu;
    row = Row(*e, 3);
    // 150 colours and the closing entry. The row can still be built when the list is full; the
    // entity's colour is just not in it.
    EXPECT_EQ(row.choiceCount, 151u);
    EXPECT_EQ(Text(*e, kPropEntColor), u"-1");
}

TEST_F(PropRowsTest, RecordRowsListSortedSerials) {
    VzDbEntity* e = Add(kEntTypeCircle, kEntClosed);
    // Added in the order b, A, c, so neither the order of adding nor the serials can give the
    // expected order by name: 0, A, b, c. The choices hold serials, not names or positions.
    VzDbLayer* b = drawing.Layers().Add(u"b", 0x80000001u, nullptr, -3);
    VzDbLayer* a = drawing.Layers().Add(u"A", 0x80000001u, nullptr, -3);
    VzDbLayer* c = drawing.Layers().Add(u"c", 0x80000001u, nullptr, -3);
    const VzPropItem layers = Row(*e, 4);
    const VzDbLayer* zero = drawing.Layers().FindLayer(u"0");
    const std::vector<int64_t> expected = {int64_t(zero->Serial()), int64_t(a->Serial()), int64_t(b->Serial()),
                                           int64_t(c->Serial())};
    EXPECT_EQ(layers.choices, expected);

    // Fill styles: the none style first even when its name sorts later, then the default ones.
    VzDbFilling* other = drawing.Fillings().Add(u"AAA", 3);
    ASSERT_NE(other, nullptr);
    drawing.fillStylesShown = 1;
    const VzPropItem fills = Row(*e, 15);
    ASSERT_EQ(fills.id, kPropEntFilling);
    ASSERT_EQ(fills.choiceCount, drawing.Fillings().Count());
    const auto* first = static_cast<const VzDbFilling*>(drawing.Fillings().FindBySerial(uint64_t(fills.choices[0])));
    const auto* second = static_cast<const VzDbFilling*>(drawing.Fillings().FindBySerial(uint64_t(fills.choices[1])));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsNone());
    EXPECT_TRUE(second->IsDefault());
    // The added style comes last although its name begins with A, because the none style and the
    // default ones are placed ahead of the rest.
    EXPECT_EQ(fills.choices.back(), int64_t(other->Serial()));

    // Rows of other ids keep their order.
    VzPropItem plain;
    plain.Init();
    plain.Set(1234, VZ_EDIT_LIST, u"x", 0);
    // SortChoices decides by the row's id, and 1234 is not one whose records it sorts, so the list
    // stays in table order. With the last argument true the list begins with a 0.
    AddRecordChoices(plain, &drawing, kVzRecLayer, true);
    const std::vector<int64_t> tableOrder = plain.choices;
    plain.SortChoices(&drawing);
    EXPECT_EQ(plain.choices, tableOrder);
    EXPECT_EQ(tableOrder.front(), 0);
}

// ---- values ----

TEST_F(PropRowsTest, ValuePutsAndTheirResults) {
    VzDbEntity& e = *Add(kEntTypeCircle, kEntClosed);
    // Set in advance to the colour that the text "3" gives, so that the fill colour put further
    // down is one that changes nothing.
    e.fillColor = 0x80000003u;
    EXPECT_EQ(PutText(e, kPropEntColor, u"ByLayer"), 0);  // equals the colour
    EXPECT_EQ(PutText(e, kPropEntColor, u"not a colour"), 0);
    // A number as colour text is a palette index, stored with the top bit set: 3 becomes
    // 0x80000003.
    EXPECT_EQ(PutText(e, kPropEntColor, u"3"), 1);
    EXPECT_EQ(e.color, 0x80000003u);
    EXPECT_EQ(PutText(e, kPropEntFillColor, u"3"), 1);  // the fill colour answers 1 unchanged
    EXPECT_EQ(PutText(e, kPropEntFillColor, u"nope"), 0);
    EXPECT_EQ(PutBool(e, kPropEntColorByLayer, false), 1);  // ByLayer whatever the value
    EXPECT_EQ(e.color, kColorByLayer);
    // Indexes beyond the palette are still taken: 259 selects the background colour and 999 ends
    // up as ByBlock. Both puts answer 1.
    EXPECT_EQ(PutInt(e, kPropEntColorIndex, 259), 1);
    EXPECT_EQ(e.color, kColorBackground);
    EXPECT_EQ(PutInt(e, kPropEntColorIndex, 999), 1);
    EXPECT_EQ(e.color, kColorByBlock);
    // The top byte is dropped, so 0x7F123456 is stored as 0x123456 and cannot be mistaken for a
    // palette or special colour.
    EXPECT_EQ(PutInt(e, kPropEntColorRgb, int32_t(0x7F123456)), 1);
    EXPECT_EQ(e.color, 0x123456u);
    // The index takes no double; a kind the property does not accept is answered with 0.
    EXPECT_EQ(PutDouble(e, kPropEntColorIndex, 1.0), 0);

    // A double is in millimetre-like units and is stored times 1000, so 0.25 becomes 250, while an
    // int is taken as already scaled. The highest weight is 32500, so 32501 is refused.
    EXPECT_EQ(PutDouble(e, kPropEntLineWeight, 0.25), 1);
    EXPECT_EQ(e.lineWeight, 250);
    EXPECT_EQ(PutInt(e, kPropEntLineWeight, 32501), 0);
    // A negative value is one of the special weights and is not scaled: -2.005 becomes -2, not
    // -2005.
    EXPECT_EQ(PutDouble(e, kPropEntLineWeight, -2.005), 1);
    EXPECT_EQ(e.lineWeight, -2);
    // 0.0625 is exact in binary, so the product is exactly 62.5 and the result depends on the
    // rounding rule alone.
    EXPECT_EQ(PutDouble(e, kPropEntLineWeight, 0.0625), 1);
    EXPECT_EQ(e.lineWeight, 63);  // half up

    EXPECT_EQ(PutInt(e, kPropEntFillAlpha, 100), 1);
    EXPECT_EQ(PutInt(e, kPropEntFillAlpha, 300), 1);
    EXPECT_EQ(e.fillAlpha, 255);
    // Put back to 100 first; otherwise the 255 from the put before would hide a -1 that was
    // ignored.
    EXPECT_EQ(PutInt(e, kPropEntFillAlpha, 100), 1);
    EXPECT_EQ(PutInt(e, kPropEntFillAlpha, -1), 1);  // -1 as 32 bits is above 255
    EXPECT_EQ(e.fillAlpha, 255);

    EXPECT_EQ(PutDouble(e, kPropEntLtScale, 0.0005), 0);
    EXPECT_EQ(PutDouble(e, kPropEntLtScale, 1000.0), 1);
    EXPECT_EQ(PutInt(e, 5009, 1), 0);
    EXPECT_EQ(PutInt(e, 5100, 1), 0);
}

// The block finds entities by id through an index, so a changed id has to move the entity in it:
// the new id must find it and the old one must find nothing. The identifier's row is read-only,
// yet the put is accepted.
TEST_F(PropRowsTest, IdentifierPutKeepsTheBlockIndex) {
    VzDbEntity& e = *Add(kEntTypeCircle);
    const uint64_t old = e.key;
    EXPECT_EQ(PutInt(e, kPropEntId, 5000), 1);
    EXPECT_EQ(e.key, 5000u);
    EXPECT_EQ(model->FindEntityById(5000), &e);
    EXPECT_EQ(model->FindEntityById(old), nullptr);
    // Later entities never take the id again.
    EXPECT_GT(Add(kEntTypeCircle)->key, 5000u);
    // Text is read as hexadecimal without a prefix, so "1F4A" is 8010.
    EXPECT_EQ(PutText(e, kPropEntId, u"1F4A"), 1);
    EXPECT_EQ(model->FindEntityById(0x1F4A), &e);
    // There is no helper for 64-bit values, so the exchange is filled directly. The id needs more
    // than 32 bits, which would show a cut to int.
    EnginePropExchange().int64Value = int64_t(0x123456789A);
    EXPECT_TRUE(e.PutBaseProp(kPropEntId, kVzPropInt64));
    EXPECT_EQ(model->FindEntityById(0x123456789Aull), &e);
    EXPECT_EQ(PutInt(e, kPropEntId, -1), 1);  // sign-extended
    EXPECT_EQ(e.key, ~0ull);
    EXPECT_EQ(PutDouble(e, kPropEntId, 1.0), 0);
    EXPECT_EQ(PutBool(e, kPropEntId, true), 0);
}

TEST_F(PropRowsTest, ValueGets) {
    VzDbEntity& e = *Add(kEntTypeCircle);
    // A reference to the shared exchange: every get below overwrites it, so its fields must be
    // checked before the next call.
    VzPropExchange& x = EnginePropExchange();
    e.color = 0x80000001u;
    ASSERT_TRUE(e.GetBaseProp(kPropEntColor));
    // One get fills several fields: the text names the palette index while intValue holds the
    // resolved RGB value. In the gets by RGB and by index, boolValue tells whether the colour is
    // stored in the form asked for, so a palette colour gives false for RGB and true for the
    // index.
    EXPECT_EQ(x.text, u"1");
    EXPECT_EQ(uint32_t(x.intValue), GetPaletteEntry(1));
    ASSERT_TRUE(e.GetBaseProp(kPropEntColorRgb));
    EXPECT_EQ(uint32_t(x.intValue), GetPaletteEntry(1));
    EXPECT_FALSE(x.boolValue);
    ASSERT_TRUE(e.GetBaseProp(kPropEntColorIndex));
    EXPECT_EQ(x.intValue, 1);
    EXPECT_TRUE(x.boolValue);

    e.fillColor = kColorByLayer;  // resolved through the current layer "0", colour 7: the foreground
    ASSERT_TRUE(e.GetBaseProp(kPropEntFillColor));
    EXPECT_EQ(x.text, u"ByLayer");
    EXPECT_EQ(uint32_t(x.intValue), drawing.units.modelForeColor);
    e.fillColor = 0x00112233u;
    ASSERT_TRUE(e.GetBaseProp(kPropEntFillColorRgb));
    EXPECT_EQ(x.intValue, 0x112233);
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(e.GetBaseProp(kPropEntFillColor));
    // The lowest byte is written first: 0x33 is 51, 0x22 is 34 and 0x11 is 17.
    EXPECT_EQ(x.text, u"51, 34, 17");

    // From the corners (1, 2) and (4, 8) come the middle, (1 + 4) / 2 = 2.5 and (2 + 8) / 2 = 5,
    // and the size, 4 - 1 = 3 and 8 - 2 = 6. All are exact in binary, so plain equality is fine.
    e.SetExtents(CGeLine{1, 2, 4, 8});
    const struct {
        int32_t id;
        double value;
    } doubles[] = {{5052, 1}, {5053, 2}, {5054, 4}, {5055, 8}, {5056, 2.5}, {5057, 5}, {5058, 3}, {5059, 6}};
    for (const auto& d : doubles) {
        ASSERT_TRUE(e.GetBaseProp(d.id)) << d.id;
        EXPECT_EQ(x.doubleValue, d.value) << d.id;
    }
    ASSERT_TRUE(e.GetBaseProp(kPropEntType));
    EXPECT_EQ(x.intValue, kEntTypeCircle);
    ASSERT_TRUE(e.GetBaseProp(kPropEntLayer));
    EXPECT_EQ(x.text, u"0");
    EXPECT_FALSE(e.GetBaseProp(5009));
    EXPECT_FALSE(e.GetBaseProp(5061));
}

// Each put is checked on the other colour member: a colour put must reach fillColor and a fill
// colour put must reach color. The background put is the exception and leaves color at 0x80000006.
TEST_F(PropRowsTest, HatchColourAndFillColourAreOne) {
    VzDbEntity& hatch = *Add(kEntTypeHatch);
    EXPECT_EQ(PutInt(hatch, kPropEntColorIndex, 5), 1);
    EXPECT_EQ(hatch.fillColor, 0x80000005u);
    EXPECT_EQ(PutInt(hatch, kPropEntFillColorIndex, 6), 1);
    EXPECT_EQ(hatch.color, 0x80000006u);
    EXPECT_EQ(PutBool(hatch, kPropEntFillBackground, true), 1);  // the fill colour alone
    EXPECT_EQ(hatch.fillColor, kColorBackground);
    EXPECT_EQ(hatch.color, 0x80000006u);
}

// ---- texts ----

TEST_F(PropRowsTest, TextForms) {
    VzDbEntity& e = *Add(kEntTypeCircle);
    e.SetId(255);
    // The identifier shows in decimal with the hexadecimal form, the one a typed text is read in,
    // in brackets.
    EXPECT_EQ(Text(e, kPropEntId), u"255 (FF)");
    e.SetKey(-12);
    EXPECT_EQ(Text(e, kPropEntKey), u"-12");
    EXPECT_EQ(Text(e, kPropEntFilled), u"0");
    EXPECT_EQ(Text(e, kPropEntFillAlpha), u"255");
    ASSERT_NE(e.GetFilling(), nullptr);  // stamped with the drawing's current fill style
    EXPECT_EQ(Text(e, kPropEntFilling), IntToText(int32_t(e.GetFilling()->Serial())));
    e.SetFilling(nullptr);
    EXPECT_EQ(Text(e, kPropEntFilling), u"0");
    EXPECT_EQ(Text(e, kPropEntLayer), IntToText(int32_t(e.GetLayer()->Serial())));
    // Two decimals are the most that is shown, and trailing zeros go except for one: 1.0, but
    // -0.126 as -0.13. The maximum rows add the distance from the minimum, 4.5 - 1 = 3.5 and 8 - 2
    // = 6.
    drawing.units.linearPrecision = 2;
    e.SetExtents(CGeLine{1, 2, 4.5, 8});
    EXPECT_EQ(Text(e, kPropEntXMin), u"1.0");
    EXPECT_EQ(Text(e, kPropEntXMax), u"4.5  (+3.5)");
    EXPECT_EQ(Text(e, kPropEntYMax), u"8.0  (+6.0)");
    EXPECT_EQ(Text(e, kPropEntLtScale), u"1.0");
    e.elevation = -0.126;
    EXPECT_EQ(Text(e, kPropEntElevation), u"-0.13");

    std::u16string out = u"x";
    // Property 5004, the colour index, can be put and read as a value but has no text form. The
    // call says so with false.
    EXPECT_FALSE(e.GetBasePropText(5004, out));
    EXPECT_FALSE(e.GetBasePropText(5100, out));
}

// Line weights show in the user's language, and what they show reads back as the same weight.
TEST_F(PropRowsTest, LineWeightTextsInTheUsersLanguage) {
    struct Language {
        const char* name;
        std::vector<std::pair<std::u16string_view, std::u16string_view>> texts;
        std::u16string_view byLayer, byLayerDefault, byLayerUnknown, byBlock, standard;
    };
    const Language languages[] = {
        {"English",
         {{u"PROP_LW_BYLAYER", u"ByLayer (%s)"}, {u"PROP_LW_BYLAYER_DEF", u"ByLayer (default)"},
          {u"PROP_LW_BYLAYER_UNK", u"ByLayer (?)"}, {u"PROP_LW_DEFAULT", u"Default (%s)"},
          {u"PROP_BYLAYER", u"ByLayer"}, {u"PROP_BYBLOCK", u"ByBlock"}, {u"PROP_DEFAULT", u"Default"}},
         u"ByLayer (0.35)", u"ByLayer (default)", u"ByLayer (?)", u"ByBlock", u"Default (0.25)"},
        {"French",
         {{u"PROP_LW_BYLAYER", u"DuCalque (%s)"}, {u"PROP_LW_BYLAYER_DEF", u"DuCalque (par d\u00e9faut)"},
          {u"PROP_LW_BYLAYER_UNK", u"DuCalque (?)"}, {u"PROP_LW_DEFAULT", u"Par d\u00e9faut (%s)"},
          {u"PROP_BYLAYER", u"DuCalque"}, {u"PROP_BYBLOCK", u"DuBloc"}, {u"PROP_DEFAULT", u"Par d\u00e9faut"}},
         u"DuCalque (0.35)", u"DuCalque (par d\u00e9faut)", u"DuCalque (?)", u"DuBloc", u"Par d\u00e9faut (0.25)"},
    };
    VzDbEntity& e = *Add(kEntTypeCircle);
    VzDbLayer* layer = e.GetLayer();
    drawing.units.linearPrecision = 2;
    drawing.defaultLineWeight = 250;
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        // Emptied for each language, so no text of the one before can be found in its place.
        EngineLangTableState().Reset();
        for (const auto& [key, text] : language.texts)
            EngineLangTable().Add(key, text);
        struct Case {
            int16_t weight, layerWeight;
            std::u16string_view shown;
        };
        // Each case gives the entity's weight, its layer's weight and the text. With -1 the layer
        // decides: 350 shows as 0.35, -3 as default, and -2, which gives a layer no weight to
        // show, as a question mark. With -3 the drawing's default of 250 shows as 0.25.
        const Case cases[] = {
            {-1, 350, language.byLayer},  {-1, -3, language.byLayerDefault}, {-1, -2, language.byLayerUnknown},
            {-2, 350, language.byBlock},  {-3, 350, language.standard},      {1000, 350, u"1.0"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.weight);
            layer->lineWeight = c.layerWeight;
            e.lineWeight = c.weight;
            const std::u16string shown = Text(e, kPropEntLineWeight);
            EXPECT_EQ(shown, c.shown);
            // The text as shown, typed back, keeps the weight.
            e.lineWeight = 500;
            EXPECT_TRUE(e.SetBasePropText(kPropEntLineWeight, shown));
            EXPECT_EQ(e.lineWeight, c.weight);
        }
    }
}

TEST_F(PropRowsTest, TypedTexts) {
    VzDbEntity& e = *Add(kEntTypeCircle);
    e.lineWeight = 100;
    const struct {
        std::u16string_view text;
        int16_t weight;
    } weights[] = {
        {u"Default", -3}, {u"-3", -3}, {u"byblock", -2}, {u"BYLAYER", -1}, {u"0.25", 250}, {u"-2", -2},
        {u"40", -2},      {u"Defx", -3}, {u"-1", -1},     {u"32.5", 32500}, {u"by", 0},
    };
    e.lineWeight = 100;
    for (const auto& w : weights) {
        // True means that the property has a text form, not that the value was accepted; "40" is
        // refused and still answers true.
        EXPECT_TRUE(e.SetBasePropText(kPropEntLineWeight, w.text));
        EXPECT_EQ(e.lineWeight, w.weight) << std::string(w.text.begin(), w.text.end());
    }
    // "-3" leaves the weight: checked from a known weight.
    e.lineWeight = 100;
    EXPECT_TRUE(e.SetBasePropText(kPropEntLineWeight, u"-3"));
    EXPECT_EQ(e.lineWeight, 100);

    EXPECT_TRUE(e.SetBasePropText(kPropEntKey, u"77"));
    EXPECT_EQ(e.userKey, 77);
    EXPECT_EQ(model->FindEntityByKey(77), &e);
    EXPECT_TRUE(e.SetBasePropText(kPropEntLtScale, u"0.0001"));  // refused, still handled
    EXPECT_FLOAT_EQ(e.ltScale, 1.0f);
    EXPECT_TRUE(e.SetBasePropText(kPropEntLtScale, u"2.5"));
    EXPECT_FLOAT_EQ(e.ltScale, 2.5f);
    EXPECT_TRUE(e.SetBasePropText(kPropEntElevation, u"-4.5"));
    EXPECT_EQ(e.elevation, -4.5);
    EXPECT_TRUE(e.SetBasePropText(kPropEntFilled, u"3"));
    EXPECT_TRUE(e.flags & kEntFilled);
    // SetBasePropText takes a position in the drawing's colour list, as the edit row gives it,
    // whereas PutText takes a colour text. So "4" is palette colour 1 here, and "3" is the
    // background for the fill colour, not palette colour 3.
    EXPECT_TRUE(e.SetBasePropText(kPropEntColor, u"4"));  // list index 4: palette colour 1
    EXPECT_EQ(e.color, 0x80000001u);
    EXPECT_TRUE(e.SetBasePropText(kPropEntColor, u"12"));  // past the list: nothing
    EXPECT_EQ(e.color, 0x80000001u);
    EXPECT_TRUE(e.SetBasePropText(kPropEntColor, u"-1"));
    EXPECT_EQ(e.color, 0x80000001u);
    EXPECT_TRUE(e.SetBasePropText(kPropEntFillColor, u"3"));
    EXPECT_EQ(e.fillColor, kColorBackground);

    VzDbLayer* walls = drawing.Layers().Add(u"Walls", 0x80000001u, nullptr, -3);
    // A layer is typed as its serial in decimal, the same text that the row's choices and
    // GetBasePropText use. A serial that no layer has leaves the entity where it was.
    EXPECT_TRUE(e.SetBasePropText(kPropEntLayer, IntToText(int32_t(walls->Serial()))));
    EXPECT_EQ(e.GetLayer(), walls);
    EXPECT_TRUE(e.SetBasePropText(kPropEntLayer, u"999999"));
    EXPECT_EQ(e.GetLayer(), walls);
    EXPECT_FALSE(e.SetBasePropText(5004, u"1"));
}

// ---- announcements ----

TEST_F(PropRowsTest, ColourAndTransparencyChangesAreAnnouncedOnce) {
    VzDbEntity& e = *Add(kEntTypeCircle, kEntClosed);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    const struct {
        const char* what;
        std::function<void()> change;
        int32_t prop;
    } cases[] = {
        {"5003 int", [&] { PutInt(e, kPropEntColor, 0x112233); }, kPropEntColor},
        {"5003 text", [&] { PutText(e, kPropEntColor, u"5"); }, kPropEntColor},
        {"5004", [&] { PutInt(e, kPropEntColorIndex, 6); }, kPropEntColor},
        {"5005", [&] { PutInt(e, kPropEntColorRgb, 0x445566); }, kPropEntColor},
        {"5006", [&] { PutBool(e, kPropEntColorByLayer, true); }, kPropEntColor},
        {"5007", [&] { PutBool(e, kPropEntColorByBlock, true); }, kPropEntColor},
        {"5012 int", [&] { PutInt(e, kPropEntFillColor, 0x010203); }, kPropEntFillColor},
        {"5012 text", [&] { PutText(e, kPropEntFillColor, u"9"); }, kPropEntFillColor},
        {"5013", [&] { PutInt(e, kPropEntFillColorIndex, 2); }, kPropEntFillColor},
        {"5014", [&] { PutInt(e, kPropEntFillColorRgb, 0x0A0B0C); }, kPropEntFillColor},
        {"5015", [&] { PutBool(e, kPropEntFillByLayer, true); }, kPropEntFillColor},
        {"5016", [&] { PutBool(e, kPropEntFillByBlock, true); }, kPropEntFillColor},
        {"5017", [&] { PutInt(e, kPropEntFillAlpha, 40); }, kPropEntFillAlpha},
        {"5003 text form", [&] { e.SetBasePropText(kPropEntColor, u"6"); }, kPropEntColor},
        {"5012 text form", [&] { e.SetBasePropText(kPropEntFillColor, u"7"); }, kPropEntFillColor},
        {"5017 text form", [&] { e.SetBasePropText(kPropEntFillAlpha, u"41"); }, kPropEntFillAlpha},
    };
    for (const auto& c : cases) {
        log.events.clear();
        c.change();
        // Must stop the test on failure, since the next lines read the first event.
        ASSERT_EQ(log.events.size(), 1u) << c.what;
        EXPECT_EQ(log.events[0].ints[0], c.prop) << c.what;
        EXPECT_EQ(log.events[0].entity, &e) << c.what;
        // The same value again changes nothing and announces nothing.
        log.events.clear();
        c.change();
        EXPECT_EQ(log.events.size(), 0u) << c.what;
    }

    // A quiet block changes without events.
    model->NoNotify = true;
    log.events.clear();
    PutInt(e, kPropEntColorIndex, 1);
    PutInt(e, kPropEntFillAlpha, 3);
    model->NoNotify = false;
    EXPECT_EQ(e.color, 0x80000001u);
    EXPECT_EQ(e.fillAlpha, 3);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PropRowsTest, OtherPutsAnnounceNothing) {
    VzDbEntity& e = *Add(kEntTypeCircle, kEntClosed);
    VzDbLayer* walls = drawing.Layers().Add(u"Walls", 0x80000001u, nullptr, -3);
    // Looks for a linetype other than the entity's, so the put below is a real change. If the
    // table held no other, the loop would end at null and the assertion would stop the test.
    VzDbTableRecord* linetype = drawing.Linetypes().First();
    while (linetype == e.GetLinetype())
        linetype = drawing.Linetypes().Next(linetype);
    ASSERT_NE(linetype, nullptr);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    EXPECT_EQ(PutHandle(e, kPropEntLayer, walls), 1);
    // Through the exchange a layer text is a name, so "0" is the default layer; the
    // SetBasePropText call further down gives a serial instead.
    EXPECT_EQ(PutText(e, kPropEntLayer, u"0"), 1);
    EXPECT_EQ(PutHandle(e, kPropEntLinetype, linetype), 1);
    EXPECT_EQ(PutDouble(e, kPropEntLtScale, 3.0), 1);
    EXPECT_EQ(PutInt(e, kPropEntLineWeight, 70), 1);
    EXPECT_EQ(PutInt(e, kPropEntKey, 9), 1);
    EXPECT_EQ(PutDouble(e, kPropEntElevation, 2.0), 1);
    EXPECT_EQ(PutBool(e, kPropEntFilled, true), 1);
    EXPECT_EQ(PutHandle(e, kPropEntFilling, drawing.Fillings().First()), 1);
    EXPECT_TRUE(e.SetBasePropText(kPropEntLayer, IntToText(int32_t(walls->Serial()))));
    EXPECT_TRUE(e.SetBasePropText(kPropEntLineWeight, u"0.5"));
    // One check at the end covers every put above, as the log is never cleared in between.
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(e.GetLinetype(), linetype);
    EXPECT_EQ(e.GetLayer(), walls);

    // Records of the wrong kind or of another drawing are refused.
    EXPECT_EQ(PutHandle(e, kPropEntLayer, linetype), 0);
    EXPECT_EQ(PutHandle(e, kPropEntFilling, walls), 0);
    // The other drawing has a layer of the same name, so a check by name or by kind alone would
    // let it through; the record must belong to the entity's own drawing.
    VzDrawing other;
    other.ResetToDefaults();
    EXPECT_EQ(PutHandle(e, kPropEntLayer, other.Layers().FindLayer(u"0")), 0);
    // Null is refused for the layer but accepted for the fill style, where it means none. The
    // refused puts must also leave the layer as it was, which the last line confirms.
    EXPECT_EQ(PutHandle(e, kPropEntLayer, nullptr), 0);
    EXPECT_EQ(PutHandle(e, kPropEntFilling, nullptr), 1);  // no fill style
    EXPECT_EQ(e.GetFilling(), nullptr);
    EXPECT_EQ(e.GetLayer(), walls);
}

}  // namespace
