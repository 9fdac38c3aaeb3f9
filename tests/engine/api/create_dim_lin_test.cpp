// The creators of linear and aligned dimensions: what they make, the undo record they leave in an open
// group, and refusals.

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"

namespace {

using std::numbers::pi;

// Makes linear and aligned dimensions through the exported creators and reads the results back as
// entities, undo records and host events. One test builds its dimensions inside an open undo group
// and compares type, style, angle, measured value and text point with a table. Another registers
// two event procedures that write to one list, so the order of announcement and property changes
// can be compared. The last passes bad block handles and non-finite numbers and expects null.
class CreateDimLinTest : public ApiTest {
protected:
    // Matches records by entity address, so records of other kinds and of other entities in the
    // same group are not counted.
    size_t AddRecords(const void* entity) const {
        size_t n = 0;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem()) {
            const auto* add = dynamic_cast<const CUndoAddEntity*>(r);
            if (add && add->entity == entity)
                ++n;
        }
        return n;
    }
    // The untyped handle goes through the entity base before the downcast. Aligned dimensions are
    // read through this type as well.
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
    // The group must be open before the table is built, because the creators run in its
    // initialiser.
    drawing->undo.BeginGroup();
    // Only the extent along the measuring angle counts: from (0,0) to (10,5) the horizontal case
    // measures 10 and the vertical one 5. The vertical text sits at x = -4, halfway up at 2.5. By
    // offset, the line from (0,0) to (0,8) has its middle at (0,4), and 3 to the left of its
    // direction gives (-3,4).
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

// Each creator makes its dimension quietly at angle 0 and announces it; the host then hears the measuring
// angle (when not 0) and the text (when one is given) set, in that order.
TEST_F(CreateDimLinTest, AngleAndTextAreHeardAfterTheAnnouncement) {
    std::vector<int32_t> heard;
    // The lambda captures nothing and finds the list through userPtr.
    SetEventProc(VZ_EVENT_ADDENTITY, [](void* r) {
        static_cast<std::vector<int32_t>*>(static_cast<VzEventRecord*>(r)->userPtr)->push_back(VZ_EVENT_ADDENTITY);
    }, 0, &heard);
    SetEventProc(VZ_EVENT_ENTPROP, [](void* r) {
        auto* rec = static_cast<VzEventRecord*>(r);
        static_cast<std::vector<int32_t>*>(rec->userPtr)->push_back(rec->ints[0]);
    }, 0, &heard);
    vzEventsEnable(1);
    struct Case {
        const char* name;
        // Kept as a function so that creation waits until the list has been cleared for its case.
        std::function<HANDLE()> make;
        std::vector<int32_t> heard;
        bool centred;
    };
    // An empty text counts as none, so the vertical case reports only its angle. The text is
    // centred where the creator works out the middle itself, and not where the caller gives a full
    // text point.
    const Case cases[] = {
        {"rotated with text", [&] { return vzBlockAddDimLin(ms, 0, 0, 10, 5, 5, 8, pi / 2, u"<> max"); },
         {VZ_EVENT_ADDENTITY, 6121, 6004}, false},
        {"horizontal", [&] { return vzBlockAddDimHor(ms, 0, 0, 10, 5, 9, nullptr); }, {VZ_EVENT_ADDENTITY}, true},
        {"vertical, empty text", [&] { return vzBlockAddDimVer(ms, 0, 0, 10, 5, -4, u""); },
         {VZ_EVENT_ADDENTITY, 6121}, true},
        {"aligned with text", [&] { return vzBlockAddDimAli(ms, 0, 0, 3, 4, 0, 5, u"x"); },
         {VZ_EVENT_ADDENTITY, 6004}, false},
        {"aligned by offset", [&] { return vzBlockAddDimAli2(ms, 0, 0, 0, 8, 3, u"y"); },
         {VZ_EVENT_ADDENTITY, 6004}, true},
    };
    for (const Case& c : cases) {
        heard.clear();
        HANDLE h = c.make();
        ASSERT_NE(h, nullptr) << c.name;
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_EQ(Dim(h)->IsTextCentred(), c.centred) << c.name;
        EXPECT_FALSE(Dim(h)->IsChanged()) << c.name;
    }
    // The "<>" stands for the measured value, here the height difference 5, which gives "5 max".
    EXPECT_EQ(Dim(vzBlockAddDimLin(ms, 0, 0, 10, 5, 5, 8, pi / 2, u"<> max"))->MeasuredText(), u"5 max");
}

TEST_F(CreateDimLinTest, Refusals) {
    EXPECT_EQ(vzBlockAddDimLin(nullptr, 0, 0, 1, 1, 0, 2, 0, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    // A valid handle of an entity that is not a block fails with the same code as null.
    EXPECT_EQ(vzBlockAddDimHor(line, 0, 0, 1, 1, 2, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddDimAli(ms, 0, NAN, 1, 1, 0, 2, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddDimAli2(ms, 0, 0, 1, 1, INFINITY, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddDimLin(ms, 0, 0, 1, 1, 0, 2, NAN, nullptr), nullptr);
}

}  // namespace
