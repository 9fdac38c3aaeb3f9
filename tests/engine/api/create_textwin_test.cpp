// The system-font text creators: the current style's defaults, the values given (those out of range leave
// the style's), one add-entity record in an open undo group and no event of their own.

#include <cmath>

#include "api_fixture.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/text_win.h"

namespace {

// Creates system-font texts under a style with distinctive values, so that a value taken from the
// style can be told from one that was passed in. The tests check the plain creator, the creator
// with explicit values, and the undo records, events and refusals. The fixture makes the style
// current before each test, which both creators depend on.
class CreateTextWinTest : public ApiTest {
protected:
    // The base set-up comes first because the style is added to its drawing.
    void SetUp() override {
        ApiTest::SetUp();
        style = drawing->TextStyles().Add(u"Sheet", u"Arial", true);
        ASSERT_NE(style, nullptr);
        style->SetFont(u"Arial", true);
        style->SetHeight(3.5);
        style->SetWidthFactor(0.75);
        style->SetRotation(-M_PI / 2);
        style->SetAlign(4);
        drawing->TextStyles().SetCurrent(style);
    }

    VzDbTextStyle* style = nullptr;
};

TEST_F(CreateTextWinTest, PlainCreatorTakesTheStyleDefaultsAndIsMeasured) {
    auto* t = static_cast<VzDbTextWin*>(vzBlockAddTextWin(ms, u"Sheet 1\tof 2", 10, 20));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(t->type, kEntTypeTextWin);
    EXPECT_EQ(t->Style(), style);
    EXPECT_EQ(t->Text(), u"Sheet 1of 2");
    EXPECT_EQ(t->position.x, 10);
    EXPECT_EQ(t->position.y, 20);
    EXPECT_EQ(t->height, 3.5);
    EXPECT_EQ(t->widthFactor, 0.75);
    // The style's -π/2 is brought into one positive turn: -π/2 + 2π = 3π/2.
    EXPECT_NEAR(t->rotation, 3 * M_PI / 2, 1e-12);
    EXPECT_EQ(t->align, 4);
    EXPECT_FALSE(t->IsChanged());
    EXPECT_GT(t->textWidth, 0.0);
    // Centred on the position.
    EXPECT_NEAR((t->extents.x1 + t->extents.x2) / 2, 10, 1e-9);
    EXPECT_NEAR((t->extents.y1 + t->extents.y2) / 2, 20, 1e-9);
}

// A value out of range does not fail the call; it is dropped on its own, and the other arguments
// still apply.
TEST_F(CreateTextWinTest, SecondCreatorTakesTheValuesInRangeAndLeavesTheStylesOtherwise) {
    struct Case {
        int align;
        double height, widthFactor, angle;
        int expectAlign;
        double expectHeight, expectWidth, expectRotation;
    };
    // In the second row all four values are refused and the style's remain. In the third, height
    // -50 and width factor 0 are taken, though -60 and 0.04 are refused elsewhere in the table.
    // Angles are reduced by full turns: -π becomes π, and 7π less three turns is also π.
    const Case cases[] = {
        {2, 1.5, 2.0, M_PI / 4, 2, 1.5, 2.0, M_PI / 4},
        {9, -60, 25, NAN, 4, 3.5, 0.75, 3 * M_PI / 2},
        {-1, -50, 0, -M_PI, 4, -50, 0, M_PI},
        {8, 0, 0.04, 7 * M_PI, 8, 0, 0.75, M_PI},
    };
    for (const Case& c : cases) {
        auto* t = static_cast<VzDbTextWin*>(vzBlockAddTextWin2(ms, u"N", 1, 2, c.align, c.height, c.widthFactor, c.angle));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->align, c.expectAlign) << c.align;
        EXPECT_EQ(t->height, c.expectHeight) << c.height;
        EXPECT_EQ(t->widthFactor, c.expectWidth) << c.widthFactor;
        EXPECT_NEAR(t->rotation, c.expectRotation, 1e-12) << c.angle;
    }
}

TEST_F(CreateTextWinTest, OneAddRecordNoEventsAndBadArgumentsLeaveNothing) {
    int events = 0;
    // Both procedures add to one counter, so a single zero at the end covers the two events.
    SetEventProc(135, [](void* r) { ++*static_cast<int*>(static_cast<VzEventRecord*>(r)->userPtr); }, 0, &events);
    SetEventProc(132, [](void* r) { ++*static_cast<int*>(static_cast<VzEventRecord*>(r)->userPtr); }, 0, &events);
    drawing->undo.BeginGroup();
    // The total count is compared, so a record of any kind beyond the one expected would fail the
    // test.
    const size_t before = drawing->undo.Records().Count();
    HANDLE t = vzBlockAddTextWin2(ms, u"Gate", 0, 0, 1, 2, 1, 0.5);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(drawing->undo.Records().Count(), before + 1);
    EXPECT_NE(dynamic_cast<const CUndoAddEntity*>(drawing->undo.Records().GetLast()), nullptr);
    drawing->undo.EndGroup();
    EXPECT_EQ(events, 0);

    const size_t count = ms->EntityCount();
    EXPECT_EQ(vzBlockAddTextWin(ms, u"x", NAN, 0), nullptr);
    EXPECT_EQ(vzBlockAddTextWin2(ms, u"x", 0, INFINITY, 0, 1, 1, 0), nullptr);
    // Non-finite coordinates give null but leave the error code at 0; only the wrong block handle
    // below sets it to 1.
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(ms->EntityCount(), count);
    EXPECT_EQ(vzBlockAddTextWin(line, u"x", 0, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    // A null text is the empty text.
    auto* empty = static_cast<VzDbTextWin*>(vzBlockAddTextWin(ms, nullptr, 0, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Text().empty());
    // With no characters to measure, the width is exactly 0.
    EXPECT_EQ(empty->textWidth, 0.0);
}

}  // namespace
