// The creators of arrows and leaders: what they make, the records they leave in an open undo group and
// what a host procedure hears of them.

#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/arrow.h"
#include "entities/annotation/leader.h"

namespace {

class CreateAnnotationTest : public ApiTest {};

TEST_F(CreateAnnotationTest, ArrowIsMadeDirectly) {
    drawing->undo.BeginGroup();
    ms->EditMark = true;
    HANDLE h = vzBlockAddArrow(ms, 1, 2, 11, 2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    auto* a = static_cast<VzDbArrow*>(static_cast<VzDbEntity*>(h));
    ASSERT_EQ(a->type, kEntTypeArrow);
    EXPECT_EQ(a->Start().x, 1);
    EXPECT_EQ(a->End().x, 11);
    EXPECT_FALSE(a->IsChanged());  // updated
    EXPECT_NEAR(a->extents.y2, 2 + 1.168, 1e-12);
    // One add-entity record, no announcement: the skip flag stays for the next announcing creator.
    EXPECT_EQ(AddRecords(h), 1u);
    EXPECT_TRUE(ms->EditMark);
    drawing->undo.EndGroup();

    EXPECT_EQ(vzBlockAddArrow(nullptr, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddArrow(line, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(CreateAnnotationTest, LeaderIsAnnouncedThenGivenItsOptions) {
    std::vector<int32_t> heard;
    SetEventProc(VZ_EVENT_ADDENTITY, [](void* r) { static_cast<std::vector<int32_t>*>(static_cast<VzEventRecord*>(r)->userPtr)->push_back(VZ_EVENT_ADDENTITY); }, 0, &heard);
    SetEventProc(VZ_EVENT_ENTPROP, [](void* r) {
        auto* rec = static_cast<VzEventRecord*>(r);
        static_cast<std::vector<int32_t>*>(rec->userPtr)->push_back(rec->ints[0]);
    }, 0, &heard);
    vzEventsEnable(1);
    drawing->undo.BeginGroup();
    HANDLE h = vzBlockAddLeader(ms, u"Note\\Pline 2", 10, 0, 2, 0, 0, 3, 1);
    ASSERT_NE(h, nullptr);
    auto* l = static_cast<VzDbLeader*>(static_cast<VzDbEntity*>(h));
    ASSERT_EQ(l->type, kEntTypeLeader);
    EXPECT_EQ(l->DimStyle(), drawing->DimStyles().GetCurrent());
    EXPECT_EQ(l->Text(), u"Note\\Pline 2");
    EXPECT_EQ(l->LandingDistance(), 2);
    EXPECT_EQ(l->Align(), 1);
    EXPECT_TRUE(l->IsVerticalLanding());
    EXPECT_TRUE(l->IsCornerAttach());
    EXPECT_FALSE(l->IsChanged());  // updated
    // The addition, then the justification and both options are heard; the points and text set before the
    // announcement are not. Two add-entity records: the announcement's and the creator's.
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY, 6204, 6214, 6215}));
    EXPECT_EQ(AddRecords(h), 2u);
    drawing->undo.EndGroup();

    // A negative landing is refused by the setter; a justification out of range too; a null text is empty.
    heard.clear();
    HANDLE k = vzBlockAddLeader(ms, nullptr, 1, 1, -3, 5, 5, 0, 7);
    ASSERT_NE(k, nullptr);
    auto* m = static_cast<VzDbLeader*>(static_cast<VzDbEntity*>(k));
    EXPECT_EQ(m->LandingDistance(), 0);
    EXPECT_EQ(m->Align(), 0);
    EXPECT_TRUE(m->Text().empty());
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY}));

    EXPECT_EQ(vzBlockAddLeader(line, u"x", 0, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(CreateAnnotationTest, PropertiesThroughTheExports) {
    HANDLE a = vzBlockAddArrow(ms, 0, 0, 10, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(vzPropGetInt(a, 5030), kEntTypeArrow);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(a, VZ_PROP_ARROW_LENGTH), 10);
    EXPECT_EQ(vzPropPutFloat(a, VZ_PROP_ARROW_LENGTH, 4), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(a, VZ_PROP_ARROW_XEND), 4);
    EXPECT_EQ(vzPropPutFloat(a, VZ_PROP_ARROW_W, 0.6), 0);  // out of range: refused
    EXPECT_EQ(vzPropPutFloat(a, VZ_PROP_ARROW_W, 0.2), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(a, VZ_PROP_ARROW_W), 0.2);
    EXPECT_EQ(vzPropPutBool(a, VZ_PROP_ARROW_SHARP, 1), 1);
    EXPECT_EQ(vzPropGetBool(a, VZ_PROP_ARROW_SHARP), 1);
    EXPECT_EQ(vzPropPutInt(a, VZ_PROP_ARROW_VALUE, 9), 1);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ARROW_VALUE), 9);

    VzDbDimStyle* other = drawing->DimStyles().Add(u"Callouts");
    ASSERT_NE(other, nullptr);
    HANDLE l = vzBlockAddLeader(ms, u"ab", 10, 0, 2, 0, 0, 0, 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(vzPropGetHandle(l, VZ_PROP_LDR_DIMSTYLE), drawing->DimStyles().GetCurrent());
    EXPECT_EQ(vzPropPutStr(l, VZ_PROP_LDR_DIMSTYLE, u"callouts"), 1);
    EXPECT_EQ(vzPropGetHandle(l, VZ_PROP_LDR_DIMSTYLE), other);
    EXPECT_EQ(std::u16string(vzPropGetStr(l, VZ_PROP_LDR_DIMSTYLE)), u"Callouts");
    EXPECT_EQ(vzPropPutHandle(l, VZ_PROP_LDR_DIMSTYLE, line), 0);  // not a dimension style
    EXPECT_EQ(vzPropGetHandle(l, VZ_PROP_LDR_DIMSTYLE), other);
    EXPECT_EQ(vzPropPutStr(l, VZ_PROP_LDR_TEXT, u"new text"), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(l, VZ_PROP_LDR_TEXT)), u"new text");
    EXPECT_EQ(vzPropPutInt(l, VZ_PROP_LDR_ALIGN, 3), 0);
    EXPECT_EQ(vzPropPutInt(l, VZ_PROP_LDR_ALIGN, 2), 1);
    EXPECT_EQ(vzPropGetInt(l, VZ_PROP_LDR_ALIGN), 2);
    EXPECT_EQ(vzPropPutFloat(l, VZ_PROP_LDR_LDIST, -1), 0);
    EXPECT_EQ(vzPropPutBool(l, VZ_PROP_LDR_LDIR, 1), 1);
    EXPECT_EQ(vzPropGetBool(l, VZ_PROP_LDR_LDIR), 1);
    EXPECT_EQ(vzPropPutFloat(l, VZ_PROP_LDR_LEX, 1), 0);  // computed: read only
}

}  // namespace
