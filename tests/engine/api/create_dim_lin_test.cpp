// The creators of linear and aligned dimensions: what they make, the undo record they leave in an open
// group, and refusals.

#include <cmath>
#include <numbers>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"

namespace {

using std::numbers::pi;

class CreateDimLinTest : public ApiTest {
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
    static VzDbDimLin* Dim(HANDLE h) { return static_cast<VzDbDimLin*>(static_cast<VzDbEntity*>(h)); }
};

TEST_F(CreateDimLinTest, EachCreatorPlacesItsDimension) {
    struct Case {
        const char* name;
        HANDLE h;
        int16_t type;
        double angle, measured;
        CGePoint tp;
    };
    drawing->undo.BeginGroup();
    const Case cases[] = {
        {"rotated", vzBlockAddDimLin(ms, 0, 0, 10, 5, 5, 8, pi / 2, u"x"), kEntTypeDimLin, pi / 2, 5, {5, 8}},
        {"horizontal", vzBlockAddDimHor(ms, 0, 0, 10, 5, 9, nullptr), kEntTypeDimLin, 0, 10, {5, 9}},
        {"vertical", vzBlockAddDimVer(ms, 0, 0, 10, 5, -4, u""), kEntTypeDimLin, pi / 2, 5, {-4, 2.5}},
        {"aligned", vzBlockAddDimAli(ms, 0, 0, 3, 4, 0, 5, nullptr), kEntTypeDimAli, std::atan2(4, 3), 5, {0, 5}},
        {"aligned by offset", vzBlockAddDimAli2(ms, 0, 0, 0, 8, 3, nullptr), kEntTypeDimAli, pi / 2, 8, {-3, 4}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.h, nullptr) << c.name;
        VzDbDimLin* d = Dim(c.h);
        EXPECT_EQ(d->type, c.type) << c.name;
        EXPECT_EQ(d->DimStyle(), drawing->DimStyles().GetCurrent()) << c.name;
        EXPECT_NEAR(d->Angle(), c.angle, 1e-12) << c.name;
        EXPECT_NEAR(d->MeasuredValue(), c.measured, 1e-12) << c.name;
        EXPECT_NEAR(d->TextPoint().x, c.tp.x, 1e-12) << c.name;
        EXPECT_NEAR(d->TextPoint().y, c.tp.y, 1e-12) << c.name;
        EXPECT_FALSE(d->IsChanged()) << c.name;  // updated
        EXPECT_GE(AddRecords(c.h), 1u) << c.name;
    }
    EXPECT_EQ(Dim(cases[0].h)->TextOverride(), u"x");
    drawing->undo.EndGroup();
}

TEST_F(CreateDimLinTest, Refusals) {
    EXPECT_EQ(vzBlockAddDimLin(nullptr, 0, 0, 1, 1, 0, 2, 0, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddDimHor(line, 0, 0, 1, 1, 2, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddDimAli(ms, 0, NAN, 1, 1, 0, 2, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddDimAli2(ms, 0, 0, 1, 1, INFINITY, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddDimLin(ms, 0, 0, 1, 1, 0, 2, NAN, nullptr), nullptr);
}

}  // namespace
