// The creators of diametric and radial dimensions: what they make, what a host procedure hears of them and
// the input they refuse.

#include <cmath>
#include <numbers>
#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/dim_radial.h"

namespace {

using std::numbers::pi;

// Makes radial and diametric dimensions from points and from a radius with an angle, then checks
// their geometry, the events heard and the refusals. Both kinds are read through one entity type
// and told apart by their type id. The event test collects announcements and property changes in
// one list, so their order shows.
class CreateDimRadialTest : public ApiTest {
protected:
    static VzDbDimRadial* Dim(HANDLE h) { return static_cast<VzDbDimRadial*>(static_cast<VzDbEntity*>(h)); }
};

TEST_F(CreateDimRadialTest, PointsOfEachCreator) {
    struct Case {
        const char* name;
        HANDLE h;
        int16_t type;
        double rx, ry, tx, ty, measured;
    };
    // From (1,1) to (4,5) the legs are 3 and 4, so the radius is 5; a diametric dimension doubles
    // its radius, 5 to 10. With the offset -6 the radial case drops the sign and puts its text at
    // (0,6), while the diametric case carries both the radius point and the text to the negative
    // side, (-2,0) and (-6,0).
    const Case cases[] = {
        {"radial", vzBlockAddDimRad(ms, 1, 1, 4, 5, 7, 9, nullptr), kEntTypeDimRad, 4, 5, 7, 9, 5},
        {"diametric", vzBlockAddDimDia(ms, 0, 0, 5, 0, 10, 0, u""), kEntTypeDimDia, 5, 0, 10, 0, 10},
        // By radius and angle: the radial text keeps to the radius's side, the diametric one goes across.
        {"radial by angle", vzBlockAddDimRad2(ms, 0, 0, 2, pi / 2, -6, nullptr), kEntTypeDimRad, 0, 2, 0, 6, 2},
        {"diametric by angle", vzBlockAddDimDia2(ms, 0, 0, 2, 0, -6, nullptr), kEntTypeDimDia, -2, 0, -6, 0, 4},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.h, nullptr) << c.name;
        VzDbDimRadial* d = Dim(c.h);
        EXPECT_EQ(d->type, c.type) << c.name;
        EXPECT_EQ(d->DimStyle(), drawing->DimStyles().GetCurrent()) << c.name;
        EXPECT_NEAR(d->RadiusPoint().x, c.rx, 1e-12) << c.name;
        EXPECT_NEAR(d->RadiusPoint().y, c.ry, 1e-12) << c.name;
        EXPECT_NEAR(d->TextPoint().x, c.tx, 1e-12) << c.name;
        EXPECT_NEAR(d->TextPoint().y, c.ty, 1e-12) << c.name;
        EXPECT_NEAR(d->MeasuredValue(), c.measured, 1e-12) << c.name;
        EXPECT_FALSE(d->IsChanged()) << c.name;  // updated
        EXPECT_NE(d->MeasuredText(), u"*") << c.name;
    }
}

TEST_F(CreateDimRadialTest, TextIsHeardAfterTheAnnouncement) {
    std::vector<int32_t> heard;
    SetEventProc(VZ_EVENT_ADDENTITY, [](void* r) { static_cast<std::vector<int32_t>*>(static_cast<VzEventRecord*>(r)->userPtr)->push_back(VZ_EVENT_ADDENTITY); }, 0, &heard);
    SetEventProc(VZ_EVENT_ENTPROP, [](void* r) {
        auto* rec = static_cast<VzEventRecord*>(r);
        static_cast<std::vector<int32_t>*>(rec->userPtr)->push_back(rec->ints[0]);
    }, 0, &heard);
    vzEventsEnable(1);
    HANDLE h = vzBlockAddDimDia(ms, 0, 0, 5, 0, 10, 0, u"%%c<> H7");
    ASSERT_NE(h, nullptr);
    // The "%%c" code is turned into its character before the text is stored, while "<>" stays as a
    // placeholder.
    EXPECT_EQ(Dim(h)->TextOverride(), u"\u2205<> H7");
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY, 6004}));
    heard.clear();
    // A null text sets no property, so the announcement is all that is heard.
    ASSERT_NE(vzBlockAddDimRad(ms, 0, 0, 5, 0, 10, 0, nullptr), nullptr);
    EXPECT_EQ(heard, (std::vector<int32_t>{VZ_EVENT_ADDENTITY}));
}

TEST_F(CreateDimRadialTest, RefusedInput) {
    // One count taken up front covers every refused call below: none may leave an entity behind.
    const size_t before = ms->EntityCount();
    EXPECT_EQ(vzBlockAddDimRad(nullptr, 0, 0, 1, 0, 2, 0, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddDimDia(ms, std::nan(""), 0, 1, 0, 2, 0, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddDimRad2(ms, 0, 0, INFINITY, 0, 2, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddDimDia2(ms, 0, 0, 1, std::nan(""), 2, nullptr), nullptr);
    EXPECT_EQ(ms->EntityCount(), before);
}

}  // namespace
