// The line's property rows, values, texts and the length-and-angle text of an end-grip drag.

#include <cmath>
#include <numbers>

#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/object_id.h"
#include "line_test_support.h"

namespace {

using std::numbers::pi;

// Checks the line's properties as an editor meets them: the rows that describe them, their typed
// values and their texts. Typed values pass through one engine-wide exchange, which this function
// shortens: a test fills a member and calls PutProp, or calls GetProp and reads the member
// afterwards. As the exchange is shared, a value stays there until something overwrites it, so the
// tests set the member they need before a put. Texts go straight through GetPropText and
// SetPropText.
VzPropExchange& X() { return EnginePropExchange(); }

// GetAnyPropRow counts from the first common row and GetPropRow from the first own row, so own row
// i is row 15 + i of the whole: the heading is 15 and the last arrow row is 31.
TEST_F(LineTest, ThirtyTwoRowsWithTheOwnRowsAfterTheCommonOnes) {
    VzDbLine* line = Line(0, 0, 1, 0);
    EXPECT_EQ(line->GetOwnPropRowCount(), 17);
    EXPECT_EQ(line->GetBasePropRowCount(), 15);
    EXPECT_EQ(line->GetPropRowCount(), 32);

    struct Row {
        int32_t id;
        int32_t kind;
        const char16_t* caption;
    };
    // The order of the rows is not the order of the ids: length, 5141, comes before angle, 5140,
    // and the arrows come last, after the widths and the solid switch.
    const Row rows[] = {
        {0, VZ_EDIT_HEADING, u"PROP_LINE"},       {5131, VZ_EDIT_VALUE, u"PROP_XSTA"},
        {5132, VZ_EDIT_VALUE, u"PROP_YSTA"},      {5133, VZ_EDIT_VALUE, u"PROP_ZSTA"},
        {5134, VZ_EDIT_VALUE, u"PROP_XEND"},      {5135, VZ_EDIT_VALUE, u"PROP_YEND"},
        {5136, VZ_EDIT_VALUE, u"PROP_ZEND"},      {5137, VZ_EDIT_VALUE, u"PROP_DX"},
        {5138, VZ_EDIT_VALUE, u"PROP_DY"},        {5139, VZ_EDIT_VALUE, u"PROP_DZ"},
        {5141, VZ_EDIT_VALUE, u"PROP_LENGTH"},    {5140, VZ_EDIT_VALUE, u"PROP_ANGLE"},
        {5144, VZ_EDIT_VALUE, u"PROP_LINE_W0"},   {5145, VZ_EDIT_VALUE, u"PROP_LINE_W1"},
        {5146, VZ_EDIT_TOGGLE, u"PROP_SOLID"},    {5142, VZ_EDIT_LIST, u"PROP_DSARROW0"},
        {5143, VZ_EDIT_LIST, u"PROP_DSARROW1"},
    };
    for (int i = 0; i < 17; ++i) {
        VzPropItem row;
        row.Init();
        ASSERT_TRUE(line->GetAnyPropRow(15 + i, row)) << i;
        EXPECT_EQ(row.id, rows[i].id) << i;
        EXPECT_EQ(row.editKind, rows[i].kind) << i;
        EXPECT_EQ(row.caption, rows[i].caption) << i;
        // Rows 1 to 13 are plain values and can always be edited. Row 14, the solid switch,
        // depends on the widths and has its own test.
        if (i > 0 && i < 14) {
            EXPECT_EQ(row.readOnly, 0) << i;
        }
    }
    VzPropItem row;
    row.Init();
    // Row numbers start at 0, so 17 and 32 are the first ones past the end.
    EXPECT_FALSE(line->GetPropRow(17, row));
    EXPECT_FALSE(line->GetPropRow(-1, row));
    EXPECT_FALSE(line->GetAnyPropRow(32, row));
}

TEST_F(LineTest, SolidRowIsDisabledWithoutWidth) {
    VzDbLine* line = Line(0, 0, 1, 0);
    VzPropItem row;
    row.Init();
    // Row 14 of the line's own rows is the solid switch, id 5146.
    ASSERT_TRUE(line->GetPropRow(14, row));
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_EQ(row.valueHidden, 1);
    EXPECT_EQ(row.choiceText[0], u"PROP_NO");
    EXPECT_EQ(row.choiceText[1], u"PROP_YES");
    EXPECT_EQ(row.choiceText[2], u"");
    line->SetStartWidth(0.5);
    // The row is filled again without a new Init, so GetPropRow has to write both flags back to 0
    // and not merely set them when needed.
    ASSERT_TRUE(line->GetPropRow(14, row));
    EXPECT_EQ(row.readOnly, 0);
    EXPECT_EQ(row.valueHidden, 0);
}

// The choices are the styles' serials with a leading 0 for no arrow. The styles keep the order of
// the table, so Zed, added first, stands before Alpha.
TEST_F(LineTest, ArrowRowsListNoneThenEveryStyleInTableOrder) {
    VzDbLine* line = Line(0, 0, 1, 0);
    VzDbDimStyle* zed = Style(u"Zed", 0, 0);
    VzDbDimStyle* alpha = Style(u"Alpha", 0, 0);
    std::vector<int64_t> expected{0};
    for (const VzDbTableRecord* r = drawing->DimStyles().First(); r; r = drawing->DimStyles().Next(r))
        expected.push_back(static_cast<int64_t>(r->Serial()));
    // Standard comes with the drawing's defaults, which makes four entries with only two styles
    // added here.
    ASSERT_EQ(expected.size(), 4u);  // none, Standard, Zed, Alpha
    EXPECT_EQ(expected[2], static_cast<int64_t>(zed->Serial()));
    EXPECT_EQ(expected[3], static_cast<int64_t>(alpha->Serial()));
    for (int index : {15, 16}) {
        VzPropItem row;
        row.Init();
        ASSERT_TRUE(line->GetPropRow(index, row));
        EXPECT_EQ(row.choices, expected);
        EXPECT_EQ(row.choiceCount, expected.size());
    }
}

// The line runs from (1,2,3) to (4,6,-1), so the deltas are 3, 4 and -4. Length and angle are
// those of the plan view: the length is the root of 9 + 16, which is 5, and the z difference does
// not count.
TEST_F(LineTest, GetPropValues) {
    VzDbLine* line = Line(1, 2, 4, 6);
    line->SetStartZ(3);
    line->SetEndZ(-1);
    line->SetStartWidth(0.25);
    line->SetEndWidth(0.75);
    line->SetSolid(true);
    VzDbDimStyle* style = Style(u"Tips", 0, 0);
    line->SetArrow(1, style);
    const std::pair<int32_t, double> doubles[] = {
        {5131, 1}, {5132, 2}, {5133, 3}, {5134, 4}, {5135, 6}, {5136, -1}, {5137, 3}, {5138, 4},
        {5139, -4}, {5141, 5}, {5140, std::atan2(4.0, 3.0)}, {5144, 0.25}, {5145, 0.75},
    };
    for (const auto& [id, value] : doubles) {
        // A value no property has, so a GetProp that returns true without writing anything is
        // caught.
        X().doubleValue = -99;
        ASSERT_TRUE(line->GetProp(id)) << id;
        EXPECT_DOUBLE_EQ(X().doubleValue, value) << id;
    }
    ASSERT_TRUE(line->GetProp(5146));
    EXPECT_TRUE(X().boolValue);
    ASSERT_TRUE(line->GetProp(5143));
    EXPECT_EQ(X().handle, style);
    EXPECT_EQ(X().text, u"Tips");
    ASSERT_TRUE(line->GetProp(5142));
    // The end without an arrow must overwrite the handle and the text left by the call before.
    EXPECT_EQ(X().handle, nullptr);
    EXPECT_EQ(X().text, u"");
    // The ids on either side of the line's own range, 5131 to 5146.
    EXPECT_FALSE(line->GetProp(5147));
    EXPECT_FALSE(line->GetProp(5130));

    VzDbLine* down = Line(0, 0, 0, -1);
    ASSERT_TRUE(down->GetProp(5140));
    // Angles are given from 0 up to a full turn, so straight down is 3 pi / 2 and not -pi / 2.
    EXPECT_DOUBLE_EQ(X().doubleValue, 3 * pi / 2);
}

// The return value tells whether the id and kind are handled, not whether the line changed: a
// negative width returns true and leaves the width at 0.
TEST_F(LineTest, PutPropByIdAndKind) {
    VzDbLine* line = Line(0, 0, 10, 0);
    X().doubleValue = 5;
    EXPECT_TRUE(line->PutProp(5135, kVzPropInt));  // the double member whatever the kind
    EXPECT_EQ(line->seg.y2, 5);
    X().doubleValue = -1;
    EXPECT_TRUE(line->PutProp(5144, kVzPropDouble));  // refused, still accepted
    EXPECT_EQ(line->StartWidth(), 0);
    X().doubleValue = 1.5;
    EXPECT_TRUE(line->PutProp(5145, kVzPropDouble));
    EXPECT_EQ(line->EndWidth(), 1.5);
    X().doubleValue = 2;
    EXPECT_FALSE(line->PutProp(5137, kVzPropDouble));  // deltas only through their texts
    EXPECT_FALSE(line->PutProp(5138, kVzPropDouble));
    EXPECT_FALSE(line->PutProp(5139, kVzPropDouble));
    EXPECT_FALSE(line->PutProp(5199, kVzPropDouble));
    X().doubleValue = 20;
    // The end is at (10,5) by now; setting the length keeps the direction and moves the end.
    EXPECT_TRUE(line->PutProp(5141, kVzPropDouble));
    EXPECT_NEAR(line->GetLength(), 20, 1e-12);
    X().doubleValue = pi;
    EXPECT_TRUE(line->PutProp(5140, kVzPropDouble));
    // Setting the angle keeps the length of 20 and the start at the origin, so an angle of pi puts
    // the end at (-20,0).
    EXPECT_NEAR(line->seg.x2, -20, 1e-12);
    EXPECT_NEAR(line->seg.y2, 0, 1e-12);
    X().boolValue = true;
    EXPECT_TRUE(line->PutProp(5146, kVzPropBool));
    EXPECT_TRUE(line->IsSolid());
}

// A handle is accepted only if it is a dimension style of the line's own drawing. A layer, an
// address that is no record and a style of another drawing are all refused, and the arrow stays as
// it was.
TEST_F(LineTest, PutArrowByHandleOrName) {
    VzDbLine* line = Line(0, 0, 10, 0);
    VzDbDimStyle* style = Style(u"Arrowy", 0, 0);
    X().handle = style;
    EXPECT_TRUE(line->PutProp(5142, kVzPropHandle));
    EXPECT_EQ(line->GetArrow(0), style);
    EXPECT_TRUE(line->PutProp(5142, kVzPropHandle));  // the same record
    X().handle = nullptr;
    EXPECT_FALSE(line->PutProp(5142, kVzPropHandle));  // null keeps the arrow
    EXPECT_EQ(line->GetArrow(0), style);
    X().handle = line->GetLayer();  // a record, but not a dimension style
    EXPECT_FALSE(line->PutProp(5143, kVzPropHandle));
    int notARecord = 0;
    X().handle = &notARecord;
    EXPECT_FALSE(line->PutProp(5143, kVzPropHandle));
    VzDrawing other;
    other.ResetToDefaults();
    X().handle = other.DimStyles().First();  // a style of another drawing
    EXPECT_FALSE(line->PutProp(5143, kVzPropHandle));
    EXPECT_EQ(line->GetArrow(1), nullptr);

    // The style is named "Arrowy", so the name is matched without regard to case.
    X().SetText(u"arrowy");
    EXPECT_TRUE(line->PutProp(5143, kVzPropText));
    EXPECT_EQ(line->GetArrow(1), style);
    X().SetText(u"Nothing");
    EXPECT_FALSE(line->PutProp(5143, kVzPropText));
    EXPECT_EQ(line->GetArrow(1), style);
    // An arrow cannot be put as a 64-bit integer, although the exchange has a member for it.
    X().int64Value = 1;
    EXPECT_FALSE(line->PutProp(5143, kVzPropInt64));
}

TEST_F(LineTest, PropertyTextsReadAndWrite) {
    VzDbLine* line = Line(1, 1, 2, 2);
    std::u16string text;
    // The deltas are measured from the start, which stays in place. From (1,1) a dx of 5 puts the
    // end at x 6, a dy of -3 at y -2, and a dz of 2.5 at elevation 2.5.
    EXPECT_TRUE(line->SetPropText(5137, u"5"));
    EXPECT_EQ(line->seg.x2, 6);
    EXPECT_TRUE(line->SetPropText(5138, u"-3"));
    EXPECT_EQ(line->seg.y2, -2);
    EXPECT_TRUE(line->SetPropText(5139, u"2.5"));
    EXPECT_EQ(line->EndZ(), 2.5);
    EXPECT_TRUE(line->SetPropText(5131, u"1.23456"));
    ASSERT_TRUE(line->GetPropText(5131, text));
    EXPECT_EQ(text, u"1.2346");  // the drawing's linear precision
    EXPECT_TRUE(line->SetPropText(5144, u"-2"));  // refused, still handled
    EXPECT_EQ(line->StartWidth(), 0);
    EXPECT_TRUE(line->SetPropText(5146, u"1"));
    ASSERT_TRUE(line->GetPropText(5146, text));
    EXPECT_EQ(text, u"1");
    EXPECT_FALSE(line->SetPropText(5147, u"1"));
    EXPECT_FALSE(line->GetPropText(5147, text));

    line->SetPoints(CGePoint{0, 0}, CGePoint{3, 4});
    // The length goes from 5 to 10 in the same direction, so (3,4) becomes (6,8). The angle text
    // is in degrees: 90 then turns the end to (0,10).
    EXPECT_TRUE(line->SetPropText(5141, u"10"));
    EXPECT_NEAR(line->seg.x2, 6, 1e-12);
    EXPECT_NEAR(line->seg.y2, 8, 1e-12);
    EXPECT_TRUE(line->SetPropText(5140, u"90"));
    EXPECT_NEAR(line->seg.x2, 0, 1e-12);
    EXPECT_NEAR(line->seg.y2, 10, 1e-12);
    // A line of no length would have no direction, so 0 is not taken, though the text still counts
    // as handled.
    EXPECT_TRUE(line->SetPropText(5141, u"0"));  // refused
    EXPECT_NEAR(line->GetLength(), 10, 1e-12);

    // Arrows by run-time serial; 0 clears.
    VzDbDimStyle* style = Style(u"Serial", 0, 0);
    const std::u16string serial = UInt64ToText(style->Serial());
    EXPECT_TRUE(line->SetPropText(5142, serial));
    EXPECT_EQ(line->GetArrow(0), style);
    ASSERT_TRUE(line->GetPropText(5142, text));
    EXPECT_EQ(text, serial);
    ASSERT_TRUE(line->GetPropText(5143, text));
    EXPECT_EQ(text, u"0");
    // An unknown serial is handled but changes nothing; only 0 removes the arrow.
    EXPECT_TRUE(line->SetPropText(5142, u"987654"));  // no such style: nothing
    EXPECT_EQ(line->GetArrow(0), style);
    EXPECT_TRUE(line->SetPropText(5142, u"0"));
    EXPECT_EQ(line->GetArrow(0), nullptr);
}

TEST_F(LineTest, AngleTextsInTheDrawingsFormat) {
    VzDbLine* line = Line(0, 0, 0, -1);
    std::u16string text;
    ASSERT_TRUE(line->GetPropText(5140, text));
    EXPECT_EQ(text, u"270.0");  // angle texts keep one decimal

    drawing->units.angularUnits = 1;  // degrees, minutes and seconds
    drawing->units.angularPrecision = 4;
    // 29.99999 degrees is 29 degrees, 59 minutes and 59.964 seconds. Rounding gives 60 seconds,
    // which has to carry through the minutes into 30 degrees and not appear as 29d59'60".
    line->SetAngle(29.99999 * pi / 180);
    ASSERT_TRUE(line->GetPropText(5140, text));
    EXPECT_EQ(text, u"30d00'00\"");
    // Underscores separate degrees, minutes and seconds on input.
    EXPECT_TRUE(line->SetPropText(5140, u"10_20_30"));
    EXPECT_NEAR(line->Angle(), (10 + 20 / 60.0 + 30 / 3600.0) * pi / 180, 1e-12);
    // In this format the part after the point is not read as a fraction of a degree: 12.5 gives 12
    // degrees.
    EXPECT_TRUE(line->SetPropText(5140, u"12.5"));
    EXPECT_NEAR(line->Angle(), 12 * pi / 180, 1e-12);
    EXPECT_NEAR(line->GetLength(), 1, 1e-12);

    // Clockwise from north.
    drawing->units.angularUnits = 0;
    drawing->units.angleBase = pi / 2;
    drawing->units.anglesClockwise = 1;
    // With the zero direction at pi / 2 and angles running clockwise, 90 degrees is pi / 2 - pi /
    // 2 = 0, so the line of length 1 ends at (1,0).
    EXPECT_TRUE(line->SetPropText(5140, u"90"));
    EXPECT_NEAR(line->seg.x2, 1, 1e-12);
    EXPECT_NEAR(line->seg.y2, 0, 1e-12);
}

// Only the two end grips, 0 and 1, have this text. For the end (3,4) the length is 5 and the angle
// 53.13 degrees.
TEST_F(LineTest, LengthAndAngleTextOfTheEndGrips) {
    VzDbLine* line = Line(0, 0, 3, 4);
    std::u16string text;
    ASSERT_TRUE(line->FormatLengthAngle(0, text));
    EXPECT_EQ(text, u"L=" + FormatLengthText(drawing.get(), 5) + u" A=53.13");
    ASSERT_TRUE(line->FormatLengthAngle(1, text));
    text = u"unchanged";
    EXPECT_FALSE(line->FormatLengthAngle(2, text));
    // On failure the caller's text is left untouched.
    EXPECT_EQ(text, u"unchanged");
    EXPECT_FALSE(line->FormatLengthAngle(-1, text));
}

}  // namespace
