// The exports that change the lines of a multiline style and one line family of a fill style.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "api_fixture.h"
#include "database/color_text.h"
#include "database/filling.h"
#include "database/linetype.h"
#include "database/mline_style.h"

namespace {

// Builds on the ApiTest fixture, whose drawing owns the styles under test and whose line serves
// throughout as a handle of the wrong kind. The helpers read a style's state directly, so each
// test can compare what an export returned with what it really did to the stored lines.
class StyleLinesApiTest : public ApiTest {
protected:
    // Creates the style through the export, so it belongs to the fixture's drawing. The cast is
    // unchecked, so test the result for null before use. A new style already has two lines, at +1
    // and -1, and the counts below build on that.
    VzDbMlineStyle* NewStyle(const char16_t* name) {
        return static_cast<VzDbMlineStyle*>(vzDrwAddMlineStyle(drawing.get(), name));
    }

    // Keeps the stored order, so comparing the result checks the sorting as well as the values.
    static std::vector<double> Offsets(const VzDbMlineStyle& s) {
        std::vector<double> out;
        for (int i = 0; i < s.LineCount(); ++i)
            out.push_back(s.GetLineAt(i).offset);
        return out;
    }

    VzDbLinetype* Continuous() { return drawing->Linetypes().FindLinetype(u"Continuous"); }
};

TEST_F(StyleLinesApiTest, AddLineColourAndLinetypeRules) {
    // A second drawing supplies a linetype that is genuine but belongs elsewhere, which a check of
    // the object's type alone would let through.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLinetype* foreignType = other.Linetypes().Add(u"Far", u"A,1,-1");
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dash", u"A,1,-1");
    ASSERT_NE(foreignType, nullptr);
    ASSERT_NE(dashed, nullptr);
    ASSERT_NE(Continuous(), nullptr);
    struct Case {
        const char* what;
        const char16_t* color;
        HANDLE linetype;
        uint32_t wantColor;
        VzDbLinetype* wantType;
    };
    // A missing or empty colour gives by layer, but text that can't be read gives by block. RGB
    // packs red into the lowest byte: 10, 20, 30 is 0x0A, 0x14, 0x1E and so 0x001E140A. An
    // unusable linetype doesn't fail the call; the line is still added, with Continuous.
    const Case cases[] = {
        {"no colour", nullptr, nullptr, kVzColorByLayerValue, Continuous()},
        {"empty colour", u"", dashed, kVzColorByLayerValue, dashed},
        {"by block", u"ByBlock", nullptr, kVzColorByBlockValue, Continuous()},
        {"by layer in digits", u"256", nullptr, kVzColorByLayerValue, Continuous()},
        {"a name", u"red", nullptr, kVzColorPaletteBit | 1u, Continuous()},
        {"RGB", u"10, 20, 30", nullptr, 0x001E140Au, Continuous()},
        {"unreadable", u"nonsense", nullptr, kVzColorByBlockValue, Continuous()},
        {"not a linetype", u"", line, kVzColorByLayerValue, Continuous()},
        {"another drawing's linetype", u"", foreignType, kVzColorByLayerValue, Continuous()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VzDbMlineStyle* s = NewStyle(nullptr);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(vzMLStyleAddLine(s, 0.25, c.color, c.linetype), 1);
        ASSERT_EQ(s->LineCount(), 3);
        // Sorted: +1, the new line at 0.25, -1.
        EXPECT_EQ(Offsets(*s), (std::vector<double>{1.0, 0.25, -1.0}));
        EXPECT_EQ(s->GetLineAt(1).color, c.wantColor);
        EXPECT_EQ(s->GetLineAt(1).linetype, c.wantType);
        // Adding a line leaves the style sorted with nothing pending, unlike SetLineOffset, which
        // raises this flag.
        EXPECT_EQ(s->changed, 0);
    }
}

TEST_F(StyleLinesApiTest, AddLineStopsAtSixteenLinesAndRefusesOffsetsThatAreNoNumbers) {
    VzDbMlineStyle* s = NewStyle(u"Many");
    ASSERT_NE(s, nullptr);
    // Two standard lines plus fourteen make the limit of 16. The offsets run from -2 down to -15,
    // which is the minOffset expected below.
    for (int i = 0; i < 14; ++i)
        ASSERT_EQ(vzMLStyleAddLine(s, -2.0 - i, nullptr, nullptr), 1) << i;
    EXPECT_EQ(s->LineCount(), 16);
    // Had this line got in, maxOffset would be 5, so the unchanged 1.0 below shows that the
    // refusal left no trace.
    EXPECT_EQ(vzMLStyleAddLine(s, 5.0, nullptr, nullptr), 0);
    EXPECT_EQ(s->LineCount(), 16);
    EXPECT_EQ(s->maxOffset, 1.0);
    EXPECT_EQ(s->minOffset, -15.0);

    // A fresh style with room to spare, so that only the offset can be the reason for refusal.
    VzDbMlineStyle* t = NewStyle(u"Few");
    EXPECT_EQ(vzMLStyleAddLine(t, std::nan(""), nullptr, nullptr), 0);
    EXPECT_EQ(vzMLStyleAddLine(t, INFINITY, nullptr, nullptr), 0);
    EXPECT_EQ(t->LineCount(), 2);
    // Wrong handles.
    EXPECT_EQ(vzMLStyleAddLine(line, 0.5, nullptr, nullptr), 0);
    EXPECT_EQ(vzMLStyleAddLine(drawing->Layers().First(), 0.5, nullptr, nullptr), 0);
    EXPECT_EQ(vzMLStyleAddLine(nullptr, 0.5, nullptr, nullptr), 0);
}

TEST_F(StyleLinesApiTest, DelLineIndexRules) {
    struct Case {
        const char* what;
        int lines;  // before: 2 or 3
        int index;
        BOOL expect;
        std::vector<double> offsets;  // afterwards
    };
    // Three ranges of index: an existing line is deleted unless only two remain, one from the line
    // count up to 99 is refused, and a negative one or one from 100 up restores the two standard
    // lines.
    const Case cases[] = {
        {"middle of three", 3, 1, 1, {1.0, -1.0}},
        {"first of three", 3, 0, 1, {0.5, -1.0}},
        {"past the end", 3, 3, 0, {1.0, 0.5, -1.0}},
        {"99", 3, 99, 0, {1.0, 0.5, -1.0}},
        {"one of two", 2, 1, 0, {1.0, -1.0}},
        {"-1 resets", 3, -1, 1, {1.0, -1.0}},
        {"100 resets", 3, 100, 1, {1.0, -1.0}},
        {"a large index resets", 3, 1 << 30, 1, {1.0, -1.0}},
        {"the smallest int resets", 3, INT32_MIN, 1, {1.0, -1.0}},
    };
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dash", u"A,1,-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VzDbMlineStyle* s = NewStyle(nullptr);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(vzMLStyleAddLine(s, 1.0, u"red", dashed), 1);  // the first line: red, dashed
        ASSERT_EQ(vzMLStyleDelLine(s, 0), 1);                      // drop the standard +1 line again
        // The 0.5 line sorts between the other two, giving 1.0, 0.5, -1.0, so index 1 addresses
        // it.
        if (c.lines == 3)
            ASSERT_EQ(vzMLStyleAddLine(s, 0.5, nullptr, nullptr), 1);
        EXPECT_EQ(vzMLStyleDelLine(s, c.index), c.expect);
        EXPECT_EQ(Offsets(*s), c.offsets);
        // The same condition as the reset range: a reset must restore colour, linetype and
        // extremes, not just the offsets.
        if (c.index < 0 || c.index >= 100) {
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(s->GetLineAt(i).color, kVzColorByLayerValue);
                EXPECT_EQ(s->GetLineAt(i).linetype, Continuous());
            }
            EXPECT_EQ(s->maxOffset, 1.0);
            EXPECT_EQ(s->minOffset, -1.0);
        }
    }
    // Both indexes ask for a reset, which must also be refused when the handle is no multiline
    // style.
    EXPECT_EQ(vzMLStyleDelLine(line, -1), 0);
    EXPECT_EQ(vzMLStyleDelLine(nullptr, 100), 0);
}

