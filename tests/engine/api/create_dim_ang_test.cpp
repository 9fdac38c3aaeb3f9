// The angular dimension creators: both forms, the text position rule, the override set after the
// announcement, the records left in an open undo group and refused input.

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/dim_ang.h"

namespace {

class CreateDimAngTest : public ApiTest {
protected:
    static VzDbDimAng* Dim(HANDLE h) { return static_cast<VzDbDimAng*>(static_cast<VzDbEntity*>(h)); }
};

TEST_F(CreateDimAngTest, BothFormsAreAnnouncedThenGivenTheirText) {
    std::vector<int32_t> heard;
    SetEventProc(VZ_EVENT_ADDENTITY, [](void* r) { static_cast<std::vector<int32_t>*>(static_cast<VzEventRecord*>(r)->userPtr)->push_back(VZ_EVENT_ADDENTITY); }, 0, &heard);
    SetEventProc(VZ_EVENT_ENTPROP, [](void* r) {
        auto* rec = static_cast<VzEventRecord*>(r);
        static_cast<std::vector<int32_t>*>(rec->userPtr)->push_back(rec->ints[0]);
    }, 0, &heard);
    vzEventsEnable(1);
    drawing->undo.BeginGroup();
    HANDLE h = vzBlockAddDimAng(ms, 0, 0, 10, 0, 0, 10, 5, 5, 0.25, u"A=<>");
    ASSERT_NE(h, nullptr);
    VzDbDimAng* d = Dim(h);
    ASSERT_EQ(d->type, kEntTypeDimAng);
    EXPECT_FALSE(d->IsTwoLines());
    EXPECT_EQ(d->DimStyle(), drawing->DimStyles().GetCurrent());
    EXPECT_EQ(d->TextPos(), 0.25);
    EXPECT_NEAR(d->MeasuredValue(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(d->TextOverride(), u"A=<>");
    EXPECT_EQ(d->MeasuredText().substr(0, 4), u"A=90");
    EXPECT_FALSE(d->IsChanged());
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY, VZ_PROP_DIM_TEXT}));
    EXPECT_EQ(AddRecords(h), 2u);
    drawing->undo.EndGroup();

    // The two-lines form; a text position out of range keeps the middle; no text, no override event.
    heard.clear();
    HANDLE k = vzBlockAddDimAng2(ms, 10, 0, 20, 0, 0, 10, 0, 20, 25, 25, 10, nullptr);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(Dim(k)->IsTwoLines());
    EXPECT_EQ(Dim(k)->TextPos(), 0.5);
    EXPECT_NEAR(Dim(k)->Radius(), std::hypot(25.0, 25.0), 1e-9);
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY}));
    vzEventsEnable(0);

    // Wrong handles and points that are not numbers.
    EXPECT_EQ(vzBlockAddDimAng(line, 0, 0, 1, 0, 0, 1, 1, 1, 0.5, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(vzBlockAddDimAng2(ms, nan, 0, 1, 0, 0, 1, 0, 2, 1, 1, 0.5, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

}  // namespace
