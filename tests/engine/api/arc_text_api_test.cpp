// The exported creator of texts on an arc: what it sets, the records it leaves in an open undo group, and
// what it refuses.

#include "api_fixture.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/arc_text.h"

namespace {

// Checks the creator of arc texts by calling it with good and bad arguments and looking at the
// entity, the error code, the block's entity count and the undo list. The undo group is opened
// before the call and the add records are counted while it is still open.
class ArcTextApiTest : public ApiTest {};

TEST_F(ArcTextApiTest, SetsEverythingItIsGivenAndRecordsLikeANotifyingCreator) {
    drawing->undo.BeginGroup();
    auto* t = static_cast<VzDbArcText*>(
        vzBlockAddArcText(ms, u"North\tGate", 2, 3, 4, 7.0, 0, 0.5, 0.8, VzDbArcText::kAlignCentre));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(AddRecords(t), 2u);
    drawing->undo.EndGroup();
    EXPECT_EQ(t->type, kEntTypeArcText);
    // The tab is dropped from the text and not turned into a space.
    EXPECT_EQ(t->Text(), u"NorthGate");
    EXPECT_EQ(t->centre.x, 2);
    EXPECT_EQ(t->centre.y, 3);
    EXPECT_EQ(t->radius, 4);
    // The angle is brought into one turn: 7.0 becomes about 0.717.
    EXPECT_NEAR(t->angle, 7.0 - 2 * M_PI, 1e-15);
    EXPECT_FALSE(t->clockwise);
    EXPECT_EQ(t->height, 0.5);
    EXPECT_EQ(t->widthFactor, 0.8);
    EXPECT_EQ(t->align, VzDbArcText::kAlignCentre);
    EXPECT_EQ(t->Style(), drawing->TextStyles().GetCurrent());
    EXPECT_FALSE(t->IsChanged());
    EXPECT_EQ(t->DisplayText(), u"NorthGate");
    // A null text is an empty one.
    auto* empty = static_cast<VzDbArcText*>(vzBlockAddArcText(ms, nullptr, 0, 0, 1, 0, 1, 1, 1, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Text().empty());
}

TEST_F(ArcTextApiTest, RefusedValuesLeaveNothingBehind) {
    const size_t count = ms->EntityCount();
    // Each of these calls has one bad value: radius 1e-6, height -1, width factor 0.04, alignment
    // 3. They return null but leave the error code at 0, so a caller has to test the handle.
    EXPECT_EQ(vzBlockAddArcText(ms, u"A", 0, 0, 1e-6, 0, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddArcText(ms, u"A", 0, 0, 1, 0, 1, -1, 1, 0), nullptr);
    EXPECT_EQ(vzBlockAddArcText(ms, u"A", 0, 0, 1, 0, 1, 1, 0.04, 0), nullptr);
    EXPECT_EQ(vzBlockAddArcText(ms, u"A", 0, 0, 1, 0, 1, 1, 1, 3), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(ms->EntityCount(), count);
    // A handle that is not a block does set an error code, unlike a bad value.
    EXPECT_EQ(vzBlockAddArcText(line, u"A", 0, 0, 1, 0, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

}  // namespace