TEST_F(StyleLinesApiTest, SortLinesOrdersByOffsetAndSetsTheExtremes) {
    VzDbMlineStyle* s = NewStyle(u"Sort");
    ASSERT_EQ(vzMLStyleAddLine(s, 0.5, nullptr, nullptr), 1);
    // SetLineOffset doesn't reorder, so index 2 on the next line is still the former -1 line. The
    // stored order becomes -4, 0.5, 3 until the sort reverses it.
    ASSERT_TRUE(s->SetLineOffset(0, -4.0));  // unsorted now
    ASSERT_TRUE(s->SetLineOffset(2, 3.0));
    EXPECT_EQ(s->changed, 1);
    ASSERT_EQ(vzMLStyleSortLines(s), 1);
    EXPECT_EQ(Offsets(*s), (std::vector<double>{3.0, 0.5, -4.0}));
    EXPECT_EQ(s->maxOffset, 3.0);
    EXPECT_EQ(s->minOffset, -4.0);
    EXPECT_EQ(s->changed, 0);
    EXPECT_EQ(vzMLStyleSortLines(line), 0);
    EXPECT_EQ(vzMLStyleSortLines(drawing.get()), 0);
}

// ---- fill styles ----

TEST_F(StyleLinesApiTest, FillSetLineSwitchesAFamilyAndMakesItCurrent) {
    auto* f = static_cast<VzDbFilling*>(vzDrwAddFilling(drawing.get(), u"Grid"));
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* what;
        int family;
        double spacing, angle, offset;
        BOOL expect;
        int current;  // the engine-wide family afterwards
        uint8_t on;   // of the family addressed (when 0 or 1)
        double wantSpacing, wantAngle, wantOffset;
    };
    // The rows run in order on one style, so each expects what earlier rows left behind. Switching
    // family 1 off succeeds but ignores the 9s passed, leaving 2.0, 0.5 and 0.25 in place. Refused
    // rows change neither the values nor the current family.
    const Case cases[] = {
        {"family 1 on", 1, 2.0, 0.5, 0.25, 1, 1, 1, 2.0, 0.5, 0.25},
        {"family 2", 2, 3.0, 0, 0, 0, 1, 1, 2.0, 0.5, 0.25},
        {"family -1", -1, 3.0, 0, 0, 0, 1, 1, 2.0, 0.5, 0.25},
        {"family 1 off keeps its values", 1, 0.0, 9, 9, 1, 1, 0, 2.0, 0.5, 0.25},
        {"negative spacing: off", 1, -1.0, 9, 9, 1, 1, 0, 2.0, 0.5, 0.25},
        {"a spacing that is no number: off", 1, std::nan(""), 9, 9, 1, 1, 0, 2.0, 0.5, 0.25},
        {"family 0 on", 0, 0.75, -0.5, 0, 1, 0, 1, 0.75, -0.5, 0.0},
        {"negative offset refused", 0, 1.0, 1.0, -0.5, 0, 0, 1, 0.75, -0.5, 0.0},
        {"angle that is no number refused", 0, 1.0, INFINITY, 0, 0, 0, 1, 0.75, -0.5, 0.0},
    };
    // Families 2 and -1 have no slot to read, so their rows check the last valid family instead,
    // here 1.
    int addressed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vzFillSetLine(f, c.family, c.spacing, c.angle, c.offset), c.expect);
        // The current family is engine-wide state, not part of the style, so it carries over from
        // one call to the next.
        EXPECT_EQ(EngineFillingFamily().current, c.current);
        if (c.family == 0 || c.family == 1)
            addressed = c.family;
        EXPECT_EQ(f->familyOn[addressed], c.on);
        EXPECT_EQ(f->spacing[addressed], c.wantSpacing);
        EXPECT_EQ(f->angle[addressed], c.wantAngle);
        EXPECT_EQ(f->offset[addressed], c.wantOffset);
    }
    // The other family was never touched by the family-1 calls.
    EXPECT_EQ(f->spacing[1], 2.0);

    // A new style initialises the family made current here.
    ASSERT_EQ(vzFillSetLine(f, 1, 2.0, 0, 0), 1);
    auto* g = static_cast<VzDbFilling*>(vzDrwAddFilling(drawing.get(), u"Next"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->spacing[0], 0.1);
    EXPECT_NE(g->spacing[1], 0.1);

    EXPECT_EQ(vzFillSetLine(line, 0, 1, 0, 0), 0);
    EXPECT_EQ(vzFillSetLine(drawing->Layers().First(), 0, 1, 0, 0), 0);
    // Wrong handles are reported by the return value alone; no error code is set.
    EXPECT_EQ(vzGetErrorCode(), 0u);
}

}  // namespace
