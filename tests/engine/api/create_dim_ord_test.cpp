// The ordinate dimension's creator: what it makes, the records it leaves in an open undo group, what a
// host procedure hears of it, and its properties through the exports.

#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/dim_ord.h"

namespace {

class CreateDimOrdTest : public ApiTest {
protected:
    size_t AddRecords(const void* entity) const {
        size_t n = 0;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem()) {
            const auto* add = dynamic_cast<const CUndoAddEntity*>(r);
            if (add && add->entity == entity)
                ++n;
        }
        return n;
    }
};

TEST_F(CreateDimOrdTest, MadeQuietlyAnnouncedThenGivenItsText) {
    std::vector<int32_t> heard;
    SetEventProc(VZ_EVENT_ADDENTITY, [](void* r) { static_cast<std::vector<int32_t>*>(static_cast<VzEventRecord*>(r)->userPtr)->push_back(VZ_EVENT_ADDENTITY); }, 0, &heard);
    SetEventProc(VZ_EVENT_ENTPROP, [](void* r) {
        auto* rec = static_cast<VzEventRecord*>(r);
        static_cast<std::vector<int32_t>*>(rec->userPtr)->push_back(rec->ints[0]);
    }, 0, &heard);
    vzEventsEnable(1);
    drawing->undo.BeginGroup();
    // The leader end lies within half the text height of the point's x: it is snapped onto it.
    HANDLE h = vzBlockAddDimOrd(ms, 12.5, 3, 12.6, 20, 1, u"X = <>");
    ASSERT_NE(h, nullptr);
    auto* d = static_cast<VzDbDimOrd*>(static_cast<VzDbEntity*>(h));
    ASSERT_EQ(d->type, kEntTypeDimOrd);
    EXPECT_EQ(d->DimStyle(), drawing->DimStyles().GetCurrent());
    EXPECT_TRUE(d->IsXDatum());
    EXPECT_TRUE(d->IsSnapped());
    EXPECT_EQ(d->LeaderEnd().x, 12.5);
    EXPECT_EQ(d->MeasuredValue(), 12.5);
    EXPECT_EQ(d->TextOverride(), u"X = <>");
    EXPECT_FALSE(d->IsChanged());  // updated
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY, 6004}));
    EXPECT_EQ(AddRecords(h), 2u);
    drawing->undo.EndGroup();

    // A y-datum without a text: nothing heard but the addition.
    heard.clear();
    HANDLE k = vzBlockAddDimOrd(ms, 1, 2, 30, 40, 0, nullptr);
    ASSERT_NE(k, nullptr);
    auto* m = static_cast<VzDbDimOrd*>(static_cast<VzDbEntity*>(k));
    EXPECT_FALSE(m->IsXDatum());
    EXPECT_FALSE(m->IsSnapped());
    EXPECT_EQ(m->MeasuredValue(), 2);
    EXPECT_TRUE(m->TextOverride().empty());
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY}));

    EXPECT_EQ(vzBlockAddDimOrd(nullptr, 0, 0, 1, 1, 1, u"x"), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddDimOrd(line, 0, 0, 1, 1, 1, u"x"), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(CreateDimOrdTest, PropertiesThroughTheExports) {
    HANDLE d = vzBlockAddDimOrd(ms, 4, 5, 20, 30, 1, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(vzPropGetInt(d, 5030), kEntTypeDimOrd);
    EXPECT_EQ(vzPropGetBool(d, VZ_PROP_DIMORD_XDATUM), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(d, VZ_PROP_DIM_MEAS), 4);
    EXPECT_EQ(vzPropPutBool(d, VZ_PROP_DIMORD_XDATUM, 0), 1);
    EXPECT_EQ(vzPropPutFloat(d, VZ_PROP_DIMORD_DPY, 7.5), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(d, VZ_PROP_DIMORD_DPY), 7.5);
    EXPECT_EQ(vzPropPutFloat(d, VZ_PROP_DIM_MEAS, 1), 0);  // computed: read only
    EXPECT_EQ(vzPropPutStr(d, VZ_PROP_DIM_TEXT, u"%%c<>"), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(d, VZ_PROP_DIM_TEXT)), u"\u2205<>");
}

}  // namespace
