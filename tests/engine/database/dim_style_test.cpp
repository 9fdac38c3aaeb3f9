/*
 * Checks a dimension style by itself: its defaults, its properties, the outlines and insets of its
 * arrows, its text template and its file record in the current and an older layout. Properties
 * pass through one global exchange object: a caller fills it before PutProp and reads it after
 * GetProp, so a value stays there until the next call replaces it. Records are written to a memory
 * image, finished and then read into a new style of the same drawing, which is needed to turn the
 * stored id into a text style.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/object_id.h"
#include "tables_fixture.h"

namespace {

// `standard` points into the fixture's drawing and is owned by its table, so it is valid only as
// long as that drawing lives.
class DimStyleTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        ResetGeometryState();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        standard = static_cast<VzDbDimStyle*>(drawing->DimStyles().First());
    }

    // This is the engine's global exchange object and not a copy, so what a test sets here is what
    // the next PutProp reads.
    VzPropExchange& X() { return EnginePropExchange(); }
    bool PutText(VzDbDimStyle* s, int32_t id, std::u16string_view text) {
        X().SetText(text);
        return s->PutProp(id, kVzPropText);
    }
    bool PutInt(VzDbDimStyle* s, int32_t id, int32_t value) {
        X().intValue = value;
        return s->PutProp(id, kVzPropInt);
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbDimStyle* standard = nullptr;
};

TEST_F(DimStyleTest, NewStyleDefaults) {
    VzDbDimStyle* style = drawing->DimStyles().Add(u"");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetName(), u"Style1");
    const VzDimStyleSettings& v = style->settings;
    EXPECT_EQ(v.arrow1, 0);
    EXPECT_EQ(v.arrow2, 0);
    EXPECT_EQ(v.leaderArrow, 0);
    EXPECT_EQ(v.arrowSize, 2.5);
    EXPECT_EQ(v.textHeight, 2.5);
    EXPECT_EQ(v.decimalSeparator, u',');
    EXPECT_EQ(v.linearFormat, 2);
    EXPECT_EQ(v.linearPrecision, 2);
    EXPECT_EQ(v.linearFlags & 0x8, 0x8);
    EXPECT_EQ(v.value4, -2);
    EXPECT_EQ(style->GetTextStyle(), drawing->TextStyles().First());
    EXPECT_FALSE(style->IsCurrent());
    EXPECT_TRUE(standard->IsCurrent());

    style->settings.arrowSize = 9;
    style->SetTextTemplate(u"x<>y");
    // Reset brings back the default settings but clears the text style. It does not choose the
    // drawing's first one, as adding a style to the table does.
    style->Reset();
    EXPECT_EQ(style->settings.arrowSize, 2.5);
    EXPECT_EQ(style->settings.textTemplate, u"");
    EXPECT_EQ(style->GetTextStyle(), nullptr);
}

TEST_F(DimStyleTest, StandardNameRules) {
    VzDbDimStyle* style = drawing->DimStyles().Add(u"Mine");
    EXPECT_FALSE(PutText(style, VZ_PROP_TREC_NAME, u"MINE"));  // itself counts
    EXPECT_TRUE(PutText(style, VZ_PROP_TREC_NAME, u""));
    EXPECT_EQ(style->GetName(), u"Mine");

    VzDrawing fresh;  // a table without "Standard"
    VzDbDimStyle* later = fresh.DimStyles().Add(u"A");
    ASSERT_NE(later, nullptr);
    // Taking the name "Standard", in whatever case, makes the style the default one. From then on
    // each renaming is refused, through the property as through the table, and even the empty name
    // that other styles accept.
    EXPECT_TRUE(PutText(later, VZ_PROP_TREC_NAME, u"sTaNdArD"));
    EXPECT_TRUE(later->IsDefault());
    ASSERT_TRUE(later->GetProp(VZ_PROP_DIMSTYLE_STANDARD));
    EXPECT_TRUE(X().boolValue);
    EXPECT_FALSE(PutText(later, VZ_PROP_TREC_NAME, u"Other"));
    EXPECT_FALSE(PutText(later, VZ_PROP_TREC_NAME, u""));
    EXPECT_FALSE(fresh.DimStyles().Rename(later, u"Other"));
    EXPECT_EQ(later->GetName(), u"sTaNdArD");
}

TEST_F(DimStyleTest, ArrowProperties) {
    EXPECT_TRUE(PutText(standard, VZ_PROP_DIMSTYLE_ARROW1, u"_closed"));
    EXPECT_EQ(standard->settings.arrow1, 2);
    // An unknown arrow name is refused and the code set before it stays.
    EXPECT_FALSE(PutText(standard, VZ_PROP_DIMSTYLE_ARROW1, u"_arrow"));
    EXPECT_EQ(standard->settings.arrow1, 2);
    ASSERT_TRUE(standard->GetProp(VZ_PROP_DIMSTYLE_ARROW1));
    EXPECT_EQ(X().intValue, 2);
    EXPECT_EQ(X().text, u"_CLOSED");
    // The empty name is not unknown: it stands for code 0.
    EXPECT_TRUE(PutText(standard, VZ_PROP_DIMSTYLE_ARROW1, u""));
    EXPECT_EQ(standard->settings.arrow1, 0);
    // Integers are stored without a check against the known codes. Code 25 has no name, so it
    // reads back with an empty text.
    EXPECT_TRUE(PutInt(standard, VZ_PROP_DIMSTYLE_ARROW2, 25));
    EXPECT_EQ(standard->settings.arrow2, 25);
    ASSERT_TRUE(standard->GetProp(VZ_PROP_DIMSTYLE_ARROW2));
    EXPECT_EQ(X().text, u"");
    X().doubleValue = 3.0;
    EXPECT_FALSE(standard->PutProp(VZ_PROP_DIMSTYLE_ARRLEADER, kVzPropDouble));
    EXPECT_TRUE(PutText(standard, VZ_PROP_DIMSTYLE_ARRLEADER, u"_none"));
    EXPECT_EQ(standard->settings.leaderArrow, kVzArrowNone);

    // The names of codes 0 to 19 have to be distinct, or a name would lead back to another code.
    for (int64_t code = 0; code < 20; ++code) {
        int64_t back = -1;
        ASSERT_TRUE(VzDbDimStyle::ArrowCodeFromName(VzDbDimStyle::ArrowName(code), back));
        EXPECT_EQ(back, code);
    }
    EXPECT_EQ(VzDbDimStyle::ArrowName(20), u"");
    EXPECT_EQ(VzDbDimStyle::ArrowName(-1), u"");
}

TEST_F(DimStyleTest, ArrowOutlines) {
    VzDbDimStyle::ArrowPoints points{};
    int count = 0;
    bool filled = false;
    // The drawn size is the arrow size times the overall scale, here 2.5 * 2 = 5. The coordinates
    // below are fractions of that 5.
    standard->settings.overallScale = 2.0;
    // An unknown code draws the closed filled triangle.
    ASSERT_TRUE(PutInt(standard, VZ_PROP_DIMSTYLE_ARROW1, 25));
    ASSERT_TRUE(standard->MakeArrow(0, CGePoint{10, 0}, 0.0, points, count, filled));
    ASSERT_EQ(count, 4);
    EXPECT_TRUE(filled);
    // The tip is at the given point and the base lies one size away, at x = 10 + 5. The fourth
    // point repeats the first to close the outline.
    const CGePoint triangle[4] = {{10, 0}, {15, 0.8335}, {15, -0.8335}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i].x, triangle[i].x, 1e-12);
        EXPECT_NEAR(points[i].y, triangle[i].y, 1e-12);
    }
    // Turned a quarter about the tip.
    ASSERT_TRUE(standard->MakeArrow(0, CGePoint{10, 0}, M_PI / 2, points, count, filled));
    // The base corner lies at (5, 0.8335) from the tip. A quarter turn makes that (-0.8335, 5),
    // which is then added to the tip at (10, 0).
    EXPECT_NEAR(points[1].x, 10 - 0.8335, 1e-9);
    EXPECT_NEAR(points[1].y, 5, 1e-9);

    // The first argument of MakeArrow picks the setting: 0 is `arrow1`, 1 is `arrow2` and 2 is
    // `leaderArrow`.
    standard->settings.arrow2 = kVzArrowOrigin2;
    ASSERT_TRUE(standard->MakeArrow(1, CGePoint{0, 0}, 0.0, points, count, filled));
    EXPECT_EQ(count, 34);
    EXPECT_FALSE(filled);
    // A ring has 16 steps and repeats its first point as the seventeenth, so the second ring
    // starts at index 17.
    EXPECT_EQ(points[0].x, points[16].x);  // two closed rings of 17
    EXPECT_EQ(points[17].x, points[33].x);
    EXPECT_NEAR(points[0].x, 2.5, 1e-12);   // radius 0.5 of size 5
    EXPECT_NEAR(points[17].x, 1.25, 1e-12);  // radius 0.25
    // One step is 22.5 degrees. The constants are 0.5 times its cosine and sine, rounded to five
    // places, so the tolerance of 1e-12 holds only for these rounded values.
    EXPECT_NEAR(points[1].x, 0.46195 * 5, 1e-12);
    EXPECT_NEAR(points[1].y, -0.19135 * 5, 1e-12);  // clockwise

    struct Case {
        int64_t code;
        int count;
        bool filled;
    };
    // Open and filled forms of a shape can share a point count, as 15 and 14 do with 5 points, so
    // the count and the fill flag are checked together.
    const Case cases[] = {{1, 4, false}, {3, 17, true},  {4, 5, true},  {5, 2, false},  {6, 3, false},
                          {7, 17, false}, {9, 3, false}, {10, 3, false}, {11, 17, true}, {12, 17, false},
                          {13, 17, false}, {14, 5, false}, {15, 5, true}, {16, 4, false}, {17, 4, true},
                          {18, 9, false}};
    for (const Case& c : cases) {
        standard->settings.leaderArrow = c.code;
        ASSERT_TRUE(standard->MakeArrow(2, CGePoint{0, 0}, 0.0, points, count, filled)) << c.code;
        EXPECT_EQ(count, c.count) << c.code;
        EXPECT_EQ(filled, c.filled) << c.code;
    }
    // With no arrow there is nothing to draw: the result is false and the count is set to 0
    // instead of keeping the 9 of the last case.
    standard->settings.leaderArrow = kVzArrowNone;
    EXPECT_FALSE(standard->MakeArrow(2, CGePoint{0, 0}, 0.0, points, count, filled));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(standard->MakeArrow(3, CGePoint{0, 0}, 0.0, points, count, filled));
}

TEST_F(DimStyleTest, ArrowInsets) {
    standard->settings.arrowSize = 3.0;  // s = 3
    struct Case {
        int64_t code;
        double inset;
        double length;
    };
    // The values are fractions of s: a length of 1 is s / 3, 1.5 is s / 2 and 0.75 is s / 4. The
    // inset is either the full length, as for 0 and 3, or zero. Code 19 and codes outside the
    // known range give zero for both.
    const Case cases[] = {{0, 3, 3},   {1, 3, 3},   {16, 3, 3},     {17, 3, 3},     {2, 0, 3},    {9, 0, 3},
                          {10, 0, 3},  {4, 0, 1},   {5, 0, 1},      {11, 0, 1},     {18, 0, 1},   {6, 0, 1.5},
                          {7, 0, 1.5}, {13, 0, 0.75}, {3, 1.5, 1.5}, {8, 1.5, 1.5}, {12, 1.5, 1.5}, {14, 1.5, 1.5},
                          {15, 1.5, 1.5}, {19, 0, 0}, {25, 0, 0},   {-1, 0, 0}};
    for (const Case& c : cases) {
        standard->settings.arrow1 = c.code;
        // The start values of -1 show that both results are written in every case, including the
        // zeros.
        double inset = -1, length = -1;
        standard->ArrowInsets(0, inset, length);
        EXPECT_DOUBLE_EQ(inset, c.inset) << c.code;
        EXPECT_DOUBLE_EQ(length, c.length) << c.code;
    }
    double inset = -1, length = -1;
    // 5 names no arrow of the style, and both results are still set to zero.
    standard->ArrowInsets(5, inset, length);
    EXPECT_EQ(inset, 0.0);
    EXPECT_EQ(length, 0.0);
}

TEST_F(DimStyleTest, TemplateAndValueProperties) {
    EXPECT_TRUE(PutText(standard, VZ_PROP_DIMSTYLE_PREFIX, u"0123456789ABCDEFGH"));
    // The text has 18 characters and the template keeps the first 15, without reporting an error.
    EXPECT_EQ(standard->settings.textTemplate, u"0123456789ABCDE");
    EXPECT_TRUE(PutText(standard, VZ_PROP_DIMSTYLE_PREFIX, u"L=<>mm"));
    std::u16string prefix, suffix;
    EXPECT_EQ(standard->SplitTemplate(prefix, suffix), 2u);
    EXPECT_EQ(prefix, u"L=");
    EXPECT_EQ(suffix, u"mm");
    standard->SetTextTemplate(u"<xx>");
    // Only an adjoining "<>" splits as above. For "<xx>" the prefix is empty, while a text without
    // brackets, such as "m" below, is wholly prefix.
    EXPECT_EQ(standard->SplitTemplate(prefix, suffix), 0u);
    EXPECT_EQ(prefix, u"");
    standard->SetTextTemplate(u"m");
    EXPECT_EQ(standard->SplitTemplate(prefix, suffix), 0u);
    EXPECT_EQ(prefix, u"m");
    EXPECT_EQ(suffix, u"");

    // Values are stored as given, without range checks.
    EXPECT_TRUE(PutInt(standard, VZ_PROP_DIMSTYLE_LUPREC, -7));
    EXPECT_EQ(standard->settings.linearPrecision, -7);
    X().doubleValue = -0.5;
    EXPECT_TRUE(standard->PutProp(VZ_PROP_DIMSTYLE_TOFF, kVzPropDouble));
    EXPECT_EQ(standard->settings.textGap, -0.5);
    ASSERT_TRUE(standard->GetProp(VZ_PROP_DIMSTYLE_TOFF));
    EXPECT_EQ(X().doubleValue, -0.5);
    ASSERT_TRUE(standard->GetProp(VZ_PROP_DIMSTYLE_LUDEC));
    // The separator is stored as a character code: 44 is the comma of the defaults.
    EXPECT_EQ(X().intValue, 44);
    // These ids are refused although a valid integer is waiting in the exchange, so it is the id
    // and not the value that fails.
    for (int32_t id : {int32_t{VZ_PROP_DIMSTYLE_STANDARD}, 4100, 4210, 4239}) {
        X().intValue = 1;
        EXPECT_FALSE(standard->PutProp(id, kVzPropInt)) << id;
    }
    EXPECT_FALSE(standard->GetProp(4239));
    EXPECT_FALSE(standard->GetProp(4206));
    ASSERT_TRUE(standard->GetProp(VZ_PROP_TREC_NAME));
    EXPECT_EQ(X().text, u"Standard");
}

TEST_F(DimStyleTest, TextStyleProperty) {
    VzDbTextStyle* first = drawing->TextStyles().FirstStyle();
    VzDbTextStyle* notes = drawing->TextStyles().Add(u"Notes", u"", false);
    // The text style is looked up by name without regard to case, and GetProp then gives both the
    // pointer and the name as the table spells it.
    EXPECT_TRUE(PutText(standard, VZ_PROP_DIMSTYLE_TSTYLE, u"NOTES"));
    EXPECT_EQ(standard->GetTextStyle(), notes);
    ASSERT_TRUE(standard->GetProp(VZ_PROP_DIMSTYLE_TSTYLE));
    EXPECT_EQ(X().handle, notes);
    EXPECT_EQ(X().text, u"Notes");
    EXPECT_FALSE(PutText(standard, VZ_PROP_DIMSTYLE_TSTYLE, u"Missing"));
    // A handle must be a text style of this very drawing. A layer, a null pointer and a text style
    // of another drawing are refused in turn.
    X().handle = drawing->Layers().FirstLayer();
    EXPECT_FALSE(standard->PutProp(VZ_PROP_DIMSTYLE_TSTYLE, kVzPropHandle));
    X().handle = nullptr;
    EXPECT_FALSE(standard->PutProp(VZ_PROP_DIMSTYLE_TSTYLE, kVzPropHandle));
    VzDrawing other;
    other.ResetToDefaults();
    X().handle = other.TextStyles().FirstStyle();
    EXPECT_FALSE(standard->PutProp(VZ_PROP_DIMSTYLE_TSTYLE, kVzPropHandle));
    X().handle = first;
    EXPECT_TRUE(standard->PutProp(VZ_PROP_DIMSTYLE_TSTYLE, kVzPropHandle));
    EXPECT_EQ(standard->GetTextStyle(), first);
    // The style keeps its text style alive.
    X().handle = notes;
    ASSERT_TRUE(standard->PutProp(VZ_PROP_DIMSTYLE_TSTYLE, kVzPropHandle));
    // Remove refuses a text style that is still referred to, so it has to be released from the
    // style before it can go.
    EXPECT_FALSE(drawing->TextStyles().Remove(notes));
}

// Settings meant to expose a lossy record: negative numbers, a 300 that does not fit a byte, and a
// degree sign outside ASCII in the template. The text style is not part of them and is set
// separately.
VzDimStyleSettings Odd() {
    VzDimStyleSettings v;
    v.angularPrecision = 3;
    v.arrowSize = 1.5;
    v.angularFormat = 1;
    v.angularFlags = 0;
    v.centerMark = -2.0;
    v.value1 = -1;
    v.value2 = 7;
    v.value3 = 300;
    v.linearPrecision = 4;
    v.decimalSeparator = 46;
    v.extensionBeyond = 0.5;
    v.extensionOffset = 0.25;
    v.textGap = -1.0;
    v.measureScale = 10.0;
    v.value4 = 4;
    v.value5 = -5;
    v.textTemplate = u"<>\u00b0";
    v.roundingStep = 0.5;
    v.overallScale = 3.0;
    v.textVertical = 0;
    v.textHorizontal = 1;
    v.textHeight = 3.5;
    v.linearFormat = 4;
    v.linearFlags = -1;  // a byte, sign-extended
    v.arrow1 = 3;
    v.arrow2 = 19;
    v.leaderArrow = 8;
    return v;
}

// The fields are compared one by one, so a failure names the field and the rest are still checked.
// A field added to the settings must be added here too, or the round trips will not notice its
// loss. The text style is compared by the callers.
void ExpectSame(const VzDimStyleSettings& a, const VzDimStyleSettings& b) {
    EXPECT_EQ(a.angularPrecision, b.angularPrecision);
    EXPECT_EQ(a.arrowSize, b.arrowSize);
    EXPECT_EQ(a.angularFormat, b.angularFormat);
    EXPECT_EQ(a.angularFlags, b.angularFlags);
    EXPECT_EQ(a.centerMark, b.centerMark);
    EXPECT_EQ(a.value1, b.value1);
    EXPECT_EQ(a.value2, b.value2);
    EXPECT_EQ(a.value3, b.value3);
    EXPECT_EQ(a.linearPrecision, b.linearPrecision);
    EXPECT_EQ(a.decimalSeparator, b.decimalSeparator);
    EXPECT_EQ(a.extensionBeyond, b.extensionBeyond);
    EXPECT_EQ(a.extensionOffset, b.extensionOffset);
    EXPECT_EQ(a.textGap, b.textGap);
    EXPECT_EQ(a.measureScale, b.measureScale);
    EXPECT_EQ(a.value4, b.value4);
    EXPECT_EQ(a.value5, b.value5);
    EXPECT_EQ(a.textTemplate, b.textTemplate);
    EXPECT_EQ(a.roundingStep, b.roundingStep);
    EXPECT_EQ(a.overallScale, b.overallScale);
    EXPECT_EQ(a.textVertical, b.textVertical);
    EXPECT_EQ(a.textHorizontal, b.textHorizontal);
    EXPECT_EQ(a.textHeight, b.textHeight);
    EXPECT_EQ(a.linearFormat, b.linearFormat);
    EXPECT_EQ(a.linearFlags, b.linearFlags);
    EXPECT_EQ(a.arrow1, b.arrow1);
    EXPECT_EQ(a.arrow2, b.arrow2);
    EXPECT_EQ(a.leaderArrow, b.leaderArrow);
}

TEST_F(DimStyleTest, FileRecordReadsBack) {
    VzDbDimStyle* style = drawing->DimStyles().Add(u"Odd");
    VzDbTextStyle* notes = drawing->TextStyles().Add(u"Notes", u"", false);
    style->settings = Odd();
    style->SetTextStyle(notes);
    MemoryImage image;
    ASSERT_TRUE(style->Save(image.writer));
    image.Finish();

    // The copy is not in the table, but it is given the drawing so that Load can find the text
    // style there.
    VzDbDimStyle copy(drawing.get());
    ASSERT_TRUE(copy.Load(*image.Reader()));
    EXPECT_EQ(copy.GetName(), u"Odd");
    ExpectSame(copy.settings, style->settings);
    EXPECT_EQ(copy.GetTextStyle(), notes);

    // Each shorter length has to fail, from the empty record to one that lacks only the last byte,
    // so no field at the end may be treated as optional. A new probe for each length keeps a
    // partly loaded one from affecting the next.
    for (size_t n = 0; n < image.bytes.size(); ++n) {
        VzDbDimStyle probe(drawing.get());
        EXPECT_FALSE(probe.Load(*image.Reader(0, n))) << n;
    }
}

TEST_F(DimStyleTest, TextStyleThatTheDrawingLacksFallsBackToTheFirst) {
    VzDbDimStyle* style = drawing->DimStyles().Add(u"S");
    VzDbTextStyle* notes = drawing->TextStyles().Add(u"Notes", u"", false);
    style->SetTextStyle(notes);
    MemoryImage image;
    ASSERT_TRUE(style->Save(image.writer));
    // The style must let go of `notes` first, or Remove would refuse it. The id is already in the
    // record by then, so it leads nowhere when the record is read.
    style->SetTextStyle(nullptr);
    ASSERT_TRUE(drawing->TextStyles().Remove(notes));
    image.Finish();
    VzDbDimStyle copy(drawing.get());
    ASSERT_TRUE(copy.Load(*image.Reader()));
    EXPECT_EQ(copy.GetTextStyle(), drawing->TextStyles().First());
}

TEST_F(DimStyleTest, TemplateLongerThanTheFieldIsAnError) {
    MemoryImage image;
    // The record is written by hand up to the template, because SetTextTemplate would cut the text
    // before it could be saved. Only the failure of Load is checked, so the values in front must
    // keep the number, width and order of the real fields, or the test would pass for another
    // reason.
    standard->SaveCommon(image.writer);
    PutValue<int16_t>(image.writer, 0);
    PutValue<double>(image.writer, 1.0);
    for (int i = 0; i < 2; ++i)
        PutValue<int16_t>(image.writer, 0);
    PutValue<double>(image.writer, 1.0);
    for (int i = 0; i < 5; ++i)
        PutValue<int16_t>(image.writer, 0);
    for (int i = 0; i < 4; ++i)
        PutValue<double>(image.writer, 1.0);
    for (int i = 0; i < 2; ++i)
        PutValue<int16_t>(image.writer, 0);
    // The string states a length of 17 characters, which is more than the reader accepts, and the
    // record ends there.
    StreamWriteString(image.writer, std::u16string(17, u'x'));
    image.Finish();
    VzDbDimStyle copy(drawing.get());
    EXPECT_FALSE(copy.Load(*image.Reader()));
}

TEST_F(DimStyleTest, OldLayoutIsReadAndWrittenAgainInTheCurrentOne) {
    // A record of version 59: the 231-byte settings, then the arrows and the text style id.
    MemoryImage image;
    VzStream& w = image.writer;
    // The common part of version 59: no order value.
    WriteObjectId(77, w);
    StreamWriteString(w, u"Old");
    StreamWriteString(w, u"");
    PutValue<int32_t>(w, 0);
    for (int i = 0; i < 5; ++i)
        PutValue<int32_t>(w, 0);
    for (int i = 0; i < 5; ++i)
        PutValue<double>(w, 0.0);
    // The position is kept so that the size of the settings block can be checked once it is
    // written.
    const uint64_t settingsStart = w.count;
    auto i16 = [&](int16_t v) { PutValue<int16_t>(w, v); };
    auto i8 = [&](int8_t v) { PutValue<int8_t>(w, v); };
    auto dbl = [&](double v) { PutValue<double>(w, v); };
    // The bytes the reader is expected to ignore are filled with 0xEE and not zero, so that a
    // field read from a wrong offset shows up as an odd value.
    auto skip = [&](int n) {
        for (int i = 0; i < n; ++i)
            PutValue<uint8_t>(w, 0xEE);
    };
    i16(5);                              // angular precision
    // The gap is spelled out as the widths of the ignored fields. It comes to 34 bytes, so the
    // arrow size starts at 2 + 34 = 36.
    skip(1 + 1 + 8 + 8 + 16);
    dbl(4.0);                            // arrow size
    i16(0);                              // angular flags
    dbl(-1.5);                           // centre mark
    i16(11), i16(12), i16(13);           // values 1..3
    skip(16);
    dbl(2.0), dbl(0.3), dbl(0.7), dbl(25.4);  // extension beyond, offset, text gap, measurement scale
    skip(1);
    // The elements not listed are zero, which pads the text to the fixed 16 bytes. The cast is
    // needed because 0xB2 does not fit a signed char inside braces.
    const char tmpl[16] = {'<', '>', ' ', 'm', static_cast<char>(0xB2), 0};  // "<> m²" in Windows-1252
    // The loop writes all 16 bytes, padding included. Stopping at the terminator would shift each
    // field after it.
    for (char c : tmpl)
        PutValue<char>(w, c);
    dbl(0.25);                           // rounding step
    skip(1);
    dbl(2.0);                            // overall scale
    skip(1 + 1 + 8);
    // This field is one byte wide here, like the vertical placement and the linear flags below, so
    // it must not be written with `i16`.
    i8(1);                               // text horizontal
    skip(8 + 1 + 1 + 1 + 8 + 8);
    dbl(5.0);                            // text height
    skip(8 + 1);
    i8(0);                               // text vertical
    skip(1);
    i8(8);                               // linear flags
    skip(2 + 1 + 2 + 1);
    i16(2);                              // angular unit format
    i16(3);                              // linear precision
    skip(4 + 2 + 1 + 1);
    i16(5);                              // linear unit format
    skip(1 + 2);
    i16(46);                             // decimal separator
    skip(2);
    i16(-9), i16(9);                     // values 4 and 5
    // A wrong width or a missed gap above would move the ids that follow, so the layout is checked
    // here, before the reader can fail in a less obvious way.
    ASSERT_EQ(w.count - settingsStart, 231u);
    // The arrows are stored as object ids and their codes are taken from them: 4 becomes `arrow1`,
    // 7 becomes `arrow2` and the first 0 is the leader's.
    WriteObjectId(4, w);
    WriteObjectId(7, w);
    WriteObjectId(0, w);
    WriteObjectId(0, w);  // no text style: the drawing's first
    image.Finish();

    VzDbDimStyle old(drawing.get());
    // The reader is told that the data is of version 59, which selects the old layout. Without the
    // number it would be read in the current one.
    ASSERT_TRUE(old.Load(*image.Reader(59)));
    EXPECT_EQ(old.key, 77u);
    EXPECT_EQ(old.GetName(), u"Old");
    // Loading also raises the highest id the drawing has seen, here to at least the 77 of this
    // record.
    EXPECT_GE(drawing->highestIdRead, 77u);
    const VzDimStyleSettings& v = old.settings;
    EXPECT_EQ(v.angularPrecision, 5);
    EXPECT_EQ(v.arrowSize, 4.0);
    EXPECT_EQ(v.angularFlags, 0);
    EXPECT_EQ(v.centerMark, -1.5);
    EXPECT_EQ(v.value1, 11);
    EXPECT_EQ(v.value3, 13);
    EXPECT_EQ(v.extensionBeyond, 2.0);
    EXPECT_EQ(v.extensionOffset, 0.3);
    EXPECT_EQ(v.textGap, 0.7);
    EXPECT_EQ(v.measureScale, 25.4);
    // The byte 0xB2 has been converted to the character U+00B2, and the zero padding is not part
    // of the text.
    EXPECT_EQ(v.textTemplate, u"<> m\u00b2");
    EXPECT_EQ(v.roundingStep, 0.25);
    EXPECT_EQ(v.overallScale, 2.0);
    EXPECT_EQ(v.textHorizontal, 1);
    EXPECT_EQ(v.textHeight, 5.0);
    EXPECT_EQ(v.textVertical, 0);
    EXPECT_EQ(v.linearFlags, 8);
    EXPECT_EQ(v.angularFormat, 2);
    EXPECT_EQ(v.linearPrecision, 3);
    EXPECT_EQ(v.linearFormat, 5);
    EXPECT_EQ(v.decimalSeparator, 46);
    EXPECT_EQ(v.value4, -9);
    EXPECT_EQ(v.value5, 9);
    EXPECT_EQ(v.arrow1, 4);
    EXPECT_EQ(v.arrow2, 7);
    EXPECT_EQ(old.GetTextStyle(), drawing->TextStyles().First());

    // Saving has no old form: the loaded style is written in the current layout, read without a
    // version number and must still hold the same settings.
    MemoryImage again;
    ASSERT_TRUE(old.Save(again.writer));
    again.Finish();
    VzDbDimStyle current(drawing.get());
    ASSERT_TRUE(current.Load(*again.Reader()));
    ExpectSame(current.settings, old.settings);
}

TEST_F(DimStyleTest, CopyFromAnotherDrawingMapsTheTextStyleByName) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbTextStyle* labels = other.TextStyles().Add(u"Labels", u"", false);
    VzDbDimStyle* source = other.DimStyles().Add(u"Imported");
    source->settings = Odd();
    source->SetTextStyle(labels);

    VzDbDimStyle* copy = drawing->DimStyles().ImportFrom(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), u"Imported");
    ExpectSame(copy->settings, source->settings);
    ASSERT_NE(copy->GetTextStyle(), nullptr);
    // The text style must belong to this drawing, as a pointer into `other` would dangle once that
    // drawing is gone. No "Labels" was added here beforehand, so the import has to bring it along.
    EXPECT_TRUE(drawing->TextStyles().IsMember(copy->GetTextStyle()));
    EXPECT_EQ(copy->GetTextStyle()->GetName(), u"Labels");
    EXPECT_EQ(drawing->DimStyles().ImportFrom(source), copy);
}

}  // namespace
